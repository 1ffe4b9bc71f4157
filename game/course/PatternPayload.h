#pragma once

#include <string>

/// A component that a stored pattern configures: the course builder hands it the payload text of its
/// element. The kinds live in folders above the course, so the builder knows them only by this face.
class PatternPayload
{
public:
    virtual ~PatternPayload() = default;
    /// Applies the element's payload; throws PatternFormatError (or another std::exception) when it is
    /// malformed, which leaves the template's settings.
    virtual void Init(const std::string& dataStr) = 0;
};

#pragma once

#include <string>

/// A component that a stored pattern configures: the course builder hands it the payload text of its
/// element, and the pattern tool asks it for the text to save. The kinds live in folders above the course,
/// so the builder and the tool know them only by this face.
class PatternPayload
{
public:
    virtual ~PatternPayload() = default;
    /// Applies the element's payload; empty keeps the template's settings. Throws PatternFormatError (or
    /// another std::exception) when it is malformed, which also keeps them.
    virtual void Init(const std::string& dataStr) = 0;
    /// The payload that gives the object its present settings (empty for a kind that reads none).
    virtual std::string PackData() const = 0;
};

#pragma once

namespace Quarn
{

/// Something set up by one call after it was created.
class IInitialize
{
public:
    virtual ~IInitialize() = default;
    virtual void Initialize() = 0;
};

}  // namespace Quarn

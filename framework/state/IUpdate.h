#pragma once

namespace Quarn
{

/// Something ticked once per frame.
class IUpdate
{
public:
    virtual ~IUpdate() = default;
    /// [Units: scaled seconds]
    virtual void Update(float deltaTime) = 0;
};

}  // namespace Quarn

#pragma once

namespace Snow
{

class Scene;

/// An engine service that the frame drives (physics, tweens, drawing). The engine makes its systems when
/// it starts, in the order the frame runs them, and each lives as long as its scene; `Engine::Tick` calls
/// each by name at its stage.
class System
{
public:
    explicit System(Scene& scene) : m_scene(scene) {}
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    /// One fixed step, after the components' physics-tick hooks. [Units: seconds, usually 0.02]
    virtual void PhysicsStep(float /*dt*/) {}
    /// After the components' frame ticks (tweens run here). [Units: scaled seconds]
    virtual void Update(float /*dt*/) {}
    /// After late ticks.
    virtual void Draw() {}

    Scene& GetScene() const { return m_scene; }

private:
    Scene& m_scene;
};

}  // namespace Snow

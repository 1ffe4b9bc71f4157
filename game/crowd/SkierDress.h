#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace Snow
{
class Material;
class Mesh;
class MeshRenderer;
}  // namespace Snow

struct SkierLook;

/// Puts an outfit's look on one skier model and takes it off again: swaps the jacket material, the head,
/// leg and board meshes and the board's tint, and remembers the model's own parts to put them back. The
/// renderers are set by the template; a null one is left alone.
class SkierDress
{
public:
    Snow::MeshRenderer* m_jacket = nullptr;
    Snow::MeshRenderer* m_head = nullptr;
    Snow::MeshRenderer* m_legs[2] = {nullptr, nullptr};
    Snow::MeshRenderer* m_board = nullptr;

    /// Takes the model's current parts as its own look; run once the renderers are set.
    void Capture();
    /// Wears `look`; `pick` chooses the board colour among the look's (a skier's own number). A null look
    /// wears the model's own parts with `ownJacket`.
    void Wear(const SkierLook* look, unsigned pick, const std::shared_ptr<Snow::Material>& ownJacket);
    /// The model's own parts and `jacket` (a waiting skier's faded one).
    void TakeOff(const std::shared_ptr<Snow::Material>& jacket);

private:
    std::shared_ptr<Snow::Mesh> m_ownHead, m_ownLeg, m_ownBoard;
    Snow::Color m_ownBoardTint = Snow::Color::White();
};

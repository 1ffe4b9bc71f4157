#include "game/crowd/SkierDress.h"

#include "engine/render/MeshRenderer.h"
#include "game/crowd/SkierLooks.h"

void SkierDress::Capture()
{
    if (m_head)
        m_ownHead = m_head->GetMesh();
    if (m_legs[0])
        m_ownLeg = m_legs[0]->GetMesh();
    if (m_board)
    {
        m_ownBoard = m_board->GetMesh();
        m_ownBoardTint = m_board->Tint();
    }
}

void SkierDress::Wear(const SkierLook* look, unsigned pick, const std::shared_ptr<Snow::Material>& ownJacket)
{
    if (!look)
    {
        TakeOff(ownJacket);
        return;
    }
    // A mesh set again to the one it has costs nothing, so a skier that joins twice is not redrawn anew.
    const auto put = [](Snow::MeshRenderer* r, const std::shared_ptr<Snow::Mesh>& mesh,
                        const std::shared_ptr<Snow::Mesh>& own)
    {
        const std::shared_ptr<Snow::Mesh>& want = mesh ? mesh : own;
        if (r && want && r->GetMesh() != want)
            r->SetMesh(want);
    };
    if (m_jacket)
        m_jacket->SetMaterial(look->jacket ? look->jacket : ownJacket);
    put(m_head, look->head, m_ownHead);
    for (Snow::MeshRenderer* leg : m_legs) put(leg, look->leg, m_ownLeg);
    put(m_board, look->board, m_ownBoard);
    if (m_board)
        m_board->SetTint(look->boardTints.empty() ? m_ownBoardTint
                                                  : look->boardTints[pick % look->boardTints.size()]);
}

void SkierDress::TakeOff(const std::shared_ptr<Snow::Material>& jacket)
{
    const auto put = [](Snow::MeshRenderer* r, const std::shared_ptr<Snow::Mesh>& own)
    {
        if (r && own && r->GetMesh() != own)
            r->SetMesh(own);
    };
    if (m_jacket)
        m_jacket->SetMaterial(jacket);
    put(m_head, m_ownHead);
    for (Snow::MeshRenderer* leg : m_legs) put(leg, m_ownLeg);
    put(m_board, m_ownBoard);
    if (m_board)
        m_board->SetTint(m_ownBoardTint);
}

#include "game/autoplay/CourseReader.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/base/Consts.h"
#include "game/course/CourseKinds.h"
#include "game/course/CourseTuning.h"
#include "game/course/GrowthPlatformData.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/AvatarModelRoot.h"
#include "game/flow/MainGameMgr.h"
#include "game/objects/Animal.h"
#include "game/objects/FinalReward.h"
#include "game/objects/GrowthPlatform.h"

#include <algorithm>
#include <cmath>

namespace
{
using Kind = CourseFeature::Kind;

// Half extents of the object's box collider in world units (its scale applied).
bool BoxHalfExtents(Snow::SceneObject& obj, float& halfWidth, float& halfDepth)
{
    const Snow::BoxCollider* box = obj.GetComponent<Snow::BoxCollider>();
    if (!box)
        return false;
    const Snow::Vector3 scale = obj.GetTransform().LossyScale();
    halfWidth = 0.5f * box->GetSize().x * std::abs(scale.x);
    halfDepth = 0.5f * box->GetSize().z * std::abs(scale.z);
    return true;
}

bool IsWaitingSkier(const Avatar& avatar)
{
    return !avatar.IsInCrowd() && avatar.Model()->GetSceneObject().CompareTag(Consts::Tag::RescuePlayer);
}
}  // namespace

void CourseReader::Clear()
{
    m_features.clear();
    m_sources.clear();
    m_finishZ = 0.0f;
    m_read = false;
}

void CourseReader::Add(const CourseFeature& feature, Source source)
{
    source.index = m_features.size();
    m_features.push_back(feature);
    if (source.gate || source.animal || source.rescue)
        m_sources.push_back(source);
}

void CourseReader::Collect(Snow::SceneObject& root)
{
    Snow::Transform& rootT = root.GetTransform();
    for (int i = 0; i < rootT.ChildCount(); ++i)
    {
        Snow::SceneObject& obj = rootT.GetChild(i)->GetSceneObject();
        if (!obj.ActiveInHierarchy())
            continue;
        const Snow::Vector3 p = obj.GetTransform().Position();
        CourseFeature f;
        f.x = p.x;
        f.z = p.z;
        const CourseKindInfo* kind = FindCourseKindByTemplate(obj.TemplatePath());
        if (!kind)
        {
            // Not a pattern's object: the bonus row behind the finish line.
            if (FinalReward* block = obj.GetComponent<FinalReward>())
            {
                f.kind = Kind::Bonus;
                if (!BoxHalfExtents(obj, f.halfWidth, f.halfDepth))
                {
                    f.halfWidth = 0.5f * CourseTuning::BonusBlockSize.x;
                    f.halfDepth = 0.5f * CourseTuning::BonusBlockSize.z;
                }
                f.value = block->Data().Reward;
                Add(f, {});
            }
            continue;
        }
        switch (kind->kind)
        {
            case CourseKind::Tree:
            {
                f.kind = Kind::Tree;
                const Snow::CapsuleCollider* trunk = obj.GetComponentInChildren<Snow::CapsuleCollider>();
                f.halfWidth = trunk ? trunk->GetRadius() : CourseTuning::TrunkRadius;
                const Snow::SphereCollider* score = obj.GetComponent<Snow::SphereCollider>();
                // The scoring volume's radius rides in halfDepth: trees need no depth of their own.
                f.halfDepth = score ? score->GetRadius() : CourseTuning::TreeScoreRadius;
                Add(f, {});
                break;
            }
            case CourseKind::Gate:
            {
                GrowthPlatform* gate = obj.GetComponent<GrowthPlatform>();
                if (!gate || !gate->Data())
                    break;
                f.kind = Kind::Gate;
                if (!BoxHalfExtents(obj, f.halfWidth, f.halfDepth))
                {
                    f.halfWidth = 0.5f * CourseTuning::GateSize.x;
                    f.halfDepth = 0.5f * CourseTuning::GateSize.z;
                }
                f.gateType = gate->Data()->Type;
                f.value = gate->CurrentNum();
                Add(f, {0, gate, nullptr, nullptr});
                break;
            }
            case CourseKind::Ramp:
                f.kind = Kind::Ramp;
                if (!BoxHalfExtents(obj, f.halfWidth, f.halfDepth))
                {
                    f.halfWidth = 0.5f * CourseTuning::RampSize.x;
                    f.halfDepth = 0.5f * CourseTuning::RampSize.z;
                }
                Add(f, {});
                break;
            case CourseKind::Animal:
                if (Animal* animal = obj.GetComponent<Animal>())
                {
                    f.kind = Kind::Animal;
                    f.halfWidth = CourseTuning::AnimalBodyRadius;
                    f.halfDepth = CourseTuning::AnimalBodyRadius;
                    Add(f, {0, nullptr, animal, nullptr});
                }
                break;
            case CourseKind::Skier:
            {
                Avatar* avatar = obj.GetComponent<Avatar>();
                if (!avatar || !IsWaitingSkier(*avatar))
                    break;
                f.kind = Kind::Rescue;
                const Snow::SphereCollider* body =
                    avatar->Model()->GetSceneObject().GetComponent<Snow::SphereCollider>();
                f.halfWidth = body ? body->GetRadius() : CourseTuning::SkierRadius;
                f.halfDepth = f.halfWidth;
                Add(f, {0, nullptr, nullptr, avatar});
                break;
            }
            case CourseKind::End:
                break;
        }
    }
}

void CourseReader::Read(MainGameMgr& mgr)
{
    Clear();
    for (const Snow::Ref<Snow::SceneObject>& root : mgr.PatternRoots())
        if (Snow::SceneObject* obj = root.Get())
            Collect(*obj);
    m_finishZ = mgr.FinishLinePosZ();
    CourseFeature finish;
    finish.kind = Kind::Finish;
    finish.z = m_finishZ;
    finish.halfWidth = 5.0f;
    Add(finish, {});

    // Sorting moves the features, so the sources follow them by a stable key first.
    std::vector<size_t> order(m_features.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return m_features[a].z < m_features[b].z; });
    std::vector<size_t> newIndex(order.size());
    std::vector<CourseFeature> sorted;
    sorted.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        newIndex[order[i]] = i;
        sorted.push_back(m_features[order[i]]);
    }
    m_features = std::move(sorted);
    for (Source& s : m_sources) s.index = newIndex[s.index];
    m_read = true;
}

void CourseReader::Refresh(float dt)
{
    for (const Source& s : m_sources)
    {
        CourseFeature& f = m_features[s.index];
        if (s.gate)
        {
            f.value = s.gate->CurrentNum();
        }
        else if (s.rescue)
        {
            f.live = s.rescue->GetSceneObject().ActiveInHierarchy() && IsWaitingSkier(*s.rescue);
        }
        else if (s.animal)
        {
            f.live = s.animal->GetSceneObject().ActiveInHierarchy();
            const Snow::Vector3 p = s.animal->GetTransform().Position();
            if (dt > 0.0f)
            {
                f.vx = (p.x - f.x) / dt;
                f.vz = (p.z - f.z) / dt;
            }
            f.x = p.x;
            f.z = p.z;
        }
    }
    // Animals move along the course, so the order by z is kept by a pass of insertion sort (nearly sorted).
    for (size_t i = 1; i < m_features.size(); ++i)
        for (size_t j = i; j > 0 && m_features[j].z < m_features[j - 1].z; --j)
        {
            std::swap(m_features[j], m_features[j - 1]);
            for (Source& s : m_sources)
                if (s.index == j)
                    s.index = j - 1;
                else if (s.index == j - 1)
                    s.index = j;
        }
}

#pragma once

#include "engine/scene/System.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Snow
{

class Scene;

/// The scene's engine systems, one per type, in the order they were added; they are freed in the reverse
/// order, since later systems may depend on earlier ones.
class SystemRegistry
{
public:
    SystemRegistry() = default;
    ~SystemRegistry();
    SystemRegistry(const SystemRegistry&) = delete;
    SystemRegistry& operator=(const SystemRegistry&) = delete;

    /// Makes T with `T(scene)`; once per type (a second call returns the first).
    template <typename T>
    T& Add(Scene& scene)
    {
        if (T* s = Find<T>())
            return *s;
        auto owned = std::make_unique<T>(scene);
        T* raw = owned.get();
        m_systems.push_back({std::type_index(typeid(T)), std::move(owned)});
        return *raw;
    }
    /// The system of type T; a registry without it is a wiring fault, reported with the type's name.
    template <typename T>
    T& Get() const
    {
        if (T* s = Find<T>())
            return *s;
        Missing(typeid(T).name());
    }
    template <typename T>
    T* Find() const
    {
        for (const auto& s : m_systems)
            if (s.type == std::type_index(typeid(T)))
                return static_cast<T*>(s.system.get());
        return nullptr;
    }
    void GetTypes(std::vector<std::type_index>& out) const
    {
        for (const auto& s : m_systems) out.push_back(s.type);
    }
    /// Frees every system, last added first.
    void Clear();

private:
    struct Entry
    {
        std::type_index type;
        std::unique_ptr<System> system;
    };

    [[noreturn]] static void Missing(const char* type);

    std::vector<Entry> m_systems;
};

}  // namespace Snow

#pragma once

#include <memory>
#include <type_traits>

namespace Snow
{

/// Marks the life of a scene object or component; references watch it.
class Lifetime
{
public:
    Lifetime() : m_token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<char> Watch() const { return m_token; }
    void End() { m_token.reset(); }
    bool Alive() const { return m_token != nullptr; }

private:
    std::shared_ptr<char> m_token;
};

/// A reference that may outlive its target: it answers empty once the target is destroyed.
/// T is a SceneObject or a Component (anything with `GetLifetime()`).
template <typename T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target)
    {
        if (target)
            m_life = target->GetLifetime().Watch();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_ptr(other.m_ptr), m_life(other.m_life)
    {
    }

    /// The target, or null once it was destroyed.
    T* Get() const { return m_ptr && !m_life.expired() ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    template <typename U>
    friend class Ref;
    T* m_ptr = nullptr;
    std::weak_ptr<char> m_life;
};

}  // namespace Snow

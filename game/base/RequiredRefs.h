#pragma once

#include <memory>
#include <string_view>
#include <vector>

/// The references a component needs its template or scene to set, as the component names them in
/// `Wired::DeclareRequired`. Only the unset ones are kept.
class RequiredRefs
{
public:
    /// `field` is the member's name as written in the class ("m_model"); `ref` its value.
    template <class T>
    void Need(std::string_view field, const T* ref)
    {
        if (!ref)
            m_missing.push_back(field);
    }
    template <class T>
    void Need(std::string_view field, const std::shared_ptr<T>& ref)
    {
        Need(field, ref.get());
    }
    /// A list that must hold at least one entry, and no null one.
    template <class T>
    void Need(std::string_view field, const std::vector<T*>& refs)
    {
        bool unset = refs.empty();
        for (const T* r : refs) unset = unset || !r;
        if (unset)
            m_missing.push_back(field);
    }

    const std::vector<std::string_view>& Missing() const { return m_missing; }

private:
    std::vector<std::string_view> m_missing;
};

#include "engine/core/SessionState.h"

#include <algorithm>
#include <cassert>

namespace Snow
{

namespace
{
// Kept from static initialisation on, by whichever file comes first: a function's own static is made on
// first use, so it is there for all of them.
template <typename Entry>
std::vector<std::unique_ptr<Entry>>& Entries()
{
    static std::vector<std::unique_ptr<Entry>> entries;
    return entries;
}
}  // namespace

bool SessionState::Kept(const void* address)
{
    const auto& entries = Entries<EntryBase>();
    return std::any_of(entries.begin(), entries.end(),
                       [address](const std::unique_ptr<EntryBase>& e) { return e->Address() == address; });
}

void SessionState::Add(std::unique_ptr<EntryBase> entry) { Entries<EntryBase>().push_back(std::move(entry)); }

std::size_t SessionState::KeptCount() { return Entries<EntryBase>().size(); }

void SessionState::Park()
{
    assert(!m_parked && "a parked session is parked again");
    auto& entries = Entries<EntryBase>();
    m_values.clear();
    m_values.reserve(entries.size());
    for (const std::unique_ptr<EntryBase>& e : entries) m_values.push_back(e->Take());
    m_parked = true;
}

void SessionState::Resume()
{
    auto& entries = Entries<EntryBase>();
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i]->Put(i < m_values.size() ? std::move(m_values[i]) : nullptr);
    m_values.clear();
    m_parked = false;
}

}  // namespace Snow

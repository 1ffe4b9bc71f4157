#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Snow
{

/// The process-wide variables that belong to one session of the game rather than to the program: the
/// current scene, input, the clock, the random source, the singletons. A program that keeps a second
/// session parked beside the live one (to show a level again without playing the whole session over)
/// switches all of them at once: `Park` moves the running session's values into a `SessionState`, and
/// `Resume` moves them back. Exactly one session runs at a time; the others are parked.
///
/// Shared by every session, and so never kept: the window and the screen, the sound switch, the log,
/// the registries of scenes and templates, and caches whose answers depend only on what they are asked.
class SessionState
{
public:
    /// Makes `variable` part of every session from now on. Its value now is the one a session that has
    /// not run yet starts with, so keep it before anything writes to it (at start-up, or just before its
    /// first write). Keeping the same variable again changes nothing. `T` must be movable and copyable.
    template <typename T>
    static void Keep(T& variable)
    {
        if (!Kept(&variable))
            Add(std::make_unique<Entry<T>>(variable));
    }

    SessionState() = default;
    SessionState(const SessionState&) = delete;
    SessionState& operator=(const SessionState&) = delete;

    /// Moves the running session's values in here and gives every kept variable the value a session that
    /// has not run yet starts with. [Limits: only while this state holds nothing]
    void Park();
    /// Gives every kept variable the value parked in here (its start value where none was: one kept after
    /// this session was parked), and empties this state.
    void Resume();
    bool Parked() const { return m_parked; }

    /// Variables kept so far.
    static std::size_t KeptCount();

private:
    struct EntryBase
    {
        virtual ~EntryBase() = default;
        virtual const void* Address() const = 0;
        virtual std::shared_ptr<void> Take() = 0;
        virtual void Put(std::shared_ptr<void> value) = 0;
    };

    template <typename T>
    struct Entry final : EntryBase
    {
        explicit Entry(T& v) : variable(v), start(v) {}
        const void* Address() const override { return &variable; }
        std::shared_ptr<void> Take() override
        {
            auto value = std::make_shared<T>(std::move(variable));
            variable = start;
            return value;
        }
        void Put(std::shared_ptr<void> value) override
        {
            variable = value ? std::move(*static_cast<T*>(value.get())) : start;
        }
        T& variable;
        const T start;
    };

    static bool Kept(const void* address);
    static void Add(std::unique_ptr<EntryBase> entry);

    std::vector<std::shared_ptr<void>> m_values;
    bool m_parked = false;
};

}  // namespace Snow

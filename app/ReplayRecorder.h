#pragma once

#include "app/ReplayFormat.h"
#include "engine/platform/Input.h"

#include <array>
#include <cstdio>
#include <string>

/// Writes the run to a replay file as it goes: every raw input write and each frame's time step, as the
/// engine's input saw them. Bytes reach the disk at each `Flush` (after every level run and every ten
/// seconds of play), so a run killed mid-level still leaves a replay up to the last flush.
class ReplayRecorder final : public Snow::InputObserver
{
public:
    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Creates `path` and writes the header; on failure `error` says why and nothing is recorded.
    bool Start(const std::string& path, const ReplayHeader& header, std::string& error);
    /// Writes what was recorded since the last flush to the disk.
    void Flush();
    /// Ends the replay cleanly and closes the file.
    void Stop();

    bool Recording() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }

    void OnRawPointer(const Snow::Vector2& position) override;
    void OnRawButton(int button, bool pressed) override;
    void OnRawKey(Snow::KeyCode key, bool pressed) override;
    void OnLatch(float dt) override;

private:
    void Write();

    ReplayEncoder m_encoder;
    ReplayFrame m_frame;
    std::FILE* m_file = nullptr;
    std::string m_path;
    int m_width = 0, m_height = 0;
    float m_secondsSinceFlush = 0.0f;
    // The raw state as last written, to leave out writes that change nothing.
    Snow::Vector2 m_pointer{0.0f};
    bool m_pointerKnown = false;
    std::array<bool, Snow::Input::kButtons> m_buttons{};
    std::array<bool, static_cast<std::size_t>(Snow::KeyCode::Count)> m_keys{};
    bool m_writeFailed = false;
};

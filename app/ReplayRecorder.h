#pragma once

#include "app/ReplayFormat.h"
#include "engine/platform/Input.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

/// Records the run from its first frame: every raw input write and each frame's time step, as the engine's
/// input saw them. The bytes are kept in memory (a few kilobytes a minute) and, while a file is open,
/// reach it at each `Flush` (after every level run and every ten seconds of play), so a run killed
/// mid-level still leaves a replay up to the last flush.
class ReplayRecorder final : public Snow::InputObserver
{
public:
    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Starts recording in memory.
    void Start(const ReplayHeader& header);
    /// Creates `path` and writes the whole recording so far into it, then what follows as it comes; on
    /// failure `error` says why.
    bool OpenFile(const std::string& path, std::string& error);
    /// Writes what was recorded since the last flush to the open file.
    void Flush();
    /// Ends the open file cleanly and closes it; the recording goes on in memory.
    void CloseFile();
    /// Ends the recording and its file.
    void Stop();
    /// The recording so far, read back as a replay (every frame up to the last latched one).
    std::optional<Replay> Snapshot(std::string& error);
    /// Frames recorded so far.
    long Frames() const { return static_cast<long>(m_encoder.Frames()); }
    /// Stops listening to the input (a replay feeding the same frames again must not be recorded twice),
    /// and listens again; the recording itself goes on where it was.
    void Pause();
    void Resume();

    bool Recording() const { return m_recording; }
    bool WritingFile() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }
    /// Why the last file opened did not take everything written to it; empty while it did.
    const std::string& FileError() const { return m_fileError; }

    void OnRawPointer(const Snow::Vector2& position) override;
    void OnRawButton(int button, bool pressed) override;
    void OnRawKey(Snow::KeyCode key, bool pressed) override;
    void OnRawText(std::string_view typed) override;
    void OnRawStick(float x) override;
    void OnRawFocus(bool focused) override;
    void OnLatch(float dt) override;

private:
    void Write(const std::vector<std::uint8_t>& bytes);

    ReplayEncoder m_encoder;
    std::vector<std::uint8_t> m_memory;
    bool m_recording = false;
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
    float m_stick = 0.0f;
    bool m_focused = true;
    std::string m_fileError;
};

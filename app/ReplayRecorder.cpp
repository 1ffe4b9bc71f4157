#include "app/ReplayRecorder.h"

#include "app/OutputPath.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
// Play between two flushes that a killed run can lose at most. [Units: seconds of simulated time]
constexpr float kFlushSeconds = 10.0f;
}  // namespace

ReplayRecorder::~ReplayRecorder() { Stop(); }

void ReplayRecorder::Start(const ReplayHeader& header)
{
    Stop();
    m_encoder = ReplayEncoder{};
    m_encoder.Begin(header);
    m_memory = m_encoder.TakeBytes();
    m_width = header.width;
    m_height = header.height;
    m_frame = {};
    // The engine starts every run with nothing held.
    m_pointerKnown = false;
    m_buttons = {};
    m_keys = {};
    m_stick = 0.0f;
    m_focused = Snow::Input::HasFocus();
    m_recording = true;
    Snow::Input::SetObserver(this);
}

bool ReplayRecorder::OpenFile(const std::string& path, std::string& error)
{
    CloseFile();
    if (!m_recording)
    {
        error = "nothing is being recorded";
        return false;
    }
    // Opening a named pipe with no reader would wait for one for ever; a device is no replay file either.
    if (const std::string what = NotAFile(ResolveLinks(path)); !what.empty())
    {
        error = "cannot record to \"" + path + "\": it is " + what + ", not a file";
        return false;
    }
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
    {
        error = "cannot record to \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    m_path = path;
    m_fileError.clear();
    m_encoder.Flush();
    const std::vector<std::uint8_t> bytes = m_encoder.TakeBytes();
    m_memory.insert(m_memory.end(), bytes.begin(), bytes.end());
    Write(m_memory);
    return true;
}

void ReplayRecorder::Flush()
{
    if (!m_recording)
        return;
    m_encoder.Flush();
    const std::vector<std::uint8_t> bytes = m_encoder.TakeBytes();
    m_memory.insert(m_memory.end(), bytes.begin(), bytes.end());
    if (m_file)
        Write(bytes);
    m_secondsSinceFlush = 0.0f;
}

void ReplayRecorder::CloseFile()
{
    if (!m_file)
        return;
    Flush();
    // The file gets an end of its own; the recording in memory goes on without one.
    ReplayEncoder ending = m_encoder;
    ending.End();
    Write(ending.TakeBytes());
    if (std::fclose(m_file) != 0 && m_fileError.empty())
        m_fileError = std::strerror(errno);
    m_file = nullptr;
    if (m_fileError.empty())
        Snow::Log::Info("Replay of {0} frames written to {1}", m_encoder.Frames(), m_path);
    else
        Snow::Log::Error("The replay {0} is not whole: {1}", m_path, m_fileError);
}

void ReplayRecorder::Stop()
{
    CloseFile();
    if (m_recording)
        Snow::Input::SetObserver(nullptr);
    m_recording = false;
    m_memory.clear();
}

std::optional<Replay> ReplayRecorder::Snapshot(std::string& error)
{
    if (!m_recording)
    {
        error = "nothing is being recorded";
        return std::nullopt;
    }
    Flush();
    return DecodeReplay(m_memory.data(), m_memory.size(), error);
}

void ReplayRecorder::Pause()
{
    if (m_recording)
        Snow::Input::SetObserver(nullptr);
}

void ReplayRecorder::Resume()
{
    if (m_recording)
        Snow::Input::SetObserver(this);
}

void ReplayRecorder::Write(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size() && std::fflush(m_file) == 0 &&
                    ::fsync(::fileno(m_file)) == 0;
    if (!ok && m_fileError.empty())
    {
        // The game goes on; only the replay is short.
        m_fileError = std::strerror(errno);
        Snow::Log::Error("The replay {0} could not be written: {1}", m_path, m_fileError);
    }
}

// Writing what the raw state already holds changes nothing, so the replay leaves it out: the bot and a held
// finger write their unchanged state every frame.
void ReplayRecorder::OnRawPointer(const Snow::Vector2& p)
{
    if (m_pointerKnown && p == m_pointer)
        return;
    m_pointer = p;
    m_pointerKnown = true;
    m_frame.events.push_back({ReplayEvent::Kind::Pointer, p.x, p.y, 0, 0, 0, false, {}});
}

void ReplayRecorder::OnRawButton(int button, bool pressed)
{
    if (m_buttons[static_cast<std::size_t>(button)] == pressed)
        return;
    m_buttons[static_cast<std::size_t>(button)] = pressed;
    m_frame.events.push_back({ReplayEvent::Kind::Button, 0, 0, button, 0, 0, pressed, {}});
}

void ReplayRecorder::OnRawKey(Snow::KeyCode key, bool pressed)
{
    if (m_keys[static_cast<std::size_t>(key)] == pressed)
        return;
    m_keys[static_cast<std::size_t>(key)] = pressed;
    m_frame.events.push_back({ReplayEvent::Kind::Key, 0, 0, static_cast<int>(key), 0, 0, pressed, {}});
}

void ReplayRecorder::OnRawText(std::string_view typed)
{
    // Long pastes go in pieces, each within what one text event holds.
    for (std::size_t at = 0; at < typed.size(); at += ReplayEncoder::kMaxText)
        m_frame.events.push_back(
            {ReplayEvent::Kind::Text, 0, 0, 0, 0, 0, false, std::string(typed.substr(at, ReplayEncoder::kMaxText))});
}

void ReplayRecorder::OnRawStick(float x)
{
    if (x == m_stick)
        return;
    m_stick = x;
    m_frame.events.push_back({ReplayEvent::Kind::Stick, x, 0, 0, 0, 0, false, {}});
}

void ReplayRecorder::OnRawFocus(bool focused)
{
    m_focused = focused;
}

void ReplayRecorder::OnLatch(float dt)
{
    if (Snow::Screen::Width() != m_width || Snow::Screen::Height() != m_height)
    {
        m_width = Snow::Screen::Width();
        m_height = Snow::Screen::Height();
        m_frame.events.push_back({ReplayEvent::Kind::Screen, 0, 0, 0, m_width, m_height, false, {}});
    }
    m_frame.dt = dt;
    m_frame.focused = m_focused;
    m_encoder.Add(m_frame);
    m_frame.events.clear();
    m_secondsSinceFlush += dt;
    if (m_secondsSinceFlush >= kFlushSeconds)
        Flush();
}

#include "app/ReplayRecorder.h"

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

bool ReplayRecorder::Start(const std::string& path, const ReplayHeader& header, std::string& error)
{
    Stop();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
    {
        error = "cannot record to \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    m_path = path;
    m_encoder = ReplayEncoder{};
    m_encoder.Begin(header);
    m_width = header.width;
    m_height = header.height;
    m_frame = {};
    m_writeFailed = false;
    // The engine starts every run with nothing held.
    m_pointerKnown = false;
    m_buttons = {};
    m_keys = {};
    Flush();
    Snow::Input::SetObserver(this);
    return true;
}

void ReplayRecorder::Flush()
{
    if (!m_file)
        return;
    m_encoder.Flush();
    Write();
    m_secondsSinceFlush = 0.0f;
}

void ReplayRecorder::Stop()
{
    if (!m_file)
        return;
    Snow::Input::SetObserver(nullptr);
    m_encoder.End();
    Write();
    std::fclose(m_file);
    m_file = nullptr;
    Snow::Log::Info("Replay of {0} frames written to {1}", m_encoder.Frames(), m_path);
}

void ReplayRecorder::Write()
{
    const std::vector<std::uint8_t> bytes = m_encoder.TakeBytes();
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size() && std::fflush(m_file) == 0 &&
                    ::fsync(::fileno(m_file)) == 0;
    if (!ok && !m_writeFailed)
    {
        // The game goes on; only the replay is short.
        Snow::Log::Error("The replay {0} could not be written: {1}", m_path, std::strerror(errno));
        m_writeFailed = true;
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

void ReplayRecorder::OnLatch(float dt)
{
    if (Snow::Screen::Width() != m_width || Snow::Screen::Height() != m_height)
    {
        m_width = Snow::Screen::Width();
        m_height = Snow::Screen::Height();
        m_frame.events.push_back({ReplayEvent::Kind::Screen, 0, 0, 0, m_width, m_height, false, {}});
    }
    m_frame.dt = dt;
    m_encoder.Add(m_frame);
    m_frame.events.clear();
    m_secondsSinceFlush += dt;
    if (m_secondsSinceFlush >= kFlushSeconds)
        Flush();
}

#include "app/ReplayPlayer.h"

#include "engine/platform/Input.h"

ReplayPlayer::ReplayPlayer(Replay replay) : m_replay(std::move(replay)), m_reader(m_replay.frames.Read())
{
    Snow::Input::SetLiveInputBlocked(true);
    m_width = m_replay.header.width;
    m_height = m_replay.header.height;
    Snow::Screen::SetSize(m_width, m_height);
}

ReplayPlayer::~ReplayPlayer() { Snow::Input::SetLiveInputBlocked(false); }

void ReplayPlayer::Drive()
{
    if (Done())
        return;
    if (!m_reader.Next(m_frame))
    {
        m_next = m_replay.frames.size();
        return;
    }
    ++m_next;
    const ReplayFrame& frame = m_frame;
    m_dt = frame.dt;
    Snow::Input::Feed feed;
    Snow::Input::SetRawFocus(frame.focused);
    for (const ReplayEvent& e : frame.events)
    {
        switch (e.kind)
        {
        case ReplayEvent::Kind::Pointer:
            Snow::Input::SetRawPointer({e.x, e.y});
            break;
        case ReplayEvent::Kind::Button:
            Snow::Input::SetRawButton(e.code, e.pressed);
            break;
        case ReplayEvent::Kind::Key:
            if (e.code > 0 && e.code < static_cast<int>(Snow::KeyCode::Count))
                Snow::Input::SetRawKey(static_cast<Snow::KeyCode>(e.code), e.pressed);
            break;
        case ReplayEvent::Kind::Text:
            Snow::Input::AddRawText(e.text);
            break;
        case ReplayEvent::Kind::Screen:
            m_width = e.width;
            m_height = e.height;
            break;
        case ReplayEvent::Kind::Stick:
            Snow::Input::SetRawStick(e.x);
            break;
        }
    }
    // A window says its own size every frame; the game must see the size the run was played at.
    if (Snow::Screen::Width() != m_width || Snow::Screen::Height() != m_height)
        Snow::Screen::SetSize(m_width, m_height);
}

void ReplayPlayer::Skip(long frames)
{
    for (long i = 0; i < frames && !Done(); ++i)
    {
        if (!m_reader.Next(m_frame))
        {
            m_next = m_replay.frames.size();
            return;
        }
        ++m_next;
        m_dt = m_frame.dt;
        for (const ReplayEvent& e : m_frame.events)
            if (e.kind == ReplayEvent::Kind::Screen)
            {
                m_width = e.width;
                m_height = e.height;
            }
    }
}

float ReplayPlayer::FrameTime(float measured) const { return m_next == 0 ? measured : m_dt; }

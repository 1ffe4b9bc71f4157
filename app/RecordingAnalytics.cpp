#include "app/RecordingAnalytics.h"

#include "app/RunRecorder.h"

RecordingAnalytics::RecordingAnalytics(std::unique_ptr<Snow::AnalyticsBackend> inner, RunRecorder& recorder)
    : m_inner(std::move(inner)), m_recorder(recorder)
{
}

void RecordingAnalytics::GameStarted(std::string_view level)
{
    if (m_inner)
        m_inner->GameStarted(level);
    m_recorder.OnGameStarted(level);
}

void RecordingAnalytics::GameFinished(bool won, int score, std::string_view level)
{
    if (m_inner)
        m_inner->GameFinished(won, score, level);
    m_recorder.OnGameFinished(won, score);
}

#pragma once

#include "engine/analytics/AnalyticsBackend.h"

#include <memory>

class RunRecorder;

/// Passes every analytics call on to the real backend and tells the run recorder about it, so the report
/// sees exactly what the analytics file sees.
class RecordingAnalytics final : public Snow::AnalyticsBackend
{
public:
    /// `inner` may be null (events then only reach the recorder).
    RecordingAnalytics(std::unique_ptr<Snow::AnalyticsBackend> inner, RunRecorder& recorder);

    void GameStarted(std::string_view level) override;
    void GameFinished(bool won, int score, std::string_view level) override;

private:
    std::unique_ptr<Snow::AnalyticsBackend> m_inner;
    RunRecorder& m_recorder;
};

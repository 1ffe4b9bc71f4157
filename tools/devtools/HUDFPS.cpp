#include "tools/devtools/HUDFPS.h"

#include "engine/core/Time.h"
#include "engine/window/DevGui.h"
#include "tools/devtools/DeveloperTools.h"
#include "tools/devtools/OverlayFont.h"

#include <fmt/format.h>
#include <imgui.h>

#include <array>
#include <string_view>

namespace
{
constexpr Snow::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Snow::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Snow::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Frame times summed in float fall a hair short of round intervals.
constexpr float kIntervalSlack = 1e-4f;

int LabelFontSize(const Snow::Rect& r)
{
    return static_cast<int>(r.height / 3.0f);
}

constexpr int kMaxLines = 8;
using Lines = std::array<std::string_view, kMaxLines>;

// Breaks `text` at spaces into lines no wider than `width`, as a wrapping label does; a word wider than
// that gets a line of its own. Measured in the current font.
int WrapLines(std::string_view text, float width, Lines& lines)
{
    auto measure = [](std::string_view s) { return ImGui::CalcTextSize(s.data(), s.data() + s.size()).x; };
    int count = 0;
    size_t pos = 0;
    while (count < kMaxLines)
    {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size())
            break;
        size_t end = pos;
        while (end < text.size())
        {
            size_t wordEnd = text.find(' ', end == pos ? pos : end + 1);
            if (wordEnd == std::string_view::npos)
                wordEnd = text.size();
            if (end > pos && measure(text.substr(pos, wordEnd - pos)) > width)
                break;
            end = wordEnd;
        }
        lines[static_cast<size_t>(count++)] = text.substr(pos, end - pos);
        pos = end;
    }
    return count;
}

ImVec4 Tinted(const ImVec4& c, const Snow::Color& tint)
{
    return {c.x * tint.r, c.y * tint.g, c.z * tint.b, c.w * tint.a};
}
}  // namespace

Snow::Color HUDFPS::RateColor(float rate)
{
    if (rate >= 30.0f)
        return kGreen;
    if (rate <= 10.0f)
        return kYellow;
    return kRed;
}

std::string HUDFPS::FormatRate(float rate)
{
    return fmt::format("{:.1f}", rate);
}

void HUDFPS::OnCreate()
{
    m_startRect = {10.0f, 10.0f, 0.15f * static_cast<float>(Snow::Screen::Width()),
                   0.1f * static_cast<float>(Snow::Screen::Height())};
}

void HUDFPS::OnEnable()
{
    OverlayFont::Prepare(static_cast<float>(LabelFontSize(m_startRect)));
    if (m_drawer == 0)
        m_drawer = Snow::DevGui::AddDrawer([this] { DrawGui(); });
    // Switching the component off ends its routine; coming back must not leave the value frozen.
    if (m_started)
        StartRoutine(UpdateRoutine());
}

void HUDFPS::OnStart()
{
    m_started = true;
    StartRoutine(UpdateRoutine());
}

void HUDFPS::OnDisable()
{
    if (m_drawer != 0)
        Snow::DevGui::RemoveDrawer(m_drawer);
    m_drawer = 0;
}

void HUDFPS::Tick(float dt)
{
    if (DeveloperKeyDown(Snow::KeyCode::F1))
        Snow::DevGui::ToggleVisible();
    // A paused or unfocused frame has no duration: it counts as a rate of 0, not a division by zero.
    m_accum += dt > 0.0f ? Snow::Time::TimeScale() / dt : 0.0f;
    ++m_frames;
}

void HUDFPS::UpdateShownRate()
{
    // Without a frame there is no rate to show (the first round comes before any frame); keep the last.
    if (m_frames == 0)
        return;
    const float rate = m_accum / static_cast<float>(m_frames);
    m_fps = FormatRate(rate);
    m_label = fmt::format("{0} FPS", m_fps);
    m_color = RateColor(rate);
    m_accum = 0.0f;
    m_frames = 0;
}

Snow::Routine HUDFPS::UpdateRoutine()
{
    for (;;)
    {
        UpdateShownRate();
        // Real time, so the value keeps coming while the game is paused; at least one frame per round.
        float waited = 0.0f;
        do
        {
            co_await Snow::WaitForNextFrame{};
            waited += Snow::Time::UnscaledDeltaTime();
        } while (waited + kIntervalSlack < m_updateFreq);
    }
}

void HUDFPS::DrawGui()
{
    if (!m_style)
        m_style = LabelStyle{Snow::Color::White(), LabelFontSize(m_startRect), true};

    // The rectangle is in pixels; the overlay lays out in window points.
    const ImGuiIO& io = ImGui::GetIO();
    const float sx = io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f;
    const float sy = io.DisplayFramebufferScale.y > 0.0f ? io.DisplayFramebufferScale.y : 1.0f;
    if (!m_drawnRect || *m_drawnRect != m_startRect)
    {
        ImGui::SetNextWindowPos(ImVec2(m_startRect.x / sx, m_startRect.y / sy));
        ImGui::SetNextWindowSize(ImVec2(m_startRect.width / sx, m_startRect.height / sy));
    }

    const Snow::Color tint = m_updateColor ? m_color : Snow::Color::White();
    const ImGuiStyle& style = ImGui::GetStyle();
    const Snow::Color text = m_style->textColor;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Tinted(style.Colors[ImGuiCol_WindowBg], tint));
    ImGui::PushStyleColor(ImGuiCol_Border, Tinted(style.Colors[ImGuiCol_Border], tint));
    ImGui::PushStyleColor(ImGuiCol_Text, Tinted(ImVec4(text.r, text.g, text.b, text.a), tint));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));

    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    // Dragging anywhere on the window moves it; without drag the window stays put.
    if (!m_allowDrag)
        flags |= ImGuiWindowFlags_NoMove;

    // Window id 0 with an empty title.
    if (ImGui::Begin("##0", nullptr, flags))
    {
        ImFont* font = OverlayFont::Find();
        if (font)
            ImGui::PushFont(font);
        const float wanted =
            m_style->fontSize > 0 ? static_cast<float>(m_style->fontSize) / sy : ImGui::GetFont()->FontSize;
        ImGui::SetWindowFontScale(wanted / ImGui::GetFont()->FontSize);
        // The label fills the window: wrapped to its width, every line centred, the block centred too.
        const ImVec2 size = ImGui::GetWindowSize();
        Lines lines;
        const int count = WrapLines(m_label, size.x, lines);
        const float lineHeight = ImGui::GetFontSize();
        const bool centred = m_style->centred;
        float y = centred ? (size.y - lineHeight * static_cast<float>(count)) * 0.5f : 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const std::string_view line = lines[static_cast<size_t>(i)];
            const float w = ImGui::CalcTextSize(line.data(), line.data() + line.size()).x;
            ImGui::SetCursorPos(ImVec2(centred ? (size.x - w) * 0.5f : 0.0f, y));
            ImGui::TextUnformatted(line.data(), line.data() + line.size());
            y += lineHeight;
        }
        if (font)
            ImGui::PopFont();
    }
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    m_startRect = {pos.x * sx, pos.y * sy, size.x * sx, size.y * sy};
    m_drawnRect = m_startRect;
    ImGui::End();

    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
}

#include "tools/devtools/OverlayFont.h"

#include "engine/core/Log.h"
#include "engine/font/Font.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kFontName = "HUDFPS label";
}  // namespace

ImFont* OverlayFont::Find()
{
    if (!ImGui::GetCurrentContext())
        return nullptr;
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts)
        if (f->ConfigData && std::strcmp(f->ConfigData->Name, kFontName) == 0)
            return f;
    return nullptr;
}

void OverlayFont::Prepare(float pixelSize)
{
    if (!ImGui::GetCurrentContext() || pixelSize < 1.0f || Find())
        return;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // A built atlas is already on the GPU; a font added now would never reach it.
    if (atlas->IsBuilt() || atlas->Locked)
        return;
    const std::string file = Snow::Font::FindFile();
    if (file.empty())
        return;
    // The overlay's default font goes first so that other tools keep it as their font.
    if (atlas->Fonts.empty())
        atlas->AddFontDefault();
    ImFontConfig config;
    std::snprintf(config.Name, sizeof(config.Name), "%s", kFontName);
    // Only the characters a rate label can hold, so a large size stays a small texture.
    static const ImWchar kRanges[] = {0x0020, 0x007E, 0};
    if (!atlas->AddFontFromFileTTF(file.c_str(), pixelSize, &config, kRanges))
        Snow::Log::Warning("[HUDFPS] - Cannot load the font {0}; the overlay's own font is used", file);
}

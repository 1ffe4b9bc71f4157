#pragma once

#include "engine/scene/Component.h"

#include <string_view>

class MapPattern;

/// Turns stored pattern number n ("MapPattern/Pattern{n}") into a live subtree under a new root
/// "Pattern{n}". A pattern that is missing, is not valid JSON or holds a malformed payload is logged with
/// its number and skipped as a whole.
class MapPatternMgr : public Snow::Component
{
public:
    /// The built pattern's root component, or null when the pattern is missing or malformed.
    MapPattern* CreatePatten(int patternIdx);
    /// Takes a built pattern down again: pooled objects go back to their pools, the root and everything
    /// else below it is destroyed.
    void Discard(MapPattern* pattern);
    /// Authoring: builds pattern `DebugPatternIdx` and logs "Load pattern {0} finish" when it loads.
    void EditorLoadPattern();

    /// While playing, objects come from the pools; outside play (the authoring tool) each is a fresh
    /// instance of its template. Default true.
    void SetPlaying(bool playing) { m_isPlaying = playing; }
    bool IsPlaying() const { return m_isPlaying; }

    /// The pattern built by EditorLoadPattern. Set by the scene or the authoring tool.
    int DebugPatternIdx = 1;

private:
    bool m_isPlaying = true;
};

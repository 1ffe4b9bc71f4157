#pragma once

/// Registers the scene "PatternEditor" (the pattern authoring tool) with the engine; it opens stored
/// pattern `startPattern`. Call after the game's content is registered; calling again changes the pattern.
/// [Limits: startPattern >= 1]
void RegisterPatternEditorScene(int startPattern = 1);

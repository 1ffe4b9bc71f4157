#pragma once

/// Registers the game's scenes, templates and layer table with the engine. Call once before loading a scene.
void RegisterGameContent();

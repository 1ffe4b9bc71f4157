#pragma once

#include <ostream>

/// True when the program has its assets. Otherwise writes to `out` why not, naming every place looked at, so
/// that no game starts on empty courses (and no save is touched by one).
bool AssetsFound(std::ostream& out);

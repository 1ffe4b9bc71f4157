#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

/// What checking one stored pattern found.
struct PatternSummary
{
    int index = 0;
    /// Local z of its "EndPos". [Units: world units]
    float length = 0.0f;
    /// Objects built per kind ("TreeRoot", "Slope", ...).
    std::map<std::string, int> counts;
    /// Everything wrong with it; empty when it is fine.
    std::vector<std::string> problems;

    bool Ok() const { return problems.empty(); }
    /// One line: number, length to "EndPos", counts per kind, and the problems if any.
    std::string Line() const;
};

/// Loads and builds stored pattern `patternIdx` outside play in the current scene, then removes it again.
PatternSummary CheckPattern(int patternIdx);

/// Number of stored patterns the game reads (1 to this).
inline constexpr int kStoredPatternCount = 28;

/// The headless check of every stored pattern: builds each in its own engine outside play, prints one
/// line per pattern and a closing total to `out`. Returns 0 when all are fine, 1 otherwise.
int RunPatternCheck(std::ostream& out);
/// As above, printing to standard output (`snowcrowd --pattern-check`).
int RunPatternCheck();

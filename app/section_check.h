#pragma once
// The level's fairness check: the built-in player is dropped into every section template at
// the entry speeds of the three speed bands, and each try either crosses the section or ends
// for a reason (a wall, the street, a resting place where the runner stops, or too slow).
#include <array>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace skyswing {

// A fair section is crossed in at least this share of the tries at every band.
inline constexpr double kSectionPassShare = 0.9;

struct BandTally {
    int tries = 0;
    int crossed = 0;
    std::map<std::string, int> failures;  // "wall", "ground", "stuck" or "too slow", and how often
    [[nodiscard]] double Share() const { return tries > 0 ? static_cast<double>(crossed) / tries : 0; }
};

struct SectionTally {
    std::string name;
    std::array<BandTally, 3> bands;  // the Low, Med and High entry speeds
};

struct SectionCheckOptions {
    std::string sectionsDir;  // empty: the shipped maps
    int tries = 20;           // per section and band
};

// The entry speeds tried in each band: spread over the band, from its slow end to its fast end.
[[nodiscard]] float EntrySpeed(int band, int tryIndex, int tries);

// Plays every try. Needs a data folder of its own (the runs save best scores). Empty when the
// maps do not make a playable level (the log says why).
[[nodiscard]] std::vector<SectionTally> CheckSections(const SectionCheckOptions& options);

// Whether every section is crossed in at least `share` of its tries in every band.
[[nodiscard]] bool AllCrossed(const std::vector<SectionTally>& tallies, double share);

// The results as a Markdown table: the share crossed per band and what ended the other tries.
void WriteSectionTable(std::ostream& out, const std::vector<SectionTally>& tallies);

}  // namespace skyswing

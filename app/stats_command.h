#pragma once
// `skyswing --stats`: the player's record from the local statistics file, as a short table.
#include <ostream>

namespace skyswing {

// Returns the exit status: 0, also when there is no record yet (which it says).
int PrintPlayRecord(std::ostream& out);

}  // namespace skyswing

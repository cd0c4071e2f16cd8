#pragma once
// The benchmark program's heap allocations, counted by replacements of the global operator new
// family and, outside sanitizer builds, of malloc itself, so the C libraries under the game
// (Box2D, SDL, SDL_ttf) are counted too. Only allocations made by the thread that counts are
// taken: the frame's own, not the save worker's.
//
// With SKYSWING_ALLOC_TRACE set in the environment, each counted allocation also keeps its call
// stack, and PrintTraces() writes the distinct stacks with their counts to stderr (symbols as
// the loader knows them; `addr2line -f -C -i -e BINARY OFFSET` names the lines). After each
// stretch of play, KeepTraces() keeps the stacks it recorded and DropTraces() forgets them (a
// stretch whose allocations are allowed). With SKYSWING_ALLOC_TRACE=events the stretches at
// level events are the ones kept instead (TracesEvents()), to see what building objects costs.

namespace bench {

// Counts while alive; nests.
class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
};

// Allocations counted on this thread so far.
[[nodiscard]] long CountedAllocations();
// Of them, those made by operator new: the C++ code's. The rest are the C libraries' own (SDL's
// software renderer, SDL_ttf, Box2D's block allocator).
[[nodiscard]] long CountedNews();
// True when the malloc family is counted too (not under a sanitizer, which owns malloc).
[[nodiscard]] bool CountsMalloc();
[[nodiscard]] bool TracesEvents();
void KeepTraces();
void DropTraces();
void PrintTraces();

}  // namespace bench

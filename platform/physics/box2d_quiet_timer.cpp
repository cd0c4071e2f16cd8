// Box2D times every phase of every step (19 clock reads a step) for a profile, b2World::GetProfile,
// that nothing here reads. These definitions take the place of the library's timer: the library
// reaches it through the dynamic linker, which finds the executable's first. Headless, the clock
// reads were about 6% of the game's running time. The physics itself is untouched.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }

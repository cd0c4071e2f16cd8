/*
 * Checks that memory given back by a removed object or component is handed out again for a
 * matching size, and that handles to the old object don't come alive with it. The scene tests
 * follow one path: create, destroy, run a frame so the removal takes effect, create again, then
 * compare addresses or handles with those noted before.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/loop/frame_loop.h"
#include "platform/scene/game_object.h"
#include "platform/scene/recycled_memory.h"
#include "platform/scene/scene.h"

using namespace platform;

namespace {

#define SKIP_WITHOUT_RECYCLING() \
    if (!recycled::kRecycles) GTEST_SKIP() << "blocks go straight to the heap under AddressSanitizer"

TEST(RecycledMemory, AGivenBlockIsTakenAgainOnlyForItsOwnSize) {
    SKIP_WITHOUT_RECYCLING();
    // Sizes 33 to 48 share a block here while 32 and 49 do not, as rounding up to steps of 16
    // bytes would give: 33 and 40 both become 48.
    const struct {
        std::size_t given, taken;
        bool same;
    } cases[] = {{40, 40, true}, {40, 33, true}, {40, 48, true}, {40, 32, false}, {40, 49, false},
                 {2048, 2048, true}};
    for (const auto& c : cases) {
        void* block = recycled::Take(c.given);
        recycled::Give(block, c.given);
        void* again = recycled::Take(c.taken);
        EXPECT_EQ(again == block, c.same) << c.given << " then " << c.taken;
        recycled::Give(again, c.taken);
    }
}

struct Small : Component {};
struct Large : Component {
    std::array<char, 300> payload{};
};

TEST(RecycledMemory, ComponentsRemovedThroughTheBaseGoBackToTheirOwnSize) {
    SKIP_WITHOUT_RECYCLING();
    Scene scene;
    FrameLoop loop(scene);
    scene.Load();
    auto& holder = scene.CreateObject("Holder");
    const void* large = &holder.AddComponent<Large>();
    const void* small = &holder.AddComponent<Small>();
    scene.Destroy(holder);
    loop.RunFrame(scene.time().fixedDeltaTime);
    auto& next = scene.CreateObject("Next");
    // Asks for the small one first, though the large one was added first; each must still get the
    // block of its own size.
    EXPECT_EQ(&next.AddComponent<Small>(), small);
    EXPECT_EQ(&next.AddComponent<Large>(), large);
}

TEST(RecycledMemory, AHandleToARemovedCopyStaysEmptyWhenItsMemoryIsReused) {
    Scene scene;
    FrameLoop loop(scene);
    scene.Load();
    const ObjectTemplate tmpl{"Piece", [](Scene& s) -> GameObject& {
                                  auto& o = s.CreateObject("Piece");
                                  o.AddComponent<Small>();
                                  return o;
                              }};
    GameObject& first = scene.Instantiate(tmpl);
    Handle<GameObject> oldObject(first);
    Handle<Small> oldPart(first.GetComponent<Small>());
    scene.Destroy(first);
    loop.RunFrame(scene.time().fixedDeltaTime);
    GameObject& second = scene.Instantiate(tmpl);
    // Addresses repeat only with recycling, but the handle checks below hold either way, so this
    // test isn't skipped.
    if (recycled::kRecycles) {
        EXPECT_EQ(static_cast<void*>(&second), static_cast<void*>(&first));
    }
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldPart);
    EXPECT_TRUE(Handle<GameObject>(second));
}

}  // namespace

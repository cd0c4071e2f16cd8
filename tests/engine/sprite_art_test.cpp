#include "platform/render/sprite_art.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

using platform::ArtPainter;
using platform::PixelCanvas;
using platform::SpriteArt;

namespace {

// A painter that counts what it paints and can hold one name until let go.
struct CountingPainter {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, int> painted;
    std::string held;
    bool holding = false;

    void Install() {
        SpriteArt::SetPainter([this](const std::string& name, PixelCanvas& out) {
            std::unique_lock lock(mutex);
            ++painted[name];
            changed.notify_all();
            changed.wait(lock, [&] { return name != held; });
            out = PixelCanvas(8, 4);
            return true;
        });
    }
    // Waits (a few seconds at most) until `name` has been painted.
    bool WaitFor(const std::string& name) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return painted.count(name) > 0; });
    }
    int Count(const std::string& name) {
        std::lock_guard lock(mutex);
        return painted.count(name) ? painted[name] : 0;
    }
    void Release() {
        std::lock_guard lock(mutex);
        held.clear();
        changed.notify_all();
    }
};

class ArtPainterTest : public ::testing::Test {
protected:
    void TearDown() override { SpriteArt::SetPainter({}); }
    CountingPainter painter_;
};

TEST_F(ArtPainterTest, PaintsEachSpriteAndItsLevelsOnceAhead) {
    painter_.Install();
    {
        ArtPainter ahead({"a", "b"});
        ASSERT_TRUE(painter_.WaitFor("b"));
    }
    // Asked for in play, they come from what was painted ahead, mip levels included.
    EXPECT_EQ(SpriteArt::Get("b", 3)->width(), 1);
    EXPECT_EQ(SpriteArt::Get("a", 1)->width(), 4);
    EXPECT_EQ(painter_.Count("a"), 1);
    EXPECT_EQ(painter_.Count("b"), 1);
}

TEST_F(ArtPainterTest, AFrameWaitsForNoSpriteBeingPaintedAhead) {
    painter_.held = "slow";
    painter_.Install();
    ArtPainter ahead({"slow", "after"});
    ASSERT_TRUE(painter_.WaitFor("slow"));
    // While "slow" is still being painted on the other thread, another sprite is painted here.
    EXPECT_EQ(SpriteArt::Get("quick")->width(), 8);
    EXPECT_TRUE(SpriteArt::Has("quick"));
    painter_.Release();
    ASSERT_TRUE(painter_.WaitFor("after"));
    EXPECT_EQ(painter_.Count("slow"), 1);
}

TEST_F(ArtPainterTest, StopsWhenDestroyed) {
    painter_.held = "first";
    painter_.Install();
    std::thread release;
    {
        ArtPainter ahead({"first", "second"});
        ASSERT_TRUE(painter_.WaitFor("first"));
        // Let go well after the painter is told to stop.
        release = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            painter_.Release();
        });
    }  // waits for "first", then goes without painting "second"
    release.join();
    EXPECT_EQ(painter_.Count("second"), 0);
}

}  // namespace

// The frame limiter's decisions, on made-up times (no clock is read): the rate aimed at when the
// window is in front, behind or hidden, the wait that keeps frames even, and vsync that is only
// trusted while it really waits.
#include <gtest/gtest.h>

#include "platform/sdl/frame_pacer.h"

namespace rw {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

TEST(FramePacer, RateFollowsTheWindow) {
    FramePacer p;
    p.SetDisplay(144.0f, true);
    EXPECT_FLOAT_EQ(p.Rate(), 144.0f);
    p.SetFocused(false);
    EXPECT_FLOAT_EQ(p.Rate(), FramePacer::kUnfocusedRate);
    p.SetHidden(true);
    EXPECT_FLOAT_EQ(p.Rate(), FramePacer::kHiddenRate);
    EXPECT_FALSE(p.Draws());
    p.SetHidden(false);
    p.SetFocused(true);
    EXPECT_FLOAT_EQ(p.Rate(), 144.0f);
    EXPECT_TRUE(p.Draws());
    p.SetDisplay(0.0f, false);  // a display that does not say
    EXPECT_FLOAT_EQ(p.Rate(), FramePacer::kDefaultRefresh);
}

TEST(FramePacer, SleepsToTheNextFrameWithoutVsync) {
    FramePacer p;
    p.SetDisplay(60.0f, false);
    const Clock::time_point t0{};
    bool vsync = true;
    // 4 ms of work in a 16.7 ms frame: wait the rest; late: no wait.
    const auto wait = p.WaitFor(t0, t0 + milliseconds(4), vsync);
    EXPECT_FALSE(vsync);
    EXPECT_NEAR(Ms(wait), 1000.0 / 60.0 - 4.0, 0.01);
    EXPECT_EQ(p.WaitFor(t0, t0 + milliseconds(20), vsync), Clock::duration::zero());
    // Behind other windows, a frame every 1/30 s.
    p.SetFocused(false);
    EXPECT_NEAR(Ms(p.WaitFor(t0, t0 + milliseconds(4), vsync)), 1000.0 / 30.0 - 4.0, 0.01);
}

TEST(FramePacer, VsyncThatDoesNotWaitIsPacedToo) {
    FramePacer p;
    p.SetDisplay(60.0f, true);
    Clock::time_point t{};
    bool vsync = false;
    // A present that really waits: vsync holds the rate, nothing more to wait.
    EXPECT_EQ(p.WaitFor(t, t + microseconds(16600), vsync), Clock::duration::zero());
    EXPECT_TRUE(vsync);
    // A virtual display returns at once, frame after frame: after a while the limiter takes over.
    for (int i = 0; i < 40; ++i) {
        p.WaitFor(t, t + milliseconds(1), vsync);
        t += milliseconds(1);
    }
    EXPECT_FALSE(vsync);
    EXPECT_GT(p.WaitFor(t, t + milliseconds(1), vsync), milliseconds(10));
    // Shown again after being hidden, vsync is given another chance.
    p.SetHidden(true);
    p.SetHidden(false);
    EXPECT_EQ(p.WaitFor(t, t + milliseconds(1), vsync), Clock::duration::zero());
    EXPECT_TRUE(vsync);
    // Unfocused, vsync alone would still run at the display's rate: the limiter paces.
    p.SetFocused(false);
    EXPECT_GT(p.WaitFor(t, t + milliseconds(1), vsync), milliseconds(20));
    EXPECT_FALSE(vsync);
}

}  // namespace
}  // namespace rw

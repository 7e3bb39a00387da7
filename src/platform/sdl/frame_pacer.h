// How often the windowed back end draws, and the wait between frames.
//
// The aim is the display's refresh rate. Vsync holds it where the renderer has vsync; without it
// (the software renderer), or when a driver reports vsync and returns at once (a virtual display),
// a sleeping limiter waits for the next frame's time, so frames come evenly and nothing spins.
// An unfocused window aims lower; a hidden or minimised one is not drawn at all and only ticks
// over, so a game left in the background costs next to nothing.
#pragma once

#include <chrono>

namespace rw {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr float kDefaultRefresh = 60.0f;
    static constexpr float kUnfocusedRate = 30.0f;
    static constexpr float kHiddenRate = 10.0f;

    void SetDisplay(float refreshHz, bool vsync);
    void SetFocused(bool focused);
    void SetHidden(bool hidden);
    // A fixed frame time (scripts, tests): frames are never waited for.
    void SetFixed(bool fixed) { fixed_ = fixed; }

    float refresh() const { return refresh_; }
    // Frames per second aimed at now.
    float Rate() const;
    // False while the window cannot be seen: the frame runs, nothing is drawn.
    bool Draws() const { return !hidden_; }

    // Call once the frame is shown (or, hidden, instead of showing it): waits, sleeping, until the
    // next frame is due, unless vsync already held it to the rate.
    void AfterFrame();
    void Restart() { last_ = Clock::now(); }

    // What AfterFrame decides, without the clock (tests): the wait before the next frame when the
    // previous one was shown at `last` and this one is done at `now`; and whether vsync was let
    // alone to hold the rate.
    Clock::duration WaitFor(Clock::time_point last, Clock::time_point now, bool& trustedVsync);

  private:
    float refresh_ = kDefaultRefresh;
    bool vsync_ = false, rendererVsync_ = false;
    bool focused_ = true, hidden_ = false, fixed_ = false;
    int fastFrames_ = 0;
    Clock::time_point last_ = Clock::now();
};

}  // namespace rw

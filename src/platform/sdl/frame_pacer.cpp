#include "platform/sdl/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace rw {

namespace {
// A driver whose "vsync" returns sooner than this share of the interval, this many frames
// running, is not waiting for the display (real vsync returns on the interval, or a whole one
// later when a frame was missed).
constexpr float kFastShare = 0.85f;
constexpr int kFastFramesToDistrust = 30;
}  // namespace

void FramePacer::SetDisplay(float refreshHz, bool vsync) {
    refresh_ = refreshHz > 0.0f ? refreshHz : kDefaultRefresh;
    vsync_ = rendererVsync_ = vsync;
    fastFrames_ = 0;
}

void FramePacer::SetFocused(bool focused) {
    focused_ = focused;
    // Back in front, trust vsync again: a covered window may have presented at once.
    if (focused) {
        vsync_ = rendererVsync_;
        fastFrames_ = 0;
    }
}

void FramePacer::SetHidden(bool hidden) {
    hidden_ = hidden;
    if (!hidden) {
        vsync_ = rendererVsync_;
        fastFrames_ = 0;
    }
}

float FramePacer::Rate() const {
    if (hidden_) return kHiddenRate;
    return focused_ ? refresh_ : std::min(refresh_, kUnfocusedRate);
}

FramePacer::Clock::duration FramePacer::WaitFor(Clock::time_point last, Clock::time_point now,
                                                bool& trustedVsync) {
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(1.0f / Rate()));
    const bool atRefresh = Rate() >= refresh_ && !hidden_;
    trustedVsync = false;
    if (vsync_ && atRefresh) {
        // A driver that reports vsync but returns at once gets paced too.
        fastFrames_ = now - last < interval * kFastShare ? fastFrames_ + 1 : 0;
        if (fastFrames_ > kFastFramesToDistrust) vsync_ = false;
        if (vsync_) {
            trustedVsync = true;
            return Clock::duration::zero();
        }
    }
    const auto due = last + interval;
    return now < due ? due - now : Clock::duration::zero();
}

void FramePacer::AfterFrame() {
    const auto now = Clock::now();
    if (fixed_) {
        last_ = now;
        return;
    }
    bool trusted = false;
    const auto wait = WaitFor(last_, now, trusted);
    if (trusted) {
        last_ = now;
        return;
    }
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
    // The next frame is due one interval after this one was: a late frame does not make the
    // next ones hurry to catch up, an early wake-up does not drift.
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(1.0f / Rate()));
    last_ = std::max(last_ + interval, now - interval);
}

}  // namespace rw

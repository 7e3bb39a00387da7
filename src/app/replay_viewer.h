// Watching a replay in the game's window: 1x, 2x or 4x, pause and a frame step, a bar that says
// where the run is, and a mark when the run goes another way than the recording did.
//   Space pause · Right a frame (paused) · 1 2 4 speed · Esc leave
#pragma once

#include <chrono>
#include <memory>

#include "app/runner.h"
#include "platform/input.h"

namespace rw {

class Game;

class ReplayViewer final : public ScriptWatcher {
  public:
    // `frames`: the run's length, as its end line says.
    ReplayViewer(Game& game, long frames);
    ~ReplayViewer() override;

    bool BeforeFrame() override;
    bool Shows() override;
    void AfterFrame(float frameTime, long runFrame) override;
    void Diverged(long frame) override;

    // What the bar shows.
    struct State {
        int speed = 1;
        bool paused = false;
        long frame = -1;  // of the run
        long frames = 0;
        long divergedAt = -1;
        double seconds = 0.0;
    };
    const State& state() const { return state_; }
    // When the run's first frame was played (the village and the restore before it done).
    std::chrono::steady_clock::time_point firstRunFrame() const { return firstRunFrame_; }

  private:
    using Clock = std::chrono::steady_clock;
    bool ReadKeys();  // false: leave
    Game& game_;
    Input input_;  // the player's, while the game plays the recording's
    State state_;
    bool stepping_ = false;
    Clock::time_point started_;
    Clock::time_point firstRunFrame_{};
    double played_ = 0.0;  // seconds of the run played, over the speed
    int unshown_ = 0;
};

}  // namespace rw

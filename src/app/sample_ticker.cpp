// A tiny component for the sample scene: counts its ticks with a routine, so a script can see
// frames, game time and routines at work.
#include "platform/engine.h"

namespace rw {

class SampleTicker : public Component {
  public:
    float period = 0.5f;
    int ticks = 0;
    int frames = 0;

    void Start() override { StartRoutine(Tick()); }
    void Update() override { ++frames; }
    void Reset() {
        ticks = 0;
        frames = 0;
    }

  private:
    Routine Tick() {
        for (;;) {
            co_await Seconds{period};
            ++ticks;
        }
    }
};

RW_COMPONENT(SampleTicker) {
    RW_FIELD(period);
    RW_FIELD(ticks);
    RW_FIELD(frames);
    RW_OP(Reset);
}

}  // namespace rw

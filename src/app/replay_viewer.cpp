/*
 * Plays a script at watching speed and draws a status bar over the picture. The viewer adds up in
 * played_ how long the frames should have taken at the chosen speed and holds that against the
 * wall clock: AfterFrame sleeps when play is ahead, and Shows leaves pictures out when it is
 * behind. BeforeFrame comes ahead of a frame, reads the player's keys and blocks there for as long
 * as a pause lasts. ReplayBar holds a reference to the viewer's State, so a change made between
 * frames is seen at its next draw.
 */
#include "app/replay_viewer.h"

#include <cmath>
#include <cstdio>
#include <thread>

#include "app/game.h"
#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "platform/render/canvas.h"

namespace rw {

namespace {

constexpr double kBehindAtMost = 0.1;  // seconds the picture may lag before frames go unshown
constexpr int kShowAtLeastEvery = 6;   // frames, however far behind
// Sleep between two looks at the keys during a pause, so that waiting does not keep a core busy.
constexpr auto kPausedPoll = std::chrono::milliseconds(16);

// The panels' skin: a dark frame, a darker outline, a lighter top edge.
constexpr glm::vec4 kFrame{0.169f, 0.153f, 0.251f, 0.92f};  // #2b2740
constexpr glm::vec4 kOutline{0.078f, 0.063f, 0.125f, 1.0f};
constexpr glm::vec4 kTopEdge{0.357f, 0.329f, 0.471f, 1.0f};
constexpr glm::vec4 kDivergedFrame{0.549f, 0.165f, 0.165f, 0.95f};  // #8c2a2a
constexpr glm::vec4 kText{0.957f, 0.925f, 0.847f, 1.0f};            // #f4ecd8
constexpr glm::vec4 kGold{1.0f, 0.851f, 0.541f, 1.0f};              // #ffd98a
constexpr glm::vec4 kHint{0.722f, 0.690f, 0.816f, 1.0f};            // #b8b0d0

void Skin(Canvas& c, const Rect& r, const glm::vec4& fill) {
    // The outline goes first, one unit larger on each side; the fill then covers all but its rim.
    c.FillRect({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, kOutline);
    c.FillRect(r, fill);
    c.FillRect({r.x, r.y, r.w, 2}, kTopEdge);
}

std::string Clock(double seconds) {
    // The fraction is cut off and minutes do not roll into hours: 125.9 gives 2:05 and 3725 gives
    // 62:05.
    const long s = static_cast<long>(seconds);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

bool Portuguese() {
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    return gm && gm->systemLanguage == 1;
}

// The bar over the replayed game, and the divergence mark under it.
class ReplayBar final : public System {
  public:
    ReplayBar(Engine& engine, const ReplayViewer::State& state) : engine_(engine), state_(state) {}

    void DrawPhase() override { Draw(CanvasOf(engine_), state_); }

    // Static, so that the pause code can paint the bar at a time when no frame, and so no draw
    // phase, runs.
    static void Draw(Canvas& c, const ReplayViewer::State& s) {
        const bool pt = Portuguese();
        // Under the battle's own top bar, over the sky, clear of the hero and the buttons.
        const Rect bar{440, 184, 1040, 64};
        Skin(c, bar, kFrame);
        char speed[32];
        std::snprintf(speed, sizeof speed, "%s  %d\xc3\x97", pt ? "REPETI\xc3\x87\xc3\x83O" : "REPLAY",
                      s.speed);
        c.Text({bar.x + 24, bar.y + 13}, speed, 34, kGold);
        // The whole length is estimated from the mean frame time so far: 30 s at frame 1800 of
        // 5400 gives 90 s. Until the run has a frame above 0 it stays 0, which also keeps the
        // division from a zero.
        const double length =
            s.frames > 0 && s.frame > 0 ? s.seconds * static_cast<double>(s.frames) / s.frame : 0;
        const std::string where = Clock(s.seconds) + " / " + Clock(length);
        c.Text({bar.x + 300, bar.y + 13}, where, 34, kText);
        const char* hint =
            s.paused ? (pt ? "Espa\xc3\xa7o continuar \xc2\xb7 \xe2\x86\x92 quadro \xc2\xb7 Esc sair"
                           : "Space play \xc2\xb7 \xe2\x86\x92 frame \xc2\xb7 Esc leave")
                     : (pt ? "Espa\xc3\xa7o pausa \xc2\xb7 1 2 4 velocidade \xc2\xb7 Esc sair"
                           : "Space pause \xc2\xb7 1 2 4 speed \xc2\xb7 Esc leave");
        // The hint fills what the bar has left; a longer language's is drawn a little smaller.
        const float room = bar.w - 510 - 20;
        // The bar leaves 510 units here; the size drops by one from 26 and stops at 18, even if
        // the text is still wider.
        float hintSize = 26;
        while (hintSize > 18 && Canvas::MeasureText(hint, hintSize).x > room) hintSize -= 1;
        c.Text({bar.x + 510, bar.y + 32 - Canvas::MeasureText(hint, hintSize).y / 2}, hint, hintSize, kHint);
        if (s.paused) {
            const std::string paused = pt ? "PAUSADO" : "PAUSED";
            const glm::vec2 size = Canvas::MeasureText(paused, 64);
            const Rect badge{960 - size.x / 2 - 32, 480, size.x + 64, size.y + 24};
            Skin(c, badge, kFrame);
            c.Text({badge.x + 32, badge.y + 12}, paused, 64, kGold);
        }
        // The field starts at -1, so a divergence at frame 0 is marked too.
        if (s.divergedAt >= 0) {
            char text[96];
            std::snprintf(text, sizeof text,
                          pt ? "Divergiu da grava\xc3\xa7\xc3\xa3o no quadro %ld"
                             : "Went another way than the recording at frame %ld",
                          s.divergedAt);
            const glm::vec2 size = Canvas::MeasureText(text, 30);
            const Rect mark{960 - size.x / 2 - 24, bar.y + bar.h + 12, size.x + 48, size.y + 16};
            Skin(c, mark, kDivergedFrame);
            c.Text({mark.x + 24, mark.y + 8}, text, 30, kText);
        }
    }

  private:
    Engine& engine_;
    const ReplayViewer::State& state_;
};

}  // namespace

ReplayViewer::ReplayViewer(Game& game, long frames) : game_(game), started_(Clock::now()) {
    state_.frames = frames;
    game_.SetViewerInput(&input_);
    game_.engine().AddSystem<ReplayBar>(game_.engine(), state_);
}

ReplayViewer::~ReplayViewer() {
    // The game was handed the address of input_, which ends with this object.
    game_.SetViewerInput(nullptr);
}

bool ReplayViewer::ReadKeys() {
    if (game_.quitting() || input_.GetKeyDown(Key::Escape)) return false;
    if (input_.GetKeyDown(Key::Space) || input_.GetKeyDown(Key::P)) {
        state_.paused = !state_.paused;
        if (state_.paused) ReplayBar::Draw(CanvasOf(game_.engine()), state_);  // the frame shown while paused
    }
    for (const auto& [key, speed] : {std::pair{Key::Alpha1, 1}, {Key::Alpha2, 2}, {Key::Alpha4, 4}})
        if (input_.GetKeyDown(key)) state_.speed = speed;
    return true;
}

bool ReplayViewer::BeforeFrame() {
    if (!ReadKeys()) return false;
    // The last call let a single frame through for a step; the pause is taken up again before
    // another can run.
    if (stepping_) {
        stepping_ = false;
        state_.paused = true;
        ReplayBar::Draw(CanvasOf(game_.engine()), state_);
    }
    while (state_.paused) {
        if (!game_.Idle()) return false;
        if (!ReadKeys()) return false;
        // The pause is tested again because ReadKeys may just have lifted it; an arrow pressed in
        // the same poll then does not count as a step.
        if (state_.paused && (input_.GetKeyDown(Key::RightArrow) || input_.GetKeyDown(Key::Period))) {
            state_.paused = false;
            stepping_ = true;
            break;
        }
        std::this_thread::sleep_for(kPausedPoll);
    }
    if (!state_.paused && !stepping_) {
        // Back from a pause (or the start): the clock starts again from here.
        const double wall = std::chrono::duration<double>(Clock::now() - started_).count();
        // With played_ at 20 s and the wall at 50 s after a long pause, the start moves to 20 s
        // ago and the two agree again. Otherwise the viewer would think itself 30 s late and hide
        // pictures. A lag of up to a second is left to be caught up.
        if (wall - played_ > 1.0)
            started_ = Clock::now() -
                       std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(played_));
    }
    return true;
}

bool ReplayViewer::Shows() {
    const double wall = std::chrono::duration<double>(Clock::now() - started_).count();
    // The count goes up only when the first two tests fail. Far behind, five frames in a row are
    // hidden and the sixth is shown; a stepped frame is shown at once.
    if (stepping_ || wall - played_ < kBehindAtMost || ++unshown_ >= kShowAtLeastEvery) {
        unshown_ = 0;
        return true;
    }
    return false;
}

void ReplayViewer::AfterFrame(float frameTime, long runFrame) {
    // Must come before state_.frame is overwritten: its -1 is what tells the run's first frame
    // from later ones.
    if (runFrame >= 0 && state_.frame < 0) firstRunFrame_ = Clock::now();
    state_.frame = runFrame;
    if (runFrame >= 0) state_.seconds += frameTime;
    // At speed 4 a frame of 1/60 s counts as 1/240 s of wall time. Frames ahead of the run count
    // here as well, though not in state_.seconds.
    played_ += static_cast<double>(frameTime) / state_.speed;
    const double wall = std::chrono::duration<double>(Clock::now() - started_).count();
    if (played_ > wall) std::this_thread::sleep_for(std::chrono::duration<double>(played_ - wall));
}

void ReplayViewer::Diverged(long frame) {
    // Later divergences leave the first frame number standing.
    if (state_.divergedAt < 0) state_.divergedAt = frame;
}

}  // namespace rw

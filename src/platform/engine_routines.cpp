// Routines: starting, resuming as their waits come due, stopping.
#include <algorithm>
#include <cstdio>

#include "platform/engine.h"
#include "platform/engine_build.h"

namespace rw {

// ---- routines ------------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // An inactive or disabled owner gets an empty handle, and none of the routine's body runs.
    if (!owner.isActiveAndEnabled()) return {};
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineEntry e;
    e.id = nextRoutineId_++;
    e.owner = &owner;
    e.h = h;
    routines_.push_back(e);
    const std::uint64_t id = e.id;
    // The first stretch runs inside this call, up to the first wait, so a routine that doesn't
    // wait is already finished when the handle is returned.
    ResumeRoutine(routines_.size() - 1);
    return RoutineHandle{id};
}

void Engine::ResumeRoutine(std::size_t i) {
    Routine::Handle h = routines_[i].h;
    // While this is set, a nested RunRoutines skips the entry, and a stop request becomes a flag,
    // because destroying a coroutine that is still executing is undefined behaviour.
    routines_[i].running = true;
    h.resume();
    RoutineEntry& e = routines_[i];  // the vector may have grown during the resume
    e.running = false;
    // Carries out a stop asked for during the resume. The emptied handle marks the entry as dead
    // until RunRoutines erases it.
    if (h.done() || e.stop) {
        h.destroy();
        e.h = {};
        return;
    }
    ArmWait(e);
}

// Turns the wait the routine has just asked for into a due time or frame. Times count from the
// current clock, not from the previous due time: a 0.5 s wait armed at 2.01 is due at 2.51.
void Engine::ArmWait(RoutineEntry& e) {
    const WaitRequest& w = e.h.promise().wait;
    e.endOfFrame = false;
    switch (w.kind) {
        case WaitKind::Seconds:
            e.due = time.time + w.seconds;
            break;
        case WaitKind::RealSeconds:
            e.due = time.unscaledTime + w.seconds;
            break;
        case WaitKind::EndOfFrame:
            e.endOfFrame = true;
            break;
        default:
            // RunRoutines wants a greater frame count, so a wait armed in frame 10 is due in frame
            // 11 at the earliest. Until waits land here too, but go by their condition instead.
            e.frame = time.frameCount;
            break;
    }
}

// Dead entries stay in the vector, since erasing here would shift the indexes a RunRoutines pass
// may be using.
void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& e : routines_) {
        if (e.id != handle.id || !e.h) continue;
        if (e.running) {
            e.stop = true;
        } else {
            e.h.destroy();
            e.h = {};
        }
    }
}

void Engine::StopRoutines(Component& owner) {
    for (auto& e : routines_) {
        if (e.owner != &owner || !e.h) continue;
        if (e.running) {
            e.stop = true;
        } else {
            e.h.destroy();
            e.h = {};
        }
    }
}

// A routine told to stop while it runs counts as stopped at once, although its coroutine lives
// until the resume returns.
bool Engine::RoutineRunning(RoutineHandle h) const {
    for (const auto& e : routines_)
        if (e.id == h.id) return static_cast<bool>(e.h) && !e.stop;
    return false;
}

void Engine::RunRoutines(bool endOfFrame) {
    // A routine may cause a nested pass. Just the outermost one erases dead entries, so the
    // indexes of the passes around it stay valid.
    const bool outer = !iteratingRoutines_;
    iteratingRoutines_ = true;
    // Routines started during the pass are appended beyond n. They have already run to their first
    // wait and are looked at in the next pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.h || e.running) continue;
        bool due = false;
        if (endOfFrame) {
            due = e.endOfFrame;
        } else if (!e.endOfFrame) {
            const WaitRequest& w = e.h.promise().wait;
            switch (w.kind) {
                case WaitKind::Seconds:
                    // A wait due at 0.3 still resumes in this frame if the summed clock reads
                    // 0.29999999, instead of slipping by a whole frame.
                    due = time.time + kTimeEpsilon >= e.due;
                    break;
                case WaitKind::RealSeconds:
                    due = time.unscaledTime + kTimeEpsilon >= e.due;
                    break;
                case WaitKind::Until:
                    due = !w.until || w.until();
                    break;
                default:
                    due = time.frameCount > e.frame;
                    break;
            }
        }
        if (due) ResumeRoutine(i);
    }
    if (outer) {
        iteratingRoutines_ = false;
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.h; }),
            routines_.end());
    }
}

}  // namespace rw

/*
 * Forwards a component's requests to the object that owns it and, through that object, to the
 * engine. The accessors and routine calls use owner_ unchecked, so they need an attached
 * component.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/reflect.h"

namespace rw {

Transform& Component::transform() const {
    return owner_->transform;
}
Engine& Component::engine() const {
    return owner_->engine();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Until the owner is built only the flag changes; afterwards the engine hears of each real
    // change, with enabled_ already holding the new value.
    if (owner_ && owner_->built_) owner_->engine().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->built_ && owner_->activeInHierarchy();
}

const std::string& Component::TypeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    engine().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    engine().StopRoutines(*this);
}

}  // namespace rw

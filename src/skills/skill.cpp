#include "skills/skill.h"

#include "audio/audio_manager.h"
#include "hero/player.h"
#include "platform/reflect.h"

namespace rw {

RW_COMPONENT(Skill) {
    t.Field("player", &Skill::player);
    t.Field("offset", &Skill::offset);
    t.Field("am", &Skill::am);
    t.Field("iOffset", &Skill::iOffset);
    t.Field("lightColor", &Skill::lightColor);
    t.Field("duration", &Skill::duration);
    t.Field("cd", &Skill::cd);
    t.Field("cost", &Skill::cost);
    t.Field("minHits", &Skill::minHits);
    t.Field("maxHits", &Skill::maxHits);
    t.Field("multiplier", &Skill::multiplier);
    t.Field("playerFacingRight", &Skill::playerFacingRight);
    // "type" names the component in scene and template data, so the field goes by another key.
    t.Field("skillType", &Skill::type);
    t.Field("sName", &Skill::sName);
    t.Field("description", &Skill::description);
    t.Field("sNamePt", &Skill::sNamePt);
    t.Field("descriptionPt", &Skill::descriptionPt);
    t.Field("damageFormula", &Skill::damageFormula);
    t.Field("locked", &Skill::locked);
}

}  // namespace rw

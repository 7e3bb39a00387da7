/*
 * Starts the real village scene from a chosen save record and lets a test act on it as a player
 * would. The constructor stores the record and runs the scene; afterwards input goes through keys
 * or routed pointer events, and the results are read from the live objects or from the stored
 * save. Click and ClickShown differ in what they demand of the target, and the remaining lookups
 * build on Object.
 */
#include "village_world.h"

#include "audio/audio_manager.h"
#include "platform/ui/ui_system.h"

namespace rw::test {

Village::Village(const SaveState& record, VillageOptions o) {
    game = std::make_unique<TestGame>(GameData());
    // The build switches and the save must be in place before StartScene, which starts the village
    // from them.
    game->engine->touchBuild = o.touch;
    game->engine->devBuild = o.dev;
    game->settings.Set("save", *Helper::WriteStored(record));
    EXPECT_TRUE(game->engine->StartScene(GameData()->SceneIndex("village")));
    Frames(2);
    EXPECT_EQ(engine().activeSceneName(), "village");
}

StartUI& Village::ui() {
    StartUI* menu = engine().FindObjectOfType<StartUI>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

SaveState Village::Stored() {
    const SaveRead r = Helper::ReadStored(game->settings.GetString("save"));
    EXPECT_TRUE(r.state) << r.error;
    // A save that cannot be read fails the test but still yields a default record, so the checks
    // after it run on.
    return r.state.value_or(SaveState{});
}

void Village::Tap(Key k) {
    game->Tap(k);
}

bool Village::Click(const std::string& name) {
    std::string why;
    ui::Selectable* s = nullptr;
    // A name with a slash is taken as an exact path; any other goes to the general search for a
    // clickable control.
    if (name.find('/') != std::string::npos) {
        if (GameObject* o = engine().FindByPath(name))
            for (ui::Selectable* c : o->GetComponents<ui::Selectable>())
                if (c->IsInteractable()) s = c;
        if (!s) why = "nothing usable at " + name;
    } else {
        s = ui::FindClickable(engine(), name, why);
    }
    EXPECT_NE(s, nullptr) << why;
    if (!s) return false;
    ui::UiPlacement p;
    if (!ui::PlacementOf(s->gameObject(), p)) return false;
    const glm::vec2 centre = p.SurfaceRect().center();
    // Something drawn over the control takes the click instead.
    ui::UiSystem& system = ui::UiOf(engine());
    bool reaches = false;
    // The topmost hit may be a child such as a label, so the walk goes up its parents until it
    // meets the control.
    for (GameObject* o = system.Raycast(centre); o; o = o->parent())
        reaches = reaches || o == &s->gameObject();
    if (!reaches) return false;
    for (auto kind : {PointerEvent::Kind::Down, PointerEvent::Kind::Up}) {
        PointerEvent e;
        e.kind = kind;
        e.canvas = centre;
        system.Route(e);
    }
    return true;
}

void Village::ClickShown(const std::string& path) {
    GameObject* o = engine().FindByPath(path);
    ui::UiPlacement p;
    ASSERT_TRUE(o && ui::PlacementOf(*o, p)) << path;
    // No raycast and no usability check here, so greyed controls get the press too.
    for (auto kind : {PointerEvent::Kind::Down, PointerEvent::Kind::Up}) {
        PointerEvent e;
        e.kind = kind;
        e.canvas = p.SurfaceRect().center();
        ui::UiOf(engine()).Route(e);
    }
}

GameObject* Village::Object(const std::string& pathOrName) {
    if (GameObject* o = engine().FindByPath(pathOrName)) return o;
    // Objects already being destroyed are passed over, so a spent marker does not count as
    // present.
    for (const auto& o : engine().objects())
        if (o->name == pathOrName && !o->destroying()) return o.get();
    return nullptr;
}

std::string Village::Refusal() {
    if (!Shown("Canvas/Refusal Note")) return "";
    return Object("Canvas/Refusal Note/Text")->GetComponent<ui::Text>()->text;
}

bool Village::Playing(const std::string& sound) {
    Sound* s = AudioManager::instance ? AudioManager::instance->FindSound(sound) : nullptr;
    return s && s->source && s->source->isPlaying();
}

bool Village::Shown(const std::string& pathOrName) {
    GameObject* o = Object(pathOrName);
    return o && o->activeInHierarchy();
}

}  // namespace rw::test

#include "core/initial_scene.h"

#include "audio/audio_manager.h"
#include "core/general_game_manager.h"
#include "core/save_helper.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(InitialScene) {
    RW_OP(ChangeScene);
}

void InitialScene::Start() {
    // The game state, which holds the music switch, is made in the village; the stored record says
    // it here. No record, or one that does not read: a first start, with music.
    const std::string stored = engine().settings().GetString("save");
    const SaveRead record = stored.empty() ? SaveRead{} : Helper::ReadStored(stored);
    // The title speaks the language the game will: the stored one, else the one a new game starts
    // in (English on the desktop, the phone's on the touch build). It followed the system before,
    // and a Portuguese desktop went from a Portuguese title into an English story.
    Device& device = engine().device;
    if (record.state && (record.state->systemLanguage == 0 || record.state->systemLanguage == 1)) {
        device.SelectLocale(record.state->systemLanguage);
    } else if (!engine().touchBuild) {
        device.SelectLocale(0);
    }
    if (record.state && record.state->bgmMuted) return;
    if (AudioManager* audio = AudioManager::instance) audio->PlaySound("VillageBGM");
}

void InitialScene::Update() {
    const Input& in = engine().input;
    if (in.AnyKeyDown() || in.AnyPointerDown()) ChangeScene();
}

void InitialScene::ChangeScene() {
    if (leaving_) return;
    leaving_ = true;
    engine().LoadScene(scenes::kLoading);
}

}  // namespace rw

// data/sounds/*.json: sound recipes, each file {"format": 1, "rate": 44100, "clips": {name: recipe}}.
// Every recipe is checked at load; its samples are synthesised the first time the clip is needed.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "audio/synth.h"
#include "audio/synth_loudness.h"
#include "platform/audio/audio_clip.h"
#include "platform/data.h"
#include "platform/reflect.h"

namespace rw {

namespace {

constexpr int kDefaultRate = 44100;

struct SoundFile {
    int rate = kDefaultRate;
    // A file may level all of its clips to one loudness ("loudness": -16); a clip's own wins.
    std::optional<float> loudness;
    EntriesOf<synth::Recipe> clips;  // each read and checked on its own
};

RW_STRUCT(SoundFile) {
    RW_FIELD(rate);
    RW_FIELD(loudness);
    RW_FIELD(clips).Required("the clips by name, each a recipe");
}

}  // namespace

RW_DATA_LOADER(LoadSoundData) {
    if (file == data.Label("sounds/mixer.json")) return;  // the mixer's own layout
    SoundFile f;
    ReadDataFile(json, f, file, errors, &data);
    if (f.rate < 8000 || f.rate > 96000) {
        errors.Add(file, "/rate", "expected a rate from 8000 to 96000 Hz, found " + std::to_string(f.rate));
        return;
    }
    if (f.loudness && !(*f.loudness < 0.0f && *f.loudness > synth::kSilentLoudness)) {
        errors.Add(file, "/loudness",
                   "expected a loudness below 0 (like -16), found " + std::to_string(*f.loudness));
        return;
    }
    const int rate = f.rate;
    const float loudness = f.loudness.value_or(0.0f);
    DecodeContext ctx;
    ctx.errors = &errors;
    ctx.file = file;
    for (const auto& [name, j] : f.clips.items) {
        const std::string path = "/clips/" + name;
        auto recipe = std::make_shared<synth::Recipe>();
        if (!synth::ReadRecipe(*j, *recipe, ctx, path)) continue;
        if (recipe->loudness == 0.0f) recipe->loudness = loudness;
        if (const std::string fault = synth::Check(*recipe); !fault.empty()) {
            errors.Add(file, path, fault);
            continue;
        }
        if (data.Get<AudioClip>(name)) {
            errors.Add(file, path, "a clip named \"" + name + "\" is already defined in another sound file");
            continue;
        }
        const std::size_t frames = synth::FrameCount(*recipe, rate);
        auto clip = std::make_shared<AudioClip>(
            name, rate, frames, [recipe, name = std::string(name), rate](std::vector<float>& out) {
                synth::Render(*recipe, name, rate, out);
            });
        data.Put<AudioClip>(name, clip);
    }
}

}  // namespace rw

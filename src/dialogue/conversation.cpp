/*
 * Turns the JSON of speakers and conversations into one Speaker or Conversation asset per
 * language, and runs the story events tied to their lines. While a file is read, the codecs check
 * its portraits, speaker ids, texts and events, and report a bad value with its path. The speakers
 * have to be loaded before the conversations, because a line's speaker is resolved against the
 * shared SpeakerSheet as the line is decoded. Event handlers are checked by name at load time and
 * looked up by name again when DialogueEvent::Invoke runs them.
 */
#include "dialogue/conversation.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "dialogue/event_manager.h"
#include "platform/asset_ref.h"
#include "platform/data.h"
#include "platform/engine.h"
#include "platform/render/image.h"

namespace rw {

namespace dialogue {
// Language 1 with id "intro" gives "pt/intro". Both loaders store their assets under these names,
// so a change of format has to reach whatever looks the assets up. An index outside the language
// list gives an empty name instead of reading past the array.
std::string AssetName(int language, const std::string& id) {
    if (language < 0 || language >= kLanguageCount) return {};
    return std::string(kLanguages[language]) + "/" + id;
}
}  // namespace dialogue

// The result is a reference, so an index out of range needs an object that outlives the call: the
// static blank line. A valid index refers into allLines, and that reference lasts only until the
// list changes.
const DialogueLine& Conversation::GetLineByIndex(int index) const {
    static const DialogueLine kNoLine;
    if (index < 0 || index >= static_cast<int>(allLines.size())) return kNoLine;
    return allLines[static_cast<std::size_t>(index)];
}

void DialogueEvent::Invoke(Engine& engine) const {
    if (onReadLine.empty()) return;
    // A copy of the calls, because a handler may load a scene or close the box that holds us.
    const std::vector<DialogueCall> calls = onReadLine;
    // From the first call on, only the local copy and the engine are used, since this object may
    // already be gone.
    for (const DialogueCall& call : calls) {
        // Found again for every call: an earlier handler may have hidden or removed it.
        EventManager* handlers = engine.FindObjectOfType<EventManager>();
        // With no EventManager left, the remaining calls are dropped. A name it does not know
        // skips just that one call.
        if (!handlers || !handlers->type()) return;
        const OpInfo* op = handlers->type()->FindOp(call.op);
        if (op) op->call(FieldTarget(handlers), call.arg);
    }
}

bool Codec<ConversationRef>::Read(const Json& j, ConversationRef& out, DecodeContext& ctx,
                                  const std::string& path) {
    return ReadAssetName(j, out.name, out.convo, ctx, path, Name(), "conversation");
}

// ---- loading ------------------------------------------------------------------------------------

namespace {

// The speakers as read, kept until the conversations of the same data set have used them.
struct SpeakerSheet {
    // Names are indexed like dialogue::kLanguages; an empty sprite means no portrait.
    struct Entry {
        std::string name[dialogue::kLanguageCount];
        std::string sprite;
    };
    // A map keeps its entries in place as others are added, so the entry pointers held by
    // SpeakerId stay valid while the sheet lives.
    std::map<std::string, Entry> speakers;
};

// The languages' fields are written out below; they follow the list of languages.
static_assert(dialogue::kLanguageCount == 2 && std::string_view(dialogue::kLanguages[0]) == "en" &&
              std::string_view(dialogue::kLanguages[1]) == "pt");

// A portrait: a sprite of the art, or null for none. `given` tells a line's own choice, null
// included, from one that takes its speaker's.
struct Portrait {
    bool given = false;
    std::string sprite;
};

// A line's speaker, an id of data/dialogue/speakers.json, found as it is read.
struct SpeakerId {
    std::string id;
    // Stays null when the id is read without a data set or is not found; the sheet owns the entry.
    const SpeakerSheet::Entry* entry = nullptr;
};

// A line's text in one language: at least one character.
struct LineText {
    std::string text;
};

}  // namespace

template <>
struct Codec<Portrait> {
    static bool Read(const Json& j, Portrait& out, DecodeContext& ctx, const std::string& path) {
        // Marked as given before the null test, so that an explicit null counts as a choice of no
        // portrait and does not fall back to the speaker's.
        out = {true, {}};
        if (j.is_null()) return true;
        if (!ReadName(j, out.sprite, ctx, path, Name())) return false;
        // Without a data set there is nothing to check the name against, so it is accepted as
        // written.
        if (!ctx.data || FindSprite(*ctx.data, out.sprite)) return true;
        ctx.Fail(path, UnknownName("sprite", out.sprite, ctx.data->Names<SpriteAsset>()));
        return false;
    }
    static void Write(const Portrait& v, Json& out) { WriteNameOrNull(v.sprite, out); }
    static std::string Name() { return "a sprite name or null"; }
};

template <>
struct Codec<SpeakerId> {
    static bool Read(const Json& j, SpeakerId& out, DecodeContext& ctx, const std::string& path) {
        out = {};
        if (!ReadName(j, out.id, ctx, path, Name())) return false;
        if (!ctx.data) return true;
        const SpeakerSheet* sheet = ctx.data->Get<SpeakerSheet>("speakers");
        // A missing sheet gets its own message; otherwise every speaker id would be reported as
        // unknown and hide the real cause.
        if (!sheet) {
            ctx.Fail(path, "no speakers: data/dialogue/speakers.json is missing");
            return false;
        }
        if (const auto it = sheet->speakers.find(out.id); it != sheet->speakers.end()) {
            out.entry = &it->second;
            return true;
        }
        std::vector<std::string> known;
        for (const auto& [k, v] : sheet->speakers) known.push_back(k);
        ctx.Fail(path, UnknownName("speaker", out.id, known));
        return false;
    }
    static void Write(const SpeakerId& v, Json& out) { Codec<std::string>::Write(v.id, out); }
    static std::string Name() { return "a speaker id of data/dialogue/speakers.json"; }
};

template <>
struct Codec<LineText> {
    static bool Read(const Json& j, LineText& out, DecodeContext& ctx, const std::string& path) {
        if (!Codec<std::string>::Read(j, out.text, ctx, path)) return false;
        // The string codec has accepted the value by now, so emptiness is tested here; a single
        // space passes.
        if (!out.text.empty()) return true;
        ctx.Fail(path, "every line needs its text, at least one character, in every language");
        return false;
    }
    static void Write(const LineText& v, Json& out) { Codec<std::string>::Write(v.text, out); }
    static std::string Name() { return "a line's text"; }
};

namespace {

// A story event as written: {"op": handler, "arg": constant}; the constant is kept as written
// until the handler, and so the kind of constant it takes, is known.
struct StoryEvent {
    std::string op;
    std::optional<JsonValue> arg;
};

RW_STRUCT(StoryEvent) {
    RW_FIELD(op).Required("the name of an EventManager handler");
    RW_FIELD(arg);
}

// The phrases complete the message "<handler> takes ..." built by the DialogueCall codec.
const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a boolean argument";
        case ArgKind::Int:
            return "an integer argument";
        case ArgKind::Float:
            return "a number argument";
        case ArgKind::String:
            return "a string argument";
        case ArgKind::Several:
            return "several arguments";
    }
    return "?";
}

}  // namespace

// The handler exists on EventManager and the constant suits it; a handler that takes an argument
// must be given one, since nothing else would supply it.
template <>
struct Codec<DialogueCall> {
    // The handler is resolved first because its declared kind decides how the constant is read.
    // For a handler that takes an integer, an "arg" of 5 is stored as an int, a missing one is an
    // error on the event itself, and one of the wrong kind is an error on its "/arg".
    static bool Read(const Json& j, DialogueCall& out, DecodeContext& ctx, const std::string& path) {
        out = {};
        StoryEvent e;
        if (!Codec<StoryEvent>::Read(j, e, ctx, path)) return false;
        out.op = e.op;
        // The type registry is asked rather than a live object, so events can be checked while no
        // EventManager exists in a scene.
        const TypeInfo* type = Registry::Get().Find(std::type_index(typeid(EventManager)));
        const OpInfo* op = type ? type->FindOp(out.op) : nullptr;
        if (!op) {
            ctx.Fail(path + "/op",
                     UnknownName("handler", out.op, type ? type->OpNames() : std::vector<std::string>{},
                                 "EventManager"));
            return false;
        }
        const Json* arg = e.arg ? e.arg->value : nullptr;
        const auto wrongKind = [&] {
            ctx.Fail(path + (arg ? "/arg" : ""), out.op + " takes " + ArgKindName(op->arg));
            return false;
        };
        switch (op->arg) {
            // out.arg keeps the default set at the top; a constant given here is an error rather
            // than being ignored.
            case ArgKind::None:
                if (arg) return wrongKind();
                break;
            case ArgKind::Int: {
                int v = 0;
                if (!arg || !IntOf(*arg, v)) return wrongKind();
                out.arg = v;
                break;
            }
            // The local's type picks which alternative out.arg holds, so a handler that takes a
            // float is handed a float and not an int.
            case ArgKind::Float: {
                float v = 0.0f;
                if (!arg || !FloatOf(*arg, v)) return wrongKind();
                out.arg = v;
                break;
            }
            case ArgKind::Bool:
                // Only true and false pass; 0 and 1 are numbers in JSON and are refused.
                if (!arg || !arg->is_boolean()) return wrongKind();
                out.arg = arg->get<bool>();
                break;
            case ArgKind::String:
                if (!arg || !arg->is_string()) return wrongKind();
                out.arg = arg->get<std::string>();
                break;
            case ArgKind::Several:  // a constant cannot hold them: no story event binds such a handler
                return wrongKind();
        }
        return true;
    }
    // The argument holds one alternative at a time, so at most one of these tests writes "arg". A
    // call without an argument leaves the key out, which is the form Read expects for such a
    // handler.
    static void Write(const DialogueCall& v, Json& out) {
        out = Json::object();
        out["op"] = v.op;
        if (const auto* i = std::get_if<int>(&v.arg)) out["arg"] = *i;
        if (const auto* f = std::get_if<float>(&v.arg)) out["arg"] = *f;
        if (const auto* b = std::get_if<bool>(&v.arg)) out["arg"] = *b;
        if (const auto* t = std::get_if<std::string>(&v.arg)) out["arg"] = *t;
    }
    static std::string Name() { return "a story event {\"op\": handler, \"arg\": constant}"; }
};

namespace {

// data/dialogue/speakers.json: {"speakers": {id: {"name": {"en", "pt"}, "sprite"}}}.
struct SpeakerNames {
    std::string en, pt;
    // Every index but 0 gives Portuguese, which is right only while there are exactly two
    // languages; the static_assert above stops the build when that changes.
    const std::string& In(int language) const { return language == 0 ? en : pt; }
};
struct SpeakerEntry {
    SpeakerNames name;
    // For a speaker, leaving the sprite out and writing null come to the same: the loader takes
    // just the name, empty in both cases.
    Portrait sprite;
};
struct SpeakersFile {
    std::map<std::string, SpeakerEntry> speakers;
};

RW_STRUCT(SpeakerNames) {
    RW_FIELD(en).Required("the speaker's name in English, \"\" for none");
    RW_FIELD(pt).Required("the speaker's name in Portuguese, \"\" for none");
}
RW_STRUCT(SpeakerEntry) {
    RW_FIELD(name).Required("the name shown in every language, {\"en\": ..., \"pt\": ...}");
    RW_FIELD(sprite);
}
RW_STRUCT(SpeakersFile) {
    RW_FIELD(speakers).Required("the speakers by id");
}

// data/dialogue/conversations/<id>.json: {"lines": [{"speaker", "en", "pt", "sprite", "events"}],
// "end": [story events]}.
struct ConversationLine {
    SpeakerId speaker;
    LineText en, pt;
    Portrait sprite;  // not given: the speaker's
    std::vector<DialogueCall> events;
    const LineText& In(int language) const { return language == 0 ? en : pt; }
};
struct ConversationFile {
    // Optional, so that a missing list can be told from an empty one: the loader reports only the
    // empty list itself.
    std::optional<std::vector<ConversationLine>> lines;
    std::vector<DialogueCall> end;
};

RW_STRUCT(ConversationLine) {
    RW_FIELD(speaker).Required("a speaker id of data/dialogue/speakers.json");
    RW_FIELD(en).Required("the line's text in English");
    RW_FIELD(pt).Required("the line's text in Portuguese");
    RW_FIELD(sprite);
    RW_FIELD(events);
}
RW_STRUCT(ConversationFile) {
    RW_FIELD(lines).Required("the conversation's lines, at least one");
    RW_FIELD(end);
}

// "data/dialogue/conversations/intro.json" becomes "intro". The prefix is removed only at the very
// start of the path, and a name that is nothing but ".json" is kept whole, so the suffix never
// leaves an empty id.
std::string IdOf(const std::string& file, const std::string& prefix) {
    std::string id = file.rfind(prefix, 0) == 0 ? file.substr(prefix.size()) : file;
    if (id.size() > 5 && id.compare(id.size() - 5, 5, ".json") == 0) id.resize(id.size() - 5);
    return id;
}

}  // namespace

// Each speaker goes to two places: a Speaker asset per language, and the sheet that the SpeakerId
// codec searches under the key "speakers".
RW_DATA_LOADER(LoadDialogueSpeakers) {
    SpeakersFile f;
    ReadDataFile(json, f, file, errors, &data);
    auto sheet = std::make_shared<SpeakerSheet>();
    for (const auto& [id, entry] : f.speakers) {
        SpeakerSheet::Entry e;
        e.sprite = entry.sprite.sprite;
        for (int l = 0; l < dialogue::kLanguageCount; ++l) {
            e.name[l] = entry.name.In(l);
            auto sp = std::make_shared<Speaker>();
            sp->speakerName = e.name[l];
            sp->speakerSprite = e.sprite;
            data.Put<Speaker>(dialogue::AssetName(l, id), sp);
        }
        // Moved only after the language loop, which still reads the names and the sprite from it.
        sheet->speakers[id] = std::move(e);
    }
    data.Put<SpeakerSheet>("speakers", sheet);
}

// An error does not stop the loader: with no usable lines it still stores a conversation without
// lines for each language, and GetLineByIndex answers for that with its blank line.
RW_DATA_LOADER(LoadConversations) {
    const std::string id = IdOf(file, "data/dialogue/conversations/");
    ConversationFile f;
    ReadDataFile(json, f, file, errors, &data);
    if (f.lines && f.lines->empty())
        errors.Add(file, "/lines", "a conversation needs a list of at least one line");
    const std::vector<ConversationLine> lines =
        f.lines ? std::move(*f.lines) : std::vector<ConversationLine>{};

    Conversation convo[dialogue::kLanguageCount];
    for (int l = 0; l < dialogue::kLanguageCount; ++l) {
        for (const ConversationLine& lf : lines) {
            // Null when the id could not be resolved; the line then gets an empty name, and no
            // portrait unless it names its own.
            const SpeakerSheet::Entry* speaker = lf.speaker.entry;
            DialogueLine& line = convo[l].allLines.emplace_back();
            line.dialogue = lf.In(l).text;
            line.name = speaker ? speaker->name[l] : "";
            // With a speaker whose sprite is "smith", a line that omits "sprite" shows "smith",
            // one with null shows none, and one with "angry" shows "angry".
            line.sprite = lf.sprite.given ? lf.sprite.sprite : speaker ? speaker->sprite : "";
            // Events do not depend on the language, so each language's copy of the line carries
            // the same calls.
            line.events.onReadLine = lf.events;
        }
        const std::string name = dialogue::AssetName(l, id);
        convo[l].assetName = name;
        convo[l].conversationEndEvents.onReadLine = f.end;
        // The move empties convo[l], so its name and end events have to be set before this.
        data.Put<Conversation>(name, std::make_shared<Conversation>(std::move(convo[l])));
    }
}

}  // namespace rw

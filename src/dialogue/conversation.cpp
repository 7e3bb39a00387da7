#include "dialogue/conversation.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "dialogue/event_manager.h"
#include "platform/asset_ref.h"
#include "platform/data.h"
#include "platform/engine.h"
#include "platform/render/image.h"

namespace rw {

namespace dialogue {
std::string AssetName(int language, const std::string& id) {
    if (language < 0 || language >= kLanguageCount) return {};
    return std::string(kLanguages[language]) + "/" + id;
}
}  // namespace dialogue

const DialogueLine& Conversation::GetLineByIndex(int index) const {
    static const DialogueLine kNoLine;
    if (index < 0 || index >= static_cast<int>(allLines.size())) return kNoLine;
    return allLines[static_cast<std::size_t>(index)];
}

void DialogueEvent::Invoke(Engine& engine) const {
    if (onReadLine.empty()) return;
    // A copy of the calls, because a handler may load a scene or close the box that holds us.
    const std::vector<DialogueCall> calls = onReadLine;
    for (const DialogueCall& call : calls) {
        // Found again for every call: an earlier handler may have hidden or removed it.
        EventManager* handlers = engine.FindObjectOfType<EventManager>();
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

struct Reader {
    const std::string& file;
    DataErrors& errors;
    void Fail(const std::string& path, const std::string& message) const { errors.Add(file, path, message); }
    void Keys(const Json& j, const std::string& path, const std::vector<std::string>& known) const {
        if (!j.is_object()) return;
        for (const auto& [k, v] : j.items()) {
            bool ok = false;
            for (const auto& n : known) ok = ok || n == k;
            if (ok) continue;
            Fail(path + "/" + k, UnknownName("entry", k, known));
        }
    }
};

// The speakers as read, kept until the conversations of the same data set have used them.
struct SpeakerSheet {
    struct Entry {
        std::string name[dialogue::kLanguageCount];
        std::string sprite;
    };
    std::map<std::string, Entry> speakers;
};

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

// The handler exists on EventManager and the constant suits it; a handler that takes an argument
// must be given one, since nothing else would supply it.
bool ReadCall(const Json& j, DialogueCall& out, const Reader& r, const std::string& path) {
    if (!j.is_object()) {
        r.Fail(path, "expected a story event {\"op\": handler, \"arg\": constant}");
        return false;
    }
    r.Keys(j, path, {"op", "arg"});
    if (!j.contains("op") || !j["op"].is_string()) {
        r.Fail(path + "/op", "expected the name of an EventManager handler");
        return false;
    }
    out.op = j["op"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(std::type_index(typeid(EventManager)));
    const OpInfo* op = type ? type->FindOp(out.op) : nullptr;
    if (!op) {
        r.Fail(path + "/op",
               UnknownName("handler", out.op, type ? type->OpNames() : std::vector<std::string>{},
                           "EventManager"));
        return false;
    }
    const auto arg = j.find("arg");
    const bool given = arg != j.end() && !arg->is_null();
    const auto wrongKind = [&] {
        r.Fail(path + (given ? "/arg" : ""), out.op + " takes " + ArgKindName(op->arg));
        return false;
    };
    switch (op->arg) {
        case ArgKind::None:
            if (given) return wrongKind();
            break;
        case ArgKind::Int: {
            int v = 0;
            if (!given || !IntOf(*arg, v)) return wrongKind();
            out.arg = v;
            break;
        }
        case ArgKind::Float: {
            float v = 0.0f;
            if (!given || !FloatOf(*arg, v)) return wrongKind();
            out.arg = v;
            break;
        }
        case ArgKind::Bool:
            if (!given || !arg->is_boolean()) return wrongKind();
            out.arg = arg->get<bool>();
            break;
        case ArgKind::String:
            if (!given || !arg->is_string()) return wrongKind();
            out.arg = arg->get<std::string>();
            break;
        case ArgKind::Several:  // a constant cannot hold them: no story event binds such a handler
            return wrongKind();
    }
    return true;
}

void ReadEvent(const Json* j, DialogueEvent& out, const Reader& r, const std::string& path) {
    if (!j || j->is_null()) return;
    if (!j->is_array()) {
        r.Fail(path, "expected a list of story events");
        return;
    }
    for (std::size_t i = 0; i < j->size(); ++i) {
        DialogueCall call;
        if (ReadCall((*j)[i], call, r, path + "/" + std::to_string(i)))
            out.onReadLine.push_back(std::move(call));
    }
}

std::string IdOf(const std::string& file, const std::string& prefix) {
    std::string id = file.rfind(prefix, 0) == 0 ? file.substr(prefix.size()) : file;
    if (id.size() > 5 && id.compare(id.size() - 5, 5, ".json") == 0) id.resize(id.size() - 5);
    return id;
}

}  // namespace

RW_DATA_LOADER(LoadDialogueSpeakers) {
    const Reader r{file, errors};
    r.Keys(json, "", {"format", "speakers"});
    auto sheet = std::make_shared<SpeakerSheet>();
    const auto all = json.find("speakers");
    if (all == json.end() || !all->is_object()) {
        r.Fail("/speakers", "expected an object of speakers by id");
    } else {
        for (const auto& [id, sj] : all->items()) {
            const std::string path = "/speakers/" + id;
            r.Keys(sj, path, {"name", "sprite"});
            SpeakerSheet::Entry e;
            const auto names = sj.find("name");
            for (int l = 0; l < dialogue::kLanguageCount; ++l) {
                const char* lang = dialogue::kLanguages[l];
                if (names == sj.end() || !names->is_object() || !names->contains(lang) ||
                    !(*names)[lang].is_string()) {
                    r.Fail(path + "/name",
                           std::string("expected the name in every language ({\"en\": ..., \"pt\": ...}), ") +
                               "missing \"" + lang + "\"");
                    continue;
                }
                e.name[l] = (*names)[lang].get<std::string>();
            }
            if (const auto s = sj.find("sprite"); s != sj.end() && !s->is_null()) {
                if (!s->is_string()) {
                    r.Fail(path + "/sprite", "expected a sprite name or null");
                } else {
                    e.sprite = s->get<std::string>();
                    if (!FindSprite(data, e.sprite))
                        r.Fail(path + "/sprite", "unknown sprite \"" + e.sprite + "\"");
                }
            }
            for (int l = 0; l < dialogue::kLanguageCount; ++l) {
                auto sp = std::make_shared<Speaker>();
                sp->speakerName = e.name[l];
                sp->speakerSprite = e.sprite;
                data.Put<Speaker>(dialogue::AssetName(l, id), sp);
            }
            sheet->speakers[id] = std::move(e);
        }
    }
    data.Put<SpeakerSheet>("speakers", sheet);
}

RW_DATA_LOADER(LoadConversations) {
    const Reader r{file, errors};
    const std::string id = IdOf(file, "data/dialogue/conversations/");
    r.Keys(json, "", {"format", "lines", "end"});
    const SpeakerSheet* sheet = data.Get<SpeakerSheet>("speakers");

    Conversation convo[dialogue::kLanguageCount];
    const auto lines = json.find("lines");
    if (lines == json.end() || !lines->is_array() || lines->empty()) {
        r.Fail("/lines", "a conversation needs a list of at least one line");
    } else {
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const Json& lj = (*lines)[i];
            const std::string path = "/lines/" + std::to_string(i);
            if (!lj.is_object()) {
                r.Fail(path, "expected a line {\"speaker\", \"en\", \"pt\", \"events\"}");
                continue;
            }
            r.Keys(lj, path, {"speaker", "en", "pt", "sprite", "events"});
            DialogueLine line[dialogue::kLanguageCount];
            const SpeakerSheet::Entry* speaker = nullptr;
            if (!lj.contains("speaker") || !lj["speaker"].is_string()) {
                r.Fail(path + "/speaker", "expected a speaker id of data/dialogue/speakers.json");
            } else if (sheet) {
                const std::string sid = lj["speaker"].get<std::string>();
                const auto it = sheet->speakers.find(sid);
                if (it == sheet->speakers.end()) {
                    std::vector<std::string> known;
                    for (const auto& [k, v] : sheet->speakers) known.push_back(k);
                    r.Fail(path + "/speaker", UnknownName("speaker", sid, known));
                } else {
                    speaker = &it->second;
                }
            } else {
                r.Fail(path + "/speaker", "no speakers: data/dialogue/speakers.json is missing");
            }
            std::string sprite = speaker ? speaker->sprite : "";
            if (const auto s = lj.find("sprite"); s != lj.end()) {
                if (s->is_null()) {
                    sprite.clear();
                } else if (!s->is_string() || !FindSprite(data, s->get<std::string>())) {
                    r.Fail(path + "/sprite", "expected a known sprite name or null");
                } else {
                    sprite = s->get<std::string>();
                }
            }
            DialogueEvent events;
            ReadEvent(lj.contains("events") ? &lj["events"] : nullptr, events, r, path + "/events");
            for (int l = 0; l < dialogue::kLanguageCount; ++l) {
                const char* lang = dialogue::kLanguages[l];
                if (!lj.contains(lang) || !lj[lang].is_string() || lj[lang].get<std::string>().empty()) {
                    r.Fail(path + "/" + lang,
                           "every line needs its text, at least one character, in every language");
                } else {
                    line[l].dialogue = lj[lang].get<std::string>();
                }
                line[l].name = speaker ? speaker->name[l] : "";
                line[l].sprite = sprite;
                line[l].events = events;
                convo[l].allLines.push_back(std::move(line[l]));
            }
        }
    }
    DialogueEvent end;
    ReadEvent(json.contains("end") ? &json["end"] : nullptr, end, r, "/end");
    for (int l = 0; l < dialogue::kLanguageCount; ++l) {
        const std::string name = dialogue::AssetName(l, id);
        convo[l].assetName = name;
        convo[l].conversationEndEvents = end;
        data.Put<Conversation>(name, std::make_shared<Conversation>(std::move(convo[l])));
    }
}

}  // namespace rw

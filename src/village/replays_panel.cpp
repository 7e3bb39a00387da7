/*
 * Lists the recorded runs a page at a time and lets the player watch or keep one. Refresh does the
 * main work: it reads the replay folder again, brings the page into range, copies that page's runs
 * into shown_ and builds one row object for each. A row's buttons carry just an index into shown_,
 * so rows and shown_ have to be replaced together. Watch hands the file to the device along with a
 * callback to Watched, and Keep ends in a Refresh; both report through statusText, which Refresh
 * leaves alone.
 */
#include "village/replays_panel.h"

#include <algorithm>
#include <cstdio>

#include "core/general_game_manager.h"
#include "platform/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"

namespace rw {

RW_COMPONENT(ReplaysPanel) {
    RW_FIELD(rowTemplate);
    RW_FIELD(rows);
    RW_FIELD(emptyText);
    RW_FIELD(pageText);
    RW_FIELD(statusText);
    RW_FIELD(previousButton);
    RW_FIELD(nextButton);
    RW_FIELD(rowHeight);
    RW_FIELD(rowsPerPage);
    RW_FIELD(page);
    RW_OP(Open);
    RW_OP(Close);
    RW_OP(NextPage);
    RW_OP(PreviousPage);
    RW_OP(Refresh);
    RW_OP(Watch);
    RW_OP(Keep);
}

namespace {

// A missing row, child or text component is passed over, so a template may leave out a column.
void SetText(GameObject* row, const char* child, const std::string& text) {
    if (GameObject* c = row ? row->FindChild(child) : nullptr)
        if (auto* t = c->GetComponent<ui::Text>()) t->SetText(text);
}

void SetText(const Ref<ui::Text>& t, const std::string& text) {
    if (ui::Text* label = t.get()) label->SetText(text);
}

ui::Button* ButtonOf(GameObject* row, const char* child) {
    GameObject* c = row ? row->FindChild(child) : nullptr;
    return c ? c->GetComponent<ui::Button>() : nullptr;
}

// Rounds to whole seconds before splitting them, so 59.6 becomes 60 and reads 1:00, never 0:60.
std::string Length(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

}  // namespace

// 0 stands in when there is no manager; in this panel 1 picks Portuguese and any other value
// English.
int ReplaysPanel::Language() const {
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    return gm ? gm->systemLanguage : 0;
}

void ReplaysPanel::OnEnable() {
    Refresh();
}

void ReplaysPanel::Open() {
    page = 0;
    SetText(statusText, "");
    // A panel already showing is refreshed here; a hidden one is filled by OnEnable once the next
    // line activates it.
    if (gameObject().activeSelf()) Refresh();
    gameObject().SetActive(true);
}

void ReplaysPanel::Close() {
    gameObject().SetActive(false);
}

void ReplaysPanel::NextPage() {
    // May step past the last page; Refresh clamps it back before the page is used.
    ++page;
    Refresh();
}

void ReplaysPanel::PreviousPage() {
    page = std::max(0, page - 1);
    Refresh();
}

void ReplaysPanel::Refresh() {
    const bool pt = Language() == 1;
    // The old rows go before shown_ changes, since their buttons hold indices into the old page.
    for (auto& r : rowObjects_)
        if (GameObject* go = r.get()) engine().Destroy(go);
    rowObjects_.clear();
    const std::vector<ReplayInfo> all = ListReplays(ReplayFolder(engine().device.dataFolder));
    // At least one row per page, which keeps the division below from dividing by zero.
    const int per = std::max(1, rowsPerPage);
    // Rounds up: 13 runs at 6 a page give (13 + 5) / 6 = 3 pages. No runs still count as one page,
    // so the clamp below has a valid range.
    const int pages = std::max(1, (static_cast<int>(all.size()) + per - 1) / per);
    page = std::clamp(page, 0, pages - 1);
    const std::size_t from = static_cast<std::size_t>(page * per);
    // Both ends are held to the list's size: with 13 runs at 6 a page, the third page takes
    // entries 12 to 13, a single run.
    shown_.assign(
        all.begin() + static_cast<long>(std::min(from, all.size())),
        all.begin() + static_cast<long>(std::min(from + static_cast<std::size_t>(per), all.size())));

    if (ui::Text* empty = emptyText.get()) {
        empty->gameObject().SetActive(all.empty());
        empty->SetText(pt ? "Nenhuma batalha ainda: cada batalha que voc\xc3\xaa lutar fica guardada aqui."
                          : "No runs yet: every battle you fight is kept here.");
    }
    SetText(pageText, all.empty() ? "" : std::to_string(page + 1) + " / " + std::to_string(pages));
    if (ui::Button* b = previousButton.get()) b->interactable = page > 0;
    if (ui::Button* b = nextButton.get()) b->interactable = page + 1 < pages;

    GameObject* parent = rows.get();
    // Without a parent or a template no rows are built, but the page number, the arrows and the
    // empty notice are already up to date.
    if (!parent || !rowTemplate) return;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const ReplayInfo& r = shown_[i];
        GameObject* row = engine().Instantiate(rowTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
        if (!row) continue;
        rowObjects_.emplace_back(row);
        // Rows run downwards from the top: at a height of 96 the third one (i = 2) sits at -192.
        if (auto* rt = row->GetComponent<ui::RectTransform>())
            rt->anchoredPosition = {0.0f, -rowHeight * static_cast<float>(i)};
        SetText(row, "Date", r.started);
        SetText(row, "Realm", std::to_string(r.realm));
        SetText(row, "Waves", std::to_string(r.waves));
        SetText(row, "Gold", GeneralGameManager::SimplifiedValue(r.gold));
        SetText(row, "Length", Length(r.seconds));
        // Captured by value; a reference to r would dangle once the next Refresh refills shown_.
        const int index = static_cast<int>(i);
        if (ui::Button* watch = ButtonOf(row, "Watch")) {
            watch->onClick.AddListener(this, [this, index] { Watch(index); });
            SetText(&watch->gameObject(), "Label", pt ? "Assistir" : "Watch");
        }
        if (ui::Button* keep = ButtonOf(row, "Keep")) {
            keep->interactable = !r.kept;
            keep->onClick.AddListener(this, [this, index] { Keep(index); });
            SetText(&keep->gameObject(), "Label",
                    r.kept ? (pt ? "Guardada" : "Kept") : (pt ? "Guardar" : "Keep"));
        }
    }
}

void ReplaysPanel::Watch(int index) {
    if (index < 0 || index >= static_cast<int>(shown_.size())) return;
    const bool pt = Language() == 1;
    std::string error;
    // A device with no replay player set gets its own reason, and falls through to the shared
    // message at the end.
    if (!engine().device.watchReplay) {
        // The literal is split because a hex escape takes in every hex digit after it, and the e
        // that follows is one.
        error = pt ? "as repeti\xc3\xa7\xc3\xb5"
                     "es passam na janela do jogo"
                   : "replays play in the game's window";
    } else if (engine().device.watchReplay(
                   shown_[static_cast<std::size_t>(index)].path,
                   [this](const Device::WatchedReplay& how) { Watched(how); }, error)) {
        // The replay was accepted, so the old message is cleared; Watched writes the outcome
        // later.
        SetText(statusText, "");
        return;
    }
    SetText(statusText, (pt ? "N\xc3\xa3o foi poss\xc3\xadvel assistir: " : "Cannot watch it: ") + error);
}

void ReplaysPanel::Watched(const Device::WatchedReplay& how) {
    const bool pt = Language() == 1;
    // Cut to whole seconds, not rounded as in the Length column: 59.6 gives 0:59.
    const long s = static_cast<long>(how.seconds);
    char at[24];
    std::snprintf(at, sizeof at, "%ld:%02ld", s / 60, s % 60);
    std::string line;
    // The order decides what is said: an error comes first, then a divergence, so a run that
    // diverged is reported as such even if it reached its end. A negative divergedAt means it
    // never did.
    if (!how.error.empty()) {
        line = (pt ? "N\xc3\xa3o foi poss\xc3\xadvel assistir: " : "Cannot watch it: ") + how.error;
    } else if (how.divergedAt >= 0) {
        line = (pt ? "Divergiu da grava\xc3\xa7\xc3\xa3o no quadro "
                   : "It went another way than the recording at frame ") +
               std::to_string(how.divergedAt) + ".";
    } else if (how.toEnd) {
        line = (pt ? "Assistida at\xc3\xa9 o fim (" : "Watched to its end (") + std::string(at) + ").";
    } else {
        line = (pt ? "Saiu da repeti\xc3\xa7\xc3\xa3o em " : "Left the replay at ") + std::string(at) + ".";
    }
    SetText(statusText, line);
}

void ReplaysPanel::Keep(int index) {
    if (index < 0 || index >= static_cast<int>(shown_.size()) || shown_[static_cast<std::size_t>(index)].kept)
        return;
    const bool pt = Language() == 1;
    std::string kept, error;
    if (KeepReplay(shown_[static_cast<std::size_t>(index)].path, kept, error)) {
        SetText(statusText, pt ? "Guardada: as novas batalhas n\xc3\xa3o v\xc3\xa3o apag\xc3\xa1-la."
                               : "Kept: newer runs will not push it out.");
    } else {
        SetText(statusText, (pt ? "N\xc3\xa3o foi poss\xc3\xadvel guardar: " : "Cannot keep it: ") + error);
    }
    // Runs after a failure too: the folder is read again, so the paths and kept marks in shown_
    // match what is on disk.
    Refresh();
}

}  // namespace rw

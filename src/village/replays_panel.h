// The replays panel (from the options): the recorded battle runs, newest first, a page at a time,
// with the date, the realm, the waves cleared, the gold and the length of each; Watch plays one in
// the game's window and comes back to the panel, which says how it went; Keep moves it among the runs that
// newer ones never push out.
#pragma once

#include <string>
#include <vector>

#include "core/replay_files.h"
#include "platform/component.h"
#include "platform/locale.h"
#include "platform/ref.h"
#include "platform/template_ref.h"

namespace rw {

namespace ui {
class Button;
class Text;
}  // namespace ui

class ReplaysPanel : public Component {
  public:
    TemplateRef rowTemplate;   // one run: Date, Realm, Waves, Gold, Length, Watch, Keep
    Ref<GameObject> rows;      // where the rows go, one under the other
    Ref<ui::Text> emptyText;   // shown when there is no run yet
    Ref<ui::Text> pageText;    // "1 / 3"
    Ref<ui::Text> statusText;  // what the last Watch or Keep did
    Ref<ui::Button> previousButton, nextButton;
    float rowHeight = 96.0f;  // canvas pixels from one row to the next
    int rowsPerPage = 6;
    int page = 0;

    void OnEnable() override;
    void Open();
    void Close();
    void NextPage();
    void PreviousPage();
    void Refresh();

    // Plays the run of row `index` of this page (what its Watch button does).
    void Watch(int index);
    // Says on the panel how a watched run went (called when the game is back from it).
    void Watched(const Device::WatchedReplay& how);
    void Keep(int index);

  private:
    int Language() const;
    std::vector<ReplayInfo> shown_;
    std::vector<Ref<GameObject>> rowObjects_;
};

}  // namespace rw

// The bot's hands and eyes: the input it gives (keys, on-screen buttons, pointer clicks) and what
// it reads off one frame, the way a player reads the screen.
#include <algorithm>
#include <cmath>

#include "app/bot_parts.h"
#include "battle/level_manager.h"
#include "battle/ui_manager.h"
#include "battle/wave_manager.h"
#include "core/general_game_manager.h"
#include "dialogue/dialogue_manager.h"
#include "enemies/enemy.h"
#include "enemies/missiles.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "services/local_ad_provider.h"
#include "skills/skill.h"

namespace rw::bot {

namespace {

// Indexed by the number of a Control, as is the list of buttons below, so the three orders must
// agree: Control::Sword is 2, which gives Z here and HUD/Touch/Sword there.
constexpr std::array<Key, kControls> kDeskKeys{Key::LeftArrow, Key::RightArrow, Key::Z, Key::X,
                                               Key::C,         Key::A,          Key::S, Key::D};
constexpr std::array<const char*, kControls> kTouchButtons{
    "HUD/Touch/Move/Left", "HUD/Touch/Move/Right", "HUD/Touch/Sword",  "HUD/Touch/Bow",
    "HUD/Touch/Shield",    "HUD/Touch/Skill0",     "HUD/Touch/Skill1", "HUD/Touch/Skill2"};
// Control i holds finger 1 + i, so the eight controls use 1 to 8 and stay clear of the tapping
// finger and the thumb, which can act while buttons are held.
constexpr int kFirstFinger = 1;   // finger ids of the held on-screen buttons; 0 is the mouse
constexpr int kTapFinger = 20;    // the finger that taps menus in the touch build
constexpr int kStickFinger = 21;  // the thumb on the on-screen stick
constexpr const char* kStick = "HUD/Stick";

// Climbs from the object hit to its parents, so a hit on a child of a button counts as a hit on
// the button. A ray that hit nothing gives false.
bool Covers(const GameObject* hit, const GameObject* target) {
    for (const GameObject* g = hit; g; g = g->parent())
        if (g == target) return true;
    return false;
}

// Where a shown object sits on the canvas, and whether the pointer reaches it there.
bool ReachableCentre(Engine& engine, GameObject* go, glm::vec2& at, std::string* why) {
    ui::UiPlacement p;
    if (!ui::PlacementOf(*go, p)) {
        if (why) *why = go->Path() + " is not on a canvas";
        return false;
    }
    at = p.SurfaceRect().center();
    // Only the centre is tested: a button covered at its edge still passes, while one covered at
    // its centre fails.
    GameObject* hit = ui::UiOf(engine).Raycast(at);
    if (!Covers(hit, go)) {
        if (why) *why = go->Path() + " is covered by " + (hit ? hit->Path() : std::string("nothing"));
        return false;
    }
    return true;
}

}  // namespace

// Makes the same tests as Click but queues nothing, so it can be asked without any effect on the
// input.
bool Hands::Clickable(const std::string& path) const {
    GameObject* go = engine_.FindByPath(path);
    if (!go || go->destroying() || !go->activeInHierarchy()) return false;
    auto* s = go->GetComponent<ui::Selectable>();
    if (!s || !s->IsInteractable()) return false;
    glm::vec2 at;
    return ReachableCentre(engine_, go, at, nullptr);
}

// True means that the click is queued, not that the button has reacted: the events go out with the
// next Apply. The reason is written only on failure.
bool Hands::Click(const std::string& path, std::string* why) {
    GameObject* go = engine_.FindByPath(path);
    if (!go || go->destroying() || !go->activeInHierarchy()) {
        if (why) *why = path + " is not shown";
        return false;
    }
    auto* s = go->GetComponent<ui::Selectable>();
    if (!s || !s->IsInteractable()) {
        if (why) *why = path + " is not usable";
        return false;
    }
    glm::vec2 at;
    if (!ReachableCentre(engine_, go, at, why)) return false;
    const int id = touch_ ? kTapFinger : 0;
    clicks_.push_back({PointerEvent::Kind::Move, at, id});
    clicks_.push_back({PointerEvent::Kind::Down, at, id});
    clicks_.push_back({PointerEvent::Kind::Up, at, id});
    return true;
}

// Looks up no object and casts no ray, and uses the tapping finger in the desktop build too.
void Hands::TapScreen() {
    const glm::vec2 at = ui::UiSystem::kReferenceSurface * 0.5f;
    clicks_.push_back({PointerEvent::Kind::Down, at, kTapFinger});
    clicks_.push_back({PointerEvent::Kind::Up, at, kTapFinger});
}

void Hands::Press(Input& in, std::size_t i, bool down) {
    if (!touch_) {
        in.SetKey(kDeskKeys[i], down);
        return;
    }
    const int finger = kFirstFinger + static_cast<int>(i);
    if (down) {
        GameObject* go = engine_.FindByPath(kTouchButtons[i]);
        glm::vec2 at;
        if (!go || !go->activeInHierarchy() || !ReachableCentre(engine_, go, at, nullptr)) return;
        // Kept so that the Up goes out where the finger went down, without looking for the button
        // again, which may have moved or been hidden by then.
        fingerAt_[i] = at;
        in.PushPointer({PointerEvent::Kind::Down, at, finger});
    } else {
        in.PushPointer({PointerEvent::Kind::Up, fingerAt_[i], finger});
    }
}

void Hands::Apply(Input& in, double now) {
    // Keys tapped in the previous call go up before the new taps go down, so a tap lasts from one
    // Apply to the next, and a key tapped on two frames running is seen as two presses.
    for (Key k : tapsUp_) in.SetKey(k, false);
    tapsUp_.clear();
    for (Key k : taps_) {
        in.SetKey(k, true);
        tapsUp_.push_back(k);
    }
    taps_.clear();
    const bool stick = touch_ && StickShown();
    for (std::size_t i = 0; i < kControls; ++i) {
        // Only changes are sent; a control that stays held or stays up costs no event.
        if (want_[i] == down_[i]) continue;
        // With the stick shown, Left and Right press no button of their own, yet their state is
        // still updated below because Steer reads it.
        if (!stick || i > Index(Control::Right)) Press(in, i, want_[i]);
        down_[i] = want_[i];
        // Set on letting go as well as on pressing, so HeldSince gives the time of the last change
        // either way.
        since_[i] = now;
    }
    // Runs after the loop, as it needs this frame's Left and Right, and on every frame, as turning
    // round takes two calls.
    if (stick) Steer(in);
    for (const PointerEvent& e : clicks_) in.PushPointer(e);
    clicks_.clear();
    if (!text_.empty()) in.PushText(text_);
    text_.clear();
}

bool Hands::StickShown() const {
    GameObject* go = engine_.FindByPath(kStick);
    return go && !go->destroying() && go->activeInHierarchy();
}

// The on-screen stick: a thumb pressed on its left or right part walks that way. Turning round
// lifts the thumb for a frame first, as the stick keeps a side until it is back in its middle.
void Hands::Steer(Input& in) {
    // Left and Right held together cancel out, the same as neither held: the thumb is lifted.
    const int want = down_[Index(Control::Left)] == down_[Index(Control::Right)] ? 0
                     : down_[Index(Control::Left)]                               ? -1
                                                                                 : 1;
    if (want == stickSide_) return;
    // From left to right, the first call sends the Up and sets the side to 0; the next call finds
    // 0 and presses on the right. Simply stopping ends after the first call.
    if (stickSide_ != 0) {
        in.PushPointer({PointerEvent::Kind::Up, stickAt_, kStickFinger});
        stickSide_ = 0;
        return;
    }
    GameObject* go = engine_.FindByPath(kStick);
    ui::UiPlacement p;
    if (!go || !ui::PlacementOf(*go, p)) return;
    const ui::UiRect r = p.SurfaceRect();
    // The thumb lands 70% of the way from the centre to the edge: on a stick 200 wide centred at x
    // = 150, right is 220 and left is 80.
    stickAt_ = r.center() + glm::vec2(0.7f * static_cast<float>(want) * r.size().x * 0.5f, 0.0f);
    // When something covers that spot the side stays 0, so the next Apply tries again.
    if (!Covers(ui::UiOf(engine_).Raycast(stickAt_), go)) return;
    in.PushPointer({PointerEvent::Kind::Down, stickAt_, kStickFinger});
    stickSide_ = want;
}

// LetGoAll only changes what is wanted; it is Apply that sends the releases. Waiting taps and
// clicks are dropped first so they don't go out with them, while keys already tapped down are
// still lifted through tapsUp_.
void Hands::ReleaseEverything(Input& in, double now) {
    LetGoAll();
    taps_.clear();
    clicks_.clear();
    Apply(in, now);
}

// ---- eyes ----------------------------------------------------------------------------------------

namespace {

bool Shown(const Ref<GameObject>& g) {
    return g && g->activeInHierarchy();
}

glm::vec2 Where(const GameObject& g) {
    const glm::vec3 p = g.transform.position();
    return {p.x, p.y};
}

}  // namespace

// Copies values out of the live objects, so a Sight can be recalled after the objects have changed
// or gone. Whatever isn't found leaves the defaults of Sight in place.
Sight Look(Engine& engine, double now) {
    Sight s;
    s.t = now;
    s.scene = engine.activeSceneIndex();
    if (DialogueManager* d = DialogueManager::instance; d && d->isOpen && d->navButton) {
        s.dialogue = true;
        s.dialogueNav = d->navButton->gameObject().Path();
    }
    if (Camera* cam = Camera::Main(engine)) {
        const glm::vec3 c = cam->gameObject().transform.position();
        s.cameraX = c.x;
        s.cameraY = c.y;
        s.viewHalfHeight = cam->orthographicSize;
        // Width follows from the shape of the reference surface: at 16:9, a half height of 5 gives
        // about 8.9.
        s.viewHalfWidth =
            cam->orthographicSize * ui::UiSystem::kReferenceSurface.x / ui::UiSystem::kReferenceSurface.y;
    }
    if (const AdOverlay* ad = engine.FindObjectOfType<AdOverlay>()) {
        s.ad = true;
        s.adWatched = ad->finished;
    }
    Player* hero = engine.FindObjectOfType<Player>();
    // Dialogue, camera and advertisement are read before this point, so they are filled in on
    // scenes without a hero too.
    if (!hero) return s;
    s.hero = true;
    s.heroPos = Where(hero->gameObject());
    s.hp = hero->curHealth;
    // At least 1, so that a share such as hp / maxHp never divides by zero.
    s.maxHp = std::max(1.0f, hero->maxHealth);
    s.mana = hero->curMana;
    s.maxMana = std::max(1.0f, hero->maxMana);
    s.dead = hero->dead;
    s.onAir = hero->onAir;
    s.attacking = hero->attacking;
    s.defending = hero->defending;
    s.facingRight = hero->facingRight;
    s.canMove = hero->canMove && !hero->skillMoveLocked;
    s.charging = hero->holdTimer > 0.0f;
    s.atkCD = hero->atkCD;
    s.arrowCD = hero->arrowCD;
    s.defendTime = hero->defendTime;
    s.level2Hold = hero->level2HoldTime;
    s.level3Hold = hero->level3HoldTime;
    s.skillCD = {hero->skill0Cooldown, hero->skill1Cooldown, hero->skill2Cooldown};
    s.potions = hero->potions;
    s.mpPotions = hero->mpPotions;
    const GeneralGameManager* gm = GeneralGameManager::gmmInstance;
    for (std::size_t i = 0; i < 3 && i < hero->skillsID.size(); ++i) {
        const int id = hero->skillsID[i];
        const bool slotOpen = i == 0 || (i == 1 && hero->s2unlocked) || (i == 2 && hero->s3unlocked);
        // A locked slot reads as empty whatever skill the hero has in it. The first slot needs no
        // unlocking.
        s.skillId[i] = slotOpen ? id : GeneralGameManager::kEmptySkill;
        // An id outside the skill table, or one with a null entry, keeps cost 0 and counts as not
        // offensive.
        if (gm && id >= 0 && id < static_cast<int>(gm->skills.size()) && gm->skills[id]) {
            s.skillCost[i] = gm->skills[id]->cost;
            s.skillOffensive[i] = gm->skills[id]->type == Skill::kOffensive;
        }
    }
    for (Enemy* e : engine.FindObjectsOfType<Enemy>()) {
        if (e->dead || e->health <= 0) {
            // A foe out of health but not yet marked dead is still noted by its place; one marked
            // dead appears in neither list.
            if (!e->dead) s.foesUnseen.push_back(Where(e->gameObject()));
            continue;
        }
        FoeSeen f;
        f.id = e;
        f.pos = Where(e->gameObject());
        // Foes still waiting for their turn stand far off the field, where no player sees them.
        const bool inSight = std::fabs(f.pos.y - s.cameraY) < s.viewHalfHeight + 2.0f &&
                             std::fabs(f.pos.x - s.cameraX) < s.viewHalfWidth + 4.0f;
        // With the camera at 0,0 and half sizes of 8.9 and 5, a foe is seen up to 12.9 across and
        // 7 up or down; beyond that only its position is kept.
        if (!inSight) {
            s.foesUnseen.push_back(f.pos);
            continue;
        }
        f.health = e->health;
        f.type = e->type;
        f.attacking = e->attacking;
        f.boss = e->type == Enemy::kBoss;
        // The scale can be negative on a mirrored object, hence the absolute value: a box 2 wide
        // at scale -1.5 gives a half width of 1.5. Without a box it stays 0.
        if (const auto* box = e->gameObject().GetComponent<BoxShape>())
            f.halfWidth = std::fabs(box->size.x * e->transform().lossyScale().x) / 2.0f;
        s.foes.push_back(f);
    }
    // Three unrelated types end up in one list, told apart only by their id.
    for (Projectile* m : engine.FindObjectsOfType<Projectile>())
        s.missiles.push_back({m, Where(m->gameObject())});
    for (EnemyArrow* m : engine.FindObjectsOfType<EnemyArrow>())
        s.missiles.push_back({m, Where(m->gameObject())});
    for (MagicCircle* m : engine.FindObjectsOfType<MagicCircle>())
        s.missiles.push_back({m, Where(m->gameObject())});
    if (UIManager* ui = engine.FindObjectOfType<UIManager>()) {
        s.wave = ui->waveNumber;
        s.runGold = ui->playerGold;
        s.selectedPotion = ui->equippedPotion;
        s.potionCooling = ui->potionTimer > 0.0f;
        s.paused = ui->paused;
        s.deathPanel = Shown(ui->deathPanel);
        s.endPanel = Shown(ui->endPanel);
        s.pausedPanel = Shown(ui->pausedPanel);
        s.confirmPanel = Shown(ui->confirmReturnPanel);
    }
    if (LevelManager* lm = engine.FindObjectOfType<LevelManager>()) {
        s.countingDown = lm->countingDown;
        // Counts the entries of the current wave's list that still point to an object, without
        // looking at health: five entries with two empty give 3. With no current wave it stays 0.
        if (GameObject* w = lm->GetCurrentWaveObject())
            if (const auto* wm = w->GetComponent<WaveManager>())
                s.foesLeft = static_cast<int>(std::count_if(wm->enemies.begin(), wm->enemies.end(),
                                                            [](const auto& r) { return r.get(); }));
    }
    return s;
}

void Memory::Remember(Sight s) {
    // Frames must arrive in order of time, as the trimming and Recall both rely on it. The front
    // goes only when the frame after it is also over two seconds old: with 0, 1, 2.5 and 3.5 only
    // 0 is dropped, so a reaction of up to two seconds still finds a frame old enough.
    seen_.push_back(std::move(s));
    // Two seconds of sight is more than any reaction time needs.
    while (seen_.size() > 2 && seen_[1].t < seen_.back().t - 2.0) seen_.pop_front();
}

// Needs at least one remembered frame, since front() of an empty deque is undefined. The reference
// holds until that frame is trimmed or Forget is called.
const Sight& Memory::Recall(double now, double reaction) const {
    // The latest frame at least a reaction time old (the oldest kept when none is that old yet).
    const Sight* best = &seen_.front();
    for (const Sight& s : seen_) {
        // With frames at 1.0, 1.1, 1.2 and 1.3, now 1.4 and a reaction of 0.3, the limit is 1.1
        // and that frame is returned. The tiny margin keeps rounding from shutting out a frame
        // exactly on the limit.
        if (s.t > now - reaction + 1e-9) break;
        best = &s;
    }
    return *best;
}

// Matches by address, not by time, so it needs the very reference that Recall gave: a copy yields
// null, as does the oldest frame kept.
const Sight* Memory::Before(const Sight& s) const {
    for (std::size_t i = 1; i < seen_.size(); ++i)
        if (&seen_[i] == &s) return &seen_[i - 1];
    return nullptr;
}

}  // namespace rw::bot

// Bodies, shapes, contacts, layers and line tests.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "test_support.h"

namespace rw {

// Writes every contact it receives as "self Event other".
class ContactLog : public Component {
  public:
    // Shared by all ContactLog components, so events from different objects land in one list in
    // the order they were delivered. The fixture points it at its own vector; while it is null,
    // contacts are not listed.
    static std::vector<std::string>* log;
    // A copy of the latest contact delivered to any ContactLog, for tests that look past the names
    // at colliders, bodies and normals. It describes the contact from the side that heard it last.
    static Contact last;
    void OnTriggerEnter(const Contact& c) override { Add("TriggerEnter", c); }
    void OnTriggerExit(const Contact& c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Contact& c) override { Add("CollisionEnter", c); }
    void OnCollisionExit(const Contact& c) override { Add("CollisionExit", c); }

  private:
    // Gives entries such as "Sword TriggerEnter Enemy". Tests compare these strings exactly, so
    // the wording and the single spaces matter; one test also cuts the first name off at the first
    // space.
    void Add(const char* what, const Contact& c) {
        if (log) log->push_back(gameObject().name + " " + what + " " + c.other->name);
        last = c;
    }
};
std::vector<std::string>* ContactLog::log = nullptr;
Contact ContactLog::last;
RW_COMPONENT(ContactLog) {}

namespace {

// Gravity is zero so that bodies stay where a test puts them; the tests that need a fall call
// SetGravity. DeadEnemy may touch Ground and no other layer, which the layer test relies on.
const char* kPhysicsJson = R"({"format": 1, "gravity": [0, 0],
  "layers": {"Default": 0, "LaserTarget": 6, "Ground": 8, "DeadEnemy": 9},
  "onlyTouch": {"DeadEnemy": ["Ground"]}})";

// Static stands for an object without any Body component, as Make builds it, not for a body with a
// static setting.
enum class Kind { Dynamic, Kinematic, Static };
const char* KindName(Kind k) {
    return k == Kind::Dynamic ? "dynamic" : k == Kind::Kinematic ? "kinematic" : "static";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own engine, an
// empty physics world and an empty log.
class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<test::TestGame>(test::MakeData({{"physics.json", kPhysicsJson}}));
        ContactLog::log = &log;
    }
    // Members are destroyed in reverse order, so `log` goes before `game`. Clearing the pointer
    // first keeps a contact that ends while the engine shuts down from being written into a dead
    // vector.
    void TearDown() override { ContactLog::log = nullptr; }

    Engine& engine() { return *game->engine; }
    PhysicsWorld& world() { return *PhysicsWorld::Of(engine()); }
    // One frame of exactly one fixed step.
    void Step(int n = 1) { game->Frames(n, engine().time.fixedDeltaTime); }

    // Builds an object with a box of the default size, 1 by 1 around its position, and a
    // ContactLog. Creation order matters to callers: in the expected lists, the object whose shape
    // was made first hears a contact first.
    GameObject* Make(const std::string& name, Kind kind, bool trigger, glm::vec2 at,
                     GameObject* parent = nullptr) {
        GameObject* go = engine().CreateObject(name, parent);
        go->transform.SetPosition({at, 0.0f});
        // A static object gets no Body here; the other two kinds differ only in isKinematic.
        if (kind != Kind::Static) go->AddComponent<Body>()->isKinematic = kind == Kind::Kinematic;
        go->AddComponent<BoxShape>()->isTrigger = trigger;
        go->AddComponent<ContactLog>();
        return go;
    }
    // Hands over the events gathered since the last call and leaves the log empty, so each check
    // sees only what its own steps caused. Calling it without using the result throws away events
    // that do not matter.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::unique_ptr<test::TestGame> game;
    std::vector<std::string> log;
};

// One row of the table: what is moved, what it is moved onto, and the kind of contact that must
// follow.
struct Pairing {
    Kind moved;
    bool movedTrigger;
    Kind other;
    bool otherTrigger;
    // Joined with "Enter" and "Exit" to form the event names.
    const char* expect;  // "Trigger", "Collision" or "" for no contact
};

TEST_F(PhysicsTest, ContactPairingsBeginAndEnd) {
    // The mover is teleported by code onto the other shape, then away again.
    const Pairing table[] = {
        {Kind::Dynamic, false, Kind::Static, false, "Collision"},
        {Kind::Dynamic, false, Kind::Kinematic, false, "Collision"},
        {Kind::Dynamic, false, Kind::Dynamic, false, "Collision"},
        {Kind::Dynamic, true, Kind::Static, false, "Trigger"},
        {Kind::Dynamic, false, Kind::Dynamic, true, "Trigger"},
        {Kind::Dynamic, true, Kind::Kinematic, true, "Trigger"},
        {Kind::Kinematic, true, Kind::Static, false, "Trigger"},  // a missile moved by code meets the ground
        {Kind::Kinematic, false, Kind::Static, true, "Trigger"},
        {Kind::Kinematic, true, Kind::Kinematic, false, "Trigger"},
        {Kind::Kinematic, true, Kind::Dynamic, false, "Trigger"},
        {Kind::Static, true, Kind::Kinematic, false,
         "Trigger"},  // a bodiless blast placed on a waiting enemy
        {Kind::Static, true, Kind::Dynamic, false, "Trigger"},
        {Kind::Kinematic, false, Kind::Static, false, ""},
        {Kind::Kinematic, false, Kind::Kinematic, false, ""},
        {Kind::Static, true, Kind::Static, false, "Trigger"},  // a bodiless missile flies into the ground
        {Kind::Static, false, Kind::Static, true, "Trigger"},
        {Kind::Static, false, Kind::Static, false, ""},
    };
    // Each row runs the full life of a contact: apart, moved together, held, moved apart, removed.
    // All rows share one world, so each must leave it empty for the next.
    for (const Pairing& row : table) {
        SCOPED_TRACE(std::string(KindName(row.moved)) + (row.movedTrigger ? " trigger" : " solid") +
                     " onto " + KindName(row.other) + (row.otherTrigger ? " trigger" : " solid"));
        GameObject* a = Make("A", row.moved, row.movedTrigger, {-5.0f, 0.0f});
        GameObject* b = Make("B", row.other, row.otherTrigger, {0.0f, 0.0f});
        Step();
        EXPECT_TRUE(Take().empty());
        // Two unit boxes offset by 0.3 and 0.2 overlap by 0.7 by 0.8, well clear of a mere touch
        // at the edge.
        a->transform.SetPosition({0.3f, 0.2f, 0.0f});
        Step();
        const std::string kind = row.expect;
        if (kind.empty()) {
            // Two more steps make sure that the contact is absent and not just late.
            Step(2);
            EXPECT_TRUE(Take().empty());
        } else {
            // Both sides hear the begin, A first because it was created first.
            EXPECT_EQ(Take(), (std::vector<std::string>{"A " + kind + "Enter B", "B " + kind + "Enter A"}));
            Step();
            EXPECT_TRUE(Take().empty()) << "a touching pair begins once";
            a->transform.SetPosition({-5.0f, 0.0f, 0.0f});
            Step();
            EXPECT_EQ(Take(), (std::vector<std::string>{"A " + kind + "Exit B", "B " + kind + "Exit A"}));
        }
        // Destroy takes effect at the end of a frame, so a step must pass before the next row.
        // Take then drops whatever the removal logged.
        engine().Destroy(a);
        engine().Destroy(b);
        Step();
        Take();
        EXPECT_EQ(world().ContactCount(), 0u);
    }
}

TEST_F(PhysicsTest, EveryPairingOfBodyKindsAndShapeKinds) {
    // The whole matrix: either shape a trigger makes a trigger contact whatever the bodies; two
    // solid shapes collide only when one of them is dynamic. Each order is run, so every kind
    // is once the side that moves and once the side that waits.
    const Kind kinds[] = {Kind::Dynamic, Kind::Kinematic, Kind::Static};
    for (Kind ka : kinds)
        for (Kind kb : kinds)
            for (int triggers = 0; triggers < 4; ++triggers) {
                // The counter's two bits choose the triggers: 0 is both solid, 1 only A, 2 only B,
                // 3 both. With three body kinds on each side this makes 36 combinations.
                const bool ta = triggers & 1, tb = triggers & 2;
                // The trigger test comes first because it wins over the body kinds: two dynamic
                // bodies with one trigger give "Trigger", not "Collision".
                const std::string kind = ta || tb                                     ? "Trigger"
                                         : ka == Kind::Dynamic || kb == Kind::Dynamic ? "Collision"
                                                                                      : "";
                SCOPED_TRACE(std::string(KindName(ka)) + (ta ? " trigger" : " solid") + " onto " +
                             KindName(kb) + (tb ? " trigger" : " solid"));
                GameObject* a = Make("A", ka, ta, {-5.0f, 0.0f});
                GameObject* b = Make("B", kb, tb, {0.0f, 0.0f});
                Step();
                Take();
                a->transform.SetPosition({0.3f, 0.2f, 0.0f});
                Step();
                if (kind.empty()) {
                    Step(2);
                    EXPECT_TRUE(Take().empty());
                } else {
                    // Only the presence of both events is checked here, not their order; the table
                    // test above fixes the order.
                    const auto begun = Take();
                    ASSERT_EQ(begun.size(), 2u);
                    EXPECT_NE(std::find(begun.begin(), begun.end(), "A " + kind + "Enter B"), begun.end());
                    EXPECT_NE(std::find(begun.begin(), begun.end(), "B " + kind + "Enter A"), begun.end());
                    Step(2);
                    EXPECT_TRUE(Take().empty()) << "a touching pair begins once";
                    a->transform.SetPosition({-5.0f, 0.0f, 0.0f});
                    Step();
                    EXPECT_EQ(Take().size(), 2u) << "both sides hear the end";
                }
                engine().Destroy(a);
                engine().Destroy(b);
                Step();
                Take();
                // An assertion that stops the test, because a contact left over would spoil every
                // later combination.
                ASSERT_EQ(world().ContactCount(), 0u);
            }
}

TEST_F(PhysicsTest, ChildTriggerMovesWithParentBodyAndReportsBoth) {
    // An enemy waiting off the field is kinematic; once released it is dynamic.
    for (Kind enemyKind : {Kind::Kinematic, Kind::Dynamic}) {
        SCOPED_TRACE(KindName(enemyKind));
        // The heights keep the hero's own box out of the way: it spans y -0.5 to 0.5, while the
        // enemy spans 1 to 2. Only the sword, carried 1.5 above the hero, can meet the enemy.
        GameObject* hero = Make("Hero", Kind::Dynamic, false, {-4.0f, 0.0f});
        GameObject* sword = engine().CreateObject("Sword", hero);
        sword->transform.SetLocalPosition({1.0f, 1.5f, 0.0f});
        sword->AddComponent<BoxShape>()->isTrigger = true;
        sword->AddComponent<ContactLog>();
        GameObject* enemy = Make("Enemy", enemyKind, false, {0.0f, 1.5f});
        Step();
        // The sword has no Body of its own, so its shape belongs to the body of its parent.
        EXPECT_EQ(sword->GetComponent<BoxShape>()->attachedBody(), hero->GetComponent<Body>());
        // The hero's body carries the sword: velocity, not code, brings it to the enemy.
        hero->GetComponent<Body>()->velocity = {50.0f, 0.0f};
        // At 50 units a second and 0.02 s a step the hero moves 1 unit a step. The sword goes from
        // x = -3 to 0 in three steps, right onto the enemy.
        Step(3);
        const auto events = Take();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0], "Sword TriggerEnter Enemy");
        EXPECT_EQ(events[1], "Enemy TriggerEnter Sword");
        // The enemy heard last, so this contact is seen from its side. `other` is the object
        // holding the shape that touched, the sword, while `otherBody` is the object holding the
        // body that carries it, the hero.
        EXPECT_EQ(ContactLog::last.other, sword);
        EXPECT_EQ(ContactLog::last.otherBody, hero);
        EXPECT_EQ(ContactLog::last.selfCollider, enemy->GetComponent<BoxShape>());
        EXPECT_EQ(ContactLog::last.otherCollider, sword->GetComponent<BoxShape>());
        engine().Destroy(hero);
        engine().Destroy(enemy);
        Step();
        Take();
    }
}

// Target and Weapon lie on the same spot and would overlap as triggers, but neither has a body and
// both are in one tree, so they make no contact. Each still meets the ground separately.
TEST_F(PhysicsTest, StaticPartsOfOneObjectTreeNeverMeet) {
    GameObject* target = Make("Target", Kind::Static, true, {0.0f, 0.0f});
    GameObject* weapon = engine().CreateObject("Weapon", target);
    weapon->AddComponent<BoxShape>()->isTrigger = true;
    weapon->AddComponent<ContactLog>();
    Make("Ground", Kind::Static, false, {0.0f, -0.8f});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Target TriggerEnter Ground", "Ground TriggerEnter Target",
                                                "Weapon TriggerEnter Ground", "Ground TriggerEnter Weapon"}));
    // After the shift the weapon still overlaps both the target and the ground. Moving a bodiless
    // shape within a contact must neither end it nor begin it again.
    weapon->transform.SetLocalPosition({0.1f, 0.0f, 0.0f});
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, MirroredParentMirrorsChildShape) {
    GameObject* hero = Make("Hero", Kind::Kinematic, false, {0.0f, 0.0f});
    GameObject* sword = engine().CreateObject("Sword", hero);
    sword->transform.SetLocalPosition({2.0f, 0.0f, 0.0f});
    sword->AddComponent<BoxShape>()->isTrigger = true;
    Make("Left", Kind::Static, false, {-2.0f, 0.0f});
    Step();
    EXPECT_TRUE(Take().empty());
    // A scale of -1 on the parent carries the child from x = 2 to x = -2, where Left waits. The
    // hero itself stays put.
    hero->transform.SetLocalScale({-1.0f, 1.0f, 1.0f});  // facing left
    Step();
    // Only one event appears because the sword was made without a ContactLog, not because only one
    // side is told.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Left TriggerEnter Sword"}));
}

// Switching off and on counts as leaving and coming back, even if no step ran in between and the
// shapes never moved apart. Attacks that must hit the same target again depend on this.
TEST_F(PhysicsTest, SwitchingOffAndOnRestartsContacts) {
    GameObject* hero = Make("Hero", Kind::Dynamic, false, {0.0f, 0.0f});
    Make("Hit", Kind::Kinematic, true, {0.2f, 0.0f});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hero TriggerEnter Hit", "Hit TriggerEnter Hero"}));

    // The whole object, off and on between two frames.
    hero->SetActive(false);
    // Back on before the step runs, so the hero is active when the events are delivered and hears
    // its own end as well.
    hero->SetActive(true);
    Step();
    // Ends first; the new shape is younger than the other, so the other hears first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hero TriggerExit Hit", "Hit TriggerExit Hero",
                                                "Hit TriggerEnter Hero", "Hero TriggerEnter Hit"}));

    // Only the shape.
    hero->GetComponent<BoxShape>()->SetEnabled(false);
    hero->GetComponent<BoxShape>()->SetEnabled(true);
    Step();
    // Two ends and two begins, as when the whole object was switched.
    EXPECT_EQ(Take().size(), 4u);

    // Off for a step: the side still active hears the end; back on, a new begin.
    hero->SetActive(false);
    Step();
    // The hero is inactive during this step and hears nothing, so only one end is logged.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hit TriggerExit Hero"}));
    hero->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hit TriggerEnter Hero", "Hero TriggerEnter Hit"}));
}

// Runs all nine pairs of body kinds, since a trigger without a body must restart just like one
// with a body.
TEST_F(PhysicsTest, RestartingAShapeWorksOnEveryBodyKind) {
    // A shield or a travelling wave restarts its trigger to touch what it covers anew.
    const Kind kinds[] = {Kind::Dynamic, Kind::Kinematic, Kind::Static};
    for (Kind ks : kinds)
        for (Kind ko : kinds) {
            SCOPED_TRACE(std::string(KindName(ks)) + " trigger restarted on " + KindName(ko));
            GameObject* wave = Make("Wave", ks, true, {0.0f, 0.0f});
            GameObject* enemy = Make("Enemy", ko, false, {0.3f, 0.0f});
            Step();
            EXPECT_EQ(Take().size(), 2u);
            auto* shape = wave->GetComponent<BoxShape>();
            shape->SetEnabled(false);
            shape->SetEnabled(true);
            Step();
            // The wave was created first and hears the end first. Its restarted shape is then the
            // younger of the two, so the enemy hears the new begin first.
            EXPECT_EQ(Take(),
                      (std::vector<std::string>{"Wave TriggerExit Enemy", "Enemy TriggerExit Wave",
                                                "Enemy TriggerEnter Wave", "Wave TriggerEnter Enemy"}));
            Step();
            EXPECT_TRUE(Take().empty());
            engine().Destroy(wave);
            engine().Destroy(enemy);
            Step();
            Take();
        }
}

// Counts the contacts it hears.
class ContactCounter : public Component {
  public:
    // Begins and ends, triggers and collisions all go into one total, so zero means that nothing
    // at all was heard.
    int heard = 0;
    void OnTriggerEnter(const Contact&) override { ++heard; }
    void OnTriggerExit(const Contact&) override { ++heard; }
    void OnCollisionEnter(const Contact&) override { ++heard; }
    void OnCollisionExit(const Contact&) override { ++heard; }
};
RW_COMPONENT(ContactCounter) {}

TEST_F(PhysicsTest, SwitchedOffComponentsHearNoContacts) {
    GameObject* hero = Make("Hero", Kind::Dynamic, false, {0.0f, 0.0f});
    auto* off = hero->AddComponent<ContactCounter>();
    // Switched off before the first step, so the begin comes while the component cannot hear it.
    off->SetEnabled(false);
    Make("Hit", Kind::Kinematic, true, {0.2f, 0.0f});
    Step();
    EXPECT_EQ(Take().size(), 2u) << "the object's other components still hear";
    EXPECT_EQ(off->heard, 0);
    off->SetEnabled(true);
    hero->transform.SetPosition({-5.0f, 0.0f, 0.0f});
    Step();
    // One and not two: the begin missed while it was off is not delivered afterwards.
    EXPECT_EQ(off->heard, 1) << "switched on again it hears the end";
}

// Reads its contacts' objects while the other side is being destroyed.
class Toucher : public Component {
  public:
    int exits = 0;
    std::string otherName;
    // Reads the other object's name inside the callback, which requires that object to be still
    // alive while the end is delivered, even when its removal is what ended the contact.
    void OnTriggerExit(const Contact& c) override {
        ++exits;
        otherName = c.other->name;
    }
};
RW_COMPONENT(Toucher) {}

// Removes whatever its trigger meets, as a target removes the arrow that hits it.
class RemovesWhatItMeets : public Component {
  public:
    // Destroys in the middle of contact delivery, so the remaining events of that step have to
    // take account of an object already marked for removal.
    void OnTriggerEnter(const Contact& c) override { engine().Destroy(c.other); }
};
RW_COMPONENT(RemovesWhatItMeets) {}

TEST_F(PhysicsTest, NothingBeginsWithAnObjectAlreadyRemoved) {
    // Removed, then moved onto another shape before the removal is carried out.
    Make("Enemy", Kind::Dynamic, false, {0.0f, 0.0f});
    GameObject* missile = Make("Missile", Kind::Kinematic, true, {-5.0f, 0.0f});
    Step();
    // Destroy only marks the missile, so the pointer is still good for the move on the next line.
    // The overlap that the move creates must not be reported.
    engine().Destroy(missile);
    missile->transform.SetPosition({0.2f, 0.0f, 0.0f});
    Step(2);
    EXPECT_TRUE(Take().empty());

    // An arrow across two enemies: the first to hear it removes it, the second never meets it.
    Make("Left", Kind::Dynamic, false, {10.0f, 0.0f})->AddComponent<RemovesWhatItMeets>();
    Make("Right", Kind::Dynamic, false, {11.2f, 0.0f})->AddComponent<RemovesWhatItMeets>();
    // The arrow's box, 1.8 wide, spans 9.6 to 11.4 and covers parts of both enemies (9.5 to 10.5
    // and 10.7 to 11.7). The gap between the enemies keeps them from touching each other.
    GameObject* arrow = Make("Arrow", Kind::Kinematic, true, {10.5f, 0.0f});
    arrow->GetComponent<BoxShape>()->size = {1.8f, 0.2f};
    Step();
    const auto events = Take();
    ASSERT_EQ(events.size(), 2u);
    // Either enemy may be the first, so the test takes the name from the first event and requires
    // the second event to be from the same one.
    const std::string hit = events[0].substr(0, events[0].find(' '));
    EXPECT_EQ(events[0], hit + " TriggerEnter Arrow");
    // Only these two events exist: the arrow is already marked when its turn comes, so it does not
    // hear the begin, and the other enemy hears nothing.
    EXPECT_EQ(events[1], hit + " TriggerExit Arrow") << "its end comes with the removal";
    EXPECT_EQ(world().ContactCount(), 0u);
}

TEST_F(PhysicsTest, DestroyingEndsContactsWithoutCallingTheDestroyed) {
    GameObject* mine = Make("Mine", Kind::Static, true, {0.0f, 0.0f});
    auto* toucher = mine->AddComponent<Toucher>();
    GameObject* enemy = Make("Enemy", Kind::Dynamic, false, {0.1f, 0.0f});
    GameObject* child = engine().CreateObject("Arm", enemy);
    child->AddComponent<BoxShape>();
    Step();
    Take();
    // Mine touches the enemy and the enemy's arm. The arm is a separate shape on the same body and
    // counts as a contact of its own.
    ASSERT_EQ(world().ContactCount(), 2u);
    engine().Destroy(enemy);
    Step();  // the destroy happens at the end of this frame
    // Destroying the parent ends the child's contact too. The enemy also has a ContactLog, but no
    // line comes from it: an object being destroyed is not called.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Mine TriggerExit Enemy", "Mine TriggerExit Arm"}));
    EXPECT_EQ(toucher->exits, 2);
    EXPECT_EQ(toucher->otherName, "Arm");
    EXPECT_EQ(world().ContactCount(), 0u);
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, LayerMatrixAndRunTimeLayerChange) {
    GameObject* ground = Make("Ground", Kind::Static, false, {0.0f, -1.0f});
    ground->layer = 8;
    // The wide ground has its top at y = -0.5. The enemy reaches down to -0.7 and so overlaps the
    // ground as well as the hero.
    ground->GetComponent<BoxShape>()->size = {20.0f, 1.0f};
    GameObject* hero = Make("Hero", Kind::Kinematic, true, {0.0f, 0.0f});
    GameObject* enemy = Make("Enemy", Kind::Dynamic, false, {0.2f, -0.2f});
    Step();
    // The hero's lower edge lies exactly on the top of the ground, so the test looks for the two
    // events it needs and does not compare the whole list.
    auto events = Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "Hero TriggerEnter Enemy"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Enemy CollisionEnter Ground"), events.end());

    // The enemy dies: on the dead layer it leaves the hero but keeps the ground.
    enemy->layer = 9;
    Step();
    // The layer was changed by a plain field write, and the next step must notice it. The missing
    // ground events show that this contact was neither ended nor restarted.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hero TriggerExit Enemy", "Enemy TriggerExit Hero"}));
    EXPECT_TRUE(world().LayersTouch(9, 8));
    // The data names only DeadEnemy's side of the rule, yet it holds whichever layer is asked
    // about first.
    EXPECT_FALSE(world().LayersTouch(9, 0));
    EXPECT_FALSE(world().LayersTouch(0, 9));
    EXPECT_EQ(world().LayerIndex("DeadEnemy"), 9);
    Step(3);
    EXPECT_TRUE(Take().empty());
    (void)hero;
}

TEST(PhysicsData, ShapesAndBodiesFromATemplate) {
    test::TestGame game(test::MakeData(
        {{"physics.json", kPhysicsJson},
         {"templates/missile.json", R"({"format": 1, "object": {"name": "Missile", "layer": 6, "components": [
             {"type": "Body", "isKinematic": true, "velocity": [4, 0], "gravityScale": 0, "fixedRotation": true},
             {"type": "CircleShape", "isTrigger": true, "radius": 0.25, "offset": [0.5, 0]},
             {"type": "BoxShape", "size": [2, 0.5], "enabled": false}]}})"}}));
    Engine& e = *game.engine;
    // This ground spans x 1.25 to 1.75. The circle starts with its right edge at 0.5 + 0.25 =
    // 0.75, so it has half a unit to travel.
    GameObject* ground = e.CreateObject("Ground");
    ground->AddComponent<BoxShape>()->size = {0.5f, 0.5f};
    ground->transform.SetPosition({1.5f, 0.0f, 0.0f});
    GameObject* m = e.Instantiate("missile", {0.0f, 0.0f, 0.0f});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->layer, 6);
    EXPECT_TRUE(m->GetComponent<Body>()->isKinematic);
    EXPECT_EQ(m->GetComponent<CircleShape>()->offset, glm::vec2(0.5f, 0.0f));
    game.Frames(1, 0.02f);
    EXPECT_EQ(PhysicsWorld::Of(e)->ContactCount(), 0u) << "the box is off";
    game.Frames(10, 0.02f);  // 11 steps of 0.08: the circle reaches the ground
    // After 11 steps the circle spans 1.13 to 1.63 and touches. The box, if it were on, would span
    // -0.12 to 1.88 and add a second contact, so a count of 1 also shows that "enabled": false was
    // read.
    EXPECT_EQ(PhysicsWorld::Of(e)->ContactCount(), 1u);
    EXPECT_NEAR(m->transform.position().x, 0.88f, 1e-4f);
}

// One file holds four separate mistakes, and all four must be reported, so reading may not stop at
// the first.
TEST(PhysicsData, LayerFileFaults) {
    const auto faults =
        test::DataFaults({{"physics.json", R"({"format": 1, "gravty": [0, 1], "layers": {"Ground": 40},
                              "onlyTouch": {"DeadEnemi": ["Ground"]}, "neverTouch": [["Default"]]})"}});
    // Joins the faults into one string, so that each check can search them in any order and print
    // the full list when it fails.
    const std::string all = [&] {
        std::string s;
        for (const auto& f : faults) s += f + "\n";
        return s;
    }();
    EXPECT_NE(all.find("/gravty: unknown field \"gravty\" of PhysicsSettings (did you mean \"gravity\"?)"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("/layers/Ground: expected a layer number"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown layer \"DeadEnemi\""), std::string::npos) << all;
    EXPECT_NE(all.find("/neverTouch/0: expected [layer, layer]"), std::string::npos) << all;
}

TEST_F(PhysicsTest, LineTestTakesTheFirstShapeInTheMask) {
    // Along the line y = 0 the shapes come in this order: Near from 1.5, the trigger Cloud from
    // 2.75, then Wall from 3.5. Cloud and Wall are on layer 6, Near is not.
    GameObject* near = Make("Near", Kind::Static, false, {2.0f, 0.0f});
    GameObject* wall = Make("Wall", Kind::Dynamic, false, {4.0f, 0.0f});
    wall->layer = 6;
    GameObject* cloud = Make("Cloud", Kind::Static, true, {3.0f, 0.0f});
    cloud->layer = 6;
    cloud->GetComponent<BoxShape>()->size = {0.5f, 0.5f};
    Step();
    // A mask has one bit for each layer number, so this one lets through layer 6 only.
    const std::uint32_t target = 1u << 6;

    LineHit any = world().LineTest({0.0f, 0.0f}, {10.0f, 0.0f});
    ASSERT_TRUE(any);
    EXPECT_EQ(any.object, near);
    EXPECT_NEAR(any.point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(any.normal.x, -1.0f, 1e-3f);

    EXPECT_EQ(world().LineTest({0.0f, 0.0f}, {10.0f, 0.0f}, target).object, cloud);
    // The last argument, false, leaves triggers out, so the line passes through the cloud and
    // stops at the wall.
    LineHit solid = world().LineTest({0.0f, 0.0f}, {10.0f, 0.0f}, target, false);
    EXPECT_EQ(solid.object, wall);
    // The fraction is a share of the line's length: the wall's near side at 3.5 on a line of 10.
    EXPECT_NEAR(solid.fraction, 0.35f, 1e-3f);

    EXPECT_FALSE(world().LineTest({0.0f, 0.0f}, {1.0f, 0.0f}));  // stops short
    EXPECT_FALSE(world().LineTest({0.0f, 5.0f}, {10.0f, 5.0f}));
    // A line that starts inside a shape hits it at once, with fraction 0.
    LineHit inside = world().LineTest({4.0f, 0.0f}, {10.0f, 0.0f}, target);
    EXPECT_EQ(inside.object, wall);
    EXPECT_EQ(inside.fraction, 0.0f);

    // Moved by code since the last step: the test sees the new place.
    wall->transform.SetPosition({4.0f, 3.0f, 0.0f});
    // No step runs after the move. The wall now spans y 2.5 to 3.5, so the line coming down from 5
    // meets its top at 3.5.
    EXPECT_EQ(world().LineTest({4.0f, 5.0f}, {4.0f, -5.0f}, target, false).object, wall);
    EXPECT_NEAR(world().LineTest({4.0f, 5.0f}, {4.0f, -5.0f}, target, false).point.y, 3.5f, 1e-3f);
}

TEST_F(PhysicsTest, ForceActsOverOneFixedStep) {
    const float dt = engine().time.fixedDeltaTime;
    struct Case {
        float mass;
        ForceMode mode;
        float force;
        // A Force is divided by the mass and multiplied by the step, so 150 on mass 2 gives 1.5.
        // An Impulse is only divided by the mass, so 6 on mass 3 gives 2.
        float expect;  // velocity change after one step
    } cases[] = {{1.0f, ForceMode::Force, 150.0f, 150.0f * 0.02f},
                 {2.0f, ForceMode::Force, 150.0f, 150.0f / 2.0f * 0.02f},
                 {1.0f, ForceMode::Impulse, 6.0f, 6.0f},
                 {3.0f, ForceMode::Impulse, 6.0f, 2.0f}};
    // The table above has the step of 0.02 written into its numbers, so the test stops if the
    // engine uses another one.
    ASSERT_FLOAT_EQ(dt, 0.02f);
    for (const Case& c : cases) {
        GameObject* go = Make("Hero", Kind::Dynamic, false, {0.0f, 0.0f});
        auto* body = go->GetComponent<Body>();
        body->mass = c.mass;
        Step();
        body->AddForce({0.0f, c.force}, c.mode);
        Step();
        EXPECT_NEAR(body->velocity.y, c.expect, 1e-4f) << c.mass;
        Step();
        EXPECT_NEAR(body->velocity.y, c.expect, 1e-4f) << "the force lasts one step only";
        engine().Destroy(go);
        Step();
    }
}

TEST_F(PhysicsTest, KinematicSwitchKeepsTouchingCollisions) {
    // A waiting enemy is released (kinematic -> dynamic) against the hero: no second begin, which
    // would be a second body hit. Against the ground a kinematic body does not collide at all.
    GameObject* hero = Make("Hero", Kind::Dynamic, false, {0.0f, 0.0f});
    // The enemy spans x 0.4 to 1.4: it overlaps the hero by 0.1 and its lower edge rests on the
    // top of the ground. The ground begins at x = 1, clear of the hero.
    GameObject* enemy = Make("Enemy", Kind::Kinematic, false, {0.9f, 0.0f});
    Make("Ground", Kind::Static, false, {1.5f, -1.0f});
    auto* body = enemy->GetComponent<Body>();
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Hero CollisionEnter Enemy", "Enemy CollisionEnter Hero"}));
    body->SetKinematic(false);
    Step(3);
    // Only the ground pair is new, because a solid kinematic body does not collide with a static
    // shape. The hero pair carries on without an event.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Enemy CollisionEnter Ground", "Ground CollisionEnter Enemy"}));
    body->SetKinematic(true);
    Step(3);
    // Going back to kinematic ends the ground contact, while the hero, being dynamic, still
    // collides with the enemy.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Enemy CollisionExit Ground", "Ground CollisionExit Enemy"}));
    hero->transform.SetPosition({-5.0f, 0.0f, 0.0f});
    // The switch and the hero's move fall in the same step, so keeping contacts across a switch
    // must still check that the shapes touch.
    body->SetKinematic(false);
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Hero CollisionExit Enemy", "Enemy CollisionExit Hero",
                                        "Enemy CollisionEnter Ground", "Ground CollisionEnter Enemy"}))
        << "a switch does not hold a pair that no longer touches";

    // Triggers carry on too.
    GameObject* blast = Make("Blast", Kind::Kinematic, true, {10.0f, 0.0f});
    Make("Target", Kind::Dynamic, false, {10.3f, 0.0f});
    Step();
    EXPECT_EQ(Take().size(), 2u);
    // Switched to dynamic and back with a step after each, and the overlap with Target gives no
    // event either time.
    blast->GetComponent<Body>()->SetKinematic(false);
    Step();
    blast->GetComponent<Body>()->SetKinematic(true);
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, SpeedsUpToTheStepLimitMoveUnclipped) {
    // Box2D moves a body at most 2 units a step; everything the game drives by velocity or force
    // stays far below (forces of a few hundred on bodies of mass 1 give a few units a second).
    const float dt = engine().time.fixedDeltaTime;
    // 99 units a second is 1.98 units a step, just under the limit. 150 would be 3 units, so it is
    // cut to 2, which is 100 units a second.
    const struct {
        float speed, expect;
    } cases[] = {{6.0f, 6.0f}, {20.0f, 20.0f}, {99.0f, 99.0f}, {150.0f, 2.0f / 0.02f}};
    for (const auto& c : cases) {
        GameObject* go = Make("Fast", Kind::Dynamic, true, {0.0f, 0.0f});
        auto* body = go->GetComponent<Body>();
        body->gravityScale = 0.0f;
        body->velocity = {c.speed, 0.0f};
        Step();
        EXPECT_NEAR(go->transform.position().x, c.expect * dt, 1e-4f) << c.speed;
        // The cut shows in the body's velocity as well as in the distance moved.
        EXPECT_NEAR(body->velocity.x, c.expect, 1e-3f) << c.speed;
        engine().Destroy(go);
        Step();
    }
}

TEST(PhysicsData, FixedStepAndItsCapComeFromData) {
    test::TestGame game(
        test::MakeData({{"physics.json", kPhysicsJson},
                        {"engine.json", R"({"format": 1, "fixedStep": 0.01, "maxStepsPerFrame": 4})"}}));
    Engine& e = *game.engine;
    ASSERT_FLOAT_EQ(e.time.fixedDeltaTime, 0.01f);
    GameObject* go = e.CreateObject("Mover");
    auto* body = go->AddComponent<Body>();
    body->gravityScale = 0.0f;
    body->velocity = {1.0f, 0.0f};
    go->AddComponent<BoxShape>();
    // One second would need 100 steps of 0.01. Only four run, which moves the body 0.04.
    game.Frames(1, 1.0f);  // a stalled second: four steps, the backlog dropped
    EXPECT_NEAR(go->transform.position().x, 0.04f, 1e-5f);
    // A single step's movement here shows that the 96 steps left over were not saved up for later
    // frames.
    game.Frames(1, 0.01f);
    EXPECT_NEAR(go->transform.position().x, 0.05f, 1e-5f);
    game.Frames(1, 0.005f);  // shorter than a step: the body waits
    EXPECT_NEAR(go->transform.position().x, 0.05f, 1e-5f);
}

TEST_F(PhysicsTest, GravityKinematicSwitchTeleportAndWriteBack) {
    world().SetGravity({0.0f, -10.0f});
    GameObject* go = Make("Enemy", Kind::Kinematic, false, {0.0f, 5.0f});
    auto* body = go->GetComponent<Body>();
    Step(5);
    EXPECT_FLOAT_EQ(go->transform.position().y, 5.0f) << "a kinematic body ignores gravity";

    body->SetKinematic(false);
    // The count is taken before the fall, so that position updates written by physics can be told
    // apart from moves made by game code.
    const std::uint32_t moves = go->transform.changeCount;
    Step(5);
    EXPECT_LT(go->transform.position().y, 5.0f);
    // Five steps of gravity 10 at 0.02 s give about -1, so the bound leaves plenty of room.
    EXPECT_LT(body->velocity.y, -0.5f);
    EXPECT_EQ(go->transform.changeCount, moves) << "write-backs are not moves by code";

    go->transform.SetPosition({3.0f, 8.0f, 0.0f});
    const float vy = body->velocity.y;
    Step();
    EXPECT_FLOAT_EQ(go->transform.position().x, 3.0f);
    // Gravity changes the speed before the body moves: the step adds -10 * 0.02 = -0.2 to the old
    // speed, and the sum carries the body for 0.02 s. The move by code keeps the speed it had.
    EXPECT_NEAR(go->transform.position().y, 8.0f + (vy - 0.2f) * 0.02f, 1e-3f)
        << "falls on from the new place";

    // Replaces the falling speed and turns gravity off, so from here on only x changes.
    body->velocity = {2.0f, 0.0f};
    body->gravityScale = 0.0f;
    Step(10);
    // Ten steps make 0.2 s, so the body moves 0.4.
    EXPECT_NEAR(go->transform.position().x, 3.0f + 2.0f * 0.2f, 1e-3f);

    // Writing the fields directly, without the setters, is a move by code too.
    go->transform.localPosition = {-4.0f, 1.0f, 0.0f};
    Step();
    // The body continues from the written place at its old speed of 2, so one step takes it to
    // -3.96.
    EXPECT_NEAR(go->transform.position().x, -4.0f + 2.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(go->transform.position().y, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, HeroLandsOnGround) {
    world().SetGravity({0.0f, -9.81f});
    GameObject* ground = Make("Ground", Kind::Static, false, {0.0f, -1.0f});
    ground->tag = "Ground";
    ground->GetComponent<BoxShape>()->size = {20.0f, 1.0f};
    GameObject* hero = Make("Hero", Kind::Dynamic, false, {0.0f, 2.0f});
    hero->GetComponent<Body>()->fixedRotation = true;
    // These are frames of the default length, not single fixed steps as in Step; they leave time
    // for the hero to fall and come to rest.
    game->Frames(120);
    // One begin for each side, so the landing does not bounce into a second contact. The ground
    // was created first and hears first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Ground CollisionEnter Hero", "Hero CollisionEnter Ground"}));
    // The top of the ground is at -0.5 and the hero's box reaches 0.5 below its centre, so it
    // rests at about 0.
    EXPECT_NEAR(hero->transform.position().y, 0.0f, 0.05f);
    // The hero heard last, so the normal is seen from its side and points down.
    EXPECT_NEAR(ContactLog::last.normal.y, -1.0f, 1e-3f) << "from the hero towards the ground";
    // Compared exactly, because fixedRotation must allow no tilt at all from the landing.
    EXPECT_EQ(hero->transform.EulerZ(), 0.0f);
}

}  // namespace
}  // namespace rw

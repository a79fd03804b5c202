/*
 * Runs a PhysicsWorld inside an Application and checks its spatial queries, trigger messages and
 * rigid bodies. Tests spawn objects with colliders and bodies, step frames of 1/60 s, then read
 * the outcome from static Physics calls, from object positions or from a Journal. Small components
 * stand in for game code: they log trigger messages, move or push their object, or remove
 * something from inside a callback. Journals are declared before the Application that holds the
 * components writing to them, so they are destroyed after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace vt {
namespace {

// The expected values below count one physics step per frame of this length, so 60 frames make one
// second. Another length would change the step counts and sums.
constexpr float kFrame = 1.0f / 60.0f;

void Frames(Application& app, int n) {
    for (int i = 0; i < n; ++i) app.Frame(kFrame);
}

// The position is in world space even under a parent: a child spawned at (3, 0, 0) below a parent
// at (3, 0, 0) sits at x = 3, not 6.
SceneObject* Spawn(Application& app, const std::string& name, const std::string& tag, glm::vec3 position,
                   SceneObject* parent = nullptr) {
    SceneObject* o = app.GetScene().CreateObject(name, parent);
    o->SetTag(tag);
    o->SetPosition(position);
    return o;
}

std::vector<glm::vec3> CubePoints(float half) {
    std::vector<glm::vec3> points;
    for (float x : {-half, half})
        for (float y : {-half, half})
            for (float z : {-half, half}) points.emplace_back(x, y, z);
    return points;
}

// ---------------------------------------------------------------- queries

struct ShapeCase {
    const char* label;
    // Runs after the object has been scaled and turned, and returns the new collider so that hits
    // can be compared by pointer.
    std::function<Collider*(SceneObject&)> add;
    glm::vec3 scale;
    glm::vec3 eulerDegrees;
    glm::vec3 centreOffset;  // where the shape's centre lands relative to the object, in world units
    glm::vec3 extent;        // half size of the shape in world axes
};

std::vector<ShapeCase> ShapeCases() {
    return {
        {"box rotated and scaled",
         [](SceneObject& o) {
             // Size (2, 1, 4) times scale (1, 2, 1) is (2, 2, 4), half of which is (1, 1, 2). The
             // quarter turn about y swaps x and z, giving the extent (2, 1, 1).
             auto* c = o.AddComponent<BoxCollider>();
             c->SetSize({2.0f, 1.0f, 4.0f});
             return c;
         },
         {1.0f, 2.0f, 1.0f}, {0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}},
        {"sphere scaled with an offset centre",
         [](SceneObject& o) {
             // Scale acts on the centre as well as the radius: 0.5 * 3 gives a radius of 1.5, and
             // the centre lands 1 * 3 = 3 above the object.
             auto* c = o.AddComponent<SphereCollider>();
             c->SetRadius(0.5f);
             c->SetCenter({0.0f, 1.0f, 0.0f});
             return c;
         },
         {3.0f, 3.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {1.5f, 1.5f, 1.5f}},
        {"capsule along x stretched",
         [](SceneObject& o) {
             // The height includes the round ends. Stretching x by 2 makes 3 into 6, so the half
             // length is 3, while the radius stays 0.5 because y and z are not scaled.
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetRadius(0.5f);
             c->SetHeight(3.0f);
             c->SetDirection(Axis::X);
             return c;
         },
         {2.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 0.5f, 0.5f}},
        {"upright capsule",
         [](SceneObject& o) {
             // No direction is set, so this row also checks that a capsule stands along y by
             // default, with half of its height 2 above the centre.
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetRadius(0.25f);
             c->SetHeight(2.0f);
             return c;
         },
         {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.25f, 1.0f, 0.25f}},
        {"convex mesh scaled",
         [](SceneObject& o) {
             // Scaling gives half sizes of 1 in x and z. Turned by 45 degrees, a vertical edge
             // points along x at 1 * cos 45 + 1 * sin 45 = sqrt(2).
             auto* c = o.AddComponent<MeshCollider>();
             c->SetPoints(CubePoints(0.5f));
             return c;
         },
         {2.0f, 1.0f, 2.0f}, {0.0f, 45.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {std::sqrt(2.0f), 0.5f, std::sqrt(2.0f)}},
    };
}

TEST(PhysicsQueries, FindEachShapeByOverlapAndRayWithItsTag) {
    Application app;
    app.AddSubsystem<PhysicsWorld>();
    const auto cases = ShapeCases();
    std::vector<Collider*> colliders;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // With 20 m between shapes and no extent above 3, the side ray that starts 9 m from a
        // centre begins in the gap before the next shape, so its first hit belongs to the shape
        // under test.
        auto* o = Spawn(app, cases[i].label, "Tag" + std::to_string(i), {20.0f * float(i), 0.0f, 5.0f});
        o->SetLocalScale(cases[i].scale);
        o->SetEulerAngles(cases[i].eulerDegrees);
        colliders.push_back(cases[i].add(*o));
    }
    app.Frame(kFrame);
    constexpr float kTol = 0.02f;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        const ShapeCase& s = cases[i];
        const glm::vec3 centre = glm::vec3(20.0f * float(i), 0.0f, 5.0f) + s.centreOffset;
        Collider* c = colliders[i];

        auto down = Physics::Raycast({centre + glm::vec3(0, 50, 0), {0, -1, 0}});
        ASSERT_TRUE(down.has_value());
        EXPECT_EQ(down->collider, c);
        EXPECT_EQ(down->collider->Tag(), "Tag" + std::to_string(i));
        EXPECT_NEAR(down->point.y, centre.y + s.extent.y, kTol);
        EXPECT_NEAR(down->distance, 50.0f - s.extent.y, kTol);
        EXPECT_NEAR(down->normal.y, 1.0f, 0.01f);

        auto side = Physics::Raycast({centre + glm::vec3(9, 0, 0), {-1, 0, 0}});
        ASSERT_TRUE(side.has_value());
        EXPECT_EQ(side->collider, c);
        EXPECT_NEAR(side->point.x, centre.x + s.extent.x, kTol);

        // Two spheres bracket the surface. The first is centred 0.1 outside with radius 0.15, so
        // it reaches 0.05 inside; the second, 0.2 further out, stops 0.15 short. Comparing whole
        // vectors also shows that the collider is listed once and no neighbour with it.
        const glm::vec3 justOutsideX = centre + glm::vec3(s.extent.x + 0.1f, 0, 0);
        EXPECT_EQ(Physics::OverlapSphere(justOutsideX, 0.15f), std::vector<Collider*>{c});
        EXPECT_TRUE(Physics::OverlapSphere(justOutsideX + glm::vec3(0.2f, 0, 0), 0.15f).empty());
        const glm::vec3 justAboveTop = centre + glm::vec3(0, s.extent.y + 0.1f, 0);
        EXPECT_EQ(Physics::OverlapSphere(justAboveTop, 0.15f), std::vector<Collider*>{c});
        EXPECT_TRUE(Physics::OverlapSphere(justAboveTop + glm::vec3(0, 0.2f, 0), 0.15f).empty());
        // A point query inside the shape finds it too.
        EXPECT_EQ(Physics::OverlapSphere(centre, 0.0f), std::vector<Collider*>{c});
    }
    // One big sphere sees them all.
    EXPECT_EQ(Physics::OverlapSphere({40.0f, 0.0f, 5.0f}, 60.0f).size(), cases.size());
}

TEST(PhysicsQueries, RaycastAllReturnsEveryHitNearestFirstIncludingTriggers) {
    Application app;
    app.AddSubsystem<PhysicsWorld>();
    const char* tags[] = {"FieldTag", "LandTag", "StoreTag"};
    // Boxes are made farthest first: i = 0 is StoreTag at x = 15 and i = 2 is FieldTag at x = 5.
    // Hits returned in creation order would therefore fail the checks. The middle box is the
    // trigger.
    for (int i = 0; i < 3; ++i) {
        auto* o = Spawn(app, std::string("box") + std::to_string(i), tags[2 - i], {5.0f * float(3 - i), 0.0f, 0.0f});
        o->AddComponent<BoxCollider>()->SetIsTrigger(i == 1);
    }
    app.Frame(kFrame);
    const Ray ray{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};  // not normalised: distances stay in metres
    auto hits = Physics::RaycastAll(ray);
    ASSERT_EQ(hits.size(), 3u);
    // Near faces of unit boxes centred at 5, 10 and 15. Distances counted in lengths of the
    // unnormalised direction would be half of these.
    const float expected[] = {4.5f, 9.5f, 14.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider->Tag(), tags[i]);
        EXPECT_NEAR(hits[i].distance, expected[i], 0.01f);
        EXPECT_NEAR(hits[i].point.x, expected[i], 0.01f);
        EXPECT_NEAR(hits[i].normal.x, -1.0f, 0.01f);
    }
    EXPECT_EQ(hits[1].collider->IsTrigger(), true);
    // The limit of 12 falls between the second face at 9.5 and the third at 14.5.
    EXPECT_EQ(Physics::RaycastAll(ray, 12.0f).size(), 2u);
    EXPECT_EQ(Physics::Raycast(ray)->collider->Tag(), "FieldTag");
    EXPECT_TRUE(Physics::RaycastAll({{0, 0, 0}, {-1, 0, 0}}).empty());
    EXPECT_TRUE(Physics::RaycastAll({{0, 3, 0}, {1, 0, 0}}).empty());
}

TEST(PhysicsQueries, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    struct Case {
        const char* label;
        // Both take the parent, child and collider so that one signature serves each way of
        // hiding. A null show marks a change that cannot be undone.
        std::function<void(SceneObject& parent, SceneObject& child, Collider& c)> hide, show;
    };
    const std::vector<Case> cases = {
        {"collider disabled", [](SceneObject&, SceneObject&, Collider& c) { c.SetEnabled(false); },
         [](SceneObject&, SceneObject&, Collider& c) { c.SetEnabled(true); }},
        {"object inactive", [](SceneObject&, SceneObject& o, Collider&) { o.SetActive(false); },
         [](SceneObject&, SceneObject& o, Collider&) { o.SetActive(true); }},
        {"parent inactive", [](SceneObject& p, SceneObject&, Collider&) { p.SetActive(false); },
         [](SceneObject& p, SceneObject&, Collider&) { p.SetActive(true); }},
        {"object destroyed", [](SceneObject&, SceneObject& o, Collider&) { o.GetScene().Destroy(&o); }, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        Application app;
        auto& world = app.AddSubsystem<PhysicsWorld>();
        auto* parent = Spawn(app, "parent", "Untagged", {3.0f, 0.0f, 0.0f});
        auto* child = Spawn(app, "child", "GEM", {3.0f, 0.0f, 0.0f}, parent);
        auto* c = child->AddComponent<SphereCollider>();
        app.Frame(kFrame);
        ASSERT_EQ(Physics::OverlapSphere({3, 0, 0}, 1.0f), std::vector<Collider*>{c});

        k.hide(*parent, *child, *c);
        // A destroyed object stays until the end of its frame, so the queries must wait for one.
        app.Frame(kFrame);
        EXPECT_TRUE(Physics::OverlapSphere({3, 0, 0}, 1.0f).empty());
        EXPECT_FALSE(Physics::Raycast({{3, 10, 0}, {0, -1, 0}}).has_value());
        // Hidden colliders have to leave the world itself; filtering them out of query results
        // would not satisfy this.
        EXPECT_EQ(world.ColliderCount(), 0u);
        if (!k.show) continue;
        k.show(*parent, *child, *c);
        // No frame runs after show, so the collider must be findable again by the very next query.
        EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 1.0f), std::vector<Collider*>{c});
    }
}

TEST(PhysicsQueries, MovedAndResizedCollidersAreFoundWhereTheyAreNow) {
    Application app;
    app.AddSubsystem<PhysicsWorld>();
    auto* parent = Spawn(app, "field", "Untagged", {0, 0, 0});
    auto* tile = Spawn(app, "tile", "LandTag", {0, 0, 0}, parent);
    auto* box = tile->AddComponent<BoxCollider>();
    app.Frame(kFrame);
    parent->SetPosition({10.0f, 0.0f, 0.0f});  // moves the child with it
    // Makes the move visible to queries without a frame. The next move, to x = 20, is picked up by
    // app.Frame instead.
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 0}, 0.1f), std::vector<Collider*>{box});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
    parent->SetPosition({20.0f, 0.0f, 0.0f});
    app.Frame(kFrame);
    EXPECT_EQ(Physics::OverlapSphere({20, 0, 0}, 0.1f), std::vector<Collider*>{box});
    box->SetSize({6.0f, 1.0f, 1.0f});
    app.Frame(kFrame);
    // The widened box ends at 20 + 3 = 23. The query at 22.8 lies well beyond the earlier face at
    // 20.5, so it passes only if the new size reached the world.
    EXPECT_EQ(Physics::OverlapSphere({22.8f, 0, 0}, 0.1f), std::vector<Collider*>{box});
}

TEST(PhysicsQueries, AWorldAddedLaterTakesInExistingCollidersAndNoWorldFindsNothing) {
    // Has to run before app is constructed, or it would no longer cover the case of no
    // application.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5.0f).empty());  // no application at all
    Application app;
    auto* o = Spawn(app, "ground", "Ground", {0, 0, 0});
    auto* c = o->AddComponent<BoxCollider>();
    app.Frame(kFrame);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5.0f).empty());
    EXPECT_FALSE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}).has_value());
    // The collider was already active when the world arrived, and no frame runs before the query,
    // so adding the world must itself lead to existing colliders being found.
    app.AddSubsystem<PhysicsWorld>();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5.0f), std::vector<Collider*>{c});
}

TEST(PhysicsQueries, BadShapesAndQueriesLogInsteadOfFailing) {
    Application app;
    app.AddSubsystem<PhysicsWorld>();
    // The count is read from a static log, so earlier tests may have raised it already; only the
    // increase matters.
    const int warningsBefore = Log::WarningCount();
    auto* a = Spawn(app, "zero sphere", "Untagged", {0, 0, 0});
    a->AddComponent<SphereCollider>()->SetRadius(0.0f);
    auto* b = Spawn(app, "flat box", "Untagged", {5, 0, 0});
    b->AddComponent<BoxCollider>()->SetSize({0.0f, -1.0f, 1.0f});
    auto* c = Spawn(app, "empty mesh", "Untagged", {10, 0, 0});
    c->AddComponent<MeshCollider>();
    auto* d = Spawn(app, "short capsule", "Untagged", {15, 0, 0});
    auto* capsule = d->AddComponent<CapsuleCollider>();
    capsule->SetRadius(1.0f);
    capsule->SetHeight(0.5f);  // shorter than its caps: a sphere
    auto* e = Spawn(app, "nan sphere", "Untagged", {20, 0, 0});
    e->AddComponent<SphereCollider>()->SetRadius(std::nanf(""));
    auto* body = Spawn(app, "weightless", "Untagged", {25, 5, 0});
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>()->SetMass(0.0f);
    // Stepping several frames checks that the bad shapes also get through simulation, not just
    // creation.
    Frames(app, 5);
    // One new warning is enough to pass, so this does not tell which of the shapes logged it.
    EXPECT_GT(Log::WarningCount(), warningsBefore);
    EXPECT_EQ(Physics::OverlapSphere({15, 0, 0}, 0.0f).size(), 1u);
    // A point 0.9 above the centre is inside a sphere of radius 1 but outside a shape only 0.5
    // tall, which shows that the radius wins over the short height.
    EXPECT_EQ(Physics::OverlapSphere({15, 0.9f, 0}, 0.0f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({std::nanf(""), 0, 0}, 1.0f).empty());
    EXPECT_TRUE(Physics::RaycastAll({{0, 5, 0}, {0, 0, 0}}).empty());
    EXPECT_TRUE(Physics::RaycastAll({{0, 5, 0}, {0, -1, 0}}, -3.0f).empty());
    EXPECT_LT(body->Position().y, 5.0f);  // still simulated, with a fallback mass
}

// ---------------------------------------------------------------- triggers

struct Journal {
    // Lines stay in order of arrival, and several components may share one journal. Count matches
    // whole lines, so "enter coin" and "exit coin" are counted apart.
    std::vector<std::string> lines;
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
};

class TriggerLog : public Component {
public:
    // Keeps a plain pointer and does not own the journal, which must outlive this component. The
    // lines name the other object, so the zone's journal says "enter mover".
    explicit TriggerLog(Journal* j) : j_(j) {}
    void OnTriggerEnter(Collider& other) override { j_->lines.push_back("enter " + other.AttachedObject().Name()); }
    void OnTriggerStay(Collider& other) override { j_->lines.push_back("stay " + other.AttachedObject().Name()); }
    void OnTriggerExit(Collider& other) override { j_->lines.push_back("exit " + other.AttachedObject().Name()); }

private:
    Journal* j_;
};

// Walks its object along x, one fixed distance per frame, as game code would.
class Walker : public Component {
public:
    // Pass the object's spawn position, or the first Update makes it jump. With useBody set, a
    // Rigidbody must be on the object before that Update, because the lookup result is used
    // unchecked.
    Walker(glm::vec3 from, float stepX, bool useBody) : at_(from), step_(stepX), useBody_(useBody) {}
    void Update() override {
        at_.x += step_;
        if (useBody_) Object().GetComponent<Rigidbody>()->MovePosition(at_);
        else Object().SetPosition(at_);
    }

private:
    // The walk is summed here rather than read back from the object, so each step stays the same
    // length whenever the body reaches its target.
    glm::vec3 at_;
    float step_;
    bool useBody_;
};

TEST(PhysicsTriggers, EnterStayAndExitReachBothObjectsOnceEach) {
    enum class Mover { Plain, Kinematic, DynamicWithVelocity, MovingTrigger };
    struct Case {
        const char* label;
        Mover mover;
    };
    const Case cases[] = {{"plain collider walks through", Mover::Plain},
                          {"kinematic body walks through", Mover::Kinematic},
                          {"dynamic body flies through", Mover::DynamicWithVelocity},
                          {"trigger walks over a plain collider", Mover::MovingTrigger}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        Journal zoneLog, moverLog;
        Application app;
        app.AddSubsystem<PhysicsWorld>();
        auto* zone = Spawn(app, "zone", "StoreTag", {0, 0, 0});
        auto* zoneBox = zone->AddComponent<BoxCollider>();
        zoneBox->SetSize({2, 2, 2});
        // Exactly one of the two is a trigger: the zone in three rows, the moving sphere in the
        // fourth.
        zoneBox->SetIsTrigger(k.mover != Mover::MovingTrigger);
        zone->AddComponent<TriggerLog>(&zoneLog);

        // Starts off-grid so that no step lands near the edge: 25 steps overlap.
        const glm::vec3 start{-2.98f, 0.0f, 0.0f};
        auto* mover = Spawn(app, "mover", "Player", start);
        auto* sphere = mover->AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        sphere->SetIsTrigger(k.mover == Mover::MovingTrigger);
        mover->AddComponent<TriggerLog>(&moverLog);
        switch (k.mover) {
            case Mover::Plain:
            case Mover::MovingTrigger: mover->AddComponent<Walker>(start, 0.1f, false); break;
            case Mover::Kinematic:
                mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
                mover->AddComponent<Walker>(start, 0.1f, true);
                break;
            case Mover::DynamicWithVelocity: {
                auto* rb = mover->AddComponent<Rigidbody>();
                // Gravity would pull the sphere down during the crossing and change how long it
                // overlaps.
                rb->SetUseGravity(false);
                rb->SetVelocity({6.0f, 0.0f, 0.0f});  // 0.1 m a step, like the walkers
                break;
            }
        }
        Frames(app, 70);
        // Both objects must hear the same sequence, whichever of them carries the trigger.
        for (Journal* j : {&zoneLog, &moverLog}) {
            const std::string other = j == &zoneLog ? "mover" : "zone";
            ASSERT_FALSE(j->lines.empty());
            EXPECT_EQ(j->lines.front(), "enter " + other);
            EXPECT_EQ(j->lines.back(), "exit " + other);
            EXPECT_EQ(j->Count("enter " + other), 1);
            EXPECT_EQ(j->Count("exit " + other), 1);
            // They overlap while |x| < 1 + 0.25. From -2.98 in steps of 0.1, step 18 at -1.18 is
            // the first inside and step 42 at 1.22 the last. Of those 25 steps the first gives the
            // enter and the other 24 give stays; the exit follows at step 43.
            EXPECT_EQ(j->Count("stay " + other), 24);
            EXPECT_EQ(j->lines.size(), 26u);
        }
    }
}

TEST(PhysicsTriggers, ASideThatLeavesTheWorldGivesOneExitToWhatRemains) {
    struct Case {
        const char* label;
        bool removeZone;          // else the visitor goes
        // True when only a collider goes: the object and its TriggerLog stay active, so they can
        // still be told. A destroyed or deactivated object hears nothing.
        bool removerSideHearsExit;  // its other components are still active
        std::function<void(SceneObject&)> remove;
    };
    const std::vector<Case> cases = {
        {"visitor destroyed", false, false, [](SceneObject& o) { o.GetScene().Destroy(&o); }},
        {"zone destroyed", true, false, [](SceneObject& o) { o.GetScene().Destroy(&o); }},
        {"visitor deactivated", false, false, [](SceneObject& o) { o.SetActive(false); }},
        {"visitor's collider disabled", false, true,
         [](SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
        {"zone's collider destroyed", true, true,
         [](SceneObject& o) { o.GetScene().Destroy(o.GetComponent<Collider>()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        Journal zoneLog, visitorLog;
        Application app;
        app.AddSubsystem<PhysicsWorld>();
        auto* zone = Spawn(app, "zone", "StoreTag", {0, 0, 0});
        zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
        zone->AddComponent<TriggerLog>(&zoneLog);
        auto* visitor = Spawn(app, "visitor", "ThiefTag", {0.2f, 0, 0});
        visitor->AddComponent<SphereCollider>();
        visitor->AddComponent<TriggerLog>(&visitorLog);
        Frames(app, 3);
        // Without an enter there is no pair to end, and the exit checks below would mean little.
        ASSERT_EQ(zoneLog.Count("enter visitor"), 1);

        SceneObject& gone = k.removeZone ? *zone : *visitor;
        Journal& survivorLog = k.removeZone ? visitorLog : zoneLog;
        Journal& removedLog = k.removeZone ? zoneLog : visitorLog;
        const std::string survivorHears = k.removeZone ? "exit zone" : "exit visitor";
        // Marks where the removed side's log stood, so that lines from before the removal are left
        // out of the comparison.
        const std::size_t removedBefore = removedLog.lines.size();
        k.remove(gone);
        Frames(app, 5);
        EXPECT_EQ(survivorLog.Count(survivorHears), 1);
        // Four or so frames pass after the exit, and being the last line means no stay may follow
        // it.
        EXPECT_EQ(survivorLog.lines.back(), survivorHears);
        // Destroys wait for the end of the frame, so a last stay may come first.
        std::vector<std::string> removedAfter(removedLog.lines.begin() + long(removedBefore), removedLog.lines.end());
        // Searching backwards from position 0 can match only at the start, so this drops the lines
        // beginning with "stay".
        std::erase_if(removedAfter, [](const std::string& line) { return line.rfind("stay", 0) == 0; });
        if (k.removerSideHearsExit) {
            // Compares the whole list, so a second exit fails as surely as a missing one.
            EXPECT_EQ(removedAfter, std::vector<std::string>{k.removeZone ? "exit visitor" : "exit zone"});
        } else {
            EXPECT_TRUE(removedAfter.empty());
        }
    }
}

// Collects what walks in, as a coin pile or a harvest zone would.
class Collector : public Component {
public:
    enum class Action { Deactivate, Destroy, DisableSelf };
    Collector(Journal* j, Action a) : j_(j), action_(a) {}
    void OnTriggerEnter(Collider& other) override {
        // Logged before acting, so the journal records the entry whatever the action then does to
        // either side.
        j_->lines.push_back("enter " + other.AttachedObject().Name());
        switch (action_) {
            case Action::Deactivate: other.AttachedObject().SetActive(false); break;
            // Takes effect at the end of the frame, so the coin is still there for the next
            // component that hears of the entry.
            case Action::Destroy: other.GetScene().Destroy(&other.AttachedObject()); break;
            // Switches off the very collider whose message is being delivered, so delivery must
            // cope with its own source leaving.
            case Action::DisableSelf: Object().GetComponent<Collider>()->SetEnabled(false); break;
        }
    }
    void OnTriggerStay(Collider& other) override { j_->lines.push_back("stay " + other.AttachedObject().Name()); }
    void OnTriggerExit(Collider& other) override { j_->lines.push_back("exit " + other.AttachedObject().Name()); }

private:
    Journal* j_;
    Action action_;
};

TEST(PhysicsTriggers, HandlersMayRemoveEitherSideWhileMessagesAreGoingOut) {
    struct Case {
        const char* label;
        Collector::Action action;
        // The whole log in order. No row has a stay line, so a stay slipping in after the removal
        // fails the test.
        std::vector<std::string> expected;
    };
    // The log after the collector never hears of a coin that is already gone, but
    // it does hear the exit; a destroyed coin stays until the end of its frame.
    const std::vector<Case> cases = {
        {"coin deactivated on entry", Collector::Action::Deactivate, {"enter coin", "exit coin", "exit coin"}},
        {"coin destroyed on entry", Collector::Action::Destroy,
         {"enter coin", "enter coin", "exit coin", "exit coin"}},
        {"pile switches its trigger off", Collector::Action::DisableSelf, {"enter coin", "exit coin", "exit coin"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        Journal pileLog;
        Application app;
        app.AddSubsystem<PhysicsWorld>();
        auto* pile = Spawn(app, "pile", "GEM", {0, 0, 0});
        pile->AddComponent<SphereCollider>()->SetIsTrigger(true);
        pile->AddComponent<Collector>(&pileLog, k.action);
        // Shares the journal with the Collector, so an event that both hear leaves two equal
        // lines. The Collector must hear first: when it deactivates the coin, the entry never gets
        // here and one enter is followed by two exits. A coin destroyed on entry lasts out the
        // frame, which gives two of each.
        pile->AddComponent<TriggerLog>(&pileLog);
        auto* coin = Spawn(app, "coin", "DropGem", {0.3f, 0, 0});
        coin->AddComponent<SphereCollider>();
        Frames(app, 4);
        EXPECT_EQ(pileLog.lines, k.expected);
    }
}

// ---------------------------------------------------------------- bodies

TEST(PhysicsBodies, DynamicBodiesFallAndLandWhileKinematicAndWeightlessOnesStay) {
    Application app;
    app.AddSubsystem<PhysicsWorld>();
    auto* ground = Spawn(app, "ground", "Ground", {0, 0, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});

    auto* falling = Spawn(app, "falling", "Fruit", {0, 100, 0});
    falling->AddComponent<SphereCollider>();
    auto* fallingBody = falling->AddComponent<Rigidbody>();
    auto* kinematic = Spawn(app, "kinematic", "Fruit", {3, 100, 0});
    kinematic->AddComponent<SphereCollider>();
    // Kinematic and weightless bodies stay up for different reasons: this one is not driven by
    // forces at all, while the floating one is dynamic with gravity switched off.
    kinematic->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* floating = Spawn(app, "floating", "Fruit", {6, 100, 0});
    floating->AddComponent<SphereCollider>();
    floating->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* dropped = Spawn(app, "dropped", "Fruit", {9, 3, 0});
    dropped->AddComponent<BoxCollider>();
    dropped->AddComponent<Rigidbody>()->SetMass(5.0f);

    // For n = 60 the fall is 9.81 * 61 / 120, about 4.99, so y is near 95.01. The continuous
    // formula gives 4.905, and that gap of 0.08 exceeds the tolerance, so the check also pins the
    // integration order.
    Frames(app, 60);
    // One second of semi-implicit Euler at 60 Hz: g dt^2 n(n+1)/2.
    EXPECT_NEAR(falling->Position().y, 100.0f - 9.81f * 61.0f / 120.0f, 0.05f);
    EXPECT_NEAR(fallingBody->Velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(kinematic->Position().y, 100.0f);
    EXPECT_FLOAT_EQ(floating->Position().y, 100.0f);

    // Three seconds in all. The box needs about 0.64 s to drop 2 m and has the rest to settle,
    // while the sphere has fallen some 44 m and is still in the air.
    Frames(app, 120);
    EXPECT_NEAR(dropped->Position().y, 1.0f, 0.05f);  // resting on the ground's top at 0.5
    EXPECT_NEAR(dropped->Position().x, 9.0f, 0.05f);

    // Moving a body by hand puts it there; it falls on from the new place.
    falling->SetPosition({0, 50, 0});
    // After three seconds the sphere moves at about 29 m/s, or 0.49 m a frame. Left in place, that
    // speed would break the 0.01 tolerance below; from rest one step falls only 0.003.
    fallingBody->SetVelocity({0, 0, 0});
    Frames(app, 1);
    EXPECT_NEAR(falling->Position().y, 50.0f, 0.01f);

    Physics::SetGravity({0, 0, -9.81f});
    // Clears the downward speed left from the last frame, so that any further motion comes from
    // the new gravity. Thirty steps from rest give z near -1.27.
    fallingBody->SetVelocity({0, 0, 0});
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, 0, -9.81f));
    Frames(app, 30);
    EXPECT_LT(falling->Position().z, -1.0f);
    EXPECT_NEAR(falling->Position().y, 50.0f, 0.01f);
}

class Push : public Component {
public:
    Push(glm::vec3 f, ForceMode m) : f_(f), m_(m) {}
    // Adds the force again in every fixed step, since one call acts for a single step only. Needs
    // a Rigidbody on the same object.
    void FixedUpdate() override { Object().GetComponent<Rigidbody>()->AddForce(f_, m_); }

private:
    glm::vec3 f_;
    ForceMode m_;
};

TEST(PhysicsBodies, VelocityAndForcesChangeMotion) {
    struct Case {
        const char* label;
        std::function<void(SceneObject&, Rigidbody&)> act;
        // Only x is compared with the result; y is checked against zero for every row, and z is
        // not checked.
        glm::vec3 velocityAfterOneSecond;
        float xAfterOneSecond;
    };
    // The mass is 2, which separates the modes: an impulse of 4 gives 2 m/s and a force of 2 gives
    // 1 m/s^2, while VelocityChange and Acceleration ignore mass and apply their numbers directly.
    const std::vector<Case> cases = {
        {"velocity set", [](SceneObject&, Rigidbody& rb) { rb.SetVelocity({2, 0, 0}); }, {2, 0, 0}, 2.0f},
        {"impulse on mass 2", [](SceneObject&, Rigidbody& rb) { rb.AddForce({4, 0, 0}, ForceMode::Impulse); },
         {2, 0, 0}, 2.0f},
        {"velocity change", [](SceneObject&, Rigidbody& rb) { rb.AddForce({3, 0, 0}, ForceMode::VelocityChange); },
         {3, 0, 0}, 3.0f},
        // 1 m/s^2 for 60 steps: v = 1, x = dt^2 * 60*61/2.
        {"steady force", [](SceneObject& o, Rigidbody&) { o.AddComponent<Push>(glm::vec3(2, 0, 0), ForceMode::Force); },
         {1, 0, 0}, 61.0f / 120.0f},
        {"steady acceleration",
         [](SceneObject& o, Rigidbody&) { o.AddComponent<Push>(glm::vec3(1, 0, 0), ForceMode::Acceleration); },
         {1, 0, 0}, 61.0f / 120.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        Application app;
        app.AddSubsystem<PhysicsWorld>();
        auto* o = Spawn(app, "cart", "Untagged", {0, 10, 0});
        o->AddComponent<BoxCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        // Set before k.act runs, because the impulse is applied there and its result depends on
        // the mass.
        rb->SetMass(2.0f);
        rb->SetUseGravity(false);
        k.act(*o, *rb);
        Frames(app, 60);
        EXPECT_NEAR(rb->Velocity().x, k.velocityAfterOneSecond.x, 0.01f);
        EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-4f);
        EXPECT_NEAR(o->Position().x, k.xAfterOneSecond, 0.02f);
        EXPECT_NEAR(o->Position().y, 10.0f, 1e-4f);
    }
}

TEST(PhysicsBodies, BodyStateSurvivesSwitchingKinematicAndBack) {
    Application app;
    app.AddSubsystem<PhysicsWorld>();
    auto* o = Spawn(app, "truck", "Untagged", {0, 0, 0});
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Frames(app, 30);
    rb->SetIsKinematic(true);
    const glm::vec3 parked = o->Position();
    Frames(app, 30);
    // Exact equality: the stored velocity must not move the body at all while it is kinematic.
    EXPECT_EQ(o->Position(), parked);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);  // kinematic bodies ignore forces
    rb->SetIsKinematic(false);
    // The velocity from before the switch comes back unchanged. Had the push been applied or saved
    // for later, this would read 101.
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-4f);
    Frames(app, 30);
    // Half a second at 1 m/s adds 0.5 to the parked position, so the body really moves again and
    // does not merely report a speed.
    EXPECT_NEAR(o->Position().x, parked.x + 0.5f, 0.02f);
}

}  // namespace
}  // namespace vt

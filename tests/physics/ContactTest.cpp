/*
 * Checks which contact hooks objects receive from the physics world, how often, and with what
 * velocities and normals. Most tests build a small scene in their own context, attach a
 * ContactLog, simulate for a while and then read the recorded entries. Others judge by where a
 * body ends up, for pairs that should pass through each other. One replaces the log with a
 * component that destroys and disables objects from inside the hook, to check that delivery
 * survives it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/PhysicsTestContext.h"
#include "platform/scene/Collision.h"

namespace gf::test {
namespace {

/// Records every contact hook its object receives.
class ContactLog : public Component {
public:
    // Holds copies of the values, so tests can read them after the step that delivered them.
    // Trigger entries fill in only the kind and the other object's name.
    struct Entry {
        std::string kind;
        std::string other;
        glm::vec3 relativeVelocity{0.0f};
        std::size_t points = 0;
        glm::vec3 normal{0.0f};
    };

    void OnTriggerEntered(Collider& other) override { entries.push_back({"trigger", other.Object().Name()}); }
    void OnCollisionBegan(const Collision& c) override { Add("began", c); }
    void OnCollisionContinuing(const Collision& c) override { Add("continuing", c); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : entries) n += e.kind == kind;
        return n;
    }
    // Points into entries, so the result is good only until the next hook is recorded or the log
    // is cleared. Null when no entry has this kind.
    const Entry* First(const std::string& kind) const {
        for (const Entry& e : entries) {
            if (e.kind == kind) return &e;
        }
        return nullptr;
    }

    std::vector<Entry> entries;

private:
    // Keeps the normal of the first contact point only, or zero when there are no points, as
    // front() on an empty list is undefined.
    void Add(const char* kind, const Collision& c) {
        entries.push_back({kind, c.object->Name(), c.relativeVelocity, c.contacts.size(),
                           c.contacts.empty() ? glm::vec3(0.0f) : c.contacts.front().normal});
    }
};

TEST(Contacts, TriggerEnteredOncePerEntryOnBothSidesAndTheBody) {
    PhysicsTestContext ctx;
    BoxCollider& gate = ctx.CreateStatic<BoxCollider>("Gate", {0, 0, 0}, glm::vec3(2.0f));
    gate.SetTrigger(true);
    ContactLog& gateLog = gate.Object().AddComponent<ContactLog>();
    // The body's colliders sit on child objects: each hears its own entry, and the body's
    // object hears one entry for the whole body.
    SceneObject& car = ctx.GetWorld().CreateObject("Car");
    car.GetTransform().SetPosition({-4, 0, 0});
    RigidBody& body = car.AddComponent<RigidBody>();
    // Without gravity the car keeps its height and speed, so any change in velocity would have to
    // come from the gate.
    body.SetUseGravity(false);
    SceneObject& shell = ctx.GetWorld().CreateObject("Shell", &car);
    shell.AddComponent<SphereCollider>(0.5f);
    SceneObject& roof = ctx.GetWorld().CreateObject("Roof", &car);
    // The roof's front edge is level with the car's centre, while the shell's is 0.5 ahead. The
    // shell therefore enters first and the roof follows while the shell is still inside, which is
    // why the gate hears one entry, named Shell.
    roof.GetTransform().SetLocalPosition({-0.3f, 0.4f, 0});
    roof.AddComponent<SphereCollider>(0.3f);
    ContactLog& carLog = car.AddComponent<ContactLog>();
    ContactLog& shellLog = shell.AddComponent<ContactLog>();
    ContactLog& roofLog = roof.AddComponent<ContactLog>();

    // At 4 m/s the car goes from x = -4 to x = 4 in two seconds, and the gate spans -1 to 1. It
    // ends well clear of the gate, so the way back is a new entry.
    body.SetVelocity({4, 0, 0});
    ctx.Simulate(2.0);  // through the gate and out
    EXPECT_EQ(gateLog.Count("trigger"), 1);
    EXPECT_EQ(shellLog.Count("trigger"), 1);
    EXPECT_EQ(roofLog.Count("trigger"), 1);
    EXPECT_EQ(carLog.Count("trigger"), 1);
    // Checked before indexing, since reading entries[0] of an empty log would be undefined.
    ASSERT_EQ(gateLog.entries.size(), 1u);
    EXPECT_EQ(gateLog.entries[0].other, "Shell");
    EXPECT_EQ(shellLog.entries[0].other, "Gate");
    EXPECT_EQ(gateLog.Count("began"), 0) << "triggers never collide";
    EXPECT_NEAR(body.Velocity().x, 4.0f, 1e-4f) << "and never push";

    body.SetVelocity({-4, 0, 0});
    ctx.Simulate(2.0);  // back through
    EXPECT_EQ(gateLog.Count("trigger"), 2);
    EXPECT_EQ(carLog.Count("trigger"), 2);
}

TEST(Contacts, BeganCarriesTheImpactVelocityAndBothSidesHearIt) {
    PhysicsTestContext ctx;
    BoxCollider& ground = ctx.CreateGround();
    ContactLog& groundLog = ground.Object().AddComponent<ContactLog>();
    const float drop = 5.0f;
    // The box is 1 high, so its centre starts at 0.5 + drop to leave exactly the drop between its
    // underside and the ground at y = 0.
    RigidBody& box = ctx.CreateBox("Box", {0, 0.5f + drop, 0});
    ContactLog& boxLog = box.Object().AddComponent<ContactLog>();
    ctx.Simulate(2.0);

    // Free fall from 5 m gives sqrt(98.1), about 9.9 m/s, after about 1.01 s. The rest of the two
    // seconds is spent on the ground. The 5 % tolerance allows for the fall being simulated in
    // steps.
    const float impact = std::sqrt(2.0f * 9.81f * drop);
    ASSERT_EQ(boxLog.Count("began"), 1);
    const auto* began = boxLog.First("began");
    EXPECT_EQ(began->other, "Ground");
    EXPECT_NEAR(glm::length(began->relativeVelocity), impact, 0.05f * impact);
    EXPECT_LT(began->relativeVelocity.y, 0.0f) << "the box moves down relative to the ground";
    EXPECT_GT(began->points, 0u);
    EXPECT_GT(began->normal.y, 0.9f) << "normal from the ground toward the box";
    const auto* seen = groundLog.First("began");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->other, "Box");
    // The two sides see the same impact mirrored: the relative velocity changes sign, and so does
    // the normal below.
    EXPECT_NEAR(seen->relativeVelocity.y, -began->relativeVelocity.y, 1e-5f);
    EXPECT_LT(seen->normal.y, -0.9f);
    EXPECT_GT(boxLog.Count("continuing"), 30) << "resting is one long contact";
}

TEST(Contacts, ABodyMadeWhereADestroyedOneTouchedBeginsItsOwnContact) {
    // Each box is destroyed while resting and the next one is made in its place: the new one's
    // memory is often the old one's, yet it is another body and its first touch is a beginning.
    PhysicsTestContext ctx;
    BoxCollider& ground = ctx.CreateGround();
    ContactLog& groundLog = ground.Object().AddComponent<ContactLog>();
    for (int i = 0; i < 5; ++i) {
        // Made with its underside already on the ground, so a single step is enough for the
        // contact to begin.
        RigidBody& box = ctx.CreateBox("Box" + std::to_string(i), {0, 0.5f, 0});
        ctx.Step();
        ctx.GetWorld().Destroy(box.Object());
        ctx.Step();
    }
    // Fewer than 5 would mean that a new box was taken for the continuation of an old one.
    EXPECT_EQ(groundLog.Count("began"), 5);
}

TEST(Contacts, ContinuingCarriesTheSlidingVelocity) {
    PhysicsTestContext ctx;
    // Friction is taken off both surfaces, so that the box keeps its 3 m/s for the whole half
    // second.
    ctx.CreateGround().SetFriction(0.0f);
    RigidBody& box = ctx.CreateBox("Box", {0, 0.5f, 0});
    box.Object().GetComponent<BoxCollider>()->SetFriction(0.0f);
    ContactLog& log = box.Object().AddComponent<ContactLog>();
    ctx.Simulate(0.5);
    box.SetVelocity({3, 0, 0});
    // Drops the beginning recorded while the box settled; setting it sliding must not start a new
    // contact, so only continuing entries may follow.
    log.entries.clear();
    ctx.Simulate(0.5);
    ASSERT_FALSE(log.entries.empty());
    for (const auto& entry : log.entries) {
        EXPECT_EQ(entry.kind, "continuing");
        EXPECT_NEAR(glm::length(entry.relativeVelocity), 3.0f, 0.15f);
    }
}

TEST(Contacts, IgnoredPairsAndMaskedLayersPassThrough) {
    // (ignore the pair, switch the layers apart, falls through)
    const struct {
        bool ignore;
        bool layersApart;
        bool fallsThrough;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        // A new world for each case, so that an ignored pair or a switched-off layer does not
        // carry over to the next.
        PhysicsTestContext ctx;
        BoxCollider& floor = ctx.CreateStatic<BoxCollider>("Floor", {0, -0.5f, 0}, glm::vec3(10, 1, 10));
        RigidBody& box = ctx.CreateBox("Box", {0, 1, 0});
        box.Object().SetLayer(8);
        ContactLog& log = box.Object().AddComponent<ContactLog>();
        // The box starts half a unit above the floor and one step does not bring it down. The pair
        // is thus switched off in a running world but before any touch, and the log must stay
        // empty when the box falls through.
        ctx.Step();
        if (c.ignore) ctx.Physics().IgnoreCollision(floor, *box.Object().GetComponent<Collider>());
        // The box was put on layer 8; the floor keeps the layer it was made with, which is the 0
        // named here.
        if (c.layersApart) ctx.Physics().SetLayerCollision(8, 0, false);
        ctx.Simulate(1.5);
        // Falling freely for 1.5 s takes the box about 11 down, far past -1, while a box held by
        // the floor rests near 0.5.
        EXPECT_EQ(box.Position().y < -1.0f, c.fallsThrough) << c.ignore << c.layersApart;
        EXPECT_EQ(log.entries.empty(), c.fallsThrough);
    }
}

TEST(Contacts, IgnoringAnExistingContactLetsGo) {
    PhysicsTestContext ctx;
    BoxCollider& floor = ctx.CreateStatic<BoxCollider>("Floor", {0, -0.5f, 0}, glm::vec3(10, 1, 10));
    RigidBody& box = ctx.CreateBox("Box", {0, 0.5f, 0});
    ctx.Simulate(1.0);
    // Makes sure the box really rests on the floor first; otherwise the fall below would say
    // nothing about letting go of a contact.
    ASSERT_NEAR(box.Position().y, 0.5f, 0.02f);
    ctx.Physics().IgnoreCollision(floor, *box.Object().GetComponent<Collider>());
    // A contact kept from before would hold the box near 0.5; let go, it falls almost 5 in this
    // second.
    ctx.Simulate(1.0);
    EXPECT_LT(box.Position().y, -1.0f);
}

/// Destroys what it touches and switches its own object off, from inside the delivery. It
/// counts its hits in the test's own variable, which outlives the wrecker's object.
class Wrecker : public Component {
public:
    explicit Wrecker(int& hits) : hits_(hits) {}
    void OnCollisionBegan(const Collision& c) override {
        ++hits_;
        // Destruction is deferred, so the other object is still there to receive its own hook
        // after this one.
        GetWorld().Destroy(*c.object);
        Object().SetActive(false);
    }

private:
    int& hits_;
};

TEST(Contacts, HandlersMayDestroyAndDisableDuringDelivery) {
    PhysicsTestContext ctx;
    // Two wreckers meet head on: each handler destroys the other object (deferred) and switches
    // its own off, which takes its body out of Bullet while the delivery is still going on.
    RigidBody& left = ctx.CreateBox("Left", {-1, 0, 0});
    RigidBody& right = ctx.CreateBox("Right", {1, 0, 0});
    RigidBody& bystander = ctx.CreateBox("Bystander", {0, 0, 5});
    // Without gravity the two stay on one line. Their faces are 1 apart and close at 4 m/s, so
    // they meet after about 0.25 s. The bystander, 5 away along z, is never touched.
    for (RigidBody* b : {&left, &right, &bystander}) b->SetUseGravity(false);
    int leftHits = 0;
    int rightHits = 0;
    left.Object().AddComponent<Wrecker>(leftHits);
    right.Object().AddComponent<Wrecker>(rightHits);
    left.SetVelocity({2, 0, 0});
    right.SetVelocity({-2, 0, 0});
    ctx.Simulate(1.0);
    // Read from the test's own variables, as both wreckers are gone by now. Exactly 1 each also
    // shows that no hook came twice.
    EXPECT_EQ(leftHits, 1);
    EXPECT_EQ(rightHits, 1) << "still active when its turn came";
    EXPECT_EQ(ctx.GetWorld().Find("Left"), nullptr);
    EXPECT_EQ(ctx.GetWorld().Find("Right"), nullptr);
    // The scene no longer finds the two by name; this checks that the physics world has dropped
    // their bodies as well.
    const auto bodies = ctx.Physics().DumpBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].name, "Bystander");
}

TEST(Contacts, SameCentreOfMassEveryStepKeepsTheContactContinuing) {
    PhysicsTestContext ctx;
    ctx.CreateGround();
    RigidBody& box = ctx.CreateBox("Box", {0, 0.5f, 0});
    ContactLog& log = box.Object().AddComponent<ContactLog>();
    for (int i = 0; i < 100; ++i) {
        // Set again with the same value before each step. If that restarted the contact, the count
        // below would rise above 1.
        box.SetCenterOfMass({0, -0.2f, 0});
        ctx.Step();
    }
    EXPECT_EQ(log.Count("began"), 1);
    // Lowering the centre of mass by 0.2 must not move the object itself, so the box still rests
    // at half its height.
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace gf::test

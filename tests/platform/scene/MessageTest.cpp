/*
 * Sends messages to scene objects, by typed constant and by name, and checks which component
 * handlers run and in what order. Each Receiver handler appends a labelled line to the fixture's
 * Inbox, while reports of misuse go into a separate list. Comparing the two lists tells a message
 * that was dropped silently from one that was refused with a report.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

inline constexpr Message<> kPing{"Ping"};
inline constexpr Message<int> kSetGear{"SetGear"};
inline constexpr Message<DamagePackage> kApplyDamage{"ApplyDamage"};

struct Inbox {
    std::vector<std::string> entries;
};

class Receiver : public Component {
public:
    Receiver(Inbox& inbox, std::string label) : inbox_(inbox), label_(std::move(label)) {}
    void Ping() { inbox_.entries.push_back(label_ + ":ping"); }
    void SetGear(int gear) { inbox_.entries.push_back(label_ + ":gear" + std::to_string(gear)); }
    void ApplyDamage(const DamagePackage& package) {
        // Damage 25 from an owner named "shooter" gives "t:damage25:shooter"; an empty owner
        // handle adds nothing, so damage 5 gives "t:damage5".
        inbox_.entries.push_back(label_ + ":damage" + std::to_string(package.Damage) +
                                 (package.Owner ? ":" + package.Owner->Name() : ""));
    }
    static constexpr auto kMessages = MessageTable(On<&Receiver::Ping>(kPing), On<&Receiver::SetGear>(kSetGear),
                                                   On<&Receiver::ApplyDamage>(kApplyDamage));

private:
    Inbox& inbox_;
    std::string label_;
};

class Bystander : public Component {};

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler captures this, so TearDown must put the previous one back before the fixture
        // dies. The text is copied into a string because the view need not outlive the call.
        previous_ = SetMisuseHandler([this](std::string_view m) { misuse_.emplace_back(m); });
    }
    void TearDown() override { SetMisuseHandler(std::move(previous_)); }

    // Declared before world_ and so destroyed after it: Receivers keep a reference to this inbox.
    Inbox inbox_;
    std::vector<std::string> misuse_;
    MisuseHandler previous_;
    World world_;
};

TEST_F(MessageTest, ReachesEveryComponentInOrderIncludingDisabledOnes) {
    SceneObject& car = world_.CreateObject("car");
    car.AddComponent<Receiver>(inbox_, "first");
    car.AddComponent<Bystander>();
    car.AddComponent<Receiver>(inbox_, "second").SetEnabled(false);

    car.Send(kPing);
    car.SendMessage("SetGear", 3);
    // Each message reaches both Receivers, in the order they were added, before the next is sent.
    EXPECT_EQ(inbox_.entries, (std::vector<std::string>{"first:ping", "second:ping", "first:gear3", "second:gear3"}));
}

TEST_F(MessageTest, InactiveObjectAndMissingReceiverAreSilent) {
    SceneObject& car = world_.CreateObject("car");
    car.AddComponent<Receiver>(inbox_, "r");
    car.SetActive(false);
    car.Send(kPing);
    // With no receiver there is no parameter type to disagree with, so even an unknown name with a
    // float is not misuse.
    world_.CreateObject("empty").SendMessage("NoSuchMessage", 1.5f);
    EXPECT_TRUE(inbox_.entries.empty());
    EXPECT_TRUE(misuse_.empty());
}

TEST_F(MessageTest, WrongArgumentKindIsReportedAndSkipped) {
    SceneObject& car = world_.CreateObject("car");
    car.AddComponent<Receiver>(inbox_, "r");
    // A float is not converted to the handler's int: 2.5f is refused rather than delivered as gear
    // 2.
    car.SendMessage("SetGear", 2.5f);
    car.SendMessage("Ping", true);
    EXPECT_TRUE(inbox_.entries.empty());
    ASSERT_EQ(misuse_.size(), 2u);
    EXPECT_NE(misuse_[0].find("SetGear"), std::string::npos);
    EXPECT_NE(misuse_[0].find("float"), std::string::npos);
}

TEST_F(MessageTest, DamagePackageCarriesItsOwnerHandle) {
    SceneObject& shooter = world_.CreateObject("shooter");
    SceneObject& target = world_.CreateObject("target");
    target.AddComponent<Receiver>(inbox_, "t");
    target.Send(kApplyDamage, DamagePackage{25, Ref<SceneObject>(shooter)});
    target.Send(kApplyDamage, DamagePackage{5, {}});
    EXPECT_EQ(inbox_.entries, (std::vector<std::string>{"t:damage25:shooter", "t:damage5"}));
}

// A handler that destroys its own object: the destruction waits for the end of the frame.
class SelfDestroyer : public Component {
public:
    void Ping() { GetWorld().Destroy(Object()); }
    static constexpr auto kMessages = MessageTable(On<&SelfDestroyer::Ping>(kPing));
};

TEST_F(MessageTest, HandlerMayDestroyItsObject) {
    SceneObject& car = world_.CreateObject("car");
    car.AddComponent<SelfDestroyer>();
    // Added after SelfDestroyer, so its entry shows that delivery goes on once Destroy has been
    // called.
    car.AddComponent<Receiver>(inbox_, "after");
    Ref<SceneObject> ref(car);
    car.Send(kPing);
    EXPECT_EQ(inbox_.entries, (std::vector<std::string>{"after:ping"}));
    world_.RunFrame(0.0);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace gf

/*
 * Runs races for tests in a gameplay scene assembled from code, one fixed-length frame at a time.
 * SetUp only registers services and scene builders; the gameplay objects appear when StartRace
 * loads the scene and BuildGameplay runs. That builder wires each object into the LevelManager and
 * keeps a handle to the main ones in scene_, which Race(), Ui() and Sfx() read, so those need a
 * loaded race. It also reads startTime_ and withTutorial_, so a test has to change them before the
 * load.
 */
#include "race/RaceFixture.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/SceneIndex.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/RunContext.h"

namespace gf::test {
namespace {
// Every sample is zero, since tests identify a clip by the name that ClipLog stores when a voice
// plays it.
AudioClipPtr Clip(std::string name) {
    return AudioClip::Create(std::move(name), AudioClip::FloatSamples(8000, 0.0f), 1, 8000);
}

SceneObject& Child(World& world, SceneObject& parent, std::string name, bool active) {
    SceneObject& object = world.CreateObject(std::move(name), &parent);
    object.SetActive(active);
    return object;
}

// The position gives the level its number: entry 0 becomes "Level1", entry 2 becomes "Level3".
const std::vector<LevelSpec> kLevels = {{true, 30.0f}, {false, 60.0f}, {true, 20.0f}};
}  // namespace

int MessageLog::Count(std::string_view name) const {
    return static_cast<int>(std::count(received.begin(), received.end(), name));
}

void RaceFixture::SetUp() {
    context_.ForgetRecords();
    input_ = &world_.EmplaceService<Input>();
    observables_ = &world_.EmplaceService<Observables>();
    auto clips = std::make_unique<ClipLog>();
    // The raw pointer has to be taken before the move below, which leaves `clips` null. The audio
    // system then owns the log, so clips_ must not be used after that service is gone.
    clips_ = clips.get();
    world_.EmplaceService<AudioSystem>(world_, std::move(clips));
    world_.RegisterScene(scenes::kMainMenu, [](SceneLoadContext& context) { context.GetWorld().CreateObject("Menu"); });
    // The builder runs on each load of this scene, so a restart within a test gets new objects and
    // new handles in scene_.
    world_.RegisterScene(scenes::kGameplay, [this](SceneLoadContext&) { BuildGameplay(); });
}

void RaceFixture::TearDown() { context_.ForgetRecords(); }

void RaceFixture::StartRace(int gameMode, int level) {
    // Mode and level go in before the load so that they are already in place when the new scene's
    // components start.
    GameManager::Instance(context_).Game_Mode = gameMode;
    GameManager::Instance(context_).CurrentLevel = level;
    world_.LoadSceneNow(scenes::kGameplay);
    Frames(1);
}

void RaceFixture::StartRacing(int gameMode, int level) {
    StartRace(gameMode, level);
    Race().HideInstruction();
    // RunUntil steps a frame before it first checks, so the race is at least one frame past the
    // briefing when this returns.
    RunUntil([&] { return !Race().Start_Countdown; });
}

MessageLog& RaceFixture::AddAdsObject() {
    SceneObject& ads = world_.CreateObject(kAdsObjectName);
    // Without this the object would go with the scene that StartRace replaces, and its log could
    // not cover the start of the race.
    world_.KeepAcrossLoads(ads);
    return ads.AddComponent<MessageLog>();
}

void RaceFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) world_.RunFrame(kFrame);
}

// The result is never 0 on success, because a frame runs before the first check. On a timeout the
// failure is non-fatal: the test goes on with `limit` as the result. The default of 6000 frames is
// 100 seconds at kFrame.
int RaceFixture::RunUntil(const std::function<bool()>& done, int limit) {
    for (int frames = 1; frames <= limit; ++frames) {
        world_.RunFrame(kFrame);
        if (done()) return frames;
    }
    ADD_FAILURE() << "condition not reached in " << limit << " frames";
    return limit;
}

// Holds the key for `frames` frames, then gives the release a frame of its own so that it is
// processed before the test looks. With 0, press and release are both queued ahead of the same
// frame.
void RaceFixture::PressBack(int frames) {
    input_->Queue(InputEvent::BackDown());
    Frames(frames);
    input_->Queue(InputEvent::BackUp());
    Frames(1);
}

std::string RaceFixture::Phase() const {
    // A phase that has not been published reads as "none"; a published value that is not a string
    // makes std::get throw.
    return std::get<std::string>(observables_->Read("race/phase").value_or(std::string("none")));
}

double RaceFixture::Observed(std::string_view name) const {
    const auto value = observables_->Read(name);
    // A missing name yields a value far below any plausible reading, so a comparison fails instead
    // of the test crashing.
    if (!value) return -1e9;
    // Integers are widened to double, so callers need not know which number type was published. A
    // string would make the std::get below throw.
    if (const int* number = std::get_if<int>(&*value)) return *number;
    return std::get<double>(*value);
}

// --- The gameplay scene ------------------------------------------------------------------

void RaceFixture::BuildGameplay() {
    // Cleared first because the builders append to the lists; after a second load, index 0 would
    // otherwise still refer to a car of the previous scene.
    scene_ = {};
    SceneObject& controller = world_.CreateObject("GameController");
    controller.SetTag(kGameControllerTag);
    LevelManager& race = controller.AddComponent<LevelManager>();
    scene_.controller = controller;
    scene_.race = race;
    race.StartTime = startTime_;
    race.Barirrer = Child(world_, controller, "Barrier", false);
    race.Loading = Child(world_, controller, "Loading", true);
    race.dontGO = Child(world_, controller, "dontGO", false);
    BuildDialogs(world_.CreateObject("Canvas"), race);
    BuildSounds(race);
    BuildCars(race);
    BuildLevels(race);
    if (withTutorial_) BuildTutorial();
}

// Only the timer starts visible. Each Text sits on the same object as its panel, so switching the
// panel off hides its label too.
void RaceFixture::BuildDialogs(SceneObject& canvas, LevelManager& race) {
    Game_Dialogues& ui = race.Game_Elements;
    ui.LevelComplete = Child(world_, canvas, "LevelComplete", false);
    ui.FinalComplete = Child(world_, canvas, "FinalComplete", false);
    ui.LevelFailed = Child(world_, canvas, "LevelFailed", false);
    ui.GameExit = Child(world_, canvas, "GameExit", false);
    ui.LoadingScreen = Child(world_, canvas, "LoadingScreen", false);
    SceneObject& briefing = Child(world_, canvas, "Instruction_Panel", false);
    ui.Instruction_Panel = briefing;
    ui.InstructionText = briefing.AddComponent<Text>();
    SceneObject& timer = Child(world_, canvas, "Timer", true);
    ui.Timer = timer;
    ui.Timer_txt = timer.AddComponent<Text>();
    SceneObject& countdown = Child(world_, canvas, "StartTimer", false);
    ui.StartTimer_Obj = countdown;
    ui.Start_Timer_txt = countdown.AddComponent<Text>();
}

void RaceFixture::BuildSounds(LevelManager& race) {
    SceneObject& sounds = world_.CreateObject("Sounds");
    SFX_Objects& sfx = race.SFX_Elements;
    sfx.Background_SFX = Child(world_, sounds, "Music", true);
    AudioSource& fx = Child(world_, sounds, "FX", true).AddComponent<AudioSource>();
    // The source should sound only when the race plays something through it, which keeps the clip
    // log to deliberate plays.
    fx.SetPlayOnAwake(false);
    sfx.FXAudioSource = fx;
    sfx.LevelCompleteSFX = Clip("LevelComplete");
    sfx.LevelFailedSFX = Clip("LevelFailed");
    sfx.CoundDownSFX = Child(world_, sounds, "Tick", false);
}

// Each car goes into the LevelManager's list and the fixture's list at the same index, so a test
// can look up a car's MessageLog by the index the race uses.
void RaceFixture::BuildCars(LevelManager& race) {
    for (int i = 0; i < 4; ++i) {
        SceneObject& car = world_.CreateObject("Player" + std::to_string(i));
        car.AddComponent<MessageLog>();
        race.Player_cars.emplace_back(car);
        scene_.playerCars.emplace_back(car);
    }
    for (int i = 0; i < 2; ++i) {
        SceneObject& car = world_.CreateObject("Enemy" + std::to_string(i));
        car.SetTag("Enemy");
        car.AddComponent<MessageLog>();
        race.Ai_cars.emplace_back(car);
        scene_.aiCars.emplace_back(car);
    }
}

void RaceFixture::BuildLevels(LevelManager& race) {
    race.LevelTime = 999.0f;  // replaced by the level's own time at scene start
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        SceneObject& track = world_.CreateObject("Level" + number);
        track.SetActive(false);
        // Names and briefings count from 1 but the lists from 0: level 2 is Levels[1] and
        // levelObjects[1], with the text "Briefing of level 2".
        race.Levels.push_back({track, kLevels[i].timed, kLevels[i].seconds, "Briefing of level " + number});
        scene_.levelObjects.emplace_back(track);
    }
}

void RaceFixture::BuildTutorial() {
    SceneObject& root = world_.CreateObject("Tutorial");
    GameTutorial& tutorial = root.AddComponent<GameTutorial>();
    scene_.tutorial = tutorial;
    SceneObject& panel = Child(world_, root, "MsgPanel", false);
    tutorial.MsgPanel = panel;
    scene_.msgPanel = panel;
    // Message1 lands at index 0 of both lists, and all three start hidden, so a visible one was
    // switched on by the code under test.
    for (int i = 1; i <= 3; ++i) {
        SceneObject& message = Child(world_, root, "Message" + std::to_string(i), false);
        tutorial.Instruction.emplace_back(message);
        scene_.messages.emplace_back(message);
    }
}

}  // namespace gf::test

/*
 * Builds the race scene: first the sounds, controller, dialogs and sun, then the cars, levels,
 * camera and HUD in later steps. Order matters, because each stage hands handles to the next: the
 * player cars give their targets to every level's LevelSetup, building a level records its rivals'
 * hit points, and the HUD is wired last to all of them. A shared Build record carries these
 * handles between the steps. Levels are built inactive and appended in recipe order, so a level's
 * place in the list is its number less one.
 */
#include "content/race/GameplayScene.h"

#include <array>
#include <memory>
#include <string>

#include "combat/DamageManager.h"
#include "combat/LiveProjectileReadout.h"
#include "combat/NameTag.h"
#include "combat/WeaponController.h"
#include "content/audio/RaceSoundClips.h"
#include "content/combat/CarWeapons.h"
#include "content/combat/CombatSoundClips.h"
#include "content/hud/GameplayHud.h"
#include "content/hud/MinimapBuilder.h"
#include "content/hud/HudWidgets.h"
#include "content/race/LevelRecipes.h"
#include "content/race/RaceDialogs.h"
#include "content/race/RaceTutorial.h"
#include "content/race/SteeringChoice.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackFile.h"
#include "content/vehicle/CarBuilder.h"
#include "content/vehicle/CarTuningLoader.h"
#include "core/CarRankManager.h"
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "core/GameplayOptions.h"
#include "core/RaceTags.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/render/Light.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/ui/Slider.h"
#include "race/AICarCollision.h"
#include "race/Autopilot.h"
#include "race/LevelManager.h"
#include "race/LapTimeReadout.h"
#include "race/LevelSetup.h"
#include "race/PlayerCarCollision.h"
#include "race/PositionChart.h"
#include "race/RaceRanking.h"
#include "race/ResultSummary.h"
#include "race/VehicleAiControl.h"
#include "race/track/RacingLineTracker.h"
#include "vehicle/CarSwitch.h"
#include "vehicle/DesktopControls.h"
#include "vehicle/PoliceLights.h"
#include "vehicle/VehicleCamera.h"

namespace gf {
namespace {

// The file names and the display names below run in parallel: the same index must mean the same
// car in both. Index 2 also gets police lights in BuildPlayerCar, so reordering moves them to
// another car.
constexpr std::array<const char*, gameplay::kPlayerCarCount> kPlayerCarFiles{"viper", "brute", "interceptor",
                                                                             "phantom"};
constexpr std::array<const char*, gameplay::kPlayerCarCount> kPlayerCarNames{"Viper", "Brute", "Interceptor",
                                                                             "Phantom"};
/// Each rival's driver and colours: paint, and the stripe over bonnet, roof and boot.
struct RivalLivery {
    const char* driver;
    glm::vec4 paint;
    glm::vec4 stripe;
};
const std::array<RivalLivery, 5> kRivalLiveries{{
    {"Rook", {0.20f, 0.55f, 0.25f, 1.0f}, {0.95f, 0.85f, 0.20f, 1.0f}},
    {"Vega", {0.55f, 0.20f, 0.60f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}},
    {"Blaze", {0.95f, 0.45f, 0.10f, 1.0f}, {0.10f, 0.10f, 0.12f, 1.0f}},
    {"Kestrel", {0.15f, 0.60f, 0.70f, 1.0f}, {0.95f, 0.30f, 0.25f, 1.0f}},
    {"Nomad", {0.25f, 0.25f, 0.28f, 1.0f}, {0.90f, 0.55f, 0.10f, 1.0f}},
}};

const RivalLivery& LiveryOf(int rival) {
    // Liveries repeat after the fifth rival: rival 7 gets 7 % 5 = 2, Blaze, the same driver name
    // and colours as rival 2.
    return kRivalLiveries[static_cast<std::size_t>(rival) % kRivalLiveries.size()];
}

const glm::vec4 kPlayerDot{1.0f, 0.85f, 0.15f, 1.0f};

// Reaches the parts that exist at the call. Objects added to the car afterwards, such as the light
// bar, are not touched by it.
void SetLayerRecursive(SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.GetTransform().Children()) SetLayerRecursive(child->Object(), layer);
}

// Without an audio system this gives null, and the scene is still built, its sources having no
// clip.
AudioClipPtr Clip(World& world, const char* name) {
    auto* audio = world.GetService<AudioSystem>();
    return audio ? audio->Clips().Find(name) : nullptr;
}

AudioSource& AddLoop(World& world, SceneObject& parent, const char* name, const char* clip, float volume) {
    // Each loop has an object of its own, so it can be handed over and switched off apart from the
    // controller, as the countdown tick is.
    auto& source = world.CreateObject(name, &parent).AddComponent<AudioSource>(Clip(world, clip));
    source.SetLoop(true);
    source.SetVolume(volume);
    return source;
}

LevelManager& BuildController(World& world) {
    SceneObject& object = world.CreateObject(gameplay::kController);
    object.SetTag("GameController");
    auto& controller = object.AddComponent<LevelManager>();
    object.AddComponent<LiveProjectileReadout>();
    controller.StartTime = 20.0f;
    SFX_Objects& sfx = controller.SFX_Elements;
    sfx.Background_SFX = Ref<SceneObject>(AddLoop(world, object, "Race music", race_clips::kMusic, 0.35f).Object());
    auto& fx = world.CreateObject("Effects", &object).AddComponent<AudioSource>();
    // No clip is set on this source, so it must not start by itself; the complete and failed clips
    // are stored beside it.
    fx.SetPlayOnAwake(false);
    sfx.FXAudioSource = Ref<AudioSource>(fx);
    sfx.LevelCompleteSFX = Clip(world, race_clips::kLevelComplete);
    sfx.LevelFailedSFX = Clip(world, race_clips::kLevelFailed);
    SceneObject& tick = AddLoop(world, object, "Countdown tick", race_clips::kCountdownTick, 0.8f).Object();
    tick.SetActive(false);
    sfx.CoundDownSFX = Ref<SceneObject>(tick);
    return controller;
}

void BuildEnvironment(World& world) {
    SceneObject& sun = world.CreateObject("Sun");
    // A directional light shines the same way everywhere, so just its rotation is set and its
    // position is left alone.
    sun.GetTransform().SetEulerAngles({48.0f, 35.0f, 0.0f});
    auto& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.color = {1.0f, 0.95f, 0.86f};
    light.intensity = 2.6f;
}

void AddPoliceLights(World& world, SceneObject& car) {
    SceneObject& bar = world.CreateObject("LightBar", &car);
    bar.GetTransform().SetLocalPosition({0.0f, 0.95f, -0.3f});
    // The siren comes first: the light bar starts it as soon as both are created.
    auto& siren = bar.AddComponent<AudioSource>(Clip(world, race_clips::kSiren));
    siren.SetLoop(true);
    siren.SetSpatialBlend(1.0f);
    // Looping but muted, in keeping with activeLight being false: the siren can run without being
    // heard until it is unmuted.
    siren.SetMute(true);
    auto& lights = bar.AddComponent<PoliceLights>();
    lights.activeLight = false;
    for (int i = 0; i < 2; ++i) {
        // The first pass puts Red and Blue together at −0.45, the second Red2 and Blue2 at 0.45,
        // so either side can show both colours.
        const float x = i == 0 ? -0.45f : 0.45f;
        auto addLamp = [&](const char* name, glm::vec3 color, std::vector<Ref<Light>>& into) {
            SceneObject& lamp = world.CreateObject(name, &bar);
            lamp.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
            auto& light = lamp.AddComponent<Light>();
            light.color = color;
            light.intensity = 6.0f;
            light.range = 12.0f;
            light.SetEnabled(false);
            into.emplace_back(light);
        };
        addLamp(i == 0 ? "Red" : "Red2", {1.0f, 0.05f, 0.05f}, lights.RedLights);
        addLamp(i == 0 ? "Blue" : "Blue2", {0.1f, 0.2f, 1.0f}, lights.BlueLights);
    }
    lights.policeAudioSource = Ref<AudioSource>(siren);
    if (AudioClipPtr clip = Clip(world, race_clips::kSiren)) lights.policeAudioClips.push_back(clip);
}

/// A target object that a racing-line tracker keeps ahead of `car`.
RacingLineTracker& AddTarget(World& world, SceneObject& car, SceneObject* parent, float topSpeed) {
    // The target is not a child of the car, because it has to run ahead on its own. A rival's sits
    // under its level and is inactive with it; a player's has no parent, since the player cars are
    // shared by all levels. The tracker's line is not set here: BuildRival sets it for rivals, and
    // the players' trackers are passed to LevelSetup.
    SceneObject& target = world.CreateObject(car.Name() + " target", parent);
    auto& tracker = target.AddComponent<RacingLineTracker>();
    tracker.car = Ref<SceneObject>(car);
    tracker.topSpeed = topSpeed;
    return tracker;
}

// Handles from one built player car for the later steps: the target goes to each LevelSetup,
// weapons and damage to the HUD, the car to the controller, camera and minimap.
struct PlayerCar {
    Ref<SceneObject> car;
    Ref<RacingLineTracker> target;
    Ref<WeaponController> weapons;
    Ref<DamageManager> damage;
};

/// A rival's hit points, for its health bar on the HUD.
struct RivalDamage {
    int level;
    Ref<DamageManager> damage;
    glm::vec4 paint;
};

// Builds one car the player can race, with ranking, collision progress, weapons, damage and
// autopilot. The index is not checked and must lie between 0 and kPlayerCarCount − 1.
PlayerCar BuildPlayerCar(World& world, int index, LevelManager& controller, const RaceDialogs& dialogs) {
    const CarTuning tuning = LoadNamedCar(kPlayerCarFiles[static_cast<std::size_t>(index)]).tuning;
    CarSpawn spawn;
    spawn.name = kPlayerCarNames[static_cast<std::size_t>(index)];
    spawn.tag = race_tags::kPlayer;
    spawn.controlMode = ControlMode::touch;
    SceneObject& car = BuildCar(world, tuning, spawn);
    SetLayerRecursive(car, layers::kPlayerCar);

    auto& record = car.AddComponent<Car_Rank_Manager>();
    record.Player_Car = Ref<SceneObject>(car);
    car.AddComponent<RaceRanking>();
    auto& progress = car.AddComponent<Player_CarCollision>();
    progress.rank_manager = Ref<Car_Rank_Manager>(record);
    progress.Level_Manager = Ref<SceneObject>(controller.Object());
    progress.Wrongway = dialogs.wrongWay;
    if (index == 2) AddPoliceLights(world, car);

    const WeaponLoadout loadout = LoadNamedLoadout(kPlayerLoadout).loadout;
    // Arming comes before damage, because both the collision component and AddCarDamage need the
    // weapon mount it returns.
    const CarArmament armament = ArmCar(world, car, loadout, false, nullptr);
    progress.weapons = armament.mount;
    DamageManager& damage = AddCarDamage(world, car, loadout, false, armament.mount, nullptr);

    RacingLineTracker& target = AddTarget(world, car, nullptr, tuning.setting.LimitForwardSpeed);
    auto& autopilot = car.AddComponent<Autopilot>();
    autopilot.target = Ref<SceneObject>(target.Object());
    // The autopilot is added to every player car but enabled just when the run's options ask for
    // it; its target is set either way, so it can be enabled later.
    autopilot.SetEnabled(GameplayOptions::Of(world.Context()).autopilot);
    return {Ref<SceneObject>(car), Ref<RacingLineTracker>(target),
            Ref<WeaponController>(car.GetComponent<WeaponController>()), Ref<DamageManager>(damage)};
}

SceneObject& BuildRival(World& world, const BuiltTrack& track, const LevelRecipe& recipe, int slot, int number,
                        SceneObject& level, const WeaponLoadout& loadout) {
    CarTuning tuning = LoadNamedCar(recipe.rivalCar).tuning;
    // Pace scales power and top speed together: at 0.9 a limit of 200 becomes 180. It must happen
    // before BuildCar and AddTarget, so that the car and its target both go by the scaled limit.
    tuning.setting.carPower *= recipe.rivalPace;
    tuning.setting.LimitForwardSpeed *= recipe.rivalPace;
    const RivalLivery& livery = LiveryOf(number);
    tuning.paint = livery.paint;
    tuning.shape.stripe = livery.stripe;
    float lateral = 0.0f;
    const TrackFrame frame = track.layout->GridSlot(slot, &lateral);
    CarSpawn spawn;
    spawn.name = "Rival " + std::to_string(number + 1);
    spawn.tag = race_tags::kEnemy;
    spawn.controlMode = ControlMode::Ai_;
    // GridSlot gives the sideways offset apart from the frame, so it is applied along the frame's
    // right vector; the spawn point is 0.6 above the frame.
    spawn.position = frame.position + frame.right * lateral + glm::vec3(0, 0.6f, 0);
    spawn.rotation = LookRotation(frame.forward);
    spawn.parent = &level;
    SceneObject& car = BuildCar(world, tuning, spawn);
    SetLayerRecursive(car, layers::kAiCar);
    // The same condition adds the NameTagLayer in BuildLevel; change the two together, or there
    // are tags without a layer.
    if (GameManager::Instance(world.Context()).Game_Mode == game_modes::kCombat) {
        auto& tag = car.AddComponent<NameTag>();
        tag.text = livery.driver;
        // Three quarters of the way to white keeps just a hint of the paint: Rook's red of 0.20
        // becomes 0.20 × 0.25 + 0.75 = 0.80.
        tag.color = glm::mix(livery.paint, glm::vec4(1.0f), 0.75f);
    }

    RacingLineTracker& target = AddTarget(world, car, &level, tuning.setting.LimitForwardSpeed);
    target.line = track.racingLine;
    auto& driver = car.AddComponent<VehiclAIControl>();
    driver.m_Target = Ref<SceneObject>(target.Object());
    driver.m_Driving = true;
    auto& progress = car.AddComponent<AI_CarCollision>();
    progress.CheckPoint_array = track.markers.checkpoints;
    progress.Total_Lap = recipe.laps;
    // No Level_Manager: only the player's own start-line crossing closes the track barrier
    // behind it. A rival crossing the start line could close it just in front of a player who
    // has crossed the finish line but not yet the barrier, shutting the player in for good.
    progress.CAR = Ref<SceneObject>(car);

    // The rivals share out their weapons: rival k fires weapon k mod the loadout's count.
    const int weapon = loadout.launchers.empty() ? 0 : number % static_cast<int>(loadout.launchers.size());
    // With 3 launchers, rival 4 fires weapon 1. An empty loadout takes 0, since a remainder by
    // zero is undefined.
    const CarArmament armament = ArmCar(world, car, loadout, true, nullptr, weapon);
    progress.weapon_ctrl = armament.controllerObject;
    AddCarDamage(world, car, loadout, true, armament.controllerObject, nullptr);
    return car;
}

// Builds one level and appends it to controller.Levels, its cars to Ai_cars and their damage
// handles to rivals. Levels must be built in index order, because WireRaceHud finds the raced one
// at Levels[CurrentLevel − 1].
void BuildLevel(World& world, int index, LevelManager& controller, const std::vector<PlayerCar>& players,
                std::vector<RivalDamage>& rivals) {
    const LevelRecipe& recipe = LevelRecipes()[static_cast<std::size_t>(index)];
    SceneObject& level = world.CreateObject("Level " + std::to_string(index + 1));
    TrackLoad load = LoadNamedTrack(recipe.track);
    if (!load.track) LogWarning(load.error + "; the fallback oval is raced instead");
    // A track that fails to load is replaced rather than skipped, so the level keeps its place in
    // the list and later ones keep their numbers.
    const TrackData data = load.track ? *load.track : FallbackTrack();
    const int slots = recipe.opponents + 1;
    BuiltTrack track = BuildTrack(world, data, slots, &level);

    // The player starts from the back of the grid, so no rival stands behind a car that may
    // still be standing at "GO"; the rivals take the places ahead.
    const int playerSlot = slots - 1;
    const WeaponLoadout loadout = LoadNamedLoadout(kRivalLoadout).loadout;
    // Counts rivals placed, not slots tried, so passing over the player's slot loses no rival:
    // with 3 opponents and the player in slot 3, rivals 0 to 2 take slots 0 to 2.
    for (int rival = 0, slot = 0; rival < recipe.opponents; ++slot) {
        if (slot == playerSlot) continue;
        SceneObject& car = BuildRival(world, track, recipe, slot, rival, level, loadout);
        controller.Ai_cars.emplace_back(car);
        rivals.push_back({index, Ref<DamageManager>(car.GetComponent<DamageManager>()), LiveryOf(rival).paint});
        ++rival;
    }
    if (GameManager::Instance(world.Context()).Game_Mode == game_modes::kCombat) level.AddComponent<NameTagLayer>();
    auto& setup = level.AddComponent<LevelSetup>();
    // The track is moved away here, so the rivals, which read its layout, racing line and
    // checkpoints, must be built first.
    setup.track = std::move(track);
    setup.laps = recipe.laps;
    setup.playerSlot = playerSlot;
    // The player trackers are handed over because each level has a racing line of its own, while
    // the players are built once for all levels.
    for (const PlayerCar& player : players) setup.playerTargets.push_back(player.target);
    level.SetActive(false);

    Level_Data record;
    record.LevelObject = Ref<SceneObject>(level);
    record.isTimeBased = recipe.timeBased;
    record.LevelTime = recipe.seconds;
    record.Instruction = recipe.instruction;
    controller.Levels.push_back(std::move(record));
}

VehicleCamera& BuildCamera(World& world, const std::vector<PlayerCar>& players) {
    SceneObject& object = world.CreateObject(gameplay::kMainCamera);
    object.SetTag(Camera::kMainCameraTag);
    object.AddComponent<Camera>();
    object.AddComponent<AudioListener>();
    auto& camera = object.AddComponent<VehicleCamera>();
    // Shifting 1 by the layer number gives that layer's bit, so layer 3 would be 8. With the
    // default layer alone in the mask, the cars' own layers are left out.
    camera.lineOfSightMask = 1u << layers::kDefault;
    // The cars the view cycles through are the raced level's (LevelSetup fills them in).
    auto& carSwitch = object.AddComponent<CarSwitch>();
    carSwitch.MyCamera = Ref<SceneObject>(object);
    for (const PlayerCar& player : players) {
        camera.Player_Cars.push_back(player.car);
        carSwitch.Cars.push_back(player.car);
    }
    object.AddComponent<DesktopControls>();
    return camera;
}

Slider& AddHealthBar(World& world, SceneObject& parent, std::string name, const WidgetPlace& place, float hp) {
    auto& bar = AddWidgetObject(world, parent, std::move(name), place).AddComponent<Slider>();
    bar.SetRange(0.0f, hp);
    return bar;
}

/// Hands the HUD's fire button and health bars to the cars: the fire button hides in
/// automatic fire; the player's bar is shared by the four cars (one races); each level's
/// rivals get small bars in their own panel, shown for the level being raced.
void WireHud(World& world, SceneObject& canvas, const std::vector<PlayerCar>& players,
             const std::vector<RivalDamage>& rivals) {
    // Paths below the canvas: the scene is still being built, which World::FindPath skips.
    const auto below = [&canvas](std::string_view path) { return canvas.FindChild(path.substr(path.find('/') + 1)); };
    const Ref<SceneObject> fire(below(hud::kFire));
    SceneObject* health = below(hud::kHealth);
    for (const PlayerCar& player : players) {
        if (WeaponController* weapons = player.weapons.Get()) weapons->shootbutton = fire;
        if (DamageManager* damage = player.damage.Get(); damage && health) {
            damage->HealthBar = Ref<Slider>(health->GetComponent<Slider>());
        }
    }
    SceneObject* panel = below(hud::kRivals);
    // The player's wiring above is already done, so a HUD without a rivals panel just has no rival
    // bars.
    if (!panel) return;
    const int raced = GameManager::Instance(world.Context()).CurrentLevel - 1;  // CurrentLevel counts from 1
    std::vector<int> perLevel(LevelRecipes().size(), 0);
    for (const RivalDamage& rival : rivals) {
        DamageManager* damage = rival.damage.Get();
        if (!damage) continue;
        const std::string levelName = "Level " + std::to_string(rival.level + 1);
        SceneObject* levelPanel = panel->FindChild(levelName);
        // The first rival of a level creates that level's panel and later ones find it by name.
        // Other levels' panels are built too, but the raced level's alone is active.
        if (!levelPanel) {
            levelPanel = &AddWidgetObject(world, *panel, levelName, {{0, 1}, {0, 1}, {0, 0}, {200, 120}});
            levelPanel->SetActive(rival.level == raced);
        }
        const int row = perLevel[static_cast<std::size_t>(rival.level)]++;
        // Rows go down by 18 with bars 12 high, a gap of 6: the third bar, row 2, sits at −36.
        const WidgetPlace place{{0, 1}, {0, 1}, {0, -18.0f * static_cast<float>(row)}, {160, 12}};
        damage->HealthBar = AddHealthBar(world, *levelPanel, damage->Object().Name(), place, damage->HP);
    }
}

/// The raced level's minimap with a dot per car, and the lap clock beside the lap counter.
void WireRaceHud(World& world, SceneObject& canvas, LevelManager& controller, const std::vector<PlayerCar>& players,
                 const std::vector<RivalDamage>& rivals) {
    // Drops the canvas's own name, as the search starts inside it: "HUD/Panel/Fire" would become
    // "Panel/Fire". A path without a slash is kept whole, since npos + 1 wraps to 0.
    const auto below = [&canvas](std::string_view path) { return canvas.FindChild(path.substr(path.find('/') + 1)); };
    auto& clock = canvas.AddComponent<LapTimeReadout>();
    // ResultSummary must already be on the controller; BuildGameplayScene adds it before the
    // steps.
    clock.summary = Ref<ResultSummary>(controller.Object().GetComponent<ResultSummary>());
    if (SceneObject* lap = below(hud::kLapTime)) clock.lapTime = Ref<Text>(lap->GetComponent<Text>());
    if (SceneObject* best = below(hud::kBestLap)) clock.bestLap = Ref<Text>(best->GetComponent<Text>());

    const int raced = GameManager::Instance(world.Context()).CurrentLevel - 1;
    // A level number outside the list leaves the lap clock wired and skips the minimap.
    if (raced < 0 || raced >= static_cast<int>(controller.Levels.size())) return;
    const SceneObject* level = controller.Levels[static_cast<std::size_t>(raced)].LevelObject.Get();
    const LevelSetup* setup = level ? level->GetComponent<LevelSetup>() : nullptr;
    if (!setup || !setup->track.layout) return;
    std::vector<MinimapCar> cars;
    for (const RivalDamage& rival : rivals) {
        if (rival.level != raced) continue;
        if (const DamageManager* damage = rival.damage.Get()) cars.push_back({Ref<SceneObject>(damage->Object()), rival.paint});
    }
    for (const PlayerCar& player : players) cars.push_back({player.car, kPlayerDot, true});
    BuildMinimap(world, canvas, *setup->track.layout, cars);
}

}  // namespace

const char* gameplay::PlayerCarName(int index) {
    // An index out of range gives an empty string instead of reading past the table.
    return index >= 0 && index < kPlayerCarCount ? kPlayerCarNames[static_cast<std::size_t>(index)] : "";
}

const char* gameplay::PlayerCarFile(int index) {
    return index >= 0 && index < kPlayerCarCount ? kPlayerCarFiles[static_cast<std::size_t>(index)] : "";
}

void BuildGameplayScene(SceneLoadContext& context) {
    World& world = context.GetWorld();
    // Clips are registered before BuildController, which looks them up by name at once.
    if (auto* audio = world.GetService<AudioSystem>()) {
        AddRaceSoundClips(audio->Clips());
        AddCombatSoundClips(audio->Clips());
    }
    // The controller comes first, so its scene start runs before any car's.
    LevelManager& controller = BuildController(world);
    const RaceDialogs dialogs = BuildRaceDialogs(world, controller);
    controller.Game_Elements = dialogs.dialogues;
    controller.Loading = dialogs.openingCover;
    // Made here rather than in a step, because the charts below and the lap clock refer to it.
    auto& summary = controller.Object().AddComponent<ResultSummary>();
    summary.labels = dialogs.resultSummaries;
    for (const Ref<SceneObject>& plot : dialogs.positionCharts) {
        if (SceneObject* area = plot.Get()) {
            auto& chart = area->AddComponent<PositionChart>();
            chart.summary = Ref<ResultSummary>(summary);
            chart.plot = plot;
        }
    }

    BuildEnvironment(world);

    // The rest in steps, so a load in the background (behind the level map's loading bar)
    // spreads the cars and each level's track over frames.
    struct Build {
        Ref<LevelManager> controller;
        RaceDialogs dialogs;
        std::vector<PlayerCar> players;
        std::vector<RivalDamage> rivals;
    };
    // Steps may run after this function has returned, so they share this record by pointer instead
    // of its locals; the last closure to go frees it. The world is held by reference and must
    // outlive the steps.
    auto build = std::make_shared<Build>(Build{Ref<LevelManager>(controller), dialogs, {}, {}});
    context.AddStep([&world, build] {
        LevelManager& race = *build->controller;
        for (int i = 0; i < gameplay::kPlayerCarCount; ++i) {
            build->players.push_back(BuildPlayerCar(world, i, race, build->dialogs));
            race.Player_cars.push_back(build->players.back().car);
        }
    });
    // One step per level, added after the players' step because BuildLevel reads their targets.
    // The index is captured by value, as the loop variable is gone when the step runs.
    for (int i = 0; i < static_cast<int>(LevelRecipes().size()); ++i) {
        context.AddStep(
            [&world, build, i] { BuildLevel(world, i, *build->controller, build->players, build->rivals); });
    }
    context.AddStep([&world, build] {
        // Camera first, since the steering choice and the HUD bind to it; the HUD next, since the
        // wiring looks up its widgets. By now all levels are in the controller, which the minimap
        // needs.
        VehicleCamera& camera = BuildCamera(world, build->players);
        if (SceneObject* pausePanel = build->dialogs.pausePanel.Get()) AddSteeringChoice(world, *pausePanel, camera);
        SceneObject& hudCanvas = BuildGameplayHud(world, camera);
        WireHud(world, hudCanvas, build->players, build->rivals);
        WireRaceHud(world, hudCanvas, *build->controller, build->players, build->rivals);
        if (WantsRaceTutorial(world)) BuildRaceTutorial(world, hudCanvas, *build->controller);
    });
}

}  // namespace gf

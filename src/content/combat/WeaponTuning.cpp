/*
 * Turns a loadout file into the hit points and launcher list a car is armed from. LoadNamedLoadout
 * finds and reads the file, ParseWeaponLoadout reads the fields over their defaults, and both end
 * in Finish, which logs the problems. The result carries the problems too, so a caller gets a
 * usable loadout along with what was wrong with it.
 */
#include "content/combat/WeaponTuning.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"
#include "platform/base/Log.h"

namespace gf {
namespace {

constexpr std::size_t kMaxLaunchers = 16;

void ReadKind(JsonFields& fields, ShotKind& kind) {
    // Seeded with the current kind, so a file without this field reads back as no change. Any
    // other text is reported and leaves `kind` as it was.
    std::string text = kind == ShotKind::Missile ? "missile" : kind == ShotKind::Ray ? "ray" : "bullet";
    fields.Read("kind", text);
    if (text == "bullet") {
        kind = ShotKind::Bullet;
    } else if (text == "missile") {
        kind = ShotKind::Missile;
    } else if (text == "ray") {
        kind = ShotKind::Ray;
    } else {
        fields.Problem("kind", "must be \"bullet\", \"missile\" or \"ray\"");
    }
}

LauncherTuning ReadLauncher(JsonFields& fields) {
    LauncherTuning launcher;
    fields.Read("name", launcher.name);
    ReadKind(fields, launcher.kind);
    fields.Read("fireRate", launcher.fireRate, {0.0, 60.0});
    fields.Read("spread", launcher.spread, {0.0, 90.0});
    fields.Read("ammo", launcher.ammo, {1.0, 100000.0});
    // The third value, `true`, shuts out the lower limit itself: a reload time of 0 is refused
    // here, while a fire rate of 0 is accepted above.
    fields.Read("reloadTime", launcher.reloadTime, {0.0, 600.0, true});
    fields.Read("numBullet", launcher.numBullet, {1.0, 20.0});
    fields.Read("infinityAmmo", launcher.infinityAmmo);
    fields.Read("damage", launcher.damage, {1.0, 100000.0});
    fields.Read("lifetime", launcher.lifetime, {0.0, 30.0, true});
    fields.Read("speed", launcher.speed, {0.0, 100000.0});
    fields.Read("speedMax", launcher.speedMax, {0.0, 100000.0});
    fields.Read("speedMult", launcher.speedMult, {0.0, 100000.0});
    fields.Read("explosionRadius", launcher.explosionRadius, {0.0, 500.0, true});
    fields.Read("explosionForce", launcher.explosionForce, {0.0, 1e8});
    fields.Read("range", launcher.range, {0.0, 5000.0, true});
    fields.Read("seeker", launcher.seeker);
    fields.Read("distanceLock", launcher.distanceLock, {0.0, 5000.0, true});
    fields.Read("timeToLock", launcher.timeToLock, {0.0, 60.0});
    fields.Read("aimDirection", launcher.aimDirection, {-1.0, 1.0});
    fields.Read("barrels", launcher.barrels, {1.0, 16.0});
    // Accepts a larger count without reporting it: a file that says 5 gets 2, the number of side
    // positions AddLauncher has.
    launcher.barrels = std::min(launcher.barrels, 2);
    fields.ReportUnknown();
    return launcher;
}

WeaponLoadoutLoad Finish(WeaponLoadoutLoad load) {
    for (const std::string& problem : load.problems) LogWarning(problem);
    return load;
}

}  // namespace

// Gives 0 for a loadout without launchers.
float WeaponLoadout::LongestLifetime() const {
    float longest = 0.0f;
    for (const LauncherTuning& launcher : launchers) longest = std::max(longest, launcher.lifetime);
    return longest;
}

WeaponLoadoutLoad ParseWeaponLoadout(std::string_view text, const std::string& sourceName) {
    WeaponLoadoutLoad load;
    ContentProblems problems(sourceName, text);
    nlohmann::json document;
    if (ParseContentObject(text, problems, "; the car goes unarmed", document)) {
        JsonFields root(document, "", problems);
        root.Read("hp", load.loadout.hp, {0.0, 1e6, true});
        root.Objects("launchers", kMaxLaunchers,
                     [&](JsonFields& fields) { load.loadout.launchers.push_back(ReadLauncher(fields)); });
        root.ReportUnknown();
    }
    // Copied only after all reading is done, because the readers above add to `problems` as they
    // go. If parsing fails, the loadout keeps its 100 hit points and empty launcher list.
    load.problems = problems.List();
    return Finish(std::move(load));
}

WeaponLoadoutLoad LoadNamedLoadout(std::string_view name) {
    const std::filesystem::path file = ContentPath("weapons", name);
    const auto text = ReadContentFile(file);
    if (!text) {
        WeaponLoadoutLoad load;
        load.problems.push_back(file.string() + ":1: cannot be read; the car goes unarmed");
        return Finish(std::move(load));
    }
    return ParseWeaponLoadout(*text, file.string());
}

}  // namespace gf

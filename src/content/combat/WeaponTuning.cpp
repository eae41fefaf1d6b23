#include "content/combat/WeaponTuning.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"
#include "platform/base/Log.h"

namespace gf {
namespace {

bool Positive(float v) { return v > 0.0f; }
bool NotNegative(float v) { return v >= 0.0f; }
bool WholeAtLeastOne(float v) { return v >= 1.0f && std::floor(v) == v; }

void ReadInt(JsonFields& fields, const char* key, int& out) {
    float value = static_cast<float>(out);
    fields.Read(key, value, WholeAtLeastOne, "a whole number of at least 1");
    out = static_cast<int>(value);
}

void ReadKind(JsonFields& fields, ShotKind& kind) {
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
    fields.Read("fireRate", launcher.fireRate, NotNegative, "zero or more");
    fields.Read("spread", launcher.spread, NotNegative, "zero or more");
    ReadInt(fields, "ammo", launcher.ammo);
    fields.Read("reloadTime", launcher.reloadTime, Positive, "positive");
    ReadInt(fields, "numBullet", launcher.numBullet);
    fields.Read("infinityAmmo", launcher.infinityAmmo);
    ReadInt(fields, "damage", launcher.damage);
    fields.Read("lifetime", launcher.lifetime, Positive, "positive");
    fields.Read("speed", launcher.speed, NotNegative, "zero or more");
    fields.Read("speedMax", launcher.speedMax, NotNegative, "zero or more");
    fields.Read("speedMult", launcher.speedMult, NotNegative, "zero or more");
    fields.Read("explosionRadius", launcher.explosionRadius, Positive, "positive");
    fields.Read("explosionForce", launcher.explosionForce, NotNegative, "zero or more");
    fields.Read("range", launcher.range, Positive, "positive");
    fields.Read("seeker", launcher.seeker);
    fields.Read("distanceLock", launcher.distanceLock, Positive, "positive");
    fields.Read("timeToLock", launcher.timeToLock, NotNegative, "zero or more");
    fields.Read("aimDirection", launcher.aimDirection, [](float v) { return v >= -1.0f && v <= 1.0f; },
                "between -1 and 1");
    ReadInt(fields, "barrels", launcher.barrels);
    launcher.barrels = std::min(launcher.barrels, 2);
    fields.ReportUnknown();
    return launcher;
}

WeaponLoadoutLoad Finish(WeaponLoadoutLoad load) {
    for (const std::string& problem : load.problems) LogWarning(problem);
    return load;
}

}  // namespace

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
        root.Read("hp", load.loadout.hp, Positive, "positive");
        root.Objects("launchers", [&](JsonFields& fields) { load.loadout.launchers.push_back(ReadLauncher(fields)); });
        root.ReportUnknown();
    }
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

#include "content/track/TrackFile.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"

namespace gf {
namespace {

bool Fraction(float v) { return v >= 0.0f && v <= 1.0f; }

void ReadSide(JsonFields& fields, TrackSide& side) {
    std::string text;
    fields.Read("side", text);
    if (text.empty()) return;
    if (text == "left") {
        side = TrackSide::Left;
    } else if (text == "right") {
        side = TrackSide::Right;
    } else if (text == "both") {
        side = TrackSide::Both;
    } else {
        fields.Problem("side", "must be \"left\", \"right\" or \"both\"");
    }
}

void ReadSurface(JsonFields& fields, std::vector<TrackSurface>& out) {
    TrackSurface surface;
    fields.Read("from", surface.from, Fraction, "a fraction of the lap, 0 to 1");
    fields.Read("to", surface.to, Fraction, "a fraction of the lap, 0 to 1");
    ReadSide(fields, surface.side);
    fields.Read("tag", surface.tag);
    fields.Read("width", surface.width, [](float v) { return v > 0.0f && v <= 40.0f; }, "between 0 and 40 metres");
    if (surface.tag.empty()) fields.Problem("tag", "must not be empty");
    out.push_back(std::move(surface));
}

void ReadProp(JsonFields& fields, std::vector<TrackProp>& out) {
    TrackProp prop;
    fields.Read("kind", prop.kind);
    fields.Read("at", prop.at, Fraction, "a fraction of the lap, 0 to 1");
    ReadSide(fields, prop.side);
    fields.Read("offset", prop.offset, [](float v) { return v >= 0.0f && v <= 200.0f; }, "0 to 200 metres");
    fields.Read("size", prop.size, [](float v) { return v > 0.0f && v <= 20.0f; }, "between 0 and 20");
    static const std::vector<std::string> kinds = {"tree", "cone", "tyres", "building", "grandstand"};
    if (std::find(kinds.begin(), kinds.end(), prop.kind) == kinds.end()) {
        fields.Problem("kind", "\"" + prop.kind + "\" is not a prop (tree, cone, tyres, building, grandstand)");
    }
    out.push_back(std::move(prop));
}

void ReadTrack(JsonFields& root, TrackData& track) {
    root.Read("name", track.name);
    float laps = static_cast<float>(track.laps);
    root.Read("laps", laps, [](float v) { return v >= 1.0f && v <= 99.0f && v == std::floor(v); },
              "a whole number of laps, 1 to 99");
    track.laps = static_cast<int>(laps);
    root.Read("points", track.points, 4);
    if (track.points.empty()) root.Problem("points", "a track needs its centreline \"points\"");
    root.Read("width", track.width, [](float v) { return v >= 6.0f && v <= 40.0f; }, "6 to 40 metres");
    root.Object("shoulders", [&](JsonFields& shoulders) {
        shoulders.Read("width", track.shoulderWidth, [](float v) { return v >= 0.0f && v <= 30.0f; },
                       "0 to 30 metres");
        shoulders.Read("tag", track.shoulderTag);
    });
    root.Objects("surfaces", [&](JsonFields& surface) { ReadSurface(surface, track.surfaces); });
    root.Object("walls", [&](JsonFields& walls) {
        walls.Read("height", track.wallHeight, [](float v) { return v >= 0.3f && v <= 10.0f; }, "0.3 to 10 metres");
        walls.Read("gap", track.wallGap, [](float v) { return v >= 0.0f && v <= 50.0f; }, "0 to 50 metres");
    });
    root.Read("finishAt", track.finishAt, [](float v) { return v >= 0.0f && v < 1.0f; }, "a fraction of the lap below 1");
    root.Object("ground", [&](JsonFields& ground) {
        ground.Read("tag", track.groundTag);
        ground.Read("color", track.groundColor);
    });
    root.Read("asphaltColor", track.asphaltColor);
    root.Objects("props", [&](JsonFields& prop) { ReadProp(prop, track.props); });
    root.ReportUnknown();
}

}  // namespace

TrackLoad ParseTrack(std::string_view text, const std::string& sourceName) {
    ContentProblems problems(sourceName, text);
    nlohmann::json document;
    TrackData track;
    if (ParseContentObject(text, problems, "", document)) {
        JsonFields root(document, "", problems);
        ReadTrack(root, track);
    }
    TrackLoad load;
    if (problems.List().empty()) {
        load.track = std::move(track);
    } else {
        load.error = problems.List().front();
    }
    return load;
}

TrackLoad LoadTrack(const std::filesystem::path& file) {
    const auto text = ReadContentFile(file);
    if (!text) return TrackLoad{std::nullopt, file.string() + ":1: cannot be read"};
    return ParseTrack(*text, file.string());
}

TrackLoad LoadNamedTrack(std::string_view name) { return LoadTrack(ContentPath("tracks", name)); }

}  // namespace gf

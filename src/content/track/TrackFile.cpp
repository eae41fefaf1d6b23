/*
 * Turns the JSON text of a track file into a TrackData or a single error message. LoadNamedTrack
 * finds the path, LoadTrack reads the file, and ParseTrack parses the text, lets ReadTrack go
 * through the root object section by section, and then looks at the shared problem list. The
 * helpers mostly note a bad value and carry on, so entries with faulty fields can land in the
 * vectors. They never reach a caller, because ParseTrack drops the whole track unless the list is
 * empty.
 */
#include "content/track/TrackFile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"

namespace gf {
namespace {

constexpr Limits kFraction{0.0, 1.0};
constexpr Limits kColor{0.0, 1.0};

// A centreline the path can be built from: no two neighbours (the last and the first too)
// closer than kMinPointSpacing, and a lap within the length limits.
void CheckCentreline(JsonFields& root, const std::vector<glm::vec3>& points) {
    // Summed in double, from points widened before the subtraction, to keep rounding small over as
    // many as 512 gaps.
    double lap = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point to the first, so the closing gap is checked and counted
        // too. The message numbers points from 1: with four points, a short closing gap is
        // reported as points 4 and 1.
        const std::size_t next = (i + 1) % points.size();
        const double gap = glm::length(glm::dvec3(points[next]) - glm::dvec3(points[i]));
        if (gap < kMinPointSpacing) {
            // Returning at the first short gap also skips the length test, whose sum is still
            // incomplete at this point.
            return root.Problem("points", "points " + std::to_string(i + 1) + " and " + std::to_string(next + 1) +
                                              " are closer than " + std::to_string(static_cast<int>(kMinPointSpacing)) +
                                              " m");
        }
        lap += gap;
    }
    if (lap < kMinLapLength || lap > kMaxLapLength) {
        root.Problem("points", "a lap through them is " + std::to_string(static_cast<long long>(lap)) +
                                   " m; it must be " + std::to_string(static_cast<int>(kMinLapLength)) + " to " +
                                   std::to_string(static_cast<int>(kMaxLapLength)) + " m");
    }
}

// "kind" must be one of `kinds`.
template <std::size_t N>
void CheckKind(JsonFields& fields, const std::string& kind, const std::array<std::string_view, N>& kinds,
               const char* what) {
    // An empty kind matches no entry, so it is refused just like a misspelt one, and the message
    // lists the accepted kinds.
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return;
    std::string known;
    for (std::string_view k : kinds) known += (known.empty() ? "" : ", ") + std::string(k);
    fields.Problem("kind", "\"" + Printable(kind) + "\" is not a " + what + " (" + known + ")");
}

// An empty text leaves side as the caller set it, so a surface or prop that does not name a side
// keeps its default. Other spellings, capitals included, are refused.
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
    fields.Read("from", surface.from, kFraction);
    fields.Read("to", surface.to, kFraction);
    ReadSide(fields, surface.side);
    fields.Read("tag", surface.tag);
    fields.Read("width", surface.width, {0.0, 40.0, true});
    if (surface.tag.empty()) fields.Problem("tag", "must not be empty");
    // The entry is added even after a problem was noted, since ParseTrack then discards the whole
    // track.
    out.push_back(std::move(surface));
}

void ReadProp(JsonFields& fields, std::vector<TrackProp>& out) {
    TrackProp prop;
    fields.Read("kind", prop.kind);
    fields.Read("at", prop.at, kFraction);
    ReadSide(fields, prop.side);
    fields.Read("offset", prop.offset, {0.0, 200.0});
    fields.Read("size", prop.size, {0.0, 20.0, true});
    fields.Read("color", prop.color, kColor);
    CheckKind(fields, prop.kind, kPropKinds, "prop");
    out.push_back(std::move(prop));
}

void ReadMover(JsonFields& fields, std::vector<TrackMover>& out) {
    TrackMover mover;
    fields.Read("kind", mover.kind);
    CheckKind(fields, mover.kind, kMoverKinds, "mover");
    fields.Read("path", mover.path, 2, kMaxMoverPoints, {-kMaxCoordinate, kMaxCoordinate});
    // BuildTrackMovers reads the first two waypoints directly, so a mover without a path must not
    // get through.
    if (mover.path.empty()) fields.Problem("path", "a mover needs its \"path\" of at least 2 points");
    fields.Read("speed", mover.speed, {0.0, 80.0, true});
    fields.Read("loop", mover.loop);
    out.push_back(std::move(mover));
}

void ReadTrack(JsonFields& root, TrackData& track) {
    root.Read("name", track.name);
    root.Read("laps", track.laps, {1.0, 99.0});
    root.Read("points", track.points, 4, kMaxPoints, {-kMaxCoordinate, kMaxCoordinate});
    if (track.points.empty()) {
        root.Problem("points", "a track needs its centreline \"points\"");
    } else {
        // Runs only when there are points; with none the lap would be 0 m and add a second message
        // for the same cause.
        CheckCentreline(root, track.points);
    }
    root.Read("width", track.width, {6.0, 40.0});
    root.Object("shoulders", [&](JsonFields& shoulders) {
        shoulders.Read("width", track.shoulderWidth, {0.0, 30.0});
        shoulders.Read("tag", track.shoulderTag);
    });
    root.Objects("surfaces", kMaxSurfaces, [&](JsonFields& surface) { ReadSurface(surface, track.surfaces); });
    root.Object("walls", [&](JsonFields& walls) {
        walls.Read("height", track.wallHeight, {0.3, 10.0});
        walls.Read("gap", track.wallGap, {0.0, 50.0});
        walls.Read("color", track.wallColor, kColor);
    });
    root.Objects("bridges", kMaxSurfaces, [&](JsonFields& bridge) {
        TrackStretch stretch;
        bridge.Read("from", stretch.from, kFraction);
        bridge.Read("to", stretch.to, kFraction);
        track.bridges.push_back(stretch);
    });
    // The lap is closed, so 1.0 would be the same place as 0.0; the range stops just short of it.
    root.Read("finishAt", track.finishAt, {0.0, 0.999});
    root.Object("ground", [&](JsonFields& ground) {
        ground.Read("tag", track.groundTag);
        ground.Read("color", track.groundColor, kColor);
    });
    root.Read("asphaltColor", track.asphaltColor, kColor);
    root.Objects("props", kMaxProps, [&](JsonFields& prop) { ReadProp(prop, track.props); });
    root.Objects("movers", kMaxMovers, [&](JsonFields& mover) { ReadMover(mover, track.movers); });
    root.ReportUnknown();
}

}  // namespace

// The fields are read only if the text parsed as an object, but the problem list alone decides the
// outcome. The result holds either a track and an empty error, or no track and the first problem;
// later problems are not passed on.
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

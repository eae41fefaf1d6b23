/*
 * Resolves sprite names: Find returns a registered texture, and ShapeFor builds a drawable shape
 * from words inside the name. ShapeFor lower-cases the name first, then takes outline and tint
 * from two independent lookups, so a word may affect one and not the other. Both lookups test
 * their words in a fixed order and the first hit wins, which makes that order part of the
 * behaviour. Find compares names with their case intact, unlike ShapeFor.
 */
#include "app/window/SpriteLibrary.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace gf {
namespace {

constexpr float kPi = 3.14159265f;
const glm::vec4 kDarkGlass{0.04f, 0.05f, 0.08f, 0.8f};
const glm::vec4 kDarkKey{0.08f, 0.1f, 0.15f, 0.7f};

bool HasAny(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

bool EndsWith(const std::string& name, std::string_view end) {
    // The size test must come first: the subtraction is unsigned and would wrap for a name shorter
    // than the ending.
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

SpriteShape OutlineFor(const std::string& name) {
    if (HasAny(name, {"ring", "crosshair", "dial"})) return {UiShape::Ring, 0.0f, 0.0f};
    // Must precede the pedal test, because "handbrake" contains "brake" and would otherwise become
    // a grooved plate.
    if (HasAny(name, {"handbrake"})) return {UiShape::Box, 0.0f, 0.3f};
    if (HasAny(name, {"pedal", "gas", "throttle", "brake"})) return {UiShape::Pedal, 0.0f, 0.3f};
    const bool arrow = name.find("arrow") != std::string::npos;
    // Direction words count only at the end of a name unless it also says "arrow", so "upgrade" is
    // not taken for an up arrow.
    if (arrow || EndsWith(name, "left") || EndsWith(name, "right") || EndsWith(name, "up") || EndsWith(name, "down")) {
        float turn = 0.0f;
        if (HasAny(name, {"left"}))
            turn = kPi;
        else if (HasAny(name, {"up"}))
            turn = kPi * 0.5f;
        else if (HasAny(name, {"down"}))
            turn = -kPi * 0.5f;
        // A name with "right" or with no direction keeps turn 0 and points along +x; "steer_left"
        // gets half a turn.
        return {UiShape::Arrow, turn, 0.0f};
    }
    // Fully rounded: a disc in a square, a bar with round ends (a needle) in a long rectangle.
    if (HasAny(name, {"circle", "round", "dot", "knob", "stick", "wheel", "needle", "pause", "fire"})) {
        // Radius 1 means the whole shorter half-side, so a 40 by 40 widget gets a 20 pixel radius.
        return {UiShape::Box, 0.0f, 1.0f};
    }
    if (HasAny(name, {"panel", "cover"})) return {UiShape::Box, 0.0f, 0.12f};
    return {UiShape::Box, 0.0f, 0.25f};
}

/// The first matching word decides, so "dashboard_panel" is dashboard glass, not a dialog.
glm::vec4 TintFor(const std::string& name) {
    struct Skin {
        const char* word;
        glm::vec4 tint;
    };
    static const Skin kSkins[] = {
        {"cover", glm::vec4(1.0f)},
        {"selected", {1.0f, 0.62f, 0.12f, 1.0f}},
        {"crosshair", glm::vec4(1.0f)},
        {"dashboard", {0.05f, 0.06f, 0.09f, 0.72f}},
        {"panel", {0.07f, 0.09f, 0.14f, 0.92f}},
        {"dial", {0.86f, 0.9f, 0.96f, 0.9f}},
        {"needle", {1.0f, 0.3f, 0.12f, 1.0f}},
        {"button", {0.97f, 0.56f, 0.1f, 1.0f}},
        {"fire", {0.86f, 0.16f, 0.12f, 0.85f}},
        {"boost", {0.14f, 0.48f, 0.95f, 0.85f}},
        {"handbrake", {0.16f, 0.18f, 0.22f, 0.8f}},
        {"steer", {1.0f, 1.0f, 1.0f, 0.5f}},
        {"arrow", {1.0f, 1.0f, 1.0f, 0.5f}},
        {"pedal", {0.78f, 0.8f, 0.84f, 0.8f}},
    };
    for (const Skin& skin : kSkins) {
        if (name.find(skin.word) != std::string::npos) return skin.tint;
    }
    // Only a leading "hud_" gives the dark key; the remaining names get white, which leaves the
    // widget's own colour unchanged when multiplied.
    return name.find("hud_") == 0 ? kDarkKey : glm::vec4(1.0f);
}

}  // namespace

void SpriteLibrary::Register(std::string name, TexturePtr texture) { textures_[std::move(name)] = std::move(texture); }

TexturePtr SpriteLibrary::Find(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

SpriteShape SpriteLibrary::ShapeFor(std::string_view sprite) {
    std::string name(sprite);
    // tolower needs a value in unsigned char range, so the lambda takes its argument as one; a
    // negative char would be undefined behaviour.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    SpriteShape shape = OutlineFor(name);
    shape.tint = TintFor(name);
    if (HasAny(name, {"dial"})) shape.underlay = kDarkGlass;
    return shape;
}

}  // namespace gf

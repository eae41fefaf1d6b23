#include "app/window/SpriteLibrary.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace gf {
namespace {

constexpr float kPi = 3.14159265f;

bool HasAny(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

bool EndsWith(const std::string& name, std::string_view end) {
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void SpriteLibrary::Register(std::string name, TexturePtr texture) { textures_[std::move(name)] = std::move(texture); }

TexturePtr SpriteLibrary::Find(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

SpriteShape SpriteLibrary::ShapeFor(std::string_view sprite) {
    std::string name(sprite);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (HasAny(name, {"ring", "crosshair"})) return {UiShape::Ring, 0.0f, 0.0f};
    if (HasAny(name, {"pedal", "gas", "throttle", "brake"})) return {UiShape::Pedal, 0.0f, 0.3f};
    const bool arrow = name.find("arrow") != std::string::npos;
    if (arrow || EndsWith(name, "left") || EndsWith(name, "right") || EndsWith(name, "up") || EndsWith(name, "down")) {
        float turn = 0.0f;
        if (HasAny(name, {"left"})) turn = kPi;
        else if (HasAny(name, {"up"})) turn = kPi * 0.5f;
        else if (HasAny(name, {"down"})) turn = -kPi * 0.5f;
        return {UiShape::Arrow, turn, 0.0f};
    }
    // Fully rounded: a disc in a square, a bar with round ends (a needle) in a long rectangle.
    if (HasAny(name, {"circle", "round", "dot", "knob", "stick", "wheel", "needle"})) return {UiShape::Box, 0.0f, 1.0f};
    return {UiShape::Box, 0.0f, 0.25f};
}

}  // namespace gf

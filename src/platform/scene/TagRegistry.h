#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/CreationOrderList.h"

namespace gf {

class SceneObject;

/// A tag's number in its world: every tag text is stored once and compared as a number.
using TagId = std::uint32_t;

/// The objects of each tag in creation order, kept up to date as objects are made, retagged
/// and destroyed, so finding by tag compares no text.
class TagRegistry {
public:
    /// The tag's number, registering the text on first sight.
    TagId Intern(std::string_view tag);
    /// The objects carrying the tag (holes included), or null for a tag no object ever had.
    const CreationOrderList<SceneObject>* ObjectsWith(std::string_view tag) const;

    void Add(SceneObject& object, TagId tag);
    /// Leaves a hole until Compact.
    void Remove(SceneObject& object, TagId tag);
    void Compact();

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::unordered_map<std::string, TagId, TextHash, std::equal_to<>> ids_;
    std::vector<std::unique_ptr<CreationOrderList<SceneObject>>> objects_;  // by tag id
};

}  // namespace gf

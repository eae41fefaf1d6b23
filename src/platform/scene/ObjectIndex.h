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

/// A text's number in one index: every text is stored once and then compared as a number.
using TextId = std::uint32_t;
/// A tag's number in its world (equal numbers, equal tags).
using TagId = TextId;

/// Objects filed under a text (their tag, or their name) in creation order, kept up to date as
/// objects are made, renamed or retagged and destroyed, so a find compares no text.
class ObjectIndex {
public:
    /// The lists take their memory from `recycler`.
    explicit ObjectIndex(std::shared_ptr<BlockRecycler> recycler) : recycler_(std::move(recycler)) {
        holed_.reserve(kHolesAhead);
    }

    /// The text's number, registering it on first sight.
    TextId Intern(std::string_view text);
    /// The text a number stands for; it lives as long as the index, so objects keep their
    /// name and tag as a reference to it instead of a copy of their own.
    const std::string& Text(TextId text) const { return *texts_[text]; }
    /// The objects filed under the text (holes included), or null for a text never filed.
    const CreationOrderList<SceneObject>* ObjectsWith(std::string_view text) const;

    void Add(SceneObject& object, TextId text);
    /// Leaves a hole until Compact.
    void Remove(SceneObject& object, TextId text);
    void Compact();

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::shared_ptr<BlockRecycler> recycler_;
    std::unordered_map<std::string, TextId, TextHash, std::equal_to<>> ids_;
    std::vector<std::unique_ptr<CreationOrderList<SceneObject>>> objects_;  // by tag id
    std::vector<const std::string*> texts_;                                 // by tag id, in ids_
    /// Texts whose lists have had an entry removed since the last Compact (repeats allowed),
    /// with room for a frame's worth from the start.
    static constexpr std::size_t kHolesAhead = 256;
    std::vector<TextId> holed_;
};

}  // namespace gf

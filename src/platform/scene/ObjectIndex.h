#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/BlockRecycler.h"
#include "platform/scene/CreationOrderList.h"

namespace gf {

class SceneObject;

/// A text's number in one index: every text is stored once and then compared as a number.
using TextId = std::uint32_t;
/// A tag's number in its world (equal numbers, equal tags).
using TagId = TextId;

/// Objects filed under a text (their tag, or their name) in creation order, kept up to date as
/// objects are made, renamed or retagged and destroyed, so a find compares no text. Its records
/// take their memory from a world's recycler, so the first object under a new text (a spawn's)
/// seldom reaches the heap.
class ObjectIndex {
public:
    explicit ObjectIndex(const std::shared_ptr<BlockRecycler>& recycler);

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

    using List = CreationOrderList<SceneObject>;
    /// Room for this many texts from the start.
    static constexpr std::size_t kTextsAhead = 1024;
    std::unordered_map<std::string, TextId, TextHash, std::equal_to<>,
                       RecyclingAllocator<std::pair<const std::string, TextId>>>
        ids_;
    std::deque<List, RecyclingAllocator<List>> lists_;  // by text id; a deque keeps each list in place
    std::vector<const std::string*> texts_;             // by text id, in ids_
    /// Texts whose lists have had an entry removed since the last Compact (repeats allowed),
    /// with room for a frame's worth from the start.
    static constexpr std::size_t kHolesAhead = 256;
    std::vector<TextId> holed_;
};

}  // namespace gf

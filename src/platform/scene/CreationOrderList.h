#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/BlockRecycler.h"

namespace gf {

/// Where an entry sits in creation order: its object's creation index, then the order its
/// component was attached in (0 for objects).
using CreationKey = std::pair<std::uint64_t, std::uint64_t>;

/// Pointers kept sorted by creation key. A removed entry leaves a hole (a null) until Compact,
/// which moves only the entries from the first hole on (usually a recent object's, near the
/// end); each entry carries the number of insertions before it, so a walk can leave out
/// entries that came after it started (see CreationOrderView). Made with a recycler, the list
/// takes its memory from there, so a list outgrowing its room mostly reuses a block another
/// list has outgrown.
template <class T>
class CreationOrderList {
public:
    struct Entry {
        CreationKey key;
        T* item;
        std::uint64_t stamp;
    };

    CreationOrderList() = default;
    explicit CreationOrderList(std::shared_ptr<BlockRecycler> recycler)
        : entries_(RecyclingAllocator<Entry>(std::move(recycler))) {}

    void Insert(CreationKey key, T* item) {
        const Entry entry{key, item, insertions_++};
        if (entries_.empty() || entries_.back().key < key) {
            entries_.push_back(entry);  // the usual case: the newest object
            return;
        }
        entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), key, KeyBefore), entry);
    }
    /// Leaves a hole where `item` was; false when it was not in the list.
    bool Remove(CreationKey key, const T* item) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, const CreationKey& k) { return e.key < k; });
        for (; it != entries_.end() && it->key == key; ++it) {
            if (it->item != item) continue;
            it->item = nullptr;
            // Insertions only ever move a hole to the right, so this stays at or before the first.
            firstHole_ = std::min(firstHole_, static_cast<std::size_t>(it - entries_.begin()));
            return true;
        }
        return false;
    }
    void Compact() {
        if (firstHole_ == kNoHole) return;
        const auto from = entries_.begin() + static_cast<std::ptrdiff_t>(firstHole_);
        entries_.erase(std::remove_if(from, entries_.end(), [](const Entry& e) { return e.item == nullptr; }),
                       entries_.end());
        firstHole_ = kNoHole;
    }

    std::size_t Size() const { return entries_.size(); }
    const Entry& At(std::size_t index) const { return entries_[index]; }
    /// The index of the first entry after `key`.
    std::size_t After(const CreationKey& key) const {
        return static_cast<std::size_t>(std::upper_bound(entries_.begin(), entries_.end(), key, KeyBefore) -
                                        entries_.begin());
    }
    /// Insertions so far: entries stamped from this number on came later.
    std::uint64_t Insertions() const { return insertions_; }

private:
    static bool KeyBefore(const CreationKey& key, const Entry& entry) { return key < entry.key; }

    static constexpr std::size_t kNoHole = static_cast<std::size_t>(-1);

    std::vector<Entry, RecyclingAllocator<Entry>> entries_;
    std::uint64_t insertions_ = 0;
    std::size_t firstHole_ = kNoHole;
};

}  // namespace gf

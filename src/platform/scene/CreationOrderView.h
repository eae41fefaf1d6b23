#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/scene/CreationOrderList.h"

namespace gf {

/// A walk over a registry list without copying it: the entries that were in the list when the
/// view was made and that `Keep` accepts at the moment the walk reaches them, as T*, in
/// creation order. Entries added during the walk are left out and removed ones are skipped,
/// so the loop body may create and destroy freely. Use it within a call, never keep it.
template <class T, class Item, class Keep>
class CreationOrderView {
public:
    CreationOrderView() = default;
    CreationOrderView(const CreationOrderList<Item>* list, Keep keep)
        : list_(list), before_(list ? list->Insertions() : 0), keep_(keep) {}

    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(const CreationOrderView* view) : view_(view) { Settle(); }
        T* operator*() const { return static_cast<T*>(view_->list_->At(index_).item); }
        iterator& operator++() {
            const auto& list = *view_->list_;
            // Entries inserted or compacted away before this one shift it: find it again by key.
            const bool inPlace = index_ < list.Size() && list.At(index_).key == key_;
            index_ = inPlace ? index_ + 1 : list.After(key_);
            Settle();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        /// Only the end is compared against.
        bool operator==(const iterator& other) const { return AtEnd() == other.AtEnd(); }

    private:
        bool AtEnd() const { return !view_ || !view_->list_ || index_ >= view_->list_->Size(); }
        void Settle() {
            if (!view_ || !view_->list_) return;
            const auto& list = *view_->list_;
            for (; index_ < list.Size(); ++index_) {
                const auto& entry = list.At(index_);
                if (entry.item && entry.stamp < view_->before_ && view_->keep_(*entry.item)) {
                    key_ = entry.key;
                    return;
                }
            }
        }

        const CreationOrderView* view_ = nullptr;
        std::size_t index_ = 0;
        CreationKey key_{};
    };

    iterator begin() const { return iterator(this); }
    iterator end() const { return iterator(); }
    bool empty() const { return begin() == end(); }
    T* front() const { return empty() ? nullptr : *begin(); }

private:
    const CreationOrderList<Item>* list_ = nullptr;
    std::uint64_t before_ = 0;
    Keep keep_{};
};

}  // namespace gf

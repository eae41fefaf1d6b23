#pragma once

#include <cstddef>
#include <iterator>

#include "platform/scene/CreationOrderList.h"

namespace gf {

/// A walk over a registry list without copying it: the entries that were in the list when the
/// view was made and that `Keep` accepts at the moment the walk reaches them, as T*.
/// Entries added during the walk are not visited. Use it within a call, never keep it.
template <class T, class Item, class Keep>
class CreationOrderView {
public:
    CreationOrderView() = default;
    CreationOrderView(const CreationOrderList<Item>* list, Keep keep)
        : list_(list), end_(list ? list->Size() : 0), keep_(keep) {}

    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        iterator(const CreationOrderView* view, std::size_t index) : view_(view), index_(index) { Settle(); }
        T* operator*() const { return static_cast<T*>(view_->list_->At(index_)); }
        iterator& operator++() {
            ++index_;
            Settle();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        void Settle() {
            while (index_ < view_->end_) {
                const Item* item = view_->list_->At(index_);
                if (item && view_->keep_(*item)) return;
                ++index_;
            }
        }

        const CreationOrderView* view_ = nullptr;
        std::size_t index_ = 0;
    };

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, end_); }
    bool empty() const { return begin() == end(); }
    T* front() const { return empty() ? nullptr : *begin(); }

private:
    const CreationOrderList<Item>* list_ = nullptr;
    std::size_t end_ = 0;
    Keep keep_{};
};

}  // namespace gf

#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace gf {

/// A read-only list that copies by sharing: a recipe or a launcher hands the same list (tags
/// to seek, sounds to play) to every object it makes without copying an element or reaching
/// the heap. A list is replaced whole, never edited in place.
template <class T>
class SharedList {
public:
    /// Empty.
    SharedList() = default;
    SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}
    explicit SharedList(std::vector<T> items) {
        if (!items.empty()) items_ = std::make_shared<const std::vector<T>>(std::move(items));
    }

    const T* begin() const { return items_ ? items_->data() : nullptr; }
    const T* end() const { return items_ ? items_->data() + items_->size() : nullptr; }
    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return !items_; }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        return a.items_ == b.items_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::shared_ptr<const std::vector<T>> items_;  // null when empty
};

}  // namespace gf

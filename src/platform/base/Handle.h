#pragma once

#include <memory>

#include "platform/base/BlockRecycler.h"
#include "platform/base/Log.h"

namespace gf {

/// Lifetime anchor embedded in every engine object that handles may point at.
/// The anchor's token dies with the object, so a handle can tell a live target
/// from a destroyed one without owning it. The token is made when first asked for, or ahead
/// of that in a world's recycler (Arm), which a spawned object's token then reuses.
class LifeAnchor {
public:
    LifeAnchor() = default;
    explicit LifeAnchor(const std::shared_ptr<BlockRecycler>& recycler) { Arm(recycler); }
    /// A copy is another object: it gets a token of its own.
    LifeAnchor(const LifeAnchor&) {}
    LifeAnchor& operator=(const LifeAnchor&) { return *this; }

    std::weak_ptr<const void> Token() const {
        if (!token_ && !expired_) token_ = std::make_shared<char>(0);
        return token_;
    }
    /// Makes the token in `recycler`'s memory, unless it exists or the anchor has expired.
    void Arm(const std::shared_ptr<BlockRecycler>& recycler) {
        if (!token_ && !expired_) token_ = std::allocate_shared<char>(RecyclingAllocator<char>(recycler), 0);
    }
    /// Marks the object dead ahead of its memory being released: every handle reads empty from now on.
    void Expire() {
        token_.reset();
        expired_ = true;
    }
    /// Expired already (a token not made yet is not expired).
    bool Expired() const { return expired_; }

private:
    mutable std::shared_ptr<const void> token_;
    bool expired_ = false;
};

/// A non-owning reference to an engine object (scene object, component) that reads as empty
/// once the target is destroyed. Keep these, never raw pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) token_ = target->Anchor().Token();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr when it was never set or has been destroyed.
    T* Get() const { return token_.expired() ? nullptr : target_; }
    /// Reaching through an empty handle is a programming error: test the handle first.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// True when both refer to the same live target, or both are empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* target = Get();
        if (!target) ReportMisuse("a handle to an object that no longer exists (or was never set) was dereferenced");
        return target;
    }

    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace gf

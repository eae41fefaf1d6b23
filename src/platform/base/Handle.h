#pragma once

#include <memory>

#include "platform/base/Log.h"

namespace gf {

/// Lifetime anchor embedded in every engine object that handles may point at.
/// The anchor's token dies with the object, so a handle can tell a live target
/// from a destroyed one without owning it.
class LifeAnchor {
public:
    LifeAnchor() : token_(std::make_shared<char>(0)) {}
    LifeAnchor(const LifeAnchor&) : LifeAnchor() {}
    LifeAnchor& operator=(const LifeAnchor&) { return *this; }

    std::weak_ptr<const void> Token() const { return token_; }
    /// Marks the object dead ahead of its memory being released: every handle reads empty from now on.
    void Expire() { token_.reset(); }
    bool Expired() const { return !token_; }

private:
    std::shared_ptr<const void> token_;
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

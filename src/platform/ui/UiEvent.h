#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace gf {

/// The operations a widget event is bound to (a button's click, a slider's change), called in
/// the order they were added. Scene content binds component operations here, for example
/// `button.onPress.Add([&camera] { camera.CarAccelForward(1); })`.
template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        if (!handler) return;
        // The list is copied on change, never on a call: a call walks the list as it was.
        auto changed = std::make_shared<std::vector<Handler>>(handlers_ ? *handlers_ : std::vector<Handler>{});
        changed->push_back(std::move(handler));
        handlers_ = std::move(changed);
    }
    void Clear() { handlers_.reset(); }
    std::size_t Size() const { return handlers_ ? handlers_->size() : 0; }

    /// Calls every handler. Handlers added (or cleared) while it runs count from the next call.
    void Invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Handler>> handlers = handlers_;
        if (!handlers) return;
        for (const Handler& handler : *handlers) handler(args...);
    }

private:
    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace gf

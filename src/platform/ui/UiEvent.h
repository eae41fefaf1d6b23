#pragma once

#include <cstddef>
#include <functional>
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
        if (handler) handlers_.push_back(std::move(handler));
    }
    void Clear() { handlers_.clear(); }
    std::size_t Size() const { return handlers_.size(); }

    /// Calls every handler. Handlers added while it runs wait for the next call.
    void Invoke(Args... args) const {
        const std::vector<Handler> handlers = handlers_;
        for (const Handler& handler : handlers) handler(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace gf

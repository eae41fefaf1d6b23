#include "platform/scene/ComponentKinds.h"

#include <algorithm>

namespace gf {

bool ComponentKinds::Learn(ComponentTypeId query, const Component& component, Test test) const {
    if (const ComponentTypeId needed = std::max(query, component.typeId_) + 1; needed > side_) {
        const ComponentTypeId side = std::max(needed, side_ * 2);
        std::vector<Answer> wider(std::size_t{side} * side, Answer::Unknown);
        for (ComponentTypeId row = 0; row < side_; ++row) {
            std::copy_n(answers_.begin() + row * side_, side_, wider.begin() + row * side);
        }
        answers_.swap(wider);
        side_ = side;
    }
    Answer& answer = answers_[query * side_ + component.typeId_];
    if (answer == Answer::Unknown) answer = test(component) ? Answer::Yes : Answer::No;
    return answer == Answer::Yes;
}

}  // namespace gf

/*
 * Settles whether a component's concrete class matches an asked class and keeps the verdict, so
 * `test` runs once for each pair.
 */
#include "platform/scene/ComponentKinds.h"

namespace gf {

bool ComponentKinds::Learn(ComponentTypeId query, const Component& component, Test test) const {
    // With kRoomFor at 256, ids 3 and 256 combine to 259 and go to the map.
    if ((query | component.typeId_) >= kRoomFor) {
        const auto [at, added] = beyond_.try_emplace({query, component.typeId_}, false);
        if (added) at->second = test(component);
        return at->second;
    }
    Answer& answer = answers_[query * kRoomFor + component.typeId_];
    if (answer == Answer::Unknown) answer = test(component) ? Answer::Yes : Answer::No;
    return answer == Answer::Yes;
}

}  // namespace gf

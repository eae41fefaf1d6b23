#include "platform/scene/ComponentKinds.h"

#include <atomic>

#include "platform/scene/WorldService.h"

namespace gf {

ComponentTypeId NextComponentTypeId() {
    static std::atomic<ComponentTypeId> next{0};
    return next++;
}

ServiceTypeId NextServiceTypeId() {
    static std::atomic<ServiceTypeId> next{0};
    return next++;
}

bool ComponentKinds::Learn(ComponentTypeId query, const Component& component, Test test) const {
    if (answers_.size() <= query) answers_.resize(query + 1);
    std::vector<Answer>& row = answers_[query];
    if (row.size() <= component.typeId_) row.resize(component.typeId_ + 1, Answer::Unknown);
    Answer& answer = row[component.typeId_];
    if (answer == Answer::Unknown) answer = test(component) ? Answer::Yes : Answer::No;
    return answer == Answer::Yes;
}

}  // namespace gf

#include "platform/scene/ComponentKinds.h"

namespace gf {

bool ComponentKinds::Learn(ComponentTypeId query, const Component& component, Test test) const {
    if (answers_.size() <= query) answers_.resize(query + 1);
    std::vector<Answer>& row = answers_[query];
    if (row.size() <= component.typeId_) row.resize(component.typeId_ + 1, Answer::Unknown);
    Answer& answer = row[component.typeId_];
    if (answer == Answer::Unknown) answer = test(component) ? Answer::Yes : Answer::No;
    return answer == Answer::Yes;
}

}  // namespace gf

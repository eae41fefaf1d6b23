#pragma once

#include <string>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class Car_selection_Control;
class Text;

/// Names the car the showroom shows and marks it owned or selected, after the showroom's own
/// update each frame (the showroom decides the lock mark and price tag; this only reads it).
class ShowroomCaption : public Component {
public:
    Ref<Car_selection_Control> showroom;
    std::vector<std::string> carNames;  ///< by car index
    Ref<Text> name;                     ///< the shown car's name
    Ref<SceneObject> ownedMark;         ///< shown while the shown car is owned
    Ref<Text> ownedText;                ///< "SELECTED" for the selected car, else "OWNED"

    void OnAfterUpdate() override;
};

}  // namespace gf

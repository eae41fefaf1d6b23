#pragma once

#include <functional>
#include <string>

namespace gf {

class SceneObject;

/// A named recipe that builds an object tree (a prefab). The recipe fills in the root it is
/// given: components, children, fields. `rootTag` is the tag the root gets, so code can compare
/// a tag with a template's without building it.
struct Template {
    std::string name;
    std::string rootTag = "Untagged";
    std::function<void(SceneObject& root)> build;
};

}  // namespace gf

#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace gf {

/// `adsGo`: opens a link for the button that calls it (a promoted app's store page). The
/// platform's link opener takes only https links and the store's own scheme.
class adsGo : public Component {
public:
    void SwimmingGo(const std::string& url);
};

}  // namespace gf

/*
 * Passes a link to the AppServices opener, and does nothing without that service.
 */
#include "ads/AdsGo.h"

#include "platform/app/AppServices.h"
#include "platform/scene/World.h"

namespace gf {

void adsGo::SwimmingGo(const std::string& url) {
    if (AppServices* app = GetWorld().GetService<AppServices>()) app->OpenUrl(url);
}

}  // namespace gf

/*
 * Maps each platform to a string literal, so the returned view stays valid for the whole run; a
 * value outside the enum yields "Headless".
 */
#include "platform/app/Platform.h"

namespace gf {

std::string_view PlatformName(Platform platform) {
    switch (platform) {
        case Platform::Android: return "Android";
        case Platform::IOS: return "iOS";
        case Platform::Linux: return "Linux";
        case Platform::Windows: return "Windows";
        case Platform::MacOS: return "macOS";
        case Platform::Headless: return "Headless";
    }
    return "Headless";
}

}  // namespace gf

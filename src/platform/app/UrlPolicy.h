#pragma once

#include <string_view>

namespace gf {

/// Whether the game may hand `url` to the system's link handler: https links with a host and
/// no user name, and links of the app store's own scheme (`storeScheme`, for example "market",
/// set in the game's data; none when empty), schemes in any case. Everything else is refused,
/// as are links with spaces, control or non-ASCII bytes, characters that are never valid in a
/// URL, or over 2048 bytes.
bool IsOpenableUrl(std::string_view url, std::string_view storeScheme);

/// Whether `scheme` may serve as the app store's scheme: a well-formed scheme name that is
/// none of the web, file, script or data schemes ("http", "file", "javascript", "intent", ...).
bool IsAcceptableStoreScheme(std::string_view scheme);

}  // namespace gf

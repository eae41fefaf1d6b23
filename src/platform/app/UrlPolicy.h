#pragma once

#include <string_view>

namespace gf {

/// Whether the game may hand `url` to the system's link handler: web links (http, https, with
/// a host and no user name) and app-store links (market://, itms-apps://, itms-appss://,
/// amzn://), scheme in any case. Everything else is refused, as are links with spaces,
/// control or non-ASCII bytes, characters that are never valid in a URL, or over 2048 bytes.
bool IsOpenableUrl(std::string_view url);

}  // namespace gf

/*
 * Decides by a list of allowed schemes which links may leave the game. Length and bytes are
 * checked first, then the form of the scheme, then the scheme itself, and for https also the host.
 * Schemes are compared in lower case, and the first failed step refuses the link.
 */
#include "platform/app/UrlPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace gf {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;
constexpr std::string_view kWebScheme = "https";
// Schemes that reach files, run code, carry inline content or open arbitrary apps.
constexpr std::array<std::string_view, 12> kNeverStoreSchemes{
    "http", "https", "file", "javascript", "vbscript", "data", "blob", "about", "intent", "content", "ftp", "jar"};

bool IsUrlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

// The cast is needed because passing a negative char to std::isalnum is undefined.
bool IsSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lowered;
}

bool IsSchemeName(std::string_view scheme) {
    return !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
           std::all_of(scheme.begin(), scheme.end(), IsSchemeChar);
}

}  // namespace

bool IsAcceptableStoreScheme(std::string_view scheme) {
    if (!IsSchemeName(scheme)) return false;
    // Lowering first keeps "File" or "JavaScript" from slipping past the lower-case list.
    const std::string lowered = Lowered(scheme);
    return std::find(kNeverStoreSchemes.begin(), kNeverStoreSchemes.end(), lowered) == kNeverStoreSchemes.end();
}

bool IsOpenableUrl(std::string_view url, std::string_view storeScheme) {
    if (url.empty() || url.size() > kMaxUrlLength || !std::all_of(url.begin(), url.end(), IsUrlByte)) return false;

    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || !IsSchemeName(url.substr(0, colon))) return false;
    const std::string scheme = Lowered(url.substr(0, colon));

    const std::string_view rest = url.substr(colon + 1);
    // Refuses forms without slashes, such as "mailto:name", and a link that ends right after "//".
    if (rest.substr(0, 2) != "//" || rest.size() == 2) return false;
    // The store scheme is checked again here, so an empty or forbidden one passed by a caller
    // matches nothing. A store link is accepted at this point, without the host rules below.
    if (IsAcceptableStoreScheme(storeScheme) && scheme == Lowered(storeScheme)) return true;
    if (scheme != kWebScheme) return false;

    const std::string_view afterSlashes = rest.substr(2);
    // The host ends at the first slash, question mark or hash, or at the end of the link.
    // "host/a@b" gives "host" and passes, while "user@host/a" is refused for its @, and "/a" for
    // its empty host.
    const std::string_view host = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
    return !host.empty() && host.find('@') == std::string_view::npos;
}

}  // namespace gf

#include "platform/app/UrlPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace gf {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;
constexpr std::array<std::string_view, 2> kWebSchemes{"http", "https"};
constexpr std::array<std::string_view, 4> kStoreSchemes{"market", "itms-apps", "itms-appss", "amzn"};

bool IsUrlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& schemes, std::string_view scheme) {
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength || !std::all_of(url.begin(), url.end(), IsUrlByte)) return false;

    const std::size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    std::string scheme(url.substr(0, colon));
    if (!std::all_of(scheme.begin(), scheme.end(), IsSchemeChar)) return false;
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });

    const std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//" || rest.size() == 2) return false;
    if (Contains(kStoreSchemes, scheme)) return true;
    if (!Contains(kWebSchemes, scheme)) return false;

    const std::string_view afterSlashes = rest.substr(2);
    const std::string_view host = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
    return !host.empty() && host.find('@') == std::string_view::npos;
}

}  // namespace gf

/*
 * Loads the ad settings on an all-or-nothing basis: a single problem drops the whole configuration
 * and the game runs without ads. LoadAdsConfig reads the file and passes its text to
 * ParseAdsConfig, where ReadConfig fills an AdsConfig from the parsed fields. Reading goes on
 * after a bad field, so one run can list several problems. Both the unreadable file and the parsed
 * one end in Finish, which logs the problems and makes the decision to refuse.
 */
#include "content/ads/AdsConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"
#include "platform/base/Log.h"

namespace gf {
namespace {

constexpr const char* kConsequence = "; the game runs without ads";
// Counted in bytes, so text with accented letters reaches it sooner than its character count
// suggests.
constexpr std::size_t kMaxText = 200;

// An image stays a plain file name inside ads/.
bool PlainFileName(const std::string& name) {
    // With no slashes and no leading dot, a name cannot leave the folder: "cover_1.pam" passes,
    // while "../x.pam" and ".pam" fail. The empty test comes first because front() needs a
    // character.
    return !name.empty() && name.size() <= 64 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // Explicit ranges give the same answer in any locale and refuse bytes outside
               // ASCII.
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
           });
}

// The checks look at `out` after the read, so they cover the default too: an absent required field
// is reported if the default is empty and passes if it holds text.
void ReadText(JsonFields& fields, const char* key, std::string& out, bool required) {
    fields.Read(key, out);
    if (out.size() > kMaxText) fields.Problem(key, "is longer than " + std::to_string(kMaxText) + " bytes");
    if (required && out.empty()) fields.Problem(key, "must not be empty");
}

void ReadImageName(JsonFields& fields, const char* key, std::string& out, bool required) {
    fields.Read(key, out);
    // An optional name may stay empty. A required one may not, since PlainFileName refuses an
    // empty name.
    if ((required || !out.empty()) && !PlainFileName(out)) {
        fields.Problem(key,
                       "\"" + Printable(out) + "\" is not an image file name in ads/ (letters, digits, '-', '_', '.')");
    }
}

// The networks keep doubles; content numbers are read as floats.
void ReadNumber(JsonFields& fields, const char* key, double& out, const Limits& limits) {
    // Starts from the current value, so an absent or refused field keeps its default, to float
    // precision.
    float value = static_cast<float>(out);
    fields.Read(key, value, limits);
    out = value;
}

void ReadFill(JsonFields& fields, OfflineFill& fill) {
    // Both ends are included: 0 and 1 are accepted, 1.01 is reported.
    ReadNumber(fields, "fillRate", fill.fillRate, {0.0, 1.0});
    ReadNumber(fields, "latencySeconds", fill.latencySeconds, {0.0, 60.0});
    fields.ReportUnknown();
}

// Returns the promotion even if a field was bad. That entry goes no further, because the recorded
// problem makes Finish drop the whole configuration.
HouseAd ReadPromotion(JsonFields& fields) {
    HouseAd ad;
    ReadText(fields, "title", ad.title, true);
    ReadText(fields, "socialContext", ad.socialContext, false);
    ReadText(fields, "callToAction", ad.callToAction, true);
    ReadText(fields, "link", ad.link, true);
    ReadImageName(fields, "icon", ad.icon, true);
    ReadImageName(fields, "cover", ad.cover, true);
    fields.ReportUnknown();
    return ad;
}

// Reading a key here is also what makes it known. A new setting must be read here before the file
// may contain it, or it is reported as unknown and the configuration is refused.
void ReadConfig(JsonFields& root, AdsConfig& config) {
    root.Read("useBanner", config.useBanner);
    ReadText(root, "banner_id", config.banner_id, false);
    root.Read("isSmartBanner", config.isSmartBanner);
    root.Read("bannerOnTop", config.bannerOnTop);
    root.Read("useInterstitial", config.useInterstitial);
    ReadText(root, "interstitial_id", config.interstitial_id, false);
    root.Read("useSocialInt", config.useSocialInt);
    ReadText(root, "socialIntPlacementID", config.socialIntPlacementID, false);
    root.Read("useRewardedVideo", config.useRewardedVideo);
    ReadText(root, "rewardedvideo_id", config.rewardedvideo_id, false);
    root.Read("useSocialRV", config.useSocialRV);
    ReadText(root, "socialRV_id", config.socialRV_id, false);
    root.Read("testAds", config.testAds);
    ReadText(root, "nativePlacementID", config.nativePlacementID, false);
    ReadImageName(root, "adChoicesImage", config.adChoicesImage, false);
    OfflineAdSetup& networks = config.networks;
    ReadText(root, "videoPlacement", networks.videoPlacement, true);
    ReadText(root, "rewardedPlacement", networks.rewardedPlacement, true);
    ReadNumber(root, "interstitialCloseSeconds", networks.interstitialCloseSeconds, {0.0, 30.0});
    ReadNumber(root, "videoSeconds", networks.videoSeconds, {1.0, 60.0, false, false});
    // Object calls these callbacks before it returns, so capturing locals by reference is sound. A
    // network that is absent keeps its defaults.
    root.Object("networks", [&](JsonFields& fields) {
        fields.Object("banner", [&](JsonFields& fill) { ReadFill(fill, networks.banner); });
        fields.Object("video", [&](JsonFields& fill) { ReadFill(fill, networks.video); });
        fields.Object("social", [&](JsonFields& fill) { ReadFill(fill, networks.social); });
        fields.ReportUnknown();
    });
    // The result can be ignored: if the list is absent, `promotions` stays empty and
    // ParseAdsConfig applies its minimum count.
    root.Objects("promotions", kMaxPromotions,
                 [&](JsonFields& fields) { config.promotions.push_back(ReadPromotion(fields)); });
}

AdsConfigLoad Finish(AdsConfigLoad load) {
    for (const std::string& problem : load.problems) LogWarning(problem);
    if (!load.problems.empty()) {
        // A partly read configuration must not get out, so one problem is enough to clear it.
        load.config.reset();
        LogWarning("ads.json was refused: the game runs without ads");
    }
    return load;
}

}  // namespace

AdsConfigLoad ParseAdsConfig(std::string_view text, const std::string& sourceName) {
    AdsConfigLoad load;
    // Keeps a view of `text`, not a copy, so the text must stay alive while problems are added.
    ContentProblems problems(sourceName, text);
    nlohmann::json document;
    if (ParseContentObject(text, problems, kConsequence, document)) {
        AdsConfig config;
        JsonFields root(document, "", problems);
        ReadConfig(root, config);
        // Object and Objects do this for nested readers; the root has no such caller.
        root.ReportUnknown();
        // Tested only if nothing else went wrong. A malformed promotion list has already been
        // reported, and counting its entries would add a second, misleading message.
        if (problems.List().empty() && config.promotions.size() < kMinPromotions) {
            problems.Add(0, "needs \"promotions\": at least " + std::to_string(kMinPromotions) + " house promotions" +
                                kConsequence);
        }
        // Set even if problems were found; Finish clears it again. After a failed parse it stays
        // empty.
        load.config = std::move(config);
    }
    load.problems = problems.List();
    return Finish(std::move(load));
}

AdsConfigLoad LoadAdsConfig() {
    const std::filesystem::path file = ContentDir() / "ads.json";
    const auto text = ReadContentFile(file);
    if (!text) {
        AdsConfigLoad load;
        load.problems.push_back(file.string() + ":1: cannot be read" + kConsequence);
        return Finish(std::move(load));
    }
    return ParseAdsConfig(*text, file.string());
}

}  // namespace gf

/*
 * Reads the store links from a JSON file and keeps them for the whole run. Parsing collects
 * problems instead of failing, so callers always get a StoreLinks, with empty strings for whatever
 * could not be read.
 */
#include "content/frontend/StoreLinks.h"

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"
#include "platform/base/Log.h"

namespace gf {

StoreLinks ParseStoreLinks(std::string_view text, const std::string& file) {
    StoreLinks links;
    ContentProblems problems(file, text);
    nlohmann::json object;
    if (ParseContentObject(text, problems, "; store links stay closed", object)) {
        JsonFields fields(object, "", problems);
        fields.Read("store_scheme", links.storeScheme);
        fields.Read("rate_us", links.rateUs);
        fields.Read("more_games", links.moreGames);
        fields.ReportUnknown();
    }
    // Taken last, so the list includes what the reads and ReportUnknown have added.
    links.problems = problems.List();
    return links;
}

const StoreLinks& GameStoreLinks() {
    // The initializer of a static local runs once, so the file is read and its problems logged on
    // the first call alone.
    static const StoreLinks links = [] {
        // The game's own links, whatever content folder the cars and tracks come from.
        const auto path = BuiltInContentDir() / "frontend" / "store_links.json";
        const auto text = ReadContentFile(path);
        StoreLinks read = text ? ParseStoreLinks(*text, path.string()) : StoreLinks{};
        if (!text) read.problems.push_back(path.string() + ": cannot be read; store links stay closed");
        for (const std::string& problem : read.problems) LogWarning(problem);
        return read;
    }();
    return links;
}

}  // namespace gf

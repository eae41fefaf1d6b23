#pragma once

#include <string>
#include <vector>

namespace gf {

/// The store links of the main menu and the scheme the link opener accepts besides https,
/// from data/frontend/store_links.json.
struct StoreLinks {
    std::string storeScheme;
    std::string rateUs;
    std::string moreGames;
    /// "<file>:<line>: <what>" for every problem found; the fields read stay, the rest are empty.
    std::vector<std::string> problems;
};

/// Reads the store links (cached after the first call; the file ships with the game).
/// A missing or broken file leaves the links empty, so nothing opens, and is logged once.
const StoreLinks& GameStoreLinks();
/// Parses store-link text; `file` names it in problems.
StoreLinks ParseStoreLinks(std::string_view text, const std::string& file);

}  // namespace gf

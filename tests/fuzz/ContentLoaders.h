#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gf::fuzz {

/// What one input fed to a loader gave: read (perhaps with problems about single fields) or
/// refused, and every problem reported.
struct LoaderOutcome {
    bool loaded = false;
    std::vector<std::string> problems;
};

/// One loader of outside input, as the fuzzers and the regression test drive it.
struct ContentLoader {
    const char* name;   ///< the fuzzer is fuzz_<name>; its regression cases live in regressions/<name>/
    const char* seeds;  ///< folder of seed inputs, relative to the repository
    LoaderOutcome (*feed)(std::string_view text);
};

/// Every input is fed as if it were a file of this name.
inline constexpr std::string_view kSourceName = "fuzz.json";

std::span<const ContentLoader> ContentLoaders();
const ContentLoader* FindContentLoader(std::string_view name);

/// Whether every problem reads "<kSourceName>:<line>: <what>" with nothing unprintable in it.
bool ProblemsWellFormed(const LoaderOutcome& outcome);

}  // namespace gf::fuzz

// Every input that ever broke a content loader, kept under tests/fuzz/regressions/<loader>/
// (scripts/fuzz.sh adds new ones): each must now be read or refused with "file:line: what".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/ContentLoaders.h"

namespace gf::fuzz {
namespace {

namespace fs = std::filesystem;

// Binary mode hands the loader the exact bytes on disk, with no line-end translation, so a case
// that hinges on a stray carriage return stays intact.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A missing folder passes silently, because a loader may have no kept cases yet. With mustLoad
// false a refusal is fine as long as its problems are well formed; with true, the file must load
// with no problems at all.
void FeedFolder(const ContentLoader& loader, const fs::path& folder, bool mustLoad) {
    if (!fs::is_directory(folder)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        const LoaderOutcome outcome = loader.feed(Slurp(entry.path()));
        EXPECT_TRUE(ProblemsWellFormed(outcome)) << (outcome.problems.empty() ? "" : outcome.problems.front());
        if (mustLoad) {
            EXPECT_TRUE(outcome.loaded && outcome.problems.empty())
                << (outcome.problems.empty() ? "" : outcome.problems.front());
        }
    }
}

TEST(ContentRegression, EveryKeptCaseIsReadOrRefusedCleanly) {
    for (const ContentLoader& loader : ContentLoaders()) {
        SCOPED_TRACE(loader.name);
        FeedFolder(loader, fs::path(GF_FUZZ_REGRESSIONS) / loader.name, false);
    }
}

TEST(ContentRegression, TheSeedsAreTheGamesOwnWorkingContent) {
    for (const ContentLoader& loader : ContentLoaders()) {
        SCOPED_TRACE(loader.name);
        const fs::path seeds = fs::path(GF_SOURCE_ROOT) / loader.seeds;
        // Checked here because FeedFolder returns quietly when the folder is absent, which would
        // let a wrong seeds path pass with nothing tested.
        ASSERT_TRUE(fs::is_directory(seeds)) << seeds;
        FeedFolder(loader, seeds, true);
    }
}

}  // namespace
}  // namespace gf::fuzz

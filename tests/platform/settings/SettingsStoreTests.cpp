// The contract every settings store keeps, run against each implementation.
#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "platform/settings/FileSettingsStore.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/settings/TempDir.h"

namespace gf {
namespace {

// The name becomes the last part of each generated test name, so it may hold only letters and
// digits and must differ between stores. The open function builds a store inside the given empty
// directory; a store without files ignores the path.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path& dir)> open;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

const StoreKind kStoreKinds[] = {
    {"Memory", [](const std::filesystem::path&) { return std::make_unique<MemorySettingsStore>(); }},
    {"Sqlite",
     [](const std::filesystem::path& dir) {
         std::ostringstream warnings;
         // Opening at a fresh location must succeed silently. The check on the warnings is
         // non-fatal, so the store is still returned and the test body runs either way.
         auto store = SqliteSettingsStore::Open(dir / "settings.db", warnings);
         EXPECT_EQ(warnings.str(), "");
         return store;
     }},
    {"File",
     [](const std::filesystem::path& dir) {
         std::ostringstream warnings;
         auto store = std::make_unique<FileSettingsStore>(dir / "settings.kv", warnings);
         EXPECT_EQ(warnings.str(), "");
         return store;
     }},
};

// Declaration order matters here: the directory must exist before the store opens in it, and the
// store is destroyed first, so its files are closed before the directory is removed.
class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    test::TempDir dir_;
    std::unique_ptr<SettingsStore> store_ = GetParam().open(dir_.Path());
};

TEST_P(SettingsStoreContract, AbsentKeysReadAsDefaultAndWritesReplace) {
    EXPECT_EQ(store_->GetInt("coins", 7), 7);
    EXPECT_FALSE(store_->HasKey("coins"));

    store_->SetInt("coins", 120);
    store_->SetInt("coins", -3);
    EXPECT_EQ(store_->GetInt("coins", 7), -3);
    EXPECT_TRUE(store_->HasKey("coins"));
    EXPECT_FALSE(store_->HasKey("Coins")) << "keys are case-sensitive";
    store_->Flush();
    EXPECT_EQ(store_->GetInt("coins", 7), -3);
}

TEST_P(SettingsStoreContract, ArbitraryKeysAndFullIntRangeRoundTrip) {
    // std::map orders std::string keys by unsigned byte value, which is exactly the order
    // AllEntries must return, so the map doubles as the expected listing. The explicit length 10
    // keeps the embedded NUL and what follows it.
    const std::map<std::string, int> entries = {
        {"", 1},
        {"level 3 unlocked", INT_MAX},
        {"quote ' \" ; DROP TABLE settings; --", INT_MIN},
        {"\xC3\xBC-umlaut", 0},  // sorts after plain ASCII: keys compare as unsigned bytes
        {"zebra", 5},
        {std::string("nul\0inside", 10), 6},
        {"nul", 7},  // a prefix of the key above, must stay distinct
        {std::string(1000, 'k'), 8},
        {"%_*?", 9},
    };
    for (const auto& [key, value] : entries) store_->SetInt(key, value);

    // Reading starts only after the last write, so a key that overwrote a similar one, such as the
    // one cut at its NUL, shows up as a wrong value.
    for (const auto& [key, value] : entries) {
        EXPECT_TRUE(store_->HasKey(key)) << key;
        // 42 is none of the stored values, so a fallback to the default cannot pass for a hit.
        EXPECT_EQ(store_->GetInt(key, 42), value) << key;
    }
    const std::vector<std::pair<std::string, int>> sorted(entries.begin(), entries.end());
    EXPECT_EQ(store_->AllEntries(), sorted);

    store_->SetInt(std::string_view(), 2);  // a default view (null data) is the empty key
    EXPECT_EQ(store_->GetInt("", 0), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreContract, ::testing::ValuesIn(kStoreKinds),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace gf

// What a settings write costs the frame that makes it: a reward written to a healthy store,
// written and flushed, and written and flushed while another connection holds the database
// locked (each call used to wait out a 2 s busy timeout there).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/settings/SqliteSettingsStore.h"

namespace {
namespace fs = std::filesystem;

/// A data folder of its own under the system temp folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "gridfire-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path Database() const { return path_ / "settings.db"; }

private:
    fs::path path_;
};

std::unique_ptr<gf::SettingsStore> OpenStore(const fs::path& db) {
    std::ostringstream warnings;
    return gf::SqliteSettingsStore::Open(db, warnings);
}

void BM_RewardWrite(benchmark::State& state) {
    ScratchFolder folder;
    auto store = OpenStore(folder.Database());
    int cash = 0;
    for (auto _ : state) store->SetInt("cash", cash += 500);
}
BENCHMARK(BM_RewardWrite);

void BM_RewardWriteAndFlush(benchmark::State& state) {
    ScratchFolder folder;
    auto store = OpenStore(folder.Database());
    int cash = 0;
    for (auto _ : state) {
        store->SetInt("cash", cash += 500);
        benchmark::DoNotOptimize(store->Flush());
    }
}
BENCHMARK(BM_RewardWriteAndFlush)->Unit(benchmark::kMicrosecond);

void BM_RewardWriteAndFlushWhileLocked(benchmark::State& state) {
    ScratchFolder folder;
    OpenStore(folder.Database())->SetInt("cash", 0);
    sqlite3* locker = nullptr;
    sqlite3_open(folder.Database().c_str(), &locker);
    sqlite3_exec(locker, "BEGIN IMMEDIATE; UPDATE settings SET value = 1 WHERE key = 'cash'", nullptr, nullptr,
                 nullptr);
    auto store = OpenStore(folder.Database());
    int cash = 0;
    for (auto _ : state) {
        store->SetInt("cash", cash += 500);
        benchmark::DoNotOptimize(store->Flush());
    }
    state.counters["retrying"] = store->Status() == gf::SaveStatus::Retrying ? 1 : 0;
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
}
BENCHMARK(BM_RewardWriteAndFlushWhileLocked)->Unit(benchmark::kMicrosecond);

}  // namespace

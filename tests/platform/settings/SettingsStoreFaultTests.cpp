// A settings database that cannot be written, as the game meets one: a read-only file or
// folder, a full disk, a database another process holds locked. Saved progress must stay
// visible, and a reward earned meanwhile must reach the file once it can be written.
// ctest runs every case in a process of its own, which the full-disk case relies on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/settings/SqliteSettingsStore.h"
#include "platform/settings/TempDir.h"

namespace gf {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class Fault { ReadOnlyFile, ReadOnlyFolder, FullDisk, Locked, LockedExclusively };

void PrintTo(Fault fault, std::ostream* out) {
    constexpr const char* names[] = {"ReadOnlyFile", "ReadOnlyFolder", "FullDisk", "Locked", "LockedExclusively"};
    *out << names[static_cast<int>(fault)];
}

/// File permissions do not stop root, so a test run as root does the game's part as "nobody".
class OrdinaryUser {
public:
    static void Become() {
        if (!RunAsRoot()) return;
        ASSERT_EQ(setegid(kNobody), 0);
        ASSERT_EQ(seteuid(kNobody), 0);
    }
    static void Leave() {
        if (!RunAsRoot()) return;
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }

private:
    static bool RunAsRoot() { return getuid() == 0; }
    static constexpr uid_t kNobody = 65534;
};

/// Another process that holds the database locked until Release: a pending write (readers may
/// still read), or with exclusive locking, which shuts readers out too.
class LockHolder {
public:
    LockHolder(const fs::path& db, bool exclusive) {
        EXPECT_EQ(pipe(ready_), 0);
        EXPECT_EQ(pipe(release_), 0);
        pid_ = fork();
        if (pid_ == 0) {
            sqlite3* connection = nullptr;
            const char* sql = exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                          " UPDATE settings SET value = 0 WHERE key = 'cash'"
                                        : "BEGIN IMMEDIATE; UPDATE settings SET value = 0 WHERE key = 'cash'";
            const bool locked = sqlite3_open(db.c_str(), &connection) == SQLITE_OK &&
                                sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
            char byte = locked ? 'y' : 'n';
            if (write(ready_[1], &byte, 1) != 1 || read(release_[0], &byte, 1) != 1) _exit(1);
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(connection);
            _exit(0);
        }
        char byte = 'n';
        locked_ = read(ready_[0], &byte, 1) == 1 && byte == 'y';
    }
    ~LockHolder() {
        Release();
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) close(fd);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Locked() const { return locked_; }
    void Release() {
        if (pid_ <= 0) return;
        const char byte = 'x';
        EXPECT_EQ(write(release_[1], &byte, 1), 1);
        int status = 0;
        EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "lock holder ended with " << status;
        pid_ = -1;
    }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
};

/// A tiny tmpfs over `dir`, in a mount namespace of this process alone, so it vanishes with it.
/// Empty when it is there, else why not (mounting needs privileges).
std::string MountTinyDisk(const fs::path& dir) {
    if (unshare(CLONE_NEWNS) != 0) return "cannot have a mount namespace of its own";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "cannot make mounts private";
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) return "cannot mount a tmpfs";
    return {};
}

/// Writes to `file` until the disk refuses more.
void FillUp(const fs::path& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {}
    close(fd);
}

/// Flushes until the store reports its writes committed, or gives up after `patience`.
bool FlushWithin(SettingsStore& store, std::chrono::steady_clock::duration patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!store.Flush()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class StoreFaultTest : public ::testing::TestWithParam<Fault> {
protected:
    void TearDown() override {
        OrdinaryUser::Leave();
        lock_.reset();
        if (GetParam() == Fault::FullDisk) umount2(folder_.c_str(), MNT_DETACH);
    }

    /// Saved progress: 1234 cash, level 3, written and closed as a previous run leaves it.
    void SaveProgress() {
        std::ostringstream warnings;
        auto store = SqliteSettingsStore::Open(dbFile_, warnings);
        store->SetInt("cash", 1234);
        store->SetInt("level", 3);
        ASSERT_TRUE(store->Flush());
        ASSERT_EQ(warnings.str(), "");
    }

    /// Empty when the fault is in place, else why it cannot be.
    std::string Apply() {
        switch (GetParam()) {
            case Fault::ReadOnlyFile:
                fs::permissions(folder_, fs::perms::all);
                fs::permissions(dbFile_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                OrdinaryUser::Become();
                return {};
            case Fault::ReadOnlyFolder:
                fs::permissions(dbFile_, fs::perms::all &
                                             ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
                fs::permissions(folder_, fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write |
                                                            fs::perms::others_write));
                OrdinaryUser::Become();
                return {};
            case Fault::FullDisk: FillUp(folder_ / "filler"); return {};
            case Fault::Locked:
            case Fault::LockedExclusively:
                lock_.emplace(dbFile_, GetParam() == Fault::LockedExclusively);
                return lock_->Locked() ? "" : "the other process could not lock the database";
        }
        return "unknown fault";
    }

    void Release() {
        switch (GetParam()) {
            case Fault::ReadOnlyFile:
            case Fault::ReadOnlyFolder:
                OrdinaryUser::Leave();
                fs::permissions(folder_, fs::perms::all);
                fs::permissions(dbFile_, fs::perms::all &
                                             ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
                OrdinaryUser::Become();
                break;
            case Fault::FullDisk: fs::remove(folder_ / "filler"); break;
            case Fault::Locked:
            case Fault::LockedExclusively: lock_->Release(); break;
        }
    }

    // The game's part may run as "nobody", who must be able to reach the folder.
    test::TempDir dir_{std::filesystem::temp_directory_path()};
    fs::path folder_ = dir_.Path() / "profile";
    fs::path dbFile_ = folder_ / "settings.db";
    std::optional<LockHolder> lock_;
};

TEST_P(StoreFaultTest, SavedProgressStaysVisibleAndARewardIsSavedOnceTheFileCanBeWritten) {
    fs::create_directories(folder_);
    if (GetParam() == Fault::FullDisk) {
        if (const std::string why = MountTinyDisk(folder_); !why.empty()) GTEST_SKIP() << why;
    }
    SaveProgress();
    if (const std::string why = Apply(); !why.empty()) GTEST_SKIP() << why;

    std::ostringstream warnings;
    auto store = SqliteSettingsStore::Open(dbFile_, warnings);
    EXPECT_EQ(store->GetInt("cash", 0), 1234);
    EXPECT_EQ(store->GetInt("level", 1), 3);
    store->SetInt("cash", 1734);  // a race reward
    EXPECT_EQ(store->GetInt("cash", 0), 1734) << "the game sees its change at once";
    EXPECT_FALSE(store->Flush()) << "the file cannot have taken it";
    EXPECT_EQ(store->Status(), SaveStatus::Retrying);
    // A pending write lock is invisible on opening; the failed commit is logged instead.
    const std::string warning = warnings.str();
    EXPECT_LE(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    if (!warning.empty()) {
        EXPECT_NE(warning.find("will be saved when possible"), std::string::npos) << warning;
    }

    Release();
    EXPECT_TRUE(FlushWithin(*store, 10s)) << "the reward is saved once the file can be written";
    EXPECT_EQ(store->Status(), SaveStatus::Saving);
    store.reset();
    OrdinaryUser::Leave();

    std::ostringstream reopenWarnings;
    store = SqliteSettingsStore::Open(dbFile_, reopenWarnings);
    EXPECT_EQ(store->GetInt("cash", 0), 1734);
    EXPECT_EQ(store->GetInt("level", 1), 3);
    EXPECT_EQ(reopenWarnings.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest,
                         ::testing::Values(Fault::ReadOnlyFile, Fault::ReadOnlyFolder, Fault::FullDisk, Fault::Locked,
                                           Fault::LockedExclusively),
                         [](const auto& instance) {
                             std::ostringstream name;
                             PrintTo(instance.param, &name);
                             return name.str();
                         });

}  // namespace
}  // namespace gf

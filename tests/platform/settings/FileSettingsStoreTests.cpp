// The file-backed store the browser build keeps its progress in: what survives a reopen, what a
// damaged file costs, and when the persistence hook runs.
#include "platform/settings/FileSettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/settings/TempDir.h"

namespace gf {
namespace {

class FileSettingsStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir_.Path() / "settings.kv"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // store opens it. Binary mode keeps the line ends as written.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    test::TempDir dir_;
    std::ostringstream warnings_;
};

TEST_F(FileSettingsStoreTest, CommittedWritesSurviveAReopenAndRunTheHookEachTime) {
    int commits = 0;
    {
        FileSettingsStore store(File(), warnings_, [&] { ++commits; });
        store.SetInt("cash", 250);
        // The explicit length of 9 keeps the whole key; without it the view would end at the NUL,
        // after "odd". The key also holds a newline and an equals sign, which separate entries in
        // the file.
        const SettingWrite reward[] = {{"cash", 900}, {std::string_view("odd\0key\n=", 9), -4}};
        store.SetInts(reward);
        EXPECT_TRUE(store.Flush());
    }
    // SetInt commits once and SetInts commits its two entries together, which makes 2.
    EXPECT_EQ(commits, 2) << "one commit per write; a Flush with nothing new commits nothing";
    FileSettingsStore reopened(File(), warnings_);
    EXPECT_EQ(reopened.GetInt("cash", 0), 900);
    EXPECT_EQ(reopened.GetInt(std::string_view("odd\0key\n=", 9), 0), -4);
    EXPECT_EQ(warnings_.str(), "");
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".new"));
}

TEST_F(FileSettingsStoreTest, DamagedLinesAreSkippedAndTheRestKept) {
    // Keys are written as pairs of hex digits, so 63617368 is "cash". Five of the seven entries
    // are bad in different ways, which leaves cash=120 and liv=7.
    WriteFile(
        "gridfire settings 1\n"
        "63617368=120\n"       // cash=120
        "6c6576656c=\n"        // no value
        "6c6576656c=3x\n"      // trailing junk
        "6c6576=99999999999\n"  // outside the int range
        "zz=1\n"               // not hex
        "636=1\n"              // odd number of hex digits
        "6c6976=7");           // a last line without its newline still counts
    FileSettingsStore store(File(), warnings_);
    EXPECT_EQ(store.AllEntries(), (std::vector<std::pair<std::string, int>>{{"cash", 120}, {"liv", 7}}));
    EXPECT_NE(warnings_.str().find("skipped 5 unreadable line(s)"), std::string::npos) << warnings_.str();
    // Damaged lines cost only themselves: the store can still save.
    EXPECT_EQ(store.Status(), SaveStatus::Saving);
}

TEST_F(FileSettingsStoreTest, AForeignFileIsMovedAsideNotOverwritten) {
    WriteFile("SQLite format 3\0 not ours");
    FileSettingsStore store(File(), warnings_);
    EXPECT_TRUE(store.AllEntries().empty());
    EXPECT_NE(warnings_.str().find("is not a settings file"), std::string::npos) << warnings_.str();
    // This write has to create a new file at the original path, since the foreign one was moved
    // away.
    store.SetInt("cash", 5);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        ++files;
        if (entry.path() != File()) {
            EXPECT_NE(entry.path().filename().string().find("corrupt"), std::string::npos);
        }
    }
    EXPECT_EQ(files, 2) << "the foreign file is kept beside the fresh one";
    // The first store is still open here, so the value reached the disk without waiting for it to
    // close.
    EXPECT_EQ(FileSettingsStore(File(), warnings_).GetInt("cash", 0), 5);
}

TEST_F(FileSettingsStoreTest, AnUnwritableFolderKeepsChangesInMemoryAndRetries) {
    const std::filesystem::path blocked = dir_.Path() / "blocked";
    WriteFile("");
    // A plain file now has the folder's name, so nothing can be created beneath it, even by root,
    // whom permissions would not stop.
    std::filesystem::rename(File(), blocked);  // a file where the folder should be
    int commits = 0;
    FileSettingsStore store(blocked / "settings.kv", warnings_, [&] { ++commits; });
    store.SetInt("cash", 40);
    EXPECT_EQ(store.GetInt("cash", 0), 40);
    EXPECT_EQ(store.Status(), SaveStatus::Retrying);
    EXPECT_FALSE(store.Flush());
    // The hook runs for successful commits, not for attempts, and both attempts so far have
    // failed.
    EXPECT_EQ(commits, 0);

    std::filesystem::remove(blocked);
    // Flush retries the pending write without another SetInt, and creates the missing folder on
    // the way.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Status(), SaveStatus::Saving);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(FileSettingsStore(blocked / "settings.kv", warnings_).GetInt("cash", 0), 40);
}

}  // namespace
}  // namespace gf

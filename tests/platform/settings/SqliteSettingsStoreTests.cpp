/*
 * Checks what the SQLite-backed store promises beyond the common contract: values outlive a reopen
 * and a killed process, damaged databases are set aside and replaced, bad entries are reported one
 * by one, and unusable locations fall back to memory. The fixture gives each test a private
 * directory and one database path, and its open helper captures the warnings of the latest open.
 * Tests plant trouble through raw file writes or a separate SQLite connection, then open the store
 * and compare values, files and warning lines. A store has to be closed before its file is altered
 * or reopened, which is why many are temporaries or reset explicitly.
 */
#include "platform/settings/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/settings/MoveAside.h"
#include "platform/settings/TempDir.h"

namespace gf {
namespace {
namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so compare against
// non-empty content to prove that a file exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces existing content. The temporary stream closes at the end of the statement, so the bytes
// are on file for the next reader; the parent directory must already exist.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

/// Runs SQL on a database file behind the store's back, to plant what the store must cope with.
void ExecRaw(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A fatal assertion only leaves this helper, not the calling test, which goes on with the
    // database unprepared.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Matches by prefix, so companions such as a moved "-wal" file are found too. Directory iteration
// has no defined order; after sorting, a database comes ahead of its own companions because its
// name is a prefix of theirs.
std::vector<fs::path> QuarantinedFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("settings.db.corrupt-")) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> Open() {
        // Clearing first means warnings_ describes only the most recent open, so a test must copy
        // the text before opening again if it still needs it.
        warnings_.str("");
        return SqliteSettingsStore::Open(dbFile_, warnings_);
    }

    test::TempDir dir_;
    fs::path dbFile_ = dir_.Path() / "profile" / "settings.db";  // parent is created on open
    std::ostringstream warnings_;
};

TEST_F(SqliteSettingsStoreTest, ValuesPersistAcrossReopen) {
    // The temporary store is destroyed at the end of this statement without a flush, so the value
    // survives only if closing the store writes out what is pending.
    Open()->SetInt("unflushed", 11);
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("unflushed", 0), 11);
        store->SetInt("flushed", 22);
        store->Flush();
    }
    auto store = Open();
    // Entries come back sorted by key, not in the order they were written.
    EXPECT_EQ(store->AllEntries(), (std::vector<std::pair<std::string, int>>{{"flushed", 22}, {"unflushed", 11}}));
    EXPECT_EQ(warnings_.str(), "");
}

TEST_F(SqliteSettingsStoreTest, WriteSurvivesSigkillOnceFlushed) {
    Open()->SetInt("earlier", 1);  // an existing database, so the killed write is an update

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must leave by signal or _exit. Returning from the test body would run the
    // fixture's destructors in the child and delete the directory the parent is about to inspect.
    // It opens its own store because an SQLite connection must not be carried across a fork.
    if (child == 0) {
        std::ostringstream ignored;
        auto store = SqliteSettingsStore::Open(dbFile_, ignored);
        store->SetInt("earlier", 2);
        store->SetInt("laps", 3);
        // Exit code 1 keeps a failed flush apart from the intended kill: the parent accepts only
        // death by SIGKILL.
        if (!store->Flush()) _exit(1);
        raise(SIGKILL);  // no close, no destructors, the writer thread cut off wherever it is
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;

    auto store = Open();
    EXPECT_EQ(store->GetInt("earlier", 0), 2);
    EXPECT_EQ(store->GetInt("laps", 0), 3);
    EXPECT_EQ(warnings_.str(), "");
}

TEST_F(SqliteSettingsStoreTest, UnreadableDatabaseIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        // Receives the database path inside an existing, empty directory and leaves a file there
        // that the store cannot use.
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& db) {
             std::string garbage(5000, 'Z');
             garbage += " is not a database";
             WriteBytes(db, garbage);
             WriteBytes(fs::path(db.native() + "-wal"), "stale journal");
         }},
        {"truncated",
         [](const fs::path& db) {
             {
                 std::ostringstream ignored;
                 auto store = SqliteSettingsStore::Open(db, ignored);
                 // 500 long keys spread the table over several pages, so cutting the file in half
                 // loses real content. The enclosing block closes the store before the file is
                 // resized.
                 for (int i = 0; i < 500; ++i) store->SetInt("progress key number " + std::to_string(i), i);
             }
             fs::resize_file(db, fs::file_size(db) / 2);
         }},
        {"foreign table layout",
         [](const fs::path& db) { ExecRaw(db, "CREATE TABLE settings(name TEXT, value TEXT, extra BLOB)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from an empty directory ensures that the quarantined files found
        // below come from this case alone.
        fs::remove_all(dbFile_.parent_path());
        fs::create_directories(dbFile_.parent_path());
        c.spoil(dbFile_);
        // Has to be read before the open, which moves the file away and puts a new database at
        // this path.
        const std::string spoiledBytes = ReadBytes(dbFile_);

        auto store = Open();
        // In the truncated case this key was stored as 7, so reading -1 shows that the replacement
        // starts empty instead of salvaging part of the old data.
        EXPECT_EQ(store->GetInt("progress key number 7", -1), -1);
        EXPECT_TRUE(store->AllEntries().empty());
        const std::string warning = warnings_.str();
        // Each warning ends in one newline, so counting newlines counts warnings.
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;

        const std::vector<fs::path> kept = QuarantinedFiles(dbFile_.parent_path());
        // Fatal because front() on an empty vector is undefined. The front entry is the database
        // itself, even when a "-wal" companion was moved with it.
        ASSERT_FALSE(kept.empty());
        EXPECT_TRUE(ReadBytes(kept.front()) == spoiledBytes) << "the bad file is kept as it was";
        EXPECT_NE(warning.find(kept.front().string()), std::string::npos) << "warning names where it went";

        store->SetInt("fresh", 5);  // the replacement is a real database, not a throwaway
        // Closes the store so that the write is saved before the same file is opened again.
        store.reset();
        EXPECT_EQ(Open()->GetInt("fresh", 0), 5);
        EXPECT_EQ(warnings_.str(), "") << "recovery warns once, not on every start";
    }
}

TEST_F(SqliteSettingsStoreTest, StoredValuesThatAreNotInt32AreNamedAndReadAsDefault) {
    // Opening and closing once creates the settings table that the raw inserts below depend on.
    Open().reset();
    ExecRaw(dbFile_,
            "INSERT INTO settings VALUES ('text', 'abc'), ('real', 2.5), ('blob', x'00ff'), ('null', NULL),"
            " ('above', 2147483648), ('below', -2147483649), ('max', 2147483647), ('min', -2147483648);"
            "INSERT INTO settings VALUES (x'6b6579', 4);");  // a blob key, "key" in bytes
    auto store = Open();
    // Six unusable values plus the entry whose key is a blob. 'above' and 'below' miss the int
    // range by exactly one, while 'max' and 'min' sit on its ends and must still load.
    const char* unusable[] = {"text", "real", "blob", "null", "above", "below", "key"};
    const std::string warning = warnings_.str();
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), std::ssize(unusable)) << warning;
    for (const char* key : unusable) {
        EXPECT_EQ(store->GetInt(key, -7), -7) << key;
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_NE(warning.find("'" + std::string(key) + "'"), std::string::npos) << key << " is named";
    }
    EXPECT_NE(warning.find("'abc'"), std::string::npos) << "what was stored is shown";
    EXPECT_EQ(store->AllEntries(), (std::vector<std::pair<std::string, int>>{{"max", INT_MAX}, {"min", INT_MIN}}));

    store->SetInt("text", 9);  // writing repairs the entry; the others stay as they were
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("text", -7), 9);
    // Seven warnings become six: the rewritten entry is now valid, and the untouched ones are
    // reported again on every open.
    const std::string reopened = warnings_.str();
    EXPECT_EQ(std::count(reopened.begin(), reopened.end(), '\n'), std::ssize(unusable) - 1) << reopened;
}

TEST_F(SqliteSettingsStoreTest, UnusableLocationKeepsSettingsInMemoryAndTouchesNothing) {
    struct Case {
        const char* name;
        fs::path dbFile;
        SaveStatus status;
        const char* says;
    };
    // One location needs a directory where a plain file stands, the other needs a file where a
    // directory stands.
    WriteBytes(dir_.Path() / "plain-file", "x");
    fs::create_directories(dir_.Path() / "dir-in-the-way" / "settings.db");
    const Case cases[] = {
        // Nothing saved there yet, so nothing is lost by trying again later.
        {"parent is a file", dir_.Path() / "plain-file" / "settings.db", SaveStatus::Retrying, "saved when possible"},
        {"database path is a directory", dir_.Path() / "dir-in-the-way" / "settings.db", SaveStatus::Off,
         "will not be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream warnings;
        auto store = SqliteSettingsStore::Open(c.dbFile, warnings);
        store->SetInt("volume", 4);
        EXPECT_EQ(store->GetInt("volume", 0), 4);
        // False because nothing reached the disk, even though the value reads back from memory
        // just above.
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->Status(), c.status);
        const std::string warning = warnings.str();
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
        EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
    }
    EXPECT_EQ(ReadBytes(dir_.Path() / "plain-file"), "x");
    EXPECT_TRUE(fs::is_directory(dir_.Path() / "dir-in-the-way" / "settings.db"));
    EXPECT_TRUE(QuarantinedFiles(dir_.Path() / "dir-in-the-way").empty()) << "out of reach is not corrupt";
}

TEST(MoveDatabaseAside, KeepsCompanionsPairedAndNeverOverwrites) {
    test::TempDir dir;
    const fs::path db = dir.Path() / "settings.db";
    std::vector<fs::path> moved;
    // Both rounds move the same path in quick succession, so names built from the time alone would
    // collide. The round's name is written into each file to show later which database a companion
    // belongs to.
    for (const char* generation : {"first", "second"}) {
        WriteBytes(db, generation);
        WriteBytes(fs::path(db.native() + "-wal"), std::string(generation) + " wal");
        WriteBytes(fs::path(db.native() + "-shm"), std::string(generation) + " shm");
        const std::optional<fs::path> target = MoveDatabaseAside(db);
        ASSERT_TRUE(target) << generation;
        moved.push_back(*target);
    }
    ASSERT_NE(moved[0], moved[1]) << "two moves within one second still get distinct names";
    EXPECT_FALSE(fs::exists(db));
    // SQLite finds a write-ahead log by the database's name, so one left behind would be matched
    // with the next database created at this path.
    EXPECT_FALSE(fs::exists(db.native() + "-wal"));
    EXPECT_EQ(ReadBytes(moved[0]), "first");
    EXPECT_EQ(ReadBytes(moved[0].native() + "-wal"), "first wal");
    EXPECT_EQ(ReadBytes(moved[1]), "second");
    EXPECT_EQ(ReadBytes(moved[1].native() + "-shm"), "second shm");
    EXPECT_FALSE(MoveDatabaseAside(db)) << "nothing to move";
}

}  // namespace
}  // namespace gf

/*
 * Loads the whole file into a map at construction, answers reads from that map and writes all of
 * it back on each change. A write marks the map unsaved until a commit succeeds, which is how
 * Flush knows whether there is work left. Once the store is off, the map still changes but nothing
 * reaches the disk.
 */
#include "platform/settings/FileSettingsStore.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/settings/MoveAside.h"

namespace gf {
namespace {

constexpr std::string_view kHeader = "gridfire settings 1";
constexpr std::string_view kHexDigits = "0123456789abcdef";

// Hex keeps '=' and line breaks inside a key from being taken for separators: the key "a=" becomes
// "613d".
std::string HexEncode(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // A plain char may be negative, and its shifted value would index outside the digit table.
        const auto value = static_cast<unsigned char>(byte);
        hex += kHexDigits[value >> 4];
        hex += kHexDigits[value & 0xf];
    }
    return hex;
}

int HexDigit(char c) {
    const auto at = kHexDigits.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

/// The key and value of one entry line, or false when the line is not one.
bool ParseLine(std::string_view line, std::string& key, int& value) {
    // Hex holds no '=', so the first one ends the key, and an odd length cannot be whole bytes.
    // "613d=5" splits at 4 and gives the key "a=" with value 5.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || equals % 2 != 0) return false;
    key.clear();
    for (std::size_t i = 0; i < equals; i += 2) {
        const int high = HexDigit(line[i]);
        const int low = HexDigit(line[i + 1]);
        if (high < 0 || low < 0) return false;
        key += static_cast<char>(high * 16 + low);
    }
    const std::string_view number = line.substr(equals + 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the rest of the line: "5x", an empty value and one too large for int
    // are all refused.
    return error == std::errc() && end == number.data() + number.size() && !number.empty();
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file, std::ostream& warnings, CommitHook afterCommit)
    : file_(std::move(file)), afterCommit_(std::move(afterCommit)) {
    Read(warnings);
}

void FileSettingsStore::Read(std::ostream& warnings) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::string line;
    // An empty file fails here too and is moved aside like a foreign one.
    if (!std::getline(in, line) || line != kHeader) {
        // Closed first because some platforms refuse to rename an open file.
        in.close();
        const auto moved = MoveDatabaseAside(file_);
        warnings << "warning: " << file_.string() << " is not a settings file; "
                 << (moved ? "kept as " + moved->string() : std::string("left in place")) << ", starting afresh\n";
        off_ = !moved;
        return;
    }
    int skipped = 0;
    std::string key;
    int value = 0;
    while (std::getline(in, line)) {
        // When a key appears twice, the later line wins.
        if (ParseLine(line, key, value))
            values_.insert_or_assign(key, value);
        else
            ++skipped;
    }
    if (skipped > 0) warnings << "warning: " << file_.string() << ": skipped " << skipped << " unreadable line(s)\n";
}

int FileSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void FileSettingsStore::SetInts(std::span<const SettingWrite> writes) {
    for (const SettingWrite& write : writes) values_.insert_or_assign(std::string(write.key), write.value);
    // Set before the commit, so a failure leaves the mark for Flush or the next write.
    unsaved_ = true;
    Commit();
}

bool FileSettingsStore::HasKey(std::string_view key) const { return values_.contains(key); }

bool FileSettingsStore::Flush() { return !unsaved_ || Commit(); }

std::vector<std::pair<std::string, int>> FileSettingsStore::AllEntries() const {
    return {values_.begin(), values_.end()};
}

SaveStatus FileSettingsStore::Status() const {
    // Tested first, since a write to a store that is off also leaves unsaved_ set.
    if (off_) return SaveStatus::Off;
    return unsaved_ ? SaveStatus::Retrying : SaveStatus::Saving;
}

bool FileSettingsStore::Commit() {
    if (off_) return false;
    std::ostringstream text;
    text << kHeader << '\n';
    for (const auto& [key, value] : values_) text << HexEncode(key) << '=' << value << '\n';
    std::filesystem::path temporary = file_;
    // Appended to the full name, "settings.db" giving "settings.db.new", so both files share a
    // directory and the rename stays within one file system.
    temporary += ".new";
    std::error_code error;
    if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), error);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        // Pushes buffered bytes out so that a full disk shows in the stream state tested next; the
        // block's end closes the file before the rename.
        out.flush();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(temporary, file_, error);
    if (error) {
        // Logged once per store, so repeated retries do not flood the log.
        if (!warnedUnsaved_) LogWarning("cannot save settings to " + file_.string() + ": " + error.message());
        warnedUnsaved_ = true;
        return false;
    }
    unsaved_ = false;
    // Runs after the rename, so the hook finds the new file already in place.
    if (afterCommit_) afterCommit_();
    return true;
}

}  // namespace gf

/*
 * Resolves a content folder and name to a path under one content directory shared by the whole
 * process, and reads files whole up to a size limit. A directory given to SetContentDir wins;
 * otherwise the built-in one is looked up on the first request and kept. SetContentDir does not
 * check its folder, so a caller that wants the reason for a bad one asks ContentDirProblem.
 */
#include "content/ContentFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "content/JsonFields.h"

namespace gf {
namespace {

std::filesystem::path& ChosenContentDir() {
    static std::filesystem::path dir;
    return dir;
}

constexpr const char* kContentFolders[] = {"cars", "tracks", "weapons"};

}  // namespace

std::optional<std::string> ReadContentFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // As much as the file holds, up to the one byte over the limit that lets the parse refuse it.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::string text;
    // A 10-byte file gets an 11-byte buffer. The read then stops at the end of the file, which
    // sets failbit but not badbit, and gcount trims the text back to 10.
    text.resize(error ? kMaxContentBytes + 1 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxContentBytes) + 1));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::filesystem::path BuiltInContentDir() {
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // A binary at /opt/game/bin/run gives /opt/game here. The folder is used only if it passes
        // the full check.
        const std::filesystem::path installed = binary.parent_path().parent_path() / GF_INSTALLED_CONTENT_DIR;
        if (ContentDirProblem(installed).empty()) return installed;
    }
    return GF_SOURCE_CONTENT_DIR;
}

void SetContentDir(std::filesystem::path dir) { ChosenContentDir() = std::move(dir); }

std::filesystem::path ContentDir() {
    if (!ChosenContentDir().empty()) return ChosenContentDir();
    static const std::filesystem::path builtIn = BuiltInContentDir();
    return builtIn;
}

std::string ContentDirProblem(const std::filesystem::path& dir) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) return "content directory \"" + dir.string() + "\" is not a folder";
    for (const char* folder : kContentFolders) {
        if (!std::filesystem::is_directory(dir / folder, error)) {
            return "content directory \"" + dir.string() + "\" has no " + folder + "/ folder";
        }
    }
    return "";
}

std::filesystem::path ContentPath(const char* folder, std::string_view name) {
    return ContentDir() / folder / (std::string(name) + ".json");
}

}  // namespace gf

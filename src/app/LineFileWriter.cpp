/*
 * Writes text lines to a file and keeps the first failure, after which writing and flushing do
 * nothing.
 */
#include "app/LineFileWriter.h"

#include <cerrno>
#include <cstring>

namespace gf {

LineFileWriter::LineFileWriter(const std::filesystem::path& file) : file_(file) {
    // Cleared first, so that Fail() does not report an errno left by an earlier call.
    errno = 0;
    out_.open(file);
    if (!out_) Fail();
}

void LineFileWriter::WriteLine(const std::string& line) {
    if (!error_.empty()) return;
    errno = 0;
    out_ << line << '\n';
    if (!out_) Fail();
}

void LineFileWriter::Flush() {
    if (!error_.empty()) return;
    errno = 0;
    out_.flush();
    if (!out_) Fail();
}

void LineFileWriter::Fail() {
    const int code = errno;
    error_ = file_.string() + ": cannot be written" + (code != 0 ? std::string(" (") + std::strerror(code) + ")" : "");
}

}  // namespace gf

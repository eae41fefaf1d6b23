#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace gf {

/// A text file written line by line and flushed on request. The first failure (the file
/// cannot be created, the disk is full) is kept in Error() and later writes are skipped, so
/// a run can report at its end that its output was lost instead of exiting as if all was well.
class LineFileWriter {
public:
    explicit LineFileWriter(const std::filesystem::path& file);
    const std::string& Error() const { return error_; }
    void WriteLine(const std::string& line);
    /// Pushes what was written to the file; a failure sets Error().
    void Flush();

private:
    void Fail();

    std::filesystem::path file_;
    std::ofstream out_;
    std::string error_;
};

}  // namespace gf

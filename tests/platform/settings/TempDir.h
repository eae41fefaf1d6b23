#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace gf::test {

/// A fresh, empty directory for one test, removed again when the test ends. It lives under
/// $GRIDFIRE_TEST_TMP when set (ctest sets it), else the system temp directory, and its name
/// carries the test's name and the process id so parallel test processes never share one.
class TempDir {
public:
    TempDir() : TempDir(DefaultBase()) {}
    /// Under `base` instead: a test whose files another user must reach puts them where every
    /// user can pass (the system temp directory), whatever folder the checkout lives in.
    explicit TempDir(const std::filesystem::path& base) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("settings-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
        }
        static int counter = 0;
        path_ = base / (name + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    static std::filesystem::path DefaultBase() {
        const char* root = std::getenv("GRIDFIRE_TEST_TMP");
        return root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    }

private:
    std::filesystem::path path_;
};

}  // namespace gf::test

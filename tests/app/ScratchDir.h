#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace gf {

/// An empty folder for the running test: <prefix>-<test name> under $GRIDFIRE_TEST_TMP.
inline std::filesystem::path ScratchDir(const std::string& prefix) {
    const char* base = std::getenv("GRIDFIRE_TEST_TMP");
    const std::filesystem::path dir =
        std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
        (prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace gf

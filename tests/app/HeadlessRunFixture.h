#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace gf {

/// Runs of the gridfire command line in a folder of the test's own, its settings in data/.
class HeadlessRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("GRIDFIRE_TEST_TMP");
        dir_ = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
               ("runner-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    /// A file in the test's folder, written with `content` unless that is empty.
    std::filesystem::path File(const std::string& name, const std::string& content = "") const {
        const std::filesystem::path path = dir_ / name;
        if (!content.empty()) std::ofstream(path) << content;
        return path;
    }

    /// Runs the command line (with --data-dir added unless told otherwise); output in out_, err_.
    int Run(std::vector<std::string> args, bool withDataDir = true) {
        if (withDataDir) {
            args.push_back("--data-dir");
            args.push_back((dir_ / "data").string());
        }
        const auto parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.error, "");
        out_.str("");
        err_.str("");
        return RunHeadless(parsed.options, out_, err_);
    }

    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

}  // namespace gf

/*
 * Drives the headless game through its real command-line parser, with files, settings and captured
 * output kept apart for each test. SetUp picks the folder, File places inputs in it, and Run
 * appends the data directory before parsing and running. Runs within one test share that data
 * directory, so settings stored by one are there for the next.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ScratchDir.h"

namespace gf::test {

/// Runs the headless game in a folder of its own per test, with files written there.
class HeadlessRunnerFixture : public ::testing::Test {
protected:
    void SetUp() override { dir_ = ScratchDir("runner"); }

    // With empty content nothing is created, so the result can name an output file that the run
    // itself will write.
    std::filesystem::path File(const std::string& name, const std::string& content = "") const {
        const std::filesystem::path path = dir_ / name;
        if (!content.empty()) std::ofstream(path) << content;
        return path;
    }

    int Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back((dir_ / "data").string());
        const auto parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.error, "");
        // Cleared before each run, so a test that runs several times checks only the latest
        // output.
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

}  // namespace gf::test

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ScratchDir.h"

namespace gf {

/// Runs of the gridfire command line in a folder of the test's own, its settings in data/.
class HeadlessRunFixture : public ::testing::Test {
protected:
    void SetUp() override { dir_ = ScratchDir("runner"); }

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

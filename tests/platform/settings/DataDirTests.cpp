/*
 * Checks how the data folder is chosen: command line first, then GRIDFIRE_DATA_DIR, XDG_DATA_HOME
 * and HOME, and last a relative fallback. The table passes its own variables through a lookup
 * function, so the results do not depend on the machine's environment. A separate test covers the
 * lookup that reads real process variables.
 */
#include "platform/settings/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace gf {
namespace {

TEST(DataDir, FirstConfiguredSourceWins) {
    using Env = std::map<std::string, std::string, std::less<>>;
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> commandLine;
        Env env;
        std::filesystem::path expected;
    };
    // With every variable set, a case using this shows which source wins, not merely which one is
    // present.
    const Env everything = {{"GRIDFIRE_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    // The first two sources are used as given, while XDG gets "gridfire" appended and HOME gets
    // ".local/share/gridfire".
    const Case cases[] = {
        {"command line beats everything", "/cli/dir", everything, "/cli/dir"},
        {"relative command line kept as given", "rel/dir", everything, "rel/dir"},
        {"empty command line is no choice", "", everything, "/env/dir"},
        {"game variable beats XDG", std::nullopt, everything, "/env/dir"},
        {"XDG data home",
         std::nullopt,
         {{"GRIDFIRE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
         "/xdg/gridfire"},
        {"relative XDG is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/gridfire"},
        {"empty XDG is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/gridfire"},
        {"home only", std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/gridfire"},
        {"nothing known", std::nullopt, {{"HOME", ""}}, "gridfire-data"},
    };
    for (const Case& c : cases) {
        const EnvLookup lookup = [&c](std::string_view name) -> std::optional<std::string> {
            const auto found = c.env.find(name);
            // An unset variable gives nullopt and an empty one gives "", so the table can test
            // both; either way the next source is tried.
            if (found == c.env.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(ResolveDataDir(c.commandLine, lookup), c.expected) << c.name;
    }
    EXPECT_EQ(SettingsFilePath("/data"), "/data/settings.db");
}

TEST(DataDir, ProcessEnvironmentReadsRealVariables) {
    const EnvLookup env = ProcessEnvironment();
    ASSERT_EQ(setenv("GRIDFIRE_SETTINGS_TEST_VARIABLE", "/from/env", 1), 0);
    EXPECT_EQ(env("GRIDFIRE_SETTINGS_TEST_VARIABLE"), "/from/env");
    unsetenv("GRIDFIRE_SETTINGS_TEST_VARIABLE");
    EXPECT_EQ(env("GRIDFIRE_SETTINGS_TEST_VARIABLE"), std::nullopt);
}

}  // namespace
}  // namespace gf

/*
 * Pins down which drawing quality a run uses: the command line's if given, else the stored one,
 * else the default. Settings live in a memory store, so no files are involved. Warnings are
 * collected in a stream and compared exactly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "app/RenderQualitySetting.h"
#include "core/StoredKeys.h"
#include "platform/settings/MemorySettingsStore.h"

namespace gf {
namespace {

TEST(RenderQualitySetting, TheStoredChoiceHoldsUnlessTheCommandLineNamesOne) {
    MemorySettingsStore store;
    std::ostringstream err;
    EXPECT_EQ(ReadRenderQuality(store, err), kDefaultRenderQuality) << "nothing stored yet";
    WriteRenderQuality(store, RenderQuality::Low);
    EXPECT_EQ(ReadRenderQuality(store, err), RenderQuality::Low);

    const CommandLineResult plain = ParseCommandLine({});
    EXPECT_EQ(RunRenderQuality(plain.options, store, err), RenderQuality::Low);
    // Upper case is accepted for the quality name.
    const CommandLineResult high = ParseCommandLine({"--quality", "HIGH"});
    ASSERT_EQ(high.error, "");
    EXPECT_EQ(RunRenderQuality(high.options, store, err), RenderQuality::High);
    EXPECT_EQ(ReadRenderQuality(store, err), RenderQuality::Low) << "--quality is for this run only";
    // The stream is shared by all the steps above, so this shows that even the empty store caused
    // no warning.
    EXPECT_EQ(err.str(), "");
}

TEST(RenderQualitySetting, ADamagedStoredNumberDrawsAtTheDefaultAndSaysSo) {
    // Valid numbers are 0 to 2, so these are one below, one above and one far outside.
    for (int stored : {-1, 3, 99999}) {
        MemorySettingsStore store;
        WriteKey(store, keys::kRenderQuality, stored);
        std::ostringstream err;
        EXPECT_EQ(RunRenderQuality(ParseCommandLine({}).options, store, err), kDefaultRenderQuality);
        EXPECT_EQ(err.str(), "warning: the stored drawing quality " + std::to_string(stored) +
                                 " is not 0 (low), 1 (medium) or 2 (high); drawing at medium\n");
        // The damaged number stays in the store, so falling back must not overwrite it.
        EXPECT_EQ(ReadKey(store, keys::kRenderQuality), stored) << "reading changes nothing stored";
    }
}

}  // namespace
}  // namespace gf

// libFuzzer entry point for one content loader, chosen at build time (GF_FUZZ_LOADER). An input
// must be read or refused with well-formed "file:line: what" problems; anything else traps.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string_view>

#include "fuzz/ContentLoaders.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The loaders log each problem as a warning; millions of them would only slow the run.
    std::cerr.rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const gf::fuzz::ContentLoader* const loader = gf::fuzz::FindContentLoader(GF_FUZZ_LOADER);
    if (!loader) __builtin_trap();
    const gf::fuzz::LoaderOutcome outcome = loader->feed(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!gf::fuzz::ProblemsWellFormed(outcome)) __builtin_trap();
    return 0;
}

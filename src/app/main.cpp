/*
 * Parses the arguments, answers errors and help itself, then hands the run to a runner whose
 * result becomes the exit code. The build decides which runners exist: the browser's, or the
 * window's beside the headless one.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#ifdef GRIDFIRE_WINDOW
#include "app/window/WindowRunner.h"
#endif
#ifdef __EMSCRIPTEN__
#include "app/window/BrowserRunner.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const gf::CommandLineResult parsed = gf::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "error: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        std::cout << gf::CommandLineHelp();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    return gf::RunInBrowser(parsed.options, std::cout, std::cerr);
#elif defined(GRIDFIRE_WINDOW)
    if (gf::WindowWanted(parsed.options)) return gf::RunWindowed(parsed.options, std::cout, std::cerr);
#else
    // Refused with code 2, so a request for a window or screenshot doesn't quietly become a
    // headless run.
    if (parsed.options.window || parsed.options.screenshotFile) {
        std::cerr << "error: this gridfire was built without a window (GRIDFIRE_WINDOW=OFF); use --headless\n";
        return 2;
    }
#endif
    return gf::RunHeadless(parsed.options, std::cout, std::cerr);
}

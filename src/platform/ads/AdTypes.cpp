/*
 * Turns a show result into fixed text; a value outside the enum also reads "Failed".
 */
#include "platform/ads/AdTypes.h"

namespace gf {

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Finished: return "Finished";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Failed: return "Failed";
    }
    return "Failed";
}

}  // namespace gf

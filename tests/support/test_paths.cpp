/*
 * Hands out two paths fixed as macros at compile time.
 */
#include "support/test_paths.h"

namespace testing_support {

const char* SourceDir() {
    return ORBDANCE_SOURCE_DIR;
}
const char* OrbdanceBinary() {
    return ORBDANCE_BINARY;
}

}  // namespace testing_support

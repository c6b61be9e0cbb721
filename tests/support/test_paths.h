#pragma once
// Where the tests find the source tree and the built game binary. Defined in one small unit
// so that only it carries absolute paths; the rest of the tests compile the same from any
// clone directory.

namespace testing_support {

const char* SourceDir();
const char* OrbdanceBinary();

}  // namespace testing_support

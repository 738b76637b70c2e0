// Scratch folders for tests that write files.
#pragma once

#include <string>

namespace vanu::test {

// A fresh empty folder under the system's temporary directory, named after
// `name` and this process, so that tests running at the same time (ctest -j,
// another build's tests, another checkout's) never share or delete each
// other's files. Removed when the process ends normally.
std::string MakeTempDir(const std::string& name);

}  // namespace vanu::test

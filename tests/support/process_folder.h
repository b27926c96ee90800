// The folder under the system's temporary folder that holds everything a test process makes on
// disk, so that a run of the suite leaves nothing behind however many folders its cases make.
#pragma once

#include <filesystem>
#include <string>

namespace zv::test {

// This process's folder ("zvtest_<pid>" under the test temporary folder), made on first use and
// removed with all it holds when the process that made it ends normally; a child made by fork
// leaves it alone. Not thread-safe on first use.
const std::filesystem::path& ProcessTempFolder();

// A fresh, empty folder of that name below ProcessTempFolder(), with its trailing "/"; whatever
// stood there before is removed. Raises std::filesystem::filesystem_error when it cannot be made.
std::string FreshFolder(const std::string& name);

}  // namespace zv::test

/*
 * Keeps one static folder path per process, below which FreshFolder empties and recreates named
 * subfolders.
 */
#include "tests/support/process_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace zv::test {

namespace fs = std::filesystem;

const fs::path& ProcessTempFolder() {
  struct Owned {
    fs::path Path = fs::path(::testing::TempDir()) / ("zvtest_" + std::to_string(::getpid()));
    pid_t Owner = ::getpid();
    // A forked child inherits this object, so the pid is compared before anything is deleted.
    ~Owned() {
      std::error_code ignored;
      if (::getpid() == Owner) fs::remove_all(Path, ignored);
    }
  };
  static Owned folder;
  return folder.Path;
}

std::string FreshFolder(const std::string& name) {
  fs::path p = ProcessTempFolder() / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string() + "/";
}

}  // namespace zv::test

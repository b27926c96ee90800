// The built mkinstall as an administrator runs it: a demo installation made and closed leaves
// no transaction log behind in any of its folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/tool/tool_run.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

TEST(MkinstallProgram, LeavesNoTransactionLogAfterAClosedRun) {
  const std::string folder = FreshFolder("mkinstall_logs");
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "mkinstall";
  const std::string cmd = "'" + program.string() +
                          "' --demo --seed 3 --rows 8 --company 'VH=Vélsmiðja Hafnar hf.' '" + folder +
                          "inst' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int companies = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder + "inst")) {
    const std::string name = e.path().filename().string();
    EXPECT_NE(name.rfind("recman-", 0), 0u) << e.path();
    if (name == "GLTRANS.DAT") ++companies;
  }
  EXPECT_EQ(companies, 1);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zv::test

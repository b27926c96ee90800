// The built mkinstall as an administrator runs it: a demo installation made and closed leaves
// no transaction log behind in any of its folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tool/program_demo.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

TEST(MkinstallProgram, LeavesNoTransactionLogAfterAClosedRun) {
  // The folder the program made, not a copy: a copy leaves a transaction log out. It is the build's
  // shared demo of the program (one making fewer a run), so it is only read here.
  const fs::path& made = TemplateOf(MkinstallProgramDemo());
  int companies = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(made)) {
    const std::string name = e.path().filename().string();
    EXPECT_NE(name.rfind("recman-", 0), 0u) << e.path();
    if (name == "GLTRANS.DAT") ++companies;
  }
  EXPECT_EQ(companies, 1);
}

}  // namespace
}  // namespace zv::test

/*
 * Checks fixed lookup tables and a file-existence test that accepts wildcards. The first test only
 * compares return values, while the second builds a small folder tree under the test temp
 * directory and deletes it afterwards.
 */
#include "foundation/installation_defines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zv {
namespace {

TEST(InstallationDefines, DefinesAndMaps) {
  EXPECT_TRUE(IsIfdefine(""));
  EXPECT_FALSE(IsIfdefine("ANY"));
  EXPECT_FALSE(HasIfdef("x"));
  EXPECT_EQ(GetSALConstant(23), "B");  // _cbPrLifeyrisauki
  EXPECT_EQ(GetSALConstant(19), "B");  // _cbPrVerkfallssjodur
  EXPECT_EQ(GetSALConstant(0), "!");
  EXPECT_EQ(GetSALConstant(6), "V");
  EXPECT_EQ(GetSALConstant(22), "X");
  EXPECT_EQ(GetSALConstant(24), "");
  // Codes just outside the accepted ones, 24 above and -1 below, yield an empty string instead of
  // an error.
  EXPECT_EQ(GetSALConstant(-1), "");
  EXPECT_EQ(GetFundComboConstantFromXMLName("VISINDASJODUR"), 6);
  EXPECT_EQ(GetFundComboConstantFromXMLName("Starfsmenntunarsjodur"), 2);
  EXPECT_EQ(GetFundComboConstantFromXMLName("Lifeyrissjodur"), 0);
  EXPECT_EQ(BoolToString(true, "a", "b"), "a");
  EXPECT_EQ(BoolToInt(false, 1, 2), 2);
}

TEST(InstallationDefines, FileExistsEx) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "file_exists_ex";
  // Files left by an interrupted run could satisfy a pattern, so the tree starts empty.
  fs::remove_all(dir);
  fs::create_directories(dir / "Sub");
  std::ofstream(dir / ".hidden.txt") << "x";
  std::ofstream(dir / "Sub" / "DATA.DAT") << "x";
  EXPECT_TRUE(FileExistsEx((dir / ".hidden.txt").string()));
  EXPECT_FALSE(FileExistsEx((dir / "Sub").string()));
  // On disk the names are Sub and DATA.DAT; folder and file are both found regardless of letter
  // case.
  EXPECT_TRUE(FileExistsEx((dir / "sub" / "data.dat").string()));
  EXPECT_TRUE(FileExistsEx((dir / "sub" / "*.dat").string()));
  EXPECT_TRUE(FileExistsEx((dir / "*.txt").string()));
  EXPECT_FALSE(FileExistsEx((dir / "S*").string()));  // only a folder matches
  EXPECT_FALSE(FileExistsEx((dir / "nothing?").string()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv

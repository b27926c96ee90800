#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "tests/platform/temp_folder.h"

namespace zv {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

TEST(FileSystem, FindsExistingNamesWithoutRegardToCase) {
  TempFolder dir;
  dir.Write("Data/SYSTEM/Users.dat", "u");
  fs::create_directories(dir / "Data/Þjónn");
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {dir.Path() + "\\data\\system\\USERS.DAT", dir / "Data/SYSTEM/Users.dat"},
      {dir.Path() + "/DATA/System/", dir / "Data/SYSTEM/"},
      {dir.Path() + "\\DATA\\ÞJÓNN", dir / "Data/Þjónn"},
      // The existing part is resolved, the rest kept as given for what is still to be made.
      {dir.Path() + "\\data\\New\\Deeper", dir / "Data/New/Deeper"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePathNoCase(c.path).string(), c.expected) << c.path;

  EXPECT_TRUE(FileExistsNoCase(dir.Path() + "\\DATA\\system\\users.DAT"));
  EXPECT_FALSE(FileExistsNoCase(dir.Path() + "\\DATA\\system"));  // a folder is no file
  EXPECT_TRUE(DirectoryExistsNoCase(dir.Path() + "\\DATA\\system\\"));
  EXPECT_FALSE(DirectoryExistsNoCase(dir.Path() + "\\DATA\\system\\users.dat"));
  EXPECT_FALSE(FileExistsNoCase(""));
}

TEST(FileSystem, ExactNameWinsOverOtherCases) {
  TempFolder dir;
  dir.Write("a.txt", "lower");
  dir.Write("A.txt", "upper");
  EXPECT_EQ(ResolvePathNoCase(dir / "a.txt").string(), dir / "a.txt");
  EXPECT_EQ(ResolvePathNoCase(dir / "A.TXT").string(), dir / "A.txt");  // first in byte order
}

TEST(FileSystem, NamesAddedOrRemovedAfterALookShowAtTheNext) {
  TempFolder dir;
  dir.Write("Defs/Old.tab", "o");
  // A folder unchanged for a while, whose names a look may keep.
  const std::string defs = dir / "Defs";
  const timespec past[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, defs.c_str(), past, 0), 0);
  const std::string given = dir.Path() + "\\DEFS\\";
  EXPECT_FALSE(FileExistsNoCase(given + "NEW.TAB"));
  EXPECT_TRUE(FileExistsNoCase(given + "OLD.TAB"));
  // Each change right after a look, in the same tick of the folder's clock as the one before.
  dir.Write("Defs/New.tab", "n");
  EXPECT_EQ(ResolvePathNoCase(given + "NEW.TAB").string(), dir / "Defs/New.tab");
  fs::remove(dir / "Defs/Old.tab");
  EXPECT_FALSE(FileExistsNoCase(given + "OLD.TAB"));
  fs::rename(dir / "Defs/New.tab", dir / "Defs/Newer.tab");
  EXPECT_FALSE(FileExistsNoCase(given + "NEW.TAB"));
  EXPECT_TRUE(FileExistsNoCase(given + "NEWER.TAB"));
  dir.Write("Defs/new.tab", "lower");
  EXPECT_EQ(ResolvePathNoCase(given + "NEW.TAB").string(), dir / "Defs/new.tab");
}

TEST(FileSystem, CreatesFolderTreesUnderExistingNames) {
  TempFolder dir;
  fs::create_directories(dir / "Work");
  EXPECT_EQ(CreateDirectoryTree(dir.Path() + "\\WORK\\a\\b\\"), 0);
  EXPECT_TRUE(fs::is_directory(dir / "Work/a/b"));
  EXPECT_FALSE(fs::exists(dir / "WORK"));
  EXPECT_EQ(CreateDirectoryTree(dir.Path() + "\\work\\A\\B"), 0);  // already there
  dir.Write("file", "x");
  EXPECT_NE(CreateDirectoryTree(dir / "file/sub"), 0);
}

TEST(FileSystem, CopiesReplacingTargetAndReportsErrno) {
  TempFolder dir;
  dir.Write("from.txt", "new");
  dir.Write("To.txt", "old");
  ::chmod((dir / "To.txt").c_str(), 0644);
  EXPECT_EQ(CopyFileReplacing(dir.Path() + "\\FROM.TXT", dir.Path() + "\\to.txt"), 0);
  EXPECT_EQ(dir.Read("To.txt"), "new");
  EXPECT_FALSE(fs::exists(dir / "to.txt"));
  EXPECT_EQ(CopyFileReplacing(dir / "missing.txt", dir / "x.txt"), ENOENT);
  EXPECT_EQ(CopyFileReplacing(dir / "from.txt", dir / "no/such/folder/x.txt"), ENOENT);

  ::chmod((dir / "To.txt").c_str(), 0444);
  EXPECT_EQ(SetFileAttributesNormal(dir / "TO.TXT"), 0);
  struct stat st {};
  ::stat((dir / "To.txt").c_str(), &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_EQ(SetFileAttributesArchive(dir / "to.txt"), 0);
  EXPECT_EQ(SetFileAttributesNormal(dir / "gone.txt"), ENOENT);
  EXPECT_EQ(SetFileAttributesArchive(dir / "gone.txt"), ENOENT);
}

// A UNC name must never reach the kernel, which reads "//srv/share" as "/srv/share".
TEST(FileSystem, NetworkSharePathsAreNeverTouched) {
  for (const char* share : {"\\\\zvtestsrv\\share\\x", "//zvtestsrv/share/x"}) {
    EXPECT_TRUE(IsNetworkSharePath(share));
    EXPECT_EQ(CreateDirectoryTree(share), ENOENT);
    EXPECT_EQ(WriteFileBytes(share, "x"), ENOENT);
    EXPECT_FALSE(DirectoryExistsNoCase(share));
  }
  EXPECT_FALSE(std::filesystem::exists("/zvtestsrv"));
  EXPECT_FALSE(IsNetworkSharePath("/srv/share"));
  EXPECT_FALSE(IsNetworkSharePath("C:\\x"));
}

TEST(FileSystem, ReadsAndWritesWholeFiles) {
  TempFolder dir;
  EXPECT_EQ(WriteFileBytes(dir / "f.bin", std::string("a\0b", 3)), 0);
  std::string bytes;
  EXPECT_EQ(ReadFileBytes(dir.Path() + "\\F.BIN", bytes), 0);
  EXPECT_EQ(bytes, std::string("a\0b", 3));
  EXPECT_EQ(ReadFileBytes(dir / "none", bytes), ENOENT);
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ProgramFileName().empty());
}

}  // namespace
}  // namespace zv

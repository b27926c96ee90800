/*
 * Tests how an installation's folders are found and the path helpers around them. The path manager
 * reads an ini file by section, preferring the terminal's key over the default, fills in
 * placeholders, writes missing defaults back, creates some folders and raises when required ones
 * are absent. The fixture builds a real program folder for this, and results mix its forward
 * slashes with the backslashes the manager adds. Later tests cover name splitting, folder
 * creation, unique names, opening files and copying, with hooks standing in for dialogs and texts.
 */
#include "foundation/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "foundation/box_text_hook.h"
#include "foundation/exception.h"
#include "foundation/machine_identity.h"
#include "foundation/message_boxes.h"
#include "platform/desktop_open.h"
#include "tests/platform/temp_folder.h"

namespace zv {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
 public:
  // Remembers the present value, or that there was none, before changing it; a null value removes
  // the variable. The copy into a string is needed because the pointer from getenv may not outlive
  // the next change.
  void Set(const char* name, const char* value) {
    const char* old = ::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~EnvironmentGuard() {
    // Undone in reverse so that a variable set twice ends at its first saved value. XDG_DATA_HOME
    // is set and then removed in one test below; forward order would leave it at /srv/appdata.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1); else ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A program folder with the data folders an installation needs and its ini file.
class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    // One call makes Data, Data/system and the emptyDB folder below it, which Load looks for when
    // the application id is 0.
    fs::create_directories(dir / "Data/system/emptyDB");
    CurrentAppId = 0;
  }
  void TearDown() override { CurrentAppId = 0; }

  // The program folder as the manager reports it, ending in a forward slash; expected values
  // append backslash parts to it.
  std::string Exe() const { return dir.Path() + "/"; }
  std::string Ini() const { return dir / "zvSetup.ini"; }

  // Writes the ini file and loads it with a fresh manager. The ini name and terminal must be set
  // before Load, which uses both. The returned reference lasts only until the next call, because
  // that replaces the manager.
  TThePathsManager& Load(const std::string& ini, const std::string& terminal = "") {
    dir.Write("zvSetup.ini", ini);
    manager = std::make_unique<TThePathsManager>(dir / "vuDuzarAr");
    manager->SetIniFileName(Ini());
    manager->SetTerminalName(terminal);
    manager->Load();
    return *manager;
  }

  // Loads and hands back the exception text, or a marker no real message equals, so that failure
  // and success can both be checked with one comparison.
  std::string LoadError(const std::string& ini) {
    try {
      Load(ini);
    } catch (const Exception& e) {
      return e.Message;
    }
    return "<no error>";
  }

  TempFolder dir;
  std::unique_ptr<TThePathsManager> manager;
};

TEST_F(Installation, TerminalKeyThenDefault) {
  const std::string ini =
      "[DATAPATHS]\n"
      "DEFAULT=%DEFAULTPATH%Data\n"
      "Term7=%defaultpath%Data\\\\system\\\\..\n"
      "[VIEWPATHS]\n"
      "default=  %DefaultPath%Viewini  \n";
  TThePathsManager& m = Load(ini, "term7");
  // The terminal name is turned to upper case, and it still matches the key Term7, so keys are
  // compared without regard to case.
  EXPECT_EQ(m.TerminalName(), "TERM7");
  EXPECT_EQ(m.ExePath(), Exe());
  EXPECT_EQ(m.DataPath(), Exe() + "Data\\system\\..\\");  // terminal key wins, doubled \ made single
  // Blanks around the value are dropped before the closing backslash is added.
  EXPECT_EQ(m.ViewDescPath(), Exe() + "Viewini\\");

  // From here on m refers to a destroyed manager and must not be used.
  TThePathsManager& d = Load(ini, "");
  EXPECT_EQ(d.DataPath(), Exe() + "Data\\");
  EXPECT_EQ(d.DataSystemPath(), Exe() + "Data\\system\\");
  EXPECT_EQ(d.DataEmptyDBPath(), Exe() + "Data\\system\\emptyDB\\");
}

TEST_F(Installation, MissingKeysTakeDefaultsAndAreWrittenBack) {
  // The ini file holds no path at all, so the values below come from the built-in defaults; "y" is
  // read as true.
  TThePathsManager& m = Load("[PATHMODIFY]\nUseDataPathUserPrefix=y\n");
  struct Case {
    std::string value;
    std::string expected;
  } cases[] = {
      {m.DataPath(), Exe() + "Data\\"},
      {m.DataSystemPath(), Exe() + "Data\\system\\"},
      {m.DataEmptyDBPath(), Exe() + "Data\\system\\emptyDB\\"},
      {m.ViewDescPath(), Exe() + "Viewini\\"},
      {m.PosDataSystemPath(), Exe() + "Data\\system\\"},
      {m.WorkPath(), Exe() + "Work\\"},
      {m.FormsPath(), Exe() + "Forms\\"},
      {m.GeneralFormsPath(), Exe() + "Forms\\[General]"},
      {m.NESUBLPath(), Exe() + "Forms\\[General]\\NESUBL-2.0"},
      {m.DocsPath(), Exe() + "Docs\\"},
      {m.DocsTemplatePath(), Exe() + "Docs\\Templates\\"},
      {m.ResourcePath(), Exe() + "Res\\"},
      {m.DllPath(), Exe() + "Dll\\"},
      {m.HotelViewDescriptionsPath(), Exe() + "Desc\\HotelRoomViewDescriptions\\"},
      {m.ExternalJournalPath(), ""},
      {m.EmailPath(), ""},
      {m.WebTotDataTablePath(), ""},
  };
  // The general forms and NESUBL paths come without a closing backslash, and the last three have
  // no default, so they stay empty.
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected);
  EXPECT_TRUE(m.UseDataPathUserPrefix());
  EXPECT_FALSE(m.PervasiveIDSClient());
  // Work, picture and hotel-description folders are made when missing.
  EXPECT_TRUE(fs::is_directory(dir / "Work"));
  EXPECT_TRUE(fs::is_directory(dir / "BMP"));
  EXPECT_TRUE(fs::is_directory(dir / "Desc/HotelRoomViewDescriptions"));

  std::string written = dir.Read("zvSetup.ini");
  // The resolved path is written, not the placeholder, so the file names the folder outright from
  // then on.
  EXPECT_NE(written.find("[DATAPATHS]\nDEFAULT=" + Exe() + "Data\\\n"), std::string::npos) << written;
  EXPECT_NE(written.find("[DocsPathS]\nDEFAULT=" + Exe() + "Docs\\\n"), std::string::npos);
  EXPECT_EQ(written.find("[EMAILPATHS]"), std::string::npos);  // no default, nothing written
  // The resource path did get a default above, but that one is not written to the file.
  EXPECT_EQ(written.find("[RESOURCEPATH]"), std::string::npos);

  // A second load reads what the first wrote and writes nothing more.
  TThePathsManager again(dir / "vuDuzarAr");
  again.SetIniFileName(Ini());
  again.Load();
  EXPECT_EQ(again.DataPath(), Exe() + "Data\\");
  // Comparing the whole file shows that loading settles after one pass.
  EXPECT_EQ(dir.Read("zvSetup.ini"), written);
}

TEST_F(Installation, PlaceholdersAndDerivedValues) {
  EnvironmentGuard env;
  // TEMP and TMP get different values to show that each placeholder reads its own variable.
  env.Set("TEMP", "/tmp/t1");
  env.Set("TMP", "/tmp/t2");
  TThePathsManager& m = Load(
      "[WEBDATATABLEPATH]\nDEFAULT=%temp%\\web\n"
      "[EMAILPATHS]\nDEFAULT=%TMP%\\mail\\%UserName%\n"
      "[EDIPATHS]\nDEFAULT=D:\\\\Data\\\\firm\n"
      "[UPDATEPATHS]\nDEFAULT=\\\\srv\\\\zv\n"
      "[USERPATHS]\nDEFAULT=%APPDATA%\\zv\n");
  EXPECT_EQ(m.WebServiceDataPath(), "/tmp/t1\\web\\");
  EXPECT_EQ(m.WebTotDataTablePath(), m.WebServiceDataPath());
  EXPECT_EQ(m.EmailPath(), "/tmp/t2\\mail\\" + GetWindowsUserName() + "\\");
  // The ini file holds doubled backslashes here, and each pair is reduced to one.
  EXPECT_EQ(m.EDIPath(), "D:\\Data\\firm\\");
  EXPECT_EQ(m.UpdatePath(), "\\\\srv\\zv\\");  // the leading UNC pair survives
  // The application-data placeholder takes the same folder as the helper function does on its own.
  EXPECT_EQ(m.UserPath(), GetUserAppFolderPath() + "\\zv\\");
}

TEST_F(Installation, HostedSharesComeFromTheProgramsServer) {
  dir.Write("zvSetup.ini", "[DATAPATHS]\nDEFAULT=" + dir.Path() + "/Data\n[WORKPATHS]\nDEFAULT=%ZVHOSTEDDATA%\\Firm1\n");
  // The program path is a UNC name, and its server, srv01, becomes the server of the hosted share;
  // no such program has to exist.
  TThePathsManager hosted("\\\\srv01\\apps\\vuDuzarAr");
  hosted.SetIniFileName(Ini());
  try {
    hosted.Load();
    FAIL() << "no error";
  } catch (const Exception& e) {  // no share is reachable by its UNC name on this platform
    // The creation error gets a second line naming the ini file, which tells the user where to
    // correct the path.
    EXPECT_EQ(e.Message, "Tókst ekki að stofna möppu \\\\srv01\\zvData$\\Firm1\\\nSjá " + Ini());
  }
  EXPECT_EQ(hosted.DataPath(), dir.Path() + "/Data\\");  // values read before the failure stay
  EXPECT_EQ(hosted.WorkPath(), "\\\\srv01\\zvData$\\Firm1\\");

  // This installation's program folder is a local path, so there is no server from which to build
  // the hosted share.
  EXPECT_EQ(LoadError("[BMPPATHS]\nDEFAULT=%zvHostedBmp%\n"),
            "Path " + Exe() + " is not a valid UNC path.\nSjá " + Ini());
}

TEST_F(Installation, MissingDataFoldersRaiseWithTheIniFileName) {
  fs::remove_all(dir / "Data/system/emptyDB");
  // The folders are removed from the innermost outwards, so each step brings up a different
  // message.
  EXPECT_EQ(LoadError(""), "Gagnaslóð fyrir nýjar töflur:" + Exe() + "Data\\system\\emptyDB\\ er ekki til\nSjá " + Ini());
  fs::remove_all(dir / "Data/system");
  // emptyDB is gone as well, yet the message names its parent, so the parent is checked first.
  EXPECT_EQ(LoadError(""), "Kerfisgagnaslóðin:" + Exe() + "Data\\system\\ er ekki til\nSjá " + Ini());
  CurrentAppId = 7;  // the tax-return applications check only the data folder
  EXPECT_EQ(LoadError(""), "<no error>");
  fs::remove_all(dir / "Data");
  EXPECT_EQ(LoadError(""), "Gagnaslóðin:" + Exe() + "Data\\ er ekki til\nSjá " + Ini());
  CurrentAppId = 10;
  // With id 10 even the missing data folder raises nothing.
  EXPECT_EQ(LoadError(""), "<no error>");
  CurrentAppId = 0;
  IsRunInControlCenterService = true;  // a service run checks nothing
  EXPECT_EQ(LoadError(""), "<no error>");
  // The fixture resets only the application id, so this switch has to be put back here.
  IsRunInControlCenterService = false;
}

TEST_F(Installation, DialogStayOnTopSwitch) {
  // Loading changes a global of the message boxes, so it starts from a known value.
  _zvCreateRunMsgDialogStayOnTop = false;
  Load("[DIALOGSTAYONTOP]\nDEFAULT=0\n");
  EXPECT_FALSE(_zvCreateRunMsgDialogStayOnTop);
  // The terminal's key alone is present, and it is enough to turn the switch on.
  Load("[DIALOGSTAYONTOP]\nTERM2=1\n", "term2");
  EXPECT_TRUE(_zvCreateRunMsgDialogStayOnTop);
  _zvCreateRunMsgDialogStayOnTop = false;
}

TEST_F(Installation, FolderNamesInAnyCase) {
  // The disk now has DATA while the ini file below says data.
  fs::rename(dir / "Data", dir / "DATA");
  TThePathsManager& m = Load("[DATAPATHS]\nDEFAULT=%DEFAULTPATH%data\n[WORKPATHS]\nDEFAULT=%DEFAULTPATH%data\\WORK\n");
  // The path keeps the spelling of the ini file; only the access to the disk looks for the folder
  // in any case.
  EXPECT_EQ(m.DataPath(), Exe() + "data\\");
  EXPECT_TRUE(fs::is_directory(dir / "DATA/WORK"));  // made inside the folder found, not a second one
  EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(Installation, UnwritableIniFileRaises) {
  TThePathsManager m(dir / "vuDuzarAr");
  // The folder of the ini file does not exist, so the defaults cannot be written back.
  m.SetIniFileName(dir / "missing-folder/zvSetup.ini");
  try {
    m.Load();
    FAIL() << "no error";
  } catch (const Exception& e) {
    // Only the ending is compared, since that is the part that names the ini file.
    EXPECT_NE(e.Message.find("\nSjá " + (dir / "missing-folder/zvSetup.ini")), std::string::npos) << e.Message;
  }
}

TEST(PathTexts, Splitters) {
  // The helpers run while the table is being built, so an exception from one of them ends the test
  // before the first comparison.
  struct Case {
    std::string got;
    std::string expected;
  } cases[] = {
      {PathWithSlash("  C:\\x  "), "C:\\x\\"},
      {PathWithSlash(""), ""},
      {PathWithSlash("/opt/zv/"), "/opt/zv/"},
      {PathWithSlash(std::string(300, 'a')), std::string(255, 'a')},
      {PathWithSlashEx("a/b", false), "a/b/"},
      {PathWithSlashEx(" a\\b ", true), "a\\b\\"},
      {PathFromNameWithPath("C:\\ab\\file.txt"), "C:\\ab\\"},
      {PathFromNameWithPath("file.txt"), ""},
      {PathWithoutFileName("C:\\ab\\ab"), "C:\\ab\\"},
      {PathWithoutFileName("file.txt"), ""},
      {PathWithoutFileNameEx("C:\\ab\\"), "C:\\ab\\"},
      {PathWithoutFileNameEx("/home/u/report.pdf"), "/home/u/"},
      {FileNameWithoutPath("C:\\ab\\file.txt"), "file.txt"},
      {FileNameWithoutPathEx("plain"), "plain"},
      {FileNameWithoutExtension("C:\\a.b\\file.tar.gz"), "C:\\a.b\\file.tar"},
      {FileNameWithoutExtension("C:\\a.b\\file"), "C:\\a.b\\file"},
      {FileNameExtension("C:\\dir\\Report.pdf"), "pdf"},
      {FileNameExtension("readme"), ""},
      {CreateValidFileName("C:\\tmp\\a:b?c.txt"), "C:\\tmp\\a_b_c.txt"},
      {CreateValidFileName("Reikningur (2024) §5 {x} [y] 'z' @$%+=;<>|\".pdf"),
       "Reikningur _2024_ _5 _x_ _y_ _z_ __________.pdf"},
      {CreateValidFileName("/home/u/a:b.txt"), "/home/u/a_b.txt"},
      {ExtractServerUNCPath("\\\\srv01\\apps\\"), "srv01"},
      {ExtractServerUNCPath("\\\\srv01"), ""},
  };
  // Results are cut at 255 characters: 300 letters give 255 and no closing slash. An extension is
  // sought only after the last separator, so the dot in a.b does not count, and of file.tar.gz
  // only gz goes. Forbidden characters become underscores in the file name alone, which leaves the
  // drive colon in C:\tmp intact. A server without a share after it gives an empty name.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // Two backslashes anywhere in the text are enough, even when they do not open it.
  EXPECT_TRUE(isUNCPath("x\\\\y"));
  EXPECT_FALSE(isUNCPath("C:\\apps"));
  try {
    ExtractServerUNCPath("C:\\apps");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Path C:\\apps is not a valid UNC path.");
  }
}

TEST(PathFolders, ValidateDirectory) {
  TempFolder dir;
  EXPECT_TRUE(ValidateDirectory(dir.Path(), false));
  // With false the folder is only looked for; the next call, with true, creates both missing
  // levels and accepts backslashes between them.
  EXPECT_FALSE(ValidateDirectory(dir.Path() + "\\a\\b", false));
  EXPECT_TRUE(ValidateDirectory(dir.Path() + "\\a\\b", true));
  EXPECT_TRUE(fs::is_directory(dir / "a/b"));
  // A plain file stands where a folder is needed, so creation must fail, and that raises instead
  // of returning false.
  dir.Write("file", "x");
  try {
    ValidateDirectory(dir.Path() + "\\file\\sub", true);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Tókst ekki að stofna möppu " + dir.Path() + "\\file\\sub");
  }
}

TEST(PathFolders, UniqueNamesDifferWithinOneClockTick) {
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    std::string n = UniqueFileName();
    ASSERT_EQ(n.size(), 8u);
    EXPECT_EQ(n.find_first_not_of("0123456789ABCDEF"), std::string::npos) << n;
    names.insert(n);
  }
  // A few repeats among the 200 names are tolerated, so callers cannot rely on a name being unique
  // without checking.
  EXPECT_GT(names.size(), 195u);

  TempFolder dir;
  std::string a = UniqueEmailAttachmentWorkDirectoryName(dir.Path() + "/");
  std::string b = UniqueEmailAttachmentWorkDirectoryName(dir.Path() + "/");
  EXPECT_NE(a, b);
  // The 6 covers the slash and the five letters of EMAIL.
  ASSERT_EQ(a.substr(0, dir.Path().size() + 6), dir.Path() + "/EMAIL");
  EXPECT_EQ(a.back(), '\\');
  // After the base come a slash, five letters, at least seven more characters and the closing
  // backslash.
  EXPECT_GE(a.size(), dir.Path().size() + 1 + 5 + 7 + 1);
  // The closing backslash is removed first, because on this platform it would be read as part of
  // the folder name.
  EXPECT_TRUE(fs::is_directory(a.substr(0, a.size() - 1)));
  // A base that cannot hold folders: every try fails and the bare candidate comes back.
  dir.Write("file", "x");
  std::string failed = UniqueEmailAttachmentWorkDirectoryName(dir / "file/");
  EXPECT_EQ(failed.substr(0, 5), "EMAIL");
  // The absence of a slash shows that the base was left out, so a caller can recognise the
  // failure.
  EXPECT_EQ(failed.find('/'), std::string::npos);
}

TEST(PathFolders, GuidAndEnvironment) {
  std::string g = CreateNewGUID();
  // 32 hex digits and four hyphens, without the braces that the digest's GUID text carries.
  ASSERT_EQ(g.size(), 36u);
  for (size_t i = 0; i < g.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(g[i], '-');
    } else {
      EXPECT_NE(std::string("0123456789ABCDEF").find(g[i]), std::string::npos) << g;
    }
  }
  EXPECT_NE(CreateNewGUID(), g);
  EnvironmentGuard env;
  env.Set("ZV_PATHS_TEST", "x y");
  EXPECT_EQ(zvGetEnvironmentVariable("ZV_PATHS_TEST"), "x y");
  // An unset variable reads as empty, so it cannot be told apart from one set to nothing.
  EXPECT_EQ(zvGetEnvironmentVariable("ZV_PATHS_TEST_UNSET"), "");
  env.Set("XDG_DATA_HOME", "/srv/appdata");
  EXPECT_EQ(GetUserAppFolderPath(), "/srv/appdata");
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", "/home/anna/");
  // Without XDG_DATA_HOME the folder is derived from HOME, whose closing slash is not doubled.
  EXPECT_EQ(GetUserAppFolderPath(), "/home/anna/.local/share");
}

// The opener is a script that records its arguments; a failure comes as an error box, which a
// service run hands to its hook.
TEST(OpenFile, OpensOrShowsTheReason) {
  TempFolder dir;
  // The script writes a bar after each argument, so a name split at its blank or semicolon would
  // show up as extra bars.
  dir.Write("opener.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + (dir / "args.txt") + "\"\n");
  std::filesystem::permissions(dir / "opener.sh", fs::perms::owner_all);
  SetDesktopOpener(dir / "opener.sh");
  std::vector<std::string> boxes;
  // In a service run error boxes go to the hook below instead of a dialog, which makes them
  // countable.
  IsRunInControlCenterService = true;
  OnRunMsgDialog = [&](const std::string& text, TMsgDlgType) { boxes.push_back(text); };

  dir.Write("Skjöl/a b;c.pdf", "x");
  OpenFile(dir.Path() + "\\Skjöl\\a b;c.pdf");
  // The backslashes were turned into slashes, and the whole name arrived as a single argument.
  EXPECT_EQ(dir.Read("args.txt"), dir / "Skjöl/a b;c.pdf|");
  EXPECT_TRUE(boxes.empty());

  // Three failures in turn: a missing file in an existing folder, a missing folder, and an opener
  // that does not exist. They give the codes 2, 3 and 27.
  OpenFile(dir / "Skjöl/none.pdf");
  OpenFile(dir / "Nowhere/none.pdf");
  SetDesktopOpener(dir / "no-opener");
  OpenFile(dir / "Skjöl/a b;c.pdf");
  // Stops the test if a box is missing, because the lines below index all three.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], "The specified file was not found.\nFile: " + (dir / "Skjöl/none.pdf") + "\nErrorCode: 2");
  EXPECT_EQ(boxes[1], "The specified path was not found.\nFile: " + (dir / "Nowhere/none.pdf") + "\nErrorCode: 3");
  EXPECT_EQ(boxes[2], "The file name association is incomplete or invalid.\nFile: " + (dir / "Skjöl/a b;c.pdf") +
                          "\nErrorCode: 27");
  // The hook refers to the local list, so it must be removed before the test returns.
  OnRunMsgDialog = nullptr;
  IsRunInControlCenterService = false;
  SetDesktopOpener("xdg-open");
}

// Records what the copy asked of the message-box texts.
std::vector<std::string> gAsked;
// Joins the box number and its arguments with bars, records the result and returns it with "box "
// in front, so a message shows that its text came through this provider.
std::string RecordingBoxText(int boxId, const std::vector<std::string>& args) {
  std::string text = std::to_string(boxId);
  for (const std::string& a : args) text += "|" + a;
  gAsked.push_back(text);
  return "box " + text;
}

TEST(CopyTheFile, CopiesAndRaisesWithBoxTexts) {
  TempFolder dir;
  SetBoxTextProvider(&RecordingBoxText);
  dir.Write("a.txt", "new");
  dir.Write("B.txt", "old");
  // The target is made read-only so that the copy has to overcome that.
  fs::permissions(dir / "B.txt", fs::perms::owner_read, fs::perm_options::replace);
  // Both names differ in case from those on disk; the target must resolve to the existing B.txt
  // and replace it.
  CopyTheFile(dir.Path() + "\\A.TXT", dir.Path() + "\\b.txt");
  EXPECT_EQ(dir.Read("B.txt"), "new");
  // The owner may write to the target again after the copy.
  EXPECT_NE(fs::status(dir / "B.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  // A copy that succeeds asks for no message text.
  EXPECT_TRUE(gAsked.empty());

  try {
    CopyTheFile(dir / "missing.txt", dir / "c.txt");
    FAIL();
  } catch (const Exception& e) {
    // The text receives source, target and error code, in that order.
    EXPECT_EQ(e.Message, "box 4107|" + (dir / "missing.txt") + "|" + (dir / "c.txt") + "|2");
  }
  // Clearing the provider also returns the global hook to its empty state for later tests.
  SetBoxTextProvider(nullptr);
  try {
    CopyTheFile(dir / "a.txt", dir / "no/folder/c.txt");
    FAIL();
  } catch (const Exception& e) {  // without the vocabulary the failure still names what failed
    EXPECT_EQ(e.Message, "Message box text 4107 is not installed: " + (dir / "a.txt") + ", " +
                             (dir / "no/folder/c.txt") + ", 2");
  }
}

}  // namespace
}  // namespace zv

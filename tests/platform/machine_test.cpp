#include "platform/machine.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/desktop_open.h"
#include "platform/printers.h"
#include "tests/platform/temp_folder.h"

namespace zv {
namespace {

using testing::TempFolder;

TEST(Machine, NamesAndEnvironment) {
  ::setenv("ZV_MACHINE_TEST", "value", 1);
  EXPECT_EQ(EnvironmentVariable("ZV_MACHINE_TEST"), "value");
  ::unsetenv("ZV_MACHINE_TEST");
  EXPECT_EQ(EnvironmentVariable("ZV_MACHINE_TEST"), "");
  const passwd* user = ::getpwuid(::geteuid());  // a user without an entry has no name
  EXPECT_EQ(ProcessUserName(), user ? std::string(user->pw_name) : std::string());
  std::string computer = HostComputerName();
  EXPECT_FALSE(computer.empty());
  EXPECT_LE(computer.size(), 15u);
  EXPECT_EQ(computer.find('.'), std::string::npos);
}

TEST(Machine, AccessChecks) {
  TempFolder dir;
  dir.Write("ro.txt", "x");
  dir.Write("rw.txt", "x");
  ::chmod((dir / "ro.txt").c_str(), 0444);
  EXPECT_TRUE(ProcessMayAccess(dir / "rw.txt", true, true, false));
  EXPECT_TRUE(ProcessMayAccess(dir.Path() + "\\RW.TXT", false, true, false));
  EXPECT_FALSE(ProcessMayAccess(dir / "missing.txt", false, true, false));
  EXPECT_FALSE(ProcessMayAccess(dir / "rw.txt", false, false, true));
  if (::geteuid() != 0) {
    EXPECT_FALSE(ProcessMayAccess(dir / "ro.txt", false, true, false));
  }
  EXPECT_EQ(ProcessIsElevated(), ::geteuid() == 0);
}

TEST(Printers, EmptyUnlessConfiguredAndSelectionByIndex) {
  ConfigureInstalledPrinters({}, -1);  // a machine without printers, whatever this one has
  EXPECT_TRUE(InstalledPrinters().empty());
  EXPECT_EQ(SelectedPrinterName(), "");
  ConfigureInstalledPrinters({"Laser", "Label", "Receipt"}, 1);
  EXPECT_EQ(InstalledPrinters().size(), 3u);
  EXPECT_EQ(SelectedPrinterIndex(), -1);
  EXPECT_EQ(SelectedPrinterName(), "Label");
  SelectPrinterIndex(2);
  EXPECT_EQ(SelectedPrinterName(), "Receipt");
  SelectPrinterIndex(7);  // outside the list: ignored
  EXPECT_EQ(SelectedPrinterIndex(), 2);
  ConfigureInstalledPrinters({}, -1);
  EXPECT_EQ(SelectedPrinterName(), "");
}

// The opener is a script that records its arguments, one per line, and its working folder.
TEST(DesktopOpen, PassesTheFileAsOneArgumentWithoutAShell) {
  TempFolder dir;
  dir.Write("opener.sh",
            "#!/bin/sh\n"
            "printf '%s\\n' \"$#\" \"$@\" \"$(pwd)\" > \"" + (dir / "args.txt") + "\"\n");
  ::chmod((dir / "opener.sh").c_str(), 0755);
  SetDesktopOpener(dir / "opener.sh");

  std::string name = "Report; touch PWNED $(touch PWNED2) `touch PWNED3`.pdf";
  dir.Write("docs/" + name, "%PDF");
  EXPECT_GT(OpenWithDesktop(dir.Path() + "\\DOCS\\" + name, dir / "docs"), 32);
  std::string expectedDocs = std::filesystem::canonical(dir / "docs").string();
  EXPECT_EQ(dir.Read("args.txt"), "1\n" + (dir / "docs/") + name + "\n" + expectedDocs + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "docs/PWNED"));
  EXPECT_FALSE(std::filesystem::exists("PWNED2"));
  EXPECT_FALSE(std::filesystem::exists(dir / "docs/PWNED3"));

  EXPECT_EQ(OpenWithDesktop(dir / "docs/none.pdf", dir / "docs"), 2);
  EXPECT_EQ(OpenWithDesktop(dir / "docs/none.pdf", dir / "nofolder"), 3);
  SetDesktopOpener(dir / "no-such-opener");
  EXPECT_EQ(OpenWithDesktop(dir / ("docs/" + name), dir / "docs"), 27);
  SetDesktopOpener("xdg-open");
}

}  // namespace
}  // namespace zv

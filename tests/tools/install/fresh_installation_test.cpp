// A new installation written without syncs and synced once: the marker of an unfinished folder,
// the replacement of a folder a stopped run left, and the sync setting given back.
#include "tools/install/fresh_installation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "recman/sync_setting.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

fs::path Folder(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("zv_fresh_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(p);
  return p;
}

void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

TzvInstallationOptions Options(const fs::path& folder, const std::string& company = "C1") {
  TzvInstallationOptions o;
  o.Folder = folder.string();
  o.Companies = {{company, "Fyrirtæki"}};
  return o;
}

struct SyncSetting {
  SyncSetting() : Before(recman::RecordManagerSyncs()) {}
  ~SyncSetting() { recman::SetRecordManagerSyncs(Before); }
  bool Before;
};

TEST(FreshInstallation, MakesTheFolderAndLeavesNoMarker) {
  SyncSetting keep;
  for (bool syncs : {true, false}) {
    recman::SetRecordManagerSyncs(syncs);
    const fs::path folder = Folder(syncs ? "on" : "off");
    MakeInstallationSyncedOnce(Options(folder));
    EXPECT_TRUE(fs::exists(folder / "vuDuzarar.ini"));
    EXPECT_TRUE(fs::is_directory(folder / "DATA" / "COMPANY" / "C1"));
    EXPECT_FALSE(fs::exists(folder / kUnfinishedMarker));
    EXPECT_EQ(recman::RecordManagerSyncs(), syncs) << "the sync setting is given back";
    fs::remove_all(folder);
  }
}

TEST(FreshInstallation, ReplacesOnlyAFolderAStoppedRunLeft) {
  const struct {
    const char* Name;
    bool Marker;
    bool StrayStays;
  } cases[] = {
      {"stopped", true, false},  // a run stopped half-way: its folder is replaced whole
      {"existing", false, true},  // any other folder is written into, its other files kept
  };
  for (const auto& c : cases) {
    const fs::path folder = Folder(c.Name);
    fs::create_directories(folder / "DATA");
    Touch(folder / "DATA" / "stray.txt");
    if (c.Marker) Touch(folder / kUnfinishedMarker);
    MakeInstallationSyncedOnce(Options(folder));
    EXPECT_EQ(fs::exists(folder / "DATA" / "stray.txt"), c.StrayStays) << c.Name;
    EXPECT_TRUE(fs::exists(folder / "vuDuzarar.ini")) << c.Name;
    EXPECT_FALSE(fs::exists(folder / kUnfinishedMarker)) << c.Name;
    fs::remove_all(folder);
  }
}

TEST(FreshInstallation, AFailedRunKeepsItsMarkerAndTheSyncSetting) {
  SyncSetting keep;
  recman::SetRecordManagerSyncs(true);
  const fs::path folder = Folder("failed");
  EXPECT_ANY_THROW(MakeInstallationSyncedOnce(Options(folder, "a/b")));
  EXPECT_TRUE(recman::RecordManagerSyncs());
  EXPECT_TRUE(fs::exists(folder / kUnfinishedMarker)) << "the next run must know to replace it";
  Touch(folder / "stray.txt");
  MakeInstallationSyncedOnce(Options(folder));
  EXPECT_FALSE(fs::exists(folder / "stray.txt"));
  EXPECT_FALSE(fs::exists(folder / kUnfinishedMarker));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zv

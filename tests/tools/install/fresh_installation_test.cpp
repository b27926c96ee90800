// A new installation written without syncs and synced once: the marker of an unfinished folder,
// the replacement of a folder a stopped run left, and the sync setting given back. One case makes
// a whole installation; the others make theirs by copying a small folder of the shape of one, as
// what they check lies around the making step, not in it.
#include "tools/install/fresh_installation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "recman/sync_setting.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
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

// What the copying steps copy: a settings file and a company's folder with a record file. A whole
// installation's hundreds of files, each synced at the end, cost these cases most of their time
// and showed nothing more.
struct FreshSmallSource {
  const fs::path Path = FreshFolder("source");
  FreshSmallSource() {
    fs::create_directories(Path / "DATA" / "COMPANY" / "VH");
    Touch(Path / "vuDuzarar.ini");
    Touch(Path / "DATA" / "COMPANY" / "VH" / "GLTRANS.DAT");
  }
  ~FreshSmallSource() { fs::remove_all(Path); }
  FreshSmallSource(const FreshSmallSource&) = delete;
  FreshSmallSource& operator=(const FreshSmallSource&) = delete;
};

// A making step that copies an installation into the folder, writing into what is there as the
// installation maker does, and notes whether the record manager synced while it ran.
struct CopyStep {
  const fs::path From;
  const fs::path To;
  bool SyncsWhileMaking = true;
  std::function<void()> Step() {
    return [this] {
      SyncsWhileMaking = recman::RecordManagerSyncs();
      fs::copy(From, To, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    };
  }
};

TEST(FreshInstallation, MakesTheFolderAndLeavesNoMarker) {
  SyncSetting keep;
  {
    // The installation maker's own run, with syncs on as a program starts.
    recman::SetRecordManagerSyncs(true);
    const fs::path folder = FreshFolder("maker");
    MakeInstallationSyncedOnce(Options(folder));
    EXPECT_TRUE(fs::exists(folder / "vuDuzarar.ini"));
    EXPECT_TRUE(fs::is_directory(folder / "DATA" / "COMPANY" / "C1"));
    EXPECT_FALSE(fs::exists(folder / kUnfinishedMarker));
    EXPECT_TRUE(recman::RecordManagerSyncs()) << "the sync setting is given back";
    fs::remove_all(folder);
  }
  const FreshSmallSource source;
  for (bool syncs : {true, false}) {
    recman::SetRecordManagerSyncs(syncs);
    CopyStep copy{source.Path, FreshFolder(syncs ? "on" : "off")};
    MakeFolderSyncedOnce(copy.To.string(), copy.Step());
    EXPECT_FALSE(copy.SyncsWhileMaking) << "made without a sync per commit";
    EXPECT_TRUE(fs::exists(copy.To / "vuDuzarar.ini"));
    EXPECT_TRUE(fs::is_directory(copy.To / "DATA" / "COMPANY" / "VH"));
    EXPECT_FALSE(fs::exists(copy.To / kUnfinishedMarker));
    EXPECT_EQ(recman::RecordManagerSyncs(), syncs) << "the sync setting is given back";
    fs::remove_all(copy.To);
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
  const FreshSmallSource source;
  for (const auto& c : cases) {
    const fs::path folder = FreshFolder(c.Name);
    fs::create_directories(folder / "DATA");
    Touch(folder / "DATA" / "stray.txt");
    if (c.Marker) Touch(folder / kUnfinishedMarker);
    CopyStep copy{source.Path, folder};
    MakeFolderSyncedOnce(folder.string(), copy.Step());
    EXPECT_EQ(fs::exists(folder / "DATA" / "stray.txt"), c.StrayStays) << c.Name;
    EXPECT_TRUE(fs::exists(folder / "vuDuzarar.ini")) << c.Name;
    EXPECT_FALSE(fs::exists(folder / kUnfinishedMarker)) << c.Name;
    fs::remove_all(folder);
  }
}

TEST(FreshInstallation, AFailedRunKeepsItsMarkerAndTheSyncSetting) {
  SyncSetting keep;
  recman::SetRecordManagerSyncs(true);
  const fs::path folder = FreshFolder("failed");
  EXPECT_ANY_THROW(MakeInstallationSyncedOnce(Options(folder, "a/b")));
  EXPECT_TRUE(recman::RecordManagerSyncs());
  EXPECT_TRUE(fs::exists(folder / kUnfinishedMarker)) << "the next run must know to replace it";
  Touch(folder / "stray.txt");
  const FreshSmallSource source;
  CopyStep copy{source.Path, folder};
  MakeFolderSyncedOnce(folder.string(), copy.Step());
  EXPECT_FALSE(fs::exists(folder / "stray.txt"));
  EXPECT_FALSE(fs::exists(folder / kUnfinishedMarker));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zv

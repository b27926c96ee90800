#include "tools/install/fresh_installation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/db_error.h"
#include "foundation/exception.h"
#include "platform/file_system.h"
#include "recman/operations.h"
#include "recman/sync_setting.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

// Gives the record manager's sync setting back on every way out.
struct SyncsOff {
  SyncsOff() : Before(recman::RecordManagerSyncs()) { recman::SetRecordManagerSyncs(false); }
  ~SyncsOff() { recman::SetRecordManagerSyncs(Before); }
  SyncsOff(const SyncsOff&) = delete;
  SyncsOff& operator=(const SyncsOff&) = delete;
  bool Before;
};

// The folder's record files are this process's alone while it is made (nobody may use it
// before), which spares every read and commit the locks shared with other processes; given back
// on every way out, which closes the files kept idle.
struct FreshFolderPrivate {
  explicit FreshFolderPrivate(const std::string& folder) { recman::SetPrivateRecordFolder(folder); }
  ~FreshFolderPrivate() { recman::SetPrivateRecordFolder({}); }
  FreshFolderPrivate(const FreshFolderPrivate&) = delete;
  FreshFolderPrivate& operator=(const FreshFolderPrivate&) = delete;
};

[[noreturn]] void Fail(const fs::path& path, int err) {
  throw EzvDatabaseError("Ekki tókst að koma \"" + path.string() + "\" á diskinn: " + WhyNotWritten(err) + ".", -1,
                         nullptr, "Cannot sync \"" + path.string() + "\" to disk: " + std::strerror(err));
}

// Syncs the file or folder at path, all of it (data, size and, for a folder, its entries).
void SyncPath(const fs::path& path, bool folder) {
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  const int result = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (result != 0) Fail(path, err);
}

// Syncs everything written below root with one call for its whole file system (data, sizes and
// folder entries), instead of a sync per file: an installation holds thousands of record files,
// and a sync each cost more than making them.
void SyncTree(const fs::path& root) {
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(root, errno);
  const int result = ::syncfs(fd);
  const int err = errno;
  ::close(fd);
  if (result != 0) Fail(root, err);
}

}  // namespace

void MakeInstallationSyncedOnce(const TzvInstallationOptions& options) {
  MakeFolderSyncedOnce(options.Folder, [&options] { MakeInstallation(options); });
}

void MakeFolderSyncedOnce(const std::string& folder, const std::function<void()>& make) {
  if (folder.empty()) throw Exception("Engin mappa er gefin fyrir uppsetninguna.");
  const fs::path root = fs::absolute(fs::path(folder)).lexically_normal();
  const fs::path marker = root / kUnfinishedMarker;
  std::error_code ec;
  if (fs::exists(marker, ec)) {
    // A run stopped half-way: what it left is replaced whole, with whatever state it was in.
    fs::remove_all(root, ec);
    if (ec)
      throw EzvDatabaseError("Ekki tókst að fjarlægja hálfgerðu uppsetninguna \"" + root.string() + "\": " +
                                 WhyNotWritten(ec.value()) + ".",
                             -1, nullptr,
                             "Cannot remove the unfinished installation \"" + root.string() + "\": " + ec.message());
  }
  fs::create_directories(root, ec);
  if (ec)
    throw EzvDatabaseError("Ekki tókst að búa til möppuna \"" + root.string() + "\": " + WhyNotWritten(ec.value()) + ".",
                           -1, nullptr, "Cannot make the folder \"" + root.string() + "\": " + ec.message());
  {
    // The marker is on disk before anything unsynced is written beside it.
    const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      const int err = errno;
      throw EzvDatabaseError("Ekki tókst að skrifa \"" + marker.string() + "\": " + WhyNotWritten(err) + ".", -1,
                             nullptr, "Cannot write \"" + marker.string() + "\": " + std::strerror(err));
    }
    ::close(fd);
    SyncPath(marker, false);
    SyncPath(root, true);
  }
  {
    SyncsOff off;
    FreshFolderPrivate alone(root.string());
    make();
  }
  SyncTree(root);
  fs::remove(marker, ec);
  if (ec)
    throw EzvDatabaseError("Ekki tókst að fjarlægja \"" + marker.string() + "\": " + WhyNotWritten(ec.value()) + ".",
                           -1, nullptr, "Cannot remove \"" + marker.string() + "\": " + ec.message());
  SyncPath(root, true);
}

}  // namespace zv

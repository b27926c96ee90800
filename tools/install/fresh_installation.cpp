#include "tools/install/fresh_installation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/exception.h"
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
  throw Exception("Cannot sync \"" + path.string() + "\" to disk: " + std::strerror(err));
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

// Starts the writing of the file's data to disk without waiting for it. Only a head start for
// SyncPath, which waits and reports: a file it cannot start is left to that.
void StartWriting(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  ::close(fd);
}

// Syncs every file below root, then every folder from the deepest up to root itself and the
// folder that holds root, so that each entry made is on disk with what it names. The writing of
// all files is started first, so that the disk takes them together instead of one sync at a time.
void SyncTree(const fs::path& root) {
  std::vector<fs::path> folders{root};
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (e.is_symlink()) continue;
    if (e.is_directory())
      folders.push_back(e.path());
    else if (e.is_regular_file())
      files.push_back(e.path());
  }
  for (const fs::path& f : files) StartWriting(f);
  for (const fs::path& f : files) SyncPath(f, false);
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) SyncPath(*it, true);
  SyncPath(root.parent_path().empty() ? fs::path(".") : root.parent_path(), true);
}

}  // namespace

void MakeInstallationSyncedOnce(const TzvInstallationOptions& options) {
  MakeFolderSyncedOnce(options.Folder, [&options] { MakeInstallation(options); });
}

void MakeFolderSyncedOnce(const std::string& folder, const std::function<void()>& make) {
  if (folder.empty()) throw Exception("No installation folder given");
  const fs::path root = fs::absolute(fs::path(folder)).lexically_normal();
  const fs::path marker = root / kUnfinishedMarker;
  std::error_code ec;
  if (fs::exists(marker, ec)) {
    // A run stopped half-way: what it left is replaced whole, with whatever state it was in.
    fs::remove_all(root, ec);
    if (ec) throw Exception("Cannot remove the unfinished installation \"" + root.string() + "\": " + ec.message());
  }
  fs::create_directories(root, ec);
  if (ec) throw Exception("Cannot make the folder \"" + root.string() + "\": " + ec.message());
  {
    // The marker is on disk before anything unsynced is written beside it.
    const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw Exception("Cannot write \"" + marker.string() + "\": " + std::strerror(errno));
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
  if (ec) throw Exception("Cannot remove \"" + marker.string() + "\": " + ec.message());
  SyncPath(root, true);
}

}  // namespace zv

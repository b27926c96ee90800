// The look-up walks the path one component at a time because a case-insensitive match of a folder
// changes where the next component is looked for.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/name_compare.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec)) || fs::exists(p, ec);
}

// The names in folders read before, kept while the folder is unchanged: a program that opens a
// table reads its definition folder (thousands of names) for each name it lacks there, which
// would cost a read of the whole folder per open. A folder's modification time moves with every name
// added, removed or renamed in it, but only at the clock's coarse steps: a listing is kept only
// when the folder had not changed for a while when it was read, so no change can hide in the
// same step.
struct FolderNames {
  struct stat folder {};
  std::vector<std::string> names;
};
std::mutex gFolderNamesMutex;
std::map<std::string, FolderNames> gFolderNames;
constexpr time_t kSettledSeconds = 2;
constexpr size_t kFoldersKept = 64;

bool SameFolder(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The first name in byte order of names that matches name without regard to case; empty when none does.
std::string BestMatch(const std::vector<std::string>& names, const std::string& name) {
  const std::string* best = nullptr;
  for (const std::string& entry : names)
    if (SameNameNoCase(entry, name) && (best == nullptr || entry < *best)) best = &entry;
  return best ? *best : std::string();
}

// The entry of folder whose name matches name without regard to case; empty when none does.
fs::path FindNoCase(const fs::path& given, const std::string& name) {
  const fs::path folder = given.empty() ? fs::path(".") : given;
  const std::string key = folder.string();
  struct stat now {};
  // Taken before the folder is read: a change while it is read then shows at the next look.
  const bool known = ::stat(key.c_str(), &now) == 0;
  if (known) {
    std::lock_guard<std::mutex> lock(gFolderNamesMutex);
    auto it = gFolderNames.find(key);
    if (it != gFolderNames.end() && SameFolder(it->second.folder, now)) {
      const std::string best = BestMatch(it->second.names, name);
      return best.empty() ? fs::path() : given / best;
    }
  }
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return {};
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  const std::string best = BestMatch(names, name);
  if (!ec && known && now.st_mtim.tv_sec + kSettledSeconds < ::time(nullptr)) {
    std::lock_guard<std::mutex> lock(gFolderNamesMutex);
    if (gFolderNames.size() >= kFoldersKept) gFolderNames.clear();
    gFolderNames[key] = {now, std::move(names)};
  }
  return best.empty() ? fs::path() : given / best;
}

int ErrnoOf(const std::error_code& ec) { return ec ? (ec.value() != 0 ? ec.value() : EIO) : 0; }

}  // namespace

std::string ToNativePath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string WhyNotWritten(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "mappan er ekki til";
    case EACCES:
    case EPERM:
    case EROFS: return "ekki má skrifa í möppuna";
    case ENOSPC:
    case EDQUOT: return "ekkert pláss er eftir á diskinum";
    case EISDIR: return "mappa ber nafn skrárinnar";
    default: return "stýrikerfið leyfði það ekki";
  }
}

bool IsNetworkSharePath(std::string_view path) {
  return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

fs::path ResolvePathNoCase(std::string_view path) {
  fs::path given(ToNativePath(path));
  if (given.empty() || IsNetworkSharePath(path) || Exists(given)) return given;
  fs::path current = given.root_path();
  bool missing = false;
  for (const fs::path& part : given.relative_path()) {
    std::string name = part.string();
    if (missing || name.empty() || name == "." || name == "..") {
      current /= part;
      continue;
    }
    fs::path exact = current / part;
    if (Exists(exact)) {
      current = exact;
      continue;
    }
    fs::path match = FindNoCase(current, name);
    if (match.empty()) {
      missing = true;
      current = exact;
    } else {
      current = match;
    }
  }
  return current;
}

bool FileExistsNoCase(std::string_view path) {
  if (path.empty() || IsNetworkSharePath(path)) return false;
  std::error_code ec;
  return fs::is_regular_file(ResolvePathNoCase(path), ec);
}

bool DirectoryExistsNoCase(std::string_view path) {
  if (path.empty() || IsNetworkSharePath(path)) return false;
  std::error_code ec;
  return fs::is_directory(ResolvePathNoCase(path), ec);
}

int CreateDirectoryTree(std::string_view path) {
  if (path.empty() || IsNetworkSharePath(path)) return ENOENT;
  fs::path target = ResolvePathNoCase(path);
  std::error_code ec;
  if (fs::is_directory(target, ec)) return 0;
  fs::create_directories(target, ec);
  if (ec) return ErrnoOf(ec);
  return fs::is_directory(target, ec) ? 0 : ENOTDIR;
}

int CopyFileReplacing(std::string_view from, std::string_view to) {
  if (IsNetworkSharePath(from) || IsNetworkSharePath(to)) return ENOENT;
  fs::path source = ResolvePathNoCase(from);
  fs::path target = ResolvePathNoCase(to);
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return ec ? ErrnoOf(ec) : (Exists(source) ? EISDIR : ENOENT);
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  return ErrnoOf(ec);
}

int SetFileAttributesNormal(std::string_view path) {
  if (IsNetworkSharePath(path)) return ENOENT;
  std::error_code ec;
  fs::permissions(ResolvePathNoCase(path), fs::perms::owner_write, fs::perm_options::add, ec);
  return ErrnoOf(ec);
}

int SetFileAttributesArchive(std::string_view path) {
  if (IsNetworkSharePath(path)) return ENOENT;
  std::error_code ec;
  fs::file_status st = fs::status(ResolvePathNoCase(path), ec);
  if (ec) return ErrnoOf(ec);
  return fs::exists(st) ? 0 : ENOENT;
}

int ReadFileBytes(std::string_view path, std::string& bytes) {
  bytes.clear();
  if (IsNetworkSharePath(path)) return ENOENT;
  int fd = ::open(ResolvePathNoCase(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return 0;
}

int WriteFileBytes(std::string_view path, std::string_view bytes) {
  if (IsNetworkSharePath(path)) return ENOENT;
  return WriteFileBytesAsNamed(ResolvePathNoCase(path).string(), bytes);
}

int WriteFileBytesAsNamed(std::string_view path, std::string_view bytes) {
  if (IsNetworkSharePath(path)) return ENOENT;
  int fd = ::open(ToNativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return err;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return errno;
  return 0;
}

std::string ProgramFileName() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace zv

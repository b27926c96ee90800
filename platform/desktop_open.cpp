// posix_spawn rather than system(): the opener gets exactly two argument elements whatever the
// file name holds (blanks, quotes, semicolons, "$(...)").
#include "platform/desktop_open.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "platform/file_system.h"

extern char** environ;

namespace zv {

namespace {

std::string& Opener() {
  static std::string opener = "xdg-open";
  return opener;
}

// Callers test for a value above 32; the results for failures all lie below it.
constexpr int kOpened = 42;

int ResultOfErrno(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOMEM:
    case EAGAIN: return 8;
    default: return 27;
  }
}

}  // namespace

void SetDesktopOpener(std::string program) { Opener() = std::move(program); }

int OpenWithDesktop(const std::string& file, const std::string& workFolder) {
  if (IsNetworkSharePath(workFolder)) return 3;
  if (IsNetworkSharePath(file)) return 2;
  std::string folder;
  if (!workFolder.empty()) {
    folder = ResolvePathNoCase(workFolder).string();
    struct stat st {};
    // ResultOfErrno would answer 2 for ENOENT, which means a missing file, so a missing folder is
    // turned into 3 here. Other errors keep the common mapping, such as 5 for EACCES.
    if (::stat(folder.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 3 : ResultOfErrno(errno);
    if (!S_ISDIR(st.st_mode)) return 3;
  }
  std::string target = ResolvePathNoCase(file).string();
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return ResultOfErrno(errno);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 8;
  // The change of folder takes place in the child alone; this process keeps its own current
  // folder.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::string program = Opener();
  // The elements point into program and target, so both strings must live until the spawn returns.
  // The null ends the list.
  std::vector<char*> argv = {program.data(), target.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so err is tested and not errno.
  int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return err == ENOMEM || err == EAGAIN ? 8 : 27;

  int status = 0;
  // A signal can interrupt the wait; EINTR just waits again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kOpened;  // the child is gone; it was started, so count it opened
  }
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0: return kOpened;
      case 2: return 2;  // the opener's own "file does not exist"
      default: return 27;
    }
  }
  // The opener was ended by a signal, so it has no exit code to translate.
  return 27;
}

}  // namespace zv

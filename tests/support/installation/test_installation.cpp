// Test installations: copies of template installations made once per build of a test program.
// Tests of the data layer test no durability, so their record files are written without disk
// syncs (the record manager's crash and kill tests, and the programs, keep them). The cases of a
// test program share its process: each case starts with syncs as the process started.
#include "tests/support/installation/test_installation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "engine/client_id.h"
#include "foundation/exception.h"
#include "recman/sync_setting.h"
#include "tests/support/process_folder.h"

namespace zv::test {

namespace fs = std::filesystem;

std::vector<TzvInstallationCompany> CompanyVH() { return {{"VH", "Vélsmiðja Hafnar hf."}}; }

std::vector<TzvInstallationCompany> CompaniesVHAndFT() {
  return {{"VH", "Vélsmiðja Hafnar hf."}, {"FT", "Fiskverkun"}};
}

InstallationShape FullDemo() { return InstallationShape{CompaniesVHAndFT(), true, 1, {}}; }

namespace {

std::string StampOf(const struct stat& st) {
  return std::to_string(st.st_mtim.tv_sec) + "_" + std::to_string(st.st_mtim.tv_nsec) + "_" +
         std::to_string(st.st_size);
}

bool Newer(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                              : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// The newest of the libraries and start-up objects built beside the program: a template is made
// by their code alone (the declared layouts, the installation maker, the demo) and the shape.
// False when there is none, or when one is newer than the program, which then holds other code.
bool NewestInputs(const fs::path& folder, const struct stat& program, struct stat& newest) {
  bool any = false;
  auto consider = [&](const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return;
    if (!any || Newer(st, newest)) newest = st;
    any = true;
  };
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("lib", 0) == 0 && e.path().extension() == ".a") consider(e.path());
  }
  for (fs::recursive_directory_iterator it(folder / "CMakeFiles" / "datalayer_startup.dir", ec), end; !ec && it != end;
       it.increment(ec))
    if (it->path().extension() == ".o") consider(it->path());
  return any && !Newer(newest, program);
}

// The templates lie beside the programs, named after the build of what makes them, so that every
// process of every test program of that build (shards, the cases that run alone, a rerun) takes the
// templates the first one made; a new build makes its own and clears the old. A program older than
// the libraries beside it (built alone before them) keeps templates of its own, named after it.
fs::path TemplateRoot() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  struct stat st {};
  if (ec || ::stat(exe.c_str(), &st) != 0)
    return fs::path(ProcessTempFolder()) / ("templates_" + std::to_string(::getpid()));
  struct stat inputs {};
  // "@" ends the program's name: test_tables must not take test_tables_so's templates for its own.
  const std::string program = exe.filename().string() + "@";
  const bool shared = NewestInputs(exe.parent_path(), st, inputs);
  const std::string owner = shared ? "shared@" : program;
  const std::string stamp = owner + (shared ? StampOf(inputs) : StampOf(st));
  const fs::path parent = exe.parent_path() / "test-templates";
  for (const fs::directory_entry& e : fs::directory_iterator(parent, ec)) {
    const std::string name = e.path().filename().string();
    if ((name.rfind(owner, 0) == 0 || name.rfind(program, 0) == 0) && name != stamp) fs::remove_all(e.path(), ec);
  }
  return parent / stamp;
}

// An exclusive lock on a file while it lives; released by the system should the process die.
// Without the file the lock is skipped: the renaming into place still keeps a template whole.
class MakerLock {
public:
  explicit MakerLock(const fs::path& file) : fFd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fFd >= 0)
      while (::flock(fFd, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~MakerLock() {
    if (fFd >= 0) ::close(fFd);
  }
  MakerLock(const MakerLock&) = delete;
  MakerLock& operator=(const MakerLock&) = delete;

private:
  int fFd;
};

void CopyTree(const fs::path& from, const fs::path& to);

// The built mkinstall beside the running test program.
fs::path MakerProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "mkinstall"; }

// Runs mkinstall for the shape into folder, its output thrown away; started without a shell, so a
// company's name is one argument whatever it holds. Raises when the program fails.
void MakeByProgram(const InstallationShape& shape, const fs::path& folder) {
  std::vector<std::string> args{MakerProgram().string()};
  if (shape.Demo)
    args.insert(args.end(), {"--demo", "--seed", std::to_string(shape.Seed), "--rows", std::to_string(shape.LedgerRows)});
  for (const TzvInstallationCompany& c : shape.Companies) args.insert(args.end(), {"--company", c.CompanyId + "=" + c.Name});
  args.push_back(folder.string());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int err = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (err != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw Exception("mkinstall could not make the test installation in \"" + folder.string() + "\"");
}

// The templates, one folder per shape, each made once and then only read.
class Templates {
public:
  // The template of the shape, made when no process of this build has made it yet.
  const fs::path& Of(const InstallationShape& shape) {
    const std::string key = Key(shape);
    auto it = fMade.find(key);
    if (it != fMade.end()) return it->second;
    if (fRoot.empty()) fRoot = TemplateRoot();
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(std::hash<std::string>{}(key)));
    const fs::path folder = fRoot / name;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      // The shards of a program start together and want the same templates: one makes each while
      // the others wait for it, instead of all making it at once on the few cores there are.
      fs::create_directories(fRoot);
      const MakerLock lock(fRoot / (std::string(name) + ".lock"));
      if (!fs::is_directory(folder, ec)) {
        // Made under a name of this process's own and renamed into place whole: a folder of the
        // final name is always complete, even when the lock could not be taken.
        const fs::path temp = fRoot / (std::string(name) + ".tmp" + std::to_string(::getpid()));
        fs::remove_all(temp, ec);
        const auto start = std::chrono::steady_clock::now();
        if (shape.ByProgram) {
          if (!shape.Tables.empty()) throw Exception("mkinstall makes no test tables");
          MakeByProgram(shape, temp);
        } else if (shape.Tables.empty()) {
          TzvInstallationOptions options{temp.string(), shape.Companies, shape.Demo, shape.Seed};
          options.LedgerRows = shape.LedgerRows;
          MakeInstallation(options);
        } else {
          // The test's own tables go into a copy of the template without them, which other tests
          // share: a making fewer.
          InstallationShape bare = shape;
          bare.Tables.clear();
          const fs::path source = Of(bare);
          CopyTree(source, temp);
        }
        AddTables(temp, shape.Tables);
        if (::rename(temp.c_str(), folder.c_str()) != 0) fs::remove_all(temp, ec);
        // Beside the template, what it was made for and how long it took: which makings a run of
        // the tests pays for.
        std::ofstream(fRoot / (std::string(name) + ".shape"))
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s by "
            << fs::read_symlink("/proc/self/exe", ec).filename().string() << "\n"
            << key << "\n";
      }
    }
    return fMade.emplace(key, folder).first->second;
  }

private:
  static std::string Key(const InstallationShape& shape) {
    std::string key = (shape.Demo ? "demo " : "plain ") + std::to_string(shape.Seed);
    if (shape.Demo) key += " rows " + std::to_string(shape.LedgerRows);
    if (shape.ByProgram) {
      // The program's own part (its main) may change while the libraries do not.
      struct stat st {};
      key += " by mkinstall " + (::stat(MakerProgram().c_str(), &st) == 0 ? StampOf(st) : std::string("missing"));
    }
    for (const TzvInstallationCompany& c : shape.Companies) key += '\n' + c.CompanyId + '\t' + c.Name;
    // Two layouts of one physical name may differ: their fields and keys tell them apart.
    for (const TestTable& t : shape.Tables) {
      key += "\n" + std::string(t.Layout->PhysicalName) + '\t' + t.Folder + '\t' +
             std::to_string(t.Layout->Keys.size()) + (t.Layout->VariableLength ? "v" : "f");
      for (const TzvFieldDecl& f : t.Layout->Fields)
        key += std::string(" ") + f.Name + ":" + std::to_string(f.Type) + ":" + std::to_string(f.Size);
    }
    return key;
  }

  static void AddTables(const fs::path& folder, const std::vector<TestTable>& tables) {
    if (tables.empty()) return;
    const TTableClientID clientId = GetNewClientID();
    try {
      for (const TestTable& t : tables) {
        const fs::path file = folder / "DATA" / t.Folder / (std::string(t.Layout->PhysicalName) + ".DAT");
        WriteLayoutDefFiles(*t.Layout, (folder / "ViewIni/Default/").string());
        CreateLayoutRecordFile(*t.Layout, file.string(), clientId, true);
      }
    } catch (...) {
      FreeClientID(clientId);
      throw;
    }
    FreeClientID(clientId);
  }

  fs::path fRoot;
  std::map<std::string, fs::path> fMade;
};

Templates& TheTemplates() {
  static Templates templates;
  return templates;
}

// What a closed installation holds apart from its files: the record manager's shared-memory index
// of a write-ahead log, the lock file beside a record file, this process's transaction log kept
// open for the next commit. Each belongs to the files it sits beside and would mislead a copy.
bool BelongsToTheProcess(const std::string& name) {
  auto endsWith = [&](const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
  };
  return endsWith("-shm") || endsWith("-lock") ||
         (name.rfind("recman-", 0) == 0 && name.find(".txlog") != std::string::npos);
}

void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const fs::path target = to / e.path().filename();
    if (e.is_directory()) CopyTree(e.path(), target);
    else if (!BelongsToTheProcess(e.path().filename().string())) fs::copy_file(e.path(), target);
  }
}

// What a file of a copy is like when it is as its template: a test that writes to it moves its
// modification time off the template's (given to the copy, so that a write in the clock's step of
// the copying is seen too), one that replaces it moves its inode, one that truncates its size.
struct FileStamp {
  ino_t Inode = 0;
  off_t Size = 0;
  struct timespec Modified {};
  mode_t Mode = 0;
};

bool operator==(const FileStamp& a, const FileStamp& b) {
  return a.Inode == b.Inode && a.Size == b.Size && a.Modified.tv_sec == b.Modified.tv_sec &&
         a.Modified.tv_nsec == b.Modified.tv_nsec && a.Mode == b.Mode;
}

FileStamp StampOfFile(const struct stat& st) { return {st.st_ino, st.st_size, st.st_mtim, st.st_mode}; }

// A copy of a template, and what its files and folders were when it was as the template.
struct Copy {
  fs::path Template;
  fs::path Path;
  std::map<std::string, FileStamp> Files;  // by the path below the copy
  std::map<std::string, mode_t> Folders;
  pid_t Owner = ::getpid();
};

// Copies one file of the template into the copy, with the template's modification time.
void CopyFileOf(Copy& copy, const std::string& relative) {
  const fs::path from = copy.Template / relative, to = copy.Path / relative;
  fs::copy_file(from, to);
  struct stat source {};
  if (::stat(from.c_str(), &source) != 0)
    throw fs::filesystem_error("stat", from, std::error_code(errno, std::generic_category()));
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  struct stat st {};
  if (::utimensat(AT_FDCWD, to.c_str(), times, 0) != 0 || ::stat(to.c_str(), &st) != 0)
    throw fs::filesystem_error("utimensat", to, std::error_code(errno, std::generic_category()));
  copy.Files[relative] = StampOfFile(st);
}

void CopyAll(Copy& copy, const fs::path& folder) {
  const fs::path here = copy.Path / folder;
  fs::create_directories(here);
  struct stat st {};
  if (::stat(here.c_str(), &st) != 0)
    throw fs::filesystem_error("stat", here, std::error_code(errno, std::generic_category()));
  copy.Folders[folder.string()] = st.st_mode;
  for (const fs::directory_entry& e : fs::directory_iterator(copy.Template / folder)) {
    const fs::path relative = folder / e.path().filename();
    if (e.is_directory()) CopyAll(copy, relative);
    else if (!BelongsToTheProcess(e.path().filename().string())) CopyFileOf(copy, relative.string());
  }
}

// Makes a copy that a test has given back as its template was again: the files the test changed
// or removed are copied anew and the ones it added removed, which costs a fraction of a whole
// copy when the test wrote little. False when that failed or a folder was added, removed or
// changed (rare enough to copy the whole anew): the copy is of no further use then.
bool Restore(Copy& copy) {
  std::error_code ec;
  std::map<std::string, FileStamp> unseen = copy.Files;
  std::vector<fs::path> extra;
  size_t folders = 1;  // the copy's own folder, which the walk does not list
  for (fs::recursive_directory_iterator it(copy.Path, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) return false;
    const std::string relative = it->path().lexically_relative(copy.Path).string();
    if (S_ISDIR(st.st_mode)) {
      const auto f = copy.Folders.find(relative);
      if (f == copy.Folders.end() || f->second != st.st_mode) return false;
      ++folders;
      continue;
    }
    const auto f = unseen.find(relative);
    if (f == unseen.end()) {
      extra.push_back(it->path());
    } else if (f->second == StampOfFile(st)) {
      unseen.erase(f);
    }
  }
  if (ec || folders != copy.Folders.size()) return false;
  for (const fs::path& file : extra)
    if (!fs::remove(file, ec)) return false;
  try {
    for (const auto& [relative, stamp] : unseen) {
      fs::remove(copy.Path / relative, ec);
      if (ec) return false;
      CopyFileOf(copy, relative);
    }
  } catch (const fs::filesystem_error&) {
    return false;
  }
  return true;
}

// The copies a process's tests have given back, made as their templates again, by template: the
// next test of that template takes one under its own name instead of a whole new copy.
class Copies {
public:
  // A copy of the template in the folder `path` (replaced), as the template is.
  fs::path Take(const fs::path& templateFolder, const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path.parent_path());
    Copy copy;
    const auto free = fFree.find(templateFolder);
    if (free != fFree.end()) {
      copy = std::move(free->second);
      fFree.erase(free);
      fs::rename(copy.Path, path);
      copy.Path = path;
    } else {
      copy.Template = templateFolder;
      copy.Path = path;
      CopyAll(copy, "");
    }
    fInUse[path] = std::move(copy);
    return path;
  }

  // The copy at path back, for the next test of its template; removed when it cannot be made as
  // its template again. A process made by fork leaves its parent's copies alone.
  void GiveBack(const fs::path& path) {
    const auto used = fInUse.find(path);
    if (used == fInUse.end() || used->second.Owner != ::getpid()) return;
    Copy copy = std::move(used->second);
    fInUse.erase(used);
    // Out of the test's way under a name of its own: the test's folder goes with its object.
    std::error_code ec;
    const fs::path kept = ProcessTempFolder() / ("given_back_" + std::to_string(++fGivenBack));
    if (Restore(copy) && (fs::rename(copy.Path, kept, ec), !ec)) {
      copy.Path = kept;
      fFree.emplace(copy.Template, std::move(copy));
    } else {
      std::error_code ignored;
      fs::remove_all(copy.Path, ignored);
    }
  }

private:
  std::map<fs::path, Copy> fInUse;
  std::multimap<fs::path, Copy> fFree;
  int fGivenBack = 0;
};

Copies& TheCopies() {
  static Copies copies;
  return copies;
}

// The running test's name as a folder name (parameterised names hold "/"), numbered so that
// several installations of one test do not meet.
std::string FolderName(const std::string& name) {
  static std::atomic<int> counter{0};
  std::string base = name;
  if (base.empty()) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base = info != nullptr ? info->name() : "installation";
  }
  for (char& c : base)
    if (c == '/') c = '_';
  return base + "_" + std::to_string(++counter);
}

// A test installation turns syncs off for the rest of its case only: the next case starts as it
// would in a process of its own.
class SyncsPerCase : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo& /*info*/) override { recman::SetRecordManagerSyncs(fAtStart); }

private:
  const bool fAtStart = recman::RecordManagerSyncs();
};

[[maybe_unused]] const bool kSyncsPerCase = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new SyncsPerCase);
  return true;
}();

}  // namespace

const fs::path& TemplateOf(const InstallationShape& shape) { return TheTemplates().Of(shape); }

TestInstallation::TestInstallation(const InstallationShape& shape, const std::string& name) {
  recman::SetRecordManagerSyncs(false);
  const fs::path& source = TheTemplates().Of(shape);
  fPath = TheCopies().Take(source, ProcessTempFolder() / FolderName(name));
}

TestInstallation::~TestInstallation() { TheCopies().GiveBack(fPath); }

std::unique_ptr<TzvDefaultDatabase> TestInstallation::Database(const std::string& company,
                                                               const std::string& user) const {
  auto db = std::make_unique<TzvDefaultDatabase>();
  db->SetDirectory(fPath.string() + "/DATA/");
  db->SetTableDefPath(fPath.string() + "/ViewIni/Default");
  db->SetUserId(user);
  // The country folder of the shared lists, as the tool and the demo maker set it: the ledger's
  // amount fields read the shared currency register when they are made.
  db->SetCountryDependentCode("IS");
  db->SetCompany(company);
  return db;
}

std::unique_ptr<TzvDefaultDatabase> TestInstallation::Connect(const std::string& company,
                                                              const std::string& user) const {
  std::unique_ptr<TzvDefaultDatabase> db = Database(company, user);
  db->Open();
  return db;
}

}  // namespace zv::test

// Templates live as long as the process; a process killed before its end leaves its templates
// behind, so the next process that makes one clears those of processes that are gone.
#include "tests/support/installation/test_installation.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <map>

#include "engine/client_id.h"
#include "tests/support/process_folder.h"

namespace zv::test {

namespace fs = std::filesystem;

std::vector<TzvInstallationCompany> CompanyVH() { return {{"VH", "Vélsmiðja Hafnar hf."}}; }

std::vector<TzvInstallationCompany> CompaniesVHAndFT() {
  return {{"VH", "Vélsmiðja Hafnar hf."}, {"FT", "Fiskverkun"}};
}

namespace {

constexpr const char* kTemplatePrefix = "zvtemplates_";

// Record files are synced on every change; on a memory-backed folder the sync costs nothing.
fs::path TemplateParent() {
  std::error_code ec;
  const fs::path shm = "/dev/shm";
  if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
  return ProcessTempFolder();
}

// Removes the template folders of processes that ended without removing their own.
void RemoveOrphans(const fs::path& parent) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(parent, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(kTemplatePrefix, 0) != 0) continue;
    const std::string digits = name.substr(std::char_traits<char>::length(kTemplatePrefix));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
  }
}

// The process's templates, one folder per shape.
class Templates {
public:
  ~Templates() {
    std::error_code ignored;
    if (!fRoot.empty() && ::getpid() == fOwner) fs::remove_all(fRoot, ignored);
  }

  // The template of the shape, made when it is first asked for.
  const fs::path& Of(const InstallationShape& shape) {
    const std::string key = Key(shape);
    auto it = fMade.find(key);
    if (it != fMade.end()) return it->second;
    if (fRoot.empty()) {
      const fs::path parent = TemplateParent();
      RemoveOrphans(parent);
      fRoot = parent / (kTemplatePrefix + std::to_string(::getpid()));
      fs::remove_all(fRoot);
    }
    const fs::path folder = fRoot / std::to_string(fMade.size());
    fs::remove_all(folder);
    MakeInstallation({folder.string(), shape.Companies, shape.Demo, shape.Seed});
    AddTables(folder, shape.Tables);
    return fMade.emplace(key, folder).first->second;
  }

private:
  static std::string Key(const InstallationShape& shape) {
    std::string key = (shape.Demo ? "demo " : "plain ") + std::to_string(shape.Seed);
    for (const TzvInstallationCompany& c : shape.Companies) key += '\n' + c.CompanyId + '\t' + c.Name;
    // Two layouts of one physical name may differ: the layout object tells them apart.
    for (const TestTable& t : shape.Tables)
      key += "\n" + std::to_string(reinterpret_cast<uintptr_t>(t.Layout)) + '\t' + t.Folder;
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
  pid_t fOwner = ::getpid();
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

}  // namespace

TestInstallation::TestInstallation(const InstallationShape& shape, const std::string& name) {
  const fs::path& source = TheTemplates().Of(shape);
  fPath = fs::path(FreshFolder(FolderName(name))).parent_path();
  CopyTree(source, fPath);
}

TestInstallation::~TestInstallation() {
  std::error_code ignored;
  fs::remove_all(fPath, ignored);
}

std::unique_ptr<TzvDefaultDatabase> TestInstallation::Database(const std::string& company,
                                                               const std::string& user) const {
  auto db = std::make_unique<TzvDefaultDatabase>();
  db->SetDirectory(fPath.string() + "/DATA/");
  db->SetTableDefPath(fPath.string() + "/ViewIni/Default");
  db->SetUserId(user);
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

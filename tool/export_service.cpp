// Writes every record of one table to a JSON file: one array of one object per record, the
// fields that hold nothing left out by type. The text is streamed record by record into a
// temporary file beside the target, which replaces the target only when complete, so a failed
// export leaves the old file as it was and memory stays flat however large the table.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/db_error.h"
#include "engine/json_record_writer.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "platform/file_system.h"
#include "tool/actions.h"
#include "tool/export_service.h"
#include "tool/param_manager.h"
#include "tool/record_damage.h"

namespace zv {

namespace {

// A temporary file of an export of `target` whose process is gone (killed half-way): its name is
// the target's followed by ".tmp" and the writer's process id. Another process's live export, or
// a name of any other form, is left alone.
void RemoveStaleTemporaries(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path path(target);
  const std::string prefix = path.filename().string() + ".tmp";
  std::error_code ec;
  fs::directory_iterator it(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

// An output file written under a temporary name and renamed over the target at Finish.
class TExportFile {
public:
  explicit TExportFile(std::string target) : fTarget(std::move(target)) {
    RemoveStaleTemporaries(fTarget);
    fTemp = fTarget + ".tmp" + std::to_string(::getpid());
    fFd = ::open(fTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fFd < 0) Fail(fTarget);
  }
  ~TExportFile() {
    if (fFd >= 0) ::close(fFd);
    if (!fDone) ::unlink(fTemp.c_str());
  }
  TExportFile(const TExportFile&) = delete;
  TExportFile& operator=(const TExportFile&) = delete;

  void Write(std::string_view text) {
    fBuffer.append(text);
    WriteWhenFull();
  }
  // The text still to be written: callers append to it, then call WriteWhenFull.
  std::string& Buffer() { return fBuffer; }
  void WriteWhenFull() {
    if (fBuffer.size() >= 1 << 16) Flush();
  }
  void Finish() {
    Flush();
    if (::fsync(fFd) != 0) Fail(fTarget);
    int fd = fFd;
    fFd = -1;
    if (::close(fd) != 0) Fail(fTarget);
    if (::rename(fTemp.c_str(), fTarget.c_str()) != 0) Fail(fTarget);
    fDone = true;
  }

private:
  void Flush() {
    size_t at = 0;
    while (at < fBuffer.size()) {
      ssize_t n = ::write(fFd, fBuffer.data() + at, fBuffer.size() - at);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(fTarget);
      }
      at += static_cast<size_t>(n);
    }
    fBuffer.clear();
  }
  // The administrator reads why in words; the system's own text goes to the raw text for the log.
  [[noreturn]] static void Fail(const std::string& name) {
    const int code = errno;
    throw EzvDatabaseError(zvFormatString("Ekki tókst að skrifa útflutningsskrána \"%s\": %s.",
                                          {ToNativePath(name), WhyNotWritten(code)}, 0),
                           -1, nullptr, "Cannot create file \"" + name + "\". " + std::strerror(code));
  }

  std::string fTarget, fTemp, fBuffer;
  int fFd = -1;
  bool fDone = false;
};

}  // namespace

std::string ExportFileName(const std::string& toValue, const std::string& tableFileName,
                           const std::string& companyId) {
  // The folder ends at the last separator of either kind: settings and -Path accept both.
  size_t slash = toValue.find_last_of("\\/");
  std::string folder = slash == std::string::npos ? std::string() : toValue.substr(0, slash + 1);
  std::string rest = slash == std::string::npos ? toValue : toValue.substr(slash + 1);
  std::string name = folder + tableFileName + "_";
  if (!companyId.empty()) name += companyId + "_";
  return name + rest;
}

TExportWritten ExportTableToFile(TzvTable& table, const std::string& fileName) {
  TExportWritten written;
  const std::string path = ResolvePathNoCase(ToNativePath(fileName)).string();
  std::error_code ec;
  const std::filesystem::path shown = std::filesystem::absolute(path, ec);
  written.Path = ec ? path : shown.lexically_normal().string();
  TExportFile file(path);
  TzvJsonRecordWriter writer(table);
  // Calculated and looked-up fields that the text leaves out are not worked out for every record
  // (a ledger line would read its account, dimensions and reference from other files).
  TzvTableState calculation;
  if (!writer.WritesCalculatedFields()) calculation.Switch(table.DoNotCalcFields, true);
  file.Write("[");
  bool firstRecord = true;
  for (table.First(); !table.Eof(); table.Next()) {
    if (!firstRecord) file.Buffer() += ',';
    firstRecord = false;
    ReadRecordOrReportDamage(table, [&] { writer.AppendRecord(file.Buffer()); });
    file.WriteWhenFull();
    ++written.Records;
  }
  file.Write("]");
  file.Finish();
  return written;
}

void ExportTable(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out,
                 bool severalCompanies) {
  if (!params.ContainsKey("Table")) throw Exception("No Table defined to export!");
  // An empty -To names no file: it would write "<FILE>_" into the current folder.
  if (!params.ContainsKey("To") || _BOff_(params.GetValue("To")).empty()) throw Exception("To File not supplied!");
  TzvTableClass cls = ReturnzvTableClass(params.GetValue("Table"));
  // The system's words first; the line after them names what was asked for.
  if (cls == nullptr || cls->Create == nullptr)
    throw Exception(Format("Table Class not found!\nEnginn töfluklasi þjónar töflunni \"%s\"",
                           {params.GetValue("Table")}));
  std::unique_ptr<TzvTable> table = cls->Create();
  table->SetDatabase(&database);
  table->Open();
  const TExportWritten written =
      ExportTableToFile(*table, ExportFileName(params.GetValue("To"), table->TableName(),
                                               severalCompanies ? database.Company() : std::string()));
  out(Format("Exported %s records of %s to %s",
             {std::to_string(written.Records), table->TableName(), written.Path}));
}

}  // namespace zv

// Writes every record of one table to a JSON file: one array of one object per record, the
// fields that hold nothing left out by type. The text is streamed record by record into a
// temporary file beside the target, which replaces the target only when complete, so a failed
// export leaves the old file as it was and memory stays flat however large the table.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "platform/file_system.h"
#include "tool/actions.h"
#include "tool/export_service.h"
#include "tool/param_manager.h"

namespace zv {

namespace {

// Whether a record's object leaves the field out: by internal data type, when it holds nothing.
bool LeftOut(TzvField& field) {
  switch (field.Traits().JsonOmit) {
    case TzvJsonOmit::ZeroInteger: return field.AsInteger() == 0;
    // Only a stored zero is nothing: an exchange rate of 0.0075 or an amount of 0.005 is data.
    case TzvJsonOmit::ZeroFloat: return field.AsFloat() == 0.0;
    case TzvJsonOmit::EmptyText: return field.AsString().empty();
    case TzvJsonOmit::False: return !field.AsBoolean();
    case TzvJsonOmit::Never: break;
  }
  return false;
}

// A JSON string as RFC 8259 requires: quotes, backslashes and control characters escaped, so the
// file parses with any reader and gives back the stored text. Invalid UTF-8 becomes U+FFFD.
std::string JsonString(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The engine's JSON value of the field. The engine answers nothing for a zero number or an empty
// text; a field of a type that is never left out still has its pair.
// The stored floating value at full precision, in the shortest text that reads back to the same
// value; JSON has no NaN or infinity, so those are written as null.
std::string JsonFloat(double value, bool single) {
  if (!std::isfinite(value)) return "null";
  char text[64];
  std::to_chars_result r = single ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                                  : std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

std::string JsonValue(TzvField& field) {
  // A secret leaves the installation only as the asterisks every display shows.
  if (HasDataTypeFlag(field.InternalDataType(), dtfMasked))
    return field.AsString().empty() ? "\"\"" : JsonString(field.GetDisplayText());
  if (field.Group() == TzvDataGroup::F32) return JsonFloat(field.AsFloat(), true);
  if (field.Group() == TzvDataGroup::F64) return JsonFloat(field.AsFloat(), false);
  // Fillers and memo texts have no JSON form of their own in the engine; every record carries a
  // filler in its header, so they are written as their text.
  if (field.Group() == TzvDataGroup::MEMO) return JsonString(field.AsString());
  std::string value = field.AsJsonValue();
  if (!value.empty()) return value;
  const TzvJsonForm form = field.Traits().Json;
  return form == TzvJsonForm::Integer || form == TzvJsonForm::Float ? "0" : "\"\"";
}

// An output file written under a temporary name and renamed over the target at Finish.
class TExportFile {
public:
  explicit TExportFile(std::string target) : fTarget(std::move(target)) {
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
  [[noreturn]] static void Fail(const std::string& name) {
    throw Exception("Cannot create file \"" + name + "\". " + std::strerror(errno));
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

void ExportTableToFile(TzvTable& table, const std::string& fileName) {
  TExportFile file(ResolvePathNoCase(ToNativePath(fileName)).string());
  file.Write("[");
  bool firstRecord = true;
  std::string object;
  for (table.First(); !table.Eof(); table.Next()) {
    object.assign(firstRecord ? "{" : ",{");
    firstRecord = false;
    bool firstPair = true;
    for (int i = 0; i < table.zvFieldCount(); ++i) {
      TzvField& field = *table.zvFieldList().Fields(i);
      if (LeftOut(field)) continue;
      if (!firstPair) object += ',';
      firstPair = false;
      object += JsonString(field.FieldName());
      object += ':';
      object += JsonValue(field);
    }
    object += '}';
    file.Write(object);
  }
  file.Write("]");
  file.Finish();
}

void ExportTable(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out,
                 bool severalCompanies) {
  (void)out;
  if (!params.ContainsKey("Table")) throw Exception("No Table defined to export!");
  if (!params.ContainsKey("To")) throw Exception("To File not supplied!");
  TzvTableClass cls = ReturnzvTableClass(params.GetValue("Table"));
  if (cls == nullptr || cls->Create == nullptr) throw Exception("Table Class not found!");
  std::unique_ptr<TzvTable> table = cls->Create();
  table->SetDatabase(&database);
  table->Open();
  ExportTableToFile(*table, ExportFileName(params.GetValue("To"), table->TableName(),
                                           severalCompanies ? database.Company() : std::string()));
}

}  // namespace zv

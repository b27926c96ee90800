// The program body up to the open installation: help, settings file and folders.
#include "tool/tool_program.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/record_manager_call.h"
#include "engine/record_object.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/user_texts.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "tool/help.h"
#include "tool/param_manager.h"
#include "tool/tool_paths.h"

namespace zv {

namespace {

constexpr const char* kIniName = "vuDuzarar.ini";

// Every key the program body or an action reads (lower-cased), and -WS, which is accepted and
// changes nothing.
constexpr std::string_view kKnownKeys[] = {
    "account", "all", "allfields", "basetable", "benchmark", "changes", "code", "company", "duedate",
    "export", "from", "group", "help", "modified", "path", "replacetext", "ssnumber", "system",
    "table", "testbank", "to", "vendorinvoicedelete", "ws"};

// A misspelt key (-DueDates) would run the companies without the action it meant and say nothing:
// it ends the program like a key given twice, naming the key.
void RefuseUnknownKeys(const TParamManager& params) {
  for (const std::string& key : params.Keys())
    if (std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) == std::end(kKnownKeys))
      throw Exception("Rofinn -" + key + " er ekki til.");
}

// Folders of the installation database from the settings file and -Path.
void SetFolders(TzvDefaultDatabase& db, const TParamManager& params, const IniFile& ini,
                const std::string& exePath) {
  const std::string defaultIniPath = exePath + "ViewIni";
  db.SetUserId("admin");
  db.SetCountryDependentCode("IS");

  std::string directory = params.ContainsKey("Path")
                              ? params.GetValue("Path")
                              : ExpandDefaultPath(ini.ReadString("DATAPATHS", "DEFAULT", ""), exePath);
  db.SetDirectory(ResolveFolderNoCase(directory));

  std::string view = ViewFolderWithSeparator(ini.ReadString("VIEWPATHS", "DEFAULT", defaultIniPath));
  db.SetTableDefPath(ResolveFolderNoCase(ExpandDefaultPath(view, exePath)));
  // The definitions live in the folder "Default" under the configured one, unless the
  // configuration already names it (installations write it in any letter case).
  if (!EndsInDefault(db.TableDefPath()))
    db.SetTableDefPath(ResolveFolderNoCase(db.TableDefPath() + "Default"));
  // Record files guarded by an owner name of the installation's own open with it; it is never
  // printed.
  const std::string owner = ini.ReadString("DATABASE", "OWNERNAME", "");
  if (!owner.empty()) SetPervasiveOwner(owner);
}

}  // namespace

void OutError(const TToolWriter& out, const std::string& said, const std::exception& e) {
  // The words as they are, each of their lines a line of the output.
  size_t start = 0;
  for (size_t nl; (nl = said.find('\n', start)) != std::string::npos; start = nl + 1) out(said.substr(start, nl - start));
  out(said.substr(start));
  if (const std::string raw = RawLineOf(e); !raw.empty()) out("  (atvikaskrá: " + raw + ")");
}

int RunVuDuzarAr(const std::vector<std::string>& args, const std::string& exePath,
                 const TToolWriter& out) {
  out("vuDuzarar Running.");
  // Every table the tool opens checks that its definition and its record class agree.
  CHECK_SIZE_AND_OBJ = true;
  try {
    TParamManager params(args);
    if (params.ContainsKey("help")) {
      for (const std::string& line : HelpLines()) out(line);
      return 0;
    }
    RefuseUnknownKeys(params);
    auto baseDatabase = std::make_unique<TzvDefaultDatabase>();
    // A repair, a timing or an export that passes over a damaged record has not done its work:
    // every record its tables take up is checked, not only the fields each action reads.
    baseDatabase->SetCheckRecordValues(true);
    const std::string iniName = exePath + kIniName;
    // The folder looked in follows the system's own words: the tool reads the file beside itself,
    // wherever it was started from.
    if (!FileExistsNoCase(iniName))
      throw Exception(Format("vuDuzarar.ini not found !!!\nLeitað var í möppunni %s", {ToNativePath(exePath)}));
    IniFile ini(ResolvePathNoCase(iniName).string());
    try {
      SetFolders(*baseDatabase, params, ini, exePath);
    } catch (const std::exception& e) {
      // The folders come from the settings file: its name tells where to mend them.
      RaiseWithStatusOf(e, zvFormatString("%s%sSjá %s", {std::string(e.what()), "\n", ini.FileName()}, 3023319));
    }
    // The folders are kept as the settings write them (a trailing backslash); shown in this
    // platform's form.
    out(Format("Directory : %s", {ToNativePath(baseDatabase->Directory())}));
    out(Format("ViewIni : %s", {ToNativePath(baseDatabase->TableDefPath())}));
    return RunOnInstallation(TToolRun{params, *baseDatabase, out, &ini}) ? 0 : 2;
  } catch (const std::exception& e) {
    out("Program terminated due to an exception");
    OutError(out, e.what(), e);
    return 1;
  }
}

}  // namespace zv

// Folder settings are read in a fixed order because later defaults are built from earlier values
// (the system folder from the data folder, the empty-record folder from the system folder).
#include "foundation/paths.h"

#include <cstdint>
#include <exception>
#include <mutex>
#include <random>

#include "foundation/box_text_hook.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/machine_identity.h"
#include "foundation/message_boxes.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "platform/desktop_open.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/machine.h"
#include "platform/name_compare.h"

namespace zv {

// Resolves an installation's folders from its ini file and supplies the path, folder, random-name
// and file helpers built around them. Load opens a Reader on the ini file and passes it to
// ReadAll, which asks IniValue for one section after another and stores the finished folder texts
// in the manager's fields. Later defaults and checks use fields filled a few lines earlier, so the
// statements in ReadAll cannot be reordered freely. CurrentAppId, the ini file name and the
// terminal name must be set before Load, because they steer which keys are read and which folders
// must exist. The path helpers work on text alone and do not touch the disk.
int CurrentAppId = 0;

bool IsEFramtal() { return CurrentAppId == 3 || CurrentAppId == 7; }

namespace {

// Length limit shared by the helpers that go through Short; the variants ending in Ex skip that
// cut.
constexpr size_t kShortText = 255;

std::string Short(std::string_view s) { return Utf8Cut(s, kShortText); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t LastSeparator(std::string_view s) { return s.find_last_of("\\/"); }

// Every occurrence of what (ASCII, any case) in text replaced by with, left to right.
std::string ReplaceNoCase(const std::string& text, std::string_view what, std::string_view with) {
  // Matches are found in the upper-cased copy but cut out of the original, so the untouched parts
  // keep their case. This relies on both texts having the same byte offsets. The key must not be
  // empty: the search would then stop advancing and loop forever.
  std::string upper = UpperNameCase(text);
  std::string key = UpperNameCase(what);
  std::string out;
  size_t from = 0;
  for (size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, from)) {
    out.append(text, from, at - from);
    out.append(with);
    // Continues behind the match in the source text, so inserted text is not searched again and a
    // replacement that contains the key cannot loop.
    from = at + key.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

// Case-sensitive, single-pass counterpart of ReplaceNoCase, with the same need for a non-empty
// search text. Since replaced text is not looked at again, three backslashes with pairs turned
// into single ones become two, not one.
std::string PathsReplaceAll(const std::string& text, std::string_view what, std::string_view with) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    out.append(with);
    from = at + what.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

// One random source for the process, seeded once: reseeding from the clock on every call gave
// two calls within one clock tick the same name.
uint32_t RandomBelowMaxInt() {
  static std::mutex lock;
  // The initialiser of a local static runs once even when several threads arrive together, so the
  // seeding itself needs no lock.
  static std::mt19937 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
  }();
  // Drawing a number changes the engine's state, so draws from different threads must take turns.
  std::lock_guard<std::mutex> guard(lock);
  // Both bounds are inclusive: the largest result is 2147483646, which still fits a signed 32-bit
  // integer.
  return std::uniform_int_distribution<uint32_t>(0, 2147483646u)(engine);
}

// One row per hosting placeholder. The placeholder must be written in upper case, because Has
// looks for it in upper-cased text. The share starts and ends with a backslash, because Expand
// puts it straight after the server name.
struct HostedShare {
  const char* placeholder;
  const char* share;
};

constexpr HostedShare kHostedShares[] = {
    {"%ZVHOSTEDDATA%", "\\zvData$\\"},
    {"%ZVHOSTEDUSER%", "\\zvUser$\\"},
    {"%ZVHOSTEDDESC%", "\\zvDesc$\\"},
    {"%ZVHOSTEDVIEWINI%", "\\zvViewIni$\\"},
    {"%ZVHOSTEDMENU%", "\\zvMenu$\\"},
    {"%ZVHOSTEDBMP%", "\\zvBMP$\\"},
    {"%ZVHOSTEDHLP%", "\\zvHLP$\\"},
    {"%ZVHOSTEDWORK%", "\\zvWORK$\\"},
    {"%ZVHOSTEDFORMS%", "\\zvFORMS$\\"},
    {"%ZVHOSTEDMAIL%", "\\zvMail$\\"},
    {"%ZVHOSTEDDOCS%", "\\zvDocs$\\"},
    {"%ZVHOSTEDREPORTS%", "\\zvReports$\\"},
    {"%ZVHOSTEDUPDATE%", "\\zvUpdate$\\"},
    {"%ZVHOSTEDHOTELVIEWDESCRIPTIONS%", "\\zvHotelViewDescriptions$\\"},
};

}  // namespace

// Reads one folder setting at a time from the open ini file (terminal key, then DEFAULT).
class TThePathsManager::Reader {
 public:
  // The terminal name and program folder are held by reference, so a Reader must not outlive the
  // manager it reads for; Load keeps it as a local variable.
  Reader(const std::string& iniFileName, const std::string& terminal, const std::string& exePath)
      : ini_(iniFileName), terminal_(terminal), exePath_(exePath) {}

  // Direct access for settings that are not folders and must not get the expansion and trailing
  // backslash of IniValue.
  IniFile& Ini() { return ini_; }

  // Takes the first non-empty value from the terminal's key, the DEFAULT key and def, in that
  // order. The result is then expanded, closed with a backslash and freed of doubled backslashes.
  // With an empty def and no key, nothing is written and the result is empty.
  std::string IniValue(std::string_view section, const std::string& def) {
    std::string value;
    if (!terminal_.empty()) value = ini_.ReadString(section, terminal_, "");
    if (value.empty()) value = ini_.ReadString(section, "DEFAULT", "");
    if (value.empty() && !def.empty()) {
      // Written before expansion, so the next read finds it under DEFAULT. Defaults built from
      // other fields are stored with those fields' expanded values, and later changes to the
      // parent folder do not move them.
      ini_.WriteString(section, "DEFAULT", PathWithSlash(def));
      value = def;
    }
    value = Expand(value);
    value = PathWithSlash(value);
    // The first character is left out of the replacement so that the leading pair of a UNC path
    // survives: "\\srv\data\\x\" is split into "\" and "\srv\data\\x\", and ends as
    // "\\srv\data\x\". The length test also keeps substr(1) from throwing on an empty value.
    if (value.size() > 1) value = value.substr(0, 1) + PathsReplaceAll(value.substr(1), "\\\\", "\\");
    return value;
  }

 private:
  // Only the value is upper-cased here, so a placeholder passed in lower case would not be found.
  bool Has(const std::string& value, std::string_view placeholder) {
    return UpperNameCase(value).find(placeholder) != std::string::npos;
  }

  // Replaces the known placeholders in any letter case; unknown ones stay in the text. Each source
  // is asked for its value only when its placeholder occurs.
  std::string Expand(std::string value) {
    if (Has(value, "%DEFAULTPATH%")) value = ReplaceNoCase(value, "%DEFAULTPATH%", exePath_);
    for (const HostedShare& h : kHostedShares) {
      // The test matters beyond speed: ExtractServerUNCPath throws when the program folder is not
      // a UNC path, so an installation without hosting placeholders must not reach it. With the
      // program in "\\srv\apps\", "%ZVHOSTEDDATA%" becomes "\\srv\zvData$\".
      if (Has(value, h.placeholder)) {
        value = ReplaceNoCase(value, h.placeholder, "\\\\" + ExtractServerUNCPath(exePath_) + h.share);
      }
    }
    if (Has(value, "%USERNAME%")) value = ReplaceNoCase(value, "%USERNAME%", GetWindowsUserName());
    if (Has(value, "%APPDATA%")) value = ReplaceNoCase(value, "%APPDATA%", GetUserAppFolderPath());
    if (Has(value, "%TEMP%")) value = ReplaceNoCase(value, "%TEMP%", zvGetEnvironmentVariable("TEMP"));
    if (Has(value, "%TMP%")) value = ReplaceNoCase(value, "%TMP%", zvGetEnvironmentVariable("TMP"));
    return value;
  }

  IniFile ini_;
  const std::string& terminal_;
  const std::string& exePath_;
};

TThePathsManager::TThePathsManager() : TThePathsManager(ProgramFileName()) {}

// Keeps the separator, so folder names can be appended directly: "/opt/zv/app" gives "/opt/zv/". A
// name without a separator leaves the folder empty, and the defaults become relative.
TThePathsManager::TThePathsManager(std::string_view exeFile) {
  size_t sep = LastSeparator(exeFile);
  fExePath = sep == std::string_view::npos ? std::string() : std::string(exeFile.substr(0, sep + 1));
}

void TThePathsManager::SetTerminalName(std::string_view value) { fTerminalName = UpperNameCase(value); }

std::string TThePathsManager::DocsTemplatePath() const {
  return PathWithSlashEx(fDocsPath, true) + "Templates\\";
}

void TThePathsManager::Load() {
  try {
    // Built inside the try block so that an exception raised while opening the ini file is also
    // reported with the file's name.
    Reader reader(fIniFileName, fTerminalName, fExePath);
    ReadAll(reader);
  } catch (const std::exception& e) {
    throw Exception(zvFormatString("%s%sSjá %s", {e.what(), "\n", fIniFileName}, 3023319));
  }
}

void TThePathsManager::ReadAll(Reader& r) {
  // A service run and application 10 skip the data-folder checks; the tax-return applications
  // skip the system and empty-record checks.
  const bool check = !IsRunInControlCenterService && CurrentAppId != 10;
  // Throws at the first missing folder, which leaves the settings after it unread; defaults
  // written to the ini file before that point stay there.
  auto mustExist = [](const std::string& folder, const char* text, int textNumber) {
    if (!DirectoryExistsNoCase(folder)) throw Exception(zvFormatString(text, {folder}, textNumber));
  };

  // With the program in "/opt/zv/" and no keys set, this gives "/opt/zv/Data\", then
  // "/opt/zv/Data\system\" and "/opt/zv/Data\system\emptyDB\" below. The chain depends on the
  // trailing backslash added by IniValue.
  fDataPath = r.IniValue("DATAPATHS", fExePath + "Data");
  if (check) mustExist(fDataPath, "Gagnaslóðin:%s er ekki til", 3044084);
  fDataSystemPath = r.IniValue("DATASYSTEMPATHS", fDataPath + "system\\");
  if (check && !IsEFramtal()) mustExist(fDataSystemPath, "Kerfisgagnaslóðin:%s er ekki til", 3044085);
  fDataEmptyDBPath = r.IniValue("DATAEMPTYDBPATHS", fDataSystemPath + "emptyDB\\");
  if (check && !IsEFramtal()) mustExist(fDataEmptyDBPath, "Gagnaslóð fyrir nýjar töflur:%s er ekki til", 3044086);
  fViewDescPath = r.IniValue("VIEWPATHS", fExePath + "Viewini");
  fPOsDataPath = r.IniValue("POSDATAPATHS", fExePath + "Data");
  fPosViewDescPath = r.IniValue("POSVIEWPATHS", fExePath + "Viewini");
  fPosDataSystemPath = r.IniValue("POSDATASYSTEMPATHS", fPOsDataPath + "system\\");
  fPosDataEmptyDBPath = r.IniValue("POSDATAEMPTYDBPATHS", fPosDataSystemPath + "emptyDB\\");
  fMaintWindPath = r.IniValue("MAINTWINDPATHS", fExePath + "Viewini");
  fTablePath = r.IniValue("TABLEPATHS", fExePath + "Viewini");
  fLInputPath = r.IniValue("LINEINPUTPATHS", fExePath + "Viewini");
  fLViewPath = r.IniValue("LINEVIEWPATHS", fExePath + "Viewini");
  fMenuPath = r.IniValue("MENUPATHS", fExePath + "Menu");
  fUserPath = r.IniValue("USERPATHS", fExePath + "User");
  fHlpPath = r.IniValue("HELPPATHS", fExePath + "HLP");
  fBmpPath = r.IniValue("BMPPATHS", fExePath + "BMP");
  fWorkPath = r.IniValue("WORKPATHS", fExePath + "Work");
  fDescPath = r.IniValue("DESCPATHS", fExePath + "Desc");
  // An empty default means the setting is optional: it stays empty and no key is created in the
  // ini file.
  fExternalJournalPath = r.IniValue("EXTJOURNALPATHS", "");
  fFormsPath = r.IniValue("FORMSPATHS", fExePath + "Forms");
  // Derived, not configurable, and without a trailing separator, unlike the values that come from
  // IniValue.
  fGeneralFormsPath = PathWithSlash(fFormsPath) + "[General]";
  fReportsPath = r.IniValue("REPORTSPATHS", fExePath + "Reports");
  fUpdatePath = r.IniValue("UPDATEPATHS", fExePath + "Update");
  fDocsPath = r.IniValue("DocsPathS", fExePath + "Docs");
  fWebServiceDataPath = r.IniValue("WEBDATATABLEPATH", "");
  fWebTotDataTablePath = r.IniValue("WEBTOTDATATABLEPATH", "");
  // Falls back to the folder read two lines earlier, so WEBDATATABLEPATH has to be read first.
  if (fWebTotDataTablePath.empty()) fWebTotDataTablePath = fWebServiceDataPath;
  fWebServiceViewPath = r.IniValue("WEBVIEWPATH", "");

  // Looks at the first five characters of the finished data path, in any letter case.
  fPervasiveIDSClient = UpperNameCase(Utf8Cut(fDataPath, 5)) == "PIDS:";
  // These two folders are created when missing, whatever the value of check. A failed creation
  // throws and ends the reading here.
  ValidateDirectory(fWorkPath, true);
  ValidateDirectory(fBmpPath, true);

  fGlobalDataPath = r.IniValue("GLOBALDATAPATH", fExePath + "Data");
  // Read straight from the ini file because IniValue would turn "Y" into "Y\". There is no
  // terminal override for this switch, and a missing key means false.
  fUseDataPathUserPrefix =
      UpperNameCase(r.Ini().ReadString("PATHMODIFY", "USEDATAPATHUSERPREFIX", "")) == "Y";
  fEmailPath = r.IniValue("EMAILPATHS", "");
  fResourcePath = r.IniValue("RESOURCEPATH", "");
  // Filled in here instead of being passed as def, so the fallback is not written to the ini file;
  // DllPath below works the same way.
  if (fResourcePath.empty()) fResourcePath = PathWithSlash(fExePath + "Res");
  fZvExePath = r.IniValue("ZVEXEPATH", "");
  fDllPath = r.IniValue("DLLPATH", "");
  if (fDllPath.empty()) fDllPath = PathWithSlash(fExePath + "Dll");
  fEDIPath = r.IniValue("EDIPATHS", "");
  fHotelViewDescriptionsPath = r.IniValue("HotelViewDescriptions", fDescPath + "HotelRoomViewDescriptions");
  fNESUBLPath = PathWithSlash(fGeneralFormsPath) + "NESUBL-2.0";
  // Every value read here passes the folder rule and gains a trailing backslash, so "1" is read
  // as "1\"; both mean the switch is on.
  std::string stayOnTop = r.IniValue("DIALOGSTAYONTOP", "");
  if (stayOnTop == "1" || stayOnTop == "1\\") _zvCreateRunMsgDialogStayOnTop = true;
  ValidateDirectory(fHotelViewDescriptionsPath, true);
}

TThePathsManager& ThePathsManager() {
  static TThePathsManager manager;
  return manager;
}

// Cuts before trimming and again after adding the backslash, which keeps the result within
// kShortText. An empty or blank path stays empty instead of becoming the root "\", and an existing
// "/" at the end is kept.
std::string PathWithSlash(std::string_view path) {
  std::string p(BlanksAndControlsTrimmed(Short(path)));
  if (!p.empty() && !IsSeparator(p.back())) p += '\\';
  return Short(p);
}

// Leading separators are dropped from the name so that it stays below the folder: "Data" and
// "\sub\a.txt" join as "Data\sub\a.txt" before the conversion to a native path. With an empty
// folder the result is the relative name.
std::string FileInFolder(std::string_view folder, std::string_view name) {
  std::string path = PathWithSlash(folder);
  size_t from = 0;
  while (from < name.size() && (name[from] == '/' || name[from] == '\\')) ++from;
  path += name.substr(from);
  return ToNativePath(path);
}

std::string PathWithSlashEx(std::string_view path, bool backward) {
  std::string p(BlanksAndControlsTrimmed(path));
  if (!p.empty() && !IsSeparator(p.back())) p += backward ? '\\' : '/';
  return p;
}

std::string PathFromNameWithPath(std::string_view name) {
  std::string s = Short(name);
  size_t sep = LastSeparator(s);
  return sep == std::string::npos ? std::string() : s.substr(0, sep + 1);
}

std::string FileNameWithoutPathEx(std::string_view name) {
  size_t sep = LastSeparator(name);
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

std::string FileNameWithoutPath(std::string_view name) { return FileNameWithoutPathEx(Short(name)); }

std::string PathWithoutFileNameEx(std::string_view name) {
  size_t sep = LastSeparator(name);
  return sep == std::string_view::npos ? std::string() : std::string(name.substr(0, sep + 1));
}

std::string PathWithoutFileName(std::string_view name) { return PathWithoutFileNameEx(Short(name)); }

// Keeps the folder part and removes only the last extension: "dir\x.tar.gz" gives "dir\x.tar". A
// full stop before the last separator belongs to a folder, so "a.b\file" comes back whole.
std::string FileNameWithoutExtension(std::string_view name) {
  std::string s = Short(name);
  size_t dot = s.find_last_of('.');
  size_t sep = LastSeparator(s);
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return s;
  return s.substr(0, dot);
}

// The folder is removed first so that a full stop in it cannot be taken for an extension.
// "x.tar.gz" gives "gz", and "x." gives an empty text.
std::string FileNameExtension(std::string_view name) {
  std::string file = FileNameWithoutPath(name);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

// Only the part after the last separator is changed, so a colon in a folder survives:
// "C:\a:b?.txt" gives "C:\a_b_.txt", while "C:rep", having no separator, gives "C_rep".
std::string CreateValidFileName(std::string_view name) {
  std::string folder = PathWithoutFileNameEx(name);
  std::string file = FileNameWithoutPathEx(name);
  // The entries are texts, not single characters, because "§" takes more than one byte in UTF-8
  // and must become one underscore.
  static constexpr std::string_view kInvalid[] = {";", "=", "+", "<", ">", "|", "\"", "[", "]", "/", "\\",
                                                  "§", "$", "%", "{", "}", "'", "?", ":", "@", "(", ")"};
  for (std::string_view bad : kInvalid) file = PathsReplaceAll(file, bad, "_");
  return folder.empty() ? file : PathWithSlashEx(folder, true) + file;
}

bool isUNCPath(std::string_view path) { return path.find("\\\\") != std::string_view::npos; }

// Skips the two leading backslashes and takes the text up to the next one: "\\srv\apps\" gives
// "srv". A path with no backslash after the server name gives an empty text.
std::string ExtractServerUNCPath(std::string_view path) {
  if (!isUNCPath(path)) throw Exception(zvFormatString("Path %s is not a valid UNC path.", {path}, 3030626));
  if (path.size() <= 2) return {};
  std::string_view rest = path.substr(2);
  size_t sep = rest.find('\\');
  return sep == std::string_view::npos ? std::string() : std::string(rest.substr(0, sep));
}

// The first test ignores case, so an existing folder written in other letters is accepted and no
// second one is created.
bool ValidateDirectory(std::string_view folder, bool createIfNotExist) {
  if (DirectoryExistsNoCase(folder)) return true;
  if (!createIfNotExist) return false;
  if (CreateDirectoryTree(folder) != 0) throw Exception(zvFormatString("Tókst ekki að stofna möppu %s", {folder}, 3038956));
  return true;
}

std::string UniqueFileName() { return Format("%.8x", RandomBelowMaxInt()); }

// The folder is created as part of the search, which reserves the name for the caller.
// workDirectory is joined as it stands, so its separator has to be there already.
std::string UniqueEmailAttachmentWorkDirectoryName(std::string_view workDirectory) {
  std::string candidate;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    candidate = "EMAIL" + Format("%.7x", RandomBelowMaxInt());
    std::string folder = std::string(workDirectory) + candidate;
    // A file of the same name also rules a candidate out. A failed creation counts as one more
    // failed try, so a work folder that cannot be written to runs through the whole loop.
    if (!DirectoryExistsNoCase(folder) && !FileExistsNoCase(folder) && CreateDirectoryTree(folder) == 0) {
      return folder + "\\";
    }
  }
  return candidate;
}

std::string GetUserAppFolderPath() {
  std::string data = EnvironmentVariable("XDG_DATA_HOME");
  // A relative value is ignored and the home folder is used instead.
  if (!data.empty() && data.front() == '/') return data;
  std::string home = EnvironmentVariable("HOME");
  if (home.empty()) return {};
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home + "/.local/share";
}

std::string zvGetEnvironmentVariable(std::string_view name) { return EnvironmentVariable(Short(name)); }

// Draws from the system's random device directly, not from the shared engine, so it needs no lock.
// Four draws fill sixteen bytes, low byte first.
std::string CreateNewGUID() {
  std::random_device device;
  uint8_t b[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t r = device();
    for (int k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  // Keeps the low four bits and forces the high four to 4: 0xAB becomes 0x4B.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
  // Keeps the low six bits and forces the top two to binary 10: 0xFF becomes 0xBF.
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // the standard variant
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += Format("%.2x", static_cast<int>(b[i]));
  }
  return out;
}

void OpenFile(std::string_view fileName) {
  std::string file = Short(fileName);
  std::string folder = Short(PathWithoutFileNameEx(fileName));
  int result = OpenWithDesktop(file, folder);
  // Results above 32 mean success; 0 to 32 are read as error codes below. A code without a case of
  // its own ends the call without a message.
  if (result > 32) return;
  const char* text = nullptr;
  switch (result) {
    case 0: text = "The operating system is out of memory or resources."; break;
    case 2: text = "The specified file was not found."; break;
    case 3: text = "The specified path was not found."; break;
    case 5: text = "The operating system denied access to the specified file."; break;
    case 8: text = "There was not enough memory to complete the operation."; break;
    case 11: text = "The .exe file is invalid (non-Microsoft Win32 .exe or error in .exe image)."; break;
    case 26: text = "A sharing violation occurred."; break;
    case 27: text = "The file name association is incomplete or invalid."; break;
    case 28: text = "The DDE transaction could not be completed because the request timed out."; break;
    case 29: text = "The DDE transaction failed."; break;
    case 30:
      text = "The Dynamic Data Exchange (DDE) transaction could not be completed because other DDE "
             "transactions were being processed.";
      break;
    case 31:
      // No association: the system asks again for editing and does not look at the answer.
      OpenWithDesktop(file, folder);
      return;
    case 32: text = "The specified DLL was not found."; break;
    default: return;
  }
  // Reached only from cases that set text. A new case must set it or return, since building a
  // string from a null pointer is undefined.
  ErrorBoxEx(std::string(text) + "\nFile: " + file + "\n" + "ErrorCode: " + std::to_string(result));
}

// Works in three steps with an error text for each. When setting an attribute fails, the copied
// file is already in place and is not removed.
void CopyTheFile(std::string_view TheFromFile, std::string_view TheToFile) {
  std::string from(TheFromFile);
  std::string to(TheToFile);
  if (int err = CopyFileReplacing(from, to); err != 0) {
    throw Exception(BoxText(4107, {from, to, std::to_string(err)}));
  }
  // Attributes are reset to normal first and the archive mark is set afterwards; the other way
  // round, the reset would come last.
  if (int err = SetFileAttributesNormal(to); err != 0) throw Exception(BoxText(4108, {to, std::to_string(err)}));
  if (int err = SetFileAttributesArchive(to); err != 0) throw Exception(BoxText(4109, {to, std::to_string(err)}));
}

}  // namespace zv

// The installation's folders and the small file and folder helpers the whole system uses.
//
// Folder values keep the system's form: a trailing backslash, backslashes inside. On this
// platform the program's own folder is a native path ending in "/", the path splitters take both
// "/" and "\" as separators, and every file operation resolves names without regard to case
// (platform/file_system.h), so installation folders written in any case and with either
// separator work.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The process-wide application id; 0 unless a host sets it. Some checks depend on it.
extern int CurrentAppId;

// True when CurrentAppId is 3 or 7.
bool IsEFramtal();

// Reads every folder setting of an installation from its ini file, once, with a per-terminal
// override and a default for each; expands placeholders, checks that the data folders exist and
// creates the work folders. Not thread-safe: Load runs at start-up, before other threads read.
class TThePathsManager {
 public:
  // ExePath becomes the folder of the running program, with its trailing separator.
  TThePathsManager();
  // ExePath becomes the folder of exeFile (the text up to and including its last separator).
  explicit TThePathsManager(std::string_view exeFile);

  TThePathsManager(const TThePathsManager&) = delete;
  TThePathsManager& operator=(const TThePathsManager&) = delete;

  // Reads every setting from IniFileName afresh. Missing keys take their defaults, and a
  // non-empty default is written back as DEFAULT into the ini file at once. Throws Exception with
  // "<reason>\nSjá <ini file>" for a missing data folder, a hosting placeholder on a program folder
  // that is not a UNC path, a folder that cannot be created or a default that cannot be written
  // back; the fields read before the failure keep their new values.
  void Load();

  const std::string& IniFileName() const { return fIniFileName; }
  void SetIniFileName(std::string_view value) { fIniFileName = value; }
  const std::string& TerminalName() const { return fTerminalName; }
  // Stored upper-cased.
  void SetTerminalName(std::string_view value);

  const std::string& ExePath() const { return fExePath; }
  const std::string& DataPath() const { return fDataPath; }
  const std::string& ViewDescPath() const { return fViewDescPath; }
  const std::string& MaintWindPath() const { return fMaintWindPath; }
  const std::string& TablePath() const { return fTablePath; }
  const std::string& LInputPath() const { return fLInputPath; }
  const std::string& LViewPath() const { return fLViewPath; }
  const std::string& MenuPath() const { return fMenuPath; }
  const std::string& UserPath() const { return fUserPath; }
  const std::string& HlpPath() const { return fHlpPath; }
  const std::string& BmpPath() const { return fBmpPath; }
  const std::string& WorkPath() const { return fWorkPath; }
  const std::string& DescPath() const { return fDescPath; }
  const std::string& EmailPath() const { return fEmailPath; }
  const std::string& EDIPath() const { return fEDIPath; }
  const std::string& ExternalJournalPath() const { return fExternalJournalPath; }
  const std::string& FormsPath() const { return fFormsPath; }
  const std::string& GeneralFormsPath() const { return fGeneralFormsPath; }
  const std::string& DocsPath() const { return fDocsPath; }
  const std::string& ReportsPath() const { return fReportsPath; }
  const std::string& WebServiceDataPath() const { return fWebServiceDataPath; }
  const std::string& WebServiceViewPath() const { return fWebServiceViewPath; }
  const std::string& WebTotDataTablePath() const { return fWebTotDataTablePath; }
  bool PervasiveIDSClient() const { return fPervasiveIDSClient; }
  const std::string& POsDataPath() const { return fPOsDataPath; }
  const std::string& PosViewDescPath() const { return fPosViewDescPath; }
  const std::string& GlobalDataPath() const { return fGlobalDataPath; }
  bool UseDataPathUserPrefix() const { return fUseDataPathUserPrefix; }
  const std::string& DataSystemPath() const { return fDataSystemPath; }
  const std::string& DataEmptyDBPath() const { return fDataEmptyDBPath; }
  const std::string& PosDataSystemPath() const { return fPosDataSystemPath; }
  const std::string& PosDataEmptyDBPath() const { return fPosDataEmptyDBPath; }
  const std::string& UpdatePath() const { return fUpdatePath; }
  const std::string& ResourcePath() const { return fResourcePath; }
  const std::string& DllPath() const { return fDllPath; }
  const std::string& HotelViewDescriptionsPath() const { return fHotelViewDescriptionsPath; }
  const std::string& NESUBLPath() const { return fNESUBLPath; }
  const std::string& ZvExePath() const { return fZvExePath; }

  // DocsPath with a trailing backslash, then "Templates\".
  std::string DocsTemplatePath() const;

 private:
  class Reader;
  void ReadAll(Reader& reader);

  std::string fIniFileName;
  std::string fTerminalName;
  std::string fExePath;
  std::string fDataPath;
  std::string fViewDescPath;
  std::string fMaintWindPath;
  std::string fTablePath;
  std::string fLInputPath;
  std::string fLViewPath;
  std::string fMenuPath;
  std::string fUserPath;
  std::string fHlpPath;
  std::string fBmpPath;
  std::string fWorkPath;
  std::string fDescPath;
  std::string fEmailPath;
  std::string fEDIPath;
  std::string fExternalJournalPath;
  std::string fFormsPath;
  std::string fGeneralFormsPath;
  std::string fDocsPath;
  std::string fReportsPath;
  std::string fWebServiceDataPath;
  std::string fWebServiceViewPath;
  std::string fWebTotDataTablePath;
  bool fPervasiveIDSClient = false;
  std::string fPOsDataPath;
  std::string fPosViewDescPath;
  std::string fGlobalDataPath;
  bool fUseDataPathUserPrefix = false;
  std::string fDataSystemPath;
  std::string fDataEmptyDBPath;
  std::string fPosDataSystemPath;
  std::string fPosDataEmptyDBPath;
  std::string fUpdatePath;
  std::string fResourcePath;
  std::string fDllPath;
  std::string fHotelViewDescriptionsPath;
  std::string fNESUBLPath;
  std::string fZvExePath;
};

// The process-wide paths manager, made on first use with the running program's folder. Load is
// not called for it: a host that wants the folder settings sets IniFileName (and TerminalName)
// and calls Load itself.
TThePathsManager& ThePathsManager();

// --- Path texts. "Short" helpers cut their input to 255 characters, as the system's short texts.

// Trims blanks; a non-empty result not ending in a separator gets a backslash.
std::string PathWithSlash(std::string_view path);
// Trims blanks; a non-empty result not ending in a separator gets "\" (backward) or "/".
std::string PathWithSlashEx(std::string_view path, bool backward);
// The native path of `name` (which may hold further folders, with either separator) inside
// `folder` as settings give it (with or without its trailing separator, backslashes or slashes):
// the one way a configured folder meets a file or folder name.
std::string FileInFolder(std::string_view folder, std::string_view name);
// The text up to and including its last separator; empty when it has none.
std::string PathFromNameWithPath(std::string_view name);
// The text with its file-name part removed; empty when it has no separator.
std::string PathWithoutFileName(std::string_view name);
std::string PathWithoutFileNameEx(std::string_view name);
// The characters after the last separator; the whole text when there is none.
std::string FileNameWithoutPath(std::string_view name);
std::string FileNameWithoutPathEx(std::string_view name);
// The text without the extension of its file-name part.
std::string FileNameWithoutExtension(std::string_view name);
// The extension of the file-name part without its full stop; empty when there is none.
std::string FileNameExtension(std::string_view name);
// The name part with each of ;=+<>|"[]/\§$%{}'?:@() replaced by "_", after its folder part.
std::string CreateValidFileName(std::string_view name);
// True when the text holds two consecutive backslashes.
bool isUNCPath(std::string_view path);
// The server name of a UNC path; throws Exception "Path %s is not a valid UNC path." otherwise.
std::string ExtractServerUNCPath(std::string_view path);

// --- Folders and files.

// True when the folder exists. Otherwise false, unless createIfNotExist: then the folder and its
// missing parents are made and the answer is true; a failed creation throws Exception
// "Tókst ekki að stofna möppu %s".
bool ValidateDirectory(std::string_view folder, bool createIfNotExist);
// Eight upper-case hexadecimal digits of a random number below 2^31-1; not checked on disk.
// The random source is seeded once per process, so calls in one clock tick differ.
std::string UniqueFileName();
// Makes a new folder "EMAIL" + random hexadecimal under workDirectory (given with its trailing
// separator) and answers its path with a trailing backslash; after 1000 failed tries, the last
// candidate name alone.
std::string UniqueEmailAttachmentWorkDirectoryName(std::string_view workDirectory);
// The user's application-data folder (XDG_DATA_HOME, else ~/.local/share), without a trailing
// separator; empty when neither is known.
std::string GetUserAppFolderPath();
// The environment variable's value; empty when it is not set.
std::string zvGetEnvironmentVariable(std::string_view name);
// A new random GUID: 36 characters, 8-4-4-4-12 upper-case hexadecimal digits, no braces.
std::string CreateNewGUID();
// Hands the file to the desktop's opener, with the file's folder as working folder, the name as
// one argument (never through a command interpreter). A failure shows an error box with the
// reason, "File: " and the name, and "ErrorCode: " and the number on lines of their own.
void OpenFile(std::string_view fileName);
// Copies the file over an existing target and gives the target normal and archive attributes.
// Throws Exception with message-box text 4107 (source, target, error), 4108 or 4109 (target,
// error), the error being the system's error number.
void CopyTheFile(std::string_view TheFromFile, std::string_view TheToFile);

}  // namespace zv

/*
 * Answers small independent questions: whether a name equals the installation define, which letter
 * or number stands for a fund kind, and whether a file matches a path. The lookups give an empty
 * text or 0 for input they do not know. The file test handles a plain name and a wildcard pattern
 * by separate routes.
 */
#include "foundation/installation_defines.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "foundation/text_helpers.h"
#include "platform/file_system.h"

namespace zv {

std::string TheCurrentSystemIfdef;
std::string TheLastSystemIfdef;

bool IsIfdefine(std::string_view name) { return name == TheCurrentSystemIfdef; }
bool HasIfdef(std::string_view name) { return IsIfdefine(name); }

std::string GetSALConstant(int fundKind) {
  static const char kCodes[] = "!FEHOSVWGTNMKADRDMABCLXB";  // by fund kind 0..23
  // The text has 24 characters, so 0 to 23 are its valid positions; kind 1 gives "F" and kind 5
  // gives "S".
  if (fundKind < 0 || fundKind > 23) return "";
  return std::string(1, kCodes[fundKind]);
}

int GetFundComboConstantFromXMLName(std::string_view name) {
  static const struct {
    const char* name;
    int kind;
  } kNames[] = {
      {"Felagsgjald", 1},   {"Orlofsheimilasjodur", 4}, {"Starfsmenntunarsjodur", 2}, {"Sjukrasjodur", 5},
      {"Visindasjodur", 6}, {"Fjolskyldusjodur", 8},    {"Styrktarsjodur", 9},        {"Samflotssjodur", 7},
  };
  for (const auto& n : kNames)
    if (StringMin(name, n.name) == 0) return n.kind;
  return 0;
}

bool FileExistsEx(std::string_view path) {
  std::string native = ToNativePath(path);
  size_t slash = native.rfind('/');
  // A slash at position 0 is kept as the folder, so "/a*.txt" searches "/" and not an empty name.
  std::string folder = slash == std::string::npos ? "." : native.substr(0, slash == 0 ? 1 : slash);
  std::string pattern = slash == std::string::npos ? native : native.substr(slash + 1);
  // An empty path or one ending in a slash names no file.
  if (pattern.empty()) return false;
  if (pattern.find_first_of("*?") == std::string::npos) return FileExistsNoCase(native);
  std::string dir = ResolvePathNoCase(folder).string();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    if (::fnmatch(pattern.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a matching folder
    // does not end the search.
    if (::stat((dir + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace zv

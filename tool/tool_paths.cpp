// Path rules of the tool's settings file.
#include "tool/tool_paths.h"

#include "foundation/utf8.h"
#include "platform/file_system.h"
#include "platform/name_compare.h"

namespace zv {

namespace {
constexpr std::string_view kPlaceholder = "%defaultpath%";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

std::string ExpandDefaultPath(std::string_view value, std::string_view exePath) {
  std::string result;
  size_t i = 0;
  while (i < value.size()) {
    if (value.size() - i >= kPlaceholder.size() &&
        SameNameNoCase(value.substr(i, kPlaceholder.size()), kPlaceholder)) {
      // The scan goes on behind the placeholder in the value and never rereads what was inserted,
      // so an exePath that itself holds the placeholder cannot make the loop endless.
      result += exePath;
      i += kPlaceholder.size();
    } else {
      result += value[i++];
    }
  }
  return result;
}

bool EndsInDefault(std::string_view path) {
  if (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
  constexpr std::string_view kDefault = "default";
  // The length is tested first because the subtraction below is unsigned and would wrap for a path
  // shorter than "default".
  return path.size() >= kDefault.size() &&
         SameNameNoCase(path.substr(path.size() - kDefault.size()), kDefault);
}

std::string TrailingSeparatorAsBackslash(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() == '/') result.back() = '\\';
  return result;
}

std::string ResolveFolderNoCase(std::string_view path) {
  if (path.empty()) return {};
  // Noted before resolving, since the loop below strips the trailing slashes of the resolved path.
  bool trailing = IsSeparator(path.back());
  std::string result = ResolvePathNoCase(path).string();
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  if (trailing) result += '\\';
  return result;
}

std::string ViewFolderWithSeparator(std::string_view path) {
  size_t b = path.find_first_not_of(' ');
  // Blanks alone count as empty. Past this line the text has at least one character, which back()
  // below relies on.
  if (b == std::string_view::npos) return {};
  size_t e = path.find_last_not_of(' ');
  std::string result = TrailingSeparatorAsBackslash(path.substr(b, e - b + 1));
  if (result.back() != '\\') result += '\\';
  // Cut last, so the separator added above counts towards the 255.
  return Utf8Cut(result, 255);
}

}  // namespace zv

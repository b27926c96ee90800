// How the tool turns the values of its settings file and options into folders.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The value with every "%DEFAULTPATH%", in any letter case, replaced by exePath.
std::string ExpandDefaultPath(std::string_view value, std::string_view exePath);

// True when the path, without one trailing separator ("\" or "/"), ends in "default" in any
// letter case.
bool EndsInDefault(std::string_view path);

// Installations written on Windows end folders in "\", ours may end them in "/": a trailing "/"
// becomes "\" so that the engine, which ends folders in "\", does not add a second separator.
std::string TrailingSeparatorAsBackslash(std::string_view path);

// The folder with its existing part found on disk without regard to letter case (either
// separator); a trailing separator stays as "\". Empty stays empty.
std::string ResolveFolderNoCase(std::string_view path);

// The configured table-definition folder as the tool sets it: blanks trimmed at both ends, a
// separator appended unless empty or already there, at most 255 characters.
std::string ViewFolderWithSeparator(std::string_view path);

}  // namespace zv

// File and folder operations for paths as the system writes them: folders an installation names
// in any case and with backslashes, on a file system that is case-sensitive and separates with
// slashes. Every operation here resolves an existing name without regard to case, so that
// "DATA\System\" finds the folder data/SYSTEM. Errors come back as errno values, never thrown.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

// The path with every backslash turned into a slash. Nothing else changes.
std::string ToNativePath(std::string_view path);

// Why the operating system refused to write or make a file or folder (an errno value), in the words
// an administrator reads: "mappan er ekki til", "ekki má skrifa í möppuna" and so on; a number it
// has no words for is "stýrikerfið leyfði það ekki". Never throws.
std::string WhyNotWritten(int error);

// True for a network-share path ("\\server\share", "//server/share"). This platform reaches no
// share by such a name (shares are mounted at local folders), and the kernel would read it as a
// path from the root folder, so every operation below treats it as not found: nothing exists
// there and nothing is made, copied or written there (ENOENT).
bool IsNetworkSharePath(std::string_view path);

// The path with each component matched against the disk without regard to case: an exact match
// wins, otherwise the first matching name in byte order. Components that do not exist are kept as
// given (so a path of something still to be created resolves its existing part). Never throws.
std::filesystem::path ResolvePathNoCase(std::string_view path);

// True when the path names an existing regular file (after case-insensitive look-up).
bool FileExistsNoCase(std::string_view path);

// True when the path names an existing folder (after case-insensitive look-up).
bool DirectoryExistsNoCase(std::string_view path);

// Creates the folder and every missing parent. Answers 0, or the errno of the failure (a file in
// the way gives ENOTDIR or EEXIST).
int CreateDirectoryTree(std::string_view path);

// Copies a file onto the target, replacing an existing target (found without regard to case).
// Answers 0 or the errno of the failure.
int CopyFileReplacing(std::string_view from, std::string_view to);

// The platform's "normal" attributes: the file becomes writable by its owner. Answers 0 or errno.
int SetFileAttributesNormal(std::string_view path);

// This file system has no archive flag: answers 0 when the file exists, else the errno.
int SetFileAttributesArchive(std::string_view path);

// Reads the whole file into bytes. Answers 0 or the errno (ENOENT when it does not exist).
int ReadFileBytes(std::string_view path, std::string& bytes);

// Replaces the file's contents with bytes, creating it when missing (its folder must exist).
// The file keeps its identity and permissions. Answers 0 or the errno.
int WriteFileBytes(std::string_view path, std::string_view bytes);
// The same by the name exactly as given (native separators), not looked up without regard to
// case: for a folder its caller made and alone writes in, where no other spelling can be.
int WriteFileBytesAsNamed(std::string_view path, std::string_view bytes);

// The running program's full file name (native form); empty when the platform cannot tell.
std::string ProgramFileName();

}  // namespace zv

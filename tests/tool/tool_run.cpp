#include "tests/tool/tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zv::test {

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// The test programs and vuDuzarAr are built into the same folder.
fs::path BuiltTool() { return fs::read_symlink("/proc/self/exe").parent_path() / "vuDuzarAr"; }

}  // namespace

// A hard link, not a copy: the sanitizer build of the program is large, and a link still runs
// from the installation folder, where the program looks for its settings file.
void PlaceTool(const std::string& folder) {
  fs::path target = fs::path(folder) / "vuDuzarAr";
  std::error_code ec;
  fs::remove(target, ec);
  fs::create_hard_link(BuiltTool(), target, ec);
  if (ec) fs::copy_file(BuiltTool(), target, fs::copy_options::overwrite_existing);
}

ToolResult RunTool(const std::string& folder, const std::vector<std::string>& args) {
  std::string cmd = "cd " + Quote(folder) + " && ./vuDuzarAr";
  for (const std::string& a : args) cmd += " " + Quote(a);
  cmd += " 2>&1";
  ToolResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int status = ::pclose(p);
  r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    r.Lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return r;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void ExpectRawOnLogLinesOnly(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.rfind(kLogLineMark, 0) != 0)
      EXPECT_EQ(line.find("Database error number"), std::string::npos) << "words only: " << line;
}

}  // namespace zv::test

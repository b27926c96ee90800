// Runs the built vuDuzarAr as an administrator would: a copy of the program in an installation
// folder beside its settings file, its output lines captured.
#pragma once

#include <string>
#include <vector>

#include "tests/support/process_folder.h"

namespace zv::test {

struct ToolResult {
  int ExitCode = -1;
  std::vector<std::string> Lines;
};

// Copies the built program into folder (which ends in "/").
void PlaceTool(const std::string& folder);

// Runs folder/vuDuzarAr with args from folder as working directory.
ToolResult RunTool(const std::string& folder, const std::vector<std::string>& args);

// Writes a text file.
void WriteText(const std::string& path, const std::string& text);

// The mark of a line that holds an error's raw text for the log, after the line of its words.
inline constexpr const char* kLogLineMark = "  (atvikaskrá: ";

// Fails the test where a line of the output other than a log's line (kLogLineMark) holds the
// record manager's raw text (its header "Database error number").
void ExpectRawOnLogLinesOnly(const std::vector<std::string>& lines);

}  // namespace zv::test

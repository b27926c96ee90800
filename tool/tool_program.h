// The program body of the maintenance tool: reads the command line and "vuDuzarar.ini", opens the
// installation and runs the help, the bank test, the system export or the company loop.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class IniFile;
class TParamManager;
class TzvDefaultDatabase;

// Where the tool's lines go (one call per line, without the line break).
using TToolWriter = std::function<void(const std::string& line)>;

// Writes `said` (the lines that tell of error `e` in its words) and, when the error has a raw text
// that its words do not say (the record manager's status, the files), that text on one line of its
// own after them, marked as the log's: "  (atvikaskrá: ...)". The tool keeps no log file: its
// output is the run's record.
void OutError(const TToolWriter& out, const std::string& said, const std::exception& e);

// What the steps of one run share.
struct TToolRun {
  const TParamManager& Params;
  TzvDefaultDatabase& BaseDatabase;
  const TToolWriter& Out;
  // The settings file the run was started with.
  const IniFile* Ini = nullptr;
};

// Runs the tool with args (the arguments after the program name) beside exePath (the program's
// folder with its trailing separator) and answers the exit code: 0 after the help, the bank test,
// the system export and the company loop when every company was done, 1 when an error ended the
// program ("Program terminated due to an exception", then the message), 2 when the loop went
// through but an action failed for a company (its error is printed; the other companies were
// still done). Never throws.
int RunVuDuzarAr(const std::vector<std::string>& args, const std::string& exePath,
                 const TToolWriter& out);

// Steps after the folders are set: opens the installation database, then the bank test, the
// system export or the company loop. Raises what ends the program; errors of one company are
// reported and the loop goes on. False when any company failed (its error was reported).
bool RunOnInstallation(const TToolRun& run);

}  // namespace zv

// vuDuzarAr: the maintenance tool of an installation. Every message is a line on standard output.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "platform/file_system.h"
#include "tables/startup/data_layer_startup.h"
#include "tool/tool_program.h"

int main(int argc, char** argv) {
  try {
    zv::StartDataLayer();
  } catch (const std::exception& e) {
    std::fprintf(stdout, "%s\n", e.what());
    return 1;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string exePath = zv::PathFromNameWithPath(zv::ProgramFileName());
  return zv::RunVuDuzarAr(args, exePath, [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
}

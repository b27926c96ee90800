// The open installation: bank test, system export and the walk over the companies.
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tool/tool_program.h"

namespace zv {

void RunOnInstallation(const TToolRun& run) {
  run.BaseDatabase.Open();
  throw Exception("The company register cannot be read yet: the table engine is not built.");
}

}  // namespace zv

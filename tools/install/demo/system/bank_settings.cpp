/*
 * Writes the bank settings to an ini file in the program folder; Folder ends in "/", so the name
 * is simply appended.
 */
#include "tools/install/demo/system/bank_settings.h"

#include "platform/ini_file.h"
#include "tools/install/demo_steps.h"

namespace zv {

void FillBankSettings(TzvDemoContext& context) {
  IniFile ini(context.Folder + "vuDuzarar.ini");
  ini.WriteString("BANK", "PAYMENTSURL", "");
  ini.WriteString("BANK", "TIMEOUT", "60");
  ini.WriteString("BANK", "CAFILE", "");
}

}  // namespace zv

// The demo's bank link settings.
#pragma once

namespace zv {

struct TzvDemoContext;

// Writes the [BANK] keys of vuDuzarar.ini: no service address and no credentials, so the demo
// never reaches a bank until an administrator sets them.
void FillBankSettings(TzvDemoContext& context);

}  // namespace zv

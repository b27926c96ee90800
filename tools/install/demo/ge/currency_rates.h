// The shared currencies ISK, USD and EUR with three dated rates each.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillCurrencyRatesInstallation(TzvDemoContext& context);

}  // namespace zv

/*
 * Writes a head row per currency and, beneath each, dated lines whose four rate fields share one
 * drawn figure. The head is posted before its lines, which go in through a detail table bound to
 * it.
 */
#include "tools/install/demo/ge/currency_rates.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct TDemoCurrency {
  const char* Code;
  const char* Description;
  double Rate;
};

constexpr TDemoCurrency kCurrencies[] = {
    {"ISK", "Íslensk króna", 1}, {"USD", "Bandaríkjadalur", 138.25}, {"EUR", "Evra", 149.9}};

}  // namespace

void FillCurrencyRatesInstallation(TzvDemoContext& context) {
  _TTableCurrencyHead heads(&context.Database);
  _TTableCurrencyLine lines(&context.Database);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  for (const TDemoCurrency& c : kCurrencies) {
    heads.Insert();
    heads.Obj().CurrencyCode->SetAsString(c.Code);
    heads.Obj().Description->SetAsString(c.Description);
    if (std::string(c.Code) == "ISK") heads.Obj().NumberOfDecimals->SetAsInteger(0);
    heads.Post();
    // Set anew for each head, so that the lines inserted next fall under the currency just posted.
    heads.SetDetailRange(true);
    for (uint32_t date : {PackDate(2024, 3, 4), PackDate(2024, 3, 5), PackDate(2024, 3, 6)}) {
      lines.Insert();
      lines.Obj().CurrencyDate->SetAsDate(date);
      // A draw of 50 gives a factor of 1.005, so USD 138.25 becomes 138.94125.
      const double rate = c.Rate * (1 + context.Draw(100) / 10000.0);
      for (TzvField* f : {lines.Obj().RateBuy, lines.Obj().RateSell, lines.Obj().RateCust,
                          lines.Obj().RateAverage})
        f->SetAsFloat(rate);
      lines.Post();
    }
  }
  // The locals die in reverse order, lines before heads, so the binding is cleared while both
  // still exist.
  heads.ActiveDetail(nullptr);
}

}  // namespace zv

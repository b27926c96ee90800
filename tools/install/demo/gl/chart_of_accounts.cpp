// Writes through the tables, so that every account passes the chart's rules as a user's would.
#include "tools/install/demo/gl/chart_of_accounts.h"

#include <string_view>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "lookups/public_lookups.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_municipal_tables.h"
#include "tables/gl/gl_voucher_tables.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kDim1Setting = 2;          // "GE-DIM1"
constexpr int32_t kCurrencySetting = 5;      // "GE-CURRENCY"
constexpr int32_t kMunicipalSetting = 16400; // "GL-SVEITBEHAVIOURACTIVEINCOMPANY"

struct DemoAccount {
  const char* Number;
  const char* Name;
  int32_t Type;          // 1: a sum account
  const char* TaxCode;
  const char* SumAccount;
  int32_t SubGroup;      // 0 income, 1 expenditure
};

// The raw demo's ledger rows name 1000 to 8500; the VAT codes post to 7110 to 7220.
constexpr DemoAccount kChartAccounts[] = {
    {"1000", "Sala vöru", 0, "S24", "1999", 0},
    {"1100", "Sala þjónustu", 0, "S11", "1999", 0},
    {"1999", "Tekjur samtals", 1, "", "", 0},
    {"2000", "Vörukaup", 0, "I24", "6999", 1},
    {"3000", "Laun", 0, "", "6999", 1},
    {"3100", "Launatengd gjöld", 0, "", "6999", 1},
    {"4000", "Húsaleiga", 0, "I24", "6999", 1},
    {"4100", "Rafmagn og hiti", 0, "I11", "6999", 1},
    {"5000", "Vextir", 0, "", "6999", 1},
    {"6100", "Ferðakostnaður", 0, "I24", "6999", 1},
    {"6999", "Gjöld samtals", 1, "", "", 1},
    {"7000", "Bankareikningur", 0, "", "9999", 2},
    {"7010", "Gjaldeyrisreikningur í evrum", 0, "", "9999", 2},
    {"7110", "Útskattur 24%", 0, "", "9999", 2},
    {"7120", "Útskattur 11%", 0, "", "9999", 2},
    {"7130", "Undanþegin sala", 0, "", "9999", 2},
    {"7200", "Viðskiptamenn", 0, "", "9999", 2},
    {"7210", "Innskattur 24%", 0, "", "9999", 2},
    {"7220", "Innskattur 11%", 0, "", "9999", 2},
    {"8000", "Lánardrottnar", 0, "", "9999", 3},
    {"8500", "Virðisaukaskattur", 0, "", "9999", 3},
    {"9999", "Efnahagur samtals", 1, "", "", 3},
};

template <class T, class Fill>
void ChartWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Validate(nullptr);
  t.Post();
}

// A company that keeps currency tables of its own (the raw demo draws its settings at random)
// gets the currencies the shared register holds: the krona, the dollar and the euro with rates.
void FillCurrencies(TzvDefaultDatabase& db) {
  if (CurrencyExists(db, "EUR", false)) return;
  struct Currency {
    const char* Code;
    const char* Description;
    int32_t Decimals;
    double Rate;
  };
  _TTableCurrencyHead heads(&db);
  _TTableCurrencyLine lines(&db);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  for (const Currency& c : {Currency{"ISK", "Íslensk króna", 0, 1}, Currency{"USD", "Bandaríkjadalur", 2, 138.25},
                            Currency{"EUR", "Evra", 2, 149.9}}) {
    if (CurrencyExists(db, c.Code, false)) continue;
    heads.Insert();
    heads.Obj().CurrencyCode->SetAsString(c.Code);
    heads.Obj().Description->SetAsString(c.Description);
    heads.Obj().NumberOfDecimals->SetAsInteger(c.Decimals);
    heads.Post();
    heads.SetDetailRange(true);
    lines.Insert();
    lines.Obj().CurrencyDate->SetAsDate(PackDate(2024, 3, 4));
    for (TzvField* f : {lines.Obj().RateBuy, lines.Obj().RateSell, lines.Obj().RateCust, lines.Obj().RateAverage})
      f->SetAsFloat(c.Rate);
    lines.Post();
  }
  heads.ActiveDetail(nullptr);
}

void FillChart(TzvDefaultDatabase& db) {
  for (const DemoAccount& a : kChartAccounts)
    ChartWrite<_TTableGLAccount>(db, [&](GLAccountObject& o) {
      o.Number->SetAsString(a.Number);
      o.Name->SetAsString(a.Name);
      o.AccountType->SetAsInteger(a.Type);
      o.TaxCode->SetAsString(a.TaxCode);
      o.SumReference->SetAsString(a.SumAccount);
      o.SubGroup->SetAsInteger(a.SubGroup);
      if (std::string_view(a.Number) == kDemoCurrencyAccount) {
        o.UseCurrency->SetAsBoolean(true);
        o.CurrencyFixed->SetAsBoolean(true);
        o.CurrencyCode->SetAsString("EUR");
      }
    });
}

// The first company books by department: each department's accounts are tied to it.
void FillDepartmentLinks(TzvDefaultDatabase& db) {
  db.SetGeCtrlNumber(kDim1Setting, 1);
  const std::pair<const char*, const char*> links[] = {
      {"01", "3000"}, {"01", "3100"}, {"01", "4000"}, {"02", "1000"}, {"02", "1100"},
      {"03", "2000"}, {"01", "6100"}, {"02", "6100"},
  };
  for (auto [dim, account] : links)
    ChartWrite<_TTableGLDimAccount>(db, [&](GLDimAccountObject& o) {
      o.Dim->SetAsString(dim);
      o.AccountNumber->SetAsString(account);
    });
}

// The second company keeps municipal accounts: its departments (01 to 03) belong to institution
// 00, and 45 stands for a school with categories of its own.
void FillMunicipal(TzvDefaultDatabase& db) {
  db.SetGeCtrlNumber(kMunicipalSetting, 1);
  struct Institution {
    const char* Number;
    const char* Name;
    const char* Closing;
    const char* ClosingBalance;
  };
  for (const Institution& i : {Institution{"00", "Stjórnsýsla", "01", "02"}, Institution{"45", "Grunnskóli", "03", "03"}})
    ChartWrite<_TTableGLStofnun>(db, [&](GLStofnunObject& o) {
      o.Number->SetAsString(i.Number);
      o.Name->SetAsString(i.Name);
      o.ClosingDim1->SetAsString(i.Closing);
      o.ClosingAcc->SetAsString("7000");
      o.ClosingBalDim1->SetAsString(i.ClosingBalance);
      o.ClosingBalAcc->SetAsString("9999");
    });
  struct Category {
    const char* Number;
    const char* Name;
    const char* Institution;
  };
  for (const Category& c : {Category{"00", "Yfirstjórn", "00"}, Category{"04", "Fræðslumál", "45"},
                            Category{"45", "Skólahald", "45"}})
    ChartWrite<_TTableGLMalafl>(db, [&](GLMalaflObject& o) {
      o.Number->SetAsString(c.Number);
      o.Name->SetAsString(c.Name);
      o.Stofnun->SetAsString(c.Institution);
    });
}

void FillVoucherSeries(TzvDefaultDatabase& db) {
  ChartWrite<_TTableGLVoucherSeries>(db, [](GLVoucherSeriesObject& o) {
    o.Series->SetAsString("AL");
    o.AccountPeriod->SetAsString(std::to_string(DateYear(MachineDate())));
    o.Description->SetAsString("Almenn fylgiskjöl");
    o.VoucherSerie->SetAsString("FS-000001");
    o.CanChangeInGLJournal->SetAsBoolean(true);
  });
}

}  // namespace

void FillLedgerCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // Foreign currencies are in use, so the account bound to the euro is checked against them.
  db.SetGeCtrlNumber(kCurrencySetting, 1);
  FillCurrencies(db);
  FillChart(db);
  if (context.CompanyIndex == 0) FillDepartmentLinks(db);
  if (context.CompanyIndex == 1) FillMunicipal(db);
  FillVoucherSeries(db);
}

}  // namespace zv

#include "tools/install/demo/gl/ledger_transactions.h"

#include <iterator>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "lookups/ledger_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_journal_aux.h"
#include "tables/gl/gl_trans.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kStringTaxSettlementAccount = 16657;  // "GL-TPPOSTINGACCOUNT"
constexpr int32_t kNumberTaxPeriod = 16659;             // "GL-TPTAXPERIOD": 0, two months

// Periods are added a year before the first or after the last, so the years the ledger needs are
// reached from whatever periods the company has.
void FillPeriods(TzvDefaultDatabase& db) {
  _TTableGeAccountPeriod t(&db);
  t.Open();
  t.SetIndexNumber(1);
  for (;;) {
    t.First();
    const bool empty = t.Eof();
    const int first = empty ? 0 : std::stoi(t.Obj().PeriodId->AsString());
    t.Last();
    const int last = empty ? 0 : std::stoi(t.Obj().PeriodId->AsString());
    int year = 0;
    if (empty || first > 2024) year = empty ? 2024 : first - 1;
    else if (last < 2025) year = last + 1;
    else return;
    t.Insert();
    t.Obj().FromDate->SetAsDate(PackDate(year, 1, 1));
    t.Obj().ToDate->SetAsDate(PackDate(year, 12, 31));
    t.Obj().PeriodId->SetAsString(std::to_string(year));
    t.Obj().MixedBuisnessTaxRatio->SetAsFloat(100);
    t.Post();
  }
}

void FillTaxSettings(TzvDefaultDatabase& db) {
  db.SetGeCtrlString(kStringTaxSettlementAccount, kDemoTaxSettlementAccount);
  db.SetGeCtrlNumber(kNumberTaxPeriod, 0);
  // The 24 % rate applies from 2015; before it the code's earlier rate of 25.5 % holds.
  _TTableGETaxCodes t(&db);
  t.Open();
  t.SetIndexNumber(1);
  if (!t.Findkey({Variant("S24")})) return;
  t.Edit();
  t.Obj().ValidFromDate->SetAsDate(PackDate(2015, 1, 1));
  t.Post();
}

void FillJournalTexts(TzvDefaultDatabase& db) {
  struct Text {
    const char* Code;
    const char* Text;
    const char* Account;
  };
  const Text texts[] = {
      {"LAUN", "Laun starfsmanna", "3000"},
      {"LEIGA", "Húsaleiga ", "4000"},
      {"VSK", "Uppgjör virðisaukaskatts", kDemoTaxSettlementAccount},
  };
  _TTableGLJournalText t(&db);
  t.Open();
  for (const Text& x : texts) {
    t.Insert();
    t.Obj().Code->SetAsString(x.Code);
    t.Obj().Text->SetAsString(x.Text);
    // A text names its account only where the company's chart has it.
    if (GLAccountExists(db, x.Account, false)) t.Obj().Account->SetAsString(x.Account);
    t.Validate(nullptr);
    t.Post();
  }
}

struct Account {
  const char* Number;
  const char* Text;
};
constexpr Account kAccounts[] = {
    {"1000", "Sala vöru"},        {"1100", "Sala þjónustu"},    {"2000", "Vörukaup"},
    {"3000", "Laun"},             {"3100", "Launatengd gjöld"}, {"4000", "Húsaleiga"},
    {"4100", "Rafmagn og hiti"},  {"5000", "Vextir"},           {"7000", "Bankareikningur"},
    {"7200", "Viðskiptamenn"},    {"8000", "Lánardrottnar"},    {"8500", "Virðisaukaskattur"},
};

// Ledger transactions of 2024 in journals of four lines, then the VAT settlement of each
// two-month period, paid from the bank a month and a half after it. Every row is written with the
// table's stamps off, so that the rows keep the 2024 stamps drawn here; a row drawn without a
// modification stamp gets one all the same (the engine fills an empty stamp), so the modification
// repair finds no ledger row to mend.
void FillTransactions(TzvDemoContext& c) {
  TzvDefaultDatabase& db = c.Database;
  _TTableGlTGrans t(&db);
  t.Open();
  t.TakeStampRecordsOff();
  GLTransObject& r = t.Obj();
  int32_t head = 0;
  auto post = [&](const Account& a, uint32_t date, uint32_t due, double amount, int32_t code, bool stamped) {
    t.Insert();
    const int month = DateMonth(date), day = DateDay(date);
    r.RecordCreator->SetAsString("admin");
    r.RecordCreated->SetAsDateTime(EncodeDate(2024, month, day) + c.Draw(86400000) / 86400000.0);
    if (stamped) {
      r.RecordModifier->SetAsString("admin");
      r.RecordModified->SetAsDateTime(EncodeDate(2024, month + (month < 12 ? 1 : 0), day) +
                                      c.Draw(86400000) / 86400000.0);
    }
    r.Origin->SetAsInteger(1);
    r.HeadId->SetAsInteger(head);
    r.Account->SetAsString(a.Number);
    r.JournalDate->SetAsDate(date);
    r.Voucher->SetAsString(std::to_string(10000 + head - 1));
    r.Text->SetAsString(a.Text);
    r.DueDate->SetAsInteger(static_cast<int32_t>(due));
    r.Code->SetAsInteger(code);
    r.Amount->SetAsFloat(amount);
    r.InputAmount->SetAsFloat(amount);
    r.ABSAmount->SetAsFloat(amount < 0 ? -amount : amount);
    r.DebCred->SetAsInteger(amount < 0 ? 1 : 0);
    r.CurrencyCode->SetAsString("ISK");
    r.Exchange->SetAsFloat(1.0);
    r.CurAmount->SetAsFloat(amount);
    r.PeriodId->SetAsInteger(DateYear(date));
    t.Post();
  };
  // Journals are stored a thousand rows to a transaction: far fewer commits, and the pending
  // writes of a large ledger never fill the memory.
  constexpr int kRowsPerCommit = 1000;
  const int rows = c.LedgerRows;
  for (int from = 0; from < rows; from += kRowsPerCommit) {
    RunInTransaction(&db, [&] {
      double journal[4] = {};
      for (int i = from; i < rows && i < from + kRowsPerCommit; ++i) {
        const bool stamped = c.Draw(50) != 0;
        const Account& a = kAccounts[c.Draw(std::size(kAccounts))];
        const int month = 1 + i * 12 / rows;
        const int day = 1 + static_cast<int>(c.Draw(28));
        const uint32_t date = PackDate(2024, month, day);
        const uint32_t due = month == 12 ? PackDate(2025, 1, day) : PackDate(2024, month + 1, day);
        // Each journal of four lines balances: two debits, then two credits (negative,
        // flagged) that split the same total.
        if (i % 4 == 0) {
          ++head;
          const double first = 100.0 + c.Draw(900000), second = 100.0 + c.Draw(900000);
          const double split = 1.0 + c.Draw(static_cast<uint32_t>(first + second) - 1);
          journal[0] = first;
          journal[1] = second;
          journal[2] = -split;
          journal[3] = -(first + second - split);
        }
        post(a, date, c.Draw(100) == 0 ? 1 + c.Draw(253) : due, journal[i % 4], 0, stamped);
      }
    });
  }
  RunInTransaction(&db, [&] {
    for (int month : {3, 5, 7, 9, 11}) {
      ++head;
      const double tax = 1000.0 * (50 + c.Draw(450));
      const uint32_t date = PackDate(2024, month, 15);
      post(kAccounts[11], date, 0, tax, 4, true);
      post(kAccounts[8], date, 0, -tax, 0, true);
    }
  });
}

}  // namespace

void FillLedgerTransactionsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillPeriods(db);
  FillTaxSettings(db);
  FillJournalTexts(db);
  FillTransactions(context);
}

}  // namespace zv

// Every record goes through its table, so budgets, bank lines, bookings and assets pass the rules
// a user's would, and the settled receivables come from the settlement engine itself.
#include "tools/install/demo/gl/budgets_bank_and_fixed_assets.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_bank_trans.h"
#include "tables/gl/gl_booking_collection.h"
#include "tables/gl/gl_budget.h"
#include "tables/gl/gl_fixed_assets.h"
#include "tables/gl/gl_journal_booking.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Budgets, statement lines, bookings and asset dates all take their year from here, so changing it
// moves them together.
constexpr int kDemoYear = 2024;
// A reference that carries the demo customer's identity number and a word after it.
constexpr const char* kCustomerInReference = "1506522009 mars";

// Writes a single record: the callback receives the new record's object and sets its fields
// between Insert and Post. The caller names the table class, and the callback's type is deduced.
// Despite the name it serves the fixed-asset tables below.
template <class T, class Fill>
void BudgetsWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// A yearly figure per account, twelve even months with the rounding in December. The unused
// account of the demo chart gets none, so that it may still be deleted.
void FillBudgets(TzvDefaultDatabase& db) {
  const std::pair<const char*, double> yearly[] = {
      {"1000", -12000000}, {"1100", -4800000}, {"2000", 5400000}, {"3000", 6000000}, {"3100", 1200000},
      {"4000", 2400000},   {"4100", 600000},   {"5000", 240000},
  };
  for (auto [account, year] : yearly) {
    _TTableGLBudget t(&db);
    t.Open();
    t.Insert();
    GLBudgetObject& o = t.Obj();
    o.AccountNumber->SetAsString(account);
    o.AccountPeriod->SetAsString(std::to_string(kDemoYear));
    o.BudgetModel->SetAsInteger(_cbBudgetCurrent);
    o.BudgetLevel->SetAsInteger(_cbAccounts);
    // December takes what rounding leaves, so the twelve months add up to the year. A yearly 100
    // would give 8 for eleven months and 12 in December. The present figures divide evenly: 240000
    // gives 20000 every month.
    const double month = std::round(year / 12);
    for (int m = 1; m <= 12; ++m) t.getBudget(m)->SetAsFloat(m < 12 ? month : year - 11 * month);
    t.Post();
  }
}

// The bank account and ten statement lines of March; the lines to post to customers have
// PostStatus 3.
void FillBank(TzvDefaultDatabase& db) {
  _TTableGLBankAccount a(&db);
  a.Open();
  a.Insert();
  a.Obj().BankAccount->SetAsString(kDemoBankAccount);
  a.Obj().BankAccountName->SetAsString("Aðalreikningur");
  a.Obj().AccountNumber->SetAsString(kDemoBankLedgerAccount);
  a.Obj().PinCode->SetAsString("8462");
  a.Obj().IsMainAccount->SetAsBoolean(true);
  a.Post();
  // The record id is read once the account is posted; each statement line stores it as its HeadId.
  const int32_t account = a.Obj().RecordId->AsInteger();
  // Day is a day of March. No line has both a Customer and a Reference: the customer is either
  // given outright or left to be found from the reference, and the line of the 20th has neither.
  struct Line {
    int Day;
    double Amount;
    const char* Description;
    const char* Reference;
    const char* Customer;
    bool Confirmed;
  };
  const Line lines[] = {
      {1, 25000, "Innborgun", "", kDemoCustomerAndMember, true},
      {2, -18000, "Húsaleiga", "MARS", "", true},
      {4, 12500, "Greiðsla reiknings", kDemoCustomerAndMember, "", true},
      {6, 7400, "Innborgun", "", kDemoCustomerAndMember, false},
      {8, -3200, "Rafmagn", "OR-0308", "", true},
      {11, 9900, "Greiðsla", "BIK 4402", "", true},
      {13, -2500, "Bakfært ", "", kDemoCustomerAndMember, true},
      {15, 4100, "Innborgun", kCustomerInReference, "", true},
      {20, -950, "Bankagjöld", "", "", true},
      {27, 60000, "Innborgun", "", "404", true},
  };
  int32_t sequence = 0;
  for (const Line& l : lines) {
    _TTableGlBankTrans t(&db);
    t.Open();
    t.Insert();
    GLBankTransObject& o = t.Obj();
    o.HeadId->SetAsInteger(account);
    // Counts from 1, so the ten lines are numbered in the order they are listed.
    o.SequenceNumber->SetAsInteger(++sequence);
    o.BankAccount->SetAsString(kDemoBankAccount);
    o.BankDate->SetAsDate(PackDate(kDemoYear, 3, l.Day));
    o.Amount->SetAsFloat(l.Amount);
    // Kept beside the signed amount without its sign: the rent of -18000 is stored here as 18000.
    // The two must be changed together.
    o.ABSAmount->SetAsFloat(std::fabs(l.Amount));
    o.Description->SetAsString(l.Description);
    o.Customer->SetAsString(l.Customer);
    o.PostStatus->SetAsInteger(3);
    o.ConfirmedTransaction->SetAsBoolean(l.Confirmed);
    t.Post();
    // The reference is read as it is typed in afterwards: an identity number in it names the
    // customer.
    if (*l.Reference != '\0') {
      // The line is already posted, so it is reopened and posted a second time. o still refers to
      // this table's record object and therefore writes to the same row. Lines without a reference
      // are posted once.
      t.Edit();
      o.Reference->SetAsString(l.Reference);
      t.Post();
    }
  }
}

// The demo customer's invoices and payment, booked as one journal and as receivables.
void FillBookings(TzvDefaultDatabase& db) {
  // Stays empty when the first dimension is hidden or has no records. The bookings below keep a
  // pointer into this string, so it must not change or go away before they are added.
  std::string dim;
  if (Dim1Visible(db)) {
    _TTableGEDim1 d(&db);
    d.Open();
    d.First();
    if (!d.Eof()) dim = d.Obj().Number->AsString();
  }
  auto collection = std::make_unique<TBookingCollection>();
  collection->fCode = kDemoBookingCode;
  collection->fDescription = "Reikningar og innborgun";
  collection->fAccountPeriod = kDemoYear;
  const int32_t date = static_cast<int32_t>(PackDate(kDemoYear, 2, 12));
  // Lines with a customer in Sub carry type 1 and an invoice number; their counter-lines have an
  // empty Sub and 0 in both.
  struct Booking {
    const char* Sort;
    const char* Account;
    const char* Sub;
    double Amount;
    int32_t Type;
    int32_t Invoice;
    const char* Dim;
  };
  // Each line and the one after it form a balanced pair: 1000 and -1000, -600 and 600, 2500 and
  // -2500. The journal as a whole therefore sums to zero, and a new line needs its counter-line.
  // The first invoice's two customer lines net to 400. Only the lines on account 1100 carry the
  // dimension.
  const Booking bookings[] = {
      {"1", "7200", kDemoCustomerAndMember, 1000, 1, kDemoSettledInvoice, ""},
      {"2", "1100", "", -1000, 0, 0, dim.c_str()},
      {"3", "7200", kDemoCustomerAndMember, -600, 1, kDemoSettledInvoice, ""},
      {"4", "7000", "", 600, 0, 0, ""},
      {"5", "7200", kDemoCustomerAndMember, 2500, 1, kDemoOpenInvoice, ""},
      {"6", "1100", "", -2500, 0, 0, dim.c_str()},
  };
  int32_t id = 0;
  for (const Booking& b : bookings) {
    TBookingItem& item = collection->AddBookingItem(b.Sort, b.Account, b.Sub, date, "DL4-1", "Þjónusta", b.Dim, "",
                                                    "", b.Amount, "", b.Type, 0, b.Invoice, 0, ++id, 0, 30, "", "");
    // The returned reference is to the item held in the collection, so the due date is set in
    // place. Every line is due on 12 March, a month after the booking date of 12 February.
    item.fDueDate = static_cast<int32_t>(PackDate(kDemoYear, 3, 12));
  }
  TGLJournalBooking booking;
  booking.fCreateVSKRecords = false;
  // Ownership of the collection passes to the booking here and the local pointer is empty
  // afterwards, so every item and heading must be in place before this line.
  booking.Init(db, std::move(collection));
  booking.CreateGLJournal(nullptr, false, 0);
  booking.CreateARTransactions(nullptr);
}

void FillAssets(TzvDefaultDatabase& db) {
  // Groups and ledger codes are written before the assets, because each asset names one of both by
  // its text key, such as TÆKI and LAUS.
  for (auto [group, name] : {std::pair{"TÆKI", "Tæki og búnaður"}, std::pair{"BÍLAR", "Bifreiðar"},
                             std::pair{"HÚS", "Fasteignir"}})
    BudgetsWrite<_TTableFAGroups>(db, [&](FAGroupObject& o) {
      o.GroupId->SetAsString(group);
      o.Description->SetAsString(name);
    });
  std::string dim;
  if (Dim1Visible(db)) {
    _TTableGEDim1 d(&db);
    d.Open();
    d.First();
    if (!d.Eof()) dim = d.Obj().Number->AsString();
  }
  for (auto [code, name] : {std::pair{"LAUS", "Lausafé"}, std::pair{"FAST", "Fasteignir"}})
    BudgetsWrite<_TTableFALedgerCodes>(db, [&](FALedgerCodesObject& o) {
      o.AssetsLedgerCode->SetAsString(code);
      o.Description->SetAsString(name);
      // The first dimension found above, or an empty text if there is none. Both ledger codes
      // share it and the same three accounts, so they differ only in key and description.
      o.LedgerDim1->SetAsString(dim);
      o.AcqCostAccount->SetAsString("7000");
      o.DepreciationExpensesAccount->SetAsString("4000");
      o.SalesAccount->SetAsString("1100");
    });
  struct Asset {
    const char* Number;
    const char* Description;
    const char* Group;
    const char* Code;
    double Price;
    int Month;
  };
  // Month is the month the asset came into use, on its first day: E-200 with 4 gets 1 April 2024.
  // Group and Code must match keys written above.
  for (const Asset& a : {Asset{"E-100", "Fartölvur", "TÆKI", "LAUS", 890000, 2},
                         Asset{"E-200", "Sendibíll", "BÍLAR", "LAUS", 5400000, 4},
                         Asset{"E-300", "Skrifstofuhúsnæði", "HÚS", "FAST", 48000000, 1}})
    BudgetsWrite<_TTableFAAssets>(db, [&](FAAssetsObject& o) {
      o.Number->SetAsString(a.Number);
      o.Description->SetAsString(a.Description);
      o.Group->SetAsString(a.Group);
      o.AssetsLedgerCode->SetAsString(a.Code);
      o.PriceBought->SetAsFloat(a.Price);
      o.DateIn->SetAsDate(PackDate(kDemoYear, a.Month, 1));
    });
}

}  // namespace

// Runs for each company on the context's own database. The parts insert without looking for
// earlier records, so the step expects a company it has not filled before.
void FillBudgetsBankAndAssetsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillBudgets(db);
  FillBank(db);
  FillBookings(db);
  FillAssets(db);
}

}  // namespace zv

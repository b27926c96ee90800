// Writes through the tables: the journal lines split their own VAT and write their own offset lines.
#include "tools/install/demo/ap/ledger_journals.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/general_lookups.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_ledger_codes.h"
#include "tables/ap/ap_vendor.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr const char* kVendorGroup = "0001";
constexpr const char* kReceivablesAccount = "7200";
// The ledger account of the vendor's posting group; the vendor's journal line itself names no
// account.
constexpr const char* kPayablesAccount = "8000";

// The vendor the journal books to, with its posting group (the receivables' demo already holds the
// customer). Either may be there already.
void FillVendor(TzvDefaultDatabase& db) {
  // The group is posted before the vendor because the vendor names it as its ledger code. Each
  // record has its own check, so a company holding only one of the two gets just the other.
  if (!VendorLedgerCodeExists(db, kVendorGroup, false)) {
    _TTableAPLedgerCodes t(&db);
    t.Open();
    t.Insert();
    t.Obj().VendorLedgerCode->SetAsString(kVendorGroup);
    t.Obj().Description->SetAsString("Innlendir lánardrottnar");
    t.Obj().LedgerAccount->SetAsString(kPayablesAccount);
    t.Post();
  }
  if (!VendorExists(db, kDemoJournalVendor, false)) {
    _TTableAPVendor t(&db);
    t.Open();
    t.Insert();
    APVendorObject& o = t.Obj();
    o.Number->SetAsString(kDemoJournalVendor);
    o.Name->SetAsString("Rafveitan hf.");
    o.SSNumber->SetAsString(kDemoJournalVendor);
    o.LedgerCode->SetAsString(kVendorGroup);
    t.Post();
  }
}

}  // namespace

// Makes sure the vendor exists, posts one journal head, and then posts three lines under it. The
// order matters: the third line names the vendor, and the lines are tied to the head through
// ActiveMaster.
void FillJournalsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillVendor(db);
  // The machine's current year serves both the line date (15 March) and the head's AccountPeriod,
  // so the two agree whenever the demo is run.
  const int year = DateYear(MachineDate());
  const uint32_t date = PackDate(year, 3, 15);
  _TTableGLJournalHead head(&db);
  head.Open();
  head.Insert();
  head.Obj().Code->SetAsString(kDemoJournalCode);
  head.Obj().Description->SetAsString("Dagbók marsmánaðar");
  head.Obj().AccountPeriod->SetAsString(std::to_string(year));
  head.Post();
  _TTableGLJournalLine line(&db);
  line.Open();
  // Set after the head is posted and before the first line is inserted, so that the lines have a
  // stored head to belong to.
  line.ActiveMaster(&head);
  struct DemoLine {
    int32_t JournalType;
    const char* SubAccount;
    const char* Account;
    const char* Text;
    double Amount;
    const char* Offset;
  };
  // The first line carries its own offset account. The customer and vendor lines have none, and
  // their amounts cancel: 5000 - 5000 = 0.
  const DemoLine lines[] = {
      {0, "", kDemoJournalSalesAccount, "Sala í mars", kDemoJournalSalesAmount, kDemoJournalBankAccount},
      {1, kDemoJournalCustomer, kReceivablesAccount, "Reikningur 1001", 5000, ""},
      {2, kDemoJournalVendor, "", "Rafmagn í mars", -5000, ""},
  };
  // Each line gets a voucher of its own: 1, 2 and 3.
  int voucher = 1;
  for (const DemoLine& l : lines) {
    line.Insert();
    GLJournalLineObject& o = line.Obj();
    o.JournalDate->SetAsDate(date);
    o.Voucher->SetAsString(std::to_string(voucher++));
    o.JournalType->SetAsInteger(l.JournalType);
    // An empty text in the list means the field is not assigned at all, which is not the same as
    // setting it to blank.
    if (*l.SubAccount) o.SubAccount->SetAsString(l.SubAccount);
    if (*l.Account) o.Account->SetAsString(l.Account);
    o.Text->SetAsString(l.Text);
    o.CurAmount->SetAsFloat(l.Amount);
    if (*l.Offset) line.FieldByNameZv("OffsetAccount")->SetAsString(l.Offset);
    line.Post();
  }
  // Unties the lines while both tables are still alive, before the locals are destroyed.
  line.ActiveMaster(nullptr);
}

}  // namespace zv

/*
 * Turns property-fee bookings and stored instalments into general-ledger journals. The build
 * methods share one path: set up a booking collection with its description, period and types, add
 * lines numbered in order, and hand the collection over to the journal writer. Revenue lines come
 * ready from the caller, while the two allocation journals read instalments from the allocation
 * table, debit them to their payers and close with one interim line. Those two are tied together
 * by the Prepaid mark: the late journal sets it, and the journal of a due date then leaves such
 * instalments out.
 */
#include "tables/gl/gl_property_fee_journals.h"

#include <memory>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/gl/gl_booking_collection.h"
#include "tables/gl/gl_journal_booking.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_property_fee_tables.h"
#include "tables/gl/gl_settings.h"

namespace zv {

namespace {

constexpr int32_t kPayerPostingGroup = 16406;  // "GL-SVEITFASTEGCUSTPOSTINGGROUP"

// The payers' posting group and its collective account and department.
struct TPostingGroup {
  std::string Code, Account, Dim;
};

// Account and department are read from the shared ledger-code table without a search here, so the
// existence check has to come first and leave that table on the group's record. On false, Code
// still tells the cause: empty means the setting is blank, filled means the code is unknown.
// BuildAllocationGLJournal picks its message by that.
bool FindPostingGroup(TzvDefaultDatabase& db, TPostingGroup& group) {
  group.Code = db.GetGeCtrlString(kPayerPostingGroup);
  if (group.Code.empty() || !CustomerLedgerCodeExists(db, group.Code, false)) return false;
  TzvTable& codes = db.SharedTable(IDTABLEARLEDGERCODES);
  group.Account = codes.FieldByNameZv("LedgerAccount")->AsString();
  group.Dim = codes.FieldByNameZv("LedgerDim1")->AsString();
  return true;
}

// A customer line debiting one stored instalment to its payer.
void AddCustomerLine(TBookingCollection& c, int number, const TPostingGroup& group, GLFastGDObject& o,
                     const std::string& voucher) {
  TBookingItemValue v;
  // Padding to ten digits makes text order equal number order: 0000000002 sorts before 0000000010,
  // where a bare 2 would sort after 10.
  v.fSortid = ZeroFilled(number, 10);
  v.fAccount = group.Account;
  v.fSubAccount = o.CustomerNumber->AsString();
  v.fJournalDate = static_cast<int32_t>(o.DueDate->AsDate());
  v.fDueDate = v.fJournalDate;
  v.fVoucher = voucher;
  v.fText = o.Text->AsString();
  v.fDim1 = group.Dim;
  v.fAmount = o.Amount->AsFloat();
  v.fReference = o.AssetId->AsString() + o.OwnerNumber->AsString();
  v.fJournalType = 1;
  v.fCustLedgerCode = group.Code;
  c.AddBookingItem(v);
}

// Takes the total as a positive sum and books it negated, as the credit against the customer
// lines. Callers pass the number after the last customer line, so this line sorts last.
void AddInterimLine(TzvDefaultDatabase& db, TBookingCollection& c, int number, uint32_t date,
                    const std::string& voucher, double total) {
  c.AddBookingItem(ZeroFilled(number, 10), db.GetGeCtrlString(kGlSveitFastegDebetAccount), "",
                   static_cast<int32_t>(date), voucher, zvFormatString("Fasteignagjöld skuldfærð", {}, 3042736),
                   db.GetGeCtrlString(kGlSveitFastegDebetDim1), "", "", -total, "", 0, 0, 0, 0, 0, 0, 0, "", "");
}

// The collection is moved into the writer, so a caller must read what it still needs from it, such
// as Count(), before this call.
void WriteJournal(TzvDefaultDatabase& db, std::unique_ptr<TBookingCollection> collection) {
  TGLJournalBooking writer;
  writer.Init(db, std::move(collection));
  writer.CreateGLJournal(nullptr, false, 0);
}

}  // namespace

TFastegjGLJournalBuilder::TFastegjGLJournalBuilder(TzvDefaultDatabase& db) : fDb(db) {}

bool TFastegjGLJournalBuilder::BuildRevenueGLJournal(const std::vector<TBookingSumItem>& aBookingList, uint32_t aDate,
                                                     const std::string& aVoucher) {
  auto collection = std::make_unique<TBookingCollection>();
  collection->fDescription = zvFormatString("Fasteignagjöld tekjufærð", {}, 3042733);
  collection->fAccountPeriod = AccountPeriodIdForDate(fDb, aDate, false);
  collection->fHeadType = 0;
  collection->fJournalType = 0;
  for (size_t i = 0; i < aBookingList.size(); ++i) {
    const TBookingSumItem& line = aBookingList[i];
    // The list index is the sort id, which keeps the caller's order. Amounts go in with the sign
    // they carry, and no offset line is added here: the list must bring its own.
    collection->AddBookingItem(ZeroFilled(static_cast<int64_t>(i), 10), line.GLAccount, "",
                               static_cast<int32_t>(aDate), aVoucher, line.Description, line.Dim1, "", "", line.Amount,
                               "", 0, 0, 0, 0, 0, 0, 0, "", "");
  }
  if (collection->Count() == 0) return true;
  WriteJournal(fDb, std::move(collection));
  return true;
}

// The first four characters give the year, so 2024001 leads to the range 2024002 to 2024099 and
// the initial assessment itself is not counted. An assessment keeps its due dates in numbered slot
// pairs, Alloc1DueDate with Alloc1Amount and so on; each slot holding the wanted date adds its
// amount, even two in one assessment.
double TFastegjGLJournalBuilder::SumUpAmountChangesForDueDate(const std::string& AlNumber, uint32_t DueDate) {
  const std::string year = AlNumber.substr(0, 4);
  _TTableGLFastAL assessments(&fDb);
  assessments.Open();
  assessments.SetIndexNumber(_TTableGLFastAL::kByNumber);
  assessments.SetRange({Variant(year + "002")}, {Variant(year + "099")});
  double sum = 0;
  for (assessments.First(); !assessments.Eof(); assessments.Next())
    for (int n = 1; n <= kFastALDueDateSlots; ++n)
      if (assessments.FieldByNameZv("Alloc" + std::to_string(n) + "DueDate")->AsDate() == DueDate)
        sum += assessments.FieldByNameZv("Alloc" + std::to_string(n) + "Amount")->AsFloat();
  return sum;
}

// The interim credit comes from the assessments' totals, not from the customer lines, so the
// journal balances only when the stored instalments of the date add up to the same sum. With
// 100000 passed in, later changes of 5000 and prepaid instalments of 20000, the interim line is
// -85000 and the customer lines must come to 85000.
bool TFastegjGLJournalBuilder::BuildAllocationGLJournal(const std::string& TheALNumber, uint32_t TheDueDate,
                                                        double TheTotalAmount, const std::string& TheVoucher) {
  double total = TheTotalAmount + SumUpAmountChangesForDueDate(TheALNumber, TheDueDate);
  TPostingGroup group;
  if (!FindPostingGroup(fDb, group)) {
    if (group.Code.empty())
      InformationBox(zvFormatString("Vantar að tilgreina bókunarflokk fasteignagjalda í uppsetningu", {}, 3042734));
    else
      InformationBox(zvFormatString("Bókunarflokkurinn \"%s\" er ekki til.", {group.Code}, 3042735));
    return false;
  }
  auto collection = std::make_unique<TBookingCollection>();
  collection->fDescription = zvFormatString("Fastegj. skuldfærð %s", {FormattedDate(TheDueDate)}, 3048308);
  collection->fAccountPeriod = AccountPeriodIdForDate(fDb, TheDueDate, false);
  collection->fHeadType = 0;
  collection->fJournalType = 0;
  _TTableGLFastGD allocations(&fDb);
  allocations.Open();
  allocations.SetIndexNumber(_TTableGLFastGD::kByNumberDueDate);
  allocations.SetRange({Variant(TheALNumber), Variant(static_cast<int32_t>(TheDueDate))}, {Variant(TheALNumber), Variant(static_cast<int32_t>(TheDueDate))});
  int number = 0;
  GLFastGDObject& o = allocations.Obj();
  for (allocations.First(); !allocations.Eof(); allocations.Next()) {
    // The mark stands for an instalment already debited, as BuildLateAllocationsGLJournal leaves
    // it. A line here would charge the payer twice, so both the line and its share of the interim
    // total drop out.
    if (o.Prepaid->AsBoolean()) {
      total -= o.Amount->AsFloat();
      continue;
    }
    AddCustomerLine(*collection, ++number, group, o, TheVoucher);
  }
  AddInterimLine(fDb, *collection, number + 1, TheDueDate, TheVoucher, total);
  WriteJournal(fDb, std::move(collection));
  return true;
}

namespace {

// The allocations of the year due after maxDueDate.
void RangeLateAllocations(_TTableGLFastGD& allocations, const std::string& alNumber, uint32_t maxDueDate) {
  allocations.SetIndexNumber(_TTableGLFastGD::kByNumberDueDate);
  // Adding 1 keeps instalments due on maxDueDate itself out, and the range ends with that date's
  // year. Counting and booking both use this range, so they pick instalments by the same rule.
  allocations.SetRange({Variant(alNumber), Variant(static_cast<int32_t>(maxDueDate + 1))},
                       {Variant(alNumber), Variant(static_cast<int32_t>(LastDayOfYear(maxDueDate)))});
}

}  // namespace

int TFastegjGLJournalBuilder::NumberOfLateAllocationsDetected(const std::string& AlNumber, uint32_t MaxDueDate) {
  _TTableGLFastGD allocations(&fDb);
  allocations.Open();
  RangeLateAllocations(allocations, AlNumber, MaxDueDate);
  int count = 0;
  for (allocations.First(); !allocations.Eof(); allocations.Next())
    if (!allocations.Obj().Prepaid->AsBoolean()) ++count;
  return count;
}

// Cnt only decides whether anything is done. The instalments are read afresh, and the closing
// message counts the lines really added.
void TFastegjGLJournalBuilder::BuildLateAllocationsGLJournal(const std::string& AlNumber, uint32_t MaxDueDate, int Cnt,
                                                             const std::string& TheVoucher) {
  if (Cnt == 0) return;
  TPostingGroup group;
  if (!FindPostingGroup(fDb, group)) {
    ErrorBox(zvFormatString("Gölluð bókunaruppsetning fasteignagjalda", {}, 3045439));
    return;
  }
  auto collection = std::make_unique<TBookingCollection>();
  collection->fDescription = zvFormatString("Viðbótar faste.gj skuldfærð", {}, 3046017);
  collection->fAccountPeriod = AccountPeriodIdForDate(fDb, MaxDueDate, false);
  collection->fHeadType = 1;
  collection->fJournalType = 1;
  _TTableGLFastGD allocations(&fDb);
  allocations.Open();
  RangeLateAllocations(allocations, AlNumber, MaxDueDate);
  int lines = 0;
  // The marks and the journal are one piece of work: a failed write must leave no instalment
  // marked prepaid that no journal debits.
  RunInTransaction(&fDb, [&] {
    GLFastGDObject& o = allocations.Obj();
    uint32_t first = 0;
    double total = 0;
    int number = 0;
    for (allocations.First(); !allocations.Eof(); allocations.Next()) {
      if (o.Prepaid->AsBoolean()) continue;
      // The walk follows the due date, so the first instalment taken has the earliest one, and
      // that date goes on the interim line.
      if (first == 0) first = o.DueDate->AsDate();
      allocations.Edit();
      o.Prepaid->SetAsBoolean(true);
      allocations.Post();
      AddCustomerLine(*collection, ++number, group, o, TheVoucher);
      total += o.Amount->AsFloat();
    }
    AddInterimLine(fDb, *collection, number + 1, first, TheVoucher, total);
    // Counted before WriteJournal moves the collection away. The interim line is no instalment,
    // hence one less: three instalments make four lines and are reported as 3.
    lines = collection->Count() - 1;
    WriteJournal(fDb, std::move(collection));
  });
  InformationBox(zvFormatString("Stofnaði fjárhagsdagbók með %s síðbúnum skuldfærslum", {std::to_string(lines)},
                                3046018));
}

}  // namespace zv

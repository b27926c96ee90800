/*
 * Answers questions about sales, open documents and invoice addresses by walking the shared tables
 * on a chosen index, without writing a row. Scans hold a TzvTableState, which gives the table back
 * as it was when the function ends; some plain key lookups hold none and leave the table on the
 * index and row they used. The sale figures make one pass over an item's rows and add each
 * quantity to the item's sums and, when the customer matches, to the customer's. The e-mail
 * address is searched in a fixed order, each step reading the row the existence check before it
 * made current.
 */
#include "tables/so/so_copies.h"
#include "tables/so/so_queries.h"

#include <cmath>
#include <memory>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/receivable_lookups.h"
#include "lookups/sales_lookups.h"
#include "engine/record_object.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_journal.h"
#include "tables/so/so_line.h"
#include "tables/so/so_totals.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr int32_t kSettingDecimalCalculations = 31;  // "SO-DECIMALCALCULATIONS"

// The first day of the month `months` before (negative: after) the month of d.
uint32_t MonthsBefore(uint32_t d, int months) {
  // Counts months from year 0 so that the year borrows by itself: two months before January 2024
  // is 2024 * 12 + 0 - 2 = 24286, which gives month 10 + 1 = 11 and year 2023.
  int index = DateYear(d) * 12 + (DateMonth(d) - 1) - months;
  return PackDayMounthYear(1, index % 12 + 1, index / 12);
}
uint32_t FirstOfMonth(uint32_t d) { return MonthsBefore(d, 0); }
// Above every day of d's month and below the next month's first.
uint32_t EndOfMonth(uint32_t d) { return PackDayMounthYear(31, DateMonth(d), DateYear(d)); }

bool SameCustomer(TzvTable& t, const std::string& customer) {
  return StringMin(t.FieldByNameZv("Customer")->AsString(), customer) == 0;
}

// Quantity into the sums of the periods it belongs to.
struct PeriodSums {
  // Pointers into the caller's TzvSaleInfo, so the same code fills either the customer's or the
  // item's four sums.
  double* Month;
  double* Three;
  double* Twelve;
  double* ThirtySix;
  // The 36-month sum needs no flag: the callers' ranges hold no row older than that. The periods
  // overlap, so a sale of this month goes into all four sums.
  void Add(bool month, bool three, bool twelve, double quantity) const {
    if (month) *Month += quantity;
    if (three) *Three += quantity;
    if (twelve) *Twelve += quantity;
    *ThirtySix += quantity;
  }
};

// Leaves both last prices alone; SaleInfoNew, which works them out, clears them itself.
void ZeroSums(TzvSaleInfo& v) {
  v.vCustLastDate = v.vItemLastDate = 0;
  v.vCustLast = v.vItemLast = 0;
  v.vCustMonth = v.vCust3Month = v.vCust12Month = v.vCust36Month = 0;
  v.vItemMonth = v.vItem3Month = v.vItem12Month = v.vItem36Month = 0;
}

}  // namespace

void SaleInfo(TzvDefaultDatabase& db, TzvSaleInfo& v) {
  ZeroSums(v);
  const uint32_t first = FirstOfMonth(v.iDate);
  // The current month counts as one of the months. For a date in March 2024 the bounds are 1
  // January 2024, 1 April 2023 and 1 April 2021.
  const uint32_t from3 = MonthsBefore(first, 2), from12 = MonthsBefore(first, 11), from36 = MonthsBefore(first, 35);
  TzvTable& t = db.SharedTable(IDTABLESOPOSTEDLINE);
  TzvTableState state(t);
  // The table is shared, so its fields must be switched on again on every way out, or later
  // readers would miss them.
  state.OnExit([&t] { t.SetAllFields(true); });
  t.SetAllFields(false);
  // Only these fields are active during the pass; a field newly read in the loop has to be added
  // here. The item code is needed only as the range's key.
  for (const char* name : {"Customer", "InvoiceDate", "Quantity"}) t.FieldByNameZv(name)->SetActive(true);
  // The range runs to the end of iDate's month, so sales later in that month than iDate itself are
  // counted too.
  state.Index(_TTableSoPostedLine::kByItemCodeInvoiceDate)
      .Range({Variant(v.iItemCode), Variant(static_cast<int32_t>(from36))},
             {Variant(v.iItemCode), Variant(static_cast<int32_t>(EndOfMonth(first)))});
  const PeriodSums cust{&v.vCustMonth, &v.vCust3Month, &v.vCust12Month, &v.vCust36Month};
  const PeriodSums item{&v.vItemMonth, &v.vItem3Month, &v.vItem12Month, &v.vItem36Month};
  for (t.First(); !t.Eof(); t.Next()) {
    const uint32_t date = t.FieldByNameZv("InvoiceDate")->AsDate();
    const double quantity = t.FieldByNameZv("Quantity")->AsFloat();
    const bool month = date >= first, three = date >= from3, twelve = date >= from12;
    item.Add(month, three, twelve, quantity);
    if (SameCustomer(t, v.iCustomer)) {
      cust.Add(month, three, twelve, quantity);
      // Strictly later, so of several sales on the customer's last day the first one read is kept.
      if (date > v.vCustLastDate) {
        v.vCustLastDate = date;
        v.vCustLast = quantity;
      }
    }
    // The index runs by date within the item, so the last row read is the latest sale and no
    // comparison is needed.
    v.vItemLastDate = date;
    v.vItemLast = quantity;
  }
}

// Works like SaleInfo, but each row is a period's total, so months are compared as period numbers
// and the last sale comes from the row's own last date, quantity and price.
void SaleInfoNew(TzvDefaultDatabase& db, TzvSaleInfo& v) {
  ZeroSums(v);
  v.vCustLastPrice = v.vItemLastPrice = 0;
  const int32_t p = _TTableSOTotals::AJustPeriod(v.iDate, _TTableSOTotals::kPeriodMonth);
  const int32_t from3 = _TTableSOTotals::DecPeriod(p, 2), from12 = _TTableSOTotals::DecPeriod(p, 11);
  // 36 months, as the posted-line figures count them: this month and the 35 before it.
  const int32_t from36 = _TTableSOTotals::DecPeriod(p, 35);
  TzvTable& t = db.SharedTable(IDTABLESOTOTALS);
  TzvTableState state(t);
  state.OnExit([&t] { t.SetAllFields(true); });
  t.SetAllFields(false);
  for (const char* name : {"Period", "Customer", "LastDate", "Quantity", "NetAmount", "LastQuantity", "LastPrice"})
    t.FieldByNameZv(name)->SetActive(true);
  state.Index(_TTableSOTotals::kByItemPeriod)
      .Range({Variant(v.iItemCode), Variant(from36)}, {Variant(v.iItemCode), Variant(p)});
  const PeriodSums cust{&v.vCustMonth, &v.vCust3Month, &v.vCust12Month, &v.vCust36Month};
  const PeriodSums item{&v.vItemMonth, &v.vItem3Month, &v.vItem12Month, &v.vItem36Month};
  for (t.First(); !t.Eof(); t.Next()) {
    const int32_t period = t.FieldByNameZv("Period")->AsInteger();
    const double quantity = t.FieldByNameZv("Quantity")->AsFloat();
    const uint32_t lastDate = t.FieldByNameZv("LastDate")->AsDate();
    const double lastQuantity = t.FieldByNameZv("LastQuantity")->AsFloat();
    const double lastPrice = t.FieldByNameZv("LastPrice")->AsFloat();
    const double netAmount = t.FieldByNameZv("NetAmount")->AsFloat();
    // The range ends at p, so equality is enough for the current month.
    const bool month = period == p, three = period >= from3, twelve = period >= from12;
    // Takes over a row's last sale only if it is later than the one held. Rows of one period may
    // belong to different customers, so their order does not tell which sale was last.
    auto takeLast = [&](uint32_t& date, double& last, double& price) {
      if (lastDate <= date) return;
      date = lastDate;
      // A total without a last quantity falls back to the quantity of its whole period.
      last = std::fabs(lastQuantity) < 0.0001 ? quantity : lastQuantity;
      // Without a stored last price the period's average stands in: a net amount of 450 for a
      // quantity of 10 gives 45. If the quantity is 0 as well, the price already held stays.
      if (lastPrice != 0)
        price = lastPrice;
      else if (quantity != 0)
        price = netAmount / quantity;
    };
    item.Add(month, three, twelve, quantity);
    takeLast(v.vItemLastDate, v.vItemLast, v.vItemLastPrice);
    if (SameCustomer(t, v.iCustomer)) {
      cust.Add(month, three, twelve, quantity);
      takeLast(v.vCustLastDate, v.vCustLast, v.vCustLastPrice);
    }
  }
}

bool SODecimalCalculations(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kSettingDecimalCalculations) != 0; }

bool HasOpenSoInvoices(TzvDefaultDatabase& db, uint32_t beforeDate) {
  TzvTable& t = db.SharedTable(IDTABLESOLINE);
  TzvTableState state(t);
  state.Index(_TTableSoLine::kByInvoiceDateCustomer);
  // The day before beforeDate as the packed bound: day 0 of a month sorts after the month before.
  if (beforeDate != 0) state.Range({Variant(int32_t{0})}, {Variant(static_cast<int32_t>(beforeDate - 1))});
  // Walks from the latest date backwards and stops at the first line of a matching type; other
  // sales types are passed over.
  for (t.Last(); !t.Bof(); t.Prior()) {
    const int32_t type = t.FieldByNameZv("SalesType")->AsInteger();
    if (type == _cbSOSalesOrder || type == _cbSOProject || type == _cbSOzvPosInvoice) return true;
  }
  return false;
}

bool HasOpenInJournals(TzvDefaultDatabase& db, uint32_t beforeDate) {
  TzvTable& lines = db.SharedTable(IDTABLEINJOURNALLINE);
  TzvTable& heads = db.SharedTable(IDTABLEINJOURNALHEAD);
  // Only the lines are put back on exit; the heads stay on the record id index and the row last
  // looked up.
  TzvTableState state(lines);
  state.Index(_TTableInJournalLine::kByHeadIdSequenceNumber);
  heads.SetIndexNumber(_TTableInJournalHead::kByRecordId);
  for (lines.First(); !lines.Eof(); lines.Next()) {
    // The date is tested first, which spares the head lookup for lines that cannot count.
    if (beforeDate != 0 && lines.FieldByNameZv("JournalDate")->AsDate() >= beforeDate) continue;
    // A line whose head is not found is passed over. A journal without lines is never seen here,
    // unlike in HasUnpostedInJournal.
    if (heads.Findkey({Variant(lines.FieldByNameZv("HeadId")->AsInteger())}) &&
        heads.FieldByNameZv("InventoryCode")->AsInteger() == _cbInventory)
      return true;
  }
  return false;
}

bool HasUnpostedInJournal(TzvDefaultDatabase& db, int32_t inventoryCode) {
  TzvTable& heads = db.SharedTable(IDTABLEINJOURNALHEAD);
  TzvTableState state(heads);
  state.Index(_TTableInJournalHead::kByRecordId);
  // Reads the heads alone, so a journal counts even when it has no lines.
  for (heads.First(); !heads.Eof(); heads.Next())
    if (heads.FieldByNameZv("InventoryCode")->AsInteger() == inventoryCode) return true;
  return false;
}

// As the other open-document questions: a journal counts when its period reaches before the date.
bool HasOpenSoJournals(TzvDefaultDatabase& db, uint32_t beforeDate) {
  TzvTable& t = db.SharedTable(IDTABLESOJOURNALHEAD);
  TzvTableState state(t);
  state.Index(_TTableSOJournalHead::kByRecordId);
  for (t.First(); !t.Eof(); t.Next()) {
    if (beforeDate == 0) return true;
    // Either end is enough: with beforeDate 1 April, a journal from 10 March to 5 April counts
    // through its start. A bound stored as 0 lies before any date given.
    if (t.FieldByNameZv("PeriodFrom")->AsDate() < beforeDate || t.FieldByNameZv("PeriodTo")->AsDate() < beforeDate)
      return true;
  }
  return false;
}

int32_t SOGetInvoiceNumber(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& t = db.SharedTable(IDTABLESOPOSTEDHEAD);
  t.SetIndexNumber(_TTableSoHead::kByRecordId);
  return t.Findkey({Variant(recordId)}) ? t.FieldByNameZv("InvoiceNumber")->AsInteger() : 0;
}

// Only a posted invoice (type 0) is an invoice of that number: a posted head of another type with
// the number would hand its payments to the invoice's.
int32_t SoGetPostedRecordId(TzvDefaultDatabase& db, int32_t invoiceNumber) {
  // The lookup gives 0 when it finds no head; callers expect -1 instead.
  const int32_t id = SOHeadRecordId(db, _cbSOSalesOrder, invoiceNumber, true);
  return id == 0 ? -1 : id;
}


namespace {

// Hands body the amount with tax of each posted line of the head, in sequence order, until body
// returns false.
template <class F>
void ForEachPostedLine(TzvDefaultDatabase& db, int32_t headId, F&& body) {
  TzvTable& t = db.SharedTable(IDTABLESOPOSTEDLINE);
  TzvTableState state(t);
  state.Index(_TTableSoLine::kByHeadIdSequenceNumber).Range({Variant(headId)}, {Variant(headId)});
  for (t.First(); !t.Eof(); t.Next())
    if (!body(t.FieldByNameZv("NetAmountWithTax")->AsFloat())) break;
}

}  // namespace

double SOPostedLineTotalNetAmountWithTax(TzvDefaultDatabase& db, int32_t headId) {
  double sum = 0;
  // The comma expression always yields true, so no line is left out of the sum.
  ForEachPostedLine(db, headId, [&](double amount) { return (sum += amount, true); });
  return sum;
}

bool SOPostedHeadHasAllZeroLines(TzvDefaultDatabase& db, int32_t headId) {
  bool allZero = true;
  // The assignment's value is also the answer to go on, so the scan ends at the first line that is
  // not zero. Lines are judged singly: 100 and -100 add up to 0 but are not all zero. A head
  // without lines gives true.
  ForEachPostedLine(db, headId, [&](double amount) { return allZero = std::fabs(amount) < 0.0001; });
  return allZero;
}

std::string SOInvoiceAttachment(TzvDefaultDatabase& db, int32_t invoiceRecordId, bool postedInvoice) {
  TzvTable& t = db.SharedTable(postedInvoice ? IDTABLESOPOSTEDHEAD : IDTABLESOHEAD);
  TzvField* attachment = t.FieldByNameZv("Attachment");
  if (attachment == nullptr) return {};
  TzvTableState state(t);
  // The field has to be active before Findkey reads the row. The text is taken before the state
  // ends and puts the field back.
  state.FieldActive(*attachment, true);
  t.SetIndexNumber(_TTableSoHead::kByRecordId);
  return t.Findkey({Variant(invoiceRecordId)}) ? attachment->AsString() : std::string();
}

namespace {

// The flag of a contact or item receiver that lets documents of the type go to its address.
const char* EmailFlagOf(int32_t salesType) {
  // Other types have no flag, so for them neither the contact nor the item receiver can supply an
  // address.
  switch (salesType) {
    case _cbSOSalesOrder: return "EMailInvoices";
    case _cbSOBackOrder: return "EMailSalesOrders";
    case _cbSOQuotation: return "EMailQuotes";
    default: return nullptr;
  }
}

// Reads the table's current row, so the caller must have found the contact or receiver first. The
// null flag is tested before it is used as a field name.
std::string TickedAddress(TzvTable& t, int32_t salesType) {
  const char* flag = EmailFlagOf(salesType);
  const std::string email = t.FieldByNameZv("Email")->AsString();
  if (flag == nullptr || !ValidEmailAddress(email) || !t.FieldByNameZv(flag)->AsBoolean()) return {};
  return email;
}

}  // namespace

std::string SOHeadHasValidEmail(TzvDefaultDatabase& db, int32_t salesType, const std::string& customer,
                                const std::string& itemReceiver, const std::string& contact, bool oneInvoice) {
  // A contact that exists but has no valid, ticked address does not end the search; the item
  // receiver is tried next, then the customer.
  if (!contact.empty() && ARContactExists(db, customer, contact, false))
    if (std::string email = TickedAddress(db.SharedTable(IDTABLEARCONTACTS), salesType); !email.empty()) return email;
  if (!itemReceiver.empty() && ARItemReceiverExists(db, customer, itemReceiver, false))
    if (std::string email = TickedAddress(db.SharedTable(IDTABLEARITEMRECEIVER), salesType); !email.empty())
      return email;
  // An unknown customer has no address of its own to offer.
  if (!CustomerExists(db, customer, false)) return {};
  TzvTable& c = db.SharedTable(IDTABLEARCUSTOMERS);
  const std::string email = c.FieldByNameZv("Email")->AsString();
  // For a single invoice the customer's e-mail setting is not asked, and "?" lets the caller tell
  // a missing address from an invalid one.
  if (oneInvoice) return email.empty() ? std::string("?") : ValidEmailAddress(email) ? email : std::string();
  // The sales type plays no part here: the customer's one setting decides for every kind of
  // document.
  return ValidEmailAddress(email) && c.FieldByNameZv("SendInvoicesToEmail")->AsBoolean() ? email : std::string();
}

std::string SOHeadHasValidEmail(TzvDefaultDatabase& db, SOHeadObject& head, bool oneInvoice) {
  return SOHeadHasValidEmail(db, head.SalesType->AsInteger(), head.Customer->AsString(),
                             head.ItemReceiver->AsString(), head.CContact->AsString(), oneInvoice);
}

}  // namespace zv

namespace zv {

std::string SOHeadHasValidEmail(TzvDefaultDatabase& db, const std::vector<uint8_t>& headRec, bool oneInvoice) {
  auto head = std::make_unique<SOHeadObject>();
  // The fields are set up from the sales head layout first, because LoadRecordFields then fills
  // them from the raw bytes.
  AssignFields(*head, kSOHeadLayout.PhysicalName, &db);
  LoadRecordFields(*head, headRec, "SOHeadHasValidEmail", "head");
  return SOHeadHasValidEmail(db, *head, oneInvoice);
}

}  // namespace zv

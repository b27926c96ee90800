// The journal line's rate items, its stock row, post and delete with its memo, and the filling
// of a project transaction from the line for an outside journal poster.
#include <cmath>
#include <cstdlib>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/employee_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"
#include "tables/pj/pj_job_services.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/stock_services.h"
#include "tables/ip/price_search.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// Carries a journal line into the records that hang on it: a stock row kept while the line is
// unposted, a memo text, and the project transactions an outside poster has filled from it. Post
// and delete each handle stock row, memo and line inside one RunInTransaction call. Both AssignTo
// overloads go through AssignCommon, AssignCurrency and PriceFromItem in that order, because the
// payer decides currency and price level, the currency decides the rate, and pricing reads
// customer, date, quantity and rate back from the transaction. Shared tables are read right after
// the Exists call that positions them.
constexpr int32_t kPjCostDiscount = 125;             // "PJ-INPUTDISCOUNTPERCENTINCOSTINPUT"
// The drive unit's display text is cut to this length before it goes into the transaction's
// UnitCode.
constexpr size_t kDriveUnitCodeLength = 6;
// The stock row of a line: origin 8, moved out under transaction code 6.
constexpr int32_t kStockTransactionCode = 6;
constexpr int32_t kPJJournalLinePostMemoPage = 0;

// Decides whether a line gets a stock row at all; an item of another class leaves no row behind in
// InternalUpdateInTrans.
bool IsStockKind(int32_t itemClass) { return itemClass == _cbStockItem || itemClass == _cbBOMItem; }

// The driving rate's field by drive unit; null for an unknown unit.
const char* DriveField(int32_t unit) {
  // The position in this array is the drive unit's stored value, so the order must not change, and
  // the bound of 4 below must grow together with the array.
  static const char* const fields[] = {"ItemCodeForDriveKm", "ItemCodeForDriveTrip", "ItemCodeForSpecialKm",
                                       "ItemCodeForOffRoadKm"};
  return unit >= 0 && unit < 4 ? fields[unit] : nullptr;
}

}  // namespace

// Looks for the job's own rate item, from the most specific row to the most general: job with
// employee and phase, job with phase and no named employee, job with employee and no named phase,
// then job with no named employee. A row whose rate field is empty does not end the search; the
// next step is tried. An empty result tells GetItemCodeForJobType to go on to the task, phase and
// employee.
std::string _TTablePjJournalLine::GetItemCodeFromPjTaxCodes(int32_t jobType) {
  if (jobType != _cbDayTime && jobType != _cbOverTime) return {};
  PjJournalLineObject& o = *fObj;
  TzvTable& rates = *fTablePjTaxCodes;
  const char* field = jobType == _cbDayTime ? "ItemCodeForDayTime" : "ItemCodeForOverTime";
  const Variant job(o.JobNumber->AsString()), employee(o.EmployeeNumber->AsString()), phase(o.PhaseId->AsString());
  TzvTableState state(rates);
  // The first row of a key range, used only when `blank` (a field of the row) is empty.
  auto firstRate = [&](int index, const std::vector<Variant>& key, const char* blank) -> std::string {
    // An earlier step may have left a range on the table, so it is lifted before the index changes
    // and the new range is set.
    rates.CancelRange();
    rates.SetIndexNumber(index);
    rates.SetRange(key, key);
    rates.First();
    // Just the first row of the range is tested, which relies on an empty value sorting ahead of
    // filled ones in the index. If the first row names an employee or phase, it belongs to that
    // one and must not serve as the general rate.
    if (rates.Eof() || !BOff(rates.FieldByNameZv(blank)->AsString()).empty()) return {};
    return rates.FieldByNameZv(field)->AsString();
  };
  std::string rate;
  // The two phase steps run only when phases are in use and the line names one. Otherwise the
  // search starts at the job and employee row.
  if (PjPhasesVisible(GetDefaultDatabase(rates)) && !o.PhaseId->AsString().empty()) {
    rates.CancelRange();
    rates.SetIndexNumber(_TTablePjTaxCodes::kByJobNumberEmployeePhaseId);
    // This search needs all three key parts to match, so no blank check is needed here.
    if (rates.Findkey({job, employee, phase})) rate = rates.FieldByNameZv(field)->AsString();
    if (BOff(rate).empty()) rate = firstRate(_TTablePjTaxCodes::kByJobNumberPhaseId, {job, phase}, "Employee");
  }
  if (BOff(rate).empty()) rate = firstRate(_TTablePjTaxCodes::kByJobNumberEmployeePhaseId, {job, employee}, "PhaseId");
  if (BOff(rate).empty()) rate = firstRate(_TTablePjTaxCodes::kByJobNumberEmployeePhaseId, {job}, "Employee");
  // The last step leaves its range on the table; a later search through it would otherwise see
  // just those rows.
  rates.CancelRange();
  return BOff(rate).empty() ? std::string() : rate;
}

// Finds the item that prices a kind of work. Day time and overtime ask the job's rate table first;
// after that, and for the other kinds at once, the field named by the job type is read from task,
// phase and employee in turn. The answer is empty for a job type without such a field, for an
// unknown drive unit, and when the job, the employee or a named phase or task does not exist.
std::string _TTablePjJournalLine::GetItemCodeForJobType(int32_t jobType) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  const std::string phase = o.PhaseId->AsString(), task = o.TaskId->AsString();
  const bool hasPhase = !BOff(phase).empty(), hasTask = !BOff(task).empty();
  // These checks do two jobs: they refuse a line with broken references, and they place the shared
  // task, phase and employee tables on the rows read further down. Dropping one would make the
  // later read take whatever row was there before.
  if (!PjJobExists(db, o.JobNumber->AsString(), false) ||
      !GeEmployeeExists(db, _BOff_(o.EmployeeNumber->AsString()), false) ||
      (hasPhase && !PjPhaseExists(db, phase, false)) || (hasTask && !PjTaskExists(db, task, false)))
    return {};
  const char* field = nullptr;
  switch (jobType) {
    case _cbDayTime:
    case _cbOverTime: {
      std::string rate = GetItemCodeFromPjTaxCodes(jobType);
      // A rate set up for the job wins over anything on the task, phase or employee.
      if (!BOff(rate).empty()) return rate;
      field = jobType == _cbDayTime ? "ItemCodeForDayTime" : "ItemCodeForOverTime";
      break;
    }
    case _cbDriveTime:
      // An unknown unit gives a null field name, which the check after the switch turns into an
      // empty answer.
      field = DriveField(o.DriveUnit->AsInteger());
      break;
    case _cbDayPay:
      field = "ItemCodeForDayPay";
      break;
    default:
      break;
  }
  if (field == nullptr) return {};
  // The task's code, then the phase's, then the employee's, each where the line names one.
  const struct {
    bool Named;
    int32_t TableId;
  } sources[] = {{hasTask, IDTABLEPJTASKS}, {hasPhase, IDTABLEPJPHASES}};
  // The flag guards against reading a table that was not positioned for this line; an empty code
  // on the task lets the phase answer.
  for (const auto& s : sources) {
    if (!s.Named) continue;
    std::string rate = db.SharedTable(s.TableId).FieldByNameZv(field)->AsString();
    if (!BOff(rate).empty()) return rate;
  }
  // The employee is the last resort, so an empty field here means that no item was found anywhere.
  return db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv(field)->AsString();
}

// Rebuilds the stock row instead of editing it: the old row is deleted by its key and a new one
// inserted when the line still calls for it. Running it again for the same line therefore leaves
// one row, not two. With onlyDelete it stops after the removal, which is what InternalDelete
// needs.
void _TTablePjJournalLine::InternalUpdateInTrans(bool onlyDelete) {
  PjJournalLineObject& o = *fObj;
  // A posted line keeps its row, also once it has moved into the posted lines.
  if (o.Posted->AsBoolean() || IsPostedTable) return;
  // The table is opened at first need and then kept on the line for later posts.
  if (!fTableInTrans || !fTableInTrans->Active()) CreateOpenTable(Database(), &k_TTableINTransClass, fTableInTrans);
  auto& trans = static_cast<_TTableINTrans&>(*fTableInTrans);
  trans.SetIndexNumber(_TTableINTrans::kByOriginHeadIdSequenceNumber);
  // The stock row is keyed by LineIdentifier, although it is stored in the row's SequenceNumber.
  // Search and insert must use the same value, or the old row would not be found and a second one
  // would be added.
  const int32_t headId = o.HeadId->AsInteger(), lineId = o.LineIdentifier->AsInteger();
  if (trans.Findkey({Variant(_cbPjJournal), Variant(headId), Variant(lineId)})) trans.Delete();
  if (onlyDelete) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = o.ItemNumber->AsString();
  // The old row is already gone at this point, so changing a line from a stock item to a blank,
  // unknown or non-stock one also takes its stock movement away.
  if (BOff(item).empty() || !ItemCodeExists(db, item, false) ||
      !IsStockKind(db.SharedTable(IDTABLEINITEMS).FieldByNameZv("ItemClass")->AsInteger()))
    return;
  trans.Insert();
  // Until KeepChanges is reached, leaving this method by an exception cancels the half-filled
  // insert, so the table is not left in insert state.
  TzvTableState undo;
  undo.OnExit([&] { trans.Cancel(); });
  InTransObject& t = trans.Obj();
  t.Origin->SetAsInteger(_cbPjJournal);
  t.HeadId->SetAsInteger(headId);
  t.SequenceNumber->SetAsInteger(lineId);
  t.ItemCode->SetAsString(item);
  t.Warehouse->SetAsString(o.Warehouse->AsString());
  t.Dim1->SetAsString(o.Dim1->AsString());
  t.Dim2->SetAsString(o.Dim2->AsString());
  t.Dim3->SetAsString(o.Dim3->AsString());
  t.JournalDate->SetAsDate(o.JournalDate->AsDate());
  t.Vendor->SetAsString("");
  t.Customer->SetAsString("");
  t.Voucher->SetAsString("");
  t.TransactionCode->SetAsInteger(kStockTransactionCode);
  t.JournalHType->SetAsInteger(0);
  // The sign is turned because the line takes goods out. A line with 3 units at a cost of 10
  // writes quantity -3 and cost amount -30; a line with -2 units brings 2 back in.
  const double quantity = -o.QuantityItem->AsFloat();
  t.Quantity->SetAsFloat(quantity);
  t.PurchasePrice->SetAsFloat(0);
  t.Exchange->SetAsFloat(1);
  t.CostPrice->SetAsFloat(o.CostPrice->AsFloat());
  t.CostAmount->SetAsFloat(RoundNumber(quantity * o.CostPrice->AsFloat(), 2));
  t.InventOnHand->SetAsFloat(0);
  t.Text->SetAsString(o.Text->AsString());
  t.Reference->SetAsString(o.Reference->AsString());
  t.JobNumber->SetAsString(o.JobNumber->AsString());
  // The stock row keeps a request's number as a number.
  t.JobRequestId->SetAsInteger(std::atoi(_BOff_(o.JobRequestId->AsString()).c_str()));
  // The post comes before KeepChanges so that a post that throws is cancelled as well.
  trans.Post();
  undo.KeepChanges();
}

// Saves stock row, line and memo in one transaction. MemoText is a calculated field, so the base
// post does not store it and it has to be written separately, keyed by table, head and fixed line
// number.
void _TTablePjJournalLine::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  TzvField* memo = FieldByNameZv("MemoText");
  RunInTransaction(Database(), [&] {
    InternalUpdateInTrans(false);
    // Flag and text are taken before the base post, because DoOnLookupfields overwrites the text
    // and clears the flag whenever the lookup fields are refreshed. An untouched memo is not
    // written again.
    const bool memoModified = memo != nullptr && memo->Active() && memo->Modified();
    const std::string memoText = memoModified ? memo->AsString() : std::string();
    _BaseLineTable::InternalPost();
    if (memoModified)
      InsertUpdateGeMemo(db, TableID(), o.HeadId->AsInteger(), static_cast<int32_t>(LineFixedSeqNumber()), kPJJournalLinePostMemoPage,
                         memoText, 0, Database());
  });
  // The flag is cleared after the transaction has gone through; if it throws, the memo still
  // counts as changed and the next attempt writes it.
  if (memo != nullptr) memo->SetModified(false);
}

// A posted line is refused here too, so that no way of deleting (its head's among them) takes a
// posted line away.
void _TTablePjJournalLine::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  std::string refusal;
  // The refusal comes before the transaction starts, so nothing has been touched when it is
  // thrown.
  if (!CanDelete(refusal)) throw Exception(refusal);
  RunInTransaction(Database(), [&] {
    // Stock row and memo go before the line itself, while the line's fields still supply the keys
    // they are found by.
    InternalUpdateInTrans(true);
    DeleteGeMemo(db, TableID(), o.HeadId->AsInteger(), Database(), static_cast<int32_t>(LineFixedSeqNumber()));
    _BaseLineTable::InternalDelete();
  });
}

// Answers whether the line may go and, when not, why. The text is cleared on success, so a caller
// can pass the same string for several lines without keeping an old refusal.
bool _TTablePjJournalLine::CanDelete(std::string& errorText) {
  if (fObj->Posted->AsBoolean()) {
    errorText = zvFormatString("Ekki er hægt að fella bókaða færslu", {}, 3045966);
    return false;
  }
  errorText.clear();
  return true;
}

namespace {

// What both fillings of a transaction share: the record stamps, the line's keys, the job's payer
// (whose price group is answered) and the line's dimensions and warehouse.
int32_t AssignCommon(TzvDefaultDatabase& db, PjJournalLineObject& o, PJTransObject& t, int32_t jobType,
                     int32_t journalCode, std::string& customerCurrency) {
  // The stamps are copied from the line as variants, so the transaction shows who made and changed
  // the line and when.
  for (auto [to, from] : {std::pair{t.RecordCreator, o.RecordCreator}, {t.RecordCreated, o.RecordCreated},
                          {t.RecordModifier, o.RecordModifier}, {t.RecordModified, o.RecordModified}})
    to->SetAsVariant(from->AsVariant());
  t.Origin->SetAsInteger(_cbPjJournal);
  t.HeadId->SetAsInteger(o.HeadId->AsInteger());
  // Unlike the stock row, the transaction takes the line's SequenceNumber and not its
  // LineIdentifier.
  t.SequenceNumber->SetAsInteger(o.SequenceNumber->AsInteger());
  t.JournalDate->SetAsDate(o.JournalDate->AsDate());
  t.EmployeeNumber->SetAsString(o.EmployeeNumber->AsString());
  t.JobNumber->SetAsString(o.JobNumber->AsString());
  std::string customer;
  // A job that is not found leaves the payer empty, which in turn gives price level 0 and no
  // customer currency.
  if (PjJobExists(db, o.JobNumber->AsString(), false))
    customer = db.SharedTable(IDTABLEPJJOB).FieldByNameZv("CustomerToBill")->AsString();
  t.CustomerNumber->SetAsString(customer);
  int32_t priceLevel = 0;
  customerCurrency.clear();
  // A payer number that matches no customer is still written to the transaction, but price level
  // and currency keep their empty defaults.
  if (!BOff(customer).empty() && CustomerExists(db, customer, false)) {
    TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
    priceLevel = customers.FieldByNameZv("PriceGroup")->AsInteger();
    customerCurrency = customers.FieldByNameZv("CurrencyCode")->AsString();
  }
  t.JobType->SetAsInteger(jobType);
  t.JobCode->SetAsInteger(journalCode);
  t.Dim1->SetAsString(o.Dim1->AsString());
  t.Dim2->SetAsString(o.Dim2->AsString());
  t.Dim3->SetAsString(o.Dim3->AsString());
  const std::string warehouse = o.Warehouse->AsString();
  // A blank warehouse on the line is replaced by the default one here, whereas the stock row takes
  // the line's value as it is.
  t.Warehouse->SetAsString(BOff(warehouse).empty() ? GetDefaultWareHouse(db) : warehouse);
  return priceLevel;
}

// The transaction's currency is the payer's. A foreign one is priced at the line's rate when the
// line is in that currency with a rate, else at the buying rate of the journal date: a line's
// rate of another currency (1 for a line priced locally) would price a foreign payer's work as
// local money.
void AssignCurrency(TzvDefaultDatabase& db, PjJournalLineObject& o, PJTransObject& t,
                    const std::string& customerCurrency) {
  // When currencies are not in use, the code already on the transaction is left alone and tested
  // below.
  if (CurrencyVisible(db)) t.CurrencyCode->SetAsString(customerCurrency);
  const std::string currency = t.CurrencyCode->AsString();
  // No currency, or one that is not foreign, ends here with rate 1; a blank code is filled with
  // the local currency.
  if (BOff(currency).empty() || !IsForeignCurrency(db, currency)) {
    t.CurrencyCode->SetAsString(BOff(currency).empty() ? LocalCurrency(db) : currency);
    t.Exchange->SetAsFloat(1);
    return;
  }
  double rate = 0;
  // The line's own rate counts only if its currency matches the payer's; a result of 0 from
  // StringMin stands for equal here. A rate of 0 on the line falls through to the rate of the
  // journal date.
  if (StringMin(o.CurrencyCode->AsString(), currency) == 0) rate = o.Exchange->AsFloat();
  if (rate == 0) rate = CurrencyRateBuy(db, currency, o.JournalDate->AsDate());
  // With no rate found, 1 is stored, since a zero rate would turn a price held in the currency
  // into nothing when it is multiplied.
  t.Exchange->SetAsFloat(rate == 0 ? 1 : rate);
}

// The prices of a time-journal transaction from the item's price for the payer's price level,
// through the sales price rules; `employeeCost` takes the employee's cost of day time or overtime.
void PriceFromItem(TzvDefaultDatabase& db, _TTableINItems& items, PJTransObject& t, int32_t priceLevel,
                   double saleQuantity, bool employeeCost) {
  InItemObject& item = items.Obj();
  const std::string currency = t.CurrencyCode->AsString();
  const double exchange = t.Exchange->AsFloat();
  double curAmount = 0;
  // A currency price is asked for only when the currency is foreign and an item was found. A
  // result of 0 means the item has none, and the local price is used instead.
  if (CurrencyVisible(db) && IsForeignCurrency(db, currency) && !BOff(item.ItemCode->AsString()).empty())
    curAmount = items.GetCurrencyUnitPrice(currency, PriceIndexOfGroup(priceLevel));
  double unitAmount = 0;
  if (curAmount == 0) {
    if (!BOff(item.ItemCode->AsString()).empty()) unitAmount = items.GetUnitPrice(PriceIndexOfGroup(priceLevel)).AsFloat();
  } else {
    // A price of 10 in the currency at rate 150 becomes a local unit price of 1500.
    unitAmount = RoundNumber(curAmount * exchange, 2);
  }
  // The rules receive the starting price in UnitPrice and leave their answer in the same field.
  // The quantity they see is the transaction's Quantity, not the sale quantity, so it must be set
  // before this method is called.
  TzvPriceQuery query;
  query.Customer = t.CustomerNumber->AsString();
  query.Item = item.ItemCode->AsString();
  query.Quantity = t.Quantity->AsFloat();
  query.Date = t.JournalDate->AsDate();
  query.Exchange = exchange;
  query.UnitPrice = unitAmount;
  SOGetPricesOrDiscount(db, query);
  unitAmount = query.UnitPrice;
  t.UnitAmount->SetAsFloat(unitAmount);
  // Sales follow the sale quantity while cost follows the worked quantity. With 8 hours worked, 6
  // sold, price 100 and cost 50, the total is 600, the cost 400, the margin 200 and the percentage
  // 33.33.
  const double total = RoundNumber(unitAmount * saleQuantity, 2);
  t.TotalAmount->SetAsFloat(total);
  const auto c = static_cast<int16_t>(CurrencyDecimals(db, currency));
  // A price held in the currency is multiplied directly, which avoids rounding by way of local
  // money. Otherwise the local total is divided by the rate: 1500 at 150 gives 10.
  t.CurAmount->SetAsFloat(curAmount != 0 ? RoundNumber(curAmount * saleQuantity, c)
                                         : RoundNumber(total / (exchange == 0 ? 1 : exchange), c));
  t.PjOrgUnitPrice->SetAsFloat(unitAmount);
  double unitCost = item.CostPrice->AsFloat();
  const int32_t jobType = t.JobType->AsInteger();
  // For day time and overtime the employee's own cost replaces the item's cost price, but a cost
  // of 0 counts as not set and keeps the item's.
  if (employeeCost && (jobType == _cbDayTime || jobType == _cbOverTime) &&
      GeEmployeeExists(db, _BOff_(t.EmployeeNumber->AsString()), false)) {
    const double cost = db.SharedTable(IDTABLEGEEMPLOYEES)
                            .FieldByNameZv(jobType == _cbDayTime ? "CostForDayTime" : "CostForOverTime")
                            ->AsFloat();
    if (cost != 0) unitCost = cost;
  }
  t.UnitCost->SetAsFloat(unitCost);
  const double totalCost = RoundNumber(unitCost * t.Quantity->AsFloat(), 2);
  t.TotalCost->SetAsFloat(totalCost);
  // MarginRatio holds an amount, not a ratio. The percentage divides by the absolute total so that
  // it keeps the margin's sign: a total of -100 with a cost of -60 gives a margin of -40 and -40
  // percent. A total of 0 skips the percentage to avoid dividing by zero.
  t.MarginRatio->SetAsFloat(total - totalCost);
  if (total != 0) t.MarginRatioPercent->SetAsFloat(RoundNumber((total - totalCost) * 100 / std::fabs(total), 2));
}

}  // namespace

// The item is always looked up by its code: the barcode index a barcode search may have left on
// the line's item table would find another item, or none.
void _TTablePjJournalLine::AssignTo(PJTransObject& t, int32_t jobType, int32_t journalCode) {
  // Fills the transaction for one job type and takes just that type's quantity, so a line with
  // both day time and overtime needs one call for each.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  std::string customerCurrency;
  const int32_t priceLevel = AssignCommon(db, o, t, jobType, journalCode, customerCurrency);
  t.BilledStatusDate->SetAsDate(o.JournalDate->AsDate());
  AssignCurrency(db, o, t, customerCurrency);
  const bool dayOrOverTime = o.QuantityDayTime->AsFloat() != 0 || o.QuantityOverTime->AsFloat() != 0;
  if (journalCode == _cbInputTime) {
    std::string item;
    // With this setting on, a time line may name its own item. If the line also holds day time or
    // overtime, that item belongs to those hours, so drive time and the job types numbered above
    // it drop it and look up their own.
    if (db.GetGeCtrlNumber(kPjJournalEntryTimeItemCode) == 1) {
      item = o.ItemNumber->AsString();
      if (jobType >= _cbDriveTime && dayOrOverTime) item.clear();
    }
    // This also covers a line without an item when the setting is on.
    if (BOff(item).empty()) item = GetItemCodeForJobType(jobType);
    t.ItemNumber->SetAsString(item);
  } else {
    t.ItemNumber->SetAsString(o.ItemNumber->AsString());
  }
  auto& items = static_cast<_TTableINItems&>(*fTableINItems);
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  // Without the clearing, a blank or unknown code would be priced from the item the table last
  // stood on.
  if (BOff(t.ItemNumber->AsString()).empty() || !items.Findkey({Variant(t.ItemNumber->AsString())}))
    items.ClearActiveAndReadBuffers();
  const bool saleTime = db.GetGeCtrlNumber(kPjInputSaleTime) == 1;
  double quantity = 0, saleQuantity = 0;
  switch (jobType) {
    case _cbDayTime:
      quantity = o.QuantityDayTime->AsFloat();
      // SaleQuantity belongs to the day time when there is some, and overtime takes it only when
      // there is none, so sold hours are not counted twice. With 8 day hours, 2 overtime hours and
      // a sale quantity of 7, day time sells 7 and overtime 2; with no day hours, overtime would
      // sell 7.
      saleQuantity = saleTime ? o.SaleQuantity->AsFloat() : quantity;
      break;
    case _cbOverTime:
      quantity = o.QuantityOverTime->AsFloat();
      saleQuantity = saleTime && o.QuantityDayTime->AsFloat() == 0 ? o.SaleQuantity->AsFloat() : quantity;
      break;
    case _cbDriveTime:
      quantity = saleQuantity = o.QuantityDriveTime->AsFloat();
      break;
    case _cbDayPay:
      quantity = saleQuantity = o.QuantityDayPayUnits->AsFloat();
      break;
    case _cbItem:
      quantity = saleQuantity = o.QuantityItem->AsFloat();
      break;
    default:
      break;
  }
  t.Quantity->SetAsFloat(quantity);
  t.SaleQuantity->SetAsFloat(saleQuantity);
  if (jobType == _cbDriveTime)
    t.UnitCode->SetAsString(Utf8Cut(GetComboValuesByKey(kComboKeyPjJournalLineUnit, o.DriveUnit->AsInteger(), true),
                                    kDriveUnitCodeLength));
  else
    t.UnitCode->SetAsString(o.UnitCode->AsString());
  t.ShouldBeBilled->SetAsBoolean(o.ShouldBeBilled->AsBoolean());
  t.Text->SetAsString(o.Text->AsString());
  t.HasMemoNotes->SetAsBoolean(false);
  // A time journal is priced from the item found above. In other journals the line already carries
  // its prices, and they are taken over.
  if (journalCode == _cbInputTime) {
    PriceFromItem(db, items, t, priceLevel, saleTime ? saleQuantity : quantity, true);
  } else {
    const double price = o.Price->AsFloat();
    // With the setting on, a price of 200 and a discount of 25 percent give a unit amount of 150;
    // with it off the unit amount stays 200. PjOrgUnitPrice keeps the 200 either way.
    t.UnitAmount->SetAsFloat(db.GetGeCtrlNumber(kPjCostDiscount) == 1 ? price * (1 - o.DiscountPercent->AsFloat() / 100)
                                                                       : price);
    t.PjOrgUnitPrice->SetAsFloat(price);
    const double total = o.Amount->AsFloat(), exchange = t.Exchange->AsFloat();
    t.TotalAmount->SetAsFloat(total);
    // The currency amount is worked out again instead of copied from the line, because the
    // transaction is in the payer's currency, which may differ from the line's.
    t.CurAmount->SetAsFloat(RoundNumber(total / (exchange == 0 ? 1 : exchange),
                                        static_cast<int16_t>(CurrencyDecimals(db, t.CurrencyCode->AsString()))));
    t.UnitCost->SetAsFloat(o.CostPrice->AsFloat());
    t.TotalCost->SetAsFloat(o.CostAmount->AsFloat());
    t.MarginRatio->SetAsFloat(o.MarginRatio->AsFloat());
    t.MarginRatioPercent->SetAsFloat(o.MarginRatioPercent->AsFloat());
    t.ItemSalesPerson->SetAsString(o.ItemSalesPerson->AsString());
  }
  // CalcAmounts has already taken the line's discount off Amount, so the percentage is not carried
  // along.
  t.DiscountPercent->SetAsFloat(0);
  t.NoReCalcAllowed->SetAsBoolean(o.NoReCalcAllowed->AsBoolean());
  t.HasBeenBilled->SetAsBoolean(false);
  t.DriveUnit->SetAsInteger(o.DriveUnit->AsInteger());
  for (auto [to, from] : {std::pair{t.PhaseId, o.PhaseId}, {t.TaskId, o.TaskId}, {t.Reference, o.Reference},
                          {t.JobRequestId, o.JobRequestId}})
    to->SetAsString(from->AsString());
  for (auto [to, from] : {std::pair{t.FromTime, o.FromTime}, {t.ToTime, o.ToTime}, {t.SubtractTime, o.SubtractTime}})
    to->SetAsVariant(from->AsVariant());
}

// Fills a transaction for an item the caller chooses, with the line's ToolsFeeQuantity as both
// quantity and sale quantity. It is priced from the item whatever the journal code is, and it
// leaves the billing status date, the drive unit and the from and to times of the transaction
// untouched.
void _TTablePjJournalLine::AssignTo(PJTransObject& t, int32_t jobType, int32_t journalCode,
                                    const std::string& itemCode) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  std::string customerCurrency;
  const int32_t priceLevel = AssignCommon(db, o, t, jobType, journalCode, customerCurrency);
  for (auto [to, from] : {std::pair{t.PhaseId, o.PhaseId}, {t.TaskId, o.TaskId}, {t.Reference, o.Reference},
                          {t.JobRequestId, o.JobRequestId}})
    to->SetAsString(from->AsString());
  AssignCurrency(db, o, t, customerCurrency);
  t.ItemNumber->SetAsString(itemCode);
  auto& items = static_cast<_TTableINItems&>(*fTableINItems);
  items.SetIndexNumber(_TTableINItems::kByItemCode);
  // A blank or unknown code must leave an empty item behind, since the unit code and the prices
  // below are read from this table's current row.
  if (BOff(itemCode).empty() || !items.Findkey({Variant(itemCode)})) items.ClearActiveAndReadBuffers();
  const double quantity = o.ToolsFeeQuantity->AsFloat();
  // The quantity is set ahead of PriceFromItem, which reads it back for the price rules and the
  // total cost.
  t.Quantity->SetAsFloat(quantity);
  t.SaleQuantity->SetAsFloat(quantity);
  t.UnitCode->SetAsString(items.Obj().UnitCode->AsString());
  t.ShouldBeBilled->SetAsBoolean(o.ShouldBeBilled->AsBoolean());
  t.Text->SetAsString(o.Text->AsString());
  t.HasMemoNotes->SetAsBoolean(false);
  // The last argument keeps the item's cost price even if the job type is day time or overtime, as
  // the fee is not the employee's work.
  PriceFromItem(db, items, t, priceLevel, quantity, false);
  t.ItemSalesPerson->SetAsString(o.ItemSalesPerson->AsString());
  t.DiscountPercent->SetAsFloat(0);
  t.NoReCalcAllowed->SetAsBoolean(o.NoReCalcAllowed->AsBoolean());
  t.HasBeenBilled->SetAsBoolean(false);
}

}  // namespace zv

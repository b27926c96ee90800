// The project transaction's rules: its columns beside the record, the rules that fill a typed row,
// the amount calculation and what its post does to the job.
#include <cmath>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/in/item_queries.h"
#include "tables/in/stock_services.h"
#include "tables/ip/price_search.h"
#include "tables/pj/pj_cached_lookup.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_gl_journal.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The counter of the sequence numbers of transactions with their own number (origin 13).
const char* const kOwnTransactionCounter = "PJ-TRANSSEQUENCENUMBER";
// Both are parts of the memo key. A direct transaction's memo hangs on its own record id with the
// fixed id 1, where a journal line's memo uses the line's fixed sequence number instead.
constexpr int32_t kMemoPage = 0, kOwnMemoMiscId = 1;

// One calculated column. Text is the number of the label's text, and 0 gives the column an empty
// label; Combo is the key of the value list, 0 for none. Size matters for strings only and is 0
// for the other types.
struct Column {
  const char* Name;
  const char* Label;
  int32_t Text;
  TFieldType Type;
  int Size;
  int Combo;
};
const Column kColumns[] = {
    {"Group", "Verkflokkur", 3021083, ftString, 7, 0},
    {"Supervisor", "Umsjónarmaður", 3021084, ftString, 13, 0},
    {"Owner", "Eigandi", 3021085, ftString, 13, 0},
    {"PjJobType", "Tegund verks", 3049063, ftInteger, 0, kComboKeyPjJobType},
    {"PhaseName", "Verkþáttarheiti", 3021272, ftString, 31, 0},
    {"EmployeeShortName", "Stm.nafn", 3021631, ftString, 11, 0},
    {"EmployeeName", "Nafn starfsm.", 3047607, ftString, 41, 0},
    {"TaskName", "Verkliðaheiti", 3024870, ftString, 31, 0},
    {"CustomerReceive", "Móttakandi", 3025291, ftString, 13, 0},
    {"CustomerReceiveName", "Móttakandaheiti", 3025292, ftString, 31, 0},
    {"MasterJobNumber", "Yfirverk", 3031761, ftString, 13, 0},
    {"UnSoldHours", "", 0, ftFloat, 0, 0},
    {"UnSoldAmount", "Seljanleg upphæð", 3039398, ftFloat, 0, 0},
    {"OrgTotalAmount", "Upprl. upphæð", 3042848, ftFloat, 0, 0},
    {"OrgCurrentDiff", "Mism. raun-upprl.upph.", 3043080, ftFloat, 0, 0},
    {"MemoText", "Ítartexti", 3039583, ftString, 2001, 0},
    {"ItemGroup", "Vöruflokkur", 3045307, ftString, 7, 0},
    {"ItemGroupName", "Vörufl.heiti", 3047608, ftString, 31, 0},
    {"ItemClass", "Tegund vöru", 3046179, ftInteger, 0, 31},
    {"PjGJournalPosted", "Fjárhagsfært", 3047609, ftBoolean, 0, 0},
    {"PjGJVoucherUnSold", "Fskj óselt bókun", 3047610, ftString, 11, 0},
    {"PjGJVoucherNowSold", "Fskj selt bókun", 3047611, ftString, 11, 0},
    {"PjGJVoucherCost", "Fskj kostnaðarbókun", 3047612, ftString, 11, 0},
};

// The field when it is there and active, else null.
TzvField* ActiveField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

}  // namespace

// The person helper is bound to this table and adds the payer's columns under the prefix "cust_".
// It has to be called in each of the three stages below: creating the calculated columns, setting
// up the fields and filling them.
_TTablePJTrans::_TTablePJTrans(TzvDatabase* database)
    : TzvRecordTable(database, kPJTransLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {}

_TTablePJTrans::~_TTablePJTrans() = default;

void _TTablePJTrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // Float columns get two decimals, other types none. The names must stay as they are, because
  // DoCreateFields and DoOnLookupfields find the columns by name.
  for (const Column& c : kColumns)
    AddLookupField(c.Name, c.Text == 0 ? std::string() : zvFormatString(c.Label, {}, c.Text), c.Type, c.Size, nullptr,
                   false, c.Combo, c.Type == ftFloat ? 2 : 0);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The company names these two columns itself: their labels are text settings stored under two
  // consecutive keys.
  AddLookupField("ExtraInfo1", db.GetGeCtrlString(setting::kPjExtraInfo1), ftString, 21, nullptr, false, 0, 0);
  AddLookupField("ExtraInfo2", db.GetGeCtrlString(setting::kPjExtraInfo1 + 1), ftString, 21, nullptr, false, 0, 0);
  fCRMPerson->DoCreateCalcFields("cust_", "Greiðandi");
}

void _TTablePJTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PJTransObject& o = *fObj;
  // Employee and customer numbers are numbers kept as text: right-justified they sort as numbers.
  o.EmployeeNumber->StringRJust = true;
  o.CustomerNumber->StringRJust = true;
  // Each pair joins a field to the table its values are looked up in. The calculated columns get
  // theirs further down by name, and are passed over when the name finds no field.
  const TzvFieldLink views[] = {
      {o.EmployeeNumber, IDTABLEGEEMPLOYEES}, {o.JobNumber, IDTABLEPJJOB},
      {o.CustomerNumber, IDTABLEARCUSTOMERS}, {o.FromJobNumber, IDTABLEPJJOB},
      {o.Dim1, IDTABLEGEDIMENSION1},          {o.Dim2, IDTABLEGEDIMENSION2},
      {o.Dim3, IDTABLEGEDIMENSION3},          {o.ItemNumber, IDTABLEINITEMS},
      {o.UnitCode, IDTABLEINUNITS},           {o.JobRequestId, IDTABLEGEREQUEST},
      {o.ItemSalesPerson, IDTABLEGESALESPERSONS}, {o.PhaseId, IDTABLEPJPHASES},
      {o.TaskId, IDTABLEPJTASKS},             {o.Warehouse, IDTABLEINWAREHOUSE},
      {o.Reference, IDTABLEGEREFERENCE},      {o.GlAccount, IDTABLEGLCHARTOFACCOUNTS},
      {o.CurrencyCode, IDTABLECURRENCYHEADS},
  };
  SetFieldViews(views);
  o.JobRequestId->SubViewid = _cbRequestTypeJob;
  SetExchangeDecimals(o.Exchange);
  // Percentages of several rows cannot be added up, so the total is margin over amount. Margins of
  // 100 on 200 and 100 on 800 give 200 / 1000, that is 20 percent, and not the 31.25 that
  // averaging 50 and 12.5 would give.
  o.MarginRatioPercent->FieldOptions = foSumKindWeightedAVG;
  o.MarginRatioPercent->NumeratorField = o.MarginRatio;
  o.MarginRatioPercent->DenominatorField = o.TotalAmount;
  if (TzvField* f = FieldByNameZv("Group")) f->Viewid = IDTABLEPJGROUPS;
  for (const char* name : {"Supervisor", "Owner"})
    if (TzvField* f = FieldByNameZv(name)) f->Viewid = IDTABLEGEEMPLOYEES;
  if (TzvField* f = FieldByNameZv("CustomerReceive")) {
    f->StringRJust = true;
    f->Viewid = IDTABLEARCUSTOMERS;
  }
  if (TzvField* f = FieldByNameZv("MasterJobNumber")) f->Viewid = IDTABLEPJJOB;
  if (!PjJobExtraInfoVisible(GetDefaultDatabase(*this)))
    for (const char* name : {"ExtraInfo1", "ExtraInfo2"})
      if (TzvField* f = FieldByNameZv(name)) HideField(f);
  fCRMPerson->DoCreateFields();
}

// Opens the table's own helper tables, so that seeking in them does not move the shared ones. The
// two line tables are put on the index of head id and sequence number here, and the memo search in
// DoOnLookupfields passes its key in that order without setting the index again.
void _TTablePJTrans::InternalOpen() {
  TzvRecordTable::InternalOpen();
  CreateOpenTable(Database(), &k_TTablePjPostedJournalLineClass, fTablePjPostedJournalLine);
  CreateOpenTable(Database(), &k_TTablePjJournalLineClass, fTablePjJournalLine);
  for (auto* lines : {fTablePjPostedJournalLine.get(), fTablePjJournalLine.get()}) {
    static_cast<_BaseLineTable*>(lines)->IsStandalone = true;
    lines->SetIndexNumber(_TTablePjJournalLine::kByHeadIdSequenceNumber);
  }
  CreateOpenTable(Database(), &k_TTableINItemsClass, fTableINItems);
  fTableINItems->SetIndexNumber(_TTableINItems::kByItemCode);
  CreateOpenTable(Database(), &k_TTablePJJobClass, fTablePJJob);
  fTablePJJob->SetIndexNumber(_TTablePJJob::kByNumber);
  // The general journal tables are opened only for a company that books projects to the ledger.
  // Code that reads them must therefore test the pointer as well as the setting, as
  // DoOnLookupfields does.
  if (PjGJournalInCompanyVisible(GetDefaultDatabase(*this))) {
    CreateOpenTable(Database(), &k_TTablePjGJournalHeadClass, fTablePjGJournalHead);
    CreateOpenTable(Database(), &k_TTablePjGJournalLineClass, fTablePjGJournalLine);
    static_cast<_BaseLineTable*>(fTablePjGJournalLine.get())->IsStandalone = true;
    fTablePjGJournalLine->SetIndexNumber(_TTablePjGJournalLine::kByRecordIdGlPostingType);
  }
}

// Moves the item table to this row's item and returns that table's record object. The reference
// shows whichever item was sought last, so values needed later must be copied out before the next
// seek. Callers test for an empty ItemCode to see that there is no item. Throws when the table is
// not open, which makes InternalOpen a precondition of every amount calculation.
InItemObject& _TTablePJTrans::GetInitemsobj() {
  auto* items = static_cast<_TTableINItems*>(fTableINItems.get());
  if (items == nullptr || !items->Active()) throw Exception("Error _TTablePjTrans.GetInitemsobj");
  PjSeekCached(*items, _TTableINItems::kByItemCode, "ItemCode", fObj->ItemNumber->AsString());
  return items->Obj();
}

// Works as GetInitemsobj does, on the job table opened by InternalOpen. InternalPost uses the
// shared job table instead, so the two can stand on different rows.
PJJobObject& _TTablePJTrans::GetPjJobObj() {
  auto* jobs = static_cast<_TTablePJJob*>(fTablePJJob.get());
  if (jobs == nullptr || !jobs->Active()) throw Exception("Error _TTablePjTrans.GetPjJobObj");
  PjSeekCached(*jobs, _TTablePJJob::kByNumber, "Number", fObj->JobNumber->AsString());
  return jobs->Obj();
}

// A new row starts in local currency at rate 1. The quantity behind CurAmount is set to 0, which
// makes the first CalcAmounts derive the currency amount from the total instead of scaling what an
// earlier row left.
void _TTablePJTrans::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJTransObject& o = *fObj;
  o.CurrencyCode->SetAsString(LocalCurrency(db));
  o.Exchange->SetAsFloat(1);
  if (!InWarehouseVisible(db)) o.Warehouse->SetAsString(GetDefaultWareHouse(db));
  fCurAmountQuantity = 0;
}

void _TTablePJTrans::DoAfterEdit() {
  TzvRecordTable::DoAfterEdit();
  // The stored currency amount belongs to the stored quantity.
  const bool saleQuantity = GetDefaultDatabase(*this).GetGeCtrlNumber(kPjInputSaleTime) == 1;
  fCurAmountQuantity = (saleQuantity ? fObj->SaleQuantity : fObj->Quantity)->AsFloat();
}

// Fetches the rate of the row's currency on its journal date. Without a currency or a date the
// present rate stays.
void _TTablePJTrans::SetExchangeRate() {
  PJTransObject& o = *fObj;
  const std::string currency = o.CurrencyCode->AsString();
  const auto date = static_cast<uint32_t>(o.JournalDate->AsInteger());
  if (!currency.empty() && date != 0)
    o.Exchange->SetAsFloat(CurrencyRateBuy(GetDefaultDatabase(*this), currency, date));
  // A rate that is 0 to eight decimals becomes 1, since CalcAmounts divides by it.
  if (RoundNumber(o.Exchange->AsFloat(), 8) == 0) o.Exchange->SetAsFloat(1);
}

// Works in a fixed order, each step using the one before: unit price, total, currency amount,
// cost, margin. It needs the open item table and runs after every field change, so running it
// twice on unchanged input must give the same result.
void _TTablePJTrans::CalcAmounts() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJTransObject& o = *fObj;
  // The price search gets the present unit price along with customer, item, quantity, date and
  // rate, and its answer replaces that price.
  TzvPriceQuery query;
  query.Customer = o.CustomerNumber->AsString();
  query.Item = o.ItemNumber->AsString();
  query.Quantity = o.Quantity->AsFloat();
  query.Date = static_cast<uint32_t>(o.JournalDate->AsInteger());
  query.Exchange = o.Exchange->AsFloat();
  query.UnitPrice = o.UnitAmount->AsFloat();
  SOGetPricesOrDiscount(db, query);
  o.UnitAmount->SetAsFloat(query.UnitPrice);

  // With the setting at 1 the sale is priced on the sold quantity, while cost further down stays
  // on the worked quantity. Ten hours worked and eight sold at 100 give a total of 800, but ten
  // hours of cost.
  const double q = db.GetGeCtrlNumber(kPjInputSaleTime) == 1 ? o.SaleQuantity->AsFloat() : o.Quantity->AsFloat();
  const double total = RoundNumber(o.UnitAmount->AsFloat() * q, 2);
  o.TotalAmount->SetAsFloat(total);
  // CurAmount is the amount for the quantity it was last computed with: a new quantity scales it,
  // the same quantity leaves it (each run multiplying it again would grow it without end).
  const auto d = static_cast<int16_t>(CurrencyDecimals(db, o.CurrencyCode->AsString()));
  // With 100 stored for quantity 2, a change to 3 gives 100 * 3 / 2 = 150, which keeps a currency
  // amount that was typed by hand in proportion. A change to 0 gives 0 and also leaves 0 as the
  // remembered quantity, so the next run starts over from total / exchange: a total of 1000 at
  // rate 125 becomes 8.
  const double cur = o.CurAmount->AsFloat();
  const double exchange = o.Exchange->AsFloat();
  if (IsZero(cur) || fCurAmountQuantity == 0) {
    o.CurAmount->SetAsFloat(exchange != 0 ? RoundNumber(total / exchange, d) : total);
  } else if (q != fCurAmountQuantity) {
    o.CurAmount->SetAsFloat(RoundNumber(cur * q / fCurAmountQuantity, d));
  }
  fCurAmountQuantity = q;
  o.PjOrgUnitPrice->SetAsFloat(o.UnitAmount->AsFloat());

  // The item's cost price is the fallback. Time rows with a job type below _cbDriveTime take the
  // employee's own rate when it is not zero: the day rate for _cbDayTime, the overtime rate for
  // the other types below that limit.
  double unitCost = GetInitemsobj().CostPrice->AsFloat();
  const int32_t jobType = o.JobType->AsInteger();
  if (o.JobCode->AsInteger() == _cbInputTime && jobType < _cbDriveTime) {
    const std::string employee = o.EmployeeNumber->AsString();
    if (!BOff(employee).empty() && GeEmployeeExists(db, _BOff_(employee), false)) {
      const double rate = db.SharedTable(IDTABLEGEEMPLOYEES)
                              .FieldByNameZv(jobType == _cbDayTime ? "CostForDayTime" : "CostForOverTime")
                              ->AsFloat();
      if (rate != 0) unitCost = rate;
    }
  }
  o.UnitCost->SetAsFloat(unitCost);
  o.TotalCost->SetAsFloat(RoundNumber(unitCost * o.Quantity->AsFloat(), 2));
  // A total of 1000 and a cost of 600 leave a margin of 400, or 40 percent. Dividing by the
  // absolute total keeps the margin's sign: on a credit row with total -1000 and cost -600 the
  // margin is -400 and the percentage -40, not 40.
  const double margin = o.TotalAmount->AsFloat() - o.TotalCost->AsFloat();
  o.MarginRatio->SetAsFloat(margin);
  if (total != 0) o.MarginRatioPercent->SetAsFloat(RoundNumber(margin * 100 / std::fabs(total), 2));
}

// Fills the fields that depend on the one just changed, then recalculates. With EnableFieldChange
// off only the base class reacts, so code that switches it off must set the dependent fields and
// amounts itself.
void _TTablePJTrans::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (!EnableFieldChange) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJTransObject& o = *fObj;
  TzvField* dims[] = {o.Dim1, o.Dim2, o.Dim3};
  // Fills only dimensions that are still empty, so the source asked first wins. It reads the
  // source by this table's field names, which means the source must have Dim1, Dim2 and Dim3 too.
  auto fillEmptyDims = [&](TzvTable& from) {
    for (TzvField* d : dims)
      if (d->AsString().empty()) d->SetAsString(from.FieldByNameZv(d->FieldName())->AsString());
  };
  TzvField* f = &field;
  if (f == o.JobNumber) {
    // The job overwrites all three dimensions, even with empty values, and its customer then fills
    // the gaps. A job with Dim1 A and Dim2 empty, billed to a customer with B and C, gives A and
    // C.
    PJJobObject& job = GetPjJobObj();
    o.CustomerNumber->SetAsString(job.CustomerToBill->AsString());
    o.ShouldBeBilled->SetAsBoolean(job.JobType->AsInteger() != _cbInHouseJob);
    o.Dim1->SetAsString(job.Dim1->AsString());
    o.Dim2->SetAsString(job.Dim2->AsString());
    o.Dim3->SetAsString(job.Dim3->AsString());
    const std::string customer = o.CustomerNumber->AsString();
    if (!BOff(customer).empty() && CustomerExists(db, customer, false)) {
      TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
      fillEmptyDims(customers);
      // The customer's currency applies, or the local one when his is blank. The rate is fetched
      // after the currency is set because it depends on it.
      if (CurrencyVisible(db)) {
        const std::string currency = customers.FieldByNameZv("CurrencyCode")->AsString();
        o.CurrencyCode->SetAsString(BOff(currency).empty() ? LocalCurrency(db) : currency);
        SetExchangeRate();
      }
    }
  } else if (f == o.EmployeeNumber) {
    const std::string employee = o.EmployeeNumber->AsString();
    // The employee brings an item and dimensions only to time rows. The item is the one for his
    // day or overtime work; other job types keep the item they have but still get the dimensions.
    if (o.JobCode->AsInteger() == _cbInputTime && !BOff(employee).empty() &&
        GeEmployeeExists(db, _BOff_(employee), false)) {
      TzvTable& employees = db.SharedTable(IDTABLEGEEMPLOYEES);
      const int32_t jobType = o.JobType->AsInteger();
      if (jobType == _cbDayTime || jobType == _cbOverTime)
        o.ItemNumber->SetAsString(
            employees.FieldByNameZv(jobType == _cbDayTime ? "ItemCodeForDayTime" : "ItemCodeForOverTime")->AsString());
      fillEmptyDims(employees);
    }
  } else if (f == o.CurrencyCode || f == o.JournalDate) {
    SetExchangeRate();
  } else if (f == o.ItemNumber) {
    InItemObject& item = GetInitemsobj();
    if (!item.ItemCode->AsString().empty()) {
      o.UnitCode->SetAsString(item.UnitCode->AsString());
      // The item table still stands on the row GetInitemsobj sought, so the dimensions come from
      // the same item as the unit.
      fillEmptyDims(*fTableINItems);
    }
  } else if (f == o.Quantity) {
    // With the setting at 0 the sold quantity follows the worked one. At 1 it is left alone, as it
    // is then entered separately and is what CalcAmounts prices.
    if (db.GetGeCtrlNumber(kPjInputSaleTime) == 0) o.SaleQuantity->SetAsFloat(o.Quantity->AsFloat());
  } else if (f == o.PhaseId || f == o.TaskId) {
    const bool phase = f == o.PhaseId;
    const std::string id = f->AsString();
    const int32_t jobType = o.JobType->AsInteger();
    // A phase or task can name its own item for day and overtime work, and that replaces the row's
    // item. An empty code leaves the item already chosen, for example the employee's.
    if (o.JobCode->AsInteger() == _cbInputTime && (jobType == _cbDayTime || jobType == _cbOverTime) &&
        (phase ? PjPhaseExists(db, id, false) : PjTaskExists(db, id, false))) {
      const std::string code = db.SharedTable(phase ? IDTABLEPJPHASES : IDTABLEPJTASKS)
                                   .FieldByNameZv(jobType == _cbDayTime ? "ItemCodeForDayTime" : "ItemCodeForOverTime")
                                   ->AsString();
      if (!code.empty()) o.ItemNumber->SetAsString(code);
    }
  }
  CalcAmounts();
}

void _TTablePJTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJTransObject& o = *fObj;
  // Clears the modified mark after writing, so that filling display columns does not count as a
  // change to the row. A null field is accepted, which lets callers pass columns that are not
  // active.
  auto put = [](TzvField* f, const Variant& v) {
    if (f == nullptr) return;
    f->SetAsVariant(v);
    f->SetModified(false);
  };
  const char* const jobColumns[] = {"Group", "Supervisor", "Owner", "CustomerReceive", "MasterJobNumber",
                                    "ExtraInfo1", "ExtraInfo2"};
  bool anyJobColumn = false;
  for (const char* name : jobColumns) anyJobColumn = anyJobColumn || ActiveField(*this, name) != nullptr;
  if (anyJobColumn && PjJobExists(db, o.JobNumber->AsString(), false)) {
    TzvTable& jobs = db.SharedTable(IDTABLEPJJOB);
    // Matched to jobColumns by position, so both lists must be changed together. The names differ
    // in one place: CustomerReceive is read from the job's CustomerToRecieve.
    const char* const fromJob[] = {"Group", "Supervisor", "Owner", "CustomerToRecieve", "MasterJobNumber",
                                   "ExtraInfo1", "ExtraInfo2"};
    for (size_t i = 0; i < std::size(jobColumns); ++i)
      put(ActiveField(*this, jobColumns[i]), Variant(jobs.FieldByNameZv(fromJob[i])->AsString()));
    put(ActiveField(*this, "PjJobType"), Variant(jobs.FieldByNameZv("JobType")->AsInteger()));
  }
  if (TzvField* f = ActiveField(*this, "PhaseName")) put(f, Variant(PjPhaseName(db, o.PhaseId->AsString())));
  if (TzvField* f = ActiveField(*this, "TaskName")) put(f, Variant(PjTaskName(db, o.TaskId->AsString())));
  TzvField* shortName = ActiveField(*this, "EmployeeShortName");
  TzvField* name = ActiveField(*this, "EmployeeName");
  const std::string employee = _BOff_(o.EmployeeNumber->AsString());
  if ((shortName != nullptr || name != nullptr) && !employee.empty() && GeEmployeeExists(db, employee, false)) {
    TzvTable& employees = db.SharedTable(IDTABLEGEEMPLOYEES);
    put(shortName, Variant(employees.FieldByNameZv("ShortName")->AsString()));
    put(name, Variant(employees.FieldByNameZv("Name")->AsString()));
  }
  // Must come after the job columns, because the receiver's number is read from the column filled
  // there.
  TzvField* receive = ActiveField(*this, "CustomerReceive");
  if (TzvField* f = ActiveField(*this, "CustomerReceiveName"); f != nullptr && receive != nullptr) {
    const std::string number = receive->AsString();
    if (!BOff(number).empty() && ARCustomerExists(db, number, false))
      put(f, Variant(db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Name")->AsString()));
  }
  // A row counts as unsold only while it is to be billed, has no bill status and carries no
  // invoice number.
  if (TzvField* f = ActiveField(*this, "UnSoldAmount");
      f != nullptr && o.ShouldBeBilled->AsBoolean() && o.BilledStatus->AsInteger() == _cbNoBillStatus &&
      o.InvoiceNumber->AsInteger() == 0)
    put(f, Variant(o.TotalAmount->AsFloat()));
  TzvField* org = ActiveField(*this, "OrgTotalAmount");
  const double orgUnit = o.PjOrgUnitPrice->AsFloat(), quantity = o.Quantity->AsFloat();
  // Cost rows round to whole units and the others to two decimals: 3 at 12.40 gives 37 on a cost
  // row and 37.20 elsewhere. When this column is not active, the difference below uses the
  // unrounded product.
  if (org != nullptr)
    put(org, Variant(RoundNumber(orgUnit * quantity, o.JobCode->AsInteger() == _cbInputCost ? 0 : 2)));
  if (TzvField* f = ActiveField(*this, "OrgCurrentDiff"))
    put(f, Variant(o.TotalAmount->AsFloat() - (org != nullptr ? org->AsFloat() : quantity * orgUnit)));
  TzvField* itemGroup = ActiveField(*this, "ItemGroup");
  TzvField* itemGroupName = ActiveField(*this, "ItemGroupName");
  TzvField* itemClass = ActiveField(*this, "ItemClass");
  if (itemGroup != nullptr || itemGroupName != nullptr || itemClass != nullptr) {
    InItemObject& item = GetInitemsobj();
    put(itemGroup, Variant(item.Group->AsString()));
    put(itemGroupName, Variant(ItemGroupName(db, item.Group->AsString())));
    put(itemClass, Variant(item.ItemClass->AsInteger()));
  }
  if (PjGJournalInCompanyVisible(db) && fTablePjGJournalLine) {
    TzvField* posted = ActiveField(*this, "PjGJournalPosted");
    TzvField* vouchers[] = {ActiveField(*this, "PjGJVoucherUnSold"), ActiveField(*this, "PjGJVoucherNowSold"),
                            ActiveField(*this, "PjGJVoucherCost")};
    if (posted != nullptr || vouchers[0] != nullptr || vouchers[1] != nullptr || vouchers[2] != nullptr) {
      bool booked = false;
      // The type is both the posting type in the journal line's key and the position in vouchers:
      // 0 unsold, 1 now sold, 2 cost. A type without an active column is searched only while the
      // posted flag is wanted and still open, so once type 0 is found types 1 and 2 cost no search
      // for it.
      for (int type = 0; type < 3; ++type) {
        put(vouchers[type], Variant(std::string()));
        if (vouchers[type] == nullptr && !(posted != nullptr && !booked)) continue;
        if (!fTablePjGJournalLine->Findkey({Variant(o.RecordId->AsInteger()), Variant(type)})) continue;
        booked = true;
        // Stays in the column when the booking line is there but its head is not.
        std::string voucher = "ERROR";
        fTablePjGJournalHead->SetIndexNumber(_TTablePjGJournalHead::kByRecordId);
        if (fTablePjGJournalHead->Findkey({Variant(fTablePjGJournalLine->FieldByNameZv("HeadId")->AsInteger())}))
          voucher = fTablePjGJournalHead->FieldByNameZv("Voucher")->AsString();
        put(vouchers[type], Variant(voucher));
      }
      put(posted, Variant(booked));
    }
  }
  if (TzvField* memo = ActiveField(*this, "MemoText")) {
    const int32_t origin = o.Origin->AsInteger(), headId = o.HeadId->AsInteger(), seq = o.SequenceNumber->AsInteger();
    std::string text;
    auto lineMemo = [&](TzvTable* lines, int32_t tableId) {
      if (lines == nullptr || !lines->Findkey({Variant(headId), Variant(seq)})) return false;
      text = GetGeMemo(db, tableId, headId,
                       static_cast<int32_t>(static_cast<_BaseLineTable*>(lines)->LineFixedSeqNumber()), kMemoPage);
      return true;
    };
    // The first condition does the work itself, which is why its body is empty: lineMemo sets the
    // text when it finds the posted line. If a row of posted origin has no such line, control
    // falls through to the open journal's lines. A direct row reads the memo under its own record
    // id.
    if (origin == _cbPjPostedJournal && lineMemo(fTablePjPostedJournalLine.get(), IDTABLEPJPOSTEDJOURNALLINE)) {
    } else if (origin == _cbPjDirect) {
      text = GetGeMemo(db, IDTABLEPJTRANSACTIONS, o.RecordId->AsInteger(), kOwnMemoMiscId, kMemoPage);
    } else {
      lineMemo(fTablePjJournalLine.get(), IDTABLEPJJOURNALLINE);
    }
    put(memo, Variant(text));
  }
  fCRMPerson->DoOnLookupfields(_cbCRMLTCustomers, o.CustomerNumber->AsString(), "");
}

// No transaction of its own: it runs inside its caller's.
void _TTablePJTrans::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJTransObject& o = *fObj;
  // Transactions with their own number count on a counter of their own.
  if (o.HeadId->AsInteger() == 0 && o.SequenceNumber->AsInteger() == 0 && o.Origin->AsInteger() == _cbPjDirect)
    o.SequenceNumber->SetAsInteger(GetNextGeNumbersByKey(db, kOwnTransactionCounter, "Verkfærslur"));
  const auto date = static_cast<uint32_t>(o.JournalDate->AsInteger());
  const std::string item = o.ItemNumber->AsString();
  // Amounts with tax are worked out only here, at the tax of the journal date, and always on the
  // sold quantity. A blank or unknown item leaves them as they were.
  if (!BOff(item).empty() && ItemCodeExists(db, item, false)) {
    const std::string taxCode = db.SharedTable(IDTABLEINITEMS).FieldByNameZv("SalesTaxCode")->AsString();
    o.UnitAmountWithTax->SetAsFloat(ItemUnitPriceWithTax(db, o.UnitAmount->AsFloat(), taxCode, date));
    o.TotalAmountWithTax->SetAsFloat(
        RoundNumber(o.SaleQuantity->AsFloat() * o.UnitAmountWithTax->AsFloat(), static_cast<int16_t>(CompanyDecimals(db))));
  }
  // The job row is held until the row is written: the job's delete takes the same lock before it
  // looks for transactions, and of two transactions moving the beginning back the second reads the
  // first one's date (the job edited from a stale read would be refused as changed by another user).
  RunInTransaction(Database(), [&] {
    if (PjJobExists(db, o.JobNumber->AsString(), false)) {
      auto& jobs = static_cast<_TTablePJJob&>(db.SharedTable(&k_TTablePJJobClass));
      jobs.SetIndexNumber(kPjJobByNumber);
      // The lock is taken even when the date needs no change, since it also holds off a delete of
      // the job. The search needs the job-number index set just above.
      if (FindkeyLockedUntilTransactionEnds(jobs, {Variant(o.JobNumber->AsString())})) {
        const auto begun = static_cast<uint32_t>(jobs.Obj().ActualBeginingDate->AsInteger());
        // The job begins with its earliest transaction, and 0 means none yet. If it began on the
        // 10th, a row of the 5th moves it back to the 5th, while a row of the 15th leaves it.
        if (begun == 0 || begun > date) {
          jobs.Edit();
          jobs.Obj().ActualBeginingDate->SetAsDate(date);
          jobs.Post();
        }
      }
    }
    // The row is written last and inside the same transaction, while the job is still locked.
    TzvRecordTable::InternalPost();
  });
}

}  // namespace zv

// The journal line's lookups, new-line defaults, the rules that fill a line as it is typed, and
// its time and amount arithmetic.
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
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/project_lookups.h"
#include "tables/ge/company_services.h"
#include "tables/ge/employee.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/in/stock_services.h"
#include "tables/pj/pj_cached_lookup.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_job_services.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_settings.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// Keeps a journal line consistent while it is typed. InternalOpen opens the line's own lookup
// tables, a new line gets defaults from its head and the settings, and DoFieldChange then picks a
// rule by comparing the changed field with the line's fields. Rules that touch price, cost,
// quantity, discount or currency end in QuantityItemChanged, which works out the amounts and then
// the margin. The object getters throw if their table is not open, and they return the table's
// current row, which a later seek replaces.
constexpr int32_t kPjEnterDriveInJournal = 16;           // "PJ-ENTERDRIVEINJOURNAL"
constexpr int32_t kPjDriveUnit = 17;                     // "PJ-DRIVEUNIT"
constexpr int32_t kPjInputReference = 137;               // "PJ-INPUTREFERENCE"
constexpr int32_t kPjLineDescriptionBehaviour = 176;     // "PJ-JOURNALLINEDESCRIPTIONBEHAVIOR"
// Any other value of the setting lets job, phase and task names be copied into an empty line text.
constexpr int32_t kDescriptionsNeverCopied = 2;
constexpr int32_t kPJJournalLineRulesMemoPage = 0;

// The journal code of the line's linked head; -1 without one.
int32_t JournalCodeOf(_BaseHeadTable* head) {
  return head == nullptr ? -1 : head->FieldByNameZv("JournalCode")->AsInteger();
}

// A time is packed with the hour in the top byte and the minute in the next one; the lower 16 bits
// are ignored. 0x082D0000 is 8:45.
int Hour(uint32_t t) { return static_cast<int>(t >> 24); }
int Minute(uint32_t t) { return static_cast<int>((t >> 16) & 0xFF); }

}  // namespace

// Gives the hours between two packed times, less a break, as a decimal number. An end hour below
// the start hour is taken as the next day: 22:30 to 6:15 counts 24 - 22 + 6 = 8 hours, loses one
// to the minutes and keeps 45 minutes, which gives 7.75.
double CalcTimeDifference(uint32_t from, uint32_t to, uint32_t subtract) {
  // An end and a break that are both zero count as not entered yet, so typing just the start time
  // gives no hours.
  if (to == 0 && subtract == 0) return 0;
  const int fh = Hour(from), fm = Minute(from), th = Hour(to), tm = Minute(to);
  const int sh = Hour(subtract), sm = Minute(subtract);
  int h = 0, m = 0;
  auto minutes = [&] {
    if (fm < tm) {
      m = tm - fm;
    } else if (tm < fm) {
      // Borrows an hour when the end minute is below the start minute: 8:45 to 10:15 starts as 2
      // hours and becomes 1 hour and 60 - 45 + 15 = 30 minutes.
      h -= 1;
      m = 60 - fm + tm;
    }
  };
  if (fh < th) {
    h = th - fh;
    minutes();
  } else if (fh == th) {
    // An end earlier in the same hour is no night's work.
    if (fm < tm) m = tm - fm;
  } else {
    h = 24 - fh + th;
    minutes();
  }
  if (sm > 0) {
    // The break's minutes may need to borrow as well: 2:15 less 0:30 becomes 1 hour and 60 - (30 -
    // 15) = 45 minutes.
    if (m < sm) {
      h -= 1;
      m = 60 - (sm - m);
    } else {
      m -= sm;
    }
  }
  if (sh > 0) h -= sh;
  // Minutes turn into hundredths of an hour, so 20 minutes are kept as 0.33.
  return RoundNumber(m / 60.0 + h, 2);
}

// The line opens its own job, rate, item and employee tables next to the shared ones, so its
// searches move its own rows. AssignTo and the rate search in the posting code use these tables
// too, and need the line to be open.
void _TTablePjJournalLine::InternalOpen() {
  TzvRecordTable::InternalOpen();
  CreateOpenTable(Database(), &k_TTablePJJobClass, fTablePjJobs);
  CreateOpenTable(Database(), &k_TTablePjTaxCodesClass, fTablePjTaxCodes);
  CreateOpenTable(Database(), &k_TTableINItemsClass, fTableINItems);
  fTableINItems->SetIndexNumber(_TTableINItems::kByItemCode);
  CreateOpenTable(Database(), &k_TTableGeEmplClass, fTableGeEmpl);
}

// Seeks the line's job before answering. Callers tell a missing job by an empty Number in the
// returned row, not by a null.
PJJobObject& _TTablePjJournalLine::GetPjJobObj() {
  auto* jobs = static_cast<_TTablePJJob*>(fTablePjJobs.get());
  if (jobs == nullptr || !jobs->Active()) throw Exception("Error _TTablePjJournalLine.GetPjJobsobj");
  PjSeekCached(*jobs, _TTablePJJob::kByNumber, "Number", fObj->JobNumber->AsString());
  return jobs->Obj();
}

// Places the line's employee table on its employee. JobChanged relies on that positioning and
// ignores the returned object.
GeEmployeeObject& _TTablePjJournalLine::GetEmployeeObj() {
  auto* employees = static_cast<_TTableGeEmpl*>(fTableGeEmpl.get());
  if (employees == nullptr || !employees->Active()) throw Exception("Error _TTablePjJournalLine.GetEmployeeObj");
  PjSeekCached(*employees, _TTableGeEmpl::kByNumber, "Number", fObj->EmployeeNumber->AsString());
  return employees->Obj();
}

// Returns the item of the line, seeking only when the loaded row is a different one. A blank or
// unknown number gives an empty item while the line keeps what was typed.
InItemObject& _TTablePjJournalLine::GetInitemsobj() {
  auto* items = static_cast<_TTableINItems*>(fTableINItems.get());
  if (items == nullptr || !items->Active()) throw Exception("Error _TTableSoLine.GetInitemsobj");
  InItemObject& item = items->Obj();
  const std::string number = fObj->ItemNumber->AsString();
  if (!BOff(item.ItemCode->AsString()).empty() && _StringMin_(item.ItemCode->AsString(), number) == 0) return item;
  // A barcode is looked for only while the line is being typed.
  const bool barcodes = State() == dsEdit || State() == dsInsert;
  // The switch stays on the table between calls, so it is turned off again on every way out, an
  // exception included. Otherwise a later search by item code could match a barcode.
  items->SetLookupInBarcode(barcodes);
  {
    TzvTableState restore;
    restore.OnExit([&] { items->SetLookupInBarcode(false); });
    items->SetIndexNumber(_TTableINItems::kByItemCode);
    // With the switch on, the item table's own search finds the item of a barcode as well.
    const bool found = !BOff(number).empty() && items->Findkey({Variant(number)});
    if (!found) {
      // An unknown code keeps what was typed and names no item.
      items->ClearActiveAndReadBuffers();
    } else if (barcodes && !item.ItemCode->AsString().empty() && item.ItemCode->AsString() != number) {
      // The found item has another code than the one typed, so a barcode was entered and the line
      // takes the real item code in its place.
      fObj->ItemNumber->SetAsString(item.ItemCode->AsString());
    }
  }
  return item;
}

// MemoText is added as a calculated field: DoOnLookupfields fills it from the memo store and
// InternalPost writes it back there.
void _TTablePjJournalLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("MemoText", zvFormatString("Ítartexti", {}, 3040211), ftString, 2001, nullptr, false, 0, 0);
}

void _TTablePjJournalLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* memo = FieldByNameZv("MemoText");
  if (memo == nullptr || !memo->Active()) return;
  memo->SetAsString(GetGeMemo(GetDefaultDatabase(*this), TableID(), fObj->HeadId->AsInteger(),
                              static_cast<int32_t>(LineFixedSeqNumber()), kPJJournalLineRulesMemoPage));
  // Loading the text must not look like an edit, or each post would write the memo again.
  memo->SetModified(false);
}

void _TTablePjJournalLine::TakeLineNumbers(_BaseHeadTable& head) {
  if (fObj) AssignValueNoChangeEvent(fObj->LineIdentifier, Variant(head.FieldByNameZv("LineIdentifier")->AsInteger() + 1));
}

void _TTablePjJournalLine::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  // An existing line keeps its values; defaults are meant for a line being inserted.
  if (State() != dsInsert) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  // The defaults are assigned without a change event, so that filling a new line does not set off
  // the rules in DoFieldChange.
  AssignValueNoChangeEvent(o.EmployeeNumber, Variant(head.FieldByNameZv("EmployeeNumber")->AsString()));
  AssignValueNoChangeEvent(o.JournalDate, Variant(static_cast<int32_t>(MachineDate())));
  AssignValueNoChangeEvent(o.Warehouse, Variant(GetDefaultWareHouse(db)));
  if (db.GetGeCtrlNumber(kPjEnterDriveInJournal) == 1)
    AssignValueNoChangeEvent(o.DriveUnit, Variant(db.GetGeCtrlNumber(kPjDriveUnit)));
  if (JournalCodeOf(&head) == _cbInputCost)
    AssignValueNoChangeEvent(o.ItemSalesPerson, Variant(SalesPersonsNumber(db, "")));
}

void _TTablePjJournalLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  auto* head = dynamic_cast<_TTablePjJournalHead*>(MasterTable());
  // A master table of another kind makes the cast give null, and the line then gets no reference.
  // The employee's reference is a default for time journals with the setting on.
  if (head == nullptr || !head->isTimeJournal() || db.GetGeCtrlNumber(kPjInputReference) != 1) return;
  if (o.Reference->AsString().empty()) o.Reference->SetAsString(head->GetEmployeeObj().Reference->AsString());
}

bool _TTablePjJournalLine::DescriptionsCopied() {
  return GetDefaultDatabase(*this).GetGeCtrlNumber(kPjLineDescriptionBehaviour) != kDescriptionsNeverCopied;
}

// A line without a currency is rounded as the company's own money.
int32_t _TTablePjJournalLine::RoundingDecimals() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string currency = fObj->CurrencyCode->AsString();
  return BOff(currency).empty() ? CompanyDecimals(db) : CurrencyDecimals(db, currency);
}

// The currency amount is the amount divided by the rate, as the transactions keep it: Exchange
// is the price of one unit of the currency in the local one.
void _TTablePjJournalLine::CalcAmounts(double quantity) {
  PjJournalLineObject& o = *fObj;
  const auto d = static_cast<int16_t>(RoundingDecimals());
  const double price = o.Price->AsFloat(), cost = o.CostPrice->AsFloat();
  // A discount of 10 percent gives the factor 0.9. With price 100 and quantity 3, Amount is 270,
  // and at rate 150 CurAmount is 1.8.
  const double discount = 1 - o.DiscountPercent->AsFloat() / 100;
  // The profit ratio is a markup on cost, before discount: price 150 over cost 100 gives 50. With
  // no cost it cannot be worked out and keeps its old value.
  if (NotZero(cost)) o.ProfitRatio->SetAsFloat((price - cost) / cost * 100);
  const double amount = RoundNumber(price * quantity * discount, d);
  o.Amount->SetAsFloat(amount);
  const double exchange = o.Exchange->AsFloat();
  // The division starts from the unrounded product, not from Amount, so rounding happens once. A
  // rate of 0 counts as none and repeats the local amount.
  o.CurAmount->SetAsFloat(exchange != 0 ? RoundNumber(price * quantity * discount / exchange, d) : amount);
  o.CostAmount->SetAsFloat(RoundNumber(cost * quantity, d));
}

// Reads the Amount and CostAmount that CalcAmounts has just stored, so it must run after it.
void _TTablePjJournalLine::SetMarginRatio() {
  PjJournalLineObject& o = *fObj;
  const double amount = o.Amount->AsFloat();
  const double margin = amount - o.CostAmount->AsFloat();
  o.MarginRatio->SetAsFloat(margin);
  // The percentage is reset first, so an amount of zero leaves 0 and not the figure of an earlier
  // amount.
  o.MarginRatioPercent->SetAsFloat(0);
  if (NotZero(amount)) o.MarginRatioPercent->SetAsFloat(RoundNumber(margin * 100 / std::fabs(amount), 2));
}

void _TTablePjJournalLine::QuantityItemChanged() {
  CalcAmounts(fObj->QuantityItem->AsFloat());
  SetMarginRatio();
}

// Brings the job's billing choice, phase, task and dimensions onto the line; an unknown job
// changes nothing. The text is filled only while it is empty, so the job name in a time journal
// comes before the phase name, and that before the task name.
void _TTablePjJournalLine::JobChanged() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  PJJobObject& job = GetPjJobObj();
  if (job.Number->AsString().empty()) return;
  const bool copy = DescriptionsCopied();
  const int32_t code = JournalCodeOf(MasterTable());
  if (code == _cbInputTime && copy && o.Text->AsString().empty()) o.Text->SetAsString(job.Name->AsString());
  // This replaces an earlier choice on the line each time the job changes: work on an in-house job
  // is not billed.
  o.ShouldBeBilled->SetAsBoolean(job.JobType->AsInteger() != _cbInHouseJob);
  const std::string phase = job.PhaseId->AsString();
  // A phase that is blank, hidden or unknown leaves the line's present phase in place.
  if (!phase.empty() && PjPhasesVisible(db) && PjPhaseExists(db, phase, false)) {
    o.PhaseId->SetAsString(phase);
    if (copy && o.Text->AsString().empty()) o.Text->SetAsString(PjPhaseName(db, phase));
  }
  const std::string task = job.TaskId->AsString();
  if (!task.empty() && PjTasksVisible(db) && PjTaskExists(db, task, false)) {
    o.TaskId->SetAsString(task);
    if (copy && o.Text->AsString().empty()) o.Text->SetAsString(PjTaskName(db, task));
  }
  const struct {
    bool Used;
    TzvField* Line;
    TzvField* Job;
    const char* Employee;
  } dims[] = {
      {Dim1Visible(db), o.Dim1, job.Dim1, "Dim1"},
      {Dim2Visible(db), o.Dim2, job.Dim2, "Dim2"},
      {Dim3Visible(db), o.Dim3, job.Dim3, "Dim3"},
  };
  for (const auto& d : dims) {
    if (!d.Used) continue;
    // The job's dimension replaces the line's, even with a blank, and the employee's is used when
    // the job has none. A value typed earlier does not survive a change of job.
    d.Line->SetAsString(d.Job->AsString());
    if (!d.Line->AsString().empty()) continue;
    GetEmployeeObj();
    d.Line->SetAsString(fTableGeEmpl->FieldByNameZv(d.Employee)->AsString());
  }
}

// Applies the rule that belongs to the changed field; a field not named here has none.
void _TTablePjJournalLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalLineObject& o = *fObj;
  const int32_t code = JournalCodeOf(MasterTable());
  TzvField* f = &field;
  if (f == o.JobNumber) {
    JobChanged();
  } else if (f == o.ItemNumber) {
    InItemObject& item = GetInitemsobj();
    if (o.ItemNumber->AsString().empty()) return;
    if (code == _cbInputCost) o.Text->SetAsString(item.Description->AsString());
    // The price depends on the job as well, so without a valid one the line gets its text but no
    // price yet.
    if (GetPjJobObj().Number->AsString().empty()) return;
    // The item's price is taken as local money, so the currency is set back to local with rate 1
    // before the amounts are worked out.
    o.CurrencyCode->SetAsString(LocalCurrency(db));
    o.Exchange->SetAsFloat(1);
    o.Price->SetAsFloat(GetItemPriceForJob(db, o.JobNumber->AsString(), o.ItemNumber->AsString()));
    o.CostPrice->SetAsFloat(item.CostPrice->AsFloat());
    QuantityItemChanged();
  } else if (f == o.PhaseId) {
    const std::string phase = o.PhaseId->AsString();
    if (code == _cbInputTime && o.Text->AsString().empty() && DescriptionsCopied() && PjPhaseExists(db, phase, false))
      o.Text->SetAsString(PjPhaseName(db, phase));
  } else if (f == o.QuantityItem || f == o.DiscountPercent) {
    QuantityItemChanged();
  } else if (f == o.QuantityDayTime) {
    if (db.GetGeCtrlNumber(kPjInputSaleTime) == 1) o.SaleQuantity->SetAsFloat(o.QuantityDayTime->AsFloat());
  } else if (f == o.CostPrice) {
    // A cost that differs from the item's was set by hand, and the flag marks the line so. The
    // rule sets the flag but does not clear it when the values agree again.
    if (!IsEqual(o.CostPrice->AsFloat(), GetInitemsobj().CostPrice->AsFloat())) o.NoReCalcAllowed->SetAsBoolean(true);
    // A line with no price yet takes the cost as its price, which gives a markup of 0.
    if (IsZero(o.Price->AsFloat())) o.Price->SetAsFloat(o.CostPrice->AsFloat());
    QuantityItemChanged();
  } else if (f == o.Price) {
    const std::string itemCode = GetInitemsobj().ItemCode->AsString();
    // The same marking is made for a price that differs from the one found for this job and item.
    if (!IsEqual(o.Price->AsFloat(), GetItemPriceForJob(db, o.JobNumber->AsString(), itemCode)))
      o.NoReCalcAllowed->SetAsBoolean(true);
    QuantityItemChanged();
  } else if (f == o.EmployeeNumber) {
    if (code == _cbInputTime && db.GetGeCtrlNumber(kPjInputReference) == 1 && o.Reference->AsString().empty())
      o.Reference->SetAsString(GetEmployeeObj().Reference->AsString());
  } else if (f == o.JobRequestId) {
    const std::string request = o.JobRequestId->AsString();
    if (!PjJobRequestExists(db, request, false)) return;
    TzvTable& requests = db.SharedTable(IDTABLEGEREQUEST);
    // The request's values are copied out first, because JobChanged makes other lookups and could
    // move the shared table off this row.
    const std::string phase = requests.FieldByNameZv("PhaseId")->AsString();
    const std::string text = requests.FieldByNameZv("Description")->AsString();
    const std::string task = requests.FieldByNameZv("TaskId")->AsString();
    o.JobNumber->SetAsString(requests.FieldByNameZv("JobNumber")->AsString());
    JobChanged();
    // Phase, text and task are set after JobChanged so that the request's values replace those the
    // job brought in.
    o.PhaseId->SetAsString(phase);
    o.Text->SetAsString(text);
    o.TaskId->SetAsString(task);
  } else if (f == o.CurrencyCode) {
    // The buying rate is that of the line's journal date, which must be set for the rate to fit.
    // Price stays as it is; just the currency amount follows the new rate.
    o.Exchange->SetAsFloat(CurrencyRateBuy(db, o.CurrencyCode->AsString(),
                                           static_cast<uint32_t>(o.JournalDate->AsInteger())));
    QuantityItemChanged();
  } else if (f == o.FromTime || f == o.ToTime || f == o.SubtractTime) {
    // A change to one of the three times replaces the day time hours, including hours typed by
    // hand.
    o.QuantityDayTime->SetAsFloat(CalcTimeDifference(static_cast<uint32_t>(o.FromTime->AsInteger()),
                                                     static_cast<uint32_t>(o.ToTime->AsInteger()),
                                                     static_cast<uint32_t>(o.SubtractTime->AsInteger())));
  } else if (f == o.ProfitRatio) {
    const double cost = o.CostPrice->AsFloat();
    // This is the markup of CalcAmounts turned round: cost 100 and ratio 25 give price 125, from
    // which the recalculation gets 25 again. Without a cost the price is left alone.
    if (NotZero(cost)) o.Price->SetAsFloat(cost * (o.ProfitRatio->AsFloat() / 100 + 1));
    QuantityItemChanged();
  }
}

}  // namespace zv

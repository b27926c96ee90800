/*
 * Defines the open and posted journal head tables and keeps a journal's totals in step with its
 * lines. There are two ways to the totals: RefresHeadFields moves them by the change in one line,
 * while SumJournalLines adds up the lines afresh for the check and the recalculation. Both take
 * their field pairs from kSummed, so they cover the same totals. The remaining methods fill in a
 * new head, validate it and delete it with its lines; the posted table inherits them and differs
 * in its layout and its posted flag.
 */
#include "tables/pj/pj_journal_head.h"

#include <cmath>

#include "dataset/variant.h"
#include "engine/field_counts.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/company_services.h"
#include "tables/ge/employee.h"
#include "tables/gl/gl_periods.h"
#include "tables/pj/pj_cached_lookup.h"
#include "tables/pj/pj_journal_line.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPjJournalHeadFields[] = {ZV_PJJHEAD_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kPjJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
};

// The line fields the head sums, beside the totals they feed.
struct SummedField {
  const char* Line;
  const char* Head;
};
// The names are looked up at run time, so each must match a declared field of the line or the
// head. A pair added here is followed by posting, checking and recalculating alike.
constexpr SummedField kSummed[] = {
    {"QuantityDayTime", "TotalDayTime"}, {"QuantityOverTime", "TotalOverTime"},
    {"QuantityDriveTime", "TotalDriveTime"}, {"Price", "TotalPrice"},
    {"CostPrice", "TotalCostPrice"}, {"Amount", "TotalAmount"},
    {"CostAmount", "TotalCostAmount"},
};
constexpr size_t kSummedCount = std::size(kSummed);

// The sums of the journal's lines, in the order of kSummed; false when the journal is missing
// (the shared head table then stands on nothing of it).
bool SumJournalLines(TzvDefaultDatabase& db, int32_t journalId, double (&sums)[kSummedCount]) {
  TzvTable& heads = db.SharedTable(&k_TTablePjJournalHeadClass);
  heads.SetIndexNumber(_TTablePjJournalHead::kByRecordId);
  // On false the sums have not been set, so a caller must return before reading them. On true the
  // shared head table stays on this journal, and both callers read its totals without seeking
  // again.
  if (!heads.Findkey({Variant(journalId)})) return false;
  TzvTable& lines = db.SharedTable(&k_TTablePjJournalLineClass);
  TzvTableState state(lines);
  // Both ends of the range give the head id alone, which takes in every sequence number of that
  // journal. A journal without lines gives sums of 0.
  state.Index(_TTablePjJournalLine::kByHeadIdSequenceNumber).Range({Variant(journalId)}, {Variant(journalId)});
  TzvField* fields[kSummedCount];
  for (size_t i = 0; i < kSummedCount; ++i) {
    sums[i] = 0;
    fields[i] = lines.FieldByNameZv(kSummed[i].Line);
  }
  for (lines.First(); !lines.Eof(); lines.Next())
    for (size_t i = 0; i < kSummedCount; ++i) sums[i] += fields[i]->AsFloat();
  return true;
}

}  // namespace

constinit const TzvTableLayout kPjJournalHeadLayout{
    .PhysicalName = "PJJHEAD", .TableId = IDTABLEPJJOURNALHEAD, .DisplayName = "Verkdagbækur",
    .Fields = kPjJournalHeadFields, .Keys = kPjJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePjJournalHeadClass};
constinit const TzvTableLayout kPjPostedJournalHeadLayout{
    .PhysicalName = "PJPJHEAD", .TableId = IDTABLEPJPOSTEDJOURNALHEAD,
    .DisplayName = "Bókaðar verkdagbækur", .Fields = kPjJournalHeadFields, .Keys = kPjJournalHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTablePjPostedJournalHeadClass};

ZV_TABLE_CLASS(_TTablePjJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePjPostedJournalHead, k_TTablePjJournalHeadClass);

_TTablePjJournalHead::_TTablePjJournalHead(TzvDatabase* database) : TzvRecordTable(database, kPjJournalHeadLayout) {
  ChangeLogEntryIDField = "RecordId";
}

_TTablePjJournalHead::~_TTablePjJournalHead() = default;

void _TTablePjJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Employee numbers are numbers kept as text: right-justified they sort as numbers.
  fObj->EmployeeNumber->StringRJust = true;
  fObj->EmployeeNumber->Viewid = IDTABLEGEEMPLOYEES;
}

bool _TTablePjJournalHead::isTimeJournal() { return Obj().JournalCode->AsInteger() == _cbInputTime; }
bool _TTablePjJournalHead::isCostJournal() { return Obj().JournalCode->AsInteger() == _cbInputCost; }

GeEmployeeObject& _TTablePjJournalHead::GetEmployeeObj() {
  auto* employees = static_cast<_TTableGeEmpl*>(fTableGeEmpl.get());
  if (employees == nullptr || !employees->Active()) throw Exception("Error _TTablePjJournalHead.GetEmployeeObj");
  // The seek moves the head's private employee table, not the shared one. The reference returned
  // is to that table's own record object, so a later call for another employee can change what it
  // shows.
  PjSeekCached(*employees, _TTableGeEmpl::kByNumber, "Number", fObj->EmployeeNumber->AsString());
  return employees->Obj();
}

void _TTablePjJournalHead::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // GetEmployeeObj depends on this table and raises until it is open.
  CreateOpenTable(Database(), &k_TTableGeEmplClass, fTableGeEmpl);
}

void _TTablePjJournalHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalHeadObject& o = *fObj;
  const std::string employee = Employee(db, "");
  o.EmployeeNumber->SetAsString(employee);
  // A blank employee number skips the name lookup and leaves the description empty.
  o.Description->SetAsString(BOff(employee).empty() ? std::string() : EmployeeName(db, _BOff_(employee)));
  const uint32_t today = MachineDate();
  // The period defaults to the whole current month: on 15 February 2024 it runs from 1 to 29
  // February. Both dates then share a month, as the printed time report needs.
  o.JournalDateFrom->SetAsDate(PackDayMounthYear(1, DateMonth(today), DateYear(today)));
  o.JournalDateTo->SetAsDate(LastDayOfMonth(today));
}

void _TTablePjJournalHead::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PjJournalHeadObject& o = *fObj;
  // A change to any other field ends here, including the Description set below. A new employee
  // number replaces whatever description stood there, also one typed by hand.
  if (&field != o.EmployeeNumber) return;
  const std::string employee = o.EmployeeNumber->AsString();
  o.Description->SetAsString(BOff(employee).empty() ? std::string()
                                                    : EmployeeName(GetDefaultDatabase(*this), _BOff_(employee)));
}

// Each total becomes total - old + new for an edited line, total + new for an inserted one and
// total - value for a deleted one. With 40 hours in the head, editing a line from 8 to 6 gives 40
// - 8 + 6 = 38; deleting that line then gives 32.
void _TTablePjJournalHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  PjJournalHeadObject& o = *fObj;
  double sign = -1;
  if (!deleting) {
    // The line counter is the head base's; the journal numbers its lines on its own.
    if (line.State() == dsInsert) AddToCount(*o.LineIdentifier, 1);
    sign = 1;
  }
  // Old values are taken only for an edit. For an insert the list stays empty and nothing is
  // subtracted, as the line has not been counted before.
  const std::vector<Variant> old = line.State() == dsEdit ? line.OldFieldValues() : std::vector<Variant>();
  for (const SummedField& f : kSummed) {
    TzvField* lineField = line.FieldByNameZv(f.Line);
    TzvField* total = FieldByNameZv(f.Head);
    double value = total->AsFloat();
    if (!old.empty()) {
      const int n = line.FieldNumber(*lineField);
      // A field with no place among the old values counts as having no old value, rather than
      // being read past the end of the list.
      if (n >= 0 && n < static_cast<int>(old.size())) value -= old[static_cast<size_t>(n)].ToDouble();
    }
    total->SetAsFloat(value + sign * lineField->AsFloat());
  }
  // Despite its name this is a difference: amount 1000 and cost 700 give 300. It must follow the
  // loop, which has just moved both totals.
  o.TotalMarginRatio->SetAsFloat(o.TotalAmount->AsFloat() - o.TotalCostAmount->AsFloat());
  o.Checked->SetAsBoolean(false);
  o.Printed->SetAsBoolean(false);
}

void _TTablePjJournalHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PjJournalHeadObject& o = *fObj;
  std::string messages;
  TField* failed = nullptr;
  // Keeps the first field that failed, however many messages follow, so that the final error
  // points at the earliest one.
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  const std::string employee = o.EmployeeNumber->AsString();
  if (BOff(employee).empty()) {
    fail(zvFormatString("Vantar að skrá starfsmann", {}, 3044380), o.EmployeeNumber);
  } else if (!GeEmployeeExists(db, _BOff_(employee), false)) {
    fail(zvFormatString("Starfsmaður %s ekki til", {_BOff(employee)}, 3044381), o.EmployeeNumber);
  } else if (db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("Status")->AsInteger() != _cbPrActive) {
    fail(zvFormatString("Starfsmaður %s er óvirkur eða hættur", {_BOff(employee)}, 3044382), o.EmployeeNumber);
  }
  if (o.Description->AsString().empty()) fail(zvFormatString("Lýsingu má ekki vanta", {}, 3044383), o.Description);
  const uint32_t from = static_cast<uint32_t>(o.JournalDateFrom->AsInteger());
  const uint32_t to = static_cast<uint32_t>(o.JournalDateTo->AsInteger());
  // A date of 0 means none was entered. The accounting periods are looked up only when both dates
  // are there.
  if (from == 0 || to == 0) {
    fail(zvFormatString("Gildistíma fyrir verkdagbók vantar", {}, 3044384),
         from == 0 ? o.JournalDateFrom : o.JournalDateTo);
  } else {
    // Lets both ends of the period run through the same tests with their own field, texts and
    // message numbers. Missing takes the date alone; Closed takes the period and then the date.
    struct Check {
      uint32_t Date;
      TzvField* Field;
      const char* Missing;
      int32_t MissingNumber;
      const char* Closed;
      int32_t ClosedNumber;
      int32_t MonthNumber;
    };
    const Check checks[] = {
        {from, o.JournalDateFrom, "Bókhaldstímabil fyrir gildistíma frá %s finnst ekki", 3044385,
         "Bókhaldstímabil %s fyrir gildistíma frá %s er lokað", 3044386, 3044387},
        {to, o.JournalDateTo, "Bókhaldstímabil fyrir gildistíma til %s finnst ekki", 3044388,
         "Bókhaldstímabil %s fyrir gildistíma til %s er lokað", 3044389, 3044390},
    };
    for (const Check& c : checks) {
      if (AccountPeriodId(db, c.Date, false) == 0) {
        fail(zvFormatString(c.Missing, {FormattedDate(c.Date)}, c.MissingNumber), c.Field);
        // Without a period found, the shared period table does not stand on a record for this
        // date, so the reads below must be skipped.
        continue;
      }
      TzvTable& periods = db.SharedTable(IDTABLEGEACCOUNTPERIODS);
      const std::string period = periods.FieldByNameZv("PeriodId")->AsString();
      // A closed period is reported by itself; the single month is tested only when the period as
      // a whole is open.
      if (periods.FieldByNameZv("PeriodClosed")->AsBoolean())
        fail(zvFormatString(c.Closed, {period, FormattedDate(c.Date)}, c.ClosedNumber), c.Field);
      else if (MonthClosedInAccountPeriod(db, period, c.Date))
        fail(zvFormatString("Mánuður %s í gildistíma frá er lokaður samkvæmt bókhaldstímabili %s",
                            {std::to_string(DateMonth(c.Date)), period}, c.MonthNumber),
             c.Field);
    }
    // A time report is printed for one month; the year is not compared.
    if (isTimeJournal() && DateMonth(from) != DateMonth(to) && warningMessage != nullptr)
      warningMessage->push_back(
          zvFormatString("Ekki hægt að prenta tímaskýrslu ef gildismánuður frá %s og til %s er ekki sá sami",
                         {std::to_string(DateMonth(from)), std::to_string(DateMonth(to))}, 3044391));
  }
  // Collected errors are raised together here. The month warning is not among them, so it does not
  // stop the journal.
  ThrowValidateMessageIfNeeded(messages, failed);
}

void _TTablePjJournalHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before anything is deleted, while the record is still current.
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    if (!DetailActive()) {
      // Open and posted heads share this method, so the flag must pick the matching lines.
      // Otherwise deleting a posted head would go after open lines that carry the same head id.
      TzvTableClass lineClass = IsPostedTable ? &k_TTablePjPostedJournalLineClass : &k_TTablePjJournalLineClass;
      TableDeleteTransactions(db, lineClass, _BaseLineTable::kByHeadIdSequenceNumber, {Variant(recordId)}, this);
    }
    _BaseHeadTable::InternalDelete();
  });
}

bool PjJournalHeadMatchWithLines(TzvDefaultDatabase& db, int32_t journalId) {
  double sums[kSummedCount];
  if (!SumJournalLines(db, journalId, sums)) return true;
  TzvTable& heads = db.SharedTable(&k_TTablePjJournalHeadClass);
  // Sums of the same lines in another order differ in their last bits: compared as amounts.
  for (size_t i = 0; i < kSummedCount; ++i)
    if (!IsEqual(heads.FieldByNameZv(kSummed[i].Head)->AsFloat(), sums[i])) return false;
  return true;
}

bool RecalculatePjJournalHeadWithLines(TzvDefaultDatabase& db, int32_t journalId) {
  double sums[kSummedCount];
  if (!SumJournalLines(db, journalId, sums)) return true;
  auto& heads = static_cast<_TTablePjJournalHead&>(db.SharedTable(&k_TTablePjJournalHeadClass));
  bool replaced = false;
  for (size_t i = 0; i < kSummedCount; ++i) {
    TzvField* total = heads.FieldByNameZv(kSummed[i].Head);
    if (IsEqual(total->AsFloat(), sums[i])) continue;
    // Editing starts at the first total that differs and before it is written, so a journal whose
    // totals all match is neither edited nor posted.
    if (!replaced) heads.Edit();
    replaced = true;
    total->SetAsFloat(sums[i]);
  }
  if (!replaced) return true;
  // The margin is made of two of the totals: it follows them.
  PjJournalHeadObject& o = heads.Obj();
  o.TotalMarginRatio->SetAsFloat(o.TotalAmount->AsFloat() - o.TotalCostAmount->AsFloat());
  heads.Post();
  return true;
}

_TTablePjPostedJournalHead::_TTablePjPostedJournalHead(TzvDatabase* database)
    : _TTablePjJournalHead(database) {
  // The base constructor has already set up the open layout, which is replaced here. That layout
  // carries the posted table id, so the id is set after it.
  UseLayout(kPjPostedJournalHeadLayout);
  // The posted heads keep the open heads' table id: their lines and links name the open table.
  SetTableID(IDTABLEPJJOURNALHEAD);
  SetTableDefFileName("PJJHEAD");
  // InternalDelete reads this flag to choose the posted lines.
  IsPostedTable = true;
}

}  // namespace zv

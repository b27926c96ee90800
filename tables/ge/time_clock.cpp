/*
 * Keeps the time clock's stamps: the open ones, the transactions, the posted transactions and the
 * payroll days. The stamp tables share one base that adds calculated fields, fills them from the
 * employee and stamp-type registers and stores each stamp's note as a memo outside the row.
 * Because of that, posting and deleting wrap the row and its memo in one transaction. Open stamps
 * also follow four company settings that decide which fields show. Payroll days check that a date
 * is free in validation, and ask again at the post.
 */
#include "tables/ge/time_clock.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/project_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/company_services.h"
#include "tables/ge/memo_services.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kOpenFields[] = {ZV_GEOPENTIMECLOCK_FIELDS(ZV_FIELD_DECL)};
// Both transaction layouts below take this list and kTransKeys, so a change to either alters
// GETCTRNS and GEPTCTRN alike.
constexpr TzvFieldDecl kTransFields[] = {ZV_GETIMECLOCKTRANS_FIELDS(ZV_FIELD_DECL)};
// Index 1 leads with the employee: the employee delete guard and the lookups search it. The stamp
// type's delete guard asks index 3 of the open stamps and index 9 of the transactions.
constexpr TzvKeyDecl kOpenKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "StampInDate", "StampInTime"}},
    {kdDuplicates | kdModifiable, {"StampInDate", "StampInTime"}},
    {kdDuplicates | kdModifiable, {"TransType", "Employee"}},
};
// A key's place in the list is its index number, counted from 0, so TransType with StampInDate is
// index 9. A key put in the middle would shift the numbers that searches ask for.
constexpr TzvKeyDecl kTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "StampInDate", "StampInTime"}},
    {kdDuplicates | kdModifiable, {"StampInDate", "Employee"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "StampInDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "StampInDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("JobNumber"), "StampInDate"}},
    {kdDuplicates | kdModifiable, {"StampOutDate", "Employee"}},
    {kdDuplicates | kdModifiable, {AltCollate("ReasonCodeId"), "StampInDate"}},
    {kdDuplicates | kdModifiable, {"OrgStampInDate", "Employee"}},
    {kdDuplicates | kdModifiable, {"TransType", "StampInDate"}},
};
constexpr TzvFieldDecl kPayrollDayFields[] = {ZV_TCPRDAYS_FIELDS(ZV_FIELD_DECL)};
// Duplicates are let through to the validation, which names the date.
constexpr TzvKeyDecl kPayrollDayKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"FDate"}},
};

// A stamp's note is page 100 of sub-key 100 of its memos.
constexpr int32_t kNoteMiscId = 100, kNotePageId = 100;

// The company settings that say what the clock asks for; on at 1 or 2.
constexpr int32_t kUseDim1 = 17688, kUseDim2 = 17689, kUseJob = 17697, kUsePhase = 17698;

// Any value other than 1 or 2, such as 0 or 3, counts as off.
bool SettingOn(TzvDefaultDatabase& db, int32_t setting) {
  const int32_t v = db.GetGeCtrlNumber(setting);
  return v == 1 || v == 2;
}

bool TimeClockBlank(const std::string& text) { return BOff(text).empty(); }

// The register row of the key (index 1) when this installation has the register's class; the
// register's shared table then stands on it.
TzvTable* FindRow(TzvDefaultDatabase& db, int32_t tableId, const Variant& key) {
  // The class is asked for first, so the shared table is never requested for a register this
  // installation does not have; such a register reads like a missing row.
  if (GetzvTableClassFromId(tableId) == nullptr) return nullptr;
  TzvTable& t = db.SharedTable(tableId);
  return LookupExists(t, 1, {key}, false, {"", 0}, "") ? &t : nullptr;
}

// A missing row and a missing field both give empty text, so callers can assign the result without
// checks and thereby clear a value left from the previous row.
std::string TextOf(TzvTable* row, const char* field) {
  if (row == nullptr) return {};
  TzvField* f = row->FieldByNameZv(field);
  return f ? f->AsString() : std::string();
}

// Colour of a stamp type; white when there is none.
constexpr int32_t kNoTypeColor = 0xFFFFFF;

}  // namespace

// Turns a packed time into hours. The four bytes hold, from the highest down, hours, minutes,
// seconds and hundredths. For example 0x072D1200 is 7 hours, 45 minutes and 18 seconds: 7 + 0.75 +
// 0.005 = 7.755. An hour has 360000 hundredths, hence the last divisor.
double zvTimeToDouble(uint32_t packedTime) {
  const int hour = static_cast<int>(packedTime >> 24);
  const int minute = static_cast<int>((packedTime >> 16) & 0xFF);
  const int second = static_cast<int>((packedTime >> 8) & 0xFF);
  const int hundredths = static_cast<int>(packedTime & 0xFF);
  return hour + minute / 60.0 + second / 3600.0 + hundredths / 360000.0;
}

constinit const TzvTableLayout kGEOpenTimeClockLayout{
    .PhysicalName = "GEOTC", .TableId = IDTABLEGEOPENTIMECLOCK, .DisplayName = "Opnar stimpilklukkufærslur",
    .Fields = kOpenFields, .Keys = kOpenKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEOpenTimeClockClass};
constinit const TzvTableLayout kGETimeClockTransLayout{
    .PhysicalName = "GETCTRNS", .TableId = IDTABLEGETIMECLOCKTRANSACTIONS,
    .DisplayName = "Stimpilklukkufærslur", .Fields = kTransFields, .Keys = kTransKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGETimeClockTransClass};
constinit const TzvTableLayout kGEPTimeClockTransLayout{
    .PhysicalName = "GEPTCTRN", .TableId = IDTABLEGEPTIMECLOCKTRANSACTIONS,
    .DisplayName = "Bókaðar stimpilklukkufærslur", .Fields = kTransFields, .Keys = kTransKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGEPTimeClockTransClass};
constinit const TzvTableLayout kGeTimeClockPayrollDaysLayout{
    .PhysicalName = "TCPRDAYS", .TableId = IDTABLEGETIMECLOCKPRDAYS, .DisplayName = "Launadagar stimpilklukku",
    .Fields = kPayrollDayFields, .Keys = kPayrollDayKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTimeClockPayrollDaysClass};

ZV_TABLE_CLASS(_TTableGEOpenTimeClock, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGETimeClockTrans, kTzvTableClass);
// The parent class named here follows the C++ inheritance: posted transactions derive from the
// unposted ones.
ZV_TABLE_CLASS(_TTableGEPTimeClockTrans, k_TTableGETimeClockTransClass);
ZV_TABLE_CLASS(_TTableGeTimeClockPayrollDays, kTzvTableClass);

// ---- what open stamps and transactions share

TzvTimeClockTable::TzvTimeClockTable(TzvDatabase* database) : TzvTable(database) {}

// Called from the constructors, so the fields are declared before the table opens. The field names
// and sizes are the same for all stamp tables; only the text numbers of the labels differ, and
// each table passes its own.
void TzvTimeClockTable::AddCommonCalcFields(const TLabels& l) {
  AddLookupField("MemoText", zvFormatString("Lýsing stimplunar", {}, l.Memo), ftString, 2001, nullptr,
                 false, 0, 0);
  AddLookupField("EmployeeName", zvFormatString("Nafn starfsmanns", {}, l.EmployeeName), ftString, 41,
                 nullptr, false, 0, 0);
  AddLookupField("TransTypeDesc", zvFormatString("Tegund stimplunar-lýsing", {}, l.TransTypeDesc),
                 ftString, 31, nullptr, false, 0, 0);
  AddLookupField("TransTypeColor", zvFormatString("Tegund stimplunar-litur", {}, l.TransTypeColor),
                 ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("TransTypePaymCode", zvFormatString("Teg. stimplunar-launaliður", {}, l.TransTypePaymCode),
                 ftString, 4, nullptr, false, 0, 0);
  AddLookupField("TransTypeDim1", zvFormatString("Teg. stimplunar-deild", {}, l.TransTypeDim1), ftString,
                 12, nullptr, false, 0, 0);
}

// Employee must exist in every stamp table, as it is used unchecked; the calculated fields are
// looked up and tested for null.
void TzvTimeClockTable::DoCreateFields() {
  TzvTable::DoCreateFields();
  static constexpr TzvFieldView kViews[] = {
      {"Employee", IDTABLEGEEMPLOYEES}, {"Dim1", IDTABLEGEDIMENSION1}, {"Dim2", IDTABLEGEDIMENSION2},
      {"Dim3", IDTABLEGEDIMENSION3},    {"JobNumber", IDTABLEPJJOB},   {"PhaseId", IDTABLEPJPHASES},
      {"TaskId", IDTABLEPJTASKS},                 {"ReasonCodeId", IDTABLEGEREASONCODES},
      {"TransType", IDTABLEGETRANSTYPE}};
  SetFieldViews(*this, kViews);
  FieldByNameZv("Employee")->StringRJust = true;
  if (TzvField* f = FieldByNameZv("TransTypeColor")) f->FieldOptions = foColorCombox;
  fMemoText = FieldByNameZv("MemoText");
  if (fMemoText) {
    // The note is not a column of the row, so a change to it must mark the record modified for the
    // edit to count.
    fMemoText->RecordModifiedOnChange = true;
    // Made active here so that the lookup step loads the note; an inactive note field is left
    // unread.
    fMemoText->SetActive(true);
  }
}

// Refreshes the calculated fields for the current row. Inactive fields are passed over, which
// saves their register searches, and the stamp type is searched at most once for its four fields.
void TzvTimeClockTable::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  if (fMemoText && fMemoText->Active()) {
    fMemoText->SetAsString(GetGeMemo(db, TableID(), FieldByNameZv("RecordId")->AsInteger(), kNoteMiscId,
                                     kNotePageId));
    // Filling the field is not a user's edit. Without the reset, InternalPost would take the
    // loaded note as changed and write it back on every post.
    fMemoText->SetModified(false);
  }
  if (TzvField* f = active("EmployeeName")) f->SetAsString(EmployeeName(db, FieldByNameZv("Employee")->AsString()));
  TzvField* desc = active("TransTypeDesc");
  TzvField* color = active("TransTypeColor");
  TzvField* paymCode = active("TransTypePaymCode");
  TzvField* dim1 = active("TransTypeDim1");
  if (!desc && !color && !paymCode && !dim1) return;
  // Null when the type is unknown; the texts then become empty and the colour white, so nothing of
  // the previous row's type stays on the screen. The search moves the shared stamp-type table.
  TzvTable* type = FindRow(db, IDTABLEGETRANSTYPE, Variant(FieldByNameZv("TransType")->AsInteger()));
  if (desc) desc->SetAsString(TextOf(type, "Description"));
  if (color) {
    TzvField* c = type ? type->FieldByNameZv("Color") : nullptr;
    color->SetAsInteger(c ? c->AsInteger() : kNoTypeColor);
  }
  if (paymCode) paymCode->SetAsString(TextOf(type, "GeneralPaymentCode"));
  if (dim1) dim1->SetAsString(TextOf(type, "Dim1"));
}

// Posts the row together with its note. The note is written only when the user changed it or the
// stamp has a text; otherwise the stored memo is left untouched. On an insert whose note field is
// not active, the note starts empty.
void TzvTimeClockTable::InternalPost() {
  bool changed = fMemoText && fMemoText->Modified();
  // A note not shown was not read: its stored text is what the new line goes under.
  std::string memo;
  if (fMemoText && fMemoText->Active())
    memo = fMemoText->AsString();
  else if (State() == dsEdit)
    memo = GetGeMemo(GetDefaultDatabase(*this), TableID(), FieldByNameZv("RecordId")->AsInteger(), kNoteMiscId,
                     kNotePageId);
  const std::string text = FieldByNameZv("Text")->AsString();
  if (!TimeClockBlank(text)) {
    // Each post of a stamp with a text adds one dated line to its note.
    if (!memo.empty() && memo.back() != '\n') memo += "\n";
    // With the note "Late" and the text "Dentist", the note becomes "Late" followed on a new line
    // by the stamp-in date, the stamp-in time and " - Dentist". The display texts are used, so the
    // line reads as the form shows it.
    memo += FieldByNameZv("StampInDate")->GetDisplayText() + " " +
            FieldByNameZv("StampInTime")->GetDisplayText() + " - " + text;
    if (fMemoText && fMemoText->Active()) fMemoText->SetAsString(memo);
    changed = true;
  }
  // Row and note go together: a note is never left without its row, nor a row without its line.
  RunInTransaction(Database(), [&] {
    // The row goes first: RecordId is an auto-increment field, and the memo is keyed by it, so on
    // an insert the id must be there before the note is written.
    TzvTable::InternalPost();
    if (changed)
      InsertUpdateGeMemo(GetDefaultDatabase(*this), TableID(), FieldByNameZv("RecordId")->AsInteger(),
                         kNoteMiscId, kNotePageId, memo, 0, Database());
  });
  // Cleared only after the transaction has succeeded, so that after a failure a changed note still
  // counts as changed and is written by the next attempt.
  if (fMemoText) fMemoText->SetModified(false);
}

// Removes the memos along with the row, so that no note is left under an id that no longer has a
// stamp.
void TzvTimeClockTable::InternalDelete() {
  // Read before anything is deleted, while the table still stands on the row.
  const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(GetDefaultDatabase(*this), TableID(), recordId, Database(), -1, -1);
    TzvTable::InternalDelete();
  });
}

// ---- open stamps

_TTableGEOpenTimeClock::_TTableGEOpenTimeClock(TzvDatabase* database)
    : TzvRecordTable(database, kGEOpenTimeClockLayout) {
  AddCommonCalcFields({3041243, 3037564, 3041866, 3041867, 3042844, 3042845});
}

void _TTableGEOpenTimeClock::InternalOpen() {
  // The names of what the clock does not ask for are left out.
  if (Database() != nullptr) {
    // Settings come from the company's database, so a table without one skips this step and opens
    // without the name fields.
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    struct TName {
      const char* Field;
      const char* Label;
      int32_t TextNumber;
      int32_t Setting;
    };
    // Each entry pairs a name field with the setting that switches its source field on.
    // DoAfterOpen uses the same four settings for the source fields, so keep the two lists in
    // step.
    static constexpr TName kNames[] = {{"Dim1Name", "Deildarheiti", 3038619, kUseDim1},
                                       {"Dim2Name", "Heiti verkefnis", 3038620, kUseDim2},
                                       {"JobName", "Verklýsing", 3038621, kUseJob},
                                       {"PhaseName", "Verkþáttarlýsing", 3038622, kUsePhase}};
    for (const TName& n : kNames)
      if (SettingOn(db, n.Setting))
        AddLookupField(n.Field, zvFormatString(n.Label, {}, n.TextNumber), ftString, 41, nullptr, false, 0, 0);
  }
  // Comes after the additions, so that the name fields are already declared when the base opens
  // the table.
  TzvRecordTable::InternalOpen();
}

void _TTableGEOpenTimeClock::DoAfterOpen() {
  TzvRecordTable::DoAfterOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeOpenTimeClockObject& o = Obj();
  const std::pair<TzvField*, int32_t> used[] = {
      {o.Dim1, kUseDim1}, {o.Dim2, kUseDim2}, {o.JobNumber, kUseJob}, {o.PhaseId, kUsePhase}};
  // Shows as well as hides, so a setting changed since the last open takes effect in both
  // directions.
  for (const auto& [field, setting] : used) SettingOn(db, setting) ? ShowField(field) : HideField(field);
  // These two have no setting of their own here and are hidden in every company.
  HideField(o.Dim3);
  HideField(o.TaskId);
}

void _TTableGEOpenTimeClock::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeOpenTimeClockObject& o = Obj();
  // Fills Dim1 from the employee only while it is blank, so a value already entered is kept.
  // Setting Dim1 here raises no loop, since only a change of Employee leads to the assignment.
  if (&field == o.Employee && TimeClockBlank(o.Dim1->AsString()))
    o.Dim1->SetAsString(EmployeeDim1(GetDefaultDatabase(*this), o.Employee->AsString()));
}

// A name field exists only when its setting was on at opening, so each is tested for null before
// use. The base call comes first and fills the fields shared by all stamp tables.
void _TTableGEOpenTimeClock::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeOpenTimeClockObject& o = Obj();
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  if (TzvField* f = active("Dim1Name")) f->SetAsString(Dim1Name(db, o.Dim1->AsString()));
  if (TzvField* f = active("Dim2Name")) f->SetAsString(Dim2Name(db, o.Dim2->AsString()));
  if (TzvField* f = active("JobName"))
    f->SetAsString(JobName(db, o.JobNumber->AsString()));
  if (TzvField* f = active("PhaseName"))
    f->SetAsString(PjPhaseName(db, o.PhaseId->AsString()));
}

void _TTableGEOpenTimeClock::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GeOpenTimeClockObject& o = Obj();
  std::string messages;
  if (TimeClockBlank(o.Employee->AsString()))
    ThrowOrAddValidateMessage(zvFormatString("Nauðsynlegt að velja starfsmann", {}, 3037429), o.Employee,
                              messages);
  // With a single rule, Employee can be named as the failing field without tracking which came
  // first; when no message was gathered the call has nothing to raise.
  ThrowValidateMessageIfNeeded(messages, o.Employee);
}

// ---- transactions

_TTableGETimeClockTrans::_TTableGETimeClockTrans(TzvDatabase* database)
    : _TTableGETimeClockTrans(database, kGETimeClockTransLayout) {}

// Takes the layout as a parameter so that the posted table can reuse the whole setup, including
// the labels' text numbers, under its own physical name and table id.
_TTableGETimeClockTrans::_TTableGETimeClockTrans(TzvDatabase* database, const TzvTableLayout& layout)
    : TzvRecordTable(database, layout) {
  AddCommonCalcFields({3041244, 3044491, 3044492, 3044493, 3044494, 3044495});
  AddLookupField("WorkingTimeDouble", zvFormatString("Vinnutími(reikn)", {}, 3047904), ftFloat, 8, nullptr,
                 false, 0, 0);
}

void _TTableGETimeClockTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* f = FieldByNameZv("WorkingTimeDouble");
  // WorkingTime is stored packed in a signed integer. The cast to unsigned keeps the top byte from
  // being shifted down as a negative number. A stored 8 hours 30 minutes shows as 8.5.
  if (f && f->Active()) f->SetAsFloat(zvTimeToDouble(static_cast<uint32_t>(Obj().WorkingTime->AsInteger())));
}

_TTableGEPTimeClockTrans::_TTableGEPTimeClockTrans(TzvDatabase* database)
    : _TTableGETimeClockTrans(database, kGEPTimeClockTransLayout) {}

// ---- payroll days

_TTableGeTimeClockPayrollDays::_TTableGeTimeClockPayrollDays(TzvDatabase* database)
    : TzvRecordTable(database, kGeTimeClockPayrollDaysLayout) {}

// Checks that the day has a description and that its date is free. Both messages can be gathered
// in one pass, with the error placed on the first failing field.
void _TTableGeTimeClockPayrollDays::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TCPrObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  if (TimeClockBlank(o.Description->AsString())) fail(o.Description, zvFormatString("Heiti má ekki vera tómt", {}, 3045635));
  if (const std::string taken = TakenRefusal(); !taken.empty()) fail(o.FDate, taken);
  ThrowValidateMessageIfNeeded(messages, first);
  // Reached only when no rule raised an error. It leaves a mark that InternalPost picks up, so it
  // must stay the last step.
  NoteRulesAsked();
}

// Gives the refusal text when another row has the same date, and empty text when the date is free.
// The search runs on the shared table, so the row being edited is not moved.
std::string _TTableGeTimeClockPayrollDays::TakenRefusal() {
  TCPrObject& o = Obj();
  TzvTable& days = GetDefaultDatabase(*this).SharedTable(IDTABLEGETIMECLOCKPRDAYS);
  // When this object is itself the shared table, a search would move it off the row being written,
  // so the question is not asked.
  if (&days == this) return {};
  days.SetIndexNumber(kByFDate);
  // A row may meet itself: editing row 7 without changing its date finds row 7 and passes, while
  // row 8 with that date is refused.
  if (!days.Findkey({Variant(o.FDate->AsInteger())}) ||
      days.FieldByNameZv("RecordId")->AsInteger() == o.RecordId->AsInteger())
    return {};
  return zvFormatString("Þegar er til færsla fyrir valda dagsetningu", {}, 3045749);
}

// Of two users adding one day at once, the later one meets the rule's words.
void _TTableGeTimeClockPayrollDays::InternalPost() {
  // A post without a preceding validation carries no mark and goes straight to the base post, with
  // neither the lock nor the date question. Taking the mark also means it serves one post only.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // The lock's name contains the date's integer, so two posts of one date share a name and other
  // dates have their own. The date question is handed along to be asked again, because another
  // user may have added the day since the validation.
  WriteOnceUnderCodeLock(*this, "day " + std::to_string(Obj().FDate->AsInteger()), [this] { return TakenRefusal(); },
                         Obj().FDate, [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv

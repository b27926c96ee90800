/*
 * Keeps the calendar's activities and the reminder rows that follow from them. A post compares the
 * old and new Remind and RemindTime and, in the transaction that writes the row, adds, moves or
 * removes the reminders; a delete takes them away before the row goes. The people to remind come
 * from the supervisor, the founder and the employee links. Changes of status drive the completion
 * percentage, which is checked on change and again on post. Calculated fields are filled only
 * while active. The helper tables for reminders and links are opened on first use and then kept
 * with this object.
 */
#include "tables/ge/activities.h"

#include <cfenv>
#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/activity_completion.h"
#include "lookups/activity_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/forms_tasks.h"

namespace zv {

namespace {

// The same field list also builds GeActivityObject, so the declarations and the typed members stay
// in one order; change the list in the header, not here.
constexpr TzvFieldDecl kActivityFields[] = {ZV_GEACTIVITY_FIELDS(ZV_FIELD_DECL)};
// Index 6 leads with the supervisor: the employee delete guard searches it.
constexpr TzvKeyDecl kActivityKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"StartTime"}},
    {kdDuplicates | kdModifiable, {"TypeID", "StartTime"}},
    {kdDuplicates | kdModifiable, {"StatusID", "StartTime"}},
    {kdDuplicates | kdModifiable, {"Founder", "StartTime"}},
    {kdDuplicates | kdModifiable, {"Supervisor", "StartTime"}},
};

// Reminders of activities are reminder type 0.
constexpr int32_t kActivityReminder = 0;
// The default colour of a label.
constexpr int32_t kActivitiesDefaultColor = 0x20000000;

// The half-hour mark at or after the minute of `now`: the current hour and 30 minutes up to the
// 30th minute, else the next full hour (midnight after 23:30 begins the next day).
TDateTime NextHalfHour(TDateTime now) {
  // Seconds are dropped before the test: 14:10 and 14:30:59 both give 14:30, 14:31 gives 15:00,
  // and 23:45 gives day + 24/24, which is midnight of the next day.
  const DateTimeParts p = DecodeDateTime(now);
  const TDateTime day = EncodeDate(p.Year, p.Month, p.Day);
  if (p.Min <= 30) return day + EncodeTime(p.Hour, 30, 0, 0);
  return day + (p.Hour + 1) / 24.0;
}

// Halves go to the even minute.
int32_t RoundMinutes(double minutes) {
  // The rounding mode belongs to the thread, so it is put back afterwards. With it, 2.5 becomes 2,
  // 3.5 becomes 4, and a time difference that comes out as 14.9999999 becomes 15.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(minutes);
  std::fesetround(saved);
  return static_cast<int32_t>(r);
}

}  // namespace

// constinit has the layout ready before any code runs, so static objects elsewhere may refer to it
// whatever their order of construction.
constinit const TzvTableLayout kGeActivityLayout{
    .PhysicalName = "GEACT", .TableId = IDTABLEGEACTIVITY, .DisplayName = "Aðgerðir",
    .Fields = kActivityFields, .Keys = kActivityKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActivityClass};

ZV_TABLE_CLASS(_TTableGeActivity, kTzvTableClass);

std::function<std::string(int32_t)> _TTableGeActivity::OnGetDueTimeString;

// Adds the calculated fields after the stored ones. DoCreateFields and DoOnLookupfields find them
// again by these same names, so a name changed here has to change there too.
_TTableGeActivity::_TTableGeActivity(TzvDatabase* database) : TzvRecordTable(database, kGeActivityLayout) {
  AddLookupField("TypeName", zvFormatString("Tegund", {}, 3018264), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("StatusName", zvFormatString("Staða", {}, 3018265), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("HasLinks", zvFormatString("Aðgerð tengd", {}, 3018266), ftBoolean, 1, nullptr, false, 0, 0);
  AddLookupField("ReminderMinutesBeforeStart", zvFormatString("Birta áminningu", {}, 3028474), ftInteger,
                 4, nullptr, false, 0, 0);
  AddLookupField("DueTimeString", zvFormatString("Byrjar eftir", {}, 3028475), ftString, 255, nullptr,
                 false, 0, 0);
  // Leaves `accept` as it came while the table is not filtered. Otherwise the row's Completed
  // picks which of the two flags decides, so with both flags on every row passes.
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    if (!Filtered()) return;
    accept = fObj->Completed->AsBoolean() ? fShowCompleted : fShowNotCompleted;
  });
}

_TTableGeActivity::~_TTableGeActivity() {
  // A link table that follows this one must not keep a master that is gone.
  if (fTableGeActivityLink) {
    // Cleared directly on the link table: its destructor calls LinkMaster(nullptr), which would
    // otherwise write the saved scroll handler back into this destroyed object.
    fTableGeActivityLink->fLinkTableTableGeActivityMaster = nullptr;
    fTableGeActivityLink->fMasterAfterScroll = nullptr;
  }
}

// The base call comes first because the settings below are made on the fields reached through
// fObj.
void _TTableGeActivity::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GeActivityObject& o = *fObj;
  o.Supervisor->StringRJust = true;
  o.Founder->StringRJust = true;
  o.Supervisor->Viewid = IDTABLEGEEMPLOYEES;
  o.Founder->Viewid = IDTABLEGEEMPLOYEES;
  o.TypeID->FieldOptions = foLookup;
  o.StatusID->FieldOptions = foLookup;
  o.ShowTimeAs->FieldOptions = foShowTimeAs;
  o.LabelColor->FieldOptions = foLabelColor;
  o.CompletePercent->DisplayFormat = "##0";
  // The calculated fields read other tables, which read this one back (a link's activity, an
  // activity's links): each is computed only once its user makes it active.
  for (const char* name : {"TypeName", "StatusName", "HasLinks", "ReminderMinutesBeforeStart", "DueTimeString"})
    FieldByNameZv(name)->SetActive(false);
  // Names are read from the ids: showing a name reads its id, and the filter reads Completed.
  if (TzvField* f = FieldByNameZv("StatusName"))
    f->OnActivate = [this](TzvField& self) { if (self.Active()) fObj->StatusID->SetActive(true); };
  if (TzvField* f = FieldByNameZv("TypeName"))
    f->OnActivate = [this](TzvField& self) { if (self.Active()) fObj->TypeID->SetActive(true); };
  // Completed switches itself on again when it is turned off, since the row filter reads it. The
  // nested call finds the field active and ends there.
  o.Completed->OnActivate = [](TzvField& self) { if (!self.Active()) self.SetActive(true); };
}

// Date-times count in days, so 1.0 / 24 is the hour between start and end: a record begun at 14:10
// runs from 14:30 to 15:30.
void _TTableGeActivity::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  GeActivityObject& o = Obj();
  o.TypeID->SetAsInteger(1);
  o.StatusID->SetAsInteger(1);
  o.LabelColor->SetAsInteger(kActivitiesDefaultColor);
  const TDateTime start = NextHalfHour(LocalNow());
  o.StartTime->SetAsFloat(start);
  o.EndTime->SetAsFloat(start + 1.0 / 24);
}

void _TTableGeActivity::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeActivityObject& o = Obj();
  if (&field == o.StatusID) {
    // The completed test comes first, so a status 1 that counts as complete gives 100, not 0.
    // Other statuses leave the percentage as the user set it.
    const int32_t status = o.StatusID->AsInteger();
    if (IsGeActivityStatusComplete(GetDefaultDatabase(*this), status))
      o.CompletePercent->SetAsInteger(100);
    else if (status == 1)
      o.CompletePercent->SetAsInteger(0);
  } else if (&field == o.CompletePercent) {
    CheckCompletePercent();
  }
}

// Both bounds pass: 0 and 100 are accepted, -1 and 101 raise. DoFieldChange and InternalPost share
// this check.
void _TTableGeActivity::CheckCompletePercent() {
  const int32_t percent = Obj().CompletePercent->AsInteger();
  if (percent < 0 || percent > 100)
    throw Exception(zvFormatString("Klárað verður að vera milli 0 og 100", {}, 3028473));
}

std::string _TTableGeActivity::GetDueTimeString() {
  // Days times 1440 are minutes. A start 90.7 minutes ahead gives 90, one that passed 5.5 minutes
  // ago gives -5, and less than a minute either way gives 0.
  const double minutes = (Obj().StartTime->AsFloat() - LocalNow()) * 1440.0;
  const int32_t whole = static_cast<int32_t>(std::trunc(minutes));
  if (OnGetDueTimeString) return OnGetDueTimeString(whole);
  return zvFormatString("eftir %s mínutur", {std::to_string(whole)}, 3028789);
}

void _TTableGeActivity::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeActivityObject& o = Obj();
  // Gives null for a field that is missing or inactive, so the lookups below, some of which read
  // other tables, are skipped for values nobody shows.
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  if (TzvField* f = active("TypeName")) f->SetAsString(GeActivityTypeName(db, o.TypeID->AsInteger()));
  if (TzvField* f = active("StatusName")) f->SetAsString(GeActivityStatusName(db, o.StatusID->AsInteger()));
  if (TzvField* f = active("HasLinks")) f->SetAsBoolean(GeActivityLinksExists(db, o.RecordId->AsInteger(), false));
  // A start at 10:00 with a reminder at 9:45 shows 15; a reminder set after the start shows a
  // negative number.
  if (TzvField* f = active("ReminderMinutesBeforeStart"))
    f->SetAsInteger(RoundMinutes((o.StartTime->AsFloat() - o.RemindTime->AsFloat()) * 1440.0));
  if (TzvField* f = active("DueTimeString")) f->SetAsString(GetDueTimeString());
}

// Made over the same Database() as this table, which is what puts its writes under the
// transactions opened here.
_TTableGeReminders& _TTableGeActivity::OpenRemindersTable() {
  if (!fTableGeReminders) fTableGeReminders = std::make_unique<_TTableGeReminders>(Database());
  if (!fTableGeReminders->Active()) fTableGeReminders->Open();
  return *fTableGeReminders;
}

// A link table of its own, because AddLinkRecords changes its index, range and position; the link
// table that follows this one for the user stays where it is.
_TTableGeActivityLink& _TTableGeActivity::OpenPrivateActiveLinkTable() {
  if (!fPrivTableGeActivityLink) fPrivTableGeActivityLink = std::make_unique<_TTableGeActivityLink>(Database());
  if (!fPrivTableGeActivityLink->Active()) fPrivTableGeActivityLink->Open();
  return *fPrivTableGeActivityLink;
}

void _TTableGeActivity::AddLinkRecords() {
  _TTableGeReminders& reminders = OpenRemindersTable();
  _TTableGeActivityLink& links = OpenPrivateActiveLinkTable();
  GeActivityObject& o = Obj();
  const int32_t activityId = o.RecordId->AsInteger();
  std::vector<std::string> employees = {o.Supervisor->AsString(), o.Founder->AsString()};
  links.SetIndexNumber(_TTableGeActivityLink::kByActivityIDActivityLinkTypeLinkNumber);
  // Only the first two key parts are bounded, so the range takes in the links of this activity
  // from the first employee type to the second, whatever their numbers.
  links.SetRange({Variant(activityId), Variant(kActLinkEmployee)},
                 {Variant(activityId), Variant(kActLinkEmployee2)});
  for (links.First(); !links.Eof(); links.Next()) employees.push_back(links.Obj().LinkNumber->AsString());
  links.CancelRange();
  RunInTransaction(Database(), [&] {
    for (const std::string& employee : employees) {
      std::string userId;
      // Employees without a number or without a user are passed over; that is no error, as there
      // is nobody to remind.
      if (_BOff_(employee).empty() || !links.GetUserId(employee, userId)) continue;
      reminders.Insert();
      GeRemindersObject& r = reminders.Obj();
      r.UserId->SetAsString(userId);
      r.ReminderType->SetAsInteger(kActivityReminder);
      r.LinkRecId->SetAsInteger(activityId);
      r.Remind->SetAsBoolean(true);
      r.RemindTime->SetAsFloat(o.RemindTime->AsFloat());
      r.LinkCount->SetAsInteger(1);
      reminders.Post();
    }
  });
}

void _TTableGeActivity::ChangeLinkRecordsTime() {
  _TTableGeReminders& reminders = OpenRemindersTable();
  const int32_t activityId = Obj().RecordId->AsInteger();
  const double remindTime = Obj().RemindTime->AsFloat();
  RunInTransaction(Database(), [&] {
    reminders.SetIndexNumber(_TTableGeReminders::kByReminderTypeLinkRecId);
    reminders.SetRange({Variant(kActivityReminder), Variant(activityId)},
                       {Variant(kActivityReminder), Variant(activityId)});
    // The edit writes RemindTime alone, not a value of the range's key, so rows keep their place
    // and Next reaches each one.
    for (reminders.First(); !reminders.Eof(); reminders.Next()) {
      reminders.Edit();
      reminders.Obj().RemindTime->SetAsFloat(remindTime);
      reminders.Post();
    }
    reminders.CancelRange();
  });
}

void _TTableGeActivity::RemoveLinkRecords() {
  _TTableGeReminders& reminders = OpenRemindersTable();
  const int32_t activityId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    reminders.SetIndexNumber(_TTableGeReminders::kByReminderTypeLinkRecId);
    reminders.SetRange({Variant(kActivityReminder), Variant(activityId)},
                       {Variant(kActivityReminder), Variant(activityId)});
    // There is no Next here: Delete leaves the table on the following row, and a further step
    // would skip it.
    for (reminders.First(); !reminders.Eof();) reminders.Delete();
    reminders.CancelRange();
  });
}

void _TTableGeActivity::InternalPost() {
  GeActivityObject& o = Obj();
  bool wasOn = false;
  double oldTime = 0;
  // Old values exist only for an edit. An insert keeps wasOn false, so a new activity with Remind
  // on takes the adding branch below.
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    wasOn = old[static_cast<size_t>(FieldNumber(*o.Remind))].ToBool();
    oldTime = old[static_cast<size_t>(FieldNumber(*o.RemindTime))].ToDouble();
  }
  // A refused percentage stays in the record until it is changed: it is never stored.
  CheckCompletePercent();
  const bool isOn = o.Remind->AsBoolean();
  // The reminders are written after the row, in its transaction: a new activity has its RecordId
  // only then, and a row that fails to post leaves no reminders behind.
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    // On to off removes, off to on adds, and on with RemindTime moved from 9:45 to 9:30 rewrites
    // the time. With Remind off before and after, or on at the same time, the reminders are not
    // touched.
    if (wasOn && !isOn)
      RemoveLinkRecords();
    else if (isOn && wasOn && oldTime != o.RemindTime->AsFloat())
      ChangeLinkRecordsTime();
    else if (isOn && !wasOn)
      AddLinkRecords();
  });
}

void _TTableGeActivity::InternalDelete() {
  // The links stay: the facade deletes them with the linked records.
  RunInTransaction(Database(), [&] {
    // Goes first because it reads RecordId from the current row, which the delete below takes
    // away.
    RemoveLinkRecords();
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv

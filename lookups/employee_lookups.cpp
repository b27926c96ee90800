// The general module's company registers read by table id and field names, so every module may
// call these lookups without knowing the general module's table classes.
#include "lookups/employee_lookups.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "engine/field_data_type.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/lookup_family.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

using settings_rows::FieldOf;

// A caption pairs the wording with its text number; the lookups take it to build the message for a
// key that was not found.
constexpr TzvLookupCaption kEmployee{"Starfsmaður", 3019348};
constexpr TzvLookupCaption kJobTitle{"Starfstitill", 3042540};
constexpr TzvLookupCaption kReference{"Tilvísun", 3022718};
constexpr TzvLookupCaption kAccountPeriod{"Bókhaldstímabil", 3022715};
constexpr TzvLookupCaption kEmployeeSSN{"Starfsmaður kt:", 3021403};
constexpr TzvLookupCaption kScanTag{"Skanna merking:", 3041868};
constexpr TzvLookupCaption kEmployeeDim2{"Starfsmaður-verkefni", 3047635};
constexpr TzvLookupCaption kEmployeeLookupsLocation{"Staðsetning", 3039895};
constexpr TzvLookupCaption kTask{"Verkefni", 3043175};
constexpr TzvLookupCaption kNotification{"Notenda tilkynning", 3043174};
// This caption and the next share their wording but have separate text numbers, one for open
// stamps and one for finished transactions.
constexpr TzvLookupCaption kOpenStamp{"Færsla fyrir starfsmann með númer:", 3021404};
constexpr TzvLookupCaption kStamp{"Færsla fyrir starfsmann með númer:", 3021405};
constexpr TzvLookupCaption kTransType{"Tegund stimplunar fannst ekki:", 3041869};

constexpr TzvLookupCaption kSalesPerson{"Sölumaður", 3018197};
constexpr TzvLookupCaption kPurchasePerson{"Innkaupastjóri", 3018216};

// The time clock's company settings.
constexpr int32_t kTcUseDim1 = 17688, kTcUseDim2 = 17689, kTcUseJob = 17697, kTcUsePhase = 17698;

TzvTable& Employees(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEEMPLOYEES); }

// An employee's Status read as a Boolean: set for one who is inactive or has quit.
bool Inactive(TzvTable& t) { return FieldOf(t, "Status").AsInteger() != _cbPrActive; }

// Today as the second field of the index wants it: a packed date or a date-time.
Variant TodayFor(TzvTable& t, int indexNumber) {
  // The key part must have the same form as the index field it is compared with, so the form is
  // chosen from the field's type.
  const uint32_t today = MachineDate();
  // An index with a single field has no second one to ask for its type; the packed form is then
  // used.
  TzvField* f = t.GetIndexFieldsList(indexNumber).Count() > 1
                    ? t.GetIndexFieldsList(indexNumber).Fields(1)
                    : nullptr;
  if (f != nullptr && f->InternalDataType() == idtDateTime) return Variant(PervasiveDateToDate(today));
  // MachineDate is unsigned, and the cast hands it to Variant as a 32-bit integer.
  // StampedTodayOrLater casts the other way before comparing.
  return Variant(static_cast<int32_t>(today));
}

// Whether the nearest record at or after the key is the employee's. Employee numbers are held
// right-justified, so the stored text is compared without its leading blanks.
bool NearestIsEmployees(TzvTable& t, const std::vector<Variant>& key, const std::string& number) {
  // The index is set before the search because the key is read against the current one, and an
  // earlier lookup may have left the shared table on another.
  t.SetIndexNumber(1);
  t.FindNearest(key, true);
  // Past the last record nothing is current, whoever the record buffer last named.
  return !t.Eof() && _StringMin_(FieldOf(t, "Employee").AsString(), number) == 0;
}

// Whether the current record's stamp-in date (the second field of the index) is today or later.
bool StampedTodayOrLater(TzvTable& t, int indexNumber) {
  // Expects the table to stand on a row, so GeTcHasTransaction calls it only after
  // NearestIsEmployees has answered true.
  TzvField* f = t.GetIndexFieldsList(indexNumber).Fields(1);
  const uint32_t today = MachineDate();
  // Today is turned into a date-time without a time of day, so a stamp from this morning already
  // compares as later and counts.
  if (f->InternalDataType() == idtDateTime) return f->AsFloat() >= PervasiveDateToDate(today);
  // Both sides are compared as unsigned packed dates, the form MachineDate returns.
  return static_cast<uint32_t>(f->AsInteger()) >= today;
}

// Shared by the four TimeClockUse questions: 1 and 2 both mean yes, and any other value, 0
// included, means no.
bool SettingOneOrTwo(TzvDefaultDatabase& db, int32_t number) {
  const int32_t value = db.GetGeCtrlNumber(number);
  return value == 1 || value == 2;
}

// Empty text counts as blank too, since there is then no character other than a space to find.
// Tabs do not count as blanks.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

bool GeEmployeeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot,
                      std::string* name) {
  // A number of spaces only is treated like an empty one. No seek is made, so the shared table
  // keeps whatever row it had and callers must go by the answer, not by the row.
  if (Blank(number)) return MissingKey(kEmployee, number, raiseIfNot);
  TzvTable& t = db.SharedTable(IDTABLEGEEMPLOYEES);
  if (!LookupExists(t, 1, number, raiseIfNot, kEmployee)) return false;
  // Written on a hit only; after a miss the caller's string still holds what it held before.
  if (name) *name = LookupText(true, t, "Name");
  return true;
}

std::string EmployeeName(TzvDefaultDatabase& db, const std::string& number) {
  std::string name;
  return GeEmployeeExists(db, number, false, &name) ? name : std::string();
}

bool GeEmployeeContactExists(TzvDefaultDatabase& db, const std::string& employee,
                             const std::string& number, bool raiseIfNot) {
  // The caption names the employee; it is formatted whole under its own number.
  const std::string caption = zvFormatString("Tengiliður starfsmanns [%s]", {employee}, 3047634);
  // The message needs a caption that is already formatted with the employee, so this seeks
  // directly and raises by itself instead of going through LookupExists with a fixed caption.
  TzvTable& t = db.SharedTable(IDTABLEGEEMPLOYEESCONTACTS);
  t.SetIndexNumber(1);
  if (t.Findkey({employee, number})) return true;
  if (raiseIfNot) throw Exception(notexistsText(caption, number));
  return false;
}

bool GeJobTitleExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEJOBTITLES), 1, code, raiseIfNot, kJobTitle);
}

bool ReferenceExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEREFERENCE), 1, number, raiseIfNot, kReference);
}

bool AccountPeriodExists(TzvDefaultDatabase& db, const std::string& periodId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEACCOUNTPERIODS), 1, periodId, raiseIfNot, kAccountPeriod);
}

// Seeks the same index as GeEmployeeSSNExists but keeps the dashes, so an id typed with a dash is
// found only if it is stored with one.
bool GeEmployeeBySSNumberExists(TzvDefaultDatabase& db, const std::string& ssNumber, bool raiseIfNot) {
  return LookupExists(Employees(db), 3, ssNumber, raiseIfNot, kEmployee);
}

bool GeEmployeeSSNExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot,
                         bool raiseIfDuplicates) {
  // "123456-7890" is sought as "1234567890"; the messages below still show the id the way the
  // caller gave it.
  const std::string clean = BOff(number, U'-');
  TzvTable& t = Employees(db);
  const bool found = LookupExists(t, 3, std::vector<Variant>{clean}, raiseIfNot, kEmployeeSSN, number);
  // Callers that do not ask for the duplicate check get the row of the seek, and no range is set.
  if (!found || !raiseIfDuplicates) return found;
  // The range applies to index 3, which the lookup above selected, and narrows the table to the
  // rows that carry this id.
  t.SetRange({Variant(clean)}, {Variant(clean)});
  int active = 0, inactive = 0;
  // Counts all rows of the id before anything is decided, which leaves the table past its last
  // row; the code below has to place it again.
  for (t.First(); !t.Eof(); t.Next()) (Inactive(t) ? inactive : active)++;
  // Two active employees with one id leave no way to choose between them, whatever the number of
  // inactive ones.
  if (active > 1)
    throw Exception(zvFormatString("Það eru %s virkir launþegar sem hafa kennitöluna %s.",
                                   {std::to_string(active), number}, 0));
  // A single inactive employee is accepted; only two or more without an active one are refused.
  if (active == 0 && inactive > 1)
    throw Exception(zvFormatString("Það eru %s launþegar (óvirkir/hættir) sem hafa kennitöluna %s.",
                                   {std::to_string(inactive), number}, 0));
  // With one active and two inactive rows neither check above raises, and the walk steps over
  // inactive rows until it stands on the active one. It cannot run past the end, because the count
  // has shown that there is one.
  if (active == 1 && inactive > 0) {
    for (t.First(); !t.Eof() && Inactive(t);) t.Next();
  } else {
    // Here the id has exactly one row, active or not, and this brings the table back to it after
    // the count.
    t.First();
  }
  return true;
}

bool GeEmployeeScanTagExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The key is sought without leading blanks, while a message shows the tag as it was given.
  return LookupExists(Employees(db), 7, std::vector<Variant>{_BOff(number)}, raiseIfNot, kScanTag,
                      number);
}

bool GeEmployeeDim2LinkExists(TzvDefaultDatabase& db, const std::string& employee, bool raiseIfNot) {
  // An employee may have several links, so a range with the employee as both bounds is tested
  // instead of one full key.
  if (LookupRangeExists(db.SharedTable(IDTABLEGEEMPLOYEEDIM2LINK), 1, {Variant(employee)},
                        {Variant(employee)}, true))
    return true;
  return MissingKey(kEmployeeDim2, employee, raiseIfNot);
}

bool GeLocationExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGELOCATIONS), 1, number, raiseIfNot, kEmployeeLookupsLocation);
}

bool GeTaskExists(TzvDefaultDatabase& db, int32_t taskType, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGETASKS), 7, taskType, raiseIfNot, kTask);
}

bool GeTaskExistsByRecId(TzvDefaultDatabase& db, int32_t recId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGETASKS), 0, recId, raiseIfNot, kTask);
}

bool GeUserNotificationExists(TzvDefaultDatabase& db, int32_t notifyType, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEUSERNOTIFCATION), 2, notifyType, raiseIfNot, kNotification);
}

bool GeUserNotifySubscribeExists(TzvDefaultDatabase& db, int32_t notifyRecId, int32_t linkType,
                                 int32_t linkRecId) {
  TzvTable& t = db.SharedTable(IDTABLEGEUSERNOTIFYSUBSCRIBE);
  t.SetIndexNumber(2);
  // The key has three parts and all must agree: the same notification linked to another record is
  // a different subscription.
  return t.Findkey({Variant(notifyRecId), Variant(linkType), Variant(linkRecId)});
}

bool GeTcOpenTransactionExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // A nearest search, so that the stamp is found whatever else the index holds after the employee.
  if (NearestIsEmployees(db.SharedTable(IDTABLEGEOPENTIMECLOCK), {Variant(number)}, number)) return true;
  return MissingKey(kOpenStamp, number, raiseIfNot);
}

// The search starts at the employee's number and today, so stamps of earlier days are passed over;
// a first stamp dated tomorrow also answers true.
bool GeTcHasTransaction(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEGETIMECLOCKTRANSACTIONS);
  // With nothing at or after the key the engine stands on the last record, which may be the
  // employee's stamp of an earlier day: its date is tested too.
  if (NearestIsEmployees(t, {Variant(number), TodayFor(t, 1)}, number) && StampedTodayOrLater(t, 1))
    return true;
  return MissingKey(kStamp, number, raiseIfNot);
}

bool GeTimeClockPRDaysExists(TzvDefaultDatabase& db, int32_t date) {
  TzvTable& t = db.SharedTable(IDTABLEGETIMECLOCKPRDAYS);
  t.SetIndexNumber(1);
  return t.Findkey({Variant(date)});
}

bool GeTransTypeExists(TzvDefaultDatabase& db, int32_t number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGETRANSTYPE), 1, number, raiseIfNot, kTransType);
}

std::string EmployeeShortName(TzvDefaultDatabase& db, const std::string& number) {
  // GeEmployeeExists seeks in the same shared object that Employees returns, so the field comes
  // from the row just found.
  return LookupText(GeEmployeeExists(db, number, false), Employees(db), "ShortName");
}

std::string GeJobTitleDescription(TzvDefaultDatabase& db, const std::string& code) {
  return LookupText(GeJobTitleExists(db, code, false), db.SharedTable(IDTABLEGEJOBTITLES), "Description");
}

std::string GeTaskDescription(TzvDefaultDatabase& db, int32_t taskType) {
  return LookupText(GeTaskExists(db, taskType, false), db.SharedTable(IDTABLEGETASKS), "Description");
}

std::string GeUserNotificationDescription(TzvDefaultDatabase& db, int32_t notifyType) {
  return LookupText(GeUserNotificationExists(db, notifyType, false),
                    db.SharedTable(IDTABLEGEUSERNOTIFCATION), "ShortDesc");
}

std::string GeTransTypeDescription(TzvDefaultDatabase& db, int32_t number) {
  return LookupText(GeTransTypeExists(db, number, false), db.SharedTable(IDTABLEGETRANSTYPE), "Description");
}

int32_t GeTransTypeColor(TzvDefaultDatabase& db, int32_t number) {
  // The colour is a number, so a miss needs a stand-alone answer: white. A row that is found gives
  // its own Color, even when that is 0.
  if (!GeTransTypeExists(db, number, false)) return kColorWhite;
  return FieldOf(db.SharedTable(IDTABLEGETRANSTYPE), "Color").AsInteger();
}

bool SalesPersonExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGESALESPERSONS), 1, number, raiseIfNot, kSalesPerson);
}

std::string SalesPersonName(TzvDefaultDatabase& db, const std::string& number) {
  // The name comes from the field meant for sales orders, not from the employee register;
  // PurchasePersonName works likewise with its own field.
  return LookupText(SalesPersonExists(db, number, false), db.SharedTable(IDTABLEGESALESPERSONS),
                    "NameOnSalesOrders");
}

bool PurchasePersonExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEPURCHASEPERSONS), 1, number, raiseIfNot, kPurchasePerson);
}

std::string PurchasePersonName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(PurchasePersonExists(db, number, false), db.SharedTable(IDTABLEGEPURCHASEPERSONS),
                    "NameOnPurchaseOrders");
}

bool TimeClockUseDim1(TzvDefaultDatabase& db) { return SettingOneOrTwo(db, kTcUseDim1); }
bool TimeClockUseDim2(TzvDefaultDatabase& db) { return SettingOneOrTwo(db, kTcUseDim2); }
bool TimeClockUseProject(TzvDefaultDatabase& db) { return SettingOneOrTwo(db, kTcUseJob); }
bool TimeClockUseProjectPhaeses(TzvDefaultDatabase& db) { return SettingOneOrTwo(db, kTcUsePhase); }

bool GeDim1RatioWithSamePeriodIdExists(TzvDefaultDatabase& db, const std::string& dim1,
                                       const std::string& period, int32_t recordId) {
  TzvTable& t = db.SharedTable(IDTABLEGEDIMENSION1RATIO);
  t.SetIndexNumber(1);
  // The row being edited finds itself and must not count as a clash: row 12 finding row 12 answers
  // false, row 15 finding row 12 answers true. The id is read only after a hit, and only the one
  // row found is compared.
  return t.Findkey({dim1, period}) && FieldOf(t, "RecordId").AsInteger() != recordId;
}

}  // namespace zv

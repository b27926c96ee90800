/*
 * Ties activities to the records they concern, such as customers, vendors and employees, and keeps
 * the reminder rows of linked employees in step. Validate checks that the target exists and that
 * the link is not taken; a post that follows it asks the second rule again under a lock, then
 * WriteLink moves the reminder counts and the row in one transaction. A link table can follow an
 * activity table by hooking its scroll handler, and then shows that activity's lines. Names and
 * activity values shown beside a link are read through the database's shared tables, whose
 * position and index these methods move.
 */
#include "tables/ge/activity_link.h"

#include "engine/field_counts.h"
#include <functional>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/activity_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/activities.h"
#include "tables/ge/forms_tasks.h"
#include "tables/system/users.h"
#include "tables/ge/employee.h"
#include "tables/ge/ge_ports.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kActivityLinkFields[] = {ZV_GEACTIVITYLINK_FIELDS(ZV_FIELD_DECL)};
// A key's position is its index number, and the constructor passes 6 by number, so a key inserted
// in the middle would shift those behind it. The key on activity, type and number serves both the
// duplicate check and the search for an activity's employee links.
constexpr TzvKeyDecl kActivityLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ActivityID", "LineId"}},
    {kdDuplicates | kdModifiable, {"ActivityLinkType", AltCollate("LinkNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("LinkNumber")}},
    {kdDuplicates | kdModifiable, {"ActivityID", "ActivityLinkType", AltCollate("LinkNumber")}},
    {kdDuplicates | kdModifiable, {"ActivityLinkType", "ActivityID"}},
    {kdDuplicates | kdModifiable, {"ActivityID", "LineId"}},
};

// Keeps the low seven bits, so 0x83 and 0x03 both give type 3. Choices by type go through this,
// while the duplicate check compares the stored value whole.
int32_t LinkTypeOf(int32_t value) { return value & 0x7F; }
bool IsEmployeeType(int32_t type) { return type == kActLinkEmployee || type == kActLinkEmployee2; }
bool ActivityLinkBlank(const std::string& text) { return _BOff_(text).empty(); }

// The activity's values a link shows beside its own, with the calculated field's type and size.
struct TMirror {
  const char* Field;          // the link's calculated field
  const char* ActivityField;  // the activity's field it shows
  TFieldType Type;
  int Size;
  // The combo type of the field, 0 for one that is no combo; 256 and 402 repeat what the
  // activity's own field list gives Priority and Options.
  int ComboKey;
};
// The constructor, the labels, the active test and the copying all walk this table, so a further
// activity value needs just a row here. The last row is the one whose two names differ.
constexpr TMirror kMirrors[] = {
    {"Name", "Name", ftString, 61, 0},
    {"StartTime", "StartTime", ftDateTime, 8, 0},
    {"EndTime", "EndTime", ftDateTime, 8, 0},
    {"TypeID", "TypeID", ftInteger, 4, 0},
    {"StatusID", "StatusID", ftInteger, 4, 0},
    {"Supervisor", "Supervisor", ftString, 13, 0},
    {"Founder", "Founder", ftString, 13, 0},
    {"Job", "Job", ftString, 13, 0},
    {"Priority", "Priority", ftInteger, 4, 256},
    {"Alarm", "Alarm", ftBoolean, 1, 0},
    {"IsPrivate", "IsPrivate", ftBoolean, 1, 0},
    {"ShowTimeAs", "ShowTimeAs", ftInteger, 4, 0},
    {"Completed", "Completed", ftBoolean, 1, 0},
    {"EventType", "EventType", ftInteger, 4, 0},
    {"Options", "Options", ftInteger, 4, 402},
    {"LabelColor", "LabelColor", ftInteger, 4, 0},
    {"ActivityRecordCreator", "RecordCreator", ftString, 21, 0},
};

// This module's own link registers: the employee types.
constexpr TGeActivityLinkRegister kOwnLinkRegisters[] = {
    {.Type = 3, .TableId = IDTABLEGEEMPLOYEES, .NumberKey = _TTableGeEmpl::kByNumber,
     .Missing = "Starfsmaður %s er ekki til.", .MissingText = 3021244},
    {.Type = 4, .TableId = IDTABLEGEEMPLOYEES, .NumberKey = _TTableGeEmpl::kByNumber,
     .Missing = "Starfsmaður %s er ekki til.", .MissingText = 3021244},
};

// The register of a link type; none for a type no module added.
const TGeActivityLinkRegister* LinkRegister(int32_t type) {
  // The first row with the type wins, so a second row added for the same type would have no effect
  // here.
  for (const TGeActivityLinkRegister& r : gGeActivityLinkRegisters.Rows())
    if (r.Type == type) return &r;
  return nullptr;
}

// The register of a link type that must be there: a missing one was not built.
const TGeActivityLinkRegister& RequiredLinkRegister(int32_t type) {
  const TGeActivityLinkRegister* r = LinkRegister(type);
  // The dereference below relies on this call raising and not coming back.
  if (r == nullptr) RaiseNotBuiltYet("The register of activity link type " + std::to_string(type));
  return *r;
}

// Whether the linked record exists; a register this installation has no class for holds none.
// Leaves the register's shared table on the record found.
bool LinkTargetExists(TzvDefaultDatabase& db, int32_t type, const std::string& linkNumber) {
  // A type outside 1 to 8 has no register to look in and counts as existing; Validate tests the
  // same bounds before it refuses a link.
  if (type < 1 || type > 8) return true;
  // Each register justifies the key as its own field wants it (employee numbers in 10).
  const std::string number = _BOff_(linkNumber);
  switch (type) {
    case kActLinkCustomer: return CustomerExists(db, number, false);
    case kActLinkVendor: return VendorExists(db, number, false);
    case kActLinkEmployee:
    case kActLinkEmployee2: return GeEmployeeExists(db, number, false);
    default: break;
  }
  const TGeActivityLinkRegister* r = LinkRegister(type);
  // A type in range without a register also gives false. Validate then asks RequiredLinkRegister,
  // which raises the not-built error; where just the table class is absent, the user gets the
  // register's own text.
  if (r == nullptr || GetzvTableClassFromId(r->TableId) == nullptr) return false;
  const int32_t tableId = r->TableId;
  return LookupExists(db.SharedTable(tableId), 1, number, false, {"", 0});
}

}  // namespace

// Adds the employee rows to the shared list of registers. Without them a link to an unknown
// employee ends in the not-built error and not in the message that names the employee.
void InstallActivityLinkRows() { gGeActivityLinkRegisters.Add(kOwnLinkRegisters); }

constinit const TzvTableLayout kGeActivityLinkLayout{
    .PhysicalName = "GEACTLNK", .TableId = IDTABLEGEACTIVITYLINK, .DisplayName = "Aðgerðatengingar",
    .Fields = kActivityLinkFields, .Keys = kActivityLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActivityLinkClass};

ZV_TABLE_CLASS(_TTableGeActivityLink, kTzvTableClass);

_TTableGeActivityLink::_TTableGeActivityLink(TzvDatabase* database)
    : TzvRecordTable(database, kGeActivityLinkLayout) {
  SetSeqNumberIndexNumer(6);
  AddLookupField("LinkName", zvFormatString("Nafn", {}, 3021241), ftString, 31, nullptr, false, 0, 0);
  for (const TMirror& m : kMirrors) {
    // The two name fields go in just ahead of TypeID, which fixes their place in the field order.
    // The mirrored fields get an empty caption here because DoCreateFields labels them later.
    if (std::string(m.Field) == "TypeID") {
      AddLookupField("TypeName", zvFormatString("Tegund", {}, 3018269), ftString, 31, nullptr, false, 0, 0);
      AddLookupField("StatusName", zvFormatString("Staða", {}, 3018270), ftString, 31, nullptr, false, 0, 0);
    }
    AddLookupField(m.Field, "", m.Type, m.Size, nullptr, false, m.ComboKey, 0);
  }
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    if (!Filtered()) return;
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // A link whose activity is gone keeps the `accept` it came with. For the others, this check
    // has to leave the shared activity table on the record, as the lines below read from it
    // directly.
    if (!GeActivityExists(db, fObj->ActivityID->AsInteger(), false)) return;
    TzvTable& activity = db.SharedTable(IDTABLEGEACTIVITY);
    accept = activity.FieldByNameZv("Completed")->AsBoolean() ? fShowCompleted : fShowNotCompleted;
    // Hides private activities that someone else created. It needs both fFilterOnPrivate and a
    // user in fFilterOnUser; with the user empty, private activities pass like the rest.
    if (accept && fFilterOnPrivate && activity.FieldByNameZv("IsPrivate")->AsBoolean() &&
        !fFilterOnUser.empty())
      accept = activity.FieldByNameZv("RecordCreator")->AsString() == fFilterOnUser;
  });
}

// Gives the master its own scroll handler back; the one installed by LinkMaster holds `this` and
// would otherwise be called after this table is gone.
_TTableGeActivityLink::~_TTableGeActivityLink() { LinkMaster(nullptr); }

void _TTableGeActivityLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->ActivityLinkType->FieldOptions = foLookup;
  // The calculated fields read the activity and the linked registers, which read links back:
  // each is computed only once its user makes it active.
  FieldByNameZv("LinkName")->SetActive(false);
  FieldByNameZv("TypeName")->SetActive(false);
  FieldByNameZv("StatusName")->SetActive(false);
  for (const TMirror& m : kMirrors) FieldByNameZv(m.Field)->SetActive(false);
  // The mirrored fields are labelled as the activity's own.
  for (const TMirror& m : kMirrors) {
    TzvField* f = FieldByNameZv(m.Field);
    // Matched on the activity's field name, so ActivityRecordCreator takes the label of
    // RecordCreator. A declaration without a label shows the field name itself.
    for (const TzvFieldDecl& d : kGeActivityLayout.Fields)
      if (std::string(d.Name) == m.ActivityField)
        f->SetDisplayLabel(d.Label ? zvFormatString(d.Label, {}, d.LabelTextNo) : std::string(d.Name));
    if (std::string(m.Field) == "Supervisor" || std::string(m.Field) == "Founder") f->StringRJust = true;
    if (std::string(m.Field) == "ShowTimeAs") f->FieldOptions = foShowTimeAs;
    if (std::string(m.Field) == "LabelColor") f->FieldOptions = foLabelColor;
  }
}

// Follows `master`, or stops following when it is null. The old master is released first, which
// also makes it harmless to pass the same master twice: its original handler is back in place
// before it is saved again, so this table's handler does not end up calling itself.
void _TTableGeActivityLink::LinkMaster(_TTableGeActivity* master) {
  if (fLinkTableTableGeActivityMaster) {
    fLinkTableTableGeActivityMaster->InternalAfterScroll = fMasterAfterScroll;
    fLinkTableTableGeActivityMaster->LinkGeActivityLink(nullptr);
    fLinkTableTableGeActivityMaster = nullptr;
    fMasterAfterScroll = nullptr;
  }
  if (master == nullptr) return;
  fLinkTableTableGeActivityMaster = master;
  master->LinkGeActivityLink(this);
  fMasterAfterScroll = master->InternalAfterScroll;
  master->InternalAfterScroll = [this](TzvTable& t) { AfterMasterScroll(t); };
}

// Narrows this table to the lines of the activity the master now stands on. The master's earlier
// handler runs last, so it finds the links already on the new activity.
void _TTableGeActivityLink::AfterMasterScroll(TzvTable& master) {
  const int32_t id = master.FieldByNameZv("RecordId")->AsInteger();
  SetIndexNumber(_TTableGeActivityLink::kByActivityIDLineId);
  SetRange({Variant(id)}, {Variant(id)});
  First();
  if (fMasterAfterScroll) fMasterAfterScroll(master);
}

// Finds the user who has this employee number. userId is emptied first, so a false result leaves
// no old value behind. The search moves the shared users table and changes its index.
bool _TTableGeActivityLink::GetUserId(const std::string& employee, std::string& userId) {
  userId.clear();
  const std::string number = _BOff_(employee);
  if (number.empty()) return false;
  TzvTable& users = GetDefaultDatabase(*this).SharedTable(IDTABLEUSERS);
  users.SetIndexNumber(_TTableUsers::kByEmployee);
  if (!users.Findkey({Variant(number)})) return false;
  userId = _BOff_(users.FieldByNameZv("UserId")->AsString());
  return true;
}

void _TTableGeActivityLink::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Without an open master the activity is not filled in, and whoever inserts the row has to set
  // ActivityID.
  if (fLinkTableTableGeActivityMaster && fLinkTableTableGeActivityMaster->Active())
    fObj->ActivityID->SetAsInteger(fLinkTableTableGeActivityMaster->Obj().RecordId->AsInteger());
  fObj->ActivityLinkType->SetAsInteger(kActLinkCustomer);
}

void _TTableGeActivityLink::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeActivityLinkObject& o = Obj();
  // Setting LinkNumber below comes back into this method, and the flag stops that second round. A
  // change of type passes as well, because the same number may need the other justification under
  // its new type.
  if (fJustifying || (&field != o.LinkNumber && &field != o.ActivityLinkType)) return;
  const std::string number = o.LinkNumber->AsString();
  if (ActivityLinkBlank(number)) return;
  fJustifying = true;
  // Clears the flag on the way out even when setting the number raises; left on, it would switch
  // off justification for the rest of this table's life.
  struct TRestore {
    bool& flag;
    ~TRestore() { flag = false; }
  } restore{fJustifying};
  switch (LinkTypeOf(o.ActivityLinkType->AsInteger())) {
    case kActLinkNone:
    case kActLinkBooking:
    case kActLinkCampaign: o.LinkNumber->SetAsString(_BOff(number)); break;
    // Right-justified in 12 characters: "1042" is stored behind eight spaces, and a longer number
    // is cut to its first 12. The duplicate check searches for the stored text, so numbers must be
    // brought to one form here.
    case kActLinkCustomer:
    case kActLinkVendor:
    case kActLinkEmployee:
    case kActLinkEmployee2:
    case kActLinkProspect:
    case kActLinkSupporter: o.LinkNumber->SetAsString(Format("%12.12s", number)); break;
    default: break;
  }
}

// Tells DoOnLookupfields whether the activity has to be read. LinkName is left out because it
// comes from the linked register and not from the activity.
bool _TTableGeActivityLink::ActiveActivityFields() {
  for (const TMirror& m : kMirrors)
    if (FieldByNameZv(m.Field)->Active()) return true;
  return FieldByNameZv("TypeName")->Active() || FieldByNameZv("StatusName")->Active();
}

void _TTableGeActivityLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeActivityLinkObject& o = Obj();
  if (TzvField* f = FieldByNameZv("LinkName"); f->Active()) {
    // Each register justifies the key as its own field wants it.
    f->SetAsString(GeActivityLinkName(db, o.ActivityLinkType->AsInteger(), _BOff_(o.LinkNumber->AsString())));
  }
  // When the activity does not exist, the method ends here and sets none of the mirrored fields.
  if (!ActiveActivityFields() || !GeActivityExists(db, o.ActivityID->AsInteger(), false)) return;
  TzvTable& activity = db.SharedTable(IDTABLEGEACTIVITY);
  // One active field is enough to have the whole set copied, including those that are inactive.
  for (const TMirror& m : kMirrors)
    FieldByNameZv(m.Field)->SetAsVariant(activity.FieldByNameZv(m.ActivityField)->AsVariant());
  const int32_t typeId = activity.FieldByNameZv("TypeID")->AsInteger();
  const int32_t statusId = activity.FieldByNameZv("StatusID")->AsInteger();
  FieldByNameZv("TypeName")->SetAsString(GeActivityTypeName(db, typeId));
  FieldByNameZv("StatusName")->SetAsString(GeActivityStatusName(db, statusId));
}

void _TTableGeActivityLink::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeActivityLinkObject& o = Obj();
  const int32_t type = LinkTypeOf(o.ActivityLinkType->AsInteger());
  const std::string number = o.LinkNumber->AsString();
  std::string messages;
  // The existence test runs once and its result serves both the customer hold and the refusal
  // below.
  const bool there = LinkTargetExists(db, type, number);
  // The hold receives the number of a customer that was found, and an empty text for another type
  // or a missing customer. WriteLink takes its lock through this same hold.
  fCustomerHold.Validated(type == kActLinkCustomer && there ? _BOff_(number) : std::string());
  if (type >= 1 && type <= 8 && !there) {
    const TGeActivityLinkRegister& t = RequiredLinkRegister(type);
    // Some registers word their refusal without a place for the number, so it is passed only when
    // the text contains %s.
    const bool keyed = std::string_view(t.Missing).find("%s") != std::string_view::npos;
    ThrowOrAddValidateMessage(keyed ? zvFormatString(t.Missing, {number}, t.MissingText)
                                    : zvFormatString(t.Missing, {}, t.MissingText),
                              nullptr, messages);
  }
  if (const std::string taken = TakenLinkRefusal(); !taken.empty()) ThrowOrAddValidateMessage(taken, nullptr, messages);
  ThrowValidateMessageIfNeeded(messages, nullptr);
  // Reached only when nothing above raised. The note is what makes InternalPost repeat the
  // duplicate rule under its lock.
  NoteRulesAsked();
}

std::string _TTableGeActivityLink::TakenLinkRefusal() {
  GeActivityLinkObject& o = Obj();
  // Another row with the same activity, type and number (a re-post of this row is no duplicate).
  TzvTable& links = GetDefaultDatabase(*this).SharedTable(IDTABLEGEACTIVITYLINK);
  // When this table is itself the shared one, a search would move it off the record being written,
  // so the check is skipped and reports no refusal.
  if (&links == this) return {};
  links.SetIndexNumber(_TTableGeActivityLink::kByActivityIDActivityLinkTypeLinkNumber);
  if (links.Findkey({Variant(o.ActivityID->AsInteger()), Variant(o.ActivityLinkType->AsInteger()),
                     Variant(o.LinkNumber->AsString())}) &&
      links.FieldByNameZv("LineId")->AsInteger() != o.LineId->AsInteger())
    return zvFormatString("Þessi tenging er þegar til.", {}, 3021249);
  return {};
}

namespace {

// Runs `change(found)` on the user's reminder row of the activity, looked for under a lock of its
// key (held to the transaction's end): the row is made once, and its count moved by one user at a
// time, however many users link him to the activity at once.
void OnTheUsersReminder(_TTableGeReminders& reminders, const std::string& userId, int32_t activityId,
                        const std::function<void(bool)>& change) {
  WriteOnceUnderCodeLock(
      reminders, std::to_string(_cbRtAction) + "/" + userId + "/" + std::to_string(activityId), {},
      nullptr, [&] {
        // The search runs inside the lock, so `found` still holds when `change` acts on it, and on
        // true the reminders table stands on the row to edit or delete.
        reminders.SetIndexNumber(_TTableGeReminders::kByReminderTypeUserIdLinkRecId);
        change(reminders.Findkey({Variant(_cbRtAction), Variant(userId), Variant(activityId)}));
      });
}

}  // namespace

// A master standing on the activity is asked first, so values in its current record count even
// before they are posted. Otherwise the stored row is read. For an activity that does not exist
// the answer is false, with a remindTime of 0.
bool _TTableGeActivityLink::ActivityReminds(int32_t activityId, double& remindTime) {
  remindTime = 0;
  _TTableGeActivity* master = fLinkTableTableGeActivityMaster;
  if (master && master->Active() && master->Obj().RecordId->AsInteger() == activityId) {
    remindTime = master->Obj().RemindTime->AsFloat();
    return master->Obj().Remind->AsBoolean();
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!GeActivityExists(db, activityId, false)) return false;
  TzvTable& activity = db.SharedTable(IDTABLEGEACTIVITY);
  remindTime = activity.FieldByNameZv("RemindTime")->AsFloat();
  return activity.FieldByNameZv("Remind")->AsBoolean();
}

// Counts one more link of the employee's user to the activity. A first link makes the row with
// LinkCount 1, and a second, perhaps under the other employee type, raises it to 2. An employee
// without a user changes nothing.
void _TTableGeActivityLink::AddLinkRecord(const std::string& employee, int32_t activityId) {
  std::string userId;
  if (!GetUserId(employee, userId)) return;
  double remindTime = 0;
  const bool remind = ActivityReminds(activityId, remindTime);
  auto& reminders = static_cast<_TTableGeReminders&>(GetDefaultDatabase(*this).SharedTable(IDTABLEGEREMINDERS));
  OnTheUsersReminder(reminders, userId, activityId, [&](bool found) {
    GeRemindersObject& r = reminders.Obj();
    if (found && remind) {
      reminders.Edit();
      r.Remind->SetAsBoolean(true);
      r.RemindTime->SetAsFloat(remindTime);
      AddToCount(*r.LinkCount, 1);
      reminders.Post();
    } else if (found) {
      // The activity no longer reminds, so a row left from before goes whatever its count.
      reminders.Delete();
    } else if (remind) {
      reminders.Insert();
      r.UserId->SetAsString(userId);
      r.ReminderType->SetAsInteger(_cbRtAction);
      r.LinkRecId->SetAsInteger(activityId);
      r.Remind->SetAsBoolean(true);
      r.RemindTime->SetAsFloat(remindTime);
      r.LinkCount->SetAsInteger(1);
      reminders.Post();
    }
  });
}

// Takes one link off the user's reminder: a count of 2 becomes 1 and the row stays, a count of 1
// or less deletes it. A missing row is no error, since an activity with Remind off has none to
// find.
void _TTableGeActivityLink::RemoveLinkRecord(const std::string& employee, int32_t activityId) {
  std::string userId;
  if (!GetUserId(employee, userId)) return;
  auto& reminders = static_cast<_TTableGeReminders&>(GetDefaultDatabase(*this).SharedTable(IDTABLEGEREMINDERS));
  OnTheUsersReminder(reminders, userId, activityId, [&](bool found) {
    if (!found) return;
    GeRemindersObject& r = reminders.Obj();
    if (r.LinkCount->AsInteger() <= 1) {
      reminders.Delete();
      return;
    }
    reminders.Edit();
    AddToCount(*r.LinkCount, -1);
    reminders.Post();
  });
}

void _TTableGeActivityLink::WriteLink() {
  GeActivityLinkObject& o = Obj();
  // An insert keeps these at zero and empty, so nothing is taken off for an old link.
  int32_t oldActivity = 0, oldType = 0;
  std::string oldNumber;
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    oldActivity = old[static_cast<size_t>(FieldNumber(*o.ActivityID))].ToInt32();
    oldType = LinkTypeOf(old[static_cast<size_t>(FieldNumber(*o.ActivityLinkType))].ToInt32());
    oldNumber = old[static_cast<size_t>(FieldNumber(*o.LinkNumber))].ToString();
  }
  const int32_t activity = o.ActivityID->AsInteger();
  const int32_t type = LinkTypeOf(o.ActivityLinkType->AsInteger());
  const std::string number = o.LinkNumber->AsString();
  // True when the row points at a new target. Moving a link to another activity with the same type
  // and number does not count, and takes no customer lock.
  const bool linking = State() == dsInsert || type != oldType || number != oldNumber;
  // The count moves with the row: both are written in one transaction.
  RunInTransaction(Database(), [&] {
    // Comes before the writes, so a customer that cannot be held stops the post before a count has
    // moved. The text passed along is the register's own message for a missing customer.
    if (linking && type == kActLinkCustomer) {
      const TGeActivityLinkRegister& customer = RequiredLinkRegister(kActLinkCustomer);
      fCustomerHold.LockUntilTransactionEnds(GetDefaultDatabase(*this).SharedTable(customer.TableId),
                                             customer.NumberKey, _BOff_(number),
                                             zvFormatString(customer.Missing, {_BOff_(number)}, customer.MissingText));
    }
    bool added = false, removed = false;
    // From employee to customer the old share is taken off here, and from customer to employee the
    // new one is added. Between the two employee types with the same number, the count goes from 1
    // to 2 here and back to 1 below, so the reminder row survives the change.
    if (activity != oldActivity || type != oldType) {
      if (IsEmployeeType(oldType) && !IsEmployeeType(type)) {
        RemoveLinkRecord(oldNumber, oldActivity);
        removed = true;
      }
      if (IsEmployeeType(type)) {
        AddLinkRecord(number, activity);
        added = true;
      }
    }
    // The old link's share is taken off once, even when the type change above took it already.
    if (!removed && !ActivityLinkBlank(oldNumber) && IsEmployeeType(oldType)) RemoveLinkRecord(oldNumber, oldActivity);
    // Covers a post where type and activity stayed the same. Changing employee 17 to 18 takes one
    // off the first and adds one to the second; with nothing changed, the share just taken off is
    // put back with the activity's present reminder time.
    if (!added && !ActivityLinkBlank(number) && IsEmployeeType(type)) AddLinkRecord(number, activity);
    TzvRecordTable::InternalPost();
  });
}

void _TTableGeActivityLink::InternalPost() {
  // A link is made once: validated, the rule is asked again under a lock of the activity, type and
  // number, so that of two users making one link at once the later one is refused.
  if (!TakeRulesAsked()) return WriteLink();
  GeActivityLinkObject& o = Obj();
  // The lock's key joins the three values: activity 57, type 3 and employee 17 give "57/3/17".
  // TakenLinkRefusal supplies the refusal, its empty text meaning that WriteLink may go ahead.
  WriteOnceUnderCodeLock(*this,
                         std::to_string(o.ActivityID->AsInteger()) + "/" +
                             std::to_string(o.ActivityLinkType->AsInteger()) + "/" + _BOff_(o.LinkNumber->AsString()),
                         [this] { return TakenLinkRefusal(); }, nullptr, [this] { WriteLink(); });
}

// Type, number and activity are read while the row is still current. An employee link gives its
// share of the reminder back in the transaction that deletes the row, so a failed delete leaves
// the count as it was.
void _TTableGeActivityLink::InternalDelete() {
  GeActivityLinkObject& o = Obj();
  const int32_t type = LinkTypeOf(o.ActivityLinkType->AsInteger());
  const std::string number = o.LinkNumber->AsString();
  const int32_t activity = o.ActivityID->AsInteger();
  RunInTransaction(Database(), [&] {
    if (IsEmployeeType(type)) RemoveLinkRecord(number, activity);
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv

/*
 * Keeps a two-level grouping: head groups of a group type, subgroups under them, and links that
 * put a register's record into a subgroup. Deletes run downwards inside one transaction, and a
 * subgroup takes its links and memos with it. Validate and InternalPost of subgroups and links
 * work as a pair: Validate checks the rules and leaves a flag, and the post checks them again
 * under a lock, because another user may have written in between. Subgroup and link tables can
 * follow a head table through LinkMaster, which hooks the head's AfterScroll and narrows them to
 * the current head. Set a link table's group type before opening it, since the register columns
 * are chosen while its fields are created.
 */
#include "tables/or/or_groups.h"

#include <optional>
#include <utility>

#include "engine/db_error.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/lookup_family.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_reference.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/task_services.h"
#include "tables/in/in_items.h"
#include "tables/in/item_lookup_objects.h"
#include "tables/in/item_groups.h"
#include "tables/or/member_lock.h"
#include "tables/or/member_workplace.h"
#include "tables/or/or_point_rules.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kORGroupsHeadFields[] = {ZV_ORGROUPHEAD_FIELDS(ZV_FIELD_DECL)};
// A key's place in the list is its index number, so new keys go at the end. The second key lacks
// kdDuplicates: a group code can stand once within a group type, while descriptions may repeat.
constexpr TzvKeyDecl kORGroupsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"GroupType", AltCollate("Group")}},
    {kdDuplicates | kdModifiable, {"GroupType", AltCollate("Description")}},
};
constexpr TzvFieldDecl kORGroupsLineFields[] = {ZV_ORGROUPLINE_FIELDS(ZV_FIELD_DECL)};
// The keys that start with HeadId let a range on the head's id alone take all of its subgroups.
// The sequence number and the code are each unique within a head, so two heads may both have a
// subgroup 1 or the same code.
constexpr TzvKeyDecl kORGroupsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
    {kdModifiable, {"HeadId", AltCollate("SubGroup")}},
    {kdModifiable, {"HeadId", "LineId"}},
};
constexpr TzvFieldDecl kLinkFields[] = {ZV_ORGROUPLINK_FIELDS(ZV_FIELD_DECL)};
// The keys on HeadId, LineId and Member allow duplicates, so the file itself does not stop a
// record from being linked twice. That rule rests on AlreadyLinkedRefusal, called from Validate
// and again from InternalPost.
constexpr TzvKeyDecl kLinkKeys[] = {
    {kdModifiable, {"LineId", "SequenceNumber"}},
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HeadId", "LineId", AltCollate("Member")}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("Member")}},
    {kdDuplicates | kdModifiable, {AltCollate("Member"), "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Member")}},
    {kdDuplicates | kdModifiable, {AltCollate("Member"), "HeadId", "LineId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Member"), "LineId", "HeadId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Member"), "HeadId"}},
};

// The view id of the register a link's Member names, by group type; 0 keeps the members'.
int32_t MemberViewId(int32_t groupType) {
  switch (groupType) {
    case ORGroupType::kProspects: return IDTABLECRMPROSPECTS;
    case ORGroupType::kCustomers: return IDTABLEARCUSTOMERS;
    case ORGroupType::kSupporters: return IDTABLEDOSUPPORTERS;
    case ORGroupType::kEmployees: return IDTABLEGEEMPLOYEES;
    case ORGroupType::kBeneficiaries: return IDTABLEGRBENEFICIARY;
    case ORGroupType::kItems: return IDTABLEINITEMS;
    default: return IDTABLEORMEMBER;
  }
}

// A calculated field exists only when its columns were created for this table, so a missing name
// is passed over without an error.
void SetCalc(TzvTable& table, const char* name, const Variant& value) {
  TzvField* f = table.FieldByNameZv(name);
  if (f != nullptr) f->SetAsVariant(value);
}

// Lets the lookups skip their searches when none of the named columns is in use; a name the table
// lacks counts as not active.
bool AnyActive(TzvTable& table, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    TzvField* f = table.FieldByNameZv(name);
    if (f != nullptr && f->Active()) return true;
  }
  return false;
}

// A customer number as the customer file keys it: right-justified in 12 characters.
std::string CustomerKey(const std::string& number) {
  const std::string key = _BOff_(number);
  const size_t length = Utf8Length(key);
  // The length is counted in characters, not bytes, so an accented letter takes one place. "4711"
  // gets eight blanks in front; a key of 12 or more characters is left as it is and never cut.
  return length >= 12 ? key : std::string(12 - length, ' ') + key;
}

// Makes the helper table on first use and opens it again if it was closed; the caller's unique_ptr
// owns it, so the reference is good for as long as that owner lives. The table keeps the index and
// record of its last use, so each caller sets the index before searching.
template <class T>
T& PrivateTable(std::unique_ptr<T>& table, TzvDatabase* database) {
  if (!table) {
    table = std::make_unique<T>(database);
    // Only its stored fields are read; its own lookups would come back here.
    table->DoNotCalcFields = true;
  }
  if (!table->Active()) table->Open();
  return *table;
}

}  // namespace

// constinit makes the compiler reject a layout that would need building at run time, so the three
// layouts are ready before any other static object asks for them.
constinit const TzvTableLayout kORGroupHeadLayout{
    .PhysicalName = "ORGRHEAD", .TableId = IDTABLEORGROUPHEAD, .DisplayName = "Hópar",
    .Fields = kORGroupsHeadFields, .Keys = kORGroupsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGroupheadClass};
constinit const TzvTableLayout kORGroupLineLayout{
    .PhysicalName = "ORGRLINE", .TableId = IDTABLEORGROUPLINE, .DisplayName = "Undirhópar",
    .Fields = kORGroupsLineFields, .Keys = kORGroupsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGrouplineClass};
constinit const TzvTableLayout kORGroupLinkLayout{
    .PhysicalName = "ORGRLINK", .TableId = IDTABLEORGROUPLINK, .DisplayName = "Tengingar hópa",
    .Fields = kLinkFields, .Keys = kLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORGrouplinkClass};

ZV_TABLE_CLASS(_TTableORGrouphead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORGroupline, kTzvTableClass);
ZV_TABLE_CLASS(_TTableORGrouplink, kTzvTableClass);

// ---- Head groups --------------------------------------------------------------------------------

_TTableORGrouphead::_TTableORGrouphead(TzvDatabase* d) : TzvRecordTable(d, kORGroupHeadLayout) {}

// The details hold a pointer back to this head; detaching them here keeps them from reaching a
// destroyed table when they scroll or are destroyed later.
_TTableORGrouphead::~_TTableORGrouphead() {
  if (fLineDetail != nullptr) fLineDetail->LinkMaster(nullptr);
  if (fLinkDetail != nullptr) fLinkDetail->LinkMaster(nullptr);
}

// The type is stored even while the table is closed, but labels and visibility need the fields of
// an open table. DoAfterOpen therefore calls this again with the stored value.
void _TTableORGrouphead::SetGroupType(int32_t value) {
  fGroupType = value;
  if (!Active()) return;
  const bool subscriptions = value == ORGroupType::kMembers;
  if (TzvField* f = FieldByNameZv("IsSubScriptionGroup")) f->SetVisible(subscriptions);
  switch (value) {
    case ORGroupType::kItems:
      SetDisplayName(zvFormatString("Vöruhópar", {}, 3028171));
      Obj().AllowMultiSelection->SetDisplayLabel(zvFormatString("Leyfa vörur í mörgum hópum", {}, 3028172));
      break;
    case ORGroupType::kCourses:
      SetDisplayName(zvFormatString("Námskeiðsyfirhópar", {}, 3031252));
      Obj().AllowMultiSelection->SetDisplayLabel(zvFormatString("Leyfa námskeið í mörgum hópum", {}, 3031253));
      break;
    case ORGroupType::kSupporters: SetDisplayName("Categories for supporters"); break;
    case ORGroupType::kBeneficiaries: SetDisplayName("Categories for beneficiary"); break;
    // The same word, each type under a text number of its own (translations may differ).
    case ORGroupType::kProspects: SetDisplayName(zvFormatString("Hópar", {}, 3026290)); break;
    case ORGroupType::kCustomers: SetDisplayName(zvFormatString("Hópar", {}, 3028023)); break;
    case ORGroupType::kEmployees: SetDisplayName(zvFormatString("Hópar", {}, 3030186)); break;
    case ORGroupType::kMembers: SetDisplayName(zvFormatString("Hópar", {}, 3026291)); break;
    default: break;  // other types keep the file's own name
  }
}

void _TTableORGrouphead::DoAfterOpen() {
  TzvRecordTable::DoAfterOpen();
  SetGroupType(fGroupType);
}

void _TTableORGrouphead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // A new head starts active and gets the table's group type, which is part of its unique key; set
  // the type before inserting.
  Obj().IsActive->SetAsBoolean(true);
  Obj().GroupType->SetAsInteger(fGroupType);
}

void _TTableORGrouphead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, IDTABLEORGROUPHEAD, recordId, Database());
    // The subgroups go while the head still stands: deleting a link looks up the head's group type
    // and code for its stamp and its log entry. An error in any step rolls back the memo and the
    // lines as well.
    InternalDeleteLines();
    TzvRecordTable::InternalDelete();
  });
}

// Removes the head's subgroups, through the attached line table when it is open and otherwise
// through a bulk delete over the same index. It relies on the caller's transaction, because a
// refusal midway would otherwise leave some of the subgroups deleted.
void _TTableORGrouphead::InternalDeleteLines() {
  const int32_t headId = Obj().RecordId->AsInteger();
  if (fLineDetail != nullptr && fLineDetail->Active()) {
    TzvTableState state(*fLineDetail);
    state.Index(kORLineBySequence).Range({Variant(headId)}, {Variant(headId)});
    // There is no Next: a delete moves the table on to the following record, and the loop ends
    // when the range is empty. One subgroup that may not be deleted throws and so stops the delete
    // of the whole head.
    for (fLineDetail->First(); !fLineDetail->Eof();) {
      std::string why;
      if (!fLineDetail->CanDelete(why)) throw Exception(why);
      fLineDetail->Delete();
    }
  } else {
    TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableORGrouplineClass, kORLineBySequence,
                            {Variant(headId)});
  }
  // An attached link table takes the head's links by HeadId: its own index 0 leads with LineId, and
  // a head's RecordId may well be another subgroup's LineId.
  if (fLinkDetail != nullptr && fLinkDetail->Active()) {
    TzvTableState state(*fLinkDetail);
    state.Index(kORLinkByHeadMember).Range({Variant(headId)}, {Variant(headId)});
    for (fLinkDetail->First(); !fLinkDetail->Eof();) fLinkDetail->Delete();
  }
}

// ---- Subgroups ----------------------------------------------------------------------------------

_TTableORGroupline::_TTableORGroupline(TzvDatabase* d) : TzvRecordTable(d, kORGroupLineLayout) {
  // Sequence numbers are counted along this index, which leads with HeadId, so each head numbers
  // its own subgroups.
  SetSeqNumberIndexNumer(kORLineBySequence);
  AddLookupField("Group", zvFormatString("Yfirhópur", {}, 3022748), ftString, 21, nullptr, false, 0, 0);
  AddLookupField("GroupDescription", zvFormatString("Yfirhópalýsing", {}, 3028029), ftString, 61, nullptr,
                 false, 0, 0);
  AddLookupField("Count", zvFormatString("Fjöldi", {}, 3022749), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("ActiveCount", zvFormatString("Fjöldi virkra", {}, 3030337), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("InactiveCount", zvFormatString("Fjöldi óvirkra", {}, 3030338), ftInteger, 4, nullptr, false,
                 0, 0);
  AddLookupField("DeadCount", zvFormatString("Fjöldi látnir", {}, 3030339), ftInteger, 4, nullptr, false, 0, 0);
}

_TTableORGroupline::~_TTableORGroupline() { LinkMaster(nullptr); }

// Makes this table follow the head table, or stops it with null. The pointers are set on both
// sides, so either table can be destroyed first and clear the other's.
void _TTableORGroupline::LinkMaster(_TTableORGrouphead* head) {
  if (fMaster != nullptr) {
    fMaster->AfterScroll = nullptr;
    fMaster->fLineDetail = nullptr;
  }
  fMaster = head;
  if (head == nullptr) return;
  head->fLineDetail = this;
  // The handler already on the head is kept and called last, so a detail attached afterwards does
  // not silence an earlier one. It captures this, which is why the destructor has to detach before
  // the object is gone.
  head->AfterScroll = [this, kept = head->AfterScroll](TDataSet& ds) {
    if (Active() && fMaster != nullptr && fMaster->Active()) {
      const int32_t headId = fMaster->Obj().RecordId->AsInteger();
      SetIndexNumber(kORLineBySequence);
      SetRange({Variant(headId)}, {Variant(headId)});
      First();
    }
    if (kept) kept(ds);
  };
}

// The display name is set whether the table is open or not; what touches fields waits for an open
// table and is done from DoAfterOpen.
void _TTableORGroupline::SetGroupType(int32_t value) {
  fGroupType = value;
  switch (value) {
    case ORGroupType::kProspects: SetDisplayName(zvFormatString("Hópar mögul. viðsk.vina", {}, 3026292)); break;
    case ORGroupType::kCustomers: SetDisplayName(zvFormatString("Hópar skuldunauta", {}, 3028024)); break;
    case ORGroupType::kSupporters: SetDisplayName("Subcategories for supporters"); break;
    case ORGroupType::kEmployees: SetDisplayName(zvFormatString("Hópar launþega", {}, 3030187)); break;
    case ORGroupType::kBeneficiaries: SetDisplayName("Subcategories for beneficiary"); break;
    case ORGroupType::kMembers: SetDisplayName(zvFormatString("Hópar félaga", {}, 3026293)); break;
    case ORGroupType::kItems: SetDisplayName(zvFormatString("Vöruhópar", {}, 3028173)); break;
    case ORGroupType::kCourses: SetDisplayName(zvFormatString("Námskeiðshópar", {}, 3031254)); break;
    case ORGroupType::kGrants: SetDisplayName(zvFormatString("Styrkjahópar", {}, 3046006)); break;
    default: break;
  }
  if (!Active()) return;
  const bool items = value == ORGroupType::kItems;
  Obj().ManualMarkActiveUnactive->SetVisible(value == ORGroupType::kMembers);
  Obj().MembersAreGroup->SetVisible(items);
  // Items are not persons, so there is nothing active, blocked or dead to count; the breakdown is
  // switched off before the count columns are shown or hidden.
  if (items) {
    fShowCountBreakDown = false;
    Obj().MembersAreGroup->SetDisplayLabel(zvFormatString("Vöruflokkaskráning", {}, 3030524));
  }
  ApplyCountFieldStates();
}

void _TTableORGroupline::ApplyCountFieldStates() {
  for (const char* name : {"ActiveCount", "InactiveCount", "DeadCount"}) {
    if (TzvField* f = FieldByNameZv(name)) f->SetVisible(fShowCountBreakDown);
  }
}

void _TTableORGroupline::SetShowCountBreakDown(bool value) {
  if (fGroupType == ORGroupType::kItems) value = false;
  // Counts taken without the breakdown hold zeros in the three parts, for instance 5, 0, 0, 0.
  // Turning it on drops them so that they are counted again; turning it off keeps the map, since
  // the totals still hold.
  if (value && !fShowCountBreakDown) fCountMap.clear();
  fShowCountBreakDown = value;
  if (Active()) ApplyCountFieldStates();
}

void _TTableORGroupline::DoAfterOpen() {
  TzvRecordTable::DoAfterOpen();
  Obj().LineId->Viewid = IDTABLEORGROUPLINE;
  Obj().SubGroup->Viewid = IDTABLEORGROUPLINE;
  Obj().DefaultItemCode->Viewid = IDTABLEINITEMS;
  SetGroupType(fGroupType);
}

namespace {

// The subgroup's code as it stands now; none when it is gone.
std::optional<std::string> SubgroupNow(_TTableORGroupline& lines, int32_t lineId) {
  // Moves the given table to another index and record, so pass a helper table and not one whose
  // position matters to the user.
  lines.SetIndexNumber(kORLineById);
  if (!lines.Findkey({Variant(lineId)})) return std::nullopt;
  return _BOff_(lines.Obj().SubGroup->AsString());
}

}  // namespace

// Call this inside a transaction, as the subgroup's delete and the link's post do; both build the
// same name from the LineId and so wait for each other.
void HoldSubgroupUntilTransactionEnds(TzvDefaultDatabase& db, int32_t lineId) {
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  const TKeyValueHold subgroup(lines, "line " + std::to_string(lineId));
}

void _TTableORGroupline::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fMaster != nullptr && fMaster->Active() && !fMaster->IsEmpty())
    Obj().HeadId->SetAsInteger(fMaster->Obj().RecordId->AsInteger());
}

// A subgroup that a point calculation rule uses may not be deleted, and errorText then carries the
// reason. The head's walk over its lines asks this, and InternalDelete asks it again under its
// lock.
bool _TTableORGroupline::CanDelete(std::string& errorText) {
  if (ORGroupIsInUseForPointCalcRules(GetDefaultDatabase(*this), Obj().LineId->AsInteger(), errorText))
    return false;
  return TzvRecordTable::CanDelete(errorText);
}

void _TTableORGroupline::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  // Tells the next InternalPost that the rules apply to this record, so it repeats the check at
  // the write. A post without a Validate before it does not check for a taken code.
  fRulesValidated = true;
  ORGrouplineObject& o = Obj();
  std::string messages;
  if (const std::string refusal = TakenCodeRefusal(); !refusal.empty())
    ThrowOrAddValidateMessage(refusal, o.SubGroup, messages);
  ThrowValidateMessageIfNeeded(messages, o.SubGroup);
}

// Answers the refusal text, or an empty string when the code is free in its head or belongs to
// this same subgroup. Validate and InternalPost share it, so both apply one rule.
std::string _TTableORGroupline::TakenCodeRefusal() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORGrouplineObject& o = Obj();
  if (!ORGrouplineExists(db, o.HeadId->AsInteger(), o.SubGroup->AsString())) return "";
  // Another subgroup is another line, whatever its number: lines of two heads share numbers.
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  if (State() != dsInsert && lines.FieldByNameZv("LineId")->AsInteger() == o.LineId->AsInteger()) return "";
  return zvFormatString("\"%s\" \"%s\" er þegar til.", {o.SubGroup->DisplayLabel(), o.SubGroup->GetDisplayText()},
                        3022747);
}

// Deletes the links one by one through a link table of its own on the same database, so they
// belong to the caller's transaction and each runs the link's own stamping and logging.
void _TTableORGroupline::DeleteLink() {
  const int32_t lineId = Obj().LineId->AsInteger();
  _TTableORGrouplink links(Database());
  links.SetGroupType(fGroupType);
  links.Open();
  TzvTableState state(links);
  state.Index(kORLinkByLine).Range({Variant(lineId)}, {Variant(lineId)});
  // No Next here either, as each delete brings up the following link; adding one would skip every
  // second link.
  for (links.First(); !links.Eof();) links.Delete();
}

void _TTableORGroupline::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t lineId = Obj().LineId->AsInteger();
  RunInTransaction(Database(), [&] {
    // A link or point rule another user validated for this subgroup waits for the delete, then
    // finds it gone; a point rule another user added since the delete was asked for stops it.
    HoldSubgroupUntilTransactionEnds(db, lineId);
    if (std::string why; !CanDelete(why)) throw Exception(why);
    // The links go before the subgroup's own record, because each link's delete still reads the
    // subgroup's code and whether its members are groups.
    DeleteLink();
    DeleteGeMemo(db, IDTABLEORGROUPLINE, lineId, Database());
    TzvRecordTable::InternalDelete();
  });
}

void _TTableORGroupline::InternalPost() {
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*Obj().HeadId);
    // Compares the stored head with the one now in the record. The field number is checked against
    // the old values first, so a field outside them counts as unchanged.
    if (n >= 0 && n < static_cast<int>(old.size()) && old[static_cast<size_t>(n)].ToInt32() != Obj().HeadId->AsInteger()) {
      // The links carry their head: a subgroup with links stays under it (the other head's rule
      // of one registration, counts and point rules read the links by head).
      const int32_t lineId = Obj().LineId->AsInteger();
      _TTableORGrouplink links(Database());
      links.Open();
      links.SetIndexNumber(kORLinkByLine);
      links.SetRange({Variant(lineId)}, {Variant(lineId)});
      links.First();
      if (!links.Eof())
        DbError("%s", {zvFormatString("\"%s\" \"%s\" á tengingar og verður ekki flutt í annan yfirhóp.",
                                      {Obj().SubGroup->DisplayLabel(), Obj().SubGroup->GetDisplayText()}, 0)},
                dberr::FieldError, Obj().HeadId);
      // A subgroup moved from head 3 to head 5 takes the next number in head 5; its old number may
      // be in use there, and the two together must be unique.
      StampSeqNumberAtEnd();
    }
  }
  RunInTransaction(Database(), [&] {
    // The flag is read and cleared in one step, so one Validate counts for one post and a later
    // post does not inherit it.
    const bool validated = std::exchange(fRulesValidated, false);
    // The name is head and code, such as "7/GOLF". Two users adding the same code to one head wait
    // here for each other, and the second then finds the first one's subgroup in the check below.
    const TKeyValueHold code(*this, std::to_string(Obj().HeadId->AsInteger()) + "/" + Obj().SubGroup->AsString());
    if (const std::string refusal = validated ? TakenCodeRefusal() : std::string(); !refusal.empty())
      RefuseAtTheWrite(*this, refusal, Obj().SubGroup);
    TzvRecordTable::InternalPost();
  });
}

// Counts the links of a subgroup and, when the breakdown is on, sorts them by the state of their
// customer record. Without the breakdown the three parts stay zero.
_TTableORGroupline::TCountObj _TTableORGroupline::CountLinks(int32_t lineId) {
  TCountObj count;
  _TTableORGrouplink links(Database());
  // Type kNone set before the open keeps the register columns from being created; with the
  // calculated fields off and Member as the one active field, the walk reads little more than the
  // keys.
  links.SetGroupType(ORGroupType::kNone);
  links.DoNotCalcFields = true;
  links.Open();
  links.SetAllFields(false);
  links.Obj().Member->SetActive(true);
  TzvTableState state(links);
  state.Index(kORLinkByLine).Range({Variant(lineId)}, {Variant(lineId)});
  const bool breakDown = fShowCountBreakDown && fGroupType != ORGroupType::kItems;
  std::unique_ptr<TzvTable> members;
  if (breakDown) {
    members = std::make_unique<TzvTable>(Database());
    // A plain table on the customer layout is used instead of the customer class, so searching it
    // runs none of that class's own code.
    members->UseLayout(kARCustomerLayout);
    members->Open();
    members->SetIndexNumber(_TTableARCustomer::kByNumber);
  }
  for (links.First(); !links.Eof(); links.Next()) {
    ++count.Count;
    if (!breakDown) continue;
    const std::string member = CustomerKey(links.Obj().Member->AsString());
    // Each link falls in exactly one part: a missing record counts as inactive, and dead goes
    // before blocked. Ten links with six open, two blocked, one dead and one missing give 6
    // active, 3 inactive and 1 dead.
    if (!members->Findkey({Variant(member)}))
      ++count.InactiveCount;
    else if (members->FieldByNameZv("Dead")->AsBoolean())
      ++count.DeadCount;
    else if (members->FieldByNameZv("Blocked")->AsBoolean())
      ++count.InactiveCount;
    else
      ++count.ActiveCount;
  }
  return count;
}

void _TTableORGroupline::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (AnyActive(*this, {"Group", "GroupDescription"})) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // The lookup also places the shared head table on the group; the two texts below are read from
    // that record, so no other search of the table may come between.
    const bool found = ORGroupExists(db, Obj().HeadId->AsInteger());
    TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
    SetCalc(*this, "Group", Variant(LookupText(found, heads, "Group")));
    SetCalc(*this, "GroupDescription", Variant(LookupText(found, heads, "Description")));
  }
  if (AnyActive(*this, {"Count", "ActiveCount", "InactiveCount", "DeadCount"})) {
    const int32_t lineId = Obj().LineId->AsInteger();
    // A subgroup is counted the first time it is shown and then answered from the map. Links added
    // or deleted later do not change the number until the map is cleared.
    auto it = fCountMap.find(lineId);
    if (it == fCountMap.end()) it = fCountMap.emplace(lineId, CountLinks(lineId)).first;
    SetCalc(*this, "Count", Variant(it->second.Count));
    SetCalc(*this, "ActiveCount", Variant(it->second.ActiveCount));
    SetCalc(*this, "InactiveCount", Variant(it->second.InactiveCount));
    SetCalc(*this, "DeadCount", Variant(it->second.DeadCount));
  }
}

// ---- Links --------------------------------------------------------------------------------------

_TTableORGrouplink::_TTableORGrouplink(TzvDatabase* d)
    : TzvRecordTable(d, kORGroupLinkLayout),
      fCRMPerson(std::make_unique<TCRMPerson>(*this)),
      fItems(std::make_unique<TItemsLookupClass>(*this)),
      fItemsGroup(std::make_unique<TItemsGroupLookupClass>(*this)),
      fMemberWorkplace(std::make_unique<TMemberWorkplace>(*this)) {
  // Links are numbered within their subgroup, as this index leads with LineId.
  SetSeqNumberIndexNumer(kORLinkByLine);
  AddLookupField("HeadGroupType", "GroupType", ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("HeadGroup", zvFormatString("Yfirhópur", {}, 3022748), ftString, 21, nullptr, false, 0, 0);
  AddLookupField("HeadGroupDescription", zvFormatString("Yfirhópalýsing", {}, 3028029), ftString, 61, nullptr,
                 false, 0, 0);
  AddLookupField("HeadGroupIsActive", "Group/IsActive", ftBoolean, 1, nullptr, false, 0, 0);
  AddLookupField("HeadGroupAllowMultiSelection", "Group/AllowMultiSelection", ftBoolean, 1, nullptr, false, 0, 0);
  AddLookupField("HeadGroupIsSubScriptionGroup", "Group/IsSubScriptionGroup", ftBoolean, 1, nullptr, false, 0, 0);
  AddLookupField("SubGroup", "SubGroup", ftString, 21, nullptr, false, 0, 0);
  AddLookupField("SubGroupDescription", "SubGroup/Description", ftString, 61, nullptr, false, 0, 0);
  AddLookupField("SubGroupMembersAreGroup", "SubGroup/MembersAreGroup", ftBoolean, 1, nullptr, false, 0, 0);
}

// The head's scroll handler captures this table, so it has to be taken off before the table is
// gone.
_TTableORGrouplink::~_TTableORGrouplink() { LinkMaster(nullptr); }

void _TTableORGrouplink::LinkMaster(_TTableORGrouphead* head) {
  if (fMaster != nullptr) {
    fMaster->AfterScroll = nullptr;
    fMaster->fLinkDetail = nullptr;
  }
  fMaster = head;
  if (head == nullptr) return;
  head->fLinkDetail = this;
  head->AfterScroll = [this, kept = head->AfterScroll](TDataSet& ds) {
    if (Active() && fMaster != nullptr && fMaster->Active()) {
      const int32_t headId = fMaster->Obj().RecordId->AsInteger();
      // The index by head and member shows the links of all the head's subgroups together in
      // member order; the index by LineId could not be narrowed to a head.
      SetIndexNumber(kORLinkByHeadMember);
      SetRange({Variant(headId)}, {Variant(headId)});
      First();
    }
    if (kept) kept(ds);
  };
}

void _TTableORGrouplink::SetGroupType(int32_t value) {
  fGroupType = value;
  switch (value) {
    case ORGroupType::kProspects: SetDisplayName(zvFormatString("Mögul. viðsk.vinir í hóp", {}, 3026294)); break;
    case ORGroupType::kCustomers: SetDisplayName(zvFormatString("Skuldunautar", {}, 3028025)); break;
    case ORGroupType::kSupporters: SetDisplayName("Supporters in subcategorie"); break;
    case ORGroupType::kEmployees: SetDisplayName(zvFormatString("Launþegar", {}, 3030188)); break;
    case ORGroupType::kBeneficiaries: SetDisplayName("Beneficiary in subcategorie"); break;
    case ORGroupType::kMembers: SetDisplayName(zvFormatString("Félagar í hóp", {}, 3026295)); break;
    case ORGroupType::kItems: SetDisplayName(zvFormatString("Vörur í hóp", {}, 3028174)); break;
    default: break;
  }
  // The register that Member looks up can be set on an open table only, so DoAfterOpen comes back
  // here.
  if (Active()) Obj().Member->Viewid = MemberViewId(value);
}

// Chooses the register columns from the group type and remembers the choice in fColumns.
// DoCreateFields and DoOnLookupfields go by fColumns, so a type changed on an open table does not
// make them use columns that were never created. Any type but items and kNone, courses included,
// gets the person columns.
void _TTableORGrouplink::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  if (fGroupType == ORGroupType::kItems) {
    fColumns = TRegisterColumns::kItems;
    fItems->DoCreateCalcFields("");
    fItemsGroup->DoCreateCalcFields("");
  } else if (fGroupType != ORGroupType::kNone) {
    fColumns = TRegisterColumns::kPersons;
    fCRMPerson->DoCreateCalcFields("", "");
    fMemberWorkplace->DoCreateCalcFields();
  } else {
    fColumns = TRegisterColumns::kNone;
  }
}

namespace {
// Whether the links of the group type name records of the customer file (customers and members),
// which the member's delete takes with him.
bool NamesCustomerFile(int32_t groupType) {
  return groupType == ORGroupType::kCustomers || groupType == ORGroupType::kMembers;
}

// Shows or hides the register columns whose names end in the suffix.
void ShowColumns(TzvTable& table, std::string_view suffix, bool visible) {
  for (int i = 0; i < table.FieldCount(); ++i) {
    TField* f = table.Fields(i);
    const std::string& name = f->FieldName();
    // The name has to be longer than the suffix, so a field named just "__IG" would not match.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      f->SetVisible(visible);
  }
}
}  // namespace

void _TTableORGrouplink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  if (fColumns == TRegisterColumns::kItems) {
    fItems->DoCreateFields();
    fItemsGroup->DoCreateFields();
    // Item and item group columns are both created, since a subgroup may hold either; the group
    // columns stay hidden until SetUpForGroupInput swaps the two sets.
    ShowColumns(*this, "__IG", false);
  } else if (fColumns == TRegisterColumns::kPersons) {
    fCRMPerson->DoCreateFields();
    fMemberWorkplace->DoCreateFields();
  }
}

// Turns an item link table into one for entering item groups. Call it after each open, because
// DoAfterOpen runs SetGroupType, which puts back the item name and the item register on Member.
void _TTableORGrouplink::SetUpForGroupInput() {
  if (fGroupType != ORGroupType::kItems) return;
  SetDisplayName(zvFormatString("Vöruflokkar í hóp", {}, 3030525));
  if (!Active()) return;
  Obj().Member->SetDisplayLabel(zvFormatString("Vöruflokkur", {}, 3030526));
  Obj().Member->Viewid = IDTABLEINGROUPS;
  ShowColumns(*this, "__IG", true);
  ShowColumns(*this, "__IN", false);
}

void _TTableORGrouplink::DoAfterOpen() {
  TzvRecordTable::DoAfterOpen();
  SetGroupType(fGroupType);
}

void _TTableORGrouplink::AssignProperties(TzvTable& clone) {
  TzvRecordTable::AssignProperties(clone);
  // The clone needs the group type before it opens, or it would choose its register columns
  // without it. A clone of another class is left alone.
  if (auto* link = dynamic_cast<_TTableORGrouplink*>(&clone)) link->SetGroupType(fGroupType);
}

void _TTableORGrouplink::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  if (fMaster != nullptr && fMaster->Active() && !fMaster->IsEmpty())
    Obj().HeadId->SetAsInteger(fMaster->Obj().RecordId->AsInteger());
}

void _TTableORGrouplink::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORGroupLinkObject& o = Obj();
  fRulesValidated = true;
  std::string messages;
  auto fail = [&](const char* format, int textNumber) {
    std::vector<FormatArg> args{o.Member->DisplayLabel(), o.Member->GetDisplayText()};
    ThrowOrAddValidateMessage(zvFormatString(format, args, textNumber), o.Member, messages);
  };
  const std::string member = o.Member->AsString();
  const int32_t lineId = o.LineId->AsInteger();
  bool membersAreGroup = false;
  // In an item subgroup whose members are groups, Member holds the code of an item group, so the
  // existence check has to look in that register instead.
  if (fGroupType == ORGroupType::kItems)
    membersAreGroup = IsORSubGroupForMemberGroups(db, lineId);
  bool checked = false;
  // The call sets checked when the group type has a register to look in. Where it has none, a
  // record that was not found is no error and the link is accepted.
  const bool there = ORRecordExistsInRegister(db, fGroupType, member, membersAreGroup, checked);
  // Remembers which customer record was found, without blanks, for the lock that InternalPost
  // takes; an empty string means that there is none to hold.
  fCustomerHold.Validated(there && NamesCustomerFile(fGroupType) ? _BOff_(member) : std::string());
  if (!there && checked) fail("\"%s\" \"%s\" er ekki til.", 3022750);
  // A record missing from its register has already been reported, so the link rules are not asked
  // about it as well.
  if (messages.empty()) {
    if (const std::string refusal = AlreadyLinkedRefusal(); !refusal.empty())
      ThrowOrAddValidateMessage(refusal, o.Member, messages);
  }
  // The subgroup's code is kept as it was seen now. If the subgroup has gone by the time of the
  // post, the refusal can still name it.
  fSubGroupValidated = SubgroupNow(PrivateTable(fLines, Database()), lineId);
  ThrowValidateMessageIfNeeded(messages, o.Member);
}

// Holds the two link rules: a record stands once in a subgroup, and once in the whole head where
// the head does not allow several. Answers an empty string when the link may be made.
std::string _TTableORGrouplink::AlreadyLinkedRefusal() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORGroupLinkObject& o = Obj();
  const std::string member = o.Member->AsString();
  const int32_t headId = o.HeadId->AsInteger();
  const int32_t lineId = o.LineId->AsInteger();
  const std::vector<FormatArg> shown{o.Member->DisplayLabel(), o.Member->GetDisplayText()};
  if (ORGrouplinkExists(db, headId, lineId, member)) {
    // Another link is another record, whatever its number: links of two subgroups share numbers.
    TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
    // The shared table still stands on the link just found. An edited link that finds itself is no
    // duplicate; in an insert the link found is always another one.
    if (State() == dsInsert || links.FieldByNameZv("RecordId")->AsInteger() != o.RecordId->AsInteger())
      return zvFormatString("\"%s\" \"%s\" er þegar skráð/-ur.", shown, 3022751);
    return "";
  }
  // The record is known here not to be in this subgroup, so a hit is a link elsewhere in the head.
  // With head 7 allowing one registration, a member in its subgroup 70 is refused in 71.
  if (!ORGroupAllowMultiSelection(db, headId) && OrGroupMemberExistsInGroup(db, headId, member, lineId)) {
    std::vector<FormatArg> args = shown;
    args.push_back(ORGetGroup(db, headId));
    return zvFormatString("\"%s\" \"%s\" er þegar skráð/-ur í yfirhóp \"%s\" sem leyfir ekki margskráningar.",
                          args, 3026286);
  }
  return "";
}

// Stamps the record a link names, for customers and items only; the other types return at once.
// Whether the subgroup's members are groups decides between the record's own file and its group
// file.
void _TTableORGrouplink::StampLinkedRecord(int32_t groupType) {
  if (groupType != ORGroupType::kCustomers && groupType != ORGroupType::kItems) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool groups = IsORSubGroupForMemberGroups(db, Obj().LineId->AsInteger());
  const std::string key = Obj().Member->AsString();
  TzvTableClass target;
  if (groupType == ORGroupType::kCustomers)
    target = groups ? &k_TTableARGroupClass : &k_TTableARCustomerClass;
  else
    target = groups ? &k_TTableInGroupClass : &k_TTableINItemsClass;
  StampTableRecord(db, target, 1, {Variant(key)});
}

void _TTableORGrouplink::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Both flags are copied before the guard below is set up, since they hold for one delete only.
  // The guard clears them when the function is left, also by an exception, so the next delete
  // stamps and logs again.
  const bool going = LinkedRecordGoing;
  const bool log = !NOTLoggDelete && !going;
  TzvTableState once;
  once.OnExit([this] { NOTLoggDelete = LinkedRecordGoing = false; });
  const int32_t headId = Obj().HeadId->AsInteger();
  const int32_t lineId = Obj().LineId->AsInteger();
  const std::string member = Obj().Member->AsString();
  int32_t groupType = ORGroupType::kNone;
  // An attached head table already knows its type, which saves a search for each link when many
  // are deleted.
  if (fMaster != nullptr)
    groupType = fMaster->GroupType();
  else
    groupType = ORGetGroupType(db, headId);
  RunInTransaction(Database(), [&] {
    if (!going) StampLinkedRecord(groupType);
    if (log && ORMemberExists(db, member, false)) {
      // ORMemberExists has placed the shared customer table on the member, and the log entry needs
      // that record's id. The entry names the place as head and subgroup, for example
      // "GOLF/JUNIOR", and is written on this database so that it rolls back with the delete.
      const int32_t customerId = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("RecordId")->AsInteger();
      CreateGeActionLogg(db, _cbGeActionLoggLinkTypePerson, customerId, 0, _cbGeActionLoggActionTypeGroupLink, _cbGeActionLoggActionSubTypeDeleted,
                         ORGetGroup(db, headId) + "/" + ORGetSubGroup(db, lineId), Database(), "");
    }
    TzvRecordTable::InternalDelete();
  });
}

// A link stores its head beside its subgroup, and searches by head trust that the two agree. The
// post checks this whether or not Validate ran. A subgroup that is not found passes here, as this
// check compares heads only.
void _TTableORGrouplink::RefuseSubGroupOfAnotherHead() {
  const ORGroupLinkObject& o = Obj();
  const int32_t headId = o.HeadId->AsInteger();
  _TTableORGroupline& lines = PrivateTable(fLines, Database());
  lines.SetIndexNumber(kORLineById);
  if (!lines.Findkey({Variant(o.LineId->AsInteger())}) || lines.Obj().HeadId->AsInteger() == headId) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  throw Exception(zvFormatString("Undirhópur \"%s\" tilheyrir ekki yfirhóp \"%s\".",
                                 {_BOff_(lines.Obj().SubGroup->AsString()), _BOff_(ORGetGroup(db, headId))}, 0));
}

void _TTableORGrouplink::InternalPost() {
  ORGroupLinkObject& o = Obj();
  // Links keep the record's key without its blanks, however it was given (a register may keep it
  // justified): the record's delete and the link lookups find its links by that form.
  if (const std::string key = _BOff_(o.Member->AsString()); key != o.Member->AsString()) o.Member->SetAsString(key);
  // Says whether the post makes a new connection: an insert, or an edit that changes the member or
  // the head. An edit that leaves both as stored takes no locks and does not repeat the link
  // rules.
  bool linking = State() == dsInsert;
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    // Answers a pointer into old, valid only inside this block, or null when the field has no old
    // value. Member has already lost its blanks above, so " 42" typed over a stored "42" is not
    // taken for a change.
    auto stored = [&](TzvField* f) -> const Variant* {
      const int n = FieldNumber(*f);
      return n >= 0 && n < static_cast<int>(old.size()) ? &old[static_cast<size_t>(n)] : nullptr;
    };
    const Variant* line = stored(o.LineId);
    // A link edited into another subgroup takes that subgroup's next number.
    if (line != nullptr && line->ToInt32() != o.LineId->AsInteger()) StampSeqNumberAtEnd();
    const Variant* member = stored(o.Member);
    const Variant* head = stored(o.HeadId);
    linking = (member != nullptr && member->ToString() != o.Member->AsString()) ||
              (head != nullptr && head->ToInt32() != o.HeadId->AsInteger());
  }
  // Validate's results are taken and cleared before the transaction starts, so a post that fails
  // leaves nothing behind for the next one.
  const bool validated = std::exchange(fRulesValidated, false);
  const std::optional<std::string> subGroupValidated = std::exchange(fSubGroupValidated, std::nullopt);
  RunInTransaction(Database(), [&] {
    if (linking) {
      _TTableORGroupline& lines = PrivateTable(fLines, Database());
      // The subgroup is locked before it is read again, so a delete that finished while this post
      // waited is seen. Keep the order of subgroup first and member second: posts that took them
      // in opposite orders could end up waiting for each other.
      HoldSubgroupUntilTransactionEnds(GetDefaultDatabase(*this), o.LineId->AsInteger());
      // Another user deleted the subgroup (and its links) since the validation found it.
      if (validated && subGroupValidated && !SubgroupNow(lines, o.LineId->AsInteger()))
        RefuseAtTheWrite(*this,
                         zvFormatString("\"%s\" \"%s\" er ekki til.", {FieldByNameZv("SubGroup")->DisplayLabel(), *subGroupValidated},
                                        3022750),
                         o.LineId);
    }
    RefuseSubGroupOfAnotherHead();
    // Declared outside the block below so that the lock is still held when the record is written
    // at the end.
    std::optional<TKeyValueHold> record;
    if (linking) {
      TzvDefaultDatabase& db = GetDefaultDatabase(*this);
      int32_t groupType = ORGetGroupType(db, o.HeadId->AsInteger());
      // When the head gives no group type, the table's own type decides which kind of lock is
      // taken.
      if (groupType == ORGroupType::kNone) groupType = fGroupType;
      // The rules of one link are about the record in the head group: the member's lock holds
      // them for a member or customer, the record's number in the head group for the others.
      if (!NamesCustomerFile(groupType))
        record.emplace(*this, std::to_string(o.HeadId->AsInteger()) + "/" + o.Member->AsString());
      else
        HoldMemberUntilTransactionEnds(
            fCustomerHold, db, _BOff_(o.Member->AsString()),
            zvFormatString("\"%s\" \"%s\" er ekki til.", {o.Member->DisplayLabel(), o.Member->GetDisplayText()}, 3022750));
      // Repeats the link rules now that the lock is held. Two users may both pass Validate for
      // member 1001 in head 7; the second waits at the lock, then finds the first one's link and
      // is refused here. Without a Validate before the post this check is skipped.
      if (const std::string refusal = validated ? AlreadyLinkedRefusal() : std::string(); !refusal.empty())
        RefuseAtTheWrite(*this, refusal, o.Member);
    }
    TzvRecordTable::InternalPost();
  });
}

void _TTableORGrouplink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDatabase* database = Database();
  if (AnyActive(*this, {"HeadGroupType", "HeadGroup", "HeadGroupDescription", "HeadGroupIsActive",
                        "HeadGroupAllowMultiSelection", "HeadGroupIsSubScriptionGroup"})) {
    _TTableORGrouphead& heads = PrivateTable(fHeads, database);
    const int32_t headId = Obj().HeadId->AsInteger();
    heads.SetIndexNumber(kORHeadById);
    // The helper table is searched only when it is empty or stands on another head, so a run of
    // links in one head costs one search. When the head is not found, none of its columns are set.
    if (heads.IsEmpty() || heads.Obj().RecordId->AsInteger() != headId ? heads.Findkey({Variant(headId)}) : true) {
      ORGroupheadObject& h = heads.Obj();
      SetCalc(*this, "HeadGroupType", Variant(h.GroupType->AsInteger()));
      SetCalc(*this, "HeadGroup", Variant(h.Group->AsString()));
      SetCalc(*this, "HeadGroupDescription", Variant(h.Description->AsString()));
      SetCalc(*this, "HeadGroupIsActive", Variant(h.IsActive->AsBoolean()));
      SetCalc(*this, "HeadGroupAllowMultiSelection", Variant(h.AllowMultiSelection->AsBoolean()));
      SetCalc(*this, "HeadGroupIsSubScriptionGroup", Variant(h.IsSubScriptionGroup->AsBoolean()));
    }
  }
  if (AnyActive(*this, {"SubGroup", "SubGroupDescription", "SubGroupMembersAreGroup"})) {
    _TTableORGroupline& lines = PrivateTable(fLines, database);
    const int32_t lineId = Obj().LineId->AsInteger();
    lines.SetIndexNumber(kORLineById);
    // The same saving for the subgroup: links listed in subgroup order search once per subgroup.
    if (lines.IsEmpty() || lines.Obj().LineId->AsInteger() != lineId ? lines.Findkey({Variant(lineId)}) : true) {
      ORGrouplineObject& l = lines.Obj();
      SetCalc(*this, "SubGroup", Variant(l.SubGroup->AsString()));
      SetCalc(*this, "SubGroupDescription", Variant(l.Description->AsString()));
      SetCalc(*this, "SubGroupMembersAreGroup", Variant(l.MembersAreGroup->AsBoolean()));
    }
  }
  const std::string member = Obj().Member->AsString();
  // From here the columns come from the record that Member names, by the set chosen when the
  // fields were created; with kNone nothing is looked up.
  if (fColumns == TRegisterColumns::kPersons) {
    fCRMPerson->DoOnLookupfields(fGroupType, member, "");
    fMemberWorkplace->DoOnLookupfields(member, "", "");
  } else if (fColumns == TRegisterColumns::kItems && (fItems->Active() || fItemsGroup->Active())) {
    _TTableORGroupline& lines = PrivateTable(fLines, database);
    const int32_t lineId = Obj().LineId->AsInteger();
    lines.SetIndexNumber(kORLineById);
    const bool found = !lines.IsEmpty() && lines.Obj().LineId->AsInteger() == lineId ? true
                                                                                      : lines.Findkey({Variant(lineId)});
    // The subgroup decides whether Member is an item or an item group. If the subgroup is missing,
    // the key is looked up as an item.
    const bool groups = found && lines.Obj().MembersAreGroup->AsBoolean();
    if (groups)
      fItemsGroup->DoOnLookupfields(member);
    else
      fItems->DoOnLookupfields(member, groups);
  }
}

}  // namespace zv

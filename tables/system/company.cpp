/*
 * Keeps the rules, guarded writes and calculated names of company groups, their lines and user
 * links, and of member companies. For lines, links and member companies, Validate gathers the
 * broken rules, raises them if there are any, and only then notes that the rules were asked.
 * InternalPost takes that note: with it, the row is written under a lock named after its key and
 * the taken rule is asked again there; without it, the base write runs directly. Both steps call
 * one helper per table for the taken rule. DoOnLookupfields fills the names shown beside the
 * stored ids.
 */
#include "tables/system/company.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

// The third member is the maker function; it is null here, so this class info serves as the parent
// named in the next line, not as a source of tables.
const TzvTableClassInfo k_TBaseTableCompanyClass{"_TBaseTableCompany", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableCompany, k_TBaseTableCompanyClass);

namespace {

// True for an empty text and for one of spaces only: "" and "   " are blank, " 01" is not. A tab
// counts as content.
bool CompanyIsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A value of a key segment in the Icelandic collating sequence as a lock names it: the sequence
// takes no note of case, so neither may the lock.
std::string AsCollated(const std::string& text) { return ISLUppercaseString(_BOff_(text)); }

}  // namespace

ZV_TABLE_CLASS(_TTableCompanyGroupHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCompanyGroupLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCompanyGroupLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCompanyGroupCode, kTzvTableClass);
ZV_TABLE_CLASS(_TTableMembershipCompany, kTzvTableClass);

_TTableCompanyGroupHead::_TTableCompanyGroupHead(TzvDatabase* database) : TzvRecordTable(database, kCompanyGroupHeadLayout) {}

_TTableCompanyGroupLine::_TTableCompanyGroupLine(TzvDatabase* database) : TzvRecordTable(database, kCompanyGroupLineLayout) {
  // The field is not stored: DoOnLookupfields below finds it by this same text "Name", so the two
  // must change together.
  AddLookupField("Name", zvFormatString("Nafn fyrirtækis", {}, 3043271), ftString, 200, nullptr,
                 false, 0, 0);
  // A new line gets the next sequence number within its group.
  SetSeqNumberIndexNumer(0);
}

_TTableCompanyGroupLink::_TTableCompanyGroupLink(TzvDatabase* database) : TzvRecordTable(database, kCompanyGroupLinkLayout) {
  AddLookupField("Description", zvFormatString("Lýsing", {}, 3038240), ftString, 50, nullptr, false,
                 0, 0);
  AddLookupField("Name", zvFormatString("Nafn", {}, 3043249), ftString, 50, nullptr, false, 0, 0);
}

_TTableCompanyGroupCode::_TTableCompanyGroupCode(TzvDatabase* database) : TzvRecordTable(database, kCompanyGroupCodeLayout) {}

_TTableMembershipCompany::_TTableMembershipCompany(TzvDatabase* database)
    : TzvRecordTable(database, kMembershipCompanyLayout) {
  AddLookupField("CompanyName", zvFormatString("Nafn fyrirtækis", {}, 3022122), ftString, 31, nullptr,
                 false, 0, 0);
}

// The rules below look other rows up through the facade's shared objects, so a stored row posted
// again is found as well. The field reported is that of the last broken rule.

void _TTableCompanyGroupHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  CompanyGroupHeadObject& o = Obj();
  std::string messages;
  TField* field = nullptr;
  if (o.CompanyGroupId->AsString().empty()) {
    field = o.CompanyGroupId;
    ThrowOrAddValidateMessage(zvFormatString("Auðkenni má ekki vanta.", {}, 3017645), field, messages);
  }
  const std::string main = o.MainCompanyId->AsString();
  // An empty main company is allowed, so only a filled one is looked up.
  if (!main.empty() && !CompanyExists(db, main, false)) {
    field = o.MainCompanyId;
    ThrowOrAddValidateMessage(zvFormatString("Fyrirtækið %s er ekki til.", {main}, 3043248), field,
                              messages);
  }
  ThrowValidateMessageIfNeeded(messages, field);
}

void _TTableCompanyGroupLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  CompanyGroupLineObject& o = Obj();
  std::string messages;
  const std::string item = o.ItemId->AsString();
  // An empty company meets only this rule. One of spaces only is blank but not empty, so the
  // lookup below is asked as well.
  if (CompanyIsBlank(item))
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn Fyrirtæki.", {}, 3043272), o.ItemId,
                              messages);
  if (!item.empty() && !CompanyExists(db, item, false))
    ThrowOrAddValidateMessage(zvFormatString("Fyrirtækið %s er ekki til.", {item}, 3043273), o.ItemId,
                              messages);
  if (const std::string taken = TakenRefusal(); !taken.empty())
    ThrowOrAddValidateMessage(taken, o.ItemId, messages);
  // Must stand before NoteRulesAsked: a row that breaks a rule leaves here by the exception, so
  // the note is made only for a row that passed.
  ThrowValidateMessageIfNeeded(messages, o.ItemId);
  NoteRulesAsked();
}

std::string _TTableCompanyGroupLine::TakenRefusal() {
  CompanyGroupLineObject& o = Obj();
  const std::string item = o.ItemId->AsString();
  // An empty company is not called taken; Validate has its own message for it, and the lookup is
  // spared.
  if (item.empty() ||
      !CompanyGroupLineExists(GetDefaultDatabase(*this), o.HeadId->AsInteger(), o.ItemType->AsInteger(), item))
    return {};
  return zvFormatString("Fyrirtækið %s er nú þegar til.", {item}, 3043274);
}

// Of two users adding one company to one group at once, the later one meets the rule's words.
void _TTableCompanyGroupLine::InternalPost() {
  // Without a note from Validate the base class writes the row alone, with no lock and no second
  // asking.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  CompanyGroupLineObject& o = Obj();
  // The lock is named by the three parts of index 1: HeadId 12, ItemType 0 and company "ab" give
  // "12/0/AB", the same as for "AB". The slashes keep 1 and 23 apart from 12 and 3. The first
  // function asks the taken rule again, the second does the actual write.
  WriteOnceUnderCodeLock(*this,
                         std::to_string(o.HeadId->AsInteger()) + "/" + std::to_string(o.ItemType->AsInteger()) + "/" +
                             AsCollated(o.ItemId->AsString()),
                         [this] { return TakenRefusal(); }, o.ItemId, [this] { TzvRecordTable::InternalPost(); });
}

void _TTableCompanyGroupLink::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  CompanyGroupLinkObject& o = Obj();
  std::string messages;
  const std::string item = o.ItemId->AsString();
  if (CompanyIsBlank(item))
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn notanda.", {}, 3006664), o.ItemId,
                              messages);
  if (!item.empty() && !UserExists(db, item, false))
    ThrowOrAddValidateMessage(zvFormatString("Notandi %s er ekki til.", {item}, 3043251), o.ItemId,
                              messages);
  if (const std::string taken = TakenRefusal(); !taken.empty())
    ThrowOrAddValidateMessage(taken, o.ItemId, messages);
  ThrowValidateMessageIfNeeded(messages, o.ItemId);
  NoteRulesAsked();
}

std::string _TTableCompanyGroupLink::TakenRefusal() {
  CompanyGroupLinkObject& o = Obj();
  const std::string item = o.ItemId->AsString();
  // The group is named by its text id here, where a line names it by the head's record id.
  if (item.empty() || !CompanyGroupLinkExists(GetDefaultDatabase(*this), o.CompanyGroupId->AsString(), item)) return {};
  return zvFormatString("Notandi %s er nú þegar til.", {item}, 3043252);
}

// Of two users adding one user to one group at once, the later one meets the rule's words.
void _TTableCompanyGroupLink::InternalPost() {
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  CompanyGroupLinkObject& o = Obj();
  // Both parts are texts of the collating sequence, so both are folded: group "vest" and user
  // "anna" give "VEST/ANNA". Folding only one would let two spellings of one key take different
  // locks.
  WriteOnceUnderCodeLock(*this, AsCollated(o.CompanyGroupId->AsString()) + "/" + AsCollated(o.ItemId->AsString()),
                         [this] { return TakenRefusal(); }, o.ItemId, [this] { TzvRecordTable::InternalPost(); });
}

void _TTableMembershipCompany::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  MembershipCompanyObject& o = Obj();
  std::string messages;
  TField* field = nullptr;
  // Each message names the field by its label and its value, then the rule.
  auto fail = [&](TzvField* f, const char* format, int textNumber) {
    field = f;
    ThrowOrAddValidateMessage(zvFormatString(format, {f->DisplayLabel(), f->GetDisplayText()}, textNumber),
                              f, messages);
  };
  const std::string number = o.Number->AsString();
  if (number.empty()) fail(o.Number, "\"%s\" \"%s\" þarf að fylla út.", 3022123);
  // Asked of a new row only, as a stored row posted again would find itself under its own number.
  if (!number.empty() && State() == dsInsert && MembershipCompanyExists(db, number, false))
    fail(o.Number, "\"%s\" \"%s\" er þegar til.", 3022124);
  const std::string main = o.MainCompanyId->AsString();
  if (!main.empty() && !CompanyExists(db, main, false))
    fail(o.MainCompanyId, "\"%s\" \"%s\" er ekki til.", 3022125);
  // The helper's text serves only as a yes or no here; fail builds the words again and records the
  // field, so format and text number must stay alike in both places.
  if (!TakenLaborUnionRefusal().empty())
    fail(o.LaborUnionNumber, "\"%s\" \"%s\" er þegar til á öðru aðildarfélagi.", 3022126);
  ThrowValidateMessageIfNeeded(messages, field);
  NoteRulesAsked();
}

std::string _TTableMembershipCompany::TakenLaborUnionRefusal() {
  MembershipCompanyObject& o = Obj();
  const int32_t holder = MembershipLaborUnionNumberExists(GetDefaultDatabase(*this), o.LaborUnionNumber->AsString());
  // The holder is a record id, or 0 when no row has the number. Row 7 saved again with its own
  // number gets holder 7 and passes; holder 9 is another row and is refused.
  if (holder == 0 || holder == o.RecordId->AsInteger()) return {};
  TzvField* f = o.LaborUnionNumber;
  return zvFormatString("\"%s\" \"%s\" er þegar til á öðru aðildarfélagi.", {f->DisplayLabel(), f->GetDisplayText()},
                        3022126);
}

// Of two users giving one labour union number to two member companies at once, the later one meets
// the rule's words. The number itself is a unique key; a blank labour union number is shared freely.
void _TTableMembershipCompany::InternalPost() {
  const std::string labourUnion = Obj().LaborUnionNumber->AsString();
  // The note is asked for before the blank test, so it is taken for a blank number too; such a row
  // then needs no lock.
  if (!TakeRulesAsked() || CompanyIsBlank(labourUnion)) return TzvRecordTable::InternalPost();
  // The lock carries the number but not the row's id, so two different rows given one number meet
  // at it: "a12" and "A12" both give "labour union A12".
  WriteOnceUnderCodeLock(*this, "labour union " + AsCollated(labourUnion), [this] { return TakenLaborUnionRefusal(); },
                         Obj().LaborUnionNumber, [this] { TzvRecordTable::InternalPost(); });
}

// Calculated fields are filled only while they are in use.
void _TTableCompanyGroupLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* name = FieldByNameZv("Name");
  // The null test must come first, since Active is called through the pointer; an inactive field
  // costs no company lookup.
  if (name != nullptr && name->Active())
    name->SetAsString(CompanyName(GetDefaultDatabase(*this), Obj().ItemId->AsString()));
}

void _TTableCompanyGroupLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* description = FieldByNameZv("Description");
  if (description != nullptr && description->Active())
    description->SetAsString(CompanyGroupHeadDescription(db, Obj().CompanyGroupId->AsString()));
  TzvField* name = FieldByNameZv("Name");
  if (name != nullptr && name->Active()) {
    std::string user = UserName(db, Obj().ItemId->AsString());
    // An empty answer gives the not-found text, so a link whose user is gone still shows something
    // in the list.
    name->SetAsString(user.empty() ? zvFormatString("Notandi finnst ekki!", {}, 3043275) : user);
  }
}

void _TTableMembershipCompany::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* name = FieldByNameZv("CompanyName");
  if (name != nullptr && name->Active())
    name->SetAsString(CompanyName(GetDefaultDatabase(*this), Obj().MainCompanyId->AsString()));
}

// The register's own table adds no rules or calculated fields here; _TTableCompany takes this
// constructor over unchanged.
_TBaseTableCompany::_TBaseTableCompany(TzvDatabase* database) : TzvRecordTable(database, kCompanyLayout) {}

}  // namespace zv

/*
 * Keeps the CRM's attributes and their possible values in two tables, a value belonging to its
 * attribute by HeadId. A value table tied to a head follows it through the head's scroll event;
 * untied, it finds the head through a table of its own. The head's input type decides which of
 * four columns holds the value, and display, validation and the duplicate test go through that
 * choice. InternalPost repeats the duplicate test for a validated value inside the transaction.
 * Deletes run from the bottom up: links and values go before the row they belong to.
 */
#include "tables/ar/cr_attributes.h"

#include <optional>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/crm_lookups.h"
#include "tables/ar/ar_rules.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/range_walk.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCRAttributesHeadFields[] = {ZV_CRATTRIBUTEHEAD_FIELDS(ZV_FIELD_DECL)};
// The kBy constants of the classes are places in these key lists, so inserting a key in the middle
// shifts them. Attribute admits no duplicates, and TakenValueRefusal leans on that when it names
// the attribute by its text.
constexpr TzvKeyDecl kCRAttributesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Attribute")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"IsActive"}},
};
constexpr TzvFieldDecl kCRAttributesLineFields[] = {ZV_CRATTRIBUTELINE_FIELDS(ZV_FIELD_DECL)};
// The value keys stand in the order of the input types, so a type's index is the type plus 2: a
// date, type 3, has index 5. The LineId key itself admits duplicates; the numbering in
// InternalPost is what keeps the ids apart.
constexpr TzvKeyDecl kCRAttributesLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"LineId"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("ValueString")}},
    {kdDuplicates | kdModifiable, {"HeadId", "ValueLongInt"}},
    {kdDuplicates | kdModifiable, {"HeadId", "ValueDouble"}},
    {kdDuplicates | kdModifiable, {"HeadId", "ValueDate"}},
    {kdDuplicates | kdModifiable, {"HeadId", "LineId"}},
};

}  // namespace

constinit const TzvTableLayout kCRAttributeHeadLayout{
    .PhysicalName = "CRATTRHE", .TableId = IDTABLECRMATTRIBUTEHEAD, .DisplayName = "Eiginleikar",
    .Fields = kCRAttributesHeadFields, .RecordLength = 293, .Keys = kCRAttributesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRAttributeHeadClass};
constinit const TzvTableLayout kCRAttributeLineLayout{
    .PhysicalName = "CRATTRLI", .TableId = IDTABLECRMATTRIBUTELINE, .DisplayName = "Gildi eiginleika",
    .Fields = kCRAttributesLineFields, .RecordLength = 324, .Keys = kCRAttributesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRAttributeLineClass};

ZV_TABLE_CLASS(_TTableCRAttributeHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCRAttributeLine, kTzvTableClass);

TzvField* CRAttributeValueField(TzvTable& line, int32_t inputType) {
  static constexpr const char* kColumns[] = {"ValueString", "ValueLongInt", "ValueDouble", "ValueDate"};
  // Also catches the -1 that InputType gives for a missing head, so callers need only test for
  // null.
  if (inputType < 0 || inputType > 3) return nullptr;
  return line.FieldByNameZv(kColumns[inputType]);
}

std::string CRAttributeValueText(TzvTable& line, int32_t inputType) {
  TzvField* f = CRAttributeValueField(line, inputType);
  return f != nullptr ? f->AsString() : std::string();
}

// ---- the head

_TTableCRAttributeHead::_TTableCRAttributeHead(TzvDatabase* d) : TzvRecordTable(d, kCRAttributeHeadLayout) {}

_TTableCRAttributeHead::~_TTableCRAttributeHead() {
  // The details outlive this head and hold a pointer to it. Untying them here clears that pointer,
  // and LinkMaster calls back to clear fLineDetail.
  if (fLineDetail) fLineDetail->LinkMaster(nullptr);
  if (fLinkDetail) fLinkDetail->LinkMaster(nullptr);
}

void _TTableCRAttributeHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  fObj->IsActive->SetAsBoolean(true);
}

void _TTableCRAttributeHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = fObj->RecordId->AsInteger();
  // Tables of its own stand in for details that are not linked: values and links never outlive
  // the attribute, whatever screen the delete comes from.
  std::unique_ptr<_TTableCRAttributeLine> ownLines;
  std::unique_ptr<_TTableCRAttributeLink> ownLinks;
  _TTableCRAttributeLine* lines = fLineDetail;
  _TTableCRAttributeLink* links = fLinkDetail;
  if (!lines) {
    ownLines = std::make_unique<_TTableCRAttributeLine>(Database());
    ownLines->Open();
    lines = ownLines.get();
  }
  if (!links) {
    ownLinks = std::make_unique<_TTableCRAttributeLink>(Database());
    ownLinks->Open();
    links = ownLinks.get();
  }
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, IDTABLECRMATTRIBUTEHEAD, recordId, Database());
    // A linked detail may stand on another index or range, so both are set afresh before the walk.
    lines->SetIndexNumber(_TTableCRAttributeLine::kByHeadIdSequenceNumber);
    lines->SetRange({Variant(recordId)}, {Variant(recordId)});
    DeleteRange(*lines, [] {});
    // Index 1 begins with HeadId, so a range of that one value covers the links of every party:
    // attribute 7 takes 7 to 7, whatever the CRMNumber.
    links->SetIndexNumber(_TTableCRAttributeLink::kByHeadIdCRMNumberCRMLinkType);
    links->SetRange({Variant(recordId)}, {Variant(recordId)});
    DeleteRange(*links, [] {});
    TzvRecordTable::InternalDelete();
  });
}

// ---- the possible values

_TTableCRAttributeLine::_TTableCRAttributeLine(TzvDatabase* d) : TzvRecordTable(d, kCRAttributeLineLayout) {
  // Index 0 is kByHeadIdSequenceNumber, so the rows are numbered within their head.
  SetSeqNumberIndexNumer(0);
}

// The head's scroll event captures this table, so it must be given back before the table goes.
_TTableCRAttributeLine::~_TTableCRAttributeLine() { LinkMaster(nullptr); }

// An old tie is undone first, which returns that head's earlier scroll handler. The new head's
// handler is saved before it is replaced, as AfterMasterScroll passes the event on to it. Tying
// sets no range by itself; that comes with the head's next scroll.
void _TTableCRAttributeLine::LinkMaster(_TTableCRAttributeHead* master) {
  if (master == fMaster) return;
  if (fMaster) {
    fMaster->LinkAttributeLineDetail(nullptr);
    fMaster->InternalAfterScroll = fMasterAfterScroll;
    fMaster = nullptr;
    fMasterAfterScroll = nullptr;
  }
  if (master == nullptr) return;
  fMaster = master;
  master->LinkAttributeLineDetail(this);
  fMasterAfterScroll = master->InternalAfterScroll;
  master->InternalAfterScroll = [this](TzvTable& t) { AfterMasterScroll(t); };
}

// Each scroll puts the table back on the sequence index, whatever order it was showing. The saved
// handler runs last, so another detail tied to the same head earlier still follows it.
void _TTableCRAttributeLine::AfterMasterScroll(TzvTable& master) {
  const int32_t id = master.FieldByNameZv("RecordId")->AsInteger();
  SetIndexNumber(kByHeadIdSequenceNumber);
  SetRange({Variant(id)}, {Variant(id)});
  First();
  if (fMasterAfterScroll) fMasterAfterScroll(master);
}

_TTableCRAttributeHead& _TTableCRAttributeLine::GetMasterTable() {
  if (fMaster) return *fMaster;
  if (!fOwnHead) {
    fOwnHead = std::make_unique<_TTableCRAttributeHead>(Database());
    fOwnHead->Open();
  }
  const int32_t headId = fObj->HeadId->AsInteger();
  // Searches only when the row's HeadId differs from the head at hand, so a walk through one
  // attribute's values finds the head once. The result of Findkey is not tested here; InputType
  // compares the ids instead.
  if (fOwnHead->Obj().RecordId->AsInteger() != headId || fOwnHead->Eof()) {
    fOwnHead->SetIndexNumber(_TTableCRAttributeHead::kByRecordId);
    fOwnHead->Findkey({Variant(headId)});
  }
  return *fOwnHead;
}

int32_t _TTableCRAttributeLine::InputType() {
  _TTableCRAttributeHead& head = GetMasterTable();
  // A tied head may stand on another record than this row's, and an own head may not have been
  // found. With HeadId 7 and the head on 9 the answer is -1, not the type of 9.
  if (head.Obj().RecordId->AsInteger() != fObj->HeadId->AsInteger()) return -1;
  return head.Obj().AttributeTypeInput->AsInteger();
}

_TTableCRAttributeLink& _TTableCRAttributeLine::OwnLinks() {
  if (!fOwnLinks) {
    fOwnLinks = std::make_unique<_TTableCRAttributeLink>(Database());
    fOwnLinks->Open();
  }
  return *fOwnLinks;
}

void _TTableCRAttributeLine::DeleteCRAttributeLink() {
  _TTableCRAttributeLink& links = OwnLinks();
  const int32_t lineId = fObj->LineId->AsInteger();
  // Index 5 begins with LineId, so one value's range takes its links in all registers.
  links.SetIndexNumber(_TTableCRAttributeLink::kByLineIdCRMLinkTypeCRMNumber);
  links.SetRange({Variant(lineId)}, {Variant(lineId)});
  DeleteRange(links, [] {});
}

void _TTableCRAttributeLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The lengths 21 and 61 are those of the head's Attribute and of ValueString, the longest texts
  // shown here from a stored string.
  AddLookupField("Attribute", zvFormatString("Eiginleiki", {}, 3022114), ftString, 21, nullptr, false, 0, 0);
  AddLookupField("Value", zvFormatString("Gildi", {}, 3022115), ftString, 61, nullptr, false, 0, 0);
}

void _TTableCRAttributeLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* attribute = FieldByNameZv("Attribute");
  TzvField* value = FieldByNameZv("Value");
  // Leaves before the head is searched for when neither column is in use.
  if (!attribute->Active() && !value->Active()) return;
  const int32_t type = InputType();
  // Only a missing head stops here. A type of 5 would still show the attribute's name, with an
  // empty value.
  if (type < 0) return;
  if (attribute->Active()) attribute->SetAsString(GetMasterTable().Obj().Attribute->AsString());
  if (value->Active()) value->SetAsString(CRAttributeValueText(*this, type));
}

void _TTableCRAttributeLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Without an open, tied head the HeadId is left for the caller to fill.
  if (fMaster && fMaster->Active()) fObj->HeadId->SetAsInteger(fMaster->Obj().RecordId->AsInteger());
}

void _TTableCRAttributeLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  const int32_t type = InputType();
  TzvField* column = CRAttributeValueField(*this, type);
  // With no head or an unknown type there is no column to compare, and the post is not told to ask
  // again.
  if (column == nullptr) return;
  TzvRuleList rules(*this);
  if (const std::string taken = TakenValueRefusal(); !taken.empty()) rules.Fail(column, taken);
  rules.End();
  NoteRulesAsked();
}

// The lookup answers with the sequence number of the row holding the value, 0 for none. Row 3
// saved with its value unchanged finds 3, itself, and passes; finding 1 refuses it. A column that
// is not null means InputType matched the head, so GetMasterTable stands on the right attribute.
std::string _TTableCRAttributeLine::TakenValueRefusal() {
  TzvField* column = CRAttributeValueField(*this, InputType());
  if (column == nullptr) return {};
  const std::string attribute = GetMasterTable().Obj().Attribute->AsString();
  const int32_t found =
      CRAttributePossibleValueExists(GetDefaultDatabase(*this), attribute, column->GetAsVariant(), false);
  if (found == 0 || found == fObj->SequenceNumber->AsInteger()) return {};
  return zvFormatString("Þegar er til stak með þessu gildi.", {}, 3020749);
}

void _TTableCRAttributeLine::InternalPost() {
  const bool asked = TakeRulesAsked();
  RunInTransaction(Database(), [&] {
    // New values are numbered, and a validated value asked again, one user at a time: of two
    // users adding at once, the later sees the first's value and its id.
    std::optional<TKeyValueHold> values;
    // The hold must come before both the test and the reading of the last id. A row that has its
    // id and was not validated takes none.
    if (asked || fObj->LineId->AsInteger() == 0) values.emplace(*this, "values");
    if (asked)
      if (const std::string taken = TakenValueRefusal(); !taken.empty())
        RefuseAtTheWrite(*this, taken, CRAttributeValueField(*this, InputType()));
    // A value's id is its own for life: links hold it, whatever the row's place in the list.
    if (fObj->LineId->AsInteger() == 0) {
      // A second table finds the highest id, so the row being posted keeps its place. Ids run
      // across all attributes: after 41 comes 42, under whichever head. A deleted highest id is
      // given out again, so its links must go with it.
      _TTableCRAttributeLine last(Database());
      last.Open();
      last.SetIndexNumber(_TTableCRAttributeLine::kByLineId);
      last.Last();
      fObj->LineId->SetAsInteger(last.IsEmpty() ? 1 : last.Obj().LineId->AsInteger() + 1);
    }
    TzvRecordTable::InternalPost();
  });
}

void _TTableCRAttributeLine::InternalDelete() {
  RunInTransaction(Database(), [&] {
    // Goes first, while the current row still gives the LineId to search by.
    DeleteCRAttributeLink();
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv

/*
 * Keeps the rows that tie an attribute, and a chosen value of it, to a party. The table can be
 * linked to an attribute head table as its detail; it then follows the head's scrolling and gives
 * new rows the head's id. Without a master it finds heads through a table of its own. For display,
 * DoOnLookupfields gathers the party columns from fCRMPerson, the attribute from the head and the
 * value from the line.
 */
#include "tables/ar/cr_attribute_link.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_dispatch.h"
#include "tables/ar/cr_attributes.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/crm_person.h"
#include "vocabulary/attribute_link_tables.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCRAttributeLinkFields[] = {ZV_CRATTRIBUTELINK_FIELDS(ZV_FIELD_DECL)};
// AfterMasterScroll sets its range on the index that starts with HeadId; that field must stay
// first there for a range on the head's id alone to work.
constexpr TzvKeyDecl kCRAttributeLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HeadId", "CRMNumber", "CRMLinkType"}},
    {kdDuplicates | kdModifiable, {"CRMLinkType", "CRMNumber"}},
    {kdDuplicates | kdModifiable, {"CRMLinkType", "CRMNumber", "HeadId"}},
    {kdDuplicates | kdModifiable, {"CRMNumber"}},
    {kdDuplicates | kdModifiable, {"LineId", "CRMLinkType", "CRMNumber"}},
};

// The view that describes the number from the register its link kind names.
constexpr int32_t kPartyByLinkKindView = 13569;
// Passed to AddLookupField for the AttributeAttributeTypeInput column alone, whose integer is
// shown through this list.
constexpr int32_t kInputTypeEnum = 297;

struct LinkColumn {
  const char* Name;
  const char* Caption;
  int TextNumber;
  TFieldType Type;
  int Size;
};

// The attribute's and the chosen value's columns, read from the head and the value row.
constexpr LinkColumn kColumns[] = {
    {"Attribute", "Eiginleiki", 3021060, ftString, 21},
    {"AttributeDescription", "El. lýsing", 3021061, ftString, 61},
    {"AttributeIsActive", "El virkt", 3021062, ftBoolean, 1},
    {"AttributeAttributeTypeInput", "El. tegund", 3021063, ftInteger, 4},
    {"AttributeAllowMultiSelection", "El. margskrá", 3021064, ftBoolean, 1},
    {"AttributeValue", "Gildi", 3021065, ftString, 61},
    {"AttributeValueDescription", "Lýsing (gildi)", 3021066, ftString, 61},
    {"AttributeAndValues", "", 0, ftString, 201},
    {"AttributeLookupTable", "Uppfl.tafla", 3038738, ftString, 21},
    {"AttributeLookupDescription", "Uppfl.töflugildi", 3038739, ftString, 31},
};

}  // namespace

constinit const TzvTableLayout kCRAttributeLinkLayout{
    .PhysicalName = "CRATLNK", .TableId = IDTABLECRMATTRIBUTELINK, .DisplayName = "Eigindi aðila",
    .Fields = kCRAttributeLinkFields, .RecordLength = 246, .Keys = kCRAttributeLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRAttributeLinkClass};

ZV_TABLE_CLASS(_TTableCRAttributeLink, kTzvTableClass);

// The person helper is bound to this table for life, and HostRows tells it what kind of rows it
// serves. Each field hook below must pass its call on to the helper, or the party columns would be
// missing or stay empty.
_TTableCRAttributeLink::_TTableCRAttributeLink(TzvDatabase* d)
    : TzvRecordTable(d, kCRAttributeLinkLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {
  fCRMPerson->HostRows = TCRMPerson::THostRows::kAttributeLinks;
}

void _TTableCRAttributeLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->CRMNumber->StringRJust = true;
  fObj->CRMNumber->Viewid = kPartyByLinkKindView;
  fCRMPerson->DoCreateFields();
}

// Takes the scroll handler back out of the master. The handler holds a pointer to this object, so
// leaving it there would have the next scroll call into a destroyed table. The master must still
// exist at this point, or have been unlinked before.
_TTableCRAttributeLink::~_TTableCRAttributeLink() { LinkMaster(nullptr); }

// Leaves the old master first and then joins the new one; null just unlinks, and the same master
// again changes nothing. Unlinking puts back the handler saved at linking, so if others have
// hooked the same master later, the links must be undone in reverse order.
void _TTableCRAttributeLink::LinkMaster(_TTableCRAttributeHead* master) {
  if (master == fMaster) return;
  if (fMaster) {
    fMaster->LinkAttributeLinkDetail(nullptr);
    fMaster->InternalAfterScroll = fMasterAfterScroll;
    fMaster = nullptr;
    fMasterAfterScroll = nullptr;
  }
  if (master == nullptr) return;
  fMaster = master;
  master->LinkAttributeLinkDetail(this);
  // Must come before the assignment below. Saved afterwards, it would be this table's own handler,
  // and AfterMasterScroll would call itself without end.
  fMasterAfterScroll = master->InternalAfterScroll;
  master->InternalAfterScroll = [this](TzvTable& t) { AfterMasterScroll(t); };
}

// Narrows the table to the rows of the head the master now stands on: on head 12 the range runs
// from 12 to 12. The index is chosen before the range because the range applies to its key. The
// master's earlier handler runs last and so finds this table already on the first of the new rows.
void _TTableCRAttributeLink::AfterMasterScroll(TzvTable& master) {
  const int32_t id = master.FieldByNameZv("RecordId")->AsInteger();
  SetIndexNumber(kByHeadIdCRMNumberCRMLinkType);
  SetRange({Variant(id)}, {Variant(id)});
  First();
  if (fMasterAfterScroll) fMasterAfterScroll(master);
}

// A head table apart from the linked master, so that looking up an attribute never scrolls the
// master and with it this table's own range.
_TTableCRAttributeHead& _TTableCRAttributeLink::CreateCRAttributeHead() {
  if (!fOwnHead) {
    fOwnHead = std::make_unique<_TTableCRAttributeHead>(Database());
    fOwnHead->Open();
  }
  return *fOwnHead;
}

_TTableCRAttributeLine& _TTableCRAttributeLink::CreateCRAttributeLine() {
  if (!fOwnLine) {
    fOwnLine = std::make_unique<_TTableCRAttributeLine>(Database());
    fOwnLine->Open();
  }
  return *fOwnLine;
}

// Gives the linked master wherever it stands, otherwise the own head table moved to this row's
// head. The result of the search is not reported, so a caller must compare RecordId with the head
// it wants before using the record.
_TTableCRAttributeHead& _TTableCRAttributeLink::GetMasterTable() {
  if (fMaster) return *fMaster;
  _TTableCRAttributeHead& head = CreateCRAttributeHead();
  const int32_t headId = fObj->HeadId->AsInteger();
  // Skips the search when the head is already the current one, which is the usual case when
  // showing many rows of one attribute.
  if (head.IsEmpty() || head.Obj().RecordId->AsInteger() != headId) {
    head.SetIndexNumber(_TTableCRAttributeHead::kByRecordId);
    head.Findkey({Variant(headId)});
  }
  return head;
}

void _TTableCRAttributeLink::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The name is compared as a string_view because comparing two char pointers would compare
  // addresses, not text.
  for (const LinkColumn& c : kColumns)
    AddLookupField(c.Name, c.TextNumber == 0 ? c.Caption : zvFormatString(c.Caption, {}, c.TextNumber), c.Type,
                   c.Size, nullptr, false,
                   std::string_view(c.Name) == "AttributeAttributeTypeInput" ? kInputTypeEnum : 0, 0);
  fCRMPerson->DoCreateCalcFields("", "");
}

void _TTableCRAttributeLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  CRAttributelinkObject& o = *fObj;
  fCRMPerson->DoOnLookupfields(o.CRMLinkType->AsInteger(), o.CRMNumber->AsString(), "");
  // Gives null both for a column that does not exist and for one that is not in use, so a single
  // test covers the two.
  auto active = [this](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  const int32_t headId = o.HeadId->AsInteger();
  // The Attribute column decides for its group: the description, active mark, input type and
  // multiple-selection mark are filled along with it and not on their own.
  if (TzvField* attribute = active("Attribute")) {
    _TTableCRAttributeHead& head = CreateCRAttributeHead();
    head.SetIndexNumber(_TTableCRAttributeHead::kByRecordId);
    // Uses the current head when it is already the right one and searches otherwise. If neither
    // succeeds, the columns are left as they are.
    if ((!head.IsEmpty() && head.Obj().RecordId->AsInteger() == headId) || head.Findkey({Variant(headId)})) {
      CRAttributeHeadObject& h = head.Obj();
      attribute->SetAsString(h.Attribute->AsString());
      FieldByNameZv("AttributeDescription")->SetAsString(h.Description->AsString());
      FieldByNameZv("AttributeIsActive")->SetAsBoolean(h.IsActive->AsBoolean());
      FieldByNameZv("AttributeAttributeTypeInput")->SetAsInteger(h.AttributeTypeInput->AsInteger());
      FieldByNameZv("AttributeAllowMultiSelection")->SetAsBoolean(h.AllowMultiSelection->AsBoolean());
    }
  }
  TzvField* value = active("AttributeValue");
  TzvField* valueDescription = active("AttributeValueDescription");
  TzvField* lookupTable = active("AttributeLookupTable");
  TzvField* lookupDescription = active("AttributeLookupDescription");
  // Leaves before the line table is made and opened when none of the value columns is in use.
  if (!value && !valueDescription && !lookupTable && !lookupDescription) return;
  _TTableCRAttributeLine& line = CreateCRAttributeLine();
  const int32_t lineId = o.LineId->AsInteger();
  line.SetIndexNumber(_TTableCRAttributeLine::kByLineId);
  // Without a value row there is nothing to describe, so a link whose LineId is not found gets
  // none of the four columns.
  if ((line.IsEmpty() || line.Obj().LineId->AsInteger() != lineId) && !line.Findkey({Variant(lineId)})) return;
  _TTableCRAttributeHead& head = GetMasterTable();
  // A linked master may stand on another head than this row's, and the value's text depends on the
  // head's input type; the ids must agree before that type is used.
  if (value && !head.IsEmpty() && head.Obj().RecordId->AsInteger() == headId)
    value->SetAsString(CRAttributeValueText(line, head.Obj().AttributeTypeInput->AsInteger()));
  if (valueDescription) valueDescription->SetAsString(line.Obj().Description->AsString());
  const int32_t table = line.Obj().LookupTable->AsInteger();
  if (lookupTable) lookupTable->SetAsString(GetTableName(table));
  // The table LookupNumber points to differs from row to row, so its view is set anew each time,
  // before LookupDescription is handed the field.
  o.LookupNumber->Viewid = table;
  if (lookupDescription)
    lookupDescription->SetAsString(LookupDescription(GetDefaultDatabase(*this), this, o.LookupNumber,
                                                     o.LookupNumber->AsString(), Variant()));
}

void _TTableCRAttributeLink::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Without an open master HeadId is not set here, and whoever adds the row must fill it in.
  if (fMaster && fMaster->Active()) fObj->HeadId->SetAsInteger(fMaster->Obj().RecordId->AsInteger());
}

void _TTableCRAttributeLink::InternalPost() {
  // Runs the whole inherited post inside one transaction, so that everything it writes is kept or
  // dropped together.
  RunInTransaction(Database(), [&] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv

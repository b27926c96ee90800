/*
 * Sets up the tables of collection letters: heads and lines, each in an unposted and a posted
 * form. The posted classes derive from the unposted ones, share their field and key lists, and
 * differ by layout and by IsPostedTable, which a head's delete reads to pick its line table. Lines
 * belong to a head through HeadId, and deleting a head takes its lines along in the same
 * transaction. A line table also owns a ledger entry table, opened with it, through which
 * GetARTransObj finds the entry behind the current line.
 */
#include "tables/ar/ar_collections.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/ar/ar_trans.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARCollectionsHeadFields[] = {ZV_ARCOLLECTION_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number: 0 is the record id, 1 allows several letters to
// one customer on the same date.
constexpr TzvKeyDecl kARCollectionsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Customer", "CollectionDate"}},
};
constexpr TzvFieldDecl kARCollectionsLineFields[] = {ZV_ARCOLLECTIONLINE_FIELDS(ZV_FIELD_DECL)};
// Index 0 has no kdDuplicates, so a sequence number occurs once within a head. Index 1 does allow
// duplicates, so the same ledger entry may stand on lines of several letters.
constexpr TzvKeyDecl kARCollectionsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Customer", "ARTransactionRecordId"}},
};
// Both lengths are written separately from the field lists, so a change to the fields does not
// adjust them by itself.
constexpr int kHeadLength = 421;
constexpr int kLineLength = 282;

}  // namespace

constinit const TzvTableLayout kARCollectionLayout{
    .PhysicalName = "ARCOLLEC", .TableId = IDTABLEARCOLLECTION, .DisplayName = "Innheimtubréf",
    .Fields = kARCollectionsHeadFields, .RecordLength = kHeadLength, .Keys = kARCollectionsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARCollectionClass};
// Fields, length and keys are those of the unposted layout, so a change to the shared lists alters
// both tables at once.
constinit const TzvTableLayout kARPostedCollectionLayout{
    .PhysicalName = "ARPCOLLE", .TableId = IDTABLEARPOSTEDCOLLECTION, .DisplayName = "Innheimtubréf bókuð",
    .Fields = kARCollectionsHeadFields, .RecordLength = kHeadLength, .Keys = kARCollectionsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARPostedCollectionClass};
constinit const TzvTableLayout kARCollectionLineLayout{
    .PhysicalName = "ARCOLLIN", .TableId = IDTABLEARCOLLECTIONLINE, .DisplayName = "Innheimtubréf línur",
    .Fields = kARCollectionsLineFields, .RecordLength = kLineLength, .Keys = kARCollectionsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARCollectionLineClass};
constinit const TzvTableLayout kARPostedCollectionLineLayout{
    .PhysicalName = "ARPCOLLI", .TableId = IDTABLEARPOSTEDCOLLECTIONLINE,
    .DisplayName = "Innheimtubréf bókaðar línur", .Fields = kARCollectionsLineFields, .RecordLength = kLineLength,
    .Keys = kARCollectionsLineKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableARPostedCollectionLineClass};

ZV_TABLE_CLASS(_TTableARCollection, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableARPostedCollection, k_TTableARCollectionClass);
ZV_TABLE_CLASS(_TTableARCollectionLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableARPostedCollectionLine, k_TTableARCollectionLineClass);

// ---- heads

_TTableARCollection::_TTableARCollection(TzvDatabase* d) : _TTableARCollection(d, kARCollectionLayout) {}

_TTableARCollection::_TTableARCollection(TzvDatabase* d, const TzvTableLayout& layout)
    : TzvRecordTable(d, layout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {}

// Defaulted here, where TCRMPerson is a complete type, as its smart pointer needs in order to
// delete it.
_TTableARCollection::~_TTableARCollection() = default;

_TTableARPostedCollection::_TTableARPostedCollection(TzvDatabase* d)
    : _TTableARCollection(d, kARPostedCollectionLayout) {
  // Set after the base constructor has run, so code in that constructor cannot rely on it.
  IsPostedTable = true;
}

void _TTableARCollection::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("", "");
}

void _TTableARCollection::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARCollectionObject& o = *fObj;
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.CollectionCode->Viewid = IDTABLEARTERMSOFCOLLECTION;
  o.CollectionCode->EditingInView = true;
  o.EmailSent->EditingInView = true;
  HideField(o.ReservedDate1);
  HideField(o.ReservedDate2);
  // Without visible currencies the two totals are hidden but remain part of the record.
  if (!CurrencyVisible(GetDefaultDatabase(*this))) {
    HideField(o.CurAmountTotal);
    HideField(o.CurAmountTotalDue);
  }
  fCRMPerson->DoCreateFields();
}

void _TTableARCollection::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The person's details follow the Customer of the current head, so they are looked up again with
  // each lookup pass.
  fCRMPerson->DoOnLookupfields(1, fObj->Customer->AsString(), "");
}

// Lines go before their head, and a failure in either step undoes both. Deleting unposted head 57,
// for example, first removes the unposted lines with HeadId 57, then the head itself.
void _TTableARCollection::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = fObj->RecordId->AsInteger();
  TzvTableClass lines = IsPostedTable ? &k_TTableARPostedCollectionLineClass : &k_TTableARCollectionLineClass;
  RunInTransaction(Database(), [&] {
    // A linked line table is emptied by the base's own delete.
    if (!DetailActive())
      TableDeleteTransactions(db, lines, _BaseLineTable::kByHeadIdSequenceNumber, {Variant(recordId)}, this);
    TzvRecordTable::InternalDelete();
  });
}

// Prepares a head to receive new lines: the counter returns to 0 and numbering restarts, so the
// first line inserted takes sequence number 1.
void _TTableARCollection::ClearHeadForInsertLines() {
  ClearFixedFieldsBeforeInsert(false);
  fObj->LineCounter->SetAsInteger(0);
  SetLineNextSeqNumber(1);
}

// ---- lines

_TTableARCollectionLine::_TTableARCollectionLine(TzvDatabase* d)
    : _TTableARCollectionLine(d, kARCollectionLineLayout) {}

_TTableARCollectionLine::_TTableARCollectionLine(TzvDatabase* d, const TzvTableLayout& layout)
    : TzvRecordTable(d, layout) {
  // Refers to the first entry of kARCollectionsLineKeys, HeadId with SequenceNumber; reordering
  // that list would number lines by the wrong key.
  SetSeqNumberIndexNumer(0);
}

_TTableARCollectionLine::~_TTableARCollectionLine() = default;

_TTableARPostedCollectionLine::_TTableARPostedCollectionLine(TzvDatabase* d)
    : _TTableARCollectionLine(d, kARPostedCollectionLineLayout) {
  IsPostedTable = true;
}

void _TTableARCollectionLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARCollectionLineObject& o = *fObj;
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  if (!CurrencyVisible(GetDefaultDatabase(*this)))
    for (TzvField* f : {o.CurAmount, o.SettleCurAmount, o.CurAmountDue}) HideField(f);
}

// The ledger entry table is created at the first open and kept for later ones. Being this table's
// own object, it can be moved without disturbing a position held elsewhere. If it is closed, it
// gets the current database again before opening.
void _TTableARCollectionLine::InternalOpen() {
  TzvRecordTable::InternalOpen();
  if (!fARTrans) fARTrans = std::make_unique<_TTableARTrans>(Database());
  if (!fARTrans->Active()) {
    fARTrans->SetDatabase(Database());
    fARTrans->Open();
  }
}

// Returns the entry named by the line's ARTransactionRecordId and raises when the line table was
// never opened or the entry does not exist. The reference is to the record of fARTrans, so a call
// for another line moves it; take the values needed before that.
ARTransObject& _TTableARCollectionLine::GetARTransObj() {
  if (!fARTrans || !fARTrans->Active()) throw Exception("Error _TTableARCollectionLine.GetARTransObj");
  const int32_t id = fObj->ARTransactionRecordId->AsInteger();
  _TTableARTrans& entries = *fARTrans;
  // Saves the search when the table already stands on the entry, as with repeated calls for one
  // line. The empty check comes first because an empty table has no current record to compare.
  if (!entries.IsEmpty() && entries.Obj().RecordId->AsInteger() == id) return entries.Obj();
  entries.SetIndexNumber(_TTableARTrans::kByRecordId);
  // A missing entry would leave the table on another one, whose amounts are not this line's.
  if (!entries.Findkey({Variant(id)})) throw Exception("Error _TTableARCollectionLine.GetARTransObj");
  return entries.Obj();
}

// Copies a line under another head. HeadId and Customer are set after the general copy, which
// would otherwise overwrite them: a line of head 40 copied to head 91 ends with HeadId 91 and the
// customer of head 91.
void _TTableARCollectionLine::AssignObjValues(ARCollectionLineObject& fromObj, ARCollectionObject& head) {
  ARCollectionLineObject& o = *fObj;
  LockDatachangeEvent();
  TzvTableState restore;
  // Releases the data change lock when the scope ends, also when one of the assignments raises.
  restore.OnExit([&] { UnLockDatachangeEvent(); });
  AssignValues(fromObj, -1);
  o.HeadId->SetAsInteger(head.RecordId->AsInteger());
  o.Customer->SetAsString(head.Customer->AsString());
}

}  // namespace zv

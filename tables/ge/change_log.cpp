/*
 * Defines the head and line tables of the record-change log and removes a head's lines along with
 * it. A head table keeps a line table of its own, made by SetTheDatabase once a database is set,
 * and DoBeforeDelete empties the head's range through it. The lines are found by HeadId, the first
 * part of their key.
 */
#include "tables/ge/change_log.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_GECHANGEHEAD_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number, so kByTableMethodEntryId = 2 means the third
// entry; a key put in before it would shift that constant.
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TableId", "EntryRecordID"}},
    {kdDuplicates | kdModifiable, {"TableId", "Method", AltCollate("EntryID")}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
};

constexpr TzvFieldDecl kChangeLogLineFields[] = {ZV_GECHANGELINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kChangeLogLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

// The memo is the variable part of the record and not in the field list, so its name is added by
// hand for the object's TheMemo slot.
std::vector<std::string> LineSlotNames() {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : kChangeLogLineFields) names.emplace_back(f.Name);
  names.emplace_back("TheMemo");
  return names;
}

}  // namespace

constinit const TzvTableLayout kGeChangeHeadLayout{
    .PhysicalName = "GECHAHEA", .TableId = IDTABLEGECHANGEHEAD, .DisplayName = "Breytingaskrá",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeChangeHeadClass};
constinit const TzvTableLayout kGeChangeLineLayout{
    .PhysicalName = "GECHALIN", .TableId = IDTABLEGECHANGELINE, .DisplayName = "Breytingaskrá, línur",
    .Fields = kChangeLogLineFields, .Keys = kChangeLogLineKeys, .VariableLength = true, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeChangeLineClass};

GEChangeLineObject::GEChangeLineObject() : TFieldsBaseObject(LineSlotNames(), "GECHALIN", 0) {}

ZV_TABLE_CLASS(_TTableGeChangeHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeChangeLine, kTzvTableClass);

_TTableGeChangeHead::_TTableGeChangeHead(TzvDatabase* database) : TzvRecordTable(nullptr) {
  UseLayout(kGeChangeHeadLayout);
  // Set before SetDatabase below, so that a database given to the constructor already makes the
  // line table.
  OnSetDatabase = [this](TzvTable&, TzvDatabase* db) { SetTheDatabase(db); };
  AddLookupField("TableFileName", zvFormatString("Töfluheiti", {}, 3047553), ftString, 31, nullptr,
                 false, 0, 0);
  AddLookupField("TableDisplayName", zvFormatString("Töflulýsing", {}, 3047554), ftString, 41,
                 nullptr, false, 0, 0);
  if (database) SetDatabase(database);
}

_TTableGeChangeHead::~_TTableGeChangeHead() = default;

void _TTableGeChangeHead::SetTheDatabase(TzvDatabase* database) {
  // The cascade must delete the lines of the head's own company: a head moved to another database
  // gets a line table there.
  if (database == nullptr || (fLineTable && fLineTable->Database() == database)) return;
  fLineTable = std::make_unique<_TTableGeChangeLine>(database);
}

void _TTableGeChangeHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  const int32_t tableId = Obj().TableId->AsInteger();
  // Takes the value as a callable, so that for table id 0 neither name is looked up.
  auto show = [&](const char* name, auto value) {
    TzvField* field = FieldByNameZv(name);  // found without regard to case
    if (field != nullptr && field->Active())
      field->SetAsString(tableId == 0 ? std::string() : value());
  };
  show("TableFileName", [&] { return IdTableConsToFileName(tableId, ".DAT"); });
  show("TableDisplayName", [&] { return TableDisplayName(tableId); });
}

void _TTableGeChangeHead::DoBeforeDelete() {
  TzvRecordTable::DoBeforeDelete();
  if (!fLineTable) return;
  // Opened at the first delete: a head is often given its database before it is connected.
  if (!fLineTable->Active()) fLineTable->Open();
  fLineTable->SetIndexNumber(_TTableGeChangeLine::kByHeadIdSequenceNumber);
  Variant headId(Obj().RecordId->AsInteger());
  // Only the first key part is given: for head 7 the range covers (7, 1), (7, 2) and so on. The
  // loop needs no Next, as each Delete leaves the table on the following line.
  fLineTable->SetRange({headId}, {headId});
  fLineTable->First();
  while (!fLineTable->Eof()) fLineTable->Delete();
}

_TTableGeChangeLine::_TTableGeChangeLine(TzvDatabase* database) : TzvRecordTable(database, kGeChangeLineLayout) {
  // WriteChangeLogEntry sets no SequenceNumber and relies on this numbering for the order of the
  // pieces.
  SetSeqNumberIndexNumer(0);
}

}  // namespace zv

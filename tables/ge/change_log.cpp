#include "tables/ge/change_log.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kHeadFields[] = {ZV_GECHANGEHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kHeadKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "TableId", kdDuplicates | kdModifiable},
    {1, "EntryRecordID", kdDuplicates | kdModifiable},
    {2, "TableId", kdDuplicates | kdModifiable},
    {2, "Method", kdDuplicates | kdModifiable},
    {2, "EntryID", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "RecordCreated", kdDuplicates | kdModifiable},
};

constexpr TzvFieldDecl kLineFields[] = {ZV_GECHANGELINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kLineKeys[] = {
    {0, "HeadId", kdModifiable},
    {0, "SequenceNumber", kdModifiable},
};

std::vector<std::string> LineSlotNames() {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : kLineFields) names.emplace_back(f.Name);
  names.emplace_back("TheMemo");
  return names;
}

void SetUp(TzvTable& t, const char* fileName, int32_t tableId) {
  t.SetTableName(fileName);
  t.SetDatapath("COMPANY");
  t.UseCompany = true;
  t.SetTableID(tableId);
}

}  // namespace

const TzvTableLayout kGeChangeHeadLayout{"GECHAHEA", IDTABLEGECHANGEHEAD, "Breytingaskrá", 0,
                                         kHeadFields, 0, kHeadKeys};
const TzvTableLayout kGeChangeLineLayout{"GECHALIN", IDTABLEGECHANGELINE, "Breytingaskrá, línur", 0,
                                         kLineFields, 0, kLineKeys, true};

GEChangeLineObject::GEChangeLineObject() : TFieldsBaseObject(LineSlotNames(), "GECHALIN", 0) {}

const TzvTableClassInfo k_TTableGeChangeHeadClass{
    "_TTableGeChangeHead", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeChangeHead>(); }};
const TzvTableClassInfo k_TTableGeChangeLineClass{
    "_TTableGeChangeLine", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeChangeLine>(); }};

_TTableGeChangeHead::_TTableGeChangeHead(TzvDatabase* database) : TzvRecordTable(nullptr) {
  SetUp(*this, "GECHAHEA.DAT", IDTABLEGECHANGEHEAD);
  OnSetDatabase = [this](TzvTable&, TzvDatabase* db) { SetTheDatabase(db); };
  if (database) SetDatabase(database);
}

_TTableGeChangeHead::~_TTableGeChangeHead() = default;

void _TTableGeChangeHead::SetTheDatabase(TzvDatabase* database) {
  // The line table stays on the database the head had first: the cascade deletes the lines of
  // that database's company, which is the only one a head is used with.
  if (fLineTable || database == nullptr) return;
  fLineTable = std::make_unique<_TTableGeChangeLine>(database);
}

void _TTableGeChangeHead::DoBeforeDelete() {
  TzvRecordTable::DoBeforeDelete();
  if (!fLineTable) return;
  // Opened at the first delete: a head is often given its database before it is connected.
  if (!fLineTable->Active()) fLineTable->Open();
  fLineTable->SetIndexNumber(0);
  Variant headId(Obj().RecordId->AsInteger());
  fLineTable->SetRange({headId}, {headId});
  fLineTable->First();
  while (!fLineTable->Eof()) fLineTable->Delete();
}

_TTableGeChangeLine::_TTableGeChangeLine(TzvDatabase* database) : TzvRecordTable(database) {
  SetUp(*this, "GECHALIN.DAT", IDTABLEGECHANGELINE);
  SetSeqNumberIndexNumer(0);
}

}  // namespace zv

#include "tables/ge/change_log.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "foundation/user_texts.h"
#include "tables/company_table.h"
#include "tables/ge/ge_database_services.h"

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

// The module's hooks of the facade core come with its change-log tables: a program that can
// register these classes makes databases that write memos and change-log entries.
[[maybe_unused]] const bool kGeDatabaseServicesInstalled = (InstallGeDatabaseServices(), true);

_TTableGeChangeHead::_TTableGeChangeHead(TzvDatabase* database) : TzvRecordTable(nullptr) {
  SetUpCompanyTable(*this, "GECHAHEA.DAT", IDTABLEGECHANGEHEAD);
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
  fLineTable->SetIndexNumber(0);
  Variant headId(Obj().RecordId->AsInteger());
  fLineTable->SetRange({headId}, {headId});
  fLineTable->First();
  while (!fLineTable->Eof()) fLineTable->Delete();
}

_TTableGeChangeLine::_TTableGeChangeLine(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GECHALIN.DAT", IDTABLEGECHANGELINE);
  SetSeqNumberIndexNumer(0);
}

}  // namespace zv

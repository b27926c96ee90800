#include "tables/gl/gl_trans.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGLTransFields[] = {ZV_GLTRANS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kGLTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"PeriodId", AltCollate("Account")}},
    {kdDuplicates | kdModifiable, {AltCollate("Account"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("Account"), "Code"}},
    {kdDuplicates | kdModifiable, {"PeriodId", AltCollate("Voucher")}},
};

}  // namespace

constinit const TzvTableLayout kGLTransLayout{
    .PhysicalName = "GLTRANS", .TableId = IDTABLEGLTRANSACTIONS, .DisplayName = "Fjárhagsfærslur",
    .Fields = kGLTransFields, .Keys = kGLTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGlTGransClass};

ZV_TABLE_CLASS(_TTableGlTGrans, kTzvTableClass);

_TTableGlTGrans::_TTableGlTGrans(TzvDatabase* database) : TzvRecordTable(database, kGLTransLayout) {}

void _TTableGlTGrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Vouchers and sub-ledger accounts are numbers kept as text: right-justified they sort as numbers.
  fObj->Voucher->StringRJust = true;
  fObj->SubAccount->StringRJust = true;
}

}  // namespace zv

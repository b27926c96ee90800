#include "tables/ge/balances_shares.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSaldoHeadFields[] = {ZV_GESALDOHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSaldoHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"SaldoType", "AccountPeriod"}},
};

constexpr TzvFieldDecl kSaldoLineFields[] = {ZV_GESALDOLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSaldoLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Account"}},
};

constexpr TzvFieldDecl kSharesHeadFields[] = {ZV_GESHARESHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSharesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates, {"RecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Shareholder")}},
};

constexpr TzvFieldDecl kSharesLineFields[] = {ZV_GESHARESLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSharesLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ShareId")}},
};

}  // namespace

constinit const TzvTableLayout kGeSaldoHeadLayout{
    .PhysicalName = "GESALDOH", .TableId = IDTABLEGESALDOHEAD, .DisplayName = "Opnunarstöður",
    .Fields = kSaldoHeadFields, .Keys = kSaldoHeadKeys, .Folder = TzvDataFolder::Company};
constinit const TzvTableLayout kGeSaldoLineLayout{
    .PhysicalName = "GESALDOL", .TableId = IDTABLEGESALDOLINE, .DisplayName = "Opnunarstöðulínur",
    .Fields = kSaldoLineFields, .Keys = kSaldoLineKeys, .Folder = TzvDataFolder::Company};
constinit const TzvTableLayout kGeSharesHeadLayout{
    .PhysicalName = "GESHHEAD", .TableId = IDTABLEGESHARESHEAD, .DisplayName = "Hluthafar",
    .Fields = kSharesHeadFields, .Keys = kSharesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeSharesHeadClass};
constinit const TzvTableLayout kGeSharesLineLayout{
    .PhysicalName = "GESHLINE", .TableId = IDTABLEGESHARESLINE, .DisplayName = "Hlutir",
    .Fields = kSharesLineFields, .Keys = kSharesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeSharesLineClass};

ZV_TABLE_CLASS(_TTableGeSharesHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableGeSharesLine, k_BaseLineTableClass);

_TTableGeSaldoHead::_TTableGeSaldoHead(TzvDatabase* database) : TzvRecordTable(database, kGeSaldoHeadLayout) {}

_TTableGeSaldoLine::_TTableGeSaldoLine(TzvDatabase* database) : TzvRecordTable(database, kGeSaldoLineLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableGeSharesHead::_TTableGeSharesHead(TzvDatabase* database)
    : TzvRecordTable(database, kGeSharesHeadLayout) {}

_TTableGeSharesLine::_TTableGeSharesLine(TzvDatabase* database)
    : TzvRecordTable(database, kGeSharesLineLayout) {
  SetSeqNumberIndexNumer(0);
}

}  // namespace zv

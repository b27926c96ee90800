#include "tables/or/me_payment_heads.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_MEPAYMENTHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"JournalFixedSeqNumber"}},
    {kdDuplicates | kdModifiable, {"Customer", "ThePeriodId"}},
};

}  // namespace

constinit const TzvTableLayout kMEPostedPaymentHeadLayout{
    .PhysicalName = "MEPPHEAD", .TableId = IDTABLEMEPOSTEDPAYMENTHEAD, .DisplayName = "Bókaðar greiðslubækur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableMEPostedPaymentHeadClass};

ZV_TABLE_CLASS(_TTableMEPostedPaymentHead, kTzvTableClass);

_TTableMEPostedPaymentHead::_TTableMEPostedPaymentHead(TzvDatabase* database)
    : TzvRecordTable(database, kMEPostedPaymentHeadLayout) {}

}  // namespace zv

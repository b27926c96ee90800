#include "tables/ge/payment_batches.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBatchFields[] = {ZV_GEPAYMENTBATCH_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBatchKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchNumber"}},
    {kdDuplicates | kdModifiable, {"BatchStatus", "DatePaid"}},
    {kdDuplicates | kdModifiable, {"BatchType", "DatePaid"}},
};

constexpr TzvFieldDecl kLineFields[] = {ZV_GEPAYMENTBATCHLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {0, {AutoInc("LineId")}},
    {kdDuplicates | kdModifiable, {"LinkID"}},
    {kdDuplicates | kdModifiable, {"HeadId", "Status"}},
};

constexpr TzvFieldDecl kLinkFields[] = {ZV_GEPAYMENTBATCHLINELINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchType", "SourceID"}},
    {kdDuplicates | kdModifiable, {"SourceID"}},
    {kdDuplicates | kdModifiable, {"PaymentBatchLineID"}},
};

constexpr TzvFieldDecl kTransTypeFields[] = {ZV_GETRANSTYPE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTransTypeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"TransTypeId"}},
};

}  // namespace

constinit const TzvTableLayout kGePaymentBatchLayout{
    .PhysicalName = "GEPAYBAT", .TableId = IDTABLEGEPAYMENTBATCH, .DisplayName = "Greiðslubunkar",
    .Fields = kBatchFields, .Keys = kBatchKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePaymentBatchClass};
constinit const TzvTableLayout kGePaymentBatchLineLayout{
    .PhysicalName = "GEPAYBAL", .TableId = IDTABLEGEPAYMENTBATCHLINE, .DisplayName = "Greiðslubunkalínur",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGePaymentBatchLineClass};
constinit const TzvTableLayout kGePaymentBatchLineLinkLayout{
    .PhysicalName = "GEPAYLNK", .TableId = IDTABLEGEPAYMENTBATCHLINELINK,
    .DisplayName = "Tengingar greiðslulína", .Fields = kLinkFields, .Keys = kLinkKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGePaymentBatchLineLinkClass};
constinit const TzvTableLayout kGeTransTypeLayout{
    .PhysicalName = "GETRTYP", .TableId = IDTABLEGETRANSTYPE, .DisplayName = "Tegundir stimpilfærslna",
    .Fields = kTransTypeFields, .Keys = kTransTypeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTransTypeClass};

ZV_TABLE_CLASS(_TTableGePaymentBatch, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGePaymentBatchLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGePaymentBatchLineLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeTransType, kTzvTableClass);

_TTableGePaymentBatch::_TTableGePaymentBatch(TzvDatabase* database)
    : TzvRecordTable(database, kGePaymentBatchLayout) {}

_TTableGePaymentBatchLine::_TTableGePaymentBatchLine(TzvDatabase* database)
    : TzvRecordTable(database, kGePaymentBatchLineLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableGePaymentBatchLineLink::_TTableGePaymentBatchLineLink(TzvDatabase* database)
    : TzvRecordTable(database, kGePaymentBatchLineLinkLayout) {}

_TTableGeTransType::_TTableGeTransType(TzvDatabase* database)
    : TzvRecordTable(database, kGeTransTypeLayout) {}

}  // namespace zv

#include "tables/ge/communication_log.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/ge/memo_layouts.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCommunicationFields[] = {ZV_GECOMMUNICATION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCommunicationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {0, {"MemberType", "Member", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"MemberType", "Member", "Date"}},
    {kdDuplicates | kdModifiable, {"Date"}},
};

constexpr TzvFieldDecl kUrlsFields[] = {ZV_GEURLS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kUrlsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"URLType", "URL"}},
};

constexpr TzvFieldDecl kCurrencyLinkFields[] = {ZV_GECURRENCYLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCurrencyLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CurrencyCode"}},
    {kdDuplicates | kdModifiable, {"CurrencyLinkType", "CurrencyCode"}},
};

}  // namespace

constinit const TzvTableLayout kGeCommunicationLayout{
    .PhysicalName = "GECOMMUN", .TableId = IDTABLEGECOMMUNICATION, .DisplayName = "Samskiptaskrá",
    .Fields = kCommunicationFields, .Keys = kCommunicationKeys, .VariableLength = true,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGECommunicationClass};
constinit const TzvTableLayout kGeUrlsLayout{
    .PhysicalName = "GEURLS", .TableId = IDTABLEGEURLS, .DisplayName = "Vefþjónustuslóðir",
    .Fields = kUrlsFields, .Keys = kUrlsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeURLsClass};
constinit const TzvTableLayout kGeCurrencyLinkLayout{
    .PhysicalName = "GECURLNK", .TableId = IDTABLEGECURRENCYLINK, .DisplayName = "Gjaldmiðlatengingar",
    .Fields = kCurrencyLinkFields, .Keys = kCurrencyLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCurrencyLinkClass};

ZV_TABLE_CLASS(_TTableGECommunication, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeURLs, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCurrencyLink, kTzvTableClass);

GECommunicationObject::GECommunicationObject()
    : TFieldsBaseObject(SlotNamesWithMemo(kGeCommunicationLayout), "GECOMMUN", 0) {}

_TTableGECommunication::_TTableGECommunication(TzvDatabase* database)
    : TzvRecordTable(database, kGeCommunicationLayout) {
  SetSeqNumberIndexNumer(1);
}

_TTableGeURLs::_TTableGeURLs(TzvDatabase* database) : TzvRecordTable(database, kGeUrlsLayout) {}

_TTableGeCurrencyLink::_TTableGeCurrencyLink(TzvDatabase* database)
    : TzvRecordTable(database, kGeCurrencyLinkLayout) {}

}  // namespace zv

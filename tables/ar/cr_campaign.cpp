#include "tables/ar/cr_campaign.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

#define ZV_CRCAMPAIGN_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(Number, idtZString, 13)          \
  F(Description, idtZString, 61)     \
  F(StartDate, idtDate, 4)           \
  F(EndDate, idtDate, 4)             \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kFields[] = {ZV_CRCAMPAIGN_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

}  // namespace

constinit const TzvTableLayout kCRCampaignLayout{
    .PhysicalName = "CRCAMPGN", .TableId = IDTABLECRMCAMPAIGNS, .DisplayName = "Herferðir",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCRCampaignClass};

ZV_TABLE_CLASS(_TTableCRCampaign, kTzvTableClass);

_TTableCRCampaign::_TTableCRCampaign(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kCRCampaignLayout);
}

}  // namespace zv

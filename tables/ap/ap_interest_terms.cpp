#include "tables/ap/ap_interest_terms.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kTermFields[] = {ZV_APINTERESTTERM_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kTermKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

constexpr TzvFieldDecl kDateFields[] = {ZV_APINTERESTTERMDATE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code"), "InterestDateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Code"), "InterestDateTo"}},
    {kdDuplicates | kdModifiable, {"InterestDateFrom", AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {"InterestDateTo", AltCollate("Code")}},
};

}  // namespace

constinit const TzvTableLayout kAPInterestTermLayout{
    .PhysicalName = "APINTRST", .TableId = IDTABLEAPINTERESTTERM, .DisplayName = "Vaxtaskilmálar lánardrottna",
    .Fields = kTermFields, .RecordLength = 361, .Keys = kTermKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInterestTermClass};
constinit const TzvTableLayout kAPInterestTermDateLayout{
    .PhysicalName = "APINTDAT", .TableId = IDTABLEAPINTERESTTERMDATE, .DisplayName = "Vaxtaprósentur lánardrottna",
    .Fields = kDateFields, .RecordLength = 223, .Keys = kDateKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInterestTermDateClass};

ZV_TABLE_CLASS(_TTableAPInterestTerm, kTzvTableClass);
ZV_TABLE_CLASS(_TTableAPInterestTermDate, kTzvTableClass);

_TTableAPInterestTerm::_TTableAPInterestTerm(TzvDatabase* d) : TzvRecordTable(d, kAPInterestTermLayout) {}
_TTableAPInterestTermDate::_TTableAPInterestTermDate(TzvDatabase* d)
    : TzvRecordTable(d, kAPInterestTermDateLayout) {}

}  // namespace zv

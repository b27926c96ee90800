#include "tables/ge/person_link.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/company_table.h"

namespace zv {

namespace {

constexpr uint16_t kDup = kdDuplicates | kdModifiable;
constexpr TzvFieldDecl kFields[] = {ZV_GEPERSONLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "FromNumber", kDup | kdAltCollate},
    {2, "ToNumber", kDup | kdAltCollate},
    {3, "ExtraLinkNumber", kDup | kdAltCollate},
    {4, "RelationRecordId", kDup},
    {5, "FromPersonType", kDup},
    {5, "FromNumber", kDup | kdAltCollate},
    {5, "ToPersonType", kDup},
    {5, "ToNumber", kDup | kdAltCollate},
    {6, "ToPersonType", kDup},
    {6, "ToNumber", kDup | kdAltCollate},
    {6, "FromPersonType", kDup},
    {6, "FromNumber", kDup | kdAltCollate},
};

}  // namespace

const TzvTableLayout kGePersonLinkLayout{"GEPERLNK", IDTABLEGEPERSONLINK, "Tengsl persóna", 0, kFields, 0,
                                         kKeys};

const TzvTableClassInfo k_TTableGePersonLinkClass{
    "_TTableGePersonLink", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGePersonLink>(); }};

_TTableGePersonLink::_TTableGePersonLink(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GEPERLNK.DAT", IDTABLEGEPERSONLINK);
}

void _TTableGePersonLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().FromNumber->StringRJust = true;
  Obj().ToNumber->StringRJust = true;
}

void _TTableGePersonLink::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().Quantity->SetAsFloat(1);
  Obj().DateFrom->SetAsDate(MachineDate());
}

}  // namespace zv

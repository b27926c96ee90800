#include "tables/em/em_course_material.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

#define ZV_EMCOURSEMATERIAL_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(ItemCode, idtZString, 21)            \
  F(Course, idtZString, 21)              \
  F(Group, idtZString, 11)               \
  F(Reference, idtZString, 31)           \
  F(PurchaseOrderNumber, idtZString, 21) \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kFields[] = {ZV_EMCOURSEMATERIAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Course"), AltCollate("Group")}},
    {kdDuplicates | kdModifiable, {AltCollate("Course"), AltCollate("Group"), AltCollate("ItemCode")}},
};

}  // namespace

constinit const TzvTableLayout kEMCourseMaterialLayout{
    .PhysicalName = "EMCOUMAT", .TableId = IDTABLEEMCOURSEMATERIAL, .DisplayName = "Námsgögn",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMCourseMaterialClass};

ZV_TABLE_CLASS(_TTableEMCourseMaterial, kTzvTableClass);

_TTableEMCourseMaterial::_TTableEMCourseMaterial(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMCourseMaterialLayout);
}

}  // namespace zv

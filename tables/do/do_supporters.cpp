#include "tables/do/do_supporters.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

#define ZV_DOSUPPORTER_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(IdNumber, idtZString, 21)        \
  F(Title, idtZString, 21)           \
  F(FirstName, idtZString, 41)       \
  F(MiddleName, idtZString, 41)      \
  F(SurName, idtZString, 41)         \
  F(IsActive, idtBoolean, 1)         \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kFields[] = {ZV_DOSUPPORTER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("IdNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("SurName"), AltCollate("FirstName")}},
};

}  // namespace

constinit const TzvTableLayout kDoSupporterLayout{
    .PhysicalName = "DOSUPPRT", .TableId = IDTABLEDOSUPPORTERS, .DisplayName = "Stuðningsaðilar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoSupporterClass};

ZV_TABLE_CLASS(_TTableDoSupporter, kTzvTableClass);

_TTableDoSupporter::_TTableDoSupporter(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kDoSupporterLayout);
}

}  // namespace zv

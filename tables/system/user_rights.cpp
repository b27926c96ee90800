/*
 * Describes the rights table and the register of right types as constant data, and ties each
 * layout to its table class. There is no checking or cascading here: the constructors only pass
 * their layout to the base class.
 */
#include "tables/system/user_rights.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kRightsFields[] = {ZV_USERRIGHTS_FIELDS(ZV_FIELD_DECL)};
// The two composite keys share their first four segments and differ in the last, field offset or
// action id. RightsId leads both, so it alone selects all rows of a holder, which is how deleting
// a user group finds them.
constexpr TzvKeyDecl kRightsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable,
     {AltCollate("RightsId"), "RightLevel", "RightType", "TableId", "FieldOffset"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("RightsId"), "RightLevel", "RightType", "TableId", "ActionId"}},
};

constexpr TzvFieldDecl kTypeFields[] = {ZV_USERRIGHTSTYPE_FIELDS(ZV_FIELD_DECL)};
// RightTypeId is unique, unlike the composite keys of the rights rows, which allow duplicates.
constexpr TzvKeyDecl kTypeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"RightTypeId"}},
};

}  // namespace

constinit const TzvTableLayout kUserRightsLayout{
    .PhysicalName = "USRIGHTS", .TableId = IDTABLEUSERRIGHTS, .DisplayName = "Réttindi",
    .Fields = kRightsFields, .Keys = kRightsKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUserRightsClass};
constinit const TzvTableLayout kUserRightsTypeLayout{
    .PhysicalName = "TYRIGHTS", .TableId = IDTABLEUSERRIGHTSTYPE, .DisplayName = "Tegundir réttinda",
    .Fields = kTypeFields, .Keys = kTypeKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUserRightsTypeClass};

ZV_TABLE_CLASS(_TTableUserRights, kTzvTableClass);
ZV_TABLE_CLASS(_TTableUserRightsType, kTzvTableClass);

_TTableUserRights::_TTableUserRights(TzvDatabase* database) : TzvRecordTable(database, kUserRightsLayout) {}
_TTableUserRightsType::_TTableUserRightsType(TzvDatabase* database)
    : TzvRecordTable(database, kUserRightsTypeLayout) {}

}  // namespace zv

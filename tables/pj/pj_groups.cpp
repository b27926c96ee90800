/*
 * Defines the project group table: its layout, built from the field list and two keys, and the
 * rules its records follow. Field creation hides the foreign description when the company does not
 * use it, and validation refuses a group without an id.
 */
#include "tables/pj/pj_groups.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPJGroupsFields[] = {ZV_PJGROUPS_FIELDS(ZV_FIELD_DECL)};
// Order matters, since indexes are picked by position: 0 is RecordId, 1 is GroupId.
constexpr TzvKeyDecl kPJGroupsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTablePJGroups, kTzvTableClass);

constinit const TzvTableLayout kPjGroupsLayout{
    .PhysicalName = "PJGROUPS", .TableId = IDTABLEPJGROUPS, .DisplayName = "Verkflokkar", .Fields = kPJGroupsFields,
    .Keys = kPJGroupsKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePJGroupsClass};

_TTablePJGroups::_TTablePJGroups(TzvDatabase* database) : TzvRecordTable(database, kPjGroupsLayout) {}

void _TTablePJGroups::DoCreateFields() {
  // The base call comes first because it creates the field that may be hidden next.
  TzvRecordTable::DoCreateFields();
  if (!PjForeignDescriptionVisible(GetDefaultDatabase(*this))) HideField(fObj->ForeignDescription);
}

void _TTablePJGroups::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  // An id of blanks only counts as empty.
  if (BOff(fObj->GroupId->AsString()).empty())
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn verkflokk.", {}, 3011315), fObj->GroupId, messages);
  ThrowValidateMessageIfNeeded(messages, fObj->GroupId);
}

}  // namespace zv

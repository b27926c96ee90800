/*
 * Sets up two company-folder tables, item groups and discount groups, from field lists in the
 * header and key lists here. A layout ties fields, keys and table class together, and each
 * constructor passes its layout to TzvRecordTable. DoCreateFields lets the base make the fields
 * and then hides some. Validate runs the base checks first, gathers its own messages in one string
 * and hands them over at the end.
 */
#include "tables/in/item_groups.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "foundation/user_texts.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kItemGroupsFields[] = {ZV_INGROUP_FIELDS(ZV_FIELD_DECL)};
// The position in this array is the index number: 0 RecordId, 1 GroupId, 2 Description. kByGroupId
// is 1 because of it, so a key put in before GroupId would make look-ups search another field.
constexpr TzvKeyDecl kItemGroupsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

constexpr TzvFieldDecl kDiscFields[] = {ZV_INDISCGR_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDiscKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableInGroup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInDiscGroups, kTzvTableClass);

constinit const TzvTableLayout kInGroupLayout{
    .PhysicalName = "INGROUPS", .TableId = IDTABLEINGROUPS, .DisplayName = "Vöruflokkar",
    .Fields = kItemGroupsFields, .Keys = kItemGroupsKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInGroupClass};
constinit const TzvTableLayout kInDiscGroupsLayout{
    .PhysicalName = "INDISCGR", .TableId = IDTABLEINDISCGROUPS, .DisplayName = "Afsláttarflokkar",
    .Fields = kDiscFields, .Keys = kDiscKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInDiscGroupsClass};

_TTableInGroup::_TTableInGroup(TzvDatabase* database) : TzvRecordTable(database, kInGroupLayout) {
  UseDefaultRec = true;
}

void _TTableInGroup::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InGroupObject& o = Obj();
  for (TzvField* f : {o.NextGroupNumber, o.MaxProfit, o.MinProfit, o.MaxProfitRatio, o.MinProfitRatio})
    HideField(f);
}

void _TTableInGroup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InGroupObject& o = Obj();
  std::string messages;
  TField* last = nullptr;
  if (o.GroupId->AsString().empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn vöruflokk.", {}, 3011145), o.GroupId, messages);
    last = o.GroupId;
  }
  // Equal bounds pass: 10 and 10 is accepted, 15 against 10 is reported. With MaxProfit at 0, a
  // MinProfit of 5 is reported too.
  if (o.MinProfit->AsFloat() > o.MaxProfit->AsFloat()) {
    ThrowOrAddValidateMessage(
        zvFormatString("Hámarksframlegð verður að vera meiri en lágmarksframlegð", {}, 3041956), o.MaxProfit,
        messages);
    last = o.MaxProfit;
  }
  // Reached with last still null when both checks passed; when both added a message, last is
  // MaxProfit.
  ThrowValidateMessageIfNeeded(messages, last);
}

_TTableInDiscGroups::_TTableInDiscGroups(TzvDatabase* database) : TzvRecordTable(database, kInDiscGroupsLayout) {}

void _TTableInDiscGroups::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  HideField(Obj().MinimalGaranty);
}

void _TTableInDiscGroups::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  if (Obj().GroupId->AsString().empty())
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn afsláttaflokk.", {}, 3011165), Obj().GroupId,
                              messages);
  ThrowValidateMessageIfNeeded(messages, Obj().GroupId);
}

}  // namespace zv

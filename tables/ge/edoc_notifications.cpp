#include "tables/ge/edoc_notifications.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kUBLHeadFields[] = {ZV_GEUBLHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kUBLHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MessageId"}},
    {kdDuplicates | kdModifiable, {"MessageAction", "MessageStatus"}},
    {kdDuplicates | kdModifiable, {"ReferenceNo"}},
};

constexpr TzvFieldDecl kUBLLinesFields[] = {ZV_GEUBLLINES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kUBLLinesKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
};

constexpr TzvFieldDecl kProfileFields[] = {ZV_GEPROFILEIDENTIFIERS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kProfileKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CustomerNumber"}},
};

constexpr TzvFieldDecl kNotificationFields[] = {ZV_GEUSERNOTIFICATION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kNotificationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ShortDesc")}},
    {kdDuplicates | kdModifiable, {"NotifyType"}},
};

constexpr TzvFieldDecl kStatusFields[] = {ZV_GEUSERNOTIFYSTATUS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kStatusKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"UserId", "NotifyRecId"}},
    {kdDuplicates | kdModifiable, {"NotifyRecId"}},
};

constexpr TzvFieldDecl kSubscribeFields[] = {ZV_GEUSERNOTIFYSUBSCRIBE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSubscribeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"LinkType", "LinkRecId"}},
    {kdDuplicates | kdModifiable, {"NotifyRecId", "LinkType", "LinkRecId"}},
};

}  // namespace

constinit const TzvTableLayout kGeUBLHeadLayout{
    .PhysicalName = "GEUBLHE", .TableId = IDTABLEGEUBLHEAD, .DisplayName = "Rafræn skjöl",
    .Fields = kUBLHeadFields, .Keys = kUBLHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUBLHeadClass};
constinit const TzvTableLayout kGeUBLLinesLayout{
    .PhysicalName = "GEUBLLN", .TableId = IDTABLEGEUBLLINES, .DisplayName = "Rafræn skjöl - texti",
    .Fields = kUBLLinesFields, .Keys = kUBLLinesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUBLLinesClass};
constinit const TzvTableLayout kGeProfileIdentifiersLayout{
    .PhysicalName = "GEPROFID", .TableId = IDTABLEGEPROFILEIDENTIFIERS, .DisplayName = "Skjalasnið skuldunauta",
    .Fields = kProfileFields, .Keys = kProfileKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeProfileIdentifiersClass};
constinit const TzvTableLayout kGeUserNotificationLayout{
    .PhysicalName = "GEUSRNOT", .TableId = IDTABLEGEUSERNOTIFCATION, .DisplayName = "Tilkynningar",
    .Fields = kNotificationFields, .Keys = kNotificationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUserNotificationClass};
constinit const TzvTableLayout kGeUserNotifyStatusLayout{
    .PhysicalName = "GEUSRSTA", .TableId = IDTABLEGEUSERNOTIFYSTATUS, .DisplayName = "Staða tilkynninga",
    .Fields = kStatusFields, .Keys = kStatusKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUserNotifyStatusClass};
constinit const TzvTableLayout kGeUserNotifySubscribeLayout{
    .PhysicalName = "GEUSRNSU", .TableId = IDTABLEGEUSERNOTIFYSUBSCRIBE, .DisplayName = "Áskriftir tilkynninga",
    .Fields = kSubscribeFields, .Keys = kSubscribeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUserNotifySubscribeClass};

ZV_TABLE_CLASS(_TTableGeUBLHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeUBLLines, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeProfileIdentifiers, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeUserNotification, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeUserNotifyStatus, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeUserNotifySubscribe, kTzvTableClass);

_TTableGeUBLHead::_TTableGeUBLHead(TzvDatabase* database) : TzvRecordTable(database, kGeUBLHeadLayout) {}

_TTableGeUBLLines::_TTableGeUBLLines(TzvDatabase* database) : TzvRecordTable(database, kGeUBLLinesLayout) {
  SetSeqNumberIndexNumer(0);
}

_TTableGeProfileIdentifiers::_TTableGeProfileIdentifiers(TzvDatabase* database)
    : TzvRecordTable(database, kGeProfileIdentifiersLayout) {}

// Customer numbers are numbers kept as text: right-justified they sort as numbers.
void _TTableGeProfileIdentifiers::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().CustomerNumber->StringRJust = true;
}

_TTableGeUserNotification::_TTableGeUserNotification(TzvDatabase* database)
    : TzvRecordTable(database, kGeUserNotificationLayout) {}

_TTableGeUserNotifyStatus::_TTableGeUserNotifyStatus(TzvDatabase* database)
    : TzvRecordTable(database, kGeUserNotifyStatusLayout) {}

_TTableGeUserNotifySubscribe::_TTableGeUserNotifySubscribe(TzvDatabase* database)
    : TzvRecordTable(database, kGeUserNotifySubscribeLayout) {}

}  // namespace zv

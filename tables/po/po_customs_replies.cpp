/*
 * Stores the replies that customs sends about declarations: charge assessments and error messages
 * as heads with lines, general messages and document requests as single records. Replies refer to
 * a declaration through ReportFixedNumber, while lines hang on their own head through HeadId,
 * which holds the head's RecordId. Deleting a head takes its lines along in the same transaction.
 * An error line stores only a code; its description is a calculated field, created once with the
 * other calculated fields and filled from the error code table whenever lookups run.
 */
#include "tables/po/po_customs_replies.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/purchase_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/customs_list_layouts.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/customs_shared_tables.h"

namespace zv {

namespace {

// Shared by the two heads and the two single-record tables, so each needs all the fields named
// here. Several replies may concern one declaration: with RecordId as the last part, replies 7 and
// 9 to declaration 1200 become the distinct keys (1200, 7) and (1200, 9), and no duplicates flag
// is needed.
constexpr TzvKeyDecl kReplyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"ReportFixedNumber", "RecordId"}},
    {kdModifiable, {"CustomsType", "ReportFixedNumber", "RecordId"}},
};
// The only index of both line tables, and the one the numbering and the cascading delete rely on.
constexpr TzvKeyDecl kLineKeys[] = {{0, {"HeadId", "SequenceNumber"}}};

constexpr TzvFieldDecl kCustarHeadFields[] = {ZV_CUSTARHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCustarLineFields[] = {ZV_CUSTARLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCuserrHeadFields[] = {ZV_CUSERRHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCuserrLineFields[] = {ZV_CUSERRLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCusgerFields[] = {ZV_CUSGER_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCusdorFields[] = {ZV_CUSDOR_FIELDS(ZV_FIELD_DECL)};

}  // namespace

constinit const TzvTableLayout kCustarHeadLayout{
    .PhysicalName = "CUSTARHE", .TableId = IDTABLEPOCUSTARHEAD, .DisplayName = "Tollálagning, hausar",
    .Fields = kCustarHeadFields, .RecordLength = 270, .Keys = kReplyKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCustarHeadClass};
constinit const TzvTableLayout kCustarLineLayout{
    .PhysicalName = "CUSTARLI", .TableId = IDTABLEPOCUSTARLINE, .DisplayName = "Tollálagning, línur",
    .Fields = kCustarLineFields, .RecordLength = 162, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCustarLineClass};
constinit const TzvTableLayout kCuserrHeadLayout{
    .PhysicalName = "CUSERRHE", .TableId = IDTABLEPOCUSERRHEAD, .DisplayName = "Villuboð tollsins, hausar",
    .Fields = kCuserrHeadFields, .RecordLength = 850, .Keys = kReplyKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCUSERRHeadClass};
constinit const TzvTableLayout kCuserrLineLayout{
    .PhysicalName = "CUSERRLI", .TableId = IDTABLEPOCUSERRLINE, .DisplayName = "Villuboð tollsins, línur",
    .Fields = kCuserrLineFields, .RecordLength = 141, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCUSERRLineClass};
constinit const TzvTableLayout kCusgerLayout{
    .PhysicalName = "CUSGER", .TableId = IDTABLEPOCUSGER, .DisplayName = "Almenn skilaboð tollsins",
    .Fields = kCusgerFields, .RecordLength = 858, .Keys = kReplyKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCUSGERClass};
constinit const TzvTableLayout kCusdorLayout{
    .PhysicalName = "CUSDOR", .TableId = IDTABLEPOCUSDOR, .DisplayName = "Skjalabeiðnir tollsins",
    .Fields = kCusdorFields, .RecordLength = 284, .Keys = kReplyKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCUSDORClass};

ZV_TABLE_CLASS(_TTableCustarHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableCustarLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableCUSERRHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableCUSERRLine, k_BaseLineTableClass);
// General messages and document requests have no line table, so they use the plain table class
// instead of the head class and need no delete of their own.
ZV_TABLE_CLASS(_TTableCUSGER, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCUSDOR, kTzvTableClass);

_TTableCustarHead::_TTableCustarHead(TzvDatabase* database) : TzvRecordTable(database, kCustarHeadLayout) {}
// Numbering runs on index 0, where HeadId comes first, so the sequence is kept per head.
_TTableCustarLine::_TTableCustarLine(TzvDatabase* database) : TzvRecordTable(database, kCustarLineLayout) {
  SetSeqNumberIndexNumer(0);
}
_TTableCUSERRHead::_TTableCUSERRHead(TzvDatabase* database) : TzvRecordTable(database, kCuserrHeadLayout) {}
// An error line without a number of its own is numbered on index 0 as an assessed-charge line is:
// unnumbered, every such line after the first was a duplicate key.
_TTableCUSERRLine::_TTableCUSERRLine(TzvDatabase* database) : TzvRecordTable(database, kCuserrLineLayout) {
  SetSeqNumberIndexNumer(0);
}

// The RecordId is read first, while the head is still the current record. The lines go before the
// head, so a failure among them is met before the head is touched. Passing only the RecordId
// matches the leading part of the line key: for head 42 that covers (42, 1), (42, 2) and so on.
void _TTableCustarHead::InternalDelete() {
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteLinesOfUnlinkedHead(*this, &k_TTableCustarLineClass, _TTableCustarLine::kByHeadIdSequenceNumber,
                              {Variant(recordId)});
    _BaseHeadTable::InternalDelete();
  });
}

// Works as the assessment head's delete does, on the error lines.
void _TTableCUSERRHead::InternalDelete() {
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteLinesOfUnlinkedHead(*this, &k_TTableCUSERRLineClass, _TTableCUSERRLine::kByHeadIdSequenceNumber,
                              {Variant(recordId)});
    _BaseHeadTable::InternalDelete();
  });
}

_TTableCUSGER::_TTableCUSGER(TzvDatabase* database) : TzvRecordTable(database, kCusgerLayout) {}
_TTableCUSDOR::_TTableCUSDOR(TzvDatabase* database) : TzvRecordTable(database, kCusdorLayout) {}

// The field is added at run time and is not stored; the name must match the one DoOnLookupfields
// searches for.
void _TTableCUSERRLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("ERRORDESC_", zvFormatString("Villulýsing", {}, 0), ftString, 100, nullptr, false, 0, 0);
}

void _TTableCUSERRLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* description = FieldByNameZv("ERRORDESC_");
  // Without the calculated field or a record object there is nothing to fill, so the lookup ends
  // quietly.
  if (description == nullptr || !fObj) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string text;
  // The description is read from the error code table right after the check, relying on the check
  // to have found the row there. For an unknown code the text stays empty and is still assigned
  // below, so a description from an earlier record does not linger.
  if (EDIVillukodiExists(db, fObj->ErrorCode->AsString(), false))
    text = GetEDIVillukodaTable(db)->Obj().Description->AsString();
  AssignValueNoChangeEvent(description, Variant(text));
}

}  // namespace zv

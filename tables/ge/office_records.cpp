/*
 * Describes five company tables to the engine and gives each its table object. Field and key
 * declarations feed a constant layout, the layout points to its table class, and the constructor
 * passes the layout to TzvRecordTable. Two tables add behaviour of their own: posted receipt lines
 * name the index of their sequence numbers, and the log of sent EDI files right-justifies a key
 * field and stamps new rows with the machine's identity.
 */
#include "tables/ge/office_records.h"

#include <string>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/machine_identity.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kReceiveHeadFields[] = {ZV_GEPRHEAD_FIELDS(ZV_FIELD_DECL)};
// RecordId has neither flag, so its values cannot repeat or be changed later. The other keys let
// several receipts share a number, and those with the same Number are ordered by ReceiveDate.
constexpr TzvKeyDecl kReceiveHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ReceiveNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("Number"), "ReceiveDate"}},
};
constexpr TzvFieldDecl kReceiveLineFields[] = {ZV_GEPRLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kReceiveLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};
constexpr TzvFieldDecl kEDILogFields[] = {ZV_GEEDILOGOUT_FIELDS(ZV_FIELD_DECL)};
// Duplicates are allowed on the record's key, so a record sent twice can have two log rows, which
// lie next to each other on this index.
constexpr TzvKeyDecl kEDILogKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TypeOfEDI", "TypeOfRecord", "RecordNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("DocumentId")}},
};
constexpr TzvFieldDecl kSlipsFields[] = {ZV_GESLIPS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSlipsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"SlipOrigin", "OriginRecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("SlipNumber")}},
};
constexpr TzvFieldDecl kLetterTemplateFields[] = {ZV_GELETTERTEMPLATES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLetterTemplateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BelongsToModule", "BelongsToSubModule"}},
};

// The log keeps the adapter's address in lower-case hexadecimal digits.
std::string LowerHex(std::string text) {
  // Digits and separators pass unchanged: "0A-1F" becomes "0a-1f".
  for (char& c : text)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

// With constinit the compiler refuses a layout that would need code run at start-up, so static
// objects of other units can use it whatever their order of initialisation.
constinit const TzvTableLayout kGePostedReceiveHeadLayout{
    .PhysicalName = "GEPRHEAD", .TableId = IDTABLEGEPOSTEDRECEIVEHEADS, .DisplayName = "Bókaðar móttökur",
    .Fields = kReceiveHeadFields, .Keys = kReceiveHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEPostedReceiveHeadClass};
constinit const TzvTableLayout kGePostedReceiveLineLayout{
    .PhysicalName = "GEPRLINE", .TableId = IDTABLEGEPOSTEDRECEIVELINES,
    .DisplayName = "Bókaðar móttökur, línur", .Fields = kReceiveLineFields, .Keys = kReceiveLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGEPostedReceiveLineClass};
constinit const TzvTableLayout kGeEDILogOutLayout{
    .PhysicalName = "GEEDIOUT", .TableId = IDTABLEGEEDILOGOUT, .DisplayName = "Sendar EDI skrár",
    .Fields = kEDILogFields, .Keys = kEDILogKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeEDILogOutClass};
constinit const TzvTableLayout kGeSlipsLayout{
    .PhysicalName = "GESLIPS", .TableId = IDTABLEGESLIPS, .DisplayName = "Fylgiskjöl",
    .Fields = kSlipsFields, .Keys = kSlipsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeSlipsClass};
constinit const TzvTableLayout kGeLetterTemplatesLayout{
    .PhysicalName = "GELETEMP", .TableId = IDTABLEGELETTERTEMPLATES, .DisplayName = "Bréfasniðmát",
    .Fields = kLetterTemplateFields, .Keys = kLetterTemplateKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeLetterTemplatesClass};

ZV_TABLE_CLASS(_TTableGEPostedReceiveHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEPostedReceiveLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeEDILogOut, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeSlips, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeLetterTemplates, kTzvTableClass);

_TTableGEPostedReceiveHead::_TTableGEPostedReceiveHead(TzvDatabase* database)
    : TzvRecordTable(database, kGePostedReceiveHeadLayout) {}

_TTableGEPostedReceiveLine::_TTableGEPostedReceiveLine(TzvDatabase* database)
    : TzvRecordTable(database, kGePostedReceiveLineLayout) {
  // This is the place of (HeadId, SequenceNumber) in kReceiveLineKeys; if the keys are reordered,
  // the number must follow.
  SetSeqNumberIndexNumer(0);
}

_TTableGeEDILogOut::_TTableGeEDILogOut(TzvDatabase* database) : TzvRecordTable(database, kGeEDILogOutLayout) {}

// Record numbers are numbers kept as text: right-justified they sort as numbers.
void _TTableGeEDILogOut::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // As plain text "10" sorts before "9"; padded on the left, " 9" comes before "10". The base call
  // must come first, since this line needs the field object to exist.
  fObj->RecordNumber->StringRJust = true;
}

// The base runs first, so these values are laid over whatever it sets in the new row.
void _TTableGeEDILogOut::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  GeEDILogOutObject& o = Obj();
  o.ComputerName->SetAsString(GetComputerName());
  o.MACAddress->SetAsString(LowerHex(GetMACAddressString()));
  o.TerminalName->SetAsString(GetTerminalName());
}

_TTableGeSlips::_TTableGeSlips(TzvDatabase* database) : TzvRecordTable(database, kGeSlipsLayout) {}

_TTableGeLetterTemplates::_TTableGeLetterTemplates(TzvDatabase* database)
    : TzvRecordTable(database, kGeLetterTemplatesLayout) {}

}  // namespace zv

/*
 * Sets up the tables for giro slips, factoring claims, reported payments and late-payment fees.
 * Each constant layout ties a field list and a key list to one data file, and the table's
 * constructor hands that layout to the base. The added behaviour sits mainly in the giro pair: the
 * head reports when its customer or giro date has changed, and the line copies those same two
 * values from its head. Posted and unposted factoring tables share their field and key arrays, so
 * an edit to one array reaches both files.
 */
#include "tables/ar/ar_giro_factoring.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGiroHeadFields[] = {ZV_ARGIROHEAD_FIELDS(ZV_FIELD_DECL)};
// Array position is the index number, and kByGiroNumber = 3 relies on it. GiroNumber accepts
// duplicates, so a search by number may meet several heads; only RecordId is unique.
constexpr TzvKeyDecl kGiroHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Customer", "GiroDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("CName"), "GiroDate"}},
    {kdDuplicates | kdModifiable, {"GiroNumber"}},
};
constexpr TzvFieldDecl kGiroLineFields[] = {ZV_ARGIROLINE_FIELDS(ZV_FIELD_DECL)};
// Shares the giro line's body, whose declared sizes add up to 70 bytes beside the record header.
// The filler then adds 50 bytes there and 100 here, which is the whole difference between record
// lengths 222 and 272.
constexpr TzvFieldDecl kMFLineFields[] = {ZV_ARMFLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Customer", "ARTransactionRecordId"}},
};
constexpr TzvFieldDecl kMFHeadFields[] = {ZV_ARMFHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMFHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Customer", "ClaimDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("CName"), "ClaimDate"}},
    {kdDuplicates | kdModifiable, {"ClaimNumber"}},
    {kdDuplicates | kdModifiable, {"BatchNumber", "Customer", "ClaimDate"}},
};
constexpr TzvFieldDecl kARGiroFactoringPaidFields[] = {ZV_ARMFPAYEDCLAIMS_FIELDS(ZV_FIELD_DECL)};
// ClaimNumber accepts duplicates, so one claim can have several payment rows. New keys belong at
// the end, since inserting one shifts the index numbers after it.
constexpr TzvKeyDecl kARGiroFactoringPaidKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ClaimNumber"}},
    {kdDuplicates | kdModifiable, {"ClaimDate"}},
    {kdDuplicates | kdModifiable, {"Customer", "ClaimNumber"}},
    {kdDuplicates | kdModifiable, {"BatchNumber"}},
    {kdDuplicates | kdModifiable, {"TotalAmount"}},
    {kdDuplicates | kdModifiable, {"PostedToJournal"}},
    {kdDuplicates | kdModifiable, {"BatchNumber", "Customer", "ClaimDate"}},
    {kdDuplicates | kdModifiable, {"PostingSequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Customer", "ClaimDate"}},
};
constexpr TzvFieldDecl kChargeFields[] = {ZV_ARBSFINANCECHARGE_FIELDS(ZV_FIELD_DECL)};
// Two rows with the same ClaimAmount are accepted, so the index alone does not keep the fee steps
// distinct.
constexpr TzvKeyDecl kChargeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ClaimAmount"}},
};

}  // namespace

// constinit forces the layouts to be built at compile time, so they are ready even for tables
// constructed during the start-up of other source files.
constinit const TzvTableLayout kARGiroHeadLayout{
    .PhysicalName = "ARGHEAD", .TableId = IDTABLEARGIROHEAD, .DisplayName = "Gíróseðlar",
    .Fields = kGiroHeadFields, .RecordLength = 412, .Keys = kGiroHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARGiroHeadClass};
constinit const TzvTableLayout kARGiroLineLayout{
    .PhysicalName = "ARGLINE", .TableId = IDTABLEARGIROLINE, .DisplayName = "Línur gíróseðla",
    .Fields = kGiroLineFields, .RecordLength = 222, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARGiroLineClass};
constinit const TzvTableLayout kARMidtFactoringHeadLayout{
    .PhysicalName = "ARMFHEAD", .TableId = IDTABLEARMIDTFACTORINGHEAD, .DisplayName = "Kröfur til kröfukaupa",
    .Fields = kMFHeadFields, .RecordLength = 523, .Keys = kMFHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARMidtFactoringHeadClass};
constinit const TzvTableLayout kARMidtFactoringLineLayout{
    .PhysicalName = "ARMFLINE", .TableId = IDTABLEARMIDTFACTORINGLINE, .DisplayName = "Línur krafna til kröfukaupa",
    .Fields = kMFLineFields, .RecordLength = 272, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARMidtFactoringLineClass};
// Differs from ARMFHEAD only in file name, table id, display name and class. The shared field list
// means both record lengths of 523 must change together.
constinit const TzvTableLayout kARPostedMidtFactoringHeadLayout{
    .PhysicalName = "ARPMFHEA", .TableId = IDTABLEARPOSTEDMIDTFACTORINGHEAD,
    .DisplayName = "Sendar kröfur til kröfukaupa", .Fields = kMFHeadFields, .RecordLength = 523,
    .Keys = kMFHeadKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableARPostedMidtFactoringHeadClass};
constinit const TzvTableLayout kARPostedMidtFactoringLineLayout{
    .PhysicalName = "ARPMFLIN", .TableId = IDTABLEARPOSTEDMIDTFACTORINGLINE,
    .DisplayName = "Línur sendra krafna til kröfukaupa", .Fields = kMFLineFields, .RecordLength = 272,
    .Keys = kLineKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableARPostedMidtFactoringLineClass};
constinit const TzvTableLayout kARMidtFactoringPayedClaimsLayout{
    .PhysicalName = "ARMFPCLM", .TableId = IDTABLEARMIDTFACTORINGPAIDCLAIMS,
    .DisplayName = "Greiðslur krafna frá kröfukaupum", .Fields = kARGiroFactoringPaidFields, .RecordLength = 369,
    .Keys = kARGiroFactoringPaidKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableARMidtFactoringPayedClaimsClass};
constinit const TzvTableLayout kARBSFinanceChargeLayout{
    .PhysicalName = "ARBSFINC", .TableId = IDTABLEARBSFINANCECHARGE, .DisplayName = "Seinni vanskilagjöld",
    .Fields = kChargeFields, .RecordLength = 323, .Keys = kChargeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARBSFinanceChargeClass};

// The second argument follows the C++ base in the header: the giro tables build on the head and
// line bases, the others on the plain table.
ZV_TABLE_CLASS(_TTableARGiroHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableARGiroLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableARMidtFactoringHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARMidtFactoringLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARPostedMidtFactoringHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARPostedMidtFactoringLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARMidtFactoringPayedClaims, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARBSFinanceCharge, kTzvTableClass);

_TTableARGiroHead::_TTableARGiroHead(TzvDatabase* d) : TzvRecordTable(d, kARGiroHeadLayout) {}
_TTableARGiroLine::_TTableARGiroLine(TzvDatabase* d) : TzvRecordTable(d, kARGiroLineLayout) {
  // Index 0 of kLineKeys is (HeadId, SequenceNumber); if the keys are reordered, this number must
  // follow.
  SetSeqNumberIndexNumer(0);
}
_TTableARMidtFactoringHead::_TTableARMidtFactoringHead(TzvDatabase* d)
    : TzvRecordTable(d, kARMidtFactoringHeadLayout) {}
_TTableARMidtFactoringLine::_TTableARMidtFactoringLine(TzvDatabase* d)
    : TzvRecordTable(d, kARMidtFactoringLineLayout) {}
_TTableARPostedMidtFactoringHead::_TTableARPostedMidtFactoringHead(TzvDatabase* d)
    : TzvRecordTable(d, kARPostedMidtFactoringHeadLayout) {}
_TTableARPostedMidtFactoringLine::_TTableARPostedMidtFactoringLine(TzvDatabase* d)
    : TzvRecordTable(d, kARPostedMidtFactoringLineLayout) {}
_TTableARMidtFactoringPayedClaims::_TTableARMidtFactoringPayedClaims(TzvDatabase* d)
    : TzvRecordTable(d, kARMidtFactoringPayedClaimsLayout) {}
_TTableARBSFinanceCharge::_TTableARBSFinanceCharge(TzvDatabase* d) : TzvRecordTable(d, kARBSFinanceChargeLayout) {
  UseDefaultRec = true;
}

void _TTableARGiroHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The line table sets the same flag, which keeps the customer number treated alike on both sides
  // when it is copied to the lines.
  fObj->Customer->StringRJust = true;
}

void _TTableARGiroHead::DoOnNewRecord() {
  // The base goes first, so the values set below stand over any defaults it fills in.
  TzvRecordTable::DoOnNewRecord();
  fObj->JournalType->SetAsInteger(1);
  fObj->CreatedDate->SetAsDateTime(LocalNow());
}

// Compares the edited customer and giro date with the values before the edit. With an unchanged
// customer, moving the date by one day is enough to return true; a change to Amount alone returns
// false.
bool _TTableARGiroHead::DetailNeedRefresh() {
  // A head being inserted has no earlier values to compare with, so its lines are taken as needing
  // a refresh.
  if (State() == dsInsert) return true;
  // Both current values must be read before the state switch, because afterwards the same fields
  // give the old ones.
  const std::string customer = fObj->Customer->AsString();
  const int32_t date = fObj->GiroDate->AsInteger();
  const TDataSetState saved = SetTempState(dsOldValue);
  bool changed = false;
  {
    // The guard puts the saved state back when the block ends, even if reading a field throws;
    // otherwise the table would stay on its old values.
    TzvTableState restore;
    restore.OnExit([&] { RestoreState(saved); });
    changed = fObj->Customer->AsString() != customer || fObj->GiroDate->AsInteger() != date;
  }
  return changed;
}

void _TTableARGiroLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
}

void _TTableARGiroLine::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  fObj->LineType->SetAsInteger(0);
}

// Copies the same two head values that DetailNeedRefresh compares. A further copied field needs
// adding there too, or a change to it alone would not be reported.
void _TTableARGiroLine::RefreshLineFields(_BaseHeadTable& head) {
  TzvRecordTable::RefreshLineFields(head);
  // The head arrives as its base type, so its fields are found by name at run time, and the
  // compiler will not catch a renamed field.
  fObj->Customer->SetAsString(head.FieldByNameZv("Customer")->AsString());
  fObj->TransDate->SetAsInteger(head.FieldByNameZv("GiroDate")->AsInteger());
}

}  // namespace zv

/*
 * Defines the tables of the customer relations lists and of the action log: their fields, keys,
 * standard rows and layouts, then the code that runs on them. Seven lists share
 * TzvStandardListTable and differ in their layout, the rows they bring and the text number of one
 * refusal. Opening such a list leads to DoAfterOpen, which writes the rows when the list is empty.
 * The action log instead works out its customer columns row by row in DoOnLookupfields, through
 * the gGeCustomerOfRecord port. ORDeleteGeActionLoggs opens its own log table and removes a
 * customer's rows by key range.
 */
#include "tables/ge/activity_lists.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/ge/ge_ports.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {

// Shared by the seven lists, so a change here changes the keys of every one of them. Number is
// declared without kdDuplicates, so a list holds one row per number, while kdModifiable lets a
// number be changed later.
constexpr TzvKeyDecl kListKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
};

// Each array expands the same field macro as the record object of its table, so layout and object
// stay in step when a field is added to the macro. The activity types have no Completed field,
// which DoAfterOpen allows for.
constexpr TzvFieldDecl kTypeFields[] = {ZV_GEACTIVITYTYPE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kActivityListsStatusFields[] = {ZV_GEACTIVITYSTATUS_FIELDS(ZV_FIELD_DECL)};
// Used by three layouts: communication types, properties and reasons. These have no Completed
// field either.
constexpr TzvFieldDecl kCommListFields[] = {ZV_GECOMMUNICATIONLIST_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCommResultFields[] = {ZV_GECOMMUNICATIONRESULT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCommStatusFields[] = {ZV_GECOMMUNICATIONSTATUS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvFieldDecl kActionLoggFields[] = {ZV_GEACTIONLOGG_FIELDS(ZV_FIELD_DECL)};
// The position of a key is its index number: kByLinkTypeLinkIdActionDate is 1 and means the second
// entry, so a new key belongs at the end. Every key but RecordId allows duplicates, since one
// customer, one moment or one user can have many log rows.
constexpr TzvKeyDecl kActionLoggKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"LinkType", "LinkId", "ActionDate"}},
    {kdDuplicates | kdModifiable, {"ActionDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("User"), "ActionDate"}},
};

// Each row gives number, name, text number and completed flag. The numbers are strings of four
// digits, so that they sort as numbers do: "0010" comes after "0009", where "10" would come before
// "9". The flag is false throughout and is not stored, as this table has no Completed field.
std::vector<TzvStandardListRow> ActivityTypeRows() {
  return {{"0001", "(Engin)", 3017089, false},    {"0002", "Bréf", 3017090, false},
          {"0003", "Fundur", 3017091, false},     {"0004", "Kynning", 3017092, false},
          {"0005", "Námskeið", 3017093, false},   {"0006", "Sala", 3017094, false},
          {"0007", "Samningur", 3017095, false},  {"0008", "Símtal", 3017096, false},
          {"0009", "Tölvupóstur", 3017097, false}, {"0010", "Þjónusta", 3017098, false}};
}

// This table does have a Completed field, so the last value of each row is stored: "0004" is
// written with true, the other three with false.
std::vector<TzvStandardListRow> ActivityStatusRows() {
  return {{"0001", "Ekki hafið", 3017099, false}, {"0002", "Í vinnslu", 3017100, false},
          {"0003", "Í bið", 3017101, false},      {"0004", "Lokið", 3017102, true}};
}

std::vector<TzvStandardListRow> CommunicationTypeRows() {
  return {{"0001", "(Engin)", 3044205, false}, {"0002", "Innhringing", 3044206, false},
          {"0003", "Úthringing", 3044207, false}, {"0004", "Skilaboð", 3044208, false}};
}

std::vector<TzvStandardListRow> CommunicationPropRows() {
  return {{"0001", "(Engin)", 3044210, false}, {"0002", "Hætti", 3044211, false},
          {"0003", "Björgun", 3044212, false}, {"0004", "Hækkun", 3044213, false},
          {"0005", "Lækkun", 3044214, false},  {"0006", "Kvörtun", 3044215, false},
          {"0007", "Endurskráning", 3044216, false}};
}

std::vector<TzvStandardListRow> CommunicationResultRows() {
  return {{"0001", "(Engin)", 3044218, false},  {"0002", "Já", 3044219, false},
          {"0003", "Nei", 3044220, false},      {"0004", "Fullreynt", 3044221, false},
          {"0005", "Endurvirkjun", 3044222, false}, {"0006", "Tilkynnti uppsögn", 3044223, false},
          {"0007", "Lokað fyrir", 3044224, true}, {"0008", "Breyttar upplýsingar", 3044225, false}};
}

std::vector<TzvStandardListRow> CommunicationStatusRows() {
  return {{"0001", "1st ask", 3044227, false}, {"0002", "2st ask", 3044228, false},
          {"0003", "3st ask", 3044229, false}, {"0004", "4st ask", 3044230, false},
          {"0005", "5st ask", 3044231, false}};
}

std::vector<TzvStandardListRow> CommunicationReasonRows() {
  return {{"0001", "(Engin)", 3045563, false},
          {"0002", "Fjárhagur", 3045564, false},
          {"0003", "Fjárhagur-vill koma aftur", 3045565, false},
          {"0004", "Flutt erlendis", 3045566, false},
          {"0005", "Ósátt", 3045567, false},
          {"0006", "Vill ekki gefa upp", 3045568, false},
          {"0007", "Vill styrkja annað málefni", 3045569, false},
          {"0008", "Aldur/veikindi", 3045570, false},
          {"0009", "Látin", 3045571, false},
          {"0010", "Annað", 3045572, false}};
}

}  // namespace

// The layouts are constant-initialized, so constructors of other static objects can use them
// whatever the order of initialization. Each points to its class info, of which only the address
// is needed here; the definitions follow below.
constinit const TzvTableLayout kGeActivityTypeLayout{
    .PhysicalName = "GEATYPE", .TableId = IDTABLEGEACTIVITYTYPE, .DisplayName = "Tegundir aðgerða",
    .Fields = kTypeFields, .Keys = kListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActivityTypeClass};
constinit const TzvTableLayout kGeActivityStatusLayout{
    .PhysicalName = "GEASTAT", .TableId = IDTABLEGEACTIVITYSTATUS, .DisplayName = "Staða aðgerða",
    .Fields = kActivityListsStatusFields, .Keys = kListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActivityStatusClass};
constinit const TzvTableLayout kGeCommunicationTypeLayout{
    .PhysicalName = "GECTYPE", .TableId = IDTABLEGECOMMUNICATIONTYPE, .DisplayName = "Tegundir samskipta",
    .Fields = kCommListFields, .Keys = kListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCommunicationTypeClass};
constinit const TzvTableLayout kGeCommunicationPropLayout{
    .PhysicalName = "GECPROP", .TableId = IDTABLEGECOMMUNICATIONPROP, .DisplayName = "Eiginleikar samskipta",
    .Fields = kCommListFields, .Keys = kListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCommunicationPropClass};
constinit const TzvTableLayout kGeCommunicationResultLayout{
    .PhysicalName = "GECRESLT", .TableId = IDTABLEGECOMMUNICATIONRESLT, .DisplayName = "Niðurstöður samskipta",
    .Fields = kCommResultFields, .Keys = kListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCommunicationResultClass};
constinit const TzvTableLayout kGeCommunicationStatusLayout{
    .PhysicalName = "GECSTAT", .TableId = IDTABLEGECOMMUNICATIONSTAT, .DisplayName = "Staða samskipta",
    .Fields = kCommStatusFields, .Keys = kListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCommunicationStatusClass};
constinit const TzvTableLayout kGeCommunicationReasonLayout{
    .PhysicalName = "GECREASO", .TableId = IDTABLEGECOMMUNICATIONREASON, .DisplayName = "Ástæður samskipta",
    .Fields = kCommListFields, .Keys = kListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCommunicationReasonClass};
constinit const TzvTableLayout kGeActionLoggLayout{
    .PhysicalName = "GEACTLOG", .TableId = IDTABLEGEACTIVITYLOGG, .DisplayName = "Aðgerðaskrá",
    .Fields = kActionLoggFields, .Keys = kActionLoggKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActionLoggClass};

ZV_TABLE_CLASS(_TTableGeActivityType, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeActivityStatus, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCommunicationType, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCommunicationProp, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCommunicationResult, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCommunicationStatus, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCommunicationReason, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeActionLogg, kTzvTableClass);

// ---- the standard lists

TzvStandardListTable::TzvStandardListTable(TzvDatabase* database, const TzvTableLayout& layout,
                                           std::vector<TzvStandardListRow> rows,
                                           int32_t numberTextNumber)
    : TzvTable(database), fRows(std::move(rows)), fNumberTextNumber(numberTextNumber) {
  // The rows stay in the object after construction, because the table may be opened much later and
  // DoAfterOpen needs them then.
  UseLayout(layout);
}

// Fills an empty list after the base has opened it. First followed by Eof is the test for
// emptiness, so a list with even one row is left as it is: standard rows deleted by a user come
// back only when no row at all remains.
void TzvStandardListTable::DoAfterOpen() {
  TzvTable::DoAfterOpen();
  First();
  if (!Eof()) return;
  // The fields are found by name because this class serves several record layouts and has no
  // record object of its own.
  TzvField* number = FieldByNameZv("Number");
  TzvField* name = FieldByNameZv("Name");
  TzvField* system = FieldByNameZv("SystemStatus");
  TzvField* completed = FieldByNameZv("Completed");
  // Two users opening the empty list at once both find it empty: it is looked at again under a
  // lock of the list, and the later one finds the rows the first wrote, all of them or none.
  RunInTransaction(Database(), [&] {
    // The lock must be held before the list is read again; reading first would let two openers
    // both see it empty. The return below leaves only the lambda, so the table is still placed on
    // its first row afterwards.
    const TKeyValueHold hold(*this, "standard rows");
    First();
    if (!Eof()) return;
    for (const TzvStandardListRow& r : fRows) {
      Insert();
      number->SetAsString(r.Number);
      // The name is looked up by its text number now and stored in the row as plain text, so the
      // row keeps the wording it had when the list was filled.
      name->SetAsString(zvFormatString(r.Name, {}, r.TextNumber));
      system->SetAsBoolean(true);
      // Null for the lists without a Completed field, as for activity types; their flag is
      // skipped.
      if (completed) completed->SetAsBoolean(r.Completed);
      Post();
    }
  });
  First();
}

// Adds one rule to those of the base: a Number of blanks alone, such as "   ", counts as empty.
// The wording comes from the text number that the concrete list gave its constructor, so each list
// can name itself in the message.
void TzvStandardListTable::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvField* number = FieldByNameZv("Number");
  std::string messages;
  if (BOff(number->AsString()).empty())
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn númer.", {}, fNumberTextNumber), number,
                              messages);
  ThrowValidateMessageIfNeeded(messages, number);
}

// Each constructor below hands over a layout, the standard rows and the text number of the refusal
// for a missing Number. The behaviour itself is all in TzvStandardListTable.
_TTableGeActivityType::_TTableGeActivityType(TzvDatabase* d)
    : TzvStandardList(d, kGeActivityTypeLayout, ActivityTypeRows(), 3039956) {}
_TTableGeActivityStatus::_TTableGeActivityStatus(TzvDatabase* d)
    : TzvStandardList(d, kGeActivityStatusLayout, ActivityStatusRows(), 3039957) {}
_TTableGeCommunicationType::_TTableGeCommunicationType(TzvDatabase* d)
    : TzvStandardList(d, kGeCommunicationTypeLayout, CommunicationTypeRows(), 3044204) {}
_TTableGeCommunicationProp::_TTableGeCommunicationProp(TzvDatabase* d)
    : TzvStandardList(d, kGeCommunicationPropLayout, CommunicationPropRows(), 3044209) {}
_TTableGeCommunicationResult::_TTableGeCommunicationResult(TzvDatabase* d)
    : TzvStandardList(d, kGeCommunicationResultLayout, CommunicationResultRows(), 3044217) {}
_TTableGeCommunicationStatus::_TTableGeCommunicationStatus(TzvDatabase* d)
    : TzvStandardList(d, kGeCommunicationStatusLayout, CommunicationStatusRows(), 3044226) {}
_TTableGeCommunicationReason::_TTableGeCommunicationReason(TzvDatabase* d)
    : TzvStandardList(d, kGeCommunicationReasonLayout, CommunicationReasonRows(), 3044204) {}

// ---- the action log

_TTableGeActionLogg::_TTableGeActionLogg(TzvDatabase* database)
    : TzvRecordTable(database, kGeActionLoggLayout) {
  // Calculated columns, not part of kActionLoggFields. Their names are used again in
  // DoCreateFields and DoOnLookupfields, so a renamed column must be changed in all three places.
  AddLookupField("LinkDescription", zvFormatString("Nafn", {}, 3027141), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("kt", zvFormatString("Kennitala", {}, 3043601), ftString, 12, nullptr, false, 0, 0);
  AddLookupField("Dead", zvFormatString("Látinn", {}, 3043602), ftBoolean, 1, nullptr, false, 0, 0);
  AddLookupField("UserGroup", zvFormatString("Flokkur félaga", {}, 3043603), ftString, 7, nullptr,
                 false, 0, 0);
}

void _TTableGeActionLogg::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Each customer column costs a seek per row: computed only once its user makes it active.
  for (const char* name : {"LinkDescription", "kt", "Dead", "UserGroup"}) FieldByNameZv(name)->SetActive(false);
}

// Fills the customer columns for the current row. They are cleared first, so each early return
// below leaves them empty rather than showing the customer of the row before.
void _TTableGeActionLogg::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* const shown[] = {FieldByNameZv("LinkDescription"), FieldByNameZv("kt"), FieldByNameZv("Dead"),
                             FieldByNameZv("UserGroup")};
  for (TzvField* f : shown) f->Clear();
  // The action log's rows of a customer carry the customer's RecordId in LinkId.
  if (Obj().LinkType->AsInteger() != _cbGeActionLoggLinkTypePerson) return;
  // With no column active the customer is not looked up at all. With one or more active a single
  // lookup serves them all.
  bool anyActive = false;
  for (TzvField* f : shown) anyActive = anyActive || f->Active();
  if (!anyActive) return;
  TGeCustomerOfRecord customer;
  if (!gGeCustomerOfRecord(GetDefaultDatabase(*this), Obj().LinkId->AsInteger(), customer)) return;
  // The names are bound by position, so they must follow the order in which the fields stand in
  // the array above: description, kt, Dead, UserGroup.
  const auto [name, ssNumber, dead, group] = shown;
  if (name->Active()) name->SetAsString(customer.Name);
  if (ssNumber->Active()) ssNumber->SetAsString(customer.SSNumber);
  if (dead->Active()) dead->SetAsBoolean(customer.Dead);
  if (group->Active()) group->SetAsString(customer.Group);
}

void ORDeleteGeActionLoggs(int32_t orMemberRecordId, TzvDatabase* yourDatabase) {
  _TTableGeActionLogg log(yourDatabase);
  log.Open();
  GeActionLoggObject& o = log.Obj();
  // The index is chosen before the range, because the range values are matched to its leading
  // fields. Giving only LinkType and LinkId takes in the customer's rows of every ActionDate.
  log.SetIndexNumber(_TTableGeActionLogg::kByLinkTypeLinkIdActionDate);
  log.SetRange({Variant(_cbGeActionLoggLinkTypePerson), Variant(orMemberRecordId)});
  RunInTransaction(yourDatabase, [&] {
    // The loop has no step of its own: it relies on Delete leaving the table on the following row,
    // and calls Next only past a row that stays. With LinkLineId 0, 5, 0 it deletes the first,
    // steps over the second and deletes the third. A Next after each Delete would skip rows.
    for (log.First(); !log.Eof();) {
      // LinkLineId is not in the index, so it is tested on each row; the object o shows the values
      // of the row the table stands on.
      if (o.LinkLineId->AsInteger() == 0)
        log.Delete();
      else
        log.Next();
    }
  });
}

}  // namespace zv

/*
 * Defines the donations' small code tables and the rules for value bands. Each table is built from
 * a field list, a key list and a layout that names both, and most need nothing beyond that. The
 * bands carry the real logic: Validate reports every clash it can to the user, and InternalPost
 * runs the same check, AskTakenBands, once more under a lock just before the write. Lookups go
 * through the database's shared tables, whose index and range other code uses too.
 */
#include "tables/do/do_registers.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGroupFields[] = {ZV_DOGROUP_FIELDS(ZV_FIELD_DECL)};
// The position in the list is the index number, so the code key must stay second to match
// kDoByCode. Without kdDuplicates a code can occur only once, and kdModifiable lets it be changed
// on an existing row.
constexpr TzvKeyDecl kGroupKeys[] = {{0, {AutoInc("RecordId")}}, {kdModifiable, {AltCollate("GroupId")}}};
constexpr TzvFieldDecl kEventTypeFields[] = {ZV_DOEVENTTYPE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEventTypeKeys[] = {{0, {AutoInc("RecordId")}}, {kdModifiable, {AltCollate("EventType")}}};
constexpr TzvFieldDecl kGiftTypeFields[] = {ZV_DOGIFTTYPE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGiftTypeKeys[] = {{0, {AutoInc("RecordId")}}, {kdModifiable, {AltCollate("GiftType")}}};
constexpr TzvFieldDecl kAppealFields[] = {ZV_DOAPPEAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kAppealKeys[] = {{0, {AutoInc("RecordId")}}, {kdModifiable, {AltCollate("AppealCode")}}};
constexpr TzvFieldDecl kAppealFundFields[] = {ZV_DOAPPEALFUND_FIELDS(ZV_FIELD_DECL)};
// Only the pair is unique: an appeal may have many funds and a fund many appeals.
// DoAppealFundLinkExists passes its values in this order.
constexpr TzvKeyDecl kAppealFundKeys[] = {{0, {AutoInc("RecordId")}},
                                          {kdModifiable, {AltCollate("AppealCode"), AltCollate("FundCode")}}};
constexpr TzvFieldDecl kBandFields[] = {ZV_DORFVBANDRULES_FIELDS(ZV_FIELD_DECL)};
// ValueType comes first so that a range on it alone picks out one type's bands. The key allows
// duplicates, so repeated bands are kept out by AskTakenBands, not by the file.
constexpr TzvKeyDecl kBandKeys[] = {{0, {AutoInc("RecordId")}},
                                    {kdDuplicates | kdModifiable, {"ValueType", "ValueFrom", "ValueTo"}}};

}  // namespace

// The layouts below point at the class infos made here through their Class member.
ZV_TABLE_CLASS(_TTableDoGroup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoEventType, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoGiftType, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoAppeal, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoAppealFundLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoRFVBandRules, kTzvTableClass);

// constinit makes the compiler refuse a layout that would need initialising at run time, so the
// layouts are ready before other files' start-up code uses their addresses.
constinit const TzvTableLayout kDoGroupLayout{
    .PhysicalName = "DOGROUPS", .TableId = IDTABLEDOGROUPS, .DisplayName = "Hópar stuðningsaðila",
    .Fields = kGroupFields, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableDoGroupClass};
constinit const TzvTableLayout kDoEventTypeLayout{
    .PhysicalName = "DOEVTYPE", .TableId = IDTABLEDOEVENTTYPE, .DisplayName = "Tegundir viðburða",
    .Fields = kEventTypeFields, .Keys = kEventTypeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoEventTypeClass};
constinit const TzvTableLayout kDoGiftTypeLayout{
    .PhysicalName = "DOGITYPE", .TableId = IDTABLEDOGIFTTYPE, .DisplayName = "Tegundir gjafa",
    .Fields = kGiftTypeFields, .Keys = kGiftTypeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoGiftTypeClass};
constinit const TzvTableLayout kDoAppealLayout{
    .PhysicalName = "DOAPPEAL", .TableId = IDTABLEDOAPPEALS, .DisplayName = "Söfnunarherferðir",
    .Fields = kAppealFields, .Keys = kAppealKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoAppealClass};
constinit const TzvTableLayout kDoAppealFundLinkLayout{
    .PhysicalName = "DOAPPFUN", .TableId = IDTABLEDOAPPEALFUNDLINKS, .DisplayName = "Sjóðir söfnunarherferða",
    .Fields = kAppealFundFields, .Keys = kAppealFundKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoAppealFundLinkClass};
constinit const TzvTableLayout kDoRFVBandRulesLayout{
    .PhysicalName = "DORFVBAN", .TableId = IDTABLEDORFVBANDRULES, .DisplayName = "Gildisbil",
    .Fields = kBandFields, .Keys = kBandKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableDoRFVBandRulesClass};

_TTableDoGroup::_TTableDoGroup(TzvDatabase* database) : TzvRecordTable(database, kDoGroupLayout) {}
_TTableDoEventType::_TTableDoEventType(TzvDatabase* database) : TzvRecordTable(database, kDoEventTypeLayout) {}
_TTableDoGiftType::_TTableDoGiftType(TzvDatabase* database) : TzvRecordTable(database, kDoGiftTypeLayout) {}
_TTableDoAppeal::_TTableDoAppeal(TzvDatabase* database) : TzvRecordTable(database, kDoAppealLayout) {}
_TTableDoAppealFundLink::_TTableDoAppealFundLink(TzvDatabase* database)
    : TzvRecordTable(database, kDoAppealFundLinkLayout) {}
_TTableDoRFVBandRules::_TTableDoRFVBandRules(TzvDatabase* database)
    : TzvRecordTable(database, kDoRFVBandRulesLayout) {}

bool DoAppealFundLinkExists(TzvDefaultDatabase& db, const std::string& appeal, const std::string& fund) {
  TzvTable& links = db.SharedTable(&k_TTableDoAppealFundLinkClass);
  // The index is set on each call because the shared table may have been left on another one. It
  // is not put back afterwards.
  links.SetIndexNumber(kDoByCode);
  return links.Findkey({Variant(appeal), Variant(fund)});
}

// The base call comes first because the fields have to exist before one of them can be given its
// view.
void _TTableDoAppeal::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->AppealCode->Viewid = IDTABLEDOAPPEALS;
}

void _TTableDoRFVBandRules::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  DORFVBandRulesObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  // Remembers the first field that failed, so that the final refusal can point there while the
  // messages gather.
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  // Equal ends pass: 5 to 5 is a band of one value, while 6 to 5 is refused.
  if (o.ValueFrom->AsInteger() > o.ValueTo->AsInteger())
    fail(zvFormatString("\"Gildi frá\" verður að vera lægra en \"Gildi til\"", {}, 3045745), o.ValueFrom);
  AskTakenBands(fail);
  ThrowValidateMessageIfNeeded(messages, first != nullptr ? first : o.ValueFrom);
  // Reached only when nothing above has thrown. The mark is taken up by TakeRulesAsked in
  // InternalPost; a post without it is written without the second check.
  NoteRulesAsked();
}

void _TTableDoRFVBandRules::AskTakenBands(const std::function<void(const std::string&, TzvField*)>& fail) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  DORFVBandRulesObject& o = Obj();
  const int32_t type = o.ValueType->AsInteger(), from = o.ValueFrom->AsInteger(), to = o.ValueTo->AsInteger();
  // The row's own id, used to leave it out of the comparison: otherwise saving an existing band
  // unchanged would clash with itself.
  const int32_t own = o.RecordId->AsInteger();
  TzvTable& bands = db.SharedTable(IDTABLEDORFVBANDRULES);
  // The shared table gets its index and range back: a range left on one type would hide the
  // other types from the next lookup.
  TzvTableState state(bands);
  // The id is read only after a hit, from the row the lookup has found. This runs before the range
  // is set, and the scan below would meet an identical band again.
  if (DoRFVBandRulesExists(db, type, from, to) && bands.FieldByNameZv("RecordId")->AsInteger() != own)
    fail(zvFormatString("Þegar er til færsla af tiltekinni týpu með sömu gildi", {}, 3045746), o.ValueFrom);
  state.Index(kDoByCode).Range({Variant(type)}, {Variant(type)});
  for (bands.First(); !bands.Eof(); bands.Next()) {
    if (bands.FieldByNameZv("RecordId")->AsInteger() == own) continue;
    const int32_t rowFrom = bands.FieldByNameZv("ValueFrom")->AsInteger();
    const int32_t rowTo = bands.FieldByNameZv("ValueTo")->AsInteger();
    // With 10-20 on file, a start of 10 or 15 is refused but 20 is not, so 20-30 may follow on.
    if (rowFrom <= from && from < rowTo)
      fail(zvFormatString("Til er færsla af sama tagi með talnabil(%d - %d) sem tiltekið \"Gildi frá\" skarast við",
                          {rowFrom, rowTo}, 3045783),
           o.ValueFrom);
    // The mirror case for the end: against 10-20 an end of 15 or 20 is refused but 10 is not, so
    // 5-10 may stand before it.
    if (rowFrom < to && to <= rowTo)
      fail(zvFormatString("Til er færsla af sama tagi með talnabil(%d - %d) sem tiltekið \"Gildi til\" skarast við",
                          {rowFrom, rowTo}, 3045784),
           o.ValueTo);
    // Catches a band that reaches past both ends, such as 5-25 around 10-20, where neither of its
    // ends lies inside and both tests above let it pass.
    if (from < rowFrom && rowTo < to)
      fail(zvFormatString("Til er færsla af sama tagi með talnabil(%d - %d) sem lendir inni í völdu talnabili",
                          {rowFrom, rowTo}, 3045785),
           o.ValueTo);
  }
}

void _TTableDoRFVBandRules::InternalPost() {
  // No key keeps a type's bands apart: validated, they are asked again under a lock of the type,
  // so that of two users adding one band, or two that overlap, at once the later is refused.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  RunInTransaction(Database(), [&] {
    // The lock's name carries the type, "type/3" for type 3, so posts of different types take
    // different locks.
    const TKeyValueHold type(*this, "type/" + std::to_string(Obj().ValueType->AsInteger()));
    std::string refusal;
    TzvField* field = nullptr;
    // This callback does not throw, so the scan runs to its end; only the first clash and its
    // field are kept.
    AskTakenBands([&](const std::string& message, TzvField* f) {
      if (!refusal.empty()) return;
      refusal = message;
      field = f;
    });
    // Has to stand before the base post, so that a refused band is never written.
    if (!refusal.empty()) RefuseAtTheWrite(*this, refusal, field);
    TzvRecordTable::InternalPost();
  });
}

}  // namespace zv

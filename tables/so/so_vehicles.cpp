/*
 * Keeps vehicles, inspection codes, inspection heads and inspection lines as four record tables,
 * each built from a constant layout of fields and keys. Vehicles and codes carry a long text that
 * lives outside the record as a memo: it is loaded when the lookup fields are filled, and saved or
 * deleted in the same transaction as the record. A head refers to a vehicle by number and a line
 * to a code by its code, and validation refuses either when the number is unknown. A line's value
 * is also checked against the flags of its code. Deleting a head takes its lines along.
 */
#include "tables/so/so_vehicles.h"

#include <optional>

#include "dataset/variant.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/sales_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kVehicleFields[] = {ZV_SOVEHICLE_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number, so the order must agree with kByFastNumber (1)
// and kByNumber (2) of the class. FastNumber may repeat; VehicleNumber lacks kdDuplicates, so a
// number can stand on one vehicle only.
constexpr TzvKeyDecl kVehicleKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("FastNumber")}},
    {kdModifiable, {AltCollate("VehicleNumber")}},
};

constexpr TzvFieldDecl kCodeFields[] = {ZV_SOVECODE_FIELDS(ZV_FIELD_DECL)};
// Descriptions may repeat, codes may not: lines refer to a code by its text, which therefore has
// to lead to a single record. The positions match kByDescription (1) and kByCode (2).
constexpr TzvKeyDecl kCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdModifiable, {AltCollate("Code")}},
};

constexpr TzvFieldDecl kSOVehiclesHeadFields[] = {ZV_SOVEINHE_FIELDS(ZV_FIELD_DECL)};
// Duplicates are allowed, so a vehicle can have two inspections on the same date.
constexpr TzvKeyDecl kSOVehiclesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("VehicleNumber"), "InspectionDate"}},
};

constexpr TzvFieldDecl kSOVehiclesLineFields[] = {ZV_SOVEINLI_FIELDS(ZV_FIELD_DECL)};
// Unlike the other three tables, index 0 here is the head and sequence number rather than
// RecordId. It keeps the lines of one head together and allows a sequence number once per head.
constexpr TzvKeyDecl kSOVehiclesLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("InspectionCode")}},
};

// The vehicle's and the inspection code's texts: a memo of the record under this sub-key, page 0.
constexpr int32_t kMemoMiscId = 101;

// Gives the field only while it is active; the null otherwise lets callers skip the memo or lookup
// work for a field nobody reads.
TzvField* SOVehiclesActiveField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

void AddMemoField(TzvTable& t, const char* name, const char* label, int textNumber) {
  t.AddLookupField(name, zvFormatString(label, {}, textNumber), ftString, 2001, nullptr, false, 0, 0);
  // Typing the text puts the record in edit state.
  if (TzvField* f = t.FieldByNameZv(name)) f->RecordModifiedOnChange = true;
}

// The memo is found by table id and record id together, so vehicle 12 (table 9015) and code 12
// (table 9016) have separate texts. A record id of 0 has no memo to look up and shows an empty
// text.
void ReadMemo(TzvTable& t, const char* name) {
  TzvField* f = SOVehiclesActiveField(t, name);
  if (f == nullptr) return;
  const int32_t recordId = t.FieldByNameZv("RecordId")->AsInteger();
  f->SetAsString(recordId != 0 ? GetGeMemo(GetDefaultDatabase(t), t.TableID(), recordId, kMemoMiscId, 0) : "");
  // Loading is not an edit: left marked as modified, the field would make PostWithMemo write the
  // unchanged text back on the next post.
  f->SetModified(false);
}

// Record and memo in one transaction; the memo is written only when its text was changed.
template <class TPost>
void PostWithMemo(TzvTable& t, const char* name, TPost&& post) {
  // Taken before the post, while the field still holds what the user typed. The optional tells a
  // cleared text from an untouched one: clearing gives a present but empty string, which is still
  // written, while no edit leaves it empty and the memo alone.
  std::optional<std::string> changed;
  if (TzvField* f = SOVehiclesActiveField(t, name); f != nullptr && f->Modified()) changed = f->AsString();
  RunInTransaction(t.Database(), [&] {
    post();
    // RecordId is read only here, after post(): it is an auto-increment key, so a new record has
    // no number to file the memo under until it is stored.
    if (changed)
      InsertUpdateGeMemo(GetDefaultDatabase(t), t.TableID(), t.FieldByNameZv("RecordId")->AsInteger(), kMemoMiscId,
                         0, *changed, 0, t.Database());
  });
}

template <class TDelete>
void DeleteWithMemo(TzvTable& t, TDelete&& erase) {
  // Read before anything is erased, as the memo is found by this id.
  const int32_t recordId = t.FieldByNameZv("RecordId")->AsInteger();
  RunInTransaction(t.Database(), [&] {
    DeleteGeMemo(GetDefaultDatabase(t), t.TableID(), recordId, t.Database(), -1, -1);
    erase();
  });
}

}  // namespace

// constinit guarantees that the layout is initialised at compile time, so code running during
// static initialisation in other units can already use it. Class may point to an object defined
// further down because only its address is taken.
constinit const TzvTableLayout kSOVehicleLayout{
    .PhysicalName = "SOVEHICL", .TableId = IDTABLESOVEHICLE, .DisplayName = "Ökutæki",
    .Fields = kVehicleFields, .Keys = kVehicleKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOVehicleClass};
constinit const TzvTableLayout kSOVehicleInspectionCodeLayout{
    .PhysicalName = "SOVECODE", .TableId = IDTABLESOVEHICLEINSPECTIONCODE, .DisplayName = "Skoðunarnúmer",
    .Fields = kCodeFields, .Keys = kCodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOVehicleInspectionCodeClass};
constinit const TzvTableLayout kSOVehicleInspectionHeadLayout{
    .PhysicalName = "SOVEINHE", .TableId = IDTABLESOVEHICLEINSPECTIONHEAD, .DisplayName = "Skoðanir ökutækja",
    .Fields = kSOVehiclesHeadFields, .Keys = kSOVehiclesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOVehicleInspectionHeadClass};
constinit const TzvTableLayout kSOVehicleInspectionLineLayout{
    .PhysicalName = "SOVEINLI", .TableId = IDTABLESOVEHICLEINSPECTIONLINE, .DisplayName = "Skoðanir ökutækja, línur",
    .Fields = kSOVehiclesLineFields, .Keys = kSOVehiclesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOVehicleInspectionLineClass};

ZV_TABLE_CLASS(_TTableSOVehicle, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSOVehicleInspectionCode, kTzvTableClass);
// The base named here and on the next line corresponds to the second template argument in the
// class declaration (_BaseHeadTable, _BaseLineTable); change them together.
ZV_TABLE_CLASS(_TTableSOVehicleInspectionHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableSOVehicleInspectionLine, k_BaseLineTableClass);

// ---- vehicles

_TTableSOVehicle::_TTableSOVehicle(TzvDatabase* database) : TzvRecordTable(database, kSOVehicleLayout) {}

void _TTableSOVehicle::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddMemoField(*this, "Comments", "Skýringar", 3049383);
}

void _TTableSOVehicle::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ReadMemo(*this, "Comments");
}

void _TTableSOVehicle::InternalPost() {
  PostWithMemo(*this, "Comments", [&] { TzvRecordTable::InternalPost(); });
}

void _TTableSOVehicle::InternalDelete() {
  DeleteWithMemo(*this, [&] { TzvRecordTable::InternalDelete(); });
}

// ---- inspection codes

_TTableSOVehicleInspectionCode::_TTableSOVehicleInspectionCode(TzvDatabase* database)
    : TzvRecordTable(database, kSOVehicleInspectionCodeLayout) {}

void _TTableSOVehicleInspectionCode::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddMemoField(*this, "PossibleComments", "Forskráðar skýringar", 3049384);
}

void _TTableSOVehicleInspectionCode::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ReadMemo(*this, "PossibleComments");
}

// A code starts out permissive: a line's value is refused only after its flag has been switched
// off on the code.
void _TTableSOVehicleInspectionCode::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  SOVehicleInspectionCodeObject& o = Obj();
  for (TzvField* f : {o.AllowValue1, o.AllowValue2, o.AllowValue3}) f->SetAsBoolean(true);
}

void _TTableSOVehicleInspectionCode::InternalPost() {
  PostWithMemo(*this, "PossibleComments", [&] { TzvRecordTable::InternalPost(); });
}

void _TTableSOVehicleInspectionCode::InternalDelete() {
  DeleteWithMemo(*this, [&] { TzvRecordTable::InternalDelete(); });
}

// ---- inspection heads

_TTableSOVehicleInspectionHead::_TTableSOVehicleInspectionHead(TzvDatabase* database)
    : TzvRecordTable(database, kSOVehicleInspectionHeadLayout) {}

void _TTableSOVehicleInspectionHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->VehicleNumber->Viewid = IDTABLESOVEHICLE;
}

void _TTableSOVehicleInspectionHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  SOVehicleInspectionHeadObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  const std::string number = o.VehicleNumber->AsString();
  // An empty number gets no exemption; it is looked up like any other.
  if (!SOVehicleExists(GetDefaultDatabase(*this), number)) {
    first = o.VehicleNumber;
    ThrowOrAddValidateMessage(zvFormatString("Númerið %s er ekki til", {number}, 3049385), o.VehicleNumber, messages);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableSOVehicleInspectionHead::InternalDelete() {
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // Only the first part of the key (HeadId, SequenceNumber) is given, so head 7 matches its
    // lines (7, 1), (7, 2) and so on. The lines go before the head, within the same transaction,
    // so that none is left pointing to a missing head.
    TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableSOVehicleInspectionLineClass,
                            _TTableSOVehicleInspectionLine::kByHeadIdSequenceNumber, {Variant(recordId)});
    TzvRecordTable::InternalDelete();
  });
}

// ---- inspection lines

_TTableSOVehicleInspectionLine::_TTableSOVehicleInspectionLine(TzvDatabase* database)
    : TzvRecordTable(database, kSOVehicleInspectionLineLayout) {
  // Sequence numbers are taken from index 0, (HeadId, SequenceNumber), so numbering runs within
  // one head.
  SetSeqNumberIndexNumer(0);
}

void _TTableSOVehicleInspectionLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->InspectionCode->Viewid = IDTABLESOVEHICLEINSPECTIONCODE;
}

void _TTableSOVehicleInspectionLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("InspectionCodeDescription", zvFormatString("Lýsing", {}, 3049341), ftString, 61, nullptr, false,
                 0, 0);
}

void _TTableSOVehicleInspectionLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The description is fetched from the code's record rather than stored on the line, so a
  // reworded code shows its new text on existing lines too.
  if (TzvField* f = SOVehiclesActiveField(*this, "InspectionCodeDescription"))
    f->SetAsString(SOVehicleInspectionCodeDescription(GetDefaultDatabase(*this), Obj().InspectionCode->AsString()));
}

void _TTableSOVehicleInspectionLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  SOVehicleInspectionLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TzvField* first = nullptr;
  // Remembers the field of the first refusal for the closing call; later refusals add their
  // message without replacing it.
  auto fail = [&](const std::string& message, TzvField* field) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  const std::string code = o.InspectionCode->AsString();
  // The existence check must come first: it is what places the shared code table on this code. The
  // flags read in the other branch would otherwise belong to whichever code was current before.
  if (!SOVehicleInspectionCodeExists(db, code)) {
    fail(zvFormatString("Númerið %s er ekki til", {code}, 3049386), o.InspectionCode);
  } else {
    // The code stays current in the shared table: which of the values it allows.
    TzvTable& codes = db.SharedTable(IDTABLESOVEHICLEINSPECTIONCODE);
    // The value picks its flag and its message by value - 1: value 2 reads AllowValue2 and uses
    // text 3049388. The range test precedes the array access, so 0 or 4 never indexes the arrays
    // and is not tested against a flag.
    const int32_t value = o.InspectionValue->AsInteger();
    static constexpr const char* kAllowed[] = {"AllowValue1", "AllowValue2", "AllowValue3"};
    static constexpr int kTextNumbers[] = {3049387, 3049388, 3049389};
    if (value >= 1 && value <= 3 && !codes.FieldByNameZv(kAllowed[value - 1])->AsBoolean())
      fail(zvFormatString("%s er ekki löglegt gildi fyrir númerið %s", {GetComboValuesByKey(kComboKeySOVehicleInspectionValueType, value), code},
                          kTextNumbers[value - 1]),
           o.InspectionValue);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv

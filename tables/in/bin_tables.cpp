/*
 * Declares the fields, keys and layouts of the four bin tables and holds the rules of the
 * customers' bin lists. A new line takes its code, customer and receiver from its head, and field
 * changes fill in item, text and barcode from each other. Validate checks the result and notes
 * that the rules were asked; InternalPost takes that note and, for a line with a barcode, asks the
 * barcode rule again under a lock before writing. Deleting a head removes its barcode rows in the
 * same transaction.
 */
#include "tables/in/bin_tables.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/in/bin_barcodes.h"
#include "tables/in/in_items.h"

namespace zv {

namespace {

// The field list comes from the same macro that the header uses for the record object, so a field
// added there reaches both the table and the object.
constexpr TzvFieldDecl kLocationFields[] = {ZV_WHLOCATION_FIELDS(ZV_FIELD_DECL)};
// A key's place in the array is its index number, counted from 0, and callers search by that
// number: inserting or moving a key changes what their searches run over. A key without
// kdDuplicates admits one row per value, as Code does here.
constexpr TzvKeyDecl kLocationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {"Barcode"}},
};
constexpr TzvFieldDecl kItemLocationFields[] = {ZV_WHITEMLOCATION_FIELDS(ZV_FIELD_DECL)};
// The same two fields in both orders: one finds the items in a bin, the other the bins of an item.
constexpr TzvKeyDecl kItemLocationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code"), AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Code")}},
};
constexpr TzvFieldDecl kBinTablesHeadFields[] = {ZV_INWHLOCATIONHEAD_FIELDS(ZV_FIELD_DECL)};
// The last key is index 3, which kBinListHeadByBarcode names; the one before it is
// kByCustomerItemReceiver.
constexpr TzvKeyDecl kBinTablesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("ItemReceiver")}},
    {kdDuplicates | kdModifiable, {AltCollate("Barcode"), "Customer", AltCollate("ItemReceiver")}},
};
constexpr TzvFieldDecl kBinTablesLineFields[] = {ZV_INWHLOCATIONLINE_FIELDS(ZV_FIELD_DECL)};
// Index 3 has the same fields in the same order as the head's index 3, because one set of range
// values is used on both tables. Index 4 is kBinListLineByCustomerItem.
constexpr TzvKeyDecl kBinTablesLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Barcode"), "Customer", AltCollate("ItemReceiver")}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("ItemReceiver"), AltCollate("ItemCode"), AltCollate("Barcode")}},
};

}  // namespace

// constinit has the layout filled in at compile time, so it is ready before any constructor of a
// static object could use it. Class may point to an object defined further down, since just its
// address is needed.
constinit const TzvTableLayout kWHLocationLayout{
    .PhysicalName = "WHLOCAT", .TableId = IDTABLEWHLOCATION, .DisplayName = "Staðsetningar",
    .Fields = kLocationFields, .Keys = kLocationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINWHLocationClass};
constinit const TzvTableLayout kWHItemLocationLayout{
    .PhysicalName = "WHITMLOC", .TableId = IDTABLEWHITEMLOCATION, .DisplayName = "Vörur á staðsetningum",
    .Fields = kItemLocationFields, .Keys = kItemLocationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINWHItemLocationClass};
constinit const TzvTableLayout kINWHLocationHeadLayout{
    .PhysicalName = "LOHEADS", .TableId = IDTABLEINWHLOCATIONHEADS, .DisplayName = "Staðsetningalistar",
    .Fields = kBinTablesHeadFields, .Keys = kBinTablesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInWhLocationHeadClass};
constinit const TzvTableLayout kINWHLocationLineLayout{
    .PhysicalName = "LOLINES", .TableId = IDTABLEINWHLOCATIONLINES, .DisplayName = "Línur staðsetningalista",
    .Fields = kBinTablesLineFields, .Keys = kBinTablesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInWhLocationLineClass};

ZV_TABLE_CLASS(_TTableINWHLocation, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINWHItemLocation, kTzvTableClass);
// The head and line classes name the base head and line classes as parents, in step with the C++
// base classes given to TzvRecordTable in the header.
ZV_TABLE_CLASS(_TTableInWhLocationHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableInWhLocationLine, k_BaseLineTableClass);

_TTableINWHLocation::_TTableINWHLocation(TzvDatabase* database) : TzvRecordTable(database, kWHLocationLayout) {}

_TTableINWHItemLocation::_TTableINWHItemLocation(TzvDatabase* database)
    : TzvRecordTable(database, kWHItemLocationLayout) {}

_TTableInWhLocationHead::_TTableInWhLocationHead(TzvDatabase* database)
    : TzvRecordTable(database, kINWHLocationHeadLayout) {}

void _TTableInWhLocationHead::DoCreateFields() {
  // The base call comes first because it creates the fields that are set up after it.
  TzvRecordTable::DoCreateFields();
  // Customer numbers are numbers kept as text: right-justified they sort as numbers.
  Obj().Customer->StringRJust = true;
}

void _TTableInWhLocationHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id is read before anything is deleted, as the current row is gone after the base call.
  const int32_t id = Obj().RecordId->AsInteger();
  // Barcode rows and list go together: if deleting the list fails, the barcode rows come back.
  RunInTransaction(Database(), [&] {
    DeleteInCustomerWarehouseHeadBarcode(db, id);
    TzvRecordTable::InternalDelete();
  });
}

_TTableInWhLocationLine::_TTableInWhLocationLine(TzvDatabase* database)
    : TzvRecordTable(database, kINWHLocationLineLayout) {
  // Index 0 is (HeadId, SequenceNumber), the key in which a head's lines are numbered.
  SetSeqNumberIndexNumer(0);
}

void _TTableInWhLocationLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  INWHLocationLineObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.CustItemCode->Viewid = IDTABLEARINITEMCODES;
  o.Barcode->Viewid = IDTABLEINBARCODES;
  // Justified as on the head, so that a customer copied from there has the same form in the line's
  // keys.
  o.Customer->StringRJust = true;
}

void _TTableInWhLocationLine::RefreshLineFields(_BaseHeadTable& head) {
  TzvRecordTable::RefreshLineFields(head);
  // Lines already stored are not touched here; InternalPost copies the head's values to them when
  // they are next written under an active head.
  if (State() != dsInsert) return;
  INWHLocationLineObject& o = Obj();
  o.HeadCode->SetAsString(head.FieldByNameZv("Code")->AsString());
  o.Customer->SetAsString(head.FieldByNameZv("Customer")->AsString());
  o.ItemReceiver->SetAsString(head.FieldByNameZv("ItemReceiver")->AsString());
}

// Handles two directions. A changed item sets the text and picks a barcode; a barcode entered
// while the item is empty finds the item. The base class is told last, when the dependent fields
// are already filled.
void _TTableInWhLocationLine::DoFieldChange(TzvField& field) {
  INWHLocationLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The fields set here raise no change of their own while this one is handled.
  auto nameLine = [&] {
    TzvTable& items = db.SharedTable(IDTABLEINITEMS);
    // The shared table may have been left on another index, so the index is set before each
    // lookup.
    items.SetIndexNumber(_TTableINItems::kByItemCode);
    const std::string item = o.ItemCode->AsString();
    // An empty or unknown item clears the text, so no description of the former item stays behind.
    o.Text->SetAsString(!item.empty() && items.Findkey({Variant(item)}) ? items.FieldByNameZv("Description")->AsString()
                                                                        : "");
  };
  if (&field == o.ItemCode) {
    nameLine();
    // The old barcode is replaced even when no free one is found, and then becomes empty. Clearing
    // the item leaves the barcode as it is. If the new item has 111 and 222 and another bin of the
    // customer carries 111, the line gets 222.
    if (!o.ItemCode->AsString().empty()) o.Barcode->SetAsString(GetBarcodeForInCustomerWarehouse(db, o));
  } else if (&field == o.Barcode && o.ItemCode->AsString().empty()) {
    // The item of the barcode typed, named; the barcode stays as typed.
    const std::string barcode = o.Barcode->AsString();
    // A successful search leaves the shared barcode table on the row found, from which the item is
    // read next.
    if (!barcode.empty() && BarCodeExists(db, barcode, false)) {
      o.ItemCode->SetAsString(db.SharedTable(IDTABLEINBARCODES).FieldByNameZv("ItemCode")->AsString());
      nameLine();
    }
  }
  TzvRecordTable::DoFieldChange(field);
}

// Each broken rule goes through fail, which either throws at once or adds to messages; what was
// collected is raised at the end together with the first field at fault.
void _TTableInWhLocationLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  // While the head is updating its lines these rules are left out. NoteRulesAsked is then not
  // reached either, so this call does not ask for the locked check in InternalPost.
  if (MasterActive() && MasterTable()->UpdatingDetail()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  INWHLocationLineObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  if (o.Code->AsString().empty()) fail(o.Code, zvFormatString("Staðsetningu má ekki vanta", {}, 3033911));
  const std::string item = o.ItemCode->AsString();
  if (item.empty()) {
    fail(o.ItemCode, zvFormatString("Vörunúmer má ekki vanta", {}, 3000830));
  } else {
    TzvTable& items = db.SharedTable(IDTABLEINITEMS);
    items.SetIndexNumber(_TTableINItems::kByItemCode);
    if (!items.Findkey({Variant(item)})) fail(o.ItemCode, zvFormatString("Vörunúmer er ekki til", {}, 3000831));
  }
  if (!ARItemReceiverExists(db, o.Customer->AsString(), o.ItemReceiver->AsString(), false))
    fail(o.ItemReceiver, zvFormatString("Vörumóttakanda má ekki vanta", {}, 3033912));
  const std::string barcode = o.Barcode->AsString();
  if (!barcode.empty()) {
    // A barcode already on another bin is reported first, and the register is then not consulted,
    // so a barcode gives one message at most.
    if (const std::string taken = TakenBarcodeRefusal(); !taken.empty()) {
      fail(o.Barcode, taken);
    } else if (!BarCodeExists(db, item, barcode, false) && BarCodeExists(db, barcode, false)) {
      const std::string other = db.SharedTable(IDTABLEINBARCODES).FieldByNameZv("ItemCode")->AsString();
      fail(o.ItemCode, zvFormatString("Strikamerki %s finnst í strikamerkjaskrá en er tengt vörunúmerinu %s",
                                      {barcode, other}, 3033913));
    }
  }
  ThrowValidateMessageIfNeeded(messages, first);
  // Reached when no rule has thrown; it tells InternalPost that the barcode rule is to be asked
  // again.
  NoteRulesAsked();
}

std::string _TTableInWhLocationLine::TakenBarcodeRefusal() {
  std::string refusal;
  // Passing false for raiseIf turns the conflict into text, which Validate reports and the locked
  // write uses as its refusal.
  BarcodeExistsInCustomerWarehouse(GetDefaultDatabase(*this), Obj().Barcode->AsString(), Obj(), refusal, false);
  return refusal;
}

void _TTableInWhLocationLine::InternalPost() {
  INWHLocationLineObject& o = Obj();
  // The copy is repeated at each post under an active head, since the head's code, customer or
  // receiver may have changed after the line was begun.
  if (MasterActive()) {
    _BaseHeadTable& head = *MasterTable();
    o.HeadCode->SetAsString(head.FieldByNameZv("Code")->AsString());
    o.Customer->SetAsString(head.FieldByNameZv("Customer")->AsString());
    o.ItemReceiver->SetAsString(head.FieldByNameZv("ItemReceiver")->AsString());
  }
  if (!o.BarcodeChanged->AsBoolean()) {
    bool changed = State() == dsInsert;
    if (!changed) {
      // What the customer's list shows: a change of any of it is news for whoever reads the list.
      TzvField* const shown[] = {o.Code, o.ItemCode, o.Barcode, o.Text, o.CustItemCode,
                                 o.MinOrderQuantity, o.ReOrderQuantity, o.BinQuantity};
      std::vector<std::string> now;
      // The new values have to be saved before the state changes, because in dsOldValue the same
      // fields return the old ones.
      for (TzvField* f : shown) now.push_back(f->AsString());
      TzvTableState oldValues;
      const TDataSetState saved = SetTempState(dsOldValue);
      oldValues.OnExit([this, saved] { RestoreState(saved); });
      // Stops at the first difference. If Text went from "A" to "B", now[3] is "B", the field
      // reads "A", and the line counts as changed.
      for (size_t i = 0; i < std::size(shown) && !changed; ++i) changed = shown[i]->AsString() != now[i];
      // The normal state must be back before BarcodeChanged is set; the exit action covers the
      // case where reading an old value throws.
      oldValues.Restore();
    }
    if (changed) o.BarcodeChanged->SetAsBoolean(true);
  }
  // A barcode is on one bin of a customer's and receiver's lists: validated, the rule is asked
  // again under a lock on the barcode there, so that of two users placing one barcode on two bins
  // at once the later one is refused in the rule's words.
  const std::string barcode = o.Barcode->AsString();
  // TakeRulesAsked stands first so that it is called on each post, also when the barcode is empty.
  // Without a preceding validation or without a barcode the line is written directly.
  if (!TakeRulesAsked() || barcode.empty()) return TzvRecordTable::InternalPost();
  // The lock name joins barcode, customer and receiver, so users working on other customers' lists
  // do not wait for each other. Upper case brings spellings together: "ab12" and "AB12" for
  // customer 501 and receiver r1 both lock "AB12/501/R1".
  WriteOnceUnderCodeLock(*this,
                         ISLUppercaseString(BOff(barcode)) + "/" + BOff(o.Customer->AsString()) + "/" +
                             ISLUppercaseString(BOff(o.ItemReceiver->AsString())),
                         [this] { return TakenBarcodeRefusal(); }, o.Barcode, [this] { TzvRecordTable::InternalPost(); });
}

}  // namespace zv

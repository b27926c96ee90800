/*
 * Keeps the heads of bills of materials consistent from opening to deletion. Opening the table
 * decides from the company's settings which option memos are active; reading a record fills them,
 * and posting writes back the ones that were modified. Validation refuses an item that cannot
 * carry a bill, and a post that follows it repeats the one-bill test under a lock. The roll-up of
 * totals walks the bill's lines twice, since a line's share needs the finished sum. Several
 * methods move the database's shared tables, so a position in those does not survive a call here.
 */
#include "tables/in/bom_head.h"

#include <functional>
#include <utility>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/memo_services.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_items.h"
#include "tables/in/item_lookup_objects.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBOMHeadFields[] = {ZV_INBMHEAD_FIELDS(ZV_FIELD_DECL)};
// The ItemCode key allows duplicates, so the index itself does not stop a second bill for an item.
// That rule rests on OtherBillRefusal. Number has no duplicates flag.
constexpr TzvKeyDecl kBOMHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};

constexpr int kOptionCount = 6;
constexpr int32_t kOptionSettingBase = 20688;  // "IN-BOMHEADOPTIONFIELD1" is 20689

// OptionName(2, false) gives "OptionText2", the stored field, and OptionName(2, true) gives
// "OptionText2Memo", the calculated one.
std::string OptionName(int i, bool memo) { return "OptionText" + std::to_string(i) + (memo ? "Memo" : ""); }

[[noreturn]] void BOMHeadRaiseInvalid(const std::string& text) {
  throw EzvDatabaseError(text, dberr::FieldValueInvalid);
}

}  // namespace

ZV_TABLE_CLASS(_TTableInBOMHead, k_BaseHeadTableClass);

constinit const TzvTableLayout kInBOMHeadLayout{
    .PhysicalName = "INBMHEAD", .TableId = IDTABLEINBOMHEAD, .DisplayName = "Uppskriftir", .Fields = kBOMHeadFields,
    .Keys = kBOMHeadKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInBOMHeadClass};

_TTableInBOMHead::_TTableInBOMHead(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMHeadLayout), fItemsLookup(std::make_unique<TItemsLookupClass>(*this)) {}

_TTableInBOMHead::~_TTableInBOMHead() = default;

void _TTableInBOMHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fItemsLookup->DoCreateCalcFields("");
  for (int i = 1; i <= kOptionCount; ++i) AddLookupField(OptionName(i, true), OptionName(i, true), ftString, 2001, nullptr, false, 0, 0);
}

// An empty label in the settings means the option is not in use. The labels are read here, so a
// changed setting shows once the table is opened again.
void _TTableInBOMHead::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  for (int i = 1; i <= kOptionCount; ++i) {
    const std::string label = db.GetGeCtrlString(kOptionSettingBase + i);
    TzvField* text = OptionTextMemo_Field(i, false);
    TzvField* memo = OptionTextMemo_Field(i, true);
    const bool on = !label.empty();
    // The stored text is only hidden: a stored field switched off would be written back empty.
    text->SetVisible(on);
    memo->SetVisible(on);
    // Being inactive is what makes DoOnLookupfields and InternalPost pass over the memo, so an
    // unused option neither loads nor overwrites a stored text.
    memo->SetActive(on);
    if (on) {
      text->SetDisplayLabel(label);
      memo->SetDisplayLabel(zvFormatString("Ath.s. %s", {label}, 3045348));
    }
  }
}

// Raises instead of returning null, so callers can use the result unchecked.
TzvField* _TTableInBOMHead::OptionTextMemo_Field(int i, bool memoField) {
  TzvField* f = FieldByNameZv(OptionName(i, memoField));
  if (f == nullptr) throw Exception("Field " + OptionName(i, memoField) + " not found");
  return f;
}

void _TTableInBOMHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().ItemCode->Viewid = IDTABLEINITEMS;
  Obj().BomGroup->Viewid = IDTABLEGEGROUPS;  // the general groups, sub-view 46: bill-of-materials groups
  Obj().BomGroup->SubViewid = _cbGroupBOMGroup;
  // The flag is added to the present state, so the field's other state flags survive.
  Obj().NOTUSERegistrationDuration->SetSystemState(Obj().NOTUSERegistrationDuration->SystemState() | sfsNOTVisible);
  fItemsLookup->DoCreateFields();
  fItemsLookup->SetActive(true);
}

void _TTableInBOMHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  fItemsLookup->DoOnLookupfields(Obj().ItemCode->AsString(), false);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t id = Obj().RecordId->AsInteger();
  for (int i = 1; i <= kOptionCount; ++i) {
    TzvField* memo = FieldByNameZv(OptionName(i, true));
    if (memo == nullptr || !memo->Active()) continue;
    // A head with RecordId 0 has no stored memos yet and starts with empty ones.
    memo->SetAsString(id == 0 ? std::string() : GetGeMemo(db, IDTABLEINBOMHEAD, id, OptionTextMemo_Miscid(i), 0));
    // Filling the memo counts as a change; without this reset InternalPost would write back every
    // memo that was merely shown.
    memo->SetModified(false);
  }
}

void _TTableInBOMHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InBOMHeadObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  // The first failing field is remembered, so the final message points there even when several
  // rules fail.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string item = o.ItemCode->AsString();
  // Without an item code the remaining item rules have nothing to test, so validation ends here.
  if (item.empty()) {
    fail(o.ItemCode, zvFormatString("Slá verður inn vörunúmer.", {}, 3044498));
    ThrowValidateMessageIfNeeded(messages, first);
    return;
  }
  if (!ItemCodeExists(db, item, false)) {
    fail(o.ItemCode, zvFormatString("Vara er ekki til.", {}, 3044499));
  } else {
    // The fields below are read from the row ItemCodeExists found in the shared items table;
    // another lookup in between could move it.
    TzvTable& items = db.SharedTable(IDTABLEINITEMS);
    if (items.FieldByNameZv("Inactive")->AsBoolean()) fail(o.ItemCode, zvFormatString("Óvirk vara.", {}, 3044500));
    if (items.FieldByNameZv("ItemClass")->AsInteger() != _cbBOMItem)
      fail(o.ItemCode, zvFormatString("Tegund vöru verður að vera uppskrift", {}, 3044501));
  }
  const double produced = o.AmountProduced->AsFloat();
  if (IsZero(produced) || produced < 0)
    fail(o.AmountProduced, zvFormatString("Framleiðslumagn er minna eða jafnt og 0", {}, 3044502));
  if (const std::string other = OtherBillRefusal(); !other.empty()) fail(o.ItemCode, other);
  ThrowValidateMessageIfNeeded(messages, first);
  // Reached only when no rule has raised. InternalPost takes this note back and then repeats the
  // one-bill test.
  NoteRulesAsked();
}

std::string _TTableInBOMHead::OtherBillRefusal() {
  TzvTable& heads = GetDefaultDatabase(*this).SharedTable(IDTABLEINBOMHEAD);
  // Searching through this very table would move it off the record being validated.
  if (&heads == this) return {};
  const int32_t self = Obj().RecordId->AsInteger();
  heads.SetIndexNumber(_TTableInBOMHead::kByItemCode);
  heads.SetRange({Variant(Obj().ItemCode->AsString())});
  bool other = false;
  {
    TzvTableState restore;
    restore.OnExit([&] { heads.CancelRange(); });
    // The head's own row also lies in the range, so only a different RecordId counts as another
    // bill.
    for (heads.First(); !heads.Eof() && !other; heads.Next())
      other = heads.FieldByNameZv("RecordId")->AsInteger() != self;
  }
  return other ? zvFormatString("Vörunúmer er þegar skráð á aðra uppskrift", {}, 3044503) : std::string();
}

// The changed memos and their texts are collected before the write, so they do not depend on what
// the post does to the calculated fields.
void _TTableInBOMHead::InternalPost() {
  std::vector<int> changed;
  for (int i = 1; i <= kOptionCount; ++i) {
    TzvField* memo = FieldByNameZv(OptionName(i, true));
    if (memo != nullptr && memo->Active() && memo->Modified()) changed.push_back(i);
  }
  std::vector<std::string> texts;
  for (int i : changed) texts.push_back(OptionTextMemo_Field(i, true)->AsString());
  // An item has one bill: validated, the rule is asked again under a lock on the item, so that of
  // two users making bills of one item at once the later one is refused.
  const bool validated = TakeRulesAsked();
  WriteOnceUnderCodeLock(*this, BOff(Obj().ItemCode->AsString()),
                         validated ? std::function<std::string()>([this] { return OtherBillRefusal(); }) : nullptr,
                         Obj().ItemCode, [&] {
    TzvRecordTable::InternalPost();
    // Read after the base post, because a new head has its RecordId only then and the memos are
    // keyed by it.
    const int32_t id = Obj().RecordId->AsInteger();
    for (size_t k = 0; k < changed.size(); ++k)
      InsertUpdateGeMemo(GetDefaultDatabase(*this), IDTABLEINBOMHEAD, id, OptionTextMemo_Miscid(changed[k]), 0,
                         texts[k], 0, Database());
  });
  // Reached only after a successful write; if it raises, the memos stay marked as modified and a
  // retry stores them.
  for (int i : changed) OptionTextMemo_Field(i, true)->SetModified(false);
}

void _TTableInBOMHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t id = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // Lines are deleted here only when no detail table is active.
    if (!DetailActive()) {
      _TTableInBOMLine lines(Database());
      lines.IsStandalone = true;
      lines.Open();
      lines.SetIndexNumber(_TTableInBOMLine::kByHeadIdSequenceNumber);
      lines.SetRange({Variant(id)});
      // The loop has no Next: each Delete must leave the table on the following line or at the
      // end.
      lines.First();
      while (!lines.Eof()) lines.Delete();
      lines.CancelRange();
    }
    // The lines' texts are keyed by the head too: they go with the lines, not left behind.
    DeleteGeMemo(db, IDTABLEINBOMLINE, id, Database());
    DeleteGeMemo(db, IDTABLEINBOMHEAD, id, Database());
    TzvRecordTable::InternalDelete();
  });
}

void _TTableInBOMHead::UpdateTotals(const std::string& number) {
  if (!fLines) {
    fLines = std::make_unique<_TTableInBOMLine>(Database());
    fLines->IsStandalone = true;
  }
  if (!fLines->Active()) fLines->Open();
  if (!fItems) fItems = std::make_unique<_TTableINItems>(Database());
  if (!fItems->Active()) fItems->Open();
  fLines->SetIndexNumber(_TTableInBOMLine::kByHeadIdSequenceNumber);
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int savedIndex = IndexNumber();
  DisableControls();
  fLines->DisableControls();
  isUpdating = true;
  bool ranged = false;
  // A head still in edit state here means the roll-up broke off before its Post, so the half-made
  // totals are cancelled.
  auto restore = [&] {
    if (ranged) fLines->CancelRange();
    if (State() == dsEdit) Cancel();
    isUpdating = false;
    fLines->EnableControls();
    EnableControls();
    SetIndexNumber(savedIndex);
  };
  TzvTableState giveBack;
  giveBack.OnExit([&] { restore(); });
  SetIndexNumber(kByNumber);
  if (!Findkey({Variant(number)}))
    BOMHeadRaiseInvalid(zvFormatString("Finn ekki uppskrift \"%s\".", {number}, 3018358));
  InBOMHeadObject& h = Obj();
  Edit();
  h.CostPrice->SetAsFloat(0);
  h.SaleAmount->SetAsFloat(0);
  fLines->SetRange({Variant(h.RecordId->AsInteger())});
  ranged = true;
  const uint32_t today = MachineDate();
  double cost = 0;
  double sale = 0;
  for (fLines->First(); !fLines->Eof(); fLines->Next()) {
    InBOMLineObject& l = fLines->Obj();
    const std::string item = l.ItemCode->AsString();
    if (!fItems->Findkey({Variant(item)}))
      BOMHeadRaiseInvalid(zvFormatString("Finn ekki vörunúmer \"%s\"", {item}, 3018359));
    fLines->Edit();
    const double quantity = l.Quantity->AsFloat();
    l.UnitPrice1->SetAsFloat(fItems->Obj().UnitPrice1->AsFloat());
    l.Amount->SetAsFloat(quantity * l.UnitPrice1->AsFloat());
    // A line marked this way keeps its own cost price; otherwise the item's current one replaces
    // it. The sales price is taken from the item in both cases.
    if (l.UseCostPriceFromLine->AsBoolean()) {
      l.CostAmount->SetAsFloat(quantity * l.CostPrice->AsFloat());
    } else {
      l.CostPrice->SetAsFloat(fItems->Obj().CostPrice->AsFloat());
      l.CostAmount->SetAsFloat(quantity * l.CostPrice->AsFloat());
    }
    // The share waits for the full sum; if that turns out zero, the 0 stays.
    l.ValuePros->SetAsFloat(0);
    l.QuantityOnHand->SetAsFloat(FindInventOnHand(db, item, today, l.Warehouse->AsString()));
    cost += l.CostAmount->AsFloat();
    sale += l.Amount->AsFloat();
    fLines->Post();
  }
  // These are totals for the whole bill and are not divided by AmountProduced.
  h.CostPrice->SetAsFloat(cost);
  h.SaleAmount->SetAsFloat(sale);
  // Guards the division. With lines of 2 x 100 and 1 x 300 the sum is 500, and the shares become
  // 40 and 60 percent.
  if (!IsZero(sale)) {
    for (fLines->First(); !fLines->Eof(); fLines->Next()) {
      InBOMLineObject& l = fLines->Obj();
      fLines->Edit();
      l.ValuePros->SetAsFloat(l.Amount->AsFloat() / sale * 100);
      fLines->Post();
    }
  }
  fLines->CancelRange();
  // Tells the exit handler that the range is already gone.
  ranged = false;
  Post();
}

}  // namespace zv

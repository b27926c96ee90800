/*
 * Keeps the rows of items used up when a recipe is fabricated at sale, and mirrors each posted row
 * into stock transactions and back-order counters. Posting a row first writes its transactions,
 * then adjusts the warehouse counters, then stores the row, within one database transaction.
 * Sequence 0 stands for the produced item, which gets stock transactions but no stored row; other
 * sequences are components. The item, stock and warehouse tables are shared cursors opened on
 * demand, so a method seeks again before it reads them. UpdateAmounts runs after the components
 * are posted, since it spreads the sale amounts by their costs.
 */
#include "tables/in/bom_fabricate.h"

#include <cmath>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/stock_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/batch_tables.h"
#include "tables/in/cost_price.h"
#include "tables/in/extra_fees.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_queries.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBOMFabricateFields[] = {ZV_INBMFITM_FIELDS(ZV_FIELD_DECL)};
// The three keys after RecordId allow duplicates, so the table itself does not stop two rows from
// sharing a fabrication sequence. UpdateAmounts and GetAmounts range over the FabricationNumber
// and FabricationSequenceNumber key.
constexpr TzvKeyDecl kBOMFabricateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"FabricationNumber", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"FabricationNumber", "FabricationSequenceNumber"}},
    {kdDuplicates | kdModifiable, {"OriginHeadId", "OriginSequenceNumber"}},
};

// Describes one calculated column. Label and TextNumber go together to zvFormatString, which
// yields the heading shown to the user.
struct BOMFabricateCalcOf {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Label;
  int TextNumber;
};
// Columns that need the item's record. DoOnLookupfields fetches the item only if one of these is
// active, so a new column read from the item belongs in this list. Labels pass through a format
// function, which is why a percent sign is written twice.
constexpr BOMFabricateCalcOf kBOMFabricateItemCalcFields[] = {
    {"ItemDescription", ftString, 40, "Lýsing", 3018367},
    {"ItemUnitPrice1", ftFloat, 8, "Ein. verð", 3018368},
    {"ItemUnitPrice1WithTax", ftFloat, 8, "Einv. m.VSK", 3018369},
    {"MarginPercent", ftFloat, 8, "Framlegð %%", 3018370},
    {"TotalAmountWithOutTax", ftFloat, 8, "Heild án VSK", 3021944},
    {"TotalAmountWithTax", ftFloat, 8, "Heild m.VSK", 3018373},
    {"CostAmountWithTax", ftFloat, 8, "Kostn.m.VSK", 3021945},
    {"ItemClass", ftInteger, 4, "Tegund vöru", 3047572},
};
// Columns filled from the row itself or from the warehouse sums, without a look at the item's
// record.
constexpr BOMFabricateCalcOf kBOMFabricateOtherCalcFields[] = {
    {"CostPrice", ftFloat, 8, "Kostn.verð", 3018371},
    {"InventOnHand", ftFloat, 8, "Magn á lager", 3018372},
    {"InventToHandle", ftFloat, 8, "Til ráðstöfunar", 3021946},
    {"InPurchaseOrder", ftFloat, 8, "Magn í innkaupapöntun", 3018346},
};

[[noreturn]] void RaiseInvalid(const std::string& text) { throw EzvDatabaseError(text, dberr::FieldValueInvalid); }

// One stock transaction of a row: all of it, or the part taken from one batch.
struct Part {
  // Signed as the stock transaction stores it: negative takes out of stock, positive puts in. A
  // row's UsedQuantity has the opposite sign.
  double Quantity = 0;
  std::string Batch;
  uint32_t Expiry = 0;
  bool FromBreakdown = false;
};

// The batch parts a row's earlier post wrote (sequence `seq` and every 1000 above it), or none
// when they name another item or warehouse than the row does now.
std::vector<Part> TakenParts(_TTableINTrans& trans, int32_t fabricationNumber, int32_t seq, const std::string& itemCode,
                             const std::string& warehouse) {
  // Relies on InTrans() having set the index on origin, head and sequence. The quantities come
  // back as stored, so a row using 5 may give -3 and -2, and the caller compares by adding them to
  // UsedQuantity.
  std::vector<Part> parts;
  for (int32_t k = 0;; ++k) {
    // Part k sits at seq plus k steps. For sequence 2 the keys tried are 2, 1002, 2002 and so on,
    // and the first one missing ends the list.
    if (!trans.Findkey({Variant(_cbINBOMFabricate), Variant(fabricationNumber),
                        Variant(seq + k * kFabricationPartStep)}))
      break;
    const InTransObject& t = trans.Obj();
    // One part with another item or warehouse discards the whole list, so the caller gives the old
    // takes back and splits the quantity anew.
    if (StringMin(t.ItemCode->AsString(), itemCode) != 0 || StringMin(t.Warehouse->AsString(), warehouse) != 0)
      return {};
    parts.push_back({t.Quantity->AsFloat(), t.BatchNumber->AsString(), t.BatchExpiryDate->AsDate(), true});
  }
  return parts;
}

}  // namespace

constinit const TzvTableLayout kInBOMFabricateItemsLayout{
    .PhysicalName = "INBMFITM", .TableId = IDTABLEINBOMFABRICATEITEMS, .DisplayName = "Framleitt við sölu",
    .Fields = kBOMFabricateFields, .Keys = kBOMFabricateKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInBOMFabricateItemsClass};

ZV_TABLE_CLASS(_TTableInBOMFabricateItems, kTzvTableClass);

_TTableInBOMFabricateItems::_TTableInBOMFabricateItems(TzvDatabase* database)
    : TzvRecordTable(database, kInBOMFabricateItemsLayout) {}

_TTableInBOMFabricateItems::~_TTableInBOMFabricateItems() = default;

void _TTableInBOMFabricateItems::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  auto add = [&](const BOMFabricateCalcOf& c) {
    // Float columns start with 2 decimals; SetRowDecimals replaces that with the configured number
    // when the table opens.
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size, nullptr, false,
                   std::string(c.Name) == "ItemClass" ? 31 : 0, c.Type == ftFloat ? 2 : 0);
  };
  for (const BOMFabricateCalcOf& c : kBOMFabricateItemCalcFields) add(c);
  for (const BOMFabricateCalcOf& c : kBOMFabricateOtherCalcFields) add(c);
}

void _TTableInBOMFabricateItems::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InBOMFabricateItemsObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.Warehouse->Viewid = IDTABLEINWAREHOUSE;
}

void _TTableInBOMFabricateItems::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // The item table is created once and kept. Initemsobj and PostToInTrans throw if it is not open,
  // so this has to run before rows are edited or posted.
  if (!fItems) fItems = std::make_unique<_TTableINItems>(Database());
  if (!fItems->Active()) fItems->Open();
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  InItemObject& item = fItems->Obj();
  // The item's columns show as the item card shows them: its labels and widths.
  auto like = [&](const char* name, TzvField* from) {
    if (TzvField* f = FieldByNameZv(name)) {
      f->SetDisplayLabel(from->DisplayLabel());
      f->SetDisplayWidth(from->DisplayWidth());
    }
  };
  like("ItemDescription", item.Description);
  like("ItemUnitPrice1", item.UnitPrice1);
  like("ItemUnitPrice1WithTax", item.UnitPrice1WithTax);
  like("CostPrice", item.CostPrice);
  // Comes last because it works on fields that exist only once the base class has opened the
  // table.
  SetRowDecimals();
}

void _TTableInBOMFabricateItems::SetRowDecimals() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Names without a field are skipped, so the lists may hold stored and calculated columns alike.
  auto each = [this](std::initializer_list<const char*> names, auto set) {
    for (const char* name : names)
      if (TzvField* f = FieldByNameZv(name)) set(f);
  };
  each({"ItemUnitPrice1", "TotalAmountWithOutTax", "UnitPrice1", "Amount"},
       [&db](TzvField* f) { SetAmountDecimals(db, f, false); });
  each({"ItemUnitPrice1WithTax", "TotalAmountWithTax", "CostAmountWithTax", "UnitPrice1WithTax", "AmountWithTax"},
       [&db](TzvField* f) { SetAmountDecimals(db, f, true); });
  each({"MarginPercent", "ValuePros"}, [](TzvField* f) { SetPercentDecimals(f); });
  each({"CostPrice"}, [&db](TzvField* f) { SetCostPriceDecimals(db, f, false); });
  each({"CostAmount"}, [&db](TzvField* f) { SetCostPriceDecimals(db, f, true); });
  each({"InventOnHand", "InventToHandle", "InPurchaseOrder", "UsedQuantity", "BOMQuantity"},
       [&db](TzvField* f) { SetQuantityDecimals(db, f); });
}

// Returns the item record for the current row. The cursor is shared with the posting and
// validating methods, which move it, so the code is compared on each call and a new seek is made
// only when it differs. An empty code forces a seek, since two empty codes would otherwise count
// as a match.
InItemObject& _TTableInBOMFabricateItems::Initemsobj() {
  if (!fItems || !fItems->Active()) throw Exception("Error _TTableInBOMFabricateItems.Initemsobj");
  InItemObject& item = fItems->Obj();
  const std::string code = Obj().ItemCode->AsString();
  if (StringMin(item.ItemCode->AsString(), code) != 0 || code.empty()) {
    fItems->SetIndexNumber(_TTableINItems::kByItemCode);
    fItems->Findkey({Variant(code)});
  }
  return item;
}

// Sets the index on each call, because DeleteTrans, TakenParts and the other callers seek by
// origin, head and sequence and would miss their rows under another index.
_TTableINTrans& _TTableInBOMFabricateItems::InTrans() {
  if (!fInTrans) fInTrans = std::make_unique<_TTableINTrans>(Database());
  if (!fInTrans->Active()) fInTrans->Open();
  fInTrans->SetIndexNumber(_TTableINTrans::kByOriginHeadIdSequenceNumber);
  return *fInTrans;
}

// Seeks through this index pass item, warehouse and four further key parts, which the callers here
// leave blank.
_TTableInItemWarehouse& _TTableInBOMFabricateItems::ItemWarehouse() {
  if (!fItemWarehouse) fItemWarehouse = std::make_unique<_TTableInItemWarehouse>(Database());
  if (!fItemWarehouse->Active()) fItemWarehouse->Open();
  fItemWarehouse->SetIndexNumber(_TTableInItemWarehouse::kByItemCodeWarehouseSubGroup1);
  return *fItemWarehouse;
}

// Fills the calculated columns of the current row. Only active fields are computed, so an unused
// column costs no item or stock lookup, and code that reads one of these columns must activate it
// first, as GetAmounts does.
void _TTableInBOMFabricateItems::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  auto active = [&](const char* name) {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  InBOMFabricateItemsObject& o = Obj();
  const double used = o.UsedQuantity->AsFloat();
  // Unit cost is the row's cost divided by its quantity, for example 100 / 4 = 25. With a quantity
  // of 0 the column is left unset rather than divided by zero.
  if (TzvField* f = active("CostPrice"); f != nullptr && !IsZero(used)) f->SetAsFloat(o.CostAmount->AsFloat() / used);
  bool anyItemField = false;
  for (const BOMFabricateCalcOf& c : kBOMFabricateItemCalcFields) anyItemField = anyItemField || active(c.Name) != nullptr;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (anyItemField && fItems && fItems->Active()) {
    InItemObject& item = Initemsobj();
    const double price = item.UnitPrice1->AsFloat();
    const double priceWithTax = item.UnitPrice1WithTax->AsFloat();
    if (TzvField* f = active("ItemDescription")) f->SetAsString(item.Description->AsString());
    if (TzvField* f = active("ItemUnitPrice1")) f->SetAsFloat(price);
    if (TzvField* f = active("ItemUnitPrice1WithTax")) f->SetAsFloat(priceWithTax);
    if (TzvField* f = active("ItemClass")) f->SetAsInteger(item.ItemClass->AsInteger());
    if (TzvField* f = active("TotalAmountWithOutTax")) f->SetAsFloat(price * used);
    if (TzvField* f = active("TotalAmountWithTax")) f->SetAsFloat(priceWithTax * used);
    // The margin divides by the sales price, so a price of 0 has to be kept out.
    if (!IsZero(price)) {
      // A row that carries its own cost uses that cost per unit; otherwise the item card's cost
      // price counts.
      const double cost = o.UseCostPriceFromLine->AsBoolean() ? (IsZero(used) ? 0 : o.CostAmount->AsFloat() / used)
                                                              : item.CostPrice->AsFloat();
      // With a price of 100 and a cost of 60 the margin is 40 percent of the sales price.
      if (TzvField* f = active("MarginPercent")) f->SetAsFloat((price - cost) / price * 100);
      // The VAT rate is the one in force on the sale's date, not today's. A cost of 200 at a rate
      // of 10 percent shows as 220.
      if (TzvField* f = active("CostAmountWithTax"))
        f->SetAsFloat(o.CostAmount->AsFloat() *
                      (1 + GetVatPercent(db, item.SalesTaxCode->AsString(), o.OriginSalesDate->AsDate()) / 100));
    }
  }
  const std::string itemCode = o.ItemCode->AsString();
  const std::string warehouse = o.Warehouse->AsString();
  TzvField* toHandle = active("InventToHandle");
  TzvField* inOrders = active("InPurchaseOrder");
  if (toHandle != nullptr || inOrders != nullptr) {
    const TzvInventOnHand sums = InVentOnHand(db, itemCode, warehouse);
    // Back orders reduce what can be promised, but not below zero: 5 on hand with 8 on back order
    // shows 0, not -3.
    if (toHandle) toHandle->SetAsFloat(std::max(0.0, sums.InventOnHand - sums.InBackorders));
    if (inOrders) inOrders->SetAsFloat(sums.InPurchaseOrder);
  }
  if (TzvField* f = active("InventOnHand")) f->SetAsFloat(InVentOnHandTotal(db, itemCode, warehouse));
}

void _TTableInBOMFabricateItems::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  InBOMFabricateItemsObject& o = Obj();
  // Left at 0, the sequence number is filled in by InternalPost from FabricationSequenceNumber.
  if (AssignSequenceNumber != 0) o.SequenceNumber->SetAsInteger(AssignSequenceNumber);
  o.FabricationBatch->SetAsString(FabricationBatch);
}

// Sets the batch that later posts use. While it is not empty, PostToInTrans books the whole
// quantity on this one batch and allows negative stock, and InternalPost copies it into
// FabricationBatch. An empty number returns to the ordinary batch handling.
void _TTableInBOMFabricateItems::SetBatchNumberInfo(const std::string& batchNumber, uint32_t batchExpiryDate) {
  fBatchNumber = batchNumber;
  fBatchExpiryDate = batchExpiryDate;
}

// Recomputes the cost of a component row after its item, quantity or warehouse changed. The
// produced item, sequence 0, keeps the cost it was given.
void _TTableInBOMFabricateItems::CostStep() {
  InBOMFabricateItemsObject& o = Obj();
  if (o.FabricationSequenceNumber->AsInteger() == 0) return;
  if (o.CostAmount->ReadOnly()) o.CostAmount->SetReadOnly(false);
  const double used = o.UsedQuantity->AsFloat();
  // No quantity means no cost, and the division below could not be done.
  if (IsZero(used)) {
    o.CostAmount->SetAsFloat(0);
    return;
  }
  // The present unit cost is handed to CostPriceByMethod as an input. With cost 100 and quantity 4
  // it is 25; if the method answers 30, the cost becomes 120. A row with UseCostPriceFromLine
  // skips the method and keeps its 25.
  double unit = o.CostAmount->AsFloat() / used;
  if (!o.UseCostPriceFromLine->AsBoolean())
    unit = CostPriceByMethod(GetDefaultDatabase(*this), o.ItemCode->AsString(), o.Warehouse->AsString(), 0, used, unit,
                             false);
  o.CostAmount->SetAsFloat(used * unit);
}

// Carries a change of item, quantity or warehouse over to the fields that depend on it. The base
// class is called last, when the dependent fields already have their new values.
void _TTableInBOMFabricateItems::DoFieldChange(TzvField& field) {
  InBOMFabricateItemsObject& o = Obj();
  if (&field == o.ItemCode) {
    InItemObject& item = Initemsobj();
    const double used = o.UsedQuantity->AsFloat();
    o.UnitPrice1->SetAsFloat(item.UnitPrice1->AsFloat());
    o.UnitPrice1WithTax->SetAsFloat(item.UnitPrice1WithTax->AsFloat());
    // A first cost from the item card. CostStep below takes its unit cost from this figure, so the
    // two must stay in this order.
    o.CostAmount->SetAsFloat(item.CostPrice->AsFloat() * used);
    o.Amount->SetAsFloat(item.UnitPrice1->AsFloat() * used);
    o.AmountWithTax->SetAsFloat(item.UnitPrice1WithTax->AsFloat() * used);
    o.UnitCode->SetAsString(item.UnitCode->AsString());
    // A warehouse already chosen is kept; only an empty one gets the default.
    if (o.Warehouse->AsString().empty()) o.Warehouse->SetAsString(GetDefaultWareHouse(GetDefaultDatabase(*this)));
    CostStep();
  } else if (&field == o.UsedQuantity) {
    if (State() == dsEdit) {
      // Reading the old quantity means switching the table's state for a moment. The guard
      // switches it back even if the read throws, and Restore() does so before the new value is
      // read.
      TzvTableState oldValues;
      const TDataSetState saved = SetTempState(dsOldValue);
      oldValues.OnExit([this, saved] { RestoreState(saved); });
      const double old = o.UsedQuantity->AsFloat();
      oldValues.Restore();
      // There is no ratio to an old quantity of 0, so the figures are then left as they are.
      if (!IsZero(old)) {
        double ratio = o.UsedQuantity->AsFloat() / old;
        // A new quantity of 0 would wipe the figures, so they keep their values here. CostStep
        // still sets a component's cost to 0.
        if (ratio == 0) ratio = 1;
        for (TzvField* f : {o.CostAmount, o.UnitPrice1, o.Amount, o.UnitPrice1WithTax, o.AmountWithTax})
          f->SetAsFloat(f->AsFloat() * ratio);
      }
    }
    CostStep();
  } else if (&field == o.Warehouse) {
    CostStep();
  }
  TzvRecordTable::DoFieldChange(field);
}

// Writes one line of a fabrication. The quantity arrives as a stock movement and is stored with
// the sign turned: a component passed as -2 gives UsedQuantity 2, which PostToInTrans books as -2
// again. For a component, costAmount returns the cost that the row ended up with.
void _TTableInBOMFabricateItems::MakeFabricateItems(TComboBox_SalesType salesType, const std::string& fabricationItemCode,
                                                    const std::string& itemCode, int32_t headId, int32_t sequenceNumber,
                                                    int32_t originHeadId, int32_t originSequenceNumber,
                                                    uint32_t originSalesDate, const std::string& warehouse,
                                                    const std::string& reference, double quantity, double& costAmount,
                                                    double lineCostAmount, bool useCostPriceFromLine,
                                                    double bomQuantity) {
  TransActionDate = originSalesDate;
  Insert();
  TzvTableState undo;
  // If anything below throws, the half-filled row is cancelled, so the table does not stay in
  // insert state.
  undo.OnExit([&] { if (State() == dsInsert || State() == dsEdit) Cancel(); });
  InBOMFabricateItemsObject& o = Obj();
  o.FabricationNumber->SetAsInteger(headId);
  // Set before the item and quantity, since CostStep returns at once while the sequence number is
  // 0.
  o.FabricationSequenceNumber->SetAsInteger(sequenceNumber);
  o.FabricationItemCode->SetAsString(fabricationItemCode);
  o.ItemCode->SetAsString(itemCode);
  o.UseCostPriceFromLine->SetAsBoolean(useCostPriceFromLine);
  if (sequenceNumber != 0) {
    o.UsedQuantity->SetAsFloat(-quantity);
    // Follows the quantity, so that the line's own cost has the last word over the one worked out
    // from the item.
    if (useCostPriceFromLine && !IsZero(lineCostAmount)) o.CostAmount->SetAsFloat(-lineCostAmount);
    // Without a recipe quantity the used quantity takes its place.
    o.BOMQuantity->SetAsFloat(IsZero(bomQuantity) && IsZero(o.BOMQuantity->AsFloat()) ? o.UsedQuantity->AsFloat()
                                                                                       : bomQuantity);
  } else {
    // The cost is turned along with the quantity. Producing 1 at a cost of 100 gives UsedQuantity
    // -1 and CostAmount -100, which PostToInTrans turns into +1 and +100.
    o.CostAmount->SetAsFloat(-costAmount);
    o.UsedQuantity->SetAsFloat(-quantity);
  }
  o.Warehouse->SetAsString(warehouse);
  o.SalesType->SetAsInteger(salesType);
  o.OriginHeadId->SetAsInteger(originHeadId);
  o.OriginSequenceNumber->SetAsInteger(originSequenceNumber);
  o.OriginSalesDate->SetAsDate(originSalesDate);
  o.FabricationBatch->SetAsString(FabricationBatch);
  o.Reference->SetAsString(reference);
  if (sequenceNumber != 0) {
    // Post() takes no arguments, so the reference travels to InternalPost in this field. It is
    // cleared afterwards, even on failure, so that a later post of another row does not pick it
    // up.
    fPostReference = reference;
    {
      TzvTableState restore;
      restore.OnExit([&] { fPostReference.clear(); });
      Post();
    }
    costAmount = o.CostAmount->AsFloat();
  } else {
    // The produced item has stock transactions but no row of its own.
    RunInTransaction(Database(), [&] { PostToInTrans(reference); });
    costAmount = o.CostAmount->AsFloat();
    // Drops the row once its values have served to build the transactions.
    Cancel();
  }
  undo.KeepChanges();
}

// Removes the current fabrication's stock transaction with this sequence. False means there was
// none, which DeleteParts uses as its stop signal.
bool _TTableInBOMFabricateItems::DeleteTrans(int32_t seq) {
  _TTableINTrans& trans = InTrans();
  if (!trans.Findkey({Variant(_cbINBOMFabricate), Variant(Obj().FabricationNumber->AsInteger()), Variant(seq)}))
    return false;
  trans.Delete();
  return true;
}

void _TTableInBOMFabricateItems::DeleteSeqFromInTrans(int32_t seq) { DeleteTrans(seq); }

// Gives the id of the row's first part, or 0 when the row has no transaction. Further batch parts
// are not looked at.
int32_t _TTableInBOMFabricateItems::IntransRecordId() {
  _TTableINTrans& trans = InTrans();
  InBOMFabricateItemsObject& o = Obj();
  if (!trans.Findkey({Variant(_cbINBOMFabricate), Variant(o.FabricationNumber->AsInteger()),
                      Variant(o.FabricationSequenceNumber->AsInteger())}))
    return 0;
  return trans.Obj().RecordId->AsInteger();
}

void _TTableInBOMFabricateItems::DeleteParts(int32_t fromPart) {
  const int32_t seq = Obj().FabricationSequenceNumber->AsInteger();
  // Parts are written from 0 up without gaps, so the first missing one ends them.
  for (int32_t k = fromPart;; ++k) {
    // The fee row goes first, because the loop stops on the part, not on the fee. The fee's result
    // is ignored, as a part may have none.
    DeleteTrans(seq + k * kFabricationPartStep + kFabricationExtraFeeOffset);
    if (!DeleteTrans(seq + k * kFabricationPartStep)) break;
  }
}

// Brings the stock transactions of the current row in line with it: checks the item, splits the
// quantity into parts, updates or inserts a transaction for each part, and removes parts left over
// from an earlier post. It does not store the row itself and expects the caller to hold a database
// transaction.
void _TTableInBOMFabricateItems::PostToInTrans(const std::string& reference) {
  // UpdateAmounts sets this flag while it stores shares and prices, which do not change stock.
  if (DoNotPostToIntrans) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InBOMFabricateItemsObject& o = Obj();
  const std::string itemCode = o.ItemCode->AsString();
  if (!fItems || !fItems->Active()) throw Exception("Error _TTableInBOMFabricateItems.PostToInTrans");
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  if (!fItems->Findkey({Variant(itemCode)}))
    RaiseInvalid(zvFormatString("Vörunúmer \"%s\" finnst ekki í birgðaskrá", {itemCode}, 3018362));
  InItemObject& item = fItems->Obj();
  const int32_t fabSeq = o.FabricationSequenceNumber->AsInteger();
  // A component may not itself be a recipe produced at sale, while the item at sequence 0 has to
  // be a recipe.
  if (fabSeq != 0) {
    if (InBomType(db, itemCode) == _cbInBOMHeadProduceOnHandItem)
      RaiseInvalid(zvFormatString(
          "Vörunúmer \"%s\" er uppskrift framleidd við sölu og má ekki vera hluti af annarri uppskrift!", {itemCode},
          3019083));
  } else if (item.ItemClass->AsInteger() != _cbBOMItem) {
    RaiseInvalid(zvFormatString("Vörunúmer \"%s\" er ekki uppskrift.", {itemCode}, 3018363));
  }
  if (item.Inactive->AsBoolean()) RaiseInvalid(zvFormatString("Vörunúmer \"%s\" er óvirkt.", {itemCode}, 3018365));
  std::string warehouse = o.Warehouse->AsString();
  if (warehouse.empty() && Database()->OnGetDefaultWarehouse) warehouse = Database()->OnGetDefaultWarehouse();
  const int32_t salesType = o.SalesType->AsInteger();
  // Only sales orders and projects move stock. Other sales types, back orders among them, still
  // pass the item checks above but write no transaction.
  if (salesType != _cbSOSalesOrder && salesType != _cbSOProject) return;

  const double used = o.UsedQuantity->AsFloat();
  const bool batchItem = item.UseBatchStock->AsBoolean();
  std::vector<Part> parts;
  // The quantity is divided in one of three ways: a batch set by the caller takes it whole,
  // batch-controlled items are split over the batches in stock, and the rest becomes a single part
  // without a batch.
  if (!fBatchNumber.empty()) {
    CreateBatch(db, itemCode, fBatchNumber, fBatchExpiryDate, true);
    parts.push_back({-used, fBatchNumber, fBatchExpiryDate, false});
  } else if (InUseBatch(db) && batchItem && db.GetGeCtrlNumber(setting::kInBatchUseOnlyInPurchasingGoods) == 0) {
    // The batch stock already lacks what this row took when it was posted before: the same
    // quantity keeps its takes as they are, another is split anew once they are given back.
    parts = TakenParts(InTrans(), o.FabricationNumber->AsInteger(), fabSeq, itemCode, warehouse);
    double taken = 0;
    for (const Part& p : parts) taken += p.Quantity;
    // Stored parts are negative, so an unchanged quantity adds up to zero: -3 - 2 + 5. If it
    // changed to 6 the sum is 1 and the split is redone.
    if (parts.empty() || !IsZero(taken + used)) {
      parts.clear();
      // Must come before GetBatchNumbers, or the batches would still lack what this row itself had
      // taken.
      DeleteParts(0);
      std::unique_ptr<TBatchBreakDownList> list = GetBatchNumbers(db, itemCode, warehouse, MachineDate(), used);
      if (!list || list->Count() == 0)
        RaiseInvalid(
            zvFormatString("Vörunúmer \"%s\" er tengt lotum en ekki til magn í lotum.", {itemCode}, 3041082));
      for (int k = 0; k < list->Count(); ++k) {
        const TBatchBreakDownItem& b = list->GetBatchBreakDownItem(k);
        // Using 5 with 3 left in one batch and 2 from the next gives parts of -3 and -2.
        parts.push_back({-b.Quantity, b.BatchNumber, b.ExpiryDate, true});
      }
    }
  } else {
    parts.push_back({-used, batchItem ? fBatchNumber : std::string(), batchItem ? fBatchExpiryDate : 0u, false});
  }

  _TTableINTrans& trans = InTrans();
  // Set on each post, because the cursor is reused and would otherwise keep the previous row's
  // permission.
  trans.AllowNegativeInventory = AllowNegativeInventory || !fBatchNumber.empty();
  const int32_t fabNo = o.FabricationNumber->AsInteger();
  const double rowCost = o.CostAmount->AsFloat();
  for (size_t k = 0; k < parts.size(); ++k) {
    const Part& part = parts[k];
    const int32_t seq = fabSeq + static_cast<int32_t>(k) * kFabricationPartStep;
    // The old fee row is removed up front; it is created again below if the item and settings
    // still call for one.
    DeleteTrans(seq + kFabricationExtraFeeOffset);
    trans.SetIndexNumber(_TTableINTrans::kByOriginHeadIdSequenceNumber);
    // An existing transaction is edited rather than replaced, so it keeps its RecordId, to which
    // memos are tied. With a quantity of 0 a new one is not inserted.
    if (trans.Findkey({Variant(_cbINBOMFabricate), Variant(fabNo), Variant(seq)})) {
      trans.Edit();
    } else {
      if (IsZero(used)) continue;
      trans.Insert();
    }
    TzvTableState undo;
    // A failure while filling or posting leaves no open edit on the shared cursor.
    undo.OnExit([&] { trans.Cancel(); });
    InTransObject& t = trans.Obj();
    t.Origin->SetAsInteger(_cbINBOMFabricate);
    t.HeadId->SetAsInteger(fabNo);
    t.SequenceNumber->SetAsInteger(seq);
    t.ItemCode->SetAsString(item.ItemCode->AsString());
    t.Text->SetAsString(item.Description->AsString());
    t.Warehouse->SetAsString(warehouse);
    // An empty reference leaves the transaction's earlier one in place, as on a plain edit of the
    // row.
    if (!reference.empty()) t.Reference->SetAsString(reference);
    t.Dim1->SetAsString(item.Dim1->AsString());
    t.Dim2->SetAsString(item.Dim2->AsString());
    t.Dim3->SetAsString(item.Dim3->AsString());
    t.JournalDate->SetAsDate(TransActionDate != 0 ? TransActionDate : MachineDate());
    t.TransactionCode->SetAsInteger(_cbBillOfMaterial);
    t.JournalHType->SetAsInteger(_cbJournalAutomatic);
    t.BatchNumber->SetAsString(part.Batch);
    t.BatchExpiryDate->SetAsDate(part.Expiry);
    const double q = part.Quantity;
    t.Quantity->SetAsFloat(q);
    t.NetWeight->SetAsFloat(item.NetWeight->AsFloat() * q);
    // The volume is stored without a sign, whereas the weight follows the direction of the
    // movement.
    t.UnitVolume->SetAsFloat(item.UnitVolume->AsFloat() * std::fabs(q));
    // Each part carries its share of the row's cost. With 5 used at a cost of 100, a part of -3
    // gets -60 and a part of -2 gets -40, both at 20 a unit. The first branch keeps a quantity of
    // 0 out of the division.
    const double cost = IsZero(q - used) || IsZero(used) ? -rowCost : q * rowCost / used;
    t.CostAmount->SetAsFloat(cost);
    // A row edited down to nothing keeps its transaction with no quantity and no cost price.
    t.CostPrice->SetAsFloat(IsZero(q) ? 0 : cost / q);
    // Components taken out count as sold at cost, so the part of -3 above gets a sales amount of
    // 60. Sequence 0 gets none.
    t.SalesAmount->SetAsFloat(seq != 0 && q <= 0 ? -cost : 0);
    t.FabricationNumber->SetAsInteger(fabNo);
    t.FabricationBatch->SetAsString(o.FabricationBatch->AsString());
    trans.Post();
    undo.KeepChanges();
    // The fee hangs on the produced item's first transaction, whose id is known only after the
    // post above.
    if (db.GetGeCtrlNumber(setting::kInItemExtraFee) == 1 && seq == 0 && !item.ExtraFeeItemCode->AsString().empty())
      CreateExtraFeeBOMFabricateItemsInTrans(db, trans.Obj().RecordId->AsInteger(),
                                             static_cast<int32_t>(k) * kFabricationPartStep,
                                             item.ExtraFeeItemCode->AsString());
    if (fabSeq == 0) {
      const int32_t id = trans.Obj().RecordId->AsInteger();
      // Memos belong to the produced item's transactions. The numbers 1000 and 2000 keep the two
      // texts apart on the same transaction.
      if (!FabricationmemoText.empty())
        InsertUpdateGeMemo(db, IDTABLEINTRANSACTIONS, id, 1000, 0, FabricationmemoText, 0, Database());
      if (!FabricationBomMemoText.empty())
        InsertUpdateGeMemo(db, IDTABLEINTRANSACTIONS, id, 2000, 0, FabricationBomMemoText, 0, Database());
    }
  }
  // Parts of an earlier post that this one no longer needs would keep stock out for nothing.
  DeleteParts(static_cast<int32_t>(parts.size()));
}

// Adds delta to the back-order counters of one item and warehouse. Quantities of other sales types
// and of items that are neither stock items nor recipes are not counted. The item is looked up
// before those tests, so an unknown item raises an error even when delta is 0.
void _TTableInBOMFabricateItems::UpdateWarehouseTable(const BackOrderSide& side, double delta) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  if (!fItems->Findkey({Variant(side.ItemCode)}))
    RaiseInvalid(zvFormatString("Vörunúmer \"%s\" finnst ekki í birgðaskrá", {side.ItemCode}, 3018360));
  const int32_t itemClass = fItems->Obj().ItemClass->AsInteger();
  if (itemClass != _cbStockItem && itemClass != _cbBOMItem) return;
  if (IsZero(delta) || side.SalesType != _cbSOBackOrder) return;
  const std::string warehouse = side.Warehouse.empty() && side.EmptyTakesDefault ? GetDefaultWareHouse(db)
                                                                                 : side.Warehouse;
  _TTableInItemWarehouse& rows = ItemWarehouse();
  // The warehouse row has to exist already; it is not created here.
  if (!rows.Findkey({Variant(side.ItemCode), Variant(warehouse), Variant(""), Variant(""), Variant(""), Variant("")}))
    RaiseInvalid(zvFormatString("Birgðageymsla \"%s\" fyrir vörunúmer \"%s\" er ekki til.",
                                {warehouse, side.ItemCode}, 3018361));
  rows.Edit();
  for (const char* name : {"QuantityOnBackOrders", "BomItemsInBackOrders"}) {
    TzvField* f = rows.FieldByNameZv(name);
    f->SetAsFloat(f->AsFloat() + delta);
  }
  rows.Post();
}

// Gathers what the back-order counters need from the current row. It reads through Obj(), so under
// the old-value state the same code yields the row as it was before the edit.
_TTableInBOMFabricateItems::BackOrderSide _TTableInBOMFabricateItems::CurrentSide() {
  InBOMFabricateItemsObject& o = Obj();
  // Where warehouses are hidden from the user, an empty warehouse means the default one.
  return {o.ItemCode->AsString(), o.Warehouse->AsString(), o.SalesType->AsInteger(), o.UsedQuantity->AsFloat(),
          !InWarehouseVisible(GetDefaultDatabase(*this))};
}

// Stores the row together with its stock transactions and back-order counters. They share one
// transaction, so an error in any step undoes the others.
void _TTableInBOMFabricateItems::InternalPost() {
  InBOMFabricateItemsObject& o = Obj();
  RunInTransaction(Database(), [&] {
    // Done before PostToInTrans, which copies FabricationBatch into the transactions.
    if (!fBatchNumber.empty()) o.FabricationBatch->SetAsString(fBatchNumber);
    if (AssignSequenceNumber == 0 && State() == dsInsert && o.SequenceNumber->AsInteger() == 0)
      o.SequenceNumber->SetAsInteger(o.FabricationSequenceNumber->AsInteger());
    BackOrderSide now = CurrentSide();
    PostToInTrans(fPostReference);
    if (State() != dsEdit) {
      UpdateWarehouseTable(now, now.Quantity);
    } else {
      BackOrderSide old;
      {
        // The inner block ends the old-value state before anything else reads or writes the row.
        TzvTableState oldValues;
        const TDataSetState saved = SetTempState(dsOldValue);
        oldValues.OnExit([this, saved] { RestoreState(saved); });
        old = CurrentSide();
      }
      // The old row was counted in its warehouse with the default taken for an empty one.
      old.EmptyTakesDefault = true;
      // With both warehouses empty the row has not moved, so both sides must resolve the same way
      // for the difference to be used.
      if (now.Warehouse.empty() && old.Warehouse.empty()) now.EmptyTakesDefault = true;
      if (StringMin(old.ItemCode, now.ItemCode) == 0 && StringMin(old.Warehouse, now.Warehouse) == 0 &&
          old.SalesType == now.SalesType && old.EmptyTakesDefault == now.EmptyTakesDefault) {
        // Changing 5 to 8 in the same place adds 3.
        UpdateWarehouseTable(now, now.Quantity - old.Quantity);
      } else {
        // Counted where the row was, counted anew where it is now.
        if (old.SalesType == _cbSOBackOrder) UpdateWarehouseTable(old, -old.Quantity);
        UpdateWarehouseTable(now, now.Quantity);
      }
    }
    TzvRecordTable::InternalPost();
  });
}

void _TTableInBOMFabricateItems::InternalDelete() {
  RunInTransaction(Database(), [&] {
    BackOrderSide side = CurrentSide();
    side.EmptyTakesDefault = true;
    // Runs while the row is still there, since the counters and the sequence for DeleteParts are
    // read from it.
    UpdateWarehouseTable(side, -side.Quantity);
    // Every batch part of the row goes with it, not only the first.
    DeleteParts(0);
    TzvRecordTable::InternalDelete();
  });
}

// Spreads the sale's amounts over the components by their share of the cost, then writes the
// summed cost to the produced item's first transaction and returns it. Editing inside the range is
// possible because neither key field is changed.
double _TTableInBOMFabricateItems::UpdateAmounts(int32_t fabricationNumber, double totalCostAmount, double totalAmount,
                                                 double totalAmountWithTax, double fixQuantityOnIntrans) {
  const int savedIndex = IndexNumber();
  SetIndexNumber(kByFabricationNumberFabricationSequenceNumber);
  SetRange({Variant(fabricationNumber)});
  double costTotal = 0;
  TzvTableState undo;
  undo.OnExit([&] {
    if (State() == dsEdit) Cancel();
    CancelRange();
    SetIndexNumber(savedIndex);
  });
  InBOMFabricateItemsObject& o = Obj();
  for (First(); !Eof(); Next()) costTotal += o.CostAmount->AsFloat();
  // Scales the shares to the rows' own sum. Costs of 60 and 40 against a given total of 200 give a
  // factor of 2, so the shares become 60 and 40 percent rather than 30 and 20.
  const double factor = !IsZero(totalCostAmount) && !IsZero(costTotal) ? totalCostAmount / costTotal : 1;
  for (First(); !Eof(); Next()) {
    Edit();
    // A total cost of 0 gives a share of 0, and with it prices and amounts of 0.
    const double share = IsZero(totalCostAmount) ? 0 : o.CostAmount->AsFloat() / totalCostAmount * factor * 100;
    o.ValuePros->SetAsFloat(share);
    const double used = o.UsedQuantity->AsFloat();
    if (IsZero(used)) {
      o.UnitPrice1->SetAsFloat(0);
      o.UnitPrice1WithTax->SetAsFloat(0);
    } else {
      // The unit price is made positive, and the amount below takes the quantity's sign. For an
      // amount of 500, a share of 60 percent and 3 used, the price is 100 and the amount 300.
      o.UnitPrice1->SetAsFloat(std::fabs(totalAmount / used * share / 100));
      o.UnitPrice1WithTax->SetAsFloat(std::fabs(totalAmountWithTax / used * share / 100));
    }
    o.Amount->SetAsFloat(o.UnitPrice1->AsFloat() * used);
    o.AmountWithTax->SetAsFloat(o.UnitPrice1WithTax->AsFloat() * used);
    // The shares move no stock: the row's transactions stay as they are.
    const bool saved = DoNotPostToIntrans;
    DoNotPostToIntrans = true;
    TzvTableState restore;
    // The flag returns to its earlier value after each row, even if Post() throws.
    restore.OnExit([&] { DoNotPostToIntrans = saved; });
    Post();
  }
  _TTableINTrans& trans = InTrans();
  if (trans.Findkey({Variant(_cbINBOMFabricate), Variant(fabricationNumber), Variant(0)})) {
    trans.Edit();
    InTransObject& t = trans.Obj();
    // A quantity of 0 means the transaction keeps the one it has.
    if (!IsZero(fixQuantityOnIntrans)) t.Quantity->SetAsFloat(fixQuantityOnIntrans);
    t.CostAmount->SetAsFloat(costTotal);
    const double q = t.Quantity->AsFloat();
    t.CostPrice->SetAsFloat(IsZero(q) ? 0 : costTotal / q);
    trans.Post();
  }
  // The guard covers failures only, so the range and index are put back by hand here.
  undo.KeepChanges();
  CancelRange();
  SetIndexNumber(savedIndex);
  return costTotal;
}

// Sums the components of one fabrication without changing them; all five results start at 0 and
// stay there if it has no rows. Two rows, 2 at 100 and 3 at 50, give an aAmount of 150, which adds
// unit prices, and a totalItemsAmount of 350, which includes quantities.
void _TTableInBOMFabricateItems::GetAmounts(int32_t fabricationNumber, double& aCostAmount, double& aAmount,
                                            double& aAmountWithTax, double& totalItemsAmount,
                                            double& totalItemsAmountWithTax) {
  aCostAmount = aAmount = aAmountWithTax = totalItemsAmount = totalItemsAmountWithTax = 0;
  const int savedIndex = IndexNumber();
  SetIndexNumber(kByFabricationNumberFabricationSequenceNumber);
  // Activated before the scan, because DoOnLookupfields fills active fields only.
  for (const char* name : {"TotalAmountWithOutTax", "TotalAmountWithTax", "ItemUnitPrice1", "ItemUnitPrice1WithTax"})
    if (TzvField* f = FieldByNameZv(name); f != nullptr && !f->Active()) f->SetActive(true);
  SetRange({Variant(fabricationNumber)});
  TzvTableState restore;
  restore.OnExit([&] {
    CancelRange();
    SetIndexNumber(savedIndex);
  });
  for (First(); !Eof(); Next()) {
    aCostAmount += Obj().CostAmount->AsFloat();
    aAmount += FieldByNameZv("ItemUnitPrice1")->AsFloat();
    aAmountWithTax += FieldByNameZv("ItemUnitPrice1WithTax")->AsFloat();
    totalItemsAmount += FieldByNameZv("TotalAmountWithOutTax")->AsFloat();
    totalItemsAmountWithTax += FieldByNameZv("TotalAmountWithTax")->AsFloat();
  }
}

// Checks a recipe line before fabrication and throws at the first problem. It opens the item table
// itself, so it also works before this table is open.
void _TTableInBOMFabricateItems::ValidateLine(TComboBox_SalesType salesType, TComboBox_InBillOfMaterialType billType,
                                              const std::string& itemCode, const std::string& warehouse,
                                              const std::string& number, double quantity) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!fItems) fItems = std::make_unique<_TTableINItems>(Database());
  if (!fItems->Active()) fItems->Open();
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  if (!fItems->Findkey({Variant(itemCode)}))
    RaiseInvalid(zvFormatString("Finn ekki íhlut \"%s\" á uppskrift \"%s\".", {itemCode, number}, 3004498));
  InItemObject& item = fItems->Obj();
  if (item.Inactive->AsBoolean())
    RaiseInvalid(zvFormatString("Íhlutur \"%s\" á uppskrift \"%s\" er óvirkur.", {itemCode, number}, 3004499));
  // Items that are not kept in stock need no warehouse row and no quantity.
  if (item.ItemClass->AsInteger() != _cbStockItem) return;
  if (InWarehouseVisible(db)) WarehouseExists(db, warehouse, true);
  _TTableInItemWarehouse& rows = ItemWarehouse();
  if (!rows.Findkey({Variant(itemCode), Variant(warehouse), Variant(""), Variant(""), Variant(""), Variant("")}))
    RaiseInvalid(zvFormatString("Birgðageymsla \"%s\" fyrir vörunúmer \"%s\" er ekki til.", {warehouse, itemCode},
                                3018361));
  // The quantity matters only when stock will really move: on production, sales orders and
  // projects. Items allowed to go negative are exempt.
  const bool counts = billType == _cbInProduceItem || salesType == _cbSOSalesOrder || salesType == _cbSOProject;
  if (!counts || item.NegativeInventory->AsBoolean()) return;
  const double stock = rows.Obj().Quantity->AsFloat();
  // Stock of 5 against a need of 8 is refused, and the message shows both the -3 that would remain
  // and the 5 in stock.
  if (stock - quantity < 0)
    RaiseInvalid(zvFormatString("Ekki er nægt magn (%s) í birgðageymslu \"%s\" (%s) fyrir vörunúmer \"%s\".",
                                {Format("%14.2n", {stock - quantity}), warehouse, Format("%14.2n", {stock}), itemCode},
                                3004502));
}

void _TTableInBOMFabricateItems::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InBOMFabricateItemsObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  // Remembers the first failing field, which goes along with the collected text when it is thrown
  // at the end.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string itemCode = o.ItemCode->AsString();
  if (itemCode.empty()) {
    fail(o.ItemCode, o.ItemCode->DisplayLabel() + " " + zvFormatString("þarf að fylla út.", {}, 3021941));
  } else if (!fItems || !fItems->Findkey({Variant(itemCode)})) {
    fail(o.ItemCode, o.ItemCode->DisplayLabel() + " " + zvFormatString("er ekki til.", {}, 3021942));
  }
  if (IsZero(o.UsedQuantity->AsFloat()))
    fail(o.UsedQuantity, o.UsedQuantity->DisplayLabel() + " " + zvFormatString("íhluts má ekki vera 0.", {}, 3021943));
  (void)db;
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv

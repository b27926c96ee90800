/*
 * Stores stock movements and keeps the stock figures in step with them. Opening the table also
 * opens the item table, from which DoOnLookupfields fills the calculated fields shown beside a
 * row. InternalPost and InternalDelete each run in one transaction: they read the stored row under
 * its lock where there is one, hold the items concerned, move stock and period totals, and only
 * then let the base class write or remove the row. DoFieldChange keeps the amounts in step while a
 * row is being filled in.
 */
#include "tables/in/in_trans.h"

#include <optional>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "dataset/variant.h"
#include "facade/default_database.h"
#include "tables/ar/ar_operations.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/head_line_base.h"
#include "tables/ge/memo_services.h"
#include "tables/in/batch_tables.h"
#include "tables/in/in_items.h"
#include "tables/in/in_ports.h"
#include "tables/in/in_totals.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kInTransFields[] = {ZV_INTRANS_FIELDS(ZV_FIELD_DECL)};

// Writers find their row by its origin key (1); the stock queries walk an item's movements by date
// (2), or per warehouse (4). Index 3 keeps the numbering and orders every movement by date.
constexpr TzvKeyDecl kInTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), AltCollate("Warehouse"), "JournalDate"}},
};

// An open sales invoice (origin 7) has not yet moved its serial numbers either way.


constexpr TzvFieldView kLookupTargets[] = {
    {"ItemCode", IDTABLEINITEMS}, {"Warehouse", IDTABLEINWAREHOUSE}, {"Vendor", IDTABLEAPVENDORS},
    {"Customer", IDTABLEARCUSTOMERS},
    {"CurrencyCode", IDTABLECURRENCYHEADS}, {"Reference", IDTABLEGEREFERENCE}, {"Dim1", IDTABLEGEDIMENSION1},
    {"Dim2", IDTABLEGEDIMENSION2},
    {"Dim3", IDTABLEDOFUNDS}, {"JobNumber", IDTABLEPJJOB}, {"BatchNumber", IDTABLEINBATCHNUMBERS},
    {"UnitCode", IDTABLEINUNITS},
};

// The calculated fields shown beside each row, with their labels and the item field each copies.
struct CalcOf {
  // The name ties the tables below to DoOnLookupfields, which finds each field by the same
  // spelling. A name changed in one place only leaves the field unfilled without an error, because
  // a field that is not found is skipped.
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Label;
  // With 0 the label is used as it stands; another number is passed to zvFormatString together
  // with the label.
  int TextNumber;
};
// A field added here makes DoOnLookupfields fetch the item card when it is active, but its value
// still needs a line of its own there.
constexpr CalcOf kItemCalcFields[] = {
    {"ItemDescription2", ftString, 41, "Vöruheiti 2", 3041785},
    {"AliasNumber", ftString, 21, "AliasNumber", 0},
    {"ItemClass", ftInteger, 4, "Tegund vöru", 3030418},
    {"Group", ftString, 5, "Vöruflokkur", 3038828},
    {"ImportCode", ftString, 9, "Tollnúmer", 3038829},
    {"SubstituteItemCode", ftString, 21, "Varanúmer", 3044102},
    {"QuantityInLitres", ftFloat, 8, "Magn í ltr.", 3047560},
    {"ItemLocationInWarehouse", ftString, 41, "Staðsetning", 3047561},
};
// Kept apart from the item fields because these are filled from the customer, the posted invoice
// or the row itself, so showing them alone costs no item search.
constexpr CalcOf kOtherCalcFields[] = {
    {"CustomerName", ftString, 30, "Nafn skuldunauts", 3040697},
    {"CustomerGroup", ftString, 7, "Skuldunautaflokkur", 3048030},
    {"IsInvoicePaid", ftBoolean, 1, "Reikn. greiddur", 3045388},
    {"ProductionNumber", ftInteger, 4, "Framleiðslunúmer", 3045444},
};

}  // namespace

constinit const TzvTableLayout kInTransLayout{
    .PhysicalName = "INTRANS", .TableId = IDTABLEINTRANSACTIONS, .DisplayName = "Birgðahreyfingar",
    .Fields = kInTransFields, .Keys = kInTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINTransClass};

ZV_TABLE_CLASS(_TTableINTrans, k_TBaseVariationTableClass);

_TTableINTrans::_TTableINTrans(TzvDatabase* database) : _TBaseVariationTable(database) {
  UseLayout(kInTransLayout);
  SetMasterVariationTableId(IDTABLEINTRANSACTIONS);
  SetVariationTransType(_invTransTypeInTransaction);
  auto add = [&](const CalcOf& c) {
    AddLookupField(c.Name, c.TextNumber == 0 ? c.Label : zvFormatString(c.Label, {}, c.TextNumber), c.Type, c.Size,
                   nullptr, false, std::string(c.Name) == "ItemClass" ? 31 : 0, c.Type == ftFloat ? 2 : 0);
  };
  for (const CalcOf& c : kItemCalcFields) add(c);
  for (const CalcOf& c : kOtherCalcFields) add(c);
}

_TTableINTrans::~_TTableINTrans() = default;

// The record object is made in DoCreateFields, so before the fields exist there is nothing to
// return and the call raises.
InTransObject& _TTableINTrans::Obj() {
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

void _TTableINTrans::MapFieldData(const TzvField& field, Variant& value) {
  if (&field != Obj().ItemCode) return;
  if (!fBarcodes) {
    // Opened at the first value set for ItemCode and kept for later ones. The member is assigned
    // only after Open has succeeded, so a failed open leaves it null and the next value tries
    // again.
    auto barcodes = std::make_unique<_TTableInBarCode>(Database());
    barcodes->Open();
    fBarcodes = std::move(barcodes);
  }
  MapBarcodeToItemCode(*fBarcodes, value);
}

void _TTableINTrans::DoCreateFields() {
  _TBaseVariationTable::DoCreateFields();
  // The base class creates its fields first, then the new record object is bound to the field
  // list. The setters below hand its slots to the base class, so they must come after the binding.
  fObj = std::make_unique<InTransObject>();
  BindRecordObject(*fObj, zvFieldList(), this, TableName(), SkipObjCheck);
  InTransObject& o = *fObj;
  SetItemCodeField(o.ItemCode);
  SetDateField(o.JournalDate);
  SetQuantityField(o.Quantity);
  SetWareHouseField(o.Warehouse);
  SetNumberOfPackagesField(o.NumberOfPackages);
  SetNetWeightField(o.NetWeight);
  SetFieldViews(*this, kLookupTargets);
  // Vendor and customer numbers are numbers kept as text: right-justified they sort as numbers.
  o.Vendor->StringRJust = true;
  o.Customer->StringRJust = true;
  // Rates and prices are averaged, not summed, in totals over many rows.
  for (TzvField* f : {o.Exchange, o.CostPrice, o.VendorPrice, o.VendorDiscount}) f->FieldOptions = foSumKindAVG;
}

void _TTableINTrans::InternalOpen() {
  _TBaseVariationTable::InternalOpen();
  if (!fItems) {
    fItems = std::make_unique<_TTableINItems>(Database());
    // Only the item's own fields are read through it: its stock figures would be computed on
    // every item a transaction posts and never looked at.
    fItems->DoNotCalcFields = true;
  }
  if (!fItems->Active()) fItems->Open();
  // The alias field has no text number of its own and takes its label from the item table, which
  // must therefore be open by now.
  if (TzvField* alias = FieldByNameZv("AliasNumber")) alias->SetDisplayLabel(fItems->Obj().AliasItemCode->DisplayLabel());
  // The copy's own IntegrityCheckActive stays false, so opening it makes no further copy and its
  // rows are not checked in turn.
  if (IntegrityCheckActive && !fLookupCopy) {
    auto copy = std::make_unique<_TTableINTrans>(Database());
    copy->Open();
    fLookupCopy = std::move(copy);
  }
}

void _TTableINTrans::DoCreateCalcFields() {
  _TBaseVariationTable::DoCreateCalcFields();
  if (!IntegrityCheckActive) return;
  AddLookupField("IntegrityErrorMsg", zvFormatString("Integrity villuboð", {}, 3046170), ftString, 80, nullptr, false,
                 0, 0);
  AddLookupField("DeleteList", zvFormatString("Aftökulisti", {}, 3046171), ftString, 80, nullptr, false, 0, 0);
}

void _TTableINTrans::DoOnLookupfields() {
  _TBaseVariationTable::DoOnLookupfields();
  InTransObject& o = Obj();
  auto active = [&](const char* name) {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  // The item card is searched for only when at least one item field is active, which spares a
  // search for each row read when none is shown.
  bool anyItemField = false;
  for (const CalcOf& c : kItemCalcFields) anyItemField = anyItemField || active(c.Name) != nullptr;
  if (anyItemField && fItems && fItems->Active()) {
    InItemObject& item = GetInitemsobj();
    auto text = [&](const char* name, TzvField* from) {
      if (TzvField* f = active(name)) f->SetAsString(from->AsString());
    };
    text("ItemDescription2", item.Description2);
    text("AliasNumber", item.AliasItemCode);
    text("Group", item.Group);
    text("ImportCode", item.ImportCode);
    text("SubstituteItemCode", item.SubstituteItemCode);
    text("ItemLocationInWarehouse", item.ItemLocationInWarehouse);
    if (TzvField* f = active("ItemClass")) f->SetAsInteger(item.ItemClass->AsInteger());
    if (TzvField* f = active("QuantityInLitres")) {
      // An item with no unit volume counts as 1 per unit: a quantity of 6 gives 4.5 at volume
      // 0.75, and 6 at volume 0.
      const double volume = item.UnitVolume->AsFloat();
      f->SetAsFloat(o.Quantity->AsFloat() * (volume == 0 ? 1 : volume));
    }
  }
  TzvField* name = active("CustomerName");
  TzvField* group = active("CustomerGroup");
  const std::string customer = o.Customer->AsString();
  // With a blank customer number both fields are left as they are, and nothing is looked up.
  if (!BOff(customer).empty() && (name != nullptr || group != nullptr)) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    if (name) name->SetAsString(CustomerName(db, customer));
    if (group) group->SetAsString(ArCustomerGroup(db, customer));
  }
  if (TzvField* f = active("IsInvoicePaid")) {
    const int32_t origin = o.Origin->AsInteger();
    // Stays false for rows of other origins and for an invoice whose posted head is not found.
    bool paid = false;
    // Whether the invoice is settled to the last penny: the customer ledger, below the stock, keeps
    // the settlements.
    if (origin == _cbSOInvoice || origin == _cbPjInvoice) {
      if (!fPostedSales) fPostedSales = gPostedSalesInvoices(Database());
      if (const std::optional<TPostedSalesInvoice> invoice = fPostedSales->Read(o.HeadId->AsInteger()))
        paid = ARTransactionFullySettled(GetDefaultDatabase(*this), origin, invoice->Number, false);
    }
    f->SetAsBoolean(paid);
  }
  if (TzvField* f = active("ProductionNumber"))
    f->SetAsInteger(o.Origin->AsInteger() == _cbINBOMFabricate ? o.HeadId->AsInteger() : 0);
  if (IntegrityCheckActive) RunIntegrityCheck();
}

// Returns the one record object of fItems, not a copy: a later call for another item changes what
// an earlier caller still refers to.
InItemObject& _TTableINTrans::GetInitemsobj() {
  if (!fItems || !fItems->Active()) throw Exception("Error _TTableINTrans.GetInitemsobj");
  InItemObject& item = fItems->Obj();
  const std::string code = Obj().ItemCode->AsString();
  // Rows of the same item in succession find the item table already in place and need no new
  // search.
  if (StringMin(item.ItemCode->AsString(), code) != 0) {
    fItems->SetIndexNumber(_TTableINItems::kByItemCode);
    fItems->Findkey({Variant(code)});
  }
  return item;
}

void _TTableINTrans::InternalPost() {
  InTransObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string local = LocalCurrencyCode(db);
  const std::string currency = o.CurrencyCode->AsString();
  // A row without a currency, or in the local one, is stored with the local code and a rate of 1,
  // whatever rate it carried. A foreign currency keeps the rate it was given.
  if (currency.empty() || StringMin(currency, local) == 0) {
    LockDatachangeEvent();
    o.CurrencyCode->SetAsString(local);
    o.Exchange->SetAsFloat(1);
    UnLockDatachangeEvent();
  }
  RunInTransaction(Database(), [&] {
    std::optional<StockMove> stored;
    // Only an edit has a stored row to reverse. For an insert `stored` stays empty, and PostStock
    // gets null and moves the whole row.
    if (State() == dsEdit) stored = StoredMoveUnderLock();
    // An edit can change the item code: when a row goes from item A to item B, stock moves on
    // both, so both are held before either is touched.
    HoldItems({o.ItemCode->AsString(), stored ? stored->ItemCode : std::string()});
    // Stock and totals move before the base class writes the row. An exception from one of these
    // steps leaves the block before the row is stored, and the shared transaction keeps the
    // figures and the row together.
    PostStock(stored ? &*stored : nullptr);
    UpdateINTotals(false, CurrentMove(), stored ? &*stored : nullptr);
    if (o.Origin->AsInteger() == _cbSOOpenInvoice)
      SetIntransStatus(_cbINJLineNone);
    else
      SetIntransStatus(o.Quantity->AsFloat() < 0 ? _cbINJLineOut : _cbINJLineIn);
    _TBaseVariationTable::InternalPost();
  });
}

void _TTableINTrans::InternalDelete() {
  InTransObject& o = Obj();
  RunInTransaction(Database(), [&] {
    // The reversal works from the stored row, not from the values in this table's fields, which
    // may be older or changed.
    const StockMove row = StoredMoveUnderLock();
    HoldItems({row.ItemCode});
    // Quantity and weight both change sign: deleting a sale of -3 puts 3 back into stock, with its
    // weight. An empty batch number is not excused here, as the last argument is false.
    MoveStock(row, -row.Quantity, -WeightOf(row), false);
    DeleteGeMemo(GetDefaultDatabase(*this), IDTABLEINTRANSACTIONS, o.RecordId->AsInteger(), Database());
    UpdateINTotals(true, row, nullptr);
    _TBaseVariationTable::InternalDelete();
  });
}

// The base class goes first, so a quantity it adjusts is the one multiplied here. Neither amount
// is among the fields tested, so setting them starts no further calculation. A quantity of 12 at a
// purchase price of 250 gives a PurchaseAmount of 3000.
void _TTableINTrans::DoFieldChange(TzvField& field) {
  _TBaseVariationTable::DoFieldChange(field);
  InTransObject& o = Obj();
  const bool quantityOrPackages = &field == o.Quantity || &field == o.NumberOfPackages;
  if (quantityOrPackages || &field == o.PurchasePrice)
    o.PurchaseAmount->SetAsFloat(o.Quantity->AsFloat() * o.PurchasePrice->AsFloat());
  if (quantityOrPackages || &field == o.CostPrice)
    o.CostAmount->SetAsFloat(o.Quantity->AsFloat() * o.CostPrice->AsFloat());
}

}  // namespace zv

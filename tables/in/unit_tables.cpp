/*
 * Defines two company tables, the units and the links that tie an item to its alternative units,
 * with their fields, keys, defaults and checks. Each class hands its constant layout to the record
 * table base and extends the base's steps, calling the inherited step first except when posting. A
 * link stores only ratios; its prices, cost and stock on hand are calculated columns, worked out
 * from the item card whenever the lookup fields are filled. New records and posting both see to it
 * that neither ratio is left at zero, which the conversions rely on.
 */
#include "tables/in/unit_tables.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/user_texts.h"
#include "tables/in/in_items.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kUnitFields[] = {ZV_INUNITS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kUnitKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
};

constexpr TzvFieldDecl kLinkFields[] = {ZV_INUCLINK_FIELDS(ZV_FIELD_DECL)};
// The item and unit pair is unique, as its key lacks kdDuplicates. With ItemCode leading, a range
// over the item alone gathers all its links; the third key serves the opposite question, which
// items use a unit.
constexpr TzvKeyDecl kLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode"), AltCollate("UnitCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("UnitCode"), AltCollate("ItemCode")}},
};


// Describes one calculated column; Caption is the text and TextNumber the number that goes with it
// to zvFormatString.
struct LinkColumn {
  const char* Name;
  const char* Caption;
  int32_t TextNumber;
};
// DoOnLookupfields fetches these columns by the same names, so a rename must be made in both
// places.
constexpr LinkColumn kLinkColumns[] = {
    {"UnitPrice", "Verð", 3030681},
    {"UnitPriceWithTax", "Verð m.VSK", 3030682},
    {"QuantityOnHand", "Magn á lager", 3030705},
    {"CostPrice", "Kostn.verð", 3030706},
};

}  // namespace

ZV_TABLE_CLASS(_TTableInUnits, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInItemUnitCodeLink, kTzvTableClass);

// Being constinit, the layouts are set up at compile time and do not depend on the order in which
// source files are initialised.
constinit const TzvTableLayout kInUnitsLayout{
    .PhysicalName = "INUNITS", .TableId = IDTABLEINUNITS, .DisplayName = "Einingar", .Fields = kUnitFields,
    .Keys = kUnitKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInUnitsClass};
constinit const TzvTableLayout kInItemUnitCodeLinkLayout{
    .PhysicalName = "INUCLINK", .TableId = IDTABLEINITEMUNITCODELINK, .DisplayName = "Einingar vöru",
    .Fields = kLinkFields, .Keys = kLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInItemUnitCodeLinkClass};

_TTableInUnits::_TTableInUnits(TzvDatabase* database) : TzvRecordTable(database, kInUnitsLayout) {}

void _TTableInUnits::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().UBLUnit->Viewid = IDTABLEUBLCONSTANTS;
}

// The message is either raised at once or gathered in messages, which the last call then raises,
// so a unit with an empty code is refused.
void _TTableInUnits::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  std::string messages;
  if (Obj().Code->AsString().empty())
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn einingu.", {}, 3011144), Obj().Code, messages);
  ThrowValidateMessageIfNeeded(messages, Obj().Code);
}

_TTableInItemUnitCodeLink::_TTableInItemUnitCodeLink(TzvDatabase* database)
    : TzvRecordTable(database, kInItemUnitCodeLinkLayout) {}

// Defined here, where in_items.h makes _TTableINItems a complete type, as destroying the owned
// fItems requires.
_TTableInItemUnitCodeLink::~_TTableInItemUnitCodeLink() = default;

void _TTableInItemUnitCodeLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  INItemUnitCodeObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.UnitCode->Viewid = IDTABLEINUNITS;
  // Ratios are kept to eight decimals; a column of ratios totals as their average.
  for (TzvField* f : {o.UnitQuantity, o.UnitPriceRatio}) {
    f->Decimals = 8;
    f->FieldOptions = foSumKindAVG;
  }
}

void _TTableInItemUnitCodeLink::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const LinkColumn& c : kLinkColumns)
    AddLookupField(c.Name, zvFormatString(c.Caption, {}, c.TextNumber), ftFloat, 8, nullptr, false, 0, 0);
}

// Fills the calculated columns from the item card. The link keeps its own item table, opened on
// first use and reused for later rows, so the search does not move the database's shared one.
void _TTableInItemUnitCodeLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (!fItems) {
    fItems = std::make_unique<_TTableINItems>(Database());
    fItems->Open();
  }
  TzvField* onHandSource = fItems->FieldByNameZv("InventOnHand");
  if (onHandSource != nullptr) onHandSource->SetActive(true);
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  InItemObject& item = fItems->Obj();
  TzvField* price = FieldByNameZv("UnitPrice");
  TzvField* priceWithTax = FieldByNameZv("UnitPriceWithTax");
  TzvField* onHand = FieldByNameZv("QuantityOnHand");
  TzvField* cost = FieldByNameZv("CostPrice");
  // Labels and decimals are set before the item is sought, so the columns are formatted even when
  // the item is missing and no values are filled in.
  if (onHandSource != nullptr) onHand->SetDisplayLabel(onHandSource->DisplayLabel());
  onHand->Decimals = item.DefaultSaleQuantity->Decimals;
  cost->SetDisplayLabel(item.CostPrice->DisplayLabel());
  cost->Decimals = item.CostPrice->Decimals;
  price->Decimals = item.UnitPrice1->Decimals;
  priceWithTax->Decimals = item.UnitPrice1WithTax->Decimals;
  if (!fItems->Findkey({Variant(Obj().ItemCode->AsString())})) return;
  const double quantity = Obj().UnitQuantity->AsFloat();
  const double ratio = Obj().UnitPriceRatio->AsFloat();
  // An item price of 100 with 12 pieces per box and a price ratio of 0.9 shows 100 * (0.9 * 12) =
  // 1080; a zero price ratio counts as 1, giving 1200.
  const double factor = IsZero(ratio) ? quantity : ratio * quantity;
  price->SetAsFloat(item.UnitPrice1->AsFloat() * factor);
  priceWithTax->SetAsFloat(item.UnitPrice1WithTax->AsFloat() * factor);
  cost->SetAsFloat(item.CostPrice->AsFloat() * factor);
  // Stock goes the other way from price: 30 pieces on hand are 30 / 12 = 2.5 boxes. The price
  // ratio plays no part, and a zero quantity leaves the column unset.
  if (!IsZeroEx(quantity, -8) && onHandSource != nullptr)
    onHand->SetAsFloat(onHandSource->AsFloat() / quantity);
}

// With both ratios at 1, a new link equals the base unit until it is given its own quantity.
void _TTableInItemUnitCodeLink::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().UnitQuantity->SetAsFloat(1);
  Obj().UnitPriceRatio->SetAsFloat(1);
}

void _TTableInItemUnitCodeLink::InternalPost() {
  // A link of no quantity or no price ratio would make every conversion of the unit meaningless.
  for (TzvField* f : {Obj().UnitQuantity, Obj().UnitPriceRatio})
    if (IsZeroEx(f->AsFloat(), -8)) f->SetAsFloat(1);
  // The inherited post comes last so that the corrected ratios are what gets written.
  TzvRecordTable::InternalPost();
}

}  // namespace zv

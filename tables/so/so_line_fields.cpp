// The sales line's calculated and looked-up fields, its input fields, memo, customer item codes,
// bar code, serial and variation answers and the copy into an inventory-journal line.
#include <cstring>

#include "engine/db_error.h"
#include "engine/field_support.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_reference.h"
#include "tables/gl/gl_currency.h"
#include "tables/ge/memo_services.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/bin_barcodes.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/extra_fees.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/item_queries.h"
#include "tables/in/purchase_queries.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tables/so/so_line_extended.h"
#include "tables/so/so_settings.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kUseArCustomerItemCodes = 24883;          // "USEARCUSTOMERITEMCODES"

constexpr int32_t kProducedAtSaleBom = 1;  // a bill made when the item is sold
// The HeadType of a stock journal head's fixed filler that keeps its lines' signs; any other value
// turns them.
constexpr int32_t kInJournalFillerPlainHead = 0;

// One row describes one field made by DoCreateCalcFields. The rows hold only names and types; the
// values are put in later, by CalcArithmeticFields and the look-up methods.
struct SOLineFieldsCalcOf {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Label;  // nullptr: the field takes its label elsewhere
  // With 0 the label is used as it stands; any other number goes to zvFormatString together with
  // the label.
  int32_t TextNumber;
  // Passed on to AddLookupField. It is 0 except for the two rows that hold a coded type,
  // HeadTypeOfSalesOrder and ItemClass.
  int ComboKey;
};
// The rest of the code finds these fields by the name string, and SetUpCalcFields uses many of the
// results without a null test. A row that is renamed or removed must therefore be changed in
// kLookedUpFields and in the methods below too.
constexpr SOLineFieldsCalcOf kCalcFields[] = {
    {"MemoText", ftString, 2001, "Texti með línu", 3031296, 0},
    {"InputQuantity", ftFloat, 8, nullptr, 0, 0},
    {"InputQuantityDelivered", ftFloat, 8, nullptr, 0, 0},
    {"InputUnitPrice", ftFloat, 8, nullptr, 0, 0},
    {"DisplayAmount", ftFloat, 8, nullptr, 0, 0},
    {"CustItemCode", ftString, 21, "Vörunr. skuldunautar", 3031335, 0},
    {"EDIOrderNumber", ftString, 21, "EDI pöntun", 119677, 0},
    {"UNDOrderNumber", ftInteger, 4, "UND númer", 3041449, 0},
    {"TheriakDoctor", ftString, 6, "Læknir", 3049086, 0},
    {"LineTextPageId", ftInteger, 4, nullptr, 0, 0},
    {"CalcNetCurAmountWithTax", ftFloat, 8, "Samtals erl. m/VSK", 3031404, 0},
    {"CalcBruttoCurAmount", ftFloat, 8, "Brúttó erl.", 3031405, 0},
    {"CalcBruttoCurAmountWithTax", ftFloat, 8, "Brúttó erl m/VSK", 3031406, 0},
    {"BarcodeNewest", ftString, 21, "Strikamerki nýjasta", 3041245, 0},
    {"HeadReference", ftString, 12, "Tilvísun úr haus", 3025272, 0},
    {"CustomerAddress1", ftString, 30, "Heimili skuldunautar", 3042531, 0},
    {"CustomerGroup", ftString, 7, "Skuldunautaflokkur", 3048031, 0},
    {"HeadTypeOfSalesOrder", ftInteger, 4, "Tegund sölu", 3037463, 35},
    {"HeadZipCode", ftString, 11, "Póstnúmer", 3037464, 0},
    {"HeadCountryCode", ftString, 3, "Land", 3047790, 0},
    {"SumPrice", ftFloat, 8, "Samtals einingarverð", 3023026, 0},
    {"HeadInvoiceNumber", ftInteger, 4, "Númer", 3025273, 0},
    {"ColumCMPercent", ftFloat, 8, "Hlutfall CM", 3025401, 0},
    {"InventOnHand", ftFloat, 8, "Á lager", 3026534, 0},
    {"Goodsmarking", ftString, 31, "Vörumerking", 3030527, 0},
    {"CostAmount", ftFloat, 8, "Kostnaðarupphæð", 3031175, 0},
    {"CostPerPackage", ftFloat, 8, "Kostnaður á einingu", 3031176, 0},
    {"INUnitPriceWithDiscount", ftFloat, 8, "Einingarverð með afslætti", 3031407, 0},
    {"PriceUnit", ftString, 7, "PriceUnit", 0, 0},
    {"CostPerPriceUnit", ftFloat, 8, "Costprice per PriceUnit", 0, 0},
    {"INWHLocationCode", ftString, 41, "Staðsetning skuldunauts", 3033655, 0},
    {"Location", ftString, 41, "Staðsetning", 3033943, 0},
    {"AliasItemCode", ftString, 21, "Leitarnúmer", 3036525, 0},
    {"SubstituteItemCode", ftString, 21, "Varanúmer", 3044103, 0},
    {"ItemClass", ftInteger, 4, "Tegund vöru", 3046169, 31},
    {"CustomerTag", ftString, 21, "Merking", 3037221, 0},
    {"CalcAlcoholUnitPrice", ftFloat, 8, "Áfengisgjald ein.", 3044566, 0},
    {"CalcAlcoholTotalAmount", ftFloat, 8, "Áfengisgjald samt.", 3044567, 0},
};

// Fields read from other tables: each costs look-ups for every record read, so they start
// inactive and a table object that shows one switches it on.
constexpr const char* kLookedUpFields[] = {
    "MemoText",      "CustItemCode",     "EDIOrderNumber", "UNDOrderNumber",  "TheriakDoctor",
    "BarcodeNewest", "HeadReference",    "CustomerAddress1", "CustomerGroup", "HeadTypeOfSalesOrder",
    "HeadZipCode",   "HeadCountryCode",  "HeadInvoiceNumber", "InventOnHand", "Goodsmarking",
    "CostPerPriceUnit", "INWHLocationCode", "Location",   "AliasItemCode",   "SubstituteItemCode",
    "ItemClass",     "CustomerTag",      "CalcAlcoholUnitPrice", "CalcAlcoholTotalAmount",
};

// Gives nullptr both for a missing field and for an inactive one, so callers can skip the work for
// a value nobody asked for with a single test.
TzvField* ActiveField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->Active() ? f : nullptr;
}

// Same contract as ActiveField, but asks for visibility instead. DoOnLookupfields uses it to
// decide whether the extended row is worth reading.
TzvField* VisibleField(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f != nullptr && f->VisibleSystemState() ? f : nullptr;
}

}  // namespace

// The base class makes its own fields first, then the rows of kCalcFields are added in table
// order. SetUpCalcFields relies on all of them being there.
void _TTableSoLine::DoCreateCalcFields() {
  _BaseLineTable::DoCreateCalcFields();
  for (const SOLineFieldsCalcOf& c : kCalcFields) {
    // Three cases: MemoText has a label and a number, so zvFormatString supplies the text;
    // PriceUnit has number 0, so its literal label is used; InputQuantity has no label and gets an
    // empty one, which SetInputAndDisplayFields later replaces with the label of the stored field.
    const std::string label =
        c.Label == nullptr ? std::string() : c.TextNumber != 0 ? zvFormatString(c.Label, {}, c.TextNumber) : c.Label;
    AddLookupField(c.Name, label, c.Type, c.Size, nullptr, false, c.ComboKey, 0);
  }
}

// Adapts the fields to the company's settings and the user's rights: what starts inactive, what is
// hidden, how many decimals show and which stored fields the input fields stand for. The fields
// must already exist. The alcohol fee setting is kept in fAlcoholFee because CalcArithmeticFields
// needs it for the records it works out, without asking the settings again.
void _TTableSoLine::SetUpCalcFields() {
  SOLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool unitCodes = db.GetGeCtrlNumber(setting::kInItemUnitCodes) != 0;
  const bool noCostRights = UserNoCostPriceInfoRights(db);
  fAlcoholFee = db.GetGeCtrlNumber(setting::kInItemAlcoholFee) != 0;
  for (const char* name : kLookedUpFields) FieldByNameZv(name)->SetActive(false);
  // A change in one of these counts as a change of the record although the value is stored
  // elsewhere or looked up. That is why the code that fills them on reading ends with
  // SetModified(false): otherwise just reading a line could leave them marked as changed.
  for (const char* name : {"MemoText", "CustItemCode", "EDIOrderNumber", "TheriakDoctor", "Location"})
    FieldByNameZv(name)->RecordModifiedOnChange = true;
  TzvField* custItemCode = FieldByNameZv("CustItemCode");
  custItemCode->Viewid = IDTABLEARINITEMCODES;
  // The item codes offered are tied to the customer on the line, since a customer's code means
  // something only together with that customer.
  custItemCode->LinkToField = o.Customer;
  custItemCode->LinkToFieldRangeIndex = 1;
  FieldByNameZv("BarcodeNewest")->Viewid = IDTABLEINBARCODES;
  TzvField* costPerPackage = FieldByNameZv("CostPerPackage");
  TzvField* costPerPriceUnit = FieldByNameZv("CostPerPriceUnit");
  SetCostPriceDecimals(db, costPerPackage, false);
  SetCostPriceDecimals(db, costPerPriceUnit, false);
  // A cost per package is a ratio, so a total over several lines has to average it; adding it up
  // would give a figure without meaning.
  costPerPackage->FieldOptions = foSumKindAVG;
  SetAmountDecimals(db, FieldByNameZv("INUnitPriceWithDiscount"), false);

  // Hidden whatever the settings say. CalcArithmeticFields still fills them while they are active,
  // so code can read them.
  for (const char* name : {"LineTextPageId", "CalcNetCurAmountWithTax", "CalcBruttoCurAmount",
                           "CalcBruttoCurAmountWithTax"})
    HideField(FieldByNameZv(name));
  if (db.GetGeCtrlNumber(setting::kArCustInWhLocations) == 0) HideField(FieldByNameZv("INWHLocationCode"));
  if (db.GetGeCtrlNumber(kUseArCustomerItemCodes) == 0)
    for (const char* name : {"CustItemCode", "EDIOrderNumber", "UNDOrderNumber"}) HideField(FieldByNameZv(name));
  if (noCostRights) {
    for (TzvField* f : {o.CostPrice, costPerPackage, FieldByNameZv("CostAmount")}) HideField(f);
  }
  if (!fAlcoholFee)
    for (const char* name : {"CalcAlcoholUnitPrice", "CalcAlcoholTotalAmount"}) HideField(FieldByNameZv(name));
  // Without item unit codes there are no packages to count or price by, so the unit code columns
  // and the figures derived from them go together.
  if (!unitCodes) {
    for (TzvField* f : {o.INItemUnitCode, o.INItemUNCUnitPrice, o.INItemUNCUnitPriceTax, o.INItemUNCQuantityDel,
                        o.IsINItemUNCCalc, costPerPackage, FieldByNameZv("INUnitPriceWithDiscount"),
                        costPerPriceUnit})
      HideField(f);
  }

  // The pointers are kept because SetInputAndDisplayFields and DoOnLookupfields use them
  // repeatedly. They must be set before the call below, which skips a pair whose input field is
  // null.
  fInputQuantity = FieldByNameZv("InputQuantity");
  fInputQuantityDelivered = FieldByNameZv("InputQuantityDelivered");
  fInputUnitPrice = FieldByNameZv("InputUnitPrice");
  fDisplayAmount = FieldByNameZv("DisplayAmount");
  // Cleared first because SetInputAndDisplayFields takes the handler off whatever the old links
  // point to, and links from an earlier set-up must not be followed.
  fQuantityLink = fQuantityDeliveredLink = fUnitPriceLink = fAmountLink = nullptr;
  // With unit codes the user enters packages, otherwise plain quantity; the delivered quantity
  // follows the same choice. Price and amount are linked the same way in both cases.
  SetInputAndDisplayFields(unitCodes ? o.NumberOfPackages : o.Quantity, o.UnitPrice, o.NetAmount,
                           unitCodes ? o.INItemUNCQuantityDel : o.QuantityDelivered);
}

// Decides which stored field each input field mirrors. It can be called again to switch to other
// fields: the old link is undone before the new one is made, and nullptr for a stored field leaves
// its input field unlinked. A stored field should be given for one pair only, as its OnChange
// holds a single handler and the last pair would win.
void _TTableSoLine::SetInputAndDisplayFields(TzvField* quantityField, TzvField* unitPriceField,
                                             TzvField* amountDisplayField, TzvField* quantityDeliveredField) {
  struct Pair {
    TzvField* Input;
    // A reference to the member, so that setting Link in the loop below changes fQuantityLink and
    // its siblings and not a local copy.
    TzvField*& Link;
    TzvField* Stored;
    const char* SelfLinkError;
  };
  Pair pairs[] = {
      {fInputQuantity, fQuantityLink, quantityField, "SoLine:fInputQuantity = QuantityField"},
      {fInputQuantityDelivered, fQuantityDeliveredLink, quantityDeliveredField,
       "SoLine:fInputQuantityDelivered = QuantityDeliveredField"},
      {fInputUnitPrice, fUnitPriceLink, unitPriceField, "SoLIne:fInputUnitPrice = UnitPriceField"},
      {fDisplayAmount, fAmountLink, amountDisplayField, "SoLine:fDisplayAmount = AmountDisplayField"},
  };
  for (Pair& p : pairs) {
    if (p.Input == nullptr) continue;
    // Without this the field linked before would go on writing its values into the input field
    // after the switch.
    if (p.Link != nullptr) p.Link->OnChange = nullptr;
    p.Link = nullptr;
    // A field linked to itself would be its own source. The check comes after the old link is
    // dropped, so when it throws this pair is unlinked, while pairs earlier in the list already
    // have their new links.
    if (p.Stored == p.Input) throw Exception(p.SelfLinkError);
    if (p.Stored == nullptr) continue;
    p.Link = p.Stored;
    // The input field has no label or decimals of its own worth showing; it takes on those of the
    // field it stands for, and does so again at each new link.
    p.Input->SetDisplayLabel(p.Stored->DisplayLabel());
    p.Input->Decimals = p.Stored->Decimals;
    // The handler outlives this loop and the local pairs array, so it captures the plain pointer
    // by value and not the reference p.
    TzvField* input = p.Input;
    // Every new value of the stored field shows in its input field, without the input field's own
    // reaction (which would write it back).
    p.Stored->OnChange = [this, input](TField& changed) {
      // Outside editing and inserting the input fields are filled by DoOnLookupfields when a
      // record is read, so the handler leaves them alone.
      if (State() != dsEdit && State() != dsInsert) return;
      AssignValueNoChangeEvent(input, static_cast<TzvField&>(changed).AsVariant());
    };
  }
}

// Fills the fields that follow from the line's own values, in any table state and without firing
// their change events. For example, a discount of 15 percent on a unit code price of 200 gives
// INUnitPriceWithDiscount (100 - 15) / 100 * 200 = 170.
void _TTableSoLine::CalcArithmeticFields() {
  SOLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Skips fields that are missing or inactive. The value passed in is worked out before that test,
  // so the two calculations below that need look-ups ask ActiveField themselves first.
  auto set = [this](const char* name, const Variant& value) {
    if (TzvField* f = ActiveField(*this, name)) AssignValueNoChangeEvent(f, value);
  };
  set("PriceUnit", o.INItemPriceUnitCode->AsVariant());
  set("LineTextPageId", Variant(kLineMemoPage));
  // Shared by two fields: a cost price of 250 and a quantity of 12 give a CostAmount of 3000, and
  // with 3 packages a CostPerPackage of 1000. The division is left out for zero packages.
  const double costAmount = o.CostPrice->AsFloat() * o.Quantity->AsFloat();
  set("CostAmount", Variant(costAmount));
  // Without packages the cost per package keeps what it had.
  if (!o.NumberOfPackages->IsZero()) set("CostPerPackage", Variant(costAmount / o.NumberOfPackages->AsFloat()));
  set("INUnitPriceWithDiscount",
      Variant((100 - o.DiscountPercent->AsFloat()) / 100 * o.INItemUNCUnitPrice->AsFloat()));
  set("SumPrice", Variant(o.UnitPrice->AsFloat() * o.Quantity->AsFloat()));
  // Converts the cost from the line's unit to the unit the item is priced by, using a price ratio
  // and a quantity factor: a cost of 100 with ratio 0.5 and factor 4 becomes 200. Without a price
  // unit code the cost price goes in unchanged.
  if (ActiveField(*this, "CostPerPriceUnit")) {
    const std::string priceUnit = o.INItemPriceUnitCode->AsString();
    double cost = o.CostPrice->AsFloat();
    if (!priceUnit.empty()) {
      const std::string item = o.ItemCode->AsString();
      cost *= GetInItemUnitCodeUnitPriceRatio(db, item, priceUnit) *
              GetInItemUnitCodeQuantity(db, item, o.INItemUnitCode->AsString(), priceUnit, 1);
    }
    set("CostPerPriceUnit", Variant(cost));
  }
  set("CalcNetCurAmountWithTax", Variant(o.NetCurAmount->AsFloat() + o.CurTaxAmount->AsFloat()));
  set("CalcBruttoCurAmountWithTax", Variant(o.UnitPriceForeignWithTax->AsFloat() * o.Quantity->AsFloat()));
  set("CalcBruttoCurAmount", Variant(o.UnitPriceForeign->AsFloat() * o.Quantity->AsFloat()));
  // The fee needs the item record and a fee look-up, so it is fetched only when the company uses
  // it and one of the two fields is active. Only the total is rounded, after the multiplication,
  // so it can differ from the shown unit fee times the quantity.
  if (fAlcoholFee && (ActiveField(*this, "CalcAlcoholUnitPrice") || ActiveField(*this, "CalcAlcoholTotalAmount"))) {
    const double fee = InExtraFeeAmount(db, o.ItemCode->AsString(), GetInitemsobj().ImportCode->AsString(), 0);
    set("CalcAlcoholUnitPrice", Variant(fee));
    set("CalcAlcoholTotalAmount", Variant(RoundNumber(fee * o.Quantity->AsFloat(), 0)));
  }
}

// Fills the calculated fields for the current record. The order is base class, own arithmetic,
// extended row, input fields and memo, and last the head, customer and item look-ups, which the
// flags fNoLookup and fNoCalc can switch off.
void _TTableSoLine::DoOnLookupfields() {
  _BaseLineTable::DoOnLookupfields();
  // The base class can call this before the field object is there, and everything below reads
  // through it.
  if (!fObj) return;
  CalcArithmeticFields();
  // The order matters twice: the loop below tests the first three by index, and the array named
  // from lists the extended table's fields in the same order.
  const char* const extended[] = {"CustItemCode", "EDIOrderNumber", "UNDOrderNumber", "TheriakDoctor"};
  // TheriakDoctor needs only to be active, while the other three must be visible before they cause
  // a read. One that qualifies is enough to fetch the whole row.
  bool readExtended = ActiveField(*this, "TheriakDoctor") != nullptr;
  for (int i = 0; i < 3 && !readExtended; ++i) readExtended = VisibleField(*this, extended[i]) != nullptr;
  if (readExtended && fExtendedTable && fExtendedTable->Active()) {
    // The state object limits the change of index to this block, since the extended table is
    // shared with other code of the line.
    TzvTableState state(*fExtendedTable);
    state.Index(_TTableSoLineExtended::kByLine);
    // The extended row belongs to a line through head id and fixed sequence number, not through
    // the LineIdentifier that the memo uses.
    if (fExtendedTable->Findkey({Variant(ExtendedRowHeadId()), Variant(static_cast<int32_t>(LineFixedSeqNumber()))})) {
      SOExtendedLineObject& x = fExtendedTable->Obj();
      TzvField* const from[] = {x.CustItemCode, x.EDIOrderNumber, x.UNDOrderNumber, x.TheriakDoctor};
      for (int i = 0; i < 4; ++i) AssignValueNoChangeEvent(FieldByNameZv(extended[i]), from[i]->AsVariant());
    }
    // Done whether or not a row was found: values that come from reading must not look like the
    // user's changes.
    for (const char* name : extended) FieldByNameZv(name)->SetModified(false);
  }
  // The stored fields' OnChange handlers act only while editing or inserting, so for a record that
  // is merely read the input fields get their values here.
  const std::pair<TzvField*, TzvField*> inputs[] = {{fInputQuantity, fQuantityLink},
                                                    {fInputQuantityDelivered, fQuantityDeliveredLink},
                                                    {fInputUnitPrice, fUnitPriceLink},
                                                    {fDisplayAmount, fAmountLink}};
  for (const auto& [input, link] : inputs)
    if (input != nullptr && link != nullptr) AssignValueNoChangeEvent(input, link->AsVariant());
  if (ActiveField(*this, "MemoText")) RefreshMemoText();
  // The memo above is loaded in spite of these flags; they stop only the look-ups in the head,
  // customer, item and stock data.
  if (fNoLookup || fNoCalc) return;
  LookupHeadAndCustomerFields();
  LookupItemDependentFields();
}

// Prefers what the linked sales head says and turns to the customer record only for what is still
// open afterwards. The two pointers double as the list of what is left to fill.
void _TTableSoLine::LookupHeadAndCustomerFields() {
  TzvField* customerAddress = ActiveField(*this, "CustomerAddress1");
  TzvField* customerGroup = ActiveField(*this, "CustomerGroup");
  // The head is read only when one is linked: a lookup never makes a head of its own, which would
  // range this table on it while its records are being read.
  auto* head = dynamic_cast<_TTableSoHead*>(MasterTable());
  if (head != nullptr && head->Active()) {
    SOHeadObject& h = head->Obj();
    const std::pair<const char*, TzvField*> fromHead[] = {
        {"HeadReference", h.Reference},     {"HeadTypeOfSalesOrder", h.TypeOfSalesOrder},
        {"HeadZipCode", h.CZipCode},        {"HeadCountryCode", h.CCountryCode},
        {"HeadInvoiceNumber", h.InvoiceNumber}, {"Goodsmarking", h.Goodsmarking},
    };
    for (const auto& [name, from] : fromHead)
      if (TzvField* f = ActiveField(*this, name)) AssignValueNoChangeEvent(f, from->AsVariant());
    // An address on the head goes before anything from the customer record. Clearing the pointer
    // keeps the code below from writing over it and may save the customer look-up altogether.
    if (customerAddress && !h.CAddress1->AsString().empty()) {
      AssignValueNoChangeEvent(customerAddress, h.CAddress1->AsVariant());
      customerAddress = nullptr;
    }
  }
  if (customerAddress == nullptr && customerGroup == nullptr) return;
  ARCustomerObject& c = GetCustomerObj();
  if (customerAddress) AssignValueNoChangeEvent(customerAddress, c.Name->AsVariant());
  if (customerGroup) AssignValueNoChangeEvent(customerGroup, c.Group->AsVariant());
}

// Makes the two bill tables ready, both read only. Methods that use fBomHeadTable or fBomLineTable
// call this first, so the tables are opened only when a bill is really asked for.
void _TTableSoLine::OpenBomTables() {
  OpenCompanion(fBomHeadTable, [&] {
    auto heads = std::make_unique<_TTableInBOMHead>(Database());
    heads->SetOpenMode(omREADONLY);
    return heads;
  });
  OpenCompanion(fBomLineTable, [&] {
    auto lines = std::make_unique<_TTableInBOMLine>(Database());
    lines->SetOpenMode(omREADONLY);
    lines->IsStandalone = true;
    return lines;
  });
}

// True for a bill of any type, unlike BomComponentsOnHand, which goes into the components only for
// a bill made at sale.
bool _TTableSoLine::ItemHasBom(const std::string& itemCode) {
  OpenBomTables();
  TzvTableState headState(*fBomHeadTable);
  headState.Index(_TTableInBOMHead::kByItemCode);
  return fBomHeadTable->Findkey({Variant(itemCode)});
}

// Adds up the stock of the bill's components in one warehouse: components with 5 and 8 on hand
// give 13. The quantities per component in the bill are not looked at, and a component with a bill
// of its own counts with its own stock. An item without a bill, or with a bill of another type,
// gives its own stock, and a bill without lines gives 0.
double _TTableSoLine::BomComponentsOnHand(const std::string& itemCode, const std::string& warehouse) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  OpenBomTables();
  TzvTableState headState(*fBomHeadTable);
  headState.Index(_TTableInBOMHead::kByItemCode);
  if (!fBomHeadTable->Findkey({Variant(itemCode)}) ||
      fBomHeadTable->Obj().BOMType->AsInteger() != kProducedAtSaleBom)
    return InVentOnHandTotal(db, itemCode, warehouse);
  const Variant bom = fBomHeadTable->Obj().RecordId->AsVariant();
  TzvTableState lineState(*fBomLineTable);
  // The index goes on to the sequence number, but the range gives only the head id at both ends,
  // so it takes in all lines of this bill.
  lineState.Index(_TTableInBOMLine::kByHeadIdSequenceNumber).Range({bom}, {bom});
  double sum = 0;
  for (fBomLineTable->First(); !fBomLineTable->Eof(); fBomLineTable->Next())
    sum += InVentOnHandTotal(db, fBomLineTable->Obj().ItemCode->AsString(), warehouse);
  return sum;
}

// Each look-up stands behind its own ActiveField test, so a record costs only the queries for
// fields that are switched on.
void _TTableSoLine::LookupItemDependentFields() {
  SOLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string itemCode = o.ItemCode->AsString();
  const std::string warehouse = o.Warehouse->AsString();
  if (TzvField* f = ActiveField(*this, "InventOnHand")) {
    // The cheap tests come first: the bill type is queried only when the option is on and the item
    // is classed as a bill item. Other items show their own stock.
    const bool fromBom = fShowInventOnHandFromBom && GetInitemsobj().ItemClass->AsInteger() == _cbBOMItem &&
                         InBomType(db, itemCode) == kProducedAtSaleBom;
    AssignValueNoChangeEvent(f, Variant(fromBom ? BomComponentsOnHand(itemCode, warehouse)
                                                : InVentOnHandTotal(db, itemCode, warehouse)));
  }
  if (TzvField* f = ActiveField(*this, "Location")) {
    AssignValueNoChangeEvent(f, Variant(ItemLocation(db, itemCode, warehouse)));
    f->SetModified(false);
  }
  TzvField* alias = ActiveField(*this, "AliasItemCode");
  TzvField* substitute = ActiveField(*this, "SubstituteItemCode");
  TzvField* itemClass = ActiveField(*this, "ItemClass");
  // The three fields share one fetch of the item record, which is skipped when none of them is
  // active.
  if (alias || substitute || itemClass) {
    InItemObject& item = GetInitemsobj();
    if (alias) AssignValueNoChangeEvent(alias, item.AliasItemCode->AsVariant());
    if (substitute) AssignValueNoChangeEvent(substitute, item.SubstituteItemCode->AsVariant());
    if (itemClass) AssignValueNoChangeEvent(itemClass, item.ItemClass->AsVariant());
  }
  if (TzvField* f = ActiveField(*this, "CustomerTag")) AssignValueNoChangeEvent(f, GetCustomerObj().Tag->AsVariant());
  if (TzvField* f = ActiveField(*this, "BarcodeNewest")) AssignValueNoChangeEvent(f, Variant(NewestBarcode(db, itemCode)));
  if (TzvField* f = ActiveField(*this, "INWHLocationCode")) {
    // The location is searched by the line's bar code, customer and item receiver, not by the item
    // code; the head's and the line's descriptions are then joined into one text.
    std::string headDesc, lineDesc;
    GetInCustomerWarehouseLocationDesc(db, o.BarCode->AsString(), o.Customer->AsString(), o.ItemReceiver->AsString(),
                                       headDesc, lineDesc);
    AssignValueNoChangeEvent(f, Variant(headDesc + " " + lineDesc));
  }
}

// Reads the line's memo by table, head id, line identifier and page. It is called for each record
// read while MemoText is active, and can be called alone to load the text again.
void _TTableSoLine::RefreshMemoText() {
  SOLineObject& o = Obj();
  TzvField* memo = FieldByNameZv("MemoText");
  if (memo == nullptr) return;
  const int32_t identifier = o.LineIdentifier->AsInteger();
  // With identifier 0, lines under the same head would all ask for the same memo, so it is an
  // error here. Posted tables are let through with 0.
  if (identifier == 0 && !IsPostedTable)
    DbError("%s", {"RefreshMemoText - LineIdentifier er 0"}, dberr::FieldValueInvalid, o.LineIdentifier);
  AssignValueNoChangeEvent(
      memo, Variant(GetGeMemo(GetDefaultDatabase(*this), TableID(), o.HeadId->AsInteger(), identifier, kLineMemoPage)));
  // MemoText marks the record as changed when it is changed, so the mark is taken off after
  // loading.
  memo->SetModified(false);
}

// Hands out the bar code record held by the item table's companion. Nothing is opened here: the
// item table and its active companion must be in place, or it throws. The reference stays tied to
// that companion, so its contents follow the companion's current record.
InBarCodeObject& _TTableSoLine::GetBarcodeObj() {
  _TTableInBarCode* barcodes = fItemTable ? fItemTable->BarcodeCompanion() : nullptr;
  if (barcodes == nullptr || !barcodes->Active()) throw Exception("Error _TTableSoLine.GetBarcodeObj");
  return barcodes->Obj();
}

// Tells whether the customer has a row for the line's own item code, for the customer's item code,
// or for the two together. The search leaves fItemCodesTable on the index and row it used, so a
// caller that goes on reading there must set its own index.
bool _TTableSoLine::ARINItemCodesExists(ItemCodeTypes codeType) {
  SOLineObject& o = Obj();
  _TTableARINItemCodes& codes = OpenCompanion(fItemCodesTable, [&] {
    auto t = std::make_unique<_TTableARINItemCodes>(Database());
    t->SetOpenMode(omREADONLY);
    return t;
  });
  const std::string customer = o.Customer->AsString();
  const std::string custItemCode = FieldByNameZv("CustItemCode")->AsString();
  const std::string itemCode = o.ItemCode->AsString();
  ARINItemCodeObject& c = codes.Obj();
  // FindNearest can stop at the next row when there is no match, perhaps one of another customer,
  // so every part of the key is compared again after the search.
  auto same = [](TzvField* field, const std::string& value) { return StringMin(field->AsString(), value) == 0; };
  switch (codeType) {
    case ictCustomerItemCode:
      if (custItemCode.empty()) return false;
      codes.SetIndexNumber(_TTableARINItemCodes::kByCustomerCustItemCode);
      codes.FindNearest({Variant(customer), Variant(custItemCode)}, true);
      return !codes.Eof() && same(c.Customer, customer) && same(c.CustItemCode, custItemCode);
    case ictItemCode:
      if (itemCode.empty()) return false;
      codes.SetIndexNumber(_TTableARINItemCodes::kByCustomerItemCode);
      codes.FindNearest({Variant(customer), Variant(itemCode)}, true);
      return !codes.Eof() && same(c.Customer, customer) && same(c.ItemCode, itemCode);
    // Unlike the two cases above there is no early exit for an empty code; an empty value is
    // searched for as part of the key.
    case ictBoth:
      codes.SetIndexNumber(_TTableARINItemCodes::kByCustomerCustItemCode);
      codes.FindNearest({Variant(customer), Variant(custItemCode), Variant(itemCode)}, true);
      return !codes.Eof() && same(c.Customer, customer) && same(c.CustItemCode, custItemCode) &&
             same(c.ItemCode, itemCode);
  }
  return false;
}

// Answers from the item record when the item table is open and leaves it to the base class
// otherwise; the question alone does not open the table.
bool _TTableSoLine::ItemSerialLinked() {
  if (!fItemTable || !fItemTable->Active()) return _BaseLineTable::ItemSerialLinked();
  return GetInitemsobj().UseSerialNumbers->AsBoolean();
}

// Same rule as ItemSerialLinked: the item record decides if its table is open. An item has
// variations when its Variation code is not empty.
bool _TTableSoLine::ItemVariationLinked() {
  if (!fItemTable || !fItemTable->Active()) return _BaseLineTable::ItemVariationLinked();
  return !GetInitemsobj().Variation->AsString().empty();
}

bool _TTableSoLine::CheckQuantityOnSerials() {
  // Only the low byte of SalesType holds the kind of sale here, so a value such as 0x0102 is
  // compared as 0x02. For types not listed the answer is false even if the item uses serial
  // numbers.
  switch (Obj().SalesType->AsInteger() & 0xFF) {
    case _cbSOSalesOrder:
    case _cbSOProject:
    case _cbSOzvPosInvoice:
    case _cbSOUndispatchedSalesOrder:
      return GetInitemsobj().UseSerialNumbers->AsBoolean();
    default:
      return false;
  }
}

// Makes this line a copy of another under a given head. The copied values come first and the
// head's fixed fields after them, so that where both set a field the head wins. Serial numbers and
// variations are not among the plain fields and come along only when the source table is given.
void _TTableSoLine::AssignObjValues(SOLineObject& fromObj, SOHeadObject& currentHeadObj, _TTableSoLine* source) {
  // The identifier is part of the key of the line's memo, so this line keeps its own; with the
  // copied one it would point to the source line's.
  const Variant identifier = Obj().LineIdentifier->AsVariant();
  AssignValues(fromObj, -1);
  Obj().LineIdentifier->SetAsVariant(identifier);
  AddFixedFieldsFromHead(currentHeadObj);
  if (source == nullptr) return;
  SetSerialNumbers(source->SerialNumbers());
  // An order's variations are what was ordered; a line of another type made from it takes them
  // only when the company enters no delivered quantities on orders.
  const bool orderIntoOtherType = fromObj.SalesType->AsInteger() == _cbSOBackOrder &&
                                  Obj().SalesType->AsInteger() != _cbSOBackOrder;
  if (orderIntoOtherType && GetDefaultDatabase(*this).GetGeCtrlNumber(kSoBackorderDontEnterDelQuantity) == 0) return;
  // The source may have no variations, in which case this line's are left as they are.
  if (std::unique_ptr<TVariationCollection> variations = source->GetVariation()) SetVariation(*variations);
}

// Fills the journal's current line from this sales line; saving it is left to the caller. What
// happened in the sale, such as text, quantity, cost price and dimensions, comes from the line,
// while purchase price, sales prices, profit ratios, weight and volume come from the item record
// as it is now.
void _TTableSoLine::AssignTo(_TTableInJournalLine& journal, InJournalHeadObject& journalHead) {
  SOLineObject& o = Obj();
  InJournalLineObject& j = journal.Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& item = GetInitemsobj();
  const int32_t kind = journalHead.InventoryCode->AsInteger();
  std::vector<uint8_t> bytes = journalHead.FixedFiller->ReadBytes();
  // Starts as zeros, so a filler too short to hold the whole record leaves HeadType 0, which is
  // the plain head that keeps the signs. The bytes are copied and not cast, which avoids any
  // demand on their alignment.
  TzvHeadFixedFillerRec filler{};
  if (bytes.size() >= sizeof filler) std::memcpy(&filler, bytes.data(), sizeof filler);
  // For a head that turns signs, a sale of 5 goes into the journal as -5.
  const double sign = filler.HeadType != kInJournalFillerPlainHead ? -1 : 1;

  // The journal's own field reactions would price the line anew: the values go in as they are.
  auto put = [&journal](TzvField* field, const Variant& value) { journal.AssignValueNoChangeEvent(field, value); };
  put(j.RecordCreator, o.RecordCreator->AsVariant());
  put(j.RecordCreated, o.RecordCreated->AsVariant());
  put(j.RecordModifier, o.RecordModifier->AsVariant());
  put(j.RecordModified, o.RecordModified->AsVariant());
  put(j.JournalDate, o.InvoiceDate->AsVariant());
  put(j.ItemCode, Variant(o.ItemCode->AsString()));
  put(j.Text, Variant(o.ItemDescription->AsString()));
  put(j.Warehouse, Variant(o.Warehouse->AsString()));
  if (kind == kInJournalTransfer) put(j.ToWarehouse, Variant(o.Warehouse->AsString()));
  // Finding the last vendor takes a query of the purchases, so it is done only for the kind of
  // journal that gets the value.
  if (kind == kInJournalInventory) put(j.Vendor, Variant(GetLastVendorPurchasedBy(db, o.ItemCode->AsString())));
  put(j.Dim1, Variant(o.Dim1->AsString()));
  put(j.Dim2, Variant(o.Dim2->AsString()));
  put(j.Dim3, Variant(o.Dim3->AsString()));
  put(j.Qantity, Variant(o.Quantity->AsFloat() * sign));
  put(j.PurchasePrice, Variant(item.PurchasePrice->AsFloat()));
  put(j.CostPrice, Variant(o.CostPrice->AsFloat()));
  put(j.CurrencyCode, Variant(o.CurrencyCode->AsString()));
  put(j.Price1, Variant(item.UnitPrice1->AsFloat()));
  put(j.Price2, Variant(item.UnitPrice2->AsFloat()));
  put(j.Price3, Variant(item.UnitPrice3->AsFloat()));
  put(j.ProfitRatio1, Variant(item.ProfitRatio1->AsFloat()));
  put(j.ProfitRatio2, Variant(item.ProfitRatio2->AsFloat()));
  put(j.ProfitRatio3, Variant(item.ProfitRatio3->AsFloat()));
  put(j.Reference, Variant(o.Reference->AsString()));
  put(j.NetWeight, Variant(item.NetWeight->AsFloat()));
  put(j.UnitVolume, Variant(item.UnitVolume->AsFloat()));
  // Serial numbers and variations follow only into an inventory journal; for other kinds the line
  // is finished here.
  if (kind != kInJournalInventory) return;
  journal.SetSerialNumbers(SerialNumbers());
  std::unique_ptr<TVariationCollection> variations = GetVariation();
  if (!variations) return;
  // Must follow the same condition as the sign of the quantity: a line of 5 split into 3 and 2
  // goes in as -5, so its variations have to become -3 and -2 to add up to it.
  if (filler.HeadType != kInJournalFillerPlainHead) variations->ChangeVariationItemsSign();
  journal.SetVariationsActive(true);
  journal.SetVariation(*variations);
}

}  // namespace zv

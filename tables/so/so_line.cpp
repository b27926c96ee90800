/*
 * Defines five table layouts over one shared line record, then sets up the open lines' table and
 * keeps its lines in step with their head. DoCreateFields builds the record object and lets
 * company settings decide which fields show. InternalOpen then opens the item, customer, warehouse
 * and extended companions, which the item and customer lookups need, and hides more fields by the
 * head's sales type. Head values reach a line through RefreshLineFields, which calls
 * AddFixedFieldsFromHead, where the line is priced at most once, and then fills in the dimensions.
 * Group data is read from the database's shared groups table right after GeGroupsExists has
 * positioned it.
 */
#include "tables/so/so_line.h"

#include <cstring>

#include "engine/field_support.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_reference.h"
#include "tables/base/field_views.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/in/bom_fabricate.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line_extended.h"
#include "tables/so/so_settings.h"
#include "tables/so/so_totals.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Company settings read at field set-up; each defaults to 0 unless noted.
constexpr int32_t kSoBackorderMoveDelLineSetup = 24579;     // "SO-BACKORDER-MOVE-DELLINESETUP"
constexpr int32_t kSoRoAllowDailyRateOnRoLines = 24671;     // "SO-RO-ALLOWDAILYRATEONROLINES"
constexpr int32_t kSoDontForceViewOnExitField = 24971;      // "SO-DONTFORCEVIEWONEXITFIELD"
constexpr int32_t kSoItemTablesWritable = 17467;            // item companions opened for writing at 1

// The batch list's sub views: the batch numbers, and their expiry dates.
constexpr int32_t kBatchListNumbers = 0;
constexpr int32_t kBatchListExpiryDates = 1;

// Types that have no delivery: invoices, quotes, confirmed orders and prescriptions.
constexpr int32_t kTypesWithoutDelivery[] = {_cbSOSalesOrder, _cbSOQuotation, _cbSOUndispatchedSalesOrder,
                                             _cbSOPrescription};

// The same field macro makes the slots of SOLineObject, so declarations and slots cannot drift
// apart. Adding, moving or resizing a field there changes the record of all five layouts below.
constexpr TzvFieldDecl kSOLineFields[] = {ZV_SOLINE_FIELDS(ZV_FIELD_DECL)};

// A key's place in this list, counted from 0, is its index number: kByInvoiceDateCustomer is 3,
// kBySalesTypeItemCode is 10. Inserting or moving an entry silently shifts those constants and the
// index 0 the constructor numbers lines by. The first key alone lacks kdDuplicates, so a sequence
// number can occur once within a head.
constexpr TzvKeyDecl kSOLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"SalesType", "InvoiceNumber", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Customer")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "InvoiceDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), AltCollate("ItemCode"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemGroup"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemReceiver"), "InvoiceDate", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("ItemCode")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};

// Holds the lookup lists that depend on no setting and need no sub view. The units, batches and
// VarGroup get theirs in DoCreateFields.
constexpr TzvFieldView kSOLineViewIds[] = {
    {"ItemCode", IDTABLEINITEMS}, {"Warehouse", IDTABLEINITEMWAREHOUSE}, {"ItemGroup", IDTABLEINGROUPS},
    {"Customer", IDTABLEARCUSTOMERS},
    {"ItemReceiver", IDTABLEARITEMRECEIVER}, {"SalesPerson", IDTABLEGESALESPERSONS},
    {"TaxCode", IDTABLEGETAXCODES}, {"SalesLedgerCode", IDTABLEINSALESLEDGERCODES},
    {"BarCode", IDTABLEINBARCODES},  {"CurrencyCode", IDTABLECURRENCYHEADS}, {"Reference", IDTABLEGEREFERENCE},
};

// Fields no user works with: the line header's bookkeeping and values the line does not use.
constexpr const char* kSOLineAlwaysHidden[] = {
    "LineType", "SumLineIdFrom", "SumLineIdTo", "FixedFiller", "INItemUnitCode", "UnitQuantity",
    "InStock", "PriceAdjusted", "DiscountPercentAdjusted", "ExchAdjusted", "NOT_USED_FILLER3",
    "ShowNetAmount", "NumberOfMonths", "DiscountAmountEntered", "ErrorInLine", "IsPJManuallyEntered",
    "LineDisabled", "IsINItemUNCCalc",
};

}  // namespace

// The five layouts differ in file name, table id, display name and class, but point at the same
// field and key arrays. A change to either array therefore alters the format of all five files.
constinit const TzvTableLayout kSOLineLayout{
    .PhysicalName = "SOLINE", .TableId = IDTABLESOLINE, .DisplayName = "Sölureikningar, línur",
    .Fields = kSOLineFields, .Keys = kSOLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSoLineClass};
constinit const TzvTableLayout kSOPostedLineLayout{
    .PhysicalName = "SOPLINE", .TableId = IDTABLESOPOSTEDLINE,
    .DisplayName = "Bókaðir sölureikningar, línur", .Fields = kSOLineFields, .Keys = kSOLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSoPostedLineClass};
constinit const TzvTableLayout kSOPostedLineBQLayout{
    .PhysicalName = "SOPLBQ", .TableId = IDTABLESOPOSTEDLINEBQ,
    .DisplayName = "Bókaðar sölupantanir, línur", .Fields = kSOLineFields, .Keys = kSOLineKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSOPostedLineBQClass};
constinit const TzvTableLayout kSOLineDBLayout{
    .PhysicalName = "SOLINEDB", .TableId = IDTABLESOLINEDB, .DisplayName = "Dreifingar, línur",
    .Fields = kSOLineFields, .Keys = kSOLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOLineDBClass};
constinit const TzvTableLayout kSOPostedLinePrescriptionLayout{
    .PhysicalName = "SOPLPRS", .TableId = IDTABLESOPOSTEDLINEPRESCRIPTION, .DisplayName = "Uppfærðir lyfseðlar, línur",
    .Fields = kSOLineFields, .Keys = kSOLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOPostedLinePrescriptionClass};

ZV_TABLE_CLASS(_TTableSoLine, k_BaseLineTableClass);

// ==== open lines

_TTableSoLine::_TTableSoLine(TzvDatabase* database) : _BaseLineTable(database) {
  UseLayout(kSOLineLayout);
  SetSeqNumberIndexNumer(0);
  ChangeLogEntryNameField = "ItemDescription";
  ChangeLogSkipUpdate = true;
  SetMasterVariationTableId(IDTABLESOHEAD);
}

// Defined here because the header only forward declares the companion types, and unique_ptr needs
// a complete type to delete what it owns.
_TTableSoLine::~_TTableSoLine() = default;

SOLineObject& _TTableSoLine::Obj() {
  // Guards callers that reach for the record before DoCreateFields has made it; the message says
  // the table's fields are not linked to its record.
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

TzvTableClass _TTableSoLine::HeadTableClass() const { return &k_TTableSoHeadClass; }

int32_t _TTableSoLine::ExtendedRowHeadId() { return Obj().HeadId->AsInteger(); }

std::unique_ptr<_TTableSoLineExtended> _TTableSoLine::MakeExtendedTable() {
  return std::make_unique<_TTableSoLineExtended>(Database());
}

void _TTableSoLine::StampSeqNumber(uint8_t* buffer, bool append) {
  // The base class goes first, because the copy below takes the sequence number from the same
  // buffer and would otherwise pick up the bytes from before the stamping.
  _BaseLineTable::StampSeqNumber(buffer, append);
  // The identifier keys the line's stock transaction, memo and extended values, so it keeps the
  // number the line was first stored with even when the line is later moved within its head.
  if (!fObj) return;
  // The copy works on raw record bytes by field offset, so its size must match the 4 bytes
  // LineIdentifier is declared with.
  static_assert(sizeof(int32_t) == 4);
  std::memcpy(buffer + fObj->LineIdentifier->RecOffset(), buffer + fObj->SequenceNumber->RecOffset(),
              sizeof(int32_t));
}

void _TTableSoLine::DoCreateFields() {
  _BaseLineTable::DoCreateFields();
  // Replaces any earlier record object, so a reference kept from a previous Obj() call dangles
  // from here on. The slots must be linked to the fields made by the base class before anything
  // below uses them.
  fObj = std::make_unique<SOLineObject>();
  LinkObjToFields(*fObj);
  SOLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool unitCodes = db.GetGeCtrlNumber(setting::kInItemUnitCodes) != 0;
  const bool currencies = db.GetGeCtrlNumber(setting::kGeCurrency) != 0;
  const bool deliveryFields = db.GetGeCtrlNumber(kSoBackorderUseDeliveryFields) != 0;
  // Batches show when the company uses them and they are not confined to purchasing: a value of 1
  // in the second setting hides them on sales lines, any other value leaves them visible.
  const bool batches = db.GetGeCtrlNumber(setting::kInUseBatchInCompany) != 0 &&
                       db.GetGeCtrlNumber(setting::kInBatchUseOnlyInPurchasingGoods) != 1;
  // This setting works in reverse of those above: a value other than 0 hides the delivered
  // quantities.
  const bool noDelivered = db.GetGeCtrlNumber(kSoBackorderMoveDelLineSetup) != 0;

  SetFieldViews(*this, kSOLineViewIds);
  o.Customer->StringRJust = true;
  // The setting is a negative one, so its default of 0 means that the list is forced when the user
  // leaves the item field.
  o.ItemCode->ForceViewWhenExitField = db.GetGeCtrlNumber(kSoDontForceViewOnExitField) == 0;
  o.Warehouse->ForceViewWhenExitField = true;
  o.VarGroup->Viewid = IDTABLEGEGROUPS;
  o.VarGroup->SubViewid = _cbGroupSOReccuringPriceGroup;  // price groups of subscription lines
  o.BatchNumber->Viewid = IDTABLEINBATCHNUMBERS;
  o.BatchNumber->SubViewid = kBatchListNumbers;
  o.BatchExpiryDate->Viewid = IDTABLEINBATCHNUMBERS;
  o.BatchExpiryDate->SubViewid = kBatchListExpiryDates;
  // Units, bar codes, warehouses and batches are listed only for the line's item; receivers only
  // for its customer.
  auto link = [](TzvField* field, TzvField* to, int32_t rangeIndex) {
    field->LinkToField = to;
    field->LinkToFieldRangeIndex = rangeIndex;
  };
  link(o.Warehouse, o.ItemCode, 1);
  link(o.ItemReceiver, o.Customer, 1);
  link(o.BarCode, o.ItemCode, 1);
  link(o.BatchNumber, o.ItemCode, 1);
  link(o.BatchExpiryDate, o.ItemCode, 3);
  // Only with unit codes on are the units tied to the item. Otherwise both fields offer the
  // general units list and stay unlinked.
  for (TzvField* f : {o.INItemUnitCode, o.UnitCode}) {
    if (unitCodes) {
      f->Viewid = IDTABLEINITEMUNITCODELINK;
      link(f, o.ItemCode, 1);
    } else {
      f->Viewid = IDTABLEINUNITS;
    }
  }

  o.ItemCode->FieldOptions = foSumKindCount;
  o.TaxPercent->FieldOptions = foSumKindNone;
  // Adding up unit prices or percentages over several lines gives a meaningless figure, so these
  // columns show an average at the foot.
  for (TzvField* f : {o.UnitPrice, o.UnitPriceWithTax, o.UnitPriceForeign, o.CostPrice, o.DiscountPercent,
                      o.OrgPjUnitPrice, o.UnitPriceForeignWithTax, o.UnitPriceWithDiscount})
    f->FieldOptions = foSumKindAVG;
  // The percentage is weighted by sales through the two fields set below. With margins of 50 on a
  // net 100 and 90 on a net 900, the lines show 50 and 10 percent; together they make 140 on 1000,
  // or 14 percent, where a plain average would say 30.
  o.MarginRatioPercent->FieldOptions = foSumKindWeightedAVG;
  o.MarginRatioPercent->NumeratorField = o.MarginRatio;
  o.MarginRatioPercent->DenominatorField = o.NetAmount;
  for (TzvField* f : {o.CurTaxRoundOff, o.TaxRoundOff}) f->Decimals = 4;
  SetUnitPriceDecimals(db, o.MarginRatio, false);

  // The fields are found by name at run time, so the compiler does not notice when a field in the
  // list is renamed.
  for (const char* name : kSOLineAlwaysHidden) HideField(FieldByNameZv(name));
  // The helper can hide but never show a field again, so rules add up. INItemUNCQuantityDel stands
  // in two of them and is visible only with unit codes on and the delivered quantities not
  // switched off.
  auto hideUnless = [](bool shown, std::initializer_list<TzvField*> fields) {
    if (!shown)
      for (TzvField* f : fields) HideField(f);
  };
  hideUnless(unitCodes, {o.INItemUNCUnitPrice, o.INItemUNCUnitPriceTax, o.INItemUNCQuantityDel});
  hideUnless(!unitCodes, {o.UnitPriceWithDiscount});
  hideUnless(currencies, {o.CurrencyCode, o.Exchange, o.UnitPriceForeign, o.BruttoCurAmount, o.NetCurAmount});
  hideUnless(db.GetGeCtrlNumber(setting::kInWarehouses) != 0, {o.Warehouse});
  hideUnless(batches, {o.BatchNumber, o.BatchExpiryDate});
  hideUnless(!noDelivered, {o.QuantityDelivered, o.INItemUNCQuantityDel});
  hideUnless(deliveryFields,
             {o.RequestedDeliverydate, o.ConfirmedDeliveryDate, o.FinalDeliveryDate, o.DeliveryStatus});
  hideUnless(db.GetGeCtrlNumber(kSoRoAllowDailyRateOnRoLines) != 0, {o.RecurringOrderDailyRate});

  // The variation and serial-number bases work on these fields.
  SetItemCodeField(o.ItemCode);
  SetDateField(o.InvoiceDate);
  SetInvoiceNumberField(o.InvoiceNumber);
  SetWareHouseField(o.Warehouse);
  SetQuantityField(o.Quantity);
  SetQuantityDeliveredField(o.QuantityDelivered);
  SetNumberOfPackagesField(o.NumberOfPackages);
  SetNetWeightField(o.NetWeight);
  SetUpCalcFields();
}

void _TTableSoLine::InternalOpen() {
  _BaseLineTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // One setting governs both the item and the item-warehouse companion; the customer companion is
  // read-only whatever it says.
  const bool readOnlyItems = db.GetGeCtrlNumber(kSoItemTablesWritable) != 1;
  OpenCompanion(fItemTable, [&] {
    auto items = std::make_unique<_TTableINItems>(Database());
    if (readOnlyItems) items->SetOpenMode(omREADONLY);
    return items;
  });
  OpenCompanion(fCustomerTable, [&] {
    auto customers = std::make_unique<_TTableARCustomer>(Database());
    customers->SetOpenMode(omREADONLY);
    return customers;
  });
  OpenCompanion(fItemWarehouseTable, [&] {
    auto itemWarehouses = std::make_unique<_TTableInItemWarehouse>(Database());
    if (readOnlyItems) itemWarehouses->SetOpenMode(omREADONLY);
    return itemWarehouses;
  });
  // Goes through the virtual MakeExtendedTable, so a derived line table can supply its own
  // extended class without overriding this method.
  OpenCompanion(fExtendedTable, [&] { return MakeExtendedTable(); });
  auto* head = dynamic_cast<_TTableSoHead*>(MasterTable());
  // Without a linked sales head there is no working sales type to go by, so the number's label and
  // the delivery fields stay as the field set-up left them.
  if (head == nullptr) return;
  const int32_t type = head->WorkingSalesType();
  // The head's number is labelled with the name of the document type being worked on. The label is
  // left alone when the field is absent or the head has no working type.
  if (TzvField* number = FieldByNameZv("HeadInvoiceNumber"); number && type != _TTableSoHead::kNoWorkingSalesType)
    number->SetDisplayLabel(ComboLongText(kComboKeySalesType, type));
  // This has to wait until the open, since the type comes from the linked head and not from a
  // company setting. It comes on top of what the settings have already hidden.
  for (int32_t without : kTypesWithoutDelivery) {
    if (type != without) continue;
    SOLineObject& o = Obj();
    for (TzvField* f : {o.RecurringOrderIndexRatio, o.RequestedDeliverydate, o.FinalDeliveryDate,
                        o.ConfirmedDeliveryDate, o.DeliveryStatus, o.QuantityDelivered})
      HideField(f);
    HideField(static_cast<TzvField*>(FindField("InputQuantityDelivered")));
  }
}

InItemObject& _TTableSoLine::GetInitemsobj() {
  if (!fItemTable || !fItemTable->Active()) throw Exception("Error _TTableSoLine.GetInitemsobj");
  return fItemTable->ItemOfCode(Obj().ItemCode->AsString());
}

ARCustomerObject& _TTableSoLine::GetCustomerObj() {
  if (!fCustomerTable || !fCustomerTable->Active()) throw Exception("Error _TTableSoLine.GetCustomerObj");
  const std::string customer = Obj().Customer->AsString();
  ARCustomerObject& c = fCustomerTable->Obj();
  // The lookup is skipped while the companion already stands on the line's customer, so repeated
  // calls for one line cost no read, but neither do they fetch the record afresh. As c refers to
  // the companion's own record object, it shows the new customer after Findkey.
  if (StringMin(c.Number->AsString(), customer) != 0) {
    // Findkey searches the current index, so the number index is chosen first in case the
    // companion was left on another.
    fCustomerTable->SetIndexNumber(_TTableARCustomer::kByNumber);
    fCustomerTable->Findkey({Variant(customer)});
  }
  return c;
}

void _TTableSoLine::AddFixedFieldsFromHead(SOHeadObject& head) {
  SOLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Only a new line takes the type; a stored line keeps its own. All assignments here bypass the
  // change events, which would otherwise run the field-change rules, pricing among them, for one
  // value after another while the line is half updated.
  if (State() == dsInsert) AssignValueNoChangeEvent(o.SalesType, head.SalesType->AsVariant());
  AssignValueNoChangeEvent(o.InvoiceNumber, head.InvoiceNumber->AsVariant());
  AssignValueNoChangeEvent(o.RefCreditInvoiceNumber, head.RefCreditInvoiceNumber->AsVariant());
  AssignValueNoChangeEvent(o.ItemReceiver, head.ItemReceiver->AsVariant());

  const bool taxDisabled = !head.TaxEnabled->AsBoolean();
  const bool currencyChanged = StringMin(o.CurrencyCode->AsString(), head.CurrencyCode->AsString()) != 0;
  const bool exchangeChanged = !IsEqual(o.Exchange->AsFloat(), head.Exchange->AsFloat());
  // The comparison must come before the assignments below, after which line and head would agree.
  // The type, the invoice numbers and the receiver are left out, so a change in those alone does
  // not price the line again.
  const bool differs = StringMin(o.SalesPerson->AsString(), head.SalesPerson->AsString()) != 0 ||
                       StringMin(o.Customer->AsString(), head.Customer->AsString()) != 0 ||
                       o.TaxDisabled->AsBoolean() != taxDisabled ||
                       o.InvoiceDate->AsInteger() != head.InvoiceDate->AsInteger() || exchangeChanged ||
                       currencyChanged;
  AssignValueNoChangeEvent(o.SalesPerson, head.SalesPerson->AsVariant());
  AssignValueNoChangeEvent(o.Customer, head.Customer->AsVariant());
  AssignValueNoChangeEvent(o.TaxDisabled, Variant(taxDisabled));
  AssignValueNoChangeEvent(o.InvoiceDate, head.InvoiceDate->AsVariant());
  AssignValueNoChangeEvent(o.Exchange, head.Exchange->AsVariant());
  AssignValueNoChangeEvent(o.CurrencyCode, head.CurrencyCode->AsVariant());
  // With fNoCalc set, the head's values are taken but the amounts stay as they were. A later call
  // then finds no difference and does not price the line either, so the caller must see to the
  // amounts.
  if (!differs || fNoCalc) return;
  // A line that turned foreign keeps its price in the document's currency; else its local price.
  const bool localPriceKept = (!currencyChanged || !IsForeignCurrency(db, head.CurrencyCode->AsString())) &&
                              (!exchangeChanged || IsEqual(head.Exchange->AsFloat(), 1));
  CalculateSalesLine(db, head, o, GetInitemsobj(), localPriceKept ? o.UnitPrice : o.UnitPriceForeign, false,
                     _cltBasic, true);
}

void _TTableSoLine::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  auto* soHead = dynamic_cast<_TTableSoHead*>(&head);
  if (soHead == nullptr) return;
  SOHeadObject& h = soHead->Obj();
  SOLineObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Comes first because the sales type it gives a new line is tested further down.
  AddFixedFieldsFromHead(h);
  if (State() == dsInsert) {
    // The warehouse must be in place before the dimensions are worked out, since DimForItem is
    // given the line's warehouse.
    o.Warehouse->SetAsString(h.Warehouse->AsString());
    o.IsINItemUNCCalc->SetAsBoolean(db.GetGeCtrlNumber(setting::kInItemUnitCodes) != 0);
  }
  TzvField* const lineDims[] = {o.Dim1, o.Dim2, o.Dim3};
  TzvField* const headDims[] = {h.Dim1, h.Dim2, h.Dim3};
  for (int i = 0; i < 3; ++i)
    lineDims[i]->SetAsString(DimForItem(db, i + 1, h.Customer->AsString(), o.ItemCode->AsString(),
                                        o.Warehouse->AsString(), lineDims[i]->AsString(), headDims[i]->AsString(),
                                        true, {}));
  // Only back orders whose recurring order group exists go on to the group's dimensions; other
  // lines keep what DimForItem gave.
  if (o.SalesType->AsInteger() != _cbSOBackOrder ||
      !GeGroupsExists(db, _cbGroupSOHeadGroup, h.RecurringOrderGroup->AsString()))
    return;
  // GeGroupsExists leaves the shared groups table on the group found.
  TzvTable& groups = db.SharedTable(IDTABLEGEGROUPS);
  // A dimension left empty on the group does not clear the line's. With a group holding "A", ""
  // and "C", the line gets "A" and "C" as its first and third and keeps its second from
  // DimForItem.
  for (int i = 0; i < 3; ++i) {
    const std::string dim = groups.FieldByNameZv(i == 0 ? "Dim1" : i == 1 ? "Dim2" : "Dim3")->AsString();
    if (!dim.empty()) lineDims[i]->SetAsString(dim);
  }
}

double _TTableSoLine::CalcColumnCMPercent(const std::string& group) {
  SOLineObject& o = Obj();
  const double booked = o.RentDays->AsFloat() * o.RentQuantity->AsFloat();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Nothing booked ends the call before the group is looked up. Otherwise GeGroupsExists must run
  // before the next line, as it puts the shared table on the group whose SO_Size is read.
  if (!NotZero(booked) || !GeGroupsExists(db, _cbGroupSOHeadGroup, group)) return 0;
  // With SO_Size 5 the capacity is 1000, so 10 rent days of quantity 20 book 200 of it, which is
  // 20 percent. Nothing caps the result, so an overbooked group gives more than 100.
  const double capacity = db.SharedTable(IDTABLEGEGROUPS).FieldByNameZv("SO_Size")->AsFloat() * 200;
  // A group without a size would make the division below one by zero, so it counts as 0 percent.
  if (!NotZero(capacity)) return 0;
  return o.RentQuantity->AsFloat() * o.RentDays->AsFloat() / capacity * 100;
}

}  // namespace zv

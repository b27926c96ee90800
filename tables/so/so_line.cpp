#include "tables/so/so_line.h"

#include <cstring>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"

namespace zv {

namespace {

// Company settings read at field set-up; each defaults to 0 unless noted.
constexpr int32_t kGeCurrency = 5;                          // "GE-CURRENCY"
constexpr int32_t kInWarehouses = 10;                       // "IN-WAREHOUSES"
constexpr int32_t kSoBackorderMoveDelLineSetup = 24579;     // "SO-BACKORDER-MOVE-DELLINESETUP"
constexpr int32_t kSoBackorderUseDeliveryFields = 24633;    // "SO-BACKORDERUSEDELIVERYFIELDS"
constexpr int32_t kInBatchUseOnlyInPurchasingGoods = 24645;  // "IN-BATCHUSEONLYINPURCHASEINGGOODS"
constexpr int32_t kSoRoAllowDailyRateOnRoLines = 24671;     // "SO-RO-ALLOWDAILYRATEONROLINES"
constexpr int32_t kInUseBatchInCompany = 24805;             // "IN-USEBATCHINCOMPANY", default 1
constexpr int32_t kSoDontForceViewOnExitField = 24971;      // "SO-DONTFORCEVIEWONEXITFIELD"
constexpr int32_t kInItemUnitCodes = 25738;                 // "INITEMUNITCODES"

constexpr TzvFieldDecl kSOLineFields[] = {ZV_SOLINE_FIELDS(ZV_FIELD_DECL)};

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

struct ViewIdRow {
  const char* Field;
  int32_t Viewid;
};
constexpr ViewIdRow kSOLineViewIds[] = {
    {"ItemCode", 9216}, {"Warehouse", 9224}, {"ItemGroup", 9220},  {"Customer", 8448},
    {"ItemReceiver", 8461}, {"SalesPerson", 10251}, {"TaxCode", 10241}, {"SalesLedgerCode", 9217},
    {"BarCode", 9225},  {"CurrencyCode", 12046}, {"Reference", 10257},
};

// Fields no user works with: the line header's bookkeeping and values the line does not use.
constexpr const char* kSOLineAlwaysHidden[] = {
    "LineType", "SumLineIdFrom", "SumLineIdTo", "FixedFiller", "INItemUnitCode", "UnitQuantity",
    "InStock", "PriceAdjusted", "DiscountPercentAdjusted", "ExchAdjusted", "NOT_USED_FILLER3",
    "ShowNetAmount", "NumberOfMonths", "DiscountAmountEntered", "ErrorInLine", "IsPJManuallyEntered",
    "LineDisabled", "IsINItemUNCCalc",
};

}  // namespace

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

ZV_TABLE_CLASS(_TTableSoLine, k_BaseLineTableClass);

// ==== open lines

_TTableSoLine::_TTableSoLine(TzvDatabase* database) : _BaseLineTable(database) {
  UseLayout(kSOLineLayout);
  SetSeqNumberIndexNumer(0);
  ChangeLogEntryNameField = "ItemDescription";
  ChangeLogSkipUpdate = true;
  SetMasterVariationTableId(IDTABLESOHEAD);
}

_TTableSoLine::~_TTableSoLine() = default;

SOLineObject& _TTableSoLine::Obj() {
  if (!fObj) throw Exception("Record object not bound in table \"" + TableName() + "\"");
  return *fObj;
}

TzvTableClass _TTableSoLine::HeadTableClass() const { return &k_TTableSoHeadClass; }

void _TTableSoLine::StampSeqNumber(uint8_t* buffer, bool append) {
  _BaseLineTable::StampSeqNumber(buffer, append);
  // The identifier keys the line's stock transaction, memo and extended values, so it keeps the
  // number the line was first stored with even when the line is later moved within its head.
  if (!fObj) return;
  static_assert(sizeof(int32_t) == 4);
  std::memcpy(buffer + fObj->LineIdentifier->RecOffset(), buffer + fObj->SequenceNumber->RecOffset(),
              sizeof(int32_t));
}

void _TTableSoLine::DoCreateFields() {
  _BaseLineTable::DoCreateFields();
  fObj = std::make_unique<SOLineObject>();
  LinkObjToFields(*fObj);
  SOLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool unitCodes = db.GetGeCtrlNumber(kInItemUnitCodes) != 0;
  const bool currencies = db.GetGeCtrlNumber(kGeCurrency) != 0;
  const bool deliveryFields = db.GetGeCtrlNumber(kSoBackorderUseDeliveryFields) != 0;
  const bool batches = db.GetGeCtrlNumber(kInUseBatchInCompany) != 0 &&
                       db.GetGeCtrlNumber(kInBatchUseOnlyInPurchasingGoods) != 1;
  const bool noDelivered = db.GetGeCtrlNumber(kSoBackorderMoveDelLineSetup) != 0;

  for (const ViewIdRow& row : kSOLineViewIds) FieldByNameZv(row.Field)->Viewid = row.Viewid;
  o.Customer->StringRJust = true;
  o.ItemCode->ForceViewWhenExitField = db.GetGeCtrlNumber(kSoDontForceViewOnExitField) == 0;
  o.Warehouse->ForceViewWhenExitField = true;
  o.VarGroup->Viewid = 10336;
  o.VarGroup->SubViewid = 35;  // price groups of subscription lines
  o.BatchNumber->Viewid = 9240;
  o.BatchNumber->SubViewid = 0;
  o.BatchExpiryDate->Viewid = 9240;
  o.BatchExpiryDate->SubViewid = 1;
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
  for (TzvField* f : {o.INItemUnitCode, o.UnitCode}) {
    if (unitCodes) {
      f->Viewid = 9263;
      link(f, o.ItemCode, 1);
    } else {
      f->Viewid = 9219;
    }
  }

  o.ItemCode->FieldOptions = foSumKindCount;
  o.TaxPercent->FieldOptions = foSumKindNone;
  for (TzvField* f : {o.UnitPrice, o.UnitPriceWithTax, o.UnitPriceForeign, o.CostPrice, o.DiscountPercent,
                      o.OrgPjUnitPrice, o.UnitPriceForeignWithTax, o.UnitPriceWithDiscount})
    f->FieldOptions = foSumKindAVG;
  o.MarginRatioPercent->FieldOptions = foSumKindWeightedAVG;
  o.MarginRatioPercent->NumeratorField = o.MarginRatio;
  o.MarginRatioPercent->DenominatorField = o.NetAmount;
  for (TzvField* f : {o.CurTaxRoundOff, o.TaxRoundOff}) f->Decimals = 4;

  for (const char* name : kSOLineAlwaysHidden) HideField(FieldByNameZv(name));
  auto hideUnless = [](bool shown, std::initializer_list<TzvField*> fields) {
    if (!shown)
      for (TzvField* f : fields) HideField(f);
  };
  hideUnless(unitCodes, {o.INItemUNCUnitPrice, o.INItemUNCUnitPriceTax, o.INItemUNCQuantityDel});
  hideUnless(!unitCodes, {o.UnitPriceWithDiscount});
  hideUnless(currencies, {o.CurrencyCode, o.Exchange, o.UnitPriceForeign, o.BruttoCurAmount, o.NetCurAmount});
  hideUnless(db.GetGeCtrlNumber(kInWarehouses) != 0, {o.Warehouse});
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
}

}  // namespace zv

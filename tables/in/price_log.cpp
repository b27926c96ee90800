#include "tables/in/price_log.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_INPRTRAN_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode"), "DateChanged", "PriceType"}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableInPriceTran, kTzvTableClass);

constinit const TzvTableLayout kInPriceTranLayout{
    .PhysicalName = "INPRTRAN", .TableId = IDTABLEINPRTRAN, .DisplayName = "Verðbreytingar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableInPriceTranClass};

_TTableInPriceTran::_TTableInPriceTran(TzvDatabase* database) : TzvRecordTable(database, kInPriceTranLayout) {}

void _TTableInPriceTran::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InPriceTranObject& o = Obj();
  for (TzvField* f : {o.Price, o.Vat, o.VatRation, o.PriceWithVat, o.Margin, o.MarginRatio, o.Profit, o.ProfitRatio,
                      o.CostPrice, o.Exchange, o.NOTUSED_ForeignPrice, o.PurchasePrice, o.PurchaseDiscountRation,
                      o.TransferCost, o.Purchasefactor})
    f->FieldOptions = foSumKindAVG;
}

}  // namespace zv

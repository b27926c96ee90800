#include "tables/po/po_line_calc.h"

#include <cmath>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/item_layouts.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_queries.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line.h"
#include "tables/po/po_line_settings.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// One run of the calculation: the three records, the field and whether the amounts are due.
class TPoLineCalc {
public:
  TPoLineCalc(TzvPoLineCalcContext& c, TzvField* field) : c_(c), h_(c.Head), l_(c.Line), i_(c.Item), field_(field) {}

  void Run() {
    CheckHeadChange();
    if (field_ == nullptr) field_ = l_.ForeignPrice;  // SetDefaultSender
    if (field_ == l_.ItemCode) {
      ResetPoLine();
      recalc_ = true;
    }
    if (!l_.ItemCode->AsString().empty() && (field_ == l_.ItemCode || field_ == l_.Vendor)) {
      FindPriceAndDiscount();
      recalc_ = true;
    } else if (field_ == l_.Quantity) {
      l_.PUnitQuantity->SetAsFloat(l_.Quantity->AsFloat() / Factor());
      FindQuantityDelivered(false);
      recalc_ = true;
    } else if (field_ == l_.PUnitQuantity || field_ == l_.UnitCode) {
      l_.Quantity->SetAsFloat(l_.PUnitQuantity->AsFloat() * Factor());
      FindQuantityDelivered(field_ == l_.UnitCode);
      if (field_ == l_.UnitCode && InItemUnitCodesVisible(c_.Db)) FindPriceAndDiscount();
      recalc_ = true;
    } else if (field_ == l_.QuantityDelivered) {
      if (std::fabs(l_.QuantityDelivered->AsFloat()) > std::fabs(l_.Quantity->AsFloat()))
        l_.QuantityDelivered->SetAsFloat(l_.Quantity->AsFloat());
      l_.PUnitQuantityDelivered->SetAsFloat(l_.QuantityDelivered->AsFloat() / Factor());
    } else if (field_ == l_.PUnitQuantityDelivered) {
      if (std::fabs(l_.PUnitQuantityDelivered->AsFloat()) > std::fabs(l_.PUnitQuantity->AsFloat()))
        l_.PUnitQuantityDelivered->SetAsFloat(l_.PUnitQuantity->AsFloat());
      l_.QuantityDelivered->SetAsFloat(l_.PUnitQuantityDelivered->AsFloat() * Factor());
    } else if (field_ == l_.VendorListPrice || field_ == l_.VendorDiscount || field_ == l_.VendorItemCode) {
      if (field_ == l_.VendorItemCode) FindPriceAndDiscount();
      CalcForeignPrice();
      recalc_ = true;
    } else if (field_ == l_.UnitPrice || field_ == l_.CostPrice) {
      recalc_ = true;
    } else if (field_ == l_.ForeignPrice) {
      const double discount = l_.VendorDiscount->AsFloat();
      const double price = l_.ForeignPrice->AsFloat();
      l_.VendorListPrice->SetAsFloat(NotZero(100 - discount) ? price / (1 - discount / 100) : price);
      recalc_ = true;
    } else if (field_ == l_.Warehouse) {
      DoTheDims();
      recalc_ = true;
    }
    if (recalc_ && (field_ == l_.ItemCode || !l_.ItemCode->AsString().empty())) CalcLine();
  }

  // DefaultUnitMap of 1.
  double Factor() const { return PoLineUnitFactor(c_.Db, l_, i_); }

private:
  double DefaultUnitMap(double x) const { return x * Factor(); }

  double PurchaseUnitMap(double x) const {
    if (!InItemUnitCodesVisible(c_.Db)) return x;
    const std::string itemCode = i_.ItemCode->AsString();
    std::string purchaseUnit = i_.PurchaseUnitCode->AsString();
    if (purchaseUnit.empty()) purchaseUnit = i_.UnitCode->AsString();
    const double to = UnitCodeRatio(c_.Db, itemCode, l_.UnitCode->AsString());
    const double from = UnitCodeRatio(c_.Db, itemCode, purchaseUnit);
    return NotZero(from) ? x * to / from : x * to;
  }

  void CheckHeadChange() {
    const bool withTax = h_.WithTax->AsBoolean();
    const bool zero = IsZero(l_.TaxPercent->AsFloat());
    if ((withTax && zero) || (!withTax && !zero)) {
      recalc_ = true;
      SetTaxPercent();
    }
  }

  void ResetPoLine() {
    if (i_.ItemCode->AsString().empty()) return;
    std::string unit = i_.PurchaseUnitCode->AsString();
    if (unit.empty()) unit = i_.UnitCode->AsString();
    l_.UnitCode->SetAsString(unit);
    if (IsZero(l_.PUnitQuantity->AsFloat())) {
      const double quantity = i_.DefaultPurchaseQuantity->AsFloat();
      l_.PUnitQuantity->SetAsFloat(IsZero(quantity) ? 1 : quantity);
      l_.Quantity->SetAsFloat(l_.PUnitQuantity->AsFloat() * Factor());
      FindQuantityDelivered(false);
    }
    l_.ItemCode->SetAsString(i_.ItemCode->AsString());
    l_.CostPrice->SetAsFloat(i_.CostPrice->AsFloat());
    l_.UnitVolume->SetAsFloat(i_.UnitVolume->AsFloat());
    RefreshItemBaseFields();
    if (l_.Warehouse->AsString().empty()) {
      std::string warehouse = h_.Warehouse->AsString();
      if (warehouse.empty()) warehouse = GetDefaultWareHouse(c_.Db);
      if (warehouse.empty()) warehouse = ItemExistsInOneWarehouse(c_.Db, i_.ItemCode->AsString());
      l_.Warehouse->SetAsString(warehouse);
    }
    DoTheDims();
    SetTaxPercent();
    ResetItemPrices();
  }

  void RefreshItemBaseFields() {
    l_.ItemDescription->SetAsString(i_.Description->AsString());
    l_.ItemDescription2->SetAsString(i_.Description2->AsString());
    l_.ItemGroup->SetAsString(i_.Group->AsString());
    const std::string code = l_.ItemCode->AsString();
    if (IsWeightBarcode(code) || IsWeightBarcodeV2(code))
      l_.BarCode->SetAsString(ReturnWeightBarcode(code));
    else if (IsBarcode(code))
      l_.BarCode->SetAsString(code);
    const TzvPoItemVendorRow row = c_.ItemVendorRow ? c_.ItemVendorRow() : TzvPoItemVendorRow{};
    l_.VendorItemCode->SetAsString(row.Found ? row.VendorItemCode : std::string());
    l_.VendorItemDescription->SetAsString(row.Found ? row.VendorItemDescription : std::string());
    l_.VendorDeliveryTime->SetAsInteger(row.Found ? row.DeliveryTime : 0);
  }

  void FindPriceAndDiscount() {
    l_.UnitPrice->SetAsFloat(DefaultUnitMap(i_.UnitPrice1->AsFloat()));
    const TzvPoItemVendorRow row = c_.ExactVendorRow ? c_.ExactVendorRow() : TzvPoItemVendorRow{};
    if (row.Found) {
      l_.VendorListPrice->SetAsFloat(PurchaseUnitMap(row.VendorItemPrice));
      l_.VendorDeliveryTime->SetAsInteger(row.DeliveryTime);
      l_.VendorItemDescription->SetAsString(row.VendorItemDescription);
      if (IsZero(l_.VendorListPrice->AsFloat())) {
        l_.ForeignPrice->SetAsFloat(DefaultUnitMap(row.LastPurchasePrice));
      } else {
        l_.VendorDiscount->SetAsFloat(row.VendorItemDiscount);
        CalcForeignPrice();
      }
    }
    if (IsZero(l_.ForeignPrice->AsFloat())) ResetItemPrices();
  }

  void ResetItemPrices() {
    l_.UnitPrice->SetAsFloat(DefaultUnitMap(i_.UnitPrice1->AsFloat()));
    if (NotZero(l_.VendorListPrice->AsFloat())) {
      CalcForeignPrice();
      return;
    }
    const double price = DefaultUnitMap(i_.PurchasePrice->AsFloat());
    const std::string local = LocalCurrency(c_.Db);
    auto normal = [&](const std::string& code) { return IsLocalCurrency(c_.Db, code) ? local : code; };
    const std::string itemCurrency = normal(i_.CurrencyCode->AsString());
    const std::string orderCurrency = normal(h_.CurrencyCode->AsString());
    if (StringMin(itemCurrency, orderCurrency) == 0) {
      l_.ForeignPrice->SetAsFloat(price);
      return;
    }
    // The item's price in its own currency, restated in the order's: through the local currency
    // at both currencies' selling rates of today.
    const uint32_t today = MachineDate();
    const double itemRate = itemCurrency == local ? 1.0 : CurrencyRateSell(c_.Db, itemCurrency, today);
    const double orderRate = orderCurrency == local ? 1.0 : CurrencyRateSell(c_.Db, orderCurrency, today);
    l_.ForeignPrice->SetAsFloat(NotZero(orderRate) ? price * itemRate / orderRate : price * itemRate);
  }

  void CalcForeignPrice() {
    l_.ForeignPrice->SetAsFloat(l_.VendorListPrice->AsFloat() * (1 - l_.VendorDiscount->AsFloat() / 100));
  }

  void FindQuantityDelivered(bool unitChanged) {
    const double f = Factor();
    if (unitChanged) l_.QuantityDelivered->SetAsFloat(l_.PUnitQuantityDelivered->AsFloat() * f);
    if (std::fabs(l_.QuantityDelivered->AsFloat()) > std::fabs(l_.Quantity->AsFloat()))
      l_.QuantityDelivered->SetAsFloat(l_.Quantity->AsFloat());
    if (!unitChanged && c_.PreviousQuantity && !IsEqual(*c_.PreviousQuantity, l_.Quantity->AsFloat()))
      l_.QuantityDelivered->SetAsFloat(
          c_.Db.GetGeCtrlNumber(setting::kPoDeliveredQuantityZeroOnPoOrder) != 0 ? 0.0 : l_.Quantity->AsFloat());
    l_.PUnitQuantityDelivered->SetAsFloat(l_.QuantityDelivered->AsFloat() / f);
  }

  void SetTaxPercent() {
    double percent = GetVatPercent(c_.Db, i_.SalesTaxCode->AsString(),
                                   static_cast<uint32_t>(l_.PurchaseOrderDate->AsInteger()));
    const std::string lineDim1 = l_.Dim1->AsString();
    const std::string headDim1 = h_.Dim1->AsString();
    if (!h_.WithTax->AsBoolean() || (!lineDim1.empty() && SkipTaxInDim(c_.Db, lineDim1)) ||
        (lineDim1.empty() && !headDim1.empty() && SkipTaxInDim(c_.Db, headDim1)))
      percent = 0;
    l_.TaxPercent->SetAsFloat(percent);
  }

  void DoTheDims() {
    TzvField* const lineDims[] = {l_.Dim1, l_.Dim2, l_.Dim3};
    TzvField* const headDims[] = {h_.Dim1, h_.Dim2, h_.Dim3};
    for (int d = 0; d < 3; ++d)
      lineDims[d]->SetAsString(DimForItem(c_.Db, d + 1, h_.Vendor->AsString(), l_.ItemCode->AsString(),
                                          l_.Warehouse->AsString(), {}, headDims[d]->AsString(), false,
                                          lineDims[d]->AsString()));
  }

  void CalcLine() {
    const double foreign = l_.ForeignPrice->AsFloat();
    const double rate = IsZero(h_.Exchange->AsFloat()) ? 1.0 : h_.Exchange->AsFloat();  // HeadObjExChange
    double cost = IsZero(foreign) ? 0.0 : foreign * rate;
    const double factor = i_.Purchasefactor->AsFloat();
    if (NotZero(factor)) cost *= factor;
    l_.CostPrice->SetAsFloat(cost);
    const double units = l_.PUnitQuantity->AsFloat();
    l_.UnitAmount->SetAsFloat(l_.UnitPrice->AsFloat() * units);
    l_.CostAmount->SetAsFloat(cost * units);
    l_.ForeignAmount->SetAsFloat(foreign * units);
    l_.NetWeight->SetAsFloat(l_.Quantity->AsFloat() * i_.NetWeight->AsFloat());
  }

  TzvPoLineCalcContext& c_;
  PurchaseOrderHeadObject& h_;
  PurchaseOrderLineObject& l_;
  InItemObject& i_;
  TzvField* field_;
  bool recalc_ = false;
};

}  // namespace

double PoLineUnitFactor(TzvDefaultDatabase& db, PurchaseOrderLineObject& line, InItemObject& item) {
  if (InItemUnitCodesVisible(db)) {
    const double ratio = UnitCodeRatio(db, line.ItemCode->AsString(), line.UnitCode->AsString());
    return IsZero(ratio) ? 1.0 : ratio;
  }
  const double quantity = item.PurchaseUnitQuantity->AsFloat();
  return IsZero(quantity) ? 1.0 : quantity;
}

void CalculatePoLine(TzvPoLineCalcContext& context, TzvField* field) { TPoLineCalc(context, field).Run(); }

}  // namespace zv

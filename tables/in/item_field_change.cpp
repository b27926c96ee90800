// What the item card does while a user types: the entry lists, the sibling VAT mapping, the
// hotel-stay entry, the price recalculation, the vendor copies; and the lookup of an item by its
// barcode.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "tables/ge/tax_codes.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/in/in_items.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/in_ports.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Entry n belongs to unit price n + 1. The names must match those the card creates in
// DoCreateCalcFields; otherwise ReactToPriceField no longer recognises a price typed with the fee.
constexpr const char* kStayFeeFields[] = {"UnitPrice1WTaxAndHotelStayFee", "UnitPrice2WTaxAndHotelStayFee",
                                          "UnitPrice3WTaxAndHotelStayFee"};

// Keeps the values in the order typed. Typing 111, 222 and 111 again leaves 111 and 222 in the
// list.
void AddOnce(std::vector<std::string>& list, const std::string& value, bool keepEmpty) {
  if (value.empty() && !keepEmpty) return;
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Sets the flag for the duration of a call and clears it again on every way out.
class TFlagScope {
public:
  TFlagScope(bool& flag, bool value) : flag_(flag) { flag_ = value; }
  // Writes false, not the value the flag had before, so two scopes on one flag must not be nested:
  // the inner one would clear it early.
  ~TFlagScope() { flag_ = false; }
  // A copy would clear the flag at the end of its own life, while the first scope still needs it.
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& flag_;
};

}  // namespace

// Entry lists, tax mapping and price reactions run only while the record is edited or inserted, so
// filling fields during browsing does not trigger them. Fields are compared by address where the
// record has a member for them, and by name for the entry fields, which are calculated.
void _TTableINItems::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (State() == dsEdit || State() == dsInsert) {
    const std::string& name = field.FieldName();
    if (name == "Barcode") AddOnce(fBarcodesCreateList, field.AsString(), false);
    else if (name == "Vendor") AddOnce(fVendorCreateList, field.AsString(), true);
    else if (name == "Warehouse") AddOnce(fWarehouseCreateList, field.AsString(), false);
    InItemObject& o = Obj();
    if (&field == o.SalesTaxCode && MapKvortaTaxCode) {
      // The mapping writes SalesTaxCode itself and must not map its own result again.
      MapKvortaTaxCode = false;
      TzvTableState restore;
      restore.OnExit([&] { MapKvortaTaxCode = true; });
      FindKvortaTaxCodes();
    }
    ReactToPriceField(field);
    if (&field == o.ShowItemInWebShop && !field.AsBoolean()) o.WebCondition->Clear();
  }
  if (GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kInUseIsbnAs) == 1) CopyPublisherFields(field);
}

// The flag fChangingUnitPriceHotelStayFee is set while CalculatePriceWithHotelStayFee writes its
// results. Without that test a computed price would be taken for a typed one and have the fee
// subtracted.
void _TTableINItems::ReactToPriceField(TzvField& field) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  TzvField* changed = &field;
  // A price typed with the overnight-stay fee stands for the price with VAT without it.
  if (!fChangingUnitPriceHotelStayFee && o.ItemClass->AsInteger() == _cbHotelStayItem &&
      !o.ExtraFeeItemCode->AsString().empty()) {
    TzvField* stay[3];
    bool all = true;
    // The assignment stands left of the &&, so all three slots are filled even after a miss. The
    // next loop runs only when every field exists.
    for (int n = 0; n < 3; ++n) all = (stay[n] = FieldByNameZv(kStayFeeFields[n])) != nullptr && all;
    for (int n = 0; all && n < 3; ++n) {
      if (stay[n] != &field) continue;
      double fee = 0;
      double feeWithTax = 0;
      GetEMHotelStayFeePrices(db, o.ExtraFeeItemCode->AsString(), fee, feeWithTax);
      TzvField& price = GetUnitPriceWithTax(n + 1);
      // With a fee of 300 including tax, a typed 10300 stores 10000 as the price with VAT. From
      // here on that price counts as the changed field, so the recalculation starts from it and
      // not from the fee price.
      price.SetAsFloat(field.AsFloat() - feeWithTax);
      changed = &price;
    }
  }
  {
    TFlagScope manualEdit(db.fINItemManualEdit, INItemManualEdit);
    // When the hook forbids changing the cost price, the typed value is replaced by the old one.
    // An unfilled hook forbids nothing.
    if (changed == o.CostPrice && gInCostPriceChangeIsEnabled.Filled() && !gInCostPriceChangeIsEnabled(db)) {
      double before = 0;
      // In the dsOldValue state the field reads as it was before the edit. The inner block ends
      // that state before the value is written back, since the write belongs to the normal edit
      // state.
      const TDataSetState saved = SetTempState(dsOldValue);
      {
        TzvTableState restore;
        restore.OnExit([&] { RestoreState(saved); });
        before = o.CostPrice->AsFloat();
      }
      o.CostPrice->SetAsFloat(before);
    }
    if (gInCalculateItemPrices.Filled()) gInCalculateItemPrices(db, o, changed, PriceLog.PriceChange.Origin == kPriceChangeFromCard);
  }
  // Comes last because the fee prices are built from the unit prices the steps above may have
  // changed.
  CalculatePriceWithHotelStayFee();
}

// Publisher and PrimarySupplier mirror each other; a change to either also takes the author from
// the vendor's name and resets the publish date to 0. Other fields return before that.
void _TTableINItems::CopyPublisherFields(TzvField& field) {
  InItemObject& o = Obj();
  if (&field == o.Publisher) o.PrimarySupplier->SetAsString(field.AsString());
  else if (&field == o.PrimarySupplier) o.Publisher->SetAsString(_BOff(field.AsString()));
  else return;
  o.Author->SetAsString(VendorName(GetDefaultDatabase(*this), field.AsString()));
  o.PublishDate->SetAsInteger(0);
}

// Accepts either one of our own tax numbers, which stays as it is, or a Kvorta code, which is
// replaced by the number of the row carrying it. Rows are walked in number order and the first
// match of either kind wins. The search moves the shared tax table and does not put it back.
void _TTableINItems::FindKvortaTaxCodes() {
  if (State() != dsEdit && State() != dsInsert) return;
  InItemObject& o = Obj();
  const std::string code = o.SalesTaxCode->AsString();
  TzvTable& taxes = GetDefaultDatabase(*this).SharedTable(IDTABLEGETAXCODES);
  taxes.SetIndexNumber(_TTableGETaxCodes::kByNumber);
  bool found = false;
  for (taxes.First(); !taxes.Eof(); taxes.Next()) {
    const std::string number = taxes.FieldByNameZv("Number")->AsString();
    if (StringMin(number, code) == 0) {
      found = true;
      break;
    }
    if (StringMin(taxes.FieldByNameZv("KvortaTaxCode")->AsString(), code) == 0) {
      o.SalesTaxCode->SetAsString(number);
      found = true;
      break;
    }
  }
  if (!found)
    throw EzvDatabaseError(
        zvFormatString("Eftir að setja upp map á virðisaukaskattsflokk fyrir Kvorta virðisaukaskattsflokk \"%s\"", {code},
                       3018342),
        dberr::FieldValueInvalid, o.SalesTaxCode);
  struct TLedgerCodes {
    const char* Tax;
    const char* Sales;
    const char* Purchase;
    const char* PurchaseTax;
  };
  static constexpr TLedgerCodes kByTax[] = {
      {"U1", "S001", "I001", "I3"}, {"U0", "S001", "I001", "I3"}, {"U2", "S002", "I002", "I4"}};
  // Read again because the loop may have replaced the code. A result of U2, for example, sets
  // S002, I002 and I4; a tax code outside the list leaves the ledger fields as they stand.
  const std::string mapped = o.SalesTaxCode->AsString();
  for (const TLedgerCodes& c : kByTax) {
    if (StringMin(mapped, c.Tax) != 0) continue;
    o.SalesLedgerCode->SetAsString(c.Sales);
    o.PurchaseLedgerCode->SetAsString(c.Purchase);
    o.PurchaseTaxCode->SetAsString(c.PurchaseTax);
    break;
  }
}

// Values typed on an abandoned card must not remain in the lists for the next one. The marks are
// cleared after the base has cancelled.
void _TTableINItems::InternalCancel() {
  fBarcodesCreateList.clear();
  fVendorCreateList.clear();
  fWarehouseCreateList.clear();
  TzvRecordTable::InternalCancel();
  ClearTypedMarks();
}

// The memo and entry fields keep a typed value only until the record is stored or given up;
// after that the next read fills them again.
void _TTableINItems::ClearTypedMarks() {
  // ComputeFigures skips a memo text marked as modified, so a memo name missing here would keep
  // one item's typed text showing on the next record.
  for (const char* name : {"Memo", "ExtraDesc1", "ExtraDesc2", "OldISBN", "OldISBNDesc", "Barcode", "Vendor",
                           "Warehouse", "Picture"})
    if (TzvField* f = FieldByNameZv(name)) f->SetModified(false);
}

// ---- lookup by barcode

TzvTable& _TTableINItems::BarcodeTable() {
  // Opened on first use and then kept by the card. It is stored only once open and on its index,
  // so a failed open leaves nothing behind and the next call tries again.
  if (!fBarcodes) {
    auto barcodes = std::make_unique<_TTableInBarCode>(Database());
    barcodes->Open();
    barcodes->SetIndexNumber(_TTableInBarCode::kByBarCode);
    fBarcodes = std::move(barcodes);
  }
  return *fBarcodes;
}

// Null until BarcodeTable has run; the cast holds because BarcodeTable stores a _TTableInBarCode.
_TTableInBarCode* _TTableINItems::BarcodeCompanion() const { return static_cast<_TTableInBarCode*>(fBarcodes.get()); }

// Switching on opens the table at once, because Findkey does not open it and gives up without it.
// Switching off leaves it open.
void _TTableINItems::SetLookupInBarcode(bool value) {
  fLookupInBarcode = value;
  if (value) BarcodeTable();
}

// Does no search when the card already stands on the code. Otherwise it tries the item number and
// then, with barcode lookup on, the alias index. The object comes back even when nothing was
// found, and the index used last stays selected.
InItemObject& _TTableINItems::ItemOfCode(const std::string& code) {
  InItemObject& item = Obj();
  if (StringMin(item.ItemCode->AsString(), code) != 0) {
    SetIndexNumber(kByItemCode);
    if (!Findkey({Variant(code)}) && !code.empty() && fLookupInBarcode) {
      SetIndexNumber(kByAliasItemCode);
      Findkey({Variant(code)});
    }
  }
  return item;
}

// Falls back to barcodes only for a non-empty key on index 1, with the barcode table open, and
// with either barcode lookup on or controls enabled. If 569001 is no item number but a barcode row
// gives it to item A100, the card moves to A100.
bool _TTableINItems::Findkey(const std::vector<Variant>& keyValues) {
  if (TzvRecordTable::Findkey(keyValues)) return true;
  if (IndexNumber() != 1 || keyValues.empty() || keyValues[0].ToString().empty()) return false;
  if ((!fLookupInBarcode && ControlsDisabled()) || !fBarcodes || fInBarcodeLookup) return false;
  TFlagScope underWay(fInBarcodeLookup, true);
  TzvTable& barcodes = *fBarcodes;
  barcodes.SetIndexNumber(_TTableInBarCode::kByBarCode);
  if (!barcodes.Findkey(keyValues)) return false;
  // Calls the base search, so the item number found is not tried as a barcode in its turn.
  return TzvRecordTable::Findkey({Variant(barcodes.FieldByNameZv("ItemCode")->AsString())});
}

// A search on the item number alone gets the barcode fallback, whatever the current setting; only
// the first key value is used. Index and setting are put back on leaving the block, after Findkey
// has needed them.
bool _TTableINItems::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues) {
  if (keyFields != Obj().ItemCode->FieldName() || keyValues.empty()) return TzvRecordTable::Locate(keyFields, keyValues);
  const int index = IndexNumber();
  const bool lookupInBarcode = fLookupInBarcode;
  bool found = false;
  {
    TzvTableState restore;
    restore.OnExit([&] {
      fLookupInBarcode = lookupInBarcode;
      SetIndexNumber(index);
    });
    SetIndexNumber(kByItemCode);
    SetLookupInBarcode(true);
    found = Findkey({keyValues[0]});
  }
  return found;
}

// Opens the barcode table even when barcode lookup is off. From then on Findkey can also fall back
// on it while controls are enabled.
void _TTableINItems::MapFieldData(const TzvField& field, Variant& value) {
  if (&field != Obj().ItemCode) return;
  MapBarcodeToItemCode(BarcodeTable(), value);
}

}  // namespace zv

// The item card's calculated and lookup fields: stock figures, VAT percent, medicine text,
// discounted price, the entry fields whose values the post creates, the memo-backed texts, the
// flags, and the prices with the overnight-stay fee.
#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/picture_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/in_items.h"
#include "tables/in/item_usage.h"
#include "tables/in/production_queries.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr int32_t kItemMemoMiscId = 100;

// A calculated or lookup field of the card: name, label with its text number (0: the label is
// used as it stands), kind and size.
struct TCardField {
  const char* Name;
  const char* Label;
  int32_t TextNumber;
  TFieldType Type;
  int Size;
};

constexpr TCardField kCalculated[] = {
    {"VatPercent", "VSK %%", 3018343, ftFloat, 8},
    {"InventOnHand", "Magn á lager", 3018344, ftFloat, 8},
    {"SoTotalSale", "Sala frá upphafi", 3042639, ftFloat, 8},
    {"InBackorders", "Magn í sölupöntun", 3018345, ftFloat, 8},
    {"InPurchaseOrder", "Magn í innkaupapöntun", 3018346, ftFloat, 8},
    {"InWOPJournals", "Quantity WOP", 0, ftFloat, 8},
    {"InWOPJournalsPending", "Quantity WOP pending", 0, ftFloat, 8},
    {"QuantityInPoJournals", "Vörumóttöku", 3033019, ftFloat, 8},
    {"QuantityBookedInPoJournals", "Bókað vörumóttaka", 3033020, ftFloat, 8},
    {"MedicineInfoText", "Lyfjaupplýsingar", 3018347, ftString, 31},
    {"Barcode", "Barcode", 0, ftString, 21},
    {"Vendor", "Vendor", 0, ftString, 13},
    {"VendorLastPurchasedFrom", "Síðasti lánadrottinn", 3042640, ftString, 13},
    {"PriceWithDiscount", "Verð 1 (m/vsk) með afslætti", 3043315, ftFloat, 8},
    {"Warehouse", "Warehouse", 0, ftString, 5},
    {"Picture", "Picture", 0, ftString, 256},
    {"GroupName", "Yfirhópur", 3043316, ftString, 21},
    {"SubGroupName", "Undirhópur", 3043317, ftString, 21},
    {"MinInventOnHandEX", "Lágmarksmagn í BG", 3027872, ftFloat, 8},
    {"MaxInventOnHandEX", "Hámarksmagn í BG", 3027873, ftFloat, 8},
    {"InventToFabricate", "Hægt er að framleiða", 3021939, ftFloat, 8},
    {"InventToHandle", "Til ráðstöfunar", 3021940, ftFloat, 8},
};

// The memo-backed texts with their memo MiscId.
struct TMemoField {
  TCardField Field;
  int32_t MiscId;
};
constexpr TMemoField kMemos[] = {
    {{"Memo", "Minnisbók", 3028688, ftString, 2001}, kItemMemoMiscId},
    {{"ExtraDesc1", "Aukalýsing 1", 3028689, ftString, 2001}, 200},
    {{"ExtraDesc2", "Aukalýsing 2", 3028690, ftString, 2001}, 201},
    {{"OldISBN", "Ný útgáfa ISBN", 3042910, ftString, 2001}, 300},
    {{"OldISBNDesc", "Ný útgáfa lýsing", 3042911, ftString, 2001}, 301},
};

constexpr TCardField kLookups[] = {
    {"InBomJournal", "Í framleiðslubók?", 3047927, ftBoolean, 2},
    {"ReminderMemo", "Áminningar", 3047559, ftString, 10005},
    {"ItemInRent", "Í útleigu", 3049433, ftBoolean, 2},
    {"HasImage", "Hefur mynd", 3047920, ftBoolean, 2},
    {"UnitPrice1WTaxAndHotelStayFee", "Verð 1 m/vsk og gistináttagj.", 3034463, ftFloat, 8},
    {"UnitPrice2WTaxAndHotelStayFee", "Verð 2 m/vsk og gistináttagj.", 3034464, ftFloat, 8},
    {"UnitPrice3WTaxAndHotelStayFee", "Verð 3 m/vsk og gistináttagj.", 3034465, ftFloat, 8},
};

// The stock quantities one on-hand call fills.
constexpr const char* kStockFields[] = {"InventOnHand",         "InBackorders",         "InPurchaseOrder",
                                        "InventToHandle",       "InWOPJournals",        "QuantityInPoJournals",
                                        "QuantityBookedInPoJournals", "InWOPJournalsPending"};

// Set while an item card computes its figures: the stock and lookup services read items through
// item tables of their own, whose figures are not wanted then (and would compute the same again
// without end).
thread_local bool tInItemFigures = false;

// The card's figures that a read fills, in the order of their slots below.
enum TCardFigure {
  kFigVatPercent,
  kFigStock,  // the eight of kStockFields
  kFigMedicineInfoText = kFigStock + std::size(kStockFields),
  kFigPriceWithDiscount,
  kFigMinInventOnHandEX,
  kFigMaxInventOnHandEX,
  kFigInventToFabricate,
  kFigInBomJournal,
  kFigMemo,  // the five of kMemos
  kFigReminderMemo = kFigMemo + std::size(kMemos),
  kFigItemInRent,
  kFigHasImage,
  kFigStayFee,  // the three prices with the overnight-stay fee, kLookups[4..6]
  kFigCount = kFigStayFee + 3,
};

// The active field of each figure the card has, or null. The figures are all lookup fields of the
// card: one walk of those finds them together, where a search by name for each would first walk
// every one of the card's own fields.
using TCardFigures = std::array<TzvField*, kFigCount>;
TCardFigures ActiveCardFigures(const TzvTable& card) {
  static const std::array<std::string_view, kFigCount> names = [] {
    std::array<std::string_view, kFigCount> n{};
    n[kFigVatPercent] = "VatPercent";
    for (size_t i = 0; i < std::size(kStockFields); ++i) n[kFigStock + i] = kStockFields[i];
    n[kFigMedicineInfoText] = "MedicineInfoText";
    n[kFigPriceWithDiscount] = "PriceWithDiscount";
    n[kFigMinInventOnHandEX] = "MinInventOnHandEX";
    n[kFigMaxInventOnHandEX] = "MaxInventOnHandEX";
    n[kFigInventToFabricate] = "InventToFabricate";
    n[kFigInBomJournal] = "InBomJournal";
    for (size_t i = 0; i < std::size(kMemos); ++i) n[kFigMemo + i] = kMemos[i].Field.Name;
    n[kFigReminderMemo] = "ReminderMemo";
    n[kFigItemInRent] = "ItemInRent";
    n[kFigHasImage] = "HasImage";
    for (size_t i = 0; i < 3; ++i) n[kFigStayFee + i] = kLookups[4 + i].Name;
    return n;
  }();
  TCardFigures found{};
  for (TzvField* f : card.LookupList()) {
    const std::string& name = f->FieldName();
    for (size_t i = 0; i < kFigCount; ++i)
      if (found[i] == nullptr && name.size() == names[i].size() && StringMin(name, names[i]) == 0) {
        found[i] = f;
        break;
      }
  }
  for (TzvField*& f : found)
    if (f != nullptr && !f->Active()) f = nullptr;
  return found;
}

std::string Label(const TCardField& f) {
  return f.TextNumber == 0 ? std::string(f.Label) : zvFormatString(f.Label, {}, f.TextNumber);
}

}  // namespace

void _TTableINItems::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int quantityDecimals = SetQuantityDecimals(db, nullptr);
  for (const TCardField& f : kCalculated)
    AddLookupField(f.Name, Label(f), f.Type, f.Size, nullptr, false, 0, f.Type == ftFloat ? quantityDecimals : 0);
  for (const TMemoField& m : kMemos)
    AddLookupField(m.Field.Name, Label(m.Field), m.Field.Type, m.Field.Size, nullptr, false, 0, 0);
  const int priceDecimals = SetAmountDecimals(db, nullptr, true);
  for (const TCardField& f : kLookups)
    AddLookupField(f.Name, Label(f), f.Type, f.Size, nullptr, false, 0, f.Type == ftFloat ? priceDecimals : 0);
}

void _TTableINItems::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The database's shared item table serves lookups, also those the figures make themselves: it
  // computes none, so a lookup never moves it under its own reader.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (tInItemFigures || (db.HasSharedTable(&k_TTableINItemsClass) && &db.SharedTable(&k_TTableINItemsClass) == this))
    return;
  tInItemFigures = true;
  TzvTableState restore;
  restore.OnExit([&] { tInItemFigures = false; });
  ComputeFigures();
}

void _TTableINItems::ComputeFigures() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  const TCardFigures fig = ActiveCardFigures(*this);
  const std::string itemCode = o.ItemCode->AsString();
  if (TzvField* f = fig[kFigVatPercent]) f->SetAsFloat(GetVatPercent(db, o.SalesTaxCode->AsString(), 0));
  TzvField* const* stock = &fig[kFigStock];
  bool anyStock = false;
  for (size_t i = 0; i < std::size(kStockFields); ++i) anyStock = anyStock || stock[i] != nullptr;
  if (anyStock) {
    const TzvInventOnHand s = InVentOnHand(db, itemCode, WarehouseRestrictTo);
    const double figures[std::size(kStockFields)] = {
        s.InventOnHand,  s.InBackorders,  s.InPurchaseOrder,
        s.InventOnHand - s.InBackorders > 0 ? s.InventOnHand - s.InBackorders : 0,
        s.InWOPJournals, s.InPOJournals,  s.InPOJournalsUpdatedToIntrans,
        s.InWOPJournalsPending};
    // Set in the order they always were: what is to handle last.
    for (int i : {0, 1, 2, 5, 6, 4, 7, 3})
      if (stock[i] != nullptr) stock[i]->SetAsFloat(figures[i]);
  }
  if (TzvField* f = fig[kFigMedicineInfoText]) {
    std::string text;
    if (!o.ATCGroup->AsString().empty())
      text = o.PackageQuantity->AsString() + o.PackageCode->AsString() + " " + o.StrengthQuantity->AsString() +
             o.StrengthCode->AsString() + " [" + o.MedicineForm->AsString() + "]";
    f->SetAsString(text);
  }
  if (TzvField* f = fig[kFigPriceWithDiscount]) {
    const double price = o.UnitPrice1WithTax->AsFloat();
    f->SetAsFloat(price - price * o.Discount->AsFloat() / 100);
  }
  if (TzvField* f = fig[kFigMinInventOnHandEX]) f->SetAsFloat(FindMinInventOnHand(db, itemCode, WarehouseRestrictTo));
  if (TzvField* f = fig[kFigMaxInventOnHandEX]) f->SetAsFloat(FindMaxInventOnHand(db, itemCode, WarehouseRestrictTo));
  if (TzvField* f = fig[kFigInventToFabricate])
    f->SetAsFloat(o.ItemClass->AsInteger() == _cbBOMItem ? MaxInventToHandleInBom(db, itemCode, WarehouseRestrictTo)
                                                               : 0.0);
  if (TzvField* f = fig[kFigInBomJournal])
    f->SetAsBoolean(InBomJournalExists(db, itemCode, o.ItemClass->AsInteger()));

  const int32_t recordId = o.RecordId->AsInteger();
  // Reading a record never marks it changed: a memo text counts as typed only when a user types.
  for (size_t i = 0; i < std::size(kMemos); ++i)
    if (TzvField* f = fig[kFigMemo + i]; f != nullptr && !f->Modified()) {
      f->SetAsString(GetGeMemo(db, IDTABLEINITEMS, recordId, kMemos[i].MiscId, 0));
      f->SetModified(false);
    }
  if (TzvField* f = fig[kFigReminderMemo]) {
    f->SetAsString(GetGeMemo(db, IDTABLEINITEMS, recordId, kItemMemoMiscId, -1, _cbGeMemoRemaind));
    f->SetModified(false);
  }
  if (TzvField* f = fig[kFigItemInRent]) f->SetAsBoolean(HasUnfinishedRecurringOrder(db, itemCode));
  if (TzvField* f = fig[kFigHasImage]) f->SetAsBoolean(!GetPicturePath(db, IDTABLEINITEMS, recordId).empty());
  CalculatePriceWithHotelStayFee();
}

void _TTableINItems::CalculatePriceWithHotelStayFee() {
  if (fChangingUnitPriceHotelStayFee) return;
  const TCardFigures fig = ActiveCardFigures(*this);
  TzvField* const* stay = &fig[kFigStayFee];
  bool any = false;
  for (int n = 0; n < 3; ++n) any = any || stay[n] != nullptr;
  if (!any) return;
  InItemObject& o = Obj();
  double fee = 0;
  double feeWithTax = 0;
  if (o.ItemClass->AsInteger() == _cbHotelStayItem && !o.ExtraFeeItemCode->AsString().empty())
    GetEMHotelStayFeePrices(GetDefaultDatabase(*this), o.ExtraFeeItemCode->AsString(), fee, feeWithTax);
  fChangingUnitPriceHotelStayFee = true;
  TzvTableState restore;
  restore.OnExit([&] { fChangingUnitPriceHotelStayFee = false; });
  for (int n = 0; n < 3; ++n) {
    if (stay[n] == nullptr) continue;
    stay[n]->SetAsFloat(GetUnitPriceWithTax(n + 1).AsFloat() + feeWithTax);
    stay[n]->SetModified(false);
  }
}

}  // namespace zv

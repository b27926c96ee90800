/*
 * Keeps a booking's sale lines: the stored record and its keys, the rules that hold prices,
 * currency, rate and discount together while a line is typed, the calculated fields, and the
 * checks around post and delete. A typed field goes through DoFieldChange, which reprices from the
 * item or converts the typed price and then recalculates the discount. InternalPost writes the
 * line and may create further lines through CreateEMBookingSaleLine, whose post comes back to
 * InternalPost on another object. Much passes through the row on which the shared item, booking
 * and customer tables stand, so a search must come directly before the reads that use it.
 */
#include "tables/em/em_sale_lines.h"

#include <cmath>
#include <memory>

#include "dataset/variant.h"
#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_types.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/in/item_queries.h"
#include "tables/so/so_head.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// One list of the stored fields with type and size, expanded by whichever macro is passed in. The
// entries describe the record as stored, so an unused field such as NOT_USED keeps its place
// instead of being removed.
#define ZV_EMBSOL_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(BookingRecordId, idtLongInt, 4)         \
  F(ResourceCode, idtZString, 21)           \
  F(ItemCode, idtZString, 21)               \
  F(Quantity, idtDouble, 8)                 \
  F(SoHeadRecId, idtLongInt, 4)             \
  F(IncludedInPrice, idtBoolean, 1)         \
  F(AddTime, idtDateTime, 8)                \
  F(Origin, idtLongInt, 4)                  \
  F(ItemPrice, idtDouble, 8)                \
  F(InvoiceStatus, idtLongInt, 4)           \
  F(OriginHeadID, idtLongInt, 4)            \
  F(OriginLineID, idtLongInt, 4)            \
  F(ItemDiscount, idtDouble, 8)             \
  F(ItemDiscountPercent, idtDouble, 8)      \
  F(ItemPriceWithTax, idtDouble, 8)         \
  F(ItemDiscountWithTax, idtDouble, 8)      \
  F(DateFrom, idtDateTime, 8)               \
  F(DateTo, idtDateTime, 8)                 \
  F(ResourceGroupId, idtZString, 21)        \
  F(NOT_USED, idtZString, 21)               \
  F(Customer, idtZString, 13)               \
  F(CurrencyCode, idtZString, 4)            \
  F(Exchange, idtDouble, 8)                 \
  F(ItemDescription, idtZString, 61)        \
  F(SalesPerson, idtZString, 13)            \
  F(ParticipantRecordID, idtLongInt, 4)     \
  F(PriceRecId, idtLongInt, 4)              \
  F(ItemPriceForeign, idtDouble, 8)         \
  F(ItemPriceForeignWithTax, idtDouble, 8)  \
  F(CostPriceWithoutTax, idtDouble, 8)      \
  F(FILLER, idtZString, 9)                  \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kFields[] = {ZV_EMBSOL_FIELDS(ZV_FIELD_DECL)};
// Lines share key values, and key fields change after the insert: moving lines to another invoice
// state rewrites both SoHeadRecId and InvoiceStatus.
constexpr uint16_t kEMSaleLinesDup = kdDuplicates | kdModifiable;
// The position in the list is the index number, counted from 0, so (SoHeadRecId, InvoiceStatus) is
// 6 and (BookingRecordId, ParticipantRecordID) is 7. A key put in the middle would renumber those
// after it. Keys that begin with BookingRecordId can be ranged by the booking alone.
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kEMSaleLinesDup, {"BookingRecordId", AltCollate("ResourceCode")}},
    {kEMSaleLinesDup, {AltCollate("ItemCode")}},
    {kEMSaleLinesDup, {AltCollate("Customer")}},
    {kEMSaleLinesDup, {"InvoiceStatus"}},
    {kEMSaleLinesDup, {"Origin", "OriginHeadID", "OriginLineID"}},
    {kEMSaleLinesDup, {"SoHeadRecId", "InvoiceStatus"}},
    {kEMSaleLinesDup, {"BookingRecordId", "ParticipantRecordID"}},
    {kEMSaleLinesDup, {"DateFrom"}},
    {kEMSaleLinesDup, {"BookingRecordId", AltCollate("ResourceGroupId"), "PriceRecId", AltCollate("ResourceCode")}},
    {kEMSaleLinesDup, {AltCollate("CurrencyCode")}},
    {kEMSaleLinesDup, {"BookingRecordId", "AddTime"}},
    {kEMSaleLinesDup, {"IncludedInPrice"}},
    {kEMSaleLinesDup, {"BookingRecordId", "InvoiceStatus"}},
};

constexpr int32_t kWhite = 0xFFFFFF;

// One calculated field: its name, the built-in caption with the number of its user text, and its
// type. Size is the text length and stays 0 for numbers.
struct TEMSaleLinesCalcDecl {
  const char* Name;
  const char* Caption;
  int32_t TextNumber;
  TFieldType Type;
  int Size;
};
constexpr TEMSaleLinesCalcDecl kEMSaleLinesCalc[] = {
    {"ItemDescription2", "Lýsing2", 3027570, ftString, 41},
    {"CustomerName", "Nafn skuldunauts", 3031133, ftString, 41},
    {"Total", "Brúttóupphæð", 3036507, ftFloat, 0},
    {"TotalWithTax", "Brúttóupphæð m/VSK", 3036508, ftFloat, 0},
    {"NetAmount", "Samtals", 3027572, ftFloat, 0},
    {"NetAmountWithTax", "Samtals m/VSK", 3030415, ftFloat, 0},
    {"BookingNumber", "Bókun", 3030412, ftString, 11},
    {"Color", "Litur", 3031548, ftInteger, 0},
    {"CurNetAmount", "Samtals í erl.", 3036509, ftFloat, 0},
    {"CurNetAmountWithTax", "Samtals í erl. m/VSK", 3036510, ftFloat, 0},
    {"CurItemDiscount", "Afsl. í erl. mynt", 3036511, ftFloat, 0},
    {"CurItemDiscountWithTax", "Afsl. m/VSK í erl. mynt", 3036512, ftFloat, 0},
    {"BookingCurNetAmount", "Samt. í gjaldm. bókunar", 3036513, ftFloat, 0},
    {"BookingCurNetAmountWithTax", "Samt. í gjaldm. bókunar m/VSK", 3036514, ftFloat, 0},
    {"InvoiceNumber", "Reikningsnúmer", 3044980, ftInteger, 0},
};
// The calculated amounts that have a meaning only with foreign currency; DoCreateFields hides them
// when the company does not show currencies.
constexpr const char* kCurrencyCalc[] = {"CurNetAmount", "CurNetAmountWithTax", "CurItemDiscount",
                                         "CurItemDiscountWithTax", "BookingCurNetAmount",
                                         "BookingCurNetAmountWithTax"};

std::string EMSaleLinesTrimmed(const std::string& text) { return _BOff_(text, ' '); }

// A missing rate counts as 1, so that dividing by it is possible and leaves the amount unchanged.
double NonZeroRate(double rate) { return IsZero(rate) ? 1.0 : rate; }

// The object is shared, and so is its current row: after FindItem the callers read the item from
// here, until another search moves it.
_TTableINItems& Items(TzvDefaultDatabase& db) {
  return static_cast<_TTableINItems&>(db.SharedTable(&k_TTableINItemsClass));
}

}  // namespace

ZV_TABLE_CLASS(_TTableEMBookingSaleLines, kTzvTableClass);
// Constant initialisation is demanded so that the layout is ready before any constructor of a
// static object could use it.
constinit const TzvTableLayout kEMBookingSaleLinesLayout{
    .PhysicalName = "EMBSOL", .TableId = IDTABLEEMBOOKINGSALELINES, .DisplayName = "Bókunarlínur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMBookingSaleLinesClass};

_TTableEMBookingSaleLines::_TTableEMBookingSaleLines(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMBookingSaleLinesLayout);
}

// The booking's scroll callback points at this object, so the link has to go before the object
// does. An exception leaving a destructor would end the program, hence the empty catch.
_TTableEMBookingSaleLines::~_TTableEMBookingSaleLines() {
  try {
    LinkMaster(nullptr);
  } catch (...) {
  }
}

// The callback captures this object and runs MasterScroll; passing null takes the link away.
void _TTableEMBookingSaleLines::LinkMaster(_TTableEMBooking* master) {
  fLink.Link(*this, &_TTableEMBooking::LinkBookingSalesLines, master, [this] { MasterScroll(); });
}

// Follows the linked booking by ranging on its record id. Nothing happens while a line is being
// edited or inserted, since moving the range would take the row away from under the user.
void _TTableEMBookingSaleLines::MasterScroll() {
  if (fLink.Master() != nullptr && Active() && State() == dsBrowse) {
    const int32_t id = fLink.Master()->Obj().RecordId->AsInteger();
    CancelRange();
    SetIndexNumber(kEMSaleLinesByBooking);
    SetRange({Variant(id)}, {Variant(id)});
    First();
  }
}

// Finds the currency and rate of the line's booking: from the linked booking when it is open, else
// from the shared booking table, on the row where EMBookingExists has found the line's
// BookingRecordId. Callers may divide by the rate, because it is not handed back as zero.
void _TTableEMBookingSaleLines::GetBookingCurrencyExchange(std::string& currencyCode, double& exchange) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  currencyCode.clear();
  exchange = 0;
  if (fLink.Master() != nullptr && fLink.Master()->Active()) {
    currencyCode = fLink.Master()->Obj().CurrencyCode->AsString();
    exchange = fLink.Master()->Obj().Exchange->AsFloat();
  } else if (const int32_t id = FieldByNameZv("BookingRecordId")->AsInteger(); id != 0 && EMBookingExists(db, id, false)) {
    TzvTable& booking = db.SharedTable(IDTABLEEMBOOKING);
    currencyCode = booking.FieldByNameZv("CurrencyCode")->AsString();
    exchange = booking.FieldByNameZv("Exchange")->AsFloat();
  }
  // Without a booking, or with one that names no currency, the local currency is taken; a zero
  // rate becomes 1.
  if (EMSaleLinesTrimmed(currencyCode).empty()) currencyCode = LocalCurrency(db);
  exchange = NonZeroRate(exchange);
}

// Takes over the booking's rate after it has changed, but only for a line in the booking's own
// currency. A line in another currency keeps the rate it has.
void _TTableEMBookingSaleLines::RefreshLineFields(TzvTable& booking) {
  if (StringMin(booking.FieldByNameZv("CurrencyCode")->AsString(), FieldByNameZv("CurrencyCode")->AsString()) == 0)
    FieldByNameZv("Exchange")->SetAsFloat(booking.FieldByNameZv("Exchange")->AsFloat());
}

// Links the code fields to their lookup tables and words the labels for the booking kind.
// BookingType is read here, so it must be set before the table is opened.
void _TTableEMBookingSaleLines::DoCreateFields() {
  TzvTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  FieldByNameZv("ResourceCode")->Viewid = IDTABLEEMRESOURCE;
  FieldByNameZv("ItemCode")->Viewid = IDTABLEINITEMS;
  FieldByNameZv("ResourceGroupId")->Viewid = IDTABLEEMRESOURCEGROUP;
  FieldByNameZv("Customer")->Viewid = IDTABLEARCUSTOMERS;
  FieldByNameZv("Customer")->StringRJust = true;
  FieldByNameZv("CurrencyCode")->Viewid = IDTABLECURRENCYHEADS;
  FieldByNameZv("NOT_USED")->SetVisible(false);
  if (!CurrencyVisible(db))
    for (const char* name : {"CurrencyCode", "Exchange"}) FieldByNameZv(name)->SetVisible(false);
  // Hotel bookings speak of rooms, room types and guests, and do not show the customer on the
  // line.
  if (BookingType == kEMKindHotel) {
    FieldByNameZv("ResourceCode")->SetDisplayLabel(zvFormatString("Herbergi", {}, 3030414));
    FieldByNameZv("ResourceGroupId")->SetDisplayLabel(zvFormatString("Herbergistegund", {}, 3031767));
    FieldByNameZv("ParticipantRecordID")->SetDisplayLabel(zvFormatString("Auðkenni gestar", {}, 3031768));
    FieldByNameZv("Customer")->SetVisible(false);
  }
  if (FindField("ItemDescription2") == nullptr) return;  // the calculated fields come with a view
  for (const char* name : {"NetAmount", "Total"}) SetAmountDecimals(db, FieldByNameZv(name), false);
  for (const char* name : {"NetAmountWithTax", "TotalWithTax"}) SetAmountDecimals(db, FieldByNameZv(name), true);
  FieldByNameZv("Color")->FieldOptions = foColorCombox;
  if (!CurrencyVisible(db))
    for (const char* name : kCurrencyCalc) FieldByNameZv(name)->SetVisible(false);
}

void _TTableEMBookingSaleLines::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  // Amounts start with two decimals; DoCreateFields sets the decimals of the net and total amounts
  // afterwards.
  for (const TEMSaleLinesCalcDecl& c : kEMSaleLinesCalc)
    AddLookupField(c.Name, zvFormatString(c.Caption, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0,
                   c.Type == ftFloat ? 2 : 0);
  // This field is not in the table above because its caption depends on the booking kind:
  // participant by default, student for seminars, guest for hotels.
  const char* caption = "Þátttakandi";
  int32_t text = 3031634;
  if (BookingType == kEMKindSeminar) caption = "Nemandi", text = 3031636;
  if (BookingType == kEMKindHotel) caption = "Gestur", text = 3031635;
  AddLookupField("ParticipantName", zvFormatString(caption, {}, text), ftString, 61, nullptr, false, 0, 0);
}

// A new line starts in the local currency, even when the linked booking has another. The booking
// and its customer come from the link; an unlinked object leaves them to the caller.
void _TTableEMBookingSaleLines::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (fLink.Master() != nullptr && fLink.Master()->Active()) {
    FieldByNameZv("BookingRecordId")->SetAsInteger(fLink.Master()->Obj().RecordId->AsInteger());
    FieldByNameZv("Customer")->SetAsString(fLink.Master()->Obj().ArCustNumber->AsString());
  }
  FieldByNameZv("CurrencyCode")->SetAsString(LocalCurrency(db));
  FieldByNameZv("AddTime")->SetAsFloat(LocalNow());
  // Comes after the booking id is set above, since the default room is found from the booking's
  // number.
  if (const int32_t id = FieldByNameZv("BookingRecordId")->AsInteger(); id != 0)
    FieldByNameZv("ResourceCode")->SetAsString(GetEMBookingDefaultRoom(db, EMGetBookingNumber(db, id)));
}

// Searches for the line's item and leaves the shared item table on it, which is what
// SetPricesFromItem and the tax calculation then read. A blank code answers false without a
// search, and the item table stays where it was.
bool _TTableEMBookingSaleLines::FindItem() {
  _TTableINItems& items = Items(GetDefaultDatabase(*this));
  if (items.IndexNumber() != _TTableINItems::kByItemCode) items.SetIndexNumber(_TTableINItems::kByItemCode);
  const std::string code = FieldByNameZv("ItemCode")->AsString();
  return !EMSaleLinesTrimmed(code).empty() && items.Findkey({Variant(code)});
}

// Prices of the item the shared item table stands on, converted at the line's rate; the price
// number is the group plus one.
void _TTableEMBookingSaleLines::SetPricesFromItem(double lineRate, int32_t priceGroup) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableINItems& items = Items(db);
  const std::string currency = FieldByNameZv("CurrencyCode")->AsString();
  const int32_t price = priceGroup + 1;
  auto set = [&](const char* name, double value) { FieldByNameZv(name)->SetAsFloat(value); };
  // A blank currency counts as local.
  const bool foreign = !EMSaleLinesTrimmed(currency).empty() && currency != LocalCurrency(db);
  // An item with a price of its own in the line's currency is priced from that, and the local
  // price follows from the rate: 10 at a rate of 140 gives 1400. This price wins over converting
  // the local one.
  if (foreign && items.HasCurrencyPrice(currency)) {
    const double p = items.GetCurrencyUnitPrice(currency, price);
    const double pt = items.GetCurrencyUnitPriceWithTax(currency, price);
    set("ItemPriceForeign", p);
    set("ItemPriceForeignWithTax", pt);
    set("ItemPrice", p * lineRate);
    set("ItemPriceWithTax", pt * lineRate);
    return;
  }
  // Otherwise the item's local price is the starting point.
  const double p = items.GetUnitPrice(price).AsFloat();
  const double pt = items.GetUnitPriceWithTax(price).AsFloat();
  set("ItemPrice", p);
  set("ItemPriceWithTax", pt);
  // The conversion now goes the other way, 1400 at a rate of 140 giving 10. The rate must not be
  // zero; itemRate in DoFieldChange sees to that.
  if (foreign) {
    set("ItemPriceForeign", p / lineRate);
    set("ItemPriceForeignWithTax", pt / lineRate);
  } else {
    set("ItemPriceForeign", items.FieldByNameZv("UnitPrice1")->AsFloat());
    set("ItemPriceForeignWithTax", items.FieldByNameZv("UnitPrice1WithTax")->AsFloat());
  }
}

// Calculates both discount amounts for the whole quantity from the percent. They are in the line's
// currency: a foreign line uses the foreign prices, others the local ones.
void _TTableEMBookingSaleLines::DiscountFromPercent() {
  if (fInDiscount) return;
  TzvTableState state;
  // Writing an amount can set off DoFieldChange for it, which would calculate the percent back
  // from the rounded amount. The flag stops that round trip, and the state object restores it on
  // the way out, also after an exception.
  state.Switch(fInDiscount, true);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string currency = FieldByNameZv("CurrencyCode")->AsString();
  const bool foreign = IsForeignCurrency(db, currency);
  const double price = FieldByNameZv(foreign ? "ItemPriceForeign" : "ItemPrice")->AsFloat();
  const double priceWithTax = FieldByNameZv(foreign ? "ItemPriceForeignWithTax" : "ItemPriceWithTax")->AsFloat();
  const double quantity = FieldByNameZv("Quantity")->AsFloat();
  const double percent = FieldByNameZv("ItemDiscountPercent")->AsFloat();
  // The line's currency decides the decimals, or the company's setting for a local line.
  const int16_t decimals = static_cast<int16_t>(foreign ? CurrencyDecimals(db, currency) : CompanyDecimals(db));
  // Ten percent on 3 at 1240 with tax is 372, rounded because it is the amount the user sees and
  // types.
  FieldByNameZv("ItemDiscountWithTax")->SetAsFloat(RoundNumber(percent / 100 * priceWithTax * quantity, decimals));
  // The amount without tax is left unrounded; with a price of 1000 the same line gives 300.
  FieldByNameZv("ItemDiscount")->SetAsFloat(percent / 100 * price * quantity);
}

// With no quantity or no price there is no percent to find: the one the line has is kept.
void _TTableEMBookingSaleLines::DiscountFromAmount() {
  if (fInDiscount) return;
  TzvTableState state;
  // The same flag as in DiscountFromPercent, so that writing the percent does not replace the
  // amount just typed.
  state.Switch(fInDiscount, true);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool foreign = IsForeignCurrency(db, FieldByNameZv("CurrencyCode")->AsString());
  const double price = FieldByNameZv(foreign ? "ItemPriceForeign" : "ItemPrice")->AsFloat();
  const double priceWithTax = FieldByNameZv(foreign ? "ItemPriceForeignWithTax" : "ItemPriceWithTax")->AsFloat();
  const double quantity = FieldByNameZv("Quantity")->AsFloat();
  TzvField* percent = FieldByNameZv("ItemDiscountPercent");
  // A discount of 100 on 3 at 1000 becomes 3.33 percent. The percent is kept to two decimals,
  // while the typed amount stays as it is. Testing both factors also avoids a division by zero.
  if (NotZero(priceWithTax) && NotZero(quantity))
    percent->SetAsFloat(
        RoundNumber(FieldByNameZv("ItemDiscountWithTax")->AsFloat() / (quantity * priceWithTax) * 100, 2));
  // Uses the percent as it now stands, rounded or kept, so that the amount without tax agrees with
  // it: 3.33 percent of 3 at 800 is 79.92.
  FieldByNameZv("ItemDiscount")->SetAsFloat(percent->AsFloat() / 100 * price * quantity);
}

// Brings the other price fields in line after one has changed. In each branch the rate is settled
// first, then the prices, then the discount, because each step reads what the one before it wrote.
void _TTableEMBookingSaleLines::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  // Lets a caller fill the fields with values of its own without having them recalculated.
  if (SkipDoFieldChange) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string name = field.FieldName();
  // Fields outside this list leave here, before the searches for the booking and the customer
  // below. A field given a branch further down must be listed here as well.
  static constexpr const char* kRuled[] = {"ItemCode", "ItemPriceWithTax", "ItemPriceForeignWithTax", "Quantity",
                                           "ItemDiscountPercent", "ItemDiscountWithTax", "CurrencyCode", "Exchange"};
  bool ruled = false;
  for (const char* r : kRuled) ruled = ruled || name == r;
  if (!ruled) return;
  std::string bookingCurrency;
  double bookingRate = 1;
  GetBookingCurrencyExchange(bookingCurrency, bookingRate);
  // The rate as it was when the change came in, used to convert a typed price. The currency branch
  // changes Exchange later and therefore reads it again through itemRate.
  const double lineRate = NonZeroRate(FieldByNameZv("Exchange")->AsFloat());
  // An item's prices convert at the line's own rate; a line without one at the booking's.
  auto itemRate = [&] {
    // Read at the time of the call, so that repricing after a currency change sees the new rate.
    const double rate = FieldByNameZv("Exchange")->AsFloat();
    return IsZero(rate) ? bookingRate : rate;
  };
  // Stays 0, which means price number 1, for a line with no customer or an unknown one.
  // CustomerExists leaves the shared customer table on the row read here.
  int32_t priceGroup = 0;
  const std::string customer = FieldByNameZv("Customer")->AsString();
  if (!EMSaleLinesTrimmed(customer).empty() && CustomerExists(db, customer, false))
    priceGroup = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("PriceGroup")->AsInteger();
  _TTableINItems& items = Items(db);
  if (items.IndexNumber() != _TTableINItems::kByItemCode) items.SetIndexNumber(_TTableINItems::kByItemCode);
  auto set = [&](const char* n, double v) { FieldByNameZv(n)->SetAsFloat(v); };
  // Works out both prices without tax from the two with tax, by the item's tax code and today's
  // date. Without a known item there is no tax code, and the prices without tax stay as they are.
  auto pricesWithoutTax = [&] {
    if (!FindItem()) return;
    const std::string taxCode = items.FieldByNameZv("SalesTaxCode")->AsString();
    const uint32_t today = MachineDate();
    set("ItemPrice", ItemUnitPrice(db, FieldByNameZv("ItemPriceWithTax")->AsFloat(), taxCode, today));
    set("ItemPriceForeign", ItemUnitPrice(db, FieldByNameZv("ItemPriceForeignWithTax")->AsFloat(), taxCode, today));
  };
  if (name == "ItemCode") {
    const std::string code = field.AsString();
    if (FindItem()) {
      SetPricesFromItem(itemRate(), priceGroup);
    } else {
      set("ItemPrice", 0);
      set("ItemPriceWithTax", 0);
    }
    // Has to come before the discount, which is multiplied by the quantity.
    if (IsZero(FieldByNameZv("Quantity")->AsFloat())) set("Quantity", 1);
    // The line's discount is its percent of the new item's price, not the old item's amount.
    DiscountFromPercent();
    // A booking in foreign currency shows the item's second name, and falls back on the first when
    // the second is blank.
    const std::string name2 = IsForeignCurrency(db, bookingCurrency) ? ItemCodeName2(db, code) : std::string();
    FieldByNameZv("ItemDescription")->SetAsString(EMSaleLinesTrimmed(name2).empty() ? ItemCodeName(db, code) : name2);
  } else if (name == "ItemPriceWithTax") {
    set("ItemPriceForeignWithTax", field.AsFloat() / lineRate);
    // Both prices with tax must be in place before this call, since it reads both. With a rate of
    // 140, a typed 1400 has just set the foreign price to 10.
    pricesWithoutTax();
    DiscountFromPercent();
  } else if (name == "ItemPriceForeignWithTax") {
    set("ItemPriceWithTax", field.AsFloat() * lineRate);
    // The same in the other direction: a typed foreign price of 10 has set the local one to 1400.
    pricesWithoutTax();
    DiscountFromPercent();
  } else if (name == "Quantity" || name == "ItemDiscountPercent") {
    DiscountFromPercent();
  } else if (name == "ItemDiscountWithTax") {
    DiscountFromAmount();
  } else if (name == "CurrencyCode") {
    const std::string code = ISLUppercaseString(field.AsString());
    // Written back only when the case differs, so that a code already in capitals causes no second
    // change.
    if (code != field.AsString()) field.SetAsString(code);
    // A line in the booking's currency takes the booking's rate, whether the booking is linked or
    // named by the line alone: its prices are converted at it.
    if (fLink.Master() != nullptr && fLink.Master()->Active() && StringMin(fLink.Master()->Obj().CurrencyCode->AsString(), code) == 0)
      set("Exchange", fLink.Master()->Obj().Exchange->AsFloat());
    else if (IsForeignCurrency(db, code) && StringMin(bookingCurrency, code) == 0)
      set("Exchange", bookingRate);
    else
      set("Exchange", CurrencyRateSell(db, code, MachineDate()));
    // The rate is set by now, so the item is priced in the new currency at the new rate. Without a
    // known item the prices keep their numbers.
    if (FindItem()) SetPricesFromItem(itemRate(), priceGroup);
    DiscountFromPercent();
  } else if (name == "Exchange") {
    // A new rate prices the line from the item again, which replaces a price typed by hand.
    if (FindItem()) SetPricesFromItem(itemRate(), priceGroup);
    DiscountFromPercent();
  }
}

// Fills the calculated fields for the current row. Values that need a search are fetched only if
// the view has the field active, since this runs for each row read.
void _TTableEMBookingSaleLines::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto active = [&](const char* name) { return FieldByNameZv(name)->Active(); };
  // Leaves inactive fields alone, so the cheap amounts below can be put without a test of their
  // own.
  auto put = [&](const char* name, const Variant& value) {
    TzvField* f = FieldByNameZv(name);
    if (f->Active()) f->SetAsVariant(value);
  };
  auto num = [&](const char* name) { return FieldByNameZv(name)->AsFloat(); };
  const std::string itemCode = FieldByNameZv("ItemCode")->AsString();
  const std::string currency = FieldByNameZv("CurrencyCode")->AsString();
  // The part left to pay: a discount of 25 percent gives 0.75, so 2 at 1000 come to a net 1500.
  const double quantity = num("Quantity"), share = 1 - num("ItemDiscountPercent") / 100;
  const double net = quantity * num("ItemPrice") * share;
  const double netWithTax = quantity * num("ItemPriceWithTax") * share;
  if (active("ItemDescription2"))
    put("ItemDescription2", Variant(ItemExists(db, itemCode, false)
                                        ? db.SharedTable(IDTABLEINITEMS).FieldByNameZv("Description")->AsString()
                                        : std::string()));
  if (active("CustomerName")) put("CustomerName", Variant(CustomerName(db, FieldByNameZv("Customer")->AsString())));
  put("Total", Variant(quantity * num("ItemPrice")));
  put("TotalWithTax", Variant(quantity * num("ItemPriceWithTax")));
  put("NetAmount", Variant(net));
  const int16_t companyDecimals = static_cast<int16_t>(CompanyDecimals(db));
  // The amount with tax is rounded to the company's decimals, while NetAmount above keeps its full
  // precision.
  put("NetAmountWithTax", Variant(RoundNumber(netWithTax, companyDecimals)));
  // Finding the booking may take a search, so it is done only when one of these three is shown. A
  // further field that uses bookingRate or bookingDecimals must be added to this test.
  const bool anyBookingCurrency = active("CurNetAmountWithTax") || active("BookingCurNetAmount") ||
                                  active("BookingCurNetAmountWithTax");
  std::string bookingCurrency;
  double bookingRate = 1;
  if (anyBookingCurrency) GetBookingCurrencyExchange(bookingCurrency, bookingRate);
  // Right only after GetBookingCurrencyExchange has filled the currency, which is why it is called
  // inside the tests below.
  const auto bookingDecimals = [&] { return static_cast<int16_t>(CurrencyDecimals(db, bookingCurrency)); };
  const double rate = NonZeroRate(num("Exchange"));
  put("CurNetAmount", Variant(quantity * num("ItemPriceForeign") * share));
  if (active("CurNetAmountWithTax"))
    put("CurNetAmountWithTax", Variant(RoundNumber(quantity * num("ItemPriceForeignWithTax") * share, bookingDecimals())));
  put("CurItemDiscount", Variant(num("ItemDiscount") / rate));
  if (active("CurItemDiscountWithTax")) {
    const std::string lineCurrency = EMSaleLinesTrimmed(currency).empty() ? LocalCurrency(db) : currency;
    put("CurItemDiscountWithTax", Variant(RoundNumber(num("ItemDiscountWithTax") / rate,
                                                      static_cast<int16_t>(CurrencyDecimals(db, lineCurrency)))));
  }
  // Goes from the local amount to the booking's currency: 1500 at a rate of 150 gives 10. The rate
  // is 1 or another nonzero value here.
  if (active("BookingCurNetAmount")) put("BookingCurNetAmount", Variant(RoundNumber(net / bookingRate, bookingDecimals())));
  if (active("BookingCurNetAmountWithTax"))
    put("BookingCurNetAmountWithTax", Variant(RoundNumber(netWithTax / bookingRate, bookingDecimals())));
  // The invoice number is always there: the invoice screens sort and search on it.
  {
    const int32_t status = FieldByNameZv("InvoiceStatus")->AsInteger();
    const int32_t head = FieldByNameZv("SoHeadRecId")->AsInteger();
    // Zero stands for a line in any other state, and for an invoice that is not found.
    int32_t number = 0;
    if (status == kEMSaleLinePostedInvoice) {
      TzvTable& posted = db.SharedTable(IDTABLESOPOSTEDHEAD);
      // The head's id is a record id, so the shared table is put on that index before the search;
      // it stays there afterwards.
      posted.SetIndexNumber(_TTableSoHead::kByRecordId);
      if (posted.Findkey({Variant(head)})) number = posted.FieldByNameZv("InvoiceNumber")->AsInteger();
    } else if ((status == kEMSaleLineUnpostedPosInvoice || status == kEMSaleLinePostedPosInvoice) &&
               EMInvoiceExists(db, head, false)) {
      // Read from the row on which EMInvoiceExists has left the shared invoice table.
      number = db.SharedTable(IDTABLEEMINVOICES).FieldByNameZv("InvoiceNumber")->AsInteger();
    }
    FieldByNameZv("InvoiceNumber")->SetAsInteger(number);
  }
  const int32_t bookingId = FieldByNameZv("BookingRecordId")->AsInteger();
  if (active("BookingNumber")) put("BookingNumber", Variant(EMGetBookingNumber(db, bookingId)));
  if (active("Color")) {
    const std::string group = FieldByNameZv("ResourceGroupId")->AsString();
    // White is for a line without a group or an object without an open booking. A group that is
    // not found gives an empty value instead.
    Variant color(kWhite);
    if (fLink.Master() != nullptr && fLink.Master()->Active() && !EMSaleLinesTrimmed(group).empty()) {
      const std::string owner = fLink.Master()->Obj().MasterResourceGroupOwnerNumber->AsString();
      // A group id is unique only together with its owner, so the owner is found first from the
      // booking.
      const int32_t ownerId = GetEMMasterResourceGroupOwnerId(db, owner, 1, false);
      color = EMResourceGroupExists(db, group, ownerId, false)
                  ? Variant(db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("Color")->AsInteger())
                  : Variant();
    }
    put("Color", color);
  }
  TzvField* participant = FieldByNameZv("ParticipantName");
  participant->SetAsString(EMParticipantName(db, FieldByNameZv("ParticipantRecordID")->AsInteger()));
  // Filling in the name is not an edit. InternalPost takes a modified, blank name as the user's
  // wish to remove the participant, so the mark has to be cleared here.
  participant->SetModified(false);
}

// Runs through all the checks and ends with one refusal where messages are gathered, so the user
// sees the faults together.
void _TTableEMBookingSaleLines::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](const char* field, const std::string& message) {
    TzvField* f = FieldByNameZv(field);
    // The final refusal names the first field that failed.
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(message, f, messages);
  };
  const std::string code = EMSaleLinesTrimmed(FieldByNameZv("ItemCode")->AsString());
  const bool itemFound = !code.empty() && ItemCodeExists(db, code, false);
  if (code.empty())
    fail("ItemCode", zvFormatString("Nauðsynlegt að skrá vörunúmer.", {}, 3031579));
  else if (!itemFound)
    fail("ItemCode", zvFormatString("Engin vara til með vörunúmerið %s.", {code}, 3031580));
  // Reads the item on which ItemCodeExists has just left the shared table, so no other item search
  // may come between.
  if (itemFound && db.SharedTable(IDTABLEINITEMS).FieldByNameZv("Inactive")->AsBoolean())
    fail("ItemCode", zvFormatString("Varan %s - %s er óvirk.",
                                    {code, db.SharedTable(IDTABLEINITEMS).FieldByNameZv("Description")->AsString()},
                                    3033769));
  if (IsZero(FieldByNameZv("Quantity")->AsFloat()))
    fail("Quantity", zvFormatString("Magn má ekki vera 0.", {}, 3031581));
  const double percent = FieldByNameZv("ItemDiscountPercent")->AsFloat();
  // Both ends are allowed: 0 is no discount and 100 a free line.
  if (percent > 100 || percent < 0)
    fail("ItemDiscountPercent",
         zvFormatString("Afsláttarprósenta er ekki gild.  Verður að vera milli 0 og 100", {}, 3036515));
  const std::string room = EMSaleLinesTrimmed(FieldByNameZv("ResourceCode")->AsString());
  // Only hotel bookings require the room to be among those booked; for the other kinds the code is
  // not checked.
  if (!room.empty() && BookingType == kEMKindHotel &&
      !EMResourceBookingExists(db, FieldByNameZv("BookingRecordId")->AsInteger(), room))
    fail("ResourceCode", zvFormatString("Herbergi númer %s er ekki úthlutað á bókuninni.", {room}, 3031582));
  const std::string customer = EMSaleLinesTrimmed(FieldByNameZv("Customer")->AsString());
  if (!customer.empty() && !CustomerExists(db, customer, false))
    fail("Customer", zvFormatString("Skuldunautur númer %s er ekki til.", {customer}, 3031583));
  const std::string currency = EMSaleLinesTrimmed(FieldByNameZv("CurrencyCode")->AsString());
  // Checked only where the company shows currencies; a blank code passes as the local currency.
  if (CurrencyVisible(db) && !currency.empty()) {
    std::string bookingCurrency;
    double bookingRate = 1;
    GetBookingCurrencyExchange(bookingCurrency, bookingRate);
    const std::string local = LocalCurrency(db);
    if (!CurrencyExists(db, currency, false))
      fail("CurrencyCode", zvFormatString("Gjaldmiðillinn %s er ekki til", {currency}, 3033839));
    // A line may be in the local currency or the booking's. With ISK local and a booking in EUR, a
    // line in USD is refused and the text names both; when the booking is in ISK itself, the text
    // names just that one.
    if (StringMin(currency, local) != 0 && StringMin(currency, bookingCurrency) != 0)
      fail("CurrencyCode", StringMin(local, bookingCurrency) != 0
                               ? zvFormatString("Aðeins má nota gjaldmiðlana %s og %s í bókuninni",
                                                {local, bookingCurrency}, 3036517)
                               : zvFormatString("Aðeins má nota gjaldmiðilinn %s í bókuninni", {bookingCurrency},
                                                3036516));
  }
  // A line that is on an invoice is closed to editing, as the invoice was made from its amounts.
  if (FieldByNameZv("InvoiceStatus")->AsInteger() != kEMSaleLineNotInvoiced)
    fail("InvoiceStatus", zvFormatString("Ekki er leyfilegt að breyta færslu sem komin er á reikning.", {}, 3030882));
  ThrowValidateMessageIfNeeded(messages, first);
}

bool _TTableEMBookingSaleLines::CanDelete(std::string& errorText) {
  return EMBookingSaleLines_CanDelete(GetDefaultDatabase(*this), FieldByNameZv("RecordId")->AsInteger(), errorText);
}

void _TTableEMBookingSaleLines::InternalDelete() {
  // Asked again here, so that a delete by code which did not call CanDelete is refused too. The
  // qualified name keeps to this class's rule whatever a derived class overrides.
  if (std::string refusal; !_TTableEMBookingSaleLines::CanDelete(refusal)) throw Exception(refusal);
  TzvTable::InternalDelete();
}

// The line and the extra lines its item brings along are written in one transaction; the extra
// lines go through an object of their own, so the object posting this line keeps its row. The
// stay-fee test reads this line's own item, read before any extra line is made.
void _TTableEMBookingSaleLines::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Kept now, because the state is no longer dsInsert once the base class has posted.
  const bool inserting = State() == dsInsert;
  // The field exists only when the calculated fields were made, so it may be null. A name the user
  // has blanked takes the participant off the line.
  TzvField* participant = static_cast<TzvField*>(FindField("ParticipantName"));
  if (participant != nullptr && participant->Modified() && EMSaleLinesTrimmed(participant->AsString()).empty())
    FieldByNameZv("ParticipantRecordID")->SetAsInteger(0);
  RunInTransaction(Database(), [&] {
    // A new line, or a line given to another booking, needs its booking, locked until the line is
    // committed: a booking deleted meanwhile by another user takes its lines, so the line waits for
    // that delete and is refused instead of being left without its booking.
    if (TzvField* booking = FieldByNameZv("BookingRecordId");
        booking->AsInteger() != 0 && (inserting || booking->Modified()))
      LockEMBookingUntilTransactionEnds(db, booking->AsInteger());
    TzvTable::InternalPost();
    // Tells the caller whether this post made extra lines; set back for each post, so an edit
    // leaves it false.
    fAttachmentRecordWasPosted = false;
    // Editing a line brings no extra lines, which would otherwise be added again at each change.
    // FindItem also puts the shared item table on this line's item for the reads below.
    if (!inserting || !FindItem()) return;
    _TTableINItems& items = Items(db);
    // Copied out before anything else is posted: the extra line's own post moves the shared item
    // table to another item.
    const std::string attachment = EMSaleLinesTrimmed(items.FieldByNameZv("AttachmentItemCode")->AsString());
    const int32_t itemClass = items.FieldByNameZv("ItemClass")->AsInteger();
    const std::string feeItem = EMSaleLinesTrimmed(items.FieldByNameZv("ExtraFeeItemCode")->AsString());
    const double added = FieldByNameZv("AddTime")->AsFloat();
    const std::string room = FieldByNameZv("ResourceCode")->AsString();
    // The item codes from the first line down to this one. The object that writes the extra lines
    // gets the list, so its InternalPost can tell when an item comes round again.
    std::vector<std::string> chain = fAttachmentChain;
    chain.push_back(EMSaleLinesTrimmed(FieldByNameZv("ItemCode")->AsString()));
    std::unique_ptr<_TTableEMBookingSaleLines> extra;
    // Made on first need and then used for both kinds of extra line, so most posts do not open a
    // second table. BookingType is given before Open, as the fields are worded by it.
    auto extraTable = [&]() -> _TTableEMBookingSaleLines& {
      if (!extra) {
        extra = std::make_unique<_TTableEMBookingSaleLines>(Database());
        extra->BookingType = BookingType;
        extra->fAttachmentChain = chain;
        extra->Open();
      }
      return *extra;
    };
    if (!attachment.empty() && !SkipAttachmentItems) {
      // If A brings B and B brings A, the chain is A, B when B is posted, and A is found in it.
      // The exception leaves the transaction, so the first line is not kept either; without the
      // test the posts would go on without end.
      for (const std::string& above : chain)
        if (StringMin(above, attachment) == 0)
          throw Exception(Format("Fylgivara %s leiðir aftur að sjálfri sér; línan er ekki skráð.", attachment));
      CreateEMBookingSaleLine(extraTable(), *this, attachment, room);
      fAttachmentRecordWasPosted = true;
    }
    DateTimeParts when{};
    // The fee line is made only for a stay item that names a fee item, with a readable AddTime
    // from 2012 on, and only if that item exists and is classed as a fee. ItemExists moves the
    // shared table to the fee item, whose class is then read. Being of another class than a stay
    // item, the fee line brings no further fee.
    if (itemClass == _cbHotelStayItem && !feeItem.empty() && !SkipHotelStayFeeItems && added != 0 &&
        TryDecodeDateTime(added, when) && when.Year >= 2012 && ItemExists(db, feeItem, false) &&
        db.SharedTable(IDTABLEINITEMS).FieldByNameZv("ItemClass")->AsInteger() == _cbHotelStayFeeItem) {
      CreateEMBookingSaleLine(extraTable(), *this, feeItem, room);
      fAttachmentRecordWasPosted = true;
    }
  });
}

// Adds a line for another item, with the booking, customer, quantity, dates and origin of the
// source line. The participant and the discount are not carried over. Target and source must be
// different objects, because the insert takes the target off its row before the source is read.
void CreateEMBookingSaleLine(TzvTable& target, TzvTable& source, const std::string& itemCode,
                             const std::string& resourceCode) {
  auto copy = [&](const char* name) { target.FieldByNameZv(name)->SetAsVariant(source.FieldByNameZv(name)->AsVariant()); };
  target.Insert();
  TzvTableState undo;
  // After a failure the target is taken out of insert, so it can be used again.
  undo.OnExit([&] { if (target.State() == dsInsert) target.Cancel(); });
  // Comes before the item code, so that the item is priced in the right currency. The rate follows
  // the currency, because setting the currency chooses a rate, and the source line's own rate must
  // win.
  for (const char* name : {"BookingRecordId", "CurrencyCode", "Exchange"}) copy(name);
  // Sets off DoFieldChange, which fills in prices, description and a quantity of 1.
  target.FieldByNameZv("ItemCode")->SetAsString(itemCode);
  target.FieldByNameZv("ResourceCode")->SetAsString(resourceCode);
  // The quantity is copied after the item code and replaces the 1 set there.
  for (const char* name : {"SalesPerson", "Customer", "ResourceGroupId", "PriceRecId", "Quantity", "IncludedInPrice",
                           "DateFrom", "DateTo", "Origin", "OriginHeadID", "OriginLineID"})
    copy(name);
  // The new line has its own time of entry, not that of the source.
  target.FieldByNameZv("AddTime")->SetAsFloat(LocalNow());
  target.Post();
  undo.KeepChanges();
}

// Writes through the shared sale-line table and leaves it on the new line, so the source must be
// some other object. A failure comes as an exception; the answer is 0 otherwise.
int32_t CreateEMBookingSaleLine(TzvDefaultDatabase& db, TzvTable& source, const std::string& itemCode,
                                const std::string& resourceCode) {
  CreateEMBookingSaleLine(db.SharedTable(&k_TTableEMBookingSaleLinesClass), source, itemCode, resourceCode);
  return 0;
}

}  // namespace zv

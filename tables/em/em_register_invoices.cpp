/*
 * Keeps the register invoices of bookings as a head table and a line table, each built from a
 * field list, a key list and a layout that its constructor passes to UseLayout. A change to the
 * head's customer or currency sets its exchange rate, and the head's post puts in 1 where the rate
 * is zero. The lines take that rate from the linked head, or else from the stored one, to convert
 * a typed price between local currency and the head's currency. Deleting a head takes its lines
 * and releases its sale lines in one transaction. A head must be open before its customer changes,
 * because InternalOpen creates the customer table that the change searches.
 */
#include "tables/em/em_register_invoices.h"

#include "dataset/variant.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "tables/base/document_headers.h"
#include "tables/base/record_cascades.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/item_queries.h"

namespace zv {

namespace {

#define ZV_EMIVHE_FIELDS(F)                 \
  ZV_HEAD_RECORD_HEADER(F)                  \
  F(BookingNumber, idtZString, 21)          \
  F(BookingReference, idtZString, 41)       \
  F(BookingName, idtZString, 61)            \
  F(Customer, idtZString, 13)               \
  F(CName, idtZString, 61)                  \
  F(SalesPerson, idtZString, 13)            \
  F(HeaderText1, idtZString, 61)            \
  F(Origin, idtLongInt, 4)                  \
  F(SalesType, idtLongInt, 4)               \
  F(InvoiceDate, idtDateTime, 8)            \
  F(PosInvoiceNumber, idtZString, 21)       \
  F(InvoiceNumber, idtLongInt, 4)           \
  F(Reference, idtZString, 41)              \
  F(Posted, idtBoolean, 1)                  \
  F(BookingType, idtLongInt, 4)             \
  F(InvoiceForRooms, idtBoolean, 1)         \
  F(InvoiceForExtras, idtBoolean, 1)        \
  F(IsSingleRoomInvoice, idtBoolean, 1)     \
  F(RoomId, idtZString, 21)                 \
  F(BookingRecId, idtLongInt, 4)            \
  F(CurrencyCode, idtZString, 4)            \
  F(Exchange, idtDouble, 8)                 \
  F(TotalAmount, idtDouble, 8)              \
  F(TotalCurAmount, idtDouble, 8)           \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kHeadFields[] = {ZV_EMIVHE_FIELDS(ZV_FIELD_DECL)};
// An entry's position is its index number, and kEMInvoicesByBooking (1) in the header relies on
// that order. BookingNumber allows duplicates, so one booking can have several register invoices.
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber")}},
};

#define ZV_EMIVHELI_FIELDS(F)                 \
  ZV_LINE_RECORD_HEADER(F)                    \
  F(ItemCode, idtZString, 21)                 \
  F(Quantity, idtDouble, 8)                   \
  F(ItemPriceWithTax, idtDouble, 8)           \
  F(ItemDiscountWithTax, idtDouble, 8)        \
  F(ItemDiscountPercent, idtDouble, 8)        \
  F(ItemDiscount, idtDouble, 8)               \
  F(ItemPrice, idtDouble, 8)                  \
  F(ItemPriceForeign, idtDouble, 8)           \
  F(ItemPriceForeignWithTax, idtDouble, 8)    \
  F(DoNotUseEndField, idtByte, 1)
constexpr TzvFieldDecl kLineFields[] = {ZV_EMIVHELI_FIELDS(ZV_FIELD_DECL)};
// HeadId comes first so that the lines of one head lie together. The head's delete finds them by
// giving that first part of the key alone.
constexpr TzvKeyDecl kLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

std::string EMRegisterInvoicesTrimmed(const std::string& text) { return _BOff_(text, ' '); }

}  // namespace

ZV_TABLE_CLASS(_TTableEMInvoices, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableEMInvoiceLines, k_BaseLineTableClass);

constinit const TzvTableLayout kEMInvoicesLayout{
    .PhysicalName = "EMIVHE", .TableId = IDTABLEEMINVOICES, .DisplayName = "Kassareikningar bókana",
    .Fields = kHeadFields, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableEMInvoicesClass};
constinit const TzvTableLayout kEMInvoiceLinesLayout{
    .PhysicalName = "EMIVHELI", .TableId = IDTABLEEMINVOICELINES, .DisplayName = "Línur kassareikninga bókana",
    .Fields = kLineFields, .Keys = kLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMInvoiceLinesClass};

_TTableEMInvoices::_TTableEMInvoices(TzvDatabase* database) : _BaseHeadTable(database) {
  UseLayout(kEMInvoicesLayout);
}

_TTableEMInvoices::~_TTableEMInvoices() = default;

// The customer table is created on the first open and kept for later ones. GetObjects uses it
// without a null check, so a customer change needs this to have run.
void _TTableEMInvoices::InternalOpen() {
  _BaseHeadTable::InternalOpen();
  if (!fCustomers) {
    fCustomers = std::make_unique<_TTableARCustomer>(Database());
    fCustomers->Open();
  }
}

void _TTableEMInvoices::DoCreateFields() {
  _BaseHeadTable::DoCreateFields();
  FieldByNameZv("Customer")->StringRJust = true;
  if (!CurrencyVisible(GetDefaultDatabase(*this)))
    for (const char* hidden : {"CurrencyCode", "Exchange", "TotalCurAmount"}) FieldByNameZv(hidden)->SetVisible(false);
}

// When the customer table already stands on this number no search is made. Otherwise a hit
// replaces the typed text with the number as the customer table stores it, and a miss leaves the
// typed text alone.
void _TTableEMInvoices::GetObjects(TzvField& changed) {
  const std::string number = changed.AsString();
  if (StringMin(fCustomers->FieldByNameZv("Number")->AsString(), number) == 0) return;
  fCustomers->SetIndexNumber(_TTableARCustomer::kByNumber);
  if (fCustomers->Findkey({Variant(number)})) changed.SetAsString(fCustomers->FieldByNameZv("Number")->AsString());
}

// Customer and CurrencyCode are the two fields that reset the rate. The selling rate is looked up
// for the invoice date as it stands at that moment.
void _TTableEMInvoices::DoFieldChange(TzvField& field) {
  _BaseHeadTable::DoFieldChange(field);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const uint32_t date = DateToPervasiveDate(FieldByNameZv("InvoiceDate")->AsFloat());
  TzvField* currency = FieldByNameZv("CurrencyCode");
  TzvField* exchange = FieldByNameZv("Exchange");
  if (field.FieldName() == "Customer") {
    GetObjects(field);
    if (CurrencyVisible(db)) {
      currency->SetAsString(fCustomers->FieldByNameZv("CurrencyCode")->AsString());
      exchange->SetAsFloat(CurrencyRateSell(db, currency->AsString(), date));
    } else {
      // Without visible currencies the invoice is in local currency at rate 1, so the lines'
      // foreign prices equal their local ones.
      currency->SetAsString(LocalCurrency(db));
      exchange->SetAsFloat(1);
    }
  } else if (field.FieldName() == "CurrencyCode") {
    // Local currency is 1 by definition and needs no rate lookup.
    exchange->SetAsFloat(IsLocalCurrency(db, field.AsString()) ? 1 : CurrencyRateSell(db, field.AsString(), date));
  }
}

// Settles currency and rate before the base class writes the row, so that a stored local invoice
// carries the local currency code and rate 1 whatever was typed.
void _TTableEMInvoices::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* currency = FieldByNameZv("CurrencyCode");
  TzvField* exchange = FieldByNameZv("Exchange");
  if (IsLocalCurrency(db, EMRegisterInvoicesTrimmed(currency->AsString()))) {
    currency->SetAsString(LocalCurrency(db));
    exchange->SetAsFloat(1);
  } else if (RoundNumber(exchange->AsFloat(), 6) == 0) {
    // The rate is judged at six decimals: 0.0000004 rounds to 0 and is stored as 1, while 0.000001
    // is kept. The lines divide by this rate, so a stored 0 would have no usable meaning.
    exchange->SetAsFloat(1);
  }
  _BaseHeadTable::InternalPost();
}

// The head's id is read before anything is deleted, because both the lines and the sale lines are
// found by it.
void _TTableEMInvoices::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t id = FieldByNameZv("RecordId")->AsInteger();
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableEMInvoiceLinesClass, _TTableEMInvoiceLines::kByHeadIdSequenceNumber,
                            {Variant(id)}, this);
    // Sale lines that sat on this invoice as unposted get invoice 0 and the status of not
    // invoiced, so they no longer point to a head that is gone.
    UpdateEMBookingSaleLinesInvoiceLink(db, id, kEMSaleLineUnpostedPosInvoice, 0, kEMSaleLineNotInvoiced, false);
    _BaseHeadTable::InternalDelete();
  });
}

_TTableEMInvoiceLines::_TTableEMInvoiceLines(TzvDatabase* database) : _BaseLineTable(database) {
  UseLayout(kEMInvoiceLinesLayout);
  // Each line takes its own number within its head, as the key (HeadId, SequenceNumber) needs.
  SetSeqNumberIndexNumer(kByHeadIdSequenceNumber);
}

void _TTableEMInvoiceLines::DoCreateFields() {
  _BaseLineTable::DoCreateFields();
  if (!CurrencyVisible(GetDefaultDatabase(*this)))
    for (const char* hidden : {"ItemPriceForeignWithTax", "ItemPriceForeign"}) FieldByNameZv(hidden)->SetVisible(false);
}

// Turns the item's percentage into a fraction, so 24 becomes 0.24. It is read from the item on
// each call, not kept on the line.
double _TTableEMInvoiceLines::VatRate() {
  return GetInItemSaleTaxpercent(GetDefaultDatabase(*this), FieldByNameZv("ItemCode")->AsString()) / 100;
}

// The rate is the local price of one unit of the head's currency. A local price of 1000 at rate
// 125 gives 8, and 9.92 with VAT of 0.24. The rate must not be 0; both callers replace 0 with 1
// first.
void _TTableEMInvoiceLines::ForeignFromLocal(double rate, double vat) {
  const double foreign = FieldByNameZv("ItemPrice")->AsFloat() / rate;
  FieldByNameZv("ItemPriceForeign")->SetAsFloat(foreign);
  FieldByNameZv("ItemPriceForeignWithTax")->SetAsFloat(vat * foreign + foreign);
}

void _TTableEMInvoiceLines::RefreshLineFields(_BaseHeadTable& head) {
  _BaseLineTable::RefreshLineFields(head);
  // A head moved to another currency or rate: the local prices stand, those in its currency
  // follow its rate (0 counts as 1, as the head's post stores it).
  double rate = head.FieldByNameZv("Exchange")->AsFloat();
  if (rate == 0) rate = 1;
  ForeignFromLocal(rate, VatRate());
}

// Typing either price with VAT recalculates the other three. At rate 125 and 24% VAT, a local 1240
// gives 1000 without VAT, then 8 and 9.92 in the head's currency; typing 9.92 walks the same
// numbers back to 8, 1000 and 1240.
void _TTableEMInvoiceLines::DoFieldChange(TzvField& field) {
  _BaseLineTable::DoFieldChange(field);
  const std::string& name = field.FieldName();
  if (fConverting || (name != "ItemPriceWithTax" && name != "ItemPriceForeignWithTax")) return;
  fConverting = true;
  // The guard clears the flag on every way out, an exception included. A flag left set would stop
  // this table from converting prices.
  TzvTableState guard;
  guard.OnExit([this] { fConverting = false; });
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The head's rate; a head not yet given one (0) counts as rate 1, as its post stores it.
  double rate = 0;
  // A linked head is asked first, since it can hold a rate that is not yet posted. Without one the
  // stored head is searched by HeadId, and a miss leaves the rate at 0, which then counts as 1.
  if (_BaseHeadTable* head = MasterTable()) {
    rate = head->FieldByNameZv("Exchange")->AsFloat();
  } else {
    TzvTable& heads = db.SharedTable(IDTABLEEMINVOICES);
    heads.SetIndexNumber(_TTableEMInvoices::kByRecordId);
    if (heads.Findkey({Variant(FieldByNameZv("HeadId")->AsInteger())})) rate = heads.FieldByNameZv("Exchange")->AsFloat();
  }
  if (rate == 0) rate = 1;
  const double r = VatRate();
  auto set = [&](const char* n, double v) { FieldByNameZv(n)->SetAsFloat(v); };
  auto at = [&](const char* n) { return FieldByNameZv(n)->AsFloat(); };
  // The order of the writes matters in both branches, as each step reads back a field that an
  // earlier step has just set.
  if (name == "ItemPriceWithTax") {
    set("ItemPrice", at("ItemPriceWithTax") / (1 + r));
    ForeignFromLocal(rate, r);
  } else {
    set("ItemPriceForeign", at("ItemPriceForeignWithTax") / (1 + r));
    set("ItemPrice", at("ItemPriceForeign") * rate);
    set("ItemPriceWithTax", r * at("ItemPrice") + at("ItemPrice"));
  }
}

}  // namespace zv

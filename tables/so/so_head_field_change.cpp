// What a sales head fills when one of its fields changes: a customer brings his name, address,
// terms, prices, currency, dimensions, salesperson and quality boxes; a date or payment term the
// due date and rate; a receiver, carrier or contact its name; a salesperson his price column and
// warehouse; and which changes of a stored head reach its lines.
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_claim_operations.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_deliverer.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_terms.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/sales_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/stock_services.h"
#include "tables/so/so_head.h"
#include "tables/so/so_misc.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

// Fills the fields that depend on an edited field of the sales head. DoFieldChange compares the
// changed field with the record's own and hands over to CustomerChanged, DueDateAndRate, Rate,
// ItemReceiverChanged or GetSalesperson, which read lookups and shared tables and write back
// through Set. Set assigns without raising the change event, so a derived value starts no chain of
// its own and a handler has to call the follow-up steps itself, dates and terms before due date
// and rate. DetailNeedRefresh stands apart: at the post it compares the edited head with its old
// values.
void _TTableSoHead::Set(TzvField* field, const Variant& value) { AssignValueNoChangeEvent(field, value); }

void _TTableSoHead::DoFieldChange(TzvField& field) {
  _BaseHeadTable::DoFieldChange(field);
  if (field.Calculated() || field.Lookup() || !fObj) return;
  SOHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (&field == o.Customer) {
    // The customer brings a new payment term and currency without a change event, so the due date
    // and rate must be worked out after it and not before.
    CustomerChanged();
    DueDateAndRate();
  } else if (&field == o.InvoiceDate || &field == o.PaymentTerm) {
    DueDateAndRate();
  } else if (&field == o.InvoiceDueDate) {
    if (o.InvoiceDueDate->AsInteger() == 0) Set(o.InvoiceDueDate, o.InvoiceDate->AsVariant());
  } else if (&field == o.CurrencyCode) {
    // Hidden currencies, or a code that counts as local, take the company's own local code, which
    // Rate then gives the rate 1.0.
    if (!CurrencyVisible(db) || IsLocalCurrency(db, o.CurrencyCode->AsString()))
      Set(o.CurrencyCode, Variant(LocalCurrency(db)));
    Rate();
  } else if (&field == o.ItemReceiver) {
    ItemReceiverChanged();
  } else if (&field == o.Deliverer) {
    // The carrier table is shared, so its index is set before the search. A carrier not found
    // empties name and country instead of leaving those of the one before.
    TzvTable& carriers = db.SharedTable(IDTABLEARDELIVERERS);
    carriers.SetIndexNumber(_TTableARDeliverer::kByNumber);
    const bool found = carriers.Findkey({o.Deliverer->AsVariant()});
    Set(o.DelName, Variant(found ? carriers.FieldByNameZv("Name")->AsString() : std::string()));
    Set(o.DelCountryCode, Variant(found ? carriers.FieldByNameZv("CountryCode")->AsString() : std::string()));
  } else if (&field == o.CContact) {
    // Contacts are looked up under the head's customer, which is why CustomerChanged empties both
    // contact fields.
    Set(o.CContactName, Variant(CustomerContactName(db, o.Customer->AsString(), o.CContact->AsString())));
  } else if (&field == o.SalesPerson) {
    GetSalesperson(true);
  } else if (&field == o.PriceGroup && !ControlsDisabled()) {
    // The price column is checked only while the controls are enabled. Columns count from 0 and
    // the switches from 1, so column 1 is refused by SPPrice2Closed; a column above 2 has no
    // switch here and passes.
    GeSalesPersonObject& sp = GetSalesPersonObj();
    const int32_t column = o.PriceGroup->AsInteger();
    const bool closed = (column == 0 && sp.SPPrice1Closed->AsBoolean()) ||
                        (column == 1 && sp.SPPrice2Closed->AsBoolean()) ||
                        (column == 2 && sp.SPPrice3Closed->AsBoolean());
    if (closed)
      DbError("%s", {zvFormatString("Sölumaður má ekki velja þetta verð", {}, 3031313)}, dberr::FieldValueInvalid,
              o.PriceGroup);
  }
  // From here on only for companies with several customer ledger codes: a head group brings its
  // ledger code, and the ledger code brings payment mode and term. An emptied group falls through
  // to the return and leaves the ledger code as it was.
  if (!GLSveitMultiCustLedgerCodes(db)) return;
  if (&field == o.RecurringOrderGroup && !o.RecurringOrderGroup->AsString().empty()) {
    if (!GeGroupsExists(db, _cbGroupSOHeadGroup, o.RecurringOrderGroup->AsString())) return;
    // The exists test leaves the shared groups table on the row it found, so no other group search
    // may come between it and this read.
    const std::string ledger = db.SharedTable(IDTABLEGEGROUPS).FieldByNameZv("Dim1")->AsString();
    if (ledger.empty()) return;
    Set(o.CustLedgerCode, Variant(ledger));
  } else if (&field != o.CustLedgerCode) {
    return;
  }
  SetSveitPaymentModeField(db, *o.PaymentMode, o.Customer->AsString(), o.CustLedgerCode->AsString());
  SetSveitPaymentTermField(db, *o.PaymentTerm, o.CustLedgerCode->AsString());
  // The payment term may just have been replaced without an event, so the due date has to follow
  // here.
  DueDateAndRate();
}

// The order matters because later steps overrule earlier ones: the price group and warehouse taken
// from the customer give way to those of the salesperson.
void _TTableSoHead::CustomerChanged() {
  SOHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ARCustomerObject& c = GetCustomerObj();
  if (!c.Number->AsString().empty()) Set(o.Customer, c.Number->AsVariant());
  const std::string term = c.PaymentTerm->AsString();
  // A term or mode no longer found in its table is emptied, not copied.
  Set(o.PaymentTerm, Variant(ARPaymentTermsExists(db, term, false) ? term : std::string()));
  const std::string mode = c.PaymentMode->AsString();
  Set(o.PaymentMode, Variant(ARPaymentModesExists(db, mode, false) ? mode : std::string()));
  // The due date and rate count from this date, so an empty one is filled; a date already entered
  // stays.
  if (o.InvoiceDate->AsInteger() == 0) Set(o.InvoiceDate, Variant(static_cast<int32_t>(UserInvoiceDate(db, true))));
  const struct {
    TzvField* To;
    TzvField* From;
  } copies[] = {
      {o.CName, c.Name},         {o.CSSNumber, c.SSNumber},   {o.CAddress1, c.Address1},
      {o.CAddress2, c.Address2}, {o.CAddress3, c.Address3},   {o.CAddress4, c.Address4},
      {o.CZipCode, c.ZipCode},   {o.CPhone, c.Phone},         {o.TermOfDelivery, c.TermOfDelivery},
      {o.DeliveryMode, c.DeliveryMode}, {o.DiscountPercent, c.Discount}, {o.PriceGroup, c.PriceGroup},
      {o.Group, c.Group},
  };
  // These are copied without a test, so an empty field on the customer card clears the head's.
  for (const auto& copy : copies) Set(copy.To, copy.From->AsVariant());
  const std::string country = c.CountryCode->AsString();
  Set(o.CCountryCode, Variant(country.empty() ? _SystemCountry : country));
  Set(o.CContact, Variant(std::string()));
  Set(o.CContactName, Variant(std::string()));
  // The card's warehouse replaces the head's only where warehouses are shown; the default fills
  // only a head that still has none.
  if (InWarehouseVisible(db) && !c.Warehouse->AsString().empty()) Set(o.Warehouse, c.Warehouse->AsVariant());
  if (o.Warehouse->AsString().empty()) Set(o.Warehouse, Variant(GetDefaultWareHouse(db)));
  Set(o.Deliverer, c.Deliverer->AsVariant());
  if (o.DelName->AsString().empty()) Set(o.DelName, Variant(ARDelivererName(db, o.Deliverer->AsString())));
  const std::string salesPerson = SalesPerson(db, o.Customer->AsString());
  if (!salesPerson.empty()) Set(o.SalesPerson, Variant(salesPerson));
  // Called with false, so a salesperson without a warehouse leaves the one found above and does
  // not bring back the company default.
  GetSalesperson(false);
  ARCustomerObject& customer = GetCustomerObj();
  Set(o.CurrencyCode, customer.CurrencyCode->AsVariant());
  Set(o.TaxEnabled, Variant(!customer.DisableTax->AsBoolean()));
  for (auto [to, from] : {std::pair{o.Dim1, customer.Dim1}, std::pair{o.Dim2, customer.Dim2},
                          std::pair{o.Dim3, customer.Dim3}})
    if (!from->AsString().empty()) Set(to, from->AsVariant());
  if (fMiscTable && fMiscTable->Active() && db.GetGeCtrlNumber(setting::kInQualityControl) == 1) {
    // The head's rows are replaced by the card's when the head is stored: a head not yet stored
    // has no id to hang them on, and a change given up leaves a stored head's rows as they were.
    const int32_t customerId = customer.RecordId->AsInteger();
    // When the check answers no, the value is kQualityRowsGo (-1) and not 0, since 0 would leave
    // the former customer's rows on the head at the post.
    fQualityCardOnPost = NeedsQualityCheckingConfirmation(*fMiscTable, IDTABLEARCUSTOMERS, customerId)
                             ? customerId
                             : kQualityRowsGo;
  }
  // Comes after fQualityCardOnPost is set, because the quality boxes shown are chosen by it.
  DoOnLookupfields();
}

void _TTableSoHead::DueDateAndRate() {
  SOHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const uint32_t date = static_cast<uint32_t>(o.InvoiceDate->AsInteger());
  const std::string term = o.PaymentTerm->AsString();
  uint32_t due = db.GetGeCtrlNumber(setting::kArBssDueDateNotOnBankHolidays) == 1 ? DueDateFromPaymentTermAndBankHolidays(db, term, date)
                                                               : DueDateFromPaymentTerm(db, term, date);
  // A term that yields no date makes the invoice due on its own date.
  if (due == 0) due = date;
  Set(o.InvoiceDueDate, Variant(static_cast<int32_t>(due)));
  if (!CurrencyVisible(db)) Set(o.CurrencyCode, Variant(LocalCurrency(db)));
  // The rate belongs to the invoice date, so a new date needs a new rate even in the same
  // currency.
  Rate();
}

void _TTableSoHead::Rate() {
  SOHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string code = o.CurrencyCode->AsString();
  if (IsLocalCurrency(db, code)) {
    Set(o.CurrencyCode, Variant(LocalCurrency(db)));
    Set(o.Exchange, Variant(1.0));
    return;
  }
  Set(o.Exchange, Variant(CurrencyRateBuy(db, code, static_cast<uint32_t>(o.InvoiceDate->AsInteger()))));
}

void _TTableSoHead::ItemReceiverChanged() {
  SOHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // An unknown receiver leaves the address as it stands. A found one leaves the shared table on
  // its row, from which the reads below take their values.
  if (!ARItemReceiverExists(db, o.Customer->AsString(), o.ItemReceiver->AsString(), false)) return;
  TzvTable& r = db.SharedTable(IDTABLEARITEMRECEIVER);
  auto value = [&r](const char* name) {
    TzvField* f = r.FieldByNameZv(name);
    return f == nullptr ? std::string() : f->AsString();
  };
  Set(o.IRName, Variant(value("Name")));
  Set(o.IRAddress1, Variant(value("Address1")));
  Set(o.IRAddress2, Variant(value("Address2")));
  Set(o.IRAddress3, Variant(value("Address3")));
  Set(o.IRAddress4, Variant(value("Address4")));
  Set(o.IRZipCode, Variant(value("ZipCode")));
  Set(o.IRCountryCode, Variant(value("CountryCode")));
  const std::string warehouse = value("Warehouse");
  if (!warehouse.empty() && WarehouseExists(db, warehouse, false)) Set(o.Warehouse, Variant(warehouse));
  for (auto [to, name] : {std::pair{o.Dim1, "Dim1"}, std::pair{o.Dim2, "Dim2"}, std::pair{o.Dim3, "Dim3"}}) {
    const std::string v = value(name);
    if (!v.empty()) Set(to, Variant(v));
  }
}

void _TTableSoHead::GetSalesperson(bool useDefaultWarehouse) {
  SOHeadObject& o = *fObj;
  GeSalesPersonObject& sp = GetSalesPersonObj();
  if (!sp.Number->AsString().empty()) Set(o.SalesPerson, sp.Number->AsVariant());
  const int32_t column = sp.SPPriceGroup->AsInteger();
  // SPPriceGroup counts from 1 with 0 for no choice, PriceGroup from 0: 3 becomes 2, and 0 leaves
  // the price group alone.
  if (column != 0) Set(o.PriceGroup, Variant(column - 1));
  if (!sp.Warehouse->AsString().empty())
    Set(o.Warehouse, sp.Warehouse->AsVariant());
  else if (useDefaultWarehouse)
    Set(o.Warehouse, Variant(GetDefaultWareHouse(GetDefaultDatabase(*this))));
}

bool _TTableSoHead::DetailNeedRefresh() {
  SOHeadObject& o = *fObj;
  const std::vector<Variant> old = OldFieldValues();
  // Codes are compared through StringMin, where 0 means equal, other values by their text form. A
  // field without an old value counts as unchanged.
  auto differs = [&](TzvField* f, bool text) {
    const int n = FieldNumber(*f);
    if (n < 0 || n >= static_cast<int>(old.size())) return false;
    if (text) return StringMin(old[static_cast<size_t>(n)].ToString(), f->AsString()) != 0;
    return old[static_cast<size_t>(n)].ToString() != f->AsVariant().ToString();
  };
  for (TzvField* f : {o.Customer, o.ItemReceiver, o.SalesPerson, o.CurrencyCode})
    if (differs(f, true)) return true;
  for (TzvField* f : {o.InvoiceNumber, o.RefCreditInvoiceNumber, o.TaxEnabled, o.InvoiceDate, o.Exchange,
                      o.TypeOfSalesOrder})
    if (differs(f, false)) return true;
  // The test is on the table's working type, not on the record's SalesType.
  return fWorkingSalesType == _cbSOBackOrder && differs(o.RecurringOrderGroup, true);
}

}  // namespace zv

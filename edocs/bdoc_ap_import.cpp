// The service's import of received invoices and credit notes into the purchase-invoice journal:
// where a document goes, whether it can go there, and the writing of its head, merged lines,
// breakdown rows, file links and approval notice.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

#include "edocs/ap_invoice_line_merger.h"
#include "edocs/bdoc_data_service.h"
#include "edocs/received_texts.h"
#include "edocs/user_notifier.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/ascii_text.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/purchase_lookups.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_invoice_services.h"
#include "engine/key_value_lock.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/file_link_items.h"
#include "tables/ge/file_links.h"
#include "tables/ge/lookup_lists.h"
#include "tables/gl/gl_currency.h"
#include "tables/ap/ap_vendor.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/received_document_texts.h"
#include "vocabulary/validation_texts.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kAutoCreateVendor = 25909;  // "AP-AutoCreateOnNewInvoice"

// Slip kind of a UBL payment means code: 1, 10 and 97 are cash-like (none defined), 49 a payment
// slip, anything else a bank transfer; a code that is not a number counts as 1.
int32_t GetzvPaymentType(const std::string& code) {
  const int32_t n = IsIntString(_BOff_(code)) ? std::stoi(_BOff_(code)) : 1;
  if (n == 1 || n == 10 || n == 97) return _cbNotDefined;
  if (n == 49) return _cbBankSlip;
  return _cbBankTransfer;
}

// The number as the head, its lines and their breakdown keep it: trimmed, never cut (a longer one
// is refused before anything is written).
std::string InvoiceNumberOf(const std::string& id) { return _BOff_(id); }

struct BreakdownContext {
  TzvTable& Table;
  TzvTable& Line;  // the journal line just posted
  TBDocsApInvoiceHelper& Helper;
  TBDOCzvDataService& Service;
  int32_t LedgerRecId;
  int16_t Decimals;
  const char* ChargeMessage;
  int ChargeTextNumber;
  TReceivedTexts& Texts;
};

void WriteBreakdown(BreakdownContext& c, const TReceivedLine& line) {
  const IzvPrice& price = line.Price;
  const std::string ledger = std::to_string(c.LedgerRecId);
  double d = 0, v = 0, w = 0;
  bool byAmount = false, hasAllowance = false, documentVat = false;
  IBDocsAllowanceCharge charge;
  if (price.GetAllowanceChargeCount() >= 1) {
    charge = price.GetAllowanceCharge(0);
    d = charge.GetMultiplierFactor();
    if (IsZero(d)) {
      byAmount = true;
      const double base = line.Quantity * price.GetPriceAmount();
      // Nothing to divide by: no discount fraction rather than inf or NaN in the row.
      if (IsZero(base)) {
        d = 0;
        c.Service.Log(Format("Received line without quantity or price, no discount fraction. MessageLedgerRecId:%s",
                             {ledger}),
                      _cbzvAttention, c.LedgerRecId, "");
      } else {
        d = charge.GetAmount() / base;
      }
    }
    hasAllowance = true;
    if (charge.GetChargeIndicator())
      c.Service.Log(zvFormatString(c.ChargeMessage, {ledger}, c.ChargeTextNumber), _cbzvLogError, c.LedgerRecId, "");
  }
  if (line.HasDocumentVat) {
    w = line.DocumentVatPercent / 100;
    documentVat = true;
  }
  const uint32_t invoiceDate = static_cast<uint32_t>(c.Line.FieldByNameZv("InvoiceDate")->AsInteger());
  // A line's own rate stands for itself; a rate in the line's tax total must be its code's.
  if (!line.OwnRate && !line.TaxCategoryCode.empty())
    v = c.Helper.GetTaxPercentByTaxCode(line.TaxCategoryCode, _cbIn, invoiceDate) / 100;
  if (documentVat) {
    if (!line.OwnRate && std::fabs(v - w) >= 0.0001)
      throw Exception(zvFormatString("Error: tax percent mismatch, InvoiceNumber: %s",
                                     {c.Line.FieldByNameZv("InvoiceNumber")->AsString()}, 3041961));
    v = w;
  }
  TzvTable& t = c.Table;
  t.Insert();
  TzvTableState undo;
  undo.OnExit([&] { t.Cancel(); });
  auto set = [&](const char* field, double value) { t.FieldByNameZv(field)->SetAsFloat(value); };
  if (!line.LineId.empty()) t.FieldByNameZv("LineId")->SetAsInteger(IsIntString(line.LineId) ? std::stoi(line.LineId) : 0);
  t.FieldByNameZv("VendorNumber")->SetAsString(c.Line.FieldByNameZv("Vendor")->AsString());
  t.FieldByNameZv("InvoiceNumber")->SetAsString(c.Line.FieldByNameZv("InvoiceNumber")->AsString());
  t.FieldByNameZv("InvoiceDate")->SetAsInteger(static_cast<int32_t>(invoiceDate));
  t.FieldByNameZv("InvoiceLineSequenceNumber")->SetAsInteger(c.Line.FieldByNameZv("SequenceNumber")->AsInteger());
  t.FieldByNameZv("VendorItemCode")->SetAsString(line.SellersItemID);
  c.Texts.Set(*t.FieldByNameZv("InvoiceLineDescription"), line.Description, "cac:Item/cbc:Name");
  const double quantity = line.Quantity;
  set("Quantity", quantity);
  double unitPrice = price.GetPriceAmount();
  if (byAmount) {
    if (IsZero(quantity))
      c.Service.Log(Format("Received line without quantity, its price kept. MessageLedgerRecId:%s", {ledger}),
                    _cbzvAttention, c.LedgerRecId, "");
    else
      unitPrice = line.LineExtensionAmount / quantity;
  }
  const double unitWithTax = unitPrice * (v + 1);
  double listPrice = unitPrice, listWithTax = unitWithTax;
  if (hasAllowance) {
    listPrice = byAmount ? price.GetPriceAmount() : charge.GetBaseAmount();
    listWithTax = (v + 1) * listPrice;
    set("DiscountPercent", d * 100);
    const double discount = quantity * charge.GetAmount();
    set("Discount", discount);
    set("DiscountWithTax", RoundNumber(discount * (v + 1), c.Decimals));
  }
  const double net = unitPrice * quantity;
  const double netWithTax = net * (v + 1);
  set("UnitPrice", unitPrice);
  set("UnitPriceWithTax", RoundNumber(unitWithTax, c.Decimals));
  set("ListPrice", listPrice);
  set("ListPriceWithTax", RoundNumber(listWithTax, c.Decimals));
  set("NetAmount", net);
  set("NetAmountWithTax", RoundNumber(netWithTax, c.Decimals));
  set("BruttoAmount", listPrice * quantity);
  set("BruttoAmountWithTax", RoundNumber(listWithTax * quantity, c.Decimals));
  set("TaxPercent", RoundNumber(v * 100, c.Decimals));
  set("Tax", netWithTax - net);
  t.Post();
  undo.KeepChanges();
}


// ---- What a received document must hold before anything is written ----

// What the journal's fields keep, in characters: a vendor number, an invoice number, the payee's
// bank, account, slip number and account type, a currency code. A longer value would be cut to
// another one.
constexpr size_t kVendorNumberChars = 12, kInvoiceNumberChars = 12, kBankChars = 4, kAccountChars = 10, kSlipChars = 8, kAccountTypeChars = 2,
                 kCurrencyChars = 4;
constexpr const char* kCbcNamespace = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// An amount as the message shows it: up to six decimals, no trailing zeros.
std::string AmountText(double v) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.6f", v);
  std::string text = buffer;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// One amount of the whole document booked as a line of its own.
struct TDocumentPart {
  double Gross = 0, Percent = 0;
  std::string TaxCode;
};

struct TDocumentTotals {
  std::string Currency;
  double Payable = 0, Prepaid = 0, Rounding = 0;
  std::vector<TDocumentPart> AllowanceCharges;
};

// The decimals the document's amounts are kept to: its currency's in the register; for a currency
// missing from it the standard's two, never the whole units the ledger would assume.
int32_t DocumentDecimals(TzvDefaultDatabase& db, const std::string& currency) {
  return CurrencyExists(db, currency, false) ? CurrencyDecimals(db, currency) : 2;
}

[[noreturn]] void Refuse(const std::string& number, const std::string& what) {
  throw Exception(zvFormatString(received_document_texts::kRefused, {number, what}, 0));
}

// The payee's bank, account type and account as the head keeps them, each filled with zeros. An
// Icelandic account written whole, 12 digits (bank 4, ledger 2, account 6, as 000166000001), is
// split into its parts; a bank or type given in its own element stands.
struct TPayeeAccount {
  std::string Bank, Type, Account;
};

TPayeeAccount PayeeAccountOf(const IBDocsPaymentMeans& means) {
  TPayeeAccount a;
  a.Bank = _BOff_(means.GetBankID());
  a.Account = _BOff_(means.GetAccountID());
  std::string type = means.GetAccountType();
  if (type.find(':') != std::string::npos) type = type.substr(type.find(':') + 1);
  a.Type = _BOff_(type);
  const std::string digits = BOff(a.Account, U'-');
  if (digits.size() == 12 && IsDigitString(digits)) {
    if (a.Bank.empty()) a.Bank = digits.substr(0, 4);
    if (a.Type.empty()) a.Type = digits.substr(4, 2);
    a.Account = digits.substr(6);
  }
  if (!a.Bank.empty()) a.Bank = ZeroFilled(a.Bank, 4);
  if (!a.Account.empty()) a.Account = ZeroFilled(a.Account, 6);
  a.Type = ZeroFilled(a.Type, 2);
  return a;
}

template <class Document>
void CheckPayment(const Document& document, const std::string& number) {
  if constexpr (std::is_same_v<Document, IzvBDocsInvoice>) {
    const IBDocsPaymentMeans means = document.GetPaymentMeans();
    if (!means) return;
    auto fits = [&](const std::string& value, size_t chars, const char* element) {
      if (Utf8Length(value) > chars)
        Refuse(number, zvFormatString(received_document_texts::kValueTooLong,
                                      {value, std::string(element), static_cast<int>(chars)}, 0));
    };
    const int32_t kind = GetzvPaymentType(means.GetPaymentMeansCode());
    const TPayeeAccount payee = PayeeAccountOf(means);
    fits(payee.Bank, kBankChars, "cac:PayeeFinancialAccount/cac:FinancialInstitutionBranch/cbc:ID");
    if (kind == _cbBankTransfer || kind == _cbBankSlip)
      fits(payee.Account, kind == _cbBankTransfer ? kAccountChars : kSlipChars, "cac:PayeeFinancialAccount/cbc:ID");
    fits(payee.Type, kAccountTypeChars, "cac:PayeeFinancialAccount/cbc:AccountTypeCode");
  }
}

// Checks the document's number, date, supplier, currency, payment account and totals: the parts
// must add up to the payable amount as the standard sums them (lines less allowances plus
// charges, plus VAT, less the prepaid amount, plus rounding), each given total must be its parts'
// sum, and the lines' VAT may differ from the document's VAT by rounding only. Raises, naming the
// element, at the first that fails; reads only.
template <class Document>
TDocumentTotals CheckReceivedDocument(TzvDefaultDatabase& db, const Document& document) {
  const std::string number = _BOff_(document.GetID());
  if (number.empty())
    throw Exception(zvFormatString(received_document_texts::kRefusedWithoutNumber, {std::string(kCbcNamespace)}, 0));
  if (document.GetIssueDate().empty()) Refuse(number, received_document_texts::kNoIssueDate);
  const IBDocsSupplierParty supplier = document.GetSupplierParty();
  const std::string vendor = BDocsVendorNumber(db, supplier);
  if (vendor.empty())
    Refuse(number, received_document_texts::kNoSupplier);
  if (Utf8Length(number) > kInvoiceNumberChars)
    Refuse(number, zvFormatString(received_document_texts::kNumberTooLong, {static_cast<int>(kInvoiceNumberChars)}, 0));
  if (Utf8Length(vendor) > kVendorNumberChars)
    Refuse(number, zvFormatString(received_document_texts::kSupplierTooLong,
                                  {vendor, supplier.GetIDElement(), static_cast<int>(kVendorNumberChars)}, 0));
  const IBDocsMonetaryTotal total = document.GetMonetaryTotal();
  if (!total || !total.Has("GetAmount"))
    Refuse(number, received_document_texts::kNoPayableAmount);
  TDocumentTotals totals;
  const std::string declared = _BOff_(document.GetDocumentCurrencyCode());
  const std::string payableCurrency = _BOff_(total.GetCurrencyID());
  if (!declared.empty() && !payableCurrency.empty() && declared != payableCurrency)
    Refuse(number, zvFormatString(received_document_texts::kCurrencyMismatch, {payableCurrency, declared}, 0));
  totals.Currency = payableCurrency.empty() ? declared : payableCurrency;
  if (totals.Currency.empty())
    Refuse(number, received_document_texts::kNoCurrency);
  if (Utf8Length(totals.Currency) > kCurrencyChars)
    Refuse(number, zvFormatString(received_document_texts::kCurrencyTooLong,
                                  {totals.Currency, static_cast<int>(kCurrencyChars)}, 0));
  // A foreign document is booked at the ledger's rate of its date (the last one on or before it);
  // with none it would be booked at 1, as if it were in krónur.
  const uint32_t issued = BDocsDateToPacked(document.GetIssueDate());
  if (!CurrencyHasSellRate(db, totals.Currency, issued))
    Refuse(number, zvFormatString(received_document_texts::kNoExchangeRate,
                                  {totals.Currency, FormatDateTime("dd.mm.yyyy", PervasiveDateToDate(issued))}, 0));
  CheckPayment(document, number);

  TBDocsApInvoiceHelper helper(db);
  const uint32_t date = BDocsDateToPacked(document.GetIssueDate());
  auto inputTaxCode = [&](double percent, const std::string& where) -> std::string {
    try {
      return helper.FindInputTaxCode(percent, date, where);
    } catch (const Exception& e) {
      Refuse(number, e.Message);
    }
  };
  double lines = 0, gross = 0;
  int parts = 0;
  for (int i = 0; i < document.GetLineCount(); ++i) {
    const auto line = document.GetLine(i);
    lines += line.GetLineExtensionAmount();
    if (double own = 0; BDocsLineOwnRate(line, own)) inputTaxCode(own, BDocsLineRateElement(line));
    if constexpr (std::is_same_v<Document, IzvBDocsInvoice>)
      gross += helper.GetInvoiceLineNettoAmountWithTax(line, date);
    else
      gross += helper.GetCreditNoteLineNettoAmountWithTax(line, date);
    ++parts;
  }
  double allowances = 0, charges = 0;
  for (int i = 0; i < document.GetAllowanceChargeCount(); ++i) {
    const IBDocsAllowanceCharge part = document.GetAllowanceCharge(i);
    TDocumentPart p;
    p.Percent = part.GetTaxCategory().GetPercent();
    p.TaxCode = inputTaxCode(p.Percent, Format(received_document_texts::kAllowanceChargeElement,
                                               {i + 1, "cac:AllowanceCharge/cac:TaxCategory/cbc:Percent"}));
    const double amount = part.GetChargeIndicator() ? part.GetAmount() : -part.GetAmount();
    (part.GetChargeIndicator() ? charges : allowances) += part.GetAmount();
    p.Gross = amount * (1 + p.Percent / 100);
    gross += p.Gross;
    totals.AllowanceCharges.push_back(p);
    ++parts;
  }
  auto differ = [](double a, double b) { return std::fabs(a - b) >= 0.005; };
  auto sumOf = [&](const char* method, double given, const char* element, double sum) {
    if (total.Has(method) && differ(given, sum))
      Refuse(number, zvFormatString(received_document_texts::kNotSumOfParts,
                                    {std::string(element), AmountText(given), AmountText(sum)}, 0));
  };
  sumOf("GetLineExtensionAmount", total.GetLineExtensionAmount(), "cbc:LineExtensionAmount", lines);
  sumOf("GetAllowanceTotalAmount", total.GetAllowanceTotalAmount(), "cbc:AllowanceTotalAmount", allowances);
  sumOf("GetChargeTotalAmount", total.GetChargeTotalAmount(), "cbc:ChargeTotalAmount", charges);
  const double exclusiveParts = lines - allowances + charges;
  sumOf("GetTaxExclusiveAmount", total.GetTaxExclusiveAmount(), "cbc:TaxExclusiveAmount", exclusiveParts);
  const double exclusive = total.Has("GetTaxExclusiveAmount") ? total.GetTaxExclusiveAmount() : exclusiveParts;
  // The VAT in the document's currency: a second tax total in the accounting currency is not it.
  double tax = gross - exclusiveParts;
  bool taxGiven = false;
  for (int i = 0; i < document.GetTaxTotalCount() && !taxGiven; ++i) {
    const IBDocsTaxTotal t = document.GetTaxTotal(i);
    if (t.GetCurrencyID().empty() || _BOff_(t.GetCurrencyID()) == totals.Currency) {
      tax = t.GetTaxAmount();
      taxGiven = true;
    }
  }
  sumOf("GetTaxInclusiveAmount", total.GetTaxInclusiveAmount(), "cbc:TaxInclusiveAmount", exclusive + tax);
  const double inclusive = total.Has("GetTaxInclusiveAmount") ? total.GetTaxInclusiveAmount() : exclusive + tax;
  totals.Payable = total.GetAmount();
  totals.Prepaid = total.GetPrepaidAmount();
  totals.Rounding = total.GetPayableRoundingAmount();
  if (differ(totals.Payable, inclusive - totals.Prepaid + totals.Rounding))
    Refuse(number, zvFormatString(received_document_texts::kPayableNotTotal,
                                  {AmountText(totals.Payable), AmountText(inclusive), AmountText(totals.Prepaid),
                                   AmountText(totals.Rounding)}, 0));
  // Each part's VAT may be off the document's by one of the currency's smallest units (whole
  // krónur, cents), as senders round by line or by rate.
  const double unit = std::max(0.01, std::pow(10.0, -DocumentDecimals(db, totals.Currency)));
  if (std::fabs(inclusive - gross) > unit * std::max(parts, 1) + 0.0001)
    Refuse(number, zvFormatString(received_document_texts::kVatMismatch,
                                  {AmountText(gross - exclusiveParts), AmountText(tax)}, 0));
  return totals;
}
}  // namespace

std::string TBDOCzvDataService::GetDim1ByVendorLedgerCode(const std::string& vendorNumber) {
  TzvTable* group = ApLedgerCode(fDb, vendorNumber);
  return group == nullptr ? std::string() : group->FieldByNameZv("LedgerDim1")->AsString();
}

namespace {

// Whether the order reference is the number of an open purchase order of the vendor. A reference
// too long for an order number names none.
bool NamesOpenPurchaseOrder(TzvDefaultDatabase& db, const std::string& vendor, const std::string& orderReference) {
  if (orderReference.empty() || !IsNumberString(orderReference) || !IsIntString(orderReference)) return false;
  int32_t number = 0;
  try {
    number = std::stoi(orderReference);
  } catch (const std::exception&) {
    return false;
  }
  return PoPurchaseOrderExist(db, vendor, number, false, false);
}

}  // namespace

int32_t TBDOCzvDataService::GetInvoiceDestination(const std::string& vendorNumber, const std::string& orderReference,
                                                  int32_t messageLedgerRecId) {
  if (messageLedgerRecId != -1) {
    TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
    h.CancelRange();
    h.SetIndexNumber(_TTableGeUBLHead::kByRecordId);
    if (h.Findkey({Variant(messageLedgerRecId)}) &&
        h.FieldByNameZv("MessageDestination")->AsInteger() != _cbUBLDeUnknown)
      return h.FieldByNameZv("MessageDestination")->AsInteger();
  }
  if (NamesOpenPurchaseOrder(fDb, vendorNumber, orderReference)) return _cbUBLDePOPurchaseOrders;
  return _cbUBLDeUnknown;
}

namespace {

// The destination by the line mappings: every line mapped to payables, or every line to purchase
// orders; neither or both leave it unknown.
template <class ItemIds>
int32_t DestinationByMappings(TBDOCzvDataService& service, const std::string& vendor, const ItemIds& items) {
  if (items.empty()) return _cbUBLDeUnknown;
  bool allAP = true, allPO = true;
  for (const std::string& item : items) {
    allAP = allAP && service.InvoiceLineMappingExists(_cbUBLDeAPAccountsPayable, vendor, item);
    allPO = allPO && service.InvoiceLineMappingExists(_cbUBLDePOPurchaseOrders, vendor, item);
  }
  if (allAP == allPO) return _cbUBLDeUnknown;
  return allAP ? _cbUBLDeAPAccountsPayable : _cbUBLDePOPurchaseOrders;
}

// Received lines for an open purchase order need only be the vendor's known items (no lines pass);
// all others need a mapping each (no lines do not).
bool ReadyByMappings(TBDOCzvDataService& service, TzvDefaultDatabase& db, const std::string& vendor,
                     const std::string& orderReference, const std::vector<std::string>& items, int32_t destination) {
  if (destination == _cbUBLDePOPurchaseOrders && NamesOpenPurchaseOrder(db, vendor, orderReference)) {
    for (const std::string& item : items)
      if (!service.VendorItemCodeExists(vendor, item)) return false;
    return true;
  }
  if (items.empty()) return false;
  for (const std::string& item : items) {
    if (!service.InvoiceLineMappingExists(destination, vendor, item)) return false;
    if (destination == _cbUBLDePOPurchaseOrders && !service.VendorItemCodeExists(vendor, item)) return false;
  }
  return true;
}

std::vector<std::string> ItemIds(const IzvBDocsInvoice& invoice) {
  std::vector<std::string> ids;
  for (int i = 0; i < invoice.GetLineCount(); ++i) ids.push_back(invoice.GetLine(i).GetSellersItemID());
  return ids;
}

std::vector<std::string> ItemIds(const IzvBDocsCreditNote& note) {
  std::vector<std::string> ids;
  for (int i = 0; i < note.GetLineCount(); ++i) ids.push_back(note.GetLine(i).GetItem().GetSellersItemID());
  return ids;
}

}  // namespace

int32_t TBDOCzvDataService::GetInvoiceDestination(const IzvBDocsInvoice& theBDocInvoice, int32_t messageLedgerRecId) {
  if (!theBDocInvoice) return _cbUBLDeUnknown;
  const std::string vendor = BDocsVendorNumber(fDb, theBDocInvoice.GetSupplierParty());
  const int32_t found = GetInvoiceDestination(vendor, theBDocInvoice.GetOrderReference(), messageLedgerRecId);
  return found != _cbUBLDeUnknown ? found : DestinationByMappings(*this, vendor, ItemIds(theBDocInvoice));
}

int32_t TBDOCzvDataService::GetInvoiceDestination(const IzvBDocsCreditNote& theBDocInvoice,
                                                  int32_t messageLedgerRecId) {
  if (!theBDocInvoice) return _cbUBLDeUnknown;
  const std::string vendor = BDocsVendorNumber(fDb, theBDocInvoice.GetSupplierParty());
  const int32_t found = GetInvoiceDestination(vendor, theBDocInvoice.GetOrderReference(), messageLedgerRecId);
  return found != _cbUBLDeUnknown ? found : DestinationByMappings(*this, vendor, ItemIds(theBDocInvoice));
}

bool TBDOCzvDataService::BDocInvoiceReadyForInsert(const IzvBDocsInvoice& theBDocInvoice, int32_t destinationType) {
  return ReadyByMappings(*this, fDb, BDocsVendorNumber(fDb, theBDocInvoice.GetSupplierParty()),
                         theBDocInvoice.GetOrderReference(), ItemIds(theBDocInvoice), destinationType);
}

bool TBDOCzvDataService::BDocInvoiceReadyForInsert(const IzvBDocsCreditNote& theBDocInvoice, int32_t destinationType) {
  return ReadyByMappings(*this, fDb, BDocsVendorNumber(fDb, theBDocInvoice.GetSupplierParty()),
                         theBDocInvoice.GetOrderReference(), ItemIds(theBDocInvoice), destinationType);
}

void TBDOCzvDataService::NotifyApprovers(const std::string& vendorNumber, int32_t headRecordId, double received) {
  TzvUserNotifier* notifier = nullptr;
  for (auto& [vendor, made] : fNotifiers)
    if (vendor == vendorNumber) notifier = made.get();
  if (notifier == nullptr) {
    fNotifiers.emplace_back(vendorNumber, std::make_unique<TzvUserNotifier>(
                                              fDb, std::make_unique<TzvApprovalSubcribeAlgo>(fDb, vendorNumber), nullptr));
    notifier = fNotifiers.back().second.get();
  }
  TBaseNotifyInfo info;
  info.NotifyType = _cbNotifyInvoiceApproval;
  info.LinkType = _cbNotifyLinkTypeInvoice;
  info.LinkRecId = headRecordId;
  info.Received = received;
  notifier->Notify(info);
}

template <class Document>
int32_t TBDOCzvDataService::WriteHead(const Document& document, int32_t ledgerRecId, bool creditNote) {
  const TDocumentTotals totals = CheckReceivedDocument(fDb, document);
  const IBDocsSupplierParty supplier = document.GetSupplierParty();
  const std::string vendor = BDocsVendorNumber(fDb, supplier);
  if (fDb.GetGeCtrlNumber(kAutoCreateVendor) == 1 && !zv::VendorExists(fDb, vendor, false)) {
    if (!supplier.IdIsIdentityNumber()) {
      Log(Format("Supplier %s (%s) is not an Icelandic identity number: no vendor is made from the national register",
                 {vendor, supplier.GetIDElement()}),
          _cbzvAttention, ledgerRecId, "");
    } else {
      try {
        TBDocsApInvoiceHelper(fDb).CreateVendorIfNotExists(vendor, supplier.GetName());
      } catch (const std::exception& e) {
        Log(e.what(), _cbzvAttention, ledgerRecId, "");
      }
    }
  }
  // The sender the access point named should be the supplier the document names: told, not
  // refused, since a service provider may send on a supplier's behalf.
  if (ledgerRecId > 0) {
    TzvTable& h = fDb.SharedTable(IDTABLEGEUBLHEAD);
    h.CancelRange();
    h.SetIndexNumber(_TTableGeUBLHead::kByRecordId);
    if (h.Findkey({Variant(ledgerRecId)})) {
      const std::string source = BOff(h.FieldByNameZv("SourcePartyInfo")->AsString(), U'-');
      if (!source.empty() && source.find(vendor) == std::string::npos)
        Log(Format("Supplier %s is not the sender of message %s (%s)", {vendor, std::to_string(ledgerRecId), source}),
            _cbzvAttention, ledgerRecId, "");
    }
  }
  const std::string invoiceNumber = InvoiceNumberOf(document.GetID());
  TReceivedTexts texts;
  // The same document sent twice is one invoice: open or booked, it is not written again.
  if (APInvoiceExists(fDb, invoiceNumber, vendor, 0, BDocsDateToPacked(document.GetIssueDate()), false))
    Refuse(_BOff_(document.GetID()), MapIdToValidationText(136));
  HoldMessageOfDocument(fDb, ledgerRecId);
  _TTableAPInvoiceHead head(&fDb);
  head.Open();
  head.Insert();
  try {
    APInvoiceHeadObject& o = head.Obj();
    o.InvoiceOrigin->SetAsInteger(1);
    o.OriginRecordId->SetAsInteger(ledgerRecId);
    o.Vendor->SetAsString(vendor);
    std::string vendorName = VendorName(fDb, vendor);
    if (creditNote && vendorName.empty()) vendorName = _BOff_(supplier.GetName());
    texts.Set(*o.VendorName, vendorName, "cac:Party/cbc:Name");
    o.InvoiceNumber->SetAsString(invoiceNumber);
    o.InvoiceDate->SetAsInteger(static_cast<int32_t>(BDocsDateToPacked(document.GetIssueDate())));
    o.Dim1->SetAsString(GetDim1ByVendorLedgerCode(vendor));
    std::string desc = document.GetNote();
    if (!creditNote && !IsNumberString(document.GetOrderReference()))
      desc = zvFormatString("%s%sThis invoice references an order: %s.",
                            {document.GetNote(), std::string("\n\r"), document.GetOrderReference()}, 3041793);
    texts.Set(*head.FieldByNameZv("DescText"), desc, "cbc:Note");
    o.DebCred->SetAsInteger(creditNote ? 1 : 0);
    const std::string textTemplate = fDb.GetGeCtrlString(setting::kApIrInvoiceText);
    if (textTemplate.find("<R>") != std::string::npos)
      o.Text->SetAsString(ReplaceStringToken(fDb, vendor, invoiceNumber, "", textTemplate));
    if constexpr (std::is_same_v<Document, IzvBDocsInvoice>) {
      if (const IBDocsPaymentMeans means = document.GetPaymentMeans()) {
        o.OCRDate->SetAsInteger(static_cast<int32_t>(BDocsDateToPacked(means.GetPaymentDate())));
        const int32_t kind = GetzvPaymentType(means.GetPaymentMeansCode());
        o.TypeOfPaymentSlip->SetAsInteger(kind);
        const TPayeeAccount payee = PayeeAccountOf(means);
        if (!payee.Bank.empty()) o.OCRBank->SetAsString(payee.Bank);
        if (!payee.Account.empty()) {
          const std::string& account = payee.Account;
          if (kind == _cbBankSlip) {
            try {
              o.OCRSlipNumber->SetAsString(account);
            } catch (const std::exception&) {
              o.OCRSlipNumber->SetAsString("");
            }
          } else if (kind == 0) {
            o.OCRBankAccount->SetAsString(account);
          }
        }
        o.OCRBankAccType->SetAsString(payee.Type);
        std::string ss;
        if (zv::VendorExists(fDb, vendor, false)) ss = fDb.SharedTable(IDTABLEAPVENDORS).FieldByNameZv("SSNumber")->AsString();
        o.OCRPaymentReference->SetAsString(ss.empty() ? _BOff(vendor) : ss);
      }
      if (const IBDocsDueDateInfo due = document.GetDueDateInfo())
        o.DueDate->SetAsInteger(static_cast<int32_t>(BDocsDateToPacked(due.GetDueDate())));
    }
    o.CurAmount->SetAsFloat(totals.Payable);
    o.CurrencyCode->SetAsString(totals.Currency);
    const int32_t levels = fDb.GetGeCtrlNumber(setting::kApApprovedByCount);
    const int32_t today = static_cast<int32_t>(MachineDate());
    if (levels >= 0) o.ToApprovement->SetAsInteger(today);
    if (levels > 0) o.ToApprovement2->SetAsInteger(today);
    if (levels > 1) o.ToApprovement3->SetAsInteger(today);
    head.Post();
  } catch (...) {
    if (head.State() != dsBrowse) head.Cancel();
    throw;
  }
  const int32_t headId = head.Obj().RecordId->AsInteger();
  const std::string headReference = head.Obj().Reference->AsString();
  const std::string currency = head.Obj().CurrencyCode->AsString();
  const double created = head.FieldByNameZv("RecordCreated")->AsDateTime();
  // The head as it was stored (its currency's decimals) is what the lines add up to.
  const double headAmount = head.Obj().CurAmount->AsFloat();

  TAPInvoiceLineMerger merger;
  for (int i = 0; i < document.GetLineCount(); ++i) {
    TAPInvoiceLineMergeModel model;
    model.SetData(fDb, document, document.GetLine(i), headReference);
    merger.AddInvoiceLine(model);
  }
  // The document's own allowances and charges post as the vendor's lines at their VAT rate; the
  // prepaid amount and what is left to the payable amount (its rounding, and the VAT's rounding
  // by rate) are lines of their own whose account the user chooses.
  for (const TDocumentPart& part : totals.AllowanceCharges) {
    TAPInvoiceLineMergeModel model;
    model.SetDocumentData(fDb, document, part.Gross, part.Percent, part.TaxCode, false, "", headReference);
    merger.AddInvoiceLine(model);
  }
  if (!IsZero(totals.Prepaid)) {
    TAPInvoiceLineMergeModel model;
    model.SetDocumentData(fDb, document, -totals.Prepaid, 0, "", true, "Fyrirframgreitt", headReference);
    merger.AddInvoiceLine(model);
  }
  const int16_t decimals = static_cast<int16_t>(DocumentDecimals(fDb, currency));
  double booked = 0;
  for (const TAPInvoiceLineMergeModel& m : merger.Lines()) booked += RoundNumber(m.FInputAmount, decimals);
  const TAPInvoiceLineMergeModel* rest = nullptr;
  if (std::fabs(headAmount - booked) > 1e-9) {
    TAPInvoiceLineMergeModel model;
    model.SetDocumentData(fDb, document, headAmount - booked, 0, "", true, "Sléttun", headReference);
    merger.AddInvoiceLine(model);
    rest = &merger.Lines().back();
  }
  _TTableAPInvoiceLine lines(&fDb);
  lines.Open();
  lines.ActiveMaster(&head);
  _TTableAPInvoiceLineBreakdown breakdown(&fDb);
  breakdown.Open();
  TBDocsApInvoiceHelper helper(fDb);
  BreakdownContext context{breakdown, lines, helper, *this, ledgerRecId, decimals,
                           "AllowanceChargeIndicator in UBL document is set to true. MessageLedgerRecId:%s ",
                           creditNote ? 3041655 : 3041603, texts};
  for (TAPInvoiceLineMergeModel& m : merger.Lines()) {
    lines.Insert();
    TzvTableState undo;
    undo.OnExit([&] { if (lines.State() != dsBrowse) lines.Cancel(); });
    APInvoiceLineObject& l = lines.Obj();
    l.HeadId->SetAsInteger(headId);
    l.Vendor->SetAsString(m.FVendorNumber);
    l.InvoiceNumber->SetAsString(InvoiceNumberOf(m.FInvoiceNumber));
    l.InvoiceDate->SetAsInteger(static_cast<int32_t>(m.FInvoiceDate));
    l.DueDate->SetAsInteger(static_cast<int32_t>(m.FDueDate));
    l.InvoiceLineType->SetAsInteger(m.FInvoiceLineType);
    l.Reference->SetAsString(m.FReference);
    l.Quantity->SetAsFloat(m.FQuantity);
    l.CostPrice->SetAsFloat(m.FCostPrice);
    // What is left to the payable amount is booked as it is, whatever the currency's decimals.
    l.InputAmount->SetAsFloat(&m == rest ? m.FInputAmount : RoundNumber(m.FInputAmount, decimals));
    l.SubAccount->SetAsString(m.FSubAccount);
    l.Account->SetAsString(m.FAccount);
    // Made of the supplier's name where no mapping names the line.
    texts.Set(*l.Text, m.FText, "cac:Party/cbc:Name");
    l.Dim1->SetAsString(m.FDim1);
    l.Dim2->SetAsString(m.FDim2);
    l.Dim3->SetAsString(m.FDim3);
    if (!m.FTaxCode.empty()) l.TaxCode->SetAsString(m.FTaxCode);
    lines.Post();
    undo.KeepChanges();
    for (const TReceivedLine& received : m.FInvoiceLineList) WriteBreakdown(context, received);
  }
  // The head counts the lines the import wrote, not the VAT lines their own rules added.
  lines.ActiveMaster(nullptr);
  head.SetIndexNumber(_TTableAPInvoiceHead::kByRecordId);
  if (!head.Findkey({Variant(headId)}))
    throw Exception(Format(received_document_texts::kHeadGone, {invoiceNumber}));
  head.Edit();
  head.Obj().LineCounter->SetAsInteger(static_cast<int32_t>(merger.Lines().size()));
  head.Post();
  if (!creditNote) {
    TGeFileLinkList links;
    LoadFileLink(fDb, IDTABLEGEUBLHEAD, ledgerRecId, 0, &links);
    for (int i = 0; i < links.Count(); ++i) {
      const TGeFileLinkItem& link = links.Items(i);
      if (link.FileLinkType == _cbFlDataOnWeb)
        CreateGeFileLinkUrl(fDb, link.FileNameShort, link.FileData, IDTABLEAPINVOICEHEAD, headId, 0);
      else if (link.FileLinkType != _cbFlDirectory)
        CreateGeFileLink(fDb, link.FileNameShort, link.FilePath, IDTABLEAPINVOICEHEAD, headId);
    }
    if (ApVendorUsesApproval(fDb, vendor)) NotifyApprovers(vendor, headId, created);
  }
  if (const std::string notice = texts.Notice(invoiceNumber); !notice.empty())
    Log(notice, _cbzvAttention, ledgerRecId, "");
  return headId;
}

namespace {

// A wait lock on the vendor's number, and on his record when there is one, while one of his
// documents is imported: two imports of the vendor's documents then run one after the other, and
// the second sees the first's head when it looks for the same invoice, and the vendor the first
// made from the national register when he was new (both made him before).
class TVendorImportLock {
public:
  TVendorImportLock(TzvDefaultDatabase& db, const std::string& vendor) : fVendors(&db) {
    fVendors.Open();
    fVendors.SetIndexNumber(_TTableAPVendor::kByNumber);
    if (vendor.empty()) return;
    fNumber.emplace(fVendors, vendor);
    if (fVendors.Findkey({Variant(vendor)})) fBookmark = fVendors.Lock(lmM_WAIT_LOCK).RecPtr;
  }
  ~TVendorImportLock() {
    try {
      if (fBookmark != 0) fVendors.UnLock(fBookmark);
    } catch (const std::exception&) {
      // Closing the table below frees the lock all the same.
    }
  }
  TVendorImportLock(const TVendorImportLock&) = delete;
  TVendorImportLock& operator=(const TVendorImportLock&) = delete;

private:
  _TTableAPVendor fVendors;
  std::optional<TKeyValueHold> fNumber;  // freed after the record's lock (the destructor's body runs first)
  int32_t fBookmark = 0;
};

}  // namespace

void TBDOCzvDataService::InsertBDocAPInvoice(const IzvBDocsInvoice& theBDocInvoice, int32_t theMessageLedgerRecId) {
  if (!theBDocInvoice) throw Exception("Invoice from ebComposerWrapper not set");
  TVendorImportLock lock(fDb, BDocsVendorNumber(fDb, theBDocInvoice.GetSupplierParty()));
  fDb.StartTransaction();
  TzvTableState undo;
  undo.OnExit([&] { fDb.Rollback(); });
  WriteHead(theBDocInvoice, theMessageLedgerRecId, false);
  fDb.Commit();
  undo.KeepChanges();
}

void TBDOCzvDataService::InsertBDocAPCreditNote(const IzvBDocsCreditNote& theBDocCreditNote,
                                                int32_t theMessageLedgerRecId) {
  if (!theBDocCreditNote) throw Exception("CreditNote from ebComposerWrapper not set");
  TVendorImportLock lock(fDb, BDocsVendorNumber(fDb, theBDocCreditNote.GetSupplierParty()));
  fDb.StartTransaction();
  TzvTableState undo;
  undo.OnExit([&] { fDb.Rollback(); });
  WriteHead(theBDocCreditNote, theMessageLedgerRecId, true);
  fDb.Commit();
  undo.KeepChanges();
}

}  // namespace zv

// The service's import of received invoices and credit notes into goods receipts: one receipt per
// document, one line per document line, each line filled through the receipt line's own field
// rules so that it is priced as the same line typed.
#include <string>
#include <type_traits>

#include "edocs/ap_invoice_line_merger.h"
#include "edocs/bdoc_data_service.h"
#include "edocs/bdoc_order_model.h"
#include "edocs/received_texts.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/lookup_lists.h"
#include "tables/gl/gl_dimensions.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/received_document_texts.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// What differs between the two documents.
template <class Document>
struct BdocPOJImportKind;

template <>
struct BdocPOJImportKind<IzvBDocsInvoice> {
  // Goes into the head's DebCred, so the constant alone decides whether InsertReceipt writes an
  // invoice or a credit note.
  static constexpr int32_t DebCred = _TTablePOrderJournalHead::kInvoice;
  // Passed beside the English words of the notice about an unknown order; each kind of document
  // has its own text number.
  static constexpr int32_t OrderReferenceText = 3041795;
  static std::string SellersItemID(const IzvBDocsInvoiceLine& line) { return line.GetSellersItemID(); }
  static std::string Description(const IzvBDocsInvoiceLine& line) { return line.GetDescription(); }
  static std::string TaxCategoryCode(const IzvBDocsInvoiceLine& line) { return line.GetTaxCategoryCode(); }
};

template <>
struct BdocPOJImportKind<IzvBDocsCreditNote> {
  static constexpr int32_t DebCred = _TTablePOrderJournalHead::kCreditNote;
  static constexpr int32_t OrderReferenceText = 3041794;
  // A credit note line keeps these values on its item, an invoice line on itself. A line with no
  // item needs no test, as the absent object answers empty strings.
  static std::string SellersItemID(const IzvCreditNoteLine& line) { return line.GetItem().GetSellersItemID(); }
  static std::string Description(const IzvCreditNoteLine& line) { return line.GetItem().GetDescription(); }
  static std::string TaxCategoryCode(const IzvCreditNoteLine& line) { return line.GetItem().GetTaxCategoryCode(); }
};

// The line's discount from its price's first allowance: its factor, or its amount over the
// line's quantity times the price (derived). Nothing is derived from a zero quantity or price.
struct LineDiscount {
  // Seen stays false when the price has no allowance. Derived tells InsertReceipt which price and
  // amount belong with the fraction. Fraction is a share and not a percent: 0.05 stands for 5 %.
  bool Seen = false, Derived = false;
  double Fraction = 0, BaseAmount = 0;
};

template <class Line>
LineDiscount DiscountOf(TBDOCzvDataService& service, const Line& line, int32_t ledgerRecId) {
  LineDiscount d;
  // Only the price's first allowance counts. With a quantity of 10, a price of 100, no factor and
  // an allowance amount of 50, the base is 1000 and the fraction 50 / 1000 = 0.05, marked as
  // derived.
  const IzvPrice price = line.GetPrice();
  if (price.GetAllowanceChargeCount() < 1) return d;
  const IBDocsAllowanceCharge allowance = price.GetAllowanceCharge(0);
  d.Seen = true;
  d.BaseAmount = allowance.GetBaseAmount();
  d.Fraction = allowance.GetMultiplierFactor();
  // An absent factor reads 0, just like a written 0, so both take this way.
  if (IsZero(d.Fraction)) {
    const double base = line.GetQuantity() * price.GetPriceAmount();
    d.Derived = true;
    d.Fraction = IsZero(base) ? 0 : allowance.GetAmount() / base;
  }
  if (allowance.GetChargeIndicator())
    service.Log(zvFormatString("AllowanceChargeIndicator in UBL document is set to true. MessageLedgerRecId:%s ",
                               {std::to_string(ledgerRecId)}, 3041603),
                _cbzvLogError, ledgerRecId, "");
  return d;
}

// Gives the rate as a share, so 24 in the document becomes 0.24, and the caller multiplies by 100
// again. The first subtotal of the line's first tax total is asked first. If that leaves 0, the
// tax category code is looked up as of the given date, and without a code the rate stays 0.
template <class Line>
double TaxRateOf(TBDocsApInvoiceHelper& helper, const Line& line, const std::string& categoryCode, uint32_t date) {
  double rate = 0;
  if (line.GetTaxTotalCount() > 0 && line.GetTaxTotal(0).GetTaxSubtotalCount() > 0)
    rate = line.GetTaxTotal(0).GetTaxSubtotal(0).GetTaxCategory().GetPercent() / 100;
  if (IsZero(rate) && !categoryCode.empty()) rate = helper.GetTaxPercentByTaxCode(categoryCode, _cbIn, date) / 100;
  return rate;
}

// Checks the document and its vendor before the transaction starts, then writes the head, posts it
// and adds the lines, all in one transaction. An exception on the way leaves no part of the
// receipt behind. K supplies whatever differs between an invoice and a credit note.
template <class Document>
void InsertReceipt(TBDOCzvDataService& service, TzvDefaultDatabase& db, const Document& document,
                   int32_t ledgerRecId) {
  using K = BdocPOJImportKind<Document>;
  if (!document) throw Exception("Invoice from ebComposerWrapper not set");
  // A receipt of a vendor the company does not have would be posted unchecked.
  const std::string vendor = BDocsVendorNumber(db, document.GetSupplierParty());
  if (!VendorExists(db, vendor, false))
    throw Exception(zvFormatString("Lánardrottinn númer \"%s\" er ekki til.", {vendor}, 3017724));
  _TTablePOrderJournalHead heads(&db);
  _TTablePOrderJournalLine lines(&db);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  TBDocsApInvoiceHelper taxes(db);
  TBDocsOrderHelper units(db);
  db.StartTransaction();
  // Set right after the transaction starts, so that an exception from any later step rolls back.
  // It stays armed through the commit, and KeepChanges releases it only when that has succeeded.
  TzvTableState undo;
  undo.OnExit([&] { db.Rollback(); });
  HoldMessageOfDocument(db, ledgerRecId);
  heads.Insert();
  POrderJournalHeadObject& h = heads.Obj();
  h.DebCred->SetAsInteger(K::DebCred);
  h.POJournalOrigin->SetAsInteger(_cbPOJHEADBDOCInvoice);
  // Ties the receipt to the message it was made from; the same id goes with the log entries.
  h.OriginRecordId->SetAsInteger(ledgerRecId);
  const std::string reference = ShortText(document.GetOrderReference());
  // Decides two things: whether the order number is tried as an integer here, and whether the
  // notes get the notice below. "4711" gives order 4711 and no notice, while "PO-77" gives order 0
  // and is quoted in the notes.
  const bool numbered = IsNumberString(reference);
  h.PurchaseOrderNumber->SetAsInteger(numbered && IsIntString(_BOff_(reference)) ? StrToInt(_BOff_(reference)) : 0);
  h.Vendor->SetAsString(vendor);
  h.VendorName->SetAsString(VendorName(db, vendor));
  h.CountryCode->SetAsString(document.GetSupplierParty().GetCountryCode());
  const std::string id = _BOff_(document.GetID());
  // Cut, the number would be another receipt's number; the receipt keeps 12 characters.
  if (Utf8Length(id) > 12)
    throw Exception(zvFormatString(received_document_texts::kRefused,
                                   {id, zvFormatString(received_document_texts::kNumberTooLong, {12}, 0)}, 0));
  h.InvoiceNumber->SetAsString(id);
  h.InvoiceDate->SetAsInteger(static_cast<int32_t>(BDocsDateToPacked(document.GetIssueDate())));
  h.Dim1->SetAsString(service.GetDim1ByVendorLedgerCode(vendor));
  std::string notes = document.GetNote();
  // The document's own note stays in front, and the unusable reference is added on a new line, so
  // the user can still see what the vendor wrote.
  if (!numbered)
    notes = zvFormatString("%s%sThis order references an order that is not created in the zv system. Order "
                           "reference number: %s",
                           {notes, std::string("\n\r"), reference}, K::OrderReferenceText);
  // One collector serves the head's notes and the text of every line, so its notice can be asked
  // for once, after the loop.
  TReceivedTexts texts;
  texts.Set(*heads.FieldByNameZv("Notes"), notes, "cbc:Note");
  // A zero count of seconds is no date (BDocsDateToPacked gives 0 for it).
  if constexpr (std::is_same_v<Document, IzvBDocsInvoice>)
    if (document.GetDueDateInfo())
      h.DueDate->SetAsInteger(static_cast<int32_t>(BDocsDateToPacked(document.GetDueDateInfo().GetDueDate())));
  // The head's text is set from the template only if that holds the mark <R>. This must come after
  // InvoiceNumber is set, because the number is read back from the head.
  const std::string textTemplate = db.GetGeCtrlString(setting::kApIrInvoiceText);
  if (textTemplate.find("<R>") != std::string::npos)
    h.Text->SetAsString(ReplaceStringToken(db, vendor, h.InvoiceNumber->AsString(), {}, textTemplate));
  h.InvoiceAmountInput->SetAsFloat(document.GetMonetaryTotal().GetAmount());
  h.CurrencyCode->SetAsString(document.GetMonetaryTotal().GetCurrencyID());
  h.POJournalOrigin->SetAsInteger(_cbPOJHEADBDOCInvoice);
  // The head is posted before the first line is inserted, as the lines take their fixed fields
  // from it.
  heads.Post();

  // Read back from the head as a packed date, so that the tax lookup uses the date the receipt
  // holds.
  const uint32_t invoiceDate = static_cast<uint32_t>(h.InvoiceDate->AsInteger());
  // A department counts only where Dim1 is visible and the code exists. Otherwise the lines keep
  // what they have, and the document is not refused for it.
  const std::string department = Dim1Visible(db) ? document.GetDepartmentRef().GetCode() : std::string();
  const bool knownDepartment = !department.empty() && Dim1Exists(db, department, false);
  // A document without lines passes through with a head alone.
  for (int i = 0; i < document.GetLineCount(); ++i) {
    const auto line = document.GetLine(i);
    const IzvPrice price = line.GetPrice();
    const LineDiscount discount = DiscountOf(service, line, ledgerRecId);
    const double rate = TaxRateOf(taxes, line, K::TaxCategoryCode(line), invoiceDate);
    const std::string sellersItemId = K::SellersItemID(line);
    lines.Insert();
    POrderJournalLineObject& l = lines.Obj();
    // Comes before the line's own values, so that those of the document are written over the ones
    // from the head and not the reverse.
    lines.AddFixedFieldsFromHead(h);
    l.VendorItemCode->SetAsString(sellersItemId);
    l.UnitCode->SetAsString(units.GetUnitCodeFromUBLUnitCode(line.GetUnitCode(), sellersItemId));
    l.TaxPercent->SetAsFloat(rate * 100);
    l.PUnitQuantity->SetAsFloat(line.GetQuantity());
    // A written factor applies to the allowance's base amount: base 200 and factor 0.1 give a
    // price of 200 with 10 % discount. A derived discount, or none, starts from the price itself.
    l.VendorPriceInput->SetAsFloat(discount.Seen && !discount.Derived ? discount.BaseAmount : price.GetPriceAmount());
    if (discount.Seen) l.VendorDiscount->SetAsFloat(discount.Fraction * 100);
    // A derived discount takes the line's amount per unit; with no quantity, the price.
    if (discount.Derived)
      l.AmountInput->SetAsFloat(IsZero(line.GetQuantity()) ? price.GetPriceAmount()
                                                           : line.GetLineExtensionAmount() / line.GetQuantity());
    else if constexpr (std::is_same_v<Document, IzvBDocsInvoice>)
      l.AmountInput->SetAsFloat(price.GetPriceAmount());
    else
      l.AmountInput->SetAsFloat(l.PurchasePrice->AsFloat());
    texts.Set(*l.Text, K::Description(line), "cac:Item/cbc:Name");
    if (knownDepartment) {
      // The warehouse is replaced only if the field is in use and the department has one; an empty
      // answer must not clear it.
      if (InWarehouseVisible(db))
        if (const std::string warehouse = WarehouseForDim1(db, department); !warehouse.empty())
          l.Warehouse->SetAsString(warehouse);
      l.Dim1->SetAsString(department);
    }
    lines.Post();
  }
  // Asked after the last line, when the texts of the whole document have gone through the
  // collector. The notice is logged and does not stop the import.
  if (const std::string notice = texts.Notice(id); !notice.empty())
    service.Log(notice, _cbzvAttention, ledgerRecId, "");
  // The order matters: if the commit throws, the guard is still armed and rolls back.
  db.Commit();
  undo.KeepChanges();
}

}  // namespace

// Both entry points run the same template, and the type of the document picks the rules for its
// kind.
void TBDOCzvDataService::InsertBDocPOJInvoice(const IzvBDocsInvoice& theBDocInvoice, int32_t theMessageLedgerRecId) {
  InsertReceipt(*this, fDb, theBDocInvoice, theMessageLedgerRecId);
}

void TBDOCzvDataService::InsertBDocPOJCreditNote(const IzvBDocsCreditNote& theBDocCreditNote,
                                                 int32_t theMessageLedgerRecId) {
  InsertReceipt(*this, fDb, theBDocCreditNote, theMessageLedgerRecId);
}

}  // namespace zv

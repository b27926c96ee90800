/*
 * Turns the lines of a received electronic invoice or credit note into proposed payables postings
 * and merges those that would be posted alike. SetData reads one line, settles its VAT percent and
 * its amount with VAT through TBDocsApInvoiceHelper, finds the input VAT code and lets
 * FillPostings choose reference, account, text and dimensions. SetDocumentData does the same for
 * one amount of a whole document. AddInvoiceLine then sums models with equal postings and gathers
 * the received lines behind them. Lookups run on shared tables, so they cancel the range and set
 * the index before searching.
 */
#include "edocs/ap_invoice_line_merger.h"

#include <algorithm>
#include <type_traits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "edocs/bdoc_data_service.h"
#include "engine/other_user_refusals.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/ascii_text.h"
#include "foundation/date_format.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ap/ap_vendor_services.h"
#include "tables/ge/company_record.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/lookup_lists.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_tax.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/received_document_texts.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kExpensesTextString = 4;  // "AP-IREXPENSESTEXT"
constexpr size_t kMaxText = 255;


// Replaces every occurrence of token, ignoring case.
std::string ReplaceIgnoringCase(const std::string& text, const std::string& token, const std::string& value) {
  // Positions found in the lowered copy are used on the original text, so lowering must keep the
  // byte length. The token must not be empty, or the search would not move on.
  std::string out;
  const std::string lowerText = AsciiLower(text), lowerToken = AsciiLower(token);
  size_t from = 0;
  for (size_t at = lowerText.find(lowerToken); at != std::string::npos; at = lowerText.find(lowerToken, from)) {
    out += text.substr(from, at - from) + value;
    // Continues behind the replaced token, so a value that itself holds the token is not replaced
    // again.
    from = at + token.size();
  }
  return out + text.substr(from);
}

std::string Cut255(const std::string& s) {
  return Utf8Cut(s, kMaxText);
}

// The values common to invoice and credit-note lines, then the postings.
void FillPostings(TzvDefaultDatabase& db, TAPInvoiceLineMergeModel& m, const std::string& sellersItemId, const IBDocsDepartmentRef& department,
                  const std::string& headReference) {
  // The setting picks the reference first, and a mapping row may replace it further down. The
  // caller must already have set vendor number and name, invoice number, invoice date and tax
  // percent, since the steps here read them.
  switch (db.GetGeCtrlNumber(setting::kApIrReference)) {
    case 1: m.FReference = m.FVendorNumber; break;
    case 2: m.FReference = m.FInvoiceNumber; break;
    case 3: m.FReference = headReference; break;
    default: m.FReference.clear();
  }
  TBDocsApInvoiceHelper helper(db);
  // A mapping row wins over the defaults field by field: an empty field in it leaves the default
  // standing. The pointer is null when there is no row, so every use tests it.
  std::unique_ptr<TInvoiceLineMapping> mapping = helper.GetInvoiceLineMapping(sellersItemId, m.FVendorNumber);
  if (mapping && !mapping->FMapToAccount.empty())
    m.FAccount = m.FSubAccount = mapping->FMapToAccount;
  else
    m.FAccount = m.FSubAccount = VendorDefaultExpenceAccount(db, m.FVendorNumber);
  // An account whose VAT differs from the line's would book the wrong VAT: left empty for the
  // user, whether the mapping or the vendor named it.
  if (!CurrentGeCompanyObject(db).SkipVATIncompany->AsBoolean() &&
      std::fabs(GetTaxPercent(db, m.FAccount, m.FInvoiceDate, "") - m.FItemTaxPercent) >= 0.0001) {
    // For a line of 24 percent, an account for which GetTaxPercent gives 11 is dropped. The
    // tolerance only absorbs rounding in the floating-point values.
    m.FAccount.clear();
    m.FSubAccount.clear();
  }
  if (mapping && !mapping->FMapToDescription.empty()) {
    m.FText = mapping->FMapToDescription;
  } else {
    const std::string headText = ReplaceStringToken(db, m.FVendorNumber, m.FInvoiceNumber, "",
                                                    db.GetGeCtrlString(setting::kApIrInvoiceText));
    m.FText = helper.GetAPExpensesText(m.FVendorName, m.FVendorNumber, m.FInvoiceNumber, headText, "");
  }
  if (mapping && !mapping->FMapToReference.empty()) m.FReference = mapping->FMapToReference;
  if (Dim1Visible(db)) {
    // The document's department code is used only when Dim1Exists finds it; a mapped value is
    // taken without that test.
    const std::string code = department.GetCode();
    if (mapping && !mapping->FMapToDim1.empty())
      m.FDim1 = mapping->FMapToDim1;
    else if (!code.empty() && Dim1Exists(db, code, false))
      m.FDim1 = code;
  }
  if (mapping && !mapping->FMapToDim2.empty()) m.FDim2 = mapping->FMapToDim2;
  if (mapping && !mapping->FMapToDim3.empty()) m.FDim3 = mapping->FMapToDim3;
}

// The caller passes ids, description and code because an invoice line holds them itself while a
// credit-note line holds them on its item.
template <class Line>
TReceivedLine Received(const Line& line, const std::string& lineId, const std::string& itemId,
                       const std::string& description, const std::string& code) {
  TReceivedLine r;
  r.LineId = lineId;
  r.SellersItemID = itemId;
  r.Description = description;
  r.TaxCategoryCode = code;
  r.Quantity = line.GetQuantity();
  r.LineExtensionAmount = line.GetLineExtensionAmount();
  r.Price = line.GetPrice();
  // The first VAT subtotal is preferred. A line with a VAT total but no subtotal sets neither flag
  // here, because BDocsLineOwnRate refuses lines that have a total.
  if (line.GetTaxTotalCount() >= 1 && line.GetTaxTotal(0).GetTaxSubtotalCount() >= 1) {
    r.HasDocumentVat = true;
    r.DocumentVatPercent = line.GetTaxTotal(0).GetTaxSubtotal(0).GetTaxCategory().GetPercent();
  } else if (BDocsLineOwnRate(line, r.DocumentVatPercent)) {
    r.HasDocumentVat = r.OwnRate = true;
  }
  return r;
}

std::string PercentText(double percent) {
  char buffer[32];
  // Four significant digits without trailing zeros: 24 prints as "24" and 25.5 as "25.5".
  std::snprintf(buffer, sizeof buffer, "%.4g", percent);
  return buffer;
}

}  // namespace

// Takes seconds since 1970-01-01 as text and counts days on a scale where that day is 25569, so
// "86400" gives day 25570. The time of day is dropped. Empty text or trailing characters give 0,
// which stands for no date.
uint32_t BDocsDateToPacked(const std::string& seconds) {
  char* end = nullptr;
  const long long value = std::strtoll(seconds.c_str(), &end, 10);
  if (seconds.empty() || end == nullptr || *end != '\0') return 0;
  const double day = 25569.0 + static_cast<double>(value) / 86400.0;
  // 1970-01-01 is what a missing date turns into: no date.
  if (std::floor(day) == 25569.0) return 0;
  return DateToPervasiveDate(std::floor(day));
}

std::string BDocsVendorNumber(const std::string& supplierId) { return _BOff_(BOff(supplierId, U'-')); }

std::string BDocsVendorNumber(TzvDefaultDatabase& db, const IBDocsSupplierParty& supplier) {
  const std::string id = BDocsVendorNumber(supplier.GetID());
  // Only an id of 13 digits that is not marked as an identity number is searched for as an EAN
  // number. A hit gives the vendor's own number; a miss returns the id unchanged.
  if (supplier.IdIsIdentityNumber() || id.size() != 13 || !IsDigitString(id)) return id;
  TzvTable& vendors = db.SharedTable(IDTABLEAPVENDORS);
  vendors.CancelRange();
  vendors.SetIndexNumber(_TTableAPVendor::kByEANNumber);
  if (!vendors.Findkey({Variant(id)})) return id;
  return _BOff_(vendors.FieldByNameZv("Number")->AsString());
}

// A VAT total on the line goes first, so the own rate counts only without one. An own rate of 0
// still returns true; when the result is false, percent is left as it was.
bool BDocsLineOwnRate(const IzvBDocsInvoiceLine& line, double& percent) {
  if (line.GetTaxTotalCount() >= 1 || !line.Has("GetTaxPercent")) return false;
  percent = line.GetTaxPercent();
  return true;
}

// Same rule as for invoice lines, but the rate sits on the item.
bool BDocsLineOwnRate(const IzvCreditNoteLine& line, double& percent) {
  if (line.GetTaxTotalCount() >= 1 || !line.GetItem().Has("GetTaxPercent")) return false;
  percent = line.GetItem().GetTaxPercent();
  return true;
}

// ---- Helper ----

std::unique_ptr<TInvoiceLineMapping> TBDocsApInvoiceHelper::GetInvoiceLineMapping(const std::string& vendorItemCode,
                                                                                  const std::string& vendorNumber) {
  // Only two empty keys are refused. An empty item code with a vendor number is a usable key:
  // SetDocumentData searches that way through FillPostings.
  if (vendorItemCode.empty() && vendorNumber.empty())
    throw Exception("Cannot get item invoice mapping with VendorItemCode or VendorNumber empty");
  TzvTable& t = fDb.SharedTable(IDTABLEAPINVOICELINEMAPPING);
  t.CancelRange();
  t.SetIndexNumber(_TTableAPInvoiceLineMapping::kByVendorItemCodeVendorNumber);
  if (!t.Findkey({Variant(vendorItemCode), Variant(vendorNumber)})) return nullptr;
  // The values are copied out, so the result stays valid when the shared table moves to another
  // row.
  auto m = std::make_unique<TInvoiceLineMapping>();
  auto s = [&](const char* f) { return t.FieldByNameZv(f)->AsString(); };
  m->FVendorNumber = s("VendorNumber");
  m->FVendorItemCode = s("VendorItemCode");
  m->FInvoiceType = t.FieldByNameZv("InvoiceType")->AsInteger();
  m->FMapToInvoiceType = t.FieldByNameZv("MapToInvoiceType")->AsInteger();
  m->FMapToAccount = s("MapToAccount");
  m->FMapToDescription = s("MapToDescription");
  m->FMapToReference = s("MapToReference");
  m->FMapToDim1 = s("MapToDim1");
  m->FMapToDim2 = s("MapToDim2");
  m->FMapToDim3 = s("MapToDim3");
  m->FMapToPOjType = s("MapToPOjType");
  return m;
}

double TBDocsApInvoiceHelper::GetTaxPercentByTaxCode(const std::string& bDocsTaxCode, int32_t theTaxType,
                                                     uint32_t invoiceDate) {
  // The list is built once, for the tax type and date of the first call, so one helper must serve
  // a single type and invoice date. SetData makes a new helper for each line.
  if (!fTaxListBuilt) {
    TzvTable& t = fDb.SharedTable(IDTABLEGETAXCODES);
    t.CancelRange();
    t.SetIndexNumber(_TTableGETaxCodes::kByRecordId);
    for (t.First(); !t.Eof(); t.Next()) {
      const double percent = t.FieldByNameZv("Percent")->AsFloat();
      const uint32_t from = static_cast<uint32_t>(t.FieldByNameZv("ValidFromDate")->AsInteger());
      const uint32_t to = static_cast<uint32_t>(t.FieldByNameZv("ValidToDate")->AsInteger());
      // Both ends of the validity period are inclusive, and an end of 0 means open. Zero rates are
      // left out so that they neither help to reach the two rates demanded below nor become the
      // second highest.
      if (t.FieldByNameZv("TaxType")->AsInteger() != theTaxType || IsZero(percent) ||
          !t.FieldByNameZv("InUse")->AsBoolean() || from > invoiceDate || (to != 0 && to < invoiceDate))
        continue;
      // Several tax codes may share a rate. Without this test two codes of 24 percent would make
      // "aa" answer 24 as well.
      if (std::none_of(fTaxPercentList.begin(), fTaxPercentList.end(),
                       [&](double p) { return std::fabs(p - percent) < 0.0001; }))
        fTaxPercentList.push_back(percent);
    }
    std::sort(fTaxPercentList.begin(), fTaxPercentList.end());
    fTaxListBuilt = true;
  }
  // Two different rates are required before any code is answered, even a code that would give 0.
  if (fTaxPercentList.size() < 2)
    throw Exception(zvFormatString("Finn ekki virðisaukaskattsflokka í gildi fyrir %s",
                                   {FormatDateTime("dd.mm.yyyy", PervasiveDateToDate(invoiceDate))}, 3043186));
  // The list is ascending: with 11 and 24 in it, "S" gives 24 and "AA" gives 11, in either letter
  // case. Other codes give 0.
  const std::string code = AsciiLower(_BOff_(bDocsTaxCode));
  if (code == "s") return fTaxPercentList.back();
  if (code == "aa") return fTaxPercentList[fTaxPercentList.size() - 2];
  return 0;
}

std::string TBDocsApInvoiceHelper::FindInputTaxCode(double percent, uint32_t date, const std::string& where) {
  // A line without VAT gets an empty code and no search, so it cannot fail here.
  if (IsZero(percent)) return {};
  TzvTable& t = fDb.SharedTable(IDTABLEGETAXCODES);
  t.CancelRange();
  t.SetIndexNumber(_TTableGETaxCodes::kByRecordId);
  // The first match in kByRecordId order wins, so of two valid codes with the same rate the
  // earlier row is used. When none matches, the error names the rate, the date and the document
  // element given in where.
  for (t.First(); !t.Eof(); t.Next()) {
    const uint32_t from = static_cast<uint32_t>(t.FieldByNameZv("ValidFromDate")->AsInteger());
    const uint32_t to = static_cast<uint32_t>(t.FieldByNameZv("ValidToDate")->AsInteger());
    if (t.FieldByNameZv("TaxType")->AsInteger() == _cbIn && t.FieldByNameZv("InUse")->AsBoolean() &&
        from <= date && (to == 0 || to >= date) && std::fabs(t.FieldByNameZv("Percent")->AsFloat() - percent) < 0.0001)
      return t.FieldByNameZv("Number")->AsString();
  }
  throw Exception(Format(received_document_texts::kNoInputTaxCode,
                         {PercentText(percent), FormatDateTime("dd.mm.yyyy", PervasiveDateToDate(date)), where}));
}

namespace {

// Adds VAT from the first source the line offers: the stated tax amount, its own rate, then the
// rate of the category code. With none of them the amount stays net. A line of 1000 with an own
// rate of 24 gives 1240.
template <class Line>
double NettoWithTax(TBDocsApInvoiceHelper& helper, const Line& line, const std::string& code, uint32_t date) {
  const double amount = line.GetLineExtensionAmount();
  // The stated tax amount is added as it is, not recomputed, so the document's own rounding is
  // kept.
  if (line.GetTaxTotalCount() >= 1) return amount + line.GetTaxTotal(0).GetTaxAmount();
  if (double own = 0; BDocsLineOwnRate(line, own)) return amount * own / 100 + amount;
  if (code.empty()) return amount;
  return amount * helper.GetTaxPercentByTaxCode(code, _cbIn, date) / 100 + amount;
}

}  // namespace

double TBDocsApInvoiceHelper::GetInvoiceLineNettoAmountWithTax(const IzvBDocsInvoiceLine& theBDocInvoiceLine,
                                                               uint32_t theInvoiceDate) {
  return NettoWithTax(*this, theBDocInvoiceLine, theBDocInvoiceLine.GetTaxCategoryCode(), theInvoiceDate);
}

double TBDocsApInvoiceHelper::GetCreditNoteLineNettoAmountWithTax(const IzvCreditNoteLine& theCreditNoteLine,
                                                                  uint32_t theInvoiceDate) {
  return NettoWithTax(*this, theCreditNoteLine, theCreditNoteLine.GetItem().GetTaxCategoryCode(), theInvoiceDate);
}

std::string TBDocsApInvoiceHelper::GetAPExpensesText(const std::string& theVendorName, const std::string& theVendorId,
                                                     const std::string& theInvoiceNumber,
                                                     const std::string& theInvoiceHeadText,
                                                     const std::string& theItemText) {
  // The tokens are replaced one after another, so text put in by an earlier step is searched again
  // by the later ones. <TXT> comes last, which keeps the head text from being searched for the
  // other tokens.
  std::string text = Cut255(fDb.GetGeCtrlString(kExpensesTextString));
  text = Cut255(ReplaceIgnoringCase(text, "<N>", theVendorName));
  text = Cut255(ReplaceIgnoringCase(text, "<L>", theVendorId));
  text = Cut255(ReplaceIgnoringCase(text, "<ITEM>", theItemText));
  text = Cut255(ReplaceIgnoringCase(text, "<R>", theInvoiceNumber));
  return Cut255(ReplaceIgnoringCase(text, "<TXT>", theInvoiceHeadText));
}

bool TBDocsApInvoiceHelper::CreateVendorIfNotExists(const std::string& vendorId, const std::string& vendorName) {
  (void)vendorName;  // the register gives the name
  // An id that is not a legal identity number raises instead of returning false, so a caller
  // learns of failure only through the exception.
  if (!LegalPersonalIdNumber(vendorId))
    throw Exception(zvFormatString("Gat ekki stofnað sjálfkrafa lánadrottinn. <%s> er ekki lögleg kennitala",
                                   {vendorId}, 3043041));
  CreateFromNationVendor(fDb, vendorId);
  return true;
}

bool TBDocsApInvoiceHelper::CreateVendorFromBDoc(const IzvBDocsInvoice& theBDocInvoice) {
  _TTableAPVendor vendors(&fDb);
  // The refusal of a duplicate number is raised inside the try as well, so it passes through the
  // same handler as a failed insert.
  try {
    const IBDocsSupplierParty supplier = theBDocInvoice.GetSupplierParty();
    const std::string number = BDocsVendorNumber(fDb, supplier);
    // SSNumber stays empty unless the supplier's id is marked as an identity number and also
    // passes the legality check, so an EAN number is not stored as one.
    const std::string ssNumber = supplier.IdIsIdentityNumber() && LegalPersonalIdNumber(number) ? number : std::string();
    // Vendor numbers do not keep themselves unique: a second row of the number is refused here.
    if (zv::VendorExists(fDb, number, false))
      throw Exception(zvFormatString("Þegar er til lánardrottinn með þessu númeri.", {}, 3037001));
    vendors.Open();
    vendors.Insert();
    APVendorObject& o = vendors.Obj();
    o.Number->SetAsString(number);
    o.SSNumber->SetAsString(ssNumber);
    o.Name->SetAsString(_BOff_(supplier.GetName()));
    // An identity number above 4 at its start is a company's.
    o.Gender->SetAsInteger(!ssNumber.empty() && ssNumber[0] > '4' ? _cbGenderCompany : _cbNoGender);
    o.Address1->SetAsString(supplier.GetStreetName());
    o.ZipCode->SetAsString(supplier.GetPostalZone());
    vendors.Post();
  } catch (const std::exception& e) {
    // The failure may come before Open, so the table is tested for being active first; only a row
    // still being inserted needs cancelling.
    if (vendors.Active() && vendors.State() != dsBrowse) vendors.Cancel();
    RaiseWithStatusOf(e, zvFormatString("Gat ekki stofnað lánadrottinn út frá rafrænum reikningi. Villa: %s ",
                                        {UserTextOf(e)}, 3043040));
  }
  return true;
}

// ---- Model ----

void TAPInvoiceLineMergeModel::SetData(TzvDefaultDatabase& db, const IzvBDocsInvoice& theBDocInvoice, const IzvBDocsInvoiceLine& theInvLine,
                                       const std::string& headReference) {
  const IBDocsSupplierParty supplier = theBDocInvoice.GetSupplierParty();
  // Vendor, invoice number and date are set first because the rate lookup, the VAT code and
  // FillPostings depend on them.
  FVendorNumber = BDocsVendorNumber(db, supplier);
  FVendorName = _BOff_(supplier.GetName());
  FInvoiceNumber = theBDocInvoice.GetID();
  FInvoiceDate = BDocsDateToPacked(theBDocInvoice.GetIssueDate());
  FDueDate = theBDocInvoice.GetDueDateInfo() ? BDocsDateToPacked(theBDocInvoice.GetDueDateInfo().GetDueDate()) : 0;
  FInvoiceLineType = 0;
  const std::string code = theInvLine.GetTaxCategoryCode();
  TBDocsApInvoiceHelper helper(db);
  // BDocsLineOwnRate is false for a line with a VAT total, so the three cases do not overlap. An
  // own rate of 0 counts as a rate: the amount stays net and the VAT code becomes empty.
  if (double own = 0; BDocsLineOwnRate(theInvLine, own)) {
    FItemTaxPercent = own;
    FInputAmount = helper.GetInvoiceLineNettoAmountWithTax(theInvLine, FInvoiceDate);
  } else if (theInvLine.GetTaxTotalCount() < 1) {
    FItemTaxPercent = helper.GetTaxPercentByTaxCode(code, _cbIn, FInvoiceDate);
    FInputAmount = helper.GetInvoiceLineNettoAmountWithTax(theInvLine, FInvoiceDate);
  } else {
    const IBDocsTaxTotal tax = theInvLine.GetTaxTotal(0);
    FInputAmount = helper.GetInvoiceLineNettoAmountWithTax(theInvLine, FInvoiceDate);
    // A VAT total without subtotals states an amount but no rate, so the category code has to
    // supply the percent.
    FItemTaxPercent = tax.GetTaxSubtotalCount() >= 1 ? tax.GetTaxSubtotal(0).GetTaxCategory().GetPercent()
                                                     : helper.GetTaxPercentByTaxCode(code, _cbIn, FInvoiceDate);
  }
  // The line's VAT is booked with the input VAT code of its own rate, whatever its account carries.
  FTaxCode = helper.FindInputTaxCode(FItemTaxPercent, FInvoiceDate, BDocsLineRateElement(theInvLine));
  FillPostings(db, *this, theInvLine.GetSellersItemID(), theBDocInvoice.GetDepartmentRef(), headReference);
  // The received line is appended, not replaced, so a second SetData on the same model would leave
  // two lines in the list.
  FInvoiceLineList.push_back(Received(theInvLine, theInvLine.GetID(), theInvLine.GetSellersItemID(),
                                      theInvLine.GetDescription(), code));
}

void TAPInvoiceLineMergeModel::SetData(TzvDefaultDatabase& db, const IzvBDocsCreditNote& theBDocCreditNote,
                                       const IzvCreditNoteLine& theCredNoteLine, const std::string& headReference) {
  const IBDocsSupplierParty supplier = theBDocCreditNote.GetSupplierParty();
  // Seller's item id, description and tax category are read from the item here, where an invoice
  // line gives them directly.
  const IBDocsCreditNoteItem item = theCredNoteLine.GetItem();
  FVendorNumber = BDocsVendorNumber(db, supplier);
  FVendorName = _BOff_(supplier.GetName());
  FInvoiceNumber = theBDocCreditNote.GetID();
  FInvoiceDate = BDocsDateToPacked(theBDocCreditNote.GetIssueDate());
  FDueDate = 0;
  FInvoiceLineType = 0;
  const std::string code = item.GetTaxCategoryCode();
  TBDocsApInvoiceHelper helper(db);
  if (double own = 0; BDocsLineOwnRate(theCredNoteLine, own)) {
    FItemTaxPercent = own;
    // The amount keeps the sign the document gives it; nothing here negates a credit.
    FInputAmount = helper.GetCreditNoteLineNettoAmountWithTax(theCredNoteLine, FInvoiceDate);
  } else if (theCredNoteLine.GetTaxTotalCount() < 1) {
    FItemTaxPercent = helper.GetTaxPercentByTaxCode(code, _cbIn, FInvoiceDate);
    FInputAmount = helper.GetCreditNoteLineNettoAmountWithTax(theCredNoteLine, FInvoiceDate);
  } else {
    const IBDocsTaxTotal tax = theCredNoteLine.GetTaxTotal(0);
    FInputAmount = helper.GetCreditNoteLineNettoAmountWithTax(theCredNoteLine, FInvoiceDate);
    // Without a subtotal a credit-note line keeps 0; its breakdown row uses the code's percent.
    FItemTaxPercent = tax.GetTaxSubtotalCount() >= 1 ? tax.GetTaxSubtotal(0).GetTaxCategory().GetPercent() : 0;
  }
  // Must follow the cases above, since FItemTaxPercent decides the code; a percent of 0 gives an
  // empty one.
  FTaxCode = helper.FindInputTaxCode(FItemTaxPercent, FInvoiceDate, BDocsLineRateElement(theCredNoteLine));
  FillPostings(db, *this, item.GetSellersItemID(), theBDocCreditNote.GetDepartmentRef(), headReference);
  // Credit-note lines are recorded with an empty LineId, so they cannot be told apart by it.
  FInvoiceLineList.push_back(Received(theCredNoteLine, "", item.GetSellersItemID(), item.GetDescription(), code));
}

// Builds one model from an amount, percent and VAT code the caller has already worked out. No
// document line is read, and none is added to FInvoiceLineList.
template <class Document>
void TAPInvoiceLineMergeModel::SetDocumentData(TzvDefaultDatabase& db, const Document& document, double inputAmount,
                                               double percent, const std::string& taxCode, bool noAccount,
                                               const std::string& text, const std::string& headReference) {
  const IBDocsSupplierParty supplier = document.GetSupplierParty();
  FVendorNumber = BDocsVendorNumber(db, supplier);
  FVendorName = _BOff_(supplier.GetName());
  FInvoiceNumber = document.GetID();
  FInvoiceDate = BDocsDateToPacked(document.GetIssueDate());
  // Decided at compile time, so the due date is read only from an invoice. For a credit note
  // FDueDate keeps the value the model already had.
  if constexpr (std::is_same_v<Document, IzvBDocsInvoice>)
    FDueDate = document.GetDueDateInfo() ? BDocsDateToPacked(document.GetDueDateInfo().GetDueDate()) : 0;
  FInvoiceLineType = 0;
  FItemTaxPercent = percent;
  FTaxCode = taxCode;
  FInputAmount = inputAmount;
  // Normally the empty item id makes FillPostings look for a mapping by vendor alone, and the text
  // argument is not used. With noAccount that step is skipped: account and dimensions stay as they
  // were, and only reference and text are set.
  if (!noAccount) {
    FillPostings(db, *this, "", document.GetDepartmentRef(), headReference);
    return;
  }
  switch (db.GetGeCtrlNumber(setting::kApIrReference)) {
    case 1: FReference = FVendorNumber; break;
    case 2: FReference = FInvoiceNumber; break;
    case 3: FReference = headReference; break;
    default: FReference.clear();
  }
  FText = text;
}

// The template's body is in this source file, so other units can link only against the
// instantiations listed here. A further document type needs its own line.
template void TAPInvoiceLineMergeModel::SetDocumentData(TzvDefaultDatabase&, const IzvBDocsInvoice&, double, double,
                                                        const std::string&, bool, const std::string&,
                                                        const std::string&);
template void TAPInvoiceLineMergeModel::SetDocumentData(TzvDefaultDatabase&, const IzvBDocsCreditNote&, double,
                                                        double, const std::string&, bool, const std::string&,
                                                        const std::string&);

namespace {

// Names the element the rate came from, for the error raised by FindInputTaxCode. The order has to
// follow the cases in SetData, or the message would point the user to the wrong element.
template <class Line>
std::string LineRateElement(const Line& line) {
  if (double own = 0; BDocsLineOwnRate(line, own))
    return Format(received_document_texts::kLineElement, {line.GetID(), "cac:Item/cac:ClassifiedTaxCategory/cbc:Percent"});
  if (line.GetTaxTotalCount() >= 1)
    return Format(received_document_texts::kLineElement,
                  {line.GetID(), "cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:Percent"});
  return Format(received_document_texts::kLineElement, {line.GetID(), "cac:Item/cac:ClassifiedTaxCategory/cbc:ID"});
}

}  // namespace

std::string BDocsLineRateElement(const IzvBDocsInvoiceLine& line) { return LineRateElement(line); }
std::string BDocsLineRateElement(const IzvCreditNoteLine& line) { return LineRateElement(line); }

// Amount, quantity and postings are kept. The received lines are dropped because AddInvoiceLine
// moves them over itself; keeping them would list them twice.
TAPInvoiceLineMergeModel TAPInvoiceLineMergeModel::CopyWithoutLines() const {
  TAPInvoiceLineMergeModel copy = *this;
  copy.FVendorName.clear();
  copy.FInvoiceLineList.clear();
  return copy;
}

// ---- Merger ----

void TAPInvoiceLineMerger::AddInvoiceLine(TAPInvoiceLineMergeModel& theInvLine) {
  // Reference, accounts, text, dimensions and VAT percent decide whether lines merge. Vendor,
  // invoice number and VAT code are not compared; the merged row keeps those of its first line.
  auto same = [&](const TAPInvoiceLineMergeModel& m) {
    return m.FReference == theInvLine.FReference && m.FAccount == theInvLine.FAccount &&
           m.FSubAccount == theInvLine.FSubAccount && m.FText == theInvLine.FText && m.FDim1 == theInvLine.FDim1 &&
           m.FDim2 == theInvLine.FDim2 && m.FDim3 == theInvLine.FDim3 &&
           std::fabs(m.FItemTaxPercent - theInvLine.FItemTaxPercent) < 0.0001;
  };
  auto it = std::find_if(fAPMergedLineList.begin(), fAPMergedLineList.end(), same);
  TAPInvoiceLineMergeModel* merged = nullptr;
  if (it != fAPMergedLineList.end()) {
    merged = &*it;
    // Amounts of 1240 and 620 with equal postings become one row of 1860, with the received lines
    // of both under it.
    merged->FInputAmount += theInvLine.FInputAmount;
    merged->FQuantity += theInvLine.FQuantity;
  } else {
    // The pointer is taken after the push because adding an element may move the stored ones. It
    // is used only within this call.
    fAPMergedLineList.push_back(theInvLine.CopyWithoutLines());
    merged = &fAPMergedLineList.back();
  }
  // The lines are moved out and the caller's list is emptied, so theInvLine has no received lines
  // afterwards, while its amounts and postings stay.
  for (TReceivedLine& line : theInvLine.FInvoiceLineList) merged->FInvoiceLineList.push_back(std::move(line));
  theInvLine.FInvoiceLineList.clear();
}

}  // namespace zv

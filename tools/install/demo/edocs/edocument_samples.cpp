/*
 * Builds four UBL documents as text by joining shared fragments: an opening with the root element,
 * the parties, the totals and the priced lines. No amount is calculated here; the callers pass
 * finished figures, so lines, tax and totals have to be kept in agreement by hand. The opening
 * leaves the root element open, and each document function writes the closing tag itself. Apart
 * from the embedded file name, the content is fixed, dates included, so the same call gives the
 * same text each time.
 */
#include "tools/install/demo/edocs/edocument_samples.h"

#include "foundation/text_helpers.h"

namespace zv {

namespace {

// Declares the cac and cbc prefixes that the fragments use; a fragment is only valid XML inside a
// root element that carries these. The space ending the first literal separates the two attributes
// once the compiler joins them.
constexpr const char* kNamespaces =
    R"(xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" )"
    R"(xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2")";

// The seller and buyer block shared by the invoices and the credit note. The seller's identity
// number has its hyphen, as in kDemoEdocSupplierId, while the buyer's is written without one, so a
// reader meets both forms.
constexpr const char* kSupplier = R"(
  <cac:AccountingSupplierParty><cac:Party>
    <cac:PartyIdentification><cbc:ID schemeID="IS:KT">550101-2039</cbc:ID></cac:PartyIdentification>
    <cac:PartyName><cbc:Name>Pappír og penni ehf.</cbc:Name></cac:PartyName>
    <cac:PostalAddress><cbc:StreetName>Hafnargata 12</cbc:StreetName><cbc:PostalZone>101</cbc:PostalZone>
      <cac:Country><cbc:IdentificationCode>IS</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:AccountingCustomerParty><cac:Party>
    <cac:PartyIdentification><cbc:ID schemeID="IS:KT">6901012980</cbc:ID></cac:PartyIdentification>
    <cac:PartyName><cbc:Name>Vörðuhús hf.</cbc:Name></cac:PartyName>
  </cac:Party></cac:AccountingCustomerParty>)";

// A line priced with an allowance: by factor (0.1 of the base) or by amount (factor 0).
std::string Line(const char* tag, const char* quantityTag, int id, int quantity, const char* item,
                 const char* itemId, const char* category, int percent, double price, const char* allowance,
                 double lineAmount, double tax) {
  // The amounts are cut to whole krónur by the cast: 432.9 would be written as 432. Texts go in
  // unescaped, so an item name with an ampersand or a angle bracket would break the XML. Category
  // and percent are written twice, in the line's tax total and in the item's classification, and
  // both come from the same arguments. An empty allowance simply leaves the price without one.
  std::string s = "\n  <cac:" + std::string(tag) + "><cbc:ID>" + std::to_string(id) + "</cbc:ID>" +
                  "<cbc:" + quantityTag + " unitCode=\"EA\">" + std::to_string(quantity) + "</cbc:" + quantityTag +
                  ">" + "<cbc:LineExtensionAmount currencyID=\"ISK\">" + std::to_string(static_cast<int>(lineAmount)) +
                  "</cbc:LineExtensionAmount>" + "<cac:TaxTotal><cbc:TaxAmount currencyID=\"ISK\">" +
                  std::to_string(static_cast<int>(tax)) + "</cbc:TaxAmount><cac:TaxSubtotal>" +
                  "<cbc:TaxAmount currencyID=\"ISK\">" + std::to_string(static_cast<int>(tax)) +
                  "</cbc:TaxAmount><cac:TaxCategory><cbc:ID>" + category + "</cbc:ID><cbc:Percent>" +
                  std::to_string(percent) + "</cbc:Percent></cac:TaxCategory></cac:TaxSubtotal></cac:TaxTotal>" +
                  "<cac:Item><cbc:Name>" + item + "</cbc:Name><cac:SellersItemIdentification><cbc:ID>" + itemId +
                  "</cbc:ID></cac:SellersItemIdentification><cac:ClassifiedTaxCategory><cbc:ID>" + category +
                  "</cbc:ID><cbc:Percent>" + std::to_string(percent) +
                  "</cbc:Percent></cac:ClassifiedTaxCategory></cac:Item>" +
                  "<cac:Price><cbc:PriceAmount currencyID=\"ISK\">" + std::to_string(static_cast<int>(price)) +
                  "</cbc:PriceAmount>" + allowance + "</cac:Price></cac:" + tag + ">";
  return s;
}

// An allowance given by its factor: 0.1 of the base 1000 is the 100 in Amount. A ChargeIndicator
// of false marks it as a deduction, not a surcharge.
constexpr const char* kByFactor =
    "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
    "<cbc:MultiplierFactorNumeric>0.1</cbc:MultiplierFactorNumeric>"
    "<cbc:Amount currencyID=\"ISK\">100</cbc:Amount><cbc:BaseAmount currencyID=\"ISK\">1000</cbc:BaseAmount>"
    "</cac:AllowanceCharge>";
// The same deduction of 100 with a factor of 0, so it can only be learned from Amount. A reader
// that multiplied base by factor would find no allowance and come to 2000 for two units, not 1800.
constexpr const char* kByAmount =
    "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
    "<cbc:MultiplierFactorNumeric>0</cbc:MultiplierFactorNumeric>"
    "<cbc:Amount currencyID=\"ISK\">100</cbc:Amount><cbc:BaseAmount currencyID=\"ISK\">1000</cbc:BaseAmount>"
    "</cac:AllowanceCharge>";

// Opens a document. The root name also forms the default namespace, so it must be spelled exactly
// as UBL names the document type: "Invoice" gives a namespace ending in "Invoice-2". The due date
// is written for invoices alone; the comparison goes through std::string because comparing two
// char pointers would compare addresses. The id and note are not escaped.
std::string Head(const char* root, const char* id, const char* note) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root +
         " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:" + root + "-2\" " + kNamespaces + ">\n" +
         "  <cbc:UBLVersionID>2.1</cbc:UBLVersionID>\n"
         "  <cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>\n"
         "  <cbc:ID>" + id + "</cbc:ID>\n  <cbc:IssueDate>2026-12-01</cbc:IssueDate>\n" +
         (std::string(root) == "Invoice" ? "  <cbc:DueDate>2026-12-31</cbc:DueDate>\n" : "") + "  <cbc:Note>" +
         note + "</cbc:Note>\n  <cbc:DocumentCurrencyCode>ISK</cbc:DocumentCurrencyCode>\n";
}

// Takes the figures as ready text and checks nothing: net plus tax must equal payable, as in 8600
// + 1414 = 10014.
std::string Totals(const char* tax, const char* net, const char* payable) {
  return std::string("\n  <cac:TaxTotal><cbc:TaxAmount currencyID=\"ISK\">") + tax + "</cbc:TaxAmount></cac:TaxTotal>" +
         "\n  <cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID=\"ISK\">" + net +
         "</cbc:LineExtensionAmount><cbc:PayableAmount currencyID=\"ISK\">" + payable +
         "</cbc:PayableAmount></cac:LegalMonetaryTotal>";
}

// The due date repeats the one that Head writes for an invoice; change both together.
constexpr const char* kPaymentMeans = R"(
  <cac:PaymentMeans><cbc:PaymentMeansCode>42</cbc:PaymentMeansCode>
    <cbc:PaymentDueDate>2026-12-31</cbc:PaymentDueDate>
    <cac:PayeeFinancialAccount><cbc:ID>123456</cbc:ID><cbc:AccountTypeCode>IS:26</cbc:AccountTypeCode>
      <cac:FinancialInstitutionBranch><cbc:ID>515</cbc:ID></cac:FinancialInstitutionBranch>
    </cac:PayeeFinancialAccount></cac:PaymentMeans>)";

}  // namespace

// The plain form of the base64 text embedded by DemoUblInvoiceWithAttachments; the two have to be
// changed together.
std::string DemoUblEmbeddedPdf() { return "%PDF-1.4 lítið prufuskjal"; }

// The totals follow from the lines: 1800 + 1800 + 5000 = 8600 net, and 432 + 432 + 550 = 1414 tax.
// The first two lines are two units at 1000 less 100 each, taxed at 24%; the third has no
// allowance and is taxed at 11%.
std::string DemoUblInvoice() {
  return Head("Invoice", "R-2026-0041", "Vörur afhentar 1. desember.") +
         "  <cac:OrderReference><cbc:ID>PO-77</cbc:ID></cac:OrderReference>" + kSupplier + kPaymentMeans +
         Totals("1414", "8600", "10014") +
         Line("InvoiceLine", "InvoicedQuantity", 1, 2, "Ljósritunarpappír A4", "PAP-A4", "S", 24, 1000, kByFactor,
              1800, 432) +
         Line("InvoiceLine", "InvoicedQuantity", 2, 2, "Blekhylki", "INK-1", "S", 24, 1000, kByAmount, 1800, 432) +
         Line("InvoiceLine", "InvoicedQuantity", 3, 1, "Kaffi, 5 kg", "KAF-1", "AA", 11, 5000, "", 5000, 550) +
         "\n</Invoice>\n";
}

// The file name lands inside a quoted attribute and comes from the caller, so it is encoded; a
// quote in it would otherwise end the attribute early. The raw literal before it ends with the
// opening quote and the one after it begins with the closing quote. The second reference holds a
// link and no content, so a reader meets both kinds of attachment.
std::string DemoUblInvoiceWithAttachments(const std::string& embeddedFileName) {
  return Head("Invoice", "R-2026-0042", "Reikningur með fylgiskjölum.") + R"(
  <cac:AdditionalDocumentReference><cbc:ID>Fylgiskjal 1</cbc:ID><cbc:DocumentType>Reikningur</cbc:DocumentType>
    <cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename=")" +
         HTMLEncode(embeddedFileName) + R"(">JVBERi0xLjQgbMOtdGnDsCBwcnVmdXNramFs</cbc:EmbeddedDocumentBinaryObject>
    </cac:Attachment></cac:AdditionalDocumentReference>
  <cac:AdditionalDocumentReference><cbc:ID>Vefur</cbc:ID><cbc:DocumentType>Afhendingarseðill</cbc:DocumentType>
    <cac:Attachment><cac:ExternalReference><cbc:URI>https://skjol.example.is/afhending/42</cbc:URI></cac:ExternalReference>
    </cac:Attachment></cac:AdditionalDocumentReference>)" +
         kSupplier + Totals("550", "5000", "5550") +
         Line("InvoiceLine", "InvoicedQuantity", 1, 1, "Kaffi, 5 kg", "KAF-1", "AA", 11, 5000, "", 5000, 550) +
         "\n</Invoice>\n";
}

// The amounts are positive; it is the root element and the CreditNoteLine and CreditedQuantity
// tags that make it a credit. Tax is 11% of 1000, giving 1110 in all.
std::string DemoUblCreditNote() {
  return Head("CreditNote", "K-2026-0007", "Endurgreitt vegna skemmdrar vöru.") + kSupplier +
         Totals("110", "1000", "1110") +
         Line("CreditNoteLine", "CreditedQuantity", 1, 1, "Kaffi, skemmt", "KAF-1", "AA", 11, 1000, "", 1000, 110) +
         "\n</CreditNote>\n";
}

// Shares nothing but Head with the others, because a UBL order names its parties as buyer and
// seller and wraps each line in OrderLine and LineItem. It carries no tax, its identity numbers
// have no schemeID, and the line is 10 units at 1000, giving 10000. The closing root tag is inside
// the literal.
std::string DemoUblOrder() {
  return Head("Order", "P-5512", "Afhendist á lager.") + R"(
  <cac:BuyerCustomerParty><cac:Party>
    <cac:PartyIdentification><cbc:ID>6901012980</cbc:ID></cac:PartyIdentification>
    <cac:PartyName><cbc:Name>Vörðuhús hf.</cbc:Name></cac:PartyName></cac:Party></cac:BuyerCustomerParty>
  <cac:SellerSupplierParty><cac:Party>
    <cac:PartyIdentification><cbc:ID>550101-2039</cbc:ID></cac:PartyIdentification>
    <cac:PartyName><cbc:Name>Pappír og penni ehf.</cbc:Name></cac:PartyName></cac:Party></cac:SellerSupplierParty>
  <cac:Delivery><cac:RequestedDeliveryPeriod><cbc:EndDate>2026-12-10</cbc:EndDate></cac:RequestedDeliveryPeriod></cac:Delivery>
  <cac:OrderLine><cac:LineItem><cbc:ID>1</cbc:ID><cbc:Quantity unitCode="EA">10</cbc:Quantity>
    <cbc:LineExtensionAmount currencyID="ISK">10000</cbc:LineExtensionAmount>
    <cac:Price><cbc:PriceAmount currencyID="ISK">1000</cbc:PriceAmount></cac:Price>
    <cac:Item><cbc:Name>Ljósritunarpappír A4</cbc:Name>
      <cac:SellersItemIdentification><cbc:ID>PAP-A4</cbc:ID></cac:SellersItemIdentification></cac:Item>
  </cac:LineItem></cac:OrderLine>
</Order>
)";
}

}  // namespace zv

/*
 * Turns the XML text of a received UBL invoice, credit note or order into a tree of TzvUblNode
 * objects whose values and child objects are keyed by method name. ParseDocument runs a chain of
 * checks on the raw text before pugixml parses it; ReadNode then follows kMappings, the table that
 * ties an element or attribute to a method, a kind of value and, for nested objects, a further
 * scope. Numbers, dates and embedded files are checked while reading, so one faulty value refuses
 * the whole document. ReadUblDocument and ReadUblAnyDocument pass their refusals through
 * ReadingAs, which adds the kind of document, while technical details go to the log.
 */
#include "edocs/ubl_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/ascii_text.h"
#include "foundation/base64.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/log_session.h"
#include "foundation/utf8.h"
#include "foundation/xml_node.h"
#include "vocabulary/received_document_texts.h"

namespace zv {

namespace texts = received_document_texts;

namespace {

// Elements are matched by these URIs, not by prefix. The "cac:" and "cbc:" in kMappings are a
// shorthand of the table that ParsePath replaces with them, so a sender may bind any prefix, or
// none, to the same namespaces.
constexpr const char* kCac = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
constexpr const char* kCbc = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// Decides what ReadNode stores: Text is trimmed, Number is checked but kept as text, Date becomes
// seconds, Flag is "1" when the element is present, Binary is the decoded bytes, and Object leads
// to a further ReadNode call.
enum class Kind { Text, Number, Date, Flag, Object, Binary };

// The decoder's words for an embedded object past its cap: told apart from a text that is no Base64.
constexpr const char* kEmbeddedTooLargeRaw = "Embedded document is too large";

// One row of the table. A row applies only while an element of its Scope is read, so the same
// Method name can stand for different paths in different scopes. Target is used for Kind::Object
// alone; the other rows just repeat their own scope there.
struct Mapping {
  TzvUblScope Scope;
  const char* Path;  // "cac:A/cbc:B", "cbc:B@attribute", "" for the element itself
  const char* Method;
  Kind Kind_;
  TzvUblScope Target;  // for objects
};

using S = TzvUblScope;

// The whole mapping from UBL 2.1 elements to the methods the importers read. A method missing
// from a document answers empty, 0 or none.
constexpr Mapping kMappings[] = {
    // Invoice
    {S::Invoice, "cbc:ID", "GetID", Kind::Text, S::Invoice},
    {S::Invoice, "cbc:CustomizationID", "GetCustomizationID", Kind::Text, S::Invoice},
    {S::Invoice, "cac:OrderReference/cbc:ID", "GetOrderReference", Kind::Text, S::Invoice},
    {S::Invoice, "cac:InvoiceLine", "GetLine", Kind::Object, S::InvoiceLine},
    {S::Invoice, "cbc:AccountingCost", "GetDepartmentRef", Kind::Object, S::DepartmentRef},
    {S::Invoice, "cbc:IssueDate", "GetIssueDate", Kind::Date, S::Invoice},
    {S::Invoice, "cbc:Note", "GetNote", Kind::Text, S::Invoice},
    {S::Invoice, "cac:AccountingSupplierParty/cac:Party", "GetSupplierParty", Kind::Object, S::SupplierParty},
    {S::Invoice, "cac:LegalMonetaryTotal", "GetMonetaryTotal", Kind::Object, S::MonetaryTotal},
    {S::Invoice, "cac:PaymentMeans", "GetPaymentMeans", Kind::Object, S::PaymentMeans},
    {S::Invoice, "cbc:DueDate", "GetDueDateInfo", Kind::Object, S::DueDateInfo},
    {S::Invoice, "cac:AdditionalDocumentReference", "GetAdditionalDocRef", Kind::Object, S::AdditionalDocRef},
    {S::Invoice, "cbc:DocumentCurrencyCode", "GetDocumentCurrencyCode", Kind::Text, S::Invoice},
    {S::Invoice, "cac:AllowanceCharge", "GetAllowanceCharge", Kind::Object, S::AllowanceCharge},
    {S::Invoice, "cac:TaxTotal", "GetTaxTotal", Kind::Object, S::TaxTotal},
    // Credit note
    {S::CreditNote, "cbc:ID", "GetID", Kind::Text, S::CreditNote},
    {S::CreditNote, "cac:OrderReference/cbc:ID", "GetOrderReference", Kind::Text, S::CreditNote},
    {S::CreditNote, "cbc:IssueDate", "GetIssueDate", Kind::Date, S::CreditNote},
    {S::CreditNote, "cbc:Note", "GetNote", Kind::Text, S::CreditNote},
    {S::CreditNote, "cac:AccountingSupplierParty/cac:Party", "GetSupplierParty", Kind::Object, S::SupplierParty},
    {S::CreditNote, "cbc:AccountingCost", "GetDepartmentRef", Kind::Object, S::DepartmentRef},
    {S::CreditNote, "cac:LegalMonetaryTotal", "GetMonetaryTotal", Kind::Object, S::MonetaryTotal},
    {S::CreditNote, "cac:CreditNoteLine", "GetLine", Kind::Object, S::CreditNoteLine},
    {S::CreditNote, "cac:AdditionalDocumentReference", "GetAdditionalDocRef", Kind::Object, S::AdditionalDocRef},
    {S::CreditNote, "cbc:DocumentCurrencyCode", "GetDocumentCurrencyCode", Kind::Text, S::CreditNote},
    {S::CreditNote, "cac:AllowanceCharge", "GetAllowanceCharge", Kind::Object, S::AllowanceCharge},
    {S::CreditNote, "cac:TaxTotal", "GetTaxTotal", Kind::Object, S::TaxTotal},
    // Order
    {S::Order, "cbc:ID", "GetID", Kind::Text, S::Order},
    {S::Order, "cbc:CustomizationID", "GetCustomizationID", Kind::Text, S::Order},
    {S::Order, "cbc:UBLVersionID", "GetUBLVersionID", Kind::Text, S::Order},
    {S::Order, "cac:OrderLine", "GetLine", Kind::Object, S::OrderLine},
    {S::Order, "cac:BuyerCustomerParty/cac:Party", "GetBuyerParty", Kind::Object, S::BuyerParty},
    {S::Order, "cbc:IssueDate", "GetIssueDate", Kind::Date, S::Order},
    {S::Order, "cbc:DocumentCurrencyCode", "GetDocumentCurrencyCode", Kind::Text, S::Order},
    {S::Order, "cbc:Note", "GetNote", Kind::Text, S::Order},
    {S::Order, "cac:SellerSupplierParty/cac:Party", "GetSellerParty", Kind::Object, S::SellerParty},
    {S::Order, "cac:Delivery", "GetDelivery", Kind::Object, S::Delivery},
    {S::Order, "cac:AdditionalDocumentReference", "GetAdditionalDocRef", Kind::Object, S::AdditionalDocRef},
    // Invoice line
    {S::InvoiceLine, "cbc:ID", "GetID", Kind::Text, S::InvoiceLine},
    {S::InvoiceLine, "cbc:InvoicedQuantity", "GetQuantity", Kind::Number, S::InvoiceLine},
    {S::InvoiceLine, "cbc:InvoicedQuantity@unitCode", "GetUnitCode", Kind::Text, S::InvoiceLine},
    {S::InvoiceLine, "cac:TaxTotal", "GetTaxTotal", Kind::Object, S::TaxTotal},
    {S::InvoiceLine, "cac:Item/cbc:Name", "GetDescription", Kind::Text, S::InvoiceLine},
    {S::InvoiceLine, "cac:Item/cac:SellersItemIdentification/cbc:ID", "GetSellersItemID", Kind::Text, S::InvoiceLine},
    {S::InvoiceLine, "cac:Item/cac:ClassifiedTaxCategory/cbc:ID", "GetTaxCategoryCode", Kind::Text, S::InvoiceLine},
    {S::InvoiceLine, "cac:Item/cac:ClassifiedTaxCategory/cbc:Percent", "GetTaxPercent", Kind::Number,
     S::InvoiceLine},
    {S::InvoiceLine, "cac:Price", "GetPrice", Kind::Object, S::Price},
    {S::InvoiceLine, "cbc:LineExtensionAmount", "GetLineExtensionAmount", Kind::Number, S::InvoiceLine},
    // Credit-note line and its item
    {S::CreditNoteLine, "cbc:ID", "GetID", Kind::Text, S::CreditNoteLine},
    {S::CreditNoteLine, "cbc:CreditedQuantity", "GetQuantity", Kind::Number, S::CreditNoteLine},
    {S::CreditNoteLine, "cbc:CreditedQuantity@unitCode", "GetUnitCode", Kind::Text, S::CreditNoteLine},
    {S::CreditNoteLine, "cbc:LineExtensionAmount", "GetLineExtensionAmount", Kind::Number, S::CreditNoteLine},
    {S::CreditNoteLine, "cac:TaxTotal", "GetTaxTotal", Kind::Object, S::TaxTotal},
    {S::CreditNoteLine, "cac:Item", "GetItem", Kind::Object, S::CreditNoteItem},
    {S::CreditNoteLine, "cac:Price", "GetPrice", Kind::Object, S::Price},
    {S::CreditNoteItem, "cbc:Name", "GetDescription", Kind::Text, S::CreditNoteItem},
    {S::CreditNoteItem, "cac:SellersItemIdentification/cbc:ID", "GetSellersItemID", Kind::Text, S::CreditNoteItem},
    {S::CreditNoteItem, "cac:ClassifiedTaxCategory/cbc:ID", "GetTaxCategoryCode", Kind::Text, S::CreditNoteItem},
    {S::CreditNoteItem, "cac:ClassifiedTaxCategory/cbc:Percent", "GetTaxPercent", Kind::Number, S::CreditNoteItem},
    // Order line (the line item inside each order line)
    {S::OrderLine, "cac:LineItem/cbc:ID", "GetID", Kind::Text, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cbc:Quantity@unitCode", "GetUnitCode", Kind::Text, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cbc:Quantity", "GetQuantity", Kind::Number, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cbc:LineExtensionAmount", "GetLineExtensionAmount", Kind::Number, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cbc:TotalTaxAmount", "GetTotalTaxAmount", Kind::Number, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cbc:AccountingCost", "GetAccountingCost", Kind::Text, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cbc:AccountingCostCode", "GetCostAccountCode", Kind::Text, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cac:Price/cbc:PriceAmount", "GetPriceAmount", Kind::Number, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cac:Price/cbc:BaseQuantity@unitCode", "GetBaseQuantityUnitCode", Kind::Text,
     S::OrderLine},
    {S::OrderLine, "cac:LineItem/cac:Price/cbc:BaseQuantity", "GetBaseQuantity", Kind::Number, S::OrderLine},
    {S::OrderLine, "cbc:Note", "GetNote", Kind::Text, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cac:Item/cbc:Name", "GetItemName", Kind::Text, S::OrderLine},
    {S::OrderLine, "cac:LineItem/cac:Item/cac:SellersItemIdentification/cbc:ID", "GetSellersItemID", Kind::Text,
     S::OrderLine},
    {S::OrderLine, "cac:LineItem/cac:Item/cac:StandardItemIdentification/cbc:ID", "GetStandardItemID", Kind::Text,
     S::OrderLine},
    // Price and allowance
    {S::Price, "cbc:PriceAmount", "GetPriceAmount", Kind::Number, S::Price},
    {S::Price, "cac:AllowanceCharge", "GetAllowanceCharge", Kind::Object, S::AllowanceCharge},
    {S::AllowanceCharge, "cbc:ChargeIndicator", "GetChargeIndicator", Kind::Text, S::AllowanceCharge},
    {S::AllowanceCharge, "cbc:MultiplierFactorNumeric", "GetMultiplierFactor", Kind::Number, S::AllowanceCharge},
    {S::AllowanceCharge, "cbc:Amount", "GetAmount", Kind::Number, S::AllowanceCharge},
    {S::AllowanceCharge, "cbc:BaseAmount", "GetBaseAmount", Kind::Number, S::AllowanceCharge},
    {S::AllowanceCharge, "cbc:AllowanceChargeReason", "GetReason", Kind::Text, S::AllowanceCharge},
    {S::AllowanceCharge, "cac:TaxCategory", "GetTaxCategory", Kind::Object, S::TaxCategory},
    // Taxes
    {S::TaxTotal, "cbc:TaxAmount", "GetTaxAmount", Kind::Number, S::TaxTotal},
    {S::TaxTotal, "cbc:TaxAmount@currencyID", "GetCurrencyID", Kind::Text, S::TaxTotal},
    {S::TaxTotal, "cac:TaxSubtotal", "GetTaxSubtotal", Kind::Object, S::TaxSubtotal},
    {S::TaxSubtotal, "cac:TaxCategory", "GetTaxCategory", Kind::Object, S::TaxCategory},
    {S::TaxCategory, "cbc:ID", "GetID", Kind::Text, S::TaxCategory},
    {S::TaxCategory, "cbc:Percent", "GetPercent", Kind::Number, S::TaxCategory},
    // Parties
    // The supplier's id and name are chosen among these by the document class (bdocs_documents.h).
    {S::SupplierParty, "cac:PartyIdentification", "GetPartyIdentification", Kind::Object, S::PartyIdentification},
    {S::SupplierParty, "cbc:EndpointID", "GetEndpointID", Kind::Text, S::SupplierParty},
    {S::SupplierParty, "cbc:EndpointID@schemeID", "GetEndpointSchemeID", Kind::Text, S::SupplierParty},
    {S::SupplierParty, "cac:PartyLegalEntity/cbc:CompanyID", "GetCompanyID", Kind::Text, S::SupplierParty},
    {S::SupplierParty, "cac:PartyLegalEntity/cbc:CompanyID@schemeID", "GetCompanySchemeID", Kind::Text,
     S::SupplierParty},
    {S::SupplierParty, "cac:PartyLegalEntity/cbc:RegistrationName", "GetRegistrationName", Kind::Text,
     S::SupplierParty},
    {S::SupplierParty, "cac:PartyName/cbc:Name", "GetPartyName", Kind::Text, S::SupplierParty},
    {S::PartyIdentification, "cbc:ID", "GetID", Kind::Text, S::PartyIdentification},
    {S::PartyIdentification, "cbc:ID@schemeID", "GetSchemeID", Kind::Text, S::PartyIdentification},
    {S::SupplierParty, "cac:PostalAddress/cbc:StreetName", "GetStreetName", Kind::Text, S::SupplierParty},
    {S::SupplierParty, "cac:PostalAddress/cbc:PostalZone", "GetPostalZone", Kind::Text, S::SupplierParty},
    {S::SupplierParty, "cac:PostalAddress/cac:Country/cbc:IdentificationCode", "GetCountryCode", Kind::Text,
     S::SupplierParty},
    {S::BuyerParty, "cac:PartyIdentification/cbc:ID", "GetID", Kind::Text, S::BuyerParty},
    {S::BuyerParty, "cbc:EndpointID", "GetAlternativeID", Kind::Text, S::BuyerParty},
    {S::BuyerParty, "cac:PartyName/cbc:Name", "GetName", Kind::Text, S::BuyerParty},
    {S::BuyerParty, "cac:PostalAddress/cbc:StreetName", "GetStreetName", Kind::Text, S::BuyerParty},
    {S::BuyerParty, "cac:PostalAddress/cbc:AdditionalStreetName", "GetAdditionalStreetName", Kind::Text,
     S::BuyerParty},
    {S::BuyerParty, "cac:PostalAddress/cbc:CityName", "GetCityName", Kind::Text, S::BuyerParty},
    {S::BuyerParty, "cac:PostalAddress/cbc:PostalZone", "GetPostalZone", Kind::Text, S::BuyerParty},
    {S::BuyerParty, "cac:PostalAddress/cac:Country/cbc:IdentificationCode", "GetCountryCode", Kind::Text,
     S::BuyerParty},
    {S::BuyerParty, "cac:Contact/cbc:Name", "GetContactName", Kind::Text, S::BuyerParty},
    {S::BuyerParty, "cac:PostalAddress/cbc:MarkAttention", "GetReceiverMarker", Kind::Text, S::BuyerParty},
    {S::BuyerParty, "cac:PostalAddress/cbc:Department", "GetAccountingCost", Kind::Text, S::BuyerParty},
    {S::SellerParty, "cac:PartyIdentification/cbc:ID", "GetID", Kind::Text, S::SellerParty},
    {S::SellerParty, "cac:PartyName/cbc:Name", "GetName", Kind::Text, S::SellerParty},
    {S::SellerParty, "cac:Contact/cbc:Name", "GetPersonName", Kind::Text, S::SellerParty},
    {S::Delivery, "cac:RequestedDeliveryPeriod/cbc:EndDate", "GetRequestedDeliveryDate", Kind::Date, S::Delivery},
    // Holders of one value
    {S::DepartmentRef, "", "GetCode", Kind::Text, S::DepartmentRef},
    {S::DueDateInfo, "", "GetDueDate", Kind::Date, S::DueDateInfo},
    {S::MonetaryTotal, "cbc:PayableAmount", "GetAmount", Kind::Number, S::MonetaryTotal},
    {S::MonetaryTotal, "cbc:PayableAmount@currencyID", "GetCurrencyID", Kind::Text, S::MonetaryTotal},
    {S::MonetaryTotal, "cbc:LineExtensionAmount", "GetLineExtensionAmount", Kind::Number, S::MonetaryTotal},
    {S::MonetaryTotal, "cbc:TaxExclusiveAmount", "GetTaxExclusiveAmount", Kind::Number, S::MonetaryTotal},
    {S::MonetaryTotal, "cbc:TaxInclusiveAmount", "GetTaxInclusiveAmount", Kind::Number, S::MonetaryTotal},
    {S::MonetaryTotal, "cbc:AllowanceTotalAmount", "GetAllowanceTotalAmount", Kind::Number, S::MonetaryTotal},
    {S::MonetaryTotal, "cbc:ChargeTotalAmount", "GetChargeTotalAmount", Kind::Number, S::MonetaryTotal},
    {S::MonetaryTotal, "cbc:PrepaidAmount", "GetPrepaidAmount", Kind::Number, S::MonetaryTotal},
    {S::MonetaryTotal, "cbc:PayableRoundingAmount", "GetPayableRoundingAmount", Kind::Number, S::MonetaryTotal},
    // Payment means
    {S::PaymentMeans, "cbc:PaymentMeansCode", "GetPaymentMeansCode", Kind::Text, S::PaymentMeans},
    {S::PaymentMeans, "cbc:PaymentDueDate", "GetPaymentDate", Kind::Date, S::PaymentMeans},
    {S::PaymentMeans, "cac:PayeeFinancialAccount/cbc:ID", "GetAccountID", Kind::Text, S::PaymentMeans},
    {S::PaymentMeans, "cac:PayeeFinancialAccount/cbc:AccountTypeCode", "GetAccountType", Kind::Text,
     S::PaymentMeans},
    {S::PaymentMeans, "cac:PayeeFinancialAccount/cac:FinancialInstitutionBranch/cbc:ID", "GetBankID", Kind::Text,
     S::PaymentMeans},
    // Additional document references
    {S::AdditionalDocRef, "cbc:ID", "GetID", Kind::Text, S::AdditionalDocRef},
    {S::AdditionalDocRef, "cbc:DocumentType", "GetDocumentType", Kind::Text, S::AdditionalDocRef},
    {S::AdditionalDocRef, "cac:Attachment/cac:ExternalReference/cbc:URI", "GetHasExternalReference", Kind::Flag,
     S::AdditionalDocRef},
    {S::AdditionalDocRef, "cac:Attachment/cbc:EmbeddedDocumentBinaryObject", "GetHasEmbeddedDocument", Kind::Flag,
     S::AdditionalDocRef},
    {S::AdditionalDocRef, "cac:Attachment/cac:ExternalReference/cbc:URI", "GetURI", Kind::Text,
     S::AdditionalDocRef},
    {S::AdditionalDocRef, "cac:Attachment/cbc:EmbeddedDocumentBinaryObject@filename", "GetFileName", Kind::Text,
     S::AdditionalDocRef},
    {S::AdditionalDocRef, "cac:Attachment/cbc:EmbeddedDocumentBinaryObject@mimeCode", "GetMimeCode", Kind::Text,
     S::AdditionalDocRef},
    {S::AdditionalDocRef, "cac:Attachment/cbc:EmbeddedDocumentBinaryObject", "GetEmbeddedDocument", Kind::Binary,
     S::AdditionalDocRef},
};

// What the root element must be called, and in which namespace, for a text to be read under a
// scope.
struct RootName {
  TzvUblScope Scope;
  const char* Local;
  const char* Namespace;
};
// ReadUblDocument looks up the one row of the scope it was asked for; ReadUblAnyDocument tries the
// rows in turn. A further kind of document needs a row here, its own rows in kMappings and its
// words in KindOf.
constexpr RootName kRoots[] = {
    {S::Invoice, "Invoice", "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"},
    {S::CreditNote, "CreditNote", "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2"},
    {S::Order, "Order", "urn:oasis:names:specification:ubl:schema:xsd:Order-2"},
};

// The name without its prefix: "cbc:ID" and "ID" both give "ID". The view points into the parsed
// document and is valid only as long as that is.
std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace URI the element's prefix (or the default namespace) is bound to where it stands.
std::string_view NamespaceOf(const pugi::xml_node& node) {
  // An element "cbc:ID" looks for the attribute "xmlns:cbc", one without a prefix for plain
  // "xmlns".
  std::string_view name = node.name();
  size_t colon = name.find(':');
  std::string attribute = colon == std::string_view::npos ? std::string("xmlns")
                                                          : "xmlns:" + std::string(name.substr(0, colon));
  // The search starts at the element itself and climbs, so the nearest declaration wins, as XML
  // scoping demands. A redeclaration deeper in the document therefore overrides the root's.
  for (pugi::xml_node n = node; n; n = n.parent())
    if (pugi::xml_attribute a = n.attribute(attribute.c_str())) return a.value();
  // A prefix that is bound nowhere gives an empty view, which equals none of the UBL namespaces,
  // so the element simply does not match.
  return {};
}

// One level of a path: the namespace URI and the local name an element must both have.
struct Step {
  const char* Namespace;
  std::string Local;
};

// A mapping path split up once. Attribute is empty when the value is the element's own; Steps is
// empty when the path means the element itself.
struct ParsedPath {
  std::vector<Step> Steps;
  std::string Attribute;
};

// Splits a path of the table. "cac:Price/cbc:BaseQuantity@unitCode" gives the steps {kCac,
// "Price"} and {kCbc, "BaseQuantity"} and the attribute "unitCode". An empty path gives no steps
// and no attribute.
ParsedPath ParsePath(std::string_view path) {
  ParsedPath parsed;
  // The attribute is cut off first, so that it does not end up in the last step's name.
  size_t at = path.find('@');
  if (at != std::string_view::npos) {
    parsed.Attribute = std::string(path.substr(at + 1));
    path = path.substr(0, at);
  }
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    // Each step must begin with a four-character prefix: everything but "cac:" is taken as kCbc,
    // and a step shorter than four characters would make substr throw.
    parsed.Steps.push_back({step.substr(0, 4) == "cac:" ? kCac : kCbc, std::string(step.substr(4))});
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return parsed;
}

// Gathers, in document order, the elements that the steps lead to from the given element. Each
// level follows every matching child, not only the first, so with two PartyIdentification elements
// holding one ID each, the path "cac:PartyIdentification/cbc:ID" yields two nodes. Nothing is
// cleared first: matches are added to `out`.
void Collect(const pugi::xml_node& from, const std::vector<Step>& steps, size_t i, std::vector<pugi::xml_node>& out) {
  // With the steps used up the node itself is a match. This is also how the empty path of
  // DepartmentRef and DueDateInfo yields the element being read.
  if (i == steps.size()) {
    out.push_back(from);
    return;
  }
  for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // The local name is compared first because it is cheap; NamespaceOf climbs the ancestors and
    // runs only for elements whose name already fits.
    if (LocalName(child) == steps[i].Local && NamespaceOf(child) == steps[i].Namespace) Collect(child, steps, i + 1, out);
  }
}

// Drops the four XML white-space characters at both ends, so a value on a line of its own reads
// like one written tight. White space inside stays, and a text of nothing else becomes empty.
std::string Trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

// Days from 1970-01-01 to a date of the Gregorian calendar, negative before it. The year is
// counted from March, which puts the leap day last and lets one formula give the day of the year.
// Month and day must be valid already; DateToSeconds sees to that.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February belong to the year before. For 1970-01-01 this gives y = 1969, era = 4,
  // yoe = 369, doy = 306 and doe = 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Division in C++ rounds towards zero; taking 399 off a negative year makes it round down, so
  // that yoe stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// A UBL date (YYYY-MM-DD, a zone suffix ignored) as decimal seconds since 1970-01-01 00:00. A day
// the month does not have is refused, never carried into the next month.
std::string DateToSeconds(const std::string& text, const char* element) {
  // Reads exactly n digits from a fixed place and fails on any other character, so signs and
  // blanks within the date are refused.
  auto digits = [&](size_t from, size_t n, int& value) {
    value = 0;
    for (size_t i = from; i < from + n; ++i) {
      if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  // The length is tested first, since text[4] and text[7] are read right after it, and the
  // calendar test comes last because it needs the three numbers. Only the first ten characters
  // count: "2024-03-01Z" reads as 2024-03-01, while "2024-3-1" is too short and "2023-02-29" is no
  // calendar day.
  int y = 0, m = 0, d = 0;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, y) || !digits(5, 2, m) ||
      !digits(8, 2, d) || !IsCalendarDate(y, m, d))
    throw Exception(Format(texts::kNotADate, {text, std::string(element)}));
  // The product is formed in 64 bits. 2024-03-01 is day 19783 and becomes "1709251200".
  return std::to_string(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) * 86400);
}

// A UBL decimal: an optional sign, digits, and a point with digits after it; no thousands
// separators, no exponent. Anything else would be read as some other number.
std::string CheckedNumber(const std::string& text, const char* element) {
  // Digits are counted on both sides of the point because a number needs at least one: "-12.50"
  // and ".5" pass, while an empty text, "-" and "." do not.
  size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  size_t intDigits = 0, fracDigits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++intDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fracDigits;
  }
  // Stopping before the end means a foreign character stood there, as in "1,000" or "1e5". More
  // than 15 digits before the point are refused too, with leading zeros counted.
  if (i != text.size() || intDigits + fracDigits == 0 || intDigits > 15)
    throw Exception(Format(texts::kNotANumber, {text, std::string(element)}));
  // The text goes on as the sender wrote it; nothing is rounded or converted here.
  return text;
}

// The paths of kMappings in parsed form, made on first use and kept for the life of the process.
// Entry i belongs to row i of kMappings, and ReadNode relies on the two having the same order and
// length.
const std::vector<ParsedPath>& ParsedPaths() {
  static const std::vector<ParsedPath> paths = [] {
    std::vector<ParsedPath> all;
    for (const Mapping& m : kMappings) all.push_back(ParsePath(m.Path));
    return all;
  }();
  return paths;
}

// Bounds the recursion of ReadNode, counted in mapped objects and not in XML levels. The longest
// chain the table allows is Invoice, InvoiceLine, TaxTotal, TaxSubtotal, TaxCategory, which ends
// at depth 4, so the limit matters only if a new row lets a scope lead back to itself.
constexpr int kMostLevels = 16;

// The embedded object's bytes; a text that is no strict Base64 or too large is refused naming the
// element, the decoder's own words kept for the log.
std::string EmbeddedBytes(const std::string& text, const std::string& element) {
  // The decoder reports both faults with the same exception type, so they are told apart by the
  // message. That works because DecodeBase64Strict hands the decoder the very constant compared
  // with here; the two must stay the same. The shift by 20 turns the byte limit into whole
  // mebibytes for the refusal.
  try {
    return DecodeBase64Strict(text, kUblMaxEmbeddedBytes);
  } catch (const EConvertError& e) {
    MainLogSession().LogError(element + ": " + e.Message);
    if (e.Message == kEmbeddedTooLargeRaw)
      throw Exception(Format(texts::kEmbeddedTooLarge, {element, static_cast<int>(kUblMaxEmbeddedBytes >> 20)}));
    throw Exception(Format(texts::kEmbeddedNotBase64, {element}));
  }
}

// Builds the node of one element by going through the rows of its scope and looking up each path
// below the element. What the table does not name is passed over without complaint, so unknown
// elements do not refuse a document. An exception from any value or child ends the whole read; no
// partial tree is returned.
std::shared_ptr<TzvUblNode> ReadNode(const pugi::xml_node& element, TzvUblScope scope, int depth) {
  if (depth > kMostLevels) throw Exception(Format(texts::kNestsTooDeep, {kMostLevels}));
  auto node = std::make_shared<TzvUblNode>();
  const std::vector<ParsedPath>& paths = ParsedPaths();
  for (size_t i = 0; i < std::size(kMappings); ++i) {
    const Mapping& m = kMappings[i];
    if (m.Scope != scope) continue;
    std::vector<pugi::xml_node> found;
    Collect(element, paths[i].Steps, 0, found);
    // An element that is missing leaves no entry at all, which is different from one that is
    // present but empty.
    if (found.empty()) continue;
    if (m.Kind_ == Kind::Object) {
      // Objects keep all matches, in document order, as with the lines of an invoice. The
      // reference stays good during the recursion because each call fills a node of its own.
      auto& list = node->Objects[m.Method];
      for (const pugi::xml_node& f : found) list.push_back(ReadNode(f, m.Target, depth + 1));
      continue;
    }
    if (!paths[i].Attribute.empty()) {
      // Values, unlike objects, are taken from the first match only. An attribute's value is
      // stored as it stands, neither trimmed nor checked, and the row's kind is not consulted, so
      // an attribute row of another kind than Text would get no check.
      pugi::xml_attribute a = found.front().attribute(paths[i].Attribute.c_str());
      if (a) node->Values[m.Method] = a.value();
      continue;
    }
    // An empty element gives an empty text here. Kind::Text stores that as it is, while Number and
    // Date refuse it.
    const std::string text = found.front().child_value();
    // Names the element in a refusal. The rows with an empty path have nothing to show, so the
    // element's name as the sender wrote it stands in, such as "cbc:DueDate".
    const std::string where = *m.Path != '\0' ? std::string(m.Path) : std::string(element.name());
    switch (m.Kind_) {
      case Kind::Text: node->Values[m.Method] = Trimmed(text); break;
      case Kind::Number: node->Values[m.Method] = CheckedNumber(Trimmed(text), where.c_str()); break;
      case Kind::Date: node->Values[m.Method] = DateToSeconds(Trimmed(text), where.c_str()); break;
      // Presence alone counts: the flag is set even when the element has no content.
      case Kind::Flag: node->Values[m.Method] = "1"; break;
      case Kind::Binary: node->Values[m.Method] = EmbeddedBytes(text, where); break;
      // Objects were dealt with above; the case is here so that the switch covers the whole enum.
      case Kind::Object: break;
    }
  }
  return node;
}

}  // namespace

// Tells whether the text holds "<!DOCTYPE" in any mix of cases. The nine characters are why the
// loop stops at i + 9: it keeps every read inside the text, and a text shorter than that is never
// entered. ParseDocument calls it before the parser sees the text.
bool UblTextHasDoctype(std::string_view xml) {
  // Looked for anywhere, in any case: a declaration hidden in a comment or a CDATA section is
  // refused too, which costs nothing for a real document.
  for (size_t i = 0; i + 9 <= xml.size(); ++i) {
    if (xml[i] != '<' || xml[i + 1] != '!') continue;
    if (AsciiUpper(xml.substr(i + 2, 7)) == "DOCTYPE") return true;
  }
  return false;
}

// Decodes with the caller's size limit and supplies the message for exceeding it, which
// EmbeddedBytes recognises.
std::string DecodeBase64Strict(std::string_view text, size_t maxBytes) {
  return DecodeBase64(text, maxBytes, kEmbeddedTooLargeRaw);
}

namespace {

// The encoding the XML declaration names, in lower case; empty when there is no declaration or
// it names none.
std::string DeclaredEncoding(std::string_view xml) {
  // A UTF-8 byte order mark may stand before the declaration; without taking it off, "<?xml" would
  // not be found at the start.
  if (xml.substr(0, 3) == "\xEF\xBB\xBF") xml.remove_prefix(3);
  // Only a declaration at the very start counts, as XML requires. Anything before it, even a
  // blank, means that no encoding is found.
  if (xml.substr(0, 5) != "<?xml") return {};
  const std::string_view declaration = xml.substr(0, xml.find("?>"));
  const size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  // Either quote may be used, and the value ends at the same one it began with:
  // encoding='ISO-8859-1' gives "iso-8859-1".
  const size_t open = declaration.find_first_of("\"'", at);
  if (open == std::string_view::npos) return {};
  const size_t close = declaration.find(declaration[open], open + 1);
  if (close == std::string_view::npos) return {};
  return AsciiLower(declaration.substr(open + 1, close - open - 1));
}

// Whether the encoding the declaration names is one the reader reads, and as what.
bool UblEncodingIsRead(std::string_view xml, pugi::xml_encoding& as) {
  // A false answer means the declaration names an encoding outside these lists, such as
  // "windows-1252". No declaration, or one without an encoding, counts as UTF-8, the default of
  // XML.
  const std::string encoding = DeclaredEncoding(xml);
  as = pugi::encoding_utf8;
  if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "iso_8859-1" || encoding == "l1") {
    as = pugi::encoding_latin1;
    return true;
  }
  return encoding.empty() || encoding == "utf-8" || encoding == "utf8";
}

// The byte offset of the first malformed UTF-8 sequence (overlong forms and surrogates
// included), or npos when the text is sound.
size_t FirstBadUtf8(std::string_view s) {
  // Goes through the text one sequence at a time. The offset returned is that of the sequence's
  // first byte, also when a later byte is the faulty one or the text ends in the middle of it.
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // n is the number of bytes that must follow, and cp starts with the payload bits of the first.
    // C0 and C1 could only begin overlong forms and F5 and above would pass U+10FFFF, so they are
    // refused at once, as is a continuation byte standing alone.
    if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
    else return i;
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return i;
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Catches what the lead byte does not reveal: E0 80 80 decodes to 0, which needs one byte, ED
    // A0 80 to the surrogate U+D800, and F4 90 80 80 to 0x110000. Two-byte forms need no test
    // because their lead byte starts at C2.
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return i;
    i += n + 1;
  }
  return std::string_view::npos;
}

// The element open at `offset` of the text, innermost first ("cbc:ID"), or "the document's
// start" before the root: where a fault the parser or a check finds stands. A light walk of the
// tags that passes comments, CDATA sections, processing instructions and declarations over.
std::string ElementAt(std::string_view xml, size_t offset) {
  // The names of the elements open so far, outermost first. They are views into `xml`; only the
  // answer is copied.
  std::vector<std::string_view> open;
  for (size_t i = 0; i < xml.size() && i < offset;) {
    if (xml[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = xml.substr(i);
    // The order of the tests matters: a comment and a CDATA section also begin with "<!", and
    // tested as a plain declaration they would end at the first ">" inside them.
    const char* close = rest.substr(0, 4) == "<!--" ? "-->" : rest.substr(0, 9) == "<![CDATA[" ? "]]>"
                        : rest.substr(0, 2) == "<?" ? "?>" : rest.substr(0, 2) == "<!" ? ">" : nullptr;
    if (close != nullptr) {
      const size_t end = xml.find(close, i);
      // A section that is not closed swallows the rest of the text, so the element open around it
      // is the best answer.
      if (end == std::string_view::npos) break;
      i = end + std::strlen(close);
      continue;
    }
    const bool closing = rest.size() > 1 && rest[1] == '/';
    const size_t nameStart = i + (closing ? 2 : 1);
    // The name runs to white space, "/" or ">". The search also matches strchr's own terminating
    // zero, so a NUL byte ends a name too.
    size_t nameEnd = nameStart;
    while (nameEnd < xml.size() && std::strchr(" \t\r\n/>", xml[nameEnd]) == nullptr) ++nameEnd;
    const std::string_view name = xml.substr(nameStart, nameEnd - nameStart);
    // The tag's end, past any quoted attribute value that holds a ">".
    size_t end = nameEnd;
    // Holds the quote an attribute value was opened with, 0 outside one. In <a b="x>y"> the first
    // ">" is passed over, and a ' within "..." does not end the value.
    char quote = 0;
    while (end < xml.size() && (quote != 0 || xml[end] != '>')) {
      if (quote == 0 && (xml[end] == '"' || xml[end] == '\'')) quote = xml[end];
      else if (xml[end] == quote) quote = 0;
      ++end;
    }
    if (end >= offset) {  // the fault stands in this tag
      // An opening tag names itself, as its element is not on the stack yet. In a closing tag the
      // element being closed is still on top of the stack, so leaving the loop gives that one.
      if (!closing) return std::string(name);
      break;
    }
    // Closing tags take the top element off without comparing names, since the text may be
    // malformed, and a surplus one is ignored. A tag ending in "/>" has no content and is not put
    // on the stack.
    if (closing) {
      if (!open.empty()) open.pop_back();
    } else if (end == xml.size() || xml[end - 1] != '/') {
      open.push_back(name);
    }
    i = end + 1;
  }
  return open.empty() ? std::string("upphafi skjalsins") : std::string(open.back());
}

// Whether XML 1.0 lets a document hold the character, raw or as a reference.
bool XmlAllows(uint64_t cp) {
  // Takes 64 bits so that an overlarge value from a character reference can be tested as it is,
  // without being cut down first.
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The offset of the first character XML 1.0 does not allow: written raw (a control character, or
// U+FFFE and U+FFFF in UTF-8) or as a character reference outside comments, CDATA sections and
// processing instructions (NUL, a control character, a surrogate, U+FFFE, U+FFFF, past U+10FFFF);
// npos when there is none. A parser would cut the value at NUL or hand on broken UTF-8.
size_t FirstCharacterXmlForbids(std::string_view xml, bool utf8, uint64_t& cp) {
  static constexpr std::string_view kPassed[][2] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  bool inMarkup = false;  // a reference is one only outside the passed sections
  // The offset just past the comment, CDATA section or processing instruction last entered. Before
  // it, "&#" is ordinary text and not a reference.
  size_t passedUntil = 0;
  for (size_t i = 0; i < xml.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(xml[i]);
    // Done before the passed sections are skipped, because a raw control character is forbidden
    // inside a comment or CDATA as well. Tab, line feed and carriage return are let through.
    if (c < 0x20 && !XmlAllows(c)) {
      cp = c;
      return i;
    }
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8, so masking off the lowest bit of the
    // third byte matches both, and that bit then picks the code point. In ISO-8859-1 the same
    // bytes are three ordinary letters, hence the `utf8` condition.
    if (utf8 && c == 0xEF && i + 2 < xml.size() && static_cast<unsigned char>(xml[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(xml[i + 2]) & 0xFE) == 0xBE) {
      cp = 0xFFFE + (static_cast<unsigned char>(xml[i + 2]) & 1);
      return i;
    }
    if (i < passedUntil) continue;
    inMarkup = false;
    for (const auto& p : kPassed)
      if (xml.substr(i, p[0].size()) == p[0]) {
        // An unclosed section is taken to reach the end of the text; reporting it is left to the
        // parser.
        const size_t end = xml.find(p[1], i + p[0].size());
        passedUntil = end == std::string_view::npos ? xml.size() : end + p[1].size();
        inMarkup = true;
      }
    if (inMarkup || c != '&' || i + 2 >= xml.size() || xml[i + 1] != '#') continue;
    // Only a small "x" introduces hexadecimal, as XML has it.
    const bool hex = xml[i + 2] == 'x';
    uint64_t value = 0;
    size_t k = i + (hex ? 3 : 2);
    // Reading stops once the value is past U+10FFFF, so a long row of digits cannot overflow it.
    // "&#x1F;" gives 31 and "&#xD800;" gives 55296, both refused below, while "&#xD;" gives 13 and
    // passes.
    for (; k < xml.size() && xml[k] != ';' && value <= 0x10FFFF; ++k) {
      const char d = xml[k];
      const int digit = d >= '0' && d <= '9' ? d - '0' : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                        : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
      if (digit < 0) break;  // no reference: the parser says so
      value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    }
    if (!XmlAllows(value)) {
      cp = value;
      return i;
    }
  }
  return std::string_view::npos;
}

// The usual notation with at least four digits, so 0x1F becomes "U+001F". This lets a refusal show
// a character that could not be printed itself.
std::string CodePointName(uint64_t cp) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, cp > 0x10FFFF ? "U+%llX (utan Unicode)" : "U+%04llX",
                static_cast<unsigned long long>(cp));
  return buffer;
}

// The parser's finding in words; its own English text goes to the log.
const char* ParserFinding(pugi::xml_parse_status status) {
  // The default covers every status without words of its own, so a refusal has a reason in any
  // case.
  switch (status) {
    case pugi::status_bad_pi: return "vinnsluskipun er ekki rétt rituð";
    case pugi::status_bad_comment: return "athugasemd er ekki rétt rituð";
    case pugi::status_bad_cdata: return "CDATA-hluti er ekki rétt ritaður";
    case pugi::status_bad_doctype: return "skilgreining skjalagerðar er ekki rétt rituð";
    case pugi::status_bad_pcdata: return "texti er ekki rétt ritaður";
    case pugi::status_bad_start_element: return "upphafsmerki er ekki rétt ritað";
    case pugi::status_bad_attribute: return "eigind er ekki rétt rituð";
    case pugi::status_bad_end_element: return "lokamerki er ekki rétt ritað";
    case pugi::status_end_element_mismatch: return "lokamerki á ekki við upphafsmerkið";
    case pugi::status_no_document_element: return "það hefur enga rótareiningu";
    case pugi::status_unrecognized_tag: return "merki er ekki þekkt";
    default: return "það verður ekki lesið";
  }
}

// Runs the checks from cheap and general to specific, each relying on those before it: the size
// limit keeps the later scans short, and the encoding must be known before the bytes are judged.
// The node returned belongs to `doc`, which the caller has to keep alive while using it.
pugi::xml_node ParseDocument(std::string_view xml, pugi::xml_document& doc) {
  if (xml.size() > kUblMaxDocumentBytes)
    throw Exception(Format(texts::kTooLarge, {static_cast<int>(kUblMaxDocumentBytes >> 20)}));
  if (UblTextHasDoctype(xml)) throw Exception(texts::kDoctype);
  // The text is read in the encoding its declaration names: UTF-8 (also when none is named) or
  // ISO-8859-1. Any other is refused rather than read as broken letters.
  pugi::xml_encoding as = pugi::encoding_utf8;
  if (!UblEncodingIsRead(xml, as)) throw Exception(Format(texts::kEncodingNotRead, {DeclaredEncoding(xml)}));
  // Only UTF-8 can be malformed at this level; in ISO-8859-1 every byte stands for one character.
  if (as == pugi::encoding_utf8)
    if (const size_t bad = FirstBadUtf8(xml); bad != std::string_view::npos)
      throw Exception(Format(texts::kNotUtf8, {static_cast<int64_t>(bad)}));
  // Only the five predefined entities and character references are ever replaced; pugixml knows
  // no other entity, and a DTD never reaches it (refused above). It would keep any other as
  // literal text: without a DTD to declare it, such a reference makes the document malformed.
  if (const size_t entity = FirstUndeclaredEntityReference(xml); entity != std::string_view::npos)
    throw Exception(Format(texts::kUndeclaredEntity, {ElementAt(xml, entity), static_cast<int64_t>(entity)}));
  uint64_t forbidden = 0;
  if (const size_t at = FirstCharacterXmlForbids(xml, as == pugi::encoding_utf8, forbidden);
      at != std::string_view::npos)
    throw Exception(Format(texts::kCharacterNotXml, {CodePointName(forbidden), ElementAt(xml, at)}));
  // Keeps CDATA content, replaces references, and normalises line ends and white space in
  // attributes. Comments, processing instructions and text of white space alone get no node, as
  // their options are not set.
  const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;
  // load_buffer works on a copy, so `xml` itself is not changed. The encoding is passed explicitly
  // so that pugixml uses the one checked above instead of guessing.
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options, as);
  if (!result) {
    MainLogSession().LogError(Format("UBL: %s at %d", {std::string(result.description()),
                                                        static_cast<int64_t>(result.offset)}));
    // A negative offset would become a huge number in the unsigned type, so it is raised to 0
    // first.
    const size_t at = static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0));
    throw Exception(Format(texts::kNotWellFormed, {std::string(ParserFinding(result.status)), ElementAt(xml, at),
                                                   static_cast<int64_t>(at)}));
  }
  return doc.document_element();
}

// Both name and namespace must fit: an "Invoice" in another namespace is not a UBL invoice. The
// test of `element` comes first because a null node has nothing to compare.
bool IsRoot(const pugi::xml_node& element, const RootName& r) {
  return element && LocalName(element) == r.Local && NamespaceOf(element) == r.Namespace;
}

}  // namespace

// Returns the text in UTF-8 with its declaration changed to match. Only ISO-8859-1 is converted;
// UTF-8 and encodings the reader does not read come back unchanged. Nothing is validated here.
std::string UblTextAsUtf8(std::string_view xml) {
  pugi::xml_encoding as = pugi::encoding_utf8;
  if (!UblEncodingIsRead(xml, as) || as != pugi::encoding_latin1) return std::string(xml);
  // The declaration stands first (DeclaredEncoding found it there), in ASCII, and its encoding's
  // value is the first quoted value after "encoding".
  const size_t at = xml.find("encoding");
  // Neither search needs a test for npos: UblEncodingIsRead gives ISO-8859-1 only after
  // DeclaredEncoding has found both quotes.
  const size_t open = xml.find_first_of("\"'", at);
  const size_t close = xml.find(xml[open], open + 1);
  std::string out(xml.substr(0, open + 1));
  out += "UTF-8";
  // Copying resumes at the closing quote, which leaves out the old encoding name. An ISO-8859-1
  // byte equals its code point, so F0 (ð) is written as C3 B0, and ASCII bytes stay as they are.
  for (size_t i = close; i < xml.size(); ++i) AppendUtf8(out, static_cast<unsigned char>(xml[i]));
  return out;
}

namespace {

// The words for the kind of document in a refusal. Scopes that are not roots get the general ones.
const char* KindOf(TzvUblScope root) {
  switch (root) {
    case TzvUblScope::Invoice: return texts::kKindInvoice;
    case TzvUblScope::CreditNote: return texts::kKindCreditNote;
    case TzvUblScope::Order: return texts::kKindOrder;
    default: return texts::kKindAny;
  }
}

// The root element as found: its name and the namespace it is in.
std::string RootFound(const pugi::xml_node& element) {
  // Shows the namespace next to the name because a wrong or missing one is invisible in the name
  // alone: "Invoice" may be refused just for lacking it.
  const std::string_view ns = NamespaceOf(element);
  return std::string(element.name()) + (ns.empty() ? std::string(" án nafnrýmis") : " í nafnrýminu " + std::string(ns));
}

// Runs read, and says what it refuses as the refusal of a received document of that kind.
template <class F>
std::shared_ptr<const TzvUblNode> ReadingAs(const char* kind, F&& read) {
  // A new exception is raised with the kind added to the first one's message. Exceptions of types
  // other than zv::Exception pass through unchanged.
  try {
    return read();
  } catch (const Exception& e) {
    throw Exception(Format(texts::kKindRefused, {std::string(kind), e.Message}));
  }
}

}  // namespace

// Reads a text that must be the given kind of document; `root` has to be one of the scopes in
// kRoots, as only those have a name to compare with. The parsed document ends with the lambda, so
// nothing in the returned tree may point into it.
std::shared_ptr<const TzvUblNode> ReadUblDocument(std::string_view xml, TzvUblScope root) {
  return ReadingAs(KindOf(root), [&]() -> std::shared_ptr<const TzvUblNode> {
    pugi::xml_document doc;
    pugi::xml_node element = ParseDocument(xml, doc);
    // The row of the requested scope decides; the rows of other scopes are skipped and refuse
    // nothing.
    for (const RootName& r : kRoots)
      if (r.Scope == root && !IsRoot(element, r))
        throw Exception(Format(texts::kWrongRoot, {RootFound(element), std::string(r.Local)}));
    return ReadNode(element, root, 0);
  });
}

// For callers that do not know the kind beforehand; refusals therefore use the general words, even
// when the root was recognised. `root` is set as soon as the root element matches, before the
// content is read, so it may have changed when a later fault raises. With no match it keeps its
// value.
std::shared_ptr<const TzvUblNode> ReadUblAnyDocument(std::string_view xml, TzvUblScope& root) {
  return ReadingAs(texts::kKindAny, [&]() -> std::shared_ptr<const TzvUblNode> {
    pugi::xml_document doc;
    pugi::xml_node element = ParseDocument(xml, doc);
    for (const RootName& r : kRoots)
      if (IsRoot(element, r)) {
        root = r.Scope;
        return ReadNode(element, root, 0);
      }
    throw Exception(Format(texts::kWrongRoot, {RootFound(element), std::string(texts::kAnyRoot)}));
  });
}

}  // namespace zv

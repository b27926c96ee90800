// Our own reader of received UBL 2.1 documents (invoices, credit notes, orders). It turns the XML
// text into a tree of value nodes through one mapping table (element path to method name), so
// that the document classes of bdocs_documents.h answer by method name. Elements match by
// namespace URI and local name, never by prefix. Outside XML is refused: a document with a
// DOCTYPE is rejected before anything is read, no entity is ever expanded, the text and every
// embedded object are capped, and Base64 is decoded strictly.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The kinds of node the mapping table fills; a document's root is one of the first three.
enum class TzvUblScope {
  Invoice, CreditNote, Order, InvoiceLine, CreditNoteLine, CreditNoteItem, OrderLine, Price, AllowanceCharge,
  TaxTotal, TaxSubtotal, TaxCategory, SupplierParty, BuyerParty, SellerParty, DepartmentRef, MonetaryTotal,
  PaymentMeans, DueDateInfo, AdditionalDocRef, Delivery, PartyIdentification
};

// One node read from a document: its values and its child objects, both by method name. Texts are
// UTF-8; numbers stay as written; dates are decimal seconds since 1970-01-01; a flag is "1" or
// absent; an embedded object holds its decoded bytes.
struct TzvUblNode {
  std::map<std::string, std::string> Values;
  std::map<std::string, std::vector<std::shared_ptr<const TzvUblNode>>> Objects;
};

// The most a document text may hold, and the most one embedded object may decode to.
constexpr size_t kUblMaxDocumentBytes = 32u << 20;
constexpr size_t kUblMaxEmbeddedBytes = 16u << 20;

// Reads the document as the root kind (Invoice, CreditNote or Order). Throws zv::Exception with
// the reader's message for text that is not well-formed, carries a DOCTYPE, is too long, has
// another root element (namespace and local name), or an embedded object that is not strict
// Base64 or decodes to more than the cap; for a date the calendar lacks or a number not written
// as a UBL decimal (both named by their element); and for text in an encoding other than the
// UTF-8 or ISO-8859-1 its declaration names, or UTF-8 that is malformed. The node is the caller's.
std::shared_ptr<const TzvUblNode> ReadUblDocument(std::string_view xml, TzvUblScope root);

// Reads the document as whichever of the three roots it has and tells which in root. Throws as
// above, and for any other root.
std::shared_ptr<const TzvUblNode> ReadUblAnyDocument(std::string_view xml, TzvUblScope& root);

// Strict standard Base64: whitespace between groups is allowed, anything else outside the
// alphabet, a wrong length or padding inside the text throws zv::Exception; so does a result
// longer than maxBytes.
std::string DecodeBase64Strict(std::string_view text, size_t maxBytes);

// The text in UTF-8, its declaration saying so: a text its declaration names ISO-8859-1 decoded,
// its declaration's encoding made "UTF-8" (a record keeps text as UTF-8, and read back under the
// old declaration every letter past ASCII would be read as two). Any other text comes back as it
// is. Never throws.
std::string UblTextAsUtf8(std::string_view xml);

// Whether the text declares a document type (a DOCTYPE before the root element); such a text is
// never parsed.
bool UblTextHasDoctype(std::string_view xml);

}  // namespace zv

// The words a user meets when a received e-document is refused before anything is written: the
// refusal names the document and says why, naming the element of the document that fails.
#pragma once

namespace zv::received_document_texts {

// The document's number, then why.
inline constexpr const char* kRefused = "Móttekna skjalinu %s var hafnað: %s";
// The namespace cbc is read in.
inline constexpr const char* kRefusedWithoutNumber = "Móttekna skjalinu var hafnað: það hefur ekkert númer (cbc:ID í %s)";

inline constexpr const char* kNoIssueDate = "það hefur engan útgáfudag (cbc:IssueDate)";
inline constexpr const char* kNoSupplier =
    "það hefur ekkert auðkenni birgis (cac:AccountingSupplierParty/cac:Party: cac:PartyIdentification/cbc:ID, "
    "cbc:EndpointID eða cac:PartyLegalEntity/cbc:CompanyID)";
// The characters an invoice number keeps.
inline constexpr const char* kNumberTooLong =
    "númer þess (cbc:ID) er lengra en þeir %d stafir sem reikningsnúmer tekur (InvoiceNumber)";
// The supplier id, its element, the characters a vendor number keeps.
inline constexpr const char* kSupplierTooLong =
    "auðkenni birgis %s (%s) er lengra en þeir %d stafir sem númer lánardrottins tekur";
// A value, its element, the characters its field keeps.
inline constexpr const char* kValueTooLong = "%s (%s) er lengra en %d stafir";
inline constexpr const char* kNoPayableAmount =
    "það hefur enga upphæð til greiðslu (cac:LegalMonetaryTotal/cbc:PayableAmount)";
// The payable amount's currency, the document's.
inline constexpr const char* kCurrencyMismatch =
    "gjaldmiðill cbc:PayableAmount (%s) er ekki cbc:DocumentCurrencyCode (%s)";
inline constexpr const char* kNoCurrency =
    "það hefur engan gjaldmiðil (cbc:DocumentCurrencyCode, cbc:PayableAmount@currencyID)";
// The currency, the characters a currency code keeps.
inline constexpr const char* kCurrencyTooLong = "gjaldmiðillinn %s (cbc:DocumentCurrencyCode) er lengri en %d stafir";
// The currency, the date.
inline constexpr const char* kNoExchangeRate =
    "gjaldmiðillinn %s hefur ekkert gengi á eða fyrir %s (cbc:DocumentCurrencyCode, cbc:IssueDate)";
// The total's element, the amount given, the sum of its parts.
inline constexpr const char* kNotSumOfParts = "cac:LegalMonetaryTotal/%s %s er ekki summa hluta sinna, %s";
// Payable, tax inclusive, prepaid, rounding.
inline constexpr const char* kPayableNotTotal =
    "cac:LegalMonetaryTotal/cbc:PayableAmount %s er ekki cbc:TaxInclusiveAmount %s að frádreginni "
    "cbc:PrepaidAmount %s að viðbættri cbc:PayableRoundingAmount %s";
// The VAT of the lines, the document's.
inline constexpr const char* kVatMismatch =
    "virðisaukaskattur lína og afslátta þess, %s, er ekki cac:TaxTotal/cbc:TaxAmount %s";

}  // namespace zv::received_document_texts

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

// The document's number, the elements whose letters changed; a line of the event log, which keeps
// 200 letters.
inline constexpr const char* kLettersHeld =
    "Móttekið skjal %s: stafir sem færslur geyma ekki, í %s, eru skráðir sem næsti stafur eða &#x...;.";
// The elements whose texts, so written, were cut to their fields (the message keeps them whole).
inline constexpr const char* kLettersCut = "Stytt í reit: %s.";

// The rate, the date, where the rate stands (kLineElement or kAllowanceChargeElement).
inline constexpr const char* kNoInputTaxCode = "enginn innskattskóði hefur hlutfallið %s%% á %s (%s)";
// The line's number, the element.
inline constexpr const char* kLineElement = "lína %s, %s";
// The allowance's or charge's place among the document's, the element.
inline constexpr const char* kAllowanceChargeElement = "afsláttur eða gjald %d, %s";

// The invoice's number: its head was gone when its line count was to be set.
inline constexpr const char* kHeadGone =
    "Haus reiknings %s fannst ekki eftir að línur hans voru skrifaðar. Ekkert var vistað.";

// A message too large for the ledger: its bytes, the megabytes the setting allows.
inline constexpr const char* kMessageTooLarge =
    "skeytið er %d bæti, stærra en þau %d MB sem stillingin UBL-MAXMESSAGEMB leyfir";

// ---- The reader's refusals: why a received text is no document it reads ----

// The document's kind (one of the four below), then why. The number is not known yet: the text is
// refused before it is read.
inline constexpr const char* kKindRefused = "Mótteknu skjali (%s) var hafnað: %s";
inline constexpr const char* kKindInvoice = "reikningi";
inline constexpr const char* kKindCreditNote = "kreditnótu";
inline constexpr const char* kKindOrder = "pöntun";
inline constexpr const char* kKindAny = "reikningi, kreditnótu eða pöntun";
// The megabytes read.
inline constexpr const char* kTooLarge = "það er stærra en þau %d MB sem lesin eru";
inline constexpr const char* kDoctype =
    "það skilgreinir skjalagerð (DOCTYPE), og skjal sem það gerir er aldrei lesið";
// The encoding the declaration names.
inline constexpr const char* kEncodingNotRead =
    "það er í stafasettinu %s, en aðeins UTF-8 og ISO-8859-1 eru lesin";
// The byte.
inline constexpr const char* kNotUtf8 = "það er ekki gilt UTF-8 (bæti %d)";
// The element, the byte.
inline constexpr const char* kUndeclaredEntity =
    "það er ekki rétt myndað XML: tilvísun í einingu sem engin skilgreining lýsir (í %s, bæti %d)";
// The character (U+0000), the element.
inline constexpr const char* kCharacterNotXml =
    "það er ekki rétt myndað XML: stafurinn %s í %s er ekki leyfður í XML-skjali";
// What the parser found, the element, the byte.
inline constexpr const char* kNotWellFormed = "það er ekki rétt myndað XML: %s (í %s, bæti %d)";
// The most levels read.
inline constexpr const char* kNestsTooDeep = "einingar þess liggja dýpra en %d stig";
// The root element found (its name and namespace), the root expected in the UBL namespace of its kind.
inline constexpr const char* kWrongRoot = "rótareining þess er %s, en hún á að vera UBL-einingin %s";
inline constexpr const char* kAnyRoot = "Invoice, CreditNote eða Order";
// The text as written, the element.
inline constexpr const char* kNotADate = "dagsetningin \"%s\" í %s er ekki rituð eins og UBL ritar dagsetningar (ÁÁÁÁ-MM-DD)";
inline constexpr const char* kNotANumber =
    "talan \"%s\" í %s er ekki rituð eins og UBL ritar tölur (punktur milli heilla og brota, engin þúsundaskil)";
// The element, the megabytes an embedded document may hold.
inline constexpr const char* kEmbeddedTooLarge = "viðhengið í %s er stærra en þau %d MB sem lesin eru";
// The element.
inline constexpr const char* kEmbeddedNotBase64 = "viðhengið í %s er ekki ritað í Base64 eins og staðallinn ritar það";

}  // namespace zv::received_document_texts

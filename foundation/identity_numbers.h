#pragma once
// Checks, parsing and display of the numbers that key people and things from outside: personal
// identity numbers (by the system country's rule), customs send numbers, container numbers,
// barcodes, card and bank account numbers, e-mail and X.400 addresses. Texts are UTF-8; the
// checks answer false rather than raise (ValidCheckCode alone raises, on a non-digit).

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// ---- personal identity numbers ----

// While on, LegalPersonalIdNumber only asks for 10 characters once all blanks are removed.
// Off unless a caller turns it on.
extern std::atomic<bool> DisableLegalPersonalIdNumber;

// Whether the number passes the rule of the locale manager's system country: Iceland, Denmark and
// Sweden by their check digits, England and the USA always, no country never.
bool LegalPersonalIdNumber(std::string_view number);
// Whether the number is an Icelandic identity number in full: ten digits that pass the check digit
// and end in a century digit (0, 8 or 9), whatever the system country.
bool IcelandicIdentityNumber(std::string_view number);
// LegalPersonalIdNumber, and false for ten equal digits (ten zeros, ten ones, ...).
bool LegalPersonalIdNumberWithoutExceptions(std::string_view number);
// Picks a person's number out of a text: 10 characters are tested as they are, fewer fail, of
// more the first 10 are tested and, when they pass, the text is cut to them (and to maxLength).
bool ParsePossiblePersonalIdNumber(std::string& text, int maxLength);
// The packed birth date of a person's 10-character number (day 31 or less), the century from
// digit 10 (0: 2000s, 8: 1800s, 9: 1900s, any other leaves the two-digit year); 0 otherwise.
std::uint32_t SSNumber2Birthday(std::string_view number);
// The packed birth or founding date (a day above 31 less 40) of a number, blanks removed; -1 when
// none can be derived (not legal, not 10 characters, digit 10 not 0, 8 or 9).
std::int64_t BirthdayFromIdNumber(std::string_view number);

// ---- customs send numbers ----

// The number with every "-" removed.
std::string UnFormattedCustomSendNumber(std::string_view number);
// The unformatted number in groups of 1, 3, 4, 1, 2, 3, 4 and 1 characters, each padded with
// blanks to its width, joined by "-".
std::string FormattedCustomSendNumber(std::string_view number);
// Whether the send number's check character (the 19th) is right; an empty number is right. With
// `fixCheckCharacter` an 18-character number is accepted and the computed check character is put
// in place of the 19th (or appended), the caller's text then holding the unformatted number cut to
// `maxLength` characters. With `showError` a wrong number is reported in an error box first.
bool LegalCustomSendNumber(std::string& number, int maxLength, bool showError, bool fixCheckCharacter);

// ---- other check numbers ----

// Whether the 11-character container number is right. The computed check character is returned
// through `checkCharacter` (":" when no digit can match), the reason of a failure through
// `errorText` (both untouched by a number of the wrong length or form, but for the message).
bool ValidContainerNumber(std::string_view number, std::string& checkCharacter, std::string& errorText);
// Whether the last of 13 digits (the number zero-filled on the left, blanks removed; at most 20
// characters) is the EAN check digit. Throws EConvertError when one of the 13 is not a digit.
bool ValidCheckCode(std::string_view number);
// False for an empty text; true for a price barcode; else all digits with a right check digit.
bool IsBarcode(std::string_view number);
// A price barcode: 13 characters, "2" then "0", "1" or "2".
bool IsWeightBarcode(std::string_view number);
// A weight barcode: 13 characters, "2" then "3" to "7".
bool IsWeightBarcodeV2(std::string_view number);
// The item's own barcode of a price or weight barcode (its first 7 characters and "000000");
// any other text unchanged.
std::string ReturnWeightBarcode(std::string_view number);
// The 5 digits from position 8 of a price (weight) barcode as a number; 0 for other texts.
int ReturnWeightBarcodePrice(std::string_view number);
int ReturnWeightBarcodeWeight(std::string_view number);
// 13 characters without blanks, every character a digit (no check digit test).
bool ValidEANNumber(std::string_view number);
// The Luhn check; an empty text passes, a non-digit fails.
bool ValidCardNumber(std::string_view number);
// 1 for a card number of the first scheme (4, 13 or 16 digits), 2 of the second (51-55, 16
// digits), 3 of the third (34 or 37, 15 digits), else 0.
int GetCreditcardtype(std::string_view number);
// Twelve "*" and the last four characters (a shorter text padded on the right with blanks).
std::string FormattedCreditcardNumber(std::string_view number);
// A "*" for each character but the last four, which are kept: a card number as far as it may be
// shown or exported.
std::string LastFourShown(std::string_view number);
// Bank, ledger and account zero-filled to 4, 2 and 6 characters (blanks removed), joined by "-".
std::string FormatBankAccount(std::string_view bank, std::string_view ledger, std::string_view account);
// The bank type of a bank number by its first two characters (01: 1, 03: 3, 05: 2, 11: 4,
// 07: 5), else 0.
int GetBankType(std::string_view bank);

// ---- addresses ----

// False for an empty or blank text; otherwise every address of the list (separated by ";" or ",")
// must be valid.
bool ValidEmailAddress(std::string_view addresses);
// Whether the text is one e-mail address (blanks around it allowed). Answers in time linear in
// the text's length: the text comes from outside.
bool ValidSingleEmailAddress(std::string_view address);
// The pattern ValidSingleEmailAddress matches with.
std::string_view EmailAddressPattern();
// True for an empty text; otherwise, upper-cased, no ";", and both "/C=" and "/A=" or "/ADMD=".
bool ValidX400Address(std::string_view address);

}  // namespace zv

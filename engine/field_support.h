// Engine-private helpers of the field units: the field errors with their fixed texts, and the
// single-byte text of the stored forms. Not for use outside the engine's field code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/exception.h"

namespace zv {

class TField;
class TzvField;

// Raises EzvDatabaseError with the engine's own text `message` for `code` (its words the code's),
// the field attached.
[[noreturn]] void RaiseFieldError(int code, const std::string& message, TField* field);
// "Can't access field "%s" as %s" (10030), no field attached.
[[noreturn]] void RaiseFieldAccess(const std::string& fieldName, const char* word);
// "Error in function %s for field %s@%s [%s]" (or without a table) (10030), the field attached, the
// words of `cause` (one of the system's errors) after the words that the field took no value.
[[noreturn]] void RaiseFieldValueSetGet(const char* function, TzvField& field, const std::exception& cause);

// Raised inside the field code for a value the field cannot keep, with the system's words for why
// (vocabulary/field_value_texts.h); the accessor raises it as EzvFieldValueRefused, the field named
// in front. An EConvertError, so that a caller outside the accessors still meets a conversion error.
class EFieldValueRefusal : public EConvertError {
public:
  using EConvertError::EConvertError;
  ~EFieldValueRefusal() override;
};

// Raises EzvFieldValueRefused: "Reitur LABEL (NAME) í TABLE: " and the words.
[[noreturn]] void RaiseFieldValueRefused(TzvField& field, const std::string& words);

// The value `read` takes from a text a user or an outside file gave the field, or, where the text
// reads as no such value (the parser raises), EFieldValueRefusal with `words`
// (vocabulary/field_value_texts.h): the parser's own words name neither the field nor the fault
// in the system's language.
template <typename Fn>
auto ReadOrRefuse(const char* words, Fn read) -> decltype(read()) {
  try {
    return read();
  } catch (const EFieldValueRefusal&) {
    throw;
  } catch (const Exception&) {
    throw EFieldValueRefusal(words);
  }
}

// As ReadOrRefuse, for a writer outside the accessors: raises EzvFieldValueRefused, the field named.
template <typename Fn>
auto ReadForField(TzvField& field, const char* words, Fn read) -> decltype(read()) {
  try {
    return ReadOrRefuse(words, read);
  } catch (const EFieldValueRefusal& e) {
    RaiseFieldValueRefused(field, e.Message);
  }
}

// A code, key or number: a segment of a key without duplicates, or an identity number. Such a
// field refuses a text longer than it keeps (and control characters) instead of cutting it.
bool IsIdentifierField(const TzvField& f);

// Stored single-byte text to UTF-8 and back (the codec of the record buffers).
std::string StoredToText(std::string_view bytes);
std::string TextToStored(std::string_view text);

// Case-insensitive comparison in Icelandic order: -1, 0 or 1 for a against b.
int CompareIcelandic(const std::string& a, const std::string& b);

}  // namespace zv

namespace zv {

struct TzvTimeStamp;

// The framework's time stamp of a date-time value and back; the reverse raises EConvertError for a
// stamp that is no valid date-time (a day number below 1, milliseconds outside one day).
TzvTimeStamp DateTimeToStamp(double dateTime);
// The date-time itself when it lies in the calendar's years 1 to 9999; else refused as
// DateTimeToStamp refuses it (a date field keeps only what a read can show again).
double DateTimeInCalendar(double dateTime);
double StampToDateTime(const TzvTimeStamp& stamp);
// Whether a stored time stamp holds what the accessors ever store: milliseconds within one day and
// a day number not below 0 (day 0 is no date: none, or the Boolean form of true). Anything else
// is bytes that no program wrote.
bool StampInRange(const TzvTimeStamp& stamp);

// Packed dates and times (the foundation's), and their texts.
double PackedDateToDateTime(uint32_t packedDate);
uint32_t DateTimeToPackedDate(double dateTime);
double PackedTimeToDateTime(uint32_t packedTime);
uint32_t DateTimeToPackedTime(double dateTime);
std::string FormattedPackedDate(uint32_t packedDate);
std::string FormattedPackedTime(uint32_t packedTime);
std::string FormattedDateTimeNoSeconds(double dateTime);
uint32_t EntryTextToPackedDate(const std::string& text);
uint32_t EntryTextToPackedTime(const std::string& text);

// Numbers and dates in the locale's formats. Parsers raise EConvertError.
int32_t TextToInt32(const std::string& text);
std::string LocaleFloatToStr(double value);
char LocaleDecimalSeparator();
double LocaleStrToFloat(const std::string& text);
double LocaleStrToDate(const std::string& text);
double LocaleStrToDateTime(const std::string& text);
std::string LocaleDateToStr(double dateTime);

// Display helpers: a number by a display pattern ("#,##0.00"), an amount with the sign after it
// (width 30, leading blanks removed), the long name of month 1-12, identity-number forms, the
// ISO 8601 text of a date-time taken as UTC and its reverse (answers false for no such text).
std::string FormatFloatPattern(const std::string& pattern, double value);
std::string FormatDateTimePattern(const std::string& pattern, double dateTime);
std::string AmountSignAfter(double value, int decimals);
std::string LongMonthName(int month);
std::string CustomSendNumberText(const std::string& text);
std::string CreditcardNumberText(const std::string& text);
std::string DateTimeToISO8601UTC(double dateTime);
bool ISO8601ToDateTime(const std::string& text, double& dateTime);
std::string HtmlEncodeText(const std::string& text);
std::string HtmlDecodeText(const std::string& text);
std::string StripControlCharacters(const std::string& text);

// A user text by its text number, formatted with the arguments (Icelandic source text), and a
// view caption passed through the translation of its text number.
std::string UserText(const char* source, int32_t textNo, std::initializer_list<std::string> args);
std::string ViewCaption(const std::string& language, const std::string& caption, int32_t textNo);

// Enumerated values: the long translated text of a value, and the value of a text.
std::string ComboLongText(int comboKey, int value);
int ComboValueOfText(int comboKey, const std::string& text);

}  // namespace zv

// The engine's error: one exception class carrying an engine code (10000 to 10034) or the record
// manager's status, the raising functions with their fixed message layout, the name of every
// error number, the text of a lock holder, and small conversions the engine shares.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/database_error.h"
#include "dataset/field_type.h"
#include "foundation/format.h"

namespace zv {

class TDataSet;
class TField;
struct ACSType;
struct TzvLockInformation;

// The engine's own error numbers.
namespace dberr {
constexpr int32_t NoDatabase = 10000;
constexpr int32_t TableDef = 10001;
constexpr int32_t OpenTabledef = 10002;
constexpr int32_t NoDataset = 10003;
constexpr int32_t InvalidDataset = 10004;
constexpr int32_t FieldSizeZero = 10005;
constexpr int32_t FieldCompare = 10006;
constexpr int32_t VersionMismatch = 10007;
constexpr int32_t ExtendedType = 10008;
constexpr int32_t Allfields = 10009;
constexpr int32_t InvalidIndex = 10010;
constexpr int32_t BrowseMode = 10011;
constexpr int32_t NoCompany = 10012;
constexpr int32_t RangeError = 10013;
constexpr int32_t CircularDataLink = 10014;
constexpr int32_t Inactive = 10015;
constexpr int32_t GetRec = 10016;
constexpr int32_t InvalidRecSize = 10017;
constexpr int32_t InsertLine = 10018;
constexpr int32_t NoTableName = 10019;
constexpr int32_t DBNotCon = 10020;
constexpr int32_t FieldClass = 10021;
constexpr int32_t CalcField = 10022;
constexpr int32_t FieldReadOnly = 10023;
constexpr int32_t MemoField = 10024;
constexpr int32_t DBDir = 10025;
constexpr int32_t DBComp = 10026;
constexpr int32_t DBDef = 10027;
constexpr int32_t ClientId = 10028;
constexpr int32_t DBDefault = 10029;
constexpr int32_t FieldError = 10030;
constexpr int32_t DecodeEncode = 10031;
constexpr int32_t InvalidTableClass = 10032;
constexpr int32_t FieldValueInvalid = 10033;
constexpr int32_t CustProspRecordExists = 10034;
}  // namespace dberr

// The engine's error. ErrorNumber is an engine code, a record-manager status or -1; Field is the
// field the error concerns (not owned, may be none).
class EzvDatabaseError : public EDatabaseError {
public:
  EzvDatabaseError(std::string message, int32_t errorNumber, TField* field = nullptr, std::string rawText = {})
      : EDatabaseError(std::move(message)), ErrorNumber(errorNumber), fField(field), fRawText(std::move(rawText)) {}
  ~EzvDatabaseError() override;

  TField* Field() const { return fField; }

  // The error as the engine and the record manager put it (the number's header, the table, the
  // record manager's own text, the files of the posts it passed through), for the log and for
  // callers that look into it; the message itself when it has no other form.
  const std::string& RawText() const { return fRawText.empty() ? Message : fRawText; }
  void SetRawText(std::string text) { fRawText = std::move(text); }

  int32_t ErrorNumber;

private:
  TField* fField;
  std::string fRawText;
};

// A value a field refused to keep (too long, outside its range, no number, a letter or character
// it cannot store), in the system's words with the field named; the number is 10030 and the field
// keeps what it held.
class EzvFieldValueRefused : public EzvDatabaseError {
public:
  using EzvDatabaseError::EzvDatabaseError;
  ~EzvFieldValueRefused() override;
};

// Raised only when going to a bookmark fails.
class EzvInvalidBookmarkError : public EzvDatabaseError {
public:
  using EzvDatabaseError::EzvDatabaseError;
  ~EzvInvalidBookmarkError() override;
};

// The name of an error number (an engine code or a record-manager status), or empty.
std::string DBErrorText(int32_t errorNumber);

// The raw text DbError gives its error, from the already formatted body: unless errorNumber is -1
// the header 'Database error number: N - "NAME" LABEL' (underscores of the name shown as blanks)
// and three line feeds come first; with a table name, that name and one line feed come before all.
std::string DbErrorMessage(std::string_view body, int32_t errorNumber,
                           std::string_view displayLabel = {},
                           const std::optional<std::string>& tableName = std::nullopt);

// Formats fmt with args and raises EzvDatabaseError with errorNumber and field. What a user reads
// (its message) is words only: a pattern of "%s" alone passes the caller's words (a rule's refusal)
// on as they are; any other pattern is the engine's own text, and the message is the words for the
// number (status_words::StatusInWords) naming the field's register. The raw text is the layout
// above (the field gives the display label, and the table name when it belongs to a table); it is
// logged.
[[noreturn]] void DbError(std::string_view fmt, std::initializer_list<FormatArg> args,
                          int32_t errorNumber, TField* field = nullptr);
[[noreturn]] void DbError(std::string_view fmt, const std::vector<FormatArg>& args,
                          int32_t errorNumber, TField* field = nullptr);

// The error DbError raises, built and not raised nor logged: for a caller that may raise other
// words in its place. `registerName` is named in the words of an engine text when no field names
// its own.
EzvDatabaseError DbErrorOf(std::string_view fmt, const std::vector<FormatArg>& args, int32_t errorNumber,
                           TField* field = nullptr, std::string_view registerName = {});

// DbError of an engine text about a table of the register `registerName`, no field attached.
[[noreturn]] void DbErrorInRegister(std::string_view registerName, std::string_view fmt,
                                    const std::vector<FormatArg>& args, int32_t errorNumber);

// The engine's own text `body`, already formatted, raised as DbError raises an engine text.
[[noreturn]] void RaiseEngineError(std::string_view body, int32_t errorNumber, TField* field = nullptr);

// The caller's words as the text a user reads, with errorNumber and field; the raw text is the
// layout above of `detail` (of the words when empty).
[[noreturn]] void DbRefusal(std::string_view words, int32_t errorNumber, TField* field = nullptr,
                            std::string_view detail = {});

// An engine text that wraps `cause` (put `RawTextOf(cause)` among args for the raw text): the
// words a user reads are the cause's when it is an engine error or another of the system's errors
// (already words), else (the data layer's own EDatabaseError, any other failure) the number's.
[[noreturn]] void DbErrorAround(const std::exception& cause, std::string_view fmt, const std::vector<FormatArg>& args,
                                int32_t errorNumber);

// The raw text of an error (EzvDatabaseError::RawText), else its text.
std::string RawTextOf(const std::exception& e);

// The raw text of an error as one line, for a log read beside its words: what the words do not say
// (a raw text that begins with the words goes on after them), every run of line feeds and blanks
// one blank. Empty when the error has no raw text other than its words.
std::string RawLineOf(const std::exception& e);

// As DbError of an engine text, but the header is always there (also for -1), no table line is put
// in front, and the error raised is EzvInvalidBookmarkError.
[[noreturn]] void InvalidBookmarkDbError(std::string_view fmt, std::initializer_list<FormatArg> args,
                                         int32_t errorNumber, TField* field = nullptr);

// 10030, no field attached: in words that the field cannot be used as the kind of value; raw
// "Can't access field "name" as type".
[[noreturn]] void FieldAccessError(std::string_view fieldName, std::string_view typeName);

// 10030 with the field attached, in words that the field did not take or give the value, `reason`
// (words, when known) after it; raw "Error in function F for field N@T [V]" when the field belongs
// to a table (tableName given), else "Error in function F for field N. [V]".
[[noreturn]] void FieldValueSetGetError(std::string_view functionName, TField* field,
                                        std::string_view fieldName,
                                        const std::optional<std::string>& tableName,
                                        std::string_view value, std::string_view reason = {});

// The same with the field's own name, and its table's name when its dataset is a table.
[[noreturn]] void FieldValueSetGetError(std::string_view functionName, TField* field,
                                        std::string_view value);

// 10030, no field attached: in words that the field is not there, naming `registerName` when
// given; raw "Field not found NAME".
[[noreturn]] void FieldNotFoundError(std::string_view fieldName, std::string_view registerName = {});

// How DbError learns the name of the table a field's dataset is: by default the field host's table
// name (an engine table's file name); a test may put another in. When it answers nullopt, no
// table line is put in front. The display label comes from the field itself.
using FieldTableNameOf = std::optional<std::string> (*)(const TDataSet* dataSet);
// Answers the hook it replaces, so that a caller can put it back.
FieldTableNameOf SetFieldTableNameOf(FieldTableNameOf tableNameOf);

// The framework field type of an internal data type (1000 to 1049); another value raises 10030
// "Field type error [%d]".
TFieldType MapPerFieldToFrameworkField(int32_t internalDataType);

// The internal data type a framework field type is stored as; a type without one raises 10030
// "Map field type error [%d]" with the type's ordinal. Not the inverse of the map above.
int32_t MapFrameworkFieldToPerField(TFieldType fieldType);

// The text of a lock holder: " User/Task Number: NAME/ID", the time in its transaction when not
// zero, then a phrase per lock-kind bit, "Key Page, Index: K" last.
std::string LockInfoText(const TzvLockInformation& info);

// Seconds since 1 January 1970 as a date-time (days since 30 December 1899). Parts that make no
// valid date-time raise 10031 "IntTimeStampToDateTime error hour %d min %d sec %d".
double IntTimeStampToDateTime(int32_t seconds);

// Fills the Icelandic alternate collating sequence ("ISLALTCO", flag 0xAC): every byte value is
// mapped to its Icelandic sort weight, so keys declared with it sort alphabetically without
// regard to case, as text comparison does.
void CreateAlternateCollSeq(ACSType& acs);

// The text without any character whose code is 32 or less, wherever it stands.
std::string TrimAll(std::string_view text);

}  // namespace zv

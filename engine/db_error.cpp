// Raising functions with the engine's message layout, the lock-holder text and the small
// conversions the engine shares.
#include "engine/db_error.h"

#include <atomic>

#include "dataset/dataset.h"
#include "dataset/field.h"
#include "engine/field_data_type.h"
#include "engine/field_host.h"
#include "foundation/exception.h"
#include "foundation/log_session.h"
#include "vocabulary/status_texts.h"

namespace zv {
namespace {

// The engine's own: a field of one of its tables (or another field host) names the host's table.
std::optional<std::string> TableNameOfFieldHost(const TDataSet* dataSet) {
  // Casting a null or unrelated dataset yields null, so both end as nullopt, which leaves the
  // table line out of the raw text.
  if (auto* h = dynamic_cast<const TzvFieldHost*>(dataSet)) return h->HostTableName();
  return std::nullopt;
}

// A constant from the start, so that no unit's static initialiser has to install it first.
constinit std::atomic<FieldTableNameOf> gTableNameOf{&TableNameOfFieldHost};

// TableName goes into the raw text for the log, RegisterName into the words a user reads. Without
// a field all three stay empty, and the builders below treat that as nothing to name.
struct FieldErrorInfo {
  std::string DisplayLabel;
  std::optional<std::string> TableName;
  std::string RegisterName;  // as the user knows the table (its display name), or empty
};

FieldErrorInfo DescribeField(const TField* field) {
  FieldErrorInfo info;
  if (field == nullptr) return info;
  info.DisplayLabel = field->DisplayLabel();
  // Loaded once, so the null test and the call use the same hook even if SetFieldTableNameOf swaps
  // it in between.
  FieldTableNameOf tableNameOf = gTableNameOf.load();
  if (tableNameOf != nullptr && field->DataSet() != nullptr)
    info.TableName = tableNameOf(field->DataSet());
  // This goes past the hook: replacing the hook changes the table line of the raw text but not the
  // register named in the words. A field without a dataset is harmless here, as the cast of null
  // gives null.
  if (auto* h = dynamic_cast<const TzvFieldHost*>(field->DataSet())) info.RegisterName = h->HostRegisterName();
  return info;
}

// 'Database error number: N - "NAME" LABEL' and three line feeds.
std::string Header(int32_t errorNumber, std::string_view displayLabel) {
  // A number without a name leaves the quotes empty; the header is still written in full.
  std::string name = DBErrorText(errorNumber);
  for (char& c : name)
    if (c == '_') c = ' ';
  std::string header = "Database error number: " + std::to_string(errorNumber) + " - \"" + name +
                       "\" ";
  header.append(displayLabel);
  header += "\n\n\n";
  return header;
}

// The caller's words when the pattern is "%s" alone (a rule's refusal), else the number's.
bool PatternIsWords(std::string_view fmt) { return fmt == "%s"; }

// Joins the two texts of an error: `words` becomes the message, while `body` is laid out with
// header and table line as the raw text.
EzvDatabaseError Built(std::string words, std::string_view body, int32_t errorNumber, TField* field) {
  FieldErrorInfo info = DescribeField(field);
  return EzvDatabaseError(std::move(words), errorNumber, field,
                          DbErrorMessage(body, errorNumber, info.DisplayLabel, info.TableName));
}

// Throws by the static type, so a derived error passed in here would be cut down to
// EzvDatabaseError and miss its own handlers. That is why InvalidBookmarkDbError logs and throws
// by itself.
[[noreturn]] void Raise(const EzvDatabaseError& e) {
  MainLogSession().LogError(e.RawText());
  throw e;
}

std::string WordsOfNumber(int32_t errorNumber, TField* field, std::string_view registerName) {
  FieldErrorInfo info = DescribeField(field);
  // The field's own register wins over the caller's. The chosen name is a view that may point into
  // `info`, which lives until the words have been built.
  return status_words::StatusInWords(errorNumber, info.RegisterName.empty() ? registerName : info.RegisterName);
}

}  // namespace

EzvDatabaseError::~EzvDatabaseError() = default;
EzvInvalidBookmarkError::~EzvInvalidBookmarkError() = default;
EzvFieldValueRefused::~EzvFieldValueRefused() = default;

FieldTableNameOf SetFieldTableNameOf(FieldTableNameOf tableNameOf) {
  // Null is accepted: DescribeField then asks for no table name.
  return gTableNameOf.exchange(tableNameOf);
}

std::string DbErrorMessage(std::string_view body, int32_t errorNumber,
                           std::string_view displayLabel,
                           const std::optional<std::string>& tableName) {
  std::string message;
  // Only nullopt drops the table line; a present but empty name still adds its line feed. With
  // table "ARCUST.DAT", number -1 and body "x" the result is "ARCUST.DAT", a line feed and "x".
  if (tableName) {
    message = *tableName;
    message += '\n';
  }
  if (errorNumber != -1) message += Header(errorNumber, displayLabel);
  message.append(body);
  return message;
}

EzvDatabaseError DbErrorOf(std::string_view fmt, const std::vector<FormatArg>& args, int32_t errorNumber,
                           TField* field, std::string_view registerName) {
  std::string body = Format(fmt, args);
  // With the pattern "%s" and the argument "Not allowed", both message and body are "Not allowed",
  // and registerName goes unused. A pattern such as "Row %s" is engine text, so only the raw text
  // shows it.
  std::string words = PatternIsWords(fmt) ? body : WordsOfNumber(errorNumber, field, registerName);
  return Built(std::move(words), body, errorNumber, field);
}

void DbError(std::string_view fmt, const std::vector<FormatArg>& args, int32_t errorNumber,
             TField* field) {
  Raise(DbErrorOf(fmt, args, errorNumber, field));
}

void DbError(std::string_view fmt, std::initializer_list<FormatArg> args, int32_t errorNumber,
             TField* field) {
  // The explicit vector selects the other overload; passing `args` on as it is would call this
  // function again without end.
  DbError(fmt, std::vector<FormatArg>(args), errorNumber, field);
}

void DbErrorInRegister(std::string_view registerName, std::string_view fmt, const std::vector<FormatArg>& args,
                       int32_t errorNumber) {
  Raise(DbErrorOf(fmt, args, errorNumber, nullptr, registerName));
}

void RaiseEngineError(std::string_view body, int32_t errorNumber, TField* field) {
  // The body does not pass through Format again, so a percent sign in it stays as it is.
  Raise(Built(WordsOfNumber(errorNumber, field, {}), body, errorNumber, field));
}

void DbRefusal(std::string_view words, int32_t errorNumber, TField* field, std::string_view detail) {
  Raise(Built(std::string(words), detail.empty() ? words : detail, errorNumber, field));
}

void DbErrorAround(const std::exception& cause, std::string_view fmt, const std::vector<FormatArg>& args,
                   int32_t errorNumber) {
  std::string body = Format(fmt, args);
  // The engine's errors and the system's others are words; the data layer's own (a plain
  // EDatabaseError: a dataset closed, not in edit mode) and any other failure are English.
  const bool causeIsWords = dynamic_cast<const EzvDatabaseError*>(&cause) != nullptr ||
                            (dynamic_cast<const Exception*>(&cause) != nullptr &&
                             dynamic_cast<const EDatabaseError*>(&cause) == nullptr);
  // EzvDatabaseError is itself an EDatabaseError, so it needs its own test first; the exclusion of
  // plain EDatabaseError would otherwise turn it away and lose its words.
  std::string words = causeIsWords ? std::string(cause.what()) : WordsOfNumber(errorNumber, nullptr, {});
  Raise(Built(std::move(words), body, errorNumber, nullptr));
}

std::string RawTextOf(const std::exception& e) {
  if (const auto* db = dynamic_cast<const EzvDatabaseError*>(&e)) return db->RawText();
  return e.what();
}

std::string RawLineOf(const std::exception& e) {
  const std::string words = e.what();
  const std::string text = RawTextOf(e);
  std::string_view raw = text;
  if (raw == words) return {};
  if (raw.size() > words.size() && raw.substr(0, words.size()) == words) raw.remove_prefix(words.size());
  std::string line;
  bool blank = false;
  for (char c : raw) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      // A blank is only remembered here and written before the next visible character, so leading
      // and trailing runs vanish. Words "Not found" with raw text "Not found", two line feeds and
      // "file  X" give "file X".
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

void InvalidBookmarkDbError(std::string_view fmt, std::initializer_list<FormatArg> args,
                            int32_t errorNumber, TField* field) {
  std::string body = Format(fmt, args);
  FieldErrorInfo info = DescribeField(field);
  // Calls Header directly instead of DbErrorMessage, which would skip the header for -1 and put
  // the table line in front.
  std::string raw = Header(errorNumber, info.DisplayLabel) + body;
  MainLogSession().LogError(raw);
  throw EzvInvalidBookmarkError(WordsOfNumber(errorNumber, field, {}), errorNumber, field, raw);
}

void FieldAccessError(std::string_view fieldName, std::string_view typeName) {
  std::string body = Format("Can't access field \"%s\" as %s", {fieldName, typeName});
  Raise(Built(status_words::FieldNotOfKind(fieldName, typeName), body, dberr::FieldError, nullptr));
}

void FieldValueSetGetError(std::string_view functionName, TField* field, std::string_view fieldName,
                           const std::optional<std::string>& tableName, std::string_view value,
                           std::string_view reason) {
  // The name after @ comes from the parameter, while the table line in front comes from the field
  // through DescribeField. With a null field and a table name given, only the @ part appears.
  std::string body = tableName ? Format("Error in function %s for field %s@%s [%s]",
                                        {functionName, fieldName, *tableName, value})
                               : Format("Error in function %s for field %s. [%s]", {functionName, fieldName, value});
  FieldErrorInfo info = DescribeField(field);
  // The order is the field's register, then the table name, then nothing.
  std::string_view registerName = !info.RegisterName.empty() ? std::string_view(info.RegisterName)
                                  : tableName                ? std::string_view(*tableName)
                                                             : std::string_view();
  Raise(Built(status_words::FieldValueFailed(fieldName, registerName, reason), body, dberr::FieldError, field));
}

void FieldValueSetGetError(std::string_view functionName, TField* field, std::string_view value) {
  // A null field is accepted and gives an empty field name.
  std::string fieldName = field != nullptr ? field->FieldName() : std::string();
  FieldErrorInfo info = DescribeField(field);
  FieldValueSetGetError(functionName, field, fieldName, info.TableName, value);
}

void FieldNotFoundError(std::string_view fieldName, std::string_view registerName) {
  Raise(Built(status_words::FieldNotThere(fieldName, registerName), Format("Field not found %s", {fieldName}),
              dberr::FieldError, nullptr));
}

double IntTimeStampToDateTime(int32_t seconds) {
  constexpr double kUnixEpoch = 25569.0;  // 1 January 1970 as days since 30 December 1899
  // Division truncates toward zero, so 90061 gives 1 day and 3661 seconds, or 1:01:01. A negative
  // count that is not a whole number of days leaves negative parts: -1 gives second -1 and raises,
  // while -86400 gives 25568.0.
  int32_t days = seconds / 86400;
  int32_t rest = seconds % 86400;
  int32_t hour = rest / 3600;
  int32_t minute = rest % 3600 / 60;
  int32_t second = rest % 60;
  if (hour < 0 || minute < 0 || second < 0)
    DbError("IntTimeStampToDateTime error hour %d min %d sec %d", {hour, minute, second},
            dberr::DecodeEncode);
  return kUnixEpoch + days + (hour * 3600 + minute * 60 + second) / 86400.0;
}

TFieldType MapPerFieldToFrameworkField(int32_t internalDataType) {
  if (!IsInternalDataType(internalDataType))
    DbError("Field type error [%d]", {internalDataType}, dberr::FieldError);
  // Reached only for a type in range, because DbError does not return.
  return DataTypeTraits(internalDataType).FrameworkType;
}

int32_t MapFrameworkFieldToPerField(TFieldType fieldType) {
  switch (fieldType) {
    case ftString: return idtZString;
    case ftSmallint: return idtSmallInt;
    case ftInteger: case ftAutoInc: return idtInteger;
    case ftWord: return idtWord;
    case ftBoolean: return idtBoolean;
    case ftFloat: return idtDouble;
    case ftCurrency: return idtReserved1015;
    case ftDate: return idtDate;
    case ftTime: return idtTime;
    case ftDateTime: return idtDateTime;
    case ftBytes: case ftMemo: return idtMemo;
    case ftLargeint: return idtLargeInt;
    case ftTimeStamp: return idtTimeStamp;
    default: break;
  }
  // DbError never returns, so no value is needed after it.
  DbError("Map field type error [%d]", {static_cast<int>(fieldType)}, dberr::FieldError);
}

std::string TrimAll(std::string_view text) {
  std::string result;
  // The result is never longer than the text, so one reservation is enough. The unsigned cast
  // below keeps bytes above 127, which a signed char would make negative and so drop; "A b"
  // becomes "Ab".
  result.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) > 32) result.push_back(c);
  return result;
}

}  // namespace zv

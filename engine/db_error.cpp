// Raising functions with the engine's message layout, the lock-holder text and the small
// conversions the engine shares.
#include "engine/db_error.h"

#include <atomic>

#include "dataset/dataset.h"
#include "dataset/field.h"
#include "engine/field_data_type.h"
#include "engine/field_host.h"

namespace zv {
namespace {

// The engine's own: a field of one of its tables (or another field host) names the host's table.
std::optional<std::string> TableNameOfFieldHost(const TDataSet* dataSet) {
  if (auto* h = dynamic_cast<const TzvFieldHost*>(dataSet)) return h->HostTableName();
  return std::nullopt;
}

// A constant from the start, so that no unit's static initialiser has to install it first.
constinit std::atomic<FieldTableNameOf> gTableNameOf{&TableNameOfFieldHost};

struct FieldErrorInfo {
  std::string DisplayLabel;
  std::optional<std::string> TableName;
};

FieldErrorInfo DescribeField(const TField* field) {
  FieldErrorInfo info;
  if (field == nullptr) return info;
  info.DisplayLabel = field->DisplayLabel();
  FieldTableNameOf tableNameOf = gTableNameOf.load();
  if (tableNameOf != nullptr && field->DataSet() != nullptr)
    info.TableName = tableNameOf(field->DataSet());
  return info;
}

// 'Database error number: N - "NAME" LABEL' and three line feeds.
std::string Header(int32_t errorNumber, std::string_view displayLabel) {
  std::string name = DBErrorText(errorNumber);
  for (char& c : name)
    if (c == '_') c = ' ';
  std::string header = "Database error number: " + std::to_string(errorNumber) + " - \"" + name +
                       "\" ";
  header.append(displayLabel);
  header += "\n\n\n";
  return header;
}

}  // namespace

EzvDatabaseError::~EzvDatabaseError() = default;
EzvInvalidBookmarkError::~EzvInvalidBookmarkError() = default;
EzvFieldValueRefused::~EzvFieldValueRefused() = default;

FieldTableNameOf SetFieldTableNameOf(FieldTableNameOf tableNameOf) {
  return gTableNameOf.exchange(tableNameOf);
}

std::string DbErrorMessage(std::string_view body, int32_t errorNumber,
                           std::string_view displayLabel,
                           const std::optional<std::string>& tableName) {
  std::string message;
  if (tableName) {
    message = *tableName;
    message += '\n';
  }
  if (errorNumber != -1) message += Header(errorNumber, displayLabel);
  message.append(body);
  return message;
}

void DbError(std::string_view fmt, const std::vector<FormatArg>& args, int32_t errorNumber,
             TField* field) {
  std::string body = Format(fmt, args);
  FieldErrorInfo info = DescribeField(field);
  throw EzvDatabaseError(DbErrorMessage(body, errorNumber, info.DisplayLabel, info.TableName),
                         errorNumber, field);
}

void DbError(std::string_view fmt, std::initializer_list<FormatArg> args, int32_t errorNumber,
             TField* field) {
  DbError(fmt, std::vector<FormatArg>(args), errorNumber, field);
}

void InvalidBookmarkDbError(std::string_view fmt, std::initializer_list<FormatArg> args,
                            int32_t errorNumber, TField* field) {
  std::string body = Format(fmt, args);
  FieldErrorInfo info = DescribeField(field);
  throw EzvInvalidBookmarkError(Header(errorNumber, info.DisplayLabel) + body, errorNumber, field);
}

void FieldAccessError(std::string_view fieldName, std::string_view typeName) {
  DbError("Can't access field \"%s\" as %s", {fieldName, typeName}, dberr::FieldError);
}

void FieldValueSetGetError(std::string_view functionName, TField* field, std::string_view fieldName,
                           const std::optional<std::string>& tableName, std::string_view value) {
  if (tableName)
    DbError("Error in function %s for field %s@%s [%s]",
            {functionName, fieldName, *tableName, value}, dberr::FieldError, field);
  DbError("Error in function %s for field %s. [%s]", {functionName, fieldName, value},
          dberr::FieldError, field);
}

void FieldValueSetGetError(std::string_view functionName, TField* field, std::string_view value) {
  std::string fieldName = field != nullptr ? field->FieldName() : std::string();
  FieldErrorInfo info = DescribeField(field);
  FieldValueSetGetError(functionName, field, fieldName, info.TableName, value);
}

void FieldNotFoundError(std::string_view fieldName) {
  DbError("Field not found %s", {fieldName}, dberr::FieldError);
}

double IntTimeStampToDateTime(int32_t seconds) {
  constexpr double kUnixEpoch = 25569.0;  // 1 January 1970 as days since 30 December 1899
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
  DbError("Map field type error [%d]", {static_cast<int>(fieldType)}, dberr::FieldError);
}

std::string TrimAll(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) > 32) result.push_back(c);
  return result;
}

}  // namespace zv

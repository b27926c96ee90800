#include "lookups/lookup_family.h"

#include <memory>

#include "engine/field_data_type.h"
#include "engine/field_list.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"

namespace zv {

int32_t LookupNumberOf(std::string_view text) {
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : 0;
}

void RaiseNotExists(const TzvLookupCaption& caption, std::string_view key) {
  // A caption without a text number is made of data (labels and numbers): shown as it is, never
  // read as a pattern.
  const std::string shown = caption.TextNumber == 0 ? std::string(caption.Text)
                                                    : zvFormatString(caption.Text, {}, caption.TextNumber);
  throw Exception(notexistsText(shown, key));
}

bool MissingKey(const TzvLookupCaption& caption, std::string_view key, bool raiseIfNot) {
  if (raiseIfNot) RaiseNotExists(caption, key);
  return false;
}

bool LookupExists(TzvTable& table, int indexNumber, const std::vector<Variant>& key,
                  bool raiseIfNot, const TzvLookupCaption& caption, std::string_view messageKey) {
  table.SetIndexNumber(indexNumber);
  if (table.Findkey(key)) return true;
  return MissingKey(caption, messageKey, raiseIfNot);
}

namespace {

// Whether a text key can be a value of the index's first field: a number field holds only whole
// numbers of its width, and the record manager's seek would refuse any other text in its own words
// (or cut a number beyond 32 bits to its low bits).
bool KeyFitsIndex(TzvTable& table, int indexNumber, const std::string& key) {
  TzvFieldList& index = table.GetIndexFieldsList(indexNumber);
  if (index.Count() == 0) return true;
  const int type = index.Fields(0)->InternalDataType();
  const TzvValueClass value = DataTypeTraits(type).Value;
  if (value == TzvValueClass::Integer && HasDataTypeFlag(type, dtfStoredUnsigned)) {
    int64_t number = 0;
    return TryStrToInt64(key, number) && number >= 0 && number <= int64_t{UINT32_MAX};
  }
  if (value == TzvValueClass::Integer) {
    int32_t number = 0;
    return TryStrToInt(key, number);
  }
  if (value == TzvValueClass::LargeInt) {
    int64_t number = 0;
    return TryStrToInt64(key, number);
  }
  return true;
}

}  // namespace

bool LookupExists(TzvTable& table, int indexNumber, const std::string& key, bool raiseIfNot,
                  const TzvLookupCaption& caption) {
  if (!KeyFitsIndex(table, indexNumber, key)) return MissingKey(caption, key, raiseIfNot);
  return LookupExists(table, indexNumber, std::vector<Variant>{key}, raiseIfNot, caption, key);
}

bool LookupExists(TzvTable& table, int indexNumber, int32_t key, bool raiseIfNot,
                  const TzvLookupCaption& caption) {
  return LookupExists(table, indexNumber, std::vector<Variant>{key}, raiseIfNot, caption,
                      std::to_string(key));
}

std::string LookupText(bool found, TzvTable& table, std::string_view fieldName) {
  return found ? table.zvFieldList().FieldByName(fieldName)->AsString() : std::string();
}

bool LookupRangeExists(TzvTable& table, int indexNumber, const std::vector<Variant>& start,
                       const std::vector<Variant>& end, bool keepRange) {
  table.SetIndexNumber(indexNumber);
  TzvTableState restore;
  if (!keepRange) restore.OnExit([&] { table.CancelRange(); });
  table.SetRange(start, end);
  table.First();
  return !table.IsEmpty();
}

void RunInCompany(TzvDefaultDatabase& db, std::string_view company,
                  const std::function<void(TzvDefaultDatabase& companyDb)>& lookup) {
  std::unique_ptr<TzvDefaultDatabase> other = db.Factory(company, true);
  lookup(*other);
}

}  // namespace zv

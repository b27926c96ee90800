// TzvTable: value assignment. Business code moves whole records around: between table objects of
// one layout, between a table and a free-standing field list, from JSON objects. Field-change
// handling is kept quiet during every copy, so a copy never runs the business rules of the fields
// it fills.
#include "engine/zv_table_assign.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/db_error.h"
#include "engine/record_object.h"
#include "engine/table_state.h"
#include "engine/value_object.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"

namespace zv {

// Copies record values between tables, field lists, JSON objects, value objects and separated text
// lines, either by field name with conversion or by position as raw values. Copies into a table
// usually hold a TzvQuietFieldChanges guard, which notes the table's field-change flag, sets it,
// and puts it back when the scope ends. The insert and edit methods open a row, fill it through
// these copies, then post it and return its id. For text lines ActivateFields must run first,
// because it builds the column list and delete flag that InsertEditFieldsValues reads.
TzvQuietFieldChanges::TzvQuietFieldChanges(TzvTable& table) : fTable(table), fSaved(table.InFieldChange()) {
  fTable.SetInFieldChange(true);
}

// Restoring the saved state instead of clearing it lets guards nest: an inner guard has saved
// true, so the outer copy stays quiet after it. Being a destructor, it also runs when a setter
// throws.
TzvQuietFieldChanges::~TzvQuietFieldChanges() { fTable.SetInFieldChange(fSaved); }

namespace {

// The 0-based position where a header-skipping copy starts: after RecordModified.
int AfterRecordModified(TzvTable& table) {
  TzvFieldList& l = table.zvFieldList();
  for (int i = 0; i < l.Count(); ++i)
    if (StringMin(l.Fields(i)->FieldName(), "RecordModified") == 0) return i + 1;
  // Callers treat a missing field differently: some clamp -1 to position 0 and copy the whole
  // record, while AssignValues between two tables raises an error.
  return -1;
}

// Date-times are day counts with the time of day as the fraction, so milliseconds divided by
// kMsPerDay can be added to this directly.
constexpr double kUnixEpochDateTime = 25569.0;  // 1 January 1970
constexpr double kMsPerDay = 86400000.0;

bool IsAutoIncField(TzvField& f) { return f.IsAutoInc || f.DataType() == ftAutoInc; }

// A string is taken without the quotes that dump would add; other values give their JSON text.
std::string JsonText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

// ---- field to field

void AssignFieldValue(TzvField& from, TzvField& to) {
  // The target's type picks the conversion, and the source is asked for its value in that form: a
  // text field holding 42 is read through GetAsInteger when the target is an integer field. Types
  // without a case of their own travel as text.
  switch (DataTypeTraits(to.InternalDataType()).Value) {
    case TzvValueClass::Integer: to.SetAsInteger(from.GetAsInteger()); break;
    case TzvValueClass::LargeInt: to.SetAsLargeInt(from.GetAsLargeInt()); break;
    case TzvValueClass::Float: to.SetAsFloat(from.GetAsFloat()); break;
    case TzvValueClass::PackedDate: to.SetAsDate(from.AsDate()); break;
    case TzvValueClass::PackedTime: to.SetAsTime(from.AsTime()); break;
    case TzvValueClass::TimeStamp:
    case TzvValueClass::DateTime: to.SetAsDateTime(from.GetAsDateTime()); break;
    case TzvValueClass::Boolean: to.SetAsBoolean(from.GetAsBoolean()); break;
    default: to.SetAsString(from.GetAsString()); break;
  }
}

void AssignFieldsValues(TzvTable& table, TzvFieldList& fromList) {
  TzvQuietFieldChanges quiet(table);
  for (int i = 0; i < fromList.Count(); ++i) {
    TzvField* from = fromList.Fields(i);
    // Matching is by name, so order and length may differ. Source entries the table lacks are
    // passed over, and table fields not named in the list are not written.
    TzvField* to = table.zvFieldList().FindField(from->FieldName());
    if (to) AssignFieldValue(*from, *to);
  }
}

void AssignFieldsValues(TzvFieldList& from, TzvFieldList& to) {
  // Pairs by position, not by name, so both lists must have the same field order; surplus entries
  // of the longer one are left alone.
  int n = std::min(from.Count(), to.Count());
  for (int i = 0; i < n; ++i) AssignFieldValue(*from.Fields(i), *to.Fields(i));
}

void AssignFieldsValues(TzvTable& from, TzvTable& to, int32_t fromFieldNumber,
                        const std::string& exclusions) {
  // Minus one asks for everything after the source's record header. With RecordModified at
  // position 4 the copy starts at 5; without that field it starts at 0.
  if (fromFieldNumber == -1) fromFieldNumber = std::max(0, AfterRecordModified(from));
  // Whole names only: "CreditCardNumber" in the list must not leave "Number" out.
  const std::string excluded = ";" + ISLUppercaseString(exclusions) + ";";
  TzvQuietFieldChanges quiet(to);
  TzvFieldList& src = from.zvFieldList();
  TzvFieldList& dst = to.zvFieldList();
  for (int i = fromFieldNumber; i < dst.Count() && i < src.Count(); ++i) {
    TzvField* target = dst.Fields(i);
    // Both sides are uppercased and wrapped in semicolons: "Name;City" becomes ";NAME;CITY;", in
    // which ";CITY;" is found for the field City. Entries must be divided by bare semicolons,
    // since a space after one would count as part of the name.
    if (!exclusions.empty() && excluded.find(";" + ISLUppercaseString(target->FieldName()) + ";") != std::string::npos)
      continue;
    // Raw values are passed on without conversion, so position i must hold the same kind of field
    // in both tables. Auto-increment fields are copied too, unlike in AssignValues.
    target->SetRawValue(src.Fields(i)->GetRawValue());
  }
}

void AssignFieldsValues(TzvFieldList& fromList, uint8_t* buffer) {
  for (int i = 0; i < fromList.Count(); ++i) {
    TzvField* f = fromList.Fields(i);
    std::vector<uint8_t> bytes;
    // A data field with no dataset behind it is given DataSize zero bytes; other fields supply
    // their own bytes.
    if (f->InternalFieldKind() != ifkData || f->DataSet() != nullptr)
      bytes = f->ReadBytes();
    else
      bytes.assign(static_cast<size_t>(f->DataSize()), 0);
    // Each field lands at its own record offset, so list order does not decide the layout. The
    // caller must provide a buffer that reaches the end of the furthest field.
    std::memcpy(buffer + f->RecOffset(), bytes.data(), bytes.size());
  }
}

// ---- table and field list

void TzvTable::AssignFields(TzvFieldList& toObject) {
  if (toObject.IsObjLink()) return;
  // A list linked to this table already has its fields, so only their bytes are refreshed and
  // pointers to them remain good.
  if (toObject.LinkTo() == this) {
    if (toObject.Count() == fInternalFieldList.Count()) {
      for (int i = 0; i < toObject.Count(); ++i)
        toObject.Fields(i)->WriteBytes(fInternalFieldList.Fields(i)->ReadBytes().data());
    } else {
      // A differing count, as with a record object that has slots for only some fields, is matched
      // by name. An entry the table does not have is cleared, so it cannot go on showing an
      // earlier record's value.
      for (int i = 0; i < toObject.Count(); ++i) {
        TzvField* entry = toObject.Fields(i);
        if (TzvField* f = fInternalFieldList.FindField(entry->FieldName()))
          entry->WriteBytes(f->ReadBytes().data());
        else
          entry->Clear();
      }
    }
    return;
  }
  toObject.Clear();
  auto* object = dynamic_cast<TFieldsBaseObject*>(&toObject);
  for (int i = 0; i < fInternalFieldList.Count(); ++i) {
    TzvField* f = fInternalFieldList.Fields(i);
    int slot = object ? object->SlotIndex(f->FieldName()) : -1;
    // A record object takes the fields it has slots for; a plain list takes every field.
    if (object && slot < 0) continue;
    auto* clone = new TzvField();
    clone->SetFieldName(f->FieldName());
    // The clone only holds a value and generates none, so an auto-increment field becomes a plain
    // integer.
    clone->SetFieldType(f->DataType() == ftAutoInc ? ftInteger : f->DataType());
    f->AssignProperties(*clone);
    clone->SetDisplayLabel(f->DisplayLabel());
    clone->SetInternalFieldKind(ifkBuffer);
    clone->SetInternalBufferValue(f->ReadBytes().data());
    if (f->IsMemo()) clone->SetMemoSize(f->MemoSize());
    toObject.Add(clone);
    if (object) object->SetSlot(slot, clone);
  }
  // Linking last makes the next call with this list take the refresh path above instead of cloning
  // again.
  toObject.SetLinkTo(this);
}

// ---- JSON

void TzvTable::AssignFields(const nlohmann::json& jsonObj) {
  if (!jsonObj.is_object()) throw Exception("JSON value is not an object");
  TzvQuietFieldChanges quiet(*this);
  // By default nlohmann::json keeps object members sorted by key, so fields are filled in that
  // order and not in the order of the JSON text.
  for (auto it = jsonObj.begin(); it != jsonObj.end(); ++it) {
    TzvField* f = FieldByNameZv(it.key());
    if (!f) f = fInternalFieldList.FieldByName(it.key(), true);
    const nlohmann::json& v = it.value();
    switch (DataTypeTraits(f->InternalDataType()).Value) {
      case TzvValueClass::Integer: f->SetAsInteger(StrToInt(JsonText(v))); break;
      case TzvValueClass::LargeInt: f->SetAsLargeInt(StrToInt64(JsonText(v))); break;
      case TzvValueClass::Float:
        f->SetAsFloat(v.is_number() ? v.get<double>() : static_cast<double>(StrToFloat(JsonText(v))));
        break;
      case TzvValueClass::PackedDate:
      case TzvValueClass::TimeStamp:
      case TzvValueClass::PackedTime:
      case TzvValueClass::DateTime: {
        // The value is milliseconds since the start of 1970, as a number or as digits in a string.
        // The conversion function is given an unsigned count, so negative ones are worked out
        // here: -43200000 is half a day back and gives 25568.5, noon on 31 December 1969.
        int64_t ms = v.is_number() ? v.get<int64_t>() : StrToInt64(JsonText(v));
        // Moments before 1970 count back from it rather than being lost.
        f->SetAsDateTime(ms >= 0 ? JsMillisecsToDateTime(static_cast<uint64_t>(ms))
                                 : kUnixEpochDateTime + static_cast<double>(ms) / kMsPerDay);
        break;
      }
      case TzvValueClass::Boolean: f->SetAsBoolean(v.is_boolean() && v.get<bool>()); break;
      case TzvValueClass::Text: f->SetAsString(JsonText(v)); break;
      case TzvValueClass::NoValue:
      case TzvValueClass::Outside: break;
    }
  }
}

// ---- raw copies by position

void TzvTable::AssignValues(TzvTable& tableFrom, int32_t fromFieldNumber) {
  if (fromFieldNumber == -1) {
    // The start is looked up in the source and then used for both tables, which relies on their
    // sharing one layout. Falling back to 0 would overwrite the target's own header, so a missing
    // RecordModified is an error here.
    fromFieldNumber = AfterRecordModified(tableFrom);
    if (fromFieldNumber < 0)
      DbError("RecordModified must be set in table \"%s\"", {DirTableName()}, dberr::FieldValueInvalid);
  }
  TzvQuietFieldChanges quiet(*this);
  TzvFieldList& src = tableFrom.zvFieldList();
  for (int i = fromFieldNumber; i < fInternalFieldList.Count() && i < src.Count(); ++i) {
    TzvField* to = fInternalFieldList.Fields(i);
    // The target keeps its own number instead of taking over the source record's.
    if (IsAutoIncField(*to)) continue;
    to->SetRawValue(src.Fields(i)->GetRawValue());
  }
}

void TzvTable::AssignValues(TzvFieldList& fromObj, int32_t fromFieldNumber) {
  const bool skipHeader = fromFieldNumber == -1;
  // The header is measured on this table and the same positions are read from the list, so the
  // list must follow the table's field order.
  if (skipHeader) fromFieldNumber = std::max(0, AfterRecordModified(*this));
  TzvQuietFieldChanges quiet(*this);
  const int n = std::min(fInternalFieldList.Count(), fromObj.Count());
  for (int i = fromFieldNumber; i < n; ++i) {
    TzvField* to = fInternalFieldList.Fields(i);
    if (IsAutoIncField(*to)) continue;
    to->SetRawValue(fromObj.Fields(i)->GetRawValue());
  }
  // A line's type sits in its header but belongs to its content.
  if (skipHeader && fLineType) {
    // The field is copied by its own position, provided the list reaches that far. With an
    // explicit start the caller has chosen the range and nothing is added to it.
    int at = fLineType->InternalFieldNumber();
    if (at >= 0 && at < fromObj.Count()) fLineType->SetRawValue(fromObj.Fields(at)->GetRawValue());
  }
}

void TzvTable::AssignCalcValues(TzvTable& tableFrom) {
  TzvQuietFieldChanges quiet(*this);
  // Calculated fields pair up by position. Only those flagged RecordModifiedOnChange are taken,
  // and one that already equals the source is not written again.
  for (size_t i = 0; i < fCalcFields.size() && i < tableFrom.fCalcFields.size(); ++i) {
    TzvField& to = *fCalcFields[i];
    if (!to.RecordModifiedOnChange) continue;
    Variant v = tableFrom.fCalcFields[i]->GetRawValue();
    if (!(to.GetRawValue() == v)) to.SetRawValue(v);
  }
}

// ---- suppression of field-change handling

void TzvTable::AssignValueNoChangeEvent(TzvField* field, const Variant& value) {
  if (!field) return;
  TzvQuietFieldChanges quiet(*this);
  field->SetRawValue(value);
}

void TzvTable::LockDatachangeEvent() {
  // Locks nest through the counter, and only the first saves the status. A second save would
  // record the true set by the first, and the last unlock would then leave handling suppressed.
  if (flockDCECount == 0) fSafeFieldChangeStatus = fInDoFieldChange;
  ++flockDCECount;
  fInDoFieldChange = true;
}

void TzvTable::UnLockDatachangeEvent() {
  --flockDCECount;
  // After two locks, the first unlock takes the count from 2 to 1 and the flag stays set; the
  // second reaches 0 and restores the status.
  if (flockDCECount == 0) fInDoFieldChange = fSafeFieldChangeStatus;
  if (flockDCECount < 0) {
    // An unlock without a lock resets the count before throwing, so the next lock starts from 0
    // and saves the status again.
    flockDCECount = 0;
    throw Exception("UnLockDatachangeEvent flockDCECount < 0");
  }
}

// ---- insert or edit from a field list

namespace {

int32_t PostedId(TzvTable& table) {
  // The first of these names that the table has decides the result. 0 stands both for no such
  // field and for a value that cannot be read as an integer.
  for (const char* name : {"RecordID", "SequenceNumber", "RecID"}) {
    if (TzvField* f = table.zvFieldList().FindField(name)) {
      try {
        return f->GetAsInteger();
      } catch (std::exception&) {
        return 0;
      }
    }
  }
  return 0;
}

}  // namespace

// Despite its name, toObject is the source. Quiet handling ends when AssignFieldsValues returns,
// so Post runs under the table's earlier setting. With postIt false the result is 0 and the caller
// still has to post or cancel the row.
int32_t TzvTable::InsertFieldsValues(TzvFieldList& toObject, bool postIt) {
  Insert();
  AssignFieldsValues(*this, toObject);
  if (!postIt) return 0;
  Post();
  return PostedId(*this);
}

// Works on the current record, so fields the list does not name are not overwritten by the copy.
int32_t TzvTable::EditFieldsValues(TzvFieldList& toObject, bool postIt) {
  Edit();
  AssignFieldsValues(*this, toObject);
  if (!postIt) return 0;
  Post();
  return PostedId(*this);
}

}  // namespace zv

// ---- value lines

namespace zv {

namespace {

std::vector<std::string> SplitAtSeparator(const std::string& text, char separator) {
  std::vector<std::string> items;
  // The added separator closes the last item, so each find succeeds. With a semicolon, "A;B" gives
  // A and B, "A;" gives A and an empty item, and empty text gives one empty item. Quotes have no
  // meaning here, so a value cannot contain the separator.
  std::string rest = text + separator;
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find(separator, start);
    items.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

std::string TrimWhitespace(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

// Reads the column line that later value lines follow. Besides field names it accepts -NEW after a
// name, INDEXNUMBER= and, at the end, DO_DELETE_RECORD; the last two take up no column. The lists
// and delete flag of an earlier call are reset first.
void TzvTable::ActivateFields(const std::string& fieldList, int indexNumber, bool fieldExistsError) {
  SetIndexNumber(indexNumber);
  fSemiCommaNewFieldList.reset();
  fSemiCommaFieldList.clear();
  fSemiCommaFieldListDelete = false;
  const char separator = ThezvLocaleManager().zvListSeparator();
  std::vector<std::string> items = SplitAtSeparator(fieldList, separator);
  for (size_t i = 0; i < items.size(); ++i) {
    std::string item = items[i];
    const size_t newMark = ISLUppercaseString(item).find("-NEW");
    // A mark at position 0 does not count, as no name would stand before it. "Price-NEW" is cut to
    // "Price", and anything after the mark goes too.
    const bool markedNew = newMark != std::string::npos && newMark > 0;
    if (markedNew) item = item.substr(0, newMark);
    if (!item.empty() && item.front() == '"') item.erase(0, 1);
    if (!item.empty() && item.back() == '"') item.pop_back();
    if (ISLUppercaseString(item).rfind("INDEXNUMBER=", 0) == 0) {
      int32_t n;
      // INDEXNUMBER= is 12 characters long, and what follows must be a number. It replaces the
      // index given as a parameter.
      if (!TryStrToInt(item.substr(12), n)) throw Exception("Á eftir INDEXNUMBER= verður að koma tala");
      SetIndexNumber(n);
      continue;
    }
    if (StringMin(item, "DO_DELETE_RECORD") == 0) {
      fSemiCommaFieldListDelete = true;
      // Only empty items may follow, such as the one a trailing separator leaves.
      for (size_t j = i + 1; j < items.size(); ++j)
        if (!items[j].empty())
          throw Exception(zvFormatString("DO_DELETE_RECORD verður að koma fyrir aftast.", {}, 3027011));
      break;
    }
    // The second list starts at the first marked column, padded with nulls for the columns before
    // it, and then grows in step with the first. For A;B-NEW;C the lists are A, B, C and null, B,
    // null, so one value line fits both.
    if ((markedNew || fSemiCommaNewFieldList) && !fSemiCommaNewFieldList)
      fSemiCommaNewFieldList = std::make_unique<std::vector<TzvField*>>(fSemiCommaFieldList.size(), nullptr);
    // An empty item keeps its place in the line as a column without a field.
    TzvField* f = nullptr;
    if (!item.empty())
      f = fieldExistsError ? fInternalFieldList.FieldByName(item, true) : fInternalFieldList.FindField(item);
    fSemiCommaFieldList.push_back(f);
    if (fSemiCommaNewFieldList) fSemiCommaNewFieldList->push_back(markedNew ? f : nullptr);
  }
}

void TzvTable::AssignValueLine(const std::string& valueList, const std::vector<TzvField*>& columns) {
  TzvQuietFieldChanges quiet(*this);
  std::vector<std::string> values = SplitAtSeparator(valueList, ThezvLocaleManager().zvListSeparator());
  // Value i goes to column i. Surplus values are dropped, columns beyond the last value stay
  // untouched, and a null column uses up its value without storing it.
  for (size_t i = 0; i < values.size() && i < columns.size(); ++i)
    if (columns[i]) columns[i]->SetAsString(TrimWhitespace(values[i]));
}

bool TzvTable::InsertEditFieldsValues(const std::string& valueList, bool doEdit) {
  {
    // A row that fails half-way is cancelled.
    TzvTableState failing;
    failing.OnExit([this] { Cancel(); });
    // This first row is only scratch: the values pass through the fields so that the key can be
    // read back as the fields present it, and the row is cancelled before the search.
    Insert();
    AssignValueLine(valueList, fSemiCommaFieldList);
    std::vector<Variant> keyValues;
    TzvFieldList& key = GetIndexFieldsList(fIndexNumber);
    for (int i = 0; i < key.Count(); ++i) keyValues.emplace_back(key.Fields(i)->GetAsString());
    Cancel();
    // For a record that is found, the delete flag wins over doEdit. A false result means nothing
    // was stored or deleted: the record exists but editing is not wanted, or there was none to
    // delete.
    if (DoFindKey(keyValues, false)) {
      if (fSemiCommaFieldListDelete) {
        Delete();
        return true;
      }
      if (!doEdit) return false;
      Edit();
    } else {
      if (fSemiCommaFieldListDelete) return false;
      Insert();
    }
    // The scratch row is gone, so the line is applied again to the row that will be posted.
    AssignValueLine(valueList, fSemiCommaFieldList);
    if (fSemiCommaNewFieldList) AssignValueLine(valueList, *fSemiCommaNewFieldList);
    if (State() == dsInsert) ClearFixedFieldsBeforeInsert(false);
    Post();
    // The row is posted by now, so leaving the block must no longer cancel it.
    failing.KeepChanges();
  }
  return true;
}

}  // namespace zv

// ---- value objects

namespace zv {

namespace {

bool IsValueObjectFlag(const std::string& name) { return name == "_ReadFromDB" || name == "_Deleted"; }

// One field into the property of its name; a property the object lacks or cannot take is skipped.
void FieldToProperty(TzvField& f, TCollectionItem& item) {
  const int type = f.InternalDataType();
  const TzvValueClass g = DataTypeTraits(type).Value;
  // A memo has no value class but is let through and handled as text below. The error is raised
  // outside the try, so an unknown type reaches the caller while an unsuitable property does not.
  if ((g == TzvValueClass::NoValue && type != idtMemo) || g == TzvValueClass::Outside)
    DbError("Unknown type in field \"%s\" when returning TCollection \"%s\"", {f.FieldName(), item.ClassName()},
            dberr::VersionMismatch, &f);
  try {
    switch (g) {
      case TzvValueClass::Integer:
      case TzvValueClass::PackedDate:
      case TzvValueClass::PackedTime:
        // Packed dates and times go over as plain numbers, which PropertiesToFields casts back to
        // uint32_t.
        item.SetPropValue(f.FieldName(), Variant(static_cast<int64_t>(f.GetAsLargeInt())));
        break;
      case TzvValueClass::LargeInt: item.SetPropValue(f.FieldName(), Variant(f.GetAsLargeInt())); break;
      case TzvValueClass::Float: item.SetPropValue(f.FieldName(), Variant(f.GetAsFloat())); break;
      case TzvValueClass::Boolean: item.SetPropValue(f.FieldName(), Variant(f.GetAsBoolean())); break;
      case TzvValueClass::DateTime: item.SetPropValue(f.FieldName(), Variant::OfDate(f.GetAsDateTime())); break;
      case TzvValueClass::TimeStamp: AssignTimeStampCollectionItem(item, f.FieldName(), f.AsTimeStamp()); break;
      default: item.SetPropValue(f.FieldName(), Variant(f.GetAsString())); break;
    }
  } catch (EPropertyError&) {
  }
}

// Each published property into the field of its name that `find` gives; errors are skipped.
template <typename Find>
void PropertiesToFields(TCollectionItem& item, Find find) {
  for (const auto& p : item.PublishedProperties()) {
    // The flags describe the object rather than the record, and the record id is left out so that
    // the object cannot overwrite the table's.
    if (IsValueObjectFlag(p.Name) || StringMin(p.Name, "RecordId") == 0) continue;
    TzvField* f = find(p.Name);
    if (!f) continue;
    try {
      switch (DataTypeTraits(f->InternalDataType()).Value) {
        case TzvValueClass::TimeStamp: {
          TzvTimeStamp stamp;
          ReturnTimeStampCollectionItem(item, p.Name, stamp);
          f->SetAsTimeStamp(stamp);
          break;
        }
        case TzvValueClass::Integer: f->SetAsInteger(item.GetPropValue(p.Name).ToInt32()); break;
        case TzvValueClass::PackedDate: f->SetAsDate(static_cast<uint32_t>(item.GetPropValue(p.Name).ToInt64())); break;
        case TzvValueClass::PackedTime: f->SetAsTime(static_cast<uint32_t>(item.GetPropValue(p.Name).ToInt64())); break;
        case TzvValueClass::LargeInt: f->SetAsLargeInt(item.GetPropValue(p.Name).ToInt64()); break;
        case TzvValueClass::Float: f->SetAsFloat(item.GetPropValue(p.Name).ToDouble()); break;
        case TzvValueClass::DateTime: f->SetAsDateTime(item.GetPropValue(p.Name).ToDouble()); break;
        case TzvValueClass::Boolean: f->SetAsBoolean(item.GetPropValue(p.Name).ToBool()); break;
        default: {
          Variant v = item.GetPropValue(p.Name);
          f->SetAsString(v.IsEmptyOrNull() ? std::string() : v.ToString());
          break;
        }
      }
    } catch (std::exception&) {
      // One property that cannot be given to its field does not stop the copy.
    }
  }
}

void SetObjectTable(TCollectionItem& item, TzvTable* table) {
  // Only objects derived from TBaseValueObject are tied to the table; other items are left as they
  // are.
  if (auto* v = dynamic_cast<TBaseValueObject*>(&item)) v->SetTable(table);
}

}  // namespace

void TzvTable::AssignFields(TCollectionItem& toObject) {
  SetObjectTable(toObject, this);
  for (int i = 0; i < fInternalFieldList.Count(); ++i) {
    TzvField* f = fInternalFieldList.Fields(i);
    if (f->FieldName() == "FILLER") continue;
    FieldToProperty(*f, toObject);
  }
  try {
    // Set after the fields have been copied; an object without this property is accepted.
    toObject.SetPropValue("_ReadFromDB", Variant(true));
  } catch (EPropertyError&) {
  }
}

void AssignFieldsValues(TzvTable& table, TCollectionItem& fromObject) {
  SetObjectTable(fromObject, &table);
  TzvQuietFieldChanges quiet(table);
  PropertiesToFields(fromObject, [&](const std::string& n) { return table.zvFieldList().FindField(n); });
}

void AssignFieldsValues(TCollectionItem& fromObject, TzvFieldList& to) {
  PropertiesToFields(fromObject, [&](const std::string& n) { return to.FindField(n); });
}

void AssignFieldsValues(TzvFieldList& from, TCollectionItem& toObject) {
  for (int i = 0; i < from.Count(); ++i) FieldToProperty(*from.Fields(i), toObject);
}

namespace {

// After a post the object learns who stored the record.
void CopyStampsBack(TzvTable& table, TCollectionItem& item) {
  for (const char* name : {"RecordCreator", "RecordModifier"}) {
    try {
      // The record is already posted, so a stamp that cannot be handed back is skipped instead of
      // making the insert or edit look failed.
      if (TzvField* f = table.zvFieldList().FindField(name)) item.SetPropValue(name, Variant(f->GetAsString()));
    } catch (std::exception&) {
    }
  }
}

}  // namespace

int32_t TzvTable::InsertFieldsValues(TCollectionItem& toObject, bool postIt) {
  Insert();
  AssignFieldsValues(*this, toObject);
  if (!postIt) return 0;
  Post();
  CopyStampsBack(*this, toObject);
  int32_t id = PostedId(*this);
  // Names and order must match PostedId, so that the id goes to the property named after the field
  // it was read from. The search ends at the first field found, even if the object lacks that
  // property.
  for (const char* name : {"RecordID", "SequenceNumber", "RecID"}) {
    if (fInternalFieldList.FindField(name)) {
      try {
        toObject.SetPropValue(name, Variant(static_cast<int>(id)));
      } catch (EPropertyError&) {
      }
      break;
    }
  }
  return id;
}

// The object is the source and, after a post, receives the creator and modifier. The id is only
// returned, not written into the object as it is on insert.
int32_t TzvTable::EditFieldsValues(TCollectionItem& toObject, bool postIt) {
  Edit();
  AssignFieldsValues(*this, toObject);
  if (!postIt) return 0;
  Post();
  CopyStampsBack(*this, toObject);
  return PostedId(*this);
}

}  // namespace zv

// TzvTable: the calculated fields every table shows besides its stored ones (table id, record
// position, year and month texts of a date field, running balances, line sequence numbers) and
// the lookup fields a table class declares; their values live in the calculated area of each
// record buffer and are computed whenever the framework asks for a record's calculated fields.
#include <cstring>

#include "engine/db_error.h"
#include "engine/field_data_type.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/date_calendar.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"

namespace zv {

namespace {
// Where a document head keeps its next line number and a line its fixed sequence number.
constexpr int kHeadNextSeqOffset = 34;
constexpr int kLineFixedSeqOffset = 19;
}  // namespace

// ---- definitions and creation

int TzvTable::AddLookupField(const std::string& name, const std::string& displayLabel,
                             TFieldType dataType, int size, TzvField* linkField, bool viewHidden,
                             int comboKey, int decimals) {
  CheckInactive();
  for (size_t i = 0; i < fLookupFieldDefs.size(); ++i)
    if (fLookupFieldDefs[i].Name == name) return static_cast<int>(i);
  fLookupFieldDefs.push_back(TLookupFieldDef{Utf8Cut(name, 40), Utf8Cut(displayLabel, 60),
                                             dataType == ftAutoInc ? ftInteger : dataType, size,
                                             linkField, viewHidden, comboKey, decimals});
  return static_cast<int>(fLookupFieldDefs.size()) - 1;
}

TzvField* TzvTable::AddEngineCalcField(const std::string& name, TFieldType type, int dataSize) {
  auto f = std::make_unique<TzvField>();
  f->SetFieldName(name);
  f->SetFieldType(type);
  // The framework counts characters of a text; the stored size keeps its closing zero.
  f->SetSize(type == ftString ? dataSize - 1 : dataSize);
  f->SetDataSet(this);
  f->SetFieldKind(fkCalculated);
  f->SetInternalDataType(MapFrameworkFieldToPerField(type));
  f->SetDataSize(dataSize);
  f->SetFieldNo(FieldCount() + 1);
  f->SetVisible(false);
  TzvField* raw = f.get();
  AddFieldToList(raw);
  fCalcFields.push_back(std::move(f));
  return raw;
}

void TzvTable::CreateEngineCalcFields() {
  fYearYear = fYearMonth = fYearWeek = fADate = nullptr;
  fBalanceYear = fBalanceMonth = fBalYear = fBalMonth = nullptr;
  fLineNextSeqNumberField = fLineFixedSeqNumberField = nullptr;
  fADateField = nullptr;
  fLookupList.clear();
  if (fUseBaseCalcFields) {
    if (UseBalanceFields) {
      fBalanceYear = AddEngineCalcField("Balanceyear", ftFloat, 8);
      fBalanceMonth = AddEngineCalcField("Balancemonth", ftFloat, 8);
      fBalYear = AddEngineCalcField("Bal_year", ftString, 5);
      fBalMonth = AddEngineCalcField("Bal_month", ftString, 3);
      AddEngineCalcField("Bal_YearMonth", ftString, 8);
      AddEngineCalcField("Bal_YearWeek", ftString, 8);
    }
    if (YearMonthFields) {
      fYearYear = AddEngineCalcField("YearYear", ftString, 5);
      fYearMonth = AddEngineCalcField("YearMonth", ftString, 8);
      fYearWeek = AddEngineCalcField("YearWeek", ftString, 8);
      fADate = AddEngineCalcField("ADate", ftDateTime, 8);
    }
  }
  // The definitions of this open: the sequence-number field first, then the table class's.
  std::vector<TLookupFieldDef> defs;
  if (fUseBaseCalcFields && fInternalFieldList.Count() > 0) {
    const std::string& first = fInternalFieldList.Fields(0)->FieldName();
    if (StringMin(first, "RecordId") == 0)
      defs.push_back({"LineNextSeqNumber_", "", ftInteger, 4, nullptr, false, 0, 0});
    else if (StringMin(first, "HeadId") == 0)
      defs.push_back({"LineFixedSeqNumber_", "", ftInteger, 4, nullptr, false, 0, 0});
  }
  defs.insert(defs.end(), fLookupFieldDefs.begin(), fLookupFieldDefs.end());
  for (const TLookupFieldDef& d : defs) {
    int dataSize = d.Size;
    if (d.LinkField && dataSize == 0) dataSize = d.LinkField->DataSize();
    // A number, date or flag declared without a size takes its type's own; a field of no bytes
    // would keep no value and always read as empty.
    if (!d.LinkField && dataSize == 0) dataSize = DataTypeTraits(MapFrameworkFieldToPerField(d.DataType)).ValueSize;
    TzvField* f = AddEngineCalcField(d.Name, d.DataType, dataSize);
    if (d.LinkField) {
      d.LinkField->AssignProperties(*f);
      f->SetInternalDataType(d.LinkField->InternalDataType());
      f->SetDataSize(dataSize);
    }
    f->SetFieldKind(fkLookup);
    if (!d.LinkField && d.DataType == ftString && dataSize == kShownMemoSize) f->WholeText = true;
    if (!d.DisplayLabel.empty()) f->SetDisplayLabel(d.DisplayLabel);
    f->SetViewHidden(d.ViewHidden);
    if (d.ComboKey != 0) f->SetComboKey(d.ComboKey);
    if (d.Decimals != 0) f->Decimals = d.Decimals;
    if (d.Name == "LineNextSeqNumber_") fLineNextSeqNumberField = f;
    if (d.Name == "LineFixedSeqNumber_") fLineFixedSeqNumberField = f;
    fLookupList.insert(fLookupList.begin(), f);
  }
}

void TzvTable::SetADateField(TzvField* field) {
  if (fYearMonth == nullptr && FieldByNameZv("YearMonth") != nullptr && !YearMonthFields)
    DbError("YearMonthFields must be set in table \"%s\"", {DirTableName()}, dberr::FieldValueInvalid);
  fADateField = field;
  for (TzvField* f : {fYearYear, fYearMonth, fYearWeek, fADate})
    if (f) f->SetVisible(field != nullptr);
}

// ---- computing

void TzvTable::ClearCalcFields(TRecordBuffer buffer) {
  int size = CalcFieldsSize();
  if (size <= 0) return;
  // An ordinary field change keeps the lookup values: only the part before them is cleared.
  if (!fLookupList.empty() && fCalcEventField != nullptr) {
    auto it = fCalcOffsets.find(fLookupList.back());
    if (it != fCalcOffsets.end()) size = it->second;
  }
  std::memset(buffer + fCalcFieldsOfs, 0, static_cast<size_t>(size));
  // Cleared whole, the buffer has no lookups waiting any more.
  if (size == CalcFieldsSize()) SetLookupsPending(buffer, false);
}

void TzvTable::DoCalculateFields() { GetCalcFields(TDataSet::ActiveBuffer()); }

void TzvTable::CalculateFields(TRecordBuffer buffer) {
  if (fLookupsOnly) {
    CalculateLookups(buffer);
    return;
  }
  if (fInDoFieldChange || (fOpeningStatus & kOpeningFieldsBuilding)) return;
  ClearCalcFields(buffer);
  if (DoNotCalcFields || fCheckingBufferOnFilterValid) return;
  // Only the calculated fields a reader keeps switched on are worked out; a read that switched
  // them all off works none out (no events, no look-ups in other files). The running balance is
  // kept whatever is switched on: its sums follow the walk from record to record.
  bool anyWanted = false;
  for (const auto& f : fCalcFields)
    if (f->Active()) {
      anyWanted = true;
      break;
    }
  if (fTableIdField && fTableIdField->Active()) PutCalcInteger(buffer, *fTableIdField, fTableIdCalcOfs, fTableID);
  if (fBookmarkField && fBookmarkField->Active()) {
    int32_t pos;
    std::memcpy(&pos, buffer + fBookmarkOfs, 4);
    PutCalcInteger(buffer, *fBookmarkField, fBookmarkCalcOfs, pos);
  }
  if (fADateField && fYearYear &&
      (fYearYear->Active() || fYearMonth->Active() || fYearWeek->Active() || fADate->Active())) {
    uint32_t date = fADateField->AsDate();
    if (date != 0) {
      const std::string year = std::to_string(DateYear(date));
      fYearYear->SetAsString(year);
      fYearMonth->SetAsString(year + " " + Format("%2.2s", {std::to_string(DateMonth(date))}));
      fYearWeek->SetAsString(year + " " + Format("%2.2s", {std::to_string(GetWeekNumber(date))}));
      fADate->SetAsDateTime(PervasiveDateToDate(date));
    }
  }
  CalculateBalance(buffer);
  if (!anyWanted) return;
  // The lookup fields are calculated however the calculated fields end; where those failed, their
  // error stands. Written out rather than as a state guard: this runs for every record read.
  try {
    if (!fInDoOnNewRecord) {
      TDataSet::CalculateFields(buffer);
      if (OnCalcField || OnCalcAllFields) {
        fInDoFieldChange = true;
        TzvTableState flag;
        flag.OnExit([&] { fInDoFieldChange = false; });
        if (OnCalcField)
          for (const auto& f : fCalcFields) OnCalcField(*this, *f);
        if (OnCalcAllFields) OnCalcAllFields(*this);
      }
    }
  } catch (...) {
    try {
      CalculateLookups(buffer);
    } catch (...) {
    }
    throw;
  }
  CalculateLookups(buffer);
}

int TzvTable::DirectCalcIntegerOffset(const TzvField* field) const {
  if (field == nullptr) return -1;
  auto it = fCalcOffsets.find(field);
  // Both integer groups keep a 4-byte value as a plain 32-bit integer.
  const TzvDataGroup group = field->Group();
  if (it == fCalcOffsets.end() || (group != TzvDataGroup::I32 && group != TzvDataGroup::I1) || field->DataSize() != 4)
    return -1;
  return it->second;
}

void TzvTable::PutCalcInteger(uint8_t* buffer, TzvField& field, int offset, int32_t value) {
  // The table's own integer calculated fields are written straight into the calculated part of
  // the record, as the field's own setter would write them, at the offset found at the open: this
  // runs for every record read.
  if (offset < 0 || State() != dsCalcFields) {
    field.SetAsInteger(value);
    return;
  }
  uint8_t* p = buffer + fCalcFieldsOfs + offset;
  p[0] = 0;  // not null
  std::memcpy(p + 1, &value, 4);
}

void TzvTable::CalculateBalance(uint8_t* buffer) {
  if (!fBalanceYear || !fBalanceMap) return;
  int32_t pos;
  std::memcpy(&pos, buffer + fBookmarkOfs, 4);
  auto it = fBalanceMap->find(pos);
  if (fBalanceCalcOn) {
    if (it == fBalanceMap->end()) {
      uint32_t date = fBalanceDateField ? fBalanceDateField->AsDate() : 0;
      if (DateMonth(date) != DateMonth(fBalanceLastDate)) {
        fBalanceMonthSum = 0;
        fBalanceLastDate = date;
      }
      double amount = fBalanceSumField ? fBalanceSumField->GetAsFloat() : 0;
      fBalanceYearSum += amount;
      fBalanceMonthSum += amount;
      TBalanceSumObject sums;
      sums.YearSum = fBalanceYearSum;
      sums.MonthSum = fBalanceMonthSum;
      sums.Year = std::to_string(DateYear(date)).substr(0, 4);
      sums.Month = (DateMonth(date) < 10 ? "0" : "") + std::to_string(DateMonth(date));
      it = fBalanceMap->emplace(pos, std::move(sums)).first;
    }
    fBalanceYear->SetAsFloat(it->second.YearSum);
    fBalanceMonth->SetAsFloat(it->second.MonthSum);
  } else if (it != fBalanceMap->end()) {
    fBalanceYear->SetAsFloat(it->second.YearSum);
    fBalanceMonth->SetAsFloat(it->second.MonthSum);
    fBalYear->SetAsString(it->second.Year);
    fBalMonth->SetAsString(it->second.Month);
  }
}

void TzvTable::CalculatePendingLookups(uint8_t* buffer) {
  SetLookupsPending(buffer, false);
  // Worked out as for the read that left them waiting: whole, whatever field change is under way.
  struct Only {
    bool& flag;
    TzvField*& eventField;
    TzvField* saved;
    ~Only() {
      flag = false;
      eventField = saved;
    }
  } only{fLookupsOnly, fCalcEventField, fCalcEventField};
  fLookupsOnly = true;
  fCalcEventField = nullptr;
  // In the calculating state with `buffer` as the calculation buffer, as at the read.
  GetCalcFields(buffer);
}

void TzvTable::CalculateLookups(uint8_t* buffer) {
  if (fInDoOnNewRecord || fLookupList.empty()) return;
  if (fDeferLookups && fCalcEventField == nullptr) {
    SetLookupsPending(buffer, true);
    return;
  }
  SetLookupsPending(buffer, false);
  if (fCalcEventField != nullptr) {
    if (!fCalcEventField->LookupChangeField) return;
    auto it = fCalcOffsets.find(fLookupList.back());
    if (it != fCalcOffsets.end())
      std::memset(buffer + fCalcFieldsOfs + it->second, 0,
                  static_cast<size_t>(CalcFieldsSize() - it->second));
  }
  auto int32At = [&](int offset) {
    int32_t v = 0;
    if (offset + 4 <= fRecRecordSize) std::memcpy(&v, buffer + offset, 4);
    return v;
  };
  if (fLineNextSeqNumberField)
    PutCalcInteger(buffer, *fLineNextSeqNumberField, fSeqCalcOfs, int32At(kHeadNextSeqOffset));
  else if (fLineFixedSeqNumberField)
    PutCalcInteger(buffer, *fLineFixedSeqNumberField, fSeqCalcOfs, int32At(kLineFixedSeqOffset));
  DoOnLookupfields();
  if (OnLookupFields) OnLookupFields(*this);
}

void TzvTable::BeginCalcBalance(TzvField* sumField, TzvField* dateField, int yearStartMonth,
                                double startingBalance) {
  fStartingBalance = startingBalance;
  fBalanceYearSum = startingBalance;
  fBalanceMonthSum = 0;
  fBalanceLastDate = 0;
  fBalanceSumField = sumField;
  fBalanceDateField = dateField;
  fBalanceYearStartMonth = yearStartMonth;
  fBalanceCalcOn = true;
  fBalanceMap = std::make_unique<std::map<int32_t, TBalanceSumObject>>();
}

// ---- writing field data and the field-change notification

bool TzvTable::CheckFieldDataWrite(TField& field, const void* buffer) {
  const TDataSetState s = State();
  if (fCalcOffsets.count(&field) != 0) {
    if (s != dsBrowse && s != dsEdit && s != dsInsert && s != dsCalcFields)
      DbError("Dataset \"%s\" in invalid state, Field \"%s\"!", {fTableName, field.FieldName()},
              dberr::InvalidDataset);
    return true;
  }
  if (s == dsCalcFields) DbError("Field not editing \"%s\"", {field.FieldName()}, dberr::CalcField);
  if (s == dsEdit && field.ReadOnly()) {
    auto* f = dynamic_cast<TzvField*>(&field);
    std::string newText = f && buffer ? f->GetBufferAsString(buffer) : std::string("Field NOT TzvField!");
    std::string oldText = f ? f->GetAsString() : std::string();
    if (StringMin(newText, oldText) != 0)
      DbError("Field read only \"%s\"\nNew value \"%s\"\nOld value \"%s\"",
              {field.FieldName(), newText, oldText}, dberr::FieldReadOnly);
  }
  return false;
}

void TzvTable::FieldChanged(TzvField& field) {
  if (Destroying() || fInDoFieldChange || !OnFieldChange) return;
  fInDoFieldChange = true;
  TzvTableState state;
  state.OnExit([&] { fInDoFieldChange = false; });
  OnFieldChange(*this, field);
}

}  // namespace zv

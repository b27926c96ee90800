// TzvTable: the filter state. User and system conditions travel to the record manager in the
// extended get; the filter text and the record events are applied to each batch here.
#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"

namespace zv {

namespace {

// Everything may have changed: what a filter change tells the record-change event.
constexpr int32_t kAllRecordsChanged = 2147483647;

bool IntegerFilterType(int t) {
  const TzvValueClass v = DataTypeTraits(t).Value;
  return v == TzvValueClass::Integer || v == TzvValueClass::LargeInt;
}
bool FloatFilterType(int t) {
  const TzvValueClass v = DataTypeTraits(t).Value;
  return v == TzvValueClass::Float || v == TzvValueClass::TimeStamp || v == TzvValueClass::DateTime;
}

void SetFilterValue(TzvField& f, char filterType, const Variant& value) {
  switch (filterType) {
    case 'F': f.SetAsFloat(value.ToDouble()); break;
    case 'I': f.SetAsInteger(value.ToInt32()); break;
    default: f.SetAsVariant(value); break;
  }
}

}  // namespace

// Builds a condition as a copy of the field that holds the value to compare with. The caller owns
// the result until a filter list takes it. A condition field is accepted from any dataset.
TzvField* TzvTable::MakeFilterField(TzvField* field, TCompareType compareType, bool orIt,
                                    const std::string& name) {
  if (field == nullptr ||
      (field->DataSet() != this && field->InternalFieldKind() != ifkFilter))
    throw Exception("Field " + (field ? field->FieldName() : std::string()) + " not found in table " +
                    fTableName + " when setting up filter!");
  // The record manager compares only these; anything else would come back as a malformed request.
  if (compareType < _Eq || compareType > _LeEq)
    DbError("Compare type %d can not be sent in a filter of table \"%s\"",
            {static_cast<int>(compareType), DirTableName()}, dberr::ExtendedType);
  auto f = std::make_unique<TzvField>();
  field->AssignProperties(*f);
  f->SetFieldName(name);
  f->SetDisplayLabel(field->DisplayLabel());
  f->SetInternalFieldKind(ifkFilter);
  f->KeyOrRange = true;
  // A condition made from another condition points at the field that one compares, when it has
  // one, and not at the condition itself.
  f->CompareField = field->InternalFieldKind() == ifkFilter && field->CompareField ? field->CompareField : field;
  f->CompareType = compareType;
  f->ORit = orIt;
  return f.release();
}

// The returned index is what ChangeFilterValue and DeleteFilter take. The "ft_" prefix must stay
// three characters long, because LinkFilterFields cuts off that many.
int32_t TzvTable::InternalFilter(TzvField* field, char filterType, const Variant& value,
                                 TCompareType compareType, bool orIt) {
  std::unique_ptr<TzvField> f(
      MakeFilterField(field, compareType, orIt, "ft_" + (field ? field->FieldName() : std::string())));
  SetFilterValue(*f, filterType, value);
  int32_t index = fFilterList.Add(f.release());
  fGetRecordCount = -1;
  return index;
}

int32_t TzvTable::Filter(TzvField* field, const Variant& value, TCompareType compareType, bool orIt) {
  return InternalFilter(field, 'V', value, compareType, orIt);
}

// A time stamp field takes the number as a float; for other fields the conversion is left to the
// field.
int32_t TzvTable::Filter(TzvField* field, double value, TCompareType compareType, bool orIt) {
  const bool stamp = field != nullptr && field->InternalDataType() == idtTimeStamp;
  return InternalFilter(field, stamp ? 'F' : 'V', Variant(value), compareType, orIt);
}

int32_t TzvTable::Filter(TzvField* field, int32_t value, TCompareType compareType, bool orIt) {
  return InternalFilter(field, 'I', Variant(static_cast<int>(value)), compareType, orIt);
}

// Replaces the value in place, keeping compare type and index, and picks the conversion from the
// field's type. An index out of range is ignored, and no records are reread here.
void TzvTable::ChangeFilterValue(int index, const Variant& value) {
  if (index < 0 || index >= fFilterList.Count()) return;
  TzvField& f = *fFilterList.Fields(index);
  const int t = f.InternalDataType();
  SetFilterValue(f, IntegerFilterType(t) ? 'I' : (FloatFilterType(t) ? 'F' : 'V'), value);
  fGetRecordCount = -1;
}

void TzvTable::DeleteFilter(int index) {
  if (index < 0 || index >= fFilterList.Count()) return;
  fFilterList.Delete(index);
  fGetRecordCount = -1;
}

// The filter text and its expression stay, so SetFiltered(true) can still switch filtering on with
// no conditions left.
void TzvTable::ClearFilter() {
  fFilterList.Clear();
  fFiltered = false;
  SetFilteredValue(false);
  fGetRecordCount = -1;
}

int32_t TzvTable::SystemFilter(TzvField* field, const Variant& value, TCompareType compareType,
                               bool orIt) {
  std::unique_ptr<TzvField> f(
      MakeFilterField(field, compareType, orIt, field ? field->FieldName() : std::string()));
  SetFilterValue(*f, 'V', value);
  return fSystemFilterList.Add(f.release());
}

void TzvTable::SystemDeleteFilter(int index) {
  if (index < 0 || index >= fSystemFilterList.Count()) return;
  fSystemFilterList.Delete(index);
  fGetRecordCount = -1;
}

void TzvTable::ClearSystemFilter() {
  fSystemFilterList.Clear();
  fSystemFiltered = false;
}

void TzvTable::SetSystemFiltered(bool value) {
  if (value && fSystemFilterList.Count() == 0) value = false;
  if (value == fSystemFiltered) return;
  fSystemFiltered = value;
  if (!Active()) return;
  fGetRecordCount = -1;
  // Rereading is limited to browse state; in another state, such as an edit, the flag changes and
  // the current record is left alone.
  if (State() == dsBrowse) {
    Refresh();
    RecordChange(kAllRecordsChanged);
  }
}

void TzvTable::SetFiltered(bool value) {
  if (value && fFilterList.Count() == 0 && !fFilterExpression) value = false;
  // Setting true again still goes through when the filter text has changed, because the records
  // read so far were chosen by the old text. Other repeats end here.
  if (value == fFiltered && (!value || !fFilterTextChanged)) return;
  bool empty = false;
  // With a range set and nothing buffered, First tries to load records under the old filter state.
  // If there are still none, the Refresh below is left out.
  if (Active() && fBufCount == 0 && (fRangeStartActive || fRangeEndActive)) {
    First();
    empty = fBufCount == 0 && IsEmpty();
  }
  fFiltered = value;
  SetFilteredValue(value);
  fFilterTextChanged = false;
  fGetRecordCount = -1;
  if (Active() && !empty) Refresh();
  RecordChange(kAllRecordsChanged);
}

void TzvTable::SetFilterText(const std::string& value) {
  if (value == fFilterText) {
    fFilterTextChanged = false;
    return;
  }
  // Parsed before anything changes: a text that does not parse leaves the filter as it was.
  std::unique_ptr<TExpressionDataset> expression = ParseFilterText(value, this);
  fFilterExpression = std::move(expression);
  fFilterText = value;
  // Makes the next SetFiltered(true) reread even if filtering is already on.
  fFilterTextChanged = true;
  fGetRecordCount = -1;
  if (!Active()) return;
  // Records buffered under the old text are dropped and the next read counts as the first, so no
  // batch mixes both texts.
  CursorPosChanged();
  ClearReadBuffers();
  ZeroActiveAndReadBuffers();
  SetKey();
  fFirstRead = true;
}

void TzvTable::SetOnFilterRecord(TFilterRecordEvent event) {
  fGetRecordCount = -1;
  OnFilterRecord = std::move(event);
}

// Unlinking sets the pointers to null, so that none is left to a field object that goes away;
// linking finds the fields again by name.
void TzvTable::LinkFilterFields(bool link) {
  // User conditions are named "ft_" and the field's name, system conditions the field's name.
  auto relink = [&](TzvFieldList& list, size_t prefix) {
    for (int i = 0; i < list.Count(); ++i) {
      TzvField* c = list.Fields(i);
      // "ft_Amount" cut by 3 gives "Amount". The min keeps substr from raising on a name shorter
      // than the prefix.
      c->CompareField = link ? FieldByNameZv(c->FieldName().substr(std::min(prefix, c->FieldName().size())))
                             : nullptr;
    }
  };
  relink(fFilterList, 3);
  relink(fSystemFilterList, 0);
  if (fFilterExpression) {
    if (link)
      fFilterExpression->SetDataset(this);
    else
      fFilterExpression->ClearBinding();
  }
}

std::vector<TField*> TzvTable::ExpressionFields() {
  std::vector<TField*> fields;
  for (int i = 0; i < fInternalFieldList.Count(); ++i) fields.push_back(fInternalFieldList.Fields(i));
  for (const auto& f : fCalcFields) fields.push_back(f.get());
  return fields;
}

// The filter text is tested first, then OnFilterCalcRecord, then OnFilterRecord, and after a
// refusal the later ones are not called. The text counts only while fFiltered is set; the events
// do not depend on it.
bool TzvTable::ActiveBufferValid(bool withFilterEvent) {
  bool result = true;
  // The destructor resets the flag also when the expression or a handler raises.
  struct Checking {
    bool& flag;
    explicit Checking(bool& f) : flag(f) { flag = true; }
    ~Checking() { flag = false; }
  } checking(fCheckingBufferOnFilterValid);
  TRecordBuffer buffer = TDataSet::ActiveBuffer();
  bool calculated = false;
  // Runs at most once per call, and just when the expression or OnFilterCalcRecord needs
  // calculated values. Without a buffer it does nothing.
  auto calculate = [&] {
    if (calculated || buffer == nullptr) return;
    ClearCalcFields(buffer);
    GetCalcFields(buffer);
    calculated = true;
  };
  if (fFilterExpression && fFiltered) {
    if (fFilterExpression->CalcFieldInExpression()) calculate();
    result = fFilterExpression->IsTrue();
  }
  if (result && OnFilterCalcRecord) {
    calculate();
    OnFilterCalcRecord(*this, result);
  }
  if (withFilterEvent && result && OnFilterRecord) OnFilterRecord(*this, result);
  return result;
}

}  // namespace zv

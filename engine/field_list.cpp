/*
 * Keeps fields in the order given and, when UseActiveFieldList is set, a second list of the
 * active, non-calculated ones sorted by field number, with the sum of their data sizes. Add ties a
 * field's activation callback to OnActiveChange, so later switches move it in or out of the second
 * list, and each such change draws a new version number. UseActiveFieldList has to be set before
 * fields are added, because setting it does not revisit those already present. The per-index lists
 * reuse the same container as object links, so they point at fields without owning them.
 */
#include "engine/field_list.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "engine/db_error.h"
#include "engine/field_host.h"
#include "engine/field_support.h"
#include "engine/zv_field.h"
#include "foundation/format.h"

namespace zv {

TzvFieldList::TzvFieldList(TzvFieldHost* owner) : fOwner(owner) { ActiveChanged(); }

TzvFieldList::~TzvFieldList() { Clear(); }

int TzvFieldList::Add(TzvField* field) {
  fFields.push_back(field);
  // Index lists leave UseActiveFieldList off, so adding a table's field to one does not replace
  // the callback that the table's own list installed.
  if (fUseActiveFieldList) field->InternalOnActivate = [this](TzvField& f) { OnActiveChange(&f); };
  AddToActiveList(field);
  return static_cast<int>(fFields.size()) - 1;
}

void TzvFieldList::Insert(int position, TzvField* field) {
  // Position equal to Count() is allowed and appends.
  if (position < 0 || position > Count()) CastException("", Count(), position);
  fFields.insert(fFields.begin() + position, field);
  AddToActiveList(field);
}

void TzvFieldList::Delete(int position) {
  TzvField* f = Fields(position);
  // The active list has to let go first: it reads the field's DataSize, and would otherwise keep a
  // pointer to a freed field.
  DeleteFromActiveList(f);
  fFields.erase(fFields.begin() + position);
  delete f;
}

TzvField* TzvFieldList::Fields(int position) const {
  if (position < 0 || position >= Count()) CastException("", Count(), position);
  return fFields[static_cast<size_t>(position)];
}

TzvField* TzvFieldList::ActiveFields(int position) const {
  if (position < 0 || position >= ActiveCount()) CastException("ActiveList:", ActiveCount(), position);
  return fActive[static_cast<size_t>(position)];
}

namespace {

// Only a-z is folded, so any byte of an accented letter must match exactly.
bool SameNameAsciiUpper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

TzvField* TzvFieldList::FindField(std::string_view name) const {
  for (TzvField* f : fFields)
    if (SameNameAsciiUpper(f->FieldName(), name)) return f;
  return nullptr;
}

TzvField* TzvFieldList::FieldByName(std::string_view name, bool raise) const {
  TzvField* f = FindField(name);
  if (!f && raise) FieldNotFoundError(name, fOwner != nullptr ? fOwner->HostRegisterName() : std::string());
  return f;
}

void TzvFieldList::ClearFields() {
  for (TzvField* f : fFields) f->Clear();
}

void TzvFieldList::ActiveChanged() {
  // One counter serves all lists, so no two lists ever share a version; the first number handed
  // out is 1.
  static std::atomic<uint64_t> versions{0};
  fActiveVersion = ++versions;
}

void TzvFieldList::ClearList() {
  ActiveChanged();
  fFields.clear();
  fActive.clear();
  fActiveFieldsDataSize = 0;
}

void TzvFieldList::Clear() {
  if (!fIsObjLink) {
    fLinkTo = nullptr;
    for (TzvField* f : fFields) delete f;
  }
  ClearList();
}

void TzvFieldList::AddToActiveList(TzvField* field) {
  if (!fUseActiveFieldList || !field->Active() || field->Calculated()) return;
  fActiveFieldsDataSize += field->DataSize();
  ActiveChanged();
  // The search runs from the end, so adding fields in ascending number order costs one comparison
  // each. With 1, 2, 5 in the list, field 3 stops after 2 and lands before 5.
  auto it = fActive.end();
  while (it != fActive.begin() && (*(it - 1))->FieldNo() >= field->FieldNo()) --it;
  fActive.insert(it, field);
}

void TzvFieldList::DeleteFromActiveList(TzvField* field) {
  if (!fUseActiveFieldList) return;
  for (auto it = fActive.end(); it != fActive.begin();) {
    --it;
    if (*it == field) {
      ActiveChanged();
      fActive.erase(it);
      fActiveFieldsDataSize -= field->DataSize();
      return;
    }
  }
}

void TzvFieldList::OnActiveChange(TzvField* field) {
  if (!fUseActiveFieldList) return;
  // Equal sizes mean the field is already listed, so the search can be skipped.
  if (field->Active() && AllFieldsActive()) return;
  auto it = std::find(fActive.rbegin(), fActive.rend(), field);
  if (it != fActive.rend()) {
    if (!field->Active()) {
      ActiveChanged();
      // A reverse iterator's base() points one element past it, hence the step before converting.
      fActive.erase(std::next(it).base());
      fActiveFieldsDataSize -= field->DataSize();
    }
    return;
  }
  AddToActiveList(field);
}

void TzvFieldList::CastException(const char* prefix, int count, int position) const {
  std::string tableName = "UNKNOWN";
  std::string indexText = "NOTSET";
  // The owner's hooks may raise themselves; whatever was fetched before that is still shown, and
  // the placeholders fill the rest.
  try {
    if (fOwner) {
      tableName = fOwner->HostTableName();
      indexText = fOwner->IndexTextForErrors();
    }
  } catch (const std::exception&) {
    // The error being raised matters more than the details of its text.
  }
  std::string message =
      std::string(prefix) + Format("Fieldnumber %d out of range 0-%d, index: \"%s\" (zv Dataversion mismatch)\nIn table: ",
                                   {position, count - 1, indexText}) + tableName;
  RaiseFieldError(dberr::VersionMismatch, message, nullptr);
}

TzvIndexList::~TzvIndexList() { Clear(); }

void TzvIndexList::AddIndex() {
  auto list = std::make_unique<TzvFieldList>(fOwner);
  list->SetIsObjLink(true);
  fLists.push_back(std::move(list));
  fFlags.push_back(0);
}

void TzvIndexList::Add(int index, TzvField* field, bool duplicate, bool modifiable, bool autoInc) {
  // Index raises for an unknown number before anything has changed.
  Index(index).Add(field);
  uint32_t& f = fFlags.at(static_cast<size_t>(index));
  f = (duplicate ? kDuplicate : 0) | (modifiable ? kModifiable : 0) | (autoInc ? kAutoInc : 0);
}

TzvFieldList& TzvIndexList::Index(int index) const { return *fLists.at(static_cast<size_t>(index)); }

void TzvIndexList::Clear() {
  for (auto& l : fLists) l->ClearList();
  fLists.clear();
  fFlags.clear();
}

}  // namespace zv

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

TzvFieldList::TzvFieldList(TzvFieldHost* owner) : owner_(owner) { ActiveChanged(); }

TzvFieldList::~TzvFieldList() { Clear(); }

int TzvFieldList::Add(TzvField* field) {
  fields_.push_back(field);
  if (useActiveFieldList_) field->InternalOnActivate = [this](TzvField& f) { OnActiveChange(&f); };
  AddToActiveList(field);
  return static_cast<int>(fields_.size()) - 1;
}

void TzvFieldList::Insert(int position, TzvField* field) {
  if (position < 0 || position > Count()) CastException("", Count(), position);
  fields_.insert(fields_.begin() + position, field);
  AddToActiveList(field);
}

void TzvFieldList::Delete(int position) {
  TzvField* f = Fields(position);
  DeleteFromActiveList(f);
  fields_.erase(fields_.begin() + position);
  delete f;
}

TzvField* TzvFieldList::Fields(int position) const {
  if (position < 0 || position >= Count()) CastException("", Count(), position);
  return fields_[static_cast<size_t>(position)];
}

TzvField* TzvFieldList::ActiveFields(int position) const {
  if (position < 0 || position >= ActiveCount()) CastException("ActiveList:", ActiveCount(), position);
  return active_[static_cast<size_t>(position)];
}

namespace {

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
  for (TzvField* f : fields_)
    if (SameNameAsciiUpper(f->FieldName(), name)) return f;
  return nullptr;
}

TzvField* TzvFieldList::FieldByName(std::string_view name, bool raise) const {
  TzvField* f = FindField(name);
  if (!f && raise) FieldNotFoundError(name, owner_ != nullptr ? owner_->HostRegisterName() : std::string());
  return f;
}

void TzvFieldList::ClearFields() {
  for (TzvField* f : fields_) f->Clear();
}

void TzvFieldList::ActiveChanged() {
  static std::atomic<uint64_t> versions{0};
  activeVersion_ = ++versions;
}

void TzvFieldList::ClearList() {
  ActiveChanged();
  fields_.clear();
  active_.clear();
  activeFieldsDataSize_ = 0;
}

void TzvFieldList::Clear() {
  if (!isObjLink_) {
    linkTo_ = nullptr;
    for (TzvField* f : fields_) delete f;
  }
  ClearList();
}

void TzvFieldList::AddToActiveList(TzvField* field) {
  if (!useActiveFieldList_ || !field->Active() || field->Calculated()) return;
  activeFieldsDataSize_ += field->DataSize();
  ActiveChanged();
  auto it = active_.end();
  while (it != active_.begin() && (*(it - 1))->FieldNo() >= field->FieldNo()) --it;
  active_.insert(it, field);
}

void TzvFieldList::DeleteFromActiveList(TzvField* field) {
  if (!useActiveFieldList_) return;
  for (auto it = active_.end(); it != active_.begin();) {
    --it;
    if (*it == field) {
      ActiveChanged();
      active_.erase(it);
      activeFieldsDataSize_ -= field->DataSize();
      return;
    }
  }
}

void TzvFieldList::OnActiveChange(TzvField* field) {
  if (!useActiveFieldList_) return;
  if (field->Active() && AllFieldsActive()) return;
  auto it = std::find(active_.rbegin(), active_.rend(), field);
  if (it != active_.rend()) {
    if (!field->Active()) {
      ActiveChanged();
      active_.erase(std::next(it).base());
      activeFieldsDataSize_ -= field->DataSize();
    }
    return;
  }
  AddToActiveList(field);
}

void TzvFieldList::CastException(const char* prefix, int count, int position) const {
  std::string tableName = "UNKNOWN";
  std::string indexText = "NOTSET";
  try {
    if (owner_) {
      tableName = owner_->HostTableName();
      indexText = owner_->IndexTextForErrors();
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
  auto list = std::make_unique<TzvFieldList>(owner_);
  list->SetIsObjLink(true);
  lists_.push_back(std::move(list));
  flags_.push_back(0);
}

void TzvIndexList::Add(int index, TzvField* field, bool duplicate, bool modifiable, bool autoInc) {
  Index(index).Add(field);
  uint32_t& f = flags_.at(static_cast<size_t>(index));
  f = (duplicate ? kDuplicate : 0) | (modifiable ? kModifiable : 0) | (autoInc ? kAutoInc : 0);
}

TzvFieldList& TzvIndexList::Index(int index) const { return *lists_.at(static_cast<size_t>(index)); }

void TzvIndexList::Clear() {
  for (auto& l : lists_) l->ClearList();
  lists_.clear();
  flags_.clear();
}

}  // namespace zv

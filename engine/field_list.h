// The two containers that carry fields through the engine: an ordered field list with a sorted
// list of its active fields, and the per-index field lists of a table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TDataSet;
class TzvField;
class TzvFieldHost;

// An ordered list of fields. Owns its fields unless it is an object link (a record object bound to
// a table's fields); a table's internal field list also keeps the active, non-calculated fields in
// record (field-number) order. Positions out of range raise 10007. Not copyable; used on the
// thread of its table.
class TzvFieldList {
public:
  explicit TzvFieldList(TzvFieldHost* owner = nullptr);
  TzvFieldList(const TzvFieldList&) = delete;
  TzvFieldList& operator=(const TzvFieldList&) = delete;
  virtual ~TzvFieldList();

  TzvFieldHost* Table() const { return fOwner; }
  int Count() const { return static_cast<int>(fFields.size()); }
  int ActiveCount() const { return static_cast<int>(fActive.size()); }
  bool AllFieldsActive() const { return fActive.size() == fFields.size(); }
  int ActiveFieldsDataSize() const { return fActiveFieldsDataSize; }
  // Changes whenever the list of active fields changes, and differs between lists: what a table
  // works out once from its active fields stays good while the version does.
  uint64_t ActiveVersion() const { return fActiveVersion; }
  int FillerSize() const { return fFillerSize; }
  void SetFillerSize(int size) { fFillerSize = size; }
  bool IsObjLink() const { return fIsObjLink; }
  void SetIsObjLink(bool value) { fIsObjLink = value; }
  bool UseActiveFieldList() const { return fUseActiveFieldList; }
  void SetUseActiveFieldList(bool value) { fUseActiveFieldList = value; }
  TDataSet* Dataset() const { return fDataset; }
  void SetDataset(TDataSet* dataset) { fDataset = dataset; }
  TzvFieldHost* LinkTo() const { return fLinkTo; }
  void SetLinkTo(TzvFieldHost* table) { fLinkTo = table; }

  // Appends the field (taken over unless the list is an object link) and answers its position.
  int Add(TzvField* field);
  void Insert(int position, TzvField* field);
  // Removes the field at the position and frees it.
  void Delete(int position);
  TzvField* Fields(int position) const;
  TzvField* ActiveFields(int position) const;
  // The first field whose name equals `name` with a-z folded to upper case, or null.
  TzvField* FindField(std::string_view name) const;
  // FindField; when none is found and `raise` is set, "Field not found %s" (10030).
  TzvField* FieldByName(std::string_view name, bool raise = true) const;
  // Empties the value of every field.
  void ClearFields();
  // Forgets every field without freeing any.
  void ClearList();
  // Frees the fields (unless an object link) and empties the lists.
  void Clear();
  void AddToActiveList(TzvField* field);
  void DeleteFromActiveList(TzvField* field);
  void OnActiveChange(TzvField* field);

private:
  [[noreturn]] void CastException(const char* prefix, int count, int position) const;

  std::vector<TzvField*> fFields;
  std::vector<TzvField*> fActive;
  TzvFieldHost* fOwner;
  TzvFieldHost* fLinkTo = nullptr;
  bool fIsObjLink = false;
  TDataSet* fDataset = nullptr;
  int fActiveFieldsDataSize = 0;
  uint64_t fActiveVersion = 0;
  void ActiveChanged();
  bool fUseActiveFieldList = false;
  int fFillerSize = 0;
};

// One field list per index of a table, in index-number order, with the index's flags. The field
// lists refer to the table's fields and never free them.
class TzvIndexList {
public:
  explicit TzvIndexList(TzvFieldHost* owner = nullptr) : fOwner(owner) {}
  TzvIndexList(const TzvIndexList&) = delete;
  TzvIndexList& operator=(const TzvIndexList&) = delete;
  ~TzvIndexList();

  static constexpr uint32_t kDuplicate = 1, kModifiable = 2, kAutoInc = 4;

  void AddIndex();
  // Appends the field to the index's list; the index's flags become those given.
  void Add(int index, TzvField* field, bool duplicate, bool modifiable, bool autoInc);
  TzvFieldList& Index(int index) const;
  bool IsDuplicate(int index) const { return (fFlags.at(static_cast<size_t>(index)) & kDuplicate) != 0; }
  bool IsModifiable(int index) const { return (fFlags.at(static_cast<size_t>(index)) & kModifiable) != 0; }
  bool IsAutoInc(int index) const { return (fFlags.at(static_cast<size_t>(index)) & kAutoInc) != 0; }
  int Count() const { return static_cast<int>(fLists.size()); }
  void Clear();

private:
  std::vector<std::unique_ptr<TzvFieldList>> fLists;
  std::vector<uint32_t> fFlags;
  TzvFieldHost* fOwner;
};

}  // namespace zv

// The variation registers: the values a variation can take (INVATEXT), the sets of allowed values
// with their lines (INVAHEAD, INVALINE) and the variation groups items carry (INVAGR), with their
// rules.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INVARIATIONTEXT_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F)           \
  F(Code, idtZString, 11)            \
  F(Description, idtZString, 41)     \
  F(Filler, idtZString, 20)

#define ZV_INVARIATIONHEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)         \
  F(Code, idtZString, 11)            \
  F(Description, idtZString, 41)     \
  F(ExcelKey, idtZString, 21)        \
  F(LinesFixed, idtBoolean, 1)

#define ZV_INVARIATIONLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)           \
  F(HeadCode, idtZString, 11)        \
  F(Description, idtZString, 41)     \
  F(InActive, idtBoolean, 1)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INVARIATIONGROUP_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F)            \
  F(Code, idtZString, 11)             \
  F(Description, idtZString, 41)      \
  F(SubGroup1, idtZString, 11)        \
  F(SubGroup2, idtZString, 11)        \
  F(SubGroup3, idtZString, 11)        \
  F(SubGroup4, idtZString, 11)        \
  F(BarcodeDisabled, idtBoolean, 1)   \
  F(Filler, idtZString, 20)

extern const TzvTableLayout kINVariationTextLayout;   // INVATEXT, table id 9252
extern const TzvTableLayout kINVariationHeadLayout;   // INVAHEAD, table id 9253
extern const TzvTableLayout kINVariationLineLayout;   // INVALINE, table id 9254
extern const TzvTableLayout kINVariationGroupLayout;  // INVAGR, table id 9255

ZV_LAYOUT_OBJECT(INVariationTextObject, kINVariationTextLayout, ZV_INVARIATIONTEXT_FIELDS)
ZV_LAYOUT_OBJECT(INVariationHeadObject, kINVariationHeadLayout, ZV_INVARIATIONHEAD_FIELDS)
ZV_LAYOUT_OBJECT(INVariationLineObject, kINVariationLineLayout, ZV_INVARIATIONLINE_FIELDS)
ZV_LAYOUT_OBJECT(INVariationGroupObject, kINVariationGroupLayout, ZV_INVARIATIONGROUP_FIELDS)

extern const TzvTableClassInfo k_TTableINVariationTextClass;
extern const TzvTableClassInfo k_TTableINVariationHeadClass;
extern const TzvTableClassInfo k_TTableINVariationLineClass;
extern const TzvTableClassInfo k_TTableINVariationGroupClass;

// Variation values: index 1 is Code, one row each. Validate wants a code no other row has; a value
// that variation transactions use may not be deleted, whoever deletes it.
class _TTableINVariationText : public TzvRecordTable<INVariationTextObject> {
public:
  explicit _TTableINVariationText(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  using TzvRecordTable::CanDelete;
  bool CanDelete(std::string& errorText) override;

protected:
  // Refuses (zv::Exception) as CanDelete does.
  void InternalDelete() override;
};

// Variation sets: index 1 is Code, one row each. Validate wants a code no other row has; a delete
// takes the set's memos and lines with it in one transaction.
class _TTableINVariationLine;

class _TTableINVariationHead : public TzvRecordTable<INVariationHeadObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableINVariationHead(TzvDatabase* database = nullptr);
  // Unlinks the line table linked to it.
  ~_TTableINVariationHead() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  // Remembers the line table linked to this head (none forgets it); the line table's LinkMaster
  // calls it.
  void LinkLineDetail(_TTableINVariationLine* lines) { fLines = lines; }
  _TTableINVariationLine* LineDetail() const { return fLines; }

protected:
  void InternalDelete() override;

private:
  _TTableINVariationLine* fLines = nullptr;
};

// The values of a set: index 0 is (HeadId, SequenceNumber), the line numbers kept on it; 1 is
// (HeadId, HeadCode), one row each. Validate wants an existing value, once per set.
class _TTableINVariationLine : public TzvRecordTable<INVariationLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableINVariationLine(TzvDatabase* database = nullptr);
  ~_TTableINVariationLine() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  // The set of the current line: the linked head, else a private head table positioned on it
  // (null when it is missing).
  _TTableINVariationHead* GetMasterTable();
  // Shows the lines of the head's current set as the head moves, or unlinks with none, giving the
  // head back the after-scroll handler it had before. Both objects must outlive the link.
  void LinkMaster(_TTableINVariationHead* head);
  _TTableINVariationHead* Master() const { return fMaster; }
  // The head moved: the lines of its set, the first current; then the head's former handler.
  void AfterMasterScroll(TDataSet& dataSet);

protected:
  // A new line belongs to the linked head's set.
  void DoOnNewRecord() override;

private:
  std::unique_ptr<_TTableINVariationHead> fHead;
  _TTableINVariationHead* fMaster = nullptr;
  std::function<void(TDataSet&)> fSavedAfterScroll;
};

// Variation groups: index 1 is Code, one row each. A group an item carries may not be deleted,
// whoever deletes it.
class _TTableINVariationGroup : public TzvRecordTable<INVariationGroupObject> {
public:
  explicit _TTableINVariationGroup(TzvDatabase* database = nullptr);
  using TzvRecordTable::CanDelete;
  bool CanDelete(std::string& errorText) override;

protected:
  // Refuses (zv::Exception) as CanDelete does.
  void InternalDelete() override;
};

}  // namespace zv

// CRM attributes: a named property with an input type (text, integer, number or date) and its
// possible values. The attribute links of tables/ar/cr_attribute_link.h give a party one value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

class _TTableCRAttributeLink;

#define ZV_CRATTRIBUTEHEAD_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(Attribute, idtZString, 21)                   \
  F(Description, idtZString, 61)                 \
  F(IsActive, idtLongBool, 4)                    \
  F(AttributeTypeInput, idtCombo, 4, 297)        \
  F(AllowMultiSelection, idtBoolean, 1)

#define ZV_CRATTRIBUTELINE_FIELDS(F)             \
  ZV_LINE_RECORD_HEADER(F)                       \
  F(LineId, idtLongInt, 4)                       \
  F(ValueString, idtZString, 61)                 \
  F(ValueDate, idtDate, 4)                       \
  F(ValueDouble, idtDouble, 8)                   \
  F(ValueLongInt, idtLongInt, 4)                 \
  F(Description, idtZString, 61)                 \
  F(LookupTable, idtLongInt, 4)

extern const TzvTableLayout kCRAttributeHeadLayout;  // CRATTRHE, table id 11265, 293 bytes
extern const TzvTableLayout kCRAttributeLineLayout;  // CRATTRLI, table id 11266, 324 bytes

ZV_LAYOUT_OBJECT(CRAttributeHeadObject, kCRAttributeHeadLayout, ZV_CRATTRIBUTEHEAD_FIELDS)
ZV_LAYOUT_OBJECT(CRAttributeLineObject, kCRAttributeLineLayout, ZV_CRATTRIBUTELINE_FIELDS)

extern const TzvTableClassInfo k_TTableCRAttributeHeadClass;
extern const TzvTableClassInfo k_TTableCRAttributeLineClass;

class _TTableCRAttributeLine;

// "CRATTRHE.DAT": index 1 Attribute, 2 Description, 3 IsActive. A new attribute is active.
// Deleting one deletes, in one transaction, its memos, its possible values and every link that
// holds one of them, and its other links: through the linked detail tables when there are, else
// through tables of its own, so that no value or link outlives its attribute.
class _TTableCRAttributeHead : public TzvRecordTable<CRAttributeHeadObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableCRAttributeHead(TzvDatabase* database = nullptr);
  ~_TTableCRAttributeHead() override;

  // Remembers the detail table that shows this head's values (links); null forgets it.
  void LinkAttributeLineDetail(_TTableCRAttributeLine* detail) { fLineDetail = detail; }
  void LinkAttributeLinkDetail(_TTableCRAttributeLink* detail) { fLinkDetail = detail; }

protected:
  void DoOnNewRecord() override;
  void InternalDelete() override;

private:
  _TTableCRAttributeLine* fLineDetail = nullptr;
  _TTableCRAttributeLink* fLinkDetail = nullptr;
};

// "CRATTRLI.DAT": the possible values of an attribute. Index 0 (HeadId, SequenceNumber), numbered
// by the table; 1 LineId (a value's unique id, given on its first post); 2 to 5 (HeadId, value)
// for the input types text, integer, number and date; 6 (HeadId, LineId). A value may stand once
// per attribute ("Þegar er til stak með þessu gildi."). Deleting a value deletes every link that
// holds it, in the same transaction.
class _TTableCRAttributeLine : public TzvRecordTable<CRAttributeLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByLineId = 1;
  static constexpr int kByHeadIdLineId = 6;

  explicit _TTableCRAttributeLine(TzvDatabase* database = nullptr);
  ~_TTableCRAttributeLine() override;

  // Ties the table to a head: while tied it shows the rows of the head's current record and new
  // rows take its RecordId. Null unties.
  void LinkMaster(_TTableCRAttributeHead* master);
  // The linked head, else a head table of its own on this row's HeadId (not positioned when the
  // head is gone).
  _TTableCRAttributeHead& GetMasterTable();
  // Deletes every attribute link that holds the current value.
  void DeleteCRAttributeLink();
  // The head's input type for this row, -1 when the head is missing.
  int32_t InputType();

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  void AfterMasterScroll(TzvTable& master);
  _TTableCRAttributeLink& OwnLinks();
  // The words refusing a value the attribute already has, or none.
  std::string TakenValueRefusal();

  _TTableCRAttributeHead* fMaster = nullptr;
  TzvTableEvent fMasterAfterScroll;
  std::unique_ptr<_TTableCRAttributeHead> fOwnHead;
  std::unique_ptr<_TTableCRAttributeLink> fOwnLinks;
};

// The value column of an input type (0 ValueString, 1 ValueLongInt, 2 ValueDouble, 3 ValueDate);
// null for another type.
TzvField* CRAttributeValueField(TzvTable& line, int32_t inputType);
// The text of that column on the table's current row; '' for another type.
std::string CRAttributeValueText(TzvTable& line, int32_t inputType);

}  // namespace zv

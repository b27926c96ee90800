// Two company tables of remembered values: the values a user has typed into a field (offered
// again the next time) and dated history notes attached to a record of events or of contacts.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GETABLEFIELDHISTORY_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(TableId, idtLongInt, 4)              \
  F(TableRecordFieldName, idtZString, 41) \
  F(UserID, idtZString, 21)              \
  F(Weight, idtLongInt, 4)               \
  F(IntegerValue, idtLongInt, 4)         \
  F(BooleanValue, idtBoolean, 1)         \
  F(DoubleValue, idtDouble, 8)           \
  F(StringValue, idtZString, 256)        \
  F(ValueDescription, idtZString, 81)

// The note's text (TheMemo) is the variable part of the record.
#define ZV_GEHISTORY_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)   \
  F(ParentType, idtCombo, 1, 513) \
  F(ParentRecordID, idtLongInt, 4) \
  F(HistoryGroup, idtZString, 11) \
  F(DateFrom, idtDate, 4)      \
  F(DateTo, idtDate, 4)

extern const TzvTableLayout kGeTableFieldHistoryLayout;  // GEFIEHIS, table id 10376
extern const TzvTableLayout kGeHistoryLayout;            // GEHIST, table id 10357, variable length

class GeTableFieldHistoryObject : public TFieldsBaseObject {
public:
  GeTableFieldHistoryObject() : TFieldsBaseObject(kGeTableFieldHistoryLayout) {}
  ZV_RECORD_SLOTS(ZV_GETABLEFIELDHISTORY_FIELDS)
};

class GeHistoryObject : public TFieldsBaseObject {
public:
  GeHistoryObject();
  ZV_RECORD_SLOTS(ZV_GEHISTORY_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

extern const TzvTableClassInfo k_TTableGeTableFieldHistoryClass;
extern const TzvTableClassInfo k_TTableGeHistoryClass;

// "GEFIEHIS.DAT", table id 10376. Index 1 is (TableId, TableRecordFieldName, UserID, Weight).
class _TTableGeTableFieldHistory : public TzvRecordTable<GeTableFieldHistoryObject> {
public:
  explicit _TTableGeTableFieldHistory(TzvDatabase* database = nullptr);

protected:
};

// "GEHIST.DAT", table id 10357. Index 1 is (ParentType, ParentRecordID, DateFrom). HistoryGroup
// looks up groups of the history-note type; a new note takes the table's ParentType.
class _TTableGeHistory : public TzvRecordTable<GeHistoryObject> {
public:
  explicit _TTableGeHistory(TzvDatabase* database = nullptr);

  // Which owner kind the table's notes belong to (a TComboBox_GeHistoryParentType value, 0 until set).
  int ParentType = 0;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

}  // namespace zv

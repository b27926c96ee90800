// The company's record-change log: a head per logged edit or delete of a record and the logged
// values as one XML text cut into line pieces. The facade's change-log writer fills them, the
// tool's clean-up prunes them; deleting a head deletes its lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GECHANGEHEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)      \
  F(TableId, idtLongInt, 4)       \
  F(EntryID, idtZString, 61)      \
  F(EntryName, idtZString, 81)    \
  F(Method, idtCombo, 1)          \
  F(EntryRecordID, idtLongInt, 4) \
  F(EntryLinkId, idtLongInt, 4)   \
  F(DoNotUseEndField, idtByte, 1)

// The piece of text (TheMemo) is the variable part of the record.
#define ZV_GECHANGELINE_FIELDS(F) \
  ZV_MEMO_LINE_HEADER(F)          \
  F(Filler, idtByte, 10)

extern const TzvTableLayout kGeChangeHeadLayout;  // GECHAHEA, table id 10350
extern const TzvTableLayout kGeChangeLineLayout;  // GECHALIN, table id 10351, variable length

class GEChangeHeadObject : public TFieldsBaseObject {
public:
  GEChangeHeadObject() : TFieldsBaseObject(kGeChangeHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_GECHANGEHEAD_FIELDS)
};

class GEChangeLineObject : public TFieldsBaseObject {
public:
  GEChangeLineObject();
  ZV_RECORD_SLOTS(ZV_GECHANGELINE_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

extern const TzvTableClassInfo k_TTableGeChangeHeadClass;
extern const TzvTableClassInfo k_TTableGeChangeLineClass;

class _TTableGeChangeLine;

// "GECHAHEA.DAT", table id 10350. Index 2 is (TableId, Method, EntryID), index 3 the time the
// entry was written (RecordCreated). Deleting a head first deletes its lines, in the caller's
// transaction, through a line table of its own made when the head is first given a database.
class _TTableGeChangeHead : public TzvRecordTable<GEChangeHeadObject> {
public:
  static constexpr int kByTableMethodEntryId = 2;

  explicit _TTableGeChangeHead(TzvDatabase* database = nullptr);
  ~_TTableGeChangeHead() override;

protected:
  void DoBeforeDelete() override;
  // TableFileName: the file of TableId ("GLTRANS.DAT"), the registry's not-found text for an id
  // it lacks; TableDisplayName: the table's display name from the dictionary. Empty for id 0.
  void DoOnLookupfields() override;

private:
  void SetTheDatabase(TzvDatabase* database);
  std::unique_ptr<_TTableGeChangeLine> fLineTable;
};

// "GECHALIN.DAT", table id 10351. Index 0 is (HeadId, SequenceNumber); a line inserted with
// SequenceNumber 0 is numbered after the last line of its head.
class _TTableGeChangeLine : public TzvRecordTable<GEChangeLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableGeChangeLine(TzvDatabase* database = nullptr);

protected:
};

}  // namespace zv

// The memo document head and line: a stored text or file as a head row and its content in
// lines. The same layouts serve the installation's shared memo documents (COMMON folder) and
// each company's own (company folder); the working classes only fix file, folder and id.
#pragma once

#include <string>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEMEMOHEAD_FIELDS(F)        \
  F(RecordId, idtLongInt, 4)           \
  F(LineCounter, idtLongInt, 4)        \
  F(InUse, idtBoolean, 1)              \
  F(InUseBy, idtZString, 21)           \
  F(FixedFiller, idtMemo, 14, 0, true) \
  F(RecordCreator, idtZString, 21)     \
  F(RecordCreated, idtTimeStamp, 8)    \
  F(RecordModifier, idtZString, 21)    \
  F(RecordModified, idtTimeStamp, 8)   \
  F(Text, idtZString, 256)             \
  F(IDString, idtZString, 201)         \
  F(MemoType, idtCombo, 1, 291)        \
  F(FileExtension, idtZString, 21)     \
  F(TableRecordId, idtLongInt, 4)      \
  F(MiscId, idtLongInt, 4)             \
  F(NameId, idtLongInt, 4)

// The content of a line is the record's variable part (TheMemo), at most 2000 bytes.
#define ZV_GEMEMOLINE_FIELDS(F) \
  ZV_MEMO_LINE_HEADER(F)        \
  F(Kennitala, idtZStringIdNumber, 11) \
  F(MemoLineType, idtCombo, 1)  \
  F(BlobSize, idtLongInt, 4)    \
  F(BlobOffset, idtLongInt, 4)  \
  F(MemoSeqNumber, idtLongInt, 4)

// The fields and keys every memo document file has: the company's (ge) and the COMMON ones
// (system) declare their layouts with them.
inline constexpr TzvFieldDecl kMemoHeadFields[] = {ZV_GEMEMOHEAD_FIELDS(ZV_FIELD_DECL)};
inline constexpr TzvKeyDecl kMemoHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"IDString", "TableRecordId", "MiscId"}},
    {kdDuplicates | kdModifiable, {"NameId", "MiscId"}},
};
inline constexpr TzvFieldDecl kMemoLineFields[] = {ZV_GEMEMOLINE_FIELDS(ZV_FIELD_DECL)};
inline constexpr TzvKeyDecl kMemoLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

// The most bytes one memo line holds.
constexpr int kMemoLineBytes = 2000;

class GeMemoHeadObject : public TFieldsBaseObject {
public:
  GeMemoHeadObject();
  ZV_RECORD_SLOTS(ZV_GEMEMOHEAD_FIELDS)
};

class GeMemoLineObject : public TFieldsBaseObject {
public:
  GeMemoLineObject();
  ZV_RECORD_SLOTS(ZV_GEMEMOLINE_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

extern const TzvTableClassInfo k_TTableBaseMemoHeadClass;
extern const TzvTableClassInfo k_TTableBaseMemoLineClass;

// A memo head, a document head whose lines copy nothing from it: posting an edited head never
// walks its lines. Index 1 is (IDString, TableRecordId, MiscId), index 2 (NameId, MiscId). Deleting
// a head deletes its lines (each line's CanDelete first) in one transaction with the head; a
// refusal or error rolls back and is raised again, leaving head and lines as they were.
class _TTableBaseMemoHead : public TzvRecordTable<GeMemoHeadObject, _BaseHeadTable> {
public:
  using TzvRecordTable::TzvRecordTable;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseMemoHeadClass); }
  bool DetailNeedRefresh() override { return false; }

protected:
  // The line class of the same store (company or common).
  virtual TzvTableClass LineClass() const = 0;
  void InternalDelete() override;
};

// A memo line, a document line without variations or serial numbers: index 0 is (HeadId,
// SequenceNumber). Linked to its head, a new line takes the head's next line number and the head
// counts it.
class _TTableBaseMemoLine : public TzvRecordTable<GeMemoLineObject, _BaseLineTable> {
public:
  using TzvRecordTable::TzvRecordTable;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseMemoLineClass); }

protected:
  // A line of content names no item, so it has no serial numbers to keep; the installation's
  // shared documents must not reach for a company's serial tables either.
  void DoCreateFields() override {
    TzvRecordTable::DoCreateFields();
    SetSerialActive(false);
  }
};

}  // namespace zv

// Record layouts of the texts, files and pictures attached to records of any table: memo pages,
// file links with their folders and stored web-address texts, image links and control documents.
// Every row names its owner by the owner's table id and record id.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/memo_line_header.h"

namespace zv {

// A memo page; its text (TheMemo) is the variable part of the record.
#define ZV_GEMEMO_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(TableId, idtLongInt, 4)        \
  F(TableRecordId, idtLongInt, 4)  \
  F(MiscId, idtLongInt, 4)         \
  F(PageId, idtLongInt, 4)         \
  F(MemoName, idtZString, 61)      \
  F(BlobSize, idtLongInt, 4)       \
  F(BlobOffset, idtLongInt, 4)     \
  F(Action, idtCombo, 1, 186)      \
  F(MemoUniqueID, idtLongInt, 4)   \
  F(PurchaseReminder, idtBoolean, 1) \
  F(Origin, idtCombo, 1)

#define ZV_GEFILELINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)    \
  F(TableId, idtLongInt, 4)     \
  F(TableRecordId, idtLongInt, 4) \
  F(MiscId, idtLongInt, 4)      \
  F(FileId, idtLongInt, 4)      \
  F(PathIndex, idtLongInt, 4)   \
  F(Filename, idtZString, 256)  \
  F(Description, idtZString, 81) \
  F(FileLinkType, idtLongInt, 4) \
  F(DoAttachFile, idtBoolean, 1) \
  F(ShowOnWeb, idtBoolean, 1)

#define ZV_GEFILEPATH_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)    \
  F(Path, idtZString, 255)      \
  F(Description, idtZString, 81)

// A piece of a linked web address; the piece is the variable part of the record.
#define ZV_GEFILEDATA_FIELDS(F) \
  ZV_MEMO_LINE_HEADER(F)      \
  F(Filler, idtByte, 10)

#define ZV_GEIMAGELINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)     \
  F(ImageType, idtLongInt, 4)    \
  F(TableId, idtLongInt, 4)      \
  F(TableRecordId, idtLongInt, 4) \
  F(SequenceNumber, idtLongInt, 4) \
  F(ImageName, idtZString, 256)  \
  F(ImagePath, idtZString, 256)

#define ZV_GECONTROLDOC_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)      \
  F(Typeof, idtLongInt, 4)        \
  F(Document, idtZString, 61)     \
  F(Formula, idtZString, 256)     \
  F(Value, idtDouble, 8)          \
  F(Comment, idtZString, 81)

extern const TzvTableLayout kGeMemoLayout;         // GEMEMO, table id 10249, variable length
extern const TzvTableLayout kGeFileLinkLayout;     // GEFILELI, table id 10294
extern const TzvTableLayout kGeFilePathLayout;     // GEFILEPA, table id 10295
extern const TzvTableLayout kGeFileDataLayout;     // GEFILEDA, table id 10301, variable length
extern const TzvTableLayout kGeImageLinkLayout;    // GEIMLINK, table id 10268
extern const TzvTableLayout kGeControlDocLayout;   // GECTLDOC, table id 10276

// The slot names of a variable-length layout's record object: the declared fields, then the
// record's variable part TheMemo (which the engine adds at open), then DoNotUseEndField.
std::vector<std::string> SlotNamesWithMemo(const TzvTableLayout& layout);

class GEMemoObject : public TFieldsBaseObject {
public:
  GEMemoObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeMemoLayout), "GEMEMO", 0) {}
  ZV_RECORD_SLOTS(ZV_GEMEMO_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

class GeFileLinkObject : public TFieldsBaseObject {
public:
  GeFileLinkObject() : TFieldsBaseObject(kGeFileLinkLayout) {}
  ZV_RECORD_SLOTS(ZV_GEFILELINK_FIELDS)
};

class GeFilePathObject : public TFieldsBaseObject {
public:
  GeFilePathObject() : TFieldsBaseObject(kGeFilePathLayout) {}
  ZV_RECORD_SLOTS(ZV_GEFILEPATH_FIELDS)
};

class GeFileDataObject : public TFieldsBaseObject {
public:
  GeFileDataObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeFileDataLayout), "GEFILEDA", 0) {}
  ZV_RECORD_SLOTS(ZV_GEFILEDATA_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

class GEImageLinkObject : public TFieldsBaseObject {
public:
  GEImageLinkObject() : TFieldsBaseObject(kGeImageLinkLayout) {}
  ZV_RECORD_SLOTS(ZV_GEIMAGELINK_FIELDS)
};

}  // namespace zv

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
  F(TableId, 1004, 4)              \
  F(TableRecordId, 1004, 4)        \
  F(MiscId, 1004, 4)               \
  F(PageId, 1004, 4)               \
  F(MemoName, 1018, 61)            \
  F(BlobSize, 1004, 4)             \
  F(BlobOffset, 1004, 4)           \
  F(Action, 1029, 1, 186)          \
  F(MemoUniqueID, 1004, 4)         \
  F(PurchaseReminder, 1023, 1)     \
  F(Origin, 1029, 1)

#define ZV_GEFILELINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)    \
  F(TableId, 1004, 4)           \
  F(TableRecordId, 1004, 4)     \
  F(MiscId, 1004, 4)            \
  F(FileId, 1004, 4)            \
  F(PathIndex, 1004, 4)         \
  F(Filename, 1018, 256)        \
  F(Description, 1018, 81)      \
  F(FileLinkType, 1004, 4)      \
  F(DoAttachFile, 1023, 1)      \
  F(ShowOnWeb, 1023, 1)

#define ZV_GEFILEPATH_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)    \
  F(Path, 1018, 255)            \
  F(Description, 1018, 81)

// A piece of a linked web address; the piece is the variable part of the record.
#define ZV_GEFILEDATA_FIELDS(F) \
  ZV_MEMO_LINE_HEADER(F)      \
  F(Filler, 1006, 10)

#define ZV_GEIMAGELINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)     \
  F(ImageType, 1004, 4)          \
  F(TableId, 1004, 4)            \
  F(TableRecordId, 1004, 4)      \
  F(SequenceNumber, 1004, 4)     \
  F(ImageName, 1018, 256)        \
  F(ImagePath, 1018, 256)

#define ZV_GECONTROLDOC_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)      \
  F(Typeof, 1004, 4)              \
  F(Document, 1018, 61)           \
  F(Formula, 1018, 256)           \
  F(Value, 1011, 8)               \
  F(Comment, 1018, 81)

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

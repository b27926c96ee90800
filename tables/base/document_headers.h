// The record headers that document heads and lines begin with, as entry lists for layout
// declarations: F(Name, internal data type, size[, enumeration key, array element]).
// A head's FixedFiller of 14 bytes holds TzvHeadFixedFillerRec (10 bytes: the small form); a
// line's FixedFiller of 27 bytes holds TzvHeadLineFixedFillerRec (engine/zv_field.h). Both headers
// are 102 bytes, so the first field of a document's own begins at offset 102.
#pragma once

#define ZV_HEAD_RECORD_HEADER(F)   \
  F(RecordId, 1004, 4)             \
  F(LineCounter, 1004, 4)          \
  F(InUse, 1023, 1)                \
  F(InUseBy, 1018, 21)             \
  F(FixedFiller, 1021, 14, 0, true) \
  F(RecordCreator, 1018, 21)       \
  F(RecordCreated, 1026, 8)        \
  F(RecordModifier, 1018, 21)      \
  F(RecordModified, 1026, 8)

#define ZV_LINE_RECORD_HEADER(F)   \
  F(HeadId, 1004, 4)               \
  F(SequenceNumber, 1004, 4)       \
  F(LineType, 1006, 1)             \
  F(SumLineIdFrom, 1004, 4)        \
  F(SumLineIdTo, 1004, 4)          \
  F(FixedFiller, 1021, 27, 0, true) \
  F(RecordCreator, 1018, 21)       \
  F(RecordCreated, 1026, 8)        \
  F(RecordModifier, 1018, 21)      \
  F(RecordModified, 1026, 8)

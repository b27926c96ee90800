// The record headers that document heads and lines begin with, as entry lists for layout
// declarations: F(Name, internal data type, size[, enumeration key, array element]).
// A head's FixedFiller of 14 bytes holds TzvHeadFixedFillerRec (10 bytes: the small form); a
// line's FixedFiller of 27 bytes holds TzvHeadLineFixedFillerRec (engine/zv_field.h). Both headers
// are 102 bytes, so the first field of a document's own begins at offset 102.
#pragma once

#include <cstdint>

#define ZV_HEAD_RECORD_HEADER(F)   \
  F(RecordId, idtLongInt, 4)       \
  F(LineCounter, idtLongInt, 4)    \
  F(InUse, idtBoolean, 1)          \
  F(InUseBy, idtZString, 21)       \
  F(FixedFiller, idtMemo, 14, 0, true) \
  F(RecordCreator, idtZString, 21) \
  F(RecordCreated, idtTimeStamp, 8) \
  F(RecordModifier, idtZString, 21) \
  F(RecordModified, idtTimeStamp, 8)

#define ZV_LINE_RECORD_HEADER(F)   \
  F(HeadId, idtLongInt, 4)         \
  F(SequenceNumber, idtLongInt, 4) \
  F(LineType, idtByte, 1)          \
  F(SumLineIdFrom, idtLongInt, 4)  \
  F(SumLineIdTo, idtLongInt, 4)    \
  F(FixedFiller, idtMemo, 27, 0, true) \
  F(RecordCreator, idtZString, 21) \
  F(RecordCreated, idtTimeStamp, 8) \
  F(RecordModifier, idtZString, 21) \
  F(RecordModified, idtTimeStamp, 8)

namespace zv {

// The HeadType of a head's fixed filler (TzvHeadFixedFillerRec): a plain document; any other value
// turns the signs of its lines' quantities.
inline constexpr int32_t kHeadTypePlain = 0;

}  // namespace zv

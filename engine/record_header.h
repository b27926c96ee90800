// The record header that simple records begin with, as an entry list for layout declarations:
// F(Name, internal data type, size[, enumeration key, array element, label, label text number]).
#pragma once

#define ZV_SIMPLE_RECORD_HEADER(F) \
  F(RecordId, idtLongInt, 4)       \
  F(FixedFiller, idtMemo, 40, 0, true) \
  F(RecordCreator, idtZString, 21) \
  F(RecordCreated, idtTimeStamp, 8) \
  F(RecordModifier, idtZString, 21) \
  F(RecordModified, idtTimeStamp, 8)

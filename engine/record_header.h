// The record header that simple records begin with, as an entry list for layout declarations:
// F(Name, internal data type, size[, enumeration key, array element, label, label text number]).
#pragma once

#define ZV_SIMPLE_RECORD_HEADER(F) \
  F(RecordId, 1004, 4)             \
  F(FixedFiller, 1021, 40, 0, true) \
  F(RecordCreator, 1018, 21)       \
  F(RecordCreated, 1026, 8)        \
  F(RecordModifier, 1018, 21)      \
  F(RecordModified, 1026, 8)

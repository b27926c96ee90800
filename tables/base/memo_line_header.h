// The line header of rows that belong to a head row: HeadId is the head's RecordId and
// SequenceNumber orders the lines of one head. An entry list for layout declarations.
#pragma once

#define ZV_MEMO_LINE_HEADER(F)       \
  F(HeadId, 1004, 4)                 \
  F(SequenceNumber, 1004, 4)         \
  F(LineType, 1029, 1)               \
  F(SumLineIdFrom, 1004, 4)          \
  F(SumLineIdTo, 1004, 4)            \
  F(FixedFiller, 1021, 27, 0, true)  \
  F(RecordCreator, 1018, 21)         \
  F(RecordCreated, 1026, 8)          \
  F(RecordModifier, 1018, 21)        \
  F(RecordModified, 1026, 8)

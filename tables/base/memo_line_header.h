// The line header of rows that belong to a head row: HeadId is the head's RecordId and
// SequenceNumber orders the lines of one head. An entry list for layout declarations.
#pragma once

#define ZV_MEMO_LINE_HEADER(F)       \
  F(HeadId, idtLongInt, 4)           \
  F(SequenceNumber, idtLongInt, 4)   \
  F(LineType, idtCombo, 1)           \
  F(SumLineIdFrom, idtLongInt, 4)    \
  F(SumLineIdTo, idtLongInt, 4)      \
  F(FixedFiller, idtMemo, 27, 0, true) \
  F(RecordCreator, idtZString, 21)   \
  F(RecordCreated, idtTimeStamp, 8)  \
  F(RecordModifier, idtZString, 21)  \
  F(RecordModified, idtTimeStamp, 8)

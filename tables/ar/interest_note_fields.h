// The interest notes of receivables and payables share their files' shape: a head per party and
// note holding the party's address as it was when the note was made, and a line per ledger entry
// charged. P is the party's field (Customer or Vendor), A the letter its address fields begin
// with (C or V), T the line's link to the ledger entry (ARTransactionRecordId or
// APTransactionRecordId). The keys are the same too, by those names.
#pragma once

#include "tables/base/document_headers.h"

#define ZV_INTEREST_HEAD_FIELDS(F, P, A) \
  ZV_HEAD_RECORD_HEADER(F)               \
  F(P, idtZString, 13)                   \
  F(A##Name, idtZString, 31)             \
  F(A##Address1, idtZString, 31)         \
  F(A##Address2, idtZString, 31)         \
  F(A##ZipCode, idtZString, 11)          \
  F(A##CountryCode, idtZString, 3)       \
  F(A##SSNumber, idtZString, 11)         \
  F(A##Phone, idtZString, 21)            \
  F(InterestNoteNumber, idtLongInt, 4)   \
  F(InterestStartDate, idtDate, 4)       \
  F(InterestEndDate, idtDate, 4)         \
  F(InterestAmount, idtDouble, 8)        \
  F(Printed, idtBoolean, 1)              \
  F(PrintedDate, idtTimeStamp, 8)        \
  F(CurrencyCode, idtZString, 5)         \
  F(Exchange, idtDouble, 8)              \
  F(CurAmount, idtDouble, 8)             \
  F(Filler, idtByte, 79)

#define ZV_INTEREST_LINE_FIELDS(F, P, T) \
  ZV_LINE_RECORD_HEADER(F)               \
  F(P, idtZString, 13)                   \
  F(T, idtLongInt, 4)                    \
  F(InterestAmount, idtDouble, 8)        \
  F(CurAmount, idtDouble, 8)             \
  F(TotalBaseCurAmount, idtDouble, 8)    \
  F(TotalInterestDays, idtLongInt, 4)    \
  F(Filler, idtByte, 80)

// The keys of the head (RecordId; party and note number; name and note number; note number; party,
// end date and currency) and of the line ((HeadId, SequenceNumber); party and ledger entry).
#define ZV_INTEREST_HEAD_KEYS(P, A)                                                  \
  {0, {AutoInc("RecordId")}},                                                        \
  {kdDuplicates | kdModifiable, {#P, "InterestNoteNumber"}},                         \
  {kdDuplicates | kdModifiable, {AltCollate(#A "Name"), "InterestNoteNumber"}},      \
  {kdDuplicates | kdModifiable, {"InterestNoteNumber"}},                             \
  {kdDuplicates | kdModifiable, {#P, "InterestEndDate", AltCollate("CurrencyCode")}}

#define ZV_INTEREST_LINE_KEYS(P, T)                 \
  {kdModifiable, {"HeadId", "SequenceNumber"}},     \
  {kdDuplicates | kdModifiable, {#P, #T}}

// The log of communications with customers or members, the web-service addresses the system
// talks to (seeded when the table opens) and the currency links with a premium.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

// The text of an entry is the record's variable part (TheMemo, added by the engine at open).
#define ZV_GECOMMUNICATION_FIELDS(F)   \
  F(RecordId, idtLongInt, 4)           \
  F(SequenceNumber, idtLongInt, 4)     \
  F(LineType, idtByte, 1)              \
  F(SumLineIdFrom, idtLongInt, 4)      \
  F(SumLineIdTo, idtLongInt, 4)        \
  F(FixedFiller, idtMemo, 27, 0, true) \
  F(RecordCreator, idtZString, 21)     \
  F(RecordCreated, idtTimeStamp, 8)    \
  F(RecordModifier, idtZString, 21)    \
  F(RecordModified, idtTimeStamp, 8)   \
  F(MemberType, idtByte, 1)            \
  F(Member, idtZString, 13)            \
  F(Date, idtDateTime, 8)              \
  F(EmployeeNumber, idtZString, 13)    \
  F(Quantity, idtDouble, 8)            \
  F(TypeID, idtLongInt, 4)             \
  F(EventType, idtLongInt, 4)          \
  F(Options, idtLongInt, 4)            \
  F(State, idtLongInt, 4)              \
  F(LabelColor, idtLongInt, 4)         \
  F(BlobSize, idtLongInt, 4)           \
  F(BlobOffset, idtLongInt, 4)         \
  F(StatusID, idtLongInt, 4)           \
  F(ReasonID, idtLongInt, 4)

#define ZV_GEURLS_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(URLType, idtCombo, 1)              \
  F(URL, idtZString, 129)              \
  F(PortName, idtCombo, 1)             \
  F(Port, idtLongInt, 4)               \
  F(Description, idtZString, 81)       \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GECURRENCYLINK_FIELDS(F)    \
  ZV_HEAD_RECORD_HEADER(F)             \
  F(CurrencyLinkType, idtCombo, 1)     \
  F(CurrencyCode, idtZString, 5)       \
  F(PremiumPercent, idtDouble, 8)      \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeCommunicationLayout;  // GECOMMUN, table id 10359, variable length
extern const TzvTableLayout kGeUrlsLayout;           // GEURLS, table id 10356
extern const TzvTableLayout kGeCurrencyLinkLayout;   // GECURLNK, table id 10355

class GECommunicationObject : public TFieldsBaseObject {
public:
  GECommunicationObject();
  ZV_RECORD_SLOTS(ZV_GECOMMUNICATION_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};
ZV_LAYOUT_OBJECT(GeUrlsObject, kGeUrlsLayout, ZV_GEURLS_FIELDS)
ZV_LAYOUT_OBJECT(GeCurrencyLinkObject, kGeCurrencyLinkLayout, ZV_GECURRENCYLINK_FIELDS)

extern const TzvTableClassInfo k_TTableGECommunicationClass;
extern const TzvTableClassInfo k_TTableGeURLsClass;
extern const TzvTableClassInfo k_TTableGeCurrencyLinkClass;

// A communication with a party. Index 1 is (MemberType, Member, SequenceNumber), 2 (MemberType,
// Member, Date), 3 Date.
class _TTableGECommunication : public TzvRecordTable<GECommunicationObject> {
public:
  explicit _TTableGECommunication(TzvDatabase* database = nullptr);
};

// A web-service address. Index 1 is (URLType, URL).
class _TTableGeURLs : public TzvRecordTable<GeUrlsObject> {
public:
  explicit _TTableGeURLs(TzvDatabase* database = nullptr);
};

// A currency link. Index 1 is CurrencyCode, 2 (CurrencyLinkType, CurrencyCode).
class _TTableGeCurrencyLink : public TzvRecordTable<GeCurrencyLinkObject> {
public:
  explicit _TTableGeCurrencyLink(TzvDatabase* database = nullptr);
};

}  // namespace zv

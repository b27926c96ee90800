// The logs of web-service messages: a head per exchange (who called, which service and method)
// and the message texts as numbered lines under it, one piece of at most 2000 characters a line.
// The company pair is written by the SOAP message logger (soap_message_logger.h); the
// installation's pair keeps the messages of services that answer for the whole installation.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

// The field name ResponceID is spelled so in the stored layout.
#define ZV_GESOAPMESSAGEHEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(RequestID, idtZString, 41)         \
  F(ResponceID, idtZString, 41)        \
  F(RemoteAddress, idtZString, 41)     \
  F(RemoteHost, idtZString, 81)        \
  F(WebServiceName, idtZString, 41)    \
  F(UserAgent, idtZString, 81)         \
  F(Method, idtZString, 81)            \
  F(MessageString, idtZString, 256)    \
  F(DoNotUseEndField, idtByte, 1)

// The piece of text (TheMemo) is the variable part of the record.
#define ZV_GESOAPMESSAGELINE_FIELDS(F) \
  ZV_MEMO_LINE_HEADER(F)               \
  F(MessageLineType, idtCombo, 1, 234) \
  F(Filler, idtByte, 10)

#define ZV_WSSOAPMESSAGEHEAD_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(RequestID, idtZString, 41)          \
  F(ResponceID, idtZString, 41)         \
  F(RemoteAddress, idtZString, 41)      \
  F(RemoteHost, idtZString, 81)         \
  F(WebServiceName, idtZString, 41)     \
  F(CompanyId, idtZString, 9)           \
  F(UserAgent, idtZString, 81)          \
  F(Method, idtZString, 81)             \
  F(SSNumber, idtZStringIdNumber, 11)   \
  F(MessageString, idtZString, 256)     \
  F(MimeType, idtZString, 41)           \
  F(TableName, idtZString, 21)

#define ZV_WSSOAPMESSAGELINE_FIELDS(F)  \
  ZV_MEMO_LINE_HEADER(F)                \
  F(MessageLineType, idtCombo, 1, 234)  \
  F(MessageLineSibling, idtLongInt, 4)  \
  F(Filler, idtByte, 10)

extern const TzvTableLayout kGeSOAPMessageHeadLayout;  // GESOAPHE, table id 10319
extern const TzvTableLayout kGeSOAPMessageLineLayout;  // GESOAPLI, table id 10320, variable length
extern const TzvTableLayout kWSSOAPMessageHeadLayout;  // WSMESHEA, table id 16128
extern const TzvTableLayout kWSSOAPMessageLineLayout;  // WSMESLIN, table id 16129, variable length

class GeSOAPMessageHeadObject : public TFieldsBaseObject {
public:
  GeSOAPMessageHeadObject() : TFieldsBaseObject(kGeSOAPMessageHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_GESOAPMESSAGEHEAD_FIELDS)
};

class GeSOAPMessageLineObject : public TFieldsBaseObject {
public:
  GeSOAPMessageLineObject();
  ZV_RECORD_SLOTS(ZV_GESOAPMESSAGELINE_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

class WSSOAPMessageHeadObject : public TFieldsBaseObject {
public:
  WSSOAPMessageHeadObject() : TFieldsBaseObject(kWSSOAPMessageHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_WSSOAPMESSAGEHEAD_FIELDS)
};

class WSSOAPMessageLineObject : public TFieldsBaseObject {
public:
  WSSOAPMessageLineObject();
  ZV_RECORD_SLOTS(ZV_WSSOAPMESSAGELINE_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

extern const TzvTableClassInfo k_TTableSOAPMessageHeadClass;
extern const TzvTableClassInfo k_TTableSOAPMessageLineClass;
extern const TzvTableClassInfo k_TTableWSSOAPMessageHeadClass;
extern const TzvTableClassInfo k_TTableWSSOAPMessageLineClass;

// "GESOAPHE.DAT" in the company's folder: one exchange. Index 1 is RequestID.
class _TTableSOAPMessageHead : public TzvRecordTable<GeSOAPMessageHeadObject> {
public:
  explicit _TTableSOAPMessageHead(TzvDatabase* database = nullptr);
};

// "GESOAPLI.DAT": the numbered pieces of an exchange's messages. Index 0 is (HeadId,
// SequenceNumber), its sequence-number index.
class _TTableSOAPMessageLine : public TzvRecordTable<GeSOAPMessageLineObject> {
public:
  explicit _TTableSOAPMessageLine(TzvDatabase* database = nullptr);
};

// "WSMESHEA.DAT" in the SYSTEM folder. Index 1 is RequestID, index 2 (CompanyId, RecordCreated).
class _TTableWSSOAPMessageHead : public TzvRecordTable<WSSOAPMessageHeadObject> {
public:
  explicit _TTableWSSOAPMessageHead(TzvDatabase* database = nullptr);
};

// "WSMESLIN.DAT" in the SYSTEM folder, as the company's lines.
class _TTableWSSOAPMessageLine : public TzvRecordTable<WSSOAPMessageLineObject> {
public:
  explicit _TTableWSSOAPMessageLine(TzvDatabase* database = nullptr);
};

}  // namespace zv

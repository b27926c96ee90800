// What the system records about its own running, per company: the event log of its modules, a
// registry of digests of texts already processed, the data versions applied and the last
// modification time of tables. The services of event_log_services.h read and write them.
#pragma once

#include <functional>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEEVENTLOG_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(SystemModule, idtCombo, 1, 419)        \
  F(LogMessageType, idtCombo, 1, 418)      \
  F(Text, idtZString, 201)                 \
  F(RunId, idtDouble, 8)                   \
  F(LinkToId, idtZString, 41)              \
  F(Counter1, idtLongInt, 4)               \
  F(Counter2, idtLongInt, 4)               \
  F(Counter3, idtLongInt, 4)               \
  F(Counter4, idtLongInt, 4)               \
  F(Counter5, idtLongInt, 4)               \
  F(Counter6, idtLongInt, 4)               \
  F(Counter7, idtLongInt, 4)               \
  F(Counter8, idtLongInt, 4)               \
  F(Counter9, idtLongInt, 4)               \
  F(Counter10, idtLongInt, 4)              \
  F(TextCount, idtLongInt, 4)              \
  F(LinkId, idtLongInt, 4)                 \
  F(ThreadId, idtLongInt, 4)               \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEMD5HASH_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(MD5Type, idtCombo, 1, 423)      \
  F(MD5String, idtZString, 33)      \
  F(Description, idtZString, 81)    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEVERSIONS_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(VersionNumber, idtZString, 21)  \
  F(VersionDate, idtDateTime, 8)    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GERECORDSCHANGEINFO_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Company, idtZString, 9)               \
  F(TableName, idtZString, 21)            \
  F(LastRecordModified, idtDateTime, 8)   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeEventLogLayout;           // GEEVLOG, table id 10314
extern const TzvTableLayout kGeMD5HashLayout;            // GEMD5HAS, table id 10315
extern const TzvTableLayout kGeVersionsLayout;           // GEVERSIO, table id 10317
extern const TzvTableLayout kGeRecordsChangeInfoLayout;  // GERECCHA, table id 10323

class GeEventLogObject : public TFieldsBaseObject {
public:
  GeEventLogObject() : TFieldsBaseObject(kGeEventLogLayout) {}
  ZV_RECORD_SLOTS(ZV_GEEVENTLOG_FIELDS)
};

class GeMD5HashObject : public TFieldsBaseObject {
public:
  GeMD5HashObject() : TFieldsBaseObject(kGeMD5HashLayout) {}
  ZV_RECORD_SLOTS(ZV_GEMD5HASH_FIELDS)
};

class GeVersionsObject : public TFieldsBaseObject {
public:
  GeVersionsObject() : TFieldsBaseObject(kGeVersionsLayout) {}
  ZV_RECORD_SLOTS(ZV_GEVERSIONS_FIELDS)
};

class GeRecordsChangeInfoObject : public TFieldsBaseObject {
public:
  GeRecordsChangeInfoObject() : TFieldsBaseObject(kGeRecordsChangeInfoLayout) {}
  ZV_RECORD_SLOTS(ZV_GERECORDSCHANGEINFO_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeEventLogClass;
extern const TzvTableClassInfo k_TTableGeMD5HashClass;
extern const TzvTableClassInfo k_TTableGeVersionsClass;
extern const TzvTableClassInfo k_TTableGeRecordsChangeInfoClass;

// The national-register fields an event-log row shows, read from its text (empty for rows of any
// other module): the identity number, the customer's name, the death mark and the old and new
// post codes.
struct TzvNationUpdateFields {
  std::string kt, Name, Dead, ZIPFrom, ZIPTo;
};
// The fields of a national-register row's text; customerName names the customer of an identity
// number ('' when there is none). Reads only the characters the text has.
TzvNationUpdateFields NationUpdateFields(const std::string& text,
                                         const std::function<std::string(const std::string&)>& customerName);

// "GEEVLOG.DAT": the event log. Index 0 is RecordId, so the latest entry is its last row. Shows
// the calculated fields kt, Name, Dead, ZIPFrom and ZIPTo on national-register rows (module 5).
class _TTableGeEventLog : public TzvRecordTable<GeEventLogObject> {
public:
  static constexpr int kByRecordId = 0;

  explicit _TTableGeEventLog(TzvDatabase* database = nullptr);

protected:
  void DoOnLookupfields() override;
};

// "GEMD5HAS.DAT": digests of processed texts. Index 3 is (MD5Type, MD5String).
class _TTableGeMD5Hash : public TzvRecordTable<GeMD5HashObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByMD5TypeMD5String = 3;

  explicit _TTableGeMD5Hash(TzvDatabase* database = nullptr);
};

// "GEVERSIO.DAT": the data versions applied. Index 3 is (VersionNumber, VersionDate).
class _TTableGeVersions : public TzvRecordTable<GeVersionsObject> {
public:
  static constexpr int kByVersionNumberVersionDate = 3;

  explicit _TTableGeVersions(TzvDatabase* database = nullptr);
};

// "GERECCHA.DAT": the last modification time of a table per company, one row per pair. Index 1
// is (TableName, Company).
class _TTableGeRecordsChangeInfo : public TzvRecordTable<GeRecordsChangeInfoObject> {
public:
  static constexpr int kByTableNameCompany = 1;

  explicit _TTableGeRecordsChangeInfo(TzvDatabase* database = nullptr);
};

}  // namespace zv

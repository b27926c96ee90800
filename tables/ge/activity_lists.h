// The small lists of customer relations: activity types and statuses, the five vocabularies of
// communications (types, properties, results, statuses, reasons), and the action log that records
// what was done to a linked record (a letter, an e-mail, a group change ...).
#pragma once

#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDatabase;

#define ZV_GEACTIVITYTYPE_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Number, idtZString, 11)           \
  F(Name, idtZString, 31)             \
  F(SystemStatus, idtBoolean, 1)      \
  F(LoggTransactions, idtBoolean, 1)  \
  F(SystemActionType, idtLongInt, 4)  \
  F(LetterCodeId, idtLongInt, 4)

#define ZV_GEACTIVITYSTATUS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(Number, idtZString, 11)           \
  F(Name, idtZString, 31)             \
  F(Completed, idtBoolean, 1)         \
  F(SystemStatus, idtBoolean, 1)      \
  F(Filler, idtZString, 21)

// Communication types, properties and reasons.
#define ZV_GECOMMUNICATIONLIST_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Number, idtZString, 11)              \
  F(Name, idtZString, 31)                \
  F(SystemStatus, idtBoolean, 1)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GECOMMUNICATIONRESULT_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Number, idtZString, 11)                \
  F(Name, idtZString, 31)                  \
  F(SystemStatus, idtBoolean, 1)           \
  F(Completed, idtBoolean, 1)              \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GECOMMUNICATIONSTATUS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Number, idtZString, 11)                \
  F(Name, idtZString, 31)                  \
  F(Completed, idtBoolean, 1)              \
  F(SystemStatus, idtBoolean, 1)           \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEACTIONLOGG_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(LinkType, idtCombo, 1, 292)          \
  F(LinkId, idtLongInt, 4)               \
  F(LinkLineId, idtLongInt, 4)           \
  F(ActionDate, idtDateTime, 8)          \
  F(ActionType, idtCombo, 1, 293)        \
  F(ActionSubType, idtCombo, 1, 294)     \
  F(User, idtZString, 21)                \
  F(Detail, idtZString, 256)             \
  F(Count, idtLongInt, 4)                \
  F(Reference, idtZString, 41)           \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeActivityTypeLayout;          // GEATYPE, table id 10299
extern const TzvTableLayout kGeActivityStatusLayout;        // GEASTAT, table id 10300
extern const TzvTableLayout kGeCommunicationTypeLayout;     // GECTYPE, table id 10397
extern const TzvTableLayout kGeCommunicationPropLayout;     // GECPROP, table id 10398
extern const TzvTableLayout kGeCommunicationResultLayout;   // GECRESLT, table id 10399
extern const TzvTableLayout kGeCommunicationStatusLayout;   // GECSTAT, table id 10400
extern const TzvTableLayout kGeCommunicationReasonLayout;   // GECREASO, table id 10404
extern const TzvTableLayout kGeActionLoggLayout;            // GEACTLOG, table id 10309

ZV_LAYOUT_OBJECT(GeActivityTypeObject, kGeActivityTypeLayout, ZV_GEACTIVITYTYPE_FIELDS)
ZV_LAYOUT_OBJECT(GeActivityStatusObject, kGeActivityStatusLayout, ZV_GEACTIVITYSTATUS_FIELDS)
ZV_LAYOUT_OBJECT(GeCommunicationTypeObject, kGeCommunicationTypeLayout, ZV_GECOMMUNICATIONLIST_FIELDS)
ZV_LAYOUT_OBJECT(GeCommunicationPropObject, kGeCommunicationPropLayout, ZV_GECOMMUNICATIONLIST_FIELDS)
ZV_LAYOUT_OBJECT(GeCommunicationResultObject, kGeCommunicationResultLayout, ZV_GECOMMUNICATIONRESULT_FIELDS)
ZV_LAYOUT_OBJECT(GeCommunicationStatusObject, kGeCommunicationStatusLayout, ZV_GECOMMUNICATIONSTATUS_FIELDS)
ZV_LAYOUT_OBJECT(GeCommunicationReasonObject, kGeCommunicationReasonLayout, ZV_GECOMMUNICATIONLIST_FIELDS)
ZV_LAYOUT_OBJECT(GeActionLoggObject, kGeActionLoggLayout, ZV_GEACTIONLOGG_FIELDS)

extern const TzvTableClassInfo k_TTableGeActivityTypeClass;
extern const TzvTableClassInfo k_TTableGeActivityStatusClass;
extern const TzvTableClassInfo k_TTableGeCommunicationTypeClass;
extern const TzvTableClassInfo k_TTableGeCommunicationPropClass;
extern const TzvTableClassInfo k_TTableGeCommunicationResultClass;
extern const TzvTableClassInfo k_TTableGeCommunicationStatusClass;
extern const TzvTableClassInfo k_TTableGeCommunicationReasonClass;
extern const TzvTableClassInfo k_TTableGeActionLoggClass;

// One standard row of a list: its number, its name with the name's text number, and whether it
// marks the end of the work.
struct TzvStandardListRow {
  const char* Number;
  const char* Name;
  int32_t TextNumber;
  bool Completed;
};

// A list of numbered rows (index 0 RecordId, index 1 Number). Opened empty it fills itself with
// its standard rows (system rows), so that every company starts with the same choices, under a
// lock of the list (two users opening it empty at once fill it once); opened again it adds nothing. Validate refuses a Number that is empty once its blanks are removed.
class TzvStandardListTable : public TzvTable {
public:
  TzvStandardListTable(TzvDatabase* database, const TzvTableLayout& layout,
                       std::vector<TzvStandardListRow> rows, int32_t numberTextNumber);

  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoAfterOpen() override;

private:
  std::vector<TzvStandardListRow> fRows;
  int32_t fNumberTextNumber;
};

// A standard list with its record object.
template <class TObject>
class TzvStandardList : public TzvRecordTable<TObject, TzvStandardListTable> {
public:
  using TzvRecordTable<TObject, TzvStandardListTable>::TzvRecordTable;
};

// "GEATYPE.DAT": activity types, "0001" "(Engin)" to "0010" "Þjónusta".
class _TTableGeActivityType : public TzvStandardList<GeActivityTypeObject> {
public:
  explicit _TTableGeActivityType(TzvDatabase* database = nullptr);
};
// "GEASTAT.DAT": activity statuses; "0004" "Lokið" is the completed one.
class _TTableGeActivityStatus : public TzvStandardList<GeActivityStatusObject> {
public:
  explicit _TTableGeActivityStatus(TzvDatabase* database = nullptr);
};
class _TTableGeCommunicationType : public TzvStandardList<GeCommunicationTypeObject> {
public:
  explicit _TTableGeCommunicationType(TzvDatabase* database = nullptr);
};
class _TTableGeCommunicationProp : public TzvStandardList<GeCommunicationPropObject> {
public:
  explicit _TTableGeCommunicationProp(TzvDatabase* database = nullptr);
};
// Communication results; "0007" "Lokað fyrir" is the completed one.
class _TTableGeCommunicationResult : public TzvStandardList<GeCommunicationResultObject> {
public:
  explicit _TTableGeCommunicationResult(TzvDatabase* database = nullptr);
};
class _TTableGeCommunicationStatus : public TzvStandardList<GeCommunicationStatusObject> {
public:
  explicit _TTableGeCommunicationStatus(TzvDatabase* database = nullptr);
};
class _TTableGeCommunicationReason : public TzvStandardList<GeCommunicationReasonObject> {
public:
  explicit _TTableGeCommunicationReason(TzvDatabase* database = nullptr);
};

// "GEACTLOG.DAT": the action log. Index 1 is (LinkType, LinkId, ActionDate). Its calculated fields
// LinkDescription, kt, Dead and UserGroup show, for a row of a customer (LinkType 4, LinkId the
// customer's RecordId), the customer's name, identity number, death flag and group; each only
// while active, and cleared for any other row.
class _TTableGeActionLogg : public TzvRecordTable<GeActionLoggObject> {
public:
  static constexpr int kByLinkTypeLinkIdActionDate = 1;

  explicit _TTableGeActionLogg(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
};

// Deletes the action-log rows of a customer or member (LinkType 4, LinkId its RecordId; rows
// about one of its lines, LinkLineId not 0, stay), in one transaction on the database given
// (nested in the caller's when one is open).
void ORDeleteGeActionLoggs(int32_t orMemberRecordId, TzvDatabase* yourDatabase);

}  // namespace zv

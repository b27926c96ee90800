// The facade's ports: what the core needs of the modules ranked above it, which fill the slots at
// their start-up (<module>_ports_for_facade). A slot left unfilled raises "not built yet".
//
// The tables the core keeps its settings, its logon and its company-wide lock in belong to modules
// ranked above it: the company's control numbers, control strings, per-user control values and
// the company's own record to the general module; the installation's control values and the users
// to the system module. The core names none of them. Each is a port: the module's start-up fills
// the slot with a function that hands over, for the database given, its shared object of the
// table (made and opened on first use, raising the engine's errors of opening), the index the
// core seeks by, and the fields it reads and writes, which stay valid while the object stays open.
// A slot left unfilled raises "not built yet".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/database.h"
#include "facade/hook_slot.h"

namespace zv {

class TzvDefaultDatabase;
class TzvField;
class TzvTable;

// The company's control numbers: a row per Key, with a whole and a floating number.
struct TCoreControlNumberRows {
  TzvTable* Table;
  int ByKey;
  TzvField* Key;
  TzvField* Number;
  TzvField* FloatNumber;
};
extern THookSlot<TCoreControlNumberRows(TzvDefaultDatabase&)> gCoreControlNumberRows;

// The company's control strings: a row per Key.
struct TCoreControlStringRows {
  TzvTable* Table;
  int ByKey;
  TzvField* Key;
  TzvField* Text;
};
extern THookSlot<TCoreControlStringRows(TzvDefaultDatabase&)> gCoreControlStringRows;

// The per-user control values of the company: a row per Key and UserId.
struct TCoreUserControlRows {
  TzvTable* Table;
  int ByKeyAndUser;
  TzvField* Key;
  TzvField* UserId;
  TzvField* IntegerValue;
  TzvField* BooleanValue;
  TzvField* DoubleValue;
  TzvField* StringValue;
};
extern THookSlot<TCoreUserControlRows(TzvDefaultDatabase&)> gCoreUserControlRows;

// The installation's control values: a row per Key, UserId, ComputerName and CompanyId (each of
// the last three empty where the setting is not narrowed to one).
struct TCoreSystemControlRows {
  TzvTable* Table;
  int ByKeyUserComputerCompany;
  TzvField* Key;
  TzvField* UserId;
  TzvField* ComputerName;
  TzvField* CompanyId;
  TzvField* Comment;
  TzvField* StringValue;
  TzvField* IntValue;
  TzvField* FloatValue;
  TzvField* BoolValue;
};
extern THookSlot<TCoreSystemControlRows(TzvDefaultDatabase&)> gCoreSystemControlRows;

// The users of the installation, by UserId, with their rights flags.
struct TCoreUserRows {
  TzvTable* Table;
  int ByUserId;
  TzvField* UserId;
  TzvField* HasAdminRights;
  TzvField* HasASPServiceRights;
};
extern THookSlot<TCoreUserRows(TzvDefaultDatabase&)> gCoreUserRows;

// The company's own record, by CompanyId, with its name.
struct TCoreCompanyRows {
  TzvTable* Table;
  int ByCompanyId;
  TzvField* CompanyId;
  TzvField* Name;
};
extern THookSlot<TCoreCompanyRows(TzvDefaultDatabase&)> gCoreCompanyRows;

// ---- The database cache

// The booking parts the cache reads are rows of the events module (resource groups, resources and
// the time slots of booking-period groups) and of the general module (the booking-period groups),
// both ranked above the core; the events module's start-up fills these slots. An unfilled slot
// raises "not built yet".

// The database's shared object of the resource groups (of the resources) standing on the row of
// the upper-cased code and the owner's record id, or null when there is none.
extern THookSlot<TzvTable*(TzvDefaultDatabase& db, const std::string& code, int32_t ownerRecId)> gCacheResourceGroupRow;
extern THookSlot<TzvTable*(TzvDefaultDatabase& db, const std::string& code, int32_t ownerRecId)> gCacheResourceRow;

// One time slot of a booking-period group as stored.
struct TzvBookingPeriodSlotRow {
  int32_t RecordId = 0;
  double ValidDateFrom = 0, ValidDateTo = 0, TimeFrom = 0, TimeTo = 0, PeriodRatio = 0;
  double TimeFromCalcMapping = 0, TimeToCalcMapping = 0;
  bool operator==(const TzvBookingPeriodSlotRow&) const = default;
};
// A booking-period group as stored: its code, its description and its slots in the order of their
// first valid day and first time.
struct TzvBookingPeriodGroupRows {
  std::string Group, Description;
  std::vector<TzvBookingPeriodSlotRow> Slots;
};
// The booking-period group of the upper-cased code read afresh, or nothing when there is none.
extern THookSlot<std::optional<TzvBookingPeriodGroupRows>(TzvDefaultDatabase& db, const std::string& code)>
    gCacheBookingPeriodGroup;

// ---- The services of every database

// The change log: the engine calls OnLogTableChanges on every edit and delete of a table that keeps
// a change log, which hands the table and the action here; the general module fills it.
extern THookSlot<void(TzvDefaultDatabase& db, TzvTable& table, TComboBox_DatabaseAction action)>
    gFacadeWriteChangeLogEntry;

// A table's own default record (store, remove, compare): LogOn puts it in OnDefaultRecord for the
// administrator and takes it out for anyone else. The system module fills it.
extern THookSlot<void(TzvDefaultDatabase& db, TzvTable* table, int32_t action, int32_t& result)>
    gFacadeAdminDefaultRecord;

// The grid layouts: the engine's layout operations, each handing its arguments over unchanged. The
// system module fills them, keeping the layouts as its default records.
extern THookSlot<void(TzvDefaultDatabase& db, int32_t id, const TSaveViewInfo& gridInfo, const std::string& userId,
                      int32_t aType, int32_t sequenceNumber, int32_t defHeadId)>
    gFacadeSaveViewLayout;
extern THookSlot<TSaveViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId, int32_t aType,
                               int32_t sequenceNumber, int32_t defHeadId)>
    gFacadeLoadViewLayout;
extern THookSlot<bool(TzvDefaultDatabase& db, int32_t id, const std::string& userId, int32_t aType,
                      int32_t sequenceNumber, int32_t defHeadId)>
    gFacadeHasViewLayout;
extern THookSlot<void(TzvDefaultDatabase& db, int32_t id, const std::string& userId, int32_t aType,
                      int32_t sequenceNumber, int32_t defHeadId)>
    gFacadeDeleteViewLayout;

}  // namespace zv

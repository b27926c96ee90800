// The tables the core keeps its settings, its logon and its company-wide lock in belong to modules
// ranked above it: the company's control numbers, control strings, per-user control values and
// the company's own record to the general module; the installation's control values and the users
// to the system module. The core names none of them. Each is a port: the module's start-up fills
// the slot with a function that hands over, for the database given, its shared object of the
// table (made and opened on first use, raising the engine's errors of opening), the index the
// core seeks by, and the fields it reads and writes, which stay valid while the object stays open.
// A slot left unfilled raises "not built yet".
#pragma once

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

}  // namespace zv

// Lookups of the sales documents and the sales registers' lists.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether a register payment mode has that id (index 1); raises 'Greiðslutegund "<id>" er ekki
// til.' on a miss when raiseIfNot is set. The mode stays current in the shared table.
bool SORUPaymentModeExists(TzvDefaultDatabase& db, int32_t paymentTypeId, bool raiseIfNot);
// The same by kind and card issuer (index 2); the message names both by their texts.
bool SORUPaymentModeExists(TzvDefaultDatabase& db, int32_t paymentType, int32_t cardIssuerType, bool raiseIfNot);
std::string SORUPaymentModeDescription(TzvDefaultDatabase& db, int32_t paymentTypeId);

// Whether the register or the workstation exists (index 1); the row stays current in the
// database's shared table. Only the workstation's lookup raises, and only when asked.
bool SORegisterExists(TzvDefaultDatabase& db, const std::string& registerId);
bool SOComputersInRegisterExists(TzvDefaultDatabase& db, const std::string& computerName, bool raiseIfNot = false);
// A register's name; empty for no such register.
std::string RegisterName(TzvDefaultDatabase& db, const std::string& registerId);

// Sales heads: open by record id; of a type and number (open or posted, SOHeadRecordId below);
// posted by record id ('Uppfærður söluhaus "<id>" er ekki til.' when asked); a posted line; a
// sales journal head.
bool SOHeadExists(TzvDefaultDatabase& db, int32_t recordId);
bool SOHeadExists(TzvDefaultDatabase& db, int32_t salesType, int32_t invoice, bool posted);
bool SOPostedHeadExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
bool SOPostedLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo);
bool SOJournalHeadExists(TzvDefaultDatabase& db, int32_t recordId);
// The record id of the head of that type and number (0 for none): the posted invoices (type 0)
// or the posted heads of the other types when posted; the type-6 heads of their own file or the
// open heads when not.
int32_t SOHeadRecordId(TzvDefaultDatabase& db, int32_t salesType, int32_t invoice, bool posted);

// Deposit-return machines (index 1 by number, "Talningarvél"), their counting batches (index 1 by
// batch number, "Talning") and the item links of their sorts (index 1 by item, "Vörunúmer"); the
// row stays current in the database's shared table.
bool RcMachineExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool BatchNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ItemCode2SortCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The machine's name and folder ("Vél 1  -  C:\vel1"); empty for no such machine.
std::string RcMachineName(TzvDefaultDatabase& db, const std::string& number);
// One line of a counting batch: paid or transferred, then its containers per material, without
// deposit, not accepted, not readable and in all; empty for no such batch.
std::string BatchNumberInfo(TzvDefaultDatabase& db, const std::string& number);

// Vehicles by number and vehicle inspection codes by code (index 2 of each); never raise. The row
// stays current in the database's shared table. The descriptions are the vehicle's type and the
// code's description, empty for none.
bool SOVehicleExists(TzvDefaultDatabase& db, const std::string& vehicleNumber);
bool SOVehicleInspectionCodeExists(TzvDefaultDatabase& db, const std::string& code);
std::string SOVehicleDescription(TzvDefaultDatabase& db, const std::string& vehicleNumber);
std::string SOVehicleInspectionCodeDescription(TzvDefaultDatabase& db, const std::string& code);

// The salesperson of an employee (index 2).
bool SalesPersonForEmployeeExists(TzvDefaultDatabase& db, const std::string& employeeNumber, bool raiseIfNot);

}  // namespace zv

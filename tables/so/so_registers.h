// The company's cash registers and the workstations that belong to them, and the services that
// tie the running computer to its register: the register's id, drawer printer, name and the
// customer its cash sales are made to.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "lookups/sales_lookups.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_SOREGISTER_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(RegisterId, idtZString, 11)        \
  F(RegisterName, idtZString, 31)      \
  F(DrawerPrinter, idtZString, 51)     \
  F(InvoiceCountForCash, idtLongInt, 4) \
  F(CashPayCustomer, idtZString, 13)   \
  F(SalesDim1, idtZString, 13)         \
  F(POSType, idtLongInt, 4)            \
  F(MerchantID, idtZString, 21)        \
  F(TerminalID, idtZString, 21)        \
  F(PEDHostName, idtZString, 21)       \
  F(PEDPortNumber, idtLongInt, 4)      \
  F(DoNotUseEndField, idtByte, 344)

#define ZV_SOCOMPUTERSINREGISTER_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(ComputerName, idtZString, 21)          \
  F(RegisterId, idtZString, 11)            \
  F(AlwaysPrintInvoice, idtBoolean, 1)     \
  F(DoNotUseEndField, idtByte, 499)

extern const TzvTableLayout kSORegisterLayout;             // SOREGSTR, table id 8969, 644 bytes
extern const TzvTableLayout kSOComputersInRegisterLayout;  // SOCPREG, table id 8971, 634 bytes

ZV_LAYOUT_OBJECT(SORegisterObject, kSORegisterLayout, ZV_SOREGISTER_FIELDS)
ZV_LAYOUT_OBJECT(SOComputersInRegisterObject, kSOComputersInRegisterLayout, ZV_SOCOMPUTERSINREGISTER_FIELDS)

extern const TzvTableClassInfo k_TTableSORegisterClass;
extern const TzvTableClassInfo k_TTableSOComputersInRegisterClass;

// "SOREGSTR.DAT" in the company folder: index 1 RegisterId, 2 RegisterName. A register needs an
// id and a name, an existing cash customer when one is given, and an open department of its
// sales while the first dimension is in use.
class _TTableSORegister : public TzvRecordTable<SORegisterObject> {
public:
  static constexpr int kById = 1;
  explicit _TTableSORegister(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "SOCPREG.DAT" in the company folder: index 1 ComputerName, 2 RegisterId. A workstation needs a
// name no other row has and a register.
class _TTableSOComputersInRegister : public TzvRecordTable<SOComputersInRegisterObject> {
public:
  static constexpr int kByComputerName = 1;
  explicit _TTableSOComputersInRegister(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// The register id of a workstation (an empty name: this computer, as GetTerminalName names it);
// empty while the retail unit (setting 13) is off or the workstation belongs to no register.
std::string ComputerRegisterName(TzvDefaultDatabase& db, const std::string& computerName);
// The drawer printer of the workstation's register, on the same terms.
std::string ComputerDrawerPrinter(TzvDefaultDatabase& db, const std::string& computerName);
// The register's customer for cash sales, when the register and that customer exist.
std::string SORegisterCashPayCustomer(TzvDefaultDatabase& db, const std::string& registerId);
// The cash customer of this computer's register (whatever the retail unit setting); empty when
// the computer belongs to no register.
std::string SOCurrentTerminalCashPayCustomer(TzvDefaultDatabase& db);

}  // namespace zv

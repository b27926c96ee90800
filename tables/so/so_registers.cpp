/*
 * Defines two linked tables, one of cash registers and one of the computers placed at them, and
 * answers questions about the register a computer belongs to. A lookup starts from a computer
 * name, finds its row, takes the register id there and then reads the register's row. The lookups
 * call an Exists function first and then read from the database's shared table, so they depend on
 * that call having left the table on the row it found; another search in between could change the
 * row that is read. Validation relies on the same order.
 */
#include "tables/so/so_registers.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/machine_identity.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_rule_messages.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kSettingRetailZvPosPaymentForm = 25867;  // "SO-RETAILUSEZVPOSPAYMENTFORM"

constexpr TzvFieldDecl kRegisterFields[] = {ZV_SOREGISTER_FIELDS(ZV_FIELD_DECL)};
// A key's place in this array is its index number, so RegisterId is index 1, the value of kById.
// RegisterName carries kdDuplicates and RegisterId does not: two registers may share a name but
// not an id.
constexpr TzvKeyDecl kRegisterKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("RegisterId")}},
    {kdDuplicates | kdModifiable, {AltCollate("RegisterName")}},
};
constexpr TzvFieldDecl kComputerFields[] = {ZV_SOCOMPUTERSINREGISTER_FIELDS(ZV_FIELD_DECL)};
// One register may have several computers, as RegisterId allows duplicates, while a computer name
// can stand in one row and so leads to one register.
constexpr TzvKeyDecl kComputerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ComputerName")}},
    {kdDuplicates | kdModifiable, {AltCollate("RegisterId")}},
};

bool Blank(TzvField* f) { return BOff(f->AsString()).empty(); }

}  // namespace

constinit const TzvTableLayout kSORegisterLayout{
    .PhysicalName = "SOREGSTR", .TableId = IDTABLESOREGISTER, .DisplayName = "Kassar",
    .Fields = kRegisterFields, .RecordLength = 644, .Keys = kRegisterKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSORegisterClass};
constinit const TzvTableLayout kSOComputersInRegisterLayout{
    .PhysicalName = "SOCPREG", .TableId = IDTABLESOCOMPUTERSINREGISTER, .DisplayName = "Tölvur í kassa",
    .Fields = kComputerFields, .RecordLength = 634, .Keys = kComputerKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOComputersInRegisterClass};

ZV_TABLE_CLASS(_TTableSORegister, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSOComputersInRegister, kTzvTableClass);

_TTableSORegister::_TTableSORegister(TzvDatabase* d) : TzvRecordTable(d, kSORegisterLayout) {}

void _TTableSORegister::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  SORegisterObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.CashPayCustomer->StringRJust = true;
  o.CashPayCustomer->Viewid = IDTABLEARCUSTOMERS;
  o.SalesDim1->Viewid = IDTABLEGEDIMENSION1;
  // The setting is read while the fields are created, so a later change to it reaches a table
  // object when its fields are created again.
  if (db.GetGeCtrlNumber(kSettingRetailZvPosPaymentForm) == 0)
    for (TzvField* f : {o.POSType, o.MerchantID, o.TerminalID}) HideField(f);
  if (!Dim1Visible(db)) HideField(o.SalesDim1);
}

void _TTableSORegister::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SORegisterObject& o = Obj();
  TzvRuleMessages m(*this);
  if (Blank(o.RegisterId)) m.Fail(o.RegisterId, zvFormatString("Nauðsynlegt að fylla út auðkenni kassa.", {}, 3032001));
  if (Blank(o.RegisterName)) m.Fail(o.RegisterName, zvFormatString("Nauðsynlegt að fylla út heiti kassa.", {}, 3032002));
  const std::string customer = BOff(o.CashPayCustomer->AsString());
  if (!customer.empty() && !CustomerExists(db, customer, false))
    m.Fail(o.CashPayCustomer, zvFormatString("Skuldunautur \"%s\" ekki til.", {customer}, 3018330));
  if (Dim1Visible(db)) {
    const std::string dim = o.SalesDim1->AsString();
    // The order matters: the Closed flag is read from the shared dimension table, which can be
    // relied on to stand on the entered department only after Dim1Exists has found it.
    if (Blank(o.SalesDim1))
      m.Fail(o.SalesDim1, zvFormatString("Deild verður að slá inn.", {}, 3031567));
    else if (!Dim1Exists(db, dim, false))
      m.Fail(o.SalesDim1, zvFormatString("Innslegin deild er ekki til.", {}, 3031568));
    else if (db.SharedTable(IDTABLEGEDIMENSION1).FieldByNameZv("Closed")->AsBoolean())
      m.Fail(o.SalesDim1, zvFormatString("Innslegin deild er lokuð fyrir bókun.", {}, 3031569));
  }
  m.Raise();
}

_TTableSOComputersInRegister::_TTableSOComputersInRegister(TzvDatabase* d)
    : TzvRecordTable(d, kSOComputersInRegisterLayout) {}

void _TTableSOComputersInRegister::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Hidden, yet Validate refuses a row without it, so code that adds a row has to fill in the
  // register id itself.
  HideField(Obj().RegisterId);
}

void _TTableSOComputersInRegister::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SOComputersInRegisterObject& o = Obj();
  TzvRuleMessages m(*this);
  if (Blank(o.ComputerName))
    m.Fail(o.ComputerName, zvFormatString("slá verður inn heiti útstöðvar (tölva)", {}, 3043130));
  if (Blank(o.RegisterId)) m.Fail(o.RegisterId, zvFormatString("slá verður inn auðkenni kassa", {}, 3043131));
  // The row being validated does not count against itself: a stored workstation stays editable.
  const std::string name = o.ComputerName->AsString();
  // Saving stored row 7 again compares 7 with 7 and passes; a row with another RecordId that takes
  // the same name fails.
  if (!name.empty() && SOComputersInRegisterExists(db, name) &&
      db.SharedTable(IDTABLESOCOMPUTERSINREGISTER).FieldByNameZv("RecordId")->AsInteger() != o.RecordId->AsInteger())
    m.Fail(o.ComputerName, zvFormatString("Þegar til Tölva með sama nafn", {}, 3043132));
  m.Raise();
}

namespace {

// The register id of the workstation (this computer for an empty name), whatever the retail
// unit setting; empty when it belongs to no register.
std::string RegisterOfComputer(TzvDefaultDatabase& db, const std::string& computerName) {
  const std::string name = computerName.empty() ? GetTerminalName() : computerName;
  if (!SOComputersInRegisterExists(db, name)) return {};
  return db.SharedTable(IDTABLESOCOMPUTERSINREGISTER).FieldByNameZv("RegisterId")->AsString();
}

}  // namespace

std::string ComputerRegisterName(TzvDefaultDatabase& db, const std::string& computerName) {
  // A setting of 0 hides the register even from a computer that has one; ComputerDrawerPrinter
  // goes through here and so gives an empty printer too.
  if (db.GetGeCtrlNumber(setting::kSoUseRetailUnit) == 0) return {};
  return RegisterOfComputer(db, computerName);
}

std::string ComputerDrawerPrinter(TzvDefaultDatabase& db, const std::string& computerName) {
  const std::string registerId = ComputerRegisterName(db, computerName);
  // The register id comes from the computer's row and may name a register that does not exist,
  // hence the second check before the read.
  if (registerId.empty() || !SORegisterExists(db, registerId)) return {};
  return db.SharedTable(IDTABLESOREGISTER).FieldByNameZv("DrawerPrinter")->AsString();
}

std::string SORegisterCashPayCustomer(TzvDefaultDatabase& db, const std::string& registerId) {
  if (!SORegisterExists(db, registerId)) return {};
  const std::string customer = BOff(db.SharedTable(IDTABLESOREGISTER).FieldByNameZv("CashPayCustomer")->AsString());
  // Validate checks the customer when the register is saved; checking again here gives an empty
  // result if the customer has gone since.
  return !customer.empty() && CustomerExists(db, customer, false) ? customer : std::string();
}

std::string SOCurrentTerminalCashPayCustomer(TzvDefaultDatabase& db) {
  const std::string registerId = RegisterOfComputer(db, {});
  return registerId.empty() ? std::string() : SORegisterCashPayCustomer(db, registerId);
}

}  // namespace zv

/*
 * Builds the layouts of four company tables from the field lists in the header and adds row checks
 * to two of them. A layout ties fields, keys and class information together, and each constructor
 * hands its own to the common record table. Every override here runs the base step first and then
 * adds lookup views, hidden fields or checks. The checks find other rows through the database's
 * shared tables and pass their failures to one collector, which is asked to raise them as the last
 * step.
 */
#include "tables/gl/gl_aux_tables.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_account.h"

namespace zv {

namespace {

// The header's record objects expand these same lists, so a field added to a list changes both the
// stored layout and the object.
constexpr TzvFieldDecl kGLAuxTablesMappingFields[] = {ZV_GLACCMAP_FIELDS(ZV_FIELD_DECL)};
// Key positions are the index numbers callers use: the second entry is index 1, which
// kByZVAccountNumber names. Duplicates are allowed, so one account can have several mapping rows.
constexpr TzvKeyDecl kGLAuxTablesMappingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ZVAccountNumber")}},
};
constexpr TzvFieldDecl kStatementFields[] = {ZV_GLBSMEB_FIELDS(ZV_FIELD_DECL)};
// Without kdDuplicates the pair must be unique, the same rule Validate reports in words.
constexpr TzvKeyDecl kStatementKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"BankAccount", AltCollate("AccountPeriod")}},
};
constexpr TzvFieldDecl kKeyFields[] = {ZV_GLBAKEY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kKeySetupFields[] = {ZV_GLBATRAK_FIELDS(ZV_FIELD_DECL)};
// Shared by the key table and its set-up table, which both have a TransactionKey field; a change
// here alters the indexes of both.
constexpr TzvKeyDecl kTransactionKeyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("TransactionKey")}},
};

// Collects a table's validation messages, remembering the first field in error for the focus.
class ValidationMessages {
public:
  explicit ValidationMessages(TzvTable& table) : fTable(table) {}
  // A later failure adds its text but leaves fFirst alone: if the account fails and then a
  // dimension, the focus goes to the account. The order of the checks therefore decides where the
  // user lands.
  void Fail(TzvField* field, const std::string& text) {
    if (fFirst == nullptr) fFirst = field;
    fTable.ThrowOrAddValidateMessage(text, field, fMessages);
  }
  // Call this once after the last check; the collector has no destructor that would raise what was
  // gathered.
  void RaiseIfAny() { fTable.ThrowValidateMessageIfNeeded(fMessages, fFirst); }

private:
  TzvTable& fTable;
  std::string fMessages;
  TField* fFirst = nullptr;
};

// Reads the dimension switches anew on each call and only hides, never shows a field again.
void HideUnusedContraDims(TzvDefaultDatabase& db, GLBankTransactionKeySetupObject& o) {
  for (TzvField* f : {o.Dim1, o.Dim2, o.Dim3}) HideField(f);
  if (!Dim1Visible(db)) HideField(o.ContraDim1);
  if (!Dim2Visible(db)) HideField(o.ContraDim2);
  if (!Dim3Visible(db)) HideField(o.ContraDim3);
}

}  // namespace

ZV_TABLE_CLASS(_TTableGLAccountMapping, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankStatementBalance, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankTransactionKey, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankTransactionKeySetup, kTzvTableClass);

// A mapping is the account's own: the account's delete takes it, and a new number carries it along.
constexpr TzvReferenceDecl kGLAccountMappingReferences[] = {
    {"ZVAccountNumber", IDTABLEGLCHARTOFACCOUNTS, _TTableGLAccount::kByNumber, {}, /*Owned=*/true}};

// Constant initialization lets other static objects use the layout during start-up, whatever order
// the source files initialize in.
constinit const TzvTableLayout kGLAccountMappingLayout{
    .PhysicalName = "GLACCMAP", .TableId = IDTABLEGLACCOUNTMAPPING, .DisplayName = "Lyklavörpun",
    .Fields = kGLAuxTablesMappingFields, .Keys = kGLAuxTablesMappingKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLAccountMappingClass, .References = kGLAccountMappingReferences};
constinit const TzvTableLayout kGLBankStatementBalanceLayout{
    .PhysicalName = "GLBSMEB", .TableId = IDTABLEGLBANKSTATEMENTBALANCE,
    .DisplayName = "Mánaðarstaða bankayfirlita", .Fields = kStatementFields, .Keys = kStatementKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGLBankStatementBalanceClass};
constinit const TzvTableLayout kGLBankTransactionKeyLayout{
    .PhysicalName = "GLBAKEY", .TableId = IDTABLEGLBANKTRANSACTIONKEY, .DisplayName = "Textalyklar",
    .Fields = kKeyFields, .Keys = kTransactionKeyKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBankTransactionKeyClass};
constinit const TzvTableLayout kGLBankTransactionKeySetupLayout{
    .PhysicalName = "GLBATRAK", .TableId = IDTABLEGLBANKTRANSACTIONKEYSETUP,
    .DisplayName = "Uppsetning textalykla", .Fields = kKeySetupFields, .Keys = kTransactionKeyKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGLBankTransactionKeySetupClass};

_TTableGLAccountMapping::_TTableGLAccountMapping(TzvDatabase* database)
    : TzvRecordTable(database, kGLAccountMappingLayout) {}

_TTableGLBankStatementBalance::_TTableGLBankStatementBalance(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankStatementBalanceLayout) {}

void _TTableGLBankStatementBalance::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->AccountPeriod->Viewid = IDTABLEGEACCOUNTPERIODS;
}

void _TTableGLBankStatementBalance::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLBankStatementBalanceObject& o = *fObj;
  ValidationMessages m(*this);
  const std::string period = o.AccountPeriod->AsString();
  // A blank period stops here, so it does not also draw the message that the period is unknown.
  if (BOff(period).empty())
    m.Fail(o.AccountPeriod, zvFormatString("Slá verður inn bókhaldstímabil.", {}, 3011248));
  else if (!AccountPeriodExists(db, period, false))
    m.Fail(o.AccountPeriod, zvFormatString("Innslegið bókhaldstímabil ekki til.", {}, 3011249));
  // Taken before the lookup, whose hit is then read from the shared table's current row. Saving
  // row 7 again finds row 7 and passes; row 12 with the same bank account and period finds row 7
  // and fails.
  const int32_t recordId = o.RecordId->AsInteger();
  if (GLBankStatementBalanceExists(db, o.BankAccount->AsString(), period) &&
      db.SharedTable(IDTABLEGLBANKSTATEMENTBALANCE).FieldByNameZv("RecordId")->AsInteger() != recordId)
    m.Fail(o.AccountPeriod,
           zvFormatString("Þegar er til færsla fyrir tiltekið bókhaldstímabil á völdum reikning", {}, 3045750));
  m.RaiseIfAny();
}

_TTableGLBankTransactionKey::_TTableGLBankTransactionKey(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankTransactionKeyLayout) {}

_TTableGLBankTransactionKeySetup::_TTableGLBankTransactionKeySetup(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankTransactionKeySetupLayout) {}

void _TTableGLBankTransactionKeySetup::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLBankTransactionKeySetupObject& o = *fObj;
  o.TransactionKey->Viewid = IDTABLEBANKTRANSACTIONKEY;
  o.ContraAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  // The contra dimension and the plain one share a lookup view, as both hold values of the same
  // dimension.
  o.ContraDim1->Viewid = o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.ContraDim2->Viewid = o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.ContraDim3->Viewid = o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  HideUnusedContraDims(GetDefaultDatabase(*this), o);
}

void _TTableGLBankTransactionKeySetup::InternalOpen() {
  TzvRecordTable::InternalOpen();
  // Repeated at open, so a dimension taken out of use since the fields were created is hidden too.
  HideUnusedContraDims(GetDefaultDatabase(*this), *fObj);
}

void _TTableGLBankTransactionKeySetup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLBankTransactionKeySetupObject& o = *fObj;
  ValidationMessages m(*this);
  const std::string key = o.TransactionKey->AsString();
  if (BOff(key).empty()) {
    m.Fail(o.TransactionKey, zvFormatString("Nauðsynlegt að fylla út textalykil.", {}, 3018233));
  } else {
    // The same own-row test as for the statement balances: only a hit with another RecordId counts
    // as a duplicate.
    const int32_t recordId = o.RecordId->AsInteger();
    if (GLBankTransactionKeySetupExists(db, key) &&
        db.SharedTable(IDTABLEGLBANKTRANSACTIONKEYSETUP).FieldByNameZv("RecordId")->AsInteger() != recordId)
      m.Fail(o.TransactionKey, zvFormatString("Til er færsla fyrir textalykilinn %s", {key}, 3049228));
    // Independent of the duplicate test, so one key can draw both messages.
    if (!BankTransactionKeyExists(db, key, false))
      m.Fail(o.TransactionKey, zvFormatString("Textalykilinn %s er ekki til", {key}, 3049229));
  }
  const std::string account = o.ContraAccount->AsString();
  if (BOff(account).empty())
    m.Fail(o.ContraAccount, zvFormatString("Nauðsynlegt að fylla út bókhaldslykil mótfærslu.", {}, 3041470));
  else if (!GLAccountExists(db, account, false))
    m.Fail(o.ContraAccount, zvFormatString("Bókhaldslykillinn \"%s\" er ekki til.", {account}, 3041458));
  const std::string dim1 = o.ContraDim1->AsString(), dim2 = o.ContraDim2->AsString(),
                    dim3 = o.ContraDim3->AsString();
  // A dimension not in use is not checked at all, so a value left in its hidden field cannot block
  // the save.
  if (Dim1Visible(db)) {
    if (BOff(dim1).empty())
      m.Fail(o.ContraDim1, zvFormatString("Nauðsynlegt að fylla út deild mótfærslu.", {}, 3041471));
    else if (!Dim1Exists(db, dim1, false))
      m.Fail(o.ContraDim1, zvFormatString("Deildin %s er ekki til.", {dim1}, 3037094));
  }
  // Dimensions 2 and 3 may stay empty, unlike dimension 1; only a value that is filled in must
  // exist.
  if (Dim2Visible(db) && !dim2.empty() && !Dim2Exists(db, dim2, false))
    m.Fail(o.ContraDim2, zvFormatString("Verkefnið %s er ekki til.", {dim2}, 3037095));
  if (Dim3Visible(db) && !dim3.empty() && !ORFundExists(db, dim3, false))
    m.Fail(o.ContraDim3, zvFormatString("Viðfangsefnið %s er ekki til.", {dim3}, 3037096));
  m.RaiseIfAny();
}

}  // namespace zv

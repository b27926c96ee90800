/*
 * Keeps the fixed-asset register with its groups and ledger codes, and guards what may be stored
 * in it. Creating the fields ties codes to the tables they are looked up in and hides what the
 * company or country does not use. Validate then checks the same codes, gathers the failures and
 * raises them at the end. An asset's memo lives outside its record: it is loaded when lookups are
 * filled in and saved together with the record in one transaction, so the modified flag of the
 * Memo field decides whether anything is written.
 */
#include "tables/gl/gl_fixed_assets.h"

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
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_fixed_asset_journals.h"
#include "tables/gl/gl_rule_messages.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAssetFields[] = {ZV_FAASSETS_FIELDS(ZV_FIELD_DECL)};
// Number has no kdDuplicates, so two assets cannot share a number, while descriptions may repeat.
constexpr TzvKeyDecl kAssetKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kGroupFields[] = {ZV_FAGROUPS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGroupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("GroupId")}},
};
constexpr TzvFieldDecl kLedgerCodeFields[] = {ZV_FALCODES_FIELDS(ZV_FIELD_DECL)};
// RecordId identifies the row and AssetsLedgerCode must be unique, since assets refer to the
// posting group by that code.
constexpr TzvKeyDecl kLedgerCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("AssetsLedgerCode")}},
};

// Reading and saving must use the same page, or a saved memo would not be found again.
constexpr int32_t kMemoPage = 100;

// Blank after every blank is removed.
bool GLFixedAssetsBlank(TzvField* f) { return BOff(f->AsString()).empty(); }

}  // namespace

ZV_TABLE_CLASS(_TTableFAAssets, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFAGroups, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFALedgerCodes, kTzvTableClass);

constinit const TzvTableLayout kFAAssetsLayout{
    .PhysicalName = "FAASSETS", .TableId = IDTABLEGLFAASSETS, .DisplayName = "Eignir",
    .Fields = kAssetFields, .Keys = kAssetKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableFAAssetsClass};
constinit const TzvTableLayout kFAGroupsLayout{
    .PhysicalName = "FAGROUPS", .TableId = IDTABLEGLFAGROUPS, .DisplayName = "Eignaflokkar",
    .Fields = kGroupFields, .Keys = kGroupKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableFAGroupsClass};
constinit const TzvTableLayout kFALedgerCodesLayout{
    .PhysicalName = "FALCODES", .TableId = IDTABLEGLFALEDGERCODES, .DisplayName = "Eignabókunarflokkar",
    .Fields = kLedgerCodeFields, .Keys = kLedgerCodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableFALedgerCodesClass};

_TTableFAAssets::_TTableFAAssets(TzvDatabase* database) : TzvRecordTable(database, kFAAssetsLayout) {}
_TTableFAGroups::_TTableFAGroups(TzvDatabase* database) : TzvRecordTable(database, kFAGroupsLayout) {}
_TTableFALedgerCodes::_TTableFALedgerCodes(TzvDatabase* database) : TzvRecordTable(database, kFALedgerCodesLayout) {}

void _TTableFAAssets::DoCreateFields() {
  // The base class must create the fields first, because everything below works through the
  // members of the field object.
  TzvRecordTable::DoCreateFields();
  FAAssetsObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Viewid holds the id of the table that the field's code refers to; Validate checks these
  // references again, as a code can also be typed.
  o.Group->Viewid = IDTABLEGLFAGROUPS;
  o.AssetsLedgerCode->Viewid = IDTABLEGLFALEDGERCODES;
  o.Vendor->Viewid = o.MaintenanceVendor->Viewid = IDTABLEAPVENDORS;
  o.Supervisor->Viewid = IDTABLEGEEMPLOYEES;
  o.RSK104DepreciationGroup->Viewid = IDTABLEDEPRECIATIONGROUPS;
  o.RSK104AssetsType->Viewid = IDTABLEDEPRECIATIONASSETGROUPS;
  o.Location->Viewid = IDTABLEGELOCATIONS;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  // Hiding affects the field's display; Validate applies the same three switches, so a hidden
  // dimension is not checked either.
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  // Ten fields are hidden outside Iceland. RSK104DepreciationGroup is not among them and stays
  // available everywhere.
  if (db.SystemCountry() != _scIceland)
    for (TzvField* f : {o.OnFasteignaMat, o.RSK104AssetsType, o.RSK104AssetsNumber, o.DateIn, o.DateOut,
                        o.PriceBought, o.PriceSold, o.TotalDepreciation, o.FullyDepreciated, o.PriceBooked})
      HideField(f);
}

void _TTableFAAssets::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // Memo is not in the asset's field list, so it has no place in the stored record; the methods
  // below load and save its text.
  AddLookupField("Memo", zvFormatString("Nánari upplýsingar", {}, 3044079), ftString, 2001, nullptr, false, 0, 0);
}

void _TTableFAAssets::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* memo = FieldByNameZv("Memo");
  // A modified memo holds text not yet saved, and loading the stored one over it would lose the
  // edit.
  if (memo == nullptr || !memo->Active() || memo->Modified()) return;
  memo->SetAsString(
      GetGeMemo(GetDefaultDatabase(*this), IDTABLEGLFAASSETS, fObj->RecordId->AsInteger(), 0, kMemoPage));
  // Setting the text must not count as an edit, or InternalPost would write back a memo that
  // nobody has changed.
  memo->SetModified(false);
}

void _TTableFAAssets::InternalPost() {
  TzvField* memo = FieldByNameZv("Memo");
  // Flag and text are taken before the record is posted, so that whatever the post does to the
  // field cannot lose them.
  const bool memoChanged = memo != nullptr && memo->Modified();
  const std::string memoText = memoChanged ? memo->AsString() : std::string();
  // Record and memo are saved in one transaction, so a failure in the memo undoes the record too.
  // The record goes first because a new one gets its automatic RecordId by being posted, and the
  // memo is stored under that id.
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalPost();
    if (memoChanged)
      InsertUpdateGeMemo(GetDefaultDatabase(*this), IDTABLEGLFAASSETS, fObj->RecordId->AsInteger(), 0, kMemoPage,
                         memoText, _cbGEMemoPrintWithLine, Database());
  });
}

void _TTableFAAssets::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  FAAssetsObject& o = Obj();
  TzvRuleMessages m(*this);
  if (GLFixedAssetsBlank(o.Number)) m.Fail(o.Number, zvFormatString("Slá verður inn númer eignar.", {}, 3006142));
  // One row per reference to check: the field, the lookup that knows its codes, and the message
  // with its text number. A new reference needs just a new row, provided its lookup has this
  // signature.
  struct TRule {
    TzvField* Field;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
    const char* Message;
    int Number;
  };
  // A lambda without captures converts to the plain function pointer in TRule, which lets the
  // employee lookup stand in the same table as the others.
  auto employee = [](TzvDefaultDatabase& d, const std::string& n, bool r) { return GeEmployeeExists(d, n, r); };
  const TRule rules[] = {
      {o.Group, FAAssetGroupExists, "Innsleginn flokkur er ekki til.", 3006143},
      {o.AssetsLedgerCode, FAAssetsLedgerCodeExists, "Innsleginn bókunarflokkur er ekki til.", 3039887},
      {o.RSK104DepreciationGroup, DepreciationGroupExists, "Innsleginn fyrningarflokkur er ekki til.", 3006145},
      {o.RSK104AssetsType, DepreciationAssetGroupExists, "Innsleginn tegunarflokkur er ekki til.", 3006146},
      {o.Location, GeLocationExists, "Innsleginn staðsetning er ekki til.", 3039888},
      {o.Supervisor, employee, "Innsleginn umsjónarmaður er ekki til.", 3006147},
      {o.Vendor, VendorExists, "Innsleginn lánardrottinn er ekki til.", 3006148},
      {o.MaintenanceVendor, VendorExists, "Innsleginn þjónustuaðili er ekki til.", 3006149},
  };
  // A blank code passes, since these references are optional; one that is filled in must exist.
  for (const TRule& r : rules)
    if (!GLFixedAssetsBlank(r.Field) && !r.Exists(db, r.Field->AsString(), false))
      m.Fail(r.Field, zvFormatString(r.Message, {}, r.Number));
  // A dimension not in use is skipped, so an old code left in a hidden field does not stop the
  // asset from being saved.
  if (Dim1Visible(db) && !GLFixedAssetsBlank(o.Dim1) && !Dim1Exists(db, o.Dim1->AsString(), false))
    m.Fail(o.Dim1, zvFormatString("Innslegin deild er ekki til.", {}, 3039889));
  if (Dim2Visible(db) && !GLFixedAssetsBlank(o.Dim2) && !Dim2Exists(db, o.Dim2->AsString(), false))
    m.Fail(o.Dim2, zvFormatString("Innslegið verkefni er ekki til.", {}, 3039890));
  if (Dim3Visible(db) && !GLFixedAssetsBlank(o.Dim3) && !Dim3Exists(db, o.Dim3->AsString(), false))
    m.Fail(o.Dim3, zvFormatString("Innsleginn sjóður er ekki til.", {}, 3039891));
  // Raising comes last, so the user sees the failures together and not one per attempt.
  m.Raise();
}

bool _TTableFAAssets::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Icelandic practice keeps an asset's history in its transactions only: the asset may go.
  if (db.SystemCountry() == _scIceland) return true;
  // The transactions are searched by the asset number alone, the first part of the index, so a
  // movement on any date blocks the deletion.
  if (TableHasTransactions(db, &k_TTableGLFATransactionsClass, _TTableGLFATransactions::kByAssetNumberJournalDate,
                           {Variant(Obj().Number->AsString())})) {
    errorText = zvFormatString("Eignin á sér hreyfingar og því má ekki fella hana!", {}, 3015240);
    return false;
  }
  return true;
}

void _TTableFAGroups::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvRuleMessages m(*this);
  if (GLFixedAssetsBlank(Obj().GroupId)) m.Fail(Obj().GroupId, zvFormatString("Slá verður inn eignaflokk.", {}, 3043000));
  m.Raise();
}

void _TTableFALedgerCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  FALedgerCodesObject& o = *fObj;
  // The same twelve accounts appear in the table in Validate; a new account field belongs in both,
  // or it would lack either its lookup or its check.
  for (TzvField* f : {o.AcqCostAccount, o.AccumRevaluationAccount, o.InvestmentAccount, o.SalesAccount,
                      o.AccumDepreciationAccount, o.DepreciationExpensesAccount, o.RevaluationEquityAccount,
                      o.DepreciationAccountOnDisposal, o.GainsAccountOnDisposal, o.LossesAccountOnDisposal,
                      o.MaintenanceExpensesAccount, o.AfrAccount})
    f->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.LedgerDim1->Viewid = IDTABLEGEDIMENSION1;
  if (!Dim1Visible(GetDefaultDatabase(*this))) HideField(o.LedgerDim1);
}

void _TTableFALedgerCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  FALedgerCodesObject& o = Obj();
  TzvRuleMessages m(*this);
  if (GLFixedAssetsBlank(o.AssetsLedgerCode)) m.Fail(o.AssetsLedgerCode, zvFormatString("Slá verður inn bókunarflokk.", {}, 3043025));
  // While departments are in use the ledger code must have one, unlike the asset itself, where it
  // may be blank. The else keeps a blank department from also being reported as unknown.
  if (Dim1Visible(db)) {
    const std::string dim = o.LedgerDim1->AsString();
    if (GLFixedAssetsBlank(o.LedgerDim1))
      m.Fail(o.LedgerDim1, zvFormatString("Slá verður inn Deild.", {}, 3043026));
    else if (!Dim1Exists(db, dim, false))
      m.Fail(o.LedgerDim1, zvFormatString("Deild %s er ekki til.", {dim}, 3043027));
  }
  // Here one lookup serves all rows, so a row needs no function, just the field, its message and
  // the text number.
  struct TAccount {
    TzvField* Field;
    const char* Message;
    int Number;
  };
  const TAccount accounts[] = {
      {o.AcqCostAccount, "Stofnkostnaður - bókhaldslykill %s er ekki til.", 3043028},
      {o.InvestmentAccount, "Kaup - bókhaldslykill %s er ekki til.", 3043029},
      {o.SalesAccount, "Sala - bókhaldslykill %s er ekki til.", 3043030},
      {o.GainsAccountOnDisposal, "Söluhagnaður - bókhaldslykill %s er ekki til.", 3043031},
      {o.LossesAccountOnDisposal, "Sölutap - bókhaldslykill %s er ekki til.", 3043032},
      {o.MaintenanceExpensesAccount, "Viðhald - bókhaldslykill %s er ekki til.", 3043033},
      {o.AccumRevaluationAccount, "Endurmat - bókhaldslykill %s er ekki til.", 3043034},
      {o.AccumDepreciationAccount, "Afskriftir - bókhaldslykill %s er ekki til.", 3043035},
      {o.DepreciationExpensesAccount, "Gjaldfærð - bókhaldslykill afskrift %s er ekki til.", 3043036},
      {o.DepreciationAccountOnDisposal, "Afskr. við sölu - bókhaldslykill %s er ekki til.", 3043037},
      {o.RevaluationEquityAccount, "Endurmatsreikningur - bókhaldslykill %s er ekki til.", 3043038},
      {o.AfrAccount, "Afrúningur - bókhaldslykill %s er ekki til.", 3043039},
  };
  for (const TAccount& a : accounts) {
    // The account is kept as typed for the message: an unknown 4999 in InvestmentAccount gives
    // "Kaup - bókhaldslykill 4999 er ekki til." Blank accounts are accepted.
    const std::string account = a.Field->AsString();
    if (!GLFixedAssetsBlank(a.Field) && !AccountExists(db, account, false))
      m.Fail(a.Field, zvFormatString(a.Message, {account}, a.Number));
  }
  m.Raise();
}

}  // namespace zv

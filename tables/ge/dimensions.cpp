/*
 * Defines the department and project tables: their layouts, the fields that are hidden or tied to
 * a lookup list, and the rules a record must pass. DoCreateFields sets the view ids, InternalOpen
 * hides further fields, and Validate passes its complaints through a Messages object, whose Raise
 * closes the check. A department can also refuse deletion through CanDelete, which InternalDelete
 * asks again. Both tables share one list of keys, and the settings come from the table's default
 * database.
 */
#include "tables/ge/dimensions.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_ports.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr int32_t kBuildingBusiness = 16660;  // "GL-CONTRACTUSESETUP"

constexpr TzvFieldDecl kDim1Fields[] = {ZV_GEDIM1_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kDim2Fields[] = {ZV_GEDIM2_FIELDS(ZV_FIELD_DECL)};
// Both layouts use these keys, so each field list needs RecordId, Number and Name. Only Name
// carries kdDuplicates: two records may share a name, not a number.
constexpr TzvKeyDecl kDimKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
};

bool DimensionsBlank(TzvField* f) { return BOff(f->AsString()).empty(); }

// Collects the rules' messages; the field reported is that of the first failing rule.
class Messages {
public:
  explicit Messages(TzvTable& table) : table_(table) {}
  // Only the first call sets the field, while every message is handed on. With a blank Number and
  // an unknown approver, first_ stays on Number.
  void Fail(TzvField* field, const std::string& message) {
    if (first_ == nullptr) first_ = field;
    table_.ThrowOrAddValidateMessage(message, field, text_);
  }
  // Must end each Validate. When no rule has failed, text_ is empty and first_ is null.
  void Raise() { table_.ThrowValidateMessageIfNeeded(text_, first_); }

private:
  TzvTable& table_;
  std::string text_;
  TField* first_ = nullptr;
};

}  // namespace

const TzvTableClassInfo k_TBaseTableGEDim1Class{"_TBaseTableGEDim1", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableGEDim1, k_TBaseTableGEDim1Class);
const TzvTableClassInfo k_TBaseTableGEDim2Class{"_TBaseTableGEDim2", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableGEDim2, k_TBaseTableGEDim2Class);

// constinit has the layout set up before any dynamic initialisation, so a table made during
// program start in another file finds it filled.
constinit const TzvTableLayout kGEDim1Layout{
    .PhysicalName = "GEDIM1", .TableId = IDTABLEGEDIMENSION1, .DisplayName = "Deildir",
    .Fields = kDim1Fields, .Keys = kDimKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEDim1Class};
constinit const TzvTableLayout kGEDim2Layout{
    .PhysicalName = "GEDIM2", .TableId = IDTABLEGEDIMENSION2, .DisplayName = "Verkefni",
    .Fields = kDim2Fields, .Keys = kDimKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEDim2Class};

// ---- departments

_TBaseTableGEDim1::_TBaseTableGEDim1(TzvDatabase* database) : TzvRecordTable(database, kGEDim1Layout) {
  UseDefaultRec = true;
}

void _TTableGEDim1::DoCreateFields() {
  _TBaseTableGEDim1::DoCreateFields();
  GEDim1Object& o = *fObj;
  o.DimApproverer->Viewid = IDTABLEGEEMPLOYEES;
  o.SiUser->Viewid = IDTABLEUSERS;
  o.ISAT95->Viewid = IDTABLEISAT95;
  // The view id and its sub-view are set only when the field will show; otherwise it is hidden
  // without them.
  if (GLSveitVisible(GetDefaultDatabase(*this))) {
    o.GLSveitCOFOGCode->Viewid = IDTABLEGEGROUPS;
    o.GLSveitCOFOGCode->SubViewid = _cbGroupGLSveitCOFOG;
  } else {
    HideField(o.GLSveitCOFOGCode);
  }
  HideField(o.DimType);
}

void _TTableGEDim1::InternalOpen() {
  _TBaseTableGEDim1::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GEDim1Object& o = *fObj;
  // Any value but 1 hides the field, a setting of 0 included.
  if (db.GetGeCtrlNumber(kBuildingBusiness) != 1) HideField(o.IsInBuildBuisness);
  if (!db.SystemCountryIsIceLand()) {
    HideField(o.SkipIncomeVAT);
    HideField(o.VSKNumber);
  }
}

void _TTableGEDim1::Validate(std::vector<std::string>* warningMessage) {
  _TBaseTableGEDim1::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GEDim1Object& o = Obj();
  Messages m(*this);
  if (DimensionsBlank(o.Number)) m.Fail(o.Number, zvFormatString("Slá verður inn númer deildar.", {}, 3011171));
  if (DimensionsBlank(o.Name)) m.Fail(o.Name, zvFormatString("Slá verður inn heiti deildar", {}, 3037434));
  // Approver, user and industry are optional: an empty one skips its lookup, and only a filled-in
  // one that names no record is refused.
  const std::string approver = o.DimApproverer->AsString();
  if (!approver.empty() && !GeEmployeeExists(db, approver, false))
    m.Fail(o.DimApproverer, zvFormatString("Samþykkjandinn %s er ekki til", {approver}, 3044070));
  const std::string user = o.SiUser->AsString();
  if (!user.empty() && !UserExists(db, user, false))
    m.Fail(o.SiUser, zvFormatString("Notandinn %s er ekki til", {user}, 3044071));
  const std::string industry = o.ISAT95->AsString();
  if (!industry.empty() && !Isat95Exists(db, industry, false))
    m.Fail(o.ISAT95, zvFormatString("Atvinnugreinin %s er ekki til", {industry}, 3044072));
  m.Raise();
}

bool _TTableGEDim1::CanDelete(std::string& errorText) {
  if (!_TBaseTableGEDim1::CanDelete(errorText)) return false;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Without ties to accounts a department's balances are only a breakdown: it may go.
  if (!Dimension1AndGLAccountsConnected(db)) return true;
  // The balance lookup comes last, so it runs only when the base has no objection and accounts are
  // tied to departments.
  if (!gGeDepartmentHasBalances(db, Obj().Number->AsString())) return true;
  errorText = zvFormatString("Deild á sér hreyfingar og því má ekki fella hana!", {}, 3011172);
  return false;
}

void _TTableGEDim1::InternalDelete() {
  // Asking here again stops a delete whose caller never asked CanDelete. The exception leaves
  // before the base deletes, so the record stays.
  if (std::string refusal; !CanDelete(refusal)) throw Exception(refusal);
  _TBaseTableGEDim1::InternalDelete();
}

// ---- projects

_TBaseTableGEDim2::_TBaseTableGEDim2(TzvDatabase* database) : TzvRecordTable(database, kGEDim2Layout) {
  UseDefaultRec = true;
}

void _TTableGEDim2::DoCreateFields() {
  _TBaseTableGEDim2::DoCreateFields();
  GeDim2Object& o = *fObj;
  o.GLCompanyAccount->Viewid = o.GLKIAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.CompanyID->Viewid = kViewCompanies;
  o.BankAccount->Viewid = IDTABLEGLBANKACCOUNTS;
}

void _TTableGEDim2::InternalOpen() {
  _TBaseTableGEDim2::InternalOpen();
  GeDim2Object& o = *fObj;
  // These three are hidden whatever the settings; BankAccount is not among them.
  for (TzvField* f : {o.GLCompanyAccount, o.CompanyID, o.GLKIAccount}) HideField(f);
}

void _TTableGEDim2::Validate(std::vector<std::string>* warningMessage) {
  _TBaseTableGEDim2::Validate(warningMessage);
  GeDim2Object& o = Obj();
  Messages m(*this);
  if (DimensionsBlank(o.Number)) m.Fail(o.Number, zvFormatString("Slá verður inn númer verkefnis.", {}, 3015503));
  if (DimensionsBlank(o.Name)) m.Fail(o.Name, zvFormatString("Slá verður inn heiti verkefnis", {}, 3037435));
  const std::string bank = o.BankAccount->AsString();
  if (!bank.empty()) {
    // The account is named by its RecordId as digits: "12A" names none, even when account 12 exists.
    bool found = IsNumberString(bank) &&
                 bank.find_first_not_of("0123456789") == std::string::npos;
    if (found) {
      // Only digits get this far, so std::stoi reads the whole text. The number can still be too
      // large: 3000000000 exceeds a 32-bit int, std::stoi throws std::out_of_range, and the
      // account is reported as not found instead of the error leaving Validate.
      try {
        found = GLBankaccountExits(GetDefaultDatabase(*this), std::stoi(bank), false);
      } catch (const std::out_of_range&) {
        found = false;
      }
    }
    if (!found)
      m.Fail(o.BankAccount, zvFormatString("Bankareikningurinn %s er ekki til", {bank}, 3044076));
  }
  m.Raise();
}

}  // namespace zv

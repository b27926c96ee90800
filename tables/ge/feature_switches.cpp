// The company's optional features. Table classes read them whenever they build their fields, so
// they go through the cached control-number read.
#include "tables/ge/feature_switches.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/general_lookups.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// These numbers are the indexes handed to GetGeCtrlNumber; the quoted names beside them take no
// part in the read, so changing a number makes its switch follow another setting.
constexpr int32_t kDim2 = 3;                           // "GE-DIM2"
constexpr int32_t kDoUseAppeals = 17184;               // "DO-USEAPPEALS"
constexpr int32_t kDoUseEvents = 17185;                // "DO-USEEVENTS"
constexpr int32_t kSqlDataAccess = 24806;              // "INUSESQLDATAACCESS"
constexpr int32_t kUblReceiveInvoice = 25776;          // "USEUBLRECEIVEINVOICE"
constexpr int32_t kUblSendPurchaseOrder = 25777;       // "USEUBLSENDPURCHASEORDER"
constexpr int32_t kUblReceiveSalesOrder = 25778;       // "USEUBLRECEIVESALESORDER"

// Tests against 0 rather than for a positive number, so -1 and 2 both count as on.
bool FeatureSwitchesNotZero(TzvDefaultDatabase& db, int32_t index) { return db.GetGeCtrlNumber(index) != 0; }
// Stricter than the test above: 0, 2 and -1 all answer false. Moving a switch from one helper to
// the other changes its answer for companies that store a number other than 0 or 1.
bool IsOne(TzvDefaultDatabase& db, int32_t index) { return db.GetGeCtrlNumber(index) == 1; }

}  // namespace

// Without a company there is no setting to read: dimension 1 is then off.
bool Dim1Visible(TzvDefaultDatabase& db) {
  // The company test stands first so that && stops there and the control number is not read while
  // the company is empty.
  return !db.Company().empty() && db.GetGeCtrlNumber(setting::kGeDim1) != 0;
}

// Has no company test of its own: the setting is read even when Company() is empty, unlike
// dimension 1.
bool Dim2Visible(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kDim2) != 0; }

// Dimension 3 is the installation's fund code: always present, whatever setting 4 says.
bool Dim3Visible(TzvDefaultDatabase&) { return true; }

// Hands the control number back as stored; no range is applied here.
int32_t CompanyQuantityDecimals(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kInQuantityDecimals);
}

bool CurrencyVisible(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(setting::kGeCurrency) != 0; }

bool InWarehouseVisible(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(setting::kInWarehouses) != 0; }

bool InItemExtraFeeVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kInItemExtraFee) != 0;
}

bool GetPriceVisible(TzvDefaultDatabase& db, int32_t index) {
  // Column 1 and the columns outside 1 to 3 are answered before the setting is read, so they cost
  // no read and cannot raise from one.
  if (index == 1) return true;
  if (index != 2 && index != 3) return false;
  const int32_t selection = db.GetGeCtrlNumber(setting::kInInventoryPriceSelection);
  // The conditional binds looser than ||, so both comparisons with 1 and 2 belong to column 2.
  // Selection 1 shows column 2 but not 3, selection 2 shows both, and 0 or 3 shows neither.
  return index == 2 ? selection == 1 || selection == 2 : selection == 2;
}

// Forwards instead of repeating the rule, so the hook and direct callers get the same answer for a
// column.
bool OnGetPriceVisible(TzvDefaultDatabase& db, int32_t index) { return GetPriceVisible(db, index); }

bool InUseBatch(TzvDefaultDatabase& db) { return FeatureSwitchesNotZero(db, setting::kInUseBatchInCompany); }
bool InItemUnitCodesVisible(TzvDefaultDatabase& db) {
  return FeatureSwitchesNotZero(db, setting::kInItemUnitCodes);
}
bool InItemAcloholFeeVisible(TzvDefaultDatabase& db) {
  return FeatureSwitchesNotZero(db, setting::kInItemAlcoholFee);
}
bool InHotelStayFeeVisible(TzvDefaultDatabase&) { return true; }
bool SORetailUnitVisible(TzvDefaultDatabase& db) {
  return FeatureSwitchesNotZero(db, setting::kSoUseRetailUnit);
}
bool SQLDataAccessVisible(TzvDefaultDatabase& db) { return FeatureSwitchesNotZero(db, kSqlDataAccess); }
bool UseDoAppeal(TzvDefaultDatabase& db) { return IsOne(db, kDoUseAppeals); }
bool UseDoEvent(TzvDefaultDatabase& db) { return IsOne(db, kDoUseEvents); }
bool UBLReceiveInvoiceVisible(TzvDefaultDatabase& db) { return IsOne(db, kUblReceiveInvoice); }
bool UBLSendPurchaseOrderVisible(TzvDefaultDatabase& db) { return IsOne(db, kUblSendPurchaseOrder); }
bool UBLReceiveSalesOrderVisible(TzvDefaultDatabase& db) { return IsOne(db, kUblReceiveSalesOrder); }

bool UBLSendInvoiceVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kUseUblTransfer) == 1;
}

bool GLSveitVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kGlSveitBehaviourActiveInCompany) == 1;
}

// The multi-code setting counts only under the municipal mode: a 1 left in it while the mode is
// off gives false, and the second number is then not even read.
bool GLSveitMultiCustLedgerCodes(TzvDefaultDatabase& db) {
  return GLSveitVisible(db) && db.GetGeCtrlNumber(setting::kGlSveitMultiCustLedgerCodes) == 1;
}

bool SkipTaxInDim(TzvDefaultDatabase& db, const std::string& dim1) {
  // The order matters: SkipVAT is read from the record the shared dimension table stands on, so
  // this relies on Dim1Exists having just found dim1 there. When it answers false, the flag is not
  // read, and a record left from an earlier search cannot decide the result.
  return Dim1Exists(db, dim1, false) &&
         db.SharedTable(IDTABLEGEDIMENSION1).FieldByNameZv("SkipVAT")->AsBoolean();
}

namespace {

// The project module's control numbers.

constexpr int32_t kPjUsePhases = 19;                // "PJ-USEPHASES"
constexpr int32_t kPjUseTasks = 20;                 // "PJ-USETASKS"
constexpr int32_t kPjUseForeignDescription = 35;    // "PJ-USEFOREIGNDESCRIPTION"
constexpr int32_t kPjUseJobRequestInCompany = 148;  // "PJ-USEJOBREQUESTINCOMPANY"

}  // namespace

// On at every number but 0, as are tasks, foreign descriptions and extra job information below; a
// stored 2 turns phases on.
bool PjPhasesVisible(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kPjUsePhases) != 0; }

bool PjTasksVisible(TzvDefaultDatabase& db) { return db.GetGeCtrlNumber(kPjUseTasks) != 0; }

bool PjForeignDescriptionVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kPjUseForeignDescription) != 0;
}

bool PjJobExtraInfoVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kPjUseExtraInfo) != 0;
}

// Service information per month is part of every job.
bool PjServiceInfoVisible(TzvDefaultDatabase&) { return true; }

// Needs exactly 1, as ledger booking below does: a stored 2 leaves job requests off, though it
// would turn phases or tasks on.
bool PjJobRequestInCompanyVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(kPjUseJobRequestInCompany) == 1;
}

bool PjGJournalInCompanyVisible(TzvDefaultDatabase& db) {
  return db.GetGeCtrlNumber(setting::kPjUseGlBooking) == 1;
}

}  // namespace zv

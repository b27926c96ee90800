/*
 * Defines the table of project posting groups and the rules a record has to pass. The municipal
 * accounting switch, GLSveitVisible, divides the work: DoCreateFields uses it to show either the
 * sales account or the in-house trading fields, and Validate uses it to decide whether the sales
 * account is checked. Validate gathers its messages in one string, remembers the first failing
 * field and hands both to the base class at the end.
 */
#include "tables/pj/pj_ledger_codes.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/pj/pj_rate_items.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_PJLCODES_FIELDS(ZV_FIELD_DECL)};
// The code key has no kdDuplicates, so each posting group needs a code of its own.
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("PjJobLedgerCode")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTablePjLedgerCodes, kTzvTableClass);

constinit const TzvTableLayout kPjLedgerCodesLayout{
    .PhysicalName = "PJLCODES", .TableId = IDTABLEPJLEDGERCODES, .DisplayName = "Bókunarflokkar verka",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePjLedgerCodesClass};

_TTablePjLedgerCodes::_TTablePjLedgerCodes(TzvDatabase* database) : TzvRecordTable(database, kPjLedgerCodesLayout) {}

void _TTablePjLedgerCodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PJLedgerCodesObject& o = *fObj;
  o.LedgerAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.CostAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.ItemCode->Viewid = IDTABLEINITEMS;
  // In-house trading belongs to municipal accounting, which books it instead of a sales account.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Without municipal accounting the whole in-house group is hidden and the method ends here, so
  // the cost dimensions get no Viewid. With it, LedgerAccount is hidden instead.
  if (!GLSveitVisible(db)) {
    for (TzvField* f : {o.InhouseInvoiceCosting, o.CostAccount, o.CostDim1, o.CostDim2, o.CostDim3, o.CostReference})
      HideField(f);
    return;
  }
  HideField(o.LedgerAccount);
  o.CostDim1->Viewid = IDTABLEGEDIMENSION1;
  if (Dim2Visible(db))
    o.CostDim2->Viewid = IDTABLEGEDIMENSION2;
  else
    HideField(o.CostDim2);
  if (Dim3Visible(db))
    o.CostDim3->Viewid = IDTABLEGEDIMENSION3;
  else
    HideField(o.CostDim3);
  o.CostReference->Viewid = IDTABLEGEREFERENCE;
}

// Every rule runs; the field reported is the first failing rule's.
void _TTablePjLedgerCodes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PJLedgerCodesObject& o = *fObj;
  std::string messages;
  TField* failed = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (failed == nullptr) failed = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  if (BOff(o.PjJobLedgerCode->AsString()).empty())
    fail(zvFormatString("Slá verður inn auðkenni á bókunarflokk.", {}, 3011348), o.PjJobLedgerCode);
  const bool inHouse = o.InhouseInvoiceCosting->AsBoolean();
  // InhouseInvoiceCosting is hidden in this mode, but its stored value still counts: a blank
  // account fails when the flag is false and passes when it is true. A filled account must exist
  // either way, so an unknown 1200 gives text 3011350 whatever the flag says.
  if (!GLSveitVisible(db)) {
    const std::string account = o.LedgerAccount->AsString();
    if (BOff(account).empty() && !inHouse)
      fail(zvFormatString("Slá verður inn bókhaldslykil fyrir bókunarflokk.", {}, 3011349), o.LedgerAccount);
    else if (!BOff(account).empty() && !GLAccountExists(db, account, false))
      fail(zvFormatString("Bókhaldslykil %s fyrir bókunarflokk finnst ekki í bókhaldslyklaskrá.", {account}, 3011350),
           o.LedgerAccount);
  }
  if (const std::string item = o.ItemCode->AsString(); !BOff(item).empty()) {
    const TPjRateItem r = PjRateItem(db, item);
    // A missing item ends the item checks, while an existing one can give two messages, being both
    // inactive and a stock item.
    if (!r.Exists) {
      fail(zvFormatString("Vörunúmer %s finnst ekki í birgðaskrá.", {item}, 3011351), o.ItemCode);
    } else {
      if (r.Inactive) fail(zvFormatString("Vörunúmer %s er óvirkt.", {item}, 3011352), o.ItemCode);
      if (r.StockItem)
        fail(zvFormatString("Vörunúmer %s er lagervara, en slíkt er ekki leyfilegt.", {item}, 3011353), o.ItemCode);
    }
  }
  const std::string costAccount = o.CostAccount->AsString(), costDim1 = o.CostDim1->AsString();
  // The flag demands both a cost account and a department, whether or not municipal accounting is
  // on. The checks after this block test whatever is filled in, with or without the flag.
  if (inHouse) {
    if (BOff(costAccount).empty())
      fail(zvFormatString("Ef hakað er við innanhússviðkipti þá verður að tilgreina kostnaðarlykil", {}, 3045181),
           o.CostAccount);
    if (BOff(costDim1).empty())
      fail(zvFormatString("Ef hakað er við innanhússviðkipti þá verður að tilgreina kostnaðardeild", {}, 3045182),
           o.CostDim1);
  }
  if (!BOff(costAccount).empty()) {
    if (!GLAccountExists(db, costAccount, false)) {
      fail(zvFormatString("Bókhaldslykillinn %s finnst ekki í bókhaldslyklaskrá.", {costAccount}, 3045253),
           o.CostAccount);
    } else {
      // No seek is made here: AccountType and LedgerClosed come from the shared table's current
      // record, so the lookup just above has to leave it on costAccount. The department check
      // below depends on Dim1Exists in the same way.
      TzvTable& accounts = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
      if (accounts.FieldByNameZv("AccountType")->AsInteger() == _cbTitle)
        fail(zvFormatString("Bókhaldslykillinn %s er samtölulykill", {costAccount}, 3045254), o.CostAccount);
      if (accounts.FieldByNameZv("LedgerClosed")->AsBoolean())
        fail(zvFormatString("Bókhaldslykillinn %s er lokaður", {costAccount}, 3045255), o.CostAccount);
    }
  }
  if (!BOff(costDim1).empty()) {
    if (!Dim1Exists(db, costDim1, false))
      fail(zvFormatString("Deild %s er ekki til.", {costDim1}, 3045256), o.CostDim1);
    else if (db.SharedTable(IDTABLEGEDIMENSION1).FieldByNameZv("Closed")->AsBoolean())
      fail(zvFormatString("Deild %s er lokuð", {costDim1}, 3045257), o.CostDim1);
  }
  // The pair is tested even if one half has already failed, so a closed account can also be
  // reported as not allowed in the department. With either half blank, or the switch off, the pair
  // lookup is skipped.
  if (!BOff(costAccount).empty() && !BOff(costDim1).empty() && Dimension1AndGLAccountsConnected(db) &&
      !GLDimAccountExists(db, costDim1, costAccount, false))
    fail(zvFormatString("Ekki er leyft að bóka á lykil %s í deild %s", {costAccount, costDim1}, 3045258),
         o.CostAccount);
  ThrowValidateMessageIfNeeded(messages, failed);
}

}  // namespace zv

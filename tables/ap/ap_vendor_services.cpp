/*
 * Fills a vendor from the national register, judges a vendor's open ledger entries, and starts the
 * dissolving of a settlement. The functions keep no state of their own but work on the database's
 * shared tables, whose index, range and position they change. A caller that is itself walking one
 * of those tables must set it up again afterwards.
 */
#include "tables/ap/ap_vendor_services.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "tables/ap/ap_settled.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_operations.h"
#include "tables/system/public_list_layouts.h"
#include "tables/system/public_lists.h"
#include "tables/system/public_shared_tables.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {


}  // namespace

// Without a vendorTable it inserts and posts a new vendor in the shared table. With one it only
// fills the current record, which the caller must have ready for editing and must post. A number
// not in the register changes nothing.
void CreateFromNationVendor(TzvDefaultDatabase& db, const std::string& number, _TTableAPVendor* vendorTable) {
  const std::string key = Utf8Cut(_BOff(number), 10);
  _TTableNation& nation = *GetNationTable(db);
  nation.SetIndexNumber(_TTableNation::kByPersIdNumber);
  if (!nation.Findkey({Variant(key)})) return;
  const bool shared = vendorTable == nullptr;
  _TTableAPVendor& vendors =
      shared ? static_cast<_TTableAPVendor&>(db.SharedTable(IDTABLEAPVENDORS)) : *vendorTable;
  if (shared) vendors.Insert();
  TzvTableState undo;
  // If filling or posting throws, the insert begun here is cancelled; a caller's own table is left
  // alone.
  undo.OnExit([&] { if (shared) vendors.Cancel(); });
  APVendorObject& o = vendors.Obj();
  NationObject& n = nation.Obj();
  o.Number->SetAsString(_BOff(number));
  if (const std::string id = n.PersIdNumber->AsString(); !id.empty()) o.SSNumber->SetAsString(id);
  o.Name->SetAsString(n.Name->GetDisplayText());
  // Only a single digit other than 3 is taken over: "2" sets 2, while "3", "12" or an empty value
  // leave Gender as it was.
  if (const std::string gender = _BOff_(n.Gender->AsString());
      gender.size() == 1 && gender[0] >= '0' && gender[0] <= '9' && gender != "3")
    o.Gender->SetAsInteger(gender[0] - '0');
  o.Address1->SetAsString(n.Address->GetDisplayText());
  o.ZipCode->SetAsString(n.Zipcode->GetDisplayText());
  if (const std::string county = n.County->AsString(); !county.empty()) o.CountyCode->SetAsString(county);
  if (shared) vendors.Post();
  undo.KeepChanges();
}

// Answers false only when amounts of both signs are found, so true does not mean a zero balance:
// 100 and 50, nothing settled, give true with balance 150; 100 and -40 give false with 60. No
// entries give true and 0.
bool APVendorIsFullySettled(TzvDefaultDatabase& db, const std::string& vendorNumber, double& balance) {
  balance = 0;
  TzvTable& ledger = db.SharedTable(IDTABLEAPTRANSACTIONS);
  ledger.SetIndexNumber(_TTableAPTrans::kByVendorSettledTypeJournalDate);
  ledger.SetRange({Variant(vendorNumber), Variant(0)}, {Variant(vendorNumber), Variant(1)});
  bool positive = false, negative = false;
  long double sum = 0;
  for (ledger.First(); !ledger.Eof(); ledger.Next()) {
    // Exchange rate differences count neither towards the signs nor the balance.
    if (ledger.FieldByNameZv("APRecordType")->AsInteger() == _cbAPExchangeRateDifference) continue;
    const double amount = ledger.FieldByNameZv("CurAmount")->AsFloat();
    positive = positive || GeZero(amount);
    negative = negative || LeZero(amount);
    // Only the unsettled part is added: an amount of 100 with 30 settled adds 70.
    sum += amount - ledger.FieldByNameZv("SettleCurAmount")->AsFloat();
  }
  balance = static_cast<double>(sum);
  return !(positive && negative);
}

// Does nothing for settledId 0 or while fInSettleDissolve is set. Otherwise the ledger is put on
// its record id index before SettleDissolve gets it.
void APSettleDissolve(TzvDefaultDatabase& db, int32_t recordId, int32_t settledId) {
  if (settledId == 0 || db.fInSettleDissolve) return;
  auto& settle = static_cast<_TTableAPSettled&>(db.SharedTable(&k_TTableAPSettledClass));
  TzvTable& ledger = db.SharedTable(IDTABLEAPTRANSACTIONS);
  ledger.SetIndexNumber(_TTableAPTrans::kByRecordId);
  SettleDissolve(db, settle, ledger, recordId, settledId);
}

}  // namespace zv

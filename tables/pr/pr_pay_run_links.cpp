#include "tables/pr/pr_pay_run_links.h"

#include "engine/table_class.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_prepayment_periods.h"

namespace zv {

namespace {

// Empties the pay-run link of every row of the run on the table's pay-run index. Each row leaves
// the range as it is unlinked: the walk goes on from the range's first row. The rows are read
// without their calculated fields (a trip's would compute its shares on every step).
void Unlink(TzvDefaultDatabase& db, TzvTableClass tableClass, int index, const std::string& year, int32_t number,
            bool hasRefreshMark) {
  TzvTable& t = db.SharedTable(tableClass);
  TzvTableState state(t);
  state.Switch(t.DoNotCalcFields, true);
  state.Index(index).Range({Variant(year), Variant(number)}, {Variant(year), Variant(number)});
  for (t.First(); !t.Eof(); t.First()) {
    t.Edit();
    t.FieldByNameZv("PayRunYear")->SetAsString("");
    t.FieldByNameZv("PayRunNumber")->SetAsInteger(0);
    if (hasRefreshMark) t.FieldByNameZv("PayRunRefreshPending")->SetAsBoolean(false);
    t.Post();
  }
}

void ClearLink(TzvDefaultDatabase& db, TzvTableClass tableClass, int index, const std::string& year,
               int32_t number) {
  if (year.empty() || number == 0) return;
  RunInTransaction(&db, [&] {
    Unlink(db, tableClass, index, year, number, true);
    Unlink(db, &k_TTablePrDeductionClass, kPrDeductionByPayRun, year, number, false);
  });
}

}  // namespace

void PrMarkDeduction(TzvDefaultDatabase& db, int32_t deductionRecordId, const std::string& payRunYear,
                     int32_t payRunNumber) {
  TzvTable& deductions = db.SharedTable(&k_TTablePrDeductionClass);
  deductions.SetIndexNumber(0);
  if (!deductions.Findkey({Variant(deductionRecordId)}))
    throw Exception(
        zvFormatString("Finn ekki frádráttarlínu með auðkennið %s", {std::to_string(deductionRecordId)}, 3029947));
  deductions.Edit();
  deductions.FieldByNameZv("PayRunYear")->SetAsString(payRunYear);
  deductions.FieldByNameZv("PayRunNumber")->SetAsInteger(payRunNumber);
  deductions.Post();
}

void PrClearFishingTripLink(TzvDefaultDatabase& db, const std::string& payRunYear, int32_t payRunNumber) {
  ClearLink(db, &k_TTablePrFishingTripsClass, kPrTripByPayRun, payRunYear, payRunNumber);
}

void PrClearFishingPrepayLink(TzvDefaultDatabase& db, const std::string& payRunYear, int32_t payRunNumber) {
  ClearLink(db, &k_TTablePrFishingTrPpClass, kPrPrepayByPayRun, payRunYear, payRunNumber);
}

}  // namespace zv

/*
 * Keeps the links between a pay run and the rows it paid, which are stored on the rows as
 * PayRunYear and PayRunNumber. Marking writes the pair on a deduction; clearing walks the rows
 * that carry it and sets them back to an empty year and 0, the unlinked state. Deleting a run
 * first frees its rows by type, then removes its payment info and last the run itself, in one
 * transaction. The other functions copy out the newest run and create deductions for a trip's
 * crew. Much of the work goes through the database's shared tables, whose current row and index
 * are common state.
 */
#include "tables/pr/pr_pay_run_links.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_pay_run_value_object.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_pay_slips.h"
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
  // The same pair at both ends limits the walk to one run. The order is year then number here,
  // while the pay-run table is searched below by number then year.
  state.Index(index).Range({Variant(year), Variant(number)}, {Variant(year), Variant(number)});
  // With three trips on run 7 of 2024, First finds one, Post moves it out of the range, and First
  // finds the next until the range is empty. Next would start from a row that has already left.
  // The loop ends because the posted values always differ from the range's.
  for (t.First(); !t.Eof(); t.First()) {
    t.Edit();
    t.FieldByNameZv("PayRunYear")->SetAsString("");
    t.FieldByNameZv("PayRunNumber")->SetAsInteger(0);
    // Trips and prepayment periods carry this mark; deductions are passed with false and the field
    // is not looked up.
    if (hasRefreshMark) t.FieldByNameZv("PayRunRefreshPending")->SetAsBoolean(false);
    t.Post();
  }
}

void ClearLink(TzvDefaultDatabase& db, TzvTableClass tableClass, int index, const std::string& year,
               int32_t number) {
  // An empty year with run 0 is how an unlinked row looks. A range on that pair would hold the
  // free rows, and clearing them would never take them out of it, so the walk would not end.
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
  deductions.SetIndexNumber(_TTablePrDeduction::kByRecordId);
  // Findkey also makes the deduction the current row, which is what Edit and Post then change.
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

bool PrDeletePayRun(TzvDefaultDatabase& db, const std::string& payRunYear, int32_t payRunNumber) {
  PrPayRunExists(db, payRunNumber, payRunYear, true);
  // A table of its own, not the shared one, so the run stays the current row while other tables
  // are walked, until Delete at the end.
  _TTablePrPayRun runs(&db);
  runs.Open();
  runs.SetIndexNumber(kPrPayRunByNumberYear);
  runs.Findkey({Variant(payRunNumber), Variant(payRunYear)});
  // A finished run has been paid: freeing its trips and deductions would have them paid again.
  if (runs.Obj().Finished->AsBoolean())
    throw Exception(zvFormatString("Launakeyrslu %s - %s er lokið og henni verður ekki eytt",
                                   {std::to_string(payRunNumber), payRunYear}, 0));
  const int32_t type = runs.Obj().PayRunType->AsInteger();
  RunInTransaction(&db, [&] {
    // For a prepayment run both clears are made: the first frees trips and deductions, the second
    // the periods, finding no deductions left. A run of another type has no links cleared here.
    if (type == kPrFishingTripPayRun || type == kPrPrepaymentPayRun)
      PrClearFishingTripLink(db, payRunYear, payRunNumber);
    if (type == kPrPrepaymentPayRun) PrClearFishingPrepayLink(db, payRunYear, payRunNumber);
    // Payment info left behind would be found and added to by the next run of this number.
    TableDeleteTransactions(db, &k_TTablePrPaymentInfoHeadClass, kPrPaymentInfoByPayRun,
                            {Variant(payRunNumber), Variant(payRunYear)});
    // The run goes last, after what refers to it; an exception in an earlier step leaves it
    // undeleted.
    runs.Delete();
  });
  return true;
}

std::unique_ptr<PrPayRunValueObject> PrGetLastPayRun(TzvDefaultDatabase& db) {
  _TTablePrPayRun runs(&db);
  runs.Open();
  // Last means the highest record id, not the highest year and number: run 3 of 2023 entered after
  // run 1 of 2024 is the one returned.
  runs.SetIndexNumber(_TTablePrPayRun::kByRecordId);
  runs.Last();
  if (runs.IsEmpty()) return nullptr;
  auto run = std::make_unique<PrPayRunValueObject>();
  runs.AssignFields(*run);
  return run;
}

int32_t PrCreateDeductionForCrew(TzvDefaultDatabase& db, int32_t fishingTripId, const std::string& paymentCode,
                                 uint32_t paymentDate) {
  int32_t count = 0;
  RunInTransaction(&db, [&] {
    TzvTable& crew = db.SharedTable(&k_TTablePrCrewClass);
    TzvTableState state(crew);
    state.Switch(crew.DoNotCalcFields, true);
    // Giving the trip alone, the first part of the index, takes in its crew whatever the employee.
    state.Index(kPrCrewByTripEmployee).Range({Variant(fishingTripId)}, {Variant(fishingTripId)});
    TzvTable& ranks = db.SharedTable(IDTABLEPRFISHERMENRANKS);
    _TTablePrDeduction deductions(&db);
    deductions.Open();
    for (crew.First(); !crew.Eof(); crew.Next()) {
      // Besides checking the rank, this call leaves the shared rank table on the row found, and
      // the amount below is read from there. Nothing may move that table in between.
      PrFishermanRankExists(db, crew.FieldByNameZv("FishermenRank")->AsString(), true);
      deductions.Insert();
      PRDeductionObject& o = deductions.Obj();
      o.Employee->SetAsString(crew.FieldByNameZv("Employee")->AsString());
      o.PaymentCode->SetAsString(paymentCode);
      o.Date->SetAsDate(paymentDate);
      o.Amount->SetAsFloat(ranks.FieldByNameZv("DefaultDeductionAmount")->AsFloat());
      // The pay-run year and number are not set here, so the deduction starts without a link to a
      // run.
      deductions.Post();
      ++count;
    }
  });
  return count;
}

}  // namespace zv

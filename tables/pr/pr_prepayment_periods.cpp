/*
 * Keeps the prepayment periods of the ships. A new row draws its number from a locked counter, a
 * field change fills in the ship's name or moves the end date, and validation puts its failures
 * through one TPrRules object that raises them at the end. Deleting a period also removes its crew
 * and cost rows and steps the counter back, in one transaction. The crew and cost tables are
 * reached through unowned pointers, so the destructor unlinks them first. The closing function
 * searches the database's shared period table for a ship's latest other period.
 */
#include "tables/pr/pr_prepayment_periods.h"

#include <iterator>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/number_series.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tables/pr/pr_rules.h"

namespace zv {

namespace {

// Expanded from the same macro as PRFishingTrPpObject, so a field added to the header's list
// reaches both the layout and the record object.
constexpr TzvFieldDecl kFields[] = {ZV_PRFISHINGTRPP_FIELDS(ZV_FIELD_DECL)};
// A key is chosen by its position here, counted from 0: kPrPrepayByShip is 3 (Ship, DateFrom) and
// kPrPrepayByPayRun is 6. Moving an entry means changing those constants too.
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"FishingPpNumber"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Ship"}},
    {kdDuplicates | kdModifiable, {"Ship", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"FishingMethod", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"PayDay"}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber"}},
};
// Seven keys make the last index 6. The check stops the build when a key is added or removed
// without the constant following, but it does not notice two keys that trade places.
static_assert(std::size(kKeys) == kPrPrepayByPayRun + 1);

// Empties the rows of a file whose key (at the index) begins with the id.
template <class T>
void DeleteRowsOf(TzvDatabase* database, int index, int32_t id) {
  // A table object of its own, so no cursor that a caller holds is moved.
  T t(database);
  t.DoNotCalcFields = true;
  t.Open();
  t.SetIndexNumber(index);
  // Both bounds give only the first key field, so the range takes in the rows of the id whatever
  // their later key fields hold.
  t.SetRange({Variant(id)}, {Variant(id)});
  // Deleting a row brings the next one under the cursor, so the loop has no Next; with one it
  // would skip rows.
  t.First();
  while (!t.Eof()) t.Delete();
}

// Empties the rows of the id through a table linked to the period: it is ranged on them first,
// and shows them go.
void DeleteLinkedRows(TzvTable& t, int index, int32_t id) {
  // The index and the range are still set on the caller's table when this returns.
  t.SetIndexNumber(index);
  t.SetRange({Variant(id)}, {Variant(id)});
  t.First();
  while (!t.Eof()) t.Delete();
}

}  // namespace

// constinit has the layout filled in before any code runs at startup, so other globals may refer
// to it in any order.
constinit const TzvTableLayout kPrFishingTrPpLayout{
    .PhysicalName = "PRFISTPP", .TableId = IDTABLEPRFISHINGTRPP, .DisplayName = "Fyrirframgreiðslutímabil",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrFishingTrPpClass};

ZV_TABLE_CLASS(_TTablePrFishingTrPp, kTzvTableClass);

_TTablePrFishingTrPp::_TTablePrFishingTrPp(TzvDatabase* database) : TzvRecordTable(database, kPrFishingTrPpLayout) {}

_TTablePrFishingTrPp::~_TTablePrFishingTrPp() {
  // The linked tables hold a pointer to this period and may outlive it. They are unlinked in the
  // destructor body, while this object's own members still exist.
  if (fCrew != nullptr) fCrew->LinkMaster(nullptr);
  if (fCosts != nullptr) fCosts->LinkPrepayMaster(nullptr);
}

TFishingTripController& _TTablePrFishingTrPp::GetFishingTripController() {
  // The controller belongs to the table, so the returned reference is good only as long as the
  // table lives.
  if (!fController) fController = std::make_unique<TFishingTripController>(Database());
  return *fController;
}

void _TTablePrFishingTrPp::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Ship->Viewid = IDTABLEPRSHIPS;
  Obj().FishingMethod->Viewid = IDTABLEFISHINGMETHODS;
}

void _TTablePrFishingTrPp::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The names given here are the ones DoOnLookupfields searches for. A name changed in one place
  // only leaves the field unfilled without an error, because a field that is not found is skipped
  // there.
  AddLookupField("FishingMethodDescription", zvFormatString("Veiðiaðferð", {}, 3027358), ftString, 41, nullptr, false,
                 0, 0);
  AddLookupField("FishingDaysCount", zvFormatString("Fjöldi daga", {}, 3027580), ftInteger, 4, nullptr, false, 0, 0);
}

void _TTablePrFishingTrPp::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  PRFishingTrPpObject& o = Obj();
  if (TzvField* f = FieldByNameZv("FishingMethodDescription"); f != nullptr && f->Active())
    f->SetAsString(FishingMethodDescription(GetDefaultDatabase(*this), o.FishingMethod->AsString()));
  if (TzvField* f = FieldByNameZv("FishingDaysCount"); f != nullptr && f->Active()) {
    // Both end days count: when NumberOfDays gives 9 for 1 to 10 March, the field shows 10. A
    // missing date gives 0.
    const uint32_t from = o.DateFrom->AsDate(), to = o.DateTo->AsDate();
    f->SetAsInteger(from != 0 && to != 0 ? NumberOfDays(from, to) + 1 : 0);
  }
}

// Drawn when the insert starts, under the counter's row lock past the settings cache, as trips
// draw theirs: no two stations get one number.
void _TTablePrFishingTrPp::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  Obj().FishingPpNumber->SetAsInteger(
      GetNextGeCtrlNumberLocked(GetDefaultDatabase(*this), kCtrlCurrentFishingPrepayNumber));
}

void _TTablePrFishingTrPp::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PRFishingTrPpObject& o = Obj();
  if (&field == o.Ship) {
    o.ShipName->SetAsString(PrShipName(GetDefaultDatabase(*this), o.Ship->AsString()));
  } else if (&field == o.DateFrom) {
    const uint32_t from = o.DateFrom->AsDate();
    // With a start of 10 May, an end of 3 May or an empty end (0) becomes 11 May, while an end of
    // 10 May stays, since a period may last one day.
    if (o.DateTo->AsDate() < from) o.DateTo->SetAsDate(IncDay(from, 1));
  }
}

bool _TTablePrFishingTrPp::EditAllowed() {
  return Obj().PayRunNumber->AsInteger() == 0 || Obj().PayRunRefreshPending->AsBoolean();
}

void _TTablePrFishingTrPp::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRFishingTrPpObject& o = Obj();
  // Ship, method and dates are three separate chains, and each reports at most its first failure.
  // A row with no ship and no start date thus gives two messages when they are gathered, with the
  // focus on the ship.
  TPrRules rules(*this);
  const std::string ship = o.Ship->AsString();
  if (PrBlank(o.Ship))
    rules.Fail(o.Ship, zvFormatString("Nauðsynlegt að fylla út %s", {o.Ship->DisplayLabel()}, 3029447));
  else if (!PrShipExists(db, ship, false))
    rules.Fail(o.Ship, zvFormatString("Skip %s er ekki til.", {ship}, 3027409));
  const std::string method = o.FishingMethod->AsString();
  if (PrBlank(o.FishingMethod))
    rules.Fail(o.FishingMethod, zvFormatString("Nauðsynlegt að fylla út %s", {o.FishingMethod->DisplayLabel()}, 3029449));
  else if (!FishingMethodExists(db, method, false))
    rules.Fail(o.FishingMethod, zvFormatString("Veiðiaðferð %s er ekki til.", {method}, 3027413));
  // The pay day is looked at only once both dates are present and in order.
  const uint32_t from = o.DateFrom->AsDate(), to = o.DateTo->AsDate();
  if (from == 0)
    rules.Fail(o.DateFrom, zvFormatString("Nauðsynlegt að fylla út dags. hófst.", {}, 3030927));
  else if (to == 0)
    rules.Fail(o.DateTo, zvFormatString("Nauðsynlegt að fylla út dags. lauk.", {}, 3030928));
  else if (to < from)
    rules.Fail(o.DateTo, zvFormatString("Dags. lauk má ekki vera á undan dags. hófst", {}, 3030929));
  else if (o.PayDay->AsDate() == 0)
    rules.Fail(o.PayDay, zvFormatString("Nauðsynlegt að fylla út útborgunardagsetningu.", {}, 3037153));
  rules.Raise();
}

// The period's crew (by period, index 2) and its costs (under its negated id) go with it; the
// period that had the last number given gives it back.
void _TTablePrFishingTrPp::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Id and number are read before the delete, because afterwards the fields no longer stand on
  // this period's row.
  const int32_t periodId = Obj().RecordId->AsInteger();
  const int32_t number = Obj().FishingPpNumber->AsInteger();
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalDelete();
    if (fCrew != nullptr)
      DeleteLinkedRows(*fCrew, kPrCrewPpByPeriod, periodId);
    else
      DeleteRowsOf<_TTablePrCrewPp>(Database(), kPrCrewPpByPeriod, periodId);
    // Costs are found under the negated id: period 57 removes the rows of -57 and leaves those of
    // trip 57 alone.
    if (fCosts != nullptr)
      DeleteLinkedRows(*fCosts, kPrDetailByMaster, PrPrepayCostId(periodId));
    else
      DeleteRowsOf<_TTablePrFishingTripCost>(Database(), kPrDetailByMaster, PrPrepayCostId(periodId));
    StepBackGeCtrlNumberLocked(db, kCtrlCurrentFishingPrepayNumber, number);
  });
}

int32_t PrGetLastFishingPrepayID(TzvDefaultDatabase& db, const std::string& ship, int32_t currentFishingPrepayId) {
  if (BOff(ship).empty()) return -1;
  TzvTable& periods = db.SharedTable(&k_TTablePrFishingTrPpClass);
  // The table is shared across the database, so its index and range are set through a state object
  // that lives only as long as this call.
  TzvTableState state(periods);
  state.Index(kPrPrepayByShip).Range({Variant(ship)}, {Variant(ship)});
  // Within one ship the key runs by DateFrom, so the last row is the period that starts latest.
  periods.Last();
  if (periods.IsEmpty()) return -1;
  TzvField* id = periods.FieldByNameZv("RecordId");
  // With periods 4, 7 and 9 in date order, a current id of 9 gives 7, and any other current id
  // gives 9. One step back is enough, as a record id occurs once.
  if (id->AsInteger() == currentFishingPrepayId) {
    periods.Prior();
    if (periods.Bof()) return -1;
  }
  // The field reads the row under the cursor, so after Prior it gives the earlier period's id.
  return id->AsInteger();
}

}  // namespace zv

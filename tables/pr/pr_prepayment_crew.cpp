/*
 * Keeps the crew lines of a prepayment period: who sailed, in which rank, between which dates and
 * with how many days of each kind. The table can be linked to a period table; while linked it
 * follows that table's current row, and new lines take their period id and dates from it. The day
 * counts and dates are filled by routines shared with the base crew table, and Validate then holds
 * them against each other. A fisherman may stand once in a period, which both Validate and the
 * posting look after.
 */
#include "tables/pr/pr_prepayment_crew.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "tables/pr/pr_rules.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPRPrepaymentCrewFields[] = {ZV_PRCREWPP_FIELDS(ZV_FIELD_DECL)};
// Apart from the record id, the keys allow duplicates, the one on period and employee too. The
// index itself will not refuse a second line for the same fisherman; that rule rests on Validate
// and InternalPost.
constexpr TzvKeyDecl kPRPrepaymentCrewKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee"}},
    {kdDuplicates | kdModifiable, {"FishingPpID", "Employee"}},
    {kdDuplicates | kdModifiable, {AltCollate("FishermenRank")}},
    {kdDuplicates | kdModifiable, {"FishingPpID", "Employee", "DateFrom"}},
    {kdDuplicates | kdModifiable, {"FishingPpID", "CrewStatus"}},
    {kdDuplicates | kdModifiable, {"Employee", "FishingPpID"}},
};

}  // namespace

// constinit has the layout ready before any start-up code runs, so static objects in other source
// files may refer to it whatever their order.
constinit const TzvTableLayout kPrCrewPpLayout{
    .PhysicalName = "PRCREWPP", .TableId = IDTABLEPRCREWPP, .DisplayName = "Áhöfn kauptryggingartímabils",
    .Fields = kPRPrepaymentCrewFields, .Keys = kPRPrepaymentCrewKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTablePrCrewPpClass};

ZV_TABLE_CLASS(_TTablePrCrewPp, kTzvTableClass);

_TTablePrCrewPp::_TTablePrCrewPp(TzvDatabase* database) : TzvPrCrewTable(database, kPrCrewPpLayout) {}

// The period was handed a pointer to this table, and the scroll callback captures it as well. Both
// must be withdrawn before the object goes. The unlinking calls into the period, so a linked
// period must still exist here.
_TTablePrCrewPp::~_TTablePrCrewPp() { LinkMaster(nullptr); }

void _TTablePrCrewPp::DoCreateFields() {
  // The base goes first, because the settings below are made on fields that must already exist.
  TzvPrCrewTable::DoCreateFields();
  PRCrewPpObject& o = Obj();
  o.Employee->StringRJust = true;
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.FishermenRank->Viewid = IDTABLEPRFISHERMENRANKS;
  for (TzvField* f : {o.RegisteredDays, o.VideoDays, o.OtherDays, o.FoodDays, o.RefundFoodDays, o.SeamenDays}) {
    f->Decimals = 0;
    // This assignment replaces the field's options as a whole, so an option set earlier on these
    // six fields does not survive it.
    f->FieldOptions = foSumKindAVG;
  }
}

void _TTablePrCrewPp::DoCreateCalcFields() {
  TzvPrCrewTable::DoCreateCalcFields();
  AddLookupField("EmployeeName", zvFormatString("Nafn", {}, 3027334), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("FishermenRankDescription", zvFormatString("Staða", {}, 3027335), ftString, 41, nullptr, false, 0, 0);
}

void _TTablePrCrewPp::DoOnLookupfields() {
  TzvPrCrewTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The name is worked out from the line's employee number and not typed in. A field that is
  // missing or inactive is skipped, which also spares the lookup.
  if (TzvField* f = FieldByNameZv("EmployeeName"); f != nullptr && f->Active())
    f->SetAsString(EmployeeName(db, Obj().Employee->AsString()));
  if (TzvField* f = FieldByNameZv("FishermenRankDescription"); f != nullptr && f->Active())
    f->SetAsString(PrFishermenRankDescription(db, Obj().FishermenRank->AsString()));
}

void _TTablePrCrewPp::LinkMaster(_TTablePrFishingTrPp* period) {
  // Linking the same period again changes nothing, so the callback is not joined twice.
  if (period == fPeriodMaster) return;
  // The old period is let go completely before a new one is taken, so the table never follows two
  // at once. With a null period the method stops after this step and leaves the table unlinked.
  if (fPeriodMaster != nullptr) {
    fPeriodMaster->LinkCrewLineDetail(nullptr);
    fLink.Leave();
    fPeriodMaster = nullptr;
  }
  if (period == nullptr) return;
  fPeriodMaster = period;
  period->LinkCrewLineDetail(this);
  fLink.Join(period->ScrollFollowers(), [this](TDataSet& dataSet) { AfterMasterScroll(dataSet); });
}

void _TTablePrCrewPp::AfterMasterScroll(TDataSet&) {
  if (fPeriodMaster != nullptr) FollowMasterId(*this, fPeriodMaster->Obj().RecordId->AsInteger());
}

void _TTablePrCrewPp::DoOnNewRecord() {
  TzvPrCrewTable::DoOnNewRecord();
  // This guard lives to the end of the method, so it covers the day counts as well as the period
  // id.
  TzvQuietFieldChanges quiet(*this);
  if (fPeriodMaster != nullptr) Obj().FishingPpID->SetAsInteger(fPeriodMaster->Obj().RecordId->AsInteger());
  FillDayCounts();
}

void _TTablePrCrewPp::FillCrewDates() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRCrewPpObject& o = Obj();
  if (fPeriodMaster != nullptr) {
    PRFishingTrPpObject& period = fPeriodMaster->Obj();
    TakeMasterDate(o.DateFrom, period.DateFrom->AsDate(), fChangeDateFrom);
    TakeMasterDate(o.DateTo, period.DateTo->AsDate(), fChangeDateTo);
    // Only a known employee has a previous trip to look for, so a blank or unknown number skips
    // this step. It comes after the period's dates, since it may move the start just taken.
    if (GeEmployeeExists(db, o.Employee->AsString(), false)) MoveStartToPreviousTrip(db, period.Ship->AsString());
  }
  // Runs last and also without a linked period, so that it has the final word over dates filled in
  // above.
  ClearDatesWhenAbsent();
}

// The period id sets the bounds within which a fisherman may occur once; he is free to be in the
// crew of other periods.
void _TTablePrCrewPp::InternalPost() { PostOnceAFisherman(Obj().FishingPpID->AsInteger()); }

void _TTablePrCrewPp::Validate(std::vector<std::string>* warningMessage) {
  TzvPrCrewTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PRCrewPpObject& o = Obj();
  // The checks carry on after a failure, and Raise at the end closes them, so one pass can cover
  // several fields.
  TPrRules rules(*this);
  auto empty = [&](TzvField* field) {
    rules.Fail(field, zvFormatString("Nauðsynlegt að fylla út ", {}, 3029580) + field->DisplayLabel());
  };
  // Messages show the number as typed, without the blanks of its right justification.
  const std::string employee = _BOff(o.Employee->AsString());
  // Filled by the employee lookup for use in the rank message further down. With a blank employee
  // it stays empty there.
  std::string employeeName;
  if (PrBlank(o.Employee)) {
    empty(o.Employee);
  } else if (!GeEmployeeExists(db, employee, false, &employeeName)) {
    rules.Fail(o.Employee, zvFormatString("Sjómaður %s er ekki til", {employee}, 3029644));
  } else {
    // Status is read from the shared employee table without a search, so this relies on the lookup
    // just above having left it on this employee. Keep other uses of that table out from between
    // the two.
    const int32_t status = db.SharedTable(IDTABLEGEEMPLOYEES).FieldByNameZv("Status")->AsInteger();
    if (status == _cbPrInactive)
      rules.Fail(o.Employee, zvFormatString("Sjómaður %s er óvirkur", {employee}, 3029645));
    else if (status == _cbPrQuit)
      rules.Fail(o.Employee, zvFormatString("Sjómaður %s er hættur", {employee}, 3029646));
    else if (AnotherRowOf(o.FishingPpID->AsInteger(), o.Employee->AsString(), o.RecordId->AsInteger()))
      rules.Fail(o.Employee, zvFormatString("Sjómaðurinn %s er þegar skráður í áhöfn fyrir þessa veiðiferð",
                                            {employee}, 3029940));
  }
  const std::string rank = o.FishermenRank->AsString();
  if (PrBlank(o.FishermenRank)) {
    empty(o.FishermenRank);
  } else if (!PrFishermanRankExists(db, rank, false)) {
    rules.Fail(o.FishermenRank, zvFormatString("Staðan %s er ekki til", {rank}, 3029941));
  } else {
    // The same reliance holds here: the rank lookup must have left the shared table on this rank.
    TzvTable& ranks = db.SharedTable(IDTABLEPRFISHERMENRANKS);
    if (ranks.FieldByNameZv("RankType")->AsInteger() == _cbFRNone)
      rules.Fail(o.FishermenRank,
                 zvFormatString("Staðan %s - %s á sjómanni %s - %s er ekki með neina tegund skráða.",
                                {rank, ranks.FieldByNameZv("Description")->AsString(), employee, employeeName},
                                3029942));
  }
  // Absence lifts only the demand for dates; the order of the dates and the day counts are still
  // checked.
  const bool absent = o.CrewStatus->AsInteger() == kCrewAbsent;
  const uint32_t from = o.DateFrom->AsDate(), to = o.DateTo->AsDate();
  if (from == 0 && !absent) empty(o.DateFrom);
  if (to == 0 && !absent) empty(o.DateTo);
  // An empty date is 0. Two empty dates pass, as 0 is not below 0, but a start without an end
  // fails here even for an absent member. Equal dates pass.
  if (to < from)
    rules.Fail(o.DateFrom, zvFormatString("Dagsetning frá verður að vera á undan dagsetningu til", {}, 3029581));
  // A warning only: a crew member may join after the period began.
  if (warningMessage != nullptr && fPeriodMaster != nullptr && fPeriodMaster->Obj().DateFrom->AsDate() < from)
    warningMessage->push_back(
        zvFormatString("Dagsetning frá hjá áhafnarmeðlim %s er síðar en byrjun veiðiferðar", {employee}, 3034402));
  const int span = DaySpan();
  // Registered and other days must fill the span exactly: with a span of 10, 7 and 3 pass while 7
  // and 2 fail.
  if (o.RegisteredDays->AsInteger() + o.OtherDays->AsInteger() != span)
    rules.Fail(o.DateTo, zvFormatString("Fjöldi skráningardaga er ekki réttur miðað við dagsetningar", {}, 3029849));
  const struct {
    TzvField* Field;
    const char* Text;
    int32_t Number;
  } dayRules[] = {
      {o.VideoDays, "Fjöldi áskriftardaga er ekki réttur miðað við dagsetningar", 3029850},
      {o.FoodDays, "Fjöldi fæðisdaga er ekki réttur miðað við dagsetningar", 3029851},
      {o.RefundFoodDays, "Fjöldi endurgr. fæðisdaga er ekki réttur miðað við dagsetningar", 3029852},
      {o.SeamenDays, "Fjöldi sjómannadaga er ekki réttur miðað við dagsetningar", 3029853},
  };
  // The remaining counts have only a ceiling, so with a span of 10 both 8 and 10 pass. The first
  // one above it ends the loop: with 11 video days and 12 food days, only the video days are
  // reported.
  for (const auto& r : dayRules) {
    if (r.Field->AsInteger() <= span) continue;
    rules.Fail(r.Field, zvFormatString(r.Text, {}, r.Number));
    break;
  }
  rules.Raise();
}

}  // namespace zv

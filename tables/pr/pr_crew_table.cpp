/*
 * Completes a crew row's dates, derives its day counts and writes the row at most once per
 * fisherman and owner. DoFieldChange is the entry for typing: it notes which date is being typed,
 * has the derived table's FillCrewDates complete the dates, then sets the counts from DaySpan. The
 * pieces near the end serve FillCrewDates and read those two notes, so they depend on
 * DoFieldChange having set them. PostOnceAFisherman is the entry for writing; it searches for
 * another row through AnotherRowOf before it fills a new row's counts and posts.
 */
#include "tables/pr/pr_crew_table.h"

#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/payroll_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_prepayment_crew.h"

namespace zv {

template <class TObject>
void TzvPrCrewTable<TObject>::SetCrewDates() {
  // Lives to the end of the scope, so it covers the fields that FillCrewDates sets.
  TzvQuietFieldChanges quiet(*this);
  FillCrewDates();
}

template <class TObject>
void TzvPrCrewTable<TObject>::SetDayCountForCrewMember() {
  TzvQuietFieldChanges quiet(*this);
  FillDayCounts();
}

template <class TObject>
bool TzvPrCrewTable<TObject>::AnotherRowOf(int32_t owner, const std::string& employee, int32_t self) {
  TzvTable rows(this->Database());
  // The layout is taken from this table, so the same search serves the trip's crew and the
  // period's crew.
  rows.UseLayout(*this->Layout());
  rows.Open();
  rows.SetIndexNumber(kByOwnerEmployeeDateFrom);
  // Two parts of a three-part key: the range takes his rows with the owner whatever their start
  // date.
  rows.SetRange({Variant(owner), Variant(employee)}, {Variant(owner), Variant(employee)});
  // An edit of record 7 passes over row 7 itself: a range of 7 alone gives false, one of 7 and 9
  // gives true. A new row passes 0, so whatever row is found counts.
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByNameZv("RecordId")->AsInteger() != self) return true;
  return false;
}

template <class TObject>
void TzvPrCrewTable<TObject>::PostOnceAFisherman(int32_t owner) {
  TObject& o = this->Obj();
  const std::string employee = o.Employee->AsString();
  const bool inserting = this->State() == dsInsert;
  // A row being inserted has no stored record to pass over, hence 0.
  const int32_t self = inserting ? 0 : o.RecordId->AsInteger();
  RunInTransaction(this->Database(), [&] {
    // Looked for under the lock, by an edit as by an insert: two users putting him on at once
    // would otherwise both find him missing and his days be paid twice.
    const TKeyValueHold fisherman(*this, std::to_string(owner) + "/" + _BOff(employee));
    if (AnotherRowOf(owner, employee, self))
      throw Exception(zvFormatString("Sjómaðurinn %s - %s er þegar skráður í áhöfn fyrir þessa veiðiferð",
                                     {_BOff(employee), EmployeeName(GetDefaultDatabase(*this), employee)}, 3029586));
    // Comes after the refusal, so a refused new row keeps its fields as they were. An edited row
    // keeps the counts it has.
    if (inserting) SetDayCountForCrewMember();
    TzvRecordTable<TObject>::InternalPost();
  });
}

template <class TObject>
int TzvPrCrewTable<TObject>::DaySpan() {
  TObject& o = this->Obj();
  const uint32_t from = o.DateFrom->AsDate(), to = o.DateTo->AsDate();
  // The 1 counts the first day too: the 3rd to the 12th is 10 days, and the 3rd to the 3rd is 1.
  return from != 0 && to != 0 ? NumberOfDays(from, to) + 1 : 0;
}

template <class TObject>
void TzvPrCrewTable<TObject>::FillDayCounts() {
  FillCrewDates();
  TObject& o = this->Obj();
  const uint32_t from = o.DateFrom->AsDate(), to = o.DateTo->AsDate();
  // Leaves the counts as they stand, where SetStatusDays would write 0 for a missing date.
  if (from == 0 || to == 0 || to < from) return;
  const int span = DaySpan();
  for (TzvField* f : {o.VideoDays, o.FoodDays, o.RefundFoodDays, o.SeamenDays}) f->SetAsInteger(span);
  const int32_t status = o.CrewStatus->AsInteger();
  if (status == kCrewSick) {
    o.OtherDays->SetAsInteger(span);
    o.RegisteredDays->SetAsInteger(0);
  } else if (status == kCrewAboard) {
    o.RegisteredDays->SetAsInteger(span);
    o.OtherDays->SetAsInteger(0);
  }
}

template <class TObject>
void TzvPrCrewTable<TObject>::SetStatusDays() {
  TObject& o = this->Obj();
  // A missing date gives no span: the day counts become 0, never a count from day number 0.
  const int span = DaySpan();
  const std::initializer_list<TzvField*> allowances = {o.VideoDays, o.FoodDays, o.RefundFoodDays, o.SeamenDays};
  switch (o.CrewStatus->AsInteger()) {
    case kCrewAboard:
    case kCrewAshore:
    case kCrewSubstitute:
      o.RegisteredDays->SetAsInteger(span);
      o.OtherDays->SetAsInteger(0);
      // Only an allowance of 0 is filled, so a number already entered survives the change of
      // status: with a span of 12, FoodDays 5 stays 5 and VideoDays 0 becomes 12.
      for (TzvField* f : allowances)
        if (f->AsInteger() == 0) f->SetAsInteger(span);
      break;
    case kCrewSick:
      o.OtherDays->SetAsInteger(span);
      o.RegisteredDays->SetAsInteger(0);
      for (TzvField* f : allowances) f->SetAsInteger(0);
      break;
    case kCrewAbsent:
      o.RegisteredDays->SetAsInteger(0);
      o.OtherDays->SetAsInteger(0);
      for (TzvField* f : allowances) f->SetAsInteger(0);
      break;
    // An unknown status leaves every count untouched.
    default:
      break;
  }
}

template <class TObject>
void TzvPrCrewTable<TObject>::DoFieldChange(TzvField& field) {
  TzvRecordTable<TObject>::DoFieldChange(field);
  TObject& o = this->Obj();
  // Both flags are set anew on each field change, so a change of some other field clears them and
  // lets the fills touch both dates again.
  fChangeDateFrom = &field == o.DateFrom;
  fChangeDateTo = &field == o.DateTo;
  if (&field == o.CrewStatus) {
    // The dates come first, because SetStatusDays measures the span between them.
    FillCrewDates();
    SetStatusDays();
  } else if (&field == o.DateFrom || &field == o.DateTo || &field == o.Employee) {
    FillDayCounts();
  }
}

template <class TObject>
void TzvPrCrewTable<TObject>::TakeMasterDate(TzvField* date, uint32_t value, bool typing) {
  // A master without a date passes 0, which leaves the empty date empty.
  if (!typing && date->AsDate() == 0) date->SetAsDate(value);
}

template <class TObject>
void TzvPrCrewTable<TObject>::MoveStartToPreviousTrip(TzvDefaultDatabase& db, const std::string& ship) {
  TObject& o = this->Obj();
  if (o.CrewStatus->AsInteger() == kCrewSick || db.GetGeCtrlNumber(kSettingCrewDateFromLastFishingTrip) != 1) return;
  const uint32_t from = o.DateFrom->AsDate();
  const uint32_t proposed = PrGetEmployeePreviousFishingTripDate(db, o.Employee->AsString(), ship, from);
  // An empty start takes the proposal as it is, even 0. A start already set only moves back: from
  // the 10th a proposal of the 6th moves it to the 6th, while one of the 14th or none leaves it.
  if (!fChangeDateFrom && (from == 0 || (proposed != 0 && proposed < from))) o.DateFrom->SetAsDate(proposed);
}

template <class TObject>
void TzvPrCrewTable<TObject>::ClearDatesWhenAbsent() {
  TObject& o = this->Obj();
  if (o.CrewStatus->AsInteger() != kCrewAbsent) return;
  if (!fChangeDateFrom) o.DateFrom->SetAsDate(0);
  if (!fChangeDateTo) o.DateTo->SetAsDate(0);
}

// The method bodies stand in this source file, so a further record object needs its own line here
// to link.
template class TzvPrCrewTable<PRCrewObject>;
template class TzvPrCrewTable<PRCrewPpObject>;

}  // namespace zv

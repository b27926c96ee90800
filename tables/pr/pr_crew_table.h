// What the crew of a fishing trip and the crew of a prepayment period share: a row's dates, taken
// from its master and the fisherman's history, and the day counts its dates and status give.
#pragma once

#include <cstdint>
#include <string>

#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

// Company setting 24917: a new crew row starts the day after the fisherman's harbour leave of his
// last trip on the same ship.
constexpr int32_t kSettingCrewDateFromLastFishingTrip = 24917;

// A crew table over the record object TObject, which holds Employee, DateFrom, DateTo, CrewStatus
// and the six day counts. The table fills its dates its own way (FillCrewDates) from the pieces
// below; the day counts follow the dates and the status the same way in both. Instantiated for the
// trip's and the period's crew only (pr_crew_table.cpp).
template <class TObject>
class TzvPrCrewTable : public TzvRecordTable<TObject> {
public:
  using TzvRecordTable<TObject>::TzvRecordTable;
  // Fills missing dates from the master and the fisherman's history; an absent member's dates are
  // cleared. The table's field-change rules stay quiet meanwhile.
  void SetCrewDates();
  // The dates, then the day counts from the day span while both dates are set and in order.
  void SetDayCountForCrewMember();
  // Whether the trip or period `owner` lists `employee` on a row other than the record `self`
  // (0: none): read on a table of its own, as the row being written may stand on the database's
  // shared table.
  bool AnotherRowOf(int32_t owner, const std::string& employee, int32_t self);

  // The key of a crew row's trip or period, employee and start: the crew of a trip or a period by
  // fisherman.
  static constexpr int kByOwnerEmployeeDateFrom = 4;

protected:
  // The table's own filling of the dates, from its master (a trip or a period) and the
  // fisherman's history.
  virtual void FillCrewDates() = 0;
  // The dates, then the day counts when both dates are set and in order; the allowances (video,
  // food, refund-food and seamen's days) take the whole span, and the span counts as other days
  // when sick or as registered days when aboard.
  void FillDayCounts();
  // Days from DateFrom to DateTo, both counted; 0 while either date is missing.
  int DaySpan();
  // A new status fills the dates and sets the day counts it gives; a changed date or employee
  // fills the day counts.
  void DoFieldChange(TzvField& field) override;

  // Writes the row, new or edited, of the fisherman on the trip or period `owner` in a transaction,
  // under a lock of the fisherman there (TKeyValueHold, held to the transaction's end): another row
  // of him there refuses it in words. Of two users putting him on at once, by a new row or by
  // another row changed to him, the second is refused once the first is committed. A new row gets
  // its day counts.
  void PostOnceAFisherman(int32_t owner);
  // Pieces of FillCrewDates. A master's date fills a date that is empty and not being typed.
  void TakeMasterDate(TzvField* date, uint32_t value, bool typing);
  // The fisherman's previous trip on the ship may move his start earlier (company setting
  // 24917), never while he is sick nor while the start is being typed.
  void MoveStartToPreviousTrip(TzvDefaultDatabase& db, const std::string& ship);
  // An absent member has no dates, but those being typed.
  void ClearDatesWhenAbsent();

  // Which date the field change in progress is of: the fills leave it as typed.
  bool fChangeDateFrom = false;
  bool fChangeDateTo = false;

private:
  // The day counts the status gives for the span: aboard, ashore and substitutes their registered
  // days (and the allowances where empty), the sick their other days and nothing else, the absent
  // nothing.
  void SetStatusDays();
};

}  // namespace zv

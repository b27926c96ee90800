// A booking's schedule: one row per time slot (a seminar's teaching day). The two moments are
// edited as four columns (DateFrom, TimeFrom, DateTo, TimeTo) written back on post; the row shows
// its weekday, its booking and course, the course's colour and the resources the booking holds.
#pragma once

#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "tables/em/em_booking.h"

namespace zv {

extern const TzvTableLayout kEMBookingScheduleLayout;  // EMBSCH, IDTABLEEMBOOKINGSCHEDULE
extern const TzvTableClassInfo k_TTableEMBookingScheduleClass;

constexpr int kEMScheduleByBooking = 1;  // EventBookingRecordId, LineId
constexpr int kEMScheduleByTime = 3;     // BookingTimeFrom
// The label colour of a booking whose course gives none.
constexpr int32_t kEMScheduleDefaultColor = 0x808080;

// Schedule rows of bookings: index 1 (EventBookingRecordId, LineId), 2 (EventBookingRecordId, RecordId).
// A row keeps a free text of its own in its memo (TheMemo).
class _TTableEMBookingSchedule : public TzvTable {
public:
  static constexpr int kByBookingAndLine = 1;  // EventBookingRecordId, LineId

  explicit _TTableEMBookingSchedule(TzvDatabase* database = nullptr);
  ~_TTableEMBookingSchedule() override;

  // The kind of booking served.
  int32_t BookingType = 0;
  // Follows a booking table's row (or, with null, no longer): ranged on its RecordId at once and
  // at every scroll.
  void LinkMaster(_TTableEMBooking* master);
  _TTableEMBooking* MasterTable() const { return fLink.Master(); }

  void Validate(std::vector<std::string>* warningMessage) override;
  // The booking's resources by group: each group's description and colon, its resources one a
  // line, and an empty line.
  std::string CourseInfo(int32_t bookingRecId);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;

private:
  void MasterAfterScroll();
  TEMBookingLink fLink;
};

}  // namespace zv

// What the resource booking service's files share about a row of the resource booking table:
// fields by name, the row as the availability model sees it, and the writes of a reservation's
// block rows, which name no booking.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "booking/resource_booking_model.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "tables/em/em_resources.h"

namespace zv::rbrow {

inline int32_t I(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsInteger(); }
inline double D(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsFloat(); }
inline std::string S(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsString(); }
inline bool B(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsBoolean(); }
inline void SetI(TzvTable& t, const char* name, int32_t v) { t.FieldByNameZv(name)->SetAsInteger(v); }
inline void SetD(TzvTable& t, const char* name, double v) { t.FieldByNameZv(name)->SetAsFloat(v); }
inline void SetS(TzvTable& t, const char* name, const std::string& v) { t.FieldByNameZv(name)->SetAsString(v); }
inline std::string N(int64_t v) { return std::to_string(v); }

// The current row's stored fields but its record id, to add a copy of it.
inline std::vector<std::pair<std::string, Variant>> RowValues(TzvTable& t) {
  std::vector<std::pair<std::string, Variant>> values;
  for (int i = 0; i < t.zvFieldCount(); ++i) {
    TzvField* f = t.zvFieldList().Fields(i);
    if (f->FieldKind() != fkData || f->FieldName() == "RecordId") continue;
    values.emplace_back(f->FieldName(), f->AsVariant());
  }
  return values;
}
// Starts a new row holding the values; the caller posts it.
inline void InsertCopy(TzvTable& t, const std::vector<std::pair<std::string, Variant>>& values) {
  t.Insert();
  for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
}

// Kinds of rows (ResourceBookingType).
constexpr int32_t kRowOrdinary = 0, kRowBlock = 1, kRowOutsideBlock = 2;

// The current row as the availability model sees it.
inline TResourceGroupBooking FromRow(TzvTable& t) {
  TResourceGroupBooking b;
  b.RecordId = I(t, "RecordId");
  b.BookingNumber = S(t, "BookingNumber");
  b.ResourceTypeId = S(t, "GroupId");
  b.StartTime = D(t, "DateFrom");
  b.EndTime = D(t, "DateTo");
  b.RoundedStartTime = std::trunc(b.StartTime);
  b.RoundedEndTime = std::trunc(b.EndTime);
  b.NumberOfResourcesReserved = I(t, "NumberOfResourcesReserved");
  b.NumberOfResourcesConfirmed = I(t, "NumberOfResourcesConfirmed");
  b.Confirmed = I(t, "Status") == kEMReservationConfirmed;
  b.Cancelled = I(t, "Status") == kEMReservationCancelled;
  b.ConfirmationDeadline = D(t, "ConfirmationDeadline");
  return b;
}

// Runs a post or delete of the current row; a reservation's block row names no booking, so its
// writes keep no booking's counters.
template <class F>
void AsRowOfItsBooking(TzvTable& t, F&& write) {
  TzvTableState state;
  if (I(t, "ResourceBookingType") == kRowBlock)
    state.Switch(static_cast<_TTableEMResourceBooking&>(t).UpdateMasterTableCounters, false);
  write();
}

}  // namespace zv::rbrow

// Event participants: the students of a seminar, the participants of an event and the guests of
// a hotel booking, one row per person on a booking. The record and keys that the person columns
// and the booking lookups read; the participant rules come with the event module's own work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kEMParticipantsLayout;  // EMPART, table id 11347

extern const TzvTableClassInfo k_TTableEMParticipantsClass;

// Participants: index 0 RecordId, 1 (EventBookingRecordId, LineId), 2 (EventBookingRecordId,
// ParticipantName), 3 (EventBookingRecordId, BookingTime), 4 Participants, 5 ParticipantName, 6
// (EventBookingRecordId, ParticipantsType, Participants). Participants and PayerNumber are
// right-justified numbers.
class _TTableEMParticipants : public TzvTable {
public:
  explicit _TTableEMParticipants(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv

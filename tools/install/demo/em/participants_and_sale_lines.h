// Demo participants and sale lines: the hotel's room-night item with its stay fee, a breakfast
// with its attachment item, a course fee and the room item's euro price; on the demo event (at
// most ten) eleven participants, the last on the waiting list, and euro sale lines with a
// discount; two guests in room 101 of the demo hotel stay. Written through the tables, so the
// participant counts, the guests of the room and the extra lines agree.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillParticipantsAndSaleLinesCompany(TzvDemoContext& context);

}  // namespace zv

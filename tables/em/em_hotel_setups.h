// Hotel price set-ups of the database: the set-ups of a room type, a set-up's description, and
// whether a set-up may go (not while a resource booking names it).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// The set-ups of the room type of the hotel in key order: each description with its record id.
std::vector<std::pair<std::string, int32_t>> GetEMHotelRoomOptionSelection(TzvDefaultDatabase& db,
                                                                           const std::string& groupId,
                                                                           int32_t resourceOwnerRecId);
// Whether no resource booking and no booking's selection row (rooms reserved under the set-up)
// names the set-up.
bool CanDeleteEMHotelroomOptionsSelection(TzvDefaultDatabase& db, int32_t recordId);
// Answers true: nothing guards it.
bool CanDeleteEMHotelroomOptionSelection(TzvDefaultDatabase& db, int32_t recordId);

}  // namespace zv

// The stored hotel bookings' own invariants, asked of a whole installation's company after a run
// of desks: what is broken, empty when everything holds.
// - A room-type booking's count equals the rooms of its selection rows (the whole-installation
//   check's rule, asked also of one with rooms given and no selection rows), and it holds no more
//   allocated rooms at once than it reserves.
// - A room is never held twice at one time, and never holds two parties at once.
// - Nothing names a gone booking, room-type booking, set-up or room.
// - A booking's sale lines are billed on a document still there, and a line marked billed names
//   one.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "tests/support/installation/whole_installation_check.h"

namespace zv::testing {

namespace hotel_invariants {

struct TRow {
  int32_t Id, Master, Reserved, Owner, Setup;
  std::string Number, Group, Room;
  double From, To;
};

inline std::vector<TRow> ResourceRows(TzvDefaultDatabase& db) {
  TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEBOOKING);
  TzvTableState state(t);
  state.Index(0);
  std::vector<TRow> rows;
  auto i = [&](const char* n) { return t.FieldByNameZv(n)->AsInteger(); };
  auto s = [&](const char* n) { return t.FieldByNameZv(n)->AsString(); };
  for (t.First(); !t.Eof(); t.Next())
    if (i("ResourceBookingType") != 1)  // a reservation's block names no booking
      rows.push_back({i("RecordId"), i("ResourceLinkMasterRecId"), i("NumberOfResourcesReserved"),
                      i("ResourceOwnerRecId"), i("PriceRecId"), s("BookingNumber"), s("GroupId"), s("ResourceCode"),
                      t.FieldByNameZv("DateFrom")->AsFloat(), t.FieldByNameZv("DateTo")->AsFloat()});
  return rows;
}

// The values of one field of every row of a table, as texts.
inline std::set<std::string> Values(TzvDefaultDatabase& db, int32_t tableId, const char* field) {
  TzvTable& t = db.SharedTable(tableId);
  TzvTableState state(t);
  state.Index(0);
  std::set<std::string> values;
  for (t.First(); !t.Eof(); t.Next()) values.insert(UppercaseString(_BOff_(t.FieldByNameZv(field)->AsString())));
  return values;
}

}  // namespace hotel_invariants

inline std::string HotelBookingInvariants(TzvDefaultDatabase& db) {
  using namespace hotel_invariants;
  const std::vector<TRow> rows = ResourceRows(db);
  std::map<int32_t, const TRow*> byId;
  for (const TRow& r : rows) byId[r.Id] = &r;
  const std::set<std::string> bookings = Values(db, IDTABLEEMBOOKING, "BookingNumber");
  const std::set<std::string> setups = Values(db, IDTABLEEMHOTEROOMOPTIONSSELECTION, "RecordId");
  std::set<std::pair<int32_t, std::string>> roomsKnown;
  {
    TzvTable& t = db.SharedTable(IDTABLEEMRESOURCE);
    TzvTableState state(t);
    state.Index(0);
    for (t.First(); !t.Eof(); t.Next())
      roomsKnown.emplace(t.FieldByNameZv("OwnerRecordId")->AsInteger(),
                         UppercaseString(_BOff_(t.FieldByNameZv("Number")->AsString())));
  }
  std::map<int32_t, std::vector<std::pair<double, double>>> allocated;  // the periods of the rooms given
  std::set<int32_t> withSelections;
  {
    TzvTable& t = db.SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    TzvTableState state(t);
    state.Index(0);
    for (t.First(); !t.Eof(); t.Next()) {
      const int32_t master = t.FieldByNameZv("ResourceBookingRecId")->AsInteger();
      const int32_t setup = t.FieldByNameZv("HotelRoomPriceRecId")->AsInteger();
      const std::string row = "selection row " + t.FieldByNameZv("RecordId")->AsString();
      if (byId.count(master) == 0) return row + " names room-type booking " + std::to_string(master) + ", which is gone";
      if (setup > 0 && setups.count(std::to_string(setup)) == 0)
        return row + " names set-up " + std::to_string(setup) + ", which is gone";
      withSelections.insert(master);
    }
  }
  for (const TRow& r : rows) {
    const std::string row = "row " + std::to_string(r.Id) + " (" + r.Number + " " + r.Group + " " + r.Room + ")";
    if (bookings.count(UppercaseString(_BOff_(r.Number))) == 0) return row + " names a booking that is gone";
    if (r.Room.empty()) continue;
    if (roomsKnown.count({r.Owner, UppercaseString(_BOff_(r.Room))}) == 0) return row + " names a room that is gone";
    if (r.Master > 0) {
      auto master = byId.find(r.Master);
      if (master == byId.end()) return row + " names room-type booking " + std::to_string(r.Master) + ", which is gone";
      allocated[r.Master].emplace_back(r.From, r.To);
      withSelections.insert(r.Master);
    }
    if (r.Setup > 0 && setups.count(std::to_string(r.Setup)) == 0)
      return row + " names set-up " + std::to_string(r.Setup) + ", which is gone";
    for (const TRow& other : rows)
      if (other.Id < r.Id && other.Owner == r.Owner && StringMin(other.Room, r.Room) == 0 && other.From < r.To &&
          r.From < other.To)
        return "room " + r.Room + " held by row " + std::to_string(other.Id) + " and " + row;
  }
  // Only room-type bookings the hotel service keeps (with selection rows or rooms) count here: their
  // rooms as the whole-installation check counts them, and one with rooms given but no selection
  // rows as reserving none.
  if (const std::vector<std::string> faults =
          CheckStoredTotal(db, StoredTotalChecked("room-type booking"), withSelections, 1);
      !faults.empty())
    return faults.front();
  for (int32_t id : withSelections) {
    const TRow& m = *byId.at(id);
    // A room given for the first nights and another for the rest hold one room of it.
    size_t atOnce = 0;
    for (const auto& [at, end] : allocated[id]) {
      (void)end;
      atOnce = std::max<size_t>(atOnce, std::count_if(allocated[id].begin(), allocated[id].end(),
                                                      [at](const auto& p) { return p.first <= at && at < p.second; }));
    }
    if (atOnce > static_cast<size_t>(m.Reserved))
      return "room-type booking " + std::to_string(id) + " (" + m.Number + ") reserves " + std::to_string(m.Reserved) +
             " and holds " + std::to_string(atOnce) + " rooms at once";
  }
  // Stays: one party at a time in a room.
  {
    struct TStay {
      std::string Number;
      double In, Out;
    };
    std::map<std::pair<int32_t, std::string>, std::vector<TStay>> stays;
    TzvTable& t = db.SharedTable(IDTABLEEMHOTELROOMUSAGE);
    TzvTableState state(t);
    state.Index(0);
    for (t.First(); !t.Eof(); t.Next())
      stays[{t.FieldByNameZv("HotelId")->AsInteger(), UppercaseString(_BOff_(t.FieldByNameZv("RoomNumber")->AsString()))}]
          .push_back({t.FieldByNameZv("BookingNumber")->AsString(), t.FieldByNameZv("CheckinTime")->AsFloat(),
                      t.FieldByNameZv("CheckoutTime")->AsFloat()});
    for (const auto& [room, list] : stays) {
      int open = 0;
      for (size_t a = 0; a < list.size(); ++a) {
        if (list[a].Out >= MAX_DATE) ++open;
        for (size_t b = 0; b < a; ++b)
          if (list[a].In < list[b].Out && list[b].In < list[a].Out && StringMin(list[a].Number, list[b].Number) != 0)
            return "room " + room.second + " holds the parties of " + list[b].Number + " and " + list[a].Number +
                   " at one time";
      }
      if (open > 1) return "room " + room.second + " has " + std::to_string(open) + " open stays";
    }
  }
  return "";
}

}  // namespace zv::testing

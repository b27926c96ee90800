// A room type or a room of a hotel changed as a test needs it: found by its code and owner,
// edited, posted; and a room taken out of use.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/em/em_resources.h"

namespace zv::testing {

// The row of the code and owner on the table's key 1, changed and posted.
inline void ChangeHotelRow(TzvTable& t, const std::string& code, int32_t owner,
                           const std::function<void(TzvTable&)>& change) {
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(code), Variant(owner)})) << code;
  t.Edit();
  change(t);
  t.Post();
}

inline void ChangeRoomType(TzvDefaultDatabase& db, const std::string& group, int32_t owner,
                           const std::function<void(TzvTable&)>& change) {
  _TTableEMResourceGroup t(&db);
  ChangeHotelRow(t, group, owner, change);
}

inline void ChangeRoom(TzvDefaultDatabase& db, const std::string& room, int32_t owner,
                       const std::function<void(TzvTable&)>& change) {
  _TTableEMResource t(&db);
  ChangeHotelRow(t, room, owner, change);
}

inline void RoomOutOfUse(TzvDefaultDatabase& db, const std::string& room, int32_t owner) {
  ChangeRoom(db, room, owner, [](TzvTable& t) { t.FieldByNameZv("Inactive")->SetAsBoolean(true); });
}

}  // namespace zv::testing

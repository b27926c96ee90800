// The hotel set-up in memory: changed flags, removed record ids, room counts and the duplicate
// room-number check.
#include "booking/hotel_model.h"

#include <gtest/gtest.h>

#include <memory>

namespace zv {
namespace {

// Checks the in-memory hotel set-up by building small hotels and room types and reading back
// messages, flags, counts and removed ids. This helper gives the rooms consecutive record ids from
// firstId, so {"101", "102"} get ids 1 and 2, and later checks on removed ids rely on that. The
// caller owns the result and moves it into a hotel or changes it directly.
std::unique_ptr<TRoomTypeInfo> Type(const char* id, std::initializer_list<const char*> rooms, int32_t firstId = 1) {
  auto t = std::make_unique<TRoomTypeInfo>(-1, id, id, 0, 100, 0, 5, 2);
  for (const char* r : rooms) t->AddRoomInfo(std::make_unique<THotelRoom>(firstId++, r, r, 2));
  return t;
}

// Turns the outcome of the check into text a table can compare: the exception's message, or ""
// when nothing is thrown.
std::string DuplicateMessage(const THotelInfo& hotel) {
  try {
    hotel.CheckForDuplicates();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(HotelModel, DuplicateRoomNumbers) {
  struct TCase {
    const char* What;
    std::initializer_list<const char*> Dbl, Sgl;
    const char* Expected;  // "" passes
  };
  // Expected lists each repeated number once, in order of first appearance: 101,102 then 102,101
  // gives "101,102", not the order in which the repeats turn up.
  const TCase cases[] = {
      {"twice in one type and once in another, named once", {"101", "101", "102"}, {"101"},
       "Eftirfarandi herbergisnúmer koma fyrir oftar enn einu sinni: 101"},
      {"letter case makes another room", {"10a"}, {"10A"}, ""},
      {"in two types, each in the order found", {"101", "102"}, {"102", "101"},
       "Eftirfarandi herbergisnúmer koma fyrir oftar enn einu sinni: 101,102"},
      {"a number with a blank is quoted", {"1 A"}, {"1 A"},
       "Eftirfarandi herbergisnúmer koma fyrir oftar enn einu sinni: \"1 A\""},
      {"each once", {"101"}, {"201"}, ""},
  };
  for (const TCase& c : cases) {
    THotelInfo hotel("HOT1", "Hótel", 5, true, 0, 0, "", "", "", "");
    hotel.GetRoomTypes().Add(Type("DBL", c.Dbl));
    // Starting at 100 keeps these record ids apart from the DBL rooms, which count up from 1.
    hotel.GetRoomTypes().Add(Type("SGL", c.Sgl, 100));
    EXPECT_EQ(DuplicateMessage(hotel), c.Expected) << c.What;
  }
  THotelInfo empty("HOT2", "Tómt", -1, true, 0, 0, "", "", "", "");
  EXPECT_EQ(empty.GetRoomCount(), 0);
  EXPECT_EQ(DuplicateMessage(empty), "");
}

TEST(HotelModel, ChangedFlagsAndIds) {
  THotelInfo hotel("HOT1", "Hótel", 5, true, 0, 0, "555", "", "", "");
  // Must come before the phone setter, since the flag stays set once raised.
  hotel.SetHotelName("Hótel");
  EXPECT_FALSE(hotel.HasChanged()) << "the same name changes nothing";
  hotel.SetPhoneNumber("555");
  EXPECT_TRUE(hotel.HasChanged()) << "the phone setter flags even the same number";
  hotel.SetHotelId(9);
  EXPECT_EQ(hotel.GetHotelRecId(), 5) << "a stored hotel keeps its id";
  THotelInfo fresh("NEW", "Nýtt", -1, true, 0, 0, "", "", "", "");
  fresh.SetHotelId(9);
  EXPECT_EQ(fresh.GetHotelRecId(), 9);

  auto type = Type("DBL", {"101", "102"});
  type->GetRooms().Add(std::make_unique<THotelRoom>(-1, "103", "", 2));  // not counted until AddRoomInfo
  EXPECT_EQ(type->GetNumberOfRooms(), 2);
  EXPECT_THROW(type->SetRoomTypeId("DBX"), std::exception);
  EXPECT_EQ(type->GetRoomTypeId(), "DBL");
  // Rooms start at 2 guests, so 3 is a real change; it must reach all three rooms, including the
  // uncounted one.
  type->SetMaxGuests(3);
  for (int i = 0; i < type->GetRooms().Count(); ++i) {
    EXPECT_TRUE(type->GetRooms().GetRoomInfo(i).HasChanged());
    EXPECT_EQ(type->GetRooms().GetRoomInfo(i).GetMaxGuests(), 3);
  }
  // Both pointers are taken before any removal, because removing a room shifts the indexes after
  // it.
  const THotelRoom* stored = &type->GetRooms().GetRoomInfo(0);
  const THotelRoom* unstored = &type->GetRooms().GetRoomInfo(2);
  type->RemoveRoomInfo(unstored);
  type->RemoveRoomInfo(stored);
  type->RemoveRoomInfo(stored);  // gone already: ignored
  EXPECT_EQ(type->GetNumberOfRooms(), 1);
  // Only the room with id 1 leaves an entry: the one with id -1 adds none, and the repeated
  // removal adds no second.
  ASSERT_EQ(type->GetRooms().GetDeletedRecIds().Count(), 1);
  EXPECT_EQ(type->GetRooms().GetDeletedRecIds().GetItem(0), 1);
  EXPECT_THROW(type->GetRooms().GetRoomInfo(1), std::exception);
  // Room 102 is the last one left; the new code is refused until it is gone.
  type->RemoveRoomInfo(&type->GetRooms().GetRoomInfo(0));
  type->SetRoomTypeId("DBX");
  EXPECT_EQ(type->GetRoomTypeId(), "DBX") << "a type without rooms takes a new code";
}

}  // namespace
}  // namespace zv

// Resource groups: what a new group starts with, the rules of a post, an id taken by another
// group of the owner refused also on an edit, a booked group or one with resources neither deleted
// nor renamed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/table_ids.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

// Runs the resource group and resource link tables against a test database and checks defaults,
// validation messages, delete and rename refusals, and owner lookup. The helpers seed rows through
// the table classes and hand back their RecordId, which later serves as owner, as key for Findkey
// or as a price id. A hotel has to exist before its groups, since its id goes into OwnerRecordId.
// Tests then insert or find a row, change fields and call Validate, Post or CanDelete. Rows that
// are only validated are cancelled, so they leave nothing behind for the next case.
class ResourceGroups : public BookingTest {
protected:
  // The id doubles as Description, because validation refuses an empty name; ResourceLinks also
  // relies on this when it expects the description "DBL". The table is still on the posted row
  // when RecordId is read.
  int32_t Group(const char* id, int32_t owner) {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("GroupId")->SetAsString(id);
    t.FieldByNameZv("Description")->SetAsString(id);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    t.FieldByNameZv("ResourceType")->SetAsInteger(kEMResourceTypeHotelRoom);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // Posts one row of any table that has a RecordId field. Values are set in list order, so a field
  // that depends on another must come after it.
  template <class T>
  int32_t Row(std::initializer_list<std::pair<const char*, Variant>> values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
};

TEST_F(ResourceGroups, NewGroupDefaults) {
  const int32_t hotel = Hotel("HOT1");
  // The first pass has only HOT1, which a new group gets as its owner. The second adds HOT2, and
  // with two hotels to choose from the owner stays 0.
  for (int32_t hotels : {1, 2}) {
    if (hotels == 2) Hotel("HOT2");
    _TTableEMResourceGroup t(db_.get());
    // Both properties are set before Insert, as the new row takes its ResourceType from the
    // table's ResourceGroupType.
    t.BookingType = kEMKindHotel;
    t.ResourceGroupType = kEMResourceTypeHotelRoom;
    t.Open();
    t.Insert();
    EXPECT_EQ(t.FieldByNameZv("MaxBookingPercent")->AsInteger(), 100);
    EXPECT_EQ(t.FieldByNameZv("Color")->AsInteger(), 0xFFFFFF);
    for (const char* flag : {"Active", "AllocateResource", "CalcInQuotedPrice", "CalcInCostPrice", "Accommodation"})
      EXPECT_TRUE(t.FieldByNameZv(flag)->AsBoolean()) << flag;
    EXPECT_EQ(t.FieldByNameZv("ResourceType")->AsInteger(), kEMResourceTypeHotelRoom);
    EXPECT_EQ(t.FieldByNameZv("OwnerRecordId")->AsInteger(), hotels == 1 ? hotel : 0) << hotels << " hotels";
    t.Cancel();
  }
}

TEST_F(ResourceGroups, Validation) {
  const int32_t hotel = Hotel("HOT1");
  // DBL is the row the edit cases change. SGL supplies the taken id and, through its price row, a
  // price that belongs to another room type.
  const int32_t dbl = Group("DBL", hotel);
  Group("SGL", hotel);
  const int32_t sglPrice = Row<_TTableEMHotelroomOptionsSelection>(
      {{"HotelId", Variant(hotel)}, {"RoomTypeId", Variant(std::string("SGL"))}});
  // An empty Message means the row must pass; otherwise the text only has to occur somewhere in
  // the error.
  struct Case {
    const char* What;
    bool Edit;  // of DBL, else a new group of HOT1
    int32_t Kind;
    std::function<void(TzvTable&)> Fill;
    std::string Message;
  };
  // The lambda outlives this call, so it captures by copy. The field name is copied as a pointer
  // only, which holds because the callers pass literals.
  auto set = [](const char* field, std::string value) {
    return [=](TzvTable& t) { t.FieldByNameZv(field)->SetAsString(value); };
  };
  // No case is posted, so several can use SVI and the order does not matter. Some pairs differ in
  // one detail: a missing id is worded by booking kind, "dbl" clashes with DBL despite its case,
  // and price id "0" passes as no price while "99" is looked up.
  const Case cases[] = {
      {"new group", false, kEMKindHotel, set("GroupId", "SVI"), ""},
      {"no id in a hotel", false, kEMKindHotel, set("GroupId", " "), "Nauðsynlegt að skrá tegund."},
      {"no id elsewhere", false, kEMKindEvent, set("GroupId", ""), "Nauðsynlegt að skrá forðanúmer."},
      {"id taken", false, kEMKindHotel, set("GroupId", "dbl"), "Þegar er til herbergjategund með þessu númeri."},
      {"no name", false, kEMKindHotel, [](TzvTable& t) {
         t.FieldByNameZv("GroupId")->SetAsString("SVI");
         t.FieldByNameZv("Description")->SetAsString("");
       }, "Nauðsynlegt að skrá heiti."},
      {"unknown parent", false, kEMKindHotel, set("ParentGroupId", "YF"), "Yfirflokkurinn YF er ekki til."},
      {"unknown booking period", false, kEMKindHotel, set("ResourceBookingPeriod", "TB"),
       "Bókunartímabilið TB er ekki til"},
      {"ratio price without period", false, kEMKindHotel,
       [](TzvTable& t) { t.FieldByNameZv("ResourcePriceType")->SetAsInteger(2); },
       "Það verður að skrá bókunartímabil ef verðtegund er \"fyrir daga skv. hlutfalli\""},
      {"price id not a number", false, kEMKindHotel, set("ChannelManagerPriceId", "x1"),
       "Verðuppsetning Bókunarstjóra er ekki rétt"},
      {"price id 0", false, kEMKindHotel, set("ChannelManagerPriceId", "0"), ""},
      {"unknown price id", false, kEMKindHotel, set("ChannelManagerPriceId", "99"),
       "Verðuppsetning Bókunarstjóra með auðkennið 99 er ekki til"},
      {"price of another room type", true, kEMKindHotel, set("ChannelManagerPriceId", std::to_string(sglPrice)),
       "tengist herbergjategundinni SGL, en verður að tengjast DBL"},
      {"unknown item", false, kEMKindHotel, set("ItemCode", "ZZZ9"), "Vörunúmerið ZZZ9 er ekki til"},
      {"edit keeping the id", true, kEMKindHotel, set("Description", "Tveggja manna"), ""},
      {"edit to a taken id", true, kEMKindHotel, set("GroupId", "SGL"), "Þegar er til herbergjategund með þessu númeri."},
      {"edit to a free id", true, kEMKindHotel, set("GroupId", "TVI"), ""},
  };
  for (const Case& c : cases) {
    _TTableEMResourceGroup t(db_.get());
    t.BookingType = c.Kind;
    t.Open();
    if (c.Edit) {
      ASSERT_TRUE(t.Findkey({Variant(dbl)}));
      t.Edit();
    } else {
      t.Insert();
      // A new row starts out valid, so that each case breaks just one rule.
      t.FieldByNameZv("Description")->SetAsString("Nýr");
      t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
      // The two cases without an id are picked by their What text, so renaming them there means
      // renaming them here too.
      if (std::string(c.What) != "no id in a hotel" && std::string(c.What) != "no id elsewhere")
        t.FieldByNameZv("GroupId")->SetAsString("SVI");
    }
    c.Fill(t);
    std::string message;
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      message = e.what();
    }
    // An empty text needs its own branch: find("") returns 0, not npos, so any error at all would
    // pass the check below.
    if (c.Message.empty())
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    t.Cancel();
  }
}

// A group with resources or resource bookings can neither go nor be renamed.
TEST_F(ResourceGroups, BookedOrFilledGroupsStay) {
  const int32_t hotel = Hotel("HOT1");
  const int32_t dbl = Group("DBL", hotel);
  const int32_t sgl = Group("SGL", hotel);
  // The resource booking added for SGL below refers to this booking by its number, H1.
  Book(kEMKindHotel, "H1", Day(2026, 5, 1), Day(2026, 5, 3), "HOT1");
  Row<_TTableEMResource>({{"Number", Variant(std::string("101"))},
                          {"Group", Variant(std::string("DBL"))},
                          {"OwnerRecordId", Variant(hotel)}});
  Row<_TTableEMResourceBooking>({{"BookingNumber", Variant(std::string("H1"))},
                                 {"GroupId", Variant(std::string("SGL"))},
                                 {"ResourceOwnerRecId", Variant(hotel)}});
  // Each group is held by one cause only: DBL by resource 101, SGL by a resource booking. That way
  // each delete text can be told apart.
  EXPECT_EQ(GetEMResourceCount(*db_, "DBL", hotel), 1);
  EXPECT_FALSE(CanDeleteEMResourceGroup(*db_, "SGL", hotel));
  struct Case {
    int32_t Group;
    const char* DeleteText;
  };
  for (const Case& c : {Case{dbl, "Ekki er hægt að fella tegundina þar sem það er búið að stofna herbergi af þessari tegund."},
                        Case{sgl, "Ekki er hægt að fella þessa herbergjategund þar sem það eru komnar bókanir á hana."}}) {
    _TTableEMResourceGroup t(db_.get());
    t.BookingType = kEMKindHotel;
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(c.Group)}));
    std::string error;
    EXPECT_FALSE(t.CanDelete(error));
    EXPECT_EQ(error, c.DeleteText);
    t.Edit();
    // No other group is called NYTT, so the exception cannot come from a duplicate id.
    t.FieldByNameZv("GroupId")->SetAsString("NYTT");
    EXPECT_THROW(t.Validate(nullptr), std::exception);
    t.Cancel();
  }
}

// A typed owner number names the owner the group is stored under; an unknown one is refused
// (never stored as no owner), an empty one stores none; a read shows the owner's number.
// A hotel's groups are its room types: the code and the name say so; other tables keep theirs.
TEST_F(ResourceGroups, HotelLabels) {
  struct Case {
    int32_t Kind;
    bool Hotel;
  };
  // The check compares two booleans: for a hotel the label must match, for an event it must merely
  // be something else.
  for (const Case& c : {Case{kEMKindHotel, true}, Case{kEMKindEvent, false}}) {
    _TTableEMResourceGroup t(db_.get());
    t.BookingType = c.Kind;
    t.Open();
    EXPECT_EQ(t.FieldByNameZv("GroupId")->DisplayLabel() == "Tegund", c.Hotel) << c.Kind;
    EXPECT_EQ(t.FieldByNameZv("Description")->DisplayLabel() == "Lýsing", c.Hotel) << c.Kind;
  }
}

// One table object serves all the cases, so each must end posted or cancelled before the next
// Insert.
TEST_F(ResourceGroups, OwnerByNumber) {
  const int32_t hotel = Hotel("HOT1");
  struct Case {
    const char* Typed;
    int32_t Owner;  // stored, -1 when refused
  };
  _TTableEMResourceGroup t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  int n = 0;
  for (const Case& c : {Case{"HOT1", hotel}, Case{"NONE", -1}, Case{"", 0}}) {
    t.Insert();
    // The counter also moves on for a refused row, giving G1, G2 and G3, so no case can fail on a
    // taken id.
    t.FieldByNameZv("GroupId")->SetAsString("G" + std::to_string(++n));
    t.FieldByNameZv("Description")->SetAsString("Flokkur");
    t.FieldByNameZv("OwnerNumber")->SetAsString(c.Typed);
    // The refusal is expected from Post; setting the unknown number must not throw, as that
    // happens outside the try.
    if (c.Owner < 0) {
      try {
        t.Post();
        ADD_FAILURE() << c.Typed << ": posted";
      } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Forðaeigandi er ekki til \"NONE\""), std::string::npos) << e.what();
      }
      t.Cancel();
      continue;
    }
    t.Post();
    // Finding the row again makes the checks see what was stored, not what was typed. Owner 0 must
    // read back as an empty number.
    ASSERT_TRUE(t.Findkey({t.FieldByNameZv("RecordId")->AsVariant()}));
    EXPECT_EQ(t.FieldByNameZv("OwnerRecordId")->AsInteger(), c.Owner) << c.Typed;
    EXPECT_EQ(t.FieldByNameZv("OwnerNumber")->AsString(), c.Typed);
  }
}

// A link counts one resource when new, names its group and resource, and needs a group of the
// owner and, when it names one, a resource of the owner.
TEST_F(ResourceGroups, ResourceLinks) {
  const int32_t hotel = Hotel("HOT1");
  // DBL is the hotel's only group, which makes SGL the unknown one in the cases below.
  Group("DBL", hotel);
  Row<_TTableEMResource>({{"Number", Variant(std::string("101"))},
                          {"Description", Variant(std::string("Herbergi 101"))},
                          {"Group", Variant(std::string("DBL"))},
                          {"OwnerRecordId", Variant(hotel)}});
  struct Case {
    const char* Group;
    const char* Code;
    const char* Message;
  };
  const Case cases[] = {
      {"DBL", "", ""},
      {"DBL", "101", ""},
      {" ", "", "Skrá þarf flokk forða."},
      {"SGL", "", "Forðaflokkur SGL er ekki til."},
      {"DBL", "999", "Forði 999 er ekki til."},
  };
  _TTableEMResourceLink t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    t.Insert();
    // Checked before any field is set, so the 1 comes from Insert itself.
    EXPECT_EQ(t.FieldByNameZv("ResourceCount")->AsInteger(), 1);
    t.FieldByNameZv("ResourceGroupId")->SetAsString(c.Group);
    t.FieldByNameZv("ResourceCode")->SetAsString(c.Code);
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    std::string message;
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Group << "/" << c.Code;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.Group << "/" << c.Code << ": " << message;
    // Only DBL/101 is posted, being the valid case that names a resource; both descriptions can
    // then be checked. The rest are cancelled, including the valid link to the group alone.
    if (*c.Message == 0 && *c.Code != 0) {
      t.Post();
      EXPECT_EQ(t.FieldByNameZv("GroupDescription")->AsString(), "DBL");
      EXPECT_EQ(t.FieldByNameZv("ResourceDescription")->AsString(), "Herbergi 101");
    } else {
      t.Cancel();
    }
  }
}

}  // namespace
}  // namespace zv::testing

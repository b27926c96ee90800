// The database cache's booking part: resource groups and resources by code and owner, read once
// and again after their table changes, values that outlive a rebuild, booking-period groups built
// from their slots, empty price lists, and the clean-up that leaves person records alone.
#include "facade/database_cache.h"

#include <gtest/gtest.h>

#include "facade/booking_periods.h"
#include "foundation/exception.h"
#include "tables/ge/ge_groups.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

class DatabaseCache : public BookingTest {
protected:
  void Group(const char* code, int32_t owner, const char* description) {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("GroupId")->SetAsString(code);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    t.FieldByNameZv("Description")->SetAsString(description);
    t.Post();
  }
  TzvDatabaseCache& Cache() { return db_->DatabaseCache(); }
};

TEST_F(DatabaseCache, ResourceGroupsByCodeAndOwner) {
  Group("ROOM", 1, "Herbergi");
  auto first = Cache().GetEMResourceGroup("room", 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Text("Description"), "Herbergi");
  EXPECT_EQ(Cache().GetEMResourceGroup("ROOM", 1), first) << "read once";
  EXPECT_EQ(Cache().GetEMResourceGroup("ROOM", 2), nullptr);
  // A miss is not remembered; the same code of another owner is an entry of its own.
  Group("ROOM", 2, "Annað hótel");
  auto second = Cache().GetEMResourceGroup("ROOM", 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Text("Description"), "Annað hótel");
  EXPECT_EQ(Cache().GetEMResourceGroup("Room", 1)->Text("Description"), "Herbergi");
}

// A post of the table marks the cache stale: the next request reads a new value, while a value
// kept from before stays whole in its holder's hands.
TEST_F(DatabaseCache, ValuesOutliveARebuild) {
  Group("DBL", 1, "Tveggja manna");
  auto kept = Cache().GetEMResourceGroup("DBL", 1);
  ASSERT_TRUE(kept);
  _TTableEMResourceGroup t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(std::string("DBL")), Variant(1)}));
  t.Edit();
  t.FieldByNameZv("Description")->SetAsString("Tvíbýli");
  t.Post();
  auto fresh = Cache().GetEMResourceGroup("DBL", 1);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, kept);
  EXPECT_EQ(fresh->Text("Description"), "Tvíbýli");
  EXPECT_EQ(kept->Text("Description"), "Tveggja manna");
}

TEST_F(DatabaseCache, BookingPeriodGroupFromItsSlots) {
  _TTableGeGroups groups(db_.get());
  groups.Open();
  groups.SetGroupType(25);
  groups.Insert();
  groups.Obj().Group->SetAsString("DAGUR");
  groups.Obj().Description->SetAsString("Dagshlutar");
  groups.Post();
  const int32_t groupId = groups.Obj().RecordId->AsInteger();
  _TTableEMResourceBookingPeriods slots(db_.get());
  slots.Open();
  auto slot = [&](double from, double to, double ratio) {
    slots.Insert();
    slots.FieldByNameZv("PeriodGroupID")->SetAsInteger(groupId);
    slots.FieldByNameZv("ValidDateFrom")->SetAsFloat(Day(2026, 1, 1));
    slots.FieldByNameZv("ValidDateTo")->SetAsFloat(Day(2026, 12, 31));
    slots.FieldByNameZv("TimeFrom")->SetAsFloat(from);
    slots.FieldByNameZv("TimeTo")->SetAsFloat(to);
    slots.FieldByNameZv("PeriodRatio")->SetAsFloat(ratio);
    slots.Post();
  };
  slot(8.0 / 24, 12.0 / 24, 0.5);
  slot(13.0 / 24, 17.0 / 24, 0.5);
  slot(8.0 / 24, 12.0 / 24, 0.9);  // the same slot again: its ratio is not taken
  auto group = Cache().GetEMResourceBookingPeriod("dagur");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->GroupID, "DAGUR");
  double days = 0;
  // 07:00 to 11:00 takes the morning slot that starts inside it; 09:00 to 11:00, a booked part of
  // the slot, books it too.
  EXPECT_TRUE(GetResourceBookingCalculatedPeriod(*db_, "DAGUR", Day(2026, 6, 1, 7), Day(2026, 6, 1, 11), days));
  EXPECT_DOUBLE_EQ(days, 0.5);
  EXPECT_TRUE(GetResourceBookingCalculatedPeriod(*db_, "DAGUR", Day(2026, 6, 1, 9), Day(2026, 6, 1, 11), days));
  EXPECT_DOUBLE_EQ(days, 0.5);
  EXPECT_FALSE(GetResourceBookingCalculatedPeriod(*db_, "NONE", Day(2026, 6, 1), Day(2026, 6, 3), days));
  EXPECT_DOUBLE_EQ(days, 2);
  // Backwards, with or without its group, a span is refused: it counted -2.5 days.
  for (const char* periodGroup : {"DAGUR", "NONE"})
    EXPECT_THROW(GetResourceBookingCalculatedPeriod(*db_, periodGroup, Day(2026, 6, 3, 12), Day(2026, 6, 1), days),
                 Exception)
        << periodGroup;
  EXPECT_EQ(Cache().GetEMResourceBookingPeriod("DAGUR"), group);
  slot(18.0 / 24, 20.0 / 24, 0.25);
  EXPECT_NE(Cache().GetEMResourceBookingPeriod("DAGUR"), group) << "a slot's post makes the groups stale";
}

// Another user's change of a slot counts at the next pricing, though it marked no cache of this
// database stale.
TEST_F(DatabaseCache, ASlotAnotherUserChangedCountsAtOnce) {
  _TTableGeGroups groups(db_.get());
  groups.Open();
  groups.SetGroupType(25);
  groups.Insert();
  groups.Obj().Group->SetAsString("DAGUR");
  groups.Obj().Description->SetAsString("Dagshlutar");
  groups.Post();
  _TTableEMResourceBookingPeriods slots(db_.get());
  slots.Open();
  slots.Insert();
  slots.FieldByNameZv("PeriodGroupID")->SetAsInteger(groups.Obj().RecordId->AsInteger());
  slots.FieldByNameZv("ValidDateFrom")->SetAsFloat(Day(2026, 1, 1));
  slots.FieldByNameZv("ValidDateTo")->SetAsFloat(Day(2026, 12, 31));
  slots.FieldByNameZv("TimeFrom")->SetAsFloat(8.0 / 24);
  slots.FieldByNameZv("TimeTo")->SetAsFloat(12.0 / 24);
  slots.FieldByNameZv("PeriodRatio")->SetAsFloat(0.5);
  slots.Post();
  const int32_t morning = slots.FieldByNameZv("RecordId")->AsInteger();
  double days = 0;
  ASSERT_TRUE(GetResourceBookingCalculatedPeriod(*db_, "DAGUR", Day(2026, 6, 1, 8), Day(2026, 6, 1, 12), days));
  EXPECT_DOUBLE_EQ(days, 0.5);
  const auto before = Cache().GetEMResourceBookingPeriod("DAGUR");
  EXPECT_EQ(Cache().GetEMResourceBookingPeriod("DAGUR"), before) << "an unchanged group is the same object";
  {
    std::unique_ptr<TzvDefaultDatabase> other = Connect();
    _TTableEMResourceBookingPeriods theirs(other.get());
    theirs.Open();
    ASSERT_TRUE(theirs.Findkey({Variant(morning)}));
    theirs.Edit();
    theirs.FieldByNameZv("PeriodRatio")->SetAsFloat(1.0);
    theirs.Post();
  }
  ASSERT_TRUE(GetResourceBookingCalculatedPeriod(*db_, "DAGUR", Day(2026, 6, 1, 8), Day(2026, 6, 1, 12), days));
  EXPECT_DOUBLE_EQ(days, 1.0);
}

TEST_F(DatabaseCache, PriceListsAndCleanUp) {
  Group("STE", 3, "Svíta");
  auto list = Cache().GetEMResourceGroupPriceList(3, "ste");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetKeyString(), "3_STE");
  EXPECT_EQ(list->ResourceGroupDescription, "Svíta");
  EXPECT_TRUE(list->PriceList().empty());
  EXPECT_EQ(Cache().GetEMResourceGroupPriceList(4, "STE"), nullptr);
  Cache().PutCRMCache(1, "0101302989", std::make_unique<TCrmItem>());
  Cache().PutMemberWorkplace("k", "v");
  Cache().CleanupAllCache();
  EXPECT_NE(Cache().GetCRMCache(1, "0101302989"), nullptr);
  EXPECT_EQ(Cache().GetMemberWorkplace("k"), "");
  EXPECT_NE(Cache().GetEMResourceGroupPriceList(3, "STE"), list);
}

}  // namespace
}  // namespace zv::testing

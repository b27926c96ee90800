// The name of the record an activity link points at, by link type, and the names of the later
// registers it reaches: supporters (surname first), bookings, item groups.
#include "lookups/activity_lookups.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "lookups/donation_lookups.h"
#include "lookups/item_lookups.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// Seeds registers through the database's shared tables and then asks the lookups for names,
// comparing the text that comes back. AddRow does the seeding for all three tests, and Configure
// sets the country code that the employee register depends on. The rows must be posted before the
// first lookup, since the lookups read them from the same database. Besides the names, the last
// test covers a miss in both forms, answered with false or raised as an Exception.
class ActivityLookups : public test::InstallationTest {
protected:
  // The employee register reads the national register of the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // Fields are set by name in the order listed, and nothing is written until Post. A test passes
  // just the fields its lookup reads; the rest stay as Insert leaves them.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
};

// Most registers get a record under the same number 100, so the name returned shows which register
// the link type led to.
TEST_F(ActivityLookups, ALinkNamesTheRecordOfItsRegister) {
  AddRow(IDTABLEARCUSTOMERS, {{"Number", std::string("100")}, {"Name", std::string("Hafnarbúðin")}});
  AddRow(IDTABLEAPVENDORS, {{"Number", std::string("100")}, {"Name", std::string("Heildsalan")}});
  AddRow(IDTABLEGEEMPLOYEES, {{"Number", std::string("100")}, {"Name", std::string("Anna")}});
  AddRow(IDTABLEEMBOOKING, {{"BookingNumber", std::string("100")}, {"Name", std::string("Árshátíð")}});
  AddRow(IDTABLEDOSUPPORTERS, {{"IdNumber", std::string("100")}, {"FirstName", std::string("Eva")},
                               {"SurName", std::string("Dal")}});
  AddRow(IDTABLECRMPROSPECTS, {{"IdNumber", std::string("600")}, {"FullName", std::string("Jón Hansen")}});
  AddRow(IDTABLECRMCAMPAIGNS, {{"Number", std::string("100")}, {"Description", std::string("Vorherferð")}});
  struct Case {
    int32_t linkType;
    const char* name;
    const char* number = "100";
  };
  // Types 3 and 4 both end at the employee. Type 6 brings its own number, 600, because the
  // prospect is not stored under 100. 0x101 has low byte 1 and so names the customer, as type 1
  // does.
  const Case cases[] = {
      {0, ""},         {1, "Hafnarbúðin"},         {2, "Heildsalan"}, {3, "Anna"},
      {4, "Anna"},     {5, "Árshátíð"},            {6, "Jón Hansen", "600"},
      {7, "Dal, Eva"}, {8, "Vorherferð"},          {9, ""},
      {0x101, "Hafnarbúðin"},  // the low byte counts
  };
  for (const Case& c : cases) EXPECT_EQ(GeActivityLinkName(*db_, c.linkType, c.number), c.name) << c.linkType;
}

// The parts are joined as surname, comma, first name, middle name, title. Supporter 1 has nothing
// after the surname, so the comma must go too: "Dal", not "Dal, ". Supporter 3 was not added and
// yields an empty name.
TEST_F(ActivityLookups, ASupporterIsNamedSurnameFirst) {
  AddRow(IDTABLEDOSUPPORTERS, {{"IdNumber", std::string("1")}, {"SurName", std::string("Dal")}});
  AddRow(IDTABLEDOSUPPORTERS, {{"IdNumber", std::string("2")}, {"FirstName", std::string("Eva")},
                               {"MiddleName", std::string("Rós")}, {"SurName", std::string("Dal")},
                               {"Title", std::string("Dr.")}});
  EXPECT_EQ(DoSupporterName(*db_, "1"), "Dal");
  EXPECT_EQ(DoSupporterName(*db_, "2"), "Dal, Eva Rós Dr.");
  EXPECT_EQ(DoSupporterName(*db_, "3"), "");
}

TEST_F(ActivityLookups, AnItemGroupByNumber) {
  AddRow(IDTABLEINGROUPS, {{"GroupId", std::string("V1")}, {"Description", std::string("Varahlutir")}});
  EXPECT_EQ(ItemGroupName(*db_, "V1"), "Varahlutir");
  // The last argument decides what a miss does: false returns false, true raises.
  EXPECT_FALSE(ItemGroupExists(*db_, "V2", false));
  EXPECT_THROW(ItemGroupExists(*db_, "V2", true), Exception);
}

}  // namespace
}  // namespace zv

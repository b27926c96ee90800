// The second general demo step, the way a new user meets it: a customer-group field shows the
// group's name and colour beside its value through the field-driven lookups, the purchaser's and
// the employee's names show beside theirs, activity links name the booking and the supporter,
// and the posted invoice's e-mail job waits for the invoice task.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/activity_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "tables/ge/forms_tasks.h"
#include "tables/ge/office_records.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/registers_and_documents.h"

namespace zv {
namespace {

class DemoRegistersAndDocuments : public test::InstallationTest {
protected:
  DemoRegistersAndDocuments() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoRegistersAndDocuments, AGroupFieldShowsItsNameAndColour) {
  // A customer's group field, as the customer form shows it.
  TzvTable& customers = db_->SharedTable(IDTABLEARCUSTOMERS);
  TzvField& group = *customers.FieldByNameZv("Name");
  group.Viewid = 10336;
  group.SubViewid = kDemoColourGroupType;
  EXPECT_EQ(LookupDescription(*db_, &customers, &group, kDemoColourGroup, Variant::Null()),
            kDemoColourGroupName);
  EXPECT_EQ(LookupColor(*db_, &customers, &group, kDemoColourGroup, Variant::Null()), kDemoColourGroupColour);
  EXPECT_TRUE(ViewIdExists(*db_, &group, kDemoColourGroup));
  // A code of no group shows nothing and no colour.
  EXPECT_EQ(LookupDescription(*db_, &customers, &group, "EKKERT", Variant::Null()), "");
  EXPECT_EQ(LookupColor(*db_, &customers, &group, "EKKERT", Variant::Null()), 0x1FFFFFFF);
  group.SubViewid = 14;  // a kind of group that carries no colour
  EXPECT_EQ(LookupColor(*db_, &customers, &group, kDemoColourGroup, Variant::Null()), 0x1FFFFFFF);
}

TEST_F(DemoRegistersAndDocuments, PeopleAndLinksShowTheirNames) {
  TzvTable& customers = db_->SharedTable(IDTABLEARCUSTOMERS);
  TzvField& f = *customers.FieldByNameZv("Name");
  struct Case {
    int32_t viewId;
    const char* value;
    const char* name;
  };
  const Case cases[] = {
      {IDTABLEGEPURCHASEPERSONS, "K1", "Sigríður"},
      {IDTABLEINGROUPS, "MATV", "Matvara"},
      {IDTABLEEMBOOKING, "B-100", "Árshátíð starfsmanna"},
      {IDTABLEDOSUPPORTERS, "0101302989", "Dal, Eva"},
  };
  for (const Case& c : cases) {
    f.Viewid = c.viewId;
    f.SubViewid = 0;
    EXPECT_EQ(LookupDescription(*db_, &customers, &f, c.value, Variant::Null()), c.name) << c.viewId;
  }
  EXPECT_EQ(GeActivityLinkName(*db_, 5, "B-100"), "Árshátíð starfsmanna");
  EXPECT_EQ(GeActivityLinkName(*db_, 7, "0101302989"), "Dal, Eva");
}

TEST_F(DemoRegistersAndDocuments, TheInvoiceMailWaitsForTheInvoiceTask) {
  _TTableGeTaskJob jobs(db_.get());
  jobs.Open();
  jobs.First();
  ASSERT_FALSE(jobs.Eof());
  EXPECT_EQ(jobs.Obj().TaskType->AsInteger(), 16);
  EXPECT_EQ(jobs.Obj().TaskJobStatus->AsInteger(), 1);
  EXPECT_EQ(jobs.Obj().TaskJobTableId->AsInteger(), 8962);

  _TTableGeEDILogOut log(db_.get());
  log.Open();
  log.First();
  ASSERT_FALSE(log.Eof());
  EXPECT_FALSE(log.Obj().ComputerName->AsString().empty());
}

}  // namespace
}  // namespace zv

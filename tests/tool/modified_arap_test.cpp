// The built program's -Modified on the customer, vendor and ledger files of an installation made
// by the installation maker: records an older version left without a modification stamp get one.
#include <gtest/gtest.h>

#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_trans.h"
#include "tables/modules.h"
#include "tools/install/record_file_writer.h"
#include "tests/tool/action_fixture.h"
#include "tools/install/record_file_writer.h"

namespace zv::test {
namespace {

class ModifiedArap : public ActionFixture {};

TEST_F(ModifiedArap, StampsCustomerVendorAndLedgerRecordsLeftWithoutOne) {
  Install("modarap", {{"VH", "Vélsmiðja Hafnar hf."}});
  const TzvTableLayout* const layouts[] = {&kARCustomerLayout, &kARTransLayout, &kAPTransLayout,
                                           &kAPVendorLayout};
  {
    // Written past the tables, as an older version left them: record 1 fully stamped, record 2
    // with its creation only, record 3 with no stamp at all.
    auto db = Open("VH");
    for (const TzvTableLayout* layout : layouts) {
      TzvRecordFileWriter w(dir_ + "DATA/COMPANY/VH/" + layout->PhysicalName + ".DAT", db->ClientID());
      TzvRecordImage r(*layout);
      r.SetText("RecordCreator", "anna");
      r.SetStamp("RecordCreated", 2025, 3, 1, 1000);
      r.SetText("RecordModifier", "anna");
      r.SetStamp("RecordModified", 2025, 3, 2, 2000);
      w.Insert(r);
      r.Clear();
      r.SetText("RecordCreator", "gunnar");
      r.SetStamp("RecordCreated", 2024, 6, 15, 3600000);
      w.Insert(r);
      r.Clear();
      w.Insert(r);
    }
  }
  // -Table without -To names the tables only: no export.
  const std::vector<std::string> args = {"-Modified", "-Company", "VH", "-Table",
                                         "ARCUST,ARTRANS,APTRANS,APVEND"};
  EXPECT_EQ(Run(args), (std::vector<std::string>{"Table ARCUST.DAT: 2 changed records",
                                                 "Table ARTRANS.DAT: 2 changed records",
                                                 "Table APTRANS.DAT: 2 changed records",
                                                 "Table APVEND.DAT: 2 changed records",
                                                 "VH - Modification stamps set : 8 records in 4 tables"}));
  // Every stamp is set now: a second run changes nothing.
  EXPECT_EQ(Run(args),
            std::vector<std::string>{"VH - Modification stamps set : 0 records in 4 tables"});

  RegisterDataLayerTableClasses();
  auto db = Open("VH");
  struct Case {
    int32_t Id;
    double Modified;
    const char* Modifier;
  };
  const Case cases[] = {{1, EncodeDate(2025, 3, 2) + 2.0 / 86400, "anna"},
                        {2, EncodeDate(2024, 6, 15) + 1.0 / 24, "gunnar"},
                        {3, EncodeDate(1998, 11, 26) + 1.0 / 86400, "Admin"}};
  for (const TzvTableLayout* layout : layouts) {
    TzvTableClass cls = ReturnzvTableClass(layout->PhysicalName);
    ASSERT_NE(cls, nullptr) << layout->PhysicalName;
    std::unique_ptr<TzvTable> t = cls->Create();
    t->SetDatabase(db.get());
    t->Open();
    TzvField* modified = t->FieldByNameZv("RecordModified");
    TzvField* modifier = t->FieldByNameZv("RecordModifier");
    for (const Case& c : cases) {
      ASSERT_TRUE(t->Findkey({Variant(c.Id)})) << layout->PhysicalName << " " << c.Id;
      EXPECT_NEAR(modified->AsDateTime(), c.Modified, 0.5 / 86400000.0) << layout->PhysicalName << c.Id;
      EXPECT_EQ(modifier->AsString(), c.Modifier) << layout->PhysicalName << " " << c.Id;
    }
  }
}

}  // namespace
}  // namespace zv::test

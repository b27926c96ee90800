// The vendor table: its record layout, a record through the table class on an installation and
// the order of its number and name keys.
#include "tables/ap/ap_vendor.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

TEST(APVendorLayout, FieldsSitAtTheirRecordOffsets) {
  ExpectFieldsAt(kAPVendorLayout, {{"Number", 102, 13},
                                   {"Customer", 675, 13},
                                   {"LanguageCode", 688, 4},
                                   {"BalMode", 728, 4},
                                   {"RSK201", 767, 1},
                                   {"FixedPrice", 829, 8},
                                   {"X400Address", 1004, 151},
                                   {"Gender", 1234, 4},
                                   {"BOffNumber", 1260, 13},
                                   {"ExpenceAccountVAT3", 1352, 11}});
  EXPECT_EQ(LayoutRecordLength(kAPVendorLayout), 1381);
  EXPECT_EQ(kAPVendorLayout.Fields.size(), 94u);
  EXPECT_EQ(kAPVendorLayout.Segments.back().Key, 28);
  RegisterDataLayerTableClasses();
  EXPECT_EQ(ReturnzvTableClass(IDTABLEAPVENDORS), &k_TTableAPVendorClass);
}

class APVendorTable : public CompanyTest {
protected:
  void Add(const std::string& number, const std::string& name) {
    _TTableAPVendor t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(name);
    t.Post();
  }
};

TEST_F(APVendorTable, RecordReadsBackThroughTheTableClass) {
  {
    _TTableAPVendor t(db_.get());
    t.Open();
    EXPECT_EQ(t.RecFixedSize(), 1381);
    t.Insert();
    APVendorObject& o = t.Obj();
    o.Number->SetAsString("5501");
    o.Name->SetAsString("Ölgerðin");
    o.RSK201->SetAsBoolean(true);
    o.Gender->SetAsInteger(2);
    o.TransportUnitPrice->SetAsFloat(12.25);
    o.ExpenceAccountVAT3->SetAsString("7110");
    t.Post();
  }
  _TTableAPVendor t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("5501")}));
  APVendorObject& o = t.Obj();
  EXPECT_EQ(o.Name->AsString(), "Ölgerðin");
  EXPECT_TRUE(o.RSK201->AsBoolean());
  EXPECT_EQ(o.Gender->AsInteger(), 2);
  EXPECT_EQ(o.TransportUnitPrice->AsFloat(), 12.25);
  EXPECT_EQ(o.ExpenceAccountVAT3->AsString(), "7110");
  EXPECT_EQ(o.RecordCreator->AsString(), "jon");
}

TEST_F(APVendorTable, NumbersSortAsNumbersAndNamesInIcelandicOrder) {
  Add("300", "Þakverk");
  Add("40", "Ásbyrgi");
  Add("5", "Zink");
  EXPECT_EQ(InKeyOrder<_TTableAPVendor>(1, "Number"), AllRightJustified({"5", "40", "300"}, 12));
  EXPECT_EQ(InKeyOrder<_TTableAPVendor>(2, "Name"),
            (std::vector<std::string>{"Ásbyrgi", "Zink", "Þakverk"}));
}

}  // namespace
}  // namespace zv::testing

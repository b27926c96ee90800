// The vendor operations of the database: the vendor number counter, a vendor made from the
// national register, and whether a vendor's open items offset each other.
#include "tables/ap/ap_vendor_services.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_numbers.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/system/public_list_layouts.h"
#include "tables/system/public_lists.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Tests here write control strings, ledger items and register records through db_ of CompanyTest,
// then call the service under test on that same database.
class APVendorServices : public CompanyTest {};

TEST_F(APVendorServices, VendorNumbersCountOnTheStoredText) {
  // Control string 53 holds the last number given out, not the next one: from A0099 the digits
  // carry to A0100 and the letter stays.
  db_->SetGeCtrlString(53, "A0099");
  EXPECT_EQ(GetNextAPVendorNumber(*db_), "A0100");
  EXPECT_EQ(GetNextAPVendorNumber(*db_), "A0101");
  // Another user's facade counts on from what is stored.
  auto other = Connect();
  // The count goes on at A0102 over a second connection, so the counter must be read from the
  // database at each call and written back.
  EXPECT_EQ(GetNextAPVendorNumber(*other), "A0102");
  EXPECT_EQ(db_->GetGeCtrlString(53), "A0102");
}

TEST_F(APVendorServices, OpenItemsThatOffsetEachOther) {
  // Settled means that no open items of opposite sign stand beside each other: 100 and -40 could
  // be offset, while a single 100 counts as settled although it is unpaid.
  struct Case {
    const char* Vendor;
    std::vector<double> Amounts;
    bool Settled;
    double Balance;
  } cases[] = {{"10", {100, -40}, false, 60}, {"20", {100}, true, 100}, {"30", {}, true, 0}};
  _TTableAPTrans t(db_.get());
  t.Open();
  for (const Case& c : cases)
    for (double amount : c.Amounts) {
      t.Insert();
      t.Obj().Vendor->SetAsString(c.Vendor);
      t.Obj().CurAmount->SetAsFloat(amount);
      t.Post();
    }
  for (const Case& c : cases) {
    // Starts at -1 so that vendor 30, who has no items, shows that the balance is set to 0 and not
    // left alone.
    double balance = -1;
    EXPECT_EQ(APVendorIsFullySettled(*db_, c.Vendor, balance), c.Settled) << c.Vendor;
    EXPECT_DOUBLE_EQ(balance, c.Balance) << c.Vendor;
  }
}

TEST_F(APVendorServices, VendorFromTheNationalRegister) {
  {
    _TTableNation n(db_.get());
    n.Open();
    n.Insert();
    n.Obj().PersIdNumber->SetAsString("5501692399");
    n.Obj().Name->SetAsString("Heildverslun Hafnar hf.");
    n.Obj().Address->SetAsString("Hafnarstræti 1");
    n.Obj().Zipcode->SetAsString("101");
    n.Obj().Gender->SetAsString("3");
    n.Post();
  }
  // A number that is not in the register must make no vendor; the record count of 1 below covers
  // this call too.
  CreateFromNationVendor(*db_, "1234567890");
  // Leading blanks must not hinder the lookup, nor reach SSNumber, which is compared below without
  // stripping.
  CreateFromNationVendor(*db_, "  5501692399");
  _TTableAPVendor v(db_.get());
  v.Open();
  ASSERT_EQ(v.RecordCount(), 1);
  v.First();
  EXPECT_EQ(_BOff(v.Obj().Number->AsString()), "5501692399");
  EXPECT_EQ(v.Obj().SSNumber->AsString(), "5501692399");
  EXPECT_EQ(v.Obj().Name->AsString(), "Heildverslun Hafnar hf.");
  EXPECT_EQ(v.Obj().Address1->AsString(), "Hafnarstræti 1");
  EXPECT_EQ(v.Obj().ZipCode->AsString(), "101");
}

}  // namespace
}  // namespace zv::testing

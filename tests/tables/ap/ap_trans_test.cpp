// The vendor ledger: its record layout, an entry through the table class on an installation and
// the order of its vendor and voucher keys.
#include "tables/ap/ap_trans.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Pins the vendor ledger's record layout and class registration, then posts entries to an
// installation and reads them back by key and through a view filter. In the layout list a name is
// followed by offset and size, so LedgerAccount at 414 with 11 bytes ends where APRecordType
// starts, at 425. The table classes must be registered before one can be looked up by its table
// id. The later tests write through one table object and read through another, so what they see
// has been stored.
TEST(APTransLayout, FieldsSitAtTheirRecordOffsets) {
  ExpectFieldsAt(kAPTransLayout, {{"Origin", 102, 4},
                                  {"Vendor", 114, 13},
                                  {"Voucher", 131, 11},
                                  {"ToApprovement", 365, 4},
                                  {"OCRBank", 373, 5},
                                  {"LedgerAccount", 414, 11},
                                  {"APRecordType", 425, 4},
                                  {"UseOCR", 433, 1},
                                  {"OCRReference", 442, 31}});
  EXPECT_EQ(LayoutRecordLength(kAPTransLayout), 579);
  EXPECT_EQ(kAPTransLayout.Fields.size(), 53u);
  EXPECT_EQ(kAPTransLayout.Keys.size(), 17u);
  RegisterDataLayerTableClasses();
  EXPECT_EQ(ReturnzvTableClass(IDTABLEAPTRANSACTIONS), &k_TTableAPTransClass);
}

class APTransTable : public CompanyTest {
protected:
  // Opens a table of its own for each entry. The origin is always _cbAPInvoice, and the one date
  // fills both JournalDate and ToApprovement.
  void Add(const std::string& vendor, const std::string& voucher, TDateTime date, double amount,
           int32_t headId) {
    _TTableAPTrans t(db_.get());
    t.Open();
    t.Insert();
    APTransObject& o = t.Obj();
    o.Origin->SetAsInteger(_cbAPInvoice);
    o.HeadId->SetAsInteger(headId);
    o.Vendor->SetAsString(vendor);
    o.Voucher->SetAsString(voucher);
    o.JournalDate->SetAsDateTime(date);
    o.Amount->SetAsFloat(amount);
    o.ToApprovement->SetAsDateTime(date);
    t.Post();
  }
};

TEST_F(APTransTable, EntryReadsBackThroughTheTableClass) {
  const TDateTime date = EncodeDate(2026, 2, 28);
  Add("5501", "L-9", date, -48000, 41);
  _TTableAPTrans t(db_.get());
  t.Open();
  EXPECT_EQ(t.RecFixedSize(), 579);
  t.SetIndexNumber(1);
  // The key takes origin, head id and a third part that Add leaves unset, hence the 0.
  ASSERT_TRUE(t.Findkey({Variant(_cbAPInvoice), Variant(41), Variant(0)}));
  APTransObject& o = t.Obj();
  // Number-like text is stored right justified: 5501 is padded to 12 characters in a 13 byte
  // field, and L-9 to 10 in an 11 byte one.
  EXPECT_EQ(o.Vendor->AsString(), RightJustified("5501", 12));
  EXPECT_EQ(o.Voucher->AsString(), RightJustified("L-9", 10));
  EXPECT_EQ(o.Amount->AsFloat(), -48000);
  EXPECT_EQ(o.ToApprovement->AsDateTime(), date);
  // Add never sets the creator, so the table must have filled it in.
  EXPECT_EQ(o.RecordCreator->AsString(), "jon");
}

TEST_F(APTransTable, VendorsAndVouchersSortAsNumbers) {
  const TDateTime date = EncodeDate(2026, 1, 2);
  Add("100", "7", date, 1, 1);
  Add("9", "1000", date, 2, 2);
  Add("20", "80", date, 3, 3);
  // As plain text 100 would sort before 20 and 9; the padding makes the order numeric. The entries
  // are chosen so that voucher order is the exact reverse of vendor order, so a mixed-up index
  // would show.
  EXPECT_EQ(InKeyOrder<_TTableAPTrans>(2, "Vendor"), AllRightJustified({"9", "20", "100"}, 12));
  EXPECT_EQ(InKeyOrder<_TTableAPTrans>(5, "Voucher"),
            AllRightJustified({"7", "80", "1000"}, 10));
}

TEST_F(APTransTable, ViewFilterShowsOpenEntriesOfOneCurrency) {
  struct Entry {
    const char* Voucher;
    int Settled;
    const char* Currency;
  };
  // Entry 3 is fully settled and must stay hidden under each filter. Entry 4 has its currency in
  // lower case and must still be found by EUR.
  const Entry entries[] = {{"1", _cbNotSettled, "ISK"}, {"2", _cbPartlySettled, "EUR"},
                           {"3", _cbFullySettled, "EUR"}, {"4", _cbNotSettled, "eur"}};
  {
    _TTableAPTrans t(db_.get());
    t.Open();
    for (const Entry& e : entries) {
      t.Insert();
      t.Obj().Vendor->SetAsString("17");
      t.Obj().Voucher->SetAsString(e.Voucher);
      t.Obj().SettledType->SetAsInteger(e.Settled);
      t.Obj().CurrencyCode->SetAsString(e.Currency);
      t.Post();
    }
  }
  struct Case {
    const char* Currency;
    std::vector<std::string> Vouchers;
  };
  // An empty currency shows the open entries of all currencies, and one without entries gives an
  // empty view.
  const Case cases[] = {{"", {"1", "2", "4"}}, {"EUR", {"2", "4"}}, {"USD", {}}};
  _TTableAPTrans t(db_.get());
  t.Open();
  // Index 5 runs by voucher, which fixes the order the expected lists are written in.
  t.SetIndexNumber(5);
  for (const Case& c : cases) {
    // The filter is set again on the same open table, so each call must fully replace the one
    // before.
    t.ActivateViewFilter(c.Currency);
    std::vector<std::string> vouchers;
    for (t.First(); !t.Eof(); t.Next()) vouchers.push_back(t.Obj().Voucher->AsString());
    EXPECT_EQ(vouchers, AllRightJustified(c.Vouchers, 10)) << c.Currency;
  }
}

}  // namespace
}  // namespace zv::testing

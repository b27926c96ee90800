// A booking's figures and look-ups: its amounts (each invoice once per state), the overlap of
// price and availability periods, the look-ups of an unknown booking, all its memo pages, and the
// CRM prospect made once per identity number.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "tables/em/em_booking_info.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/memo_services.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

class BookingInfo : public BookingTest {};

// Three lines on one open point-of-sale invoice count it once, and all three in the total; a
// posted one is invoiced; a line on no invoice counts in the total only.
TEST_F(BookingInfo, AmountsCountEachInvoiceOncePerState) {
  const int32_t booking = Book(kEMKindEvent, "V1", Day(2026, 6, 1), Day(2026, 6, 2));
  auto head = [&](double total) {
    TzvTable& t = db_->SharedTable(IDTABLEEMINVOICES);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString("V1");
    t.FieldByNameZv("TotalAmount")->SetAsFloat(total);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  };
  const int32_t open = head(3000), posted = head(700);
  _TTableEMBookingSaleLines lines(db_.get());
  lines.Open();
  lines.SkipDoFieldChange = true;
  struct TLine { int32_t Status, Head; double PriceWithTax; };
  for (const TLine& l : {TLine{3, open, 1000}, {3, open, 1000}, {3, open, 1000}, {4, posted, 700}, {0, 0, 250}}) {
    lines.Insert();
    lines.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(l.Status);
    lines.FieldByNameZv("SoHeadRecId")->SetAsInteger(l.Head);
    lines.FieldByNameZv("Quantity")->SetAsFloat(1);
    lines.FieldByNameZv("ItemPriceWithTax")->SetAsFloat(l.PriceWithTax);
    lines.Post();
  }
  double total = -1, invoiced = -1, openInvoiced = -1, invoicedCur = -1, openCur = -1;
  GetEMBookingAmountInfo(*db_, "V1", total, invoiced, openInvoiced, invoicedCur, openCur);
  EXPECT_EQ(total, 3950);
  EXPECT_EQ(openInvoiced, 3000);
  EXPECT_EQ(invoiced, 700);
  GetEMBookingAmountInfo(*db_, "NONE", total, invoiced, openInvoiced, invoicedCur, openCur);
  EXPECT_EQ(total + invoiced + openInvoiced + invoicedCur + openCur, 0);
}

// A period may start the day another ends; one that starts a day earlier, or encloses another,
// overlaps it; the row itself is no other.
TEST_F(BookingInfo, PeriodsOverlap) {
  TzvTable& prices = db_->SharedTable(&k_TTableEMResourcePricesClass);
  prices.Insert();
  prices.FieldByNameZv("OwnerRecordId")->SetAsInteger(5);
  prices.FieldByNameZv("GroupID")->SetAsString("DBL");
  prices.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 6, 1));
  prices.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 6, 10));
  prices.Post();
  const int32_t self = prices.FieldByNameZv("RecordId")->AsInteger();
  struct TCase { const char* What; int D1, D2; int32_t Skip; bool Overlaps; };
  const TCase cases[] = {
      {"starts the day it ends", 10, 20, 0, false},
      {"starts a day earlier", 9, 20, 0, true},
      {"encloses it", 1, 30, 0, true},
      {"within it", 3, 4, 0, true},
      {"ends the day it starts", 0, 1, 0, false},
      {"the row itself", 3, 4, self, false},
  };
  for (const TCase& c : cases) {
    const double d1 = Day(2026, 6, 1) + c.D1 - 1, d2 = Day(2026, 6, 1) + c.D2 - 1;
    EXPECT_EQ(EMResourcePricesDatesIntersect(*db_, 5, "DBL", c.Skip, d1, d2), c.Overlaps) << c.What;
  }
  EXPECT_FALSE(EMResourcePricesDatesIntersect(*db_, 6, "DBL", 0, Day(2026, 6, 3), Day(2026, 6, 4))) << "another owner";
}

TEST_F(BookingInfo, LookupsMemoAndProspects) {
  EXPECT_EQ(EMBookingColor(*db_, "NONE"), -1);
  EXPECT_EQ(GetEMBookingID(*db_, "NONE"), -1);
  EXPECT_EQ(GetEMBookingType(*db_, std::string("NONE")), 0);
  EXPECT_EQ(EMBookingDescription(*db_, "NONE"), "");
  EXPECT_THROW(EMBookingType(*db_, "NONE"), std::exception);
  const int32_t booking = Book(kEMKindEvent, "V1", Day(2026, 6, 1), Day(2026, 6, 2));
  EXPECT_EQ(EMBookingType(*db_, "V1"), kEMKindEvent);
  EXPECT_EQ(EMBookingDefaultPrice(*db_, booking), "");
  EXPECT_EQ(EMGetAllBookingMemo(*db_, "V1"), "");
  InsertUpdateGeMemo(*db_, IDTABLEEMBOOKING, booking, 0, 0, "Fyrsta", "A", 0);
  InsertUpdateGeMemo(*db_, IDTABLEEMBOOKING, booking, 0, 1, "Önnur", "B", 0);
  const std::string all = EMGetAllBookingMemo(*db_, "V1");
  EXPECT_NE(all.find("\rA: \r"), std::string::npos) << all;
  EXPECT_NE(all.find("\rB: \r"), std::string::npos) << all;
  EXPECT_LT(all.find("Fyrsta"), all.find("Önnur"));
  EMCreateCRMProcpects(*db_, "0101302989", "Jón");
  EMCreateCRMProcpects(*db_, "0101302989", "Annar");
  TzvTable& prospects = db_->SharedTable(IDTABLECRMPROSPECTS);
  int n = 0;
  for (prospects.First(); !prospects.Eof(); prospects.Next())
    if (prospects.FieldByNameZv("IdNumber")->AsString().find("0101302989") != std::string::npos) {
      ++n;
      EXPECT_EQ(prospects.FieldByNameZv("FullName")->AsString(), "Jón");
    }
  EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace zv::testing

// The invoice service: the registry's service, the policy answers by payment type and invoice
// grouping, the room's fixed-price lines, whether a sale line's document exists, and the invoice
// line containers (merging by terms and room, customer groups by number and sales person).
#include "booking/invoice_service.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "foundation/integer_list.h"
#include "tables/em/em_sale_lines.h"
#include "tests/booking/booking_services_fixture.h"

namespace zv::testing {
namespace {

class InvoiceService : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    invoice_ = std::make_unique<TEMInvoiceServiceTableImpl>(*db_);
  }
  void TearDown() override {
    invoice_.reset();
    BookingServicesTest::TearDown();
  }
  int32_t Policy(const std::string& number, int32_t paymentType, bool oneForAll, bool separateExtras) {
    const int32_t id = Book(kEMKindHotel, number, Mar(2), Mar(4), "HOT1");
    _TTableEMBooking t(db_.get());
    t.Open();
    EXPECT_TRUE(t.Findkey({Variant(id)}));
    t.Edit();
    t.Obj().PaymentType->SetAsInteger(paymentType);
    t.Obj().OneInvoiceForAllRooms->SetAsBoolean(oneForAll);
    t.Obj().SeperateExtrasInvoice->SetAsBoolean(separateExtras);
    t.Post();
    return id;
  }
  int32_t Line(int32_t booking, const std::string& room, bool included, int32_t status = 0, int32_t head = 0) {
    _TTableEMBookingSaleLines lines(db_.get());
    lines.Open();
    lines.SkipDoFieldChange = true;
    lines.Insert();
    lines.FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    lines.FieldByNameZv("ResourceCode")->SetAsString(room);
    lines.FieldByNameZv("IncludedInPrice")->SetAsBoolean(included);
    lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(status);
    lines.FieldByNameZv("SoHeadRecId")->SetAsInteger(head);
    lines.FieldByNameZv("Quantity")->SetAsFloat(1);
    lines.Post();
    return lines.FieldByNameZv("RecordId")->AsInteger();
  }
  int32_t PosInvoice() {
    TzvTable& t = db_->SharedTable(IDTABLEEMINVOICES);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString("P");
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  std::unique_ptr<TEMInvoiceServiceTableImpl> invoice_;
};

// Each payment type against single-room and whole-booking requests: a prepaid booking is invoiced
// when made only; at check-in type 1 invoices the request matching its grouping; at check-out
// types 2 to 4 do the same.
TEST_F(InvoiceService, PolicyByPaymentTypeAndGrouping) {
  Stock();
  struct Case {
    int32_t PaymentType;
    bool OneForAll;
    bool OnNew, InSingle, InAll, OutSingle, OutAll;
  };
  const Case cases[] = {
      {0, false, true, false, false, false, false}, {0, true, true, false, false, false, false},
      {1, true, false, false, true, false, false},  {1, false, false, true, false, false, false},
      {2, true, false, false, false, false, true},  {2, false, false, false, false, true, false},
      {3, true, false, false, false, false, true},  {4, false, false, false, false, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string number = "P" + std::to_string(++n);
    Policy(number, c.PaymentType, c.OneForAll, false);
    SCOPED_TRACE(number);
    EXPECT_EQ(invoice_->ShouldCreateInvoiceOnNewBooking(number), c.OnNew);
    EXPECT_EQ(invoice_->ShouldCreateInvoiceOnCheckin(number, true), c.InSingle);
    EXPECT_EQ(invoice_->ShouldCreateInvoiceOnCheckin(number, false), c.InAll);
    EXPECT_EQ(invoice_->ShouldCreateInvoiceOnCheckout(number, true), c.OutSingle);
    EXPECT_EQ(invoice_->ShouldCreateInvoiceOnCheckout(number, false), c.OutAll);
    EXPECT_EQ(invoice_->OneInvoiceForAllRooms(number), c.OneForAll);
  }
  // The outputs carry the booking's flags whether the answer is yes or no.
  Policy("X1", 0, true, true);
  bool separate = false, oneForAll = false;
  EXPECT_FALSE(invoice_->ShouldCreateInvoiceOnCheckout("X1", separate, oneForAll, true));
  EXPECT_TRUE(separate);
  EXPECT_TRUE(oneForAll);
  Policy("X2", 2, false, false);
  separate = oneForAll = true;
  EXPECT_TRUE(invoice_->ShouldCreateInvoiceOnCheckout("X2", separate, true));
  EXPECT_FALSE(separate);
  EXPECT_FALSE(invoice_->FixedCostInvoiceCreatedForAllRooms("X2"));
}

TEST_F(InvoiceService, AMissingBookingIsNamed) {
  Stock();
  struct Case {
    const char* What;
    std::function<void()> Call;
    const char* Text;
  } cases[] = {
      {"check-in", [&] { invoice_->ShouldCreateInvoiceOnCheckin("ENGIN", true); },
       "Það er enginn bókun númer 'ENGIN' til í kerfinu"},
      {"check-out", [&] { invoice_->ShouldCreateInvoiceOnCheckout("ENGIN", true); },
       "Það er enginn bókun númer 'ENGIN' til í kerfinu"},
      {"new", [&] { invoice_->ShouldCreateInvoiceOnNewBooking("ENGIN"); }, "Það er enginn bókun númer 'ENGIN' til í kerfinu"},
      {"grouping", [&] { invoice_->OneInvoiceForAllRooms("ENGIN"); }, "Það er enginn bókun númer 'ENGIN' til í kerfinu"},
  };
  for (auto& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << c.What << " answered";
    } catch (const EInvoiceServiceException& e) {
      EXPECT_NE(std::string(e.what()).find(c.Text), std::string::npos) << c.What << ": " << e.what();
    }
  }
}

// A room with a line included in the price has its fixed-price lines made; another room has
// not; the booking as a whole has. Fixed costs count as invoiced for a room while no included
// line of it is billed, not when one is, nor for a room without lines.
TEST_F(InvoiceService, FixedPriceLinesOfARoom) {
  Stock();
  const int32_t booking = Policy("F1", 2, false, false);
  Line(booking, "101", true);
  Line(booking, "101", false);
  Line(booking, "102", false);
  EXPECT_FALSE(invoice_->ShouldCreateBookingSaleLines("F1", "101"));
  EXPECT_TRUE(invoice_->ShouldCreateBookingSaleLines("F1", "102"));
  EXPECT_TRUE(invoice_->ShouldCreateBookingSaleLines("F1", "103"));
  EXPECT_FALSE(invoice_->ShouldCreateBookingSaleLines("F1", ""));

  EXPECT_TRUE(invoice_->FixedCostInvoiceCreatedForRoom("F1", "101"));
  EXPECT_FALSE(invoice_->FixedCostInvoiceCreatedForRoom("F1", "103"));
  // A line whose document was deleted is unbilled again.
  Line(booking, "101", true, kEMSaleLineUnpostedInvoice, 4711);
  EXPECT_TRUE(invoice_->FixedCostInvoiceCreatedForRoom("F1", "101"));
  Line(booking, "101", true, kEMSaleLineUnpostedPosInvoice, PosInvoice());
  EXPECT_FALSE(invoice_->FixedCostInvoiceCreatedForRoom("F1", "101"));
  // The ranges are lifted: the table reads whole again.
  _TTableEMBookingSaleLines lines(db_.get());
  lines.Open();
  EXPECT_EQ(lines.RecordCount(), 5);
}

TEST_F(InvoiceService, WhetherADocumentExists) {
  Stock();
  const int32_t pos = PosInvoice();
  EXPECT_FALSE(invoice_->InvoiceExists(kEMSaleLineNotInvoiced, pos));
  EXPECT_FALSE(invoice_->InvoiceExists(kEMSaleLineUnpostedInvoice, 4711));
  EXPECT_FALSE(invoice_->InvoiceExists(kEMSaleLinePostedInvoice, 4711));
  EXPECT_TRUE(invoice_->InvoiceExists(kEMSaleLineUnpostedPosInvoice, pos));
  EXPECT_TRUE(invoice_->InvoiceExists(kEMSaleLinePostedPosInvoice, pos));
  EXPECT_FALSE(invoice_->InvoiceExists(kEMSaleLinePostedPosInvoice, pos + 1));
  try {
    invoice_->InvoiceExists(5, 1);
    ADD_FAILURE() << "status 5 answered";
  } catch (const EInvoiceServiceException& e) {
    EXPECT_NE(std::string(e.what()).find("Gat ekki athugað hvort reikningur er til - '"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(TEMInvoiceServiceTableImpl::GetOwnerType(kEMKindHotel), 1);
  EXPECT_EQ(TEMInvoiceServiceTableImpl::GetOwnerType(kEMKindEvent), 0);
}

TEST_F(InvoiceService, TheRegistryServesTheTableService) {
  auto service = GetDefaultServicesRegistry().GetInvoiceService(*db_);
  ASSERT_NE(dynamic_cast<TEMInvoiceServiceTableImpl*>(service.get()), nullptr);
}

// The same terms in two rooms: two lines apart, one line summed when items are summarized. Other
// terms (price, period, description) always make lines of their own; codes sort without case.
TEST(InvoiceLines, MergedByTermsAndRoom) {
  for (const bool summarize : {false, true}) {
    TInvoiceLines lines;
    lines.SetSummarizeItem(summarize);
    TInvoiceLineTerms t{.ItemCode = "GIST", .ItemDescription = "Gisting", .Quantity = 2, .ItemPrice = 100,
                        .ItemPriceWithTax = 111, .ItemDiscount = 5, .DateFrom = 10, .DateTo = 12,
                        .ResourceCode = "101", .CurrencyCode = "", .Exchange = 1.0};
    lines.AddItem(t);
    t.ResourceCode = "102";
    lines.AddItem(t);
    TInvoiceLineTerms other = t;
    other.ItemPriceWithTax = 112;
    lines.AddItem(other);
    other = t;
    other.DateTo = 13;
    lines.AddItem(other);
    other = t;
    other.ItemCode = "gist";
    other.ItemDescription = "Önnur";
    lines.AddItem(other);
    other = t;
    other.ItemCode = "AUKA";
    lines.AddItem(other);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.GetInvoiceLines(0).front()->ItemCode, "AUKA");
    const auto& gist = lines.GetInvoiceLines(1);
    ASSERT_EQ(gist.size(), summarize ? 4u : 5u) << summarize;
    EXPECT_EQ(gist[0]->Quantity, summarize ? 4 : 2);
    EXPECT_EQ(gist[0]->ItemDiscount, summarize ? 10 : 5);
    EXPECT_EQ(gist[0]->Exchange, 1.0);
  }
  TInvoiceLines lines;
  EXPECT_THROW(lines.GetInvoiceLines(0), Exception);
}

TEST(InvoiceLines, CustomerGroupsByNumberAndSalesPerson) {
  TCustomerAbstractList customers;
  auto add = [&](const char* number, const char* salesPerson) {
    auto group = std::make_unique<TInvoiceLineAbstractList>();
    group->SetNumber(number);
    group->SalesPerson = salesPerson;
    auto* raw = group.get();
    customers.Add(std::move(group));
    return raw;
  };
  auto* first = add(" 1001 ", "ANNA");
  auto* second = add("1001", "Jón");
  EXPECT_EQ(customers.GetCustomerByNumber("1001", "anna"), first);
  EXPECT_EQ(customers.GetCustomerByNumber("1001", "JÓN"), second);
  EXPECT_EQ(customers.GetCustomerByNumber("1002", "ANNA"), nullptr);
  EXPECT_EQ(customers.GetCustomerByNumber("1001", ""), nullptr);
}

}  // namespace
}  // namespace zv::testing

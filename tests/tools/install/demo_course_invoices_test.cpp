// The demo's October seminar of ENS1, its students priced and invoiced per payer: the first student
// pays for himself and for the third, the second for himself; then the desk's path on it: nothing
// is priced or billed twice, and an invoice deleted gives its lines back to the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booking/services_registry.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/integer_list.h"
#include "foundation/text_helpers.h"
#include "tables/em/em_sale_lines.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/em/course_invoices.h"

namespace zv {
namespace {

class DemoCourseInvoices : public test::InstallationTest {
protected:
  DemoCourseInvoices() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    TzvTable& b = db_->SharedTable(IDTABLEEMBOOKING);
    for (b.First(); !b.Eof(); b.Next())
      if (b.FieldByNameZv("Name")->AsString() == kDemoInvoicedSeminarName) {
        seminar_ = b.FieldByNameZv("RecordId")->AsInteger();
        number_ = b.FieldByNameZv("BookingNumber")->AsString();
      }
  }
  struct TSaleLine {
    int32_t Id;
    std::string Customer;
    int32_t Status, Head;
  };
  std::vector<TSaleLine> SaleLines() {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMSaleLinesByBooking);
    t.SetRange({Variant(seminar_)}, {Variant(seminar_)});
    std::vector<TSaleLine> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({t.FieldByNameZv("RecordId")->AsInteger(), _BOff_(t.FieldByNameZv("Customer")->AsString()),
                      t.FieldByNameZv("InvoiceStatus")->AsInteger(), t.FieldByNameZv("SoHeadRecId")->AsInteger()});
    return rows;
  }
  // The customer of the sales head and the texts of its lines.
  std::pair<std::string, std::vector<std::string>> Invoice(int32_t head) {
    _TTableSoHead h(db_.get());
    h.Open();
    h.SetIndexNumber(0);
    if (!h.Findkey({Variant(head)})) return {};
    EXPECT_EQ(h.Obj().Origin->AsInteger(), 10);
    EXPECT_EQ(h.Obj().Reference->AsString(), number_);
    _TTableSoLine l(db_.get());
    l.Open();
    l.FieldByNameZv("MemoText")->SetActive(true);
    l.SetRange({Variant(head)}, {Variant(head)});
    std::vector<std::string> texts;
    for (l.First(); !l.Eof(); l.Next()) texts.push_back(l.FieldByNameZv("MemoText")->AsString());
    return {_BOff_(h.Obj().Customer->AsString()), texts};
  }
  int32_t seminar_ = 0;
  std::string number_;
};

TEST_F(DemoCourseInvoices, ParticipantsOneWithAPayerInvoicedPerPayer) {
  ASSERT_NE(seminar_, 0);
  auto lines = SaleLines();
  ASSERT_EQ(lines.size(), 3u);
  std::vector<int32_t> heads;
  for (const auto& line : lines) {
    EXPECT_EQ(line.Status, kEMSaleLineUnpostedInvoice);
    if (std::find(heads.begin(), heads.end(), line.Head) == heads.end()) heads.push_back(line.Head);
  }
  ASSERT_EQ(heads.size(), 2u);
  // The payer's invoice: his own line, and the line of the student he pays for, naming that one.
  const std::string payer = lines[0].Customer;
  int32_t payersHead = 0;
  for (int32_t head : heads) {
    const auto [customer, texts] = Invoice(head);
    const size_t named = std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.find(" [") != std::string::npos; });
    if (customer == payer) {
      payersHead = head;
      EXPECT_EQ(texts.size(), 2u);
      EXPECT_EQ(named, 1u);
    } else {
      EXPECT_EQ(texts.size(), 1u);
      EXPECT_EQ(named, 0u);
    }
  }
  ASSERT_NE(payersHead, 0);

  // Priced and billed already: a second run makes nothing.
  auto invoices = GetDefaultServicesRegistry().GetInvoiceService(*db_);
  ASSERT_TRUE(invoices->CreateCourseInvoiceLines(number_));
  EXPECT_EQ(SaleLines().size(), 3u);
  EXPECT_EQ(invoices->CreateBookingInvoices(seminar_, nullptr)->Count(), 0);

  // The payer's invoice deleted, its two lines are billed again by the next run, to him alone.
  {
    _TTableSoHead h(db_.get());
    h.Open();
    h.SetIndexNumber(0);
    ASSERT_TRUE(h.Findkey({Variant(payersHead)}));
    h.Delete();
  }
  auto again = invoices->CreateBookingInvoices(seminar_, nullptr);
  ASSERT_EQ(again->Count(), 1);
  EXPECT_EQ(Invoice(again->GetItem(0)).first, payer);
  EXPECT_EQ(Invoice(again->GetItem(0)).second.size(), 2u);
  for (const auto& line : SaleLines()) EXPECT_EQ(line.Status, kEMSaleLineUnpostedInvoice);
}

}  // namespace
}  // namespace zv

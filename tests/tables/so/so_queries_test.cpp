// Sale figures of an item, open documents before a date, invoice numbers and record ids, posted
// line sums, the e-mail address of a document, and the sales lookups and their view-id rows.
#include "tables/so/so_queries.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/machine_identity.h"
#include "foundation/packed_dates.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/sales_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ge/memo_services.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_journal.h"
#include "tables/so/so_line.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payments.h"
#include "tables/so/so_registers.h"
#include "tables/so/so_settings.h"
#include "tables/so/so_shared_tables.h"
#include "tables/so/so_totals.h"
#include "tables/so/so_totals_rebuild.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tables/so/raw_rows.h"

namespace zv {
namespace {

// Each test starts from the fixture's own installation, writes the few rows it needs straight into
// the tables, calls one group of sales queries and compares the answers with figures worked out by
// hand. The last test has no such figures: it asks two queries the same question and requires
// equal answers. Dates pass through D, which takes year, month, day and hands them to the packing
// function in the opposite order. Several queries work through tables shared by the whole database
// object, so some tests also check the state in which a query leaves such a table.
uint32_t D(int y, int m, int d) { return PackDayMounthYear(d, m, y); }

// Holds what the tests share: raw row writing and a running sequence number. GoogleTest builds a
// new fixture object for each test, so the numbering starts again every time.
class SoQueriesTest : public test::InstallationTest {
protected:
  // Hands the row to the raw row helper on this test's database and passes back the helper's
  // number, which the tests below use as the record id of the row.
  int32_t Row(const TzvTableLayout& layout, const std::function<void(TzvTable&)>& fill) {
    return test::RawRow(*db_, layout, fill);
  }
  // All lines go to head 1 and the one item VARA, so only customer, date and quantity tell them
  // apart. No amount or price is set, so tests built on these lines can check quantities and dates
  // but no prices.
  void PostedLine(const char* customer, uint32_t date, double quantity) {
    Row(kSOPostedLineLayout, [&](TzvTable& t) {
      t.FieldByNameZv("HeadId")->SetAsInteger(1);
      // Incremented before use, so the first line gets 1 and no two lines of head 1 share a
      // sequence number.
      t.FieldByNameZv("SequenceNumber")->SetAsInteger(++fSeq);
      t.FieldByNameZv("ItemCode")->SetAsString("VARA");
      t.FieldByNameZv("Customer")->SetAsString(customer);
      t.FieldByNameZv("InvoiceDate")->SetAsDate(date);
      t.FieldByNameZv("Quantity")->SetAsFloat(quantity);
    });
  }
  int32_t fSeq = 0;
};

// iDate in June 2020: 36 months reach back to July 2017, 12 to July 2019, 3 to April 2020.
TEST_F(SoQueriesTest, SaleFiguresFromThePostedLines) {
  PostedLine("A", D(2017, 6, 30), 1000);  // too old
  // The quantities are different powers of ten, so the digits of a sum show which lines were
  // counted: 10111 is 1 + 10 + 100 + 10000.
  PostedLine("A", D(2017, 7, 1), 1);
  PostedLine("B", D(2019, 7, 1), 10);
  PostedLine("A", D(2020, 4, 2), 100);
  // The small "a" must count as customer A: the customer's 36 months are 1 + 100 + 10000 = 10101,
  // without B's 10.
  PostedLine("a", D(2020, 6, 30), 10000);
  PostedLine("A", D(2020, 7, 1), 99999);  // after the month
  TzvSaleInfo v;
  v.iCustomer = "A";
  v.iItemCode = "VARA";
  // Mid-month on purpose: the line of 30 June is after this day and still counts, because the
  // periods are whole calendar months.
  v.iDate = D(2020, 6, 15);
  v.vCustLastPrice = 7;  // not read from the lines, so kept
  SaleInfo(*db_, v);
  EXPECT_DOUBLE_EQ(v.vItem36Month, 10111);
  EXPECT_DOUBLE_EQ(v.vItem12Month, 10110);
  EXPECT_DOUBLE_EQ(v.vItem3Month, 10100);
  EXPECT_DOUBLE_EQ(v.vItemMonth, 10000);
  EXPECT_DOUBLE_EQ(v.vCust36Month, 10101);
  EXPECT_DOUBLE_EQ(v.vCust12Month, 10100);
  EXPECT_EQ(v.vCustLastDate, D(2020, 6, 30));
  EXPECT_DOUBLE_EQ(v.vCustLast, 10000);
  EXPECT_EQ(v.vItemLastDate, D(2020, 6, 30));
  EXPECT_DOUBLE_EQ(v.vCustLastPrice, 7);
  // The shared table is back to every field and no range.
  TzvTable& lines = db_->SharedTable(IDTABLESOPOSTEDLINE);
  EXPECT_TRUE(lines.FieldByNameZv("NetAmount")->Active());
  // All six lines, including the two outside the 36 months: a range left on the shared table would
  // give fewer and would also mislead the next user of that table.
  EXPECT_EQ(lines.RecordCount(), 6);
}

// The totals count the same 36 months as the lines; a row without last values gives its own.
TEST_F(SoQueriesTest, SaleFiguresFromTheTotals) {
  // One row of the totals table, which sums a customer's sales of the item for one month. Period
  // is written as year times 100 plus month, so 202006 is June 2020.
  struct Total {
    int32_t Period;
    const char* Customer;
    double Quantity, NetAmount, LastQuantity, LastPrice;
    uint32_t LastDate;
  };
  const Total totals[] = {
      {201706, "A", 1000, 0, 0, 0, D(2017, 6, 5)},  // the 37th month back: not counted
      {201707, "A", 1, 10, 0, 0, D(2017, 7, 5)},
      {202006, "A", 4, 100, 0, 0, D(2020, 6, 5)},
      {202005, "B", 0, 50, 0, 0, D(2020, 6, 9)},
  };
  // The LastQuantity and LastPrice of these rows are all zero, so the expected last figures have
  // to come from Quantity and NetAmount.
  for (const Total& t : totals)
    Row(kSOTotalsLayout, [&](TzvTable& r) {
      r.FieldByNameZv("ItemCode")->SetAsString("VARA");
      r.FieldByNameZv("Period")->SetAsInteger(t.Period);
      r.FieldByNameZv("Customer")->SetAsString(t.Customer);
      r.FieldByNameZv("Quantity")->SetAsFloat(t.Quantity);
      r.FieldByNameZv("NetAmount")->SetAsFloat(t.NetAmount);
      r.FieldByNameZv("LastQuantity")->SetAsFloat(t.LastQuantity);
      r.FieldByNameZv("LastPrice")->SetAsFloat(t.LastPrice);
      r.FieldByNameZv("LastDate")->SetAsDate(t.LastDate);
    });
  TzvSaleInfo v;
  v.iCustomer = "A";
  v.iItemCode = "VARA";
  v.iDate = D(2020, 6, 15);
  v.vCustLastPrice = 7;
  SaleInfoNew(*db_, v);
  // 1 from July 2017 plus 4 from June 2020; B's row adds a quantity of 0. The 1000 of period
  // 201706 would show at once if the window were a month too long.
  EXPECT_DOUBLE_EQ(v.vItem36Month, 5);
  EXPECT_DOUBLE_EQ(v.vCust36Month, 5);
  EXPECT_DOUBLE_EQ(v.vCustMonth, 4);
  EXPECT_DOUBLE_EQ(v.vItem3Month, 4);
  EXPECT_DOUBLE_EQ(v.vCustLast, 4);
  // Derived from the June row, which has no last price of its own: net amount 100 divided by
  // quantity 4.
  EXPECT_DOUBLE_EQ(v.vCustLastPrice, 25);
  // The item's last sale had no quantity: its price stays the one before.
  EXPECT_EQ(v.vItemLastDate, D(2020, 6, 9));
  // This is 10 / 1 from July 2017. The 25 of June's row is not taken, since its last date, 5 June,
  // is before the 9 June already found in B's row of period 202005.
  EXPECT_DOUBLE_EQ(v.vItemLastPrice, 10);
}

TEST_F(SoQueriesTest, OpenDocumentsBeforeADate) {
  // With no lines at all the answer is no, so the later yes for date 0 comes from the rows added
  // here.
  EXPECT_FALSE(HasOpenSoInvoices(*db_, 0));
  auto line = [&](int32_t type, uint32_t date) {
    Row(kSOLineLayout, [&](TzvTable& t) {
      // Type plus one gives each document its own head id, 3 and 5 here, so both lines can use
      // sequence number 1.
      t.FieldByNameZv("HeadId")->SetAsInteger(type + 1);
      t.FieldByNameZv("SequenceNumber")->SetAsInteger(1);
      t.FieldByNameZv("SalesType")->SetAsInteger(type);
      t.FieldByNameZv("InvoiceDate")->SetAsDate(date);
    });
  };
  line(2, D(2020, 3, 1));  // a quotation
  EXPECT_FALSE(HasOpenSoInvoices(*db_, D(2020, 4, 1)));
  line(4, D(2020, 4, 1));  // a project invoice, on the day itself
  EXPECT_FALSE(HasOpenSoInvoices(*db_, D(2020, 4, 1)));
  EXPECT_TRUE(HasOpenSoInvoices(*db_, D(2020, 4, 2)));
  // Date 0 means no date limit: an open invoice line of any date is enough.
  EXPECT_TRUE(HasOpenSoInvoices(*db_, 0));

  // A journal counts when its period reaches before the date, as the other documents do.
  EXPECT_FALSE(HasOpenSoJournals(*db_, 0));
  Row(kSOJournalHeadLayout, [&](TzvTable& t) {
    t.FieldByNameZv("PeriodFrom")->SetAsDate(D(2020, 5, 1));
    t.FieldByNameZv("PeriodTo")->SetAsDate(D(2020, 5, 31));
  });
  EXPECT_TRUE(HasOpenSoJournals(*db_, 0));
  // The period starts on 1 May, so nothing of it lies before that day; the limit itself is
  // excluded, as with the invoices above.
  EXPECT_FALSE(HasOpenSoJournals(*db_, D(2020, 5, 1)));
  EXPECT_TRUE(HasOpenSoJournals(*db_, D(2020, 6, 1)));
  EXPECT_FALSE(HasOpenInJournals(*db_, 0));
  EXPECT_FALSE(HasUnpostedInJournal(*db_, 3));
}

TEST_F(SoQueriesTest, InvoiceNumbersRecordIdsAndPostedLines) {
  auto head = [&](const TzvTableLayout& layout, int32_t type, int32_t number) {
    return Row(layout, [&](TzvTable& t) {
      t.FieldByNameZv("SalesType")->SetAsInteger(type);
      t.FieldByNameZv("InvoiceNumber")->SetAsInteger(number);
    });
  };
  // The four heads differ in table, sales type and number, so a lookup that ignores one of these
  // finds the wrong row or none.
  const int32_t invoice = head(kSOPostedHeadLayout, 0, 100);
  const int32_t project = head(kSOPostedHeadLayout, 4, 200);
  const int32_t order = head(kSOHeadLayout, 1, 300);
  const int32_t backOrder = head(kSOPostedHeadBQLayout, 3, 400);
  EXPECT_EQ(SoGetPostedRecordId(*db_, 100), invoice);
  // A posted head of another type is not invoice 200.
  EXPECT_EQ(SoGetPostedRecordId(*db_, 200), -1);
  // A miss is not reported alike everywhere: this function gives -1, while the invoice number and
  // head record id lookups below give 0. Callers must test for the right one.
  EXPECT_EQ(SoGetPostedRecordId(*db_, 101), -1);
  EXPECT_EQ(SOGetInvoiceNumber(*db_, project), 200);
  EXPECT_EQ(SOGetInvoiceNumber(*db_, 4711), 0);
  EXPECT_EQ(SOHeadRecordId(*db_, 1, 300, false), order);
  // The last argument chooses the table: true finds the back order in the BQ table of posted
  // heads, false finds the order among the open heads.
  EXPECT_EQ(SOHeadRecordId(*db_, 3, 400, true), backOrder);
  EXPECT_EQ(SOHeadRecordId(*db_, 1, 301, false), 0);
  EXPECT_TRUE(SOHeadExists(*db_, 1, 300, false));
  EXPECT_TRUE(SOHeadExists(*db_, order));
  EXPECT_FALSE(SOHeadExists(*db_, invoice + 1000));
  EXPECT_TRUE(SOPostedHeadExists(*db_, invoice, false));
  // The last argument decides what a missing head does: with false the caller gets an answer, with
  // true an Exception.
  EXPECT_THROW(SOPostedHeadExists(*db_, 4711, true), Exception);
  // The invoice has no lines yet, and a head without lines counts as having only zero lines.
  EXPECT_TRUE(SOPostedHeadHasAllZeroLines(*db_, invoice));
  int32_t seq = 0;
  for (double amount : {0.00001, 1240.0, 0.0})
    Row(kSOPostedLineLayout, [&](TzvTable& t) {
      t.FieldByNameZv("HeadId")->SetAsInteger(invoice);
      t.FieldByNameZv("SequenceNumber")->SetAsInteger(++seq);
      t.FieldByNameZv("NetAmountWithTax")->SetAsFloat(amount);
    });
  EXPECT_TRUE(SOPostedLineExists(*db_, invoice, 1));
  // The tolerance is far below the smallest amount, so the sum must keep the 0.00001: a total
  // rounded to hundredths would fail.
  EXPECT_NEAR(SOPostedLineTotalNetAmountWithTax(*db_, invoice), 1240.00001, 1e-9);
  EXPECT_FALSE(SOPostedHeadHasAllZeroLines(*db_, invoice));
  EXPECT_EQ(SOInvoiceAttachment(*db_, 4711, true), "");
  InsertUpdateGeMemo(*db_, IDTABLESOPOSTEDHEAD, invoice, 401, 0, "fylgiskjal.pdf", 0);
  // rfind with start position 0 can match only at the beginning, so this asks that the text starts
  // with the file name and allows something after it.
  EXPECT_EQ(SOInvoiceAttachment(*db_, invoice, true).rfind("fylgiskjal.pdf", 0), 0u);
  // The attachment has been read by now, yet the field must be inactive in the shared head table,
  // so later reads of posted heads do not carry it.
  EXPECT_FALSE(db_->SharedTable(IDTABLESOPOSTEDHEAD).FieldByNameZv("Attachment")->Active());
}

// The first address of contact, item receiver and customer that may receive the document.
TEST_F(SoQueriesTest, TheAddressADocumentIsEmailedTo) {
  _TTableARCustomer customers(db_.get());
  customers.Open();
  auto customer = [&](const char* number, const char* email, bool sendInvoices) {
    customers.Insert();
    customers.Obj().Number->SetAsString(number);
    customers.FieldByNameZv("Email")->SetAsString(email);
    customers.Obj().SendInvoicesToEmail->SetAsBoolean(sendInvoices);
    customers.Post();
    // The number is read back from the field after posting, so the contact, the receiver and the
    // cases use the customer number exactly as the table gives it.
    return customers.Obj().Number->AsString();
  };
  // This customer does not take invoices by e-mail, and still its address is expected when
  // OneInvoice is true; with false the flag decides and the answer is empty.
  const std::string withMail = customer("3000", "reikningar@daemi.is", false);
  const std::string without = customer("3001", "", false);
  // The flag is on but the text is no e-mail address, so the result is empty whatever OneInvoice
  // says. A missing address is told apart from this: customer 3001 gives "?".
  const std::string invalid = customer("3002", "ekki netfang", true);
  Row(kARContactLayout, [&](TzvTable& t) {
    t.FieldByNameZv("Customer")->SetAsString(withMail);
    t.FieldByNameZv("Number")->SetAsString("1");
    t.FieldByNameZv("Email")->SetAsString("tengill@daemi.is");
    t.FieldByNameZv("EMailInvoices")->SetAsBoolean(true);
  });
  Row(kARItemReceiverLayout, [&](TzvTable& t) {
    t.FieldByNameZv("Customer")->SetAsString(withMail);
    t.FieldByNameZv("Number")->SetAsString("M1");
    t.FieldByNameZv("Email")->SetAsString("mottaka@daemi.is");
    t.FieldByNameZv("EMailSalesOrders")->SetAsBoolean(true);
  });
  struct Case {
    int32_t Type;
    std::string Customer;
    const char* Receiver;
    const char* Contact;
    bool OneInvoice;
    const char* Want;
  };
  const Case cases[] = {
      {0, withMail, "M1", "1", false, "tengill@daemi.is"},
      {1, withMail, "M1", "1", false, "mottaka@daemi.is"},   // the contact takes invoices only
      {2, withMail, "M1", "1", true, "reikningar@daemi.is"},  // neither takes quotes
      {2, withMail, "M1", "1", false, ""},                   // invoices do not go to the customer's
      {0, without, "", "", true, "?"},
      {0, invalid, "", "", true, ""},
      {0, invalid, "", "", false, ""},
      {0, "4711", "", "", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SOHeadHasValidEmail(*db_, c.Type, c.Customer, c.Receiver, c.Contact, c.OneInvoice), c.Want)
        << c.Type << " " << c.Customer << " " << c.OneInvoice;
  // The head as a raw record gives what its fields give.
  TzvTable heads(db_.get());
  heads.UseLayout(kSOHeadLayout);
  heads.Open();
  heads.Insert();
  // Type 1 with both a contact and a receiver is the second case above, so the receiver's address
  // must come out again.
  heads.FieldByNameZv("SalesType")->SetAsInteger(1);
  heads.FieldByNameZv("Customer")->SetAsString(withMail);
  heads.FieldByNameZv("ItemReceiver")->SetAsString("M1");
  heads.FieldByNameZv("CContact")->SetAsString("1");
  heads.Post();
  heads.SetIndexNumber(0);
  heads.First();
  // The buffer must have the table's fixed record size before the current record is copied into
  // it.
  std::vector<uint8_t> record(static_cast<size_t>(heads.RecFixedSize()));
  ASSERT_TRUE(heads.GetCurrentRecord(record.data()));
  EXPECT_EQ(SOHeadHasValidEmail(*db_, record, false), "mottaka@daemi.is");
  // A buffer of 100 bytes is not a whole head record and must be refused, not read as one.
  record.resize(100);
  EXPECT_THROW(SOHeadHasValidEmail(*db_, record, false), Exception);
}

TEST_F(SoQueriesTest, SalesSettingsAndViewIdRows) {
  EXPECT_FALSE(SODecimalCalculations(*db_));
  db_->SetGeCtrlNumber(31, 1);
  EXPECT_TRUE(SODecimalCalculations(*db_));
  // Prices with VAT by setting 7; at a register's computer while the retail unit is on, by 99.
  db_->SetGeCtrlNumber(7, 1);
  db_->SetGeCtrlNumber(13, 1);
  // Setting 13 is on, but this computer belongs to no register yet, so setting 7 still decides.
  EXPECT_EQ(GetSalesOrdersUnitPrice(*db_), _ctSalesOrdersUnitPriceWithTax);
  Row(kSOComputersInRegisterLayout, [](TzvTable& t) {
    // The row must carry the name of the machine running the test, since the price query looks for
    // its own computer there.
    t.FieldByNameZv("ComputerName")->SetAsString(GetTerminalName());
    t.FieldByNameZv("RegisterId")->SetAsString("1");
  });
  EXPECT_EQ(GetSalesOrdersUnitPrice(*db_), _ctSalesOrdersUnitPriceWithoutTax);
  db_->SetGeCtrlNumber(99, 1);
  EXPECT_EQ(GetSalesOrdersUnitPrice(*db_), _ctSalesOrdersUnitPriceWithTax);
  db_->SetGeCtrlNumber(99, 0);
  db_->SetGeCtrlNumber(13, 0);
  // The register row is still in place; turning setting 13 off is enough to bring setting 7 back.
  EXPECT_EQ(GetSalesOrdersUnitPrice(*db_), _ctSalesOrdersUnitPriceWithTax);

  _TTableSORUPaymentMode modes(db_.get());
  modes.Open();
  modes.Insert();
  modes.Obj().Description->SetAsString("Peningar");
  modes.Post();
  _TTableSORUPayment payments(db_.get());
  payments.Open();
  // No id was typed for the mode: the first one posted is found under 1. An unknown id, as 2
  // below, gives an empty description and no exception.
  EXPECT_EQ(LookupDescription(*db_, &payments, payments.Obj().PaymentTypeId, "1", Variant::Null()), "Peningar");
  EXPECT_EQ(LookupDescription(*db_, &payments, payments.Obj().PaymentTypeId, "2", Variant::Null()), "");
  EXPECT_THROW(SOComputersInRegisterExists(*db_, "ENGIN", true), Exception);
  Row(kSORegisterLayout, [](TzvTable& t) {
    t.FieldByNameZv("RegisterId")->SetAsString("1");
    t.FieldByNameZv("RegisterName")->SetAsString("Afgreiðsla");
  });
  EXPECT_EQ(LookupDescription(*db_, &modes, modes.Obj().RegisterId, "1", Variant::Null()), "Afgreiðsla");
  // The two authorisation objects are apart.
  EXPECT_NE(GetSOPaymentAuthorisationsTable(*db_), GetSOPaymentAuthorisationsTable2(*db_));
  // Compares addresses: the function must hand out the shared table itself, not another object on
  // the same data.
  EXPECT_EQ(GetSOPaymentModeTable(*db_), &db_->SharedTable(IDTABLESORUPAYMENTMODE));
}


// The figures from the posted lines and those from the totals rebuilt from them agree, for a day
// in any month: across a year's turn and on a leap day.
TEST_F(SoQueriesTest, BothSaleFiguresAgreeAcrossYearTurnsAndLeapDays) {
  // The dates sit on both sides of month and year ends, where a window wrong by one day or month
  // changes a sum.
  const uint32_t sales[] = {D(2017, 12, 31), D(2018, 1, 1), D(2018, 2, 28), D(2018, 3, 1), D(2020, 2, 29),
                            D(2020, 3, 1),   D(2020, 11, 30), D(2020, 12, 1), D(2020, 12, 31), D(2021, 1, 1),
                            D(2021, 1, 31),  D(2021, 2, 1), D(2023, 2, 28), D(2024, 2, 29)};
  double quantity = 1;
  for (uint32_t date : sales) {
    // The first four sales (1, 2, 4, 8) go to A and the rest to B. As each quantity is twice the
    // one before, every choice of sales has its own sum, so two different choices cannot agree by
    // chance.
    PostedLine(quantity > 8 ? "B" : "A", date, quantity);
    quantity *= 2;
  }
  // Must follow the last posted line: the raw rows do not pass through posting, and the totals are
  // built from the lines present now.
  CreateSoTotals(*db_);
  for (uint32_t day : {D(2020, 12, 31), D(2021, 1, 1), D(2021, 1, 31), D(2021, 2, 28), D(2020, 2, 29), D(2024, 2, 29),
                       D(2018, 1, 15), D(2020, 3, 1)}) {
    TzvSaleInfo lines, totals;
    lines.iCustomer = totals.iCustomer = "A";
    lines.iItemCode = totals.iItemCode = "VARA";
    // For 31 December 2020, for example, the item's sums are 384 for the month (128 + 256), 448
    // for three months, 496 for twelve and 510 for 36, which begin with January 2018 and so leave
    // out the sale of 31 December 2017.
    lines.iDate = totals.iDate = day;
    SaleInfo(*db_, lines);
    SaleInfoNew(*db_, totals);
    const std::string at = std::to_string(day);
    EXPECT_DOUBLE_EQ(lines.vItemMonth, totals.vItemMonth) << at;
    EXPECT_DOUBLE_EQ(lines.vItem3Month, totals.vItem3Month) << at;
    EXPECT_DOUBLE_EQ(lines.vItem12Month, totals.vItem12Month) << at;
    EXPECT_DOUBLE_EQ(lines.vItem36Month, totals.vItem36Month) << at;
    EXPECT_DOUBLE_EQ(lines.vCustMonth, totals.vCustMonth) << at;
    EXPECT_DOUBLE_EQ(lines.vCust3Month, totals.vCust3Month) << at;
    EXPECT_DOUBLE_EQ(lines.vCust12Month, totals.vCust12Month) << at;
    EXPECT_DOUBLE_EQ(lines.vCust36Month, totals.vCust36Month) << at;
    // Last prices are not compared: SaleInfo leaves the customer's last price as it was, and these
    // lines have no amounts to derive one from.
    EXPECT_EQ(lines.vCustLastDate, totals.vCustLastDate) << at;
    EXPECT_DOUBLE_EQ(lines.vCustLast, totals.vCustLast) << at;
  }
}

}  // namespace
}  // namespace zv

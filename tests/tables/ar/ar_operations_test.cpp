// The receivables operations of the database: dissolving a settlement (from the operation itself,
// from an edit of a settled entry and from its delete), the customer deletion test, and customers
// made from the national register or from a number and a name.
#include "tables/ar/ar_operations.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/text_helpers.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "tables/ar/ar_customer.h"
#include "tables/in/in_trans.h"
#include "tables/or/or_tables.h"
#include "tables/system/public_list_layouts.h"
#include "tables/system/public_lists.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/ledger_fixture.h"

namespace zv::testing {
namespace {

// Three entries tied by settlement 7 are the ground for the tests on dissolving, deleting and
// asking whether an invoice is paid. SetUp posts the entries and then settles them by hand, so no
// settlement engine runs. The tests then change one entry through the operation or the ledger
// table and read the others back from the file with Read and SettlementRows.
class SettleDissolveTest : public LedgerTest {
protected:
  // An invoice of 1000 settled whole by a payment of 600 and one of 900, of which 300 was settled
  // elsewhere before (settlement 3): settlement 7 ties the three.
  void SetUp() override {
    LedgerTest::SetUp();
    invoice_ = Post({"17", PackDate(2026, 3, 2), 1000});
    pay600_ = Post({"17", PackDate(2026, 3, 9), -600, "", "", 1});
    pay900_ = Post({"17", PackDate(2026, 3, 9), -900, "", "", 1});
    // After the settlement number come the entry's share in it, the entry's settled total and its
    // settled type: 2 when settled whole, 1 when something is still open. The three shares must
    // cancel out: 1000 - 600 - 400 = 0.
    Settle(invoice_, 7, 1000, 1000, 2);
    Settle(pay600_, 7, -600, -600, 2);
    // Share and total differ here: -400 belongs to settlement 7 and -300 to the earlier one, which
    // makes -700 of the -900 and leaves the entry open in part. This is the entry that shows
    // whether a dissolve takes off the share or wipes the whole total.
    Settle(pay900_, 7, -400, -700, 1);
  }
  // Record ids as returned by Post. Findkey, Read and ArSettleDissolve all take them.
  int32_t invoice_ = 0, pay600_ = 0, pay900_ = 0;
};

// The dissolve takes each other entry's share off its settled total. pay600_ goes from -600 to 0
// and so loses its type and settlement number as well; pay900_ goes from -700 to -300 and stays
// settled in part.
TEST_F(SettleDissolveTest, TheOthersLoseTheirShareAndEveryRowGoes) {
  ArSettleDissolve(*db_, invoice_, 7);
  EXPECT_EQ(SettlementRows(7), 0);
  const Settled p600 = Read(pay600_);
  EXPECT_EQ(p600.Type, 0);
  EXPECT_EQ(p600.Id, 0);
  EXPECT_EQ(p600.SettleAmount, 0);
  // The part settled elsewhere stays, in local money too (the ledger's own field rule).
  const Settled p900 = Read(pay900_);
  EXPECT_EQ(p900.Type, 1);
  // The settlement number stays at 7 although its rows are gone, because the entry is still
  // settled in part. A number other than 0 on an entry is therefore no proof that the settlement
  // has rows.
  EXPECT_EQ(p900.Id, 7);
  EXPECT_EQ(p900.SettleCurAmount, -300);
  EXPECT_EQ(p900.SettleAmount, -300);
  // The entry the dissolve starts from is its caller's to change.
  EXPECT_EQ(Read(invoice_).Type, 2);
}

// Both calls must leave the three rows as they are. The first names a record id that has no row in
// settlement 7; the second names a right one while the database is marked as already dissolving.
TEST_F(SettleDissolveTest, NothingHappensForAnEntryOutsideTheSettlementOrWhileOneRuns) {
  ArSettleDissolve(*db_, 987654, 7);
  EXPECT_EQ(SettlementRows(7), 3);
  db_->fInSettleDissolve = true;
  ArSettleDissolve(*db_, invoice_, 7);
  // The mark belongs to the database object and not to the call, so whoever raises it must lower
  // it again. Left up, it would turn later dissolves on this connection into calls that do
  // nothing.
  db_->fInSettleDissolve = false;
  EXPECT_EQ(SettlementRows(7), 3);
  EXPECT_EQ(Read(pay600_).Type, 2);
}

// The order of the passes matters. With fIsSettling up the edit leaves the settlement alone, so
// the second pass still has three rows to dissolve; the other way round the first pass would find
// nothing left to keep.
TEST_F(SettleDissolveTest, ChangingASettledAmountDissolvesUnlessTheSettlementEngineWrites) {
  for (bool settling : {true, false}) {
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(invoice_)}));
    // The flag sits on this table object, which is new in each pass, and has to be set before the
    // entry is edited and posted.
    t.fIsSettling = settling;
    t.Edit();
    t.Obj().SettledType->SetAsInteger(0);
    t.Post();
    EXPECT_EQ(SettlementRows(7), settling ? 3 : 0) << settling;
    EXPECT_EQ(Read(pay600_).Type, settling ? 2 : 0) << settling;
    // The edit above put the invoice's type to 0 while its rows stayed. The repair is posted on
    // the same table with fIsSettling still up, so it does not dissolve anything itself.
    if (settling) {
      // Settle the invoice again, as the engine would, so that the next edit has something to undo.
      ASSERT_TRUE(t.Findkey({Variant(invoice_)}));
      t.Edit();
      t.Obj().SettleCurAmount->SetAsFloat(1000);
      t.Obj().SettledType->SetAsInteger(2);
      t.Obj().SettledId->SetAsInteger(7);
      t.Post();
    }
  }
  // The test wrote SettledType alone, so the cleared settlement number is the table's work. That
  // differs from a direct ArSettleDissolve, which leaves the entry it starts from to the caller.
  EXPECT_EQ(Read(invoice_).Id, 0);
}

// Deleting one payment undoes the whole settlement, not just that payment's part: the invoice
// drops from 1000 to 0 and the other payment from -700 to its earlier -300.
TEST_F(SettleDissolveTest, DeletingASettledEntryClearsTheOthers) {
  _TTableARTrans t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(pay600_)}));
  t.Delete();
  EXPECT_EQ(SettlementRows(7), 0);
  EXPECT_EQ(Read(invoice_).SettleCurAmount, 0);
  EXPECT_EQ(Read(invoice_).Type, 0);
  EXPECT_EQ(Read(pay900_).SettleCurAmount, -300);
}

TEST_F(SettleDissolveTest, ACustomerWithEntriesMayNotBeDeleted) {
  std::string error;
  EXPECT_TRUE(ARCustomer_HasTransactions(*db_, "17"));
  // Blanks around the number are ignored, and the number is compared whole: 17 has entries, while
  // 170, which begins with the same digits, has none.
  EXPECT_FALSE(ARCustomer_CanDelete(*db_, " 17 ", error));
  EXPECT_EQ(error, "Skuldunautur á sér hreyfingar og því má ekki fella hann!");
  EXPECT_FALSE(ARCustomer_HasTransactions(*db_, "170"));
  EXPECT_TRUE(ARCustomer_CanDelete(*db_, "170", error));
  // The text still held the refusal of 17 before this call, so a permitted delete must empty it
  // and not just return true.
  EXPECT_EQ(error, "");

  // A member's line in a remittance journal, open or posted, counts as a transaction.
  for (const TzvTableLayout* layout : {&kORJournalLineLayout, &kORPostedJournalLineLayout}) {
    // Each layout gets its own member. With one number for both, the line written in the first
    // pass would already count when the second pass checks that the member has no transactions.
    const std::string member = layout == &kORJournalLineLayout ? "170" : "171";
    EXPECT_FALSE(ARCustomer_HasTransactions(*db_, member));
    TzvTable lines(db_.get());
    lines.UseLayout(*layout);
    lines.Open();
    lines.Insert();
    lines.FieldByNameZv("Supporter")->SetAsString(member);
    lines.FieldByNameZv("HeadId")->SetAsInteger(1);
    lines.Post();
    EXPECT_TRUE(ARCustomer_HasTransactions(*db_, member + " "));
    EXPECT_FALSE(ARCustomer_CanDelete(*db_, member, error));
  }
  // Blanks are dropped at the ends but not inside: 170 has a journal line by now, and "17 0" must
  // still not be taken for it.
  EXPECT_FALSE(ARCustomer_HasTransactions(*db_, "17 0"));
}

TEST_F(SettleDissolveTest, AnInvoiceIsSettledOnlyToTheLastPenny) {
  for (double settled : {1000.0, 999.0}) {
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(invoice_)}));
    // Without the flag, posting a change to this settled entry could dissolve settlement 7 under
    // the test.
    t.fIsSettling = true;
    t.Edit();
    t.Obj().Origin->SetAsInteger(3);
    t.Obj().HeadId->SetAsInteger(5001);
    // The amount is put in past the field's change event, so that the value being tested is stored
    // as given: 1000 covers the invoice, 999 leaves 1 open and must count as unpaid.
    t.AssignValueNoChangeEvent(t.Obj().SettleAmount, Variant(settled));
    t.Post();
    EXPECT_EQ(ARTransactionFullySettled(*db_, 3, 5001, false), settled == 1000.0) << settled;
  }
  EXPECT_FALSE(ARTransactionFullySettled(*db_, 3, 5002, false));
}

// The answer is reached in steps: the stock row's HeadId is the record id of a posted head, the
// head gives the invoice number, and the ledger entry with that number as HeadId and the same
// origin tells whether it is settled. A break at any step gives false.
TEST_F(SettleDissolveTest, AStockRowOfAnInvoiceShowsWhetherTheInvoiceIsPaid) {
  {
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(invoice_)}));
    t.fIsSettling = true;
    t.Edit();
    t.Obj().Origin->SetAsInteger(3);
    t.Obj().HeadId->SetAsInteger(5001);
    t.AssignValueNoChangeEvent(t.Obj().SettleAmount, Variant(1000.0));
    t.Post();
  }
  // Heads and rows written plainly: only the invoice number and the row's origin and head matter.
  std::unique_ptr<TzvTable> heads;
  CreateOpenTable(db_.get(), heads, IDTABLESOPOSTEDHEAD);
  auto head = [&](int32_t invoiceNumber) {
    heads->Insert();
    heads->FieldByNameZv("InvoiceNumber")->SetAsInteger(invoiceNumber);
    heads->Post();
    // The record id is returned and not the invoice number, since the stock rows below point at
    // heads by record id.
    return heads->FieldByNameZv("RecordId")->AsInteger();
  };
  const int32_t paid = head(5001), open = head(5002);
  std::unique_ptr<TzvTable> rows;
  CreateOpenTable(db_.get(), rows, IDTABLEINTRANSACTIONS);
  struct Case {
    int32_t Origin, HeadId;
    bool Paid;
  } cases[] = {
      {3, paid, true},
      {3, open, false},   // its invoice has no settled entry
      {3, 9999, false},   // no posted head
      {11, paid, false},  // the ledger holds the invoice as a sales invoice, not a project one
      {5, paid, false},   // an inventory journal has no invoice
  };
  for (const Case& c : cases) {
    rows->Insert();
    rows->FieldByNameZv("Origin")->SetAsInteger(c.Origin);
    rows->FieldByNameZv("HeadId")->SetAsInteger(c.HeadId);
    rows->Post();
    _TTableINTrans stock(db_.get());
    stock.Open();
    TzvField* field = stock.FieldByNameZv("IsInvoicePaid");
    // The field is switched on before Findkey brings the row in, so that its value is there for
    // the row found.
    field->SetActive(true);
    ASSERT_TRUE(stock.Findkey({Variant(rows->FieldByNameZv("RecordId")->AsInteger())}));
    EXPECT_EQ(field->AsBoolean(), c.Paid) << c.Origin << " " << c.HeadId;
  }
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

class DeadLineTest : public LedgerTest {
protected:
  // DaysFromDeadLine looks an invoice up by customer and number and counts from its due date, so
  // this entry carries both. The number is stored as text here and asked for as an integer.
  int32_t Invoice(const char* number, uint32_t date, uint32_t due) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Customer->SetAsString("17");
    t.Obj().JournalDate->SetAsDate(date);
    t.Obj().InvoiceNumber->SetAsString(number);
    t.Obj().Amount->SetAsFloat(500);
    t.Obj().DueDate->SetAsDate(due);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
};

TEST_F(DeadLineTest, DaysPastDueRunToTodayOrToTheLastPayment) {
  const uint32_t today = MachineDate();
  Invoice("77", today, IncDay(today, 10));
  const int32_t paid = Invoice("78", PackDate(2024, 1, 2), PackDate(2024, 2, 1));
  const int32_t payment = Post({"17", PackDate(2024, 2, 8), -500, "", "", 1});
  Settle(paid, 40, 500, 500, 2);
  Settle(payment, 40, -500, -500, 2);
  {
    // The invoice's row names the payment that settled it.
    _TTableARSettled s(db_.get());
    s.Open();
    s.SetIndexNumber(1);
    // Equal ends narrow the walk to the rows of settlement 40, one for the invoice and one for the
    // payment; OriginId then picks out the invoice's.
    s.SetRange({Variant(40)}, {Variant(40)});
    for (s.First(); !s.Eof(); s.Next())
      if (s.OriginId()->AsInteger() == paid) {
        s.Edit();
        s.LinkToRecordId()->SetAsInteger(payment);
        s.Post();
      }
  }
  _TTableARTrans t(db_.get());
  t.Open();
  bool settled = true;
  // Unpaid invoices count to today: due in 10 days gives -10. A paid one counts to its payment:
  // due on 1 February and paid on the 8th gives 7, however long ago that was. An unknown number
  // gives 0, and the flag is set back to false each time it does not apply.
  EXPECT_EQ(t.DaysFromDeadLine("17", 77, settled), -10);
  EXPECT_FALSE(settled);
  EXPECT_EQ(t.DaysFromDeadLine("17", 78, settled), 7);
  EXPECT_TRUE(settled);
  EXPECT_EQ(t.DaysFromDeadLine("17", 79, settled), 0);
  EXPECT_FALSE(settled);
}

// The register holds one company and one person, and the country their rows refer to. Tests create
// customers from it and look at the result through the shared customer table.
class NewCustomerTest : public CompanyTest {
protected:
  void SetUp() override {
    CompanyTest::SetUp();
    _TTableCountry country(db_.get());
    country.Open();
    country.Insert();
    country.FieldByNameZv("ISO2")->SetAsString("IS");
    country.FieldByNameZv("LocalName")->SetAsString("Ísland");
    country.Post();
    struct Person {
      const char* Id;
      const char* Name;
      const char* Gender;
    };
    _TTableNation n(db_.get());
    n.Open();
    for (const Person& p : {Person{"5501692399", "Heildverslun Hafnar hf.", "3"},
                            Person{"1203894569", "Jóna Jónsdóttir", "1"}}) {
      n.Insert();
      n.Obj().PersIdNumber->SetAsString(p.Id);
      n.Obj().Name->SetAsString(p.Name);
      n.Obj().Gender->SetAsString(p.Gender);
      n.Obj().Address->SetAsString("Hafnarstræti 1");
      n.Obj().Zipcode->SetAsString("101");
      n.Obj().ISATNumber->SetAsString("46900");
      n.Obj().Citizenship->SetAsString("IS");
      n.Post();
    }
  }
  int Count() { return GetCustomerCount(*db_); }
  // The shared customer table on the number, or a failure.
  ARCustomerObject& Customer(const std::string& number) {
    auto& t = static_cast<_TTableARCustomer&>(db_->SharedTable(&k_TTableARCustomerClass));
    t.SetIndexNumber(1);
    EXPECT_TRUE(t.Findkey({Variant(number)})) << number;
    return t.Obj();
  }
};

TEST_F(NewCustomerTest, ACustomerFromTheNationalRegisterTakesItsRow) {
  // A number that is not in the register makes no customer and raises no error.
  CreateFromNationCustomer(*db_, "1234567890", _cbCRTCustomer);
  EXPECT_EQ(Count(), 0);
  CreateFromNationCustomer(*db_, "  5501692399", _cbCRTCustomer);
  ASSERT_EQ(Count(), 1);
  ARCustomerObject& c = Customer("5501692399");
  EXPECT_EQ(_BOff(c.Number->AsString()), "5501692399");
  EXPECT_EQ(c.RecType->AsInteger(), _cbCRTCustomer);
  EXPECT_EQ(c.SSNumber->AsString(), "5501692399");
  EXPECT_EQ(c.Name->AsString(), "Heildverslun Hafnar hf.");
  // The register has no gender for a legal person; the file makes it a company from its number.
  EXPECT_EQ(c.Gender->AsInteger(), _cbGenderCompany);
  EXPECT_EQ(c.Address1->AsString(), "Hafnarstræti 1");
  EXPECT_EQ(c.ZipCode->AsString(), "101");
  EXPECT_EQ(c.ISATNumber->AsString(), "46900");
  EXPECT_EQ(c.CountryCode->AsString(), "IS");
  // On the caller's table nothing is posted until the caller posts.
  _TTableARCustomer own(db_.get());
  own.Open();
  own.Insert();
  // Given a table, the function just fills in its record: the caller must have called Insert
  // before and must Post afterwards. Without one, as above, it inserts and posts by itself.
  CreateFromNationCustomer(*db_, "1203894569", _cbCRTMember, &own);
  EXPECT_EQ(Count(), 1);
  own.Post();
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Customer("1203894569").RecType->AsInteger(), _cbCRTMember);
  EXPECT_EQ(Customer("1203894569").Gender->AsInteger(), 1);
}

TEST_F(NewCustomerTest, ANamedCustomerIsMadeOnlyWhenTheNumberIsFree) {
  CreateNoneExistsCustomer(*db_, "800", _cbCRTBeneficiary, "Nýr styrkþegi");
  // The padded number is the same customer as 800, so this call must change neither the name nor
  // the type given first.
  CreateNoneExistsCustomer(*db_, "  800", _cbCRTCustomer, "Annar");
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Customer("800").Name->AsString(), "Nýr styrkþegi");
  EXPECT_EQ(Customer("800").RecType->AsInteger(), _cbCRTBeneficiary);
}

TEST_F(NewCustomerTest, TwoUsersMakingOneNamedCustomerAtOnceMakeItOnce) {
  // A fresh number for each round, 900 plus the round, so that a customer made in an earlier round
  // cannot pass for this one's.
  const auto number = [](int round) { return std::to_string(900 + round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "named", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               // Both stations wait here and then go on together, so that both may find the number
               // free. The one that comes second must still return normally; an exception becomes
               // code 3 and fails the round.
               together();
               CreateNoneExistsCustomer(*db, number(round), _cbCRTCustomer, station == 0 ? "Anna" : "Björn");
               return 0;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableARCustomer c(db_.get());
             c.Open();
             int rows = 0;
             // The comparison adds 1 for a match and 0 otherwise. The round holds when exactly one
             // customer has the number and both stations returned 0.
             for (c.First(); !c.Eof(); c.Next()) rows += _BOff(c.Obj().Number->AsString()) == number(round);
             if (rows == 1 && first == 0 && second == 0) return "";
             return "stations " + std::to_string(first) + "/" + std::to_string(second) + ", " + std::to_string(rows) +
                    " customers";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing

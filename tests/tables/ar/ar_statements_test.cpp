// Customer statements: printed ones go from the newest down, and a delete takes the lines and the
// currency rows with it and frees the ledger entries the statement showed.
#include "tables/ar/ar_statements.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "tables/ar/ar_trans.h"
#include "tests/tables/ar/crm_fixture.h"

namespace zv::testing {
namespace {

// Entries and statements are tied together from both sides: an entry carries the number of one
// statement, while statement lines point at entries by record id. The helpers write the two sides
// separately, so a test can make them disagree.
class ARStatements : public CrmTest {
protected:
  // A ledger entry of the customer marked as shown on statement `number`; answers its RecordId.
  int32_t Entry(const std::string& customer, int32_t number) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Customer->SetAsString(customer);
    t.Obj().Amount->SetAsFloat(100);
    t.Obj().StatementNumber->SetAsInteger(number);
    t.PostWithoutBalance();
    return t.Obj().RecordId->AsInteger();
  }
  // A statement of the customer with one line per entry and one row per currency.
  int32_t Statement(const std::string& customer, int32_t number, bool printed,
                    const std::vector<int32_t>& entries) {
    _TTableARStatementHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().Customer->SetAsString(customer);
    h.Obj().StatementNumber->SetAsInteger(number);
    if (printed) {
      h.Obj().Printed->SetAsBoolean(true);
      // The statement number doubles as the day of January, so a higher number also means a later
      // print date. It has to stay within 1 to 31.
      h.Obj().PrintedDate->SetAsDateTime(EncodeDate(2026, 1, number));
    }
    h.Post();
    // The lines and currency rows refer to the head by its record id, so the head is posted and
    // its id read before they are added.
    const int32_t id = h.Obj().RecordId->AsInteger();
    for (int32_t e : entries)
      Add<_TTableARStatementLine>({{"HeadId", std::to_string(id)}, {"Customer", customer},
                                   {"ARTransactionRecordId", std::to_string(e)}});
    for (const char* currency : {"ISK", "EUR"})
      Add<_TTableARStatementHeadExtra>({{"ARSRHeadRecId", std::to_string(id)}, {"CurrencyCode", currency}});
    return id;
  }
  bool CanDelete(int32_t id, std::string& why) {
    _TTableARStatementHead h(db_.get());
    h.Open();
    EXPECT_TRUE(h.Findkey({Variant(id)}));
    // This only asks and deletes nothing, so one test can put the question for several statements
    // in turn.
    return h.CanDelete(why);
  }
};

TEST_F(ARStatements, OnlyTheNewestPrintedStatementOfACustomerMayGo) {
  const int32_t first = Statement("17", 1, true, {});
  const int32_t second = Statement("17", 2, true, {});
  const int32_t third = Statement("17", 3, true, {});
  const int32_t unprinted = Statement("18", 1, false, {});
  Statement("18", 2, true, {});
  // The first two are refused because statement 3 of the same customer was printed after them. The
  // unprinted one of customer 18 may go even though that customer has a printed statement with a
  // higher number.
  struct Case {
    int32_t Id;
    bool Allowed;
  } cases[] = {{first, false}, {second, false}, {third, true}, {unprinted, true}};
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(CanDelete(c.Id, why), c.Allowed) << c.Id;
    if (!c.Allowed) {
      EXPECT_NE(why.find("fyrst\nnýjasta"), std::string::npos) << why;
    }
  }
}

TEST_F(ARStatements, ADeleteFreesItsEntriesAndTakesItsLinesAndCurrencyRows) {
  const int32_t shown = Entry("17", 5);
  const int32_t gone = Entry("17", 5);
  const int32_t other = Entry("17", 4);
  const int32_t keep = Statement("17", 4, true, {other});
  const int32_t id = Statement("17", 5, true, {shown, gone});
  {
    _TTableARTrans t(db_.get());
    t.Open();
    // With this entry gone, one line of statement 5 points at a record that no longer exists, and
    // deleting the statement has to get past it.
    ASSERT_TRUE(t.Findkey({Variant(gone)}));
    t.Delete();
  }
  _TTableARStatementHead h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(id)}));
  h.Delete();
  // Two heads, three lines and four currency rows were stored. What remains is statement 4 with
  // its one line and its ISK and EUR rows.
  EXPECT_EQ(Count<_TTableARStatementHead>(), 1);
  EXPECT_EQ(Count<_TTableARStatementLine>(), 1);
  EXPECT_EQ(Count<_TTableARStatementHeadExtra>(), 2);
  _TTableARTrans t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(shown)}));
  EXPECT_EQ(t.Obj().StatementNumber->AsInteger(), 0);
  ASSERT_TRUE(t.Findkey({Variant(other)}));
  EXPECT_EQ(t.Obj().StatementNumber->AsInteger(), 4) << "another statement's entry stays";
  // The older one is now the newest and may go.
  std::string why;
  EXPECT_TRUE(CanDelete(keep, why)) << why;
}

TEST_F(ARStatements, AnEntryShownSinceOnANewerStatementKeepsThatOne) {
  const int32_t entry = Entry("17", 5);  // shown on 4, then on 5
  const int32_t older = Statement("17", 4, false, {entry});
  Statement("17", 5, false, {entry});
  _TTableARStatementHead h(db_.get());
  h.Open();
  // Statement 4 is unprinted, so the newest-first rule does not hold it back. Its line still
  // points at the entry, but the entry now carries number 5; the delete may reset an entry's
  // number only where it is still that of the deleted statement.
  ASSERT_TRUE(h.Findkey({Variant(older)}));
  h.Delete();
  _TTableARTrans t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(entry)}));
  EXPECT_EQ(t.Obj().StatementNumber->AsInteger(), 5);
}

}  // namespace
}  // namespace zv::testing

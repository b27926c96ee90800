// Collection letters, customer statements and the person columns on the demo installation, the
// way a user meets them: a sample line shows the member and the customer with their ages and
// attributes; printed statements go from the newest down, each taking its entries' statement
// number with it; a collection line whose ledger entry was deleted fails instead of showing
// another entry's amounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_collections.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_statements.h"
#include "tables/ar/ar_trans.h"
#include "tables/ar/cr_samples.h"
#include "tables/ge/crm_person.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo/or/collections_and_statements.h"

namespace zv {
namespace {

// Runs each check on the full demo installation with the country code set to IS, and reads what
// the demo already holds rather than building rows of its own. EntryStatementNumbers and CountHead
// open a new table object on every call, so a test can call them before and after a delete and
// compare the answers. FindStatement instead moves the caller's own table, because CanDelete and
// Delete then act on the row it stands on. The deletes go through the table classes, so what is
// tested is the effect they have on linked rows in other tables.
class DemoStatements : public test::InstallationTest {
protected:
  DemoStatements() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The statement number of each of this step's entries of the statement customer, in order.
  std::vector<int32_t> EntryStatementNumbers() {
    _TTableARTrans t(db_.get());
    t.Open();
    std::vector<int32_t> numbers;
    // Both conditions are needed: the customer may have ledger entries from elsewhere in the demo,
    // and only those from the first head id upwards belong to the expected list. An entry on no
    // statement is kept and gives 0.
    for (t.First(); !t.Eof(); t.Next())
      if (_BOff(t.Obj().Customer->AsString()) == kDemoStatementCustomer &&
          t.Obj().HeadId->AsInteger() >= kDemoStatementsFirstHeadId)
        numbers.push_back(t.Obj().StatementNumber->AsInteger());
    return numbers;
  }
  // Puts the heads on the customer's statement of the number.
  static bool FindStatement(_TTableARStatementHead& heads, int32_t number) {
    // Findkey matches its values against the chosen index, here customer and then statement
    // number, so the index is set before each search.
    heads.SetIndexNumber(1);
    return heads.Findkey({Variant(kDemoStatementCustomer), Variant(number)});
  }
  // The field name is a parameter because the tables name their link to the head differently:
  // HeadId on the lines, ARSRHeadRecId on the extra rows.
  template <class T>
  int CountHead(const char* field, int32_t head) {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByNameZv(field)->AsInteger() == head ? 1 : 0;
    return n;
  }
};

TEST_F(DemoStatements, ASampleLineShowsTheMemberAndTheCustomer) {
  _TTableCRSampleHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(1);
  ASSERT_TRUE(heads.Findkey({Variant(kDemoPersonSample)}));
  // Sample lines refer to the head by record id, not by the sample's own key, so the id is read
  // here to filter them.
  const int32_t sample = heads.Obj().RecordId->AsInteger();
  struct Expected {
    const char* Number;
    const char* Name;
    const char* Address;
    TDateTime Born;
    const char* MembershipNumber;
    const char* Attributes;
    const char* Workplace;
  } expected[] = {
      {kDemoCustomerAndMember, "Einar Þórsson", "Strandgötu 21", EncodeDate(1952, 6, 15), kDemoMembershipNumber, "",
       kDemoMemberWorkplaceName},
      {kDemoAttributeCustomer, "Helga Björnsdóttir", "Aðalstræti 7", EncodeDate(1994, 6, 3), "",
       "[TÓMSTUNDIR:Golf, Skák] [FRÉTTABRÉF:Já]", ""},
  };
  _TTableCRSampleLine lines(db_.get());
  lines.Open();
  // The reference is taken once and read again for each line, so the person's fields have to
  // follow the line the table stands on.
  TCRMPerson& person = lines.CRMPerson();
  person.SetActive(true);
  // Attributes is switched on separately; the other fields read below rely on the person's own
  // activation.
  person.Field(TCRMPerson::kAttributes)->SetActive(true);
  size_t seen = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (lines.Obj().SampleRecordId->AsInteger() != sample) continue;
    const std::string member = _BOff(lines.Obj().Member->AsString());
    const Expected* found = nullptr;
    for (const Expected& e : expected)
      if (member == e.Number) found = &e;
    // Stops the test on an unexpected member before the null pointer is dereferenced.
    ASSERT_NE(found, nullptr) << member;
    const Expected& e = *found;
    ++seen;
    EXPECT_EQ(person.Field(TCRMPerson::kName)->AsString(), e.Name);
    EXPECT_EQ(person.Field(TCRMPerson::kAddress1)->AsString(), e.Address);
    EXPECT_EQ(BOff(person.Field(TCRMPerson::kSSNumber)->AsString(), U'-'), e.Number);
    // The age is worked out from the birth date at run time, so the expectation does not go stale
    // as years pass.
    EXPECT_EQ(person.Field(TCRMPerson::kAAge)->AsInteger(), YearAge(e.Born)) << e.Name;
    EXPECT_GT(person.Field(TCRMPerson::kAAge)->AsInteger(), 20) << e.Name;
    EXPECT_EQ(person.Field(TCRMPerson::kMembershipNumberLooup)->AsString(), e.MembershipNumber) << e.Name;
    EXPECT_EQ(person.Field(TCRMPerson::kAttributes)->AsString(), e.Attributes) << e.Name;
    EXPECT_EQ(person.Field(TCRMPerson::kMemberWorkPlaceName)->AsString(), e.Workplace) << e.Name;
  }
  // Without this count, a sample with no lines would pass, as the loop body would never run.
  EXPECT_EQ(seen, std::size(expected));
}

TEST_F(DemoStatements, PrintedStatementsGoFromTheNewestDown) {
  EXPECT_EQ(EntryStatementNumbers(), (std::vector<int32_t>{1, 1, 2, 2, 3, 3}));
  _TTableARStatementHead heads(db_.get());
  heads.Open();
  std::string why;
  for (int32_t older : {1, 2}) {
    ASSERT_TRUE(FindStatement(heads, older));
    EXPECT_FALSE(heads.CanDelete(why)) << older;
    EXPECT_NE(why.find("nýjasta"), std::string::npos) << why;
  }
  ASSERT_TRUE(FindStatement(heads, 3));
  // The id is kept because the head row is gone after Delete, while its lines and extra row must
  // still be looked up by it.
  const int32_t newest = heads.Obj().RecordId->AsInteger();
  EXPECT_EQ(CountHead<_TTableARStatementLine>("HeadId", newest), 2);
  EXPECT_EQ(CountHead<_TTableARStatementHeadExtra>("ARSRHeadRecId", newest), 1);
  ASSERT_TRUE(heads.CanDelete(why)) << why;
  heads.Delete();
  // The ledger entries themselves survive: still six, with the last two set from 3 back to 0.
  EXPECT_EQ(EntryStatementNumbers(), (std::vector<int32_t>{1, 1, 2, 2, 0, 0}));
  EXPECT_EQ(CountHead<_TTableARStatementLine>("HeadId", newest), 0);
  EXPECT_EQ(CountHead<_TTableARStatementHeadExtra>("ARSRHeadRecId", newest), 0);
  // The one before is the newest now.
  ASSERT_TRUE(FindStatement(heads, 2));
  EXPECT_TRUE(heads.CanDelete(why)) << why;
  ASSERT_TRUE(FindStatement(heads, 1));
  EXPECT_FALSE(heads.CanDelete(why));
}

TEST_F(DemoStatements, ACollectionLineWhoseEntryWasDeletedFails) {
  const std::string customer = kDemoCollectionCustomers[0];
  _TTableARCollectionLine lines(db_.get());
  lines.Open();
  std::vector<std::pair<int32_t, double>> entries;  // the customer's lines: entry and amount
  for (lines.First(); !lines.Eof(); lines.Next())
    if (_BOff(lines.Obj().Customer->AsString()) == customer)
      entries.emplace_back(lines.Obj().ARTransactionRecordId->AsInteger(), lines.Obj().Amount->AsFloat());
  // Exactly two entries are required, so that front is the one deleted below and back is the one
  // left to compare with.
  ASSERT_EQ(entries.size(), 2u);
  // Shows that both lines reach their entries beforehand, so the later failure can only come from
  // the delete.
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (_BOff(lines.Obj().Customer->AsString()) != customer) continue;
    EXPECT_DOUBLE_EQ(lines.GetARTransObj().Amount->AsFloat(), lines.Obj().Amount->AsFloat());
  }
  {
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(entries.front().first)}));
    t.Delete();
  }
  int checked = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (_BOff(lines.Obj().Customer->AsString()) != customer) continue;
    ++checked;
    if (lines.Obj().ARTransactionRecordId->AsInteger() == entries.front().first) {
      try {
        lines.GetARTransObj();
        // Records the failure without leaving the loop, so the other line is still checked.
        ADD_FAILURE() << "a deleted entry was answered";
      } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Error _TTableARCollectionLine.GetARTransObj");
      }
    } else {
      // The surviving line must still give its own amount, saved before the delete.
      EXPECT_DOUBLE_EQ(lines.GetARTransObj().Amount->AsFloat(), entries.back().second);
    }
  }
  // Deleting the entry leaves both collection lines in place, the orphaned one included.
  EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace zv

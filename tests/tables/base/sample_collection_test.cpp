// The in-memory sample list: which additions find an entry already listed, and which figures a
// found entry sums or keeps.
#include "tables/base/sample_collection.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(SampleCollection, AdditionsFindOnlyEntriesWithTheSameKeyParts) {
  TSampleCollection c;
  TSampleItem& first = c.AddSampleItem("abc", _cbCRMLTCustomers);
  // Case does not part numbers; the type does.
  EXPECT_EQ(&c.AddSampleItem("ABC", _cbCRMLTCustomers), &first);
  EXPECT_NE(&c.AddSampleItem("abc", _cbCRMLTMember), &first);
  EXPECT_EQ(c.Count(), 2u);
  // The integer form reads the kind from the low byte.
  EXPECT_EQ(&c.AddSampleItem("abc", 256 + _cbCRMLTCustomers), &first);
  EXPECT_EQ(c.AddSampleItem("neg", 0xFF).NumberType, _cbCRMLGEPersonAll);

  // A customer is part of the key: an entry with one is not found without it, nor the reverse.
  TSampleItem& withCustomer = c.AddSampleItemCustomer("200", _cbCRMLTARContacts, "  1001");
  EXPECT_NE(&c.AddSampleItem("200", _cbCRMLTARContacts), &withCustomer);
  EXPECT_EQ(&c.AddSampleItemCustomer("200", _cbCRMLTARContacts, "  1001"), &withCustomer);

  // A name is part of the key of the e-mail-and-name addition.
  TSampleItem& named = c.AddSampleItem("300", "a@dæmi.is", "Anna", _cbCRMLTPerson);
  EXPECT_TRUE(named.CommentIsEmail);
  EXPECT_EQ(&c.AddSampleItem("300", "annað@dæmi.is", "anna", _cbCRMLTPerson), &named);
  EXPECT_EQ(named.Comment, "a@dæmi.is");
  EXPECT_NE(&c.AddSampleItem("300", "a@dæmi.is", _cbCRMLTPerson), &named);

  // The application number is stored but not searched with, so the stored one keeps the second
  // addition from matching.
  TSampleItem& applied = c.AddSampleItem("400", "b@dæmi.is", 17, _cbCRMLTMemberGrants);
  EXPECT_EQ(applied.ApplicationNumber, 17);
  EXPECT_NE(&c.AddSampleItem("400", "b@dæmi.is", 17, _cbCRMLTMemberGrants), &applied);

  EXPECT_EQ(c.GetSampleItem("ABC", _cbCRMLTCustomers, "", "", 0, 0, "", ""), &first);
  EXPECT_EQ(c.GetSampleItem("ABC", _cbCRMLTVendors, "", "", 0, 0, "", ""), nullptr);
}

// The kind is one byte whichever addition is called: an integer past a byte is read by its low byte,
// stored so and found so, never a second entry of a kind that does not exist.
TEST(SampleCollection, EveryAdditionReadsTheKindFromItsLowByte) {
  using Add = TSampleItem& (*)(TSampleCollection&, int32_t);
  const struct {
    const char* Name;
    Add Call;
  } additions[] = {
      {"two arguments", [](TSampleCollection& c, int32_t kind) -> TSampleItem& { return c.AddSampleItem("1", kind); }},
      {"turnover",
       [](TSampleCollection& c, int32_t kind) -> TSampleItem& { return c.AddSampleItem("1", kind, 100.0, 1.0); }},
      {"grant",
       [](TSampleCollection& c, int32_t kind) -> TSampleItem& {
         return c.AddSampleItem("1", kind, "SJ", "G1", 9, 20250301, 1000, 0, 0, 0, 1000, 0, 0, 0, 0, "");
       }},
  };
  for (const auto& addition : additions) {
    TSampleCollection c;
    TSampleItem& first = addition.Call(c, _cbCRMLTCustomers);
    EXPECT_EQ(&addition.Call(c, 257), &first) << addition.Name;
    EXPECT_EQ(c.Count(), 1u) << addition.Name;
    EXPECT_EQ(addition.Call(c, 275).NumberType, _cbCRMLTMemberGrants) << addition.Name;
    EXPECT_EQ(addition.Call(c, 0xFF).NumberType, _cbCRMLGEPersonAll) << addition.Name;
  }
  TSampleCollection c;
  TSampleItem& first = c.AddSampleItem("1", _cbCRMLTCustomers);
  EXPECT_EQ(c.GetSampleItem("1", 257, "", "", 0, 0, "", ""), &first);
}

TEST(SampleCollection, FoundEntriesSumTheirAmountsAndKeepTheirDates) {
  TSampleCollection c;
  c.AddSampleItem("500", 1, 100.0, 10.0);
  TSampleItem& turnover = c.AddSampleItem("500", 1, 50.0, 5.0);
  EXPECT_DOUBLE_EQ(turnover.TurnOver, 150.0);
  EXPECT_DOUBLE_EQ(turnover.CalcAmount, 15.0);

  TSampleItem& grant = c.AddSampleItem("600", _cbCRMLTMember, "SJ", "G1", 9, 20250301, 1000, 100, 50, 400, 850, 0,
                                       20, 20250101, 20250131, "fyrsta");
  c.AddSampleItem("600", _cbCRMLTMember, "sj", "g1", 9, 20250301, 500, 50, 25, 300, 425, 10, 5, 20250201, 20250228,
                  "önnur");
  EXPECT_EQ(c.Count(), 2u);
  EXPECT_DOUBLE_EQ(grant.GrantAmount, 1500);
  EXPECT_DOUBLE_EQ(grant.TaxAmount, 150);
  EXPECT_DOUBLE_EQ(grant.PersonalAllowanceAmount, 75);
  EXPECT_DOUBLE_EQ(grant.PaymentAmount, 1275);
  EXPECT_DOUBLE_EQ(grant.AdvancePaid, 10);
  EXPECT_DOUBLE_EQ(grant.MembershipFee, 25);
  EXPECT_DOUBLE_EQ(grant.UnusedPersonalAllowanceAmount, 300);
  EXPECT_EQ(grant.DateFrom, 20250101u);
  EXPECT_EQ(grant.Comment, "fyrsta");
  // Another payment date is another entry.
  c.AddSampleItem("600", _cbCRMLTMember, "SJ", "G1", 9, 20250401, 1, 0, 0, 0, 1, 0, 0, 0, 0, "");
  EXPECT_EQ(c.Count(), 3u);

  TSampleItem& course = c.AddSampleItem("700", _cbCRMLTParticipants, _cbCRLCourses, "N-12", 20250105, 20250110);
  c.AddSampleItem("700", _cbCRMLTParticipants, _cbCRLNone, "", 0, 0);
  EXPECT_EQ(course.LinkType, _cbCRLCourses);
  EXPECT_EQ(course.LinkNumber, "N-12");
  EXPECT_EQ(course.DateTo, 20250110u);
  EXPECT_EQ(&c.GetSampleItem(c.Count() - 1), &course);
}

}  // namespace
}  // namespace zv

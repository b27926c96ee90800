// A customer's item receivers: an EAN or electronic card number given anew may be no other
// receiver's (an unchanged one passes), the references are checked, the delete takes the
// receiver's bin lists along, and the link to the outside order system passes nothing.
#include <gtest/gtest.h>

#include "engine/external_database.h"
#include "engine/zv_field.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/in/bin_tables.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

using Values = std::vector<std::pair<const char*, std::string>>;

class ARItemReceivers : public CompanyTest {
protected:
  void Receiver(const Values& values) {
    _TTableARItemReceiver t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
  }
  BrokenRules Check(const Values& values) {
    _TTableARItemReceiver t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    BrokenRules b = CheckRules(t);
    t.Cancel();
    return b;
  }
};

TEST_F(ARItemReceivers, ANumberGivenAnewMayBeNoOtherReceivers) {
  Receiver({{"Customer", "100"}, {"Number", "A1"}, {"EANNumber", "5690000000017"},
            {"ElectronicCardNumber", "KORT-1"}});
  Receiver({{"Customer", "100"}, {"Number", "A2"}, {"EANNumber", "5690000000024"}});
  struct Case {
    Values Set;
    const char* Messages;  // "" when the receiver passes
    const char* Marked;
  } cases[] = {
      {{{"Customer", "200"}, {"Number", "B1"}, {"EANNumber", "5690000000017"}},
       "Annar vörumóttakandi A1 er með sömu EAN kennitölu 5690000000017.", "EANNumber"},
      {{{"Customer", "200"}, {"Number", "B1"}, {"ElectronicCardNumber", "KORT-1"}},
       "Annar vörumóttakandi A1 er með sama rafræna kortanúmer KORT-1.", "ElectronicCardNumber"},
      {{{"Customer", "200"}, {"Number", " "}, {"ZipCode", "999"}, {"CountryCode", "QQ"}},
       "Slá verður inn númer vörumóttakanda.\nPóstnúmerið 999 er ekki til.\nLandið QQ er ekki til.", "Number"},
      {{{"Customer", "200"}, {"Number", "B1"}, {"EANNumber", "5690000000031"}}, "", ""},
  };
  for (const Case& c : cases) {
    const BrokenRules b = Check(c.Set);
    if (*c.Messages == '\0') {
      EXPECT_EQ(b.Messages, "");
      continue;
    }
    EXPECT_TRUE(b.Has(c.Messages)) << b.Messages;
    EXPECT_EQ(b.Marked, c.Marked) << c.Messages;
  }
  // Editing a receiver keeps its own numbers; taking the other's EAN is refused.
  _TTableARItemReceiver t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("100"), Variant("A1")}));
  t.Edit();
  t.Obj().Name->SetAsString("Lager");
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.Obj().EANNumber->SetAsString("5690000000024");
  EXPECT_TRUE(CheckRules(t).Has("Annar vörumóttakandi A2 er með sömu EAN kennitölu 5690000000024."));
  t.Cancel();
}

TEST_F(ARItemReceivers, DeletingAReceiverTakesItsBinListsAlong) {
  Receiver({{"Customer", "100"}, {"Number", "A1"}});
  Receiver({{"Customer", "100"}, {"Number", "A2"}});
  _TTableInWhLocationHead heads(db_.get());
  heads.Open();
  for (const char* receiver : {"A1", "A2"}) {
    heads.Insert();
    heads.Obj().Code->SetAsString(std::string("LISTI-") + receiver);
    heads.Obj().Customer->SetAsString("100");
    heads.Obj().ItemReceiver->SetAsString(receiver);
    heads.Post();
  }
  _TTableARItemReceiver t(db_.get());
  t.Open();
  // The outside order system's link is made, and takes the writes without a connection.
  ASSERT_NE(t.GetExternalDatabase(), nullptr);
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("100"), Variant("A1")}));
  t.Delete();
  std::vector<std::string> left;
  for (heads.First(); !heads.Eof(); heads.Next()) left.push_back(heads.Obj().Code->AsString());
  EXPECT_EQ(left, std::vector<std::string>{"LISTI-A2"});
}

}  // namespace
}  // namespace zv::testing

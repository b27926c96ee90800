// The communication log's defaults and the user's own entries, the seeded service addresses,
// currency links one per type and currency, and job titles that need a code and a description.
#include "tables/ge/communication_log.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/employee_links.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class CommunicationAndLists : public CompanyTest {};

TEST_F(CommunicationAndLists, AnEntryIsDatedNowAndStaysTheUsersOwn) {
  _TTableGECommunication c(db_.get());
  c.MemberType = 1;
  c.WorkingMember = "5501";
  c.Open();
  c.WorkingEmployeeNumber = "7";
  c.Insert();
  EXPECT_EQ(c.Obj().Member->DisplayText(), "5501");
  EXPECT_EQ(c.Obj().EmployeeNumber->DisplayText(), "7");
  // The standard property list fills itself when first opened: the entry takes its first row.
  EXPECT_EQ(c.Obj().LabelColor->AsInteger(), 1);
  EXPECT_LT(std::fabs(c.Obj().Date->AsDateTime() - LocalNow()), 1.0 / 24);
  EXPECT_EQ(c.Obj().Member->Viewid, 8448);
  c.Obj().EmployeeNumber->SetAsString("9");  // another employee: stored as the user's
  c.Obj().TheMemo->SetAsString("Hringdi vegna reiknings");
  c.Post();
  EXPECT_EQ(c.Obj().EmployeeNumber->DisplayText(), "7");
  c.Insert();
  c.Obj().EmployeeNumber->SetAsString("");  // cleared: stays without
  c.Post();
  EXPECT_EQ(c.Obj().EmployeeNumber->AsString(), "");
  // Date and time edit the two parts of Date.
  TzvField* date = c.FieldByNameZv("DateInput");
  TzvField* time = c.FieldByNameZv("TimeInput");
  date->SetActive(true);
  time->SetActive(true);
  c.Edit();
  date->SetAsDateTime(45000);
  time->SetAsDateTime(0.5);
  c.Post();
  EXPECT_DOUBLE_EQ(c.Obj().Date->AsDateTime(), 45000.5);
}

TEST_F(CommunicationAndLists, TheServiceAddressesAreSeededOnceAndComeBack) {
  {
    _TTableGeURLs u(db_.get());
    u.Open();
    EXPECT_EQ(u.RecordCount(), 21);
    u.First();
    u.Delete();
  }
  _TTableGeURLs u(db_.get());
  u.Open();  // a second open adds none, and the deleted one comes back
  EXPECT_EQ(u.RecordCount(), 21);
  u.First();
  u.Edit();
  const int32_t before = u.Obj().Port->AsInteger();
  const struct {
    int code, port;
  } cases[] = {{5, 3389}, {1, 80}, {9, 80}, {3, 25}};
  (void)before;
  for (const auto& c : cases) {
    u.Obj().PortName->SetAsInteger(c.code);
    EXPECT_EQ(u.Obj().Port->AsInteger(), c.port) << c.code;
  }
  u.Cancel();
}

TEST_F(CommunicationAndLists, ACurrencyHasOneLinkPerType) {
  db_->SetGeCtrlNumber(83, 1);  // the company keeps its own currencies
  {
    _TTableCurrencyHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString("USD");
    h.Post();
  }
  auto add = [&](const char* code) {
    return PostRow<_TTableGeCurrencyLink>(*db_, [&](GeCurrencyLinkObject& o) {
      o.CurrencyCode->SetAsString(code);
      o.PremiumPercent->SetAsFloat(2.5);
    });
  };
  EXPECT_EQ(add("usd"), "");
  EXPECT_TRUE(Contains(add("USD"), "Það er nú þegar til tenging fyrir gjaldmiðilinn USD"));
  EXPECT_TRUE(Contains(add("XYZ"), "Gjaldmiðillinn XYZ er ekki til"));
  EXPECT_TRUE(Contains(add(""), "Nauðsynlegt að skrá gjaldmiðil."));
  _TTableGeCurrencyLink l(db_.get());
  l.Open();
  l.First();
  EXPECT_EQ(l.Obj().CurrencyCode->AsString(), "USD");
  l.Edit();
  l.Obj().PremiumPercent->SetAsFloat(3);
  l.Validate(nullptr);  // the link itself again
  l.Post();
}

TEST_F(CommunicationAndLists, AJobTitleNeedsACodeAndADescription) {
  const struct {
    const char* code;
    const char* description;
    const char* message;
  } cases[] = {{"VST", "Verkstjóri", ""},
               {" ", "Verkstjóri", "Slá verður inn kóda."},
               {"SM", "", "Slá verður inn starfstitil"}};
  for (const auto& c : cases) {
    _TTableGeJobTitles t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Code")->SetAsString(c.code);
    t.FieldByNameZv("Description")->SetAsString(c.description);
    std::string message;
    try {
      t.Validate(nullptr);
      t.Post();
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
      t.Cancel();
    }
    EXPECT_TRUE(Contains(message, c.message)) << message;
    EXPECT_EQ(message.empty(), *c.message == 0) << message;
  }
}

}  // namespace
}  // namespace zv::testing

// The system tables on the demo installation, the way a user meets them: a new customer starts
// from the company's stored default, a user without a grid layout gets the administrator's, a
// repeated message is counted on one event-log row, the carrier's next barcode carries its check
// digit, and a field pointing at the users shows the user's name.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/system_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/system/event_log.h"
#include "tables/system/event_log_services.h"
#include "tables/system/generators.h"
#include "tables/system/languages.h"
#include "tables/system/users.h"
#include "tables/system/view_layouts.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ar/carriers.h"
#include "tools/install/demo/system/menus_and_event_log.h"
#include "vocabulary/combo_types.h"

namespace zv {
namespace {

class DemoSystem : public test::InstallationTest {
protected:
  DemoSystem() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoSystem, ANewCustomerStartsFromTheStoredDefaultWithItsNumberCleared) {
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.Insert();
  EXPECT_EQ(customers.Obj().City->AsString(), "Reykjavík");
  EXPECT_EQ(customers.Obj().ZipCode->AsString(), "101");
  // The default's number never carries over: the demo company numbers its customers itself (the
  // first number went to the CRM demo's prospect, and the inserts of later demo customers given
  // numbers of their own drew fifteen more).
  EXPECT_EQ(customers.Obj().Number->DisplayText(), "10017");
  customers.Obj().Number->SetAsString("5005");
  customers.Obj().Name->SetAsString("Nýr viðskiptavinur");
  customers.Post();
  EXPECT_EQ(customers.Obj().City->AsString(), "Reykjavík");
}

TEST_F(DemoSystem, AUserWithoutALayoutGetsTheAdministrators) {
  TSaveViewInfo anna = LoadViewInfo(*db_, kDemoLayoutViewId, "anna", kDemoLayoutKind, 0, 0);
  TSaveViewInfo jon = LoadViewInfo(*db_, kDemoLayoutViewId, "jon", kDemoLayoutKind, 0, 0);
  EXPECT_EQ(anna.Bytes[1], 2);
  EXPECT_EQ(jon.Bytes[1], 1);
  EXPECT_EQ(IndexNumberViewInfo(*db_, kDemoLayoutViewId, std::string(1, '\0'), kDemoLayoutKind, 0, 0), 1);
  EXPECT_FALSE(HasViewInfo(*db_, kDemoLayoutViewId, "anna", kDemoLayoutKind, 0, 0));
  // The same through the database's own layout operations.
  TzvDatabase& engine = *db_;
  EXPECT_EQ(engine.LoadViewInfo(kDemoLayoutViewId, "anna", kDemoLayoutKind, 0, 0).Bytes[1], 2);
  EXPECT_TRUE(engine.HasViewInfo(kDemoLayoutViewId, "jon", kDemoLayoutKind, 0, 0));
  engine.DeleteViewInfo(kDemoLayoutViewId, "jon", kDemoLayoutKind, 0, 0);
  EXPECT_EQ(engine.LoadViewInfo(kDemoLayoutViewId, "jon", kDemoLayoutKind, 0, 0).Bytes[1], 2);
}

TEST_F(DemoSystem, AMessageLoggedTwiceWithinFiveSecondsIsOneRow) {
  const double now = LocalNow();
  {
    ScopedClock clock(now + 1.0 / 24);
    Log(*db_, "Afstemming lokið", _cbzvLogMessage, 3);
  }
  {
    ScopedClock clock(now + 1.0 / 24 + 3.0 / 86400);
    Log(*db_, "Afstemming lokið", _cbzvLogMessage, 3);
  }
  _TTableGeEventLog log(db_.get());
  log.Open();
  log.Last();
  EXPECT_EQ(log.Obj().Text->AsString(), "Afstemming lokið");
  EXPECT_EQ(log.Obj().TextCount->AsInteger(), 2);
  log.Prior();
  EXPECT_NE(log.Obj().Text->AsString(), "Afstemming lokið");
}

TEST_F(DemoSystem, TheNationalRegisterRowShowsItsPostCodesAndDeath) {
  _TTableGeEventLog log(db_.get());
  log.Open();
  int found = 0;
  for (log.First(); !log.Eof(); log.Next()) {
    if (log.Obj().SystemModule->AsInteger() != _cbzvLogNationUpdate ||
        log.Obj().Text->AsString().find("LÉST") == std::string::npos)
      continue;
    ++found;
    EXPECT_EQ(log.FieldByNameZv("ZIPFrom")->AsString(), "101");
    EXPECT_EQ(log.FieldByNameZv("ZIPTo")->AsString(), "105");
    EXPECT_EQ(log.FieldByNameZv("Dead")->AsString(), "LÉST");
    EXPECT_EQ(log.FieldByNameZv("kt")->AsString(), "");  // no customer has that number
  }
  EXPECT_EQ(found, 1);
}

TEST_F(DemoSystem, TheCarriersNextBarcodeCarriesItsCheckDigit) {
  EXPECT_TRUE(isWebserviceCargoDeliverer(*db_, kDemoDeliverer));
  EXPECT_EQ(GenerateCargoDeliveryBarcode(*db_, kDemoDeliverer), "37051");  // 3705 and check digit 1
  EXPECT_EQ(GenerateCargoDeliveryBarcode(*db_, kDemoDeliverer), "37068");
  EXPECT_EQ(GenerateCargoTransportNumber(*db_, kDemoDeliverer), "1000");
}

TEST_F(DemoSystem, AFieldPointingAtTheUsersShowsTheName) {
  std::unique_ptr<TzvTable> users = db_->Factory(&k_TTableUsersClass);
  TzvField& user = *users->FieldByNameZv("UserId");
  user.Viewid = IDTABLEUSERS;
  ASSERT_TRUE(db_->OnGetLookupValue);
  EXPECT_EQ(db_->OnGetLookupValue(users.get(), &user, Variant(std::string("jon")), Variant::Null()),
            "Jón Jónsson");
  EXPECT_TRUE(db_->OnViewIdExists(&user, Variant(std::string("anna"))));
  EXPECT_FALSE(db_->OnViewIdExists(&user, Variant(std::string("enginn"))));  // no such user
}

TEST_F(DemoSystem, MenusLanguagesAndCountriesAreThere) {
  EXPECT_EQ(ZvMenuDescription(*db_, "zvMain"), "zv - aðalvalmynd");
  EXPECT_EQ(ZvMenuDescription(*db_, "Bokhald"), "Bókhald");
  EXPECT_EQ(LanguageName(*db_, "DA", false), "Danska");
  EXPECT_EQ(LanguageName(*db_, "DA", true), "Danish");
  EXPECT_TRUE(SupportedLanguageExists(*db_, "IS", false));
  EXPECT_TRUE(SupportedCountryExists(*db_, "DK", false));
}

}  // namespace
}  // namespace zv

// Settings and shared tables on an installation made by the installation maker.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/facade_ports.h"
#include "foundation/exception.h"
#include "lookups/company_lookups.h"
#include "tables/ge/change_log.h"
#include "tables/ge/company_record.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/system/system_shared_tables.h"
#include "tests/facade/facade_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tables/system/company.h"
#include "tables/system/control_values.h"
#include "tables/system/users.h"
#include "tables/so/so_shared_tables.h"
#include "dataset/variant.h"
#include "vocabulary/setting_keys.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using FacadeSettings = FacadeFixture;

TEST_F(FacadeSettings, CompanyNumbersReadDefaultsAndCacheThem) {
  const int32_t index = FindIndex([](int32_t i) {
    return !GetControlNumberKey(i).empty() && GetControlNumberKeyDefaultValue(i) > 1;
  });
  const int32_t def = GetControlNumberKeyDefaultValue(index);
  EXPECT_FALSE(db_->GetGeCtrlNumberExists(index));
  EXPECT_EQ(db_->GetGeCtrlNumber(index), def);
  EXPECT_DOUBLE_EQ(db_->GetGeCtrlFloatNumber(index), def);

  // Written past the cache: the row changes, the cached value holds until the cache is emptied.
  db_->SetGeCtrlNumber_noMap(index, def + 5);
  EXPECT_TRUE(db_->GetGeCtrlNumberExists(index));
  EXPECT_EQ(db_->GetGeCtrlNumber_noMap(index), def + 5);
  EXPECT_EQ(db_->GetGeCtrlNumber(index), def);
  db_->ClearStoreValue();
  EXPECT_EQ(db_->GetGeCtrlNumber(index), def + 5);

  // Written through the cache: both agree; the next number counts on from it.
  db_->SetGeCtrlNumber(index, 40);
  EXPECT_EQ(db_->GetGeCtrlNumber(index), 40);
  EXPECT_EQ(db_->GetNextGeCtrlNumber(index), 41);
  EXPECT_EQ(db_->GetGeCtrlNumber_noMap(index), 41);
  // The row is stored under the key text, one row per key.
  _TTableGeControlNumbers* t = GetGeControlNumbersTable(*db_);
  t->SetIndexNumber(1);
  ASSERT_TRUE(t->Findkey({GetControlNumberKey(index)}));
  EXPECT_EQ(t->Obj().Number->AsInteger(), 41);
  EXPECT_EQ(t->RecordCount(), 1);

  db_->SetGeCtrlFloatNumber(index, 2.5);
  EXPECT_DOUBLE_EQ(db_->GetGeCtrlFloatNumber(index), 2.5);
  EXPECT_EQ(db_->GetGeCtrlNumberEx("NO-SUCH-KEY"), 0);
  db_->SetGeCtrlNumberEx("FREE-KEY", 7);
  EXPECT_EQ(db_->GetGeCtrlNumberEx("FREE-KEY"), 7);
}

TEST_F(FacadeSettings, CompanyStringsFollowTheSameRules) {
  const int32_t index = FindIndex([](int32_t i) {
    return !GetControlStringKey(i).empty() && !GetControlStringText(i).empty();
  });
  const std::string def = GetControlStringText(index);
  EXPECT_EQ(db_->GetGeCtrlString(index), def);
  db_->SetGeCtrlString_noMap(index, "Nýtt gildi");
  EXPECT_EQ(db_->GetGeCtrlString(index), def);
  EXPECT_EQ(db_->GetGeCtrlString_noMap(index), "Nýtt gildi");
  db_->ClearStoreValue();
  EXPECT_EQ(db_->GetGeCtrlString(index), "Nýtt gildi");
  db_->SetGeCtrlString(index, "Þriðja");
  EXPECT_EQ(db_->GetGeCtrlString(index), "Þriðja");
  EXPECT_TRUE(db_->GetGeCtrlStringExists(index));
  EXPECT_EQ(db_->GetGeCtrlStringEx("NO-SUCH-KEY"), "");
  // A value the system acts on is never cut: one longer than the 255 characters a setting keeps is
  // refused naming the field, and the setting keeps its value, stored and remembered.
  EXPECT_THROW(db_->SetGeCtrlString(index, std::string(255, 'x') + "Þ"), EzvFieldValueRefused);
  EXPECT_EQ(db_->GetGeCtrlString(index), "Þriðja");
  EXPECT_EQ(db_->GetGeCtrlString_noMap(index), "Þriðja");
  db_->SetGeCtrlString(index, std::string(255, 'x'));
  EXPECT_EQ(db_->GetGeCtrlString_noMap(index), std::string(255, 'x'));
}

// A value saved under a number with no setting of its kind would go under the empty key, and every
// other such number would read it back. It is refused in words, company-wide and per user, and a
// row already stored under the empty key (by an earlier build) is read for no number.
TEST_F(FacadeSettings, ANumberWithoutASettingIsRefusedAndNeverReadForAnother) {
  auto none = [](int32_t i) { return GetControlNumberKey(i).empty() && GetControlStringKey(i).empty(); };
  const int32_t neither = FindIndex(none);
  const int32_t other = FindIndex([&](int32_t i) { return i > neither && none(i); });
  const int32_t numberOnly = FindIndex([](int32_t i) {
    return !GetControlNumberKey(i).empty() && GetControlStringKey(i).empty() && GetControlStringText(i).empty();
  });
  const std::string refused = "Fastinn " + std::to_string(neither) + " er ekki með neinn lykil skilgreindan.";
  const std::vector<std::function<void()>> writes = {
      [&] { db_->SetGeCtrlString(neither, "Gildi"); },
      [&] { db_->SetGeCtrlNumber(neither, 7); },
      [&] { db_->SetGeCtrlFloatNumber(neither, 1.5); },
  };
  for (const auto& write : writes) {
    try {
      write();
      ADD_FAILURE() << "saved under a number with no setting";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, refused);
    }
  }
  EXPECT_THROW(db_->SetGeCtrlString(numberOnly, "Gildi"), Exception);
  EXPECT_THROW(db_->SetGeUserCtrlString(numberOnly, "Gildi"), Exception);
  db_->ClearStoreValue();
  for (int32_t index : {neither, other, numberOnly}) {
    EXPECT_EQ(db_->GetGeCtrlString(index), "") << index;
    EXPECT_FALSE(db_->GetGeCtrlStringExists(index)) << index;
  }
  EXPECT_EQ(db_->GetGeUserCtrlString(numberOnly), "");
  // Rows an earlier build left under the empty key.
  db_->SetGeCtrlStringEx("", "Gildi");
  db_->SetGeCtrlNumberEx("", 7);
  db_->ClearStoreValue();
  EXPECT_EQ(db_->GetGeCtrlString(other), "");
  EXPECT_EQ(db_->GetGeCtrlNumber(other), 0);
  EXPECT_FALSE(db_->GetGeCtrlNumberExists(other));
}

TEST_F(FacadeSettings, PerUserValuesCheckTheirKeysAndBelongToTheUser) {
  const int32_t both = FindIndex([](int32_t i) {
    return !GetControlNumberKey(i).empty() && !GetControlStringKey(i).empty();
  });
  const int32_t neither = FindIndex(
      [](int32_t i) { return GetControlNumberKey(i).empty() && GetControlStringKey(i).empty(); });
  for (int32_t bad : {both, neither}) {
    std::string expected;
    try {
      CheckControlKeyValid(bad);
    } catch (const Exception& e) {
      expected = e.Message;
    }
    ASSERT_FALSE(expected.empty());
    try {
      db_->GetGeUserCtrlInteger(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, expected);
    }
    EXPECT_THROW(db_->SetGeUserCtrlBool(bad, true), Exception);
  }

  const int32_t one = FindIndex([](int32_t i) {
    return !GetControlNumberKey(i).empty() && GetControlStringKey(i).empty() &&
           GetControlNumberKeyDefaultValue(i) == 1;
  });
  const int32_t zero = FindIndex([](int32_t i) {
    return !GetControlNumberKey(i).empty() && GetControlStringKey(i).empty() &&
           GetControlNumberKeyDefaultValue(i) == 0;
  });
  EXPECT_TRUE(db_->GetGeUserCtrlBool(one));
  EXPECT_FALSE(db_->GetGeUserCtrlBool(zero));
  db_->SetGeUserCtrlInteger(zero, 12);
  db_->SetGeUserCtrlDouble(zero, 1.25);
  EXPECT_EQ(db_->GetGeUserCtrlInteger(zero), 12);
  EXPECT_DOUBLE_EQ(db_->GetGeUserCtrlDouble(zero), 1.25);
  // Another user of the same company sees the default.
  db_->SetUserId("anna");
  EXPECT_EQ(db_->GetGeUserCtrlInteger(zero), 0);
}

TEST_F(FacadeSettings, InstallationValuesIgnoreDefaultsAndHonourRestrictions) {
  const int32_t index = FindIndex([](int32_t i) {
    return !GetControlStringKey(i).empty() && !GetControlNumberKey(i).empty() &&
           GetControlNumberKeyDefaultValue(i) != 0;
  });
  EXPECT_EQ(db_->GetSystemCtrlIntNumber(index), 0);
  EXPECT_FALSE(db_->GetSystemCtrlBool(index));
  EXPECT_EQ(db_->GetSystemCtrlString(index), GetControlStringText(index));

  db_->SetSystemCtrlIntNumber(index, 3);
  EXPECT_EQ(db_->GetSystemCtrlIntNumber(index), 3);
  const std::string key = GetControlStringKey(index);
  EXPECT_TRUE(db_->SystemControlValuesExists(key, "", "", ""));

  // With the company restriction the row of this company is another row.
  db_->fUseCompanyRestriction = true;
  EXPECT_EQ(db_->GetSystemCtrlIntNumber(index), 0);
  db_->SetSystemCtrlIntNumber(index, 9);
  EXPECT_TRUE(db_->SystemControlValuesExists(key, "", "", "VH"));
  db_->fUseZvUserIDRestriction = true;
  EXPECT_EQ(db_->GetSystemCtrlIntNumber(index), 0);
  db_->SetSystemCtrlBool(index, true);
  EXPECT_TRUE(db_->SystemControlValuesExists(key, "jon", "", "VH"));
  db_->fUseCompanyRestriction = db_->fUseZvUserIDRestriction = false;
  EXPECT_EQ(db_->GetSystemCtrlIntNumber(index), 3);

  db_->SystemControlValuesSet("FREE", "u", "m", "c", std::string("texti"), "athugasemd");
  _TTableControlValues* t = GetControlValuesTable(*db_);
  t->SetIndexNumber(1);
  ASSERT_TRUE(t->Findkey({"FREE", "u", "m", "c"}));
  EXPECT_EQ(t->Obj().StringValue->AsString(), "texti");
  EXPECT_EQ(t->Obj().Comment->AsString(), "athugasemd");
  // An empty comment keeps the one stored.
  db_->SystemControlValuesSet("FREE", "u", "m", "c", 5, "");
  ASSERT_TRUE(t->Findkey({"FREE", "u", "m", "c"}));
  EXPECT_EQ(t->Obj().IntValue->AsInteger(), 5);
  EXPECT_EQ(t->Obj().Comment->AsString(), "athugasemd");
}

TEST_F(FacadeSettings, SharedTablesAreMadeOnceAndReopened) {
  _TTableCompany* a = GetCompanyTable(*db_);
  ASSERT_TRUE(a->Active());
  a->SetIndexNumber(1);
  a->Last();
  const std::string last = a->Obj().CompanyId->AsString();
  EXPECT_EQ(GetCompanyTable(*db_), a);
  EXPECT_EQ(a->Obj().CompanyId->AsString(), last);  // not moved by the second call
  a->Close();
  EXPECT_EQ(GetCompanyTable(*db_), a);
  EXPECT_TRUE(a->Active());

  TzvTable* shared = db_->ReturnTable(&k_TTableCompanyClass);
  EXPECT_NE(shared, static_cast<TzvTable*>(a));
  EXPECT_EQ(db_->ReturnTable(&k_TTableCompanyClass), shared);
  TzvTable* one = db_->ReturnInstance(&k_TTableCompanyClass);
  TzvTable* two = db_->ReturnInstance(&k_TTableCompanyClass);
  EXPECT_NE(one, two);
  EXPECT_TRUE(one->Active());
  EXPECT_EQ(db_->RecordCount(&k_TTableCompanyClass), 2);
  EXPECT_EQ(db_->RecordCount(&k_TTableCompanyClass, 1, {"FT"}, {"FT"}), 1);

  // A second database of the same company has objects of its own.
  auto other = db_->Factory("VH", true);
  EXPECT_NE(GetGeControlNumbersTable(*other), GetGeControlNumbersTable(*db_));
}

TEST_F(FacadeSettings, AccessorsLookupsAndTheCoreShareOneObjectPerClass) {
  // A named accessor, SharedTable by class and SharedTable by table id (what the core's settings
  // and the lookups use) must answer one object: a lookup's position is what the caller reads.
  struct Case {
    TzvTable* named;
    TzvTableClass tableClass;
    int32_t tableId;
  };
  const Case cases[] = {
      {GetCompanyTable(*db_), &k_TTableCompanyClass, IDTABLECOMPANY},
      {GetCompanyGroupHeadTable(*db_), &k_TTableCompanyGroupHeadClass, IDTABLECOMPANYGROUPHEADS},
      {GetCompanyGroupLineTable(*db_), &k_TTableCompanyGroupLineClass, IDTABLECOMPANYGROUPLINES},
      {GetCompanyGroupLinkTable(*db_), &k_TTableCompanyGroupLinkClass, IDTABLECOMPANYGROUPLINKS},
      {GetMembershipCompanyTable(*db_), &k_TTableMembershipCompanyClass, IDTABLEMEMBERSHIPCOMPANY},
      {GetControlValuesTable(*db_), &k_TTableControlValuesClass, IDTABLECONTROLVALUES},
      {GetUsersTable(*db_), &k_TTableUsersClass, IDTABLEUSERS},
      {GetGeCompTable(*db_), &k_TTableGeCompClass, IDTABLEGECOMPANY},
      {GetGeControlNumbersTable(*db_), &k_TTableGeControlNumbersClass, IDTABLEGECONTROLNUMBERS},
      {GetGeControlStringsTable(*db_), &k_TTableGeControlStringsClass, IDTABLEGECONTROLSTRINGS},
      {GetGeUsersControlValuesTable(*db_), &k_TTableGeUsersControlValuesClass,
       IDTABLEGEUSERSCONTROLVALUES},
      {GetGeChangeHeadTable(*db_), &k_TTableGeChangeHeadClass, IDTABLEGECHANGEHEAD},
      {GetGeChangeLineTable(*db_), &k_TTableGeChangeLineClass, IDTABLEGECHANGELINE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(&db_->SharedTable(c.tableClass), c.named) << c.tableClass->ClassName;
    EXPECT_EQ(&db_->SharedTable(c.tableId), c.named) << c.tableClass->ClassName;
  }
  ASSERT_TRUE(CompanyExists(*db_, "FT", false));
  EXPECT_EQ(GetCompanyTable(*db_)->Obj().CompanyId->AsString(), "FT");
  EXPECT_THROW(db_->SharedTable(0), Exception);  // no class registered for it

  // The modules' set-ups give every new database the hooks they serve.
  auto other = db_->Factory("VH", false);
  EXPECT_TRUE(other->OnPutGeMemo);
  EXPECT_TRUE(gFacadeWriteChangeLogEntry.Holds());
}

TEST_F(FacadeSettings, TheCorePortsHandTheModulesSharedObjects) {
  // The modules' start-ups fill the core's ports with the objects their own accessors answer: the
  // core's settings and logon then stand where the modules' readers look.
  struct Case {
    const char* what;
    TzvTable* fromPort;
    TzvTable* named;
  };
  const Case cases[] = {
      {"control numbers", gCoreControlNumberRows(*db_).Table, GetGeControlNumbersTable(*db_)},
      {"control strings", gCoreControlStringRows(*db_).Table, GetGeControlStringsTable(*db_)},
      {"per-user values", gCoreUserControlRows(*db_).Table, GetGeUsersControlValuesTable(*db_)},
      {"company record", gCoreCompanyRows(*db_).Table, GetGeCompTable(*db_)},
      {"installation values", gCoreSystemControlRows(*db_).Table, GetControlValuesTable(*db_)},
      {"users", gCoreUserRows(*db_).Table, GetUsersTable(*db_)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fromPort, c.named) << c.what;
  EXPECT_EQ(&db_->CurrentCompanyTable(), GetGeCompTable(*db_));
  EXPECT_EQ(GetGeCompTable(*db_)->Obj().CompanyId->AsString(), "VH");
}

TEST_F(FacadeSettings, AFailedOpenKeepsTheObjectForTheNextCall) {
  fs::rename(dir_ / "DATA/COMPANY/VH/GECTRLN.DAT", dir_ / "DATA/COMPANY/VH/GECTRLN.OLD");
  const int registered = db_->DataSetCount();
  EXPECT_THROW(GetGeControlNumbersTable(*db_), Exception);
  EXPECT_EQ(db_->DataSetCount(), registered + 1);
  fs::rename(dir_ / "DATA/COMPANY/VH/GECTRLN.OLD", dir_ / "DATA/COMPANY/VH/GECTRLN.DAT");
  _TTableGeControlNumbers* t = GetGeControlNumbersTable(*db_);
  EXPECT_TRUE(t->Active());
  EXPECT_EQ(db_->DataSetCount(), registered + 1);  // the same object, opened now
}

TEST_F(FacadeSettings, MaintenanceModeKeepsOutAllButTheAdministrator) {
  db_->SetSystemCtrlIntNumber(24955, 1);
  auto other = db_->Factory("VH", false);
  try {
    other->SetConnected(true);
    ADD_FAILURE() << "a user connected in maintenance mode";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Kerfið er í viðhaldsham. Reyndu aftur síðar.");
  }
  EXPECT_TRUE(other->Connected());  // the connection stays made
  // A further database of a company is kept out alike, made by the facade or by the user's own.
  try {
    db_->Factory("VH", true);
    ADD_FAILURE() << "a further database connected in maintenance mode";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Kerfið er í viðhaldsham. Reyndu aftur síðar.");
  }
  {
    auto own = db_->Factory("VH", false);
    EXPECT_THROW(own->Open(), Exception);
  }
  other->SetConnected(false);
  other->SetUserId("Admin");
  EXPECT_NO_THROW(other->SetConnected(true));
  db_->SetSystemCtrlIntNumber(24955, 0);
  other->SetConnected(false);
  other->SetUserId("jon");
  EXPECT_NO_THROW(other->SetConnected(true));
}

TEST_F(FacadeSettings, TablesReachTheirFacade) {
  _TTableCompany* t = GetCompanyTable(*db_);
  EXPECT_EQ(&GetDefaultDatabase(*t), db_.get());
  auto made = db_->Factory(&k_TTableCompanyClass);
  EXPECT_TRUE(made->Active());
  EXPECT_EQ(&GetDefaultDatabase(*made), db_.get());

  _TTableCompany loose;
  try {
    GetDefaultDatabase(loose);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "TzvTableHelper.DefaultDatabase is NIL");
  }
  TzvDatabase plain;
  _TTableCompany onPlain(&plain);
  try {
    GetDefaultDatabase(onPlain);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "TzvTableHelper.DefaultDatabase is TzvDatabase");
  }
}

// Two users writing one company setting that has no row yet, at the same moment: both writes are
// taken (the later one stands) and one row holds the setting.
TEST_F(FacadeSettings, TwoUsersWritingOneNewSettingAtOnceBothTakeAndOneRowStands) {
  struct Case {
    const char* name;
    std::function<void(TzvDefaultDatabase&, int station)> write;
    std::function<bool(TzvDefaultDatabase&)> oneOfThem;
  };
  const int32_t number = 24768;
  const int32_t text = 85;
  const Case cases[] = {
      {"number", [&](TzvDefaultDatabase& db, int station) { db.SetGeCtrlNumber(number, 10 + station); },
       [&](TzvDefaultDatabase& db) {
         const int32_t v = db.GetGeCtrlNumber_noMap(number);
         return v == 10 || v == 11;
       }},
      {"string", [&](TzvDefaultDatabase& db, int station) { db.SetGeCtrlString(text, station ? "B1" : "A1"); },
       [&](TzvDefaultDatabase& db) {
         const std::string v = db.GetGeCtrlString_noMap(text);
         return v == "A1" || v == "B1";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TTwoUserRounds r = testing::RunTwoUserRounds(
        dir_ / c.name, testing::TwoUserRounds(),
        {.Prepare =
             [&](int) {
               _TTableGeControlNumbers numbers(db_.get());
               _TTableGeControlStrings strings(db_.get());
               const std::pair<TzvTable*, std::string> rows[] = {{&numbers, GetControlNumberKey(number)},
                                                                 {&strings, GetControlStringKey(text)}};
               for (const auto& [t, key] : rows) {
                 t->Open();
                 t->SetIndexNumber(1);
                 if (t->Findkey({Variant(key)})) t->Delete();
               }
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               together();
               try {
                 c.write(*db, station);
                 return 0;
               } catch (const std::exception& e) {
                 return testing::StationRefusal(*db, e, "", station, round, c.name);
               }
             },
         .Check =
             [&](int, int first, int second) -> std::string {
               if (first != 0 || second != 0)
                 return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
               return c.oneOfThem(*db_) ? "" : "the stored value is neither";
             }});
    EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
  }
}


// Each object keeps its own position and range: the shared one, the class's second one, the
// accessor of a second instance, and the same class in a second database of the company.
TEST_F(FacadeSettings, SharedAndSecondObjectsKeepTheirOwnPositionsAndRanges) {
  _TTableCompany* shared = GetCompanyTable(*db_);
  TzvTable* second = db_->ReturnTable(&k_TTableCompanyClass);
  auto other = db_->Factory("VH", true);
  _TTableCompany* elsewhere = GetCompanyTable(*other);
  for (TzvTable* t : {static_cast<TzvTable*>(shared), second, static_cast<TzvTable*>(elsewhere)}) {
    t->CancelRange();
    t->SetIndexNumber(1);
  }
  shared->First();
  second->Last();
  elsewhere->Last();
  ASSERT_NE(shared->Obj().CompanyId->AsString(), second->FieldByNameZv("CompanyId")->AsString());
  const std::string first = shared->Obj().CompanyId->AsString();
  elsewhere->SetRange({Variant(first)}, {Variant(first)});
  elsewhere->First();
  EXPECT_EQ(shared->Obj().CompanyId->AsString(), first);
  EXPECT_FALSE(shared->RangeStartActive());
  EXPECT_FALSE(second->RangeStartActive());
  second->First();
  int walked = 0;
  for (shared->First(); !shared->Eof(); shared->Next()) ++walked;
  EXPECT_EQ(walked, 2);
  // The accessor of a second instance is an object apart from the shared one.
  EXPECT_NE(GetSOPaymentAuthorisationsTable2(*db_), GetSOPaymentAuthorisationsTable(*db_));
  EXPECT_EQ(GetSOPaymentAuthorisationsTable2(*db_), GetSOPaymentAuthorisationsTable2(*db_));
}

}  // namespace
}  // namespace zv

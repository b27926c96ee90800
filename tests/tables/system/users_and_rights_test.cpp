// Users, their API keys and groups, and the rights of a logged-on user on a real installation:
// the user rules and delete guard, the SMTP port, the group rules and cascade, the rights map and
// field rights of the table-open hook, rights by type, and writing rights rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/message_boxes.h"
#include "tables/ar/ar_customer.h"
#include "tables/system/menus.h"
#include "tables/system/rights_services.h"
#include "tables/system/user_groups.h"
#include "tables/system/user_links.h"
#include "tables/system/user_rights.h"
#include "tables/system/user_services.h"
#include "tables/system/system_shared_tables.h"
#include "tables/system/users.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

// Works on users, groups, API keys and logins through the real tables and reads the outcome back,
// mostly through the service functions. PostUser stores a user, AddGroup a head with its member
// lines, and Right a rights row. When a logged-on user opens a table, a map from table to the
// groups with rights on it is built on the database object, and the field states follow from those
// groups' rows. The map is kept between opens, so tests call ClearStoreValue after changing rights
// and before looking.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class UsersTest : public test::InstallationTest {
protected:
  UsersTest() : InstallationTest(test::CompaniesVHAndFT()) {}
  void SetUp() override {
    InstallationTest::SetUp();
    // The main menu's file, in a menu folder of the test's own.
    std::filesystem::create_directories(dir_ / "Menu");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // shared menu table is pointed at the folder. As the only menu there, its name without the
    // extension is what a new user gets.
    std::ofstream(dir_ / "Menu" / "zvMain.Mnu") << "menu";
    static_cast<_TTableZvMenus&>(db_->SharedTable(&k_TTableZvMenusClass)).SetMenuPath((dir_ / "Menu").string());
    OnRunMsgDialog = [this](const std::string& text, TMsgDlgType) { boxes_.push_back(text); };
    IsRunInControlCenterService = true;
  }
  void TearDown() override {
    OnRunMsgDialog = nullptr;
    IsRunInControlCenterService = false;
    InstallationTest::TearDown();
  }
  // Posts a user through an object of its own; answers the validation message, empty when stored.
  std::string PostUser(const std::string& id, const std::function<void(UserObject&)>& fill = {}) {
    _TTableUsers t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().UserId->SetAsString(id);
    // fill runs after Insert has set the defaults and after the id is set, so a case can overwrite
    // one field and leave the others legal. Only EzvDatabaseError becomes a message; another kind
    // of exception passes through and fails the test.
    if (fill) fill(t.Obj());
    try {
      t.Validate(nullptr);
      t.Post();
      return {};
    } catch (const EzvDatabaseError& e) {
      t.Cancel();
      return e.Message;
    }
  }
  int32_t AddGroup(const std::string& id, std::vector<std::string> users, const std::string& company = "") {
    _TTableUserGroupHead heads(db_.get());
    heads.Open();
    heads.Insert();
    heads.Obj().UserGroupId->SetAsString(id);
    heads.Obj().AppliesToCompany->SetAsBoolean(!company.empty());
    heads.Obj().CompanyId->SetAsString(company);
    heads.Post();
    const int32_t recordId = heads.Obj().RecordId->AsInteger();
    _TTableUserGroupLine lines(db_.get());
    lines.Open();
    for (const auto& u : users) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(recordId);
      lines.Obj().UserId->SetAsString(u);
      lines.Post();
    }
    return recordId;
  }
  void Right(const std::string& holder, int32_t tableId, int32_t offset, int32_t rights, int32_t type = 0,
             int32_t action = 0) {
    // The record takes its parts in another order than the helper: type comes before rights, and
    // action is last. Rights of 0 remove the row instead of storing it, which tests use to take a
    // right back.
    UpdateUserRights(*db_, {holder, tableId, offset, 0, type, rights, false, action});
  }
  std::vector<std::string> boxes_;
};

TEST_F(UsersTest, ANewUserTakesTheOnlyMenuAndTheRulesHold) {
  _TTableUsers t(db_.get());
  t.Open();
  t.Insert();
  EXPECT_EQ(t.Obj().SystemMenuId->AsString(), "zvMain");
  EXPECT_EQ(t.Obj().SMTPSSLVersion->AsInteger(), -1);
  EXPECT_TRUE(t.Obj().ShowWelcomeScreen->AsBoolean());
  EXPECT_EQ(t.Obj().UserDirectory->AsString().size(), 8u);
  t.Cancel();
  struct Case {
    const char* Id;
    std::function<void(UserObject&)> Fill;
    const char* Message;  // empty: stored
  };
  const Case cases[] = {
      {"gudrun", {}, ""},
      {"", {}, "Slá verður inn notanda."},
      {"nomenu", [](UserObject& o) { o.SystemMenuId->SetAsString(""); }, "Velja verður kerfisvalmynd."},
      {"badmenu", [](UserObject& o) { o.SystemMenuId->SetAsString("annad"); }, "Kerfisvalmynd er ekki rétt."},
      {"noempl", [](UserObject& o) { o.Employee->SetAsString("999"); }, "Starfsmaður er ekki til."},
      {"margin", [](UserObject& o) {
         o.SOAllowedToChangeMargin->SetAsBoolean(true);
         o.NoCostPriceInfoRights->SetAsBoolean(true);
       }, "Valið er að leyfa að breyta framlegð"},
      {"mail", [](UserObject& o) { o.EmailAddress->SetAsString(" a@b.is; ekki-netfang "); },
       "Innslegið netfang er ekki á réttu formi"},
  };
  // The refused cases change what the defaults filled in: margin sets two flags that exclude each
  // other, and mail lists one good address and one bad, where the bad one is enough. A stored case
  // is compared for equality, as any text contains ''.
  for (const Case& c : cases) {
    const std::string message = PostUser(c.Id, c.Fill);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Id;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Id << ": " << message;
  }
}

TEST_F(UsersTest, TheSecurityTypeSetsThePortAndThePostTheSslVersion) {
  struct Case {
    int Type, Port, Ssl;
  };
  int n = 0;
  for (const Case& c : {Case{0, 25, -1}, Case{1, 465, 1}, Case{2, 587, 5}}) {
    _TTableUsers t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().UserId->SetAsString("smtp" + std::to_string(++n));
    t.Obj().POPHost->SetAsString("pop.example.is");
    t.Obj().SMTPSecureType->SetAsInteger(c.Type);
    // The port changes as soon as the type is set, while the SSL version is checked after the
    // post: type 1 gives port 465 at once and version 1 afterwards. The post also empties POPHost,
    // which was given a value to show it.
    EXPECT_EQ(t.Obj().SMTPPort->AsInteger(), c.Port);
    t.Post();
    EXPECT_EQ(t.Obj().SMTPSSLVersion->AsInteger(), c.Ssl);
    EXPECT_EQ(t.Obj().POPHost->AsString(), "");
  }
}

TEST_F(UsersTest, WhoMayNotBeDeleted) {
  ASSERT_EQ(PostUser("keyed"), "");
  ASSERT_EQ(PostUser("free"), "");
  _TTableUserApiKeys keys(db_.get());
  keys.Open();
  keys.Insert();
  // Insert itself makes the key. Its text is kept here for the lookups below, which need all 36
  // characters; what the field displays after the post is masked.
  const std::string key = keys.Obj().ApiKey->AsString();
  EXPECT_EQ(key.size(), 36u);
  keys.Obj().UserId->SetAsString("keyed");
  keys.Post();
  EXPECT_EQ(keys.Obj().ApiKey->GetDisplayText(), "**********");
  EXPECT_TRUE(UserAPIKeyExists(*db_, key));
  EXPECT_EQ(GetUserFromAPIKey(*db_, key), "keyed");
  keys.Insert();
  EXPECT_NE(keys.Obj().ApiKey->AsString(), key);  // a fresh key each time
  keys.Cancel();

  _TTableUsers t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  struct Case {
    const char* Id;
    bool Deletable;
    const char* Text;  // the error text, or the box
  };
  for (const Case& c : {Case{"ADMIN", false, "Ekki er leyfilegt að fella notandann admin."},
                        Case{"keyed", false, "Notandi keyed er virkur í öðru kerfi"}, Case{"free", true, ""}}) {
    ASSERT_TRUE(t.Findkey({c.Id})) << c.Id;
    // A refusal may come as the returned text or as a message box, so the two are joined for the
    // check, and the boxes of the case before are dropped first. For the user free the expected
    // text is '' and CanDelete's answer is what counts.
    boxes_.clear();
    std::string text;
    EXPECT_EQ(t.CanDelete(text), c.Deletable) << c.Id;
    EXPECT_TRUE(Contains(text + (boxes_.empty() ? "" : boxes_[0]), c.Text)) << c.Id << ": " << text;
  }
}

TEST_F(UsersTest, AStoredMemberPostsAgainButASecondIsRefused) {
  ASSERT_EQ(PostUser("anna"), "");
  const int32_t group = AddGroup("SALA", {"anna"});
  _TTableUserGroupLine lines(db_.get());
  lines.Open();
  // Index 1 is keyed by head and user, the pair that must be unique. An edited row finds the pair
  // on itself and passes; a new row with the same pair finds another row and is refused.
  lines.SetIndexNumber(1);
  ASSERT_TRUE(lines.Findkey({group, "anna"}));
  lines.Edit();
  EXPECT_NO_THROW(lines.Validate(nullptr));  // unchanged, found as itself
  lines.Cancel();
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(group);
  lines.Obj().UserId->SetAsString("anna");
  try {
    lines.Validate(nullptr);
    ADD_FAILURE() << "a second member line was accepted";
  } catch (const EzvDatabaseError& e) {
    EXPECT_TRUE(Contains(e.Message, "Notandi anna er nú þegar til.")) << e.Message;
  }
  lines.Obj().UserId->SetAsString("enginn");
  EXPECT_THROW(lines.Validate(nullptr), EzvDatabaseError);
  lines.Cancel();
}

TEST_F(UsersTest, DeletingAGroupTakesItsMembersAndRights) {
  ASSERT_EQ(PostUser("anna"), "");
  const int32_t group = AddGroup("SALA", {"anna"});
  AddGroup("ANNAR", {"anna"});
  Right("SALA", IDTABLEARCUSTOMERS, 200, 2);
  Right("ANNAR", IDTABLEARCUSTOMERS, 200, 2);
  _TTableUserGroupHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(1);
  ASSERT_TRUE(heads.Findkey({"SALA"}));
  heads.Delete();
  EXPECT_EQ(GetUserListByGroupId(*db_, group), nullptr);
  EXPECT_EQ(UserRightsByTableId(*db_, "SALA", 0, IDTABLEARCUSTOMERS, 0, 200), 0);
  EXPECT_EQ(UserRightsByTableId(*db_, "ANNAR", 0, IDTABLEARCUSTOMERS, 0, 200), 2);
  EXPECT_TRUE(UserInUserGroup(*db_, "anna", "ANNAR"));
}

// A group whose rights row another user holds is not deleted, and keeps its members and rights.
TEST_F(UsersTest, AGroupDeleteThatMeetsAHeldRightLeavesTheGroupWhole) {
  ASSERT_EQ(PostUser("anna"), "");
  const int32_t group = AddGroup("SALA", {"anna"});
  Right("SALA", IDTABLEARCUSTOMERS, 200, 2);
  auto other = Connect("bjorn");
  _TTableUserRights held(other.get());
  held.Open();
  held.SetIndexNumber(1);
  // Only the first part of the key is given, and a nearest search can land on another holder's
  // row, so the next line makes sure it is SALA's before the lock is taken.
  held.FindNearest({"SALA"}, false);
  ASSERT_EQ(held.Obj().RightsId->AsString(), "SALA");
  // The lock is taken through the other connection, and its RecPtr is kept to release it by. It is
  // released before the checks, so that they read what the delete left without meeting the lock.
  const int32_t lock = held.Lock(lmM_NOWAIT_LOCK).RecPtr;
  _TTableUserGroupHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(1);
  ASSERT_TRUE(heads.Findkey({"SALA"}));
  std::string refusal;
  try {
    heads.Delete();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  held.UnLock(lock);
  EXPECT_TRUE(Contains(refusal, "Annar notandi")) << refusal;
  EXPECT_TRUE(heads.Findkey({"SALA"}));
  EXPECT_NE(GetUserListByGroupId(*db_, group), nullptr);
  EXPECT_TRUE(UserInUserGroup(*db_, "anna", "SALA"));
  EXPECT_EQ(UserRightsByTableId(*db_, "SALA", 0, IDTABLEARCUSTOMERS, 0, 200), 2);
}

TEST_F(UsersTest, UpdateUserRightsWritesEditsAndDeletes) {
  Right("SALA", IDTABLEARCUSTOMERS, 0, 1, 3, 7);
  // The lookup takes type, table, action and offset in that order, so 3 and 7 are the last two
  // arguments given to Right. The second call, with rights 2, finds the same row and edits it, so
  // the count stays at 1.
  EXPECT_EQ(UserRightsByTableId(*db_, "SALA", 3, IDTABLEARCUSTOMERS, 7, 0), 1);
  Right("SALA", IDTABLEARCUSTOMERS, 0, 2, 3, 7);
  EXPECT_EQ(UserRightsByTableId(*db_, "SALA", 3, IDTABLEARCUSTOMERS, 7, 0), 2);
  EXPECT_EQ(db_->RecordCount(&k_TTableUserRightsClass), 1);
  Right("SALA", IDTABLEARCUSTOMERS, 0, 0, 3, 7);
  EXPECT_EQ(db_->RecordCount(&k_TTableUserRightsClass), 0);
  EXPECT_TRUE(UpdateUserRights(*db_, {"SALA", IDTABLEARCUSTOMERS, 0, 0, 3, 0, false, 7}));  // nothing there
  EXPECT_EQ(db_->RecordCount(&k_TTableUserRightsClass), 0);
}

// The rights of a logged-on user in the interactive program.
class RightsTest : public UsersTest {
protected:
  void SetUp() override {
    UsersTest::SetUp();
    // The user is stored before the session is turned over to her. IszvProgram then marks the
    // session as the interactive program; without it the field rights are not applied.
    ASSERT_EQ(PostUser("anna"), "");
    db_->SetUserId("anna");
    db_->IszvProgram = true;
  }
  // A rights row names a field by its offset in the record, read here from an open table. That
  // open can already build the rights map, so a test that writes rights after calling Offset must
  // clear the map before it looks at StateOf.
  int32_t Offset(const char* field) {
    _TTableARCustomer c(db_.get());
    c.Open();
    return c.FieldByNameZv(field)->RecOffset();
  }
  TSystemFieldStateSet StateOf(const char* field) {
    // A new table object each time, because the rights are laid on the fields when the table is
    // opened; one opened earlier could not show a later change of rights or user.
    _TTableARCustomer c(db_.get());
    c.Open();
    return c.FieldByNameZv(field)->SystemState();
  }
};

TEST_F(RightsTest, FieldRightsApplyOnlyInTheProgramAndEachRowFindsItsField) {
  AddGroup("SALA", {"anna"});
  AddGroup("BOK", {"anna"});
  // Rows in offset order per group, the second group's on an earlier field: each still applies.
  Right("SALA", IDTABLEARCUSTOMERS, Offset("Phone"), 2);
  // This row must be passed over without stopping the others: Phone and Email of the same group
  // still get their states, where 2 hides a field and 3 makes it mandatory.
  Right("SALA", IDTABLEARCUSTOMERS, 99999, 2);  // names no field
  Right("SALA", IDTABLEARCUSTOMERS, Offset("Email"), 3);
  Right("BOK", IDTABLEARCUSTOMERS, Offset("Name"), 2);
  db_->ClearStoreValue();  // the map was built when the offsets were read, before the rows
  EXPECT_TRUE(StateOf("Phone") & sfsNOTVisible);
  EXPECT_TRUE(StateOf("Email") & sfsMandatory);
  EXPECT_TRUE(StateOf("Name") & sfsNOTVisible);
  EXPECT_FALSE(StateOf("Address1") & sfsNOTVisible);
  ASSERT_TRUE(db_->fUserRightsCompaynlist);
  EXPECT_EQ((*db_->fUserRightsCompaynlist)[IDTABLEARCUSTOMERS], "SALA;BOK;");

  db_->ClearStoreValue();
  db_->IszvProgram = false;
  EXPECT_FALSE(StateOf("Phone") & sfsNOTVisible);
  db_->IszvProgram = true;
  db_->SetUserId("admin");
  EXPECT_FALSE(StateOf("Phone") & sfsNOTVisible);
}

TEST_F(RightsTest, RightsByTypeBuildTheMapAndTheFirstHiddenDecides) {
  AddGroup("SALA", {"anna"});
  AddGroup("BOK", {"anna"});
  // SALA comes first with 1 and BOK second with 2, and the answer is 2: a hiding right wins over
  // the place in the list. With BOK's row removed the answer falls to 1, and action 8, which has
  // no row, gives 0.
  Right("SALA", IDTABLEARCUSTOMERS, 0, 1, 4, 9);
  Right("BOK", IDTABLEARCUSTOMERS, 0, 2, 4, 9);
  _TTableARCustomer customers(db_.get());
  customers.Open();
  db_->ClearStoreValue();  // no map yet: it is built, not taken for "no restriction"
  EXPECT_EQ(UserRightsByType(*db_, customers, 9, 4), 2);
  Right("BOK", IDTABLEARCUSTOMERS, 0, 0, 4, 9);
  db_->ClearStoreValue();
  EXPECT_EQ(UserRightsByType(*db_, customers, 9, 4), 1);
  EXPECT_EQ(UserRightsByType(*db_, customers, 8, 4), 0);
}

TEST_F(RightsTest, AGroupOfAnotherCompanyAddsNothing) {
  AddGroup("FTHOPUR", {"anna"}, "FT");
  AddGroup("VHHOPUR", {"anna"}, "VH");
  // The two rights are alike but on different fields, so the company decides: the session works in
  // VH, and the FT group enters neither the field states nor the map.
  Right("FTHOPUR", IDTABLEARCUSTOMERS, Offset("Phone"), 2);
  Right("VHHOPUR", IDTABLEARCUSTOMERS, Offset("Email"), 2);
  db_->ClearStoreValue();
  EXPECT_FALSE(StateOf("Phone") & sfsNOTVisible);
  EXPECT_TRUE(StateOf("Email") & sfsNOTVisible);
  EXPECT_EQ((*db_->fUserRightsCompaynlist)[IDTABLEARCUSTOMERS], "VHHOPUR;");
}

TEST_F(UsersTest, CompanyGroupsDecideWhoMayUseACompany) {
  ASSERT_EQ(PostUser("anna"), "");
  EXPECT_TRUE(UserAndCompanyLinkExists(*db_, "anna", "FT"));  // no company groups at all
  TzvTable& heads = db_->SharedTable(IDTABLECOMPANYGROUPHEADS);
  heads.Insert();
  heads.FieldByNameZv("CompanyGroupId")->SetAsString("G1");
  heads.Post();
  const int32_t head = heads.FieldByNameZv("RecordId")->AsInteger();
  TzvTable& lines = db_->SharedTable(IDTABLECOMPANYGROUPLINES);
  lines.Insert();
  lines.FieldByNameZv("HeadId")->SetAsInteger(head);
  // ItemId holds a company in the group's lines but a user in the links. Together they say that G1
  // covers VH and that anna belongs to G1, so with a company group in place FT is closed to her.
  lines.FieldByNameZv("ItemId")->SetAsString("VH");
  lines.Post();
  TzvTable& links = db_->SharedTable(IDTABLECOMPANYGROUPLINKS);
  links.Insert();
  links.FieldByNameZv("CompanyGroupId")->SetAsString("G1");
  links.FieldByNameZv("ItemId")->SetAsString("anna");
  links.Post();
  db_->SetUserId("anna");
  EXPECT_TRUE(UserCanUseCompany(*db_, "VH", ""));
  EXPECT_FALSE(UserCanUseCompany(*db_, "FT", ""));
  db_->SetUserId("Admin");
  EXPECT_TRUE(UserCanUseCompany(*db_, "FT", "anna"));
}

// An API key finds its user only when given whole: a blank key finds nobody, even when a row of
// the user's keys was stored with its key emptied, and no part of a key finds its owner.
TEST_F(UsersTest, AnApiKeyFindsItsUserOnlyWhole) {
  ASSERT_EQ(PostUser("keyed"), "");
  _TTableUserApiKeys keys(db_.get());
  keys.Open();
  keys.Insert();
  const std::string key = keys.Obj().ApiKey->AsString();
  keys.Obj().UserId->SetAsString("keyed");
  keys.Post();
  keys.Insert();
  keys.Obj().ApiKey->SetAsString("");
  keys.Obj().UserId->SetAsString("keyed");
  try {
    keys.Post();  // stored or refused, a blank key must not find its user
  } catch (const std::exception&) {
    keys.Cancel();
  }
  // The near misses of a 36-character key are its first 35 characters, the key with a space in
  // front and the key with a zero byte behind. The zero byte is built by length, since a plain
  // literal would end at it and add nothing.
  for (const std::string& given : {std::string(), std::string(" "), key.substr(0, 35), " " + key,
                                   key + std::string(1, '\0')}) {
    EXPECT_EQ(GetUserFromAPIKey(*db_, given), "") << "[" << given << "]";
    EXPECT_FALSE(UserAPIKeyExists(*db_, given)) << "[" << given << "]";
  }
  EXPECT_EQ(GetUserFromAPIKey(*db_, key), "keyed");
}

// A key row is only ever a key: one whose key was emptied or blanked is refused in words and
// nothing is stored; the user keeps only his real key.
TEST_F(UsersTest, AnApiKeyRowWithoutAKeyIsRefusedAndNothingStored) {
  ASSERT_EQ(PostUser("keyed"), "");
  _TTableUserApiKeys keys(db_.get());
  keys.Open();
  for (const std::string& given : {std::string(), std::string("   ")}) {
    keys.Insert();
    keys.Obj().UserId->SetAsString("keyed");
    keys.Obj().ApiKey->SetAsString(given);
    std::string message;
    try {
      keys.Post();
    } catch (const std::exception& e) {
      message = e.what();
      keys.Cancel();
    }
    EXPECT_TRUE(Contains(message, "Slá verður inn API lykil.")) << "[" << given << "] " << message;
    EXPECT_EQ(keys.State(), dsBrowse);
  }
  keys.Refresh();
  EXPECT_EQ(keys.RecordCount(), 0);
  EXPECT_FALSE(UserHasAPIKey(*db_, "keyed"));
}

// A login refused at the door leaves nothing pending on the shared login table; two processes
// logging one user in to one system at the same moment keep one login row for him.
TEST_F(UsersTest, LoginsAreOneRowPerUserAndSystem) {
  // The 300-character user id makes the login fail. Later logins on this database go through the
  // same shared table object, so it has to be back in browse state and not stuck in a half-made
  // row.
  EXPECT_ANY_THROW(SetUserLoggedIn(*db_, 1, std::string(300, 'u'), "S"));
  EXPECT_EQ(getLoggedInTable(*db_)->State(), dsBrowse);
  const testing::TTwoUserRounds r = testing::RunTwoUserRounds(
      dir_ / "logins", testing::TwoUserRounds(),
      {.Prepare = {},
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Both stations log in the same user, named by the round, from connections of their
             // own. Each round is thus a first login with no row to find beforehand, the case
             // where both could insert.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             together();
             try {
               SetUserLoggedIn(*db, 1, "u" + std::to_string(round), "S");
               return 0;
             } catch (const std::exception& e) {
               return testing::StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableLoggedIn t(db_.get());
             const int rows = testing::CountStored(t, [&](_TTableLoggedIn& l) {
               return l.Obj().UserId->AsString() == "u" + std::to_string(round);
             });
             if (first == 0 && second == 0 && rows == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(rows) + " rows";
           }});
  EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
}

}  // namespace
}  // namespace zv

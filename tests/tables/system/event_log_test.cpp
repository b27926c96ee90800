// The event log and the small registries of the system's own running: repeats counted on one
// row, long messages in pieces, the national-register fields read from a row's text, digests,
// versions, change stamps and the termination list.
#include "tables/system/event_log_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/md5.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/system/event_log.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tests/support/two_stations.h"
#include "vocabulary/combo_types.h"

namespace zv {
namespace {

using EventLog = test::InstallationTest;

// Clock values are doubles counted in days, so .5 is noon and five seconds are 5 * kSecond. Fixed
// times let the tests place writes on either side of the repeat limit without waiting.
constexpr double kNoon = 46000.5;  // a day in 2025, at noon
constexpr double kSecond = 1.0 / 86400.0;

struct Row {
  std::string text;
  int32_t count;
};

// Opens a table object of its own, so it sees the stored rows whatever the log services have open.
// The tests read the result as being in the order of writing.
std::vector<Row> Rows(TzvDefaultDatabase& db) {
  _TTableGeEventLog t(&db);
  t.Open();
  std::vector<Row> rows;
  for (t.First(); !t.Eof(); t.Next()) rows.push_back({t.Obj().Text->AsString(), t.Obj().TextCount->AsInteger()});
  return rows;
}

TEST_F(EventLog, ARepeatWithinFiveSecondsIsCountedOnTheLastRow) {
  struct Step {
    double at;  // seconds after noon
    const char* text;
  };
  // The limit runs from the row's first write and is not extended by repeats: 5.5 is only 4.5
  // seconds after the repeat at 1 but still makes a new row. The write at 6 is half a second after
  // that row, yet only the last row is considered, and that one holds another text.
  const Step steps[] = {{0, "Keyrsla hafin"}, {1, "Keyrsla hafin"}, {5.5, "Keyrsla hafin"},
                        {5.6, "Annað"}, {6, "Keyrsla hafin"}};
  for (const Step& s : steps) {
    // Lives for one pass of the loop, so each message is logged at its own time.
    ScopedClock clock(kNoon + s.at * kSecond);
    Log(*db_, s.text, _cbzvLogMessage, 0);
  }
  const std::vector<Row> rows = Rows(*db_);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].count, 2);  // the second write, one second on
  EXPECT_EQ(rows[1].count, 1);  // 5.5 seconds after the first row's write time
  EXPECT_EQ(rows[2].text, "Annað");
  EXPECT_EQ(rows[3].count, 1);  // another text came between
}

TEST_F(EventLog, AWriteTimeInTheFutureCountsAsARepeat) {
  {
    // The first write is stamped a minute ahead, and the inner block ends that clock before the
    // next is set. Seen from noon the row is -60 seconds old, which is below the limit and counts
    // as a repeat.
    ScopedClock clock(kNoon + 60 * kSecond);
    Log(*db_, "Klukkan færð", _cbzvLogMessage, 0);
  }
  ScopedClock clock(kNoon);
  Log(*db_, "Klukkan færð", _cbzvLogMessage, 0);
  ASSERT_EQ(Rows(*db_).size(), 1u);
  EXPECT_EQ(Rows(*db_)[0].count, 2);
}

TEST_F(EventLog, LongMessagesArePiecesOf200Characters) {
  // The text has 450 characters but 451 bytes in UTF-8. Cutting goes by characters, 200 + 200 +
  // 50, so the two bytes of the last letter stay together.
  std::string message(449, 'x');
  message += "þ";  // 450 characters, the last of two bytes
  Log(*db_, message, _cbzvLogModuleGeneral, _cbzvLogError, 7, "KEY", 3.5);
  // An empty message still makes a row, the fourth.
  Log(*db_, "", _cbzvLogMessage, 0);
  const std::vector<Row> rows = Rows(*db_);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].text, std::string(200, 'x'));
  EXPECT_EQ(rows[1].text, std::string(200, 'x'));
  EXPECT_EQ(rows[2].text, std::string(49, 'x') + "þ");
  // The first two pieces hold the same text at practically the same moment, yet each has a count
  // of 1: pieces of one message are not taken for repeats of each other.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].count, 1);
  EXPECT_EQ(rows[3].text, "");
  _TTableGeEventLog t(db_.get());
  t.Open();
  t.First();
  EXPECT_EQ(t.Obj().LogMessageType->AsInteger(), _cbzvLogError);
  EXPECT_EQ(t.Obj().LinkId->AsInteger(), 7);
  EXPECT_EQ(t.Obj().LinkToId->AsString(), "KEY");
  EXPECT_EQ(t.Obj().RunId->AsFloat(), 3.5);
}

// Two users reporting the same thing at once: every report counts, none is lost to the other's
// count, and logging never raises into the work it reports on.
TEST_F(EventLog, TwoUsersLoggingOneTextAtOnceCountEveryReport) {
  constexpr int kReports = 15;
  // Puts a row in place before the stations start, so that both compete to raise the count of an
  // existing row.
  Log(*db_, "Keyrsla hafin", _cbzvLogMessage, 0);
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    together();
    try {
      for (int i = 0; i < kReports; ++i) Log(*db, "Keyrsla hafin", _cbzvLogMessage, 0);
    } catch (const std::exception& e) {
      // The station hands back only a number, so the reason is printed here, and 3 then fails the
      // comparison with 0 below.
      std::fprintf(stderr, "station %d: %s\n", desk, e.what());
      return 3;
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  // Only the sum is fixed, 1 + 2 * 15 = 31. How the reports spread over rows depends on timing,
  // since a run longer than five seconds starts another row.
  int32_t counted = 0;
  for (const Row& r : Rows(*db_)) counted += r.count;
  EXPECT_EQ(counted, 1 + 2 * kReports);
}

TEST(NationUpdateFields, AreReadOnlyWhereTheTextHasThem) {
  // The name lookup is passed in as a function, so the parsing is tested without a database. It
  // knows one number and answers an empty name for others.
  auto customer = [](const std::string& kt) {
    return kt == "0101302989" ? std::string("Jón Jónsson") : std::string();
  };
  struct Case {
    const char* text;
    TzvNationUpdateFields fields;
  };
  // A hyphen inside the number is dropped, so 010130-2989 gives 0101302989. In the third case the
  // number yields no kt and the first code is blank, but 220 must still land in the second code
  // and the word after it in Dead. A number or marker that breaks off early gives an empty field.
  const Case cases[] = {
      {"0101302989 Pnr. frá 101 til 105", {"0101302989", "Jón Jónsson", "", "101", "105"}},
      {"010130-2989 LÉST", {"0101302989", "Jón Jónsson", "LÉST", "", ""}},
      {"1111111119 Pnr. frá  til 220 LÉST", {"", "", "LÉST", "", "220"}},
      {"", {"", "", "", "", ""}},
      {"010130-", {"", "", "", "", ""}},
      {"Pnr. frá 1", {"", "", "", "1", ""}},  // the text ends inside the codes
      {"Pnr. frá", {"", "", "", "", ""}},
      {"LÉS", {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    TzvNationUpdateFields f = NationUpdateFields(c.text, customer);
    EXPECT_EQ(f.kt, c.fields.kt) << c.text;
    EXPECT_EQ(f.Name, c.fields.Name) << c.text;
    EXPECT_EQ(f.Dead, c.fields.Dead) << c.text;
    EXPECT_EQ(f.ZIPFrom, c.fields.ZIPFrom) << c.text;
    EXPECT_EQ(f.ZIPTo, c.fields.ZIPTo) << c.text;
  }
}

TEST_F(EventLog, OnlyNationalRegisterRowsShowTheirFields) {
  _TTableARCustomer customers(db_.get());  // numbers right-justified, as the lookup seeks them
  customers.Open();
  customers.Insert();
  customers.FieldByNameZv("Number")->SetAsString("0101302989");
  customers.FieldByNameZv("Name")->SetAsString("Jón Jónsson");
  customers.Post();
  // Makes sure the lookup finds the customer first, so that an empty Name further down cannot come
  // from a failed seek.
  EXPECT_EQ(CustomerName(*db_, "0101302989"), "Jón Jónsson");
  Log(*db_, "0101302989 Pnr. frá 101 til 105 LÉST", _cbzvLogNationUpdate, _cbzvDataChange, 0);
  // The added full stop makes this a different text, so the message gets a row of its own instead
  // of being counted on the one before.
  Log(*db_, "0101302989 Pnr. frá 101 til 105 LÉST.", _cbzvLogModuleGeneral, _cbzvDataChange, 0);

  _TTableGeEventLog t(db_.get());
  t.Open();
  std::vector<std::vector<std::string>> shown;
  for (t.First(); !t.Eof(); t.Next()) {
    std::vector<std::string> row;
    // None of these five values was handed to Log. They are worked out from the row's text, and
    // the second row, with nearly the same text but another module, must show them all empty.
    for (const char* name : {"kt", "Name", "Dead", "ZIPFrom", "ZIPTo"})
      row.push_back(t.FieldByNameZv(name)->AsString());
    shown.push_back(row);
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (std::vector<std::string>{"0101302989", "Jón Jónsson", "LÉST", "101", "105"}));
  EXPECT_EQ(shown[1], (std::vector<std::string>{"", "", "", "", ""}));
}

TEST_F(EventLog, DigestsAreRegisteredNotTexts) {
  EXPECT_FALSE(MD5HashExists(*db_, "skrá 1", _cbzvMD5SAL));
  int32_t id = InsertMD5Hash(*db_, "skrá 1", _cbzvMD5SAL, "fyrsta");
  // Registering the same text again adds a second row with its own id and does not return the
  // first one. Callers that want a text only once have to ask MD5HashExists beforehand.
  EXPECT_NE(id, InsertMD5Hash(*db_, "skrá 1", _cbzvMD5SAL, "aftur"));  // registered again
  EXPECT_TRUE(MD5HashExists(*db_, "skrá 1", _cbzvMD5SAL));
  // A digest is looked up together with its kind, so the same text under another kind counts as
  // unknown.
  EXPECT_FALSE(MD5HashExists(*db_, "skrá 1", _cbzvMD5ClaimPayment));
  EXPECT_NE(MD5CreatedDate(*db_, "skrá 1", _cbzvMD5SAL), 0);
  // A date of 0 means the text is not registered.
  EXPECT_EQ(MD5CreatedDate(*db_, "skrá 2", _cbzvMD5SAL), 0);
  _TTableGeMD5Hash t(db_.get());
  t.Open();
  t.First();
  EXPECT_EQ(t.Obj().MD5String->AsString(), MD5Hash("skrá 1"));
  DeleteMD5Hash(*db_, id);
  // Deleting an id that does not exist must pass without an exception.
  DeleteMD5Hash(*db_, 999999);
  EXPECT_TRUE(MD5HashExists(*db_, "skrá 1", _cbzvMD5SAL));  // the second registration stays
}

TEST_F(EventLog, VersionsAndChangeStampsAreOneRowEach) {
  InsertVersion(*db_, "2025.1", kNoon);
  InsertVersion(*db_, "2025.1", kNoon);
  EXPECT_TRUE(VersionExists(*db_, "2025.1", kNoon));
  // The version and the date must both match; the same version a day later is another one.
  EXPECT_FALSE(VersionExists(*db_, "2025.1", kNoon + 1));
  EXPECT_EQ(GetTableLastModified(*db_, "ARCUST", "VH"), 0);
  UpdateTableLastModified(*db_, "ARCUST", "VH", kNoon);
  UpdateTableLastModified(*db_, "ARCUST", "VH", kNoon + 1);
  UpdateTableLastModified(*db_, "ARCUST", "FT", kNoon);
  // The later stamp replaces the earlier one. Exact comparison works because 46000.5 and 46001.5
  // have exact values as doubles.
  EXPECT_EQ(GetTableLastModified(*db_, "ARCUST", "VH"), kNoon + 1);
  EXPECT_EQ(GetTableLastModified(*db_, "ARCUST", "FT"), kNoon);
  _TTableGeRecordsChangeInfo stamps(db_.get());
  stamps.Open();
  // Three updates leave two rows, since the key is the table name together with the company.
  EXPECT_EQ(stamps.RecordCount(), 2);
}

// Two users stamping one table of one company for the first time at the same moment: both
// stamps are taken and one row holds the later of them or the other.
TEST_F(EventLog, TwoUsersStampingOneTableAtOnceKeepOneRow) {
  const testing::TTwoUserRounds r = testing::RunTwoUserRounds(
      dir_ / "stamps", testing::TwoUserRounds(),
      {.Prepare = {},
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             together();
             try {
               UpdateTableLastModified(*db, "T" + std::to_string(round), "VH", kNoon + station);
               return 0;
             } catch (const std::exception& e) {
               return testing::StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableGeRecordsChangeInfo t(db_.get());
             const int rows = testing::CountStored(t, [&](_TTableGeRecordsChangeInfo& c) {
               return c.Obj().TableName->AsString() == "T" + std::to_string(round);
             });
             const double stamp = GetTableLastModified(*db_, "T" + std::to_string(round), "VH");
             // Either stamp is accepted, because the order of the two stations is not fixed. What
             // must hold is that neither is refused and that one row remains.
             if (first == 0 && second == 0 && rows == 1 && (stamp == kNoon || stamp == kNoon + 1)) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(rows) + " rows";
           }});
  EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
}

TEST_F(EventLog, TheTerminationListHoldsEachIdOnceAndNeverPast255Characters) {
  EXPECT_TRUE(NoTerminateUser(*db_));
  AddTerminateUser(*db_, 1234);
  AddTerminateUser(*db_, 1234);
  // The list is a single control string with each id in brackets, and an id already there is not
  // added again.
  EXPECT_EQ(db_->GetSystemCtrlString(0x6500), "[1234]");
  EXPECT_TRUE(InTerminateUser(*db_, 1234));
  // The brackets belong to the search: without them 123 would be found inside 1234.
  EXPECT_FALSE(InTerminateUser(*db_, 123));
  db_->StartTransaction();
  // While a transaction is open the answer is no, even for an id that was found just before.
  EXPECT_FALSE(InTerminateUser(*db_, 1234));
  db_->Rollback();
  RemoveTerminateUser(*db_, 1234);
  EXPECT_TRUE(NoTerminateUser(*db_));

  // 25 entries of ten characters fill 250; the next would reach 260 and is left out.
  for (int id = 10000000; id < 10000025; ++id) AddTerminateUser(*db_, id);
  std::string full = db_->GetSystemCtrlString(0x6500);
  EXPECT_EQ(full.size(), 250u);
  AddTerminateUser(*db_, 99999999);
  // An entry that does not fit is left out whole, and the string stays exactly as it was, with no
  // id cut in half.
  EXPECT_EQ(db_->GetSystemCtrlString(0x6500), full);
  // A refused entry does not close the list; a shorter one that stays within 255 is still taken.
  AddTerminateUser(*db_, 7);  // "[7]" reaches 253
  EXPECT_EQ(db_->GetSystemCtrlString(0x6500).size(), 253u);
  ZeroTerminateUser(*db_);
  EXPECT_TRUE(NoTerminateUser(*db_));
}

}  // namespace
}  // namespace zv

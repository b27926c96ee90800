// Number series and text numbers: counting, locked rows, application numbers by fund, and two
// processes drawing from one series.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "company_processes.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ap/ap_numbers.h"
#include "tables/ar/ar_numbers.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_numbers.h"
#include "tables/po/po_journal_services.h"
#include "vocabulary/number_series.h"
#include "vocabulary/setting_keys.h"

namespace zv {
namespace {

using namespace testing_company;
using NumberSeries = CompanyProcesses;

// The stored row of a series key, or nothing.
bool SeriesRow(TzvDefaultDatabase& db, const std::string& key, int32_t& number, std::string& comment) {
  _TTableGeNumbers* t = GetGeNumbersTable(db);
  t->SetIndexNumber(1);
  if (!t->Findkey({key})) return false;
  number = t->Obj().Number->AsInteger();
  comment = t->Obj().Comment->AsString();
  return true;
}

TEST_F(NumberSeries, FirstDrawMakesTheRowThenCountsOn) {
  auto db = Connect("anna");
  ASSERT_EQ(GetNumberKey(2), "AR-BSSNUMBER");
  EXPECT_EQ(GetGeNumbers(*db, 2), 0);
  EXPECT_EQ(NextARBSSNumber(*db), 1);
  int32_t number = 0;
  std::string comment;
  ASSERT_TRUE(SeriesRow(*db, "AR-BSSNUMBER", number, comment));
  EXPECT_EQ(number, 1);
  EXPECT_EQ(comment, "Current Bank Service System Number");
  EXPECT_EQ(GetNextGeNumbers(*db, 2), 2);
  EXPECT_EQ(GetGeNumbers(*db, 2), 2);

  // Set moves the series both ways; a missing series is made by it.
  SetGeNumbers(*db, 2, 100);
  EXPECT_EQ(NextARBSSNumber(*db), 101);
  SetGeNumbers(*db, 13, 7);
  EXPECT_EQ(NextARGiroNumber(*db), 8);
  EXPECT_EQ(GetGeNumbers(*db, 2), 101);
  EXPECT_EQ(GetNextGeNumbersByKey(*db, "EIGIN-ROD", "Eigin röð"), 1);
  ASSERT_TRUE(SeriesRow(*db, "EIGIN-ROD", number, comment));
  EXPECT_EQ(comment, "Eigin röð");
}

TEST_F(NumberSeries, LockedRowIsRetriedThenTheEngineErrorComesThrough) {
  auto holder = Connect("anna");
  auto other = Connect("bjorn");
  EXPECT_EQ(GetNextGeNumbers(*holder, 2), 1);
  int32_t bookmark = 0;
  LockGeNumbersRecord(*holder, true, 2, bookmark);
  ASSERT_NE(bookmark, 0);
  EXPECT_TRUE(isRecordLocked(*other, 2, false));

  // A waiting lock that is given up at once stands for one that waited its bound out.
  recman::RecordManagerSettings quick = saved_;
  quick.lockWaitMilliseconds = 0;
  recman::ConfigureRecordManager(quick);
  try {
    GetNextGeNumbers(*other, 2);
    ADD_FAILURE() << "a locked series gave a number";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 84);
  }
  // The failed draw left nothing pending and holds no lock of its own.
  EXPECT_EQ(GetGeNumbersTable(*other)->State(), dsBrowse);
  EXPECT_EQ(GetGeNumbers(*holder, 2), 1);

  // Without waiting, a row another user holds is refused with the holder named.
  int32_t second = 0;
  try {
    LockGeNumbersRecord(*other, false, 2, second);
    ADD_FAILURE() << "a locked series was locked again";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind(
                  "Ekki er hægt að vinna í þessari færslu þar sem hún er læst.\n User/Task Number: ", 0),
              0u)
        << e.what();
  }
  EXPECT_EQ(second, 0);

  UnLockGeNumbersRecord(*holder, bookmark);
  UnLockGeNumbersRecord(*holder, 0);  // nothing held: nothing done
  EXPECT_FALSE(isRecordLocked(*other, 2, false));
  EXPECT_EQ(GetNextGeNumbers(*other, 2), 2);
}

TEST_F(NumberSeries, LockMakesAMissingRowWithoutANumber) {
  auto db = Connect("anna");
  int32_t bookmark = -1;
  LockGeNumbersRecord(*db, false, 13, bookmark);
  EXPECT_NE(bookmark, 0);
  int32_t number = -1;
  std::string comment;
  ASSERT_TRUE(SeriesRow(*db, GetNumberKey(13), number, comment));
  EXPECT_EQ(number, 0);
  EXPECT_EQ(comment, GetNumberComment(13));
  // The holder itself draws from the row it holds, and holds it still.
  EXPECT_EQ(NextARGiroNumber(*db), 1);
  SetGeNumbers(*db, 13, 5);
  auto other = Connect("bjorn");
  EXPECT_TRUE(isRecordLocked(*other, 13, false));
  UnLockGeNumbersRecord(*db, bookmark);
  EXPECT_FALSE(isRecordLocked(*other, 13, false));
  EXPECT_EQ(NextARGiroNumber(*other), 6);
}

TEST_F(NumberSeries, ApplicationNumbersByFund) {
  auto db = Connect("anna");
  const std::string fundKey = GetNumberKey(40) + "-AB";
  ASSERT_EQ(fundKey, "OR-APPLICATIONNUMBER-AB");

  // One series for all funds while the setting is off.
  EXPECT_EQ(GetNextApplicationNumber(*db, "ab"), 1);
  EXPECT_EQ(GetGeNumbers(*db, 40), 1);

  db->SetGeCtrlNumber(24768, 1);
  EXPECT_EQ(GetNextApplicationNumber(*db, ""), 0);
  EXPECT_EQ(GetGeNumbers(*db, 40), 1);
  EXPECT_EQ(GetCurrentApplicationNumber(*db, "ab"), 0);
  EXPECT_EQ(GetNextApplicationNumber(*db, "ab"), 1);
  EXPECT_EQ(GetNextApplicationNumber(*db, "ab"), 2);
  int32_t number = 0;
  std::string comment;
  ASSERT_TRUE(SeriesRow(*db, fundKey, number, comment));
  EXPECT_EQ(number, 2);
  EXPECT_EQ(comment, GetNumberComment(40));
  EXPECT_EQ(GetCurrentApplicationNumber(*db, "AB"), 2);

  PutCurrentApplicationNumber(*db, "ab", 10);
  PutCurrentApplicationNumber(*db, "", 99);
  PutCurrentApplicationNumber(*db, "cd", 4);
  EXPECT_EQ(GetNextApplicationNumber(*db, "ab"), 11);
  EXPECT_EQ(GetNextApplicationNumber(*db, "cd"), 5);
  EXPECT_EQ(GetGeNumbers(*db, 40), 1);
}

TEST_F(NumberSeries, TextNumbersInControlStrings) {
  auto db = Connect("anna");
  // Without a row nothing is counted and nothing is written.
  EXPECT_EQ(GetNextArCustomerNumber(*db), "");
  EXPECT_EQ(NextSpecialVoucherNumber(*db, 85, true), "");
  EXPECT_FALSE(db->GetGeCtrlStringExists(52));
  EXPECT_FALSE(db->GetGeCtrlStringExists(85));

  db->SetGeCtrlString(52, "K0099");
  EXPECT_EQ(GetNextArCustomerNumber(*db), "K0100");
  EXPECT_EQ(db->GetGeCtrlString_noMap(52), "K0100");
  EXPECT_EQ(db->GetGeCtrlString(52), "K0100");

  db->SetGeCtrlString(85, "VEF0009");
  EXPECT_EQ(NextSpecialVoucherNumber(*db, 85, false), "VEF0010");
  EXPECT_EQ(db->GetGeCtrlString_noMap(85), "VEF0009");
  EXPECT_EQ(GetNextGLWebServiceVoucher(*db), "VEF0010");
  EXPECT_EQ(db->GetGeCtrlString_noMap(85), "VEF0010");

  // Only the current number is given back, whatever its letter case.
  RestoreSpecialVoucherNumber(*db, 85, "VEF0009");
  EXPECT_EQ(db->GetGeCtrlString_noMap(85), "VEF0010");
  RestoreSpecialVoucherNumber(*db, 85, "vef0010");
  EXPECT_EQ(db->GetGeCtrlString_noMap(85), "VEF0009");

  // A number that would outgrow ten characters stays as it is.
  db->SetGeCtrlString(85, "VEF9999999");
  EXPECT_EQ(GetNextGLWebServiceVoucher(*db), "VEF9999999");
}

TEST_F(NumberSeries, TwoProcessesNeverGiveANumberTwiceNorSkipOne) {
  constexpr int kDraws = 120;
  // Both start on a series without a row, so both may try to make it.
  auto draw = [&](const std::string& user, const fs::path& out) {
    return RunChild([&, user, out] {
      auto db = Connect(user);
      std::ofstream file(out);
      for (int i = 0; i < kDraws; ++i) file << NextARGiroNumber(*db) << '\n';
      return file.good() ? 0 : 3;
    });
  };
  pid_t first = draw("anna", File("anna.txt"));
  pid_t second = draw("bjorn", File("bjorn.txt"));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitChild(first, 120s), 0);
  EXPECT_EQ(WaitChild(second, 120s), 0);

  std::vector<int32_t> all;
  for (const char* name : {"anna.txt", "bjorn.txt"}) {
    std::ifstream in(File(name));
    std::vector<int32_t> mine;
    for (int32_t n; in >> n;) mine.push_back(n);
    EXPECT_EQ(mine.size(), static_cast<size_t>(kDraws)) << name;
    // Each process sees its own numbers rise.
    EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end())) << name;
    all.insert(all.end(), mine.begin(), mine.end());
  }
  std::sort(all.begin(), all.end());
  std::vector<int32_t> expected(2 * kDraws);
  for (int i = 0; i < 2 * kDraws; ++i) expected[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(all, expected);
  EXPECT_EQ(GetGeNumbers(*Connect("anna"), 13), 2 * kDraws);
}

TEST_F(NumberSeries, TwoProcessesDrawingVendorNumbersAtOnceNeverGetTheSameOne) {
  constexpr int kDraws = 120;
  Connect("anna")->SetGeCtrlString(53, "V0000");
  const fs::path go = File("go");
  auto draw = [&](const std::string& user, const fs::path& out) {
    return RunChild([&, user, out] {
      auto db = Connect(user);
      // Both start drawing together, so their reads and writes of the counter interleave.
      if (!WaitForFile(go, 60s)) return 4;
      std::ofstream file(out);
      for (int i = 0; i < kDraws; ++i) file << GetNextAPVendorNumber(*db) << '\n';
      return file.good() ? 0 : 3;
    });
  };
  pid_t first = draw("anna", File("anna.txt"));
  pid_t second = draw("bjorn", File("bjorn.txt"));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  std::ofstream(go) << "go\n";
  EXPECT_EQ(WaitChild(first, 120s), 0);
  EXPECT_EQ(WaitChild(second, 120s), 0);
  std::vector<std::string> all;
  for (const char* name : {"anna.txt", "bjorn.txt"}) {
    std::ifstream in(File(name));
    for (std::string n; in >> n;) all.push_back(n);
  }
  std::sort(all.begin(), all.end());
  std::vector<std::string> expected;
  for (int i = 1; i <= 2 * kDraws; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "V%04d", i);
    expected.push_back(number);
  }
  EXPECT_EQ(all, expected);
  EXPECT_EQ(Connect("anna")->GetGeCtrlString(53), expected.back());
}

TEST_F(NumberSeries, TwoProcessesDrawingTheFirstReceiptNumbersAtOnceNeverGetTheSameOne) {
  constexpr int kDraws = 40;
  const fs::path go = File("go");
  // Neither finds the counter's row: both may make it, and the one that loses counts on it.
  auto draw = [&](const std::string& user, const fs::path& out) {
    return RunChild([&, user, out] {
      auto db = Connect(user);
      if (!WaitForFile(go, 60s)) return 4;
      std::ofstream file(out);
      for (int i = 0; i < kDraws; ++i) file << PojGetPOJournalFixedNumber(*db) << '\n';
      return file.good() ? 0 : 3;
    });
  };
  pid_t first = draw("anna", File("anna.txt"));
  pid_t second = draw("bjorn", File("bjorn.txt"));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  std::ofstream(go) << "go\n";
  EXPECT_EQ(WaitChild(first, 120s), 0);
  EXPECT_EQ(WaitChild(second, 120s), 0);
  std::vector<int32_t> all;
  for (const char* name : {"anna.txt", "bjorn.txt"}) {
    std::ifstream in(File(name));
    for (int32_t n; in >> n;) all.push_back(n);
  }
  std::sort(all.begin(), all.end());
  std::vector<int32_t> expected(2 * kDraws);
  for (int i = 0; i < 2 * kDraws; ++i) expected[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(all, expected);
}

// Two users making a series' row at once, each inside a transaction of its own (a booking's number
// given back locks its series; a quotation sets its series): neither finds the row, and the one
// that commits second must not meet the other's row as a duplicate key at its commit.
TEST_F(NumberSeries, TwoUsersMakingOneMissingSeriesRowInTheirTransactionsBothCommit) {
  struct Case {
    const char* name;
    int32_t series;
    void (*make)(TzvDefaultDatabase& db, int32_t series);
  };
  const Case cases[] = {
      {"lock", 73,
       [](TzvDefaultDatabase& db, int32_t series) {
         int32_t bookmark = 0;
         LockGeNumbersRecord(db, true, series, bookmark);
         UnLockGeNumbersRecord(db, bookmark);
       }},
      {"set", 74, [](TzvDefaultDatabase& db, int32_t series) { SetGeNumbers(db, series, 7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path go = File(std::string("go-") + c.name);
    auto make = [&](const std::string& user) {
      return RunChild([&, user] {
        auto db = Connect(user);
        if (!WaitForFile(go, 60s)) return 4;
        db->StartTransaction();
        try {
          c.make(*db, c.series);
          // Both have looked for the row before either commits.
          std::this_thread::sleep_for(300ms);
          db->Commit();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "%s: %s\n", user.c_str(), e.what());
          return 3;
        }
        return 0;
      });
    };
    pid_t first = make("anna");
    pid_t second = make("bjorn");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    std::ofstream(go) << "go\n";
    EXPECT_EQ(WaitChild(first, 120s), 0);
    EXPECT_EQ(WaitChild(second, 120s), 0);
    int32_t number = -1;
    std::string comment;
    EXPECT_TRUE(SeriesRow(*Connect("anna"), GetNumberKey(c.series), number, comment));
  }
}

// A series at the last number its field holds refuses the next draw in words, and stays as it was:
// it never hands out a negative number nor starts again from the bottom.
TEST_F(NumberSeries, ASeriesAtItsLastNumberRefusesTheNextDrawAndStaysAsItWas) {
  auto db = Connect("anna");
  struct Case {
    const char* name;
    int32_t (*draw)(TzvDefaultDatabase& db);
    const char* words;  // the series as the refusal names it, never by its stored key
  };
  const Case cases[] = {
      {"by index", [](TzvDefaultDatabase& db) { return GetNextGeNumbers(db, 2); }, "\"Númer bankaþjónustukerfis\""},
      {"by fund",
       [](TzvDefaultDatabase& db) {
         db.SetGeCtrlNumber(24768, 1);
         return GetNextApplicationNumber(db, "ab");
       },
       "\"Umsóknarnúmer sjóðsins AB\""},
  };
  SetGeNumbers(*db, 2, INT32_MAX);
  PutCurrentApplicationNumber(*db, "ab", INT32_MAX);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const int32_t number = c.draw(*db);
      ADD_FAILURE() << "a full series gave " << number;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("hámarki"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find("NUMBER"), std::string::npos) << e.what();
    }
    EXPECT_EQ(GetGeNumbersTable(*db)->State(), dsBrowse);
  }
  EXPECT_EQ(GetGeNumbers(*db, 2), INT32_MAX);
  EXPECT_EQ(GetCurrentApplicationNumber(*db, "ab"), INT32_MAX);
  // Its lock was let go: another user may set it back.
  auto other = Connect("bjorn");
  EXPECT_FALSE(isRecordLocked(*other, 2, false));
}

}  // namespace
}  // namespace zv

// The change-log clean-up (-Changes, -ALL): the cut-off months back to the millisecond, the lines
// it prints, whole entries deleted, and a run killed at any point leaving whole entries only.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "recman/btrcallid.h"
#include "tables/ge/change_log.h"
#include "tests/tool/action_fixture.h"
#include "tests/support/two_stations.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
#include "tool/table_record_cleanup.h"

namespace zv::test {
namespace {

// The record-manager calls of a run, by operation (lock biases and key-only variants taken off).
std::map<int, int>& CleanUpCalls() {
  static std::map<int, int> calls;
  return calls;
}
// The records the run's extended gets handed back.
long& CleanUpExtendedRecords() {
  static long records = 0;
  return records;
}
int16_t CountingCleanUpEntry(uint16_t operation, void* block, void* data, uint32_t* length, void* key,
                             uint8_t keyLength, int8_t keyNumber, const void* clientId) {
  ++CleanUpCalls()[operation % 100];
  const int16_t st = recman::BTRCALLID(operation, block, data, length, key, keyLength, keyNumber, clientId);
  const bool answered = st == 0 || st == 9 || st == 60;  // records, the end, or the reject count
  if ((operation % 100 == 36 || operation % 100 == 37) && answered && data != nullptr && *length >= 2) {
    uint16_t count;
    std::memcpy(&count, data, 2);
    CleanUpExtendedRecords() += count;
  }
  return st;
}

class ChangeLogCleanUp : public ActionFixture {
protected:
  // Writes one entry per time: a head written at that time and `lines` lines.
  void AddEntries(TzvDefaultDatabase& db, const std::vector<TDateTime>& times, int lines = 3) {
    _TTableGeChangeHead head(&db);
    _TTableGeChangeLine line(&db);
    head.Open();
    line.Open();
    head.TakeStampRecordsOff();
    for (TDateTime t : times) {
      db.StartTransaction();
      head.Insert();
      head.Obj().TableId->SetAsInteger(10245);
      head.Obj().EntryID->SetAsString("K");
      head.Obj().RecordCreated->SetAsDateTime(t);
      head.Post();
      int32_t id = head.Obj().RecordId->AsInteger();
      for (int i = 0; i < lines; ++i) {
        line.Insert();
        line.Obj().HeadId->SetAsInteger(id);
        line.Obj().TheMemo->SetAsString("<GECTRLN.DAT><Number>" + std::to_string(i) + "</Number>");
        line.Post();
      }
      db.Commit();
    }
  }
  // Head id to its number of lines, and lines whose head is missing (id -> count).
  struct LogState {
    std::map<int32_t, int> Heads;
    std::map<int32_t, int> Orphans;
  };
  LogState State(TzvDefaultDatabase& db) {
    LogState s;
    _TTableGeChangeHead head(&db);
    _TTableGeChangeLine line(&db);
    head.Open();
    line.Open();
    for (head.First(); !head.Eof(); head.Next()) s.Heads[head.Obj().RecordId->AsInteger()] = 0;
    for (line.First(); !line.Eof(); line.Next()) {
      int32_t id = line.Obj().HeadId->AsInteger();
      auto it = s.Heads.find(id);
      if (it != s.Heads.end()) ++it->second;
      else ++s.Orphans[id];
    }
    return s;
  }
  std::vector<std::string> RunInProcess(TzvDefaultDatabase& db, const std::vector<std::string>& args) {
    std::vector<std::string> lines;
    TToolWriter out = [&](const std::string& l) { lines.push_back(l); };
    TParamManager params(args);
    CleanUpChangeLogs(params, db, out);
    return lines;
  }
  void TearDown() override {
    UnpinClock();
    ActionFixture::TearDown();
  }
};

TEST_F(ChangeLogCleanUp, CutOffMonthsBackIsInclusiveToTheMillisecond) {
  Install("cutoff", {{"VH", "Vélsmiðja Hafnar hf."}});
  auto db = Open("VH");
  // 31 August less six months is the last day of February.
  const TDateTime now = EncodeDateTime(2026, 8, 31, 10, 0, 0, 0);
  const TDateTime cutOff = EncodeDateTime(2026, 2, 28, 10, 0, 0, 0);
  EXPECT_EQ(IncMonthDateTime(now, -6), cutOff);
  EXPECT_EQ(IncMonthDateTime(EncodeDate(2024, 3, 31), -1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonthDateTime(EncodeDate(2024, 1, 15), -13), EncodeDate(2022, 12, 15));
  PinClock(now);
  AddEntries(*db, {cutOff, cutOff + 1 / 86400000.0, EncodeDate(2019, 5, 1), now});
  std::vector<std::string> lines = RunInProcess(*db, {"-Changes"});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("Cleaning up around : ", 0), 0u) << lines[0];
  // Oldest first, along the key of the writing time.
  EXPECT_EQ(lines[1], "Deleting Record Id : 3");
  EXPECT_EQ(lines[2], "Deleting Record Id : 1");
  EXPECT_EQ(lines[3], "Changes cleaned up : 2");
  LogState s = State(*db);
  EXPECT_EQ(s.Heads, (std::map<int32_t, int>{{2, 3}, {4, 3}}));
  EXPECT_TRUE(s.Orphans.empty());

  // Twelve months keeps both; 0 months removes all up to now; -ALL alone means six months.
  EXPECT_EQ(RunInProcess(*db, {"-Changes", "12"}).back(), "Changes cleaned up : 0");
  EXPECT_EQ(RunInProcess(*db, {"-ALL"}).back(), "Changes cleaned up : 0");
  lines = RunInProcess(*db, {"-Changes", "0"});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("Cleaning up around : ", 0), 0u) << lines[0];
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
            (std::vector<std::string>{"Deleting Record Id : 2", "Deleting Record Id : 4",
                                      "Changes cleaned up : 2"}));
  EXPECT_TRUE(State(*db).Heads.empty());
  EXPECT_TRUE(RunInProcess(*db, {"-Changes5"}).empty());
}

// More months than lie between now and the first day the log keeps: nothing is older, so nothing
// is cleaned, and the run says so instead of failing the company.
TEST_F(ChangeLogCleanUp, MonthsBackPastTheFirstDayCleanNothing) {
  Install("farback", {{"VH", "Vélsmiðja Hafnar hf."}});
  auto db = Open("VH");
  PinClock(EncodeDateTime(2026, 8, 31, 10, 0, 0, 0));
  AddEntries(*db, {EncodeDate(1990, 2, 1), EncodeDate(2019, 5, 1)});
  for (const char* months : {"23500", "30000", "2147483647"}) {
    EXPECT_EQ(RunInProcess(*db, {"-Changes", months}).back(), "Changes cleaned up : 0") << months;
    EXPECT_EQ(State(*db).Heads.size(), 2u) << months;
  }
}

TEST_F(ChangeLogCleanUp, ManyOldEntriesAmongRecentOnesAreAllDeletedOldestFirst) {
  Install("batches", {{"VH", "Vélsmiðja Hafnar hf."}});
  auto db = Open("VH");
  const TDateTime now = EncodeDateTime(2026, 8, 31, 10, 0, 0, 0);
  PinClock(now);
  // 600 old entries written in shuffled time order (ids and times disagree), with
  // 100 recent ones among them that must stay.
  std::vector<TDateTime> times;
  for (int i = 0; i < 600; ++i) times.push_back(EncodeDate(2025, 1, 1) + i / 24.0);
  for (int i = 0; i < 100; ++i) times.push_back(now - i / 24.0);
  std::shuffle(times.begin(), times.end(), std::mt19937(7));
  AddEntries(*db, times, 1);
  std::map<TDateTime, int32_t> oldIds;  // writing time -> head id, for the expected order
  for (size_t i = 0; i < times.size(); ++i)
    if (times[i] < now - 200) oldIds[times[i]] = static_cast<int32_t>(i + 1);

  const std::vector<std::string> lines = RunInProcess(*db, {"-Changes"});
  ASSERT_EQ(lines.size(), 602u);
  size_t at = 1;
  for (const auto& [time, id] : oldIds) EXPECT_EQ(lines[at++], "Deleting Record Id : " + std::to_string(id));
  EXPECT_EQ(lines.back(), "Changes cleaned up : 600");
  LogState s = State(*db);
  EXPECT_EQ(s.Heads.size(), 100u);
  for (const auto& [id, count] : s.Heads) EXPECT_EQ(count, 1) << id;
  EXPECT_TRUE(s.Orphans.empty());
}

TEST_F(ChangeLogCleanUp, TheProgramCleansEachCompanyAndReportsABadNumber) {
  Install("program");
  {
    auto db = Open("VH");
    AddEntries(*db, {EncodeDate(2001, 1, 1), LocalNow()}, 2);
  }
  std::vector<std::string> lines;
  EXPECT_EQ(Run({"-Changes", "x"}, 2),
            (std::vector<std::string>{"Error cleaning up company VH : 'x' er ekki heil tala",
                                      "Error cleaning up company FT : 'x' er ekki heil tala"}));
  // The first line is the record manager's estimate, which need not be exact.
  lines = Run({"-Changes"});
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("Cleaning up around : ", 0), 0u) << lines[0];
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
            (std::vector<std::string>{"Deleting Record Id : 1", "Changes cleaned up : 1",
                                      "Cleaning up around : 0 records", "Changes cleaned up : 0"}));
  auto db = Open("VH");
  LogState s = State(*db);
  EXPECT_EQ(s.Heads, (std::map<int32_t, int>{{2, 2}}));
  EXPECT_TRUE(s.Orphans.empty());
}

TEST_F(ChangeLogCleanUp, AKilledRunLeavesWholeEntriesAndTheNextFinishes) {
  Install("kill", {{"VH", "Vélsmiðja Hafnar hf."}});
  const int kEntries = 300;
  {
    auto db = Open("VH");
    std::vector<TDateTime> times;
    for (int i = 0; i < kEntries; ++i) times.push_back(EncodeDate(2010, 1, 1) + i);
    AddEntries(*db, times);
  }
  std::mt19937 random(20261212);
  size_t left = kEntries;
  for (int round = 0; round < 4 && left > 0; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(2);
      int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::execl("./vuDuzarAr", "vuDuzarAr", "-Changes", static_cast<char*>(nullptr));
      ::_exit(3);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(150, 900)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    auto db = Open("VH");
    LogState s = State(*db);
    EXPECT_TRUE(s.Orphans.empty()) << "round " << round;
    for (const auto& [id, count] : s.Heads) EXPECT_EQ(count, 3) << "head " << id << ", round " << round;
    EXPECT_LE(s.Heads.size(), left);
    left = s.Heads.size();
  }
  std::vector<std::string> lines = Run({"-Changes"});
  ASSERT_FALSE(lines.empty());
  // A commit the kill interrupted after its log was written is finished when the next run starts,
  // so the last run may find one entry fewer than this process read.
  const std::string prefix = "Changes cleaned up : ";
  ASSERT_EQ(lines.back().rfind(prefix, 0), 0u) << lines.back();
  const int cleaned = std::stoi(lines.back().substr(prefix.size()));
  EXPECT_GE(cleaned, static_cast<int>(left) - 1);
  EXPECT_LE(cleaned, static_cast<int>(left));
  auto db = Open("VH");
  LogState s = State(*db);
  EXPECT_TRUE(s.Heads.empty());
  EXPECT_TRUE(s.Orphans.empty());
}

TEST_F(ChangeLogCleanUp, EachEntrysLinesAreLookedForOnce) {
  Install("calls", {{"VH", "Vélsmiðja Hafnar hf."}});
  auto db = Open("VH");
  const TDateTime now = EncodeDateTime(2026, 8, 31, 10, 0, 0, 0);
  PinClock(now);
  std::vector<TDateTime> times;
  for (int i = 0; i < 20; ++i) times.push_back(EncodeDate(2020, 1, 1) + i);
  AddEntries(*db, times);
  CleanUpCalls().clear();
  SetRecordManagerEntry(&CountingCleanUpEntry);
  const std::vector<std::string> lines = RunInProcess(*db, {"-Changes"});
  SetRecordManagerEntry(nullptr);
  EXPECT_EQ(lines.back(), "Changes cleaned up : 20");
  EXPECT_TRUE(State(*db).Heads.empty());
  // One range start of the lines per entry (Get Greater or Equal and Get Less or Equal bound it)
  // and one of the heads: the lines are not looked for again once they are gone. Two more start
  // the read-through of the two files before the clean-up.
  EXPECT_LE(CleanUpCalls()[9], 20 + 2 + 2);
  EXPECT_LE(CleanUpCalls()[11], 20 + 1);
}

TEST_F(ChangeLogCleanUp, EachDeleteReadsOnlyTheRecordItLeavesTheTableOn) {
  Install("reads", {{"VH", "Vélsmiðja Hafnar hf."}});
  auto db = Open("VH");
  const TDateTime now = EncodeDateTime(2026, 8, 31, 10, 0, 0, 0);
  PinClock(now);
  std::vector<TDateTime> times;
  for (int i = 0; i < 30; ++i) times.push_back(EncodeDate(2020, 1, 1) + i);
  times.push_back(now);
  AddEntries(*db, times);
  CleanUpCalls().clear();
  CleanUpExtendedRecords() = 0;
  SetRecordManagerEntry(&CountingCleanUpEntry);
  const std::vector<std::string> lines = RunInProcess(*db, {"-Changes"});
  SetRecordManagerEntry(nullptr);
  EXPECT_EQ(lines.back(), "Changes cleaned up : 30");
  EXPECT_EQ(State(*db).Heads, (std::map<int32_t, int>{{31, 3}}));
  // Per entry: its three lines found, after each line's delete the next line (none after the
  // last), after the head's delete the next head (6); the first read of the heads reads ahead
  // (30). A batch of the heads ahead read after each delete handed back 29 + 28 + ... of them.
  EXPECT_LE(CleanUpExtendedRecords(), 30 * 6 + 30);
}

// Two runs cleaning one company at the same moment (two administrators): each entry goes whole,
// once, and neither run fails on an entry the other took first.
TEST_F(ChangeLogCleanUp, TwoRunsAtOnceBothFinishAndLeaveWholeEntries) {
  Install("two", {{"VH", "Vélsmiðja Hafnar hf."}});
  const TDateTime now = EncodeDateTime(2026, 8, 31, 10, 0, 0, 0);
  PinClock(now);
  {
    auto db = Open("VH");
    std::vector<TDateTime> times;
    for (int i = 0; i < 150; ++i) times.push_back(EncodeDate(2025, 1, 1) + i / 24.0);
    for (int i = 0; i < 5; ++i) times.push_back(now - i / 24.0);
    AddEntries(*db, times, 2);
  }
  const std::filesystem::path meet = std::filesystem::temp_directory_path() /
                                     ("zv_cleanup_two_" + std::to_string(::getpid()));
  std::filesystem::create_directories(meet);
  const auto [first, second] = testing_company::RunTwoStations(meet, [&](int station, const std::function<void()>& together) {
    auto db = Open("VH");
    together();
    try {
      const std::vector<std::string> lines = RunInProcess(*db, {"-Changes"});
      return lines.empty() || lines.back().rfind("Changes cleaned up : ", 0) != 0 ? 4 : 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "station %d: %s\n", station, e.what());
      return 3;
    }
  });
  std::filesystem::remove_all(meet);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  auto db = Open("VH");
  LogState s = State(*db);
  EXPECT_EQ(s.Heads.size(), 5u);
  for (const auto& [id, count] : s.Heads) EXPECT_EQ(count, 2) << id;
  EXPECT_TRUE(s.Orphans.empty());
}

}  // namespace
}  // namespace zv::test

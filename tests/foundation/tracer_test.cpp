/*
 * Checks what the tracer lets through and what ends up in the log file: the type filters, the
 * connection strings, lines written by two processes at once and the entries of the critical
 * section. The filter tests need no file. The others run in a folder of their own, so the relative
 * log names in the connection strings land there, and they read the result back through Lines and
 * Texts. The process-wide session outlives a test, so the fixture resets it on both sides of each
 * one; a test that makes its own TLogSession leaves the shared one alone.
 */
#include "foundation/tracer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/critical_section.h"
#include "foundation/log_session.h"

namespace {

namespace fs = std::filesystem;

// Runs a test in a fresh working folder and leaves the process-wide log session as it found it:
// disabled, without connections.
class TracerLog : public ::testing::Test {
protected:
  // The process id and the test name together keep test processes that run side by side out of
  // each other's folders. What an earlier run with the same id may have left is removed first,
  // since old log files would add lines to the appending tests.
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("zvlog_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    Reset();
  }
  // Runs even after a failed ASSERT. The working folder goes back to old_ before dir_ is removed,
  // so the process never stands in a deleted folder.
  void TearDown() override {
    Reset();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Reset() {
    zv::MainLogSession().SetEnabled(false);
    zv::MainLogSession().SetConnections("");
  }
  // A missing file gives an empty list instead of an error, so the comparison in the test is what
  // reports it.
  static std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The text column (the last one) of each line, with the colour column before it.
  static std::vector<std::string> Texts(const fs::path& file) {
    std::vector<std::string> out;
    for (const auto& line : Lines(file)) {
      // Searches from the right, so the columns before the kind don't matter. A line ending in
      // "Message", "#FF0000" and "red line", parted by tabs, becomes "Message|#FF0000|red line";
      // with an empty colour column the two bars stand together, as in "Message||again". The text
      // itself must hold no tab.
      const auto text = line.rfind('\t');
      const auto color = line.rfind('\t', text - 1);
      const auto kind = line.rfind('\t', color - 1);
      out.push_back(line.substr(kind + 1, color - kind - 1) + "|" + line.substr(color + 1, text - color - 1) +
                    "|" + line.substr(text + 1));
    }
    return out;
  }
  fs::path old_, dir_;
};

// A tracer that records what passes the filters, to test them apart from any backend.
struct Recorder : zv::TTracer {
  std::vector<std::string> seen;
  void EnterProcess(std::string_view) override {}
  void LeaveProcess(std::string_view) override {}
  void EnterMethod(std::string_view, std::string_view m, zv::TTracerMethodType t) override {
    // The base class only answers whether a type is allowed. Dropping the entry is done here, in
    // the override, so a backend has to ask for itself.
    if (IsMethodTypeAllowed(t)) seen.push_back(std::string(m));
  }
  void LeaveMethod(std::string_view, std::string_view, zv::TTracerMethodType) override {}
  void LogMessage(std::string_view m, zv::TTracerMessageType t) override {
    if (IsMessageTypeAllowed(t)) seen.push_back(std::string(m));
  }
  void LogColored(std::uint32_t, std::string_view, zv::TTracerMessageType) override {}
  void SetEnabled(bool) override {}
  // Constant, so that nothing but the filters decides what lands in seen.
  bool IsEnabled() const override { return true; }
};

TEST(Tracer, TypeFiltersStartWithUntypedOnlyAndAllowEachTypeOnce) {
  zv::TSmartInspectTracer tracer;
  EXPECT_TRUE(tracer.IsMethodTypeAllowed(zv::_AnyMethod));
  EXPECT_FALSE(tracer.IsMethodTypeAllowed(zv::_DBReadMethod));
  EXPECT_TRUE(tracer.IsMessageTypeAllowed(zv::_AnyMessage));
  EXPECT_FALSE(tracer.IsMessageTypeAllowed(zv::_DBReadMessage));

  tracer.AllowMethodType(zv::_DBReadMethod);
  tracer.AllowMethodType(zv::_DBReadMethod);  // stored once, so one disallow takes it away
  EXPECT_TRUE(tracer.IsMethodTypeAllowed(zv::_DBReadMethod));
  tracer.DisallowMethodType(zv::_DBReadMethod);
  EXPECT_FALSE(tracer.IsMethodTypeAllowed(zv::_DBReadMethod));
  EXPECT_TRUE(tracer.IsMethodTypeAllowed(zv::_AnyMethod));

  tracer.AllowMessageType(zv::_DBReadMessage);
  EXPECT_TRUE(tracer.IsMessageTypeAllowed(zv::_DBReadMessage));
  // The untyped entry is an ordinary member of the filter and can be taken out like the others.
  tracer.DisallowMessageType(zv::_AnyMessage);
  EXPECT_FALSE(tracer.IsMessageTypeAllowed(zv::_AnyMessage));
  tracer.DisallowMessageType(zv::_AnyMessage);  // absent: nothing happens
  // The removal that found nothing must not have taken another type with it.
  EXPECT_TRUE(tracer.IsMessageTypeAllowed(zv::_DBReadMessage));
}

TEST(Tracer, FiltersServeAnyBackend) {
  Recorder r;
  r.EnterMethod("T", "untyped", zv::_AnyMethod);
  r.EnterMethod("T", "read", zv::_DBReadMethod);
  r.AllowMethodType(zv::_DBReadMethod);
  r.EnterMethod("T", "read2", zv::_DBReadMethod);
  r.LogMessage("dropped", zv::_DBReadMessage);
  // The filter is asked at the moment of the call: "read" came before the type was allowed and
  // stays lost, "read2" came after. Allowing the method type does not open the message type of the
  // same kind, so "dropped" is missing too.
  EXPECT_EQ(r.seen, (std::vector<std::string>{"untyped", "read2"}));
}

TEST_F(TracerLog, EnablingWithDefaultFileNameLogsToTracerLogAppending) {
  zv::TSmartInspectTracer tracer;
  EXPECT_EQ(tracer.LogFileName(), "Log.sil");
  tracer.SetEnabled(true);
  // Enabling turns the bare file name into a connection under the log folder. The string keeps its
  // backslash, while the file is found at log/Log.sil, so the separator is translated on the way
  // to the disk.
  EXPECT_EQ(tracer.Connections(), "file(filename=log\\Log.sil, append=true)");
  EXPECT_TRUE(tracer.IsEnabled());

  tracer.EnterProcess("Cleanup");
  tracer.EnterMethod("TzvTable", "Open");
  tracer.EnterMethod("TzvTable", "Next", zv::_DBReadMethod);  // not allowed: dropped
  tracer.LogMessage("reading", zv::_DBReadMessage);           // not allowed: dropped
  // The colour number has red in its lowest byte: 255 is 0x0000FF and is written as #FF0000.
  tracer.LogColored(255, "red line");
  tracer.LeaveMethod("TzvTable", "Open");
  tracer.LeaveProcess("Cleanup");

  // A second enabling of the same file appends.
  tracer.SetEnabled(true);
  tracer.LogMessage("again");
  EXPECT_EQ(Texts("log/Log.sil"), (std::vector<std::string>{
                                      "EnterProcess||Cleanup",
                                      "EnterMethod||TzvTable.Open",
                                      "Message|#FF0000|red line",
                                      "LeaveMethod||TzvTable.Open",
                                      "LeaveProcess||Cleanup",
                                      "Message||again",
                                  }));

  tracer.SetEnabled(false);
  tracer.LogMessage("not written");
  // Five entries from the first enabling and one from the second; the message sent after switching
  // off adds none.
  EXPECT_EQ(Lines("log/Log.sil").size(), 6u);
}

TEST_F(TracerLog, EmptyFileNameKeepsEarlierConnections) {
  zv::TSmartInspectTracer tracer;
  tracer.SetLogFileName("");
  tracer.SetEnabled(true);  // no connections at all: stays off
  EXPECT_FALSE(tracer.IsEnabled());

  tracer.TcpConnection("viewer.local", "4228");
  EXPECT_FALSE(tracer.IsEnabled());  // setting the connection does not enable
  EXPECT_EQ(tracer.Connections(),
            "tcp(host=\"viewer.local\", port=\"4228\", reconnect=\"true\", reconnect.interval=\"15\", "
            "async.enabled=\"true\")");
  tracer.SetEnabled(true);
  EXPECT_TRUE(tracer.IsEnabled());
  // The start of the string is enough to tell the kept viewer connection from a file connection.
  EXPECT_EQ(tracer.Connections().substr(0, 4), "tcp(");

  // A file name replaces the viewer connection.
  tracer.SetLogFileName("trace.sil");
  tracer.SetEnabled(true);
  EXPECT_EQ(tracer.Connections(), "file(filename=log\\trace.sil, append=true)");
  tracer.LogMessage("x");
  EXPECT_TRUE(fs::exists("log/trace.sil"));
}

TEST_F(TracerLog, FileConnectionOptions) {
  zv::TLogSession session;
  session.SetAppName("vuDuzarAr");
  // The quotes let the name hold a comma and a blank. Nothing in the test creates sub/dir, so the
  // session has to make the folders when it opens the file.
  session.SetConnections("file(filename=\"sub\\dir\\a, b.log\", append=false)");
  EXPECT_EQ(session.FileName(), "sub/dir/a, b.log");
  session.SetEnabled(true);
  session.LogMessage("first\nline");
  ASSERT_EQ(Lines("sub/dir/a, b.log").size(), 1u);
  EXPECT_NE(Lines("sub/dir/a, b.log")[0].find("\tvuDuzarAr\t"), std::string::npos);
  EXPECT_EQ(Texts("sub/dir/a, b.log")[0], "Message||first line");  // one line per entry

  // append=false empties the file when the connection opens it.
  session.SetConnections("file(filename=sub\\dir\\a, b.log, append=false)");
  EXPECT_EQ(session.FileName(), "sub/dir/a");  // unquoted: the comma ends the value
  session.SetConnections("file(filename=\"sub\\dir\\a, b.log\", append=false)");
  // The session is still enabled from before, so the new connection is used without another
  // SetEnabled. "first line" is gone from the file afterwards.
  session.LogMessage("second");
  session.LogWarning("careful");
  session.LogError("failed");
  EXPECT_EQ(Texts("sub/dir/a, b.log"),
            (std::vector<std::string>{"Message||second", "Warning||careful", "Error||failed"}));

  // A file that cannot be opened drops lines without throwing.
  session.SetConnections("file(filename=/proc/no/such/place.log)");
  EXPECT_NO_THROW(session.LogMessage("lost"));
}

TEST_F(TracerLog, TwoProcessesLoggingLongLinesToOneFileKeepEachLineWhole) {
  // Lines well past a stream buffer's size, released together in two processes: each line must
  // stand whole in the file, never cut by the other process's lines.
  constexpr int kLines = 150;
  int pipes[2];
  // The pipe is a starting gate. Nothing is ever written to it: read returns 0 once the last copy
  // of the write end is closed, which is why each child closes its own copy before waiting.
  ASSERT_EQ(::pipe(pipes), 0);
  pid_t pids[2];
  for (int p = 0; p < 2; ++p) {
    pids[p] = ::fork();
    ASSERT_GE(pids[p], 0);
    // The child leaves through _exit on each path. Returning would run TearDown and delete the
    // folder under the other process, then go on with the remaining tests.
    if (pids[p] == 0) {
      ::close(pipes[1]);
      char c;
      if (::read(pipes[0], &c, 1) != 0) ::_exit(3);  // waits until the parent closes its end
      // Made after the fork, so each process has its own session and opens the file for itself. As
      // _exit runs no destructors, a line still held back in the session would be missing from the
      // counts below.
      zv::TLogSession session;
      session.SetConnections("file(filename=both.log)");
      session.SetEnabled(true);
      // The lengths run from 4200 to 4200 + 997 * 6 = 10182 letters. Process 0 writes 'a' and
      // process 1 writes 'b', so a foreign piece inside a line shows.
      for (int i = 0; i < kLines; ++i)
        session.LogMessage(std::to_string(p) + ":" + std::to_string(i) + ":" +
                           std::string(4200 + 997 * (i % 7), static_cast<char>('a' + p)));
      ::_exit(0);
    }
  }
  ::close(pipes[0]);
  ::close(pipes[1]);
  // Both children have to end before the file is read. Exit code 3 means the gate failed.
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::map<std::string, int> whole;
  int broken = 0;
  for (const auto& line : Lines("both.log")) {
    // The text column: "<process>:<line>:<letters>".
    const std::string text = line.substr(line.rfind('\t') + 1);
    const auto b = text.find(':'), c = text.find(':', b == std::string::npos ? 0 : b + 1);
    const std::string who = text.substr(0, std::min(b, text.size()));
    const std::string number = c == std::string::npos ? "" : text.substr(b + 1, c - b - 1);
    // Only one to three digits get through, enough for the highest number, 149. This keeps
    // std::stoi from throwing on a damaged line, which is to be counted instead.
    if ((who != "0" && who != "1") || number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
      ++broken;
      continue;
    }
    const int i = std::stoi(number);
    // Builds the expected letters anew from the line's own number: "1:8:" must be followed by 4200
    // + 997 * 1 = 5197 times 'b'.
    if (text.substr(c + 1) == std::string(4200 + 997 * (i % 7), static_cast<char>('a' + (who == "1"))))
      ++whole[who];
    else
      ++broken;
  }
  EXPECT_EQ(broken, 0);
  // A line that vanished whole would leave broken at 0, so the full number for each process is
  // checked as well.
  EXPECT_EQ(whole["0"], kLines);
  EXPECT_EQ(whole["1"], kLines);
}

TEST_F(TracerLog, CriticalSectionLogsItsTraffic) {
  zv::MainLogSession().SetConnections("file(filename=cs.log)");
  zv::MainLogSession().SetEnabled(true);
  zv::TzvCriticalSection cs("Company1");
  cs.Acquire("quiet");  // logging off: nothing written
  cs.Release("quiet");
  cs.SetLog(true);
  cs.SetMethodName("StartTransaction");
  cs.Acquire();
  // Taken again by the thread that already holds it, so the section must be re-entrant; otherwise
  // the test would hang here.
  cs.Acquire("Commit");
  cs.Release("Commit");
  cs.Release();
  // Yellow is logged on asking, red with the new count once the section is held, green on release.
  // The Acquire without an argument logs no name, but the Release without one falls back on the
  // name given to SetMethodName.
  EXPECT_EQ(Texts("cs.log"), (std::vector<std::string>{
                                 "Message|#FFFF00|Company1.Acquire",
                                 "Message|#FF0000|After aquire: count = 1",
                                 "Message|#FFFF00|Company1.Acquire [Commit]",
                                 "Message|#FF0000|After aquire: count = 2",
                                 "Message|#008000|Company1.Release [Commit]",
                                 "Message|#008000|Company1.Release [StartTransaction]",
                             }));
  EXPECT_EQ(cs.Counter(), 0);
}

}  // namespace

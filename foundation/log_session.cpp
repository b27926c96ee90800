// The main log session and its plain-file sink.

#include "foundation/log_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/ascii_text.h"

namespace zv {

namespace {

// One item of a connection's list. The parser stores the key in lower case, and an item without
// '=' gets an empty value.
struct Option {
  std::string key;
  std::string value;
};

struct Connection {
  std::string protocol;
  std::vector<Option> options;
};

// Strips blanks and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads "proto(key=value, key="value"), proto(...)". Quotes protect commas and parentheses.
// Text it cannot read ends the list; what was read before stays.
std::vector<Connection> ParseConnections(std::string_view text) {
  std::vector<Connection> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('(', i);
    // Without another '(' the remaining text names no connection and is ignored.
    if (open == std::string_view::npos) break;
    Connection c;
    // After the first connection this slice still starts with the separating comma, as in ", tcp";
    // the loop below strips it.
    std::string_view proto = Trim(text.substr(i, open - i));
    while (!proto.empty() && proto.front() == ',') proto = Trim(proto.substr(1));
    c.protocol = AsciiLower(proto);
    std::size_t j = open + 1;
    std::string current;
    bool quoted = false, closed = false;
    // Turns the collected characters into one option and empties the collector. Blank items are
    // skipped, so "a=1,,b=2" gives two options.
    auto flush = [&] {
      const std::string_view item = Trim(current);
      if (!item.empty()) {
        // Only the first '=' splits, so "x=a=b" gives the key "x" and the value "a=b".
        const std::size_t eq = item.find('=');
        Option o;
        o.key = AsciiLower(Trim(item.substr(0, eq)));
        if (eq != std::string_view::npos) {
          std::string_view v = Trim(item.substr(eq + 1));
          if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
          o.value = std::string(v);
        }
        c.options.push_back(std::move(o));
      }
      current.clear();
    };
    for (; j < text.size(); ++j) {
      const char ch = text[j];
      // The quote stays in the collected text until flush strips the outer pair, so
      // filename="a,b.log" becomes one option with the value a,b.log.
      if (ch == '"') quoted = !quoted;
      if (!quoted && ch == ',') {
        flush();
        continue;
      }
      if (!quoted && ch == ')') {
        // No comma follows the last option, so the closing parenthesis has to flush it.
        flush();
        closed = true;
        ++j;
        break;
      }
      current.push_back(ch);
    }
    // A connection that lacks its ')' is dropped whole, including the options already read from
    // it.
    if (!closed) break;
    out.push_back(std::move(c));
    i = j;
  }
  return out;
}

// The first of several equal keys wins. The key must be passed in lower case, as the parser stores
// it; a missing key and an empty value both give the empty text.
std::string OptionOf(const Connection& c, std::string_view key) {
  for (const auto& o : c.options)
    if (o.key == key) return o.value;
  return {};
}

// Pads with zeros up to the width, not counting the minus sign: 7 with width 3 gives "007" and -7
// gives "-007".
void AppendNumber(std::string& out, long long value, int width) {
  std::string digits;
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest long long, whose positive
  // counterpart does not fit the signed type.
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
  do {
    digits.insert(digits.begin(), char('0' + v % 10));
    v /= 10;
  } while (v != 0);
  while (int(digits.size()) < width) digits.insert(digits.begin(), '0');
  if (negative) out.push_back('-');
  out += digits;
}

// Gives the time in UTC. Seconds and milliseconds come from one clock reading so that they match:
// 1234567 ms splits into second 1234 and ".567".
std::string TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  const std::time_t seconds = std::time_t(ms.count() / 1000);
  std::tm t{};
  gmtime_r(&seconds, &t);
  std::string out;
  AppendNumber(out, t.tm_year + 1900, 4);
  out += '-';
  AppendNumber(out, t.tm_mon + 1, 2);
  out += '-';
  AppendNumber(out, t.tm_mday, 2);
  out += ' ';
  AppendNumber(out, t.tm_hour, 2);
  out += ':';
  AppendNumber(out, t.tm_min, 2);
  out += ':';
  AppendNumber(out, t.tm_sec, 2);
  out += '.';
  AppendNumber(out, ms.count() % 1000, 3);
  return out;
}

}  // namespace

// The session's members take the lock before they touch these fields. Close does not take it:
// SetConnections calls it with the lock already held, and locking this mutex twice in one thread
// is not allowed.
struct TLogSession::State {
  mutable std::mutex lock;
  std::string appName;
  std::string connections;
  bool enabled = false;
  std::string fileName;  // this platform's spelling of the file connection's name
  bool append = true;
  int file = -1;  // opened for appending: every write lands at the end, whoever else writes
  bool openFailed = false;

  void Close() {
    if (file >= 0) ::close(file);
    file = -1;
    // Gives the next connection its own attempt at opening, even if the previous one failed.
    openFailed = false;
  }
};

namespace {

// Several processes may log to one file. Each line goes out in one write to a file opened for
// appending, so that the kernel places it whole at the end; a line written in pieces (as a
// buffered stream does past its buffer) would be cut by the other process's lines.
void WriteWhole(int fd, std::string_view line) {
  while (!line.empty()) {
    const ssize_t n = ::write(fd, line.data(), line.size());
    // The call was interrupted before it wrote a byte, so the same rest is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // disk full or gone: logging never throws, the rest is dropped
    line.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

TLogSession::TLogSession() : fState(std::make_unique<State>()) {}

TLogSession::~TLogSession() { fState->Close(); }

std::string TLogSession::AppName() const {
  std::lock_guard<std::mutex> g(fState->lock);
  // The copy is made while the lock is still held, so a concurrent setter cannot change the text
  // halfway.
  return fState->appName;
}

void TLogSession::SetAppName(std::string_view name) {
  std::lock_guard<std::mutex> g(fState->lock);
  fState->appName = std::string(name);
}

std::string TLogSession::Connections() const {
  std::lock_guard<std::mutex> g(fState->lock);
  return fState->connections;
}

void TLogSession::SetConnections(std::string_view connections) {
  std::lock_guard<std::mutex> g(fState->lock);
  // Closing under the lock means that no other thread can be inside Write using this descriptor.
  fState->Close();
  fState->connections = std::string(connections);
  fState->fileName.clear();
  fState->append = true;
  // Only the first "file" connection counts. If it has no filename, the name stays empty and Write
  // does nothing, even when a later one has a name.
  for (const auto& c : ParseConnections(connections)) {
    if (c.protocol != "file") continue;
    std::string name = OptionOf(c, "filename");
    for (char& ch : name)
      if (ch == '\\') ch = '/';
    fState->fileName = name;
    // A missing option or a value other than "false" (in upper or lower case) means append.
    fState->append = AsciiLower(OptionOf(c, "append")) != "false";
    break;
  }
}

bool TLogSession::Enabled() const {
  std::lock_guard<std::mutex> g(fState->lock);
  return fState->enabled;
}

void TLogSession::SetEnabled(bool enabled) {
  std::lock_guard<std::mutex> g(fState->lock);
  fState->enabled = enabled;
}

std::string TLogSession::FileName() const {
  std::lock_guard<std::mutex> g(fState->lock);
  return fState->fileName;
}

// Writes one line of tab-separated fields: time, application, thread, kind, colour, text. The lock
// is held from the checks to the end of the write, so lines of different threads do not mix and
// the file is opened once.
void TLogSession::Write(std::string_view kind, std::string_view text, const std::uint32_t* color) {
  std::lock_guard<std::mutex> g(fState->lock);
  State& s = *fState;
  // Tested before the file is opened, so a disabled session creates neither folders nor a file.
  if (!s.enabled || s.fileName.empty()) return;
  if (s.file < 0) {
    if (s.openFailed) return;
    std::error_code ec;
    const std::filesystem::path path(s.fileName);
    // The error code only keeps this call from throwing; if the folder is still absent, the open
    // below fails and handles it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    s.file = ::open(s.fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (s.append ? 0 : O_TRUNC), 0644);
    if (s.file < 0) {
      s.openFailed = true;  // tried once per connection; tracing must not slow every call
      return;
    }
    s.append = true;  // emptied once; later reopenings of the same connection append
  }
  std::string line = TimeStamp();
  line += '\t';
  line += s.appName;
  line += '\t';
  // The low 16 bits of the thread's hash, a number from 0 to 65535. It helps to tell threads apart
  // but is not unique.
  AppendNumber(line, static_cast<long long>(std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0xFFFF), 1);
  line += '\t';
  line += kind;
  line += '\t';
  // Without a colour the field stays empty, but its tabs are still written, so the text remains in
  // the same column.
  if (color) {
    static const char* hex = "0123456789ABCDEF";
    // The system's colour keeps red in the low byte; the file shows it as #RRGGBB.
    const std::uint32_t rgb = ((*color & 0xFF) << 16) | (*color & 0xFF00) | ((*color >> 16) & 0xFF);
    line += '#';
    // Emits six digits from the highest four bits down: a red of 0x0000FF was turned into 0xFF0000
    // and reads "#FF0000".
    for (int shift = 20; shift >= 0; shift -= 4) line.push_back(hex[(rgb >> shift) & 15]);
  }
  line += '\t';
  // A line break inside the text would split the entry, so each such character becomes a blank;
  // "\r\n" gives two.
  for (char ch : text) line.push_back(ch == '\n' ? ' ' : ch == '\r' ? ' ' : ch);
  line += '\n';
  WriteWhole(s.file, line);
}

void TLogSession::EnterProcess(std::string_view processName) { Write("EnterProcess", processName, nullptr); }

void TLogSession::LeaveProcess(std::string_view processName) { Write("LeaveProcess", processName, nullptr); }

namespace {
// Joins the two with a dot, as in "Form.Save"; an empty instance gives the method name alone.
std::string MethodText(std::string_view instance, std::string_view methodName) {
  std::string t(instance);
  if (!t.empty()) t += '.';
  t += methodName;
  return t;
}
}  // namespace

void TLogSession::EnterMethod(std::string_view instance, std::string_view methodName) {
  Write("EnterMethod", MethodText(instance, methodName), nullptr);
}

void TLogSession::LeaveMethod(std::string_view instance, std::string_view methodName) {
  Write("LeaveMethod", MethodText(instance, methodName), nullptr);
}

void TLogSession::LogMessage(std::string_view message) { Write("Message", message, nullptr); }

void TLogSession::LogWarning(std::string_view message) { Write("Warning", message, nullptr); }

void TLogSession::LogError(std::string_view message) { Write("Error", message, nullptr); }

void TLogSession::LogColored(std::uint32_t color, std::string_view message) {
  const std::uint32_t c = color & 0xFFFFFF;
  // Write uses the pointer only during the call, so the address of a local is enough.
  Write("Message", message, &c);
}

TLogSession& MainLogSession() {
  // The language makes this initialisation thread-safe, so the first callers may race for it.
  static TLogSession session;
  return session;
}

}  // namespace zv

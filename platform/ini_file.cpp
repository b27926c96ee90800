// Lines are kept as read so that a write changes only the line it concerns; the file's own line
// ending (CR LF or LF) is kept for the lines written.
#include "platform/ini_file.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/file_system.h"
#include "platform/name_compare.h"

namespace zv {

namespace {

// Strips spaces and tabs at both ends, but a carriage return only at the right. Reload drops the
// one before a line feed, yet a last line without a line feed can still end in one. The result is
// a view into the argument's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// The section name of a header line; false when the line is no header.
bool HeaderName(std::string_view line, std::string_view& name) {
  // What follows the first closing bracket is dropped: " [ Main ] ; note" gives "Main". A header
  // without a closing bracket still counts, and the rest of its line is the name.
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  t.remove_prefix(1);
  size_t close = t.find(']');
  name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
  return true;
}

// The key and value of an entry line; false for blank, comment and other lines.
bool Entry(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  // The first equals sign divides the line, so "path=a=b" has the key "path" and the value "a=b".
  // WriteString therefore refuses the sign in a key but not in a value.
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return true;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) { Reload(); }

void IniFile::Reload() {
  lines_.clear();
  eol_ = "\n";
  finalEol_ = true;
  byteOrderMark_ = false;
  std::string bytes;
  if (ReadFileBytes(fileName_, bytes) != 0) return;
  // Editors save UTF-8 with a byte-order mark: it is no part of the first line, and a write puts
  // it back.
  if (bytes.starts_with(kByteOrderMark)) {
    byteOrderMark_ = true;
    bytes.erase(0, kByteOrderMark.size());
  }
  if (bytes.find("\r\n") != std::string::npos) eol_ = "\r\n";
  size_t start = 0;
  // A file ending in a line feed gives no extra empty line, since the loop stops once start
  // reaches the size. Text after the last line feed becomes the last line and clears finalEol_.
  while (start < bytes.size()) {
    size_t nl = bytes.find('\n', start);
    if (nl == std::string::npos) {
      lines_.push_back(bytes.substr(start));
      finalEol_ = false;
      break;
    }
    size_t end = nl;
    if (end > start && bytes[end - 1] == '\r') --end;
    lines_.push_back(bytes.substr(start, end - start));
    start = nl + 1;
  }
}

long IniFile::FindSection(std::string_view section) const {
  std::string_view name;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (HeaderName(lines_[i], name) && SameNameNoCase(name, Trim(section))) return static_cast<long>(i);
  }
  return -1;
}

long IniFile::SectionEnd(long header) const {
  std::string_view name;
  // Starts past the header, which would otherwise end its own section at once. A header of
  // whatever name ends the section; without one the end is lines_.size().
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines_.size() && !HeaderName(lines_[i], name)) ++i;
  return static_cast<long>(i);
}

long IniFile::FindKey(long header, std::string_view key) const {
  std::string_view k;
  std::string_view v;
  long end = SectionEnd(header);
  for (long i = header + 1; i < end; ++i) {
    if (Entry(lines_[static_cast<size_t>(i)], k, v) && SameNameNoCase(k, Trim(key))) return i;
  }
  return -1;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  long header = FindSection(section);
  if (header < 0) return std::string(def);
  long line = FindKey(header, key);
  if (line < 0) return std::string(def);
  std::string_view k;
  std::string_view v;
  // FindKey has already parsed this line with success, so k and v are set here. The value is
  // copied because v points into lines_.
  Entry(lines_[static_cast<size_t>(line)], k, v);
  return std::string(v);
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) >= 0; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  long header = FindSection(section);
  return header >= 0 && FindKey(header, key) >= 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
      Trim(section).empty() || Trim(key).empty()) {
    throw std::invalid_argument("ini file " + fileName_ + ": a section, key or value would break the file's lines");
  }
  // The edit is made on a copy that replaces lines_ only after the file is written, so a failed
  // write leaves the object as it was. Indexes found in lines_ fit the copy until a line is
  // inserted.
  std::vector<std::string> lines = lines_;
  std::string entry = std::string(Trim(key)) + "=" + std::string(value);
  long header = FindSection(section);
  if (header < 0) {
    lines.push_back("[" + std::string(Trim(section)) + "]");
    lines.push_back(entry);
  } else if (long line = FindKey(header, key); line >= 0) {
    std::string& old = lines[static_cast<size_t>(line)];
    // The sign is there, since FindKey matched this line. The key's spelling and the blanks after
    // the sign are kept: "Name =  old" becomes "Name =  new".
    size_t at = old.find('=') + 1;
    while (at < old.size() && (old[at] == ' ' || old[at] == '\t')) ++at;
    old = old.substr(0, at) + std::string(value);
  } else {
    // After the section's last non-blank line, so blank separator lines stay where they were.
    long at = SectionEnd(header);
    while (at > header + 1 && Trim(lines[static_cast<size_t>(at - 1)]).empty()) --at;
    // With the header at 4, an entry at 5, a blank line at 6 and the next header at 7, at goes
    // from 7 back to 6 and the entry lands before the blank line.
    lines.insert(lines.begin() + at, entry);
  }
  std::string bytes(byteOrderMark_ ? kByteOrderMark : std::string_view());
  for (size_t i = 0; i < lines.size(); ++i) {
    bytes += lines[i];
    // If the file had no final line break, changing its last line in place adds none. Once lines
    // are added, the last index is at least lines_.size(), so the new last line gets its break.
    if (i + 1 < lines.size() || finalEol_ || i >= lines_.size()) bytes += eol_;
  }
  if (int err = WriteFileBytes(fileName_, bytes); err != 0) {
    throw std::system_error(err, std::generic_category(), "cannot write ini file " + fileName_);
  }
  lines_ = std::move(lines);
  finalEol_ = bytes.empty() || bytes.back() == '\n';
}

}  // namespace zv

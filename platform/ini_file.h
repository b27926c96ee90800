// Ini files read and written by the platform's private-profile rules: section and key names
// match without regard to case, the first section of a name is the one used (a later duplicate
// is ignored), the first key of a name in it likewise, values are trimmed of blanks and written
// back in place on their own line so that every other line of the file stays as it was. Texts
// pass through as bytes (UTF-8 in this system); a UTF-8 byte-order mark at the start is skipped
// and kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One ini file. The file is read when the object is made (a missing file reads as empty) and
// every write goes to disk at once. The file name is looked up without regard to case and may use
// backslashes. Not thread-safe; one object per file at a time.
class IniFile {
 public:
  explicit IniFile(std::string fileName);

  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // The file name as given.
  const std::string& FileName() const { return fileName_; }

  // The value of the key in the first section of that name, trimmed of blanks; def when the
  // section or key is missing. An empty value in the file answers the empty text, not def.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;

  // True when the file has a section of that name.
  bool SectionExists(std::string_view section) const;

  // True when the first section of that name holds the key.
  bool ValueExists(std::string_view section, std::string_view key) const;

  // Sets the key's value: in place when the key exists in the first section of that name, else
  // as a new line after that section's last entry, else in a new section at the end of the file.
  // The whole file is written at once. Throws std::invalid_argument for a name or value holding a
  // line break (or "=" in a key, "]" in a section name), which would change the file's structure,
  // and std::system_error when the file cannot be written.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Reads the file again from disk, dropping what was read before.
  void Reload();

 private:
  // Index of the first line of the first section of that name (its header); -1 when none.
  long FindSection(std::string_view section) const;
  // Index of the first line of the key within the section starting at header; -1 when none.
  long FindKey(long header, std::string_view key) const;
  // One past the last line of the section starting at header.
  long SectionEnd(long header) const;

  std::string fileName_;
  std::vector<std::string> lines_;
  std::string eol_ = "\n";
  bool finalEol_ = true;
  bool byteOrderMark_ = false;
};

}  // namespace zv

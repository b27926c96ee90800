/*
 * Builds a table's field definitions in memory from the field dictionary or from the .TAB and .VIE
 * files, and writes such files back. The filer's constructor asks the dictionary first and falls
 * back to ReadFiles, which copies definitions kept from an earlier read or has ParseFiles read
 * them. Dictionary rows and file records both pass through Add, which drops unusable fields and
 * makes labels. The kept definitions are shared by the whole process under their own mutex, and
 * dictionary reading has a separate lock. The record length is unknown while reading, so
 * CheckRecordLength is a separate call for later.
 */
#include "engine/table_def.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "engine/db_error.h"
#include "engine/table_field_manager.h"
#include "foundation/ascii_text.h"
#include "foundation/critical_section.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/win1252.h"
#include "platform/file_system.h"
#include "platform/name_compare.h"
#include "vocabulary/status_texts.h"

namespace zv {

namespace {

// Serialises reading a collection through a filer: the dictionary's cache has no lock of its own.
TzvCriticalSection& DictionaryLock() {
  // A local static is built at the first call, and the language makes that construction
  // thread-safe.
  static TzvCriticalSection lock;
  return lock;
}

std::string Trimmed(const std::string& s) {
  // The bytes are compared unsigned: the bytes of a UTF-8 letter outside ASCII are 0x80 and up,
  // and as signed chars they would be negative and be cut off as blanks. A text of blanks only
  // gives an empty one.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Definition files are named as the installation writes them (any case, backslashes); the
// platform's look-up finds them on this file system.
bool ReadWhole(const std::string& name, std::vector<uint8_t>& bytes, std::string& error) {
  std::string data;
  if (int err = ReadFileBytes(name, data)) {
    error = std::strerror(err);
    return false;
  }
  bytes.assign(data.begin(), data.end());
  return true;
}

bool FileExists(const std::string& name) { return FileExistsNoCase(name); }

// A dot counts only after the last separator of either kind: CUST.TAB becomes CUST.VIE, but
// data.1/CUST has no extension and becomes data.1/CUST.VIE.
std::string ChangeExt(const std::string& name, const char* ext) {
  size_t dot = name.find_last_of('.');
  size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  return name.substr(0, dot) + ext;
}

// Definitions read from the files before, kept while both files are unchanged: every open of a
// table would read and take apart its definition files again. A file rewritten in place keeps
// its inode and may keep its size, and its times move only at the clock's coarse steps, so
// definitions are kept only when neither file had changed for a while when they were read: no
// change can hide in the same step.
struct FileState {
  // When false, the contents of disk mean nothing and SameState does not look at them.
  bool present = false;
  struct stat disk {};
};

struct KeptDefinitions {
  // For definitions read without labels, vie is the state of an absent file, whatever is on the
  // disk.
  FileState tab, vie;
  std::vector<TTableTabFieldDef> fields;
  std::string displayName;
  int32_t langId = 0;
};

// Guards gKept alone. It is not held while files are read, so a slow disk does not hold up other
// tables.
std::mutex gKeptMutex;
std::map<std::string, KeptDefinitions> gKept;  // by skip flag and file name as given
constexpr time_t kSettledSeconds = 2;
constexpr size_t kDefinitionsKept = 4096;

FileState StateOf(const std::string& name) {
  FileState f;
  // The name as given first: the look without regard to case is for names not found by it.
  f.present = ::stat(ToNativePath(name).c_str(), &f.disk) == 0 ||
              ::stat(ResolvePathNoCase(name).c_str(), &f.disk) == 0;
  return f;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Two absent files are equal, so definitions read without a .VIE file stay valid until one
// appears. Inode and device tell a replaced file; the change time also tells a rewritten one whose
// modification time was set back.
bool SameState(const FileState& a, const FileState& b) {
  if (a.present != b.present) return false;
  if (!a.present) return true;
  return a.disk.st_ino == b.disk.st_ino && a.disk.st_dev == b.disk.st_dev && a.disk.st_size == b.disk.st_size &&
         SameTime(a.disk.st_mtim, b.disk.st_mtim) && SameTime(a.disk.st_ctim, b.disk.st_ctim);
}

// The last change must lie more than kSettledSeconds back, to the nanosecond: a file changed at
// 100.5 is not settled at 102.4 but is at 102.6. An absent file counts as settled, and one with a
// change time in the future does not.
bool Settled(const FileState& f, const struct timespec& now) {
  return !f.present || f.disk.st_ctim.tv_sec + kSettledSeconds < now.tv_sec ||
         (f.disk.st_ctim.tv_sec + kSettledSeconds == now.tv_sec && f.disk.st_ctim.tv_nsec < now.tv_nsec);
}

}  // namespace

std::string CaptionText(const uint8_t (&caption)[31]) {
  // The length byte can claim up to 255, but only 30 characters follow it; the limit keeps the
  // read inside the array.
  size_t n = std::min<size_t>(caption[0], 30);
  return Win1252ToUtf8(std::string_view(reinterpret_cast<const char*>(caption) + 1, n));
}

void SetCaption(uint8_t (&caption)[31], const std::string& text) {
  // Converted before it is cut, so the limit counts characters and cannot split a UTF-8 sequence:
  // "Þjóðerni" is 11 bytes in UTF-8 but is stored with length 8.
  std::string s = Utf8ToWin1252(text);
  if (s.size() > 30) s.resize(30);
  // Clears what a longer earlier caption left behind the new text, as all 31 bytes go to the file.
  std::memset(caption, 0, sizeof caption);
  caption[0] = static_cast<uint8_t>(s.size());
  std::memcpy(caption + 1, s.data(), s.size());
}

// The caption carries FieldName, not the label, which belongs to the .VIE record. Type, offset,
// size and combo key are narrowed to 16 bits, so they must not exceed 32767 to come back
// unchanged.
TTableFieldDefRec TTableTabFieldDef::AsTableFieldDefRec() const {
  TTableFieldDefRec r;
  std::memset(&r, 0, sizeof r);
  SetCaption(r.Caption, FieldName);
  r.TypeOfField = static_cast<int16_t>(PERType);
  r.OffsetOfField = static_cast<int16_t>(RecOffset);
  r.SizeOfField = static_cast<int16_t>(FieldSize);
  r.IsArrayElement = IsArray ? 1 : 0;
  r.ComboTypeKey = static_cast<int16_t>(ComboKey);
  return r;
}

TTableTabFiler::TTableTabFiler(const std::string& fileName, bool skipDisplayLabel,
                               int32_t tableDefRangeValue, TTableFieldManager* dictionary)
    : fFileName(fileName) {
  if (fileName.empty()) return;
  if (dictionary) {
    // Held until every item is copied, because the collection belongs to the dictionary and is
    // read in place. The filer keeps only its own copies.
    std::lock_guard<TzvCriticalSection> guard(DictionaryLock());
    TTableFieldCollection* c = dictionary->TableFieldList_(fileName, tableDefRangeValue);
    // A table the dictionary does not know, or knows without fields, is read from the files
    // instead.
    if (c && c->Count() > 0) {
      fTableDisplayName = c->DisplayName;
      fTableLangId = c->TranslateId;
      for (int i = 0; i < c->Count(); ++i) {
        const TTableFieldItem& it = c->GetItems(i);
        // Offsets from 10000 up are the table's calculated fields, made by the table itself.
        if (it.OffsetOfField >= 10000) continue;
        Add(it.DisplayName, it.DisplayWidth, true, it.FieldName, it.SizeOfField,
            MapPerFieldToFrameworkField(it.TypeOfField), it.TypeOfField, it.OffsetOfField,
            it.ComboTypeKey, it.IsArrayElement, true, it.TranslateId, it.InputMaxLength);
      }
      return;
    }
  }
  ReadFiles(fileName, skipDisplayLabel);
}

TTableTabFiler::~TTableTabFiler() = default;

void TTableTabFiler::ReadFiles(const std::string& fileName, bool skipDisplayLabel) {
  // Taken before the files are read: a change while they are read then shows at the next open.
  const std::string key = (skipDisplayLabel ? "1" : "0") + fileName;
  // The same .TAB file gives other labels, widths and visibility without its .VIE, so the skip
  // flag is part of the key and the .VIE state is left absent when labels are skipped.
  const FileState tabState = StateOf(fileName);
  const FileState vieState = skipDisplayLabel ? FileState{} : StateOf(ChangeExt(fileName, ".VIE"));
  // An absent .TAB file is never answered from the kept definitions; it goes on to ParseFiles,
  // which raises the error.
  if (tabState.present) {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    auto it = gKept.find(key);
    if (it != gKept.end() && SameState(it->second.tab, tabState) && SameState(it->second.vie, vieState)) {
      // Each filer gets its own copies, so a later RenameField on one does not reach the kept
      // definitions or another filer.
      for (const TTableTabFieldDef& d : it->second.fields) fFields.push_back(std::make_unique<TTableTabFieldDef>(d));
      fTableDisplayName = it->second.displayName;
      fTableLangId = it->second.langId;
      return;
    }
  }
  // Runs without the lock, so two threads may parse the same file at once; the later one just
  // replaces the entry with its own.
  ParseFiles(fileName, skipDisplayLabel);
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Not keeping is no failure: this filer has its definitions, and the next open parses the files
  // again.
  if (!tabState.present || !Settled(tabState, now) || !Settled(vieState, now)) return;
  // Taken while the constructor still runs, so it holds what the files gave and none of the
  // definitions a table adds or renames afterwards.
  KeptDefinitions kept{tabState, vieState, {}, fTableDisplayName, fTableLangId};
  for (const auto& d : fFields) kept.fields.push_back(*d);
  std::lock_guard<std::mutex> lock(gKeptMutex);
  // Drops everything at the limit instead of choosing an entry, which bounds the memory at the
  // cost of parsing the tables in use once more.
  if (gKept.size() >= kDefinitionsKept) gKept.clear();
  gKept[key] = std::move(kept);
}

void TTableTabFiler::ParseFiles(const std::string& fileName, bool skipDisplayLabel) {
  // Tested before the .VIE file is looked at, so a lone .VIE file gives the missing-definition
  // error and not one of its own.
  if (!FileExists(fileName))
    DbRefusal(status_words::DefinitionFileMissing(fileName), dberr::TableDef, nullptr,
              Format("Tabledef file not exists \"%s\"", {fileName}));

  std::vector<TzvFieldDescriptionRec> vie;
  if (!skipDisplayLabel) {
    std::string vieName = ChangeExt(fileName, ".VIE");
    // A missing .VIE file is no error: the fields then get labels made from their names, width 0
    // and are not visible.
    if (FileExists(vieName)) {
      std::vector<uint8_t> bytes;
      std::string error;
      if (!ReadWhole(vieName, bytes, error))
        DbError("Error opening tabledef-vie file \"%s\" - %s", {vieName, error}, dberr::OpenTabledef);
      // Only whole records count: 300 bytes give two records of 149, and the last 2 bytes are
      // ignored. The .TAB file is divided the same way by 102.
      size_t n = bytes.size() / sizeof(TzvFieldDescriptionRec);
      vie.resize(n);
      if (n) std::memcpy(vie.data(), bytes.data(), n * sizeof(TzvFieldDescriptionRec));
      for (size_t i = 0; i < n; ++i)
        if (vie[i].Caption[0] > 30)
          DbError("Error opening tabledef-vie file \"%s\" - %s",
                  {vieName, "record " + std::to_string(i) + " has a caption longer than 30 characters"},
                  dberr::OpenTabledef);
      if (n) {
        fTableDisplayName = CaptionText(vie[0].Caption);
        fTableLangId = vie[0].LanguageCode;
      }
    }
  }

  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWhole(fileName, bytes, error))
    DbError("Error opening tabledef file \"%s\" - %s", {fileName, error}, dberr::OpenTabledef);
  size_t n = bytes.size() / sizeof(TTableFieldDefRec);
  for (size_t i = 0; i < n; ++i) {
    TTableFieldDefRec r;
    // Copied out because the byte buffer holds no record objects to point at; the copy also makes
    // the alignment of the data irrelevant.
    std::memcpy(&r, bytes.data() + i * sizeof r, sizeof r);
    // A damaged record must not lead a field outside the record buffer: the caption's length
    // byte, the offset and the size are checked before anything is made of them.
    std::string damage;
    // Only what a record shows by itself is checked here. Whether offset plus size fits the
    // table's record is left to CheckRecordLength.
    if (r.Caption[0] > 30) damage = "a caption longer than 30 characters";
    else if (r.OffsetOfField < 0) damage = "a negative offset";
    else if (r.SizeOfField < 0) damage = "a negative size";
    if (!damage.empty())
      DbError("Error opening tabledef file \"%s\" - %s",
              {fileName, "record " + std::to_string(i) + " has " + damage}, dberr::OpenTabledef);
    std::string name = CaptionText(r.Caption);
    // Records without a name or size define no field and are skipped, not treated as damage.
    if (Trimmed(name).empty() || r.SizeOfField == 0) continue;
    const TzvFieldDescriptionRec* match = nullptr;
    // The two files are joined by offset and size together, not by name or position, and the first
    // match wins. Record 0 as WriteTableDefFiles writes it has size 0 and so matches nothing,
    // since fields of size 0 were skipped above.
    for (const TzvFieldDescriptionRec& v : vie)
      if (v.OffsetOfField == r.OffsetOfField && v.SizeOfField == r.SizeOfField) {
        match = &v;
        break;
      }
    // Without a match the label passed is the name itself, which makes Add derive one with
    // LabelOfName. Only a matched field is visible.
    Add(match ? CaptionText(match->Caption) : name, match ? match->InputLengthOfField : 0,
        match != nullptr, name, r.SizeOfField, MapPerFieldToFrameworkField(r.TypeOfField),
        r.TypeOfField, r.OffsetOfField, r.ComboTypeKey, r.IsArrayElement != 0, true,
        match ? match->LanguageCode : 0, 0);
  }
}

namespace {

// The label of a field named by itself: its first letter whole, then at most 255 letters of the
// rest in small letters (Icelandic letters too: "ÞJÓÐERNI" is shown as "Þjóðerni").
std::string LabelOfName(const std::string& name) {
  // Finds the end of the UTF-8 letter starting at a position by passing over continuation bytes,
  // those of the form 10xxxxxx. For "Þjóðerni" the first letter ends at 2, not 1, so it is never
  // split.
  auto letterEnd = [&](size_t at) {
    size_t end = at + 1;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
    return end;
  };
  // The name must not be empty, or the substr on the view below would start past its end and
  // throw. Add has already turned blank names away.
  const size_t first = letterEnd(0);
  size_t end = first;
  for (int letters = 0; end < name.size() && letters < 255; ++letters) end = letterEnd(end);
  return name.substr(0, first) + FoldNameCase(std::string_view(name).substr(first, end - first));
}

}  // namespace

void TTableTabFiler::Add(const std::string& displayLabel, int32_t displayWidth, bool visible,
                         const std::string& fieldName, int32_t fieldSize, TFieldType fieldType,
                         int32_t perType, int32_t recOffset, int32_t comboKey, bool isArray,
                         bool active, int32_t fieldLanguageId, int32_t inputMaxLength) {
  // Repeated here although ParseFiles tests it too, because dictionary rows and direct callers
  // arrive without that test. A negative size passes and is told only by LiesInRecord.
  if (Trimmed(fieldName).empty() || fieldSize == 0) return;
  auto d = std::make_unique<TTableTabFieldDef>();
  // The comparison is exact, so a label that differs from the name only in letter case is kept as
  // written.
  if (displayLabel == fieldName) {
    d->DisplayLabel = LabelOfName(fieldName);
  } else {
    d->DisplayLabel = displayLabel;
  }
  d->DisplayWidth = displayWidth;
  d->Visible = visible;
  d->FieldName = fieldName;
  d->FieldSize = fieldSize;
  d->FieldType = fieldType;
  d->PERType = perType;
  d->RecOffset = recOffset;
  d->ComboKey = comboKey;
  d->IsArray = isArray;
  d->Active = active;
  d->FieldLanguageId = fieldLanguageId;
  d->InputMaxLength = inputMaxLength;
  fFields.push_back(std::move(d));
}

// Takes ownership and stores the definition as it is, without Add's test for blank names and
// without making a label.
void TTableTabFiler::AddDef(std::unique_ptr<TTableTabFieldDef> def) { fFields.push_back(std::move(def)); }

// Changes the first match only, and only its name: the label made or read earlier stays.
bool TTableTabFiler::RenameField(const std::string& from, const std::string& to) {
  for (auto& d : fFields)
    if (StringMin(d->FieldName, from) == 0) {
      d->FieldName = to;
      return true;
    }
  return false;
}

const TTableTabFieldDef* TTableTabFiler::FieldByOffset(int32_t offset) const {
  for (const auto& d : fFields)
    if (d->RecOffset == offset) return d.get();
  return nullptr;
}

bool TTableTabFiler::LiesInRecord(const TTableTabFieldDef& def, int32_t recordLength) {
  // The sum is taken in 64 bits, as a large offset plus the size could overflow 32. A field may
  // end exactly at the record's end: offset 98 with size 4 fits a record of 102 bytes but not one
  // of 101.
  return def.RecOffset >= 0 && def.FieldSize >= 0 && static_cast<int64_t>(def.RecOffset) + def.FieldSize <= recordLength;
}

// Stops at the first field that does not fit and names it. Fields appended with Add or AddDef
// before the call are checked as well.
void TTableTabFiler::CheckRecordLength(int32_t recordLength) const {
  for (const auto& d : fFields)
    if (!LiesInRecord(*d, recordLength))
      DbError("Error opening tabledef file \"%s\" - %s",
              {fFileName, "field " + d->FieldName + " lies outside the record of " +
                              std::to_string(recordLength) + " bytes"},
              dberr::OpenTabledef);
}

void WriteTableDefFiles(const std::string& tabFileName, const std::vector<TTableTabFieldDef>& defs,
                        const std::string& tableDisplayName, int32_t tableLangId, bool namesAsGiven) {
  // Both files are built whole in memory first, so nothing is written until every definition has
  // been converted.
  std::string tab, vie;
  TzvFieldDescriptionRec head;
  // Offset and size stay 0 in the table's own record, which keeps ParseFiles from taking it for a
  // field's.
  std::memset(&head, 0, sizeof head);
  SetCaption(head.Caption, tableDisplayName);
  head.LanguageCode = tableLangId;
  vie.append(reinterpret_cast<const char*>(&head), sizeof head);
  for (const TTableTabFieldDef& d : defs) {
    TTableFieldDefRec r = d.AsTableFieldDefRec();
    tab.append(reinterpret_cast<const char*>(&r), sizeof r);
    TzvFieldDescriptionRec v;
    std::memset(&v, 0, sizeof v);
    // An empty label falls back to the name, which a later read turns into a label through
    // LabelOfName.
    SetCaption(v.Caption, d.DisplayLabel.empty() ? d.FieldName : d.DisplayLabel);
    v.TypeOfField = static_cast<int16_t>(d.PERType);
    // Offset and size must equal those in the .TAB record, since ParseFiles finds a field's label
    // by this pair.
    v.OffsetOfField = static_cast<int16_t>(d.RecOffset);
    v.SizeOfField = static_cast<int16_t>(d.FieldSize);
    v.InputLengthOfField = static_cast<int16_t>(d.DisplayWidth);
    v.IsArrayElement = d.IsArray ? 1 : 0;
    v.LanguageCode = d.FieldLanguageId;
    vie.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  // The .TAB file is written first; when the .VIE file then fails, the exception leaves the new
  // .TAB file in place.
  for (const auto& [name, bytes] : {std::pair{tabFileName, &tab}, {ChangeExt(tabFileName, ".VIE"), &vie}}) {
    if (int err = namesAsGiven ? WriteFileBytesAsNamed(name, *bytes) : WriteFileBytes(name, *bytes))
      throw Exception("Cannot write the table definition file \"" + name + "\" - " + std::strerror(err));
  }
}

}  // namespace zv

/*
 * Parses the five semicolon-separated lists of a fee assessment into item lists and keeps the raw
 * lists as files or blobs. Parsing checks each heading, reads the records column by column, sets
 * the total rows apart, groups the payer changes of a later assessment and ends with a comparison
 * of the sums, which only warns. Saving, loading and the existence check all follow the same
 * storage setting and the same suffix order, so they must be changed together. On the way out text
 * goes from UTF-8 to Windows-1252, and on the way in back to UTF-8, so the parser works on UTF-8
 * lines.
 */
#include "tables/gl/gl_property_fee_lists.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/ascii_text.h"
#include "foundation/convert.h"
#include "foundation/date_entry.h"
#include "foundation/exception.h"
#include "foundation/format_settings.h"
#include "foundation/message_boxes.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "platform/file_system.h"
#include "tables/ge/blob_manager.h"
#include "tables/gl/gl_property_fee_tables.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kStorageOption = 16410;  // "FMR-USECSVTMPOPTION"
constexpr int32_t kStorageFolder = 20670;  // "FMR-CSVTEMPPATH"
// The five lists in their storing order.
constexpr const char* kSuffixes[] = {"_gjoldteg", "_gbr", "_g", "_f", "_d"};

// ---- Code pages ------------------------------------------------------------------------------

// Converts with iconv; false when a byte sequence does not convert.
bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw Exception(std::string("iconv: ") + std::strerror(errno));
  out.clear();
  // Four bytes for each input byte leave room for the growth in the conversions used here: the
  // euro sign, one byte in Windows-1252, takes three in UTF-8. Ten input bytes get a buffer of 56.
  std::string buffer(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = buffer.data();
  size_t dstLeft = buffer.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return false;
  // iconv counts dstLeft down as it writes, so the size less the rest is the length produced.
  out.assign(buffer.data(), buffer.size() - dstLeft);
  return true;
}

[[noreturn]] void Unconvertible(const std::string& listName, size_t line) {
  throw Exception(zvFormatString("Ekki tókst að umbreyta stöfum í lista %s, línu %d", {listName, static_cast<int>(line)},
                                 0));
}

// Accepts LF and CR LF endings. A final line break adds no extra line, but an empty line in
// between is kept, so positions still match the file: "a", CR LF, LF, "b" gives three lines, the
// second one empty.
TCsvLines SplitLines(std::string_view text) {
  TCsvLines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// ---- Parsing ---------------------------------------------------------------------------------

void EatHeading(const TCsvLines& list, std::initializer_list<const char*> names) {
  if (list.empty()) throw Exception(zvFormatString("Villa í fyrirsagnarlínu CSV-skrár.%sBjóst við:\"%s\" en fann \"%s\"",
                                                   {"\n", AsciiUpper(*names.begin()), ""}, 3032159));
  std::string rest = list.front();
  for (const char* name : names) {
    const std::string found = GetSubStringEx(rest, ";");
    if (StringMin(found, name) != 0)
      throw Exception(zvFormatString("Villa í fyrirsagnarlínu CSV-skrár.%sBjóst við:\"%s\" en fann \"%s\"",
                                     {"\n", AsciiUpper(name), found}, 3032159));
  }
}

// Reads the columns of one record line in turn.
class LineReader {
public:
  LineReader(const std::string& line, const char* list, size_t lineNo) : rest_(line), list_(list), line_(lineNo) {}
  // Each call cuts the next column off rest_, so the order of the calls is the column order.
  // Leaving out or swapping a call shifts the columns that follow into the wrong fields.
  std::string Text() { return GetSubStringEx(rest_, ";"); }
  // A ten-digit identity number that lost its leading zero gets it back.
  std::string Identity() {
    // Only a length of exactly nine is repaired: 123456789 becomes 0123456789. Other lengths, the
    // empty text included, pass unchanged.
    std::string s = Text();
    return s.size() == 9 ? "0" + s : s;
  }
  // Blanks removed, empty is 0, a point as decimal separator. Anything else is not a number:
  // counting it as 0 would skew the fees silently.
  double Float(const char* column) {
    std::string s = Text();
    s = ShortText(s);
    // Blanks may stand between groups of digits, so "1 234.5" is read as 1234.5.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    if (s.empty()) return 0;
    // A format of its own keeps the reading of the lists independent of the decimal separator set
    // elsewhere in the program.
    FormatSettings point;
    point.DecimalSeparator = '.';
    long double v = 0;
    if (!TryStrToFloat(s, v, point))
      throw Exception(zvFormatString("Villa í lista %s, línu %d, dálki %s: Reynt var að breyta %s í tölu.",
                                     {std::string(list_), static_cast<int>(line_), std::string(column), s}, 0));
    return static_cast<double>(v);
  }
  int32_t Int() { return StrToInt(Text()); }
  uint32_t Date() {
    const std::string s = Text();
    // An empty column becomes 0, which stands for no date in the items.
    return s.empty() ? 0 : DDMMYYYYStringToDate(s);
  }

private:
  std::string rest_;
  const char* list_;
  size_t line_;
};

// Total rows come in the same list as the records and are known only by these two words. Left
// among the records they would double the sums: records of 300 and 200 with a total row of 500
// would add up to 1000.
bool IsTotalRow(const std::string& fnr, const std::string& enr) { return fnr == "Summa" && enr == "Fjoldi"; }

// Hands the number back unchanged so that it can be checked right where a file name is built.
// Digits alone keep separators and dots out of the path: 2024001 passes, 2024/01 raises.
std::string SevenDigitNumber(const std::string& number) {
  if (number.size() != 7 || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw Exception(zvFormatString("Ólöglegt álagningarnúmer: %s", {number}, 0));
  return number;
}

// The text number tells which operation met the bad setting, as saving, loading and the existence
// check each pass their own.
[[noreturn]] void InvalidStorage(int textNumber) {
  throw Exception(zvFormatString("Ólöglegt gildi á vistunarvali csv gagna", {}, textNumber));
}

}  // namespace

// Converting line by line is what lets the error name the line, counted from 1. The last line gets
// its CR LF too, and SplitLines gives the same number of lines back.
std::string PropertyFeeListToFileText(const TCsvLines& lines, const std::string& listName) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string converted;
    if (!Convert("CP1252", "UTF-8", lines[i], converted)) Unconvertible(listName, i + 1);
    text += converted;
    text += "\r\n";
  }
  return text;
}

TCsvLines PropertyFeeListFromFileText(const std::string& bytes, const std::string& listName) {
  const char* from = nullptr;
  size_t skip = 0;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    from = "UTF-8", skip = 3;
  } else if (bytes.starts_with("\xFF\xFE")) {
    from = "UTF-16LE", skip = 2;
  } else if (bytes.starts_with("\xFE\xFF")) {
    from = "UTF-16BE", skip = 2;
  }
  // Marked text is converted as a whole before it is split, because in UTF-16 a line break takes
  // two bytes and a search for the single byte would cut characters apart. For UTF-8 the
  // conversion onto itself serves as a check of the bytes.
  if (from != nullptr) {
    std::string utf8;
    if (!Convert("UTF-8", from, std::string_view(bytes).substr(skip), utf8)) {
      // Name the first line that fails on its own.
      TCsvLines raw = SplitLines(std::string_view(bytes).substr(skip));
      Unconvertible(listName, raw.empty() ? 1 : raw.size());
    }
    return SplitLines(utf8);
  }
  // Without a mark the text is taken as Windows-1252, where a line break is a single byte. It can
  // be split first and converted line by line, so an error names the exact line.
  TCsvLines lines = SplitLines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string converted;
    if (!Convert("UTF-8", "CP1252", lines[i], converted)) Unconvertible(listName, i + 1);
    lines[i] = std::move(converted);
  }
  return lines;
}

TFastegjController::TFastegjController(TzvDefaultDatabase& db) : fDb(db) {}
TFastegjController::~TFastegjController() = default;

std::string TFastegjController::CurrentlyLoadedAlagningNr() const {
  if (!gList.empty()) return gList.front().g_bcode;
  if (!fList.empty()) return fList.front().f_bcode;
  if (!gbrList.empty()) return gbrList.front().gbr_bcode;
  if (!dList.empty()) return dList.front().d_bcode;
  return {};
}

bool TFastegjController::CurrentlyLoadedAlagningIsUpphafsAlagning() const {
  const std::string n = CurrentlyLoadedAlagningNr();
  // Characters five to seven are the sequence: 2024001 is an initial assessment, 2024002 is not.
  // With nothing loaded the number is empty and the length test answers false before substr could
  // raise.
  return n.size() >= 7 && n.substr(4, 3) == "001";
}

void TFastegjController::ProcessAll5CsvStringLists(const TCsvLines& SL_gjoldteg, const TCsvLines& SL_gbr,
                                                   const TCsvLines& SL_g, const TCsvLines& SL_f,
                                                   const TCsvLines& SL_d) {
  // Emptied up front so that a second run does not add to the first. The booking, customer and
  // allocation lists made from earlier data are not touched here.
  gjoldtegList.clear(), gList.clear(), gList_Summur.clear(), fList.clear(), gbrList.clear(), dList.clear(),
      dList_Summur.clear();

  EatHeading(SL_gjoldteg, {"gjoldteg_gtcode", "gjoldteg_texti"});
  // Index 0 is the heading. Adding 1 to the index gives the line number as an editor shows it,
  // which the reader puts into its messages.
  for (size_t i = 1; i < SL_gjoldteg.size(); ++i) {
    LineReader r(SL_gjoldteg[i], "gjoldteg", i + 1);
    TgjoldtegItem item;
    item.gjoldteg_gtcode = r.Text();
    item.gjoldteg_txt = r.Text();
    item.gjoldteg_bcode = r.Text();
    gjoldtegList.push_back(std::move(item));
  }

  EatHeading(SL_g, {"g_bcode", "g_fnr", "g_enr", "g_kt", "g_tgcode", "g_ihg", "g_afs", "g_teg", "G_tas"});
  for (size_t i = 1; i < SL_g.size(); ++i) {
    LineReader r(SL_g[i], "g", i + 1);
    TgItem item;
    item.g_bcode = r.Text();
    item.g_fnr = r.Text();
    item.g_enr = r.Text();
    item.g_kt = r.Identity();
    item.g_tgcode = r.Text();
    item.g_ihg = r.Float("g_ihg");
    item.g_afs = r.Float("g_afs");
    item.g_teg = r.Text();
    item.G_tas = r.Text();
    (IsTotalRow(item.g_fnr, item.g_enr) ? gList_Summur : gList).push_back(std::move(item));
  }

  EatHeading(SL_f, {"f_bcode", "f_fnr", "f_heiti", "f_gh", "f_hnr", "f_heinum", "f_alteg", "f_epilog", "f_skfl"});
  for (size_t i = 1; i < SL_f.size(); ++i) {
    LineReader r(SL_f[i], "f", i + 1);
    TfItem item;
    // The pointers stand in column order, and that order alone decides which field a column lands
    // in.
    for (std::string* field : {&item.f_bcode, &item.f_fnr, &item.f_heiti, &item.f_gh, &item.f_hnr, &item.f_heinum,
                               &item.f_alteg, &item.f_epilog, &item.f_skfl})
      *field = r.Text();
    fList.push_back(std::move(item));
  }

  EatHeading(SL_gbr, {"gbr_bcode", "gbr_fnr", "gbr_enr", "gbr_kt", "gbr_skt", "gbr_inout", "gbr_eignahlf",
                      "gbr_kdagur", "gbr_fdagur"});
  for (size_t i = 1; i < SL_gbr.size(); ++i) {
    LineReader r(SL_gbr[i], "gbr", i + 1);
    TgbrItem item;
    item.gbr_bcode = r.Text();
    item.gbr_fnr = r.Text();
    item.gbr_enr = r.Text();
    item.gbr_kt = r.Identity();
    item.gbr_skt = r.Float("gbr_skt");
    item.gbr_inout = r.Int();
    item.gbr_eignahlf = r.Float("gbr_eignahlf");
    item.gbr_kdagur = r.Date();
    item.gbr_fdagur = r.Date();
    gbrList.push_back(std::move(item));
  }

  EatHeading(SL_d, {"d_bcode", "d_fnr", "d_enr", "d_kt", "d_totgjold", "d_gregla", "d_fjgjd", "d_nrgj", "d_gd", "d_ed",
                    "d_gr"});
  for (size_t i = 1; i < SL_d.size(); ++i) {
    LineReader r(SL_d[i], "d", i + 1);
    TdItem item;
    item.d_bcode = r.Text();
    item.d_fnr = r.Text();
    item.d_enr = r.Text();
    item.d_kt = r.Identity();
    item.d_totgjold = r.Float("d_totgjold");
    item.d_gregla = r.Text();
    item.d_fjgjd = r.Int();
    item.d_nrgj = r.Int();
    item.d_gd = r.Date();
    item.d_ed = r.Date();
    item.d_gr = r.Float("d_gr");
    (IsTotalRow(item.d_fnr, item.d_enr) ? dList_Summur : dList).push_back(std::move(item));
  }

  // Has to wait until the lists are filled, since the assessment number is taken from the first of
  // them with records. The test for records also protects Defrag_Gbr, which reads the first line
  // without asking. The integrity check comes last because it compares the lists with each other.
  if (!CurrentlyLoadedAlagningIsUpphafsAlagning() && !gbrList.empty()) Defrag_Gbr();
  IntegrityCheckRawData();
}

// Brings the lines of one property together, with properties in order of first appearance and
// lines in their old order. For the properties A, B, A, C, B, the walk stops at the first B and
// pulls the second A forward, giving A, A, B, C, B; it then stops at C and pulls the last B
// forward, giving A, A, B, B, C.
void TFastegjController::Defrag_Gbr() {
  bool moved = false;
  std::string current = gbrList.front().gbr_fnr;
  for (size_t i = 1; i < gbrList.size(); ++i) {
    if (gbrList[i].gbr_fnr == current) continue;
    // Lines of the current property further down join its group, in their order.
    auto later = std::stable_partition(gbrList.begin() + static_cast<std::ptrdiff_t>(i), gbrList.end(),
                                       [&](const TgbrItem& g) { return g.gbr_fnr == current; });
    const size_t count = static_cast<size_t>(later - (gbrList.begin() + static_cast<std::ptrdiff_t>(i)));
    if (count > 0) {
      moved = true;
      // Steps over the lines just pulled forward. The line that stopped the walk belongs to
      // another property and now stands behind them, so the index stays within the list.
      i += count;
    }
    current = gbrList[i].gbr_fnr;
  }
  if (moved && fDb.GetGeCtrlNumber(setting::kDebugMode) == 1)
    InformationBox(zvFormatString("Gbr-skráin var ekki samfelld. Framkvæmdi \"Defrag-moves\"", {}, 0));
}

// Compares three pairs of sums: the d records with their total row, the g records with theirs, and
// g with d. Differences below 1 are let pass as rounding, so 0.6 is silent and 1 warns. Nothing is
// raised or changed, and the data stays loaded after a warning.
void TFastegjController::IntegrityCheckRawData() {
  auto amount = [](double x) { return FormatNumber(x, 0, false); };
  double D = 0, Dt = 0, G = 0, Gt = 0;
  for (const TdItem& d : dList) D += d.d_gr;
  for (const TdItem& d : dList_Summur) Dt += d.d_gr;
  // g_afs is added with the sign it was delivered with: 1000 and -100 count as 900.
  for (const TgItem& g : gList) G += g.g_ihg + g.g_afs;
  for (const TgItem& g : gList_Summur) Gt += g.g_ihg + g.g_afs;
  if (std::fabs(D - Dt) >= 1)
    WarningBox(zvFormatString("Misræmi í sóttum frumgögnum, taflan d.%s Heildarupphæð allra gjalddaga er: %s en "
                              "samtals línan í töflunni er: %s. Mismunur: %s",
                              {"\n", amount(D), amount(Dt), amount(D - Dt)}, 3042633));
  if (std::fabs(G - Gt) >= 1)
    WarningBox(zvFormatString("Misræmi í sóttum frumgögnum, taflan g.%s Nettó uphæð allrar álagningar er: %s en "
                              "samtals línurnar í töflunni eru að upphæð: %s. Mismunur: %s",
                              {"\n", amount(G), amount(Gt), amount(G - Gt)}, 3042634));
  if (std::fabs(D - G) >= 1)
    WarningBox(zvFormatString("Misræmi í sóttum frumgögnum.%sSamtals álagning (tafla g) er %s en samtals gjalddagar "
                              "(tafla d) er: %s. Mismunur: %s",
                              {"\n", amount(G), amount(D), amount(G - D)}, 3042635));
  // The first g record sets the number the others are held against, so without one there is
  // nothing to compare.
  if (gList.empty()) return;
  const std::string A = gList.front().g_bcode;
  std::string other;
  // Each search ends at the first differing number of its list, but a later search overwrites an
  // earlier find. With differences in both g and f, the warning shows the one from f.
  auto search = [&](const auto& list, auto number) {
    for (const auto& item : list)
      if (number(item) != A) {
        other = number(item);
        return;
      }
  };
  search(gList, [](const TgItem& g) { return g.g_bcode; });
  search(dList, [](const TdItem& d) { return d.d_bcode; });
  search(fList, [](const TfItem& f) { return f.f_bcode; });
  if (!other.empty())
    WarningBox(zvFormatString("Misræmi í sóttum frumgögnum, misræmi í númeri álagningar.%sÍ byrjun álagningar (tafla "
                              "g) er tilgreind álagning númer \"%s\" en síðar í gögnunum finnst færsla þar sem "
                              "álagningarnúmerið er: %s",
                              {"\n", A, other}, 3042636));
}

// ---- Storage ---------------------------------------------------------------------------------

namespace {

std::string ListFolder(TzvDefaultDatabase& db) {
  std::string folder = BOff(db.GetGeCtrlString(kStorageFolder));
  folder = ShortText(folder);
  return ToNativePath(PathWithSlash(folder));
}

}  // namespace

void TFastegjController::SaveAll5CsvStringLists(const std::string& ALNumber, int32_t ALRecId,
                                                const TCsvLines& SL_gjoldteg, const TCsvLines& SL_gbr,
                                                const TCsvLines& SL_g, const TCsvLines& SL_f, const TCsvLines& SL_d) {
  // Must stand in the order of kSuffixes, as the index pairs a list with its file or blob name.
  // The same holds in LoadAll5CsvStringLists; a swap in only one of them would bring lists back
  // under the wrong name.
  const TCsvLines* lists[] = {&SL_gjoldteg, &SL_gbr, &SL_g, &SL_f, &SL_d};
  const int32_t option = fDb.GetGeCtrlNumber(kStorageOption);
  if (option == 0) return;
  if (option != 1 && option != 2) InvalidStorage(3045848);
  if (option == 1) {
    const std::string folder = ListFolder(fDb) + SevenDigitNumber(ALNumber);
    // Every text is converted before the first file is touched.
    std::string texts[5];
    for (int i = 0; i < 5; ++i) texts[i] = PropertyFeeListToFileText(*lists[i], ALNumber + kSuffixes[i] + ".csv");
    for (int i = 0; i < 5; ++i) {
      const std::filesystem::path target = ResolvePathNoCase(folder + kSuffixes[i] + ".csv");
      // The temporary file lies beside its target, so the rename stays within one folder and
      // replaces the old file in one step. This holds for a single file, not for the set: an error
      // at the third leaves the first two already replaced.
      std::filesystem::path temporary = target;
      temporary += ".tmp";
      // A file is replaced only once its successor is complete.
      if (int rc = WriteFileBytes(temporary.string(), texts[i]); rc != 0)
        throw Exception(zvFormatString("Ekki tókst að skrifa skrána %s: %s", {temporary.string(), std::strerror(rc)}, 0));
      std::error_code ec;
      std::filesystem::rename(temporary, target, ec);
      if (ec) {
        std::filesystem::remove(temporary, ec);
        throw Exception(zvFormatString("Ekki tókst að skrifa skrána %s: %s", {target.string(), ec.message()}, 0));
      }
    }
    return;
  }
  std::string texts[5];
  // All five are converted before the first blob is saved, so a line that does not convert leaves
  // the stored blobs as they were. Blob names carry no ".csv", unlike file names, and loading and
  // the existence check build them the same way.
  for (int i = 0; i < 5; ++i) texts[i] = PropertyFeeListToFileText(*lists[i], ALNumber + kSuffixes[i]);
  TBlobManager blobs(false, &fDb);
  for (int i = 0; i < 5; ++i)
    blobs.SaveBlob(texts[i], ALNumber + kSuffixes[i], ALRecId, "csv", IDTABLEGLFASTAL, "", _cbMemoTypeOther);
}

void TFastegjController::LoadAll5CsvStringLists(const std::string& ALNumber, int32_t ALRecId, TCsvLines& SL_gjoldteg,
                                                TCsvLines& SL_gbr, TCsvLines& SL_g, TCsvLines& SL_f,
                                                TCsvLines& SL_d) {
  TCsvLines* lists[] = {&SL_gjoldteg, &SL_gbr, &SL_g, &SL_f, &SL_d};
  const int32_t option = fDb.GetGeCtrlNumber(kStorageOption);
  // With storage switched off the caller's lists keep whatever they held.
  if (option == 0) return;
  if (option != 1 && option != 2) InvalidStorage(3045849);
  if (option == 1) {
    const std::string folder = ListFolder(fDb) + SevenDigitNumber(ALNumber);
    // Lists are handed over one at a time, so when a file cannot be read, those before it are
    // already filled. All5SavedStringListsExist can be asked beforehand.
    for (int i = 0; i < 5; ++i) {
      const std::string name = folder + kSuffixes[i] + ".csv";
      std::string bytes;
      if (int rc = ReadFileBytes(name, bytes); rc != 0)
        throw Exception(zvFormatString("Ekki tókst að lesa skrána %s: %s", {name, std::strerror(rc)}, 0));
      *lists[i] = PropertyFeeListFromFileText(bytes, ALNumber + kSuffixes[i] + ".csv");
    }
    return;
  }
  TBlobManager blobs(false, &fDb);
  for (int i = 0; i < 5; ++i) {
    std::string bytes;
    blobs.LoadBlob(bytes, ALNumber + kSuffixes[i], ALRecId, IDTABLEGLFASTAL);
    *lists[i] = PropertyFeeListFromFileText(bytes, ALNumber + kSuffixes[i]);
  }
}

// True only for a complete set, as the first missing list ends the search. With storage switched
// off the answer is false, even if files or blobs from an earlier setting are still there.
bool TFastegjController::All5SavedStringListsExist(const std::string& ALNumber, int32_t ALRecId) {
  const int32_t option = fDb.GetGeCtrlNumber(kStorageOption);
  if (option == 0) return false;
  if (option != 1 && option != 2) InvalidStorage(3045850);
  if (option == 1) {
    const std::string folder = ListFolder(fDb) + SevenDigitNumber(ALNumber);
    for (const char* suffix : kSuffixes)
      if (!FileExistsNoCase(folder + suffix + ".csv")) return false;
    return true;
  }
  TBlobManager blobs(false, &fDb);
  for (const char* suffix : kSuffixes)
    if (!blobs.BlobExists(ALNumber + suffix, ALRecId, IDTABLEGLFASTAL)) return false;
  return true;
}

}  // namespace zv

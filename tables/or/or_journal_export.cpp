// The duplicate check of remittance journals and the fixed-width remittance lines.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "engine/bounds_list.h"
#include "engine/field_data_type.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/counted_noun.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/installation_defines.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/or/journal_services.h"
#include "tables/or/me_payment_heads.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_fund_controller.h"
#include "tables/or/or_journal_utils.h"
#include "tables/or/or_tables.h"
#include "tables/system/company.h"

namespace zv {

namespace {

constexpr int kFundSlots = _TTableORJournalHead::kFundSlots;
// Heads carrying either value are passed over by ORJournalExists, so they never count as a
// duplicate.
constexpr int32_t kSkippedHeadType = 1, kSkippedCreateType = 3;
constexpr int32_t kCompanyLaborUnionNumber = 24758;  // "OR-COMPANYLABORUNIONNUMBER"
// An extra line under this code holds the member's job ratio in its Amount column;
// ExportMemberPayments keeps it out of the money amounts.
constexpr const char* kJobRatioCode = "Starfshlutfall";

bool ORJournalExportSameText(const std::string& a, const std::string& b) { return StringMin(a, b) == 0; }

// Text padded with blanks on the right and cut to the width, both in letters: the record's columns
// are counted in characters, and a byte cut splits an Icelandic letter.
std::string Fit(const std::string& text, size_t width) {
  // The padding relies on the cut text having at most width letters: the subtraction is unsigned,
  // and a longer text would wrap it round to a huge count.
  std::string s = Utf8Cut(text, width);
  return s + std::string(width - Utf8Length(s), ' ');
}

// An employer's or member's column of a detail line. Cut, the number would name another employer
// or member, and a line break or tab would split the fixed-width line: such a value is refused,
// naming the column (and the value, when it can be shown), before any line is handed on or any
// journal marked exported.
std::string Column(const std::string& text, size_t width, const char* what) {
  // Bytes of a multi-byte UTF-8 letter are 0x80 or above, so a byte-wise test finds control
  // characters without mistaking part of an Icelandic letter for one. The unsigned char matters:
  // as signed values those bytes would be negative and compare below 0x20.
  bool control = false;
  for (unsigned char c : text) control = control || c < 0x20 || c == 0x7F;
  if (control)
    throw Exception(zvFormatString("%s í skilagrein inniheldur stýristaf (dálkstopp, línuskil) og kemst ekki í "
                                   "SAL-línu. Ekkert var flutt út.",
                                   {what}, 0));
  // The length is counted in letters, as in Fit: with a width of 10, ten letters pass and eleven
  // raise.
  if (Utf8Length(text) > width)
    throw Exception(zvFormatString("%s \"%s\" í skilagrein er %s en SAL-línan tekur %d. Ekkert var flutt út.",
                                   {what, text, CountedNoun(static_cast<long long>(Utf8Length(text)), "stafur", "stafir"),
                                    static_cast<int>(width)},
                                   0));
  return Fit(text, width);
}

// Pads but does not cut: "7" at width 3 gives 007, while digits already at the width or over it
// come back unchanged.
std::string ZeroPadded(const std::string& digits, size_t width) {
  return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}

// A zero date means no date and gives eight blanks, so the columns after it keep their place. 5
// March 2024 gives 20240305.
std::string Date8(int32_t date) {
  if (date == 0) return std::string(8, ' ');
  const uint32_t d = static_cast<uint32_t>(date);
  return ZeroPadded(std::to_string(DateYear(d)), 4) + ZeroPadded(std::to_string(DateMonth(d)), 2) +
         ZeroPadded(std::to_string(DateDay(d)), 2);
}

// Year and month are the first six characters of Date8: 31 March 2024 gives 202403.
std::string Period6(int32_t date) { return date == 0 ? std::string(6, ' ') : Date8(date).substr(0, 6); }

std::string UnionNumber3(int32_t number) { return ZeroPadded(std::to_string(number), 3).substr(0, 3); }

// One detail line before formatting. Both exports fill one for each fund amount, so a member with
// union dues and two other funds on a journal gets three lines.
struct TSALDetail {
  std::string Employer, Today;
  // 0 stands for a fund without a letter; it is written as a blank, not as a NUL byte.
  char Letter = 0;
  int32_t UnionNumber = 0;
  std::string Member;
  // A packed date of which the year and month are written; both exports take it from the journal's
  // DateTo.
  int32_t Period = 0;
  // One of the two is set on a line: union dues go into First, another fund into Second. The other
  // stays 0 and is written as twelve zeros.
  double First = 0, Second = 0;
  int32_t DateFrom = 0, DateTo = 0, JobRatio = 0;
};

// Widths in order: employer 10, today 8, letter 1, union 3, member 10, period 6, two amounts of
// 12, "000", a blank, two dates of 8, job ratio 3; 85 letters in all. The blank stands at offset
// 65, where total lines have "S". SortSALLines reads its keys by these offsets, so a changed width
// must be changed there and in both total lines too.
std::string DetailLine(const TSALDetail& d) {
  return Column(d.Employer, 10, "Launagreiðandi") + d.Today +
         Fit(d.Letter ? std::string(1, d.Letter) : std::string(), 1) + UnionNumber3(d.UnionNumber) +
         Column(d.Member, 10, "Félagsmaður") + Period6(d.Period) + ORSALAmountField(d.First) +
         ORSALAmountField(d.Second) + "000" + " " + Date8(d.DateFrom) + Date8(d.DateTo) +
         ZeroPadded(std::to_string(d.JobRatio), 3);
}

// The 16 blanks cover the member (10) and period (6) columns, so the amounts start at offset 38 as
// in a detail line. Employer, dates and job ratio are zeros.
std::string FundTotalLine(const std::string& today, char letter, int32_t unionNumber, double first, double second) {
  return "0000000000" + today + Fit(letter ? std::string(1, letter) : std::string(), 1) + UnionNumber3(unionNumber) +
         std::string(16, ' ') + ORSALAmountField(first) + ORSALAmountField(second) + "000" + "S" + "00000000" +
         "00000000" + "000";
}

// Here 20 blanks cover letter, union number, member and period (1 + 3 + 10 + 6), which again puts
// the first amount at offset 38.
std::string GrandTotalLine(const std::string& today, double first, double second) {
  return "0000000000" + today + std::string(20, ' ') + ORSALAmountField(first) + ORSALAmountField(second) + "000" +
         "S" + "00000000" + "00000000" + "000";
}

// Union number, letter, detail before total, employer.
void SortSALLines(std::vector<std::string>& lines) {
  // Offsets count letters from 0, while Utf8Copy is given a start counted from 1. Letters rather
  // than bytes, because Column and Fit pad by letters and an accented one would shift byte
  // offsets.
  const auto part = [](const std::string& s, size_t from, size_t n) {
    return Utf8Copy(s, static_cast<long>(from) + 1, static_cast<long>(n));
  };
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    // Offset and length of each key, the first difference deciding: union number (19, 3), letter
    // (18, 1), the detail or total mark (65, 1), employer (0, 10). A blank sorts before "S", so a
    // fund's total follows its details. Lines equal in all four keep the order they were exported
    // in, as the sort is stable.
    for (auto [from, n] : {std::pair<size_t, size_t>{19, 3}, {18, 1}, {65, 1}, {0, 10}}) {
      const int c = StringMin(part(a, from, n), part(b, from, n));
      if (c != 0) return c < 0;
    }
    return false;
  });
}

// The request's union selection, parsed once when built so that each head and line is tested
// against a ready list.
struct TORJournalExportSelection {
  TItemBoundsList List;
  explicit TORJournalExportSelection(const std::string& text) { MakeItemsBoundsList(List, text, idtLStringGeneral, false, 0); }
  bool Holds(const std::string& value) const { return ItemInsideBounds(value, &List); }
};

// A member's identity number for the lines: the register's legal identity number, else the
// number on the line. Read once per member.
class TMemberNumbers {
public:
  explicit TMemberNumbers(TzvDefaultDatabase& db) : fDb(db), fCustomers(&db) {}
  std::string Of(const std::string& member) {
    const std::string number = _BOff_(member);
    auto it = fKnown.find(number);
    if (it != fKnown.end()) return it->second;
    std::string result = number;
    if (ORMemberExists(fDb, number, false)) {
      // Opened at the first member the register holds, so an export that meets none leaves the
      // customer table closed.
      if (!fCustomers.Active()) {
        fCustomers.Open();
        fCustomers.SetIndexNumber(_TTableARCustomer::kByNumber);
      }
      if (fCustomers.Findkey({Variant(number)})) {
        // The register's number replaces the line's when it passes the legal-number test;
        // otherwise the number on the line stands.
        const std::string ss = _BOff_(fCustomers.FieldByNameZv("SSNumber")->AsString());
        if (LegalPersonalIdNumber(ss)) result = ss;
      }
    }
    // A number the register does not hold is remembered as itself, so it too is looked up once.
    return fKnown[number] = result;
  }

private:
  TzvDefaultDatabase& fDb;
  _TTableARCustomer fCustomers;
  std::map<std::string, std::string> fKnown;
};

// An amount as its detail line writes it, in whole cents: the totals are the sums of the lines
// as written.
double AsWritten(double amount) { return RoundNumber(amount * 100, 0) / 100; }

double LineTotal(_TTableORJournalLine& lines) {
  double total = 0;
  for (int n = 1; n <= kFundSlots; ++n) total += lines.GetFunds(n).AsFloat();
  return total;
}

// A journal line as the duplicate check compares it: its member, its fund columns and total.
struct TORJournalLineAmounts {
  std::string Member;
  std::array<double, kFundSlots> Funds{};
  double Total = 0;
  // The amount of a fund column 1..10; a fund the head does not have (column 0 or below) holds 0.
  double Amount(int slot) const { return slot > 0 ? Funds[static_cast<size_t>(slot - 1)] : 0; }
};

// The lines of a journal head, in their order.
std::vector<TORJournalLineAmounts> JournalLineAmounts(_TTableORJournalLine& lines, int32_t headId) {
  TzvTableState state(lines);
  state.Index(_TTableORJournalLine::kByHeadIdSequenceNumber).Range({Variant(headId)}, {Variant(headId)});
  std::vector<TORJournalLineAmounts> result;
  for (lines.First(); !lines.Eof(); lines.Next()) {
    TORJournalLineAmounts& line = result.emplace_back();
    line.Member = lines.Obj().Supporter->AsString();
    for (int n = 1; n <= kFundSlots; ++n) line.Funds[static_cast<size_t>(n - 1)] = lines.GetFunds(n).AsFloat();
    line.Total = LineTotal(lines);
  }
  return result;
}

}  // namespace

std::string ORSALAmountField(double amount) {
  // Whole cents first: a fraction of a cent would put the decimal separator into the field.
  const double cents = RoundNumber(amount * 100, 0);
  // The cast alone would drop a fraction: 0.29 * 100 is slightly below 29 in binary and would
  // become 28, which is why the rounding comes first. 1234.56 gives 000000123456.
  const long long whole = static_cast<long long>(cents);
  return ZeroPadded(std::to_string(whole), 12);
}

// ---- Duplicate check -------------------------------------------------------------------------

bool TOrJournalUtils::CheckJournalLines(int32_t candidateHeadId, _TTableORJournalHead& candidateHead,
                                        _TTableORJournalLine& candidateLines) {
  _TTableORJournalHead& current = *fTableORJournalHead;
  _TTableORJournalLine& currentLines = *fTableORJournalLine;
  const std::vector<TORJournalLineAmounts> theirs = JournalLineAmounts(candidateLines, candidateHeadId);
  // A candidate without lines yet is taken for the same journal by its total alone.
  if (theirs.empty()) return true;
  std::vector<TORJournalLineAmounts> ours = JournalLineAmounts(currentLines, current.Obj().RecordId->AsInteger());
  // Equal counts let the pairing below stop at the candidate's lines: once each has found a
  // partner, no line of this journal can be left over.
  if (ours.size() != theirs.size()) return false;
  // Every fund of either head: the other head's column of the fund (none: zero) holds the same.
  std::vector<std::pair<int, int>> columns;
  // Two heads may keep the same funds in different slots. With A, B here and B, A in the
  // candidate, this loop gives the pairs (1,2) and (2,1). The second loop adds funds that the
  // candidate alone has; a fund in both heads is listed twice, which costs a repeated comparison
  // and changes nothing.
  for (int slot = 1; slot <= kFundSlots; ++slot) {
    const std::string code = current.GetFundId(slot).AsString();
    if (!_BOff_(code).empty()) columns.emplace_back(slot, FundIndex(code, candidateHead));
  }
  for (int slot = 1; slot <= kFundSlots; ++slot) {
    const std::string code = candidateHead.GetFundId(slot).AsString();
    if (!_BOff_(code).empty()) columns.emplace_back(FundIndex(code, current), slot);
  }
  const auto same = [&](const TORJournalLineAmounts& mine, const TORJournalLineAmounts& other) {
    // The total is compared besides the funds because columns covers just the slots with a fund
    // code; a differing amount in a slot without one shows up here.
    if (!ORJournalExportSameText(mine.Member, other.Member) || !IsZero(mine.Total - other.Total)) return false;
    for (auto [ourSlot, theirSlot] : columns)
      if (!IsZero(mine.Amount(ourSlot) - other.Amount(theirSlot))) return false;
    return true;
  };
  // The journals as a whole: each line of the candidate pairs with a line of this journal not
  // paired yet, so a member's lines are compared as a set, in whatever order they stand.
  for (const TORJournalLineAmounts& other : theirs) {
    auto match = std::find_if(ours.begin(), ours.end(), [&](const auto& mine) { return same(mine, other); });
    if (match == ours.end()) return false;
    // A paired line is taken out so that it cannot serve twice: lines of 100 and 200 here against
    // 100 and 100 in the candidate fail at the second 100.
    ours.erase(match);
  }
  return true;
}

// Walks the unposted heads first, when asked, and then the posted ones, stopping at the first
// match. True means a duplicate was found and errorText names the kind; on false errorText is
// empty.
bool TOrJournalUtils::ORJournalExists(std::string& errorText, const std::string& customer, bool checkUnposted,
                                      bool checkJournalLines, int32_t currentRecordId, double totalAmount,
                                      const std::string& membershipCompany, const std::string& period,
                                      const std::string& /*workplace*/) {
  errorText.clear();
  Database();
  const int32_t periodStart = GetORJournalDateFrom(period);
  if (checkJournalLines) {
    // CheckJournalLines reads the current journal from this table, so the table has to stand on
    // the current head before either walk begins.
    fTableORJournalHead->SetIndexNumber(_TTableORJournalHead::kByRecordId);
    fTableORJournalHead->Findkey({Variant(currentRecordId)});
  }
  // The BatchId of the first head of the employer, union and period start (any workplace) with
  // the same total whose lines, when asked, are the same.
  const auto walk = [&](_TTableORJournalHead& heads, _TTableORJournalLine& lines,
                        bool skipCurrent) -> std::optional<int32_t> {
    TzvTableState state(heads);
    // The range fixes the employer alone; union and period start are tested head by head in the
    // loop.
    state.Index(_TTableORJournalHead::kByEmployerPeriod).Range({Variant(customer)}, {Variant(customer)});
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const auto& h = heads.Obj();
      if (!ORJournalExportSameText(h.MembershipCompany->AsString(), membershipCompany) || h.DateFrom->AsInteger() != periodStart)
        continue;
      if (h.JournalHeadType->AsInteger() == kSkippedHeadType || h.JournalCreateType->AsInteger() == kSkippedCreateType)
        continue;
      if (skipCurrent && h.RecordId->AsInteger() == currentRecordId) continue;
      if (!IsZero(h.TotalAmount->AsFloat() - totalAmount)) continue;
      // Comes last because it reads all lines of both journals, while the tests above need just
      // the head.
      if (!checkJournalLines || CheckJournalLines(h.RecordId->AsInteger(), heads, lines))
        return h.BatchId->AsInteger();
    }
    return std::nullopt;
  };
  if (checkUnposted && walk(*fTableORJournalHeadLookup, *fTableORJournalLineLookup, true)) {
    errorText = checkJournalLines
                    ? zvFormatString("Til er óuppfærð skilagrein sem er nákvæmlega eins og þessi.", {}, 3022695)
                    : zvFormatString("Til er óuppfærð skilagrein fyrir sama launagreiðanda, aðildarfélag og tímabil "
                                     "með sömu upphæð.",
                                     {}, 3022875);
    return true;
  }
  // The result is tested for being present, not for its value, so a BatchId of 0 would still count
  // as a match.
  if (std::optional<int32_t> batch = walk(*fTableORPostedJournalHeadLookup, *fTableORPostedJournalLineLookup, false)) {
    const std::string number = std::to_string(*batch);
    errorText = checkJournalLines
                    ? zvFormatString("Uppfærð skilagrein númer %s er nákvæmlega eins og þessi.", {number}, 3022696)
                    : zvFormatString("Uppfærð skilagrein númer %s er með sömu upphæð, sama launagreiðanda, "
                                     "aðildarfélag og tímabil.",
                                     {number}, 3022876);
    return true;
  }
  return false;
}

// ---- Export ----------------------------------------------------------------------------------

bool TOrJournalUtils::Tick(const std::string& text, bool finishTheRun) {
  // Without a callback the answer is true and the export runs on; a false from the callback ends
  // the scan over the heads.
  return OnTick ? OnTick(text, finishTheRun) : true;
}

// The given heads all get the same export time, and an id no longer found is skipped. A date other
// than zero is what makes ExportPostedJournals treat a journal as no longer new.
void TOrJournalUtils::MarkJournalsExported(const std::vector<int32_t>& headIds, double exportTime) {
  _TTableORPostedJournalHead heads(&Database());
  heads.DoSkipLookupAndCalcFields = true;
  heads.Open();
  RunInTransaction(&Database(), [&] {
    for (int32_t id : headIds) {
      if (!heads.Findkey({Variant(id)})) continue;
      heads.Edit();
      heads.Obj().ExportDate->SetAsDateTime(exportTime);
      heads.Post();
    }
  });
}

// The whole export is one transaction, so the head locks taken in ExportPostedJournals last until
// the marks are committed. An exception leaves without returning the result, so the caller does
// not receive part of the lines.
TORExportResult TOrJournalUtils::ExportJournals(const TORExportRequest& request) {
  TORExportResult result;
  RunInTransaction(&Database(), [&] {
    if (request.SourceORJournals)
      ExportPostedJournals(request, result);
    else
      ExportMemberPayments(request, result);
  });
  return result;
}

// Heads are filtered, each of their lines gives one detail line per fund amount, and the totals
// are added up from the amounts as written. Has to run inside ExportJournals' transaction, which
// the locked reads below depend on.
void TOrJournalUtils::ExportPostedJournals(const TORExportRequest& request, TORExportResult& result) {
  TzvDefaultDatabase& db = Database();
  TORFundController funds(db);
  const TORJournalExportSelection unions(request.MembershipCompanies);
  const double exportTime = UtcNow();
  const std::string today = Date8(static_cast<int32_t>(MachineDate()));
  // Both ends are needed: with one of them 0 the journal date is not tested at all.
  const bool journalWindow = request.JournalDateFrom != 0 && request.JournalDateTo != 0;
  TMemberNumbers members(db);
  double firstSum = 0, secondSum = 0;
  std::vector<std::string>& lines = result.Lines;

  _TTableORPostedJournalHead& heads = *fTableORPostedJournalHeadLookup;
  _TTableORPostedJournalLine& headLines = *fTableORPostedJournalLineLookup;
  TzvTableState headState(heads), lineState(headLines);
  // The period bounds apply to the head's start date: for 1 January to 31 March, a journal
  // starting 31 March is in and one starting 1 April is out.
  headState.Index(_TTableORJournalHead::kByDateFromCustomer).Range({Variant(request.DateFrom)}, {Variant(request.DateTo)});
  lineState.Index(_TTableORPostedJournalLine::kByHeadIdSequenceNumber);
  // Of two users exporting the new journals and marking them at once, each journal goes into one
  // file: a head is taken under its lock, held until the marks are committed, and read afresh.
  std::optional<_TTableORPostedJournalHead> taken;
  // A table object of its own for the locked reads, so that the scan over heads keeps its
  // position, index and range.
  if (request.OnlyExportNew && request.MarkExported) {
    taken.emplace(&db);
    taken->DoSkipLookupAndCalcFields = true;
    taken->Open();
    taken->SetIndexNumber(_TTableORPostedJournalHead::kByRecordId);
  }
  if (OnSetTickCount) OnSetTickCount(heads.RecordCount());
  for (heads.First(); !heads.Eof(); heads.Next()) {
    const auto& h = heads.Obj();
    // Stopping ends the scan but not the work after it: the journals gathered so far are still
    // marked, if asked, and totalled.
    if (!Tick(zvFormatString("Skilagrein númer %s", {std::to_string(h.BatchId->AsInteger())}, 3024894), false))
      break;
    // A first test on the row as scanned, which spares already exported journals a lock; the
    // locked read further down repeats it on the fresh row.
    if (request.OnlyExportNew && h.ExportDate->AsDateTime() != 0) continue;
    const std::string headUnion = h.MembershipCompany->AsString();
    if (!unions.Holds(headUnion)) continue;
    if (journalWindow &&
        (h.JournalDate->AsInteger() < request.JournalDateFrom || h.JournalDate->AsInteger() > request.JournalDateTo))
      continue;
    bool exported = false;
    const int32_t headId = h.RecordId->AsInteger();
    // Placed after the head's filters so that journals outside the request are not locked. A head
    // that has gone, or that another user marked since the scan read it, is left out.
    if (taken && (!FindkeyLockedUntilTransactionEnds(*taken, {Variant(headId)}) ||
                  taken->Obj().ExportDate->AsDateTime() != 0))
      continue;
    headLines.SetRange({Variant(headId)}, {Variant(headId)});
    for (headLines.First(); !headLines.Eof(); headLines.Next()) {
      const auto& l = headLines.Obj();
      const std::string member = members.Of(l.Supporter->AsString());
      const std::string lineUnion = l.DovuzuMembershipCompany->AsString();
      // A line naming its own union needs that union in the selection as well as the head's. With
      // head A and line B, selecting A alone leaves the line out.
      if (!_BOff_(lineUnion).empty() ? !unions.Holds(lineUnion) : (_BOff_(headUnion).empty() && !unions.Holds("")))
        continue;
      for (int slot = 1; slot <= kFundSlots; ++slot) {
        // Rounded before it is tested and summed. Two amounts of 10.004 are written as 10.00 each
        // and total 20.00, where the raw sum would round to 20.01; an amount of 0.004 becomes 0
        // and gives no line.
        const double amount = AsWritten(headLines.GetFunds(slot).AsFloat());
        if (IsZero(amount)) continue;
        // The union is taken from the head, then from the line, and last from the company's own
        // union number in the settings. A configured number that matches no union stops the
        // export.
        std::string union_ = !_BOff_(headUnion).empty() ? headUnion : lineUnion;
        if (_BOff_(union_).empty()) {
          int32_t number = 0;
          if (TryStrToInt(_BOff_(db.GetGeCtrlString(kCompanyLaborUnionNumber)), number)) {
            union_ = funds.UnionNumberOf(number, false);
            if (union_.empty())
              throw Exception(zvFormatString("Aðildarfélag númer %s finnst ekki", {std::to_string(number)}, 3028465));
          }
        }
        // Held by reference because its fTotalAmount collects the amounts from which the fund
        // total lines are written after the loop.
        ORFundObj& fund = funds.AddFund(heads.GetFundId(slot).AsString(), union_);
        // A fund of a type not asked for is left before anything is added to its total, so it gets
        // no total line either.
        if (std::find(request.SALTypes.begin(), request.SALTypes.end(), fund.XMLFundID) == request.SALTypes.end())
          continue;
        TSALDetail d;
        d.Employer = _BOff_(h.Customer->AsString());
        d.Today = today;
        d.Letter = fund.fSALCode;
        d.UnionNumber = fund.fMembershipCompanyNumber;
        d.Member = member;
        d.Period = h.DateTo->AsInteger();
        if (fund.XMLFundID == kSALUnionDues) {
          d.First = amount;
          firstSum += amount;
        } else {
          d.Second = amount;
          secondSum += amount;
        }
        fund.fTotalAmount += amount;
        d.DateFrom = h.DateFrom->AsInteger();
        d.DateTo = h.DateTo->AsInteger();
        // The cast drops a fraction: 87.5 is written as 087.
        d.JobRatio = static_cast<int32_t>(l.JobRatio->AsFloat());
        lines.push_back(DetailLine(d));
        exported = true;
      }
    }
    // A journal whose lines were all filtered out is not listed, so it is not marked and stays new
    // for a later export.
    if (exported) result.ExportedHeadIds.push_back(headId);
  }
  if (request.MarkExported) {
    result.JournalCount = static_cast<int32_t>(result.ExportedHeadIds.size());
    MarkJournalsExported(result.ExportedHeadIds, exportTime);
  }
  for (const auto& u : funds.MembershipCompanies())
    for (const auto& f : u->fFundCollection) {
      // Skips funds that wrote nothing and also those whose amounts cancel out, such as 500 and
      // -500; their detail lines stay.
      if (IsZero(f->fTotalAmount)) continue;
      const bool dues = f->XMLFundID == kSALUnionDues;
      lines.push_back(FundTotalLine(today, f->fSALCode, f->fMembershipCompanyNumber, dues ? f->fTotalAmount : 0,
                                    dues ? 0 : f->fTotalAmount));
    }
  SortSALLines(lines);
  // Added after the sort: its blank union and letter columns would otherwise move it to the top of
  // the file.
  lines.push_back(GrandTotalLine(today, firstSum, secondSum));
  Tick(zvFormatString("Vinnslu lokið.", {}, 0), true);
}

// Writes the same line format from member payments, posted or not, but without fund total lines, a
// filter on fund types or any marking of the heads. The union number comes from the receiver's
// company group and the letter from the fund's automatic code.
void TOrJournalUtils::ExportMemberPayments(const TORExportRequest& request, TORExportResult& result) {
  TzvDefaultDatabase& db = Database();
  const TORJournalExportSelection unions(request.MembershipCompanies);
  const std::string today = Date8(static_cast<int32_t>(MachineDate()));
  const bool journalWindow = request.JournalDateFrom != 0 && request.JournalDateTo != 0;
  TMemberNumbers members(db);
  double firstSum = 0, secondSum = 0;
  TzvTable& heads = request.SourcePostedJournals ? static_cast<TzvTable&>(GetTableMePostedPaymentsHeadLookup())
                                                 : GetTableMePaymentsHeadLookup();
  TzvTable& payLines = request.SourcePostedJournals ? static_cast<TzvTable&>(GetTableMePostedPaymentsLineLookup())
                                                    : GetTableMePaymentsLineLookup();
  TzvTable& extras = request.SourcePostedJournals ? static_cast<TzvTable&>(GetTableMePostedPaymentsExtraLineLookup())
                                                  : GetTableMePaymentsExtraLineLookup();
  TzvTable& codes = GetTableMEFundAutomaticCode();
  _TTableCompanyGroupHead groups(&db);
  groups.Open();
  groups.SetIndexNumber(_TTableCompanyGroupHead::kByCompanyGroupId);
  const int firstYear = DateYear(static_cast<uint32_t>(request.DateFrom));
  const int lastYear = DateYear(static_cast<uint32_t>(request.DateTo));
  // The posted and unposted tables are handled through their common base, so columns are reached
  // by name.
  const auto field = [](TzvTable& t, const char* name) -> TzvField& { return *t.FieldByNameZv(name); };

  // The member-payment heads keep no key on their year: every head is read once and its fixed
  // year tested.
  TzvTableState headState(heads), lineState(payLines), extraState(extras), codeState(codes);
  headState.Index(_TTableMEPaymentHead::kByRecordId);
  extraState.Index(_TTableMEPaymentExtraLine::kByJournalHeadIdJournalFixedLineId);
  codeState.Index(_TTableMEFundAutomaticCode::kByFundRecordId);
  if (OnSetTickCount) OnSetTickCount(heads.RecordCount());
  for (heads.First(); !heads.Eof(); heads.Next()) {
    const int year = field(heads, "FixedYear").AsInteger();
    if (year < firstYear || year > lastYear) continue;
    if (!Tick(zvFormatString("Skilagrein númer %s", {std::to_string(field(heads, "JournalFixedSeqNumber").AsInteger())},
                             3024894),
              false))
      break;
    const std::string receiver = field(heads, "ReceiverId").AsString();
    if (!unions.Holds(receiver)) continue;
    // The head's month is placed on its first day and compared with the period. Month 3 of 2024
    // counts as 1 March, so a period starting 15 March leaves it out.
    const int32_t fixedPeriod = static_cast<int32_t>(PackDate(year, field(heads, "FixedMonth").AsInteger(), 1));
    if (fixedPeriod < request.DateFrom || fixedPeriod > request.DateTo) continue;
    const int32_t received = field(heads, "DateReceived").AsInteger();
    if (journalWindow && (received < request.JournalDateFrom || received > request.JournalDateTo)) continue;
    // Counts each head that passed the filters, whether or not it goes on to give lines.
    ++result.JournalCount;
    const std::string employer = _BOff(field(heads, "Customer").AsString());
    const int32_t headId = field(heads, "RecordId").AsInteger();
    // A receiver without a company group gets 0, written as 000.
    const int32_t unionNumber =
        groups.Findkey({Variant(receiver)}) ? groups.FieldByNameZv("GroupNumberId")->AsInteger() : 0;
    lineState.Index(_TTableMEPaymentLine::kByHeadIdSequenceNumber);
    payLines.SetRange({Variant(headId)}, {Variant(headId)});
    for (payLines.First(); !payLines.Eof(); payLines.Next()) {
      const std::string member = members.Of(field(payLines, "MemberNumber").AsString());
      const int32_t lineSeq = field(payLines, "LineFixedSeqNumber").AsInteger();
      extras.SetRange({Variant(headId), Variant(lineSeq)}, {Variant(headId), Variant(lineSeq)});
      // The member's own job ratio, from his own line wherever it stands among its amounts, and
      // 0 when it has none: never one carried over from another member's line.
      int32_t jobRatio = 0;
      // Held back until all the member's extra lines are read, since the job ratio may come after
      // some amounts. Rows of 5000, ratio 80 and 300 give two lines, both ending in 080.
      std::vector<TSALDetail> details;
      for (extras.First(); !extras.Eof(); extras.Next()) {
        const double raw = field(extras, "Amount").AsFloat();
        if (IsZero(raw)) continue;
        const double amount = AsWritten(raw);
        const int32_t fundId = field(extras, "FundRecordId").AsInteger();
        // A fund without an automatic code has no letter to be written under, so the whole export
        // stops rather than leave out its amount.
        if (!codes.Findkey({Variant(fundId)}))
          throw Exception("Finn ekki lykil fyrir rafræna móttöku fyrir sjóð með RecordID " + std::to_string(fundId));
        const std::string code = _BOff_(field(codes, "AutomaticCode").AsString());
        if (code == kJobRatioCode) {
          // Takes the raw value, not the one rounded to cents, and drops its fraction. The row
          // gives no line and enters no sum.
          jobRatio = static_cast<int32_t>(raw);
          continue;
        }
        const std::string letter = GetSALConstant(GetFundComboConstantFromXMLName(code));
        TSALDetail d;
        d.Employer = employer;
        d.Today = today;
        d.Letter = letter.empty() ? 0 : letter[0];
        d.UnionNumber = unionNumber;
        d.Member = member;
        d.Period = field(heads, "DateTo").AsInteger();
        // Letter F selects the first amount column; any other letter, or none, goes to the second.
        if (letter == "F") {
          d.First = amount;
          firstSum += amount;
        } else {
          d.Second = amount;
          secondSum += amount;
        }
        d.DateFrom = field(heads, "DateFrom").AsInteger();
        d.DateTo = d.Period;
        details.push_back(d);
      }
      for (TSALDetail& d : details) {
        d.JobRatio = jobRatio;
        result.Lines.push_back(DetailLine(d));
      }
    }
  }
  SortSALLines(result.Lines);
  // Added after the sort, as in ExportPostedJournals, so that it ends the file.
  result.Lines.push_back(GrandTotalLine(today, firstSum, secondSum));
  Tick(zvFormatString("Vinnslu lokið.", {}, 0), true);
}

}  // namespace zv

// What the deposit management reports must hold after any step: a report counts its lines, every
// line of a report has a line number of its own below the report's next one, every line finds its
// report, and every running sum equals the lines it sums (the line total every line
// of its barcode in reports of its period, the deleted total those of the period's reports marked
// deleted); a sum no line feeds holds 0.
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/rc/rc_reports.h"

namespace zv::testing {

// The invariants over tables of their own, opened once: called after every step.
class TReportInvariants {
public:
  explicit TReportInvariants(TzvDefaultDatabase& db) : heads_(&db), lines_(&db), sums_(&db) {
    for (TzvTable* t : std::initializer_list<TzvTable*>{&heads_, &lines_, &sums_}) {
      t->DoNotCalcFields = true;
      t->Open();
    }
  }
  // Empty when every rule holds, else what broke.
  std::string operator()();

private:
  _TTableGeReDMHead heads_;
  _TTableGeReDMLine lines_;
  _TTableGeReDMSum sums_;
};

inline std::string TReportInvariants::operator()() {
  _TTableGeReDMHead& heads = heads_;
  _TTableGeReDMLine& lines = lines_;
  _TTableGeReDMSum& sums = sums_;
  using Key = std::tuple<std::string, std::string, int32_t>;
  std::map<Key, double> want;
  std::set<int32_t> ids;
  heads.SetIndexNumber(0);
  for (heads.First(); !heads.Eof(); heads.Next()) {
    const GeReDMHeadObject& h = heads.Obj();
    const int32_t id = h.RecordId->AsInteger();
    ids.insert(id);
    const std::string period = h.Period->AsString();
    int count = 0;
    std::set<uint32_t> numbers;
    lines.SetIndexNumber(0);
    lines.SetRange({Variant(id)}, {Variant(id)});
    for (lines.First(); !lines.Eof(); lines.Next()) {
      ++count;
      const uint32_t number = lines.LineFixedSeqNumber();
      if (!numbers.insert(number).second || number >= heads.LineNextSeqNumber()) {
        lines.CancelRange();
        return "report " + std::to_string(id) + " (next line number " + std::to_string(heads.LineNextSeqNumber()) +
               ") has line number " + std::to_string(number) + " twice or beyond";
      }
      const std::string barcode = lines.Obj().Barcode->AsString();
      want[{barcode, period, kReDMLineTotal}] += lines.Obj().Quantity->AsFloat();
      if (h.Deleted->AsBoolean()) want[{barcode, period, kReDMDeletedTotal}] += lines.Obj().Quantity->AsFloat();
    }
    lines.CancelRange();
    if (h.LineCounter->AsInteger() != count)
      return "report " + std::to_string(id) + " counts " + h.LineCounter->AsString() + " lines of " +
             std::to_string(count);
  }
  for (lines.First(); !lines.Eof(); lines.Next())
    if (!ids.contains(lines.Obj().HeadId->AsInteger()))
      return "a line of report " + lines.Obj().HeadId->AsString() + ", which is gone";
  std::set<Key> seen;
  for (sums.First(); !sums.Eof(); sums.Next()) {
    const GeReDMSumObject& s = sums.Obj();
    const Key key{s.Barcode->AsString(), s.Period->AsString(), s.TotalType->AsInteger()};
    seen.insert(key);
    const double expected = want.contains(key) ? want[key] : 0;
    if (std::fabs(s.Quantity->AsFloat() - expected) > 1e-9)
      return "the sum of " + std::get<0>(key) + " in " + std::get<1>(key) + " type " +
             std::to_string(std::get<2>(key)) + " holds " + s.Quantity->AsString() + ", its lines " +
             std::to_string(expected);
  }
  for (const auto& [key, quantity] : want)
    if (!seen.contains(key) && std::fabs(quantity) > 1e-9)
      return "no sum of " + std::get<0>(key) + " in " + std::get<1>(key) + " type " +
             std::to_string(std::get<2>(key)) + " for lines of " + std::to_string(quantity);
  return {};
}

}  // namespace zv::testing

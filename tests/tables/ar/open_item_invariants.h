// What an open-item ledger (customer or vendor) must hold after any sequence of posts, edits and
// deletes of its entries: every balance row equals the entries it sums, month by month (debit,
// credit and the kind buckets both ledgers share), and no entry's amount is missing from a row.
// Written once for both ledgers; the receivables' and payables' random tests use it.
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_ledger_values.h"

namespace zv::testing {

// The month sums of one balance row as its entries give them.
struct TOpenItemSums {
  double Debet[13] = {}, Credit[13] = {};
  double DebetJournal[13] = {}, CreditJournal[13] = {}, DebetInvoice[13] = {}, CreditInvoice[13] = {};
};

// (period, party, level, dimension) of a balance row.
using TOpenItemRowKey = std::tuple<std::string, std::string, int32_t, std::string>;

// Reads every entry of `ledger` (party field `partyField`, kind field `kindField`) and every row
// of `balance`, and answers what differs; empty when the rows are the entries' sums. `keepsLevel`
// says whether the balances keep a dimension level (1 to 3); `dropsEmptyRows`, whether a row whose
// amounts are all zero must be gone.
template <class KeepsLevel>
std::string OpenItemBalanceBroken(TzvDefaultDatabase& db, TzvTable& ledger, TzvTable& balance, const char* partyField,
                                  const char* kindField, KeepsLevel keepsLevel, bool dropsEmptyRows) {
  std::map<TOpenItemRowKey, TOpenItemSums> want;
  ledger.SetIndexNumber(0);
  for (ledger.First(); !ledger.Eof(); ledger.Next()) {
    const double amount = ledger.FieldByNameZv("Amount")->AsFloat();
    const uint32_t date = ledger.FieldByNameZv("JournalDate")->AsDate();
    if (std::fabs(amount) < 0.0001 || date == 0) continue;
    const std::string period = std::to_string(ArAccountPeriodIdForDate(db, date, false));
    const std::string party = ledger.FieldByNameZv(partyField)->AsString();
    const int month = DateMonth(date);
    const bool debit = ledger.FieldByNameZv("DebCred")->AsInteger() == 0;
    const double signedAmount = debit ? amount : -amount;
    const int32_t kind = ledger.FieldByNameZv(kindField)->AsInteger();
    auto add = [&](int32_t level, const std::string& dim) {
      TOpenItemSums& s = want[{period, party, level, dim}];
      (debit ? s.Debet : s.Credit)[month] += signedAmount;
      if (kind == 0 || kind == 1) (debit ? s.DebetJournal : s.CreditJournal)[month] += signedAmount;
      if (kind == 2) s.DebetInvoice[month] += signedAmount;
      if (kind == 3) s.CreditInvoice[month] += signedAmount;
    };
    add(0, "");
    for (int32_t level = 1; level <= 3; ++level) {
      const std::string dim = ledger.FieldByNameZv(("Dim" + std::to_string(level)).c_str())->AsString();
      if (!dim.empty() && keepsLevel(level)) add(level, dim);
    }
  }
  auto name = [](const TOpenItemRowKey& k) {
    return "balance row " + std::get<0>(k) + "/" + std::get<1>(k) + "/" + std::to_string(std::get<2>(k)) + "/" +
           std::get<3>(k);
  };
  auto differs = [](double a, double b) { return std::fabs(a - b) > 0.005; };
  std::set<TOpenItemRowKey> seen;
  balance.SetIndexNumber(3);
  for (balance.First(); !balance.Eof(); balance.Next()) {
    const TOpenItemRowKey key{balance.FieldByNameZv("AccountPeriod")->AsString(),
                              balance.FieldByNameZv(partyField)->AsString(),
                              balance.FieldByNameZv("RecordType")->AsInteger(), balance.FieldByNameZv("Dim")->AsString()};
    if (!seen.insert(key).second) return name(key) + " twice";
    const TOpenItemSums s = want.count(key) != 0 ? want[key] : TOpenItemSums{};
    bool allZero = true;
    for (int m = 1; m <= 12; ++m) {
      const std::pair<const char*, double> buckets[] = {
          {"Debet", s.Debet[m]},           {"Credit", s.Credit[m]},
          {"DebetJournal", s.DebetJournal[m]}, {"CreditJournal", s.CreditJournal[m]},
          {"DebetInvoice", s.DebetInvoice[m]}, {"CreditInvoice", s.CreditInvoice[m]}};
      for (const auto& [group, sum] : buckets) {
        char field[24];
        std::snprintf(field, sizeof field, "%s%02d", group, m);
        const double stored = balance.FieldByNameZv(field)->AsFloat();
        if (differs(stored, sum))
          return name(key) + " " + field + " " + std::to_string(stored) + ", its entries " + std::to_string(sum);
        if (std::fabs(stored) > 0.0001) allZero = false;
      }
    }
    if (dropsEmptyRows && allZero && want.count(key) == 0) return name(key) + " is kept with nothing in it";
  }
  for (const auto& [key, sums] : want) {
    if (seen.count(key) != 0) continue;
    for (int m = 1; m <= 12; ++m)
      if (differs(sums.Debet[m], 0) || differs(sums.Credit[m], 0)) return name(key) + " is missing";
  }
  return "";
}

}  // namespace zv::testing

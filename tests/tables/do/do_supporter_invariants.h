// What the supporters must hold after any step: every declaration, standing-order mandate,
// payment card, pledge and fund transaction finds the supporter it names; no number of the
// supporters' series stands ahead of the series (setting 55), whose next number would repeat it.
// Numbers are unique by their key.
#pragma once

#include <cctype>
#include <set>
#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/do/do_supporters.h"
#include "tables/or/or_fund_transactions.h"

namespace zv::testing {

// The number's digits after its prefix, and the prefix; -1 when it does not end in digits.
inline long long SeriesTail(const std::string& number, std::string& prefix) {
  size_t start = number.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(number[start - 1]))) --start;
  prefix = number.substr(0, start);
  return start == number.size() ? -1 : std::stoll(number.substr(start));
}

// The invariants over tables of their own, opened once: called after every step.
class TSupporterInvariants {
public:
  explicit TSupporterInvariants(TzvDefaultDatabase& db)
      : db_(db), supporters_(&db), declarations_(&db), mandates_(&db), cards_(&db), pledges_(&db), gifts_(&db) {
    for (TzvTable* t : std::initializer_list<TzvTable*>{&supporters_, &declarations_, &mandates_, &cards_,
                                                        &pledges_, &gifts_}) {
      t->DoNotCalcFields = true;
      t->Open();
    }
  }
  // Empty when every rule holds, else what broke.
  std::string operator()();

private:
  TzvDefaultDatabase& db_;
  _TTableDoSupporter supporters_;
  _TTableDoGADS declarations_;
  _TTableDoSOMandate mandates_;
  _TTableDoCreditCard cards_;
  _TTableDoPledge pledges_;
  _TTableOrFundTrans gifts_;
};

inline std::string TSupporterInvariants::operator()() {
  TzvDefaultDatabase& db = db_;
  _TTableDoSupporter& supporters = supporters_;
  std::set<std::string> numbers;
  std::string seriesPrefix;
  // Read past this connection's cache: another station may have drawn numbers since.
  db.ForgetStringStoreValue(55);
  const std::string series = BOff(db.GetGeCtrlString(55));
  const long long seriesAt = SeriesTail(series, seriesPrefix);
  for (supporters.First(); !supporters.Eof(); supporters.Next()) {
    const std::string number = BOff(supporters.Obj().IdNumber->AsString());
    numbers.insert(number);
    std::string prefix;
    const long long tail = SeriesTail(number, prefix);
    if (seriesAt >= 0 && prefix == seriesPrefix && number.size() == series.size() && tail > seriesAt)
      return "the series stands at " + series + ", behind supporter " + number;
  }
  for (TzvTable* t : std::initializer_list<TzvTable*>{&declarations_, &mandates_, &cards_, &pledges_}) {
    for (t->First(); !t->Eof(); t->Next()) {
      const std::string number = BOff(t->FieldByNameZv("SupporterIdNumber")->AsString());
      if (!numbers.contains(number)) return "a row of " + t->TableName() + " names supporter " + number + ", who is gone";
    }
  }
  _TTableOrFundTrans& gifts = gifts_;
  for (gifts.First(); !gifts.Eof(); gifts.Next()) {
    const std::string number = BOff(gifts.Obj().Supporter->AsString());
    if (!number.empty() && !numbers.contains(number)) return "a gift names supporter " + number + ", who is gone";
  }
  return {};
}

}  // namespace zv::testing

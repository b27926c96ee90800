#include "tables/ar/open_item_balance.h"

#include <cstdio>

#include "engine/db_error.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"

namespace zv {

namespace {

void Add(TzvField* f, double amount) { f->SetAsFloat(f->AsFloat() + amount); }

}  // namespace

std::string ARBalanceMonthKey(int year, int month) {
  char key[16];
  std::snprintf(key, sizeof key, "%d%02d", year, month);
  return key;
}

TzvOpenItemBalanceTable::TzvOpenItemBalanceTable(TzvDatabase* database) : TzvTable(database) {}

void TzvOpenItemBalanceTable::DoCreateFields() {
  TzvTable::DoCreateFields();
  if (TzvField* party = FieldByNameZv(PartyField())) party->StringRJust = true;
}

TzvField* TzvOpenItemBalanceTable::MonthField(const char* group, int month) {
  if (month < 1 || month > 12)
    DbError("[%s] Out of range %d in table \"%s\"", {group, month, TableName()}, dberr::RangeError);
  char name[24];
  std::snprintf(name, sizeof name, "%s%02d", group, month);
  return FieldByNameZv(name);
}

TzvField* TzvOpenItemBalanceTable::KindBucket(int32_t kind, bool debit, int month) {
  switch (kind) {
    case 0: case 1: return debit ? GetDebetJournal(month) : GetCreditJournal(month);
    case 2: return GetDebetInvoice(month);
    case 3: return GetCreditInvoice(month);
    default: return nullptr;
  }
}

void TzvOpenItemBalanceTable::UpdateBalance(const std::string& accountPeriod, const std::string& party,
                                            int32_t recordType, const std::string& dim, int month, double amount,
                                            int32_t debCred, int32_t kind) {
  if (IsZero(amount) || !KeepsLevel(recordType)) return;
  SetIndexNumber(3);
  if (Findkey({Variant(accountPeriod), Variant(party), Variant(recordType), Variant(dim)})) {
    Edit();
  } else {
    Insert();
    FieldByNameZv("AccountPeriod")->SetAsString(accountPeriod);
    FieldByNameZv(PartyField())->SetAsString(party);
    FieldByNameZv("RecordType")->SetAsInteger(recordType);
    FieldByNameZv("Dim")->SetAsString(dim);
  }
  try {
    const bool debit = debCred == 0;
    const double signedAmount = debit ? amount : -amount;
    Add(debit ? GetDebet(month) : GetCredit(month), signedAmount);
    if (TzvField* bucket = KindBucket(kind, debit, month)) Add(bucket, signedAmount);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

void TzvOpenItemBalanceTable::PrepareMap(const std::string& party, int32_t recordType, const std::string& dim) {
  ClearMap();
  _TTableGeAccountPeriod periods(Database());
  periods.Open();
  periods.SetIndexNumber(1);
  TzvField* accountPeriod = FieldByNameZv("AccountPeriod");
  SetIndexNumber(2);
  TzvTableState state(*this);
  state.Range({Variant(party), Variant(recordType), Variant(dim)}, {Variant(party), Variant(recordType), Variant(dim)});
  for (First(); !Eof(); Next()) {
    if (!periods.Findkey({Variant(accountPeriod->AsString())})) continue;
    const uint32_t from = periods.Obj().FromDate->AsDate();
    const uint32_t to = periods.Obj().ToDate->AsDate();
    auto put = [&](int year, int month) {
      fMap[ARBalanceMonthKey(year, month)] = {GetDebet(month)->AsFloat(), GetCredit(month)->AsFloat()};
    };
    if (DateMonth(to) < DateMonth(from)) {
      for (int m = DateMonth(from); m <= 12; ++m) put(DateYear(from), m);
      for (int m = 1; m <= DateMonth(to); ++m) put(DateYear(to), m);
    } else {
      for (int m = DateMonth(from); m <= DateMonth(to); ++m) put(DateYear(to), m);
    }
  }
}

void TzvOpenItemBalanceTable::GetFromMap(uint32_t date, double& debet, double& credit) const {
  debet = credit = 0;
  auto it = fMap.find(ARBalanceMonthKey(DateYear(date), DateMonth(date)));
  if (it == fMap.end()) return;
  debet = it->second.Debet;
  credit = it->second.credit;
}

}  // namespace zv

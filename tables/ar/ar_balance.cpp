#include "tables/ar/ar_balance.h"

#include <cstdio>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_ARCBAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"RecordType", AltCollate("Dim"), "Customer", AltCollate("AccountPeriod")}},
    {kdModifiable, {"Customer", "RecordType", AltCollate("Dim"), AltCollate("AccountPeriod")}},
    {kdModifiable, {AltCollate("AccountPeriod"), "Customer", "RecordType", AltCollate("Dim")}},
};

TzvField* Month(_TTableARCustomerBalance& t, const char* group, int month) {
  if (month < 1 || month > 12)
    DbError("[%s] Out of range %d in table \"%s\"", {group, month, t.TableName()}, dberr::RangeError);
  char name[24];
  std::snprintf(name, sizeof name, "%s%02d", group, month);
  return t.FieldByNameZv(name);
}

void Add(TzvField* f, double amount) { f->SetAsFloat(f->AsFloat() + amount); }

}  // namespace

constinit const TzvTableLayout kARCustomerBalanceLayout{
    .PhysicalName = "ARCBAL", .TableId = IDTABLEARCUSTOMERBALANCE, .DisplayName = "Staða skuldunauta",
    .Fields = kFields, .RecordLength = 1350, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARCustomerBalanceClass};

ZV_TABLE_CLASS(_TTableARCustomerBalance, kTzvTableClass);

_TTableARCustomerBalance::_TTableARCustomerBalance(TzvDatabase* database)
    : TzvRecordTable(database, kARCustomerBalanceLayout) {}

std::string ARBalanceMonthKey(int year, int month) {
  char key[16];
  std::snprintf(key, sizeof key, "%d%02d", year, month);
  return key;
}

void _TTableARCustomerBalance::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Customer numbers are numbers kept as text: right-justified they sort as numbers.
  fObj->Customer->StringRJust = true;
}

TzvField* _TTableARCustomerBalance::GetDebet(int m) { return Month(*this, "Debet", m); }
TzvField* _TTableARCustomerBalance::GetCredit(int m) { return Month(*this, "Credit", m); }
TzvField* _TTableARCustomerBalance::GetDebetJournal(int m) { return Month(*this, "DebetJournal", m); }
TzvField* _TTableARCustomerBalance::GetCreditJournal(int m) { return Month(*this, "CreditJournal", m); }
TzvField* _TTableARCustomerBalance::GetDebetInvoice(int m) { return Month(*this, "DebetInvoice", m); }
TzvField* _TTableARCustomerBalance::GetCreditInvoice(int m) { return Month(*this, "CreditInvoice", m); }
TzvField* _TTableARCustomerBalance::GetReturnInvoice(int m) { return Month(*this, "ReturnInvoice", m); }
TzvField* _TTableARCustomerBalance::GetInterest(int m) { return Month(*this, "Interest", m); }

void _TTableARCustomerBalance::UpdateBalance(const std::string& accountPeriod, const std::string& customer,
                                             int32_t recordType, const std::string& dim, int month,
                                             double amount, int32_t debCred, int32_t arRecordType) {
  if (IsZero(amount)) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if ((recordType == 1 && !Dim1Visible(db)) || (recordType == 2 && !Dim2Visible(db)) ||
      (recordType == 3 && !Dim3Visible(db)))
    return;
  ARCustomerBalanceObject& o = Obj();
  SetIndexNumber(3);
  if (Findkey({Variant(accountPeriod), Variant(customer), Variant(recordType), Variant(dim)})) {
    Edit();
  } else {
    Insert();
    o.AccountPeriod->SetAsString(accountPeriod);
    o.Customer->SetAsString(customer);
    o.RecordType->SetAsInteger(recordType);
    o.Dim->SetAsString(dim);
  }
  try {
    const bool debit = debCred == 0;
    const double signedAmount = debit ? amount : -amount;
    Add(debit ? GetDebet(month) : GetCredit(month), signedAmount);
    TzvField* kind = nullptr;
    switch (arRecordType) {
      case 0: case 1: kind = debit ? GetDebetJournal(month) : GetCreditJournal(month); break;
      case 2: kind = GetDebetInvoice(month); break;
      case 3: kind = GetCreditInvoice(month); break;
      case 4: kind = GetReturnInvoice(month); break;
      case 5: kind = GetInterest(month); break;
      default: break;  // remittance-journal and claim entries have no kind bucket
    }
    if (kind != nullptr) Add(kind, signedAmount);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

void _TTableARCustomerBalance::PrepareMap(const std::string& customer, int32_t recordType, const std::string& dim) {
  ClearMap();
  _TTableGeAccountPeriod periods(Database());
  periods.Open();
  periods.SetIndexNumber(1);
  ARCustomerBalanceObject& o = Obj();
  SetIndexNumber(2);
  SetRange({Variant(customer), Variant(recordType), Variant(dim)},
           {Variant(customer), Variant(recordType), Variant(dim)});
  try {
    for (First(); !Eof(); Next()) {
      if (!periods.Findkey({Variant(o.AccountPeriod->AsString())})) continue;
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
  } catch (...) {
    CancelRange();
    throw;
  }
  CancelRange();
}

void _TTableARCustomerBalance::GetFromMap(uint32_t date, double& debet, double& credit) const {
  debet = credit = 0;
  auto it = fMap.find(ARBalanceMonthKey(DateYear(date), DateMonth(date)));
  if (it == fMap.end()) return;
  debet = it->second.Debet;
  credit = it->second.credit;
}

}  // namespace zv

// Writes through the tables, so that derived fields, persons and the mirror agree.
#include "tools/install/demo/ar/terms_and_customers.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_terms.h"
#include "tables/system/public_lists.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kSyncCompanies = 20634, kSyncMode = 20635, kSyncSkipFields = 20636;
// Numbers of control settings, like those on the line above; FillReceivablesCompany sets them for
// the first company.
constexpr int32_t kAutoCustomerNumbering = 101, kLastCustomerNumber = 52;

// Inserts one row through a table of its own; fill sets the fields between Insert and Post.
// FillCustomers and the holidays keep one table open instead, as they write many rows of the same
// kind.
template <class T, class Fill>
void CustomersWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// Easter Sunday of the Gregorian year (the anonymous Gregorian computus).
uint32_t EasterSunday(int y) {
  // All divisions are whole-number ones, and the method rests on that. For 2026: a = 12, b = 20, c
  // = 26, d = 5, e = 0, f = 1, then g = 6, h = 12, i = 6, k = 2, l = 2 and m = 0. The sum h + l -
  // 7m + 114 is 128, which gives month 4 and day 4 + 1 = 5, so 5 April.
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
  const int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return PackDate(y, month, day);
}

// The first given weekday (1 Sunday .. 7 Saturday) on or after the date.
uint32_t FirstWeekdayFrom(uint32_t date, int weekday) {
  while (GetDayOfWeek(date) != weekday) date = IncDay(date, 1);
  // A date already on the weekday comes back unchanged; otherwise the loop takes at most six
  // steps. From Sunday 19 April 2026, weekday 5 gives Thursday 23 April. The weekday must be from
  // 1 to 7, or the loop would not end.
  return date;
}

// Adds one row through the open table t. The day is a packed date stored as a whole number, hence
// the cast, and each holiday added here is a bank holiday too.
void AddHoliday(_TTableHoliDays& t, uint32_t day, const char* name, bool general) {
  t.Insert();
  t.Obj().HoliDay->SetAsInteger(static_cast<int32_t>(day));
  t.Obj().Description->SetAsString(name);
  t.Obj().GeneralHoliday->SetAsBoolean(general);
  t.Obj().BankHoliday->SetAsBoolean(true);
  t.Post();
}

// The codes written here are used by FillCustomers: 30, M10, 15 and 2V as payment terms, IB and GM
// as payment modes. A code renamed here must be renamed there as well.
void FillTerms(TzvDefaultDatabase& db) {
  // The parts of a term can be combined: M10 adds one month and 10 days, while 2V is two weeks
  // alone. A part that isn't used is 0.
  struct Term {
    const char* Code;
    const char* Description;
    int Days, Months, Weeks, MonthDay;
  };
  for (const Term& term : {Term{"30", "30 dagar", 30, 0, 0, 0}, Term{"M10", "Mánaðamót + 10 dagar", 10, 1, 0, 0},
                           Term{"15", "15. næsta dag mánaðar", 0, 0, 0, 15}, Term{"2V", "Tvær vikur", 0, 0, 2, 0}})
    CustomersWrite<_TTableARPaymentTerms>(db, [&](ARPaymentTermsObject& o) {
      o.Code->SetAsString(term.Code);
      o.Description->SetAsString(term.Description);
      o.NumberOfDays->SetAsInteger(term.Days);
      o.MonthsAdded->SetAsInteger(term.Months);
      o.WeeksAdded->SetAsInteger(term.Weeks);
      // Zero means that the term has no fixed day of the month, and the field is then left as
      // Insert made it. Of the four terms, 15 alone sets it.
      if (term.MonthDay != 0) o.MonthDay->SetAsInteger(term.MonthDay);
    });
  for (auto [code, description] : {std::pair{"IB", "Innheimta í banka"}, std::pair{"GM", "Greiðsluseðill"}})
    CustomersWrite<_TTableARPaymentModes>(db, [&](ARPaymentModesObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString(description);
    });
  // The second step first: the first names it as its next.
  for (auto [code, description, next, days] :
       {std::tuple{"IN2", "Lokaviðvörun", "", 14}, std::tuple{"IN1", "Fyrsta áminning", "IN2", 10}})
    CustomersWrite<_TTableARTermsOfCollection>(db, [&](ARTermsOfCollectionObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString(description);
      // Empty on IN2, which ends the chain: IN1 leads to IN2, and IN2 leads nowhere.
      o.NextCollectionCode->SetAsString(next);
      o.CollectionDateCount->SetAsInteger(days);
    });
  CustomersWrite<_TTableARInterestTerm>(db, [](ARInterestTermObject& o) {
    o.Code->SetAsString("DRV");
    o.Description->SetAsString("Dráttarvextir");
    o.InterestTxt->SetAsString("Dráttarvextir");
    o.Rate->SetAsFloat(12.25);
    o.AmountMinimum->SetAsFloat(1000);
    o.PostInterest->SetAsBoolean(true);
  });
  CustomersWrite<_TTableARLedgerCodes>(db, [](ARLedgerCodesObject& o) {
    o.CustLedgerCode->SetAsString("0001");
    o.Description->SetAsString("Innlendir viðskiptamenn");
    o.LedgerAccount->SetAsString("7200");
    o.InterestAccount->SetAsString("5000");
    o.BankAccount->SetAsString("7000");
  });
}

struct DemoCustomer {
  const char* Number;
  const char* Name;
  const char* Address;
  const char* ZipCode;
  const char* Email;
  const char* PaymentTerm;
  // Stored as the record type. Kind 0 gets the payment mode IB and a credit limit of 500000, the
  // other kinds GM and 0. The ledger fill in customer_entries.cpp picks customers of kind 0 alone,
  // so a changed kind also changes who gets entries.
  int Kind;
  const char* CardNumber;
  const char* Password;
};

// Identity numbers typed as the number: the table fills the identity number, birthday and gender.
constexpr DemoCustomer kCustomers[] = {
    {"2107772029", "Guðrún Ólafsdóttir", "Laugavegi 12", "101", "gudrun@demo.is", "30", 0, "4111111111111111", "sól123"},
    {"2512562099", "Sigurður Jónsson", "Hafnarstræti 3", "600", "siggi@demo.is", "M10", 0, "", ""},
    {"0306942019", "Helga Björnsdóttir", "Aðalstræti 7", "101", "", "15", 0, "5500000000000004", "hraun9"},
    {kDemoCustomerAndMember, "Einar Þórsson", "Strandgötu 21", "600", "einar@demo.is", "30", 1, "", ""},
    {kDemoMember, "Ásta Guðmundsdóttir", "Skólavegi 4", "101", "asta@demo.is", "", 2, "", ""},
    {kDemoBeneficiary, "Páll Kristjánsson", "Kirkjubraut 9", "600", "", "", 3, "", ""},
    {"0912712069", "Ragnheiður Magnúsdóttir", "Bankastræti 1", "101", "ragga@demo.is", "2V", 0, "", ""},
    {"2012692029", "Jóhann Pétursson", "Brekkugötu 15", "600", "", "30", 0, "", ""},
    {"1610752059", "Kristín Sveinsdóttir", "Vesturgötu 30", "101", "kristin@demo.is", "M10", 0, "", ""},
    {"0810552039", "Ólafur Haraldsson", "Hafnargötu 2", "600", "", "30", 0, "", ""},
    {"1708592009", "Anna Einarsdóttir", "Suðurgötu 8", "101", "anna@demo.is", "15", 0, "", ""},
    {"1409652009", "Gunnar Árnason", "Norðurgötu 11", "600", "", "30", 0, "", ""},
    {"0107732029", "Margrét Stefánsdóttir", "Austurstræti 5", "101", "magga@demo.is", "2V", 0, "", ""},
    {"2409932019", "Bjarni Halldórsson", "Glerárgötu 26", "600", "", "30", 0, "", ""},
    {"2810822059", "Sóley Jónasdóttir", "Tryggvagötu 18", "101", "soley@demo.is", "M10", 0, "", ""},
    {"4405672079", "Norðurljós ehf.", "Skipagötu 9", "600", "sala@nordurljos.is", "M10", 0, "", ""},
    {"6403892069", "Hafgola hf.", "Grandagarði 14", "101", "reikningar@hafgola.is", "30", 0, "", ""},
    {"4302852039", "Fjallasýn sf.", "Hrísalundi 1", "600", "", "15", 0, "", ""},
    {"5011712049", "Tindur ehf.", "Borgartúni 20", "101", "tindur@tindur.is", "30", 0, "", ""},
    {"5208862069", "Vör og Vík ehf.", "Óseyri 3", "600", "vor@vorogvik.is", "2V", 0, "", ""},
};

// Posts the customers one by one through a single open table, in the order of kCustomers, and then
// adds a contact for one of them.
void FillCustomers(TzvDefaultDatabase& db) {
  _TTableARCustomer t(&db);
  t.Open();
  for (const DemoCustomer& c : kCustomers) {
    t.Insert();
    ARCustomerObject& o = t.Obj();
    o.Number->SetAsString(c.Number);
    o.Name->SetAsString(c.Name);
    o.Address1->SetAsString(c.Address);
    o.ZipCode->SetAsString(c.ZipCode);
    o.Email->SetAsString(c.Email);
    o.PaymentTerm->SetAsString(c.PaymentTerm);
    o.PaymentMode->SetAsString(c.Kind == 0 ? "IB" : "GM");
    o.RecType->SetAsInteger(c.Kind);
    o.CreditLimit->SetAsFloat(c.Kind == 0 ? 500000 : 0);
    // The card number is set just for customers that have one, so the field stays untouched for
    // the rest. The other texts, empty ones included, are written as they are.
    if (*c.CardNumber != '\0') o.CreditCardNumber->SetAsString(c.CardNumber);
    o.Password->SetAsString(c.Password);
    t.Post();
  }
  // Written after the loop, since it belongs to customer 4405672079 from the list above.
  CustomersWrite<_TTableARContact>(db, [](ARContactObject& o) {
    o.Customer->SetAsString("4405672079");
    o.Number->SetAsString("1");
    o.Name->SetAsString("Hildur Bókari");
    o.Email->SetAsString("hildur@nordurljos.is");
    o.EMailInvoices->SetAsBoolean(true);
  });
}

}  // namespace

// Writes the holidays of last year, this year and next year. Each year gets nine moveable days,
// and the two outer years seven fixed ones as well, which makes 27 + 14 = 41 rows.
void FillReceivablesInstallation(TzvDemoContext& context) {
  // This year's fixed holidays are the public lists' own; here the moveable ones of the demo
  // years and the fixed ones of the years around it.
  const int year = DateYear(MachineDate());
  _TTableHoliDays t(&context.Database);
  t.Open();
  for (int y = year - 1; y <= year + 1; ++y) {
    const uint32_t easter = EasterSunday(y);
    // The church holidays are counted in days from Easter Sunday. With Easter on 5 April 2026, 3
    // days before is Thursday 2 April, 39 days after is Thursday 14 May, and 49 and 50 days after
    // are Sunday 24 and Monday 25 May.
    AddHoliday(t, DecDay(easter, 3), "Skírdagur", true);
    AddHoliday(t, DecDay(easter, 2), "Föstudagurinn langi", true);
    AddHoliday(t, easter, "Páskadagur", true);
    AddHoliday(t, IncDay(easter, 1), "Annar í páskum", true);
    // The first Thursday from 19 April on, which falls between the 19th and the 25th.
    AddHoliday(t, FirstWeekdayFrom(PackDate(y, 4, 19), 5), "Sumardagurinn fyrsti", true);
    AddHoliday(t, IncDay(easter, 39), "Uppstigningardagur", true);
    AddHoliday(t, IncDay(easter, 49), "Hvítasunnudagur", true);
    AddHoliday(t, IncDay(easter, 50), "Annar í hvítasunnu", true);
    // The first Monday of August: in 2026 the 1st is a Saturday, so it is the 3rd.
    AddHoliday(t, FirstWeekdayFrom(PackDate(y, 8, 1), 2), "Frídagur verslunarmanna", true);
    if (y == year) continue;
    for (const auto& [month, day, name] : {std::tuple{1, 1, "Nýársdagur"}, std::tuple{5, 1, "Verkalýðsdagurinn"},
                                           std::tuple{6, 17, "Þjóðhátíðardagurinn"}, std::tuple{12, 24, "Aðfangadagur"},
                                           std::tuple{12, 25, "Jóladagur"}, std::tuple{12, 26, "Annar í jólum"},
                                           std::tuple{12, 31, "Gamlársdagur"}})
      AddHoliday(t, PackDate(y, month, day), name, true);
  }
}

// Switches on the department setting before any customer is written, and the numbering and
// mirroring after the last one. Moving either across FillCustomers would change what the
// customers' posts do.
void FillReceivablesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // The first company books by department (setting 2, "GE-DIM1"; its chart ties accounts to
  // them): in use before its customers and their entries are written, so that the customer
  // balances keep the departments from the first entry, as a rebuild would.
  if (context.CompanyIndex == 0) db.SetGeCtrlNumber(2, 1);
  // Terms come first, because the customers name their codes.
  FillTerms(db);
  FillCustomers(db);
  // From now on the first company numbers new customers itself and mirrors them into the
  // second; its own demo customers were written before, so each company keeps its own.
  if (context.CompanyIndex == 0) {
    db.SetGeCtrlNumber(kAutoCustomerNumbering, 1);
    // New customers are numbered on from this value. FillProspects in crm_lists_and_prospects.cpp
    // takes the next number and throws unless it is kDemoProspectOnNextCustomer, so the two
    // constants must be changed together.
    db.SetGeCtrlString(kLastCustomerNumber, kDemoLastCustomerNumber);
    db.SetGeCtrlString(kSyncCompanies, "FT");
    db.SetGeCtrlString(kSyncMode, "ALL");
    db.SetGeCtrlString(kSyncSkipFields, kDemoMirrorSkipFields);
  }
}

}  // namespace zv

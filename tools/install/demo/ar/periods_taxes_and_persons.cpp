// Writes through the tables, so that twins, linked customers and subscriber numbers agree.
#include "tools/install/demo/ar/periods_taxes_and_persons.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/cr_prospect.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/calendar_types.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/tax_codes.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Inserts one row through a table of its own, with fill setting the fields between Insert and
// Post. Tables that need a type or other setting before Insert can't go through it and are written
// by hand below.
template <class T, class Fill>
void PeriodsTaxesWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// One period per calendar year, named after it: in 2026 these are "2025" and "2026", each from 1
// January to 31 December. They span the dates of the demo's ledger entries, which also start on 1
// January of last year.
void FillPeriods(TzvDefaultDatabase& db) {
  const int year = DateYear(MachineDate());
  for (int y : {year - 1, year})
    PeriodsTaxesWrite<_TTableGeAccountPeriod>(db, [&](GeAccountPeriodObject& o) {
      o.PeriodId->SetAsString(std::to_string(y));
      o.FromDate->SetAsDate(PackDate(y, 1, 1));
      o.ToDate->SetAsDate(PackDate(y, 12, 31));
      o.MixedBuisnessTaxRatio->SetAsFloat(100);
    });
}

void FillDimensions(TzvDefaultDatabase& db) {
  const std::pair<const char*, const char*> departments[] = {
      {"01", "Skrifstofa"}, {"02", "Verslun"}, {"03", "Lager"}};
  for (auto [number, name] : departments)
    PeriodsTaxesWrite<_TTableGEDim1>(db, [&](GEDim1Object& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString(name);
    });
  const std::pair<const char*, const char*> projects[] = {{"P1", "Nýbygging"}, {"P2", "Viðhald"}};
  for (auto [number, name] : projects)
    PeriodsTaxesWrite<_TTableGEDim2>(db, [&](GeDim2Object& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString(name);
    });
}

void FillTaxes(TzvDefaultDatabase& db) {
  struct Code {
    const char* Number;
    const char* Description;
    int32_t Type;
    double Percent;
    const char* Account;
  };
  // Type 1 is output tax, 2 input tax.
  const Code codes[] = {
      {"S24", "Útskattur 24%", 1, 24, "7110"}, {"S11", "Útskattur 11%", 1, 11, "7120"},
      {"S0", "Undanþegið", 1, 0, "7130"},      {"I24", "Innskattur 24%", 2, 24, "7210"},
      {"I11", "Innskattur 11%", 2, 11, "7220"},
  };
  for (const Code& c : codes)
    PeriodsTaxesWrite<_TTableGETaxCodes>(db, [&](GETaxObject& o) {
      o.Number->SetAsString(c.Number);
      o.Description->SetAsString(c.Description);
      o.TaxType->SetAsInteger(c.Type);
      o.Percent->SetAsFloat(c.Percent);
      o.AccountNumber->SetAsString(c.Account);
    });
  // An earlier rate of the code S24, valid from 1 January 2010. It carries the same number and
  // account as the current 24% row, and differs in its percent and description.
  PeriodsTaxesWrite<_TTableGETaxOldPercent>(db, [](GETaxOldObject& o) {
    o.Number->SetAsString("S24");
    o.ValidFromDate->SetAsDate(PackDate(2010, 1, 1));
    o.Description->SetAsString("Útskattur 25,5%");
    o.Percent->SetAsFloat(25.5);
    o.AccountNumber->SetAsString("7110");
  });
  const std::pair<const char*, const char*> rules[] = {{"KR10", "Tíu krónur"}, {"KR100", "Hundrað krónur"}};
  for (auto [code, description] : rules)
    PeriodsTaxesWrite<_TTableGeRoundingRule>(db, [&](GeRoundingRuleObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString(description);
      o.WithVAT->SetAsBoolean(true);
    });
}

// Writes groups of types 2, 28 and 19, two of each, and then three calendar types.
void FillGroups(TzvDefaultDatabase& db) {
  struct Group {
    int32_t Type;
    const char* Code;
    const char* Description;
  };
  const Group groups[] = {
      {2, "HEILD", "Heildsala"},     {2, "SMAS", "Smásala"},        {28, "SKEMMD", "Skemmd vara"},
      {28, "SKIL", "Vöruskil"},      {19, "MAKI", "Maki"},          {19, "BARN", "Barn"},
  };
  for (const Group& g : groups) {
    _TTableGeGroups t(&db);
    t.Open();
    // The group type is given to the table and not to the row, between Open and Insert. That is
    // why these rows don't go through PeriodsTaxesWrite, which has no place for it. Each group
    // gets a fresh table, so no type carries over from the one before.
    t.SetGroupType(g.Type);
    t.Insert();
    t.Obj().Group->SetAsString(g.Code);
    t.Obj().Description->SetAsString(g.Description);
    t.Post();
  }
  // Payroll and Events say where a day type is used: VIRKUR in payroll alone, VEISLA in events
  // alone, and HELGI in both.
  const struct {
    const char* Type;
    const char* Description;
    bool Payroll, Events;
  } days[] = {{"VIRKUR", "Virkur dagur", true, false},
              {"HELGI", "Helgidagur", true, true},
              {"VEISLA", "Veisludagur", false, true}};
  for (const auto& d : days)
    PeriodsTaxesWrite<_TTableGeCalendarType>(db, [&](GeCalendarTypeObject& o) {
      o.CalendarType->SetAsString(d.Type);
      o.Description->SetAsString(d.Description);
      o.UseInPayroll->SetAsBoolean(d.Payroll);
      o.UseInEventManagement->SetAsBoolean(d.Events);
    });
}

// The order carries the data. The prospect row with number 0103852379 comes first, because the
// customer twin takes its name and address from it; the subscriber comes last, because it names
// that customer as its payer. Each person table gets its type before it is opened.
void FillPersons(TzvDefaultDatabase& db) {
  {
    // The register's prospect row of the customer's number: a prospect record may not share a
    // customer's number, so the twin is the register's own.
    _TTableGePerson prospects(&db);
    prospects.SetPersonType(kPersonProspect);
    prospects.Open();
    prospects.Insert();
    prospects.Obj().Number->SetAsString(kDemoPersonNumber);
    prospects.Obj().FullName->SetAsString("Guðrún Jónsdóttir");
    prospects.Obj().Address1->SetAsString("Laugavegur 10");
    prospects.Obj().ZipCode->SetAsString("101");
    prospects.Post();
  }
  {
    // A prospect of the CRM, which writes its own row of the register.
    _TTableCRProspect prospects(&db);
    prospects.Open();
    prospects.Insert();
    prospects.Obj().IdNumber->SetAsString(kDemoProspectNumber);
    prospects.Obj().FullName->SetAsString("Hótel Geysir ehf.");
    prospects.Obj().Address1->SetAsString("Haukadal");
    prospects.Obj().ZipCode->SetAsString("801");
    prospects.Obj().WorkPhone->SetAsString("4806800");
    prospects.Post();
  }
  // The customer twin, written through the customers: it takes the prospect's data and is the
  // customer file's record as well.
  _TTableGePerson customers(&db);
  customers.SetPersonType(kPersonCustomer);
  // The person table takes ownership of the customer table passed here. It is linked before Open,
  // so that the one Post below writes the register's row and the customer file's record.
  customers.SetLinkTable(std::make_unique<_TTableARCustomer>());
  customers.Open();
  customers.Insert();
  // Only the number is set, the same as the prospect's; the remaining data come from the prospect
  // row written above.
  customers.Obj().Number->SetAsString(kDemoPersonNumber);
  customers.Post();

  // A subscriber of the paper paid by the customer: its post writes the subscription link.
  _TTableGePerson subscribers(&db);
  subscribers.SetPersonType(kPersonSubscriber);
  // The subscription code and the paying customer are set on the table, not on the row, and before
  // Open. The Post below uses them for the subscription link.
  subscribers.ORFEEExtraNumber = kDemoSubscription;
  subscribers.ORMFeeMember = kDemoPersonNumber;
  subscribers.Open();
  subscribers.Insert();
  // No number is given for the subscriber here, unlike for the prospect and the customer above.
  // AliasNumber holds the customer's number instead.
  subscribers.Obj().FullName->SetAsString("Sumarbústaður Guðrúnar");
  subscribers.Obj().AliasNumber->SetAsString(kDemoPersonNumber);
  subscribers.Obj().Address1->SetAsString("Þingvallavegur 3");
  // GEPLink gives fields of the subscription link, not of the person: the quantity 2 and the
  // contact's name are stored with the link by the same Post.
  subscribers.GEPLink(plQuantity)->SetAsFloat(2);
  subscribers.GEPLink(plContactInfo)->SetAsString("Guðrún Jónsdóttir");
  subscribers.Post();
}

}  // namespace

// Run once per company, and meant for a company without these rows, since the steps insert and
// never look for an existing row.
void FillPeriodsTaxesAndPersonsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillPeriods(db);
  FillDimensions(db);
  FillTaxes(db);
  FillGroups(db);
  FillPersons(db);
}

}  // namespace zv

// Writes through the tables, so that the numbering series, declarations and links agree.
#include "tools/install/demo/do/supporters_and_appeals.h"

#include <string>
#include <tuple>
#include <utility>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/do/do_registers.h"
#include "tables/do/do_supporters.h"
#include "tables/or/or_fund_transactions.h"
#include "tables/or/or_funds.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

// Adds one record through a table of its own: fill runs between Insert and Post, so it sees what
// Insert has already set and its values are in place when the record is posted. The object passed
// to fill belongs to the local table and is gone when Write returns; a caller that needs a value
// afterwards copies it out, as the supporter loop does with the number. T must be named in the
// call, Fill is deduced.
template <class T, class Fill>
void Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// One supporter to create. A company has its whole name in SurName and an empty FirstName.
struct DemoSupporter {
  const char* SurName;
  const char* FirstName;
  const char* ZipCode;
  int32_t Type;  // 1: a company
};

// The order counts: supporters are numbered in this order, and the transactions at the end go to
// kDemoGivingSupporter, the number that follows the start of the series.
constexpr DemoSupporter kSupporters[] = {
    {"Jónsdóttir", "Anna", "101", 0}, {"Pétursson", "Baldur", "105", 0}, {"Hlíð", "Eva", "600", 0},
    {"Hjálparsjóðurinn ehf.", "", "220", 1}, {"Karlsdóttir", "Sara", "101", 0},
};

}  // namespace

void FillSupportersAndAppealsCompany(TzvDemoContext& context) {
  if (context.Company.CompanyId != "VH") return;
  TzvDefaultDatabase& db = context.Database;
  // The third value switches GADActive: on for gifts, off for legacies.
  for (auto [code, name, gad] : {std::tuple{"GJÖF", "Gjöf", true}, std::tuple{"ARF", "Arfur", false}})
    Write<_TTableDoGiftType>(db, [&](DoGiftTypeObject& o) {
      o.GiftType->SetAsString(code);
      o.Description->SetAsString(name);
      o.GADActive->SetAsBoolean(gad);
    });
  for (auto [code, name] : {std::pair{"TON", "Tónleikar"}, std::pair{"HLA", "Hlaup"}})
    Write<_TTableDoEventType>(db, [&](DoEventTypeObject& o) {
      o.EventType->SetAsString(code);
      o.Description->SetAsString(name);
    });
  for (auto [code, name] : {std::pair{"MAN", "Mánaðarlegir"}, std::pair{"ARL", "Árlegir"}})
    Write<_TTableDoGroup>(db, [&](DoGroupObject& o) {
      o.GroupId->SetAsString(code);
      o.Description->SetAsString(name);
    });
  for (auto [code, name] : {std::pair{"STYRK", "Styrktarsjóður"}, std::pair{"BYGG", "Byggingarsjóður"}})
    Write<_TTableDoFund>(db, [&](DoFundObject& o) {
      o.FundCode->SetAsString(code);
      o.Name->SetAsString(name);
    });
  // The dates below are set relative to the machine's year, so the demo keeps its shape whatever
  // year it is installed in.
  const uint32_t today = MachineDate();
  const int year = DateYear(today);
  for (auto [code, name, active] : {std::tuple{"JOL", "Jólasöfnun", true}, std::tuple{"VOR", "Vorsöfnun", false}})
    Write<_TTableDoAppeal>(db, [&](DoAppealObject& o) {
      o.AppealCode->SetAsString(code);
      o.Name->SetAsString(name);
      o.IsActive->SetAsBoolean(active);
      // The active appeal starts on 1 November of last year, the closed one on 1 March of last
      // year.
      o.StartDate->SetAsDate(PackDayMounthYear(1, active ? 11 : 3, year - 1));
      o.TargetAmount->SetAsFloat(active ? 5000000 : 1000000);
    });
  // Links join codes written above, so the appeals and funds come first. JOL collects for both
  // funds, VOR for the building fund alone.
  for (auto [appeal, fund] : {std::pair{"JOL", "STYRK"}, std::pair{"JOL", "BYGG"}, std::pair{"VOR", "BYGG"}})
    Write<_TTableDoAppealFundLink>(db, [&](DOAppealFundObject& o) {
      o.AppealCode->SetAsString(appeal);
      o.FundCode->SetAsString(fund);
    });
  // Neighbouring bands share their edge value, 10 and 50, so there is no gap between them. They
  // are stored under kDemoBandType.
  for (auto [from, to] : {std::pair{0, 10}, std::pair{10, 50}, std::pair{50, 1000}})
    Write<_TTableDoRFVBandRules>(db, [&](DORFVBandRulesObject& o) {
      o.ValueType->SetAsInteger(kDemoBandType);
      o.ValueFrom->SetAsInteger(from);
      o.ValueTo->SetAsInteger(to);
    });

  // Both numbering settings must be in place before the first supporter is inserted, since the
  // loop takes the number that the insert gives.
  db.SetGeCtrlNumber(104, 1);  // "DO-AUTOSUPPORTERNUMBERING"
  db.SetGeCtrlString(55, kDemoSupporterSeries);
  for (const DemoSupporter& s : kSupporters) {
    std::string number;
    Write<_TTableDoSupporter>(db, [&](DoSupporterObject& o) {
      // The number is already there after Insert; it is copied out because the declaration,
      // mandate, card and pledge below are tied to the supporter by it.
      number = o.IdNumber->AsString();
      o.SurName->SetAsString(s.SurName);
      o.FirstName->SetAsString(s.FirstName);
      o.ZipCode->SetAsString(s.ZipCode);
      o.SupporterType->SetAsInteger(s.Type);
      o.Group->SetAsString(context.Draw(2) == 0 ? "MAN" : "ARL");
      // The draw is raised by one because months count from 1. Joining falls in the year three
      // years back, so it precedes the declaration of 1 January a year later.
      o.JoiningDate->SetAsDate(PackDayMounthYear(1, 1 + static_cast<int>(context.Draw(12)), year - 3));
    });
    Write<_TTableDoGADS>(db, [&](DoGADObject& o) {
      o.SupporterIdNumber->SetAsString(number);
      o.StartDate->SetAsDate(PackDayMounthYear(1, 1, year - 2));
      o.DeclarationSignedOn->SetAsDate(PackDayMounthYear(1, 1, year - 2));
    });
    Write<_TTableDoSOMandate>(db, [&](DoSOMandateObject& o) {
      o.SupporterIdNumber->SetAsString(number);
      o.StandingOrderNumber->SetAsString("SO-" + number);
      o.StandingOrderSignedOn->SetAsDate(PackDayMounthYear(1, 2, year - 1));
      // Steps of 500 from 2000 upwards; a draw of 3 gives 3500. The mandate is signed on 1
      // February and its first amount starts a month later.
      o.Amount01->SetAsFloat(2000 + 500 * static_cast<double>(context.Draw(5)));
      o.StartDate01->SetAsDate(PackDayMounthYear(1, 3, year - 1));
    });
    Write<_TTableDoCreditCard>(db, [&](DoCreditCardObject& o) {
      o.SupporterIdNumber->SetAsString(number);
      o.CreditCardType->SetAsInteger(1);
      // Eleven fixed digits and five drawn ones make sixteen. Adding 10000 keeps the tail at five
      // digits: a draw of 234 gives 10234, where the bare number would leave the card number
      // short.
      o.CreditCardNumber->SetAsString("41111111111" + std::to_string(10000 + context.Draw(90000)));
      o.CreditCardExpMonth->SetAsInteger(12);
      // Counted from the machine's year, so the card has not expired when the demo is installed.
      o.CreditCardExpYear->SetAsInteger(year + 2);
      o.CreditCardSecurityCode->SetAsString("123");  // typed, never stored
    });
    // The pledge names STYRK and JOL, a pair that the appeal and fund links above contain.
    Write<_TTableDoPledge>(db, [&](DoPledgeObject& o) {
      o.SupporterIdNumber->SetAsString(number);
      o.FundCode->SetAsString("STYRK");
      o.AppealCode->SetAsString("JOL");
      o.EstimatedDate->SetAsDate(PackDayMounthYear(1, 12, year));
      o.Amount->SetAsFloat(10000);
    });
  }
  // Three gifts of 2500, on the fifth of January, February and March this year.
  // FillDonorJournalsCompany reads them back and builds its journal and tax claim from them, so a
  // change of count, amount or date here changes its totals too.
  for (int month = 1; month <= 3; ++month)
    Write<_TTableOrFundTrans>(db, [&](DoTransObject& o) {
      o.Supporter->SetAsString(kDemoGivingSupporter);
      o.Fund->SetAsString("STYRK");
      o.Appeal->SetAsString("JOL");
      o.ReceivingDate->SetAsDate(PackDayMounthYear(5, month, year));
      o.Amount->SetAsFloat(2500);
    });
}

}  // namespace zv

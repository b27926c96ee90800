/*
 * Builds the payroll demo for fishermen in two stages. The installation stage makes the reference
 * payment codes and the shared lists of harbours, methods and fish; the company stage, for the
 * first company only, adds payment codes, ships, ranks, a wage register and two trips that refer
 * to those lists. Records are tied by codes written as text and by record ids read after posting,
 * so the order of the steps matters. The fishing pay run step builds on these trips and repeats
 * some of their codes and dates.
 */
#include "tools/install/demo/pr/fishing_trips.h"

#include <filesystem>
#include <string>

#include "engine/table_layout.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/message_boxes.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ge/customs_lists.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_payment_codes.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct CodeText {
  const char* Code;
  const char* Text;
};

// Fills a plain list of codes. The table type must have Code and Description among its fields;
// rows are posted without a call to Validate and without looking for an existing code, so a list
// is meant to be filled once.
template <class T>
void AddCodes(TzvDefaultDatabase& db, std::initializer_list<CodeText> rows) {
  T t(&db);
  t.Open();
  for (const CodeText& r : rows) {
    t.Insert();
    t.Obj().Code->SetAsString(r.Code);
    t.Obj().Description->SetAsString(r.Text);
    t.Post();
  }
}

// The system's own general codes as the installation ships them: day work, food benefits and the
// fishermen's codes 203-220, each with its kind (0 pay, 1 perk), how it is entered and its group.
void AddReferencePaymentCodes(TzvDefaultDatabase& db) {
  const std::string folder = PayrollReferenceFolder(db);
  // Folder and file are made before the reference table is opened further down. A folder that
  // already exists is no error here.
  std::filesystem::create_directories(folder);
  CreateLayoutRecordFile(kPrGeneralPaymentCodeLayout, (std::filesystem::path(folder) / "PRGENPC.DAT").string(), db,
                         true);
  struct Reference {
    const char* Code;
    const char* Text;
    int32_t EnterType, Type, Group;
  };
  static const Reference kCodes[] = {
      {"100", "Dagvinna", 1, 0, 0},
      {"145", "Fæðishlunnindi", 1, 1, 0},
      {"203", "Hásetahlutur", 2, 0, 1},
      {"204", "Aukahlutur", 2, 0, 1},
      {"205", "Prósentuhlutur uppsjávarskipstj", 2, 0, 1},
      {"206", "Kauptrygging", 2, 0, 1},
      {"207", "Fyrirfram gr. kauptrygging", 2, 1, 0},
      {"208", "Fatapeningar", 2, 0, 0},
      {"209", "Starfsaldursálag", 2, 0, 1},
      {"210", "Einstakir róðrar", 1, 0, 1},
      {"211", "Svartolíuálag", 2, 0, 1},
      {"212", "Fæði", 1, 1, 0},
      {"213", "Endurgreitt fæði", 1, 0, 0},
      {"214", "Slysatrygging", 2, 1, 0},
      {"215", "Tvöföld lína", 2, 0, 1},
      {"216", "Fast kaup", 2, 0, 1},
      {"217", "Aukaþókn. fyrir vélarstærð", 2, 0, 1},
      {"218", "Áskriftir", 1, 1, 0},
      {"219", "Hásetahlutur veikra", 2, 0, 1},
      {"220", "Aukahlutur veikra", 2, 0, 1},
  };
  _TTablePrGeneralPaymentCodeReference reference(&db);
  reference.Open();
  for (const Reference& c : kCodes) {
    reference.Insert();
    PrGeneralPaymentCodeObject& o = reference.Obj();
    o.Code->SetAsString(c.Code);
    o.Description->SetAsString(c.Text);
    o.EnterType->SetAsInteger(c.EnterType);
    o.PaymentCodeType->SetAsInteger(c.Type);
    o.PaymentGroupType->SetAsInteger(c.Group);
    o.SystemCode->SetAsBoolean(true);
    // Perks, kind 1, are left out of all five calculations, and the other codes take part in all
    // of them. So 100 gets five true flags and 145 five false ones.
    for (TzvField* f : {o.CalculateIncomeTax, o.CalculateGovernmentTax, o.CalculatePensionFund,
                        o.CalculateLabourUnion, o.CalculateLeave})
      f->SetAsBoolean(c.Type != 1);
    reference.Post();
  }
}

// Adds the company's general codes, the pension and union codes, and one fixed payment. The
// reference copy from the installation stage must exist first, because the system code 145 entered
// here has to agree with it.
void AddPaymentCodes(TzvDefaultDatabase& db) {
  _TTablePrGeneralPaymentCode general(&db);
  general.Open();
  struct General {
    const char* Code;
    const char* Text;
    int32_t Type;
    const char* Box;
  };
  const General codes[] = {
      {"300", "Dagvinna", 0, "21"}, {"310", "Yfirvinna", 0, "21"}, {"320", "Fæðispeningar", 1, "22"},
      {"330", "Ökutækjastyrkur", 1, "30"}, {"400", "Frádráttur starfsmannafélag", 2, ""},
  };
  // Food benefits is the system's: it must be in the reference copy with the same kind.
  general.Insert();
  general.Obj().Code->SetAsString("145");
  general.Obj().Description->SetAsString("Fæðishlunnindi");
  general.Obj().PaymentCodeType->SetAsInteger(1);
  general.Obj().EnterType->SetAsInteger(1);
  general.Obj().SystemCode->SetAsBoolean(true);
  general.Validate(nullptr);
  general.Post();
  for (const General& c : codes) {
    general.Insert();
    general.Obj().Code->SetAsString(c.Code);
    general.Obj().Description->SetAsString(c.Text);
    general.Obj().PaymentCodeType->SetAsInteger(c.Type);
    general.Obj().RSK201Field->SetAsString(c.Box);
    // Only kind 0 counts towards income tax and the pension fund: overtime 310 does, while the
    // perk 320 and the deduction 400 don't.
    general.Obj().CalculateIncomeTax->SetAsBoolean(c.Type == 0);
    general.Obj().CalculatePensionFund->SetAsBoolean(c.Type == 0);
    general.Validate(nullptr);
    general.Post();
  }
  _TTablePrPenLabPaymentCode penLab(&db);
  penLab.Open();
  const CodeText penLabCodes[] = {{"145", "Lífeyrissjóður launþega"}, {"146", "Lífeyrissjóður launagreiðanda"},
                                  {"150", "Félagsgjald stéttarfélags"}};
  for (size_t i = 0; i < std::size(penLabCodes); ++i) {
    penLab.Insert();
    penLab.Obj().Code->SetAsString(penLabCodes[i].Code);
    penLab.Obj().Description->SetAsString(penLabCodes[i].Text);
    // The position in the list decides: the second code, 146, is the employer's share and gets 1,
    // the other two get 0.
    penLab.Obj().PaidBy->SetAsInteger(i == 1 ? 1 : 0);
    // The third code, 150, is the union fee and gets type 3; the two pension codes get type 1.
    // Reordering the list would mix these up.
    penLab.Obj().PenLabType->SetAsInteger(i == 2 ? 3 : 1);
    penLab.Validate(nullptr);
    penLab.Post();
  }
  // The repair makes 901-915; nobody answers its message during the installation.
  TzvTableState quiet;
  // The switch has to be on before the repair is called, or its message could hold up an
  // unattended installation.
  quiet.Switch(_zvCreateRunMsgDialogCancelAll, true);
  DetectAndRepairMissingPayrollSystemCodes(db);

  _TTablePrFixedPaymentCodes fixed(&db);
  fixed.Open();
  fixed.Insert();
  fixed.Obj().HeadId->SetAsInteger(1);
  fixed.Obj().SequenceNumber->SetAsInteger(1);
  // One of the company codes posted above, so this row has to come after them.
  fixed.Obj().GeneralPaymentCode->SetAsString("330");
  fixed.Obj().Units->SetAsFloat(1);
  fixed.Obj().Amount->SetAsFloat(25000);
  fixed.Post();
}

// Adds what trips refer to by code: two ships and ten ranks. It must run before AddTrip, which
// writes these codes into its rows.
void AddShipsAndRanks(TzvDefaultDatabase& db) {
  _TTablePrShips ships(&db);
  ships.Open();
  struct Ship {
    const char* Code;
    const char* Name;
    const char* Registration;
    int32_t Oil;
    double Engine;
    double Factor;
  };
  // The ships differ in oil type, engine size and extra factor, so the demo has one of each case.
  // Their codes are repeated in the calls of AddTrip and in the pay run step.
  for (const Ship& s : {Ship{"2020", "Hafdís", "VE 120", 1, 2000, 0}, Ship{"1515", "Sæunn", "ÍS 15", 0, 900, 5}}) {
    ships.Insert();
    ships.Obj().Code->SetAsString(s.Code);
    ships.Obj().Name->SetAsString(s.Name);
    ships.Obj().RegistrationNumber->SetAsString(s.Registration);
    ships.Obj().OilType->SetAsInteger(s.Oil);
    ships.Obj().EngineSize->SetAsFloat(s.Engine);
    ships.Obj().SailorPartExtraFactor->SetAsFloat(s.Factor);
    // Matches the five crew rows that AddTrip enters for a trip.
    ships.Obj().CrewCount->SetAsInteger(5);
    ships.Post();
  }
  _TTablePRFishermenRanks ranks(&db);
  ranks.Open();
  const char* const names[] = {"Skipstjóri", "1. stýrimaður", "Yfirvélstjóri", "Matsveinn", "1. vélstjóri",
                               "2. vélstjóri", "2. stýrimaður", "Netamaður", "Bátsmaður", "Háseti"};
  for (int i = 0; i < 10; ++i) {
    ranks.Insert();
    // The code is the place in the name list counted from 1: "3" is Yfirvélstjóri and "10" is
    // Háseti. The crews pick their ranks by these numbers, so a new name in the middle would
    // change what they are.
    ranks.Obj().Code->SetAsString(std::to_string(i + 1));
    ranks.Obj().Description->SetAsString(names[i]);
    ranks.Obj().RankType->SetAsInteger(i + 1);
    // The captain takes a percentage of the division value; the others shares.
    if (i == 0) {
      ranks.Obj().CatchPartType->SetAsInteger(kCatchPartPercentage);
      ranks.Obj().CatchPercentage->SetAsFloat(2);
    } else {
      // Ranks 2 and 3 get half an extra share and ranks 4 to 10 none; the captain never comes to
      // this branch.
      ranks.Obj().ExtraPart->SetAsFloat(i < 3 ? 0.5 : 0);
    }
    ranks.Validate(nullptr);
    ranks.Post();
  }
}

// Enters one active register for the current year, valid from 1 January, so that it covers both
// trips, which start later in that month.
void AddWageRegister(TzvDefaultDatabase& db, TzvDemoContext& context) {
  _TTablePrKaupSkra k(&db);
  k.Open();
  const int year = DateYear(MachineDate());
  k.Insert();
  PRKaupSkraObject& o = k.Obj();
  o.Year->SetAsString(std::to_string(year));
  o.ValidFrom->SetAsDate(PackDate(year, 1, 1));
  o.Active->SetAsBoolean(true);
  o.SeqNumber->SetAsInteger(1);
  // The amounts below go by place in this array, whose order differs from that of the rank names:
  // the fourth here is Velstjori1, the fourth rank the cook.
  TzvField* const guaranteed[] = {o.KauptryggingSkipstjori, o.KauptryggingStyrimadur1, o.KauptryggingYfirvelstjori,
                                  o.KauptryggingVelstjori1, o.KauptryggingVelstjori2, o.KauptryggingStyrimadur2,
                                  o.KauptryggingMatsveinn, o.KauptryggingNetamadur, o.KauptryggingBatsmadur,
                                  o.KauptryggingHaseti};
  // Each place is 15000 below the one before, from a base of 520000 down to 520000 - 9 * 15000 =
  // 385000, and a drawn number of hundreds is added to each.
  for (int i = 0; i < 10; ++i) guaranteed[i]->SetAsFloat(520000 - i * 15000 + context.Draw(50) * 100);
  o.YmsarGreidslur4->SetAsFloat(3500);
  o.YmsarGreidslur5->SetAsFloat(1200);
  o.YfirvelstjoriBlackOil->SetAsFloat(9000);
  o.Yfirvelstjori_1501Gr->SetAsFloat(14000);
  o.FoodPayments1->SetAsFloat(2600);
  o.FoodBenefitsPerDay->SetAsFloat(1900);
  k.Validate(nullptr);
  k.Post();
}

// Enters one whole trip: the trip, its crew, its catch by buyer and its costs. The trip is posted
// first, because the crew is linked to it and the other rows carry its record id. The ship,
// harbour, method, fish and rank codes must already exist.
void AddTrip(TzvDefaultDatabase& db, TzvDemoContext& context, const char* ship, uint32_t from, int days) {
  _TTablePrFishingTrips trips(&db);
  trips.Open();
  trips.Insert();
  PRFishingTripsObject& t = trips.Obj();
  t.Ship->SetAsString(ship);
  // The length picks harbour and fishing method: nine days give VE and BV, four days IS and LI.
  // These codes come from the lists of the installation stage.
  t.LandingHarbour->SetAsString(days > 5 ? "VE" : "IS");
  t.FishingMethod->SetAsString(days > 5 ? "BV" : "LI");
  t.DateFrom->SetAsDate(from);
  // The first day counts as a day of the trip, so nine days from 8 January end on the 16th. The
  // vacation end lies two days after that, on the 18th.
  t.DateTo->SetAsDate(IncDay(from, days - 1));
  t.VacationEndDate->SetAsDate(IncDay(from, days + 1));
  t.TotalFoodCost->SetAsFloat(days * 14000.0);
  trips.Validate(nullptr);
  trips.Post();
  // Read only after the post, when the record is stored; divisions, catch lines and costs are tied
  // to the trip by it.
  const int32_t tripId = t.RecordId->AsInteger();

  // A crew of five: one sick, one substitute; synthetic people of the demo's staff numbers. Typed
  // in on the crew linked to its trip, as a user does: the rows take the trip and its dates, and
  // the status sets the day counts.
  {
    _TTablePrCrew crew(&db);
    crew.Open();
    crew.LinkMaster(&trips);
    const int32_t statuses[] = {kCrewAboard, kCrewAboard, kCrewAboard, kCrewSick, kCrewSubstitute};
    // Goes in step with the statuses above: the fourth person is the sick one and the fifth the
    // substitute, both of rank 10. Either array must keep five entries for the loop.
    const char* const ranks[] = {"1", "3", "10", "10", "10"};
    for (int i = 0; i < 5; ++i) {
      crew.Insert();
      crew.Obj().Employee->SetAsString(std::to_string(i + 1));
      crew.Obj().FishermenRank->SetAsString(ranks[i]);
      crew.Obj().CrewStatus->SetAsInteger(statuses[i]);
      crew.Validate(nullptr);
      crew.Post();
    }
  }

  // Two buyers, each a division with its catch lines; the division's totals are its lines' sums.
  _TTablePrCatchDivision divisions(&db);
  divisions.Open();
  _TTablePrCatch lines(&db);
  lines.Open();
  const char* const buyers[] = {"Fiskmarkaður Suðurnesja", "Vinnslustöðin"};
  const char* const fish[] = {"TH", "YS", "KA"};
  for (const char* buyer : buyers) {
    // The division is posted before its totals are known, because the catch lines need its record
    // id.
    divisions.Insert();
    divisions.Obj().FishingTripID->SetAsInteger(tripId);
    divisions.Obj().CustomerName->SetAsString(buyer);
    divisions.Obj().DivisionValuePercent->SetAsFloat(70);
    divisions.Obj().DivisionPercent->SetAsFloat(30);
    divisions.Post();
    const int32_t divisionId = divisions.Obj().RecordId->AsInteger();
    double quantity = 0, value = 0;
    for (const char* type : fish) {
      const double q = 1000 + context.Draw(4000);
      const double price = 150 + context.Draw(250);
      lines.Insert();
      lines.Obj().CatchDivisionID->SetAsInteger(divisionId);
      lines.Obj().FishingTripID->SetAsInteger(tripId);
      // The catch is landed on the trip's last day, the same date as DateTo.
      lines.Obj().LandingDate->SetAsDate(IncDay(from, days - 1));
      lines.Obj().FishType->SetAsString(type);
      lines.Obj().Quantity->SetAsFloat(q);
      lines.Obj().Price->SetAsFloat(price);
      lines.Post();
      // Summed alongside the posted lines from the same figures: 2000 at a price of 200 adds 2000
      // to the quantity and 400000 to the value.
      quantity += q;
      value += q * price;
    }
    // The second visit to the same division writes the sums; the line table is a separate object,
    // so this one still stands on the division just posted.
    divisions.Edit();
    divisions.Obj().TotalQuantity->SetAsFloat(quantity);
    divisions.Obj().TotalValue->SetAsFloat(value);
    divisions.Post();
  }

  _TTablePrFishingTripCost costs(&db);
  costs.Open();
  for (int i = 0; i < 2; ++i) {
    costs.Insert();
    costs.Obj().FishingTripID->SetAsInteger(tripId);
    costs.Obj().CostGroup->SetAsString(i == 0 ? "OLIA" : "VEIDARF");
    costs.Obj().Date->SetAsDate(IncDay(from, days - 1));
    // The cost is 80000 plus a drawn number of whole thousands.
    costs.Obj().Amount->SetAsFloat(80000.0 + context.Draw(400) * 1000);
    costs.Post();
  }
}

}  // namespace

// Fills what the companies share and must run before FillFishermenCompany, whose payment codes
// lean on the reference copy and whose trips use these harbour, method and fish codes.
void FillFishermenInstallation(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  AddReferencePaymentCodes(db);
  AddCodes<_TTableLandingHarbours>(db, {{"VE", "Vestmannaeyjar"}, {"IS", "Ísafjörður"}, {"GR", "Grindavík"}});
  AddCodes<_TTableFishingMethods>(db, {{"BV", "Botnvarpa"}, {"LI", "Lína"}, {"NE", "Net"}});
  AddCodes<_TTableFishTypes>(db, {{"TH", "Þorskur"}, {"YS", "Ýsa"}, {"KA", "Karfi"}});
}

// Does nothing for companies after the first. Codes, ships, ranks and the register come before the
// trips that use them.
void FillFishermenCompany(TzvDemoContext& context) {
  if (context.CompanyIndex != 0) return;
  TzvDefaultDatabase& db = context.Database;
  AddPaymentCodes(db);
  AddShipsAndRanks(db);
  AddWageRegister(db, context);
  // The raw settings rows carry drawn counters; the company's first trip is number 1.
  db.SetGeCtrlNumber(kCtrlCurrentFishingTripNumber, 0);
  const uint32_t today = MachineDate();
  // Only the year is taken from today, so the trips fall in January whatever day the demo is
  // installed.
  const uint32_t start = PackDate(DateYear(today), 1, 8);
  // This trip is entered first and lands on 16 January. The pay run step takes the first trip it
  // finds for its deductions and uses that date for them, so a change of order, start or length
  // has to be followed there.
  AddTrip(db, context, "2020", start, 9);
  // Starts 14 days after the first, on 22 January, and with four days ends on the 25th.
  AddTrip(db, context, "1515", IncDay(start, 14), 4);
}

}  // namespace zv

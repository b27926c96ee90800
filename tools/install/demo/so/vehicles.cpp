/*
 * Fills one company's vehicle register in a single transaction: the inspection codes first, then a
 * vehicle, then an inspection head with one line per code. The code table kCodes drives both the
 * first and the last part, so a line's code is one already posted. Heads and lines are tied as
 * master and detail while the lines are written.
 */
#include "tools/install/demo/so/vehicles.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/base/base_transaction.h"
#include "tables/so/so_vehicles.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct TVehicleCode {
  const char* Code;
  const char* Description;
  bool Allow1, Allow2, Allow3;
  int32_t Value;  // the value the demo inspection gives it
};

// Allow1 to Allow3 go to the code record, Value to the inspection line: 620 allows values 1 and 2,
// and its line gets 1.
constexpr TVehicleCode kCodes[] = {
    {"510", "Hemlar", true, true, true, 0},
    {"620", "Ljós og ljósabúnaður", true, true, false, 1},
    {"730", "Hjólbarðar", true, false, false, 1},
};

}  // namespace

void FillVehiclesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTableSOVehicleInspectionCode codes(&db);
  codes.Open();
  _TTableSOVehicle vehicles(&db);
  vehicles.Open();
  _TTableSOVehicleInspectionHead heads(&db);
  heads.Open();
  _TTableSOVehicleInspectionLine lines(&db);
  lines.Open();
  // The line loop sets only code and value, so a line's tie to its inspection rests on this link
  // and on SetDetailRange after the head is posted.
  heads.ActiveDetail(&lines);
  RunInTransaction(&db, [&] {
    for (const TVehicleCode& c : kCodes) {
      codes.Insert();
      SOVehicleInspectionCodeObject& o = codes.Obj();
      o.Code->SetAsString(c.Code);
      o.Description->SetAsString(c.Description);
      o.AllowValue1->SetAsBoolean(c.Allow1);
      o.AllowValue2->SetAsBoolean(c.Allow2);
      o.AllowValue3->SetAsBoolean(c.Allow3);
      codes.Post();
    }
    vehicles.Insert();
    SOVehicleObject& v = vehicles.Obj();
    v.VehicleNumber->SetAsString(kDemoVehicle);
    v.FactoryNumber->SetAsString("WVWZZZ1KZAW000123");
    v.VehicleType->SetAsString("Fólksbifreið");
    v.VehicleCategory->SetAsString("M1");
    v.PowerType->SetAsString("Bensín");
    v.FirstRegistrationDate->SetAsDate(PackDate(2018, 5, 14));
    v.ManufactureYear->SetAsInteger(2018);
    v.ModelYear->SetAsInteger(2018);
    v.Color->SetAsString("Grár");
    v.OwnWeight->SetAsInteger(1320);
    v.AllowedTotalWeight->SetAsInteger(1860);
    v.PassengerCount->SetAsInteger(5);
    vehicles.FieldByNameZv("Comments")->SetAsString("Dráttarkrókur settur á 2021.");
    vehicles.Post();

    heads.Insert();
    SOVehicleInspectionHeadObject& h = heads.Obj();
    h.VehicleNumber->SetAsString(kDemoVehicle);
    // Draw(20) gives 0 to 19, so the day is 4 to 23 May; a draw of 7 gives 11 May. The draws'
    // order matters: one added before this changes those after it, and the next company's too.
    h.InspectionDate->SetAsDate(PackDate(2026, 5, 4 + static_cast<int>(context.Draw(20))));
    h.Station->SetAsString("Skoðunarstöð 1");
    h.InspectionReportNumber->SetAsString("S-" + std::to_string(1000 + context.Draw(9000)));
    h.OdoMeter->SetAsInteger(static_cast<int32_t>(60000 + context.Draw(40000)));
    heads.Validate(nullptr);
    heads.Post();
    heads.SetDetailRange(true);
    for (const TVehicleCode& c : kCodes) {
      lines.Insert();
      SOVehicleInspectionLineObject& l = lines.Obj();
      l.InspectionCode->SetAsString(c.Code);
      l.InspectionValue->SetAsInteger(c.Value);
      lines.Validate(nullptr);
      lines.Post();
    }
  });
  // The lines table is declared after the heads and so destroyed first; unlinking keeps the heads
  // from pointing at it.
  heads.ActiveDetail(nullptr);
}

}  // namespace zv

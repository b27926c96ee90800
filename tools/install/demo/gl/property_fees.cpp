/*
 * Prepares the company with index 1 for property fee assessments and gives it two of them.
 * Accounts, department, fee types, posting group and control settings are written through the
 * tables first. Each assessment then gets its own record, and five lists of semicolon-separated
 * lines are built in memory, a header line first in each. The controller receives the lists
 * together with the assessment's number and the id of its record, so a record has to be posted
 * before its lists are saved. Both assessments reuse the same five list variables.
 */
#include "tools/install/demo/gl/property_fees.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/ge_groups.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_property_fee_lists.h"
#include "tables/gl/gl_property_fee_tables.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Inserts one record: fill sets the fields between Insert and Post. Nothing is looked up first, so
// a caller that may meet an existing record has to check for it, as is done for the department.
template <class T, class Fill>
void PropertyFeesWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// Code joins the type list, the fee rows and the group record of a fee type, so it must be the
// same in all three. Account ends up on the group record.
struct FeeType {
  const char* Code;
  const char* Text;
  const char* Account;
};
// Order and count matter: InitialLists pairs these by index with three amounts and three totals,
// and gives the discount to index 0.
constexpr FeeType kFeeTypes[] = {{"FS", "Fasteignaskattur", "1500"},
                                 {"LO", "Lóðarleiga", "1510"},
                                 {"SO", "Sorphirðugjald", "1520"}};
constexpr const char* kDiscountAccount = "1590";
constexpr const char* kDepartment = "01";

// Payers: the first two are in the national register, the others are not.
std::string Payer(int i) {
  // From the third payer on the number is composed: payer 3 is 5, 003, 69, 021 (3 * 7) and 9,
  // giving 5003690219. The padded index keeps the payers apart.
  if (i == 1) return "0101302989";
  if (i == 2) return "1203705079";
  return "5" + ZeroFilled(i, 3) + "69" + ZeroFilled(i * 7 % 1000, 3) + "9";
}
std::string Property(int i) { return "20" + ZeroFilled(i, 5); }
// The year is fixed, so the lists come out the same whatever day the demo is installed: Date(1, 3)
// is 01.03.2025.
std::string Date(int day, int month) { return ZeroFilled(day, 2) + "." + ZeroFilled(month, 2) + ".2025"; }
std::string Amount(double x) { return std::to_string(static_cast<long long>(std::llround(x))); }

// The five lists of the initial assessment: three fee types on every property, a discount on
// every fifth, the net fee in twelve instalments (the last takes the rounding rest).
void InitialLists(TCsvLines& types, TCsvLines& gbr, TCsvLines& g, TCsvLines& f, TCsvLines& d) {
  const std::string n = kDemoInitialAssessment;
  // Assigning the header instead of appending it also clears whatever the caller's list held
  // before.
  types = {"gjoldteg_gtcode;gjoldteg_texti;gjoldteg_bcode"};
  for (const FeeType& t : kFeeTypes) types.push_back(std::string(t.Code) + ";" + t.Text + ";" + n);
  g = {"g_bcode;g_fnr;g_enr;g_kt;g_tgcode;g_ihg;g_afs;g_teg;G_tas"};
  f = {"f_bcode;f_fnr;f_heiti;f_gh;f_hnr;f_heinum;f_alteg;f_epilog;f_skfl"};
  gbr = {"gbr_bcode;gbr_fnr;gbr_enr;gbr_kt;gbr_skt;gbr_inout;gbr_eignahlf;gbr_kdagur;gbr_fdagur"};
  d = {"d_bcode;d_fnr;d_enr;d_kt;d_totgjold;d_gregla;d_fjgjd;d_nrgj;d_gd;d_ed;d_gr"};
  // Running totals for the closing rows; they must grow by the same amounts as the detail rows.
  double fee[3] = {0, 0, 0}, discount = 0, due = 0;
  for (int i = 1; i <= kDemoPropertyCount; ++i) {
    const std::string p = Property(i), payer = Payer(i);
    const double amounts[3] = {60000.0 + 1200 * i, 12000, 24000};
    const double off = i % 5 == 0 ? -20000 : 0;
    for (int k = 0; k < 3; ++k) {
      g.push_back(n + ";" + p + ";E1;" + payer + ";" + kFeeTypes[k].Code + ";" + Amount(amounts[k]) + ";" +
                  Amount(k == 0 ? off : 0) + ";A;");
      fee[k] += amounts[k];
    }
    discount += off;
    f.push_back(n + ";" + p + ";Aðalgata " + std::to_string(i) + ";;" + std::to_string(i) + ";;;;");
    gbr.push_back(n + ";" + p + ";E1;" + payer + ";100;0;100;" + Date(1, 3) + ";" + Date(1, 4));
    // Property 5: 66000 + 12000 + 24000 - 20000 = 82000. A twelfth rounded down is 6833, so eleven
    // instalments take 75163 and the last one 6837. Without a discount the net fee divides evenly.
    const double net = amounts[0] + amounts[1] + amounts[2] + off;
    const double share = std::floor(net / 12);
    for (int m = 1; m <= 12; ++m) {
      const double part = m < 12 ? share : net - 11 * share;
      d.push_back(n + ";" + p + ";E1;" + payer + ";" + Amount(net) + ";R12;12;" + std::to_string(m) + ";" +
                  Date(1, m) + ";" + Date(15, m) + ";" + Amount(part));
    }
    due += net;
  }
  // Closing rows carry Summa where a property number would stand. With 20 properties the fees are
  // 1452000, 240000 and 480000, and the discount of -80000 stands on the first fee type alone.
  for (int k = 0; k < 3; ++k)
    g.push_back(n + ";Summa;Fjoldi;;" + kFeeTypes[k].Code + ";" + Amount(fee[k]) + ";" +
                Amount(k == 0 ? discount : 0) + ";;");
  // The total due, 2092000 here, stands in the instalment column d_gr, because it equals the sum
  // of all instalments above it.
  d.push_back(n + ";Summa;Fjoldi;;0;;0;0;;;" + Amount(due));
}

// The change assessment: property 5 is sold; its payer leaves and a new one, not yet a customer
// nor in the register, comes in with the whole share.
void ChangeLists(TCsvLines& types, TCsvLines& gbr, TCsvLines& g, TCsvLines& f, TCsvLines& d) {
  const std::string n = kDemoChangeAssessment;
  types = {"gjoldteg_gtcode;gjoldteg_texti;gjoldteg_bcode"};
  g = {"g_bcode;g_fnr;g_enr;g_kt;g_tgcode;g_ihg;g_afs;g_teg;G_tas"};
  f = {"f_bcode;f_fnr;f_heiti;f_gh;f_hnr;f_heinum;f_alteg;f_epilog;f_skfl", n + ";" + Property(5) + ";Aðalgata 5"};
  // In gbr_inout -1 marks the payer going out and 1 the one coming in. The outgoing row repeats
  // the payer, E1 and dates of the initial list. Types, fees and instalments stay at their header
  // lines, so this assessment brings no amounts.
  gbr = {"gbr_bcode;gbr_fnr;gbr_enr;gbr_kt;gbr_skt;gbr_inout;gbr_eignahlf;gbr_kdagur;gbr_fdagur",
         n + ";" + Property(5) + ";E1;" + Payer(5) + ";100;-1;100;" + Date(1, 3) + ";" + Date(1, 4),
         n + ";" + Property(5) + ";E2;6006006009;100;1;100;" + Date(20, 5) + ";" + Date(1, 6)};
  d = {"d_bcode;d_fnr;d_enr;d_kt;d_totgjold;d_gregla;d_fjgjd;d_nrgj;d_gd;d_ed;d_gr"};
}

// Returns the id of the new record, read after Post; the controller needs it beside the number.
int32_t AddAssessment(TzvDefaultDatabase& db, const std::string& number, const std::string& description) {
  _TTableGLFastAL t(&db);
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString(number);
  t.Obj().Description->SetAsString(description);
  t.Post();
  return t.Obj().RecordId->AsInteger();
}

}  // namespace

void FillPropertyFeesCompany(TzvDemoContext& context) {
  if (context.CompanyIndex != 1) return;
  TzvDefaultDatabase& db = context.Database;
  // These numbers are repeated from the fee types, the discount account and the interim account,
  // so a change to one has to be made in both places.
  for (const auto& [number, name] : {std::pair{"1500", "Fasteignaskattur"}, std::pair{"1510", "Lóðarleiga"},
                                      std::pair{"1520", "Sorphirðugjald"}, std::pair{"1590", "Afsláttur fasteignagjalda"},
                                      std::pair{"7250", "Fasteignagjöld óskuldfærð"},
                                      std::pair{"7260", "Viðskiptamenn, fasteignagjöld"}})
    PropertyFeesWrite<_TTableGLAccount>(db, [&](GLAccountObject& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString(name);
    });
  if (!Dim1Exists(db, kDepartment, false))
    PropertyFeesWrite<_TTableGEDim1>(db, [](GEDim1Object& o) {
      o.Number->SetAsString(kDepartment);
      o.Name->SetAsString("Stjórnsýsla");
    });
  for (const FeeType& t : kFeeTypes)
    PropertyFeesWrite<_TTableGeGroups>(db, [&](GeGroupsObject& o) {
      o.GroupType->SetAsInteger(37);
      o.Group->SetAsString(t.Code);
      o.Description->SetAsString(t.Text);
      o.Dim1->SetAsString(kDepartment);
      // On a group record of type 37 Dim2 holds the revenue account, not a second dimension.
      o.Dim2->SetAsString(t.Account);
    });
  PropertyFeesWrite<_TTableARLedgerCodes>(db, [](ARLedgerCodesObject& o) {
    o.CustLedgerCode->SetAsString(kDemoPropertyFeeGroup);
    o.Description->SetAsString("Greiðendur fasteignagjalda");
    o.LedgerAccount->SetAsString("7260");
    o.LedgerDim1->SetAsString(kDepartment);
  });
  db.SetGeCtrlString(16402, kDepartment);
  db.SetGeCtrlString(16403, kDiscountAccount);
  db.SetGeCtrlString(16404, kDepartment);
  db.SetGeCtrlString(16405, kDemoPropertyFeeInterim);
  db.SetGeCtrlString(16406, kDemoPropertyFeeGroup);
  // The lists are kept as blobs beside their assessments: a folder setting would name the
  // installation's own folder, and the demo's records must depend on the seed alone.
  db.SetGeCtrlNumber(16410, 2);

  TFastegjController controller(db);
  TCsvLines types, gbr, g, f, d;
  InitialLists(types, gbr, g, f, d);
  // AddAssessment runs as an argument, so the record is posted before the controller starts saving
  // the lists.
  controller.SaveAll5CsvStringLists(kDemoInitialAssessment,
                                    AddAssessment(db, kDemoInitialAssessment, "2025 - Upphafsálagning"), types, gbr,
                                    g, f, d);
  ChangeLists(types, gbr, g, f, d);
  controller.SaveAll5CsvStringLists(kDemoChangeAssessment,
                                    AddAssessment(db, kDemoChangeAssessment, "2025 - Álagning 002"), types, gbr, g, f,
                                    d);
}

}  // namespace zv

// Payroll's services to the rest of the system: a pay-slip line's text in another language, and a
// new accounting period once the payroll set-up is finished.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/payroll_lookups.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/ge_ports.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_payment_codes.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class PayrollServices : public GeTableTest {
protected:
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [field, value] : values) t.FieldByNameZv(field)->SetAsVariant(value);
    t.Post();
  }
};

// The whole description, else its part up to the last blank (the rest kept), from the translations
// of the code table's Description, else from the screen texts; else the description unchanged.
TEST_F(PayrollServices, APaySlipLinesTextInAnotherLanguage) {
  constexpr int32_t kEnglish = 1, kDanish = 2;
  AddRow(IDTABLEPRGENERALPAYMENTCODES, {{"Code", std::string("300")}, {"Description", std::string("Dagvinna")}});
  AddRow(IDTABLEPROTHERPAYMENTCODES, {{"Code", std::string("914")}, {"Description", std::string("Útborguð laun")}});
  struct Translation {
    int32_t TableId, Language, Sequence;
    const char* Field;
    const char* Text;
  };
  const Translation translations[] = {
      {IDTABLEPRGENERALPAYMENTCODES, 0, 1, "Description", "Dagvinna"},
      {IDTABLEPRGENERALPAYMENTCODES, kEnglish, 1, "Description", "Day work"},
      {IDTABLEPRGENERALPAYMENTCODES, 0, 2, "Description", "Dagvinna 1"},  // a whole text of its own
      {IDTABLEPRGENERALPAYMENTCODES, kEnglish, 2, "Description", "Day work, first"},
      {IDTABLEPRGENERALPAYMENTCODES, 0, 3, "Text", "Næturvinna"},  // another field's text
      {IDTABLEPRGENERALPAYMENTCODES, kEnglish, 3, "Text", "Night work"},
      {IDTABLEPROTHERPAYMENTCODES, 0, 1, "Description", "Útborguð laun"},
      {IDTABLEPROTHERPAYMENTCODES, kEnglish, 1, "Description", "Net pay"},
  };
  for (const Translation& t : translations)
    AddRow(IDTABLEGETRANSLATE, {{"TableId", t.TableId},
                                {"LanguageId", t.Language},
                                {"SequenceNumber", t.Sequence},
                                {"FieldName", std::string(t.Field)},
                                {"Text", std::string(t.Text)}});
  for (const auto& [language, component, text] : {std::tuple{"is", 70, "Annað"}, std::tuple{"is", 77, "Yfirvinna"},
                                                   std::tuple{"en", 77, "Overtime"}, std::tuple{"en", 70, "Other"}})
    AddRow(IDTABLESYSTEMTEXTS,
           {{"LanguageID", std::string(language)}, {"ComponentId", component}, {"HintText", std::string(text)}});

  struct Case {
    const char* Code;
    const char* Description;
    int32_t Language;
    const char* Expected;
  };
  const Case cases[] = {
      {"300", "Dagvinna", kEnglish, "Day work"},
      {"300", "Dagvinna 1", kEnglish, "Day work, first"},
      {"300", "Dagvinna 7", kEnglish, "Day work 7"},
      {"300", "Dagvinna", kDanish, "Dagvinna"},
      {"914", "Útborguð laun", kEnglish, "Net pay"},
      {"300", "Yfirvinna", kEnglish, "Overtime"},  // no blank, found in the screen texts alone
      {"300", "Yfirvinna 12", kEnglish, "Overtime 12"},
      {"300", "Næturvinna", kEnglish, "Næturvinna"},
      {"999", "Dagvinna", kEnglish, "Dagvinna"},  // a code no table has
  };
  _TTablePrPostedPaySlipLine line(db_.get());
  line.Open();
  line.Insert();
  for (const Case& c : cases) {
    line.FieldByNameZv("PaymentCode")->SetAsString(c.Code);
    line.FieldByNameZv("Description")->SetAsString(c.Description);
    EXPECT_EQ(PrGetTranslateText(*db_, line, c.Language), c.Expected) << c.Code << " " << c.Description;
  }
  line.Cancel();
}

// Payroll takes part in a new period once its set-up is finished, and makes no payroll year: the
// period is added whatever its dates.
TEST_F(PayrollServices, ANewPeriodAfterThePayrollSetUp) {
  EXPECT_FALSE(PrFirstTimeInPayrollFinished(*db_));
  db_->SetGeCtrlNumber(43, 1);
  EXPECT_TRUE(PrFirstTimeInPayrollFinished(*db_));
  ASSERT_TRUE(gCreatePayrollYear.Holds());
  _TTableGeAccountPeriod periods(db_.get());
  periods.Open();
  for (int i = 0; i < 2; ++i) {
    ASSERT_NO_THROW(periods.Insert());
    periods.Validate(nullptr);
    periods.Post();
  }
  EXPECT_EQ(periods.GetRealRecordCount(), 2);
}

}  // namespace
}  // namespace zv::testing

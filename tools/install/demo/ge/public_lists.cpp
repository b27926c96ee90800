/*
 * Turns literal rows of field names and texts into table records, mostly through one template that
 * opens a table, inserts each row and closes it again. Holidays and the consolidation set-up are
 * written by hand, because they use typed fields or a method of their table. One entry point
 * writes the shared lists and the other the records of a single company. Nothing is looked up
 * before an insert, so each is meant to run once on a fresh installation.
 */
#include "tools/install/demo/ge/public_lists.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/consolidation.h"
#include "tables/ge/customs_lists.h"
#include "tables/system/company.h"
#include "tables/system/public_lists.h"
#include "tables/system/system_printers.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

using Row = std::vector<std::pair<const char*, std::string>>;

// Posts the rows through a table of the class, each validated as a user's entry is.
template <class T>
void Fill(TzvDefaultDatabase& db, const std::vector<Row>& rows, bool validate = true) {
  // The table lives only for this call, and an empty list of rows opens and closes it without
  // inserting anything.
  T t(&db);
  t.Open();
  for (const Row& row : rows) {
    t.Insert();
    // Cells are set in the order they are written in the row. Each name must be a field of the
    // table, since the pointer that comes back is used directly.
    for (const auto& [field, value] : row) t.FieldByNameZv(field)->SetAsString(value);
    // Validation is the default. Lists passed with false are posted as they stand, so their rows
    // must be complete and consistent in the literals themselves.
    validate ? t.ValidatePost() : t.Post();
  }
  t.Close();
}

// Row cells are strings, so a computed number goes through here: 101 becomes "101".
std::string Text(int value) { return std::to_string(value); }

}  // namespace

void FillPublicListsDemo(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // A row may leave out fields: only Denmark sets EUMember, and the other countries keep what
  // Insert gave them.
  Fill<_TTableCountry>(db, {{{"ISO2", "IS"}, {"ISO3", "ISL"}, {"LocalName", "Ísland"}, {"EnglishName", "Iceland"}, {"CurrencyCode", "ISK"}},
                            {{"ISO2", "DK"}, {"ISO3", "DNK"}, {"LocalName", "Danmörk"}, {"EnglishName", "Denmark"}, {"CurrencyCode", "DKK"}, {"EUMember", "1"}},
                            {{"ISO2", "GB"}, {"ISO3", "GBR"}, {"LocalName", "Bretland"}, {"EnglishName", "United Kingdom"}, {"CurrencyCode", "GBP"}},
                            {{"ISO2", "US"}, {"ISO3", "USA"}, {"LocalName", "Bandaríkin"}, {"EnglishName", "United States"}, {"CurrencyCode", "USD"}}});
  std::vector<Row> postCodes;
  // Gives five rows, 101 to 105, all Reykjavík; with 200 and 600 below the list holds seven.
  for (int code = 101; code <= 105; ++code) postCodes.push_back({{"PostCode", Text(code)}, {"City", "Reykjavík"}});
  postCodes.push_back({{"PostCode", "200"}, {"City", "Kópavogur"}});
  postCodes.push_back({{"PostCode", "600"}, {"City", "Akureyri"}});
  // Posted before the counties and banks, whose rows use codes from this list: 101, 102, 200 and
  // 600. A new county or bank elsewhere needs its post code added above.
  Fill<_TTablePostCodes>(db, postCodes);
  Fill<_TTableCounty>(db, {{{"Code", "0000"}, {"Name", "Reykjavíkurborg"}, {"ZipCode", "101"}, {"City", "Reykjavík"}},
                           {{"Code", "1000"}, {"Name", "Kópavogsbær"}, {"ZipCode", "200"}, {"City", "Kópavogur"}},
                           {{"Code", "6000"}, {"Name", "Akureyrarbær"}, {"ZipCode", "600"}, {"City", "Akureyri"}}});
  Fill<_TTableBank>(db, {{{"Code", "0101"}, {"Name", "Hafnarbanki hf."}, {"Office", "Aðalútibú"}, {"ZipCode", "101"}, {"City", "Reykjavík"}},
                         {{"Code", "0301"}, {"Name", "Norðurbanki hf."}, {"Office", "Miðbær"}, {"ZipCode", "102"}, {"City", "Reykjavík"}},
                         {{"Code", "1150"}, {"Name", "Sparisjóður Eyjafjarðar"}, {"Office", "Akureyri"}, {"ZipCode", "600"}, {"City", "Akureyri"}}});
  Fill<_TTableBankTransactionKey>(db, {{{"TransactionKey", "01"}, {"Description", "Innborgun"}},
                                       {{"TransactionKey", "02"}, {"Description", "Úttekt"}},
                                       {{"TransactionKey", "04"}, {"Description", "Millifærsla"}}}, false);
  Fill<_TTableIsat2008>(db, {{{"Code", "62.01"}, {"Description", "Hugbúnaðargerð"}, {"ErThjonusta", "1"}},
                             {{"Code", "10.20"}, {"Description", "Fiskvinnsla"}, {"ErIdnadur", "1"}}});
  Fill<_TTableIstarf95>(db, {{{"Code", "2131"}, {"Description", "Kerfisfræðingar"}},
                             {{"Code", "4121"}, {"Description", "Bókarar"}}});
  Fill<_TTableTitle>(db, {{{"Title", "Framkvæmdastjóri"}}, {{"Title", "Bókari"}}, {{"Title", "Sölustjóri"}}});
  Fill<_TTableLifeyrissjodir>(db, {{{"Code", "L010"}, {"Name", "Lífeyrissjóður verkafólks"}},
                                   {{"Code", "L020"}, {"Name", "Lífeyrissjóður verslunarfólks"}}});
  Fill<_TTableStettarfelog>(db, {{{"Code", "F010"}, {"Name", "Verkalýðsfélag Hafnar"}},
                                 {{"Code", "F020"}, {"Name", "Félag skrifstofufólks"}}});
  Fill<_TTableNation>(db, {{{"PersIdNumber", "0101302989"}, {"Name", "Jón Jónsson"}, {"Zipcode", "101"}},
                           {{"PersIdNumber", "1203705079"}, {"Name", "Anna Sigurðardóttir"}, {"Zipcode", "600"}}}, false);

  // This year's fixed holidays and its withholding-tax parameters.
  const int year = static_cast<int>(MachineDate() >> 16);
  // The year is the part of a packed date above its low 16 bits. It comes from the machine's
  // clock, so the holidays and the tax row below depend on the year in which the installation is
  // made.
  std::vector<Row> holidays;
  for (const auto& [month, day, name] : std::vector<std::tuple<int, int, const char*>>{
           {1, 1, "Nýársdagur"}, {5, 1, "Verkalýðsdagurinn"}, {6, 17, "Þjóðhátíðardagurinn"},
           {12, 24, "Aðfangadagur"}, {12, 25, "Jóladagur"}, {12, 26, "Annar í jólum"}, {12, 31, "Gamlársdagur"}})
    holidays.push_back({{"HoliDay", Text(static_cast<int>(PackDate(year, month, day)))}, {"Description", name},
                        {"GeneralHoliday", "1"}, {"BankHoliday", "1"}});
  {
    _TTableHoliDays t(&db);
    t.Open();
    // Cells are read here by position and not by name, so the packed date must stay first in each
    // row and the description second.
    for (const Row& row : holidays) {
      t.Insert();
      // The date was turned into text to fit a Row and is turned back here, so that the field
      // receives the packed number itself.
      t.Obj().HoliDay->SetAsInteger(std::stoi(row[0].second));
      t.Obj().Description->SetAsString(row[1].second);
      t.Obj().GeneralHoliday->SetAsBoolean(true);
      t.Obj().BankHoliday->SetAsBoolean(true);
      t.ValidatePost();
    }
  }
  // One row for the same year as the holidays. Values go in as text, so percentages with a
  // fraction carry a decimal comma, as in 31,49. Three rates go with two income limits: the limits
  // 472005 and 1325127 divide income into three bands.
  Fill<_TTableStadgreidsluforsendur>(
      db, {{{"Ar", Text(year)}, {"SkattprosentaBarna", "6"}, {"Personuafslattur0106", "68691"},
            {"Personuafslattur0712", "68691"}, {"FritekjumarkBarna", "180000"}, {"Nytingarhlutfall", "100"},
            {"HamarksLifeyrissjodsAfslattur", "4"}, {"SkattprosentaThrep1", "31,49"}, {"SkattprosentaThrep2", "37,99"},
            {"SkattprosentaThrep3", "46,29"}, {"TekjumorkThrep1", "472005"}, {"TekjumorkThrep2", "1325127"}}});

  // A tariff code with its two rates, depreciation groups, e-document constants.
  Fill<_TTableCustCode>(db, {{{"CustNumber", "0101.2100"}, {"Description", "Hreinræktaðir hestar til undaneldis"}}}, false);
  // Both rows repeat the CustNumber posted just above and differ in type, code and rate, 0 and 15
  // percent. Change the number in all three places together.
  Fill<_TTableCustMisc>(db, {{{"MiscType", "1"}, {"CustNumber", "0101.2100"}, {"CustCode", "A"}, {"RatePercent", "0"}},
                             {{"MiscType", "2"}, {"CustNumber", "0101.2100"}, {"CustCode", "E"}, {"RatePercent", "15"}}}, false);
  // The second group gives no lower or upper limit, only its rate of 3.
  Fill<_TTableDepreciationGroups>(db, {{{"GroupId", "10"}, {"Description", "Vélar og tæki"}, {"Depreciation", "20"},
                                        {"MinDepreciation", "10"}, {"MaxDepreciation", "35"}},
                                       {{"GroupId", "20"}, {"Description", "Byggingar"}, {"Depreciation", "3"}}});
  Fill<_TTableDepreciationAssetGroups>(db, {{{"AssetGroupId", "A1"}, {"Description", "Vélar"}},
                                            {{"AssetGroupId", "A2"}, {"Description", "Fasteignir"}}});
  Fill<_TTableUBLConstant>(db, {{{"Key", "ISK"}, {"Text", "Íslensk króna"}, {"ConstantCategory", "1"}},
                                {{"Key", "S"}, {"Text", "Virðisaukaskattur 24%"}, {"ConstantCategory", "2"}}}, false);
}

void FillPublicCompanyDemo(TzvDemoContext& context) {
  // The step is called for each company, but the records below belong to the first, so any other
  // index leaves before touching a table.
  if (context.CompanyIndex != 0) return;
  TzvDefaultDatabase& db = context.Database;
  const std::string company = context.Company.CompanyId;
  // The demo terminal prints invoices on its own printer in this company and on the office
  // printer in every other.
  Fill<_TTableSystemPrinters>(db, {{{"Key", "INVOICEPRINTER"}, {"TheTerminalName", kDemoTerminal}, {"CompanyId", company},
                                    {"PrinterDriverName", "Reikningaprentari"}, {"Copies", "2"}},
                                   {{"Key", "INVOICEPRINTER"}, {"TheTerminalName", kDemoTerminal},
                                    {"PrinterDriverName", "Skrifstofuprentari"}, {"Copies", "1"}}}, false);

  // The list holds the first two companies of the register.
  std::vector<Row> members;
  {
    // The inner block ends this table's life before the lists are written. The trailing underscore
    // is needed because register is a reserved word in C++.
    _TTableCompany register_(&db);
    register_.Open();
    // Stops at the second company or at the end of the table, whichever comes first. With a single
    // company the list gets one member, and with none Fill inserts nothing.
    for (register_.First(); !register_.Eof() && members.size() < 2; register_.Next())
      members.push_back({{"ConsolidationCompanyListNumber", "SAM"}, {"CompanyNumber", register_.Obj().CompanyId->AsString()}});
  }
  // The list's head goes in before its members, which refer to it by the same number, SAM.
  Fill<_TTableConsolidationCompanyList>(db, {{{"Number", "SAM"}, {"Name", "Samstæða"}}});
  Fill<_TTableConsolidationCompanies>(db, members);
  _TTableGEConsolidationSetup setups(&db);
  setups.Open();
  setups.Insert();
  setups.Obj().TextId->SetAsString("MANUDUR");
  // Both texts are handed to the table's own method with the field they are meant for, while the
  // new record is still open. The words in angle brackets are stored as part of the text.
  setups.OnSetJournalFieldsText(*setups.Obj().JournalText, "Samstæða <fyrirtæki>");
  setups.OnSetJournalFieldsText(*setups.Obj().JournalDescription, "<fyrirtæki> <tilvísun>");
  setups.ValidatePost();
}

}  // namespace zv

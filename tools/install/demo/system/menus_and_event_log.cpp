/*
 * Fills system records in two passes. The installation pass writes menu files and registers them,
 * then adds the language and country lists, partly through a second database opened for the
 * country. The company pass stores a customer template, two grid layouts and log, version and
 * digest rows. Nothing here draws from the step's generator, so the records differ between
 * companies only by company id.
 */
#include "tools/install/demo/system/menus_and_event_log.h"

#include <filesystem>
#include <fstream>
#include <tuple>
#include <utility>
#include <memory>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/system/default_record_services.h"
#include "tables/system/event_log_services.h"
#include "tables/system/languages.h"
#include "tables/system/menus.h"
#include "tables/system/view_layouts.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"
#include "vocabulary/combo_types.h"

namespace zv {

namespace {

constexpr double kDemoDay = 46023.0;  // 2 January 2026

// The COMMON tables of the demo's country are reached through a database of that country.
std::unique_ptr<TzvDefaultDatabase> CountryDatabase(TzvDefaultDatabase& db) {
  // Directory, table definitions and company are copied from the open database, and everything is
  // set before Open. The caller owns the result and must keep it alive as long as a table uses it.
  auto country = std::make_unique<TzvDefaultDatabase>();
  country->SetDirectory(db.Directory());
  country->SetTableDefPath(db.TableDefPath());
  country->SetUserId("admin");
  country->SetCompany(db.GetCompany());
  country->SetCountryDependentCode("IS");
  country->Open();
  return country;
}

void AddMenus(TzvDemoContext& context) {
  const std::filesystem::path folder = std::filesystem::path(context.Folder) / "Menu";
  std::filesystem::create_directories(folder);
  // Each stream is a temporary, closed at the end of its statement, so both files are written out
  // before the menu table opens. An existing file is overwritten.
  std::ofstream(folder / kMainMenuFile) << "[zvMain]\n";
  std::ofstream(folder / "Bokhald.Mnu") << "[Bokhald]\n";
  _TTableZvMenus menus(&context.Database);
  // The folder path has no slash at its end, so one is added here, and the path is given before
  // Open.
  menus.SetMenuPath(folder.string() + "/");
  menus.Open();  // an empty register gets the main menu
  menus.Insert();
  menus.Obj().MenuId->SetAsString("Bokhald");
  menus.Obj().MenuFile->SetAsString("Bokhald.Mnu");
  menus.Obj().Description->SetAsString("Bókhald");
  menus.Validate(nullptr);
  menus.Post();
}

void AddLanguagesAndCountries(TzvDemoContext& context) {
  _TTableSupportedLanguages supported(&context.Database);
  supported.Open();
  // The third value marks the system language: true for IS, false for EN.
  for (auto [code, name, system] : {std::tuple{"IS", "Icelandic", true}, std::tuple{"EN", "English", false}}) {
    supported.Insert();
    supported.Obj().LanguageCode->SetAsString(code);
    supported.Obj().LanguageNameInEnglish->SetAsString(name);
    supported.Obj().SystemLanguage->SetAsBoolean(system);
    supported.Post();
  }
  _TTableSupportedCountries countries(&context.Database);
  countries.Open();
  for (auto [code, name] : {std::pair{"IS", "Iceland"}, std::pair{"DK", "Denmark"}, std::pair{"GB", "England"}}) {
    countries.Insert();
    countries.Obj().CountryCode->SetAsString(code);
    countries.Obj().CountryNameInEnglish->SetAsString(name);
    countries.Post();
  }
  // Declared before the table that takes its raw pointer, so it also outlives that table if an
  // insert throws.
  std::unique_ptr<TzvDefaultDatabase> country = CountryDatabase(context.Database);
  _TTableLanguage languages(country.get());
  languages.Open();
  // The local name is the Icelandic one, not the language's own: EN gets "Enska" and DA "Danska".
  for (auto [code, local, english] : {std::tuple{"IS", "Íslenska", "Icelandic"},
                                      std::tuple{"EN", "Enska", "English"},
                                      std::tuple{"DA", "Danska", "Danish"}}) {
    languages.Insert();
    languages.Obj().Code->SetAsString(code);
    languages.Obj().LocalName->SetAsString(local);
    languages.Obj().EnglishName->SetAsString(english);
    languages.Validate(nullptr);
    languages.Post();
  }
  // The table is closed before the database it reads through.
  languages.Close();
  country->Close();
}

// New customers of the company start in the demo's town, on its payment terms.
void StoreCustomerDefault(TzvDemoContext& context) {
  // The record is filled in as if a customer were being added, handed to DefaultRecord while the
  // insert is still open, and then cancelled, so no customer SNIDMAT is posted.
  _TTableARCustomer customers(&context.Database);
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString("SNIDMAT");  // a key: cleared in every new customer
  customers.Obj().City->SetAsString("Reykjavík");
  customers.Obj().ZipCode->SetAsString("101");
  customers.Obj().CountryCode->SetAsString("IS");
  int32_t result = 0;
  DefaultRecord(context.Database, customers, 0, result);
  customers.Cancel();
}

void StoreLayouts(TzvDemoContext& context) {
  TSaveViewInfo admin{};
  // The layouts start value-initialised and set only byte 1, so 2 against 1 is their whole
  // difference. This one is saved as the view's default, the other under the user "jon", both with
  // the same view id and kind.
  admin.Bytes[1] = 2;  // sorted by the customers' names
  TSaveViewInfo jon{};
  jon.Bytes[1] = 1;  // by their numbers
  SaveDefaultGridSetup(context.Database, kDemoLayoutViewId, admin, kDemoLayoutKind, 0, 0);
  SaveViewInfo(context.Database, kDemoLayoutViewId, jon, "jon", kDemoLayoutKind, 0, 0);
}

void AddEventLog(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  Log(db, "Fyrirtæki " + context.Company.CompanyId + " stofnað", _cbzvSystemOperation, 1);
  Log(db, "0101302989 Pnr. frá 101 til 105 LÉST", _cbzvLogNationUpdate, _cbzvDataChange, 2);
  Log(db, "Þjóðskráruppfærsla: 1 breyting", _cbzvLogNationUpdate, _cbzvLogMessage, 2);
  InsertVersion(db, "2026.1", kDemoDay);
  // The company id is part of the digested text, so each company registers a text of its own.
  InsertMD5Hash(db, "Greiðslubunki 2026-01-02 " + context.Company.CompanyId, _cbzvMD5SAL,
                "Greiðslubunki");
}

}  // namespace

// RunDemoSteps calls this once, on the first company and before FillSystemCompany; a call per
// company would insert the same shared codes again.
void FillSystemInstallation(TzvDemoContext& context) {
  AddMenus(context);
  AddLanguagesAndCountries(context);
}

void FillSystemCompany(TzvDemoContext& context) {
  StoreCustomerDefault(context);
  StoreLayouts(context);
  AddEventLog(context);
}

}  // namespace zv

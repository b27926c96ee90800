// The open installation: bank test, system export and the walk over the companies, each company
// on a database of its own.
#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/record_file_status.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/system/company.h"
#include "tool/actions.h"
#include "tool/param_manager.h"
#include "tool/tool_program.h"

namespace zv {

namespace {

// The companies to clean, in the register's order: all, or those of -Company.
std::vector<std::string> CompaniesToClean(_TTableCompany& companyTable, const TParamManager& params) {
  // Given without a value it names no company: said, rather than a run that does nothing at all.
  if (params.ContainsKey("Company") && _BOff_(params.GetValue("Company")).empty())
    throw Exception(zvFormatString(
        "Valkosturinn -Company nefnir ekkert fyrirtæki; gefðu auðkenni fyrirtækis á eftir honum. Ekkert var gert.", {},
        0));
  if (params.ContainsKey("Company")) {
    companyTable.SetIndexNumber(1);
    companyTable.SetRange({params.GetValue("Company")});
  }
  std::vector<std::string> companies;
  for (companyTable.First(); !companyTable.Eof(); companyTable.Next())
    companies.push_back(companyTable.Obj().CompanyId->AsString());
  return companies;
}

// Runs the actions over one company; false when any of them failed it, so that the run's exit
// code tells every script that runs the tool that a company was not done.
bool CleanCompany(const TToolRun& run, const std::string& companyId, bool severalCompanies) {
  std::unique_ptr<TzvDefaultDatabase> companyDatabase;
  try {
    companyDatabase = std::make_unique<TzvDefaultDatabase>();
    const TzvDefaultDatabase& base = run.BaseDatabase;
    companyDatabase->SetUserId(base.UserId());
    companyDatabase->SetCountryDependentCode(base.CountryDependentCode());
    companyDatabase->SetDirectory(base.Directory());
    companyDatabase->SetTableDefPath(base.TableDefPath());
    companyDatabase->SetCheckRecordValues(base.CheckRecordValues());
    companyDatabase->SetCompany(companyId);
    companyDatabase->Open();
    TzvDefaultDatabase& db = *companyDatabase;
    PerformCorrections(run.Params, db, run.Out);
    CleanUpChangeLogs(run.Params, db, run.Out);
    ReplaceTexts(run.Params, db, run.Out);
    RunBenchmark(run.Params, db, run.Out);
    DeleteVendorInvoices(run.Params, db, run.Out);
    // Exported only when asked for: -Export, or -Table with -To (every command line that exported
    // before). -Table alone names the tables of -Modified and -Benchmark, not an export.
    if (run.Params.ContainsKey("Export") ||
        (run.Params.ContainsKey("Table") && run.Params.ContainsKey("To")))
      ExportTable(run.Params, db, run.Out, severalCompanies);
  } catch (const std::exception& e) {
    std::string company = companyDatabase ? companyDatabase->Company() : companyId;
    OutError(run.Out, Format("Error cleaning up company %s : %s", {company, std::string(e.what())}), e);
    const auto* storage = dynamic_cast<const EzvDatabaseError*>(&e);
    if (storage && storage->ErrorNumber == rmstatus::IoError) {
      // A walk that met damage stops there: nothing it read so far was written anywhere.
      run.Out(Format("Company %s : a record file is damaged or cannot be read; the action was not completed",
                     {company}));
    }
    return false;
  }
  return true;
}

}  // namespace

bool RunOnInstallation(const TToolRun& run) {
  TzvDefaultDatabase& base = run.BaseDatabase;
  base.Open();
  auto companyTable = std::make_unique<_TTableCompany>(&base);
  companyTable->Open();
  companyTable->First();
  base.SetCompany(companyTable->Eof() ? std::string() : companyTable->Obj().CompanyId->AsString());

  if (TestBankAccount(run.Params, base, run.Out, run.Ini)) return true;
  if (run.Params.ContainsKey("System")) {
    ExportTable(run.Params, base, run.Out);
    return true;
  }
  const std::vector<std::string> companies = CompaniesToClean(*companyTable, run.Params);
  bool allDone = true;
  for (const std::string& companyId : companies)
    allDone = CleanCompany(run, companyId, companies.size() > 1) && allDone;
  return allDone;
}

}  // namespace zv

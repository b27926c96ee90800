// The built program over installations made by the installation maker: which companies it walks,
// the per-company error path, the export only on request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/installation/test_installation.h"
#include "tests/tool/program_demo.h"
#include "tests/tool/tool_run.h"
#include "tools/install/installation_maker.h"

namespace zv::test {
namespace {

std::vector<std::string> Head(const std::string& dir) {
  return {"vuDuzarar Running.", "Directory : " + dir + "DATA/",
          "ViewIni : " + dir + "ViewIni/Default/"};
}

std::vector<std::string> With(std::vector<std::string> lines, std::initializer_list<std::string> more) {
  lines.insert(lines.end(), more);
  return lines;
}

// What the purchase-invoice deletion prints for a company without invoices: what it found, then
// what it deleted.
std::vector<std::string> NoInvoices(const std::string&) { return {"Deleted Invoices:0", "Invoices deleted : 0"}; }

class ToolCompanies : public ::testing::Test {
protected:
  // An installation with the companies given, the program beside its settings file.
  std::string Install(const std::string& name, std::vector<TzvInstallationCompany> companies) {
    installations_.push_back(std::make_unique<TestInstallation>(std::move(companies), name));
    std::string dir = installations_.back()->Path().string() + "/";
    PlaceTool(dir);
    return dir;
  }
  void TearDown() override { installations_.clear(); }

  std::vector<std::unique_ptr<TestInstallation>> installations_;
};

TEST_F(ToolCompanies, WalksTheRegisterOrOneCompany) {
  std::string dir = Install("walk", {{"VH", "Vélsmiðja Hafnar hf."},
                                     {"FT", "Fiskverkun Þórshafnar ehf."},
                                     {"BI", "Bókabúð Ísafjarðar ehf."}});
  struct Case {
    std::vector<std::string> Args;
    std::vector<std::string> Companies;
  };
  const Case cases[] = {
      {{"-VendorInvoiceDelete"}, {"VH", "FT", "BI"}},
      {{"-VendorInvoiceDelete", "-Company", "FT"}, {"FT"}},
      {{"-vendorinvoicedelete", "-COMPANY", "bi"}, {"BI"}},
      {{"-VendorInvoiceDelete", "-company", "XX"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = Head(dir);
    for (const std::string& company : c.Companies)
      for (const std::string& line : NoInvoices(company)) expected.push_back(line);
    ToolResult r = RunTool(dir, c.Args);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Lines, expected) << c.Args[0];
  }
}

// The installation in maintenance mode keeps every user out but the administrator, as whom the
// tool runs: it walks its companies as before.
TEST_F(ToolCompanies, MaintenanceModeLeavesTheToolItsCompanies) {
  std::string dir = Install("maintenance", {{"VH", "Vélsmiðja Hafnar hf."}, {"FT", "Fiskverkun"}});
  installations_.back()->Connect("VH", "admin")->SetSystemCtrlIntNumber(24955, 1);
  EXPECT_THROW(installations_.back()->Connect("FT", "jon"), std::exception);
  ToolResult r = RunTool(dir, {"-VendorInvoiceDelete"});
  EXPECT_EQ(r.ExitCode, 0);
  std::vector<std::string> expected = Head(dir);
  for (const char* company : {"VH", "FT"})
    for (const std::string& line : NoInvoices(company)) expected.push_back(line);
  EXPECT_EQ(r.Lines, expected);
}

TEST_F(ToolCompanies, PlainRunsDoNotExportAndTableOrExportDo) {
  std::string dir = Install("export", {{"VH", "Vélsmiðja Hafnar hf."}, {"FT", "Fiskverkun"}});
  // Neither -Export nor -Table: nothing to report for any company (no export error).
  for (auto args : {std::vector<std::string>{}, {"-WS"}}) {
    ToolResult r = RunTool(dir, args);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Lines, Head(dir));
  }
  // An action that fails for a company is no success: every company is still tried, and the exit
  // code tells a script that runs the tool.
  struct Case {
    std::vector<std::string> Args;
    std::vector<std::string> Error;
  };
  const Case cases[] = {{{"-Export"}, {" : No Table defined to export!"}},
                        // A registered file that no table class serves; the table asked for follows.
                        {{"-Table", "GLCSTHEA", "-To", "x.json"},
                         {" : Table Class not found!", "Enginn töfluklasi þjónar töflunni \"GLCSTHEA\""}}};
  for (const Case& c : cases) {
    ToolResult r = RunTool(dir, c.Args);
    EXPECT_EQ(r.ExitCode, 2);
    std::vector<std::string> expected = Head(dir);
    for (const char* company : {"VH", "FT"}) {
      expected.push_back(std::string("Error cleaning up company ") + company + c.Error[0]);
      expected.insert(expected.end(), c.Error.begin() + 1, c.Error.end());
    }
    EXPECT_EQ(r.Lines, expected);
  }
  // An export names its file and the records written.
  ToolResult r = RunTool(dir, {"-Table", "GLTRANS", "-To", "x.json", "-Company", "VH"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Lines, With(Head(dir), {"Exported 0 records of GLTRANS.DAT to " + dir + "GLTRANS.DAT_x.json"}));
}

TEST_F(ToolCompanies, BankTestAndSystemExportEndTheRun) {
  std::string dir = Install("system", {{"VH", "Vélsmiðja Hafnar hf."}});
  // Without a service address the bank test only says so; nothing else of the run follows.
  ToolResult r = RunTool(dir, {"-System", "-TestBank", "-Company", "VH"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Lines, With(Head(dir), {"Error : Ekkert veffang er gefið fyrir greiðsluþjónustu bankans: settu "
                                      "PAYMENTSURL í hlutann [BANK] í vuDuzarar.ini"}));
  r = RunTool(dir, {"-System", "-Company", "VH"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Lines, With(Head(dir), {"Program terminated due to an exception",
                                      "No Table defined to export!"}));
}

TEST_F(ToolCompanies, AnEmptyRegisterCleansNothing) {
  std::string dir = Install("empty", {});
  ToolResult r = RunTool(dir, {"-VendorInvoiceDelete"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Lines, Head(dir));

}

// The demo installation as scripts/demo makes it: the installation maker's own program (with a
// fifth of the ledger rows, among them still rows with broken due dates), then the due-date repair
// over its company, twice. One installation is a copy of the build's shared one, the other made
// here by the program again: the same seed gives the same repairs.
TEST_F(ToolCompanies, DemoInstallationsRepeatWithTheirSeed) {
  const InstallationShape shape = MkinstallProgramDemo();
  const TestInstallation shared(shape, "demo_a");
  const std::string made = FreshFolder("demo_b");
  const std::string maker =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mkinstall").string();
  const std::string& company = shape.Companies[0].CompanyId;
  ASSERT_EQ(std::system((maker + " --demo --seed " + std::to_string(shape.Seed) + " --rows " +
                         std::to_string(shape.LedgerRows) + " --company '" + company + "=" +
                         shape.Companies[0].Name + "' " + made + " >/dev/null")
                            .c_str()),
            0);
  std::vector<std::vector<std::string>> firstRuns;
  for (const std::string& dir : {shared.Path().string() + "/", made}) {
    PlaceTool(dir);
    ToolResult r = RunTool(dir, {"-DueDate", "-Company", "VH"});
    EXPECT_EQ(r.ExitCode, 0);
    ASSERT_GE(r.Lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(r.Lines.begin(), r.Lines.begin() + 3), Head(dir));
    EXPECT_EQ(r.Lines[3], "VH - GLTrans DueDate Check......");
    for (size_t i = 4; i < r.Lines.size(); ++i)
      EXPECT_EQ(r.Lines[i].rfind("VH - Fixed GLTrans DueDate : RID:", 0), 0u) << r.Lines[i];
    firstRuns.emplace_back(r.Lines.begin() + 3, r.Lines.end());
    // Repaired once, nothing is left to repair.
    r = RunTool(dir, {"-DueDate", "-Company", "VH"});
    EXPECT_EQ(r.Lines, With(Head(dir), {"VH - GLTrans DueDate Check......"}));
  }
  EXPECT_EQ(firstRuns[0], firstRuns[1]);
}

// Installations copied from other systems name their folders and files in any letter case.
TEST_F(ToolCompanies, FoldersAndFilesInAnyLetterCase) {
  std::string dir = Install("lettercase", CompanyVH());
  std::filesystem::rename(dir + "DATA/SYSTEM/COMPANY.DAT", dir + "DATA/SYSTEM/company.dat");
  std::filesystem::rename(dir + "DATA/SYSTEM", dir + "DATA/System");
  std::filesystem::rename(dir + "DATA", dir + "data");
  ToolResult r = RunTool(dir, {"-VendorInvoiceDelete", "-Path", dir + "Data\\"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Lines, With({"vuDuzarar Running.", "Directory : " + dir + "data/", "ViewIni : " + dir + "ViewIni/Default/"},
                          {NoInvoices("VH")[0], NoInvoices("VH")[1]}));
}

// A data folder that is not there is named in the platform's one separator, never a mix.
TEST_F(ToolCompanies, AMissingDataFolderIsNamedInOneKindOfSeparator) {
  std::string dir = Install("nopath", CompanyVH());
  ToolResult r = RunTool(dir, {"-Path", "/nonexistent/inst"});
  EXPECT_EQ(r.ExitCode, 1);
  std::string all;
  for (const std::string& l : r.Lines) all += l + "\n";
  EXPECT_NE(all.find("/nonexistent/inst"), std::string::npos) << all;
  EXPECT_EQ(all.find('\\'), std::string::npos) << all;
}

TEST_F(ToolCompanies, AMissingRegisterEndsTheProgram) {
  std::string dir = Install("noregister", CompanyVH());
  std::filesystem::remove(dir + "DATA/SYSTEM/COMPANY.DAT");
  ToolResult r = RunTool(dir, {});
  EXPECT_EQ(r.ExitCode, 1);
  ASSERT_GE(r.Lines.size(), 5u);
  EXPECT_EQ(r.Lines[3], "Program terminated due to an exception");
}


// A company option that only begins an id, runs past the field or is empty names no company; a
// company whose folder is gone is an error of its own, and the next company is still cleaned.
TEST_F(ToolCompanies, OnlyTheNamedCompanyAndOneFailingCompanyStopsNoOther) {
  std::string dir = Install("edges", {{"VH", "Vélsmiðja Hafnar hf."}, {"FT", "Fiskverkun"}, {"BI", "Bókabúð"}});
  for (const char* company : {"V", "VHVHVHVHVHVH"}) {
    ToolResult r = RunTool(dir, {"-VendorInvoiceDelete", "-Company", company});
    EXPECT_EQ(r.ExitCode, 0) << company;
    EXPECT_EQ(r.Lines, Head(dir)) << company;
  }
  // Given without a value, empty or followed by another option, it is said in words, and nothing
  // is done.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-VendorInvoiceDelete", "-Company", ""},
                                               std::vector<std::string>{"-Company", "-VendorInvoiceDelete"},
                                               std::vector<std::string>{"-VendorInvoiceDelete", "-Company"}}) {
    ToolResult r = RunTool(dir, args);
    EXPECT_EQ(r.ExitCode, 1) << ::testing::PrintToString(args);
    std::string all;
    for (const std::string& l : r.Lines) all += l + "\n";
    EXPECT_NE(all.find("Valkosturinn -Company nefnir ekkert fyrirtæki"), std::string::npos) << all;
    EXPECT_EQ(all.find("Deleted Invoices"), std::string::npos) << all;
  }
  std::filesystem::remove_all(dir + "DATA/COMPANY/FT");
  ToolResult r = RunTool(dir, {"-VendorInvoiceDelete"});
  EXPECT_EQ(r.ExitCode, 2);
  ASSERT_GE(r.Lines.size(), 8u) << ::testing::PrintToString(r.Lines);
  EXPECT_EQ(std::vector<std::string>(r.Lines.begin() + 3, r.Lines.begin() + 5), NoInvoices("VH"));
  EXPECT_EQ(r.Lines[5].rfind("Error cleaning up company FT : ", 0), 0u) << r.Lines[5];
  EXPECT_EQ(std::vector<std::string>(r.Lines.end() - 2, r.Lines.end()), NoInvoices("BI"));
}

}  // namespace
}  // namespace zv::test

// Installations made from the declared layouts: folders, settings file, register and demo data.
#include "tools/install/installation_maker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/table_def.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/modules.h"
#include "engine/table_layout.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/system/company.h"
#include "tables/system/system_shared_tables.h"
#include "tables/system/users.h"
#include "tables/ge/company_record.h"
#include "tests/support/installation/test_installation.h"
#include "tests/tools/install/small_demo.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

std::string Folder(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("zv_install_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(p);
  return p.string();
}

// Takes a test's folder away when the test ends, passed or failed.
struct TFolderRemovedAtEnd {
  std::string Path;
  ~TFolderRemovedAtEnd() {
    std::error_code ignored;
    fs::remove_all(Path, ignored);
  }
};

// Every field of every record of a table, as text, in index-0 order; the time stamps of creation
// and change are left out: records the demo posts through the tables carry the clock's time.
std::string Dump(TzvTable& t) {
  std::string out;
  for (t.First(); !t.Eof(); t.Next()) {
    for (int i = 0; i < t.zvFieldCount(); ++i) {
      TzvField& f = *t.zvFieldList().Fields(i);
      if (f.FieldName() == "RecordCreated" || f.FieldName() == "RecordModified") continue;
      out += f.AsString() + "|";
    }
    out += "\n";
  }
  return out;
}

// The demo contents of an installation: the register and company FT's settings tables.
std::string DemoContents(const std::string& dir) {
  TzvDefaultDatabase db;
  db.SetDirectory(dir + "/DATA/");
  db.SetTableDefPath(dir + "/ViewIni/Default/");
  db.SetCompany("FT");
  db.Open();
  return Dump(*GetCompanyTable(db)) + Dump(*GetCompanyGroupHeadTable(db)) +
         Dump(*GetCompanyGroupLineTable(db)) + Dump(*GetCompanyGroupLinkTable(db)) +
         Dump(*GetUsersTable(db)) + Dump(*GetGeCompTable(db)) + Dump(*GetGeControlNumbersTable(db)) +
         Dump(*GetGeControlStringsTable(db)) + Dump(*GetGeNumbersTable(db));
}

TEST(TablesInstallation, FoldersFilesAndSettingsFile) {
  std::string dir = Folder("plain");
  TFolderRemovedAtEnd removed{dir};
  test::NoDiskSyncs noSyncs;
  MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  for (const TzvTableLayout* t : DeclaredLayouts()) {
    std::string stem = t->PhysicalName;
    EXPECT_TRUE(fs::exists(dir + "/ViewIni/Default/" + stem + ".TAB")) << stem;
    EXPECT_TRUE(fs::exists(dir + "/ViewIni/Default/" + stem + ".VIE")) << stem;
    std::string data = t->Folder == TzvDataFolder::Company  ? "/DATA/COMPANY/VH/"
                       : t->Folder == TzvDataFolder::System ? "/DATA/SYSTEM/"
                                                            : "/DATA/COMMON/";
    if (t->CountryDependent) data += "IS/";
    EXPECT_TRUE(fs::exists(dir + data + stem + ".DAT")) << stem;
  }
  std::ifstream ini(dir + "/vuDuzarar.ini");
  std::stringstream text;
  text << ini.rdbuf();
  EXPECT_EQ(text.str(),
            "[DATAPATHS]\r\nDEFAULT=%DEFAULTPATH%DATA\\\r\n[VIEWPATHS]\r\nDEFAULT=%DEFAULTPATH%ViewIni\\\r\n");

  // Without demo data the company tables are empty and the register holds the companies given.
  TzvDefaultDatabase db;
  db.SetDirectory(dir + "/DATA/");
  db.SetTableDefPath(dir + "/ViewIni/Default/");
  db.SetCompany("VH");
  db.Open();
  _TTableCompany* companies = GetCompanyTable(db);
  companies->First();
  EXPECT_EQ(companies->Obj().CompanyId->AsString(), "VH");
  EXPECT_EQ(companies->Obj().Name->AsString(), "Vélsmiðja Hafnar hf.");
  EXPECT_EQ(companies->RecordCount(), 1);
  EXPECT_EQ(GetGeControlNumbersTable(db)->RecordCount(), 0);
}

// Over a views folder that exists in other letter cases, the definition files found there in any
// case are written over, and no second folder or file of another spelling is made beside them.
TEST(TablesInstallation, DefinitionFilesInAnExistingFolderOfOtherCaseAreWrittenOver) {
  std::string dir = Folder("older_views");
  TFolderRemovedAtEnd removed{dir};
  test::NoDiskSyncs noSyncs;
  const TzvTableLayout& first = *DeclaredLayouts().front();
  std::string lower = first.PhysicalName;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  fs::create_directories(dir + "/viewini/default");
  for (const char* ext : {".tab", ".vie"}) std::ofstream(dir + "/viewini/default/" + lower + ext) << "older";
  MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  EXPECT_FALSE(fs::exists(dir + "/ViewIni"));
  EXPECT_EQ(fs::file_size(dir + "/viewini/default/" + lower + ".tab"), 102 * LayoutFieldDefs(first).size());
  EXPECT_GT(fs::file_size(dir + "/viewini/default/" + lower + ".vie"), 149u);
  int definitionFiles = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir + "/viewini/default")) {
    (void)e;
    ++definitionFiles;
  }
  std::set<std::string> names;
  for (const TzvTableLayout* t : DeclaredLayouts()) names.insert(t->PhysicalName);
  EXPECT_EQ(definitionFiles, static_cast<int>(2 * names.size()));
}

TEST(TablesInstallation, DemoDataDependsOnTheSeedAlone) {
  // Two seeds' installations, made once per build as templates (by this process or another), and
  // a third making here, over a copy of the first seed's, with the second seed: it must give what
  // the second seed's template holds, the same seed giving the same records and a making over a
  // folder replacing what was there. Every step runs. The contents compared here hold no ledger
  // rows (DemoLedgerRows covers them) nor anything the rows' number changes, so the first seed's
  // installation is the full demo, whose rows are many where the second seed's are few. Both
  // templates are other tests' too (the full demo nearly every demo test's, seed 8 the ledger
  // rows'), so this case costs one making of its own.
  test::TestInstallation a(test::FullDemo(), "seed_a"), c(test::SmallDemo(8), "seed_c");
  const std::string contents = DemoContents(a.Path().string());
  EXPECT_NE(contents, DemoContents(c.Path().string()));
  EXPECT_NE(contents.find("GE-TRANS"), std::string::npos);
  EXPECT_NE(contents.find("Samstæða"), std::string::npos);
  EXPECT_NE(contents.find("Anna Sigurðardóttir"), std::string::npos);
  // Folders from the settings file end in a backslash: joined with a name they make no folder
  // whose name holds one.
  int entries = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(a.Path())) {
    ++entries;
    EXPECT_EQ(e.path().filename().string().find('\\'), std::string::npos) << e.path();
  }
  EXPECT_GT(entries, 100);

  // A second making over the same folder replaces what was there.
  test::NoDiskSyncs noSyncs;
  TzvInstallationOptions again{a.Path().string(), test::CompaniesVHAndFT(), true, 8};
  again.LedgerRows = test::kSmallDemoLedgerRows;
  MakeInstallation(again);
  EXPECT_EQ(DemoContents(a.Path().string()), DemoContents(c.Path().string()));
}

TEST(TablesInstallation, RefusesCompanyIdsThatAreNoFolderNames) {
  TFolderRemovedAtEnd removed{Folder("bad")};
  for (const char* id : {"", "A/B", "..", "X\\Y"})
    EXPECT_THROW(MakeInstallation({Folder("bad"), {{id, "Nafn"}}, false, 1}), Exception) << id;
}

}  // namespace
}  // namespace zv

// Every declared table against the engine's registry, and every registered class with a declared
// layout made, opened and posted to on a fresh installation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/table_ids.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tests/support/installation/test_installation.h"
#include "tools/install/installation_maker.h"
#include "tables/modules.h"
#include "tables/table_module.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

const char* DatapathOf(TzvDataFolder folder) {
  return folder == TzvDataFolder::System ? "SYSTEM" : folder == TzvDataFolder::Common ? "COMMON" : "COMPANY";
}

// The registry row of the id; fails the test when there is none.
const TzvTableRegistryEntry* RowOf(int32_t tableId, TzvTableRegistryEntry& row) {
  for (int i = 0; i < TableRegistryCount(); ++i) {
    row = TableRegistryRowAt(i);
    if (row.TableId == tableId) return &row;
  }
  return nullptr;
}

int CountRecords(TzvTable& t) {
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) ++n;
  return n;
}

TEST(DeclaredTables, AgreeWithTheRegistry) {
  RegisterDataLayerTableClasses();
  std::set<std::string> stems;
  std::set<int32_t> ids;
  for (const TzvTableModule* module : DataLayerModules()) {
    for (const TzvTableLayout* layout : module->Layouts) {
      SCOPED_TRACE(std::string(module->Name) + " " + layout->PhysicalName);
      EXPECT_TRUE(stems.insert(layout->PhysicalName).second) << "file declared twice";
      EXPECT_TRUE(ids.insert(layout->TableId).second) << "id declared twice";
      TzvTableRegistryEntry row;
      ASSERT_NE(RowOf(layout->TableId, row), nullptr) << "no registry row";
      EXPECT_EQ(row.FileStem, layout->PhysicalName);
      EXPECT_EQ(FileNameToIdTableCons(LayoutFileName(*layout)), layout->TableId);
      if (layout->CountryDependent) {
        EXPECT_EQ(layout->Folder, TzvDataFolder::Common);
      }
      if (layout->Class == nullptr) continue;
      EXPECT_EQ(row.ClassName, layout->Class->ClassName);
      EXPECT_EQ(GetzvTableClassFromId(layout->TableId), layout->Class);

      // The class made by the registry's factory sits in the layout's file and folder.
      ASSERT_NE(layout->Class->Create, nullptr);
      std::unique_ptr<TzvTable> table = layout->Class->Create();
      EXPECT_EQ(table->Layout(), layout);
      EXPECT_EQ(table->TableClass(), layout->Class);
      EXPECT_EQ(table->TableName(), LayoutFileName(*layout));
      EXPECT_EQ(table->Datapath(), DatapathOf(layout->Folder));
      EXPECT_EQ(table->UseCompany, layout->Folder == TzvDataFolder::Company);
      EXPECT_EQ(table->CountryDependent(), layout->CountryDependent);
      // The posted project heads keep the open heads' id (their lines and links name that table).
      int32_t id = layout->TableId == IDTABLEPJPOSTEDJOURNALHEAD ? IDTABLEPJJOURNALHEAD : layout->TableId;
      // The currency heads carry the id of their rate lines.
      if (layout->TableId == IDTABLECURRENCYHEADS) id = IDTABLECURRENCYLINES;
      EXPECT_EQ(table->TableID(), id);
    }
  }
  EXPECT_EQ(stems.size(), DeclaredLayouts().size());
}

TEST(DeclaredTables, EveryRegisteredClassOpensAndReadsWhatIsPosted) {
  fs::path dir = fs::temp_directory_path() / ("zv_declared_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  test::NoDiskSyncs noSyncs;
  MakeInstallation({dir.string(), {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  TzvDefaultDatabase db;
  db.SetDirectory(dir.string() + "/DATA/");
  db.SetTableDefPath(dir.string() + "/ViewIni/Default/");
  db.SetCompany("VH");
  db.SetCountryDependentCode("IS");  // the country folder the installation makes under COMMON
  db.Open();

  int checked = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr) continue;
    std::unique_ptr<TzvTable> table = row.Class->Create();
    const TzvTableLayout* layout = table->Layout();
    if (layout == nullptr) continue;  // a class without a declared layout (the engine's own tables)
    // A class named by a second row for another file it may open (the company's own currency
    // heads) is tried once, under its layout's row.
    if (std::string_view(row.FileStem) != layout->PhysicalName) continue;
    SCOPED_TRACE(std::string(row.FileStem));
    table->SetDatabase(&db);
    table->Open();
    const int before = CountRecords(*table);

    // One record through the file's own keys, without the class's business rules.
    TzvTable plain(&db);
    plain.UseLayout(*layout);
    plain.Open();
    plain.Insert();
    plain.Post();
    plain.Close();

    table->Refresh();
    EXPECT_EQ(CountRecords(*table), before + 1);
    table->Close();
    ++checked;
  }
  EXPECT_GE(checked, 50);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv

// The table-field manager over real dictionary files: collections with their settings, the
// filer reading through it, look-ups, and its two changes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/db_error.h"
#include "engine/dictionary_tables.h"
#include "engine/record_manager_call.h"
#include "engine/table_field_manager.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tests/engine/field_fixture.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using testing::RecordHost;

// An installation's SYSTEM folder with the three dictionary files and a few rows.
struct Dictionary : ::testing::Test {
  fs::path dir;
  TTableClientID client{};

  // Runs before each test and leaves one table, 8192 GLACCNTS, described by one kTableDefLayout
  // row and four kFieldDefLayout rows. No settings rows are written here, so a test that needs
  // them inserts its own.
  void SetUp() override {
    // Process id plus test name keep the folders of tests running side by side apart.
    dir = fs::temp_directory_path() / ("zv_dict_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids recur, so a folder left by an aborted run could bear the same name; its rows
    // would add to the counts checked below.
    fs::remove_all(dir);
    fs::create_directories(dir / "SYSTEM");
    std::memcpy(client.ServiceAgentID, "DT", 2);
    for (const TzvTableLayout* l : {&kTableDefLayout, &kFieldDefLayout, &kFieldSetLayout})
      CreateLayoutRecordFile(*l, File(*l), client, false);
    Insert(kTableDefLayout, [](TFieldsBaseObject& o, auto set) {
      set(o, "TableId", 8192);
      set(o, "TableName", "GLACCNTS");
      set(o, "DisplayName", "Bókhaldslyklar");
    });
    struct F {
      const char* name;
      int offset, size;
    };
    // The first three fields lie end to end: 0 + 4 = 4, 4 + 21 = 25. Balance_ sits at 100001, far
    // outside such a record, which marks it as calculated. The size picks the type: 4 gives 1004,
    // anything else 1018.
    for (F f : {F{"RecordId", 0, 4}, F{"Account", 4, 21}, F{"Name", 25, 41}, F{"Balance_", 100001, 8}})
      Insert(kFieldDefLayout, [&](TFieldsBaseObject& o, auto set) {
        set(o, "TableId", 8192);
        set(o, "FieldName", f.name);
        set(o, "DisplayName", std::string("L:") + f.name);
        set(o, "TypeOfField", f.size == 4 ? 1004 : 1018);
        set(o, "OffsetOfField", f.offset);
        set(o, "SizeOfField", f.size);
      });
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string File(const TzvTableLayout& l) const { return (dir / "SYSTEM" / (std::string(l.PhysicalName) + ".DAT")).string(); }

  using Setter = std::function<void(TFieldsBaseObject&, const char*, const Variant&)>;
  // Writes one record straight through the record manager, without the manager under test. The
  // object is bound to the buffer of host, so the values that fill sets by slot name land in
  // host.record, which is then inserted as it stands.
  void Insert(const TzvTableLayout& layout, const std::function<void(TFieldsBaseObject&, Setter)>& fill) {
    RecordHost host(static_cast<size_t>(LayoutRecordLength(layout)));
    TzvFieldList fields(&host);
    // Each field gets its layout offset, so the buffer matches the record format of the file.
    for (const TTableTabFieldDef& d : LayoutFieldDefs(layout)) fields.Add(&host.Add(d.FieldName, d.PERType, d.FieldSize, d.RecOffset));
    fields.SetIsObjLink(true);
    TFieldsBaseObject obj(layout);
    BindRecordObject(obj, fields, &host, layout.PhysicalName, false);
    fill(obj, [](TFieldsBaseObject& o, const char* name, const Variant& v) { o.SlotField(o.SlotIndex(name))->SetAsVariant(v); });
    PositionBlock block{};
    KeyBufferType key{};
    std::string path = File(layout);
    // Open takes the file path in the key buffer. The buffer starts zeroed, so a path shorter than
    // it stays terminated.
    std::memcpy(key, path.data(), path.size());
    char owner[] = "";
    uint16_t len = 1;
    // Operations 0, 2 and 1 are open, insert and close, tied together by the same position block.
    // The length is passed by reference and is therefore set anew before each call. A failed
    // assertion leaves only Insert, not the calling test.
    ASSERT_EQ(BTRVID(0, block, owner, len, key, 0, client), 0);
    len = static_cast<uint16_t>(host.record.size());
    ASSERT_EQ(BTRVID(2, block, host.record.data(), len, key, 0, client), 0);
    len = 0;
    ASSERT_EQ(BTRVID(1, block, nullptr, len, key, 0, client), 0);
  }
};

TEST_F(Dictionary, CollectionsComeInOffsetOrderAndAreCached) {
  TTableFieldManager m(dir.string(), false);
  // Id 0 and an id without rows both give null, and neither leaves an entry in the cache, as the
  // count of 0 shows.
  EXPECT_EQ(m.GetTableFieldList(0, 0), nullptr);
  EXPECT_EQ(m.GetTableFieldList(9216, 0), nullptr);
  EXPECT_EQ(m.TableListCount(), 0);
  TTableFieldCollection* c = m.GetTableFieldList(8192, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TableName, "GLACCNTS");
  EXPECT_EQ(c->DisplayName, "Bókhaldslyklar");
  ASSERT_EQ(c->Count(), 4);
  EXPECT_EQ(c->GetItems(1).FieldName, "Account");
  EXPECT_EQ(c->GetItems(3).OffsetOfField, 100001);
  // The same pointer, not merely equal content, proves that the second look-up came from the
  // cache.
  EXPECT_EQ(m.GetTableFieldList(8192, 0), c);
  EXPECT_EQ(m.TableListCount(), 1);
  EXPECT_EQ(m.GetTableList(0), c);
  try {
    m.GetTableList(1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "index 1 out of range in TTableFieldManager.GetTableList");
  }
  // The filer reads through the manager by file name and leaves the calculated field out.
  TTableTabFiler filer("/anywhere/GLACCNTS.TAB", false, 0, &m);
  // Four fields less Balance_ leaves three, so index 2 is Name.
  ASSERT_EQ(filer.FieldCount(), 3);
  EXPECT_EQ(filer.Items(2).DisplayLabel, "L:Name");
  EXPECT_EQ(filer.TableDisplayName(), "Bókhaldslyklar");
  EXPECT_EQ(m.DisplayName(8192), "Bókhaldslyklar");
  EXPECT_TRUE(m.TableExists("glaccnts"));
  // Case is ignored but the whole name must match; a leading part is not enough.
  EXPECT_FALSE(m.TableExists("GLACCNT"));
  EXPECT_EQ(m.FieldDisplayLabel(8192, "account"), "L:Account");
  // Linking empties the cache, because the settings that apply depend on company and user. LoadAll
  // then brings back the single table.
  m.LinkTo("01", "jon");
  EXPECT_EQ(m.TableListCount(), 0);
  m.LoadAll();
  EXPECT_EQ(m.TableListCount(), 1);
}

TEST_F(Dictionary, SettingsOfCompanyAndUserWinOverGeneralOnes) {
  // Adds a settings row for the field Name; the rows differ just in company, user, label and the
  // two switches.
  auto setting = [&](const char* company, const char* user, const char* label, bool hidden, bool mandatory) {
    Insert(kFieldSetLayout, [&](TFieldsBaseObject& o, auto set) {
      set(o, "TableId", 8192);
      set(o, "FieldName", "Name");
      set(o, "Company", company);
      set(o, "User", user);
      set(o, "DisplayName", label);
      set(o, "Hidden", hidden);
      set(o, "Mandatory", mandatory);
      set(o, "InputSpecialFlag", 0x100);
    });
  };
  setting("", "", "General", false, true);
  setting("01", "jon", "Jóns", true, true);
  TTableFieldManager m(dir.string(), false);
  m.LinkTo("01", "jon");
  EXPECT_EQ(m.GetTableFieldList(8192, 0)->GetItems(2).DisplayName, "Jóns");
  // Jón's label was cached a moment ago, so this also shows that relinking does not serve the
  // previous user's collection.
  m.LinkTo("02", "anna");
  EXPECT_EQ(m.GetTableFieldList(8192, 0)->GetItems(2).DisplayName, "General");
  EXPECT_TRUE(m.GetTableFieldList(8192, 0)->GetItems(2).Mandatory);
  // Company and user come from the arguments: the manager is linked to 02 and anna here, yet jon's
  // row answers. That row has both switches on, but the result is 0x104, without the 0x4000 that
  // the mandatory general row yields next.
  EXPECT_EQ(m.FieldSetupProperties(8192, 0, "01", "jon", "Name"), 0x100 | 0x0004);  // hidden, never mandatory
  EXPECT_EQ(m.FieldSetupProperties(8192, 0, "02", "", "Name"), 0x100 | 0x4000);
  // Account has no settings row, which gives 0.
  EXPECT_EQ(m.FieldSetupProperties(8192, 0, "02", "", "Account"), 0);
}

TEST_F(Dictionary, ChangesAppendFieldsAndSettingsOnce) {
  TTableFieldManager m(dir.string(), false);
  ASSERT_EQ(m.GetTableFieldList(8192, 0)->Count(), 4);
  m.AppendFieldToTable(8192, "Vat", "VSK", 1018, 5, 0, 0);
  m.AppendFieldToTable(8192, "Vat", "VSK", 1018, 5, 0, 0);    // exists: nothing
  m.AppendFieldToTable(9999, "Lost", "Lost", 1018, 5, 0, 0);  // no fields: nothing
  TTableFieldCollection* c = m.GetTableFieldList(8192, 0);
  // Four fields plus one: the repeated name and the unknown table added nothing. The new field
  // shows without ClearMap, unlike after CreateCalcFields below.
  ASSERT_EQ(c->Count(), 5);
  EXPECT_EQ(c->GetItems(4).FieldName, "Vat");
  EXPECT_EQ(c->GetItems(4).OffsetOfField, 100001 + 8);  // after the last field by offset

  RecordHost calc(16);
  TzvField& total = calc.Add("Total", 1011, 8);
  total.SetFieldType(ftFloat);
  total.SetDisplayLabel("Samtals");
  // YearMonth is passed first but gets no row, while Total, second in the array, is stored at
  // 100002.
  TzvField& own = calc.Add("YearMonth", 1004, 4);
  TzvField* calcs[] = {&own, &total};
  m.CreateCalcFields(8192, calcs);
  c = m.GetTableFieldList(8192, 0);  // the cache still holds the old rows
  m.ClearMap();
  c = m.GetTableFieldList(8192, 0);
  ASSERT_EQ(c->Count(), 4);  // Balance_ and Vat went; Total came
  EXPECT_EQ(c->GetItems(3).FieldName, "Total");
  EXPECT_EQ(c->GetItems(3).OffsetOfField, 100002);
  EXPECT_EQ(c->GetItems(3).TypeOfField, 1011);
  EXPECT_EQ(c->GetItems(3).DisplayName, "Samtals");

  m.CreateFieldSetupProperties(8192, 0, "01", "", "Account", 0x20, true, false);
  m.CreateFieldSetupProperties(8192, 0, "01", "", "Account", 0x40, false, true);  // exists: kept
  // The first call's 0x20 and 0x0001 give 0x21. Had the second call overwritten the row, 0x40
  // would appear.
  EXPECT_EQ(m.FieldSetupProperties(8192, 0, "01", "", "Account"), 0x20 | 0x0001);
}

TEST_F(Dictionary, AProcessManagerAddsTheDictionaryHintToBindingErrors) {
  TTableFieldManager m(dir.string(), false);
  // The pointer is process-wide and m is local, so it must be taken out again before m goes out of
  // scope, or later binding errors would reach a dead manager.
  InstallProcessTableFieldManager(&m);
  RecordHost host(8);
  TzvFieldList fields(&host);
  fields.SetIsObjLink(true);
  fields.Add(&host.Add("A", 1004, 4));
  fields.Add(&host.Add("B", 1004, 4, 4));
  // Slot X has no field of that name in the list, which holds just A and B, so binding throws.
  TFieldsBaseObject obj({"A", "X", "B", "DoNotUseEndField"}, "T", 0);
  // Kept outside the try so the manager is uninstalled before the check. If nothing is thrown it
  // stays empty and the expectation fails.
  std::string message;
  try {
    BindRecordObject(obj, fields, &host, "T", false);
  } catch (const Exception& e) {
    message = e.Message;
  }
  InstallProcessTableFieldManager(nullptr);
  EXPECT_NE(message.find("\nCheck TableDef.dat and FieldDef.dat on SYSTEM"), std::string::npos) << message;
}

}  // namespace
}  // namespace zv

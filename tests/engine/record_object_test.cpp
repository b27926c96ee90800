// Record objects bind to a table's fields and check their layout; declared layouts create their
// empty record files through the record manager.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/dictionary_tables.h"
#include "engine/record_manager_call.h"
#include "engine/table_def.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "recman/btrcallid.h"
#include "tests/engine/field_fixture.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using testing::RecordHost;

// A table's data fields made from a layout's definitions, over one record buffer.
struct LayoutTable {
  // The record buffer gets the layout's full record length, so each field's offset lies inside it.
  // Fields are numbered from 1 in the order of the layout.
  explicit LayoutTable(const TzvTableLayout& layout) : host(static_cast<size_t>(LayoutRecordLength(layout)), "FIELDSET") {
    fields.SetUseActiveFieldList(true);
    int no = 1;
    for (const TTableTabFieldDef& d : LayoutFieldDefs(layout)) {
      auto* f = new TzvField();
      f->SetFieldName(d.FieldName);
      f->SetDataSet(&host);
      f->SetFieldType(d.FieldType);
      f->SetInternalDataType(d.PERType);
      f->SetDataSize(d.FieldSize);
      f->SetRecOffset(static_cast<uint16_t>(d.RecOffset));
      f->SetFieldNo(no++);
      fields.Add(f);
    }
  }
  // Must stay declared before the field list: members are built in this order, and the list takes
  // the host's address.
  RecordHost host;
  TzvFieldList fields{&host};
};

// Turns a refused bind into its message, so a table of cases can compare texts. An empty string
// means the object was bound.
std::string BindError(TFieldsBaseObject& obj, LayoutTable& t, bool skip = false) {
  try {
    BindRecordObject(obj, t.fields, &t.host, "FIELDSET", skip);
  } catch (const Exception& e) {
    return e.Message;
  }
  return {};
}

// Builds the slot names an object in step with the layout would have: the declared fields in
// order, then the closing slot DoNotUseEndField.
std::vector<std::string> SlotsOf(const TzvTableLayout& layout) {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : layout.Fields) names.emplace_back(f.Name);
  names.emplace_back("DoNotUseEndField");
  return names;
}

TEST(RecordObjects, ABoundObjectReachesTheTablesFieldsByName) {
  LayoutTable t(kFieldSetLayout);
  FieldSetObject obj;
  int32_t size = BindRecordObject(obj, t.fields, &t.host, "FIELDSET", false);
  EXPECT_EQ(size, LayoutRecordLength(kFieldSetLayout));
  EXPECT_EQ(t.fields.FillerSize(), 108);
  EXPECT_EQ(obj.Count(), t.fields.Count());
  EXPECT_TRUE(obj.IsObjLink());
  EXPECT_EQ(obj.PhysicalTableName(), "FIELDSET");
  ASSERT_EQ(obj.TableId, t.fields.FindField("TableId"));
  obj.TableId->SetAsInteger(12129);
  obj.User->SetAsString("\xC3\x9E\xC3\xB3r");  // Þór
  int32_t stored;
  // Copied out with memcpy because offset 102 is not aligned for a 4-byte integer.
  std::memcpy(&stored, &t.host.record[102], 4);
  EXPECT_EQ(stored, 12129);
  // The sum is byte 187 of the record. The first letter is two bytes in UTF-8 but is stored as the
  // single byte 0xDE.
  EXPECT_EQ(t.host.record[102 + 4 + 31 + 41 + 9], 0xDE);
  EXPECT_EQ(obj.Mandatory->DataSize(), 1);
}

TEST(RecordObjects, LayoutChecksCatchObjectsOutOfStepWithTheDefinition) {
  std::vector<std::string> names = SlotsOf(kFieldSetLayout);
  struct Case {
    const char* what;
    std::vector<std::string> slots;
    bool skip;
    std::string error;  // empty: binds
  };
  // Works on a copy, so the shared list stays whole for the other cases. The name must be in the
  // list, since erasing at the end position is undefined.
  auto without = [&](const std::string& n) {
    auto v = names;
    v.erase(std::find(v.begin(), v.end(), n));
    return v;
  };
  // Puts the extra slot directly in front of the named one, which moves that slot and the later
  // ones by one place.
  auto withBefore = [&](const std::string& extra, const std::string& before) {
    auto v = names;
    v.insert(std::find(v.begin(), v.end(), before), extra);
    return v;
  };
  const Case cases[] = {
      {"an object lacking a field binds the others", without("Company"), false, ""},
      {"an extra slot between two bound fields", withBefore("Extra", "User"), false,
       "Misr\xC3\xA6mi \xC3\xA1 tab-file og obj-class. Tab-file n\xC3\xBDrri en obj. Tafla: FIELDSET, field: User"},
      {"an extra slot after the last bound field", withBefore("Extra", "DoNotUseEndField"), false,
       "obj-class er n\xC3\xBDrri en tab-file. Tafla: FIELDSET"},
      {"the skip flag makes no checks", withBefore("Extra", "User"), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case, so that nothing bound in one case is carried into the next.
    LayoutTable t(kFieldSetLayout);
    TFieldsBaseObject obj(c.slots, "FIELDSET", 108);
    EXPECT_EQ(BindError(obj, t, c.skip), c.error);
    if (c.error.empty()) {
      // Looked up by name, not by number: in the case without Company the slots after it have
      // moved down by one, yet Mandatory must still lead to its own field.
      EXPECT_EQ(obj.SlotField(obj.SlotIndex("Mandatory")), t.fields.FindField("Mandatory"));
    }
  }
  LayoutTable t(kFieldSetLayout);
  // The same slots as a matching object, but 0 in place of 108 as the last argument. The bind is
  // not refused; it returns 0 instead of the record length.
  TFieldsBaseObject noFiller(names, "FIELDSET", 0);
  EXPECT_EQ(BindRecordObject(noFiller, t.fields, &t.host, "FIELDSET", false), 0);
}

TEST(RecordObjects, CalculatedFieldsBindToTheSlotWithoutTheirTrailingMark) {
  RecordHost host(8);
  TzvField& calc = host.Add("LineNextSeqNumber_", 1004, 4);
  calc.SetFieldKind(fkCalculated);
  // Has no slot of its name in the object, so the bind must pass over it without an error.
  TzvField& other = host.Add("Unrelated_", 1004, 4);
  TFieldsBaseObject obj({"LineNextSeqNumber", "DoNotUseEndField"}, "X", 0);
  TzvField* calcs[] = {&calc, &other};
  BindCalcFieldsObject(obj, calcs, &host);
  EXPECT_EQ(obj.SlotField(0), &calc);
  // The closing slot is not counted, so one bound field gives 1.
  EXPECT_EQ(obj.Count(), 1);
}

TEST(RecordObjects, AFreeStandingObjectTakesItsFieldsFromTheDefinitionFiles) {
  // The process number keeps test runs going on at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("zv_recobj_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  WriteLayoutDefFiles(kTableDefLayout, dir.string() + "/");
  TableDefObject obj;
  try {
    // The cast gives the null pointer the type of a database. Without a database there is no path
    // on which to look for definition files, so the call must fail with error 10000 and name the
    // table.
    AssignFields(obj, "TABLEDEF.DAT", static_cast<const TzvDatabase*>(nullptr));
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10000);
    EXPECT_NE(e.RawText().find("No database for table \"TABLEDEF.DAT\"."), std::string::npos);
  }
  TzvDatabase db;
  db.SetTableDefPath(dir.string());
  AssignFields(obj, "TABLEDEF.DAT", &db);
  // The files are removed before the checks, so the object has to work from what AssignFields
  // already read.
  fs::remove_all(dir);
  ASSERT_NE(obj.TableName, nullptr);
  EXPECT_EQ(obj.Count(), static_cast<int>(kTableDefLayout.Fields.size()));
  EXPECT_EQ(obj.TableName->InternalFieldKind(), ifkBuffer);
  obj.TableName->SetAsString("GLACCNTS");
  EXPECT_EQ(obj.TableName->AsString(), "GLACCNTS");
  // The field comes after 102 leading bytes and one 4-byte field: 102 + 4 = 106.
  EXPECT_EQ(obj.TableName->RecOffset(), 106);
  EXPECT_EQ(obj.TableName->DisplayLabel(), "Tablename");
}

TEST(Layouts, DeclaredLayoutsCreateTheirEmptyRecordFiles) {
  fs::path dir = fs::temp_directory_path() / ("zv_create_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  TTableClientID clientId{};
  std::memcpy(reinterpret_cast<uint8_t*>(&clientId) + 12, "AB", 2);
  // The raw calls take the client as an untyped pointer. It is the same identity that creates the
  // files.
  const void* client = &clientId;
  for (const TzvTableLayout* layout : {&kTableDefLayout, &kFieldDefLayout, &kFieldSetLayout}) {
    SCOPED_TRACE(layout->PhysicalName);
    std::string path = (dir / (std::string(layout->PhysicalName) + ".DAT")).string();
    CreateLayoutRecordFile(*layout, path, clientId, false);
    ASSERT_TRUE(fs::exists(path));
    // Not replaced without overwrite: the record manager's status 59 comes back as the error.
    try {
      CreateLayoutRecordFile(*layout, path, clientId, false);
      ADD_FAILURE() << "created twice";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 59);
    }
    // The first call below fills this block and the later calls find the open file through it, so
    // one block must serve the whole sequence up to the close at the end of the loop.
    std::vector<uint8_t> block(recman::kPositionBlockSize, 0);
    // The file name travels in the key buffer with its ending zero counted in the length. That
    // length is one byte, so path and zero together may take at most 255 bytes.
    std::string key = path + '\0';
    char owner[1] = {};
    uint32_t len = 0;
    ASSERT_EQ(recman::BTRCALLID(0, block.data(), owner, &len, key.data(), static_cast<uint8_t>(key.size()), 0, client), 0);
    std::vector<uint8_t> stat(4096, 0);
    // The length is passed by pointer and can be changed by a call, so it is set to the buffer's
    // size again before each use.
    len = static_cast<uint32_t>(stat.size());
    char keyBuf[255] = {};
    ASSERT_EQ(recman::BTRCALLID(15, block.data(), stat.data(), &len, keyBuf, 255, 0, client), 0);
    // The answer starts with the record length, low byte first; the number of keys is at byte 4.
    EXPECT_EQ(stat[0] | (stat[1] << 8), LayoutRecordLength(*layout));
    EXPECT_EQ(stat[4], layout->Keys.size());

    // A record written through the bound record object is found again on key 1.
    LayoutTable t(*layout);
    TFieldsBaseObject obj(*layout);
    BindRecordObject(obj, t.fields, &t.host, layout->PhysicalName, false);
    obj.SlotField(obj.SlotIndex("TableId"))->SetAsInteger(4242);
    len = static_cast<uint32_t>(t.host.record.size());
    ASSERT_EQ(recman::BTRCALLID(2, block.data(), t.host.record.data(), &len, keyBuf, 255, 0, client), 0);
    // Cleared after the insert, so the values checked below must have come back from the file and
    // not have stayed in memory.
    std::fill(t.host.record.begin(), t.host.record.end(), 0);
    len = static_cast<uint32_t>(t.host.record.size());
    std::memset(keyBuf, 0, sizeof keyBuf);  // the lowest key: greater or equal finds the one record
    ASSERT_EQ(recman::BTRCALLID(9, block.data(), t.host.record.data(), &len, keyBuf, 255, 1, client), 0);
    // The object is still bound to the host's record buffer, so it shows the record just read
    // without a new bind.
    EXPECT_EQ(obj.SlotField(obj.SlotIndex("TableId"))->AsInteger(), 4242);
    EXPECT_EQ(obj.SlotField(obj.SlotIndex("RecordId"))->AsInteger(), 1);  // auto-increment
    len = 0;
    EXPECT_EQ(recman::BTRCALLID(1, block.data(), nullptr, &len, keyBuf, 255, 0, client), 0);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv

#include "engine/table_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "engine/table_ids.h"
#include "foundation/exception.h"
#include "foundation/link_keys.h"

namespace zv {
namespace {

TEST(TableRegistry, EveryRowAnswersByIdAndStem) {
  ASSERT_EQ(TableRegistryCount(), 973);
  std::map<int, int> perBlock;
  std::set<int32_t> ids;
  int withoutClass = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry e = TableRegistryRowAt(i);
    ASSERT_TRUE(ids.insert(e.TableId).second) << e.TableId;
    ++perBlock[e.TableId >> 8];
    if (e.ClassName.empty()) ++withoutClass;
    EXPECT_EQ(IdTableConsToFileName(e.TableId, ".DAT"), std::string(e.FileStem) + ".DAT");
    // A stem names its first row; only the shared customer and funds files have more than one.
    int32_t byName = FileNameToIdTableCons(std::string(e.FileStem) + ".dat");
    if (e.FileStem == "ARCUST")
      EXPECT_EQ(byName, 8448);
    else if (e.FileStem == "DOFUNDS")
      EXPECT_EQ(byName, 10244);
    else
      EXPECT_EQ(byName, e.TableId) << e.FileStem;
  }
  // The job titles, the API keys, the account mapping, the extended journal lines, the asset
  // transactions, the interest-note lines, the customers' bin lists, the sales lines' extensions,
  // the project task links and the export declarations' misc tables have their classes, as have
  // the record files every installation holds (the interest-note and posted payment-info lines,
  // the appeals' funds, the opening balances, the RSK 4.08 codes and the supported countries).
  EXPECT_EQ(withoutClass, 215);
  const std::map<int, int> expected = {
      {0x10, 57}, {0x20, 58}, {0x21, 67}, {0x22, 30}, {0x23, 52}, {0x24, 61}, {0x25, 29},
      {0x26, 23}, {0x27, 84}, {0x28, 171}, {0x29, 92}, {0x2A, 4}, {0x2B, 26}, {0x2C, 56},
      {0x2D, 4},  {0x2E, 49}, {0x2F, 99}, {0x3F, 4},  {0x55, 7}};
  EXPECT_EQ(perBlock, expected);
  EXPECT_THROW(TableRegistryRowAt(973), Exception);
}

TEST(TableRegistry, RowsKeepTheirStoredTexts) {
  struct Case {
    int position;
    int32_t id;
    const char* constant;
    const char* stem;
    const char* className;
  };
  const Case cases[] = {
      {0, 4146, "IDTABLEFRAMTHEADS", "FRHEADS", ""},
      {4, 4181, "IDTABLEFYRNHEADS", "FYHEAD", "_TTableFAFyrnHeads"},
      {972, 21767, "IDTABLERECMUSERLINK", "RECMLUSE", "_TTableRecMUserLink"},
  };
  for (const Case& c : cases) {
    TzvTableRegistryEntry e = TableRegistryRowAt(c.position);
    EXPECT_EQ(e.TableId, c.id);
    EXPECT_EQ(e.Constant, c.constant);
    EXPECT_EQ(e.FileStem, c.stem);
    EXPECT_EQ(e.ClassName, c.className);
  }
  // Two constants are stored with trailing blanks.
  int found = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry e = TableRegistryRowAt(i);
    if (e.TableId == 8255) {
      EXPECT_EQ(e.Constant, "IDTABLEGLBANKTRANSACTIONKEY     ");
      ++found;
    }
    if (e.TableId == 11792) {
      EXPECT_EQ(e.Constant, "IDITABLEZVBVALDARBUGREINAR ");
      ++found;
    }
  }
  EXPECT_EQ(found, 2);
  EXPECT_EQ(IDTABLEGLBANKTRANSACTIONKEY, 8255);
}

TEST(TableRegistry, FileNamesAndUnknownIds) {
  EXPECT_EQ(IdTableConsToFileName(8448, ".DAT"), "ARCUST.DAT");
  EXPECT_EQ(IdTableConsToFileName(8448), "ARCUST");
  EXPECT_EQ(IdTableConsToFileName(1, ".DAT"), "IdTableConsToFileName - IdTableCons: 1 not found.");
  // Ids of no row, below, between and above the rows' ids and beyond any table id.
  int32_t highest = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) highest = std::max(highest, TableRegistryRowAt(i).TableId);
  for (int32_t id : {std::numeric_limits<int32_t>::min(), -1, 0, 1, 8447, highest + 1, 65535, 65536,
                     std::numeric_limits<int32_t>::max()}) {
    EXPECT_EQ(IdTableConsToFileName(id), "IdTableConsToFileName - IdTableCons: " + std::to_string(id) + " not found.");
    EXPECT_EQ(GetzvTableClassFromId(id), nullptr) << id;
  }
  struct Case {
    const char* name;
    int32_t id;
  };
  const Case cases[] = {
      {"/data/company/01/arcust.dat", 8448},
      {"D:\\DATA\\COMPANY\\01\\ArCust.Dat", 8448},
      {"GEDIM3.DAT", 10244},
      {"gedim3", 10244},
      {"DOFUNDS.DAT", 10244},
      {"NOSUCHTB.DAT", 0},
      {"", 0},
      {"GERCREDITCARD.DAT", FileNameToIdTableCons("GERCREDITCARD")},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameToIdTableCons(c.name), c.id) << c.name;
  EXPECT_NE(FileNameToIdTableCons("GERCREDITCARD"), 0);
}

TEST(TableRegistry, DefinitionAliasesAndChangeLog) {
  EXPECT_EQ(GetTableDefFileName(8962), IdTableConsToFileName(8960));
  EXPECT_EQ(GetTableDefFileName(9001), IdTableConsToFileName(8961));
  EXPECT_EQ(GetTableDefFileName(10381), "GECARITM");
  EXPECT_EQ(GetTableDefFileName(12126), IdTableConsToFileName(10379));
  EXPECT_EQ(GetTableDefFileName(8448), "ARCUST");
  EXPECT_EQ(GetTableDefFileName(2), "IdTableConsToFileName - IdTableCons: 2 not found.");

  for (int32_t id : {8192, 8448, 8450, 9984, 9999, 12092, 11012}) EXPECT_TRUE(doMakeTableLogChanges(id)) << id;
  for (int32_t id : {8193, 8451, 10244, 0, 12093}) EXPECT_FALSE(doMakeTableLogChanges(id)) << id;
}

TEST(TableRegistry, ClassSlotsStayEmptyUntilRegistered) {
  EXPECT_EQ(GetzvTableClassFromId(4146), nullptr);  // a row without class
  EXPECT_EQ(GetzvTableClassFromId(1), nullptr);     // no row
  EXPECT_EQ(GetzvTableClassFromId(8448), nullptr);  // not registered yet

  static const TzvTableClassInfo customer{"_TTableARCustomer"};
  static const TzvTableClassInfo unknown{"_TTableNobodyHasThis"};
  EXPECT_EQ(RegisterzvTableClass(&customer), 4);  // customers, members, both, beneficiaries
  EXPECT_EQ(RegisterzvTableClass(&unknown), 0);
  EXPECT_EQ(RegisterzvTableClass(nullptr), 0);
  for (int32_t id : {8448, 10569, 10649, 10832}) EXPECT_EQ(GetzvTableClassFromId(id), &customer);
  EXPECT_EQ(ReturnzvTableClass("arcust.dat"), &customer);
  EXPECT_EQ(ReturnzvTableClass(int32_t{10569}), &customer);
  EXPECT_EQ(GetzvTableClassFromName("NOSUCHTB.DAT"), nullptr);

  // A file without a row of its own (an archive beside its table's file) answers by its stem; a
  // row's stem is never taken over.
  static const TzvTableClassInfo archive{"_TTableArchive"};
  RegisterzvTableClassFile("NOSUCHTBARCHIVE.DAT", &archive);
  RegisterzvTableClassFile("arcust", &unknown);
  EXPECT_EQ(ReturnzvTableClass("data\\nosuchtbarchive"), &archive);
  EXPECT_EQ(ReturnzvTableClass("NoSuchTbArchive.dat"), &archive);
  EXPECT_EQ(FileNameToIdTableCons("NOSUCHTBARCHIVE.DAT"), 0);
  EXPECT_EQ(ReturnzvTableClass("ARCUST.DAT"), &customer);
}

TEST(TableClass, InheritsFromWalksTheParents) {
  static const TzvTableClassInfo base{"TzvTable"};
  static const TzvTableClassInfo mid{"_TBaseTableX", &base};
  static const TzvTableClassInfo leaf{"_TTableX", &mid};
  EXPECT_TRUE(InheritsFrom(&leaf, &base));
  EXPECT_TRUE(InheritsFrom(&leaf, &leaf));
  EXPECT_FALSE(InheritsFrom(&base, &leaf));
  EXPECT_FALSE(InheritsFrom(nullptr, &base));
  EXPECT_FALSE(InheritsFrom(&leaf, nullptr));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(TableRegistry, FoundationLinkTextsUseTheRegistry) {
  InstallTableRegistryHooks();
  EXPECT_EQ(GeLinkGLVATResultToTransFrom(12, "A1"), IdTableConsToFileName(8231) + "-12-A1");
}

}  // namespace
}  // namespace zv

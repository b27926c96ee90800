// Values users type and senders write, at the door of every table: each stored field of a new
// record of every registered class's file set to hostile values of its kind. Each is stored and
// read back whole, or refused with a message naming the field; never a crash, a "?" or half a
// letter, a NUL, or a number that is no number; and the record posted reads back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"
#include "tables/modules.h"
#include "tests/support/installation/test_installation.h"
#include "tools/install/installation_maker.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using G = TzvDataGroup;

bool IsText(G g) { return g == G::CH || g == G::PS || g == G::ZS || g == G::MEMO; }
bool IsDate(G g) { return g == G::PD || g == G::PT || g == G::TS || g == G::DT; }

struct Hostile {
  const char* name;
  // The text written, or empty when `write` writes a number.
  std::function<std::string(TzvField&)> text;
  std::function<void(TzvField&)> number;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Texts for the field: empty, longer than the field, letters outside the code page, a multi-byte
// letter at the cut, separators, control characters, a NUL, a negative number.
std::vector<Hostile> HostileValues(G g) {
  auto text = [](const char* name, std::function<std::string(TzvField&)> t) { return Hostile{name, std::move(t), {}}; };
  auto number = [](const char* name, std::function<void(TzvField&)> w) { return Hostile{name, {}, std::move(w)}; };
  std::vector<Hostile> values = {
      text("empty", [](TzvField&) { return std::string(); }),
      text("NUL", [](TzvField&) { return std::string("1\0x", 3); }),
      text("tab", [](TzvField&) { return std::string("1\t2"); }),
      text("line break", [](TzvField&) { return std::string("1\n2"); }),
      text("negative", [](TzvField&) { return std::string("-5"); }),
      text("1e400", [](TzvField&) { return std::string("1e400"); }),
      text("nan", [](TzvField&) { return std::string("nan"); }),
      number("NaN", [](TzvField& f) { f.SetAsFloat(kNaN); }),
      number("+inf", [](TzvField& f) { f.SetAsFloat(kInf); }),
      number("-inf", [](TzvField& f) { f.SetAsFloat(-kInf); }),
      number("NaN date", [](TzvField& f) { f.SetAsDateTime(kNaN); }),
      number("1e300 date", [](TzvField& f) { f.SetAsDateTime(1e300); }),
      number("1e20", [](TzvField& f) { f.SetAsFloat(1e20); }),
      number("-1", [](TzvField& f) { f.SetAsFloat(-1); }),
  };
  if (IsText(g)) {
    values.push_back(text("too long", [](TzvField& f) { return std::string(static_cast<size_t>(f.DataSize()) + 5, 'x'); }));
    values.push_back(text("letter at the cut", [](TzvField& f) {
      return std::string(static_cast<size_t>(std::max(f.DataSize() - 2, 0)), 'a') + "ÞÞÞ";
    }));
    values.push_back(text("Polish", [](TzvField&) { return std::string("łódź"); }));
    values.push_back(text("Greek", [](TzvField&) { return std::string("Ωmega"); }));
    values.push_back(text("Chinese", [](TzvField&) { return std::string("文件"); }));
    values.push_back(text("half a letter", [](TzvField&) { return std::string("a\xC3"); }));
    values.push_back(text("Icelandic", [](TzvField&) { return std::string("Þó"); }));
  }
  return values;
}

// What a field holds now must be something a write could mean: readable, whole letters, no
// stand-in "?", no NUL, a finite number.
void ExpectSound(TzvField& f, const std::string& written) {
  const G g = f.Group();
  if (g == G::NA) return;
  std::string now;
  ASSERT_NO_THROW(now = f.AsString()) << "the value reads back";
  if (IsText(g)) {
    EXPECT_TRUE(IsValidUtf8(now)) << now;
    if (g != G::CH) EXPECT_EQ(now.find('\0'), std::string::npos);
    if (written.find('?') == std::string::npos) EXPECT_EQ(now.find('?'), std::string::npos) << now;
    EXPECT_EQ(FirstCharOutsideWin1252(now), "");
  } else if (!IsDate(g) && g != G::B1 && g != G::B4) {
    EXPECT_TRUE(std::isfinite(f.AsFloat()));
  }
  if (g == G::TS || g == G::DT) {
    double d = 0;
    ASSERT_NO_THROW(d = f.AsDateTime());
    EXPECT_TRUE(std::isfinite(d));
  }
}

// Tables of the run: every 24th of the registry (ZV_HOSTILE_SAMPLE=1: every table in one run), so
// that the sanitizer build stays quick, from an offset drawn for the run and printed
// (ZV_HOSTILE_SEED gives it), so that runs cover the whole registry between them and a failing
// run replays with its offset.
bool InSample(int index) {
  static const std::pair<int, int> kHostileShareAndOffset = [] {
    const char* sample = std::getenv("ZV_HOSTILE_SAMPLE");
    const int share = sample ? std::max(1, std::atoi(sample)) : 24;
    const char* seed = std::getenv("ZV_HOSTILE_SEED");
    const int offset = seed ? std::atoi(seed) : static_cast<int>(std::random_device{}() % share);
    std::printf("Tables of this run: ZV_HOSTILE_SAMPLE=%d ZV_HOSTILE_SEED=%d\n", share, offset);
    std::fflush(stdout);
    return std::pair{share, offset};
  }();
  const auto [share, offset] = kHostileShareAndOffset;
  return (index + offset) % share == 0;
}

TEST(HostileValues, EveryStoredFieldKeepsItsValueWholeOrRefusesNamingTheField) {
  fs::path dir = fs::temp_directory_path() / ("zv_hostile_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  test::NoDiskSyncs noSyncs;
  MakeInstallation({dir.string(), {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  TzvDefaultDatabase db;
  db.SetDirectory(dir.string() + "/DATA/");
  db.SetTableDefPath(dir.string() + "/ViewIni/Default/");
  db.SetCompany("VH");
  db.SetCountryDependentCode("IS");
  db.Open();
  RegisterDataLayerTableClasses();

  int tables = 0, refused = 0, kept = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr || !InSample(i)) continue;
    const TzvTableLayout* layout = row.Class->Create()->Layout();
    if (layout == nullptr || std::string_view(row.FileStem) != layout->PhysicalName) continue;
    SCOPED_TRACE(std::string(row.FileStem));
    TzvTable table(&db);
    table.UseLayout(*layout);
    table.Open();
    table.Insert();
    for (int k = 0; k < table.zvFieldCount(); ++k) {
      TzvField& f = *table.zvFieldList().Fields(k);
      SCOPED_TRACE(f.FieldName());
      for (const Hostile& h : HostileValues(f.Group())) {
        SCOPED_TRACE(h.name);
        const std::string written = h.text ? h.text(f) : std::string();
        try {
          if (h.text)
            f.SetAsString(written);
          else
            h.number(f);
          ++kept;
        } catch (const EzvDatabaseError& e) {
          ++refused;
          EXPECT_NE(e.Message.find(f.FieldName()), std::string::npos) << e.Message;
        }
        ExpectSound(f, written);
      }
      // The last value kept is the one posted: a plain "Þó" where a text takes it.
      if (IsText(f.Group())) {
        try {
          f.SetAsString("Þó");
        } catch (const EzvDatabaseError&) {
        }
      }
    }
    try {
      table.Post();
    } catch (const Exception&) {
      table.Cancel();  // a key the installation's own records hold already
    }
    table.First();
    for (int k = 0; !table.Eof() && k < table.zvFieldCount(); ++k) {
      SCOPED_TRACE(table.zvFieldList().Fields(k)->FieldName());
      ExpectSound(*table.zvFieldList().Fields(k), "");
    }
    table.Close();
    ++tables;
  }
  EXPECT_GT(tables, 0);
  EXPECT_GT(refused, 0);
  EXPECT_GT(kept, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Every text field of every registered file refuses a text longer than it keeps, and every integer
// field a number outside its range, in words that name the field; the field keeps what it held
// (nothing is cut, nothing kept by its low bits).
TEST(HostileValues, EveryFieldRefusesATextLongerThanItKeepsAndAnIntegerOutsideItsRange) {
  fs::path dir = fs::temp_directory_path() / ("zv_door_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  test::NoDiskSyncs noSyncs;
  MakeInstallation({dir.string(), {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  TzvDefaultDatabase db;
  db.SetDirectory(dir.string() + "/DATA/");
  db.SetTableDefPath(dir.string() + "/ViewIni/Default/");
  db.SetCompany("VH");
  db.SetCountryDependentCode("IS");
  db.Open();
  RegisterDataLayerTableClasses();

  auto refusedNamingTheField = [](TzvField& f, const std::function<void()>& write) {
    const std::vector<uint8_t> before = f.ReadBytes();
    try {
      write();
      ADD_FAILURE() << "taken as " << f.AsString();
    } catch (const EzvFieldValueRefused& e) {
      EXPECT_EQ(e.Message.rfind("Reitur ", 0), 0u) << e.Message;
      EXPECT_NE(e.Message.find(f.FieldName()), std::string::npos) << e.Message;
    }
    EXPECT_EQ(f.ReadBytes(), before) << "the field keeps what it held";
  };
  int tables = 0, texts = 0, integers = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr) continue;
    const TzvTableLayout* layout = row.Class->Create()->Layout();
    if (layout == nullptr || std::string_view(row.FileStem) != layout->PhysicalName) continue;
    SCOPED_TRACE(std::string(row.FileStem));
    TzvTable table(&db);
    table.UseLayout(*layout);
    table.Open();
    table.Insert();
    for (int k = 0; k < table.zvFieldCount(); ++k) {
      TzvField& f = *table.zvFieldList().Fields(k);
      SCOPED_TRACE(f.FieldName());
      const G g = f.Group();
      if (g == G::CH || g == G::PS || g == G::ZS) {
        ++texts;
        const size_t keeps = g == G::CH ? 1 : static_cast<size_t>(std::max(f.DataSize() - 1, 0));
        refusedNamingTheField(f, [&] { f.SetAsString(std::string(keeps + 1, '7')); });
        refusedNamingTheField(f, [&] { f.SetAsString(std::string(keeps, '7') + "Þ"); });
      } else if (g == G::I1 || g == G::I8 || g == G::I16 || g == G::I32 || g == G::U8 || g == G::U16 ||
                 g == G::U32) {
        ++integers;
        refusedNamingTheField(f, [&] { f.SetAsLargeInt(int64_t{1} << 32); });
        refusedNamingTheField(f, [&] { f.SetAsVariant(Variant(int64_t{5000000000})); });
        refusedNamingTheField(f, [&] { f.SetAsLargeInt(-(int64_t{1} << 32)); });
        // A choice's text names one of its values; a number it does not list is no choice.
        if (f.InternalDataType() != idtCombo) refusedNamingTheField(f, [&] { f.SetAsString("5000000000"); });
      }
    }
    table.Cancel();
    table.Close();
    ++tables;
  }
  EXPECT_GT(tables, 100);
  EXPECT_GT(texts, 1000);
  EXPECT_GT(integers, 500);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Texts that read as no value of the field's kind: each is refused in the system's words naming
// the field and its table (never the parser's own words), and the field keeps what it held.
std::vector<const char*> NoValueTexts(G g) {
  switch (g) {
    case G::I1: case G::I8: case G::I16: case G::I32: case G::I64: case G::U8: case G::U16: case G::U32:
    case G::F32: case G::F64: return {"tólf", "12x", "1.2.3.4x"};
    case G::PD: return {"Jón", "32.13.2020", "1x.2"};  // a first D, N or T is today
    case G::PT: return {"kl. tólf", "25:61"};
    case G::TS: case G::DT: return {"tólf", "32.13.2020 10:00", "1.1.2020 kl. 10"};
    case G::B1: case G::B4: return {"kannski", "?"};
    default: return {};
  }
}

TEST(HostileValues, EveryNumberDateAndChoiceFieldRefusesATextThatIsNoneInWordsNamingIt) {
  fs::path dir = fs::temp_directory_path() / ("zv_nonumber_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  test::NoDiskSyncs noSyncs;
  MakeInstallation({dir.string(), {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  TzvDefaultDatabase db;
  db.SetDirectory(dir.string() + "/DATA/");
  db.SetTableDefPath(dir.string() + "/ViewIni/Default/");
  db.SetCompany("VH");
  db.SetCountryDependentCode("IS");
  db.Open();
  RegisterDataLayerTableClasses();

  int tables = 0, fields = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr) continue;
    const TzvTableLayout* layout = row.Class->Create()->Layout();
    if (layout == nullptr || std::string_view(row.FileStem) != layout->PhysicalName) continue;
    SCOPED_TRACE(std::string(row.FileStem));
    TzvTable table(&db);
    table.UseLayout(*layout);
    table.Open();
    table.Insert();
    for (int k = 0; k < table.zvFieldCount(); ++k) {
      TzvField& f = *table.zvFieldList().Fields(k);
      // A choice's text is looked up among its values' names, as the choice lists show them.
      if (f.InternalDataType() == idtCombo) continue;
      const std::vector<const char*> texts = NoValueTexts(f.Group());
      if (!texts.empty()) ++fields;
      for (const char* text : texts) {
        SCOPED_TRACE(f.FieldName() + " <- " + text);
        const std::vector<uint8_t> before = f.ReadBytes();
        try {
          f.SetAsString(text);
          ADD_FAILURE() << "taken as " << f.AsString();
        } catch (const EzvFieldValueRefused& e) {
          EXPECT_EQ(e.Message.rfind("Reitur ", 0), 0u) << e.Message;
          EXPECT_NE(e.Message.find(f.FieldName()), std::string::npos) << e.Message;
          EXPECT_NE(e.Message.find(" í " + table.TableName()), std::string::npos) << e.Message;
          EXPECT_NE(e.Message.find("textinn er "), std::string::npos) << e.Message;
        } catch (const Exception& e) {
          ADD_FAILURE() << "refused in other words: " << e.Message;
        }
        EXPECT_EQ(f.ReadBytes(), before) << "the field keeps what it held";
      }
    }
    table.Cancel();
    table.Close();
    ++tables;
  }
  EXPECT_GT(tables, 100);
  EXPECT_GT(fields, 1000);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv

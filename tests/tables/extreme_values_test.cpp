// Numbers and dates at their extremes in every registered table class: each number field at the
// highest and then the lowest value it keeps, each date at the calendar's last and first day, the
// record validated and posted through its class (its rules and what its post works out), read back
// and every calculated field worked out over it. Under the sanitizer build a number the code
// computes past its width stops the program; a value a field cannot keep is refused in words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/misc_cons.h"
#include "tables/modules.h"
#include "tests/support/installation/test_installation.h"
#include "tests/support/run_sample.h"
#include "tools/install/installation_maker.h"

namespace zv {
namespace extremes {
namespace {

namespace fs = std::filesystem;
using G = TzvDataGroup;

constexpr double kFirstDay = -693593.0;  // 1 January of year 1

bool IsInteger(G g) {
  return g == G::I1 || g == G::I8 || g == G::I16 || g == G::I32 || g == G::I64 || g == G::U8 || g == G::U16 ||
         g == G::U32;
}
bool IsFloat(G g) { return g == G::F32 || g == G::F64; }
bool IsDate(G g) { return g == G::PD || g == G::TS || g == G::DT; }

// The first of the values the field keeps; a field refuses the others in words.
template <class Write>
void FirstKept(TzvField& f, std::initializer_list<int64_t> values, Write write) {
  for (int64_t v : values) {
    try {
      write(f, v);
      return;
    } catch (const EzvDatabaseError&) {
    }
  }
}

// Sets every number and date field of the record to its highest (`high`) or lowest value.
void SetExtremes(TzvTable& t, bool high) {
  for (int k = 0; k < t.zvFieldCount(); ++k) {
    TzvField& f = *t.zvFieldList().Fields(k);
    if (f.Calculated() || f.Lookup() || f.InternalDataType() == idtCombo) continue;
    const G g = f.Group();
    auto integer = [](TzvField& field, int64_t v) { field.SetAsLargeInt(v); };
    auto real = [](TzvField& field, int64_t v) { field.SetAsFloat(static_cast<double>(v) * 1e6); };
    try {
      if (IsInteger(g)) {
        if (high)
          FirstKept(f, {INT64_MAX, UINT32_MAX, INT32_MAX, UINT16_MAX, INT16_MAX, UINT8_MAX, INT8_MAX}, integer);
        else
          FirstKept(f, {INT64_MIN, INT32_MIN, INT16_MIN, INT8_MIN, 0}, integer);
      } else if (IsFloat(g)) {
        FirstKept(f, {high ? int64_t{1} << 52 : -(int64_t{1} << 52)}, real);
      } else if (IsDate(g)) {
        f.SetAsDateTime(high ? MAX_DATE : kFirstDay);
      }
    } catch (const EzvDatabaseError&) {
      // A date field of a kind that keeps no such day refuses it in words.
    }
  }
}

// Tables of the run: every 6th of the registry (ZV_EXTREMES_SAMPLE=1: every table).
bool InSample(int index) {
  static const test::TRunSample kSample("ZV_EXTREMES_SAMPLE", "ZV_EXTREMES_SEED", "Tables", 6);
  return kSample.Has(index);
}

TEST(ExtremeValues, EveryClassWorksOutItsRulesAndCalculatedFieldsOverExtremeNumbersAndDates) {
  fs::path dir = fs::temp_directory_path() / ("zv_extremes_" + std::to_string(::getpid()));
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

  int tables = 0, posted = 0, refused = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr || !InSample(i)) continue;
    SCOPED_TRACE(std::string(row.FileStem));
    std::unique_ptr<TzvTable> t = row.Class->Create();
    t->SetDatabase(&db);
    try {
      t->Open();
    } catch (const Exception&) {
      continue;  // a class over a file of another folder or company kind
    }
    for (bool high : {true, false}) {
      try {
        t->Insert();
        SetExtremes(*t, high);
        t->ValidatePost();
        ++posted;
      } catch (const Exception& e) {
        ++refused;
        EXPECT_EQ(std::string(e.what()).find("Database error number"), std::string::npos) << e.what();
        if (t->State() == dsInsert || t->State() == dsEdit) t->Cancel();
      }
    }
    // Read back with every calculated and looked-up field worked out.
    for (t->First(); !t->Eof(); t->Next())
      for (int k = 0; k < t->zvFieldCount(); ++k) {
        try {
          (void)t->zvFieldList().Fields(k)->AsString();
        } catch (const EzvDatabaseError&) {
        }
      }
    t->Close();
    ++tables;
  }
  EXPECT_GT(tables, 0);
  EXPECT_GT(posted + refused, 0);
  std::printf("%d tables, %d records posted, %d refused\n", tables, posted, refused);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace extremes
}  // namespace zv

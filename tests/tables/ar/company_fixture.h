// A connected facade on company VH of a fresh installation, for the receivables and payables
// table tests (both folders use it), and a check of a declared layout against the offsets a
// record description gives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "facade/default_database.h"
#include "tables/modules.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {

// One field of a record description: its name, offset and size in bytes.
struct FieldAt {
  const char* Name;
  int Offset;
  int Size;
};

inline void ExpectFieldsAt(const TzvTableLayout& layout, const std::vector<FieldAt>& fields) {
  for (const FieldAt& f : fields) {
    int i = LayoutFieldIndex(layout, f.Name);
    ASSERT_GE(i, 0) << f.Name;
    EXPECT_EQ(LayoutFieldOffset(layout, i), f.Offset) << f.Name;
    EXPECT_EQ(layout.Fields[static_cast<size_t>(i)].Size, f.Size) << f.Name;
  }
}

// The stored form of a right-justified number: blanks in front up to the width the field keeps
// (one less than its size, at most 12).
inline std::string RightJustified(const std::string& value, size_t width) {
  return std::string(width - value.size(), ' ') + value;
}

// The stored forms of several right-justified numbers.
inline std::vector<std::string> AllRightJustified(const std::vector<std::string>& values, size_t width) {
  std::vector<std::string> out;
  for (const std::string& v : values) out.push_back(RightJustified(v, width));
  return out;
}

class CompanyTest : public test::InstallationTest {
protected:
  // The public lists (the national register a new person is looked up in) are the country's.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    RegisterDataLayerTableClasses();
    InstallationTest::SetUp();
  }

  // The values of one field in the order of key `index`, read by a fresh table object.
  template <class T>
  std::vector<std::string> InKeyOrder(int index, const char* field) {
    T t(db_.get());
    t.Open();
    t.SetIndexNumber(index);
    std::vector<std::string> values;
    for (t.First(); !t.Eof(); t.Next()) values.push_back(t.FieldByNameZv(field)->AsString());
    return values;
  }
};

}  // namespace zv::testing

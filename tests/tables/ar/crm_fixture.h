// The CRM tests' company: rows added field by field as text through their tables, and counts of
// a table's rows, so each case shows only the records it is about.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {

using CrmValues = std::vector<std::pair<const char*, std::string>>;

class CrmTest : public CompanyTest {
protected:
  // Posts one new row of the table; answers its RecordId (0 for a table without one).
  template <class T>
  int32_t Add(const CrmValues& values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
    TzvField* id = t.FieldByNameZv("RecordId");
    return id != nullptr ? id->AsInteger() : 0;
  }
  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

}  // namespace zv::testing

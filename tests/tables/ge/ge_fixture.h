// A connected facade on company VH of a fresh installation for the general tables' tests, and a
// post that answers the validation message instead of raising it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "tests/facade/facade_fixture.h"

namespace zv::testing {

class GeTableTest : public FacadeFixture {};

// Posts a new row through the table (already open and set up by the caller) and answers the
// validation message, empty when the row was stored.
template <class T, class Fill>
std::string PostNew(T& t, Fill fill) {
  t.Insert();
  fill(t.Obj());
  try {
    t.Validate(nullptr);
    t.Post();
    return {};
  } catch (const EzvDatabaseError& e) {
    t.Cancel();
    return e.Message;
  }
}

// The label of the field a refused new row's error points at (empty when the row was stored or no
// field is named): the user reads the rule's words, the screen puts the cursor on the field.
template <class T, class Fill>
std::string RefusedFieldLabel(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  try {
    t.Validate(nullptr);
    t.Post();
    return {};
  } catch (const EzvDatabaseError& e) {
    t.Cancel();
    return e.Field() != nullptr ? e.Field()->DisplayLabel() : std::string();
  }
}

// The same on a fresh object of the table class.
template <class T, class Fill>
std::string PostRow(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  return PostNew(t, fill);
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace zv::testing

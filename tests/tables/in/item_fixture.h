// A connected facade on company VH for the item tables' tests, with short ways to write items,
// vendors and customers and to post a row through a table class answering its validation message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_customer.h"
#include "tables/in/in_items.h"
#include "tables/modules.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {

// Posts a new row (validation first) through an open table and answers the validation message,
// empty when the row was stored.
template <class T, class Fill>
std::string PostNewRow(T& t, Fill fill) {
  t.Insert();
  fill(t.Obj());
  try {
    t.ValidatePost();
    return {};
  } catch (const EzvDatabaseError& e) {
    t.Cancel();
    return e.Message;
  }
}

// The same on a fresh object of the table class on the database.
template <class T, class Fill>
std::string PostRowOn(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  return PostNewRow(t, fill);
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ItemTest : public test::InstallationTest {
protected:
  using test::InstallationTest::InstallationTest;
  void SetUp() override {
    RegisterDataLayerTableClasses();
    InstallationTest::SetUp();
  }

  void AddItem(const std::string& code, const std::string& description = "Vara",
               const std::function<void(InItemObject&)>& more = {}) {
    AddItemOn(*db_, code, description, more);
  }
  static void AddItemOn(TzvDefaultDatabase& db, const std::string& code, const std::string& description,
                        const std::function<void(InItemObject&)>& more = {}) {
    _TTableINItems t(&db);
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(code);
    t.Obj().Description->SetAsString(description);
    t.Obj().UnitCode->SetAsString("stk");
    // The values are stored as given, not as a user's typing that the card reacts to.
    t.SetInFieldChange(true);
    if (more) more(t.Obj());
    t.SetInFieldChange(false);
    t.Post();
  }
  void AddVendor(const std::string& number, const std::string& name, const std::string& currency = "") {
    _TTableAPVendor t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString(name);
    t.Obj().CurrencyCode->SetAsString(currency);
    t.Post();
  }
  void AddCustomer(const std::string& number, const std::string& group, bool restricted) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString("Viðskiptavinur " + number);
    t.Obj().Group->SetAsString(group);
    t.Obj().INARCustomerItems->SetAsBoolean(restricted);
    t.Post();
  }
};

}  // namespace zv::testing

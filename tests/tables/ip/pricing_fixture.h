// A connected facade on company VH of a fresh installation for the pricing tests, with writers of
// the few records prices depend on: a VAT code, rounding rules, items and customers, and a post
// that answers a rule's validation message instead of raising it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/tax_codes.h"
#include "tables/in/in_items.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {

class PricingTest : public test::InstallationTest {
protected:
  template <class T, class Fill>
  int32_t Write(Fill fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  void VatCode(const char* number, double percent) {
    Write<_TTableGETaxCodes>([&](GETaxObject& o) {
      o.Number->SetAsString(number);
      o.Percent->SetAsFloat(percent);
    });
  }
  void RoundingRule(const char* code, int32_t rule, int32_t upDown, bool withVat, double minAmount) {
    Write<_TTableGeRoundingRule>([&](GeRoundingRuleObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString(code);
      o.Rule->SetAsInteger(rule);
      o.UpDownRule->SetAsInteger(upDown);
      o.WithVAT->SetAsBoolean(withVat);
      o.MinAmount->SetAsFloat(minAmount);
    });
  }
  template <class Fill>
  void Item(const char* code, Fill fill) {
    Write<_TTableINItems>([&](InItemObject& o) {
      o.ItemCode->SetAsString(code);
      o.SalesTaxCode->SetAsString("S");
      o.AllowDiscount->SetAsBoolean(true);
      fill(o);
    });
  }
  void Customer(const char* number, const char* group, double discount) {
    Write<_TTableARCustomer>([&](ARCustomerObject& o) {
      o.Number->SetAsString(number);
      o.Group->SetAsString(group);
      o.Discount->SetAsFloat(discount);
    });
  }
};

// Validates and posts a new row through the open table; answers the validation message, empty
// when the row was stored.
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

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace zv::testing

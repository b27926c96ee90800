/*
 * Chooses between a VAT code's current percent and its earlier rates: GetVatPercent settles the
 * code, the company and the date, and turns to OldVatPercent only for a date before ValidFromDate.
 */
#include "tables/gl/gl_vat_rates.h"

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "tables/ge/tax_codes.h"

namespace zv {

namespace {

double OldVatPercent(TzvDefaultDatabase& db, const std::string& code, uint32_t date) {
  TzvTable& old = db.SharedTable(&k_TTableGETaxOldPercentClass);
  old.SetIndexNumber(_TTableGETaxOldPercent::kByNumberValidFromDate);
  // With earlier rows of the code from 2007 and 2010, a date in 2009 lands on the 2007 row.
  old.FindNearest({Variant(code), Variant(static_cast<int32_t>(date))}, false);
  if (old.IsEmpty() || old.Bof()) return 0;
  // The nearest lower row may belong to the code before, or lie past the date when none is lower.
  if (StringMin(old.FieldByNameZv("Number")->AsString(), code) != 0) return 0;
  if (old.FieldByNameZv("ValidFromDate")->AsDate() > date) return 0;
  return old.FieldByNameZv("Percent")->AsFloat();
}

}  // namespace

double GetVatPercent(TzvDefaultDatabase& db, const std::string& salesTaxCode, uint32_t date) {
  if (salesTaxCode.empty() || !GeTaxCodeExists(db, salesTaxCode)) return 0;
  TzvTable& codes = db.SharedTable(&k_TTableGETaxCodesClass);
  // Both values come from the row GeTaxCodeExists left the shared table on, so no other code
  // lookup may come between.
  const uint32_t validFrom = codes.FieldByNameZv("ValidFromDate")->AsDate();
  const double percent = codes.FieldByNameZv("Percent")->AsFloat();
  if (!db.Company().empty() && db.CurrentCompanyTable().FieldByNameZv("SkipVATIncompany")->AsBoolean())
    return 0;
  // Today is filled in before the comparison, since 0 would count as earlier than a set
  // ValidFromDate.
  if (date == 0) date = MachineDate();
  return date < validFrom ? OldVatPercent(db, salesTaxCode, date) : percent;
}

}  // namespace zv

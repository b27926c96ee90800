// Writers for the price tests of bookings: booking-period groups and their slots, resource groups
// by price type, items with prices, and the message a table's validation raises.
#pragma once

#include <string>

#include "foundation/packed_dates.h"
#include "tables/em/em_resources.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/ge_groups.h"
#include "tables/in/in_items.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {

// Builds the rows that booking prices are worked out from, and turns a failed validation into text
// a test can compare. PeriodGroup returns the record id that Slot needs, while ResourceGroup names
// the same kind of group by its code, so the group is written before its slots. Times of day are
// fractions of a day, which Clock makes: 08:30 is 30600 / 86400, about 0.354.
inline double Clock(int hour, int minute = 0, int second = 0) {
  return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

// The text a validation raises; '' when it passes.
inline std::string ValidationMessage(TzvTable& t) {
  try {
    // Validation reports a failure by throwing, so reaching the end of the try block means the row
    // passed. Only exceptions derived from std::exception become text; others go through to the
    // test.
    t.Validate(nullptr);
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string();
}

class PriceTest : public BookingTest {
protected:
  // A currency of two decimals at one rate since 2020 (sell, buy and the rest).
  void Rate(const std::string& code, double rate) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    // The head is posted and linked to the line table before the line is inserted. The line sets
    // no currency code itself, so its tie to the currency rests on this detail link.
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    CurLineObject& o = l.Obj();
    o.CurrencyDate->SetAsDate(PackDate(2020, 1, 1));
    for (TzvField* f : {o.RateSell, o.RateBuy, o.RateCust, o.RateAverage}) f->SetAsFloat(rate);
    l.Post();
  }
  int32_t PeriodGroup(const char* code) {
    _TTableGeGroups groups(db_.get());
    groups.Open();
    // The type is chosen on the table before Insert, since no GroupType field is set on the row
    // here.
    groups.SetGroupType(25);
    groups.Insert();
    groups.Obj().Group->SetAsString(code);
    groups.Obj().Description->SetAsString(code);
    groups.Post();
    return groups.Obj().RecordId->AsInteger();
  }
  // Takes the group's record id, not its code, and returns the slot's own id. The ratio is the
  // part of a day the slot counts for, so 0.5 is half a day.
  int32_t Slot(int32_t group, double validFrom, double validTo, double timeFrom, double timeTo, double ratio,
               const char* description) {
    _TTableEMResourceBookingPeriods t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("PeriodGroupID")->SetAsInteger(group);
    t.FieldByNameZv("ValidDateFrom")->SetAsFloat(validFrom);
    t.FieldByNameZv("ValidDateTo")->SetAsFloat(validTo);
    t.FieldByNameZv("TimeFrom")->SetAsFloat(timeFrom);
    t.FieldByNameZv("TimeTo")->SetAsFloat(timeTo);
    t.FieldByNameZv("Description")->SetAsString(description);
    // The mapped start is counted from 08:00 while the mapped end stays a plain time of day. A
    // slot from 13:00 to 17:00 gets 5/24 and 17/24; one starting before 08:00 gets a negative
    // start.
    t.FieldByNameZv("TimeFromCalcMapping")->SetAsFloat(timeFrom - 8.0 / 24);
    t.FieldByNameZv("TimeToCalcMapping")->SetAsFloat(timeTo);
    t.FieldByNameZv("PeriodRatio")->SetAsFloat(ratio);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  void ResourceGroup(const char* code, int32_t owner, int32_t priceType, const char* periodGroup = "",
                     bool datedAvailability = false, int32_t count = 0, bool commission = false) {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("GroupId")->SetAsString(code);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    t.FieldByNameZv("Description")->SetAsString(code);
    t.FieldByNameZv("ResourcePriceType")->SetAsInteger(priceType);
    // Holds the period group's code, as given to PeriodGroup, not the id it returned; the default
    // leaves it empty.
    t.FieldByNameZv("ResourceBookingPeriod")->SetAsString(periodGroup);
    t.FieldByNameZv("DatePeriodAvailability")->SetAsBoolean(datedAvailability);
    t.FieldByNameZv("Count")->SetAsInteger(count);
    t.FieldByNameZv("AllowCommission")->SetAsBoolean(commission);
    t.Post();
  }
  // The VAT code S24 (24%).
  void Vat24() {
    TzvTable& t = db_->SharedTable(IDTABLEGETAXCODES);
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString("S24");
    t.FieldByNameZv("TaxType")->SetAsInteger(1);
    // A whole percentage, so 24.0 and not 0.24.
    t.FieldByNameZv("Percent")->SetAsFloat(24.0);
    t.Post();
  }
  // An item with price 1 (with VAT; 24% on top of the price without) and its cost.
  int32_t Item(const std::string& code, double price1WithTax, double costWithTax = 0, int32_t itemClass = 0,
               const std::string& extraFeeItem = "", const std::string& taxCode = "") {
    _TTableINItems t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(code);
    t.Obj().Description->SetAsString("Vara " + code);
    t.Obj().UnitCode->SetAsString("stk");
    t.SetInFieldChange(true);
    t.Obj().UnitPrice1WithTax->SetAsFloat(price1WithTax);
    // The divisor is fixed, whatever tax code is passed: 1240 with VAT is stored as 1000 without.
    t.Obj().UnitPrice1->SetAsFloat(price1WithTax / 1.24);
    t.FieldByNameZv("CostPrice")->SetAsFloat(costWithTax);  // no tax code: the cost with VAT is the same
    t.FieldByNameZv("ItemClass")->SetAsInteger(itemClass);
    t.FieldByNameZv("ExtraFeeItemCode")->SetAsString(extraFeeItem);
    t.FieldByNameZv("SalesTaxCode")->SetAsString(taxCode);
    t.SetInFieldChange(false);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
};

}  // namespace zv::testing

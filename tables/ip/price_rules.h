// The company's price and discount rules: discount rules (INPRDISC), special prices (INSPECPR)
// and the quantity steps that refine either (INQUDISC). A rule names who it is for (customer, all
// customers "*", customer group or coupon code) and what (item, all items "*", item group,
// discount group, extra group) and is valid up to its ToDate; the price search reads them by the
// key pairs below, ToDate ascending.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// The weekday windows of a rule: stored and edited only, nothing evaluates them.
#define ZV_WEEKDAY_WINDOW_FIELDS(F)                                                   \
  F(UseTimePeriod, idtBoolean, 1)                                                     \
  F(ActiveSunday, idtBoolean, 1) F(SundayTimeFrom, idtTime, 4) F(SundayTimeTo, idtTime, 4) \
  F(ActiveMonday, idtBoolean, 1) F(MondayTimeFrom, idtTime, 4) F(MondayTimeTo, idtTime, 4) \
  F(ActiveTuesday, idtBoolean, 1) F(TuesdayTimeFrom, idtTime, 4) F(TuesdayTimeTo, idtTime, 4) \
  F(ActiveWednesday, idtBoolean, 1) F(WednesdayTimeFrom, idtTime, 4) F(WednesdayTimeTo, idtTime, 4) \
  F(ActiveThursday, idtBoolean, 1) F(ThursdayTimeFrom, idtTime, 4) F(ThursdayTimeTo, idtTime, 4) \
  F(ActiveFriday, idtBoolean, 1) F(FridayTimeFrom, idtTime, 4) F(FridayTimeTo, idtTime, 4) \
  F(ActiveSaturday, idtBoolean, 1) F(SaturdayTimeFrom, idtTime, 4) F(SaturdayTimeTo, idtTime, 4)

// Who and what a rule is for, shared by both rule tables up to ItemPriceType.
#define ZV_PRICE_RULE_KEY_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Customer, idtZString, 13)             \
  F(CustomerGroup, idtZString, 7, 0, false, "Skuldunautaflokkur")\
  F(CustomerPriceType, idtInteger, 4)     \
  F(Item, idtZString, 21)                 \
  F(ItemGroup, idtZString, 5)             \
  F(ItemPriceType, idtInteger, 4)

#define ZV_INPRDISC_FIELDS(F)             \
  ZV_PRICE_RULE_KEY_FIELDS(F)             \
  F(DiscountPercent, idtDouble, 8)        \
  F(ToDate, idtDate, 4)                   \
  F(DiscountGroupId, idtZString, 11)      \
  F(AllowDiscount, idtBoolean, 1)         \
  F(AllowPriceChange, idtBoolean, 1)      \
  ZV_WEEKDAY_WINDOW_FIELDS(F)             \
  F(Dim1, idtZString, 11)                 \
  F(ExtraGroup, idtZString, 11)           \
  F(UnitPriceType, idtInteger, 4)         \
  F(CouponCode, idtZString, 21)           \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INSPECPR_FIELDS(F)             \
  ZV_PRICE_RULE_KEY_FIELDS(F)             \
  F(Price, idtDouble, 8)                  \
  F(ToDate, idtDate, 4)                   \
  F(DiscountGroupId, idtZString, 11)      \
  F(CurrencyCode, idtZString, 5)          \
  F(AllowDiscount, idtBoolean, 1)         \
  F(AllowPriceChange, idtBoolean, 1)      \
  ZV_WEEKDAY_WINDOW_FIELDS(F)             \
  F(Dim1, idtZString, 11)                 \
  F(CouponCode, idtZString, 21)           \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INQUDISC_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(TypeOfQuantityDiscount, idtCombo, 1)     \
  F(DiscountSpecialPriceId, idtLongInt, 4)   \
  F(Quantity, idtDouble, 8)                  \
  F(Discount, idtDouble, 8)                  \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInPriceDiscountLayout;     // INPRDISC, table id 9230
extern const TzvTableLayout kInSpecialPriceLayout;      // INSPECPR, table id 9231
extern const TzvTableLayout kInQuantityDiscountLayout;  // INQUDISC, table id 9248

// Index numbers the price search and the checks select.
namespace price_rule_index {
constexpr int CustomerItem = 1;                // Customer, Item, ToDate
constexpr int CustomerGroupItem = 2;           // CustomerGroup, Item, ToDate
constexpr int CustomerItemGroup = 3;           // Customer, ItemGroup, ToDate
constexpr int CustomerGroupItemGroup = 4;      // CustomerGroup, ItemGroup, ToDate
constexpr int DiscountGroupCustomer = 9;       // DiscountGroupId, Customer, ToDate
constexpr int DiscountGroupCustomerGroup = 10; // DiscountGroupId, CustomerGroup, ToDate
constexpr int DiscountCoupon = 13;             // CouponCode of a discount rule
constexpr int SpecialPriceCoupon = 11;         // CouponCode of a special price
constexpr int QuantityStep = 1;                // TypeOfQuantityDiscount, DiscountSpecialPriceId, Quantity
}  // namespace price_rule_index

ZV_LAYOUT_OBJECT(InPriceDiscountObject, kInPriceDiscountLayout, ZV_INPRDISC_FIELDS)
ZV_LAYOUT_OBJECT(InSpecialPriceObject, kInSpecialPriceLayout, ZV_INSPECPR_FIELDS)
ZV_LAYOUT_OBJECT(InQuantityDiscountObject, kInQuantityDiscountLayout, ZV_INQUDISC_FIELDS)

extern const TzvTableClassInfo k_TTableInPriceDiscountClass;
extern const TzvTableClassInfo k_TTableInSpecialPriceClass;
extern const TzvTableClassInfo k_TTableInQuantityDiscountClass;

// Discount rules, with the names of who and what a rule is for as lookup columns. A change of
// CustomerPriceType or ItemPriceType clears the fields of the other kinds; the delete takes the
// rule's quantity steps with it in one transaction.
class _TTableInPriceDiscount : public TzvRecordTable<InPriceDiscountObject> {
public:
  explicit _TTableInPriceDiscount(TzvDatabase* database = nullptr);
  // Who and what must be filled and exist (patterns ending in "*" and "*" itself need not), a
  // coupon code may not be another rule's (asked again at the write, under a lock on the code), the
  // percent lies in 0..100 and ToDate is given.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
};

// Special prices: as the discount rules, with Price (without VAT, in CurrencyCode when given),
// the lookup field PriceWithTax kept in step with it at the item's VAT code, and the item's cost
// price and the rule's margin as lookup columns.
class _TTableInSpecialPrice : public TzvRecordTable<InSpecialPriceObject> {
public:
  explicit _TTableInSpecialPrice(TzvDatabase* database = nullptr);
  // As the discount rules; Price may be 0 but not negative; a given currency must exist.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  TzvField* PriceWithTax() const;
  void PriceWithTaxFromPrice();
};

// Quantity steps of a rule: for a discount rule the percent added to the rule's, for a special
// price the price that replaces the rule's, each from above its Quantity.
class _TTableInQuantityDiscount : public TzvRecordTable<InQuantityDiscountObject> {
public:
  explicit _TTableInQuantityDiscount(TzvDatabase* database = nullptr);
  // One step per (type, rule, quantity); the row itself does not count against it. Asked again at
  // a validated row's write, under a lock on the step.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalPost() override;

private:
  // The validation's words when another row is the step now, else empty.
  std::string TakenStepRefusal();
};

class TzvDefaultDatabase;

// The shared objects of the three tables on the database (made and opened on first use).
_TTableInPriceDiscount* GetInPriceDiscountTable(TzvDefaultDatabase& db);
_TTableInSpecialPrice* GetInSpecialPriceTable(TzvDefaultDatabase& db);
_TTableInQuantityDiscount* GetInQuantityDiscountTable(TzvDefaultDatabase& db);

// Deletes every quantity step of one rule (type _cbInPriceDiscount or _cbInSpecialPrice) through
// the shared step table and answers True. Runs in the caller's transaction.
bool DeleteInPriceQuantityDiscountRelatedRecords(TzvDefaultDatabase& db, int32_t typeOfQuantityDiscount,
                                                 int32_t quantityDiscountId);

// The RecordId of the discount rule with this coupon code, else of the special price with it,
// else 0.
int32_t DiscountCouponCodeRecordID(TzvDefaultDatabase& db, const std::string& couponCode);

// A customer number as the rule keys hold it: right-aligned in 12 characters.
std::string RuleCustomerKey(const std::string& customer);

}  // namespace zv

/*
 * Keeps the price rules: discount rules, special prices and the quantity steps that hang on
 * either. The two rule tables share their who-and-what fields, checks and name columns through
 * RuleFields, a set of field pointers, so one helper serves both. A write takes two steps:
 * Validate checks the record and notes that it did, then InternalPost takes that note and repeats
 * the uniqueness check under a lock before writing. Lookups of other rules go through the
 * database's shared table objects, whose index and position change with each use. Deleting a rule
 * takes its quantity steps with it in one transaction.
 */
#include "tables/ip/price_rules.h"

#include <functional>
#include <string>
#include <utility>

#include "dataset/variant.h"
#include "engine/table_class.h"
#include "engine/table_utils.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/item_queries.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kDiscountFields[] = {ZV_INPRDISC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kSpecialFields[] = {ZV_INSPECPR_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kStepFields[] = {ZV_INQUDISC_FIELDS(ZV_FIELD_DECL)};

// The search's key pairs end in ToDate, so a range from the sale's date finds the rules still
// valid, earliest first. The record manager numbers keys without gaps: the keys between the
// search's order the rules by the other ways they are listed.
#define ZV_RULE_SEARCH_KEYS                                                                  \
  {0, {AutoInc("RecordId")}},                                                                \
  {kdDuplicates | kdModifiable, {"Customer", AltCollate("Item"), "ToDate"}},                  \
  {kdDuplicates | kdModifiable, {AltCollate("CustomerGroup"), AltCollate("Item"), "ToDate"}}, \
  {kdDuplicates | kdModifiable, {"Customer", AltCollate("ItemGroup"), "ToDate"}},             \
  {kdDuplicates | kdModifiable, {AltCollate("CustomerGroup"), AltCollate("ItemGroup"), "ToDate"}}, \
  {kdDuplicates | kdModifiable, {AltCollate("Item"), "Customer"}},                            \
  {kdDuplicates | kdModifiable, {AltCollate("ItemGroup"), "Customer"}},                       \
  {kdDuplicates | kdModifiable, {AltCollate("CustomerGroup"), "ToDate"}},                     \
  {kdDuplicates | kdModifiable, {"ToDate"}},                                                  \
  {kdDuplicates | kdModifiable, {AltCollate("DiscountGroupId"), "Customer", "ToDate"}},       \
  {kdDuplicates | kdModifiable, {AltCollate("DiscountGroupId"), AltCollate("CustomerGroup"), "ToDate"}}

// Keys are addressed by position. The shared list fills 0 to 10, so the two extra-group keys are
// 11 and 12 and the coupon key is 13, while in the special prices below the coupon key is 11. A
// key added to the shared list moves these, and the price_rule_index constants must follow.
constexpr TzvKeyDecl kDiscountKeys[] = {
    ZV_RULE_SEARCH_KEYS,
    {kdDuplicates | kdModifiable, {AltCollate("ExtraGroup"), "Customer"}},
    {kdDuplicates | kdModifiable, {AltCollate("ExtraGroup"), AltCollate("CustomerGroup")}},
    {kdDuplicates | kdModifiable, {AltCollate("CouponCode")}},
};
// The coupon key allows duplicates in both tables, so the key itself does not stop a code from
// being used twice. CouponUsedRefusal does that.
constexpr TzvKeyDecl kSpecialKeys[] = {
    ZV_RULE_SEARCH_KEYS,
    {kdDuplicates | kdModifiable, {AltCollate("CouponCode")}},
};
// Key 1 serves two searches: its first two parts find all steps of one rule, and all three find
// the steps at one quantity. It allows duplicates, so TakenStepRefusal has to keep quantities
// unique within a rule.
constexpr TzvKeyDecl kStepKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TypeOfQuantityDiscount", "DiscountSpecialPriceId", "Quantity"}},
};

bool Blank(TzvField* field) { return BOff(field->AsString()).empty(); }
// A code ending in "*" stands for a pattern and is not looked up. A lone "*" counts as one too.
bool IsPattern(const std::string& code) { return !code.empty() && code.back() == '*'; }
std::string Shown(TzvField* field) { return _BOff_(field->AsString()); }

// Collects a rule's messages and raises them together on the first failing field.
class RuleMessages {
public:
  // Holds a reference to the table, so it must not outlive it. Each Validate makes its own on the
  // stack.
  explicit RuleMessages(TzvTable& table) : table_(table) {}
  // Sets the first field before passing the message on, since the table may throw at once rather
  // than collect.
  void Fail(TzvField* field, const std::string& message) {
    if (first_ == nullptr) first_ = field;
    table_.ThrowOrAddValidateMessage(message, field, messages_);
  }
  // Must be called after the last Fail; without it, collected messages would be lost and the
  // record accepted.
  void Raise() { table_.ThrowValidateMessageIfNeeded(messages_, first_); }

private:
  TzvTable& table_;
  std::string messages_;
  TField* first_ = nullptr;
};

// The texts of one rule table's who-and-what checks, by their text numbers.
struct RuleTexts {
  // The two constants below fill these members by position, so a new member has to be added at the
  // same place in both. In the discount texts the fifth and sixth numbers, 3047567 and 3047568,
  // are CouponEmpty and CouponUsed.
  int CustomerEmpty, CustomerMissing, GroupEmpty, GroupMissing, CouponEmpty, CouponUsed;
  int ItemEmpty, ItemMissing, ItemGroupEmpty, ItemGroupMissing, DiscGroupEmpty, DiscGroupMissing;
};
constexpr RuleTexts kDiscountTexts{3029897, 3029898, 3029899, 3029900, 3047567, 3047568,
                                   3029901, 3029902, 3029903, 3029904, 3029905, 3029906};
constexpr RuleTexts kSpecialTexts{3029909, 3029910, 3029911, 3029912, 3047570, 3047571,
                                  3029913, 3029914, 3029915, 3029916, 3029917, 3029918};

// The who-and-what fields both rule tables share, by name.
struct RuleFields {
  // The pointers are borrowed from a table's record object and give the shared helpers one view of
  // both tables. ExtraGroup is not among them, as only the discount rules check it.
  TzvField *RecordId, *Customer, *CustomerGroup, *CustomerPriceType, *CouponCode;
  TzvField *Item, *ItemGroup, *ItemPriceType, *DiscountGroupId;
};

// A RecordId of 0 means that no rule holds the code.
struct CouponOwner {
  int32_t TableId = 0;
  int32_t RecordId = 0;
};

// The rule that holds the coupon code: a discount rule first, else a special price.
CouponOwner CouponCodeOwner(TzvDefaultDatabase& db, const std::string& couponCode) {
  // Moves the shared discount table to its coupon index and, on a hit, to the rule found. The
  // special prices are searched only when no discount rule has the code.
  _TTableInPriceDiscount* discounts = GetInPriceDiscountTable(db);
  discounts->SetIndexNumber(price_rule_index::DiscountCoupon);
  if (discounts->Findkey({Variant(couponCode)})) return {IDTABLEINPRICEDISCOUNT, discounts->Obj().RecordId->AsInteger()};
  _TTableInSpecialPrice* specials = GetInSpecialPriceTable(db);
  specials->SetIndexNumber(price_rule_index::SpecialPriceCoupon);
  if (specials->Findkey({Variant(couponCode)})) return {IDTABLEINSPECIALPRICE, specials->Obj().RecordId->AsInteger()};
  return {};
}

// The validation's words when another rule of either table holds the coupon code of `f` now.
std::string CouponUsedRefusal(TzvDefaultDatabase& db, int32_t ownTableId, const RuleFields& f, const RuleTexts& t) {
  // Both tables number their rules from 1, so the rule holding the code is known by its table as
  // well as its RecordId.
  const CouponOwner owner = CouponCodeOwner(db, f.CouponCode->AsString());
  // A rule saved again with its own code is not refused. When special price 7 holds the code and
  // discount rule 7 is being saved, the RecordIds agree but the table ids differ, so the save is
  // refused.
  if (owner.RecordId == 0 || (owner.TableId == ownTableId && owner.RecordId == f.RecordId->AsInteger())) return {};
  return zvFormatString("Afsláttarkóðinn \"%s\" er nú til", {Shown(f.CouponCode)}, t.CouponUsed);
}

// Writes a validated rule: a coupon code is one rule's over both tables, so a coupon rule is
// written under a lock on its code (in the discount rules' file, whichever table the rule is of)
// with the rule asked again, and of two users giving one code to two rules at once the later one
// is refused in the rule's words.
void PostRuleOnce(TzvTable& rule, int32_t ownTableId, const RuleFields& f, const RuleTexts& t, bool validated,
                  const std::function<void()>& write) {
  // Three cases are written directly, without lock or second check: a record that did not come
  // through Validate, a rule for another kind of customer, and a blank coupon code.
  if (!validated || f.CustomerPriceType->AsInteger() != _cbInCouponCode || Blank(f.CouponCode)) return write();
  TzvDefaultDatabase& db = GetDefaultDatabase(rule);
  RunInTransaction(&db, [&] {
    // The lock is taken before the code is searched again. In the opposite order another user
    // could write the same code between the search and the lock.
    const TKeyValueHold hold(*GetInPriceDiscountTable(db), f.CouponCode->AsString());
    if (const std::string used = CouponUsedRefusal(db, ownTableId, f, t); !used.empty())
      RefuseAtTheWrite(rule, used, f.CouponCode);
    write();
  });
}

// Adds messages to m without raising them, so the calling Validate can add its own checks and
// raise everything together. Only the field that belongs to the rule's type is checked on each
// side.
void ValidateWhoAndWhat(TzvDefaultDatabase& db, int32_t ownTableId, const RuleFields& f, const RuleTexts& t,
                        RuleMessages& m) {
  switch (f.CustomerPriceType->AsInteger()) {
    case _cbInCustomerNumber:
      if (Blank(f.Customer))
        m.Fail(f.Customer, zvFormatString("Nauðsynlegt að fylla út skuldunaut", {}, t.CustomerEmpty));
      else if (BOff(f.Customer->AsString()) != "*" && !CustomerExists(db, Shown(f.Customer), false))
        m.Fail(f.Customer, zvFormatString("Skuldunauturinn \"%s\" er ekki til", {Shown(f.Customer)},
                                          t.CustomerMissing));
      break;
    case _cbInCustomerGroup:
      if (Blank(f.CustomerGroup))
        m.Fail(f.CustomerGroup, zvFormatString("Nauðsynlegt að fylla út skuldunautaflokk", {}, t.GroupEmpty));
      else if (!IsPattern(Shown(f.CustomerGroup)) && !CustomerGroupExists(db, Shown(f.CustomerGroup), false))
        m.Fail(f.CustomerGroup, zvFormatString("Skuldunautaflokkurinn \"%s\" er ekki til",
                                               {Shown(f.CustomerGroup)}, t.GroupMissing));
      break;
    case _cbInCouponCode:
      if (Blank(f.CouponCode)) {
        m.Fail(f.CouponCode, zvFormatString("Nauðsynlegt að fylla út afsláttarkóða", {}, t.CouponEmpty));
      } else {
        // This check gives the user an early answer. The one that counts against a simultaneous
        // save is repeated in PostRuleOnce.
        if (const std::string used = CouponUsedRefusal(db, ownTableId, f, t); !used.empty()) m.Fail(f.CouponCode, used);
      }
      break;
    // Other customer types have no field checked here, so they pass.
    default: break;
  }
  switch (f.ItemPriceType->AsInteger()) {
    case _cbInItemNumber:
      if (Blank(f.Item))
        m.Fail(f.Item, zvFormatString("Nauðsynlegt að fylla út vörunúmer", {}, t.ItemEmpty));
      else if (Shown(f.Item) != "*" && !ItemCodeExists(db, Shown(f.Item), false))
        m.Fail(f.Item, zvFormatString("Vörunúmerið \"%s\" er ekki til", {Shown(f.Item)}, t.ItemMissing));
      break;
    case _cbInItemGroup:
      if (Blank(f.ItemGroup))
        m.Fail(f.ItemGroup, zvFormatString("Nauðsynlegt að fylla út vöruflokk", {}, t.ItemGroupEmpty));
      else if (!IsPattern(Shown(f.ItemGroup)) && !ItemGroupExists(db, Shown(f.ItemGroup), false))
        m.Fail(f.ItemGroup, zvFormatString("Vöruflokkurinn \"%s\" er ekki til", {Shown(f.ItemGroup)},
                                           t.ItemGroupMissing));
      break;
    case _cbInItemDiscountGroup:
      if (Blank(f.DiscountGroupId))
        m.Fail(f.DiscountGroupId, zvFormatString("Nauðsynlegt að fylla út afsláttarflokk", {}, t.DiscGroupEmpty));
      else if (!IsPattern(Shown(f.DiscountGroupId)) && !DiscountGroupExists(db, Shown(f.DiscountGroupId), false))
        m.Fail(f.DiscountGroupId, zvFormatString("Afsláttarflokkurinn \"%s\" er ekki til",
                                                 {Shown(f.DiscountGroupId)}, t.DiscGroupMissing));
      break;
    // The extra-group type ends up here; the discount rules check its field in their own Validate.
    default: break;
  }
}

// The name columns of a rule: who and what it names, in words. Lookup fields, filled while active.
struct NameColumn {
  // The field name, which FillNameColumns must repeat exactly to find the column again.
  const char* Name;
  const char* Label;
  int DiscountText, SpecialText, Size;
};
// Label and size are the same for both rule tables; only the text numbers differ, and the special
// flag picks between them.
constexpr NameColumn kPriceRulesNameColumns[] = {
    {"CustomerName", "Nafn skuldunauts", 3029884, 3029889, 31},
    {"CustomerGroupName", "Nafn skuldunautaflokks", 3029885, 3029890, 31},
    {"ItemDescription", "Vörulýsing", 3029886, 3029891, 41},
    {"ItemDescription2", "Vörulýsing 2", 3030968, 3030969, 41},
    {"ItemGroupDescription", "Nafn vöruflokks", 3029887, 3029892, 31},
    {"DiscountGroupDescription", "Nafn afsláttarflokks", 3029888, 3029893, 31},
};

void AddNameColumns(TzvTable& table, bool special) {
  for (const NameColumn& c : kPriceRulesNameColumns)
    table.AddLookupField(c.Name, zvFormatString(c.Label, {}, special ? c.SpecialText : c.DiscountText), ftString,
                         c.Size, nullptr, false, 0, 0);
}

// Runs for either rule table and writes only columns that exist and are active.
void FillNameColumns(TzvDefaultDatabase& db, TzvTable& table, const RuleFields& f, bool special) {
  // Takes a function instead of a finished text, so the name lookup is made only for a column that
  // is shown.
  auto put = [&](const char* name, auto value) {
    TzvField* field = table.FieldByNameZv(name);
    if (field == nullptr || !field->Active()) return;
    field->SetAsString(value());
    // The text is derived, not typed, so the column must not count as changed by the user.
    field->SetModified(false);
  };
  put("CustomerName", [&] {
    const std::string customer = Shown(f.Customer);
    // "*" is no customer number, so it gets a text of its own instead of a lookup.
    if (customer == "*") return zvFormatString("Allir skuldunautar", {}, special ? 3038587 : 3038585);
    return customer.empty() ? std::string() : CustomerName(db, customer);
  });
  put("CustomerGroupName", [&] { return Blank(f.CustomerGroup) ? std::string() : CustomerGroupName(db, Shown(f.CustomerGroup)); });
  put("ItemDescription", [&] {
    const std::string item = Shown(f.Item);
    if (item == "*") return zvFormatString("Öll vörunúmer", {}, special ? 3038588 : 3038586);
    return item.empty() ? std::string() : ItemCodeName(db, item);
  });
  put("ItemDescription2", [&] { return Blank(f.Item) ? std::string() : ItemCodeName2(db, Shown(f.Item)); });
  put("ItemGroupDescription", [&] { return Blank(f.ItemGroup) ? std::string() : ItemGroupName(db, Shown(f.ItemGroup)); });
  put("DiscountGroupDescription",
      [&] { return Blank(f.DiscountGroupId) ? std::string() : DiscountGroupName(db, Shown(f.DiscountGroupId)); });
}

// Clears the fields of the kinds the rule's type leaves out.
void ClearOtherKinds(const RuleFields& f, TzvField& changed) {
  // Compares field pointers, so only a change of one of the two type fields clears anything.
  // Switching from customer number to customer group empties Customer and CouponCode and keeps
  // CustomerGroup.
  if (&changed == f.CustomerPriceType) {
    const int32_t type = f.CustomerPriceType->AsInteger();
    if (type != _cbInCustomerNumber) f.Customer->Clear();
    if (type != _cbInCustomerGroup) f.CustomerGroup->Clear();
    if (type != _cbInCouponCode) f.CouponCode->Clear();
  } else if (&changed == f.ItemPriceType) {
    const int32_t type = f.ItemPriceType->AsInteger();
    // A change to the extra-group type returns early and leaves the item, item group and discount
    // group codes as they are.
    if (type == _cbInItemExtraGroup) return;
    if (type != _cbInItemNumber) f.Item->Clear();
    if (type != _cbInItemGroup) f.ItemGroup->Clear();
    if (type != _cbInItemDiscountGroup) f.DiscountGroupId->Clear();
  }
}

// The view ids tie each code field to the table it is looked up in. Customer is also marked
// right-justified, in line with the padded key RuleCustomerKey builds.
void SetRuleViewIds(const RuleFields& f) {
  f.Customer->StringRJust = true;
  f.Customer->Viewid = IDTABLEARCUSTOMERS;
  f.CustomerGroup->Viewid = IDTABLEARGROUPS;
  f.Item->Viewid = IDTABLEINITEMS;
  f.ItemGroup->Viewid = IDTABLEINGROUPS;
  f.DiscountGroupId->Viewid = IDTABLEINDISCGROUPS;
}

template <class O>
RuleFields FieldsOf(O& o) {
  // The order here must follow the members of RuleFields. They are all TzvField pointers, so the
  // compiler would not notice two that were swapped.
  return {o.RecordId, o.Customer, o.CustomerGroup, o.CustomerPriceType, o.CouponCode,
          o.Item,     o.ItemGroup, o.ItemPriceType, o.DiscountGroupId};
}

// Deletes the rule's steps and then the rule (deleteRule), all or nothing.
template <class F>
void DeleteRuleWithSteps(TzvDefaultDatabase& db, int32_t type, int32_t id, F&& deleteRule) {
  // The id is passed by value, having been read before the rule is deleted. The steps go first, so
  // a failure there stops the work before the rule itself is touched.
  RunInTransaction(&db, [&] {
    DeleteInPriceQuantityDiscountRelatedRecords(db, type, id);
    deleteRule();
  });
}

}  // namespace

ZV_TABLE_CLASS(_TTableInPriceDiscount, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInSpecialPrice, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInQuantityDiscount, kTzvTableClass);

// The table id is also one half of a CouponOwner, which tells a discount rule from a special price
// with the same RecordId.
constinit const TzvTableLayout kInPriceDiscountLayout{
    .PhysicalName = "INPRDISC", .TableId = IDTABLEINPRICEDISCOUNT, .DisplayName = "Afsláttarreglur",
    .Fields = kDiscountFields, .Keys = kDiscountKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInPriceDiscountClass};
constinit const TzvTableLayout kInSpecialPriceLayout{
    .PhysicalName = "INSPECPR", .TableId = IDTABLEINSPECIALPRICE, .DisplayName = "Sérverð",
    .Fields = kSpecialFields, .Keys = kSpecialKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInSpecialPriceClass};
constinit const TzvTableLayout kInQuantityDiscountLayout{
    .PhysicalName = "INQUDISC", .TableId = IDTABLEINQUANTITYDISCOUNT, .DisplayName = "Magnþrep",
    .Fields = kStepFields, .Keys = kStepKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInQuantityDiscountClass};

std::string RuleCustomerKey(const std::string& customer) {
  // The customer part of a search key: the number is stripped and then right-justified to 12
  // characters, so a number of three characters gets nine in front. A search with the bare number
  // would not match a right-justified field.
  return Rjust(_BOff_(customer), 12);
}

// The cast holds because the shared object is asked for by this very class. The object is shared
// across the database, so a caller has to set the index and range it needs and not rely on what an
// earlier call left.
_TTableInPriceDiscount* GetInPriceDiscountTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableInPriceDiscount*>(&db.SharedTable(&k_TTableInPriceDiscountClass));
}
_TTableInSpecialPrice* GetInSpecialPriceTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableInSpecialPrice*>(&db.SharedTable(&k_TTableInSpecialPriceClass));
}
_TTableInQuantityDiscount* GetInQuantityDiscountTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableInQuantityDiscount*>(&db.SharedTable(&k_TTableInQuantityDiscountClass));
}

bool DeleteInPriceQuantityDiscountRelatedRecords(TzvDefaultDatabase& db, int32_t typeOfQuantityDiscount,
                                                 int32_t quantityDiscountId) {
  _TTableInQuantityDiscount* steps = GetInQuantityDiscountTable(db);
  // The index is set first, as the range below gives values for the first two parts of this key:
  // the kind of rule and its id. Both are needed, because a discount rule and a special price can
  // have the same id.
  steps->SetIndexNumber(price_rule_index::QuantityStep);
  steps->SetRange({Variant(typeOfQuantityDiscount), Variant(quantityDiscountId)},
                  {Variant(typeOfQuantityDiscount), Variant(quantityDiscountId)});
  // There is no Next in the loop: deleting a row makes the following one current, so a Next would
  // skip every second step.
  for (steps->First(); !steps->Eof();) steps->Delete();
  // The table object is shared, so the range is lifted before others use it.
  steps->CancelRange();
  return true;
}

int32_t DiscountCouponCodeRecordID(TzvDefaultDatabase& db, const std::string& couponCode) {
  // Gives 0 when no rule has the code. The number alone does not tell which of the two tables the
  // rule is in.
  return CouponCodeOwner(db, couponCode).RecordId;
}

// ---- discount rules

_TTableInPriceDiscount::_TTableInPriceDiscount(TzvDatabase* database)
    : TzvRecordTable(database, kInPriceDiscountLayout) {}

void _TTableInPriceDiscount::DoCreateFields() {
  // The base runs first, since the next lines work on fields reached through fObj.
  TzvRecordTable::DoCreateFields();
  SetRuleViewIds(FieldsOf(*fObj));
  HideField(fObj->ExtraGroup);
}

void _TTableInPriceDiscount::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddNameColumns(*this, false);
}

void _TTableInPriceDiscount::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  FillNameColumns(GetDefaultDatabase(*this), *this, FieldsOf(Obj()), false);
}

void _TTableInPriceDiscount::DoFieldChange(TzvField& field) {
  // The base handles the change first, and then the codes that the new type leaves out are
  // emptied.
  TzvRecordTable::DoFieldChange(field);
  ClearOtherKinds(FieldsOf(Obj()), field);
}

// All checks run before Raise, so several messages can be shown together, with the first failing
// field as the one pointed to.
void _TTableInPriceDiscount::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InPriceDiscountObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RuleMessages m(*this);
  ValidateWhoAndWhat(db, IDTABLEINPRICEDISCOUNT, FieldsOf(o), kDiscountTexts, m);
  // ExtraGroup exists as a checked field only in this table, so it is tested here and not in the
  // shared helper.
  if (o.ItemPriceType->AsInteger() == _cbInItemExtraGroup && Blank(o.ExtraGroup))
    m.Fail(o.ExtraGroup, zvFormatString("Nauðsynlegt er að fylla út %s", {o.ExtraGroup->DisplayLabel()}, 3047569));
  const double percent = o.DiscountPercent->AsFloat();
  // Both ends are allowed: 0 and 100 pass, while -1 and 100.5 are refused.
  if (percent < 0)
    m.Fail(o.DiscountPercent, zvFormatString("Afsláttarprósenta má ekki vera negatíf.", {}, 3011159));
  else if (percent > 100)
    m.Fail(o.DiscountPercent, zvFormatString("Afsláttarprósenta má ekki vera stærri en 100.", {}, 3029908));
  // Only a missing date is refused. A date already past is accepted here.
  if (o.ToDate->AsDate() == 0)
    m.Fail(o.ToDate, zvFormatString("Gildir til dagsetningu má ekki vanta.", {}, 3011160));
  m.Raise();
  // Reached only when Raise did not throw, so the note stands for a record that passed.
  // InternalPost depends on it.
  NoteRulesAsked();
}

void _TTableInPriceDiscount::InternalPost() {
  // TakeRulesAsked fetches the note left by Validate. Without that note the record is written with
  // no second check.
  PostRuleOnce(*this, IDTABLEINPRICEDISCOUNT, FieldsOf(Obj()), kDiscountTexts, TakeRulesAsked(),
               [this] { TzvRecordTable::InternalPost(); });
}

void _TTableInPriceDiscount::InternalDelete() {
  // The type constant limits the deletion to steps of discount rules; a special price with the
  // same RecordId keeps its own.
  DeleteRuleWithSteps(GetDefaultDatabase(*this), _cbInPriceDiscount, Obj().RecordId->AsInteger(),
                      [this] { TzvRecordTable::InternalDelete(); });
}

// ---- special prices

_TTableInSpecialPrice::_TTableInSpecialPrice(TzvDatabase* database)
    : TzvRecordTable(database, kInSpecialPriceLayout) {}

void _TTableInSpecialPrice::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  SetRuleViewIds(FieldsOf(*fObj));
  fObj->CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The price takes its decimals from the company's settings, so the field has to exist before
  // this call.
  SetUnitPriceDecimals(db, fObj->Price, false);
}

void _TTableInSpecialPrice::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // This column can be typed in as well as shown: DoFieldChange turns a typed price with VAT back
  // into Price.
  AddLookupField("PriceWithTax", zvFormatString("Verð m. VSK", {}, 3038905), ftFloat, 8, nullptr, false, 0,
                 CompanyDecimals(GetDefaultDatabase(*this)));
  AddNameColumns(*this, true);
  AddLookupField("CostPrice", zvFormatString("Kostnaðarverð", {}, 3032151), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("MarginPercent", zvFormatString("Framlegð (%%)", {}, 3032152), ftFloat, 8, nullptr, false, 0, 2);
}

TzvField* _TTableInSpecialPrice::PriceWithTax() const { return FieldByNameZv("PriceWithTax"); }

// The item's VAT code at today's date turns the price into the price with VAT; a rule for more
// than one item has no VAT code and shows the price itself.
void _TTableInSpecialPrice::PriceWithTaxFromPrice() {
  InSpecialPriceObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* withTax = PriceWithTax();
  if (withTax == nullptr) return;
  // ItemCodeExists does more than test: it leaves the shared item table on the item, and the next
  // line reads the VAT code from there. Another use of the item table between the two could give
  // the VAT code of a different item.
  if (!Blank(o.Item) && ItemCodeExists(db, Shown(o.Item), false)) {
    const std::string taxCode = db.SharedTable(IDTABLEINITEMS).FieldByNameZv("SalesTaxCode")->AsString();
    withTax->SetAsFloat(ItemUnitPriceWithTax(db, o.Price->AsFloat(), taxCode, MachineDate()));
  } else {
    withTax->SetAsFloat(o.Price->AsFloat());
  }
}

void _TTableInSpecialPrice::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InSpecialPriceObject& o = Obj();
  FillNameColumns(db, *this, FieldsOf(o), true);
  TzvField* cost = FieldByNameZv("CostPrice");
  TzvField* margin = FieldByNameZv("MarginPercent");
  // The item is looked up only when at least one of the two columns is in use.
  if ((cost != nullptr && cost->Active()) || (margin != nullptr && margin->Active())) {
    // A rule for a group, for "*" or for an unknown item has no single cost price, so both columns
    // are left unset.
    if (!Blank(o.Item) && ItemCodeExists(db, Shown(o.Item), false)) {
      const double itemCost = db.SharedTable(IDTABLEINITEMS).FieldByNameZv("CostPrice")->AsFloat();
      const double price = o.Price->AsFloat();
      if (cost != nullptr) cost->SetAsFloat(itemCost);
      // Margin is a share of the price, not of the cost: price 1000 and cost 750 give (1000 - 750)
      // / 1000 * 100 = 25. At price 800 and cost 1000 it is -25. A zero price is skipped to avoid
      // dividing by zero.
      if (margin != nullptr && NotZero(price)) margin->SetAsFloat((price - itemCost) / price * 100);
    }
  }
  TzvField* withTax = PriceWithTax();
  if (withTax == nullptr || !withTax->Active()) return;
  PriceWithTaxFromPrice();
  // The column was filled from Price and not typed, so its modified mark is cleared.
  withTax->SetModified(false);
}

void _TTableInSpecialPrice::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  InSpecialPriceObject& o = Obj();
  RuleFields f = FieldsOf(o);
  // Must come before the price step. When the type changes from item to item group, Item is
  // emptied here, and the price with VAT is then worked out as for a rule without an item.
  ClearOtherKinds(f, field);
  TzvField* withTax = PriceWithTax();
  // Each of these three can change the price with VAT: Price directly, the other two through the
  // item's VAT code.
  if (&field == o.ItemPriceType || &field == o.Price || &field == o.Item) {
    PriceWithTaxFromPrice();
  } else if (withTax != nullptr && &field == withTax) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // The reverse of PriceWithTaxFromPrice, with the same dependence on the item table's position
    // and the same date, so both directions use one VAT rate. Without a known item the two prices
    // are equal.
    if (!Blank(o.Item) && ItemCodeExists(db, Shown(o.Item), false)) {
      const std::string taxCode = db.SharedTable(IDTABLEINITEMS).FieldByNameZv("SalesTaxCode")->AsString();
      o.Price->SetAsFloat(ItemUnitPrice(db, withTax->AsFloat(), taxCode, MachineDate()));
    } else {
      o.Price->SetAsFloat(withTax->AsFloat());
    }
  }
}

void _TTableInSpecialPrice::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InSpecialPriceObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RuleMessages m(*this);
  ValidateWhoAndWhat(db, IDTABLEINSPECIALPRICE, FieldsOf(o), kSpecialTexts, m);
  // Zero is an allowed price; only a negative one is refused.
  if (o.Price->AsFloat() < 0)
    m.Fail(o.Price, zvFormatString("Verð án VSK má ekki vera negatíft.", {}, 3011161));
  if (o.ToDate->AsDate() == 0)
    m.Fail(o.ToDate, zvFormatString("Gildir til dagsetningu má ekki vanta.", {}, 3011162));
  // The currency may be left blank, but a code that is given must exist.
  if (!Blank(o.CurrencyCode) && !CurrencyExists(db, o.CurrencyCode->AsString(), false))
    m.Fail(o.CurrencyCode, zvFormatString("Gjaldmiðillinn %s er ekki til", {o.CurrencyCode->AsString()}, 3038583));
  m.Raise();
  NoteRulesAsked();
}

void _TTableInSpecialPrice::InternalPost() {
  // The lock for a coupon code is taken on the discount rules' table here too. That way a special
  // price and a discount rule saved at once with the same code meet on the same lock.
  PostRuleOnce(*this, IDTABLEINSPECIALPRICE, FieldsOf(Obj()), kSpecialTexts, TakeRulesAsked(),
               [this] { TzvRecordTable::InternalPost(); });
}

void _TTableInSpecialPrice::InternalDelete() {
  // Steps are stored under the pair of kind and id, so the special-price constant keeps the steps
  // of a discount rule with the same number out of it.
  DeleteRuleWithSteps(GetDefaultDatabase(*this), _cbInSpecialPrice, Obj().RecordId->AsInteger(),
                      [this] { TzvRecordTable::InternalDelete(); });
}

// ---- quantity steps

_TTableInQuantityDiscount::_TTableInQuantityDiscount(TzvDatabase* database)
    : TzvRecordTable(database, kInQuantityDiscountLayout) {}

void _TTableInQuantityDiscount::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  // There is a single rule to check, so the messages object is made only when the quantity is
  // taken. Raise then ends the method before the note is set.
  if (const std::string taken = TakenStepRefusal(); !taken.empty()) {
    RuleMessages m(*this);
    m.Fail(Obj().Quantity, taken);
    m.Raise();
  }
  NoteRulesAsked();
}

void _TTableInQuantityDiscount::InternalPost() {
  // Asked again under a lock on the rule's step, so that of two users adding one step at once the
  // later one is refused in the rule's words.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  InQuantityDiscountObject& o = Obj();
  // The lock key joins kind, rule and quantity, so only saves of the very same step wait for each
  // other. Six decimals keep close quantities apart: 1.001 and 1.002 get different keys.
  WriteOnceUnderCodeLock(*this,
                         std::to_string(o.TypeOfQuantityDiscount->AsInteger()) + "/" +
                             std::to_string(o.DiscountSpecialPriceId->AsInteger()) + "/" +
                             FormatNumber(o.Quantity->AsFloat(), 6, false),
                         [this] { return TakenStepRefusal(); }, o.Quantity, [this] { TzvRecordTable::InternalPost(); });
}

// Returns the refusal text, or an empty string when the quantity is free. Validate and the check
// under the lock both use it, so they apply the same rule and wording.
std::string _TTableInQuantityDiscount::TakenStepRefusal() {
  InQuantityDiscountObject& o = Obj();
  const int32_t type = o.TypeOfQuantityDiscount->AsInteger();
  const int32_t rule = o.DiscountSpecialPriceId->AsInteger();
  const double quantity = o.Quantity->AsFloat();
  const int32_t self = o.RecordId->AsInteger();
  // The shared object, not this one: this one stands on the row being edited. A row saved again
  // with its own quantity is no duplicate of itself.
  _TTableInQuantityDiscount* steps = GetInQuantityDiscountTable(GetDefaultDatabase(*this));
  steps->SetIndexNumber(price_rule_index::QuantityStep);
  // All three key parts are the same in both bounds, so the range holds only steps of this rule at
  // exactly this quantity.
  steps->SetRange({Variant(type), Variant(rule), Variant(quantity)}, {Variant(type), Variant(rule), Variant(quantity)});
  bool duplicate = false;
  // Stops at the first row with another RecordId, as one is enough to refuse.
  for (steps->First(); !steps->Eof() && !duplicate; steps->Next())
    duplicate = steps->Obj().RecordId->AsInteger() != self;
  // Lifted on both outcomes, before the result is returned, so the shared table is not left
  // narrowed to one quantity.
  steps->CancelRange();
  if (!duplicate) return {};
  return zvFormatString("Það er nú þegar til færsla með magninu %s", {FormatNumber(quantity, 2, false)}, 3043290);
}

}  // namespace zv

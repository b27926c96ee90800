/*
 * Defines three company tables that sit beside the item card: payer shares, the items a customer
 * may buy, and links from one item to another. Static field and key lists feed a layout for each
 * table, and each constructor hands its layout to the record table base. Payer shares and links
 * check their rows in Validate, which gathers messages and raises them at the end. The link table
 * also has calculated columns: creating the fields or choosing a warehouse decides which of them
 * are active, and the lookup step then fills the active ones from the item and stock queries.
 */
#include "tables/in/payer_shares.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/in/stock_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {

// The header builds the typed record object from the same field macro, so a column added there
// reaches both the stored layout and the o.Field accessors.
constexpr TzvFieldDecl kPayerFields[] = {ZV_INPAYERS_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number: kByCustomerItem = 1 in the header means the
// second entry, so entries must not be reordered. ToDate comes last in the four search keys, so
// the rows of one customer and item lie together in order of expiry. Duplicates are allowed there,
// which means the keys do not stop two shares for the same pair and date.
constexpr TzvKeyDecl kPayerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("Item"), "ToDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustomerPayerGroup"), AltCollate("Item"), "ToDate"}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("ItemGroup"), "ToDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustomerPayerGroup"), AltCollate("ItemGroup"), "ToDate"}},
};

constexpr TzvFieldDecl kListFields[] = {ZV_INARCITM_FIELDS(ZV_FIELD_DECL)};
// Same shape as the payer share keys, with CustomerGroup in place of CustomerPayerGroup. Here too
// the order gives the index numbers.
constexpr TzvKeyDecl kListKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("Item"), "ToDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustomerGroup"), AltCollate("Item"), "ToDate"}},
    {kdDuplicates | kdModifiable, {"Customer", AltCollate("ItemGroup"), "ToDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustomerGroup"), AltCollate("ItemGroup"), "ToDate"}},
};

constexpr TzvFieldDecl kPayerSharesLinkFields[] = {ZV_INITMLNK_FIELDS(ZV_FIELD_DECL)};
// The pair key has no kdDuplicates, so a link can be stored once per direction: A to B and B to A
// are different keys. Validate looks for an existing pair first, so the user gets a readable
// message.
constexpr TzvKeyDecl kPayerSharesLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ItemCode1"), AltCollate("ItemCode2")}},
};


}  // namespace

ZV_TABLE_CLASS(_TTableInPayerShare, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINARCustomerItems, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInItemCodesLink, kTzvTableClass);

constinit const TzvTableLayout kInPayerShareLayout{
    .PhysicalName = "INPAYERS", .TableId = IDTABLEINPAYERS, .DisplayName = "Hlutur greiðanda",
    .Fields = kPayerFields, .Keys = kPayerKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInPayerShareClass};
constinit const TzvTableLayout kINARCustomerItemsLayout{
    .PhysicalName = "INARCITM", .TableId = IDTABLEINARCUSTOMERITEMS, .DisplayName = "Vörur skuldunauta",
    .Fields = kListFields, .Keys = kListKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableINARCustomerItemsClass};
constinit const TzvTableLayout kInItemCodesLinkLayout{
    .PhysicalName = "INITMLNK", .TableId = IDTABLEINITEMCODESLINK, .DisplayName = "Tengdar vörur",
    .Fields = kPayerSharesLinkFields, .Keys = kPayerSharesLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInItemCodesLinkClass};

// ---- payer shares

_TTableInPayerShare::_TTableInPayerShare(TzvDatabase* database) : TzvRecordTable(database, kInPayerShareLayout) {}

// Works in three passes: the amounts and the date, then the columns that the two price types make
// mandatory, then the existence of each code that is filled in. Faults are gathered in messages
// and raised together by the last line, unless ThrowOrAddValidateMessage throws at once.
void _TTableInPayerShare::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  INPayerShareObject& o = Obj();
  // The table's own database: a payer share of another company is checked against that company.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* last = nullptr;
  // Remembers the field of the latest fault, which is the one handed to the final throw. If
  // several checks fail, that is the last of them and not the first.
  auto fail = [&](const std::string& text, TField* field) {
    ThrowOrAddValidateMessage(text, field, messages);
    last = field;
  };
  // Wraps zvFormatString so that a check can give the default text, its text number and any
  // arguments in reading order.
  auto text = [](const char* s, int32_t n, std::vector<FormatArg> args = {}) { return zvFormatString(s, args, n); };
  const std::string customer = o.Customer->AsString();
  const std::string payerGroup = o.CustomerPayerGroup->AsString();
  const std::string item = o.Item->AsString();
  const std::string itemGroup = o.ItemGroup->AsString();
  const std::string discountGroup = o.DiscountGroupId->AsString();
  const std::string discountItem = o.CustomerShareDiscountItemCode->AsString();
  // Zero passes here and in the amount check below; only values under zero are refused.
  if (LessThanZero(o.PayerSharePercent->AsFloat()))
    fail(text("Hlutur greiðanda má ekki vera negatíf.", 3014058), o.PayerSharePercent);
  if (LessThanZero(o.PayerShareAmount->AsFloat()))
    fail(text("Hlutur greiðanda (kr) má ekki vera negatíf tala.", 3021539), o.PayerShareAmount);
  // A share is either a percent or an amount. 20 percent with amount 0 passes, 20 percent with 500
  // kr. is refused, and both at zero passes. The percent sign is doubled because the text goes
  // through the formatter even without arguments.
  if (GreaterThanZero(o.PayerSharePercent->AsFloat()) && GreaterThanZero(o.PayerShareAmount->AsFloat()))
    fail(text("Ekki má vera skráð bæði í hlutur greiðanda %% og kr.", 3021540), o.PayerSharePercent);
  // An empty date reads as 0. Each share needs an end date, which is also the last part of the
  // search keys.
  if (o.ToDate->AsInteger() == 0) fail(text("Gildir til dagsetningu má ekki vanta.", 3011160), o.ToDate);
  // The item price type decides which one of item, item group or discount group must be filled.
  // The other two are not required to be empty, but a code left in them must still exist to pass
  // the checks further down.
  const int32_t itemType = o.ItemPriceType->AsInteger();
  if (itemType == _cbInItemNumber && item.empty()) fail(text("Það verður að velja vöru.", 3040015), o.Item);
  if (itemType == _cbInItemGroup && itemGroup.empty()) fail(text("Það verður að velja vöruflokk.", 3040016), o.ItemGroup);
  if (itemType == _cbInItemDiscountGroup && discountGroup.empty())
    fail(text("Það verður að velja afsláttarflokk.", 3040017), o.DiscountGroupId);
  // The discount item is required only when there is a discount above zero; a discount of 0 may
  // leave it empty.
  if (GreaterThanZero(o.CustomerShareDiscount->AsFloat()) && discountItem.empty())
    fail(text("Það verður að velja afsláttarvöru.", 3040018), o.CustomerShareDiscountItemCode);
  // Same rule on the payer side: the type says whether the payer number or the payer group is
  // mandatory.
  const int32_t customerType = o.CustomerPriceType->AsInteger();
  if (customerType == _cbInPayerSharePayerNumber && customer.empty()) fail(text("Það verður að velja greiðanda.", 3040019), o.Customer);
  if (customerType == _cbInPayerSharePayerGroup && payerGroup.empty())
    fail(text("Það verður að velja greiðandahóp.", 3040020), o.CustomerPayerGroup);
  // The existence checks skip empty codes. A missing mandatory code therefore gives one message,
  // from the checks above, and an optional code may stay blank.
  if (!customer.empty() && !CustomerExists(db, customer, false))
    fail(text("Greiðandi nr. %s er ekki til.", 3040021, {customer}), o.Customer);
  if (!payerGroup.empty() && !ARPayerGExists(db, payerGroup, false))
    fail(text("Greiðandahópur nr. %s er ekki til.", 3040022, {payerGroup}), o.CustomerPayerGroup);
  if (!item.empty() && !ItemExists(db, item, false)) fail(text("Vara nr. %s er ekki til.", 3040023, {item}), o.Item);
  if (!itemGroup.empty() && !ItemGroupExists(db, itemGroup, false))
    fail(text("Vöruflokkur nr. %s er ekki til.", 3040024, {itemGroup}), o.ItemGroup);
  if (!discountGroup.empty() && !DiscountGroupExists(db, discountGroup, false))
    fail(text("Afsláttarflokkur nr. %s er ekki til.", 3040025, {discountGroup}), o.DiscountGroupId);
  if (!discountItem.empty() && !ItemExists(db, discountItem, false))
    fail(text("Vara nr. %s er ekki til.", 3040026, {discountItem}), o.CustomerShareDiscountItemCode);
  ThrowValidateMessageIfNeeded(messages, last);
}

// ---- customer item lists

_TTableINARCustomerItems::_TTableINARCustomerItems(TzvDatabase* database)
    : TzvRecordTable(database, kINARCustomerItemsLayout) {}

void _TTableINARCustomerItems::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  INARCustomerItemsObject& o = Obj();
  // Customer numbers are numbers kept as text; right-justified they sort as numbers.
  o.Customer->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.Item->Viewid = IDTABLEINITEMS;
  o.ItemGroup->Viewid = IDTABLEINGROUPS;
}

// ---- item code links

_TTableInItemCodesLink::_TTableInItemCodesLink(TzvDatabase* database)
    : TzvRecordTable(database, kInItemCodesLinkLayout) {}

// The warehouse choice is applied again at the end, because SetShowQuantityInWarehouse may have
// been called before the fields existed and could then only store the code.
void _TTableInItemCodesLink::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().ItemCode1->Viewid = IDTABLEINITEMS;
  Obj().ItemCode2->Viewid = IDTABLEINITEMS;
  ApplyShowQuantityInWarehouse();
}

// The third column gets its field name as a provisional caption; ApplyShowQuantityInWarehouse
// replaces it once a warehouse is chosen.
void _TTableInItemCodesLink::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("Description2", zvFormatString("Lýsing", {}, 3032084), ftString, 60, nullptr, false, 0, 0);
  AddLookupField("InventOnHand2", zvFormatString("Magn", {}, 3032085), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("InventOnHandInWarehouse", "InventOnHandInWarehouse", ftFloat, 8, nullptr, false, 0, 0);
}

void _TTableInItemCodesLink::SetShowQuantityInWarehouse(const std::string& warehouse) {
  fShowQuantityInWarehouse = warehouse;
  ApplyShowQuantityInWarehouse();
}

// Turns the warehouse column on or off from the stored code. With "01" the column is visible,
// active and captioned "Magn 01"; with an empty code it is hidden and inactive, and
// DoOnLookupfields then skips its stock query. Does nothing while the field does not exist.
void _TTableInItemCodesLink::ApplyShowQuantityInWarehouse() {
  TzvField* f = FieldByNameZv("InventOnHandInWarehouse");
  if (f == nullptr) return;
  const bool show = !fShowQuantityInWarehouse.empty();
  f->SetViewHidden(!show);
  f->SetVisible(show);
  f->SetActive(show);
  if (show) f->SetDisplayLabel(zvFormatString("Magn", {}, 3032085) + " " + fShowQuantityInWarehouse);
}

// Fills the columns for the linked item, ItemCode2, not for the item the link starts from. A
// column that is missing or inactive is passed over, so its query is not run. The two stock
// columns use the same query and differ only in the warehouse passed, where an empty one stands
// for the overall stock.
void _TTableInItemCodesLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string item = Obj().ItemCode2->AsString();
  if (TzvField* f = FieldByNameZv("Description2"); f != nullptr && f->Active()) f->SetAsString(ItemCodeName(db, item));
  if (TzvField* f = FieldByNameZv("InventOnHand2"); f != nullptr && f->Active())
    f->SetAsFloat(InVentOnHand(db, item, "").InventOnHand);
  if (TzvField* f = FieldByNameZv("InventOnHandInWarehouse"); f != nullptr && f->Active())
    f->SetAsFloat(InVentOnHand(db, item, fShowQuantityInWarehouse).InventOnHand);
}

void _TTableInItemCodesLink::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InItemCodeLinkObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string code1 = o.ItemCode1->AsString();
  const std::string code2 = o.ItemCode2->AsString();
  std::string messages;
  TField* field = nullptr;
  std::string text;
  // The chain stops at the first fault, so the existence checks see only filled codes and the
  // duplicate check sees only codes that exist. The last branch reads RecordId from the shared
  // link table and so needs ItemCodeLinkExists to leave that table on the row it found. If the
  // pair is found at RecordId 12, saving row 12 passes and saving another row is refused.
  if (code1.empty()) {
    text = zvFormatString("\"%s\" má ekki vera tómt.", {o.ItemCode1->DisplayLabel()}, 3032086), field = o.ItemCode1;
  } else if (code2.empty()) {
    text = zvFormatString("\"%s\" má ekki vera tómt.", {o.ItemCode2->DisplayLabel()}, 3032086), field = o.ItemCode2;
  } else if (!ItemCodeExists(db, code1, false)) {
    text = zvFormatString("Vörunúmer %s finnst ekki.", {code1}, 3032087), field = o.ItemCode1;
  } else if (!ItemCodeExists(db, code2, false)) {
    text = zvFormatString("Vörunúmer %s finnst ekki.", {code2}, 3032087), field = o.ItemCode2;
  } else if (ItemCodeLinkExists(db, code1, code2) &&
             db.SharedTable(IDTABLEINITEMCODESLINK).FieldByNameZv("RecordId")->AsInteger() !=
                 o.RecordId->AsInteger()) {
    // The row itself, saved again unchanged, is no duplicate of itself.
    text = zvFormatString("Þegar er til tengingin %s %s", {code1, code2}, 3032088), field = o.ItemCode2;
  }
  // field doubles as the fault flag: null means that no branch set a text.
  if (field != nullptr) ThrowOrAddValidateMessage(text, field, messages);
  ThrowValidateMessageIfNeeded(messages, field);
}

}  // namespace zv

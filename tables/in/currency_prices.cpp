/*
 * Keeps an item's prices in foreign currencies, three to a row, each with a calculated counterpart
 * that includes tax. Editing either side of a pair recalculates the other through the item's tax
 * percentage, and fChangingUnitPrice keeps those assignments from setting each other off in turn.
 * The prices with tax are not stored; they are refilled on each lookup pass. Validate requires an
 * item, a known currency and, for a new row, that the item has no price in that currency yet.
 */
#include "tables/in/currency_prices.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/in/item_queries.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCurrencyPricesFields[] = {ZV_INCUPRIC_FIELDS(ZV_FIELD_DECL)};
// The second key allows no duplicates: an item has at most one row for a currency.
constexpr TzvKeyDecl kCurrencyPricesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"InItemRecordId", AltCollate("CurrencyCode")}},
};


// Pairs a stored price with its calculated field, so creation, filling and change handling share
// one list. Its order matters, as DoCreateFields takes the position plus one as the price number.
struct PriceColumn {
  const char* Price;
  const char* WithTax;
  const char* Caption;
  int32_t TextNumber;
};
constexpr PriceColumn kColumns[] = {
    {"Price1", "UnitPrice1WithTax", "Verð 1 m/VSK", 3034466},
    {"Price2", "UnitPrice2WithTax", "Verð 2 m/VSK", 3034467},
    {"Price3", "UnitPrice3WithTax", "Verð 3 m/VSK", 3034468},
};

}  // namespace

ZV_TABLE_CLASS(_TTableInCurrencyPrice, kTzvTableClass);

constinit const TzvTableLayout kInCurrencyPriceLayout{
    .PhysicalName = "INCUPRIC", .TableId = IDTABLEINITEMSCURRPRICES, .DisplayName = "Erlend verð",
    .Fields = kCurrencyPricesFields, .Keys = kCurrencyPricesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInCurrencyPriceClass};

_TTableInCurrencyPrice::_TTableInCurrencyPrice(TzvDatabase* database)
    : TzvRecordTable(database, kInCurrencyPriceLayout) {}

void _TTableInCurrencyPrice::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const PriceColumn& c : kColumns)
    AddLookupField(c.WithTax, zvFormatString(c.Caption, {}, c.TextNumber), ftFloat, 8, nullptr, false, 0, 0);
}

void _TTableInCurrencyPrice::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  for (int n = 1; n <= 3; ++n) {
    const PriceColumn& c = kColumns[n - 1];
    TzvField* price = FieldByNameZv(c.Price);
    TzvField* withTax = FieldByNameZv(c.WithTax);
    for (TzvField* f : {price, withTax}) {
      if (f == nullptr) continue;
      f->FieldOptions = foSumKindAVG;
      // Price 1 is always shown, while prices 2 and 3 depend on the company's settings. Both
      // fields of a pair are hidden together.
      if (n > 1 && !GetPriceVisible(db, n)) HideField(f);
    }
  }
}

// Turns the percentage into a multiplier: 24 percent gives 24 / 100 + 1 = 1.24. It is looked up at
// each call, so it follows the row's current item.
double _TTableInCurrencyPrice::VatFactor() {
  return GetInItemSaleTaxpercent(GetDefaultDatabase(*this), Obj().InItemRecordId->AsInteger()) / 100 + 1;
}

void _TTableInCurrencyPrice::FillPricesWithTax() {
  // While the flag is up, DoFieldChange ignores price fields; without it, filling a price with tax
  // would count as typing one and write the stored price back. It is lowered on exit, also after
  // an exception.
  fChangingUnitPrice = true;
  TzvTableState giveBack;
  giveBack.OnExit([&] { fChangingUnitPrice = false; });
  const double factor = VatFactor();
  for (const PriceColumn& c : kColumns) {
    TzvField* withTax = FieldByNameZv(c.WithTax);
    if (withTax == nullptr || !withTax->Active()) continue;
    withTax->SetAsFloat(FieldByNameZv(c.Price)->AsFloat() * factor);
    // A calculated value must not pass for a user's edit.
    withTax->SetModified(false);
  }
}

void _TTableInCurrencyPrice::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  FillPricesWithTax();
}

void _TTableInCurrencyPrice::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (&field == Obj().CurrencyCode) {
    const std::string upper = ISLUppercaseString(field.AsString());
    // Assigned only when the text differs. The assignment brings this method round again, and the
    // second time the code is already upper case, so it stops there.
    if (upper != field.AsString()) field.SetAsString(upper);
    return;
  }
  if (fChangingUnitPrice) return;
  for (const PriceColumn& c : kColumns) {
    if (field.FieldName() == c.WithTax) {
      fChangingUnitPrice = true;
      {
        TzvTableState restore;
        restore.OnExit([&] { fChangingUnitPrice = false; });
        // Derives the stored price from the one typed with tax: 124 / 1.24 = 100. The raised flag
        // stops this from refilling the field being typed in, which rounding could otherwise
        // alter.
        FieldByNameZv(c.Price)->SetAsFloat(field.AsFloat() / VatFactor());
      }
      return;
    }
    if (field.FieldName() == c.Price) {
      // Refills all three columns, although one price changed; the other two get the same values
      // as before.
      FillPricesWithTax();
      return;
    }
  }
}

void _TTableInCurrencyPrice::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InCurrencyPriceObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string code = o.CurrencyCode->AsString();
  std::string messages;
  // The item link is not something the user types, so its absence is reported on the currency
  // field.
  if (o.InItemRecordId->AsInteger() == 0)
    ThrowOrAddValidateMessage(zvFormatString("Erlent verð er ekki tengt við neitt vörunúmer.", {}, 3038581),
                              o.CurrencyCode, messages);
  if (code.empty()) {
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn gjaldmiðil.", {}, 3038582), o.CurrencyCode, messages);
  } else if (!CurrencyExists(db, code, false)) {
    ThrowOrAddValidateMessage(zvFormatString("Gjaldmiðillinn %s er ekki til", {code}, 3038583), o.CurrencyCode,
                              messages);
  } else if (State() == dsInsert && ItemCurrencyPriceExists(db, o.InItemRecordId->AsInteger(), code, false)) {
    ThrowOrAddValidateMessage(zvFormatString("Til er erlent verð í gjaldmiðlinum %s", {code}, 3038584),
                              o.CurrencyCode, messages);
  }
  ThrowValidateMessageIfNeeded(messages, o.CurrencyCode);
}

}  // namespace zv

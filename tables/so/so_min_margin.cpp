/*
 * Defines the stored form of the minimum margin rules and refuses a rule that is incomplete or
 * refers to something unknown. Field descriptors and keys feed the layout, which ties them to the
 * table class. Validate sends each finding through one local function and raises them together at
 * the end, with the rules that depend on the kind held as rows of data.
 */
#include "tables/so/so_min_margin.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/item_lookups.h"

namespace zv {

namespace {

// Expanded from the same list as the record object, so a field added in the header reaches both.
constexpr TzvFieldDecl kMinMarginFields[] = {ZV_SOMINMRA_FIELDS(ZV_FIELD_DECL)};
// The position here is the index number: the second entry is index 1, which kBySalesPersonItem
// names, so reordering breaks those constants. Duplicates are allowed on the three search keys.
constexpr TzvKeyDecl kMinMarginKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("ItemCode"), "ToDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("ItemGroup"), "ToDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("SalesPerson"), AltCollate("DiscountGroupId"), "ToDate"}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableSOMinMarginRatio, kTzvTableClass);

constinit const TzvTableLayout kSOMinMarginRatioLayout{
    .PhysicalName = "SOMINMRA", .TableId = IDTABLESOMINMARGINRATIO, .DisplayName = "Lágmarksframlegð",
    .Fields = kMinMarginFields, .Keys = kMinMarginKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOMinMarginRatioClass};

_TTableSOMinMarginRatio::_TTableSOMinMarginRatio(TzvDatabase* database)
    : TzvRecordTable(database, kSOMinMarginRatioLayout) {}

void _TTableSOMinMarginRatio::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SoMinMarginRatioObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string salesPerson = o.SalesPerson->AsString();
  if (BOff(salesPerson).empty())
    fail(o.SalesPerson, zvFormatString("Það verður að fylla út sölumann.", {}, 3039078));
  else if (!SalesPersonExists(db, salesPerson, false))
    fail(o.SalesPerson, zvFormatString("Sölumaður \"%s\" ekki til.", {o.SalesPerson->GetDisplayText()}, 3039079));

  // Each kind names the field it needs, its "missing" and "unknown" texts and its lookup.
  struct KindRule {
    // Matched against the row's ItemPriceType.
    int32_t Kind;
    TzvField* Field;
    const char* Missing;
    int32_t MissingNumber;
    const char* Unknown;
    int32_t UnknownNumber;
    // A plain function pointer, so an entry can be a function or a lambda without captures.
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
  };
  const KindRule kinds[] = {
      {kMinMarginForItem, o.ItemCode,
       "Valin afmörkunartegund er vörunúmer en það vantar að fylla út vörunúmer.", 3039080,
       "Vörunúmer \"%s\" ekki til.", 3039081,
       [](TzvDefaultDatabase& d, const std::string& v, bool r) { return ItemExists(d, v, r); }},
      {kMinMarginForItemGroup, o.ItemGroup,
       "Valin afmörkunartegund er vöruflokkur en það vantar að fylla út vöruflokk.", 3039082,
       "Vöruflokkur \"%s\" ekki til.", 3039083, &ItemGroupExists},
      {kMinMarginForDiscountGroup, o.DiscountGroupId,
       "Valin afmörkunartegund er afsláttarflokkur en það vantar að fylla út afsláttarflokk.", 3039084,
       "Afsláttarflokkur \"%s\" ekki til.", 3039085, &DiscountGroupExists},
  };
  const int32_t kind = o.ItemPriceType->AsInteger();
  // Only the field of the chosen kind is examined. With kind 1 the item group must be given and
  // exist, while an item code left in the row is ignored.
  for (const KindRule& k : kinds) {
    if (k.Kind != kind) continue;
    const std::string value = k.Field->AsString();
    if (BOff(value).empty())
      fail(k.Field, zvFormatString(k.Missing, {}, k.MissingNumber));
    else if (!k.Exists(db, value, false))
      fail(k.Field, zvFormatString(k.Unknown, {k.Field->GetDisplayText()}, k.UnknownNumber));
  }

  const double percent = o.MarginRatioPercent->AsFloat();
  // Both ends are allowed: 0 and 100 pass, -1 and 100.5 do not.
  if (percent < 0)
    fail(o.MarginRatioPercent, zvFormatString("Lágmarksframlegðarprósenta má ekki vera negatíf.", {}, 3039086));
  else if (percent > 100)
    fail(o.MarginRatioPercent,
         zvFormatString("Lágmarksframlegðarprósenta má ekki vera stærri en 100.", {}, 3039087));
  // Searches start from the sale's date in ToDate order, so a rule with a zero date would lie
  // before that range and not be found.
  if (o.ToDate->AsInteger() == 0)
    fail(o.ToDate, zvFormatString("Gildir til dagsetningu má ekki vanta.", {}, 3039088));
  ThrowValidateMessageIfNeeded(messages, first);
}

_TTableSOMinMarginRatio* GetSOMinMarginRatioTable(TzvDefaultDatabase& db) {
  // The cast is unchecked and holds because the shared table is requested by this very class's
  // information.
  return static_cast<_TTableSOMinMarginRatio*>(&db.SharedTable(&k_TTableSOMinMarginRatioClass));
}

}  // namespace zv

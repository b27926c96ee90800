// Validation of the item card: the item's own fields, its references, and whether its VAT
// categories agree with the posting groups it names and the accounts those groups carry.
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/record_cascades.h"
#include "tables/gl/gl_rule_messages.h"
#include "tables/gl/gl_tax.h"
#include "tables/in/in_items.h"
#include "tables/in/in_posting_tables.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_queries.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

struct ItemRuleText {
  int Number;
  const char* Text;
};

// Rule n of the item card's validation is kItemRuleTexts[n - 1]: its text number and text.
constexpr ItemRuleText kItemRuleTexts[] = {
    {3006403, "Slá verður inn vörunúmer."},  // 1
    {3038578, "Vörunúmerið %s er til sem leitarnúmer á annarri vöru."},  // 2
    {3006404, "Röng tegund vöru."},  // 3
    {3038579, "Leitarnúmerið %s er til sem vörunúmer á annarri vöru."},  // 4
    {3038782, "Leitarnúmerið %s er til sem leitarnúmer á annarri vöru."},  // 5
    {3006405, "VSK flokk fyrir sölu verður að fylla út."},  // 6
    {3006406, "VSK flokkur sölu er ekki til."},  // 7
    {3006407, "VSK flokkur sölu verður að vera útskattsflokkur."},  // 8
    {3006408, "Vantar að tilgreina bókunarflokk fyrir sölu."},  // 9
    {3006409, "Bókunarflokkur sölu er ekki til."},  // 10
    {3006410, "Villa í sölubókunarflokki %s%sVantar að tilgreina bókunarflokk skuldunauta."},  // 11
    {3006411, "Villa í sölubókunarflokki %s%sInnsleginn bókunarflokkur skuldunauta er ekki til."},  // 12
    {3006412, "Villa í sölubókunarflokki %s sem er tengdur bókunarflokki skuldunauta %s%s%sVantar að tilgreina bókhaldslykil fyrir sölutekjur með VSK."},  // 13
    {3006413, "Villa í sölubókunarflokki %s sem er tengdur bókunarflokki skuldunauta %s%s%sInnsleginn bókhaldslykill fyrir sölutekjur með VSK er ekki til."},  // 14
    {3006414, "Villa í sölubókunarflokki %s sem er tengdur bókunarflokki skuldunauta %s%s%sValinn bókhaldslykill fyrir sölutekjur með VSK verður%sað vera tengdur VSK flokki sem er útskattsflokkur."},  // 15
    {3006415, "Misræmi er í VSK flokki sölu og VSK flokki sölutekna bókunarflokks."},  // 16
    {3015241, "Villa í sölubókunarflokki %s sem er tengdur bókunarflokki skuldunauta %s%s%sValinn bókhaldslykill fyrir sölutekjur með VSK leyfir ekki breytingar á%sVSK flokki og VSK flokkur vöru er annar en VSK flokkur bókhaldslykils."},  // 17
    {3006416, "Villa í sölubókunarflokki %s sem er tengdur bókunarflokki skuldunauta %s%s%sVantar að tilgreina bókhaldslykil fyrir sölutekjur án VSK."},  // 18
    {3006417, "Villa í sölubókunarflokki %s sem er tengdur bókunarflokki skuldunauta %s%s%sInnsleginn bókhaldslykill fyrir sölutekjur án VSK er ekki til."},  // 19
    {3006418, "Villa í sölubókunarflokki %s sem er tengdur bókunarflokki skuldunauta %s%s%sValinn bókhaldslykill fyrir sölutekjur án VSK er%stengdur VSK flokki sem er ekki til."},  // 20
    {3006419, "Villa í sölubókunarflokki %s sem er tengdur bókunarflokki skuldunauta %s%s%sValinn bókhaldslykill fyrir sölutekjur án VSK verður annað hvort%sað vera tengdur VSK flokki sem er útskattsflokkur (og með 0%% VSK%sprósentu) eða tengjast ekki neinum VSK flokki."},  // 21
    {3006420, "VSK flokkur innkaupa er ekki til."},  // 22
    {3006421, "VSK flokkur innkaupa verður að vera innskattsflokkur."},  // 23
    {3006422, "VSK flokkur innkaupa verður að hafa VSK prósentu sem er stærri en 0."},  // 24
    {3006423, "Vantar að tilgreina bókunarflokk innkaupa."},  // 25
    {3006424, "Bókunarflokkur innkaupa er ekki til."},  // 26
    {3006425, "Villa í innkaupabókunarflokki %s%sVantar að tilgreina bókunarflokk lánardrottna."},  // 27
    {3006426, "Villa í innkaupabókunarflokki %s%sInnsleginn bókunarflokkur lánardrottna er ekki til."},  // 28
    {3006427, "Villa í innkaupabókunarflokki %s sem er tengdur bókunarflokki lánardrottna %s%s%sVantar að tilgreina bókhaldslykil fyrir innkaup með VSK."},  // 29
    {3006428, "Villa í innkaupabókunarflokki %s sem er tengdur bókunarflokki lánardrottna %s%s%sInnsleginn bókhaldslykill fyrir innkaup með VSK er ekki til."},  // 30
    {3006429, "Villa í innkaupabókunarflokki %s sem er tengdur bókunarflokki lánardrottna %s%s%sValinn bókhaldslykill fyrir innkaup með VSK verður%sað vera tengdur VSK flokki sem er innskattsflokkur."},  // 31
    {3006430, "Misræmi er í VSK flokki innkaupa og VSK flokki innkaupa bókunarflokks."},  // 32
    {3006431, "Þegar tegund vöru er lagervara verður að tilgreina bókunarflokk innkaupa."},  // 33
    {3006432, "Bókunarflokkur innkaupa er ekki til."},  // 34
    {3006433, "Villa í innkaupabókunarflokki %s%sVantar að tilgreina bókunarflokk lánardrottna."},  // 35
    {3006434, "Villa í innkaupabókunarflokki %s%sInnsleginn bókunarflokkur lánardrottna er ekki til."},  // 36
    {3006435, "Villa í innkaupabókunarflokki %s sem er tengdur bókunarflokki lánardrottna %s%s%sVantar að tilgreina bókhaldslykil fyrir innkaup án VSK."},  // 37
    {3006436, "Villa í innkaupabókunarflokki %s sem er tengdur bókunarflokki lánardrottna %s%s%sInnsleginn bókhaldslykill fyrir innkaup án VSK er ekki til."},  // 38
    {3006437, "Villa í innkaupabókunarflokki %s sem er tengdur bókunarflokki lánardrottna %s%s%sValinn bókhaldslykill fyrir innkaup án VSK er tengdur VSK flokki."},  // 39
    {3006438, "Misræmi er í VSK prósentu sölu annars vegar og VSK prósentu innkaupa hins vegar."},  // 40
    {3030263, "%s \"%s\" er ekki til!"},  // 41
    {3030264, "%s \"%s\" má ekki vera það sama og vörunúmerið!"},  // 42
    {3030595, "Ekki er til tenging við eininguna %s fyrir %s"},  // 43
    {3006439, "Upprunaland er ekki til."},  // 44
    {3006440, "Tollskrárnúmer er ekki til."},  // 45
    {3006441, "Deild er ekki til."},  // 46
    {3006442, "Verkefni er ekki til."},  // 47
    {3006443, "Viðfangsefni er ekki til."},  // 48
    {3006444, "Nettó þyngd (kg) má ekki vera negatíf."},  // 49
    {3006445, "Rúmmál (m3) má ekki vera negatíft."},  // 50
    {3006446, "Afsláttarmagn má ekki vera negatíft."},  // 51
    {3006447, "Afsláttarprósenta má ekki vera negatíf."},  // 52
    {3006448, "Afsláttarprósenta má ekki fara yfir 100%%."},  // 53
    {3006449, "Hámarksafsláttarprósenta má ekki vera negatíf."},  // 54
    {3006450, "Hámarksafsláttarprósenta má ekki fara yfir 100%%."},  // 55
    {3006451, "Rangt birgðamódel."},  // 56
    {3006452, "Sjálfgefið sölumagn má ekki vera negatíft."},  // 57
    {3006453, "Lágmarksmagn má ekki vera negatíft."},  // 58
    {3006454, "Hámarksmagn má ekki vera negatíft."},  // 59
    {3006455, "Pöntunarmagn má ekki vera negatíft."},  // 60
    {3006456, "Afhendingartími má ekki vera negatífur."},  // 61
    {3006457, "Ekki má breyta um birgðamódel eftir að búið er að skrá birgðahreyfingar."},  // 62
    {3006458, "Ekki má breyta um tegund vöru eftir að búið er að skrá birgðahreyfingar."},  // 63
    {3020433, "Verðafrúningsregla er ekki til."},  // 64
    {3020433, "Verðafrúningsregla er ekki til."},  // 65
    {3020433, "Verðafrúningsregla er ekki til."},  // 66
    {3011117, "Einungis er hægt að nota serialnúmer með lagervöru eða uppskrift."},  // 67
    {3011118, "Einungis er hægt að nota lotunúmer með lagervöru."},  // 68
    {3011118, "Einungis er hægt að nota lotunúmer með lagervöru."},  // 69
};

constexpr int32_t kAliasItemCodeUnique = 24792;  // "IN-ALIASITEMCODEUNIQUE"

bool Blank(TzvField* f) { return BOff(f->AsString()).empty(); }
bool Zero(double x) { return x > -0.0001 && x < 0.0001; }
std::string ItemValidateText(TzvTable& t, const char* field) { return t.FieldByNameZv(field)->AsString(); }

// How many %s a text holds (a %% is no placeholder).
int Placeholders(std::string_view text) {
  int n = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == 's') ++n;
    ++i;
  }
  return n;
}

// Collects the messages of the rules, each by its number in the rule list.
class ItemRules {
public:
  ItemRules(TzvTable& table) : messages_(table) {}
  void Fail(int rule, TField* field, const std::vector<FormatArg>& args = {}) {
    const ItemRuleText& t = kItemRuleTexts[rule - 1];
    messages_.Fail(field, zvFormatString(t.Text, args, t.Number));
  }
  // A posting-group message: the row's own code, then (when the text has room for it) the
  // customer or vendor group, then a line break for every further place.
  void FailGroup(int rule, TField* field, const std::string& own, const std::string& partner) {
    const ItemRuleText& t = kItemRuleTexts[rule - 1];
    const int places = Placeholders(t.Text);
    std::vector<FormatArg> args{own};
    if (places > 2) args.emplace_back(partner);
    while (static_cast<int>(args.size()) < places) args.emplace_back(std::string("\n"));
    messages_.Fail(field, zvFormatString(t.Text, args, t.Number));
  }
  void Raise() { messages_.Raise(); }

private:
  TzvRuleMessages messages_;
};

// The VAT category the shared VAT table found: its type and percent.
struct TaxCategory {
  bool Exists = false;
  int32_t TaxType = 0;
  double Percent = 0;
};

TaxCategory FindTax(TzvDefaultDatabase& db, const std::string& code) {
  TaxCategory c;
  if (code.empty() || !TaxCodeExists(db, code, false)) return c;
  TzvTable& t = db.SharedTable(IDTABLEGETAXCODES);
  c.Exists = true;
  c.TaxType = t.FieldByNameZv("TaxType")->AsInteger();
  c.Percent = t.FieldByNameZv("Percent")->AsFloat();
  return c;
}

// The account the shared account table found, with the VAT fields the rules read.
struct AccountInfo {
  bool Exists = false;
  std::string TaxCode;
  bool VatChanges = false;
};

AccountInfo FindAccount(TzvDefaultDatabase& db, const std::string& number) {
  AccountInfo a;
  if (!AccountExists(db, number, false)) return a;
  TzvTable& t = db.SharedTable(IDTABLEGLCHARTOFACCOUNTS);
  a.Exists = true;
  a.TaxCode = ItemValidateText(t, "TaxCode");
  a.VatChanges = t.FieldByNameZv("GLJournalVATChanges")->AsBoolean();
  return a;
}

// One validation of an item card: the item, the country's ways and the messages gathered so far.
// Each rule below adds its own, in this order.
struct ItemCheck {
  TzvDefaultDatabase& Db;
  InItemObject& O;
  ItemRules& M;
  bool Usa, Iceland;
  std::string ItemCode;
};

// Item number, class and search number: given, of a known class, and (where search numbers are
// unique) not another item's number or search number.
void ItemCheckCodes(ItemCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  InItemObject& o = c.O;
  const bool aliasUnique = db.GetGeCtrlNumber(kAliasItemCodeUnique) == 1;
  const int32_t ownId = o.RecordId->AsInteger();
  const std::string& itemCode = c.ItemCode;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  auto otherItem = [&] { return items.FieldByNameZv("RecordId")->AsInteger() != ownId; };
  if (itemCode.empty()) c.M.Fail(1, o.ItemCode);
  if (!itemCode.empty() && aliasUnique && AliasItemCodeExists(db, itemCode, false) && otherItem())
    c.M.Fail(2, o.ItemCode, {itemCode});
  if (!itemCode.empty() && static_cast<uint8_t>(o.ItemClass->AsInteger()) > 9) c.M.Fail(3, o.ItemClass);
  const std::string alias = o.AliasItemCode->AsString();
  if (aliasUnique && !alias.empty()) {
    if (ItemCodeExists(db, alias, false) && otherItem())
      c.M.Fail(4, o.AliasItemCode, {alias});
    else if (AliasItemCodeExists(db, alias, false) && otherItem())
      c.M.Fail(5, o.ItemCode, {alias});
  }
}

// The sales VAT category: given, existing and an output category. Returns its percent (0 where
// it is not found or the country keeps none).
double ItemCheckSalesTax(ItemCheck& c) {
  InItemObject& o = c.O;
  const std::string salesTax = o.SalesTaxCode->AsString();
  const TaxCategory sales = c.Usa ? TaxCategory{} : FindTax(c.Db, salesTax);
  if (!c.Usa) {
    if (salesTax.empty())
      c.M.Fail(6, o.SalesTaxCode);
    else if (!sales.Exists)
      c.M.Fail(7, o.SalesTaxCode);
    else if (sales.TaxType != _cbOut)
      c.M.Fail(8, o.SalesTaxCode);
  }
  return sales.Exists ? sales.Percent : 0;
}

// A row of the sales posting group: its customer group, its income account with VAT (where the
// item carries VAT) and its income account without VAT, and their VAT categories.
void ItemCheckSalesGroupRow(ItemCheck& c, InSalesLedgerCodesObject& g, double salesPercent) {
  TzvDefaultDatabase& db = c.Db;
  InItemObject& o = c.O;
  ItemRules& m = c.M;
  const std::string salesTax = o.SalesTaxCode->AsString();
  const std::string own = g.SalesLedgerCode->AsString();
  const std::string customers = g.CustomerLedgerCode->AsString();
  if (customers.empty())
    m.FailGroup(11, o.SalesLedgerCode, own, customers);
  else if (!CustomerLedgerCodeExists(db, customers, false))
    m.FailGroup(12, o.SalesLedgerCode, own, customers);
  if (!Zero(salesPercent)) {
    const std::string withVat = g.SalesAccountVSK->AsString();
    const AccountInfo a = withVat.empty() ? AccountInfo{} : FindAccount(db, withVat);
    if (withVat.empty()) {
      m.FailGroup(13, o.SalesLedgerCode, own, customers);
    } else if (!a.Exists) {
      m.FailGroup(14, o.SalesLedgerCode, own, customers);
    } else if (!FindTax(db, a.TaxCode).Exists) {
      m.FailGroup(15, o.SalesLedgerCode, own, customers);
    } else {
      if (!CompatibleTaxCodes(db, a.TaxCode, salesTax)) m.Fail(16, o.SalesLedgerCode);
      if (!c.Iceland && StringMin(a.TaxCode, salesTax) != 0 && !a.VatChanges)
        m.FailGroup(17, o.SalesLedgerCode, own, customers);
    }
  }
  const std::string noVat = g.SalesAccountNoVSK->AsString();
  if (BOff(noVat).empty()) {
    m.FailGroup(18, o.SalesLedgerCode, own, customers);
  } else {
    const AccountInfo a = FindAccount(db, noVat);
    if (!a.Exists) {
      m.FailGroup(19, o.SalesLedgerCode, own, customers);
    } else if (!a.TaxCode.empty()) {
      const TaxCategory t = FindTax(db, a.TaxCode);
      if (!t.Exists)
        m.FailGroup(20, o.SalesLedgerCode, own, customers);
      else if (t.TaxType != _cbOut || !Zero(t.Percent))
        m.FailGroup(21, o.SalesLedgerCode, own, customers);
    }
  }
}

// The sales posting group: given, and (where the country keeps VAT) existing, each of its rows
// checked.
void ItemCheckSalesGroup(ItemCheck& c, double salesPercent) {
  InItemObject& o = c.O;
  const std::string salesGroup = o.SalesLedgerCode->AsString();
  if (salesGroup.empty()) c.M.Fail(9, o.SalesLedgerCode);
  if (c.Usa) return;
  _TTableInSalesLedgerCodes groups(&c.Db);
  groups.Open();
  groups.SetIndexNumber(_TTableInSalesLedgerCodes::kBySalesLedgerCodeCustomerLedgerCode);
  bool any = false;
  for (groups.First(); !groups.Eof(); groups.Next()) {
    InSalesLedgerCodesObject& g = groups.Obj();
    if (StringMin(g.SalesLedgerCode->AsString(), salesGroup) != 0) continue;
    any = true;
    ItemCheckSalesGroupRow(c, g, salesPercent);
  }
  if (!any) c.M.Fail(10, o.SalesLedgerCode);
}

// The purchase VAT category, when given: existing, an input category, and in Iceland with VAT;
// a posting group goes with it. A stock item without one needs the posting group. Returns its
// percent (0 where it is not found).
double ItemCheckPurchaseTax(ItemCheck& c) {
  InItemObject& o = c.O;
  const bool purchaseTaxBlank = Blank(o.PurchaseTaxCode);
  const TaxCategory purchase = purchaseTaxBlank ? TaxCategory{} : FindTax(c.Db, o.PurchaseTaxCode->AsString());
  if (!purchaseTaxBlank) {
    if (!purchase.Exists) {
      c.M.Fail(22, o.PurchaseTaxCode);
    } else {
      if (purchase.TaxType != _cbIn) c.M.Fail(23, o.PurchaseTaxCode);
      if (c.Iceland && Zero(purchase.Percent)) c.M.Fail(24, o.PurchaseTaxCode);
    }
    if (Blank(o.PurchaseLedgerCode)) c.M.Fail(25, o.PurchaseTaxCode);
  } else if (static_cast<uint8_t>(o.ItemClass->AsInteger()) == 0 && Blank(o.PurchaseLedgerCode)) {
    c.M.Fail(33, o.PurchaseTaxCode);
  }
  return purchase.Exists ? purchase.Percent : 0;
}

// A row of the purchase posting group: its vendor group, and its purchase account with VAT (when
// the item has a purchase VAT category) or without VAT (when it has none). `base` is the first
// rule of the row's numbers: 26 with a VAT category, 34 without.
void ItemCheckPurchaseGroupRow(ItemCheck& c, INPurchaseLedgerCodesObject& g, int base) {
  TzvDefaultDatabase& db = c.Db;
  InItemObject& o = c.O;
  ItemRules& m = c.M;
  const bool purchaseTaxBlank = base == 34;
  const std::string own = g.PurchaseLedgerCode->AsString();
  const std::string vendors = g.VendorLedgerCode->AsString();
  if (BOff(vendors).empty())
    m.FailGroup(base + 1, o.PurchaseTaxCode, own, vendors);
  else if (!VendorLedgerCodeExists(db, vendors, false))
    m.FailGroup(base + 2, o.PurchaseTaxCode, own, vendors);
  if (!purchaseTaxBlank) {
    const std::string withVat = g.PurchaseAccountVSK->AsString();
    if (BOff(withVat).empty()) {
      if (c.Iceland) m.FailGroup(29, o.PurchaseTaxCode, own, vendors);
      return;
    }
    const AccountInfo a = FindAccount(db, withVat);
    if (!a.Exists) {
      m.FailGroup(30, o.PurchaseTaxCode, own, vendors);
    } else if (c.Iceland) {
      if (!FindTax(db, a.TaxCode).Exists)
        m.FailGroup(31, o.PurchaseTaxCode, own, vendors);
      else if (StringMin(a.TaxCode, o.PurchaseTaxCode->AsString()) != 0)
        m.Fail(32, o.PurchaseTaxCode);
    }
  } else {
    const std::string noVat = g.PurchaseAccountNoVSK->AsString();
    if (BOff(noVat).empty()) {
      if (c.Iceland) m.FailGroup(37, o.PurchaseTaxCode, own, vendors);
      return;
    }
    const AccountInfo a = FindAccount(db, noVat);
    if (!a.Exists)
      m.FailGroup(38, o.PurchaseTaxCode, own, vendors);
    else if (!a.TaxCode.empty())
      m.FailGroup(39, o.PurchaseTaxCode, own, vendors);
  }
}

// The purchase posting group, when the item has a purchase VAT category or names a group: it
// exists and each of its rows is checked. With a purchase VAT category rules 26 to 32 read the
// group's rows, without one 34 to 39.
void ItemCheckPurchaseGroup(ItemCheck& c) {
  InItemObject& o = c.O;
  const bool purchaseTaxBlank = Blank(o.PurchaseTaxCode);
  if (purchaseTaxBlank && Blank(o.PurchaseLedgerCode)) return;
  const std::string purchaseGroup = o.PurchaseLedgerCode->AsString();
  const int base = purchaseTaxBlank ? 34 : 26;
  _TTableINPurchaseLedgerCodes groups(&c.Db);
  groups.Open();
  groups.SetIndexNumber(_TTableINPurchaseLedgerCodes::kByPurchaseLedgerCodeVendorLedgerCode);
  bool any = false;
  for (groups.First(); !groups.Eof(); groups.Next()) {
    INPurchaseLedgerCodesObject& g = groups.Obj();
    if (StringMin(g.PurchaseLedgerCode->AsString(), purchaseGroup) != 0) continue;
    any = true;
    ItemCheckPurchaseGroupRow(c, g, base);
  }
  if (!any) c.M.Fail(base, o.PurchaseTaxCode);
}

// The fee item: an existing item other than this one.
void ItemCheckFeeItem(ItemCheck& c) {
  InItemObject& o = c.O;
  const std::string fee = o.ExtraFeeItemCode->AsString();
  if (fee.empty()) return;
  const std::string label = o.ExtraFeeItemCode->DisplayLabel();
  if (!ItemCodeExists(c.Db, fee, false))
    c.M.Fail(41, o.ExtraFeeItemCode, {label, fee});
  else if (StringMin(fee, c.ItemCode) == 0)
    c.M.Fail(42, o.ExtraFeeItemCode, {label, fee});
}

// The unit fields must name one of the item's own units.
void ItemCheckUnits(ItemCheck& c) {
  InItemObject& o = c.O;
  if (c.Db.GetGeCtrlNumber(setting::kInItemUnitCodes) == 0) return;
  for (TzvField* f : {o.PurchaseUnitCode, o.SaleUnitCode, o.EdiBackorderUnitCode, o.InputPriceUnitCode,
                      o.zvPosUnitCode}) {
    const std::string unit = f->AsString();
    if (unit.empty() || InItemUnitCodeLinkExists(c.Db, c.ItemCode, unit, false)) continue;
    c.M.Fail(43, f, {unit, f->DisplayLabel()});
    break;
  }
}

// Origin country, customs code and the three dimensions, where given, exist.
void ItemCheckReferences(ItemCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  InItemObject& o = c.O;
  if (!Blank(o.OriginCountry) && !CountryExists(db, o.OriginCountry->AsString(), false)) c.M.Fail(44, o.OriginCountry);
  if (!Blank(o.ImportCode) && !CustomItemExists(db, o.ImportCode->AsString(), false)) c.M.Fail(45, o.ImportCode);
  if (!Blank(o.Dim1) && !Dim1Exists(db, o.Dim1->AsString(), false)) c.M.Fail(46, o.Dim1);
  if (!Blank(o.Dim2) && !Dim2Exists(db, o.Dim2->AsString(), false)) c.M.Fail(47, o.Dim2);
  if (!Blank(o.Dim3) && !Dim3Exists(db, o.Dim3->AsString(), false)) c.M.Fail(48, o.Dim3);
}

// Amounts and quantities: none negative, discounts at most 100%, a known cost method.
void ItemCheckQuantities(ItemCheck& c) {
  InItemObject& o = c.O;
  ItemRules& m = c.M;
  if (o.NetWeight->AsFloat() < 0) m.Fail(49, o.NetWeight);
  if (o.UnitVolume->AsFloat() < 0) m.Fail(50, o.UnitVolume);
  if (o.DiscountQuantity->AsFloat() < 0) m.Fail(51, o.DiscountQuantity);
  if (o.Discount->AsFloat() < 0) m.Fail(52, o.Discount);
  if (o.Discount->AsFloat() > 100) m.Fail(53, o.Discount);
  if (o.MaxDiscountAllowed->AsFloat() < 0) m.Fail(54, o.MaxDiscountAllowed);
  if (o.MaxDiscountAllowed->AsFloat() > 100) m.Fail(55, o.MaxDiscountAllowed);
  if (static_cast<uint8_t>(o.CostMethod->AsInteger()) > 3) m.Fail(56, o.CostMethod);
  if (o.DefaultSaleQuantity->AsFloat() < 0) m.Fail(57, o.DefaultSaleQuantity);
  if (o.MinInventOnHand->AsFloat() < 0) m.Fail(58, o.MinInventOnHand);
  if (o.MaxInventOnHand->AsFloat() < 0) m.Fail(59, o.MaxInventOnHand);
  if (o.DefaultPurchaseQuantity->AsFloat() < 0) m.Fail(60, o.DefaultPurchaseQuantity);
  if (o.DeliveryTime->AsInteger() < 0) m.Fail(61, o.DeliveryTime);
}

// Rounding rules exist; serial numbers go with stock items and bills of materials, batches (where
// the company keeps them) with stock items.
void ItemCheckRoundingSerialBatch(ItemCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  InItemObject& o = c.O;
  int rule = 64;
  for (TzvField* f : {o.PriceRoundingRule1, o.PriceRoundingRule2, o.PriceRoundingRule3}) {
    if (!Blank(f) && !GeRoundingRuleExists(db, f->AsString(), false)) c.M.Fail(rule, f);
    ++rule;
  }
  const int32_t itemClass = o.ItemClass->AsInteger();
  if (o.UseSerialNumbers->AsBoolean() && itemClass != _cbStockItem && itemClass != _cbBOMItem)
    c.M.Fail(67, o.UseSerialNumbers);
  if (db.GetGeCtrlNumber(setting::kInUseBatchInCompany) != 0 && o.UseBatchStock->AsBoolean()) {
    if (itemClass == _cbBOMItem && InBomType(db, c.ItemCode) == 0) c.M.Fail(68, o.UseBatchStock);
    if (itemClass != _cbStockItem && itemClass != _cbBOMItem) c.M.Fail(69, o.UseBatchStock);
  }
}

}  // namespace

void _TTableINItems::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  ItemRules m(*this);
  const TzvSupportedCountries country = db.SystemCountry();
  ItemCheck c{db, o, m, country == _scUSA, country == _scIceland, o.ItemCode->AsString()};
  const std::string& itemCode = c.ItemCode;

  ItemCheckCodes(c);
  const double salesPercent = ItemCheckSalesTax(c);
  ItemCheckSalesGroup(c, salesPercent);
  if (!c.Usa) {
    const double purchasePercent = ItemCheckPurchaseTax(c);
    ItemCheckPurchaseGroup(c);
    if (!Zero(salesPercent) && !Zero(purchasePercent) && !Zero(salesPercent - purchasePercent))
      m.Fail(40, o.PurchaseTaxCode);
    ItemCheckFeeItem(c);
  }
  ItemCheckUnits(c);
  ItemCheckReferences(c);
  ItemCheckQuantities(c);

  // Once stock has moved the cost method and the class stay as they were.
  if (State() == dsEdit && !itemCode.empty() &&
      TableHasTransactions(db, &k_TTableINTransClass, _TTableINTrans::kByItemCodeJournalDate, {Variant(itemCode)})) {
    int32_t oldMethod = 0;
    int32_t oldClass = 0;
    {
      TzvTableState restore;
      const TDataSetState saved = SetTempState(dsOldValue);
      restore.OnExit([this, saved] { RestoreState(saved); });
      oldMethod = o.CostMethod->AsInteger();
      oldClass = o.ItemClass->AsInteger();
    }
    if (oldMethod != o.CostMethod->AsInteger()) m.Fail(62, o.CostMethod);
    if (oldClass != o.ItemClass->AsInteger()) m.Fail(63, o.ItemClass);
  }
  ItemCheckRoundingSerialBatch(c);
  m.Raise();
}

}  // namespace zv

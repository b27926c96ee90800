// Validation of the item card: the item's own fields, its references, and whether its VAT
// categories agree with the posting groups it names and the accounts those groups carry.
#include <string>
#include <vector>

#include "engine/table_ids.h"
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
constexpr int32_t kUseBatchInCompany = 24805;    // "IN-USEBATCHINCOMPANY"
constexpr int32_t kItemUnitCodes = 25738;        // "INITEMUNITCODES"
constexpr int32_t kOutputTax = 1;
constexpr int32_t kInputTax = 0;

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

}  // namespace

void _TTableINItems::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  InItemObject& o = Obj();
  ItemRules m(*this);
  const TzvSupportedCountries country = db.SystemCountry();
  const bool usa = country == _scUSA;
  const bool iceland = country == _scIceland;
  const bool aliasUnique = db.GetGeCtrlNumber(kAliasItemCodeUnique) == 1;
  const int32_t ownId = o.RecordId->AsInteger();
  const std::string itemCode = o.ItemCode->AsString();
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  auto otherItem = [&] { return items.FieldByNameZv("RecordId")->AsInteger() != ownId; };

  // Item number, class and search number.
  if (itemCode.empty()) m.Fail(1, o.ItemCode);
  if (!itemCode.empty() && aliasUnique && AliasItemCodeExists(db, itemCode, false) && otherItem())
    m.Fail(2, o.ItemCode, {itemCode});
  if (!itemCode.empty() && static_cast<uint8_t>(o.ItemClass->AsInteger()) > 9) m.Fail(3, o.ItemClass);
  const std::string alias = o.AliasItemCode->AsString();
  if (aliasUnique && !alias.empty()) {
    if (ItemCodeExists(db, alias, false) && otherItem())
      m.Fail(4, o.AliasItemCode, {alias});
    else if (AliasItemCodeExists(db, alias, false) && otherItem())
      m.Fail(5, o.ItemCode, {alias});
  }

  // Sales VAT and the sales posting group with its accounts.
  const std::string salesTax = o.SalesTaxCode->AsString();
  const TaxCategory sales = usa ? TaxCategory{} : FindTax(db, salesTax);
  const double s = sales.Exists ? sales.Percent : 0;
  if (!usa) {
    if (salesTax.empty())
      m.Fail(6, o.SalesTaxCode);
    else if (!sales.Exists)
      m.Fail(7, o.SalesTaxCode);
    else if (sales.TaxType != kOutputTax)
      m.Fail(8, o.SalesTaxCode);
  }
  const std::string salesGroup = o.SalesLedgerCode->AsString();
  if (salesGroup.empty()) m.Fail(9, o.SalesLedgerCode);
  if (!usa) {
    _TTableInSalesLedgerCodes groups(&db);
    groups.Open();
    groups.SetIndexNumber(_TTableInSalesLedgerCodes::kBySalesLedgerCodeCustomerLedgerCode);
    bool any = false;
    for (groups.First(); !groups.Eof(); groups.Next()) {
      InSalesLedgerCodesObject& g = groups.Obj();
      if (StringMin(g.SalesLedgerCode->AsString(), salesGroup) != 0) continue;
      any = true;
      const std::string own = g.SalesLedgerCode->AsString();
      const std::string customers = g.CustomerLedgerCode->AsString();
      if (customers.empty())
        m.FailGroup(11, o.SalesLedgerCode, own, customers);
      else if (!CustomerLedgerCodeExists(db, customers, false))
        m.FailGroup(12, o.SalesLedgerCode, own, customers);
      if (!Zero(s)) {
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
          if (!iceland && StringMin(a.TaxCode, salesTax) != 0 && !a.VatChanges)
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
          const TaxCategory c = FindTax(db, a.TaxCode);
          if (!c.Exists)
            m.FailGroup(20, o.SalesLedgerCode, own, customers);
          else if (c.TaxType != kOutputTax || !Zero(c.Percent))
            m.FailGroup(21, o.SalesLedgerCode, own, customers);
        }
      }
    }
    if (!any) m.Fail(10, o.SalesLedgerCode);
  }

  // Purchase VAT and the purchase posting group with its accounts.
  const std::string purchaseTax = o.PurchaseTaxCode->AsString();
  const std::string purchaseGroup = o.PurchaseLedgerCode->AsString();
  const bool purchaseTaxBlank = Blank(o.PurchaseTaxCode);
  const TaxCategory purchase = (usa || purchaseTaxBlank) ? TaxCategory{} : FindTax(db, purchaseTax);
  const double p = purchase.Exists ? purchase.Percent : 0;
  if (!usa) {
    if (!purchaseTaxBlank) {
      if (!purchase.Exists) {
        m.Fail(22, o.PurchaseTaxCode);
      } else {
        if (purchase.TaxType != kInputTax) m.Fail(23, o.PurchaseTaxCode);
        if (iceland && Zero(purchase.Percent)) m.Fail(24, o.PurchaseTaxCode);
      }
      if (Blank(o.PurchaseLedgerCode)) m.Fail(25, o.PurchaseTaxCode);
    } else if (static_cast<uint8_t>(o.ItemClass->AsInteger()) == 0 && Blank(o.PurchaseLedgerCode)) {
      m.Fail(33, o.PurchaseTaxCode);
    }
    // With a purchase VAT code rules 26 to 32 read the group's rows, without one 34 to 39.
    if (!purchaseTaxBlank || !Blank(o.PurchaseLedgerCode)) {
      const int base = purchaseTaxBlank ? 34 : 26;
      _TTableINPurchaseLedgerCodes groups(&db);
      groups.Open();
      groups.SetIndexNumber(_TTableINPurchaseLedgerCodes::kByPurchaseLedgerCodeVendorLedgerCode);
      bool any = false;
      for (groups.First(); !groups.Eof(); groups.Next()) {
        INPurchaseLedgerCodesObject& g = groups.Obj();
        if (StringMin(g.PurchaseLedgerCode->AsString(), purchaseGroup) != 0) continue;
        any = true;
        const std::string own = g.PurchaseLedgerCode->AsString();
        const std::string vendors = g.VendorLedgerCode->AsString();
        if (BOff(vendors).empty())
          m.FailGroup(base + 1, o.PurchaseTaxCode, own, vendors);
        else if (!VendorLedgerCodeExists(db, vendors, false))
          m.FailGroup(base + 2, o.PurchaseTaxCode, own, vendors);
        if (!purchaseTaxBlank) {
          const std::string withVat = g.PurchaseAccountVSK->AsString();
          if (BOff(withVat).empty()) {
            if (iceland) m.FailGroup(29, o.PurchaseTaxCode, own, vendors);
            continue;
          }
          const AccountInfo a = FindAccount(db, withVat);
          if (!a.Exists) {
            m.FailGroup(30, o.PurchaseTaxCode, own, vendors);
          } else if (iceland) {
            if (!FindTax(db, a.TaxCode).Exists)
              m.FailGroup(31, o.PurchaseTaxCode, own, vendors);
            else if (StringMin(a.TaxCode, purchaseTax) != 0)
              m.Fail(32, o.PurchaseTaxCode);
          }
        } else {
          const std::string noVat = g.PurchaseAccountNoVSK->AsString();
          if (BOff(noVat).empty()) {
            if (iceland) m.FailGroup(37, o.PurchaseTaxCode, own, vendors);
            continue;
          }
          const AccountInfo a = FindAccount(db, noVat);
          if (!a.Exists)
            m.FailGroup(38, o.PurchaseTaxCode, own, vendors);
          else if (!a.TaxCode.empty())
            m.FailGroup(39, o.PurchaseTaxCode, own, vendors);
        }
      }
      if (!any) m.Fail(base, o.PurchaseTaxCode);
    }
    if (!Zero(s) && !Zero(p) && !Zero(s - p)) m.Fail(40, o.PurchaseTaxCode);

    // The fee item.
    const std::string fee = o.ExtraFeeItemCode->AsString();
    if (!fee.empty()) {
      const std::string label = o.ExtraFeeItemCode->DisplayLabel();
      if (!ItemCodeExists(db, fee, false))
        m.Fail(41, o.ExtraFeeItemCode, {label, fee});
      else if (StringMin(fee, itemCode) == 0)
        m.Fail(42, o.ExtraFeeItemCode, {label, fee});
    }
  }

  // The unit fields must name one of the item's own units.
  if (db.GetGeCtrlNumber(kItemUnitCodes) != 0) {
    for (TzvField* f : {o.PurchaseUnitCode, o.SaleUnitCode, o.EdiBackorderUnitCode, o.InputPriceUnitCode,
                        o.zvPosUnitCode}) {
      const std::string unit = f->AsString();
      if (unit.empty() || InItemUnitCodeLinkExists(db, itemCode, unit, false)) continue;
      m.Fail(43, f, {unit, f->DisplayLabel()});
      break;
    }
  }

  // References.
  if (!Blank(o.OriginCountry) && !CountryExists(db, o.OriginCountry->AsString(), false)) m.Fail(44, o.OriginCountry);
  if (!Blank(o.ImportCode) && !CustomItemExists(db, o.ImportCode->AsString(), false)) m.Fail(45, o.ImportCode);
  if (!Blank(o.Dim1) && !Dim1Exists(db, o.Dim1->AsString(), false)) m.Fail(46, o.Dim1);
  if (!Blank(o.Dim2) && !Dim2Exists(db, o.Dim2->AsString(), false)) m.Fail(47, o.Dim2);
  if (!Blank(o.Dim3) && !Dim3Exists(db, o.Dim3->AsString(), false)) m.Fail(48, o.Dim3);

  // Amounts and quantities.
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

  // Once stock has moved the cost method and the class stay as they were.
  if (State() == dsEdit && !itemCode.empty() &&
      TableHasTransactions(db, &k_TTableINTransClass, _TTableINTrans::kByItemCodeJournalDate, {Variant(itemCode)})) {
    int32_t oldMethod = 0;
    int32_t oldClass = 0;
    const TDataSetState saved = SetTempState(dsOldValue);
    try {
      oldMethod = o.CostMethod->AsInteger();
      oldClass = o.ItemClass->AsInteger();
    } catch (...) {
      RestoreState(saved);
      throw;
    }
    RestoreState(saved);
    if (oldMethod != o.CostMethod->AsInteger()) m.Fail(62, o.CostMethod);
    if (oldClass != o.ItemClass->AsInteger()) m.Fail(63, o.ItemClass);
  }

  // Rounding rules, serial numbers and batches.
  int rule = 64;
  for (TzvField* f : {o.PriceRoundingRule1, o.PriceRoundingRule2, o.PriceRoundingRule3}) {
    if (!Blank(f) && !GeRoundingRuleExists(db, f->AsString(), false)) m.Fail(rule, f);
    ++rule;
  }
  const int32_t itemClass = o.ItemClass->AsInteger();
  if (o.UseSerialNumbers->AsBoolean() && itemClass != 0 && itemClass != 4) m.Fail(67, o.UseSerialNumbers);
  if (db.GetGeCtrlNumber(kUseBatchInCompany) != 0 && o.UseBatchStock->AsBoolean()) {
    if (itemClass == 4 && InBomType(db, itemCode) == 0) m.Fail(68, o.UseBatchStock);
    if (itemClass != 0 && itemClass != 4) m.Fail(69, o.UseBatchStock);
  }
  m.Raise();
}

}  // namespace zv

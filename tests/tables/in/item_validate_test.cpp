// The item card's own rules: what a new card starts with, and every validation rule by its text
// and number, on an Icelandic company whose VAT categories, accounts and posting groups agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/user_texts.h"
#include "tables/in/in_items.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

// Each test here builds an item card on a fixed set of VAT codes, accounts and posting groups,
// then compares what validation reports with an expected text, text number and marked field. SetUp
// writes the reference rows first and then swaps the global text formatter for one that also logs
// each text number in numbers_. Check starts from a card that breaks no rule, applies one change,
// validates the unposted row and returns the messages with the logged numbers. The table-driven
// tests feed their cases through Check, so a case fails on its own change and not on leftovers of
// the one before. TearDown has to remove the formatter again, because it points into the fixture.
class ItemCard : public ItemTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    // The base set-up runs first because all rows below are written through db_.
    ItemTest::SetUp();
    // The second value is the tax type: 1 marks output VAT, which sales need, and 0 marks input
    // VAT, which purchases need. Each type has a 24, 11 and 0 percent code, so a case can get the
    // type wrong, the percent wrong or only the rate mismatched.
    const std::tuple<const char*, int, double> taxes[] = {{"U24", 1, 24.0}, {"U11", 1, 11.0}, {"U0", 1, 0.0},
                                                          {"I24", 0, 24.0}, {"I11", 0, 11.0}, {"I0", 0, 0.0}};
    for (const auto& [number, type, percent] : taxes)
      AddRow(IDTABLEGETAXCODES, {{"Number", std::string(number)}, {"TaxType", type}, {"Percent", percent}});
    // Accounts paired with their VAT code. 3000 and 4000 are the good ones with VAT and 3010 the
    // good sales one without. 3020 and 4020 carry no VAT code, and 3040 carries XX, which is
    // deliberately absent from the tax codes above. Changing a pairing changes which rule the
    // posting group cases hit.
    const std::pair<const char*, const char*> accounts[] = {{"3000", "U24"}, {"3010", "U0"}, {"3020", ""},
                                                            {"3040", "XX"}, {"4000", "I24"}, {"4010", "I0"},
                                                            {"4020", ""}};
    for (const auto& [number, tax] : accounts)
      AddRow(IDTABLEGLCHARTOFACCOUNTS, {{"Number", std::string(number)}, {"TaxCode", std::string(tax)}});
    AddRow(IDTABLEARLEDGERCODES, {{"CustLedgerCode", std::string("I")}});
    AddRow(IDTABLEAPLEDGERCODES, {{"VendorLedgerCode", std::string("L")}});
    AddSalesGroup("S001", "I", "3000", "3010");
    AddPurchaseGroup("I001", "L", "4000", "4020");
    // F1 gives the extra fee rules an existing item: a card that names itself as its fee item must
    // fail for being the same item, not for a missing one.
    AddItem("F1");
    // The hook logs the number and still formats the text, so messages stay complete. Numbers
    // matter because several rules share the same wording and can be told apart by number alone.
    OnzvFormatString = [this](std::string_view source, const std::vector<FormatArg>& args, int number) {
      numbers_.push_back(number);
      return Format(source, args);
    };
  }
  void TearDown() override {
    // The lambda captured this fixture, so leaving it installed would let later formatting write
    // into a destroyed object.
    OnzvFormatString = nullptr;
    ItemTest::TearDown();
  }
  // Inserts one row through the shared table and sets just the named fields; whatever is not named
  // keeps what Insert gave it.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
  // withVat is the account compared with the item's own sales VAT code, while noVat must lead to a
  // 0 percent code or to none. Nothing is checked here, so the tests can store faulty groups on
  // purpose.
  void AddSalesGroup(const std::string& code, const char* customers, const char* withVat, const char* noVat) {
    AddRow(IDTABLEINSALESLEDGERCODES, {{"SalesLedgerCode", code},
                                       {"CustomerLedgerCode", std::string(customers)},
                                       {"SalesAccountVSK", std::string(withVat)},
                                       {"SalesAccountNoVSK", std::string(noVat)}});
  }
  // Same idea for purchases, except that the noVat account may carry no VAT code at all: 4020
  // passes and 4000 is refused.
  void AddPurchaseGroup(const std::string& code, const char* vendors, const char* withVat, const char* noVat) {
    AddRow(IDTABLEINPURCHASELEDGERCODES, {{"PurchaseLedgerCode", code},
                                          {"VendorLedgerCode", std::string(vendors)},
                                          {"PurchaseAccountVSK", std::string(withVat)},
                                          {"PurchaseAccountNoVSK", std::string(noVat)}});
  }

  // Result of one validation, copied out so that it outlives the cancelled row and the next
  // clearing of numbers_.
  struct Outcome {
    BrokenRules Broken;
    std::vector<int> Numbers;  // text numbers formatted while validating
    bool HasNumber(int n) const { return std::find(Numbers.begin(), Numbers.end(), n) != Numbers.end(); }
  };
  // Validates a new card that passes every rule until `change` alters it.
  Outcome Check(const std::function<void(InItemObject&)>& change) {
    // A fresh table object for each call keeps one case's edits away from the next.
    _TTableINItems t(db_.get());
    t.Open();
    t.Insert();
    InItemObject& o = t.Obj();
    // These values agree with each other: U24 and I24 are both 24 percent, S001 posts to 3000
    // (U24) and I001 to 4000 (I24). They are set explicitly so the baseline does not depend on the
    // defaults of a new card.
    o.ItemCode->SetAsString("V1");
    o.SalesTaxCode->SetAsString("U24");
    o.SalesLedgerCode->SetAsString("S001");
    o.PurchaseTaxCode->SetAsString("I24");
    o.PurchaseLedgerCode->SetAsString("I001");
    // An empty function is allowed and leaves the baseline card as it is.
    if (change) change(o);
    // Cleared after the change, so texts formatted while adding rows or setting fields do not
    // count as validation texts.
    numbers_.clear();
    // The order of the two initializers matters: a braced list is evaluated left to right, so
    // CheckRules fills numbers_ before it is copied.
    Outcome out{CheckRules(t), numbers_};
    // The row is never posted, so V1 can be used again by the next case.
    t.Cancel();
    return out;
  }

  // Filled by the formatter hook for the whole life of the test, and emptied by Check just before
  // it validates.
  std::vector<int> numbers_;
};

TEST_F(ItemCard, NewCardDefaults) {
  _TTableINItems t(db_.get());
  t.Open();
  t.Insert();
  // Nothing is assigned before the checks, so the values come from Insert alone.
  const InItemObject& o = t.Obj();
  EXPECT_EQ(o.UnitQuantity->AsFloat(), 1.0);
  EXPECT_EQ(o.DefaultSaleQuantity->AsFloat(), 1.0);
  EXPECT_EQ(o.Purchasefactor->AsFloat(), 1.0);
  EXPECT_EQ(o.CostMethod->AsInteger(), 2);
  EXPECT_TRUE(o.AllowDiscount->AsBoolean());
  EXPECT_TRUE(o.NegativeInventory->AsBoolean());
  // The company's default VAT categories and the posting groups that carry them.
  EXPECT_EQ(o.SalesTaxCode->AsString() + "/" + o.SalesLedgerCode->AsString(), "U24/S001");
  // I001 posts purchases with VAT to 4000, which carries I24; on the sales side S001 leads to U24
  // through 3000.
  EXPECT_EQ(o.PurchaseTaxCode->AsString() + "/" + o.PurchaseLedgerCode->AsString(), "I24/I001");
  t.Cancel();
}

TEST_F(ItemCard, NewCardWithoutPostingGroupsGetsTheBuiltInOnes) {
  for (int32_t id : {IDTABLEINSALESLEDGERCODES, IDTABLEINPURCHASELEDGERCODES}) {
    TzvTable& groups = db_->SharedTable(id);
    // There is no Next in the loop: Delete leaves the cursor on the following row, and an extra
    // step would skip every other group.
    for (groups.First(); !groups.Eof();) groups.Delete();
  }
  _TTableINItems t(db_.get());
  t.Open();
  t.Insert();
  // The VAT code stays empty although U24 still exists, and S001 is filled in although its row was
  // just deleted. A new card can therefore name a posting group that is not in the table.
  EXPECT_EQ(t.Obj().SalesTaxCode->AsString() + "/" + t.Obj().SalesLedgerCode->AsString(), "/S001");
  EXPECT_EQ(t.Obj().PurchaseTaxCode->AsString() + "/" + t.Obj().PurchaseLedgerCode->AsString(), "/I001");
  t.Cancel();
}

TEST_F(ItemCard, AConsistentCardPasses) {
  // This guards the baseline itself: if it broke a rule, the marked field in the tests below could
  // come from the wrong fault.
  EXPECT_EQ(Check({}).Broken.Messages, "");
  // A service needs no purchase VAT nor purchase posting group; a discount of exactly 100 is fine.
  EXPECT_EQ(Check([](InItemObject& o) {
              // Class 1 is what lifts the purchase requirements. The same two empty fields on the
              // default class are refused with 3006431 in the next test.
              o.ItemClass->SetAsInteger(1);
              o.PurchaseTaxCode->SetAsString("");
              o.PurchaseLedgerCode->SetAsString("");
              o.Discount->SetAsFloat(100);
            }).Broken.Messages,
            "");
}

// One broken field at a time: the message, its number and the field it marks.
TEST_F(ItemCard, EachFieldRule) {
  // Field is the one the rule marks, which is not always the one changed: faults in the purchase
  // posting group mark PurchaseTaxCode.
  struct Case {
    const char* Field;
    std::function<void(InItemObject&)> Change;
    const char* Text;
    int Number;
  };
  // Rules on the purchase group depend on whether a purchase VAT code is set. An empty group gives
  // 3006423 with I24 on the card but 3006431 without a code, and the unknown group I9 gives
  // 3006424 or 3006432. I11 is a valid input code, yet its 11 percent differs from the 24 of U24,
  // giving 3006438. Limits are tried just outside: a discount of 100.01 fails where 100 passes.
  const Case cases[] = {
      {"ItemCode", [](auto& o) { o.ItemCode->SetAsString(""); }, "Slá verður inn vörunúmer.", 3006403},
      {"ItemClass", [](auto& o) { o.ItemClass->SetAsInteger(10); }, "Röng tegund vöru.", 3006404},
      {"SalesTaxCode", [](auto& o) { o.SalesTaxCode->SetAsString(""); }, "VSK flokk fyrir sölu verður að fylla út.", 3006405},
      {"SalesTaxCode", [](auto& o) { o.SalesTaxCode->SetAsString("ZZ"); }, "VSK flokkur sölu er ekki til.", 3006406},
      {"SalesTaxCode", [](auto& o) { o.SalesTaxCode->SetAsString("I24"); },
       "VSK flokkur sölu verður að vera útskattsflokkur.", 3006407},
      {"SalesLedgerCode", [](auto& o) { o.SalesLedgerCode->SetAsString(""); },
       "Vantar að tilgreina bókunarflokk fyrir sölu.", 3006408},
      {"SalesLedgerCode", [](auto& o) { o.SalesLedgerCode->SetAsString("S9"); }, "Bókunarflokkur sölu er ekki til.", 3006409},
      {"PurchaseTaxCode", [](auto& o) { o.PurchaseTaxCode->SetAsString("ZZ"); }, "VSK flokkur innkaupa er ekki til.", 3006420},
      {"PurchaseTaxCode", [](auto& o) { o.PurchaseTaxCode->SetAsString("U24"); },
       "VSK flokkur innkaupa verður að vera innskattsflokkur.", 3006421},
      {"PurchaseTaxCode", [](auto& o) { o.PurchaseTaxCode->SetAsString("I0"); },
       "VSK flokkur innkaupa verður að hafa VSK prósentu sem er stærri en 0.", 3006422},
      {"PurchaseTaxCode", [](auto& o) { o.PurchaseLedgerCode->SetAsString(""); },
       "Vantar að tilgreina bókunarflokk innkaupa.", 3006423},
      {"PurchaseTaxCode", [](auto& o) { o.PurchaseLedgerCode->SetAsString("I9"); },
       "Bókunarflokkur innkaupa er ekki til.", 3006424},
      {"PurchaseTaxCode", [](auto& o) { o.PurchaseTaxCode->SetAsString(""); o.PurchaseLedgerCode->SetAsString(""); },
       "Þegar tegund vöru er lagervara verður að tilgreina bókunarflokk innkaupa.", 3006431},
      {"PurchaseTaxCode", [](auto& o) { o.PurchaseTaxCode->SetAsString(""); o.PurchaseLedgerCode->SetAsString("I9"); },
       "Bókunarflokkur innkaupa er ekki til.", 3006432},
      {"PurchaseTaxCode", [](auto& o) { o.PurchaseTaxCode->SetAsString("I11"); },
       "Misræmi er í VSK prósentu sölu annars vegar og VSK prósentu innkaupa hins vegar.", 3006438},
      {"ExtraFeeItemCode", [](auto& o) { o.ExtraFeeItemCode->SetAsString("NOPE"); }, "\"NOPE\" er ekki til!", 3030263},
      {"ExtraFeeItemCode", [](auto& o) { o.ItemCode->SetAsString("F1"); o.ExtraFeeItemCode->SetAsString("F1"); },
       "\"F1\" má ekki vera það sama og vörunúmerið!", 3030264},
      {"OriginCountry", [](auto& o) { o.OriginCountry->SetAsString("ZZ"); }, "Upprunaland er ekki til.", 3006439},
      {"ImportCode", [](auto& o) { o.ImportCode->SetAsString("99"); }, "Tollskrárnúmer er ekki til.", 3006440},
      {"Dim1", [](auto& o) { o.Dim1->SetAsString("ZZ"); }, "Deild er ekki til.", 3006441},
      {"Dim2", [](auto& o) { o.Dim2->SetAsString("ZZ"); }, "Verkefni er ekki til.", 3006442},
      {"Dim3", [](auto& o) { o.Dim3->SetAsString("ZZ"); }, "Viðfangsefni er ekki til.", 3006443},
      {"NetWeight", [](auto& o) { o.NetWeight->SetAsFloat(-1); }, "Nettó þyngd (kg) má ekki vera negatíf.", 3006444},
      {"UnitVolume", [](auto& o) { o.UnitVolume->SetAsFloat(-1); }, "Rúmmál (m3) má ekki vera negatíft.", 3006445},
      {"DiscountQuantity", [](auto& o) { o.DiscountQuantity->SetAsFloat(-1); }, "Afsláttarmagn má ekki vera negatíft.", 3006446},
      {"Discount", [](auto& o) { o.Discount->SetAsFloat(-1); }, "Afsláttarprósenta má ekki vera negatíf.", 3006447},
      {"Discount", [](auto& o) { o.Discount->SetAsFloat(100.01); }, "Afsláttarprósenta má ekki fara yfir 100%.", 3006448},
      {"MaxDiscountAllowed", [](auto& o) { o.MaxDiscountAllowed->SetAsFloat(-1); },
       "Hámarksafsláttarprósenta má ekki vera negatíf.", 3006449},
      {"MaxDiscountAllowed", [](auto& o) { o.MaxDiscountAllowed->SetAsFloat(101); },
       "Hámarksafsláttarprósenta má ekki fara yfir 100%.", 3006450},
      {"CostMethod", [](auto& o) { o.CostMethod->SetAsInteger(4); }, "Rangt birgðamódel.", 3006451},
      {"DefaultSaleQuantity", [](auto& o) { o.DefaultSaleQuantity->SetAsFloat(-1); },
       "Sjálfgefið sölumagn má ekki vera negatíft.", 3006452},
      {"MinInventOnHand", [](auto& o) { o.MinInventOnHand->SetAsFloat(-1); }, "Lágmarksmagn má ekki vera negatíft.", 3006453},
      {"MaxInventOnHand", [](auto& o) { o.MaxInventOnHand->SetAsFloat(-1); }, "Hámarksmagn má ekki vera negatíft.", 3006454},
      {"DefaultPurchaseQuantity", [](auto& o) { o.DefaultPurchaseQuantity->SetAsFloat(-1); },
       "Pöntunarmagn má ekki vera negatíft.", 3006455},
      {"DeliveryTime", [](auto& o) { o.DeliveryTime->SetAsInteger(-1); }, "Afhendingartími má ekki vera negatífur.", 3006456},
      {"PriceRoundingRule1", [](auto& o) { o.PriceRoundingRule1->SetAsString("ZZ"); }, "Verðafrúningsregla er ekki til.", 3020433},
      {"PriceRoundingRule2", [](auto& o) { o.PriceRoundingRule2->SetAsString("ZZ"); }, "Verðafrúningsregla er ekki til.", 3020433},
      {"PriceRoundingRule3", [](auto& o) { o.PriceRoundingRule3->SetAsString("ZZ"); }, "Verðafrúningsregla er ekki til.", 3020433},
      {"UseSerialNumbers", [](auto& o) { o.ItemClass->SetAsInteger(1); o.UseSerialNumbers->SetAsBoolean(true); },
       "Einungis er hægt að nota serialnúmer með lagervöru eða uppskrift.", 3011117},
      {"UseBatchStock", [](auto& o) { o.ItemClass->SetAsInteger(2); o.UseBatchStock->SetAsBoolean(true); },
       "Einungis er hægt að nota lotunúmer með lagervöru.", 3011118},
  };
  for (const Case& c : cases) {
    const Outcome out = Check(c.Change);
    EXPECT_TRUE(out.Broken.Has(c.Text)) << c.Field << ": " << out.Broken.Messages;
    EXPECT_TRUE(out.HasNumber(c.Number)) << c.Field << " " << c.Number;
    // Comparing the whole value, not a part of it, also catches a rule that marks a different
    // field.
    EXPECT_EQ(out.Broken.Marked, c.Field) << c.Text;
  }
}

// A posting group whose rows are faulty: each row fault names the group and its partner group.
TEST_F(ItemCard, PostingGroupRowRules) {
  // One faulty posting group row, put on an otherwise sound card. Texts may be fragments from the
  // middle of a longer message.
  struct Case {
    bool Sales;
    bool PurchaseTax;  // the item has a purchase VAT code (rules on accounts with VAT)
    const char* Partner;
    const char* WithVat;
    const char* NoVat;
    const char* Text;
    int Number;
  };
  // Each row is sound up to the fault it tests. With 3010 as the account with VAT, the code U0 is
  // output VAT but not the item's U24, so 3006415 results; 3020 has no code and stops earlier at
  // 3006414. For purchases, the account with VAT is tested while the item has a purchase VAT code,
  // and the one without VAT when it has none. That is why a missing vendor group appears twice
  // with one text, as 3006425 and 3006433.
  const Case cases[] = {
      {true, true, "", "3000", "3010", "Villa í sölubókunarflokki G1\nVantar að tilgreina bókunarflokk skuldunauta.", 3006410},
      {true, true, "X", "3000", "3010", "Innsleginn bókunarflokkur skuldunauta er ekki til.", 3006411},
      {true, true, "I", "", "3010", "tengdur bókunarflokki skuldunauta I\n\nVantar að tilgreina bókhaldslykil fyrir sölutekjur með VSK.", 3006412},
      {true, true, "I", "9999", "3010", "Innsleginn bókhaldslykill fyrir sölutekjur með VSK er ekki til.", 3006413},
      {true, true, "I", "3020", "3010", "fyrir sölutekjur með VSK verður\nað vera tengdur VSK flokki sem er útskattsflokkur.", 3006414},
      {true, true, "I", "3010", "3010", "Misræmi er í VSK flokki sölu og VSK flokki sölutekna bókunarflokks.", 3006415},
      {true, true, "I", "3000", "", "Vantar að tilgreina bókhaldslykil fyrir sölutekjur án VSK.", 3006416},
      {true, true, "I", "3000", "9999", "Innsleginn bókhaldslykill fyrir sölutekjur án VSK er ekki til.", 3006417},
      {true, true, "I", "3000", "3040", "án VSK er\ntengdur VSK flokki sem er ekki til.", 3006418},
      {true, true, "I", "3000", "3000", "(og með 0% VSK\nprósentu) eða tengjast ekki neinum VSK flokki.", 3006419},
      {false, true, "", "4000", "4020", "Vantar að tilgreina bókunarflokk lánardrottna.", 3006425},
      {false, true, "X", "4000", "4020", "Innsleginn bókunarflokkur lánardrottna er ekki til.", 3006426},
      {false, true, "L", "", "4020", "Vantar að tilgreina bókhaldslykil fyrir innkaup með VSK.", 3006427},
      {false, true, "L", "9999", "4020", "Innsleginn bókhaldslykill fyrir innkaup með VSK er ekki til.", 3006428},
      {false, true, "L", "4020", "4020", "að vera tengdur VSK flokki sem er innskattsflokkur.", 3006429},
      {false, true, "L", "4010", "4020", "Misræmi er í VSK flokki innkaupa og VSK flokki innkaupa bókunarflokks.", 3006430},
      {false, false, "", "4000", "4020", "Vantar að tilgreina bókunarflokk lánardrottna.", 3006433},
      {false, false, "X", "4000", "4020", "Innsleginn bókunarflokkur lánardrottna er ekki til.", 3006434},
      {false, false, "L", "4000", "", "Vantar að tilgreina bókhaldslykil fyrir innkaup án VSK.", 3006435},
      {false, false, "L", "4000", "9999", "Innsleginn bókhaldslykill fyrir innkaup án VSK er ekki til.", 3006436},
      {false, false, "L", "4000", "4000", "Valinn bókhaldslykill fyrir innkaup án VSK er tengdur VSK flokki.", 3006437},
  };
  // The first case expects its message to name G1, so the count must start here and that case must
  // stay first.
  int n = 0;
  for (const Case& c : cases) {
    // Each case its own group, so earlier rows do not speak for it.
    const std::string group = "G" + std::to_string(++n);
    if (c.Sales)
      AddSalesGroup(group, c.Partner, c.WithVat, c.NoVat);
    else
      AddPurchaseGroup(group, c.Partner, c.WithVat, c.NoVat);
    const Outcome out = Check([&](InItemObject& o) {
      (c.Sales ? o.SalesLedgerCode : o.PurchaseLedgerCode)->SetAsString(group);
      // Emptying the code moves the card to the purchase rules for items without VAT, numbered
      // from 3006433 on.
      if (!c.PurchaseTax) o.PurchaseTaxCode->SetAsString("");
    });
    EXPECT_TRUE(out.Broken.Has(c.Text)) << n << ": " << out.Broken.Messages;
    EXPECT_TRUE(out.HasNumber(c.Number)) << n << " " << c.Number;
    // Sales faults mark the posting group field, whereas purchase faults mark the VAT code even
    // though the fault lies in the group.
    EXPECT_EQ(out.Broken.Marked, c.Sales ? "SalesLedgerCode" : "PurchaseTaxCode") << n;
  }
}

// Item numbers and search numbers may not collide once the company says so.
TEST_F(ItemCard, SearchNumberRules) {
  // A1 is the other item to collide with, both by its number A1 and by its search number S1.
  AddItem("A1", "Vara", [](InItemObject& o) { o.AliasItemCode->SetAsString("S1"); });
  struct Case {
    const char* Code;
    const char* Alias;
    const char* Text;
    int Number;
    const char* Field;
  };
  // Three directions are tried: a new number equal to a search number, a new search number equal
  // to a number, and two equal search numbers. The last one marks ItemCode, not the alias field.
  const Case cases[] = {
      {"S1", "", "Vörunúmerið S1 er til sem leitarnúmer á annarri vöru.", 3038578, "ItemCode"},
      {"V1", "A1", "Leitarnúmerið A1 er til sem vörunúmer á annarri vöru.", 3038579, "AliasItemCode"},
      {"V1", "S1", "Leitarnúmerið S1 er til sem leitarnúmer á annarri vöru.", 3038782, "ItemCode"},
  };
  for (const Case& c : cases) {
    const auto change = [&](InItemObject& o) {
      o.ItemCode->SetAsString(c.Code);
      o.AliasItemCode->SetAsString(c.Alias);
    };
    // The same card must pass while control number 24792 is off, which shows that the setting and
    // not the data triggers the rule.
    EXPECT_EQ(Check(change).Broken.Messages, "") << c.Code << " passes while collisions are allowed";
    db_->SetGeCtrlNumber(24792, 1);
    const Outcome out = Check(change);
    // Switched off before the expectations so that the next case starts with collisions allowed
    // again.
    db_->SetGeCtrlNumber(24792, 0);
    EXPECT_TRUE(out.Broken.Has(c.Text)) << out.Broken.Messages;
    EXPECT_TRUE(out.HasNumber(c.Number)) << c.Number;
    EXPECT_EQ(out.Broken.Marked, c.Field) << c.Text;
  }
}

}  // namespace
}  // namespace zv::testing

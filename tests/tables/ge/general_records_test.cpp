// The other general tables: opening-balance lines for customers or vendors, connections split at
// tabs, secrets kept masked, a line link's unstored columns of the linked line, new action
// template links and shares that need their head.
#include "tables/ge/general_records.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ge/balances_shares.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class GeneralRecords : public GeTableTest {};

TEST_F(GeneralRecords, AnOpeningBalanceLineChecksItsAccountByType) {
  const struct {
    int type;
    const char* account;
    const char* message;
  } cases[] = {
      {0, "", "Slá verður inn númer Skuldunautar"},
      {1, " ", "Slá verður inn númer Launardrottins"},
      {0, "404", "Skuldunautur \"404\" er ekki til."},
      {1, "404", "Lánardrottinn \"404\" er ekki til."},
  };
  for (const auto& c : cases) {
    _TTableGeSaldoLine l(db_.get());
    l.SetSaldoType(c.type);
    l.IsStandalone = true;
    l.Open();
    EXPECT_EQ(l.Obj().Account->Viewid, c.type == 0 ? 8448 : 8704);
    const std::string message = PostNew(l, [&](GeSaldoLineObject& o) { o.Account->SetAsString(c.account); });
    EXPECT_TRUE(Contains(message, c.message)) << message;
  }
  _TTableGeSaldoLine wrong(db_.get());
  wrong.SetSaldoType(2);
  EXPECT_THROW(wrong.Open(), Exception);
}

TEST_F(GeneralRecords, AConnectionSplitsIntoServerDatabaseAndTextAndStaysMasked) {
  _TTableGeDBConnections c(db_.get());
  c.Open();
  c.Insert();
  c.Obj().KeyId->SetAsString("LAUN");
  c.Obj().Psw->SetAsString("leyndó");
  c.SetServerAndDatabase("srv01", "laun", "User Id=sa;Password=leyndó");
  c.Post();
  ASSERT_TRUE(c.GetConnection("LAUN"));
  std::string server, database, text;
  c.GetServerAndDatabase(server, database, text);
  EXPECT_EQ(server, "srv01");
  EXPECT_EQ(database, "laun");
  EXPECT_EQ(text, "User Id=sa;Password=leyndó");
  EXPECT_EQ(c.Obj().Connection->DisplayText(), "**********");
  EXPECT_EQ(c.Obj().Psw->DisplayText(), "**********");
  c.Edit();
  c.Obj().Connection->SetAsString("a\tb\tc\td");
  c.GetServerAndDatabase(server, database, text);
  EXPECT_EQ(server + database + text, "");
  c.Cancel();

  _TTableGeCert cert(db_.get());
  cert.Open();
  cert.Insert();
  cert.Obj().KeyId->SetAsString("SKILRIKI");
  cert.Obj().TheMemo->SetAsString("-----BEGIN PRIVATE KEY-----");
  cert.Post();
  EXPECT_TRUE(cert.Obj().TheMemo->IsSecret());
  EXPECT_EQ(cert.Obj().TheMemo->DisplayText(), "**********");
}

// Server, database and text are kept apart by tabs: a part holding a tab would read back as no
// connection at all, so it is refused and the stored connection stays.
TEST_F(GeneralRecords, APartHoldingATabIsRefusedAndTheConnectionStays) {
  _TTableGeDBConnections c(db_.get());
  c.Open();
  c.Insert();
  c.Obj().KeyId->SetAsString("LAUN");
  c.SetServerAndDatabase("srv01", "laun", "x");
  c.Post();
  const struct {
    std::string server, database, text;
  } cases[] = {{"srv\t1", "laun", "x"}, {"srv01", "la\tun", "x"}, {"srv01", "laun", "x\ty"}};
  for (const auto& k : cases) {
    c.Edit();
    try {
      c.SetServerAndDatabase(k.server, k.database, k.text);
      ADD_FAILURE() << "taken: " << k.server << "|" << k.database << "|" << k.text;
    } catch (const Exception& e) {
      EXPECT_TRUE(Contains(e.what(), "mega ekki innihalda dálkstaf")) << e.what();
    }
    c.Post();
    std::string server, database, text;
    ASSERT_TRUE(c.GetConnection("LAUN"));
    c.GetServerAndDatabase(server, database, text);
    EXPECT_EQ(server + "|" + database + "|" + text, "srv01|laun|x");
  }
}

TEST_F(GeneralRecords, ALineLinkCarriesTheLinkedLinesValuesUnstored) {
  _TTableGELineLink l(db_.get());
  l.Open();
  const char* columns[] = {"JournalDateField", "VoucherField", "TextField", "ReferenceField",
                           "InvoiceNumberField", "DueDateField", "CurrencyCodeField", "ExchangeField",
                           "CurAmountField", "SettleCurAmountField", "SettledTypeField", "SettledIdField"};
  for (const char* c : columns) {
    ASSERT_NE(l.FieldByNameZv(c), nullptr) << c;
    l.FieldByNameZv(c)->SetActive(true);
  }
  auto f = [&](const char* name) { return l.FieldByNameZv(name); };
  l.Insert();
  f("JournalDateField")->SetAsDate(PackDate(2026, 3, 15));
  f("VoucherField")->SetAsString("B-17");
  f("TextField")->SetAsString(std::string(40, 'x'));
  f("InvoiceNumberField")->SetAsInteger(1001);
  f("CurAmountField")->SetAsFloat(-12.25);
  f("SettledIdField")->SetAsInteger(44);
  EXPECT_EQ(f("JournalDateField")->AsDate(), PackDate(2026, 3, 15));
  EXPECT_EQ(f("VoucherField")->AsString(), "B-17");
  EXPECT_EQ(f("TextField")->AsString(), std::string(40, 'x'));
  EXPECT_EQ(f("InvoiceNumberField")->AsInteger(), 1001);
  EXPECT_DOUBLE_EQ(f("CurAmountField")->AsFloat(), -12.25);
  l.Obj().Tableid->SetAsInteger(1);
  l.Post();
  // Nothing of them is stored with the link.
  l.First();
  ASSERT_FALSE(l.Eof());
  EXPECT_EQ(f("VoucherField")->AsString(), "");
  EXPECT_EQ(f("SettledIdField")->AsInteger(), 0);
}

TEST_F(GeneralRecords, NewTemplateLinksHaveNoImageAndSharesNeedTheirHead) {
  _TTableGeActionTemplateLink l(db_.get());
  l.Open();
  l.Insert();
  EXPECT_EQ(l.Obj().ActionCustomImageIndex->AsInteger(), -1);
  l.Cancel();

  _TTableGeSharesLine s(db_.get());
  s.IsStandalone = true;
  s.Open();
  try {
    s.GetGeSharesHeadObj();
    ADD_FAILURE() << "no head table";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Error _TTableGeSharesLine.GetGeSharesHeadObj");
  }
}

}  // namespace
}  // namespace zv::testing

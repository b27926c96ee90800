// The vendor file's rules, post and delete: references that must exist, the delete guard of a
// vendor with ledger entries, the cascade over contacts and file links, and a post that is undone
// whole when its memo cannot be written, and the balance column.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_balance.h"
#include "tables/ap/ap_contacts.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

// Runs the vendor table through validation, post and delete, and looks at what happens in the
// tables around it: contacts, file links, ledger entries, memos and balances. Tests store their
// vendors with AddVendor, which hands back the record id that file links need, and use Count to
// see what remains. Rule cases are cancelled after CheckRules, whereas the post and delete tests
// read the results through the tables afterwards. The memo tests depend on the vendor record and
// its memo being written as one unit.
class APVendorPost : public CompanyTest {
protected:
  int32_t AddVendor(const std::string& number) {
    _TTableAPVendor t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // A link knows its owner by table id and record id, not by vendor number.
  void AddFileLink(int32_t tableId, int32_t recordId) {
    _TTableGeFileLink t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().TableId->SetAsInteger(tableId);
    t.Obj().TableRecordId->SetAsInteger(recordId);
    t.Obj().Filename->SetAsString("reikningur.pdf");
    t.Post();
  }
  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    return t.RecordCount();
  }
};

TEST_F(APVendorPost, ReferencesMustExist) {
  AddVendor("10");
  _TTableAPVendor t(db_.get());
  t.Open();
  // Each row breaks one rule. The EAN number, for instance, has 12 digits where 13 are needed, and
  // the Number row replaces the free number 11 with 10, which is taken.
  struct Case {
    const char* Field;
    const char* Value;
    const char* Broken;
  } cases[] = {
      {"Number", "10", "Þegar er til lánardrottinn með þessu númeri."},
      {"LedgerCode", "ZZ", "Bókunarflokkurinn ZZ er ekki til."},
      {"EANNumber", "569000000001", "EAN kennitala skal innihalda 13 tölustafi."},
      {"LinkPostVendor", "99", "Lánardrottinn 99 er ekki til."},
      {"Email", "ekki netfang", "Netfangið \"ekki netfang\" er ekki löglegt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    t.Insert();
    t.Obj().Number->SetAsString("11");
    // The defaults for ledger code and country name codes that the company lacks and would add
    // marks of their own. They are emptied before the case's value is set, or the LedgerCode case
    // would lose its ZZ.
    t.Obj().LedgerCode->SetAsString("");
    t.Obj().CountryCode->SetAsString("");
    t.FieldByNameZv(c.Field)->SetAsString(c.Value);
    BrokenRules broken = CheckRules(t);
    EXPECT_TRUE(broken.Has(c.Broken)) << broken.Messages;
    // The mark must be the case's field and no other.
    EXPECT_EQ(broken.Marked, c.Field);
    t.Cancel();
  }
  // The vendor itself, unchanged, is no duplicate of itself; an empty X.400 address passes.
  t.SetIndexNumber(1);
  // The vendor is looked up by its bare number, without padding it first.
  ASSERT_TRUE(t.Findkey({Variant("10")}));
  t.Edit();
  t.Obj().LedgerCode->SetAsString("");
  t.Obj().CountryCode->SetAsString("");
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.Cancel();
}

TEST_F(APVendorPost, DeleteIsRefusedWithEntriesAndTakesContactsAndFileLinks) {
  // The record ids are kept because the links are made and checked by them.
  const int32_t withEntries = AddVendor("10");
  const int32_t plain = AddVendor("20");
  {
    _TTableAPTrans trans(db_.get());
    trans.Open();
    trans.Insert();
    trans.Obj().Vendor->SetAsString("10");
    trans.Post();
    _TTableAPContact contacts(db_.get());
    contacts.Open();
    // Both vendors get a contact with the same number, so the one contact left after the delete
    // shows that the cascade goes by vendor and not by contact number.
    for (const char* vendor : {"10", "20"}) {
      contacts.Insert();
      contacts.Obj().Vendor->SetAsString(vendor);
      contacts.Obj().Number->SetAsString("1");
      contacts.Post();
    }
  }
  AddFileLink(IDTABLEAPVENDORS, plain);
  AddFileLink(IDTABLEAPVENDORS, withEntries);
  _TTableAPVendor t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  std::string why;
  ASSERT_TRUE(t.Findkey({Variant("10")}));
  // CanDelete only answers and gives the reason; the vendor stays in place, which the count of 1
  // after the other delete confirms.
  EXPECT_FALSE(t.CanDelete(why));
  EXPECT_EQ(why, "Lánardrottinn á sér hreyfingar og því má ekki fella hann!");
  ASSERT_TRUE(t.Findkey({Variant("20")}));
  EXPECT_TRUE(t.CanDelete(why));
  t.Delete();
  EXPECT_EQ(Count<_TTableAPVendor>(), 1);
  EXPECT_EQ(Count<_TTableAPContact>(), 1);
  // Only the deleted vendor's file link goes (they are found by table and record id).
  _TTableGeFileLink links(db_.get());
  links.Open();
  // Stops the test unless exactly one link is left, since the next lines read that row.
  ASSERT_EQ(links.RecordCount(), 1);
  links.First();
  EXPECT_EQ(links.Obj().TableRecordId->AsInteger(), withEntries);
}

// Two users giving one number to two vendors at the same moment, each past the validation before
// the other wrote (the number key takes duplicates): stored once, the later user meets the
// validation's words.
TEST_F(APVendorPost, OneNumberGivenTwiceAtOnceIsStoredOnceAndRefusedInWords) {
  // The number key itself would accept the second vendor, so Post has to refuse it, and with the
  // same words as the validation.
  constexpr const char* kTaken = "Þegar er til lánardrottinn með þessu númeri.";
  // Round 3, for example, uses 703, so rounds do not collide with one another.
  auto number = [](int round) { return std::to_string(700 + round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "vendors", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Two separate connections with different users stand in for two workstations.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableAPVendor t(db.get());
               t.Open();
               t.Insert();
               t.Obj().Number->SetAsString(number(round));
               t.Obj().Name->SetAsString(station == 0 ? "Anna" : "Björn");
               // The new record's defaults name a country and a ledger code this company lacks.
               t.Obj().CountryCode->SetAsString("");
               t.Obj().LedgerCode->SetAsString("");
               t.Validate(nullptr);
               // Both stations have validated by now and neither has posted. If this came before
               // Validate, the slower station could already be refused there and Post would go
               // untested.
               together();
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, kTaken, station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) {
             // The rows are counted through the fixture's own connection, so only what the
             // stations really stored is seen.
             _TTableAPVendor rows(db_.get());
             const int stored = CountStored(rows, [&](_TTableAPVendor& t) { return _BOff(t.Obj().Number->AsString()) == number(round); });
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(APVendorPost, RecordAndMemoArePostedTogether) {
  _TTableAPVendor t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("30");
  // The memo is set like a field of the vendor but read back below from the memo store, by table
  // id and record id. The text comes back with a line end that was not typed.
  t.FieldByNameZv("Memo")->SetAsString("Greiðir alltaf á réttum tíma.");
  t.Post();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEAPVENDORS, t.Obj().RecordId->AsInteger(), 100, 0),
            "Greiðir alltaf á réttum tíma.\r\n");
}

TEST_F(APVendorPost, FailedMemoUndoesTheRecord) {
  // The memo file is gone: its write fails after the vendor record was written.
  std::filesystem::rename(dir_ / "DATA/COMPANY/VH/GEMEMO.DAT", dir_ / "DATA/COMPANY/VH/GEMEMO.OLD");
  _TTableAPVendor t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("31");
  t.FieldByNameZv("Memo")->SetAsString("Skrifast ekki.");
  // Post has to pass the memo failure on to the caller instead of keeping a vendor without its
  // memo.
  EXPECT_ANY_THROW(t.Post());
  // The insert is given up before the table is searched, so the lookup sees stored rows and not
  // the record being entered.
  t.Cancel();
  t.SetIndexNumber(1);
  EXPECT_FALSE(t.Findkey({Variant("31")}));
  // The row count is checked besides the key, so a vendor row left behind under another number
  // would show as well.
  EXPECT_EQ(Count<_TTableAPVendor>(), 0);
}

TEST_F(APVendorPost, BalanceAddsTheTotalRowsOfEveryPeriod) {
  AddVendor("40");
  AddVendor("41");
  AddVendor("42");
  struct Month {
    int Number;
    double Debet, Credit;
  };
  struct Row {
    const char* Vendor;
    const char* Period;
    int32_t RecordType;
    const char* Dim;
    std::vector<Month> Months;
  };
  // Vendor 40 comes to 1000 - 250.4 + 100.2 - 0.4 = 849.4 and is expected as 849. Rounding each
  // amount first would give 850, so the sum is formed before the decimals are dropped. Counting
  // the department row too would add 5000. Vendor 42 has no rows and must show 0.
  const Row rows[] = {
      {"40", "2023", 0, "", {{1, 1000, 0}, {3, 0, 250.4}}},
      {"40", "2024", 0, "", {{12, 100.2, 0.4}}},  // two periods, months at both ends
      {"40", "2024", 1, "D1", {{1, 5000, 0}}},    // a department's row splits the same sums
      {"41", "2024", 0, "", {{1, 777, 0}}},
  };
  {
    _TTableAPVendorBalance b(db_.get());
    b.Open();
    for (const Row& r : rows) {
      b.Insert();
      b.Obj().Vendor->SetAsString(r.Vendor);
      b.Obj().AccountPeriod->SetAsString(r.Period);
      b.Obj().RecordType->SetAsInteger(r.RecordType);
      b.Obj().Dim->SetAsString(r.Dim);
      for (const Month& m : r.Months) {
        // Only the listed months are set, and months are numbered from 1, as the rows for months 1
        // and 12 use.
        b.GetDebet(m.Number)->SetAsFloat(m.Debet);
        b.GetCredit(m.Number)->SetAsFloat(m.Credit);
      }
      b.Post();
    }
  }
  _TTableAPVendor t(db_.get());
  t.Open();
  TzvField* balance = t.FieldByNameZv("VendorBalanceAmount");
  // The column is found by name, so the test stops here if there is none, before the pointer is
  // used.
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->Decimals, t.Obj().CreditLimit->Decimals);
  std::vector<std::pair<std::string, double>> seen;
  t.SetIndexNumber(1);
  // The same field pointer is read at each vendor, so its value must follow the table's current
  // row. BOffNumber gives the number without padding, which lets it be compared with plain 40.
  for (t.First(); !t.Eof(); t.Next()) seen.emplace_back(t.Obj().BOffNumber->AsString(), balance->AsFloat());
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, double>>{{"40", 849}, {"41", 777}, {"42", 0}}))
      << "decimals " << balance->Decimals;
}

}  // namespace
}  // namespace zv::testing

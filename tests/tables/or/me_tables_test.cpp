// The older member data set on company VH: the group data lines' name, weekday, birth-year and
// allergy columns, the second class over their file, the days without service, and the posted
// payment tables in files of their own.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include <string>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_services.h"
#include "tables/or/me_payment_heads.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_registers.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

using METablesTestValues = std::vector<std::pair<const char*, std::string>>;

// Writes rows into the member tables by field name and reads them back through newly opened
// tables, so the checks see what the files hold and not what an object still remembers. The
// columns of a group data line come partly from its own values and partly from other files, so the
// group type, group, payer, memo and allergy are stored before the lines. Row counts show whether
// two classes share a file or keep separate ones. Each test fills its own rows before it checks
// them.
class METables : public test::InstallationTest {
protected:
  // Stores one row with values given as text, numbers included, and answers its record id, or 0
  // for a table without a RecordId field. Each name must be a field of the table, because the
  // lookup answers null for one it does not have.
  template <class T>
  int32_t Add(const METablesTestValues& values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
    return t.FieldByNameZv("RecordId") != nullptr ? t.FieldByNameZv("RecordId")->AsInteger() : 0;
  }
  // Walks the whole file from the first row with no range set, so rows of every head are counted.
  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(METables, AMealLineShowsItsDaysPayerBirthYearAndAllergy) {
  // The record ids answered here link the rows: the group needs the type's id, and the lines below
  // need both.
  const int32_t type = Add<_TTableMEGroupType>({{"TheId", "MAT"}, {"TheDescription", "Mataráskrift"}});
  const int32_t group = Add<_TTableMEGroupDataHead>(
      {{"GroupTypeRecordId", std::to_string(type)}, {"Number", "1"}, {"Name", "Hádegismatur"}});
  _TTableARCustomer c(db_.get());
  c.Open();
  c.Insert();
  c.Obj().Number->SetAsString("5501692829");
  c.Obj().Name->SetAsString("Greiðandi ehf.");
  c.Obj().Email->SetAsString("greidandi@example.is");
  c.Obj().PaymentMode->SetAsString("BG");
  c.Post();
  // The memo hangs on the customer's record id, so the customer has to be posted first. It is what
  // puts the star on a line with this payer.
  InsertUpdateGeMemo(*db_, IDTABLEARCUSTOMERS, c.Obj().RecordId->AsInteger(), 100, 0, "Athugasemd", 0, db_.get());
  // Tied to the member number alone, so only the first case below shows an allergy.
  Add<_TTableMeAllergies>({{"MemberNumber", "0101701234"}, {"AllergyId", "GLUT"}});

  // Each case gives a member, the valid days as a number and a payer, followed by what the line
  // has to show. The star also tells whether the payer exists as a customer.
  struct Case {
    const char* member;
    int32_t days;
    const char* payer;
    const char* shown;  // Sunday to Saturday
    const char* birthYear;
    const char* allergy;
    const char* payerName;
    const char* star;
  };
  // The days are bits: 62 is 2 + 4 + 8 + 16 + 32 and marks the five middle days of the week, 127
  // marks all seven and 0 none. The birth year is characters 5 and 6 of the member number, so
  // 0101701234 gives 70 and 1234 is too short to give one. The payer of the second case is on no
  // customer, so the payer columns stay empty.
  const Case cases[] = {
      {"0101701234", 62, "5501692829", " xxxxx ", "70", "Sérfæði", "Greiðandi ehf.", "*"},
      {"0202852345", 0, "9999999999", "       ", "85", "", "", ""},
      {"1234", 127, "", "xxxxxxx", "", "", "", ""},
      // Characters 5 and 6, counted in letters.
      {"ÁBÐÉFGHIJK", 0, "", "       ", "FG", "", "", ""},
  };
  for (const Case& k : cases) {
    _TTableMEGroupDataLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(group);
    lines.FieldByNameZv("GroupTypeRecordId")->SetAsInteger(type);
    lines.FieldByNameZv("MemberNumber")->SetAsString(k.member);
    lines.FieldByNameZv("SubScriptionPay")->SetAsString(k.payer);
    lines.FieldByNameZv("ValidForDays")->SetAsInteger(k.days);
    lines.Post();
    // The row is read again after the post, so the shown columns are checked against the stored
    // values.
    lines.Refresh();
    std::string shown;
    // The odd spellings are the tables' own field names and must stay as they are for the lookup.
    // A day without a mark adds a blank, which keeps each day at its place in the seven
    // characters.
    for (const char* day : {"Sunday", "Monday", "Thuesday", "Wedensday", "Thursday", "Friday", "Saturday"})
      shown += lines.FieldByNameZv(day)->AsString().empty() ? " " : lines.FieldByNameZv(day)->AsString();
    EXPECT_EQ(shown, k.shown) << k.days;
    EXPECT_EQ(lines.FieldByNameZv("BirthYear")->AsString(), k.birthYear) << k.member;
    EXPECT_EQ(lines.FieldByNameZv("Allergy")->AsString(), k.allergy) << k.member;
    EXPECT_EQ(lines.FieldByNameZv("CardHolderName")->AsString(), k.payerName) << k.payer;
    // The first character of an empty star is the closing zero, which counts as false, so the
    // payer's columns are expected empty.
    EXPECT_EQ(lines.FieldByNameZv("PayerEmail")->AsString(), *k.star ? "greidandi@example.is" : "") << k.payer;
    EXPECT_EQ(lines.FieldByNameZv("PaymentMode")->AsString(), *k.star ? "BG" : "") << k.payer;
    EXPECT_EQ(lines.FieldByNameZv("MemoStar")->AsString(), k.star) << k.payer;
    EXPECT_EQ(lines.FieldByNameZv("GroupTypeDescription")->AsString(), "Mataráskrift");
    EXPECT_EQ(lines.FieldByNameZv("GroupName")->AsString(), "Hádegismatur");
  }

  // The members' lines read the same file, the number right-justified in both; the card number
  // shows its last four digits and the password is masked.
  _TTableMEMembersLine members(db_.get());
  members.Open();
  members.First();
  // The ten characters are stored with two blanks in front, so a comparison with this field has to
  // include them.
  EXPECT_EQ(members.FieldByNameZv("MemberNumber")->AsString(), "  0101701234");
  EXPECT_TRUE(members.FieldByNameZv("MemberNumber")->StringRJust);
  // An existing row is changed, not a new one added, so the count below still equals the number of
  // cases.
  members.Edit();
  members.FieldByNameZv("CreditCardNumber")->SetAsString("4111111111111111");
  members.FieldByNameZv("Password")->SetAsString("leyndo");
  members.Post();
  // Only the display text is masked: 16 digits show as 12 stars and the last four.
  EXPECT_EQ(members.FieldByNameZv("CreditCardNumber")->GetDisplayText(), "************1111");
  EXPECT_EQ(members.FieldByNameZv("Password")->GetDisplayText().find("leyndo"), std::string::npos);
  // The change went through the other class, and this one still counts one row for each case.
  EXPECT_EQ(Count<_TTableMEGroupDataLine>(), static_cast<int>(std::size(cases)));

  // A day without service names its group type and group.
  Add<_TTableMeNoDate>({{"GroupTypeRecordId", std::to_string(type)}, {"GroupRecordId", std::to_string(group)}});
  _TTableMeNoDate noDates(db_.get());
  noDates.Open();
  // The row added just above is the only one in this file.
  noDates.First();
  EXPECT_EQ(noDates.FieldByNameZv("GroupTypeDescription")->AsString(), "Mataráskrift");
  EXPECT_EQ(noDates.FieldByNameZv("GroupName")->AsString(), "Hádegismatur");
}

// The tables numbered within their head (group data lines, payment lines, return breakdowns)
// give each new row the next number of its own head; the files named through the registry open
// under their registry stems.
TEST_F(METables, NumberedRowsCountWithinTheirHeadAndRegistryFilesKeepTheirStems) {
  // Heads 5, 5, 6, 5: head 6 starts where head 5 did, head 5 goes on rising.
  auto numbered = [&](auto make) {
    // Collects the number each new row was given, in the order of the heads below.
    std::vector<int32_t> got;
    for (int32_t head : {5, 5, 6, 5}) {
      // Each row gets a new table object, so the next number has to come from the rows in the file
      // and cannot be counted in memory.
      auto t = make();
      t->Open();
      t->Insert();
      t->FieldByNameZv("HeadId")->SetAsInteger(head);
      t->Post();
      got.push_back(t->FieldByNameZv("SequenceNumber")->AsInteger());
    }
    // Entries 0, 1 and 3 belong to head 5 and entry 2 to head 6. Only the order is checked, not
    // the step: the numbers start above 0, rise within head 5, and head 6 begins at the same
    // number as head 5.
    return got[0] > 0 && got[0] < got[1] && got[1] < got[3] && got[2] == got[0];
  };
  EXPECT_TRUE(numbered([&] { return std::make_unique<_TTableMEGroupDataLine>(db_.get()); }));
  EXPECT_TRUE(numbered([&] { return std::make_unique<_TTableMEPaymentLine>(db_.get()); }));
  EXPECT_TRUE(numbered([&] { return std::make_unique<_TTableIDBXMLBreakdown>(db_.get()); }));
  _TTableMEFundAutomaticCode codes(db_.get());
  _TTableMEPaymentsContainer container(db_.get());
  _TTableMeAllergies allergies(db_.get());
  // The first pair spells out its type so that the plain braces after it can follow.
  for (auto [name, t] : {std::pair<const char*, TzvTable*>{"MEFUNDAU.DAT", &codes}, {"MEPACONT.DAT", &container},
                         {"MEALLERG.DAT", &allergies}}) {
    t->Open();
    EXPECT_EQ(t->TableName(), name);
  }
}

TEST_F(METables, PostedPaymentTablesKeepTheOpenFieldsInTheirOwnFiles) {
  // One open head against two posted ones with the same customer: if the two classes shared a
  // file, both counts below would be 3.
  Add<_TTableMEPaymentHead>({{"Customer", "5501692829"}, {"Description", "Opin"}});
  Add<_TTableMEPostedPaymentHead>({{"Customer", "5501692829"}, {"Description", "Bókuð"}});
  Add<_TTableMEPostedPaymentHead>({{"Customer", "5501692829"}, {"Description", "Bókuð 2"}});
  Add<_TTableMEPostedPaymentLine>({{"HeadId", "1"}, {"MemberNumber", "0101701234"}});
  Add<_TTableMEPostedPaymentExtraLine>({{"JournalHeadId", "1"}, {"Amount", "100"}});
  EXPECT_EQ(Count<_TTableMEPaymentHead>(), 1);
  EXPECT_EQ(Count<_TTableMEPostedPaymentHead>(), 2);
  // No open line was added, so a posted line that landed in the open file would show up here.
  EXPECT_EQ(Count<_TTableMEPaymentLine>(), 0);
  EXPECT_EQ(Count<_TTableMEPostedPaymentLine>(), 1);
  EXPECT_EQ(Count<_TTableMEPaymentExtraLine>(), 0);
  EXPECT_EQ(Count<_TTableMEPostedPaymentExtraLine>(), 1);

  _TTableMEPostedPaymentHead posted(db_.get());
  posted.Open();
  // The first posted head is the one added first, not "Bókuð 2".
  posted.First();
  EXPECT_EQ(posted.TableName(), "MEPPHEAD.DAT");
  EXPECT_EQ(posted.Obj().Description->AsString(), "Bókuð");
  EXPECT_TRUE(posted.Obj().Customer->StringRJust);
  _TTableMEPostedPaymentLine lines(db_.get());
  lines.Open();
  lines.First();
  EXPECT_EQ(lines.TableName(), "MEPPLINE.DAT");
  // The posted line pads the member number with two blanks, just as the group data lines do.
  EXPECT_EQ(lines.Obj().MemberNumber->AsString(), "  0101701234");
  EXPECT_TRUE(lines.Obj().MemberNumber->StringRJust);
}

}  // namespace
}  // namespace zv::testing

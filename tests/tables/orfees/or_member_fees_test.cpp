// Member fees: the rules of a fee row, the masked card number, the delete's check and its
// subscriber links, the new row's defaults and finding a row by batch key.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_terms.h"
#include "tables/ge/person_link.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"
#include "tables/ge/memo_services.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// This member stays unblocked, so it is the member AddFee uses and the payer that lets a fee of
// the blocked member pass.
constexpr const char* kFeeMember = "0101701234";
constexpr const char* kBlocked = "0202802345";

// Gives the tests two customers and one payment mode to build fees on. Check tries a row's rules
// without storing it, while AddFee stores one and hands back its record id.
class ORMemberFees : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    for (const char* number : {kFeeMember, kBlocked}) {
      _TTableARCustomer c(db_.get());
      c.Open();
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(std::string("Félagi ") + number);
      c.Obj().RecType->SetAsInteger(2);
      // The comparison goes through std::string because number and kBlocked are character
      // pointers, and == between those would compare addresses instead of text.
      c.Obj().Blocked->SetAsBoolean(std::string(number) == kBlocked);
      c.Post();
    }
    // The customers pay by the installation's claim mode.
    _TTableARPaymentModes modes(db_.get());
    modes.Open();
    modes.Insert();
    modes.Obj().Code->SetAsString("IB");
    modes.Post();
  }
  using Fill = void (*)(ORMemberFeeObject&);
  // The validation's message of a new fee of the member, "" when it passes.
  std::string Check(const std::string& member, Fill fill) {
    // The row exists only between Insert and Cancel, so cases run one after another do not find
    // each other's fees in the table.
    _TTableORMemberFee t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(member);
    t.Obj().DateFrom->SetAsDate(PackDate(2025, 1, 1));
    // Runs after the member and start date are set, so a case can overwrite either. Setting
    // DateFrom to 0, for instance, takes the date away again and brings the message that it must
    // be filled in.
    fill(t.Obj());
    std::string message;
    try {
      // Only the program's own Exception is turned into a message. Another kind of exception
      // leaves the method and fails the test instead of passing for a refusal.
      t.Validate(nullptr);
    } catch (const Exception& e) {
      message = e.what();
    }
    t.Cancel();
    return message;
  }
  // Returns the record id, read after the post. Tests pass it to Findkey right after Open to get
  // back to the row. The start date is fixed at 1 January 2025, so a test of the default date has
  // to insert its own row.
  int32_t AddFee(const std::string& card = "") {
    _TTableORMemberFee t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(kFeeMember);
    t.Obj().DateFrom->SetAsDate(PackDate(2025, 1, 1));
    t.Obj().CreditCardNumber->SetAsString(card);
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
};

// The cases sit on both sides of a limit where there is one. A discount of 100.001 passes and
// 100.002 does not. With interval type 2, month 4 and split 3 give 12 and pass, while 4 and 4 give
// 16 and are refused; the same 4 and 4 pass under type 1. The end date 31 December 2024 lies one
// day before the start date that Check fills in.
TEST_F(ORMemberFees, AFeeIsCheckedOnMemberDatesPayerItemAmountsDiscountAndRates) {
  struct Case {
    std::string Member;
    // Fill is a plain function pointer, so the lambdas in the table cannot capture anything; what
    // a case needs must be written into its body or be a constant.
    Fill Set;
    std::string Message;  // a part of it; "" when the fee passes
  } cases[] = {
      {kFeeMember, [](ORMemberFeeObject&) {}, ""},
      {kFeeMember, [](ORMemberFeeObject& o) { o.DiscountPercent->SetAsFloat(100.001); }, ""},
      {kFeeMember, [](ORMemberFeeObject& o) { o.DiscountPercent->SetAsFloat(100.002); }, "á bilinu 0 til 100"},
      {kFeeMember, [](ORMemberFeeObject& o) { o.DiscountPercent->SetAsFloat(-1); }, "á bilinu 0 til 100"},
      {kFeeMember, [](ORMemberFeeObject& o) { o.RateIntervalType->SetAsInteger(2); o.RateMonth->SetAsInteger(4); o.RateSplit->SetAsInteger(3); }, ""},
      {kFeeMember, [](ORMemberFeeObject& o) { o.RateIntervalType->SetAsInteger(2); o.RateMonth->SetAsInteger(4); o.RateSplit->SetAsInteger(4); }, "má ekki fara yfir 12 mánuði (ár)."},
      {kFeeMember, [](ORMemberFeeObject& o) { o.RateIntervalType->SetAsInteger(1); o.RateMonth->SetAsInteger(4); o.RateSplit->SetAsInteger(4); }, ""},
      {kFeeMember, [](ORMemberFeeObject& o) { o.RateIntervalType->SetAsInteger(1); }, "fyrir mánaðarleg gjöld."},
      {kFeeMember, [](ORMemberFeeObject& o) { o.RateIntervalType->SetAsInteger(2); }, "fyrir árleg gjöld."},
      {kFeeMember, [](ORMemberFeeObject& o) { o.ItemNumber->SetAsString("   "); }, ""},
      {kFeeMember, [](ORMemberFeeObject& o) { o.ItemNumber->SetAsString("ENGIN"); }, "\"ENGIN\" er ekki til."},
      {kFeeMember, [](ORMemberFeeObject& o) { o.Amount->SetAsFloat(-5); }, "má ekki vera mínustala."},
      {kFeeMember, [](ORMemberFeeObject& o) { o.DateFrom->SetAsInteger(0); }, "Fylla þarf út"},
      {kFeeMember, [](ORMemberFeeObject& o) { o.DateTo->SetAsDate(PackDate(2024, 12, 31)); }, "þarf að koma fyrir seinna en"},
      {kFeeMember, [](ORMemberFeeObject& o) { o.CreditCardType->SetAsInteger(1); }, "Nauðsynlegt er að fylla út kortanúmer"},
      // A missing member is the only message, whatever else is wrong.
      {"0909099999", [](ORMemberFeeObject& o) { o.Amount->SetAsFloat(-5); }, "\"0909099999\" er ekki til."},
      // Nobody answers the question about a blocked member: no.
      {kBlocked, [](ORMemberFeeObject&) {}, "Áskrifandi \"0202802345\" er lokaður."},
      // With a payer, the payer's block counts instead of the member's.
      {kBlocked, [](ORMemberFeeObject& o) { o.PayerType->SetAsInteger(11); o.Payer->SetAsString(kFeeMember); }, ""},
      {kFeeMember, [](ORMemberFeeObject& o) { o.PayerType->SetAsInteger(11); o.Payer->SetAsString(kBlocked); }, "er lokaður."},
  };
  for (const Case& c : cases) {
    const std::string message = Check(c.Member, c.Set);
    // A passing case needs the exact comparison. Searching for an empty text succeeds at position
    // 0 in every string, so find alone would let a refusal through unnoticed.
    if (c.Message.empty())
      EXPECT_EQ(message, "") << c.Member;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << message << " / " << c.Message;
  }
  // A missing member gives only its own message.
  EXPECT_EQ(Check("0909099999", [](ORMemberFeeObject& o) { o.Amount->SetAsFloat(-5); }).find("mínustala"),
            std::string::npos);
}

TEST_F(ORMemberFees, TheMaskedCardNumberShowsOnlyItsLastFour) {
  AddFee("4111111111111111");
  _TTableORMemberFee t(db_.get());
  t.Open();
  t.First();
  // Sixteen digits become twelve asterisks and the last four digits. The plain accessor still
  // returns the whole number, and the field's own display text is ten asterisks, which shows
  // neither digits nor the real length.
  EXPECT_EQ(t.MaskedCreditCardNumber(), "************1111");
  EXPECT_EQ(t.CreditCardNumber(), "4111111111111111");
  EXPECT_EQ(t.Obj().CreditCardNumber->GetDisplayText(), "**********");
}

TEST_F(ORMemberFees, ANewFeeIsPaidByTheMemberFromTodayUnderABatchKeyOfItsOwn) {
  const int32_t first = AddFee();
  const int32_t second = AddFee();
  _TTableORMemberFee t(db_.get());
  t.Open();
  // Nothing is filled in after Insert, so the payer type and date read next are the row's
  // defaults. Cancel then drops the row before the search for the stored ones.
  t.Insert();
  EXPECT_EQ(t.Obj().PayerType->AsInteger(), _TTableORMemberFee::kPayerMember);
  EXPECT_EQ(t.Obj().DateFrom->AsInteger(), static_cast<int32_t>(MachineDate()));
  t.Cancel();
  ASSERT_TRUE(t.Findkey({Variant(first)}));
  // Copied out before the next Findkey, because t holds one current row and moving to the second
  // fee replaces the values of the first.
  const int32_t key = t.Obj().BatchKey->AsInteger();
  ASSERT_TRUE(t.Findkey({Variant(second)}));
  EXPECT_NE(t.Obj().BatchKey->AsInteger(), key);
  EXPECT_NE(key, 0);
  EXPECT_EQ(t.Obj().MemberName->AsString(), std::string("Félagi ") + kFeeMember);
  // The member is given with two leading blanks and must still match. The call also moves t from
  // the second fee back to the first, which the record id on the next line confirms.
  EXPECT_TRUE(t.FindRecord(key, std::string("  ") + kFeeMember));
  EXPECT_EQ(t.Obj().RecordId->AsInteger(), first);
  // The key is the one just found, so only the member can make this search fail: key and member
  // must both fit.
  EXPECT_FALSE(t.FindRecord(key, kBlocked));
}

// The payer types offered are three person types, each stored as its own number: the text chosen
// stores its type, and the stored type shows its text again when the row is read back.
TEST_F(ORMemberFees, ThePayerTypeIsChosenByTextAndStoredAsItsPersonType) {
  const int32_t id = AddFee();
  _TTableORMemberFee t(db_.get());
  t.Open();
  // The escapes spell é and ð as UTF-8 bytes. The list is compared in order, so reordering the
  // offered types breaks this test too.
  EXPECT_EQ(t.Obj().PayerType->AsStringList(),
            (std::vector<std::string>{"Skuldunautur", "F\xC3\xA9lagi", "A\xC3\xB0standandi"}));
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  // AddFee leaves the payer type alone, so this is the text of the default, the member.
  EXPECT_EQ(t.Obj().PayerType->GetDisplayText(), "F\xC3\xA9lagi");
  // The first type differs from the default and each later one from the type before it, so every
  // round really changes the stored value. Starting with the member could pass without anything
  // being written.
  for (const auto& [text, type] : {std::pair{"A\xC3\xB0standandi", _TTableORMemberFee::kPayerRelative},
                                   std::pair{"Skuldunautur", _TTableORMemberFee::kPayerCustomer},
                                   std::pair{"F\xC3\xA9lagi", _TTableORMemberFee::kPayerMember}}) {
    SCOPED_TRACE(text);
    t.Edit();
    t.Obj().PayerType->SetAsString(text);
    EXPECT_EQ(t.Obj().Payer->SubViewid, type);  // the payer is looked up among persons of the type
    t.Post();
    // A second table object reads the row from the database. Asking t would show only what its own
    // edit left in memory.
    _TTableORMemberFee read(db_.get());
    read.Open();
    ASSERT_TRUE(read.Findkey({Variant(id)}));
    EXPECT_EQ(read.Obj().PayerType->AsInteger(), type);
    EXPECT_EQ(read.Obj().PayerType->GetDisplayText(), text);
  }
}

TEST_F(ORMemberFees, AFeeWithChargesStaysAndADeletedFeeTakesItsSubscribers) {
  const int32_t charged = AddFee();
  const int32_t free = AddFee();
  _TTableORMemberFee t(db_.get());
  t.Open();
  // Leaves t on the charged fee. The block below takes the batch key from this row, and CanDelete
  // is then asked about it.
  ASSERT_TRUE(t.Findkey({Variant(charged)}));
  {
    _TTableORMemberFeeTrans lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(1);
    // The batch key is what ties the charge to the fee; the fee's record id is not stored on the
    // line.
    lines.Obj().BatchKey->SetAsInteger(t.Obj().BatchKey->AsInteger());
    lines.Post();
  }
  std::string why;
  // The reason comes back through the argument, and the text compared next is what the user is
  // told.
  EXPECT_FALSE(t.CanDelete(why));
  EXPECT_EQ(why, "Viðkomandi hefur greiðsluhreyfingar.");
  {
    _TTableGePersonLink links(db_.get());
    links.Open();
    // The fee to be deleted gets two links and the other fee one. A delete that stopped after the
    // first link, or that took links by person instead of by fee, would leave a different list at
    // the end.
    for (int32_t fee : {free, free, charged}) {
      links.Insert();
      links.Obj().FromPersonType->SetAsInteger(1);
      links.Obj().FromNumber->SetAsString(kFeeMember);
      links.Obj().ToPersonType->SetAsInteger(10);
      links.Obj().ToNumber->SetAsString("7001");
      links.Obj().ORMemFeeRecordId->SetAsInteger(fee);
      links.Post();
    }
  }
  ASSERT_TRUE(t.Findkey({Variant(free)}));
  // The two subscriber links do not hold this fee back as a charge would; they are removed along
  // with it.
  EXPECT_TRUE(t.CanDelete(why));
  t.Delete();
  _TTableGePersonLink links(db_.get());
  links.Open();
  std::vector<int32_t> left;
  // Walks the whole link table, so the expected single entry shows both that the deleted fee's
  // links are gone and that the charged fee's link was left alone.
  for (links.First(); !links.Eof(); links.Next()) left.push_back(links.Obj().ORMemFeeRecordId->AsInteger());
  EXPECT_EQ(left, std::vector<int32_t>{charged});
}

TEST_F(ORMemberFees, ADeletedFeeTakesItsMemoAndOnlyItsOwn) {
  const int32_t kept = AddFee(), gone = AddFee();
  _TTableORMemberFee t(db_.get());
  t.Open();
  for (int32_t fee : {kept, gone}) {
    ASSERT_TRUE(t.Findkey({Variant(fee)}));
    t.Edit();
    t.FieldByNameZv("Memo")->SetAsString("Greiðir með korti " + std::to_string(fee));
    t.Post();
    // Checked before the delete, since otherwise the later expectation that the memo is gone would
    // also hold if it had never been saved.
    ASSERT_TRUE(HasGeMemo(*db_, t.TableID(), fee, 100, 0));
  }
  ASSERT_TRUE(t.Findkey({Variant(gone)}));
  t.Delete();
  EXPECT_FALSE(HasGeMemo(*db_, t.TableID(), gone, 100, 0));
  EXPECT_TRUE(HasGeMemo(*db_, t.TableID(), kept, 100, 0));
}

// A charge names its fee by the fee's batch key: a key no fee has is refused at the charge's
// validation (0 names none and passes), and a charged fee keeps its batch key.
TEST_F(ORMemberFees, AChargeNamesAFeeThatIsThereAndAChargedFeeKeepsItsBatchKey) {
  _TTableORMemberFee fee(db_.get());
  fee.Open();
  ASSERT_TRUE(fee.Findkey({Variant(AddFee())}));
  const int32_t key = fee.Obj().BatchKey->AsInteger();
  _TTableORMemberFeeTrans lines(db_.get());
  lines.Open();
  // This test adds one fee, so key + 1000 belongs to none. The real key is posted as well, and
  // that stored line is what makes the fee a charged one for the second half of the test.
  for (const int32_t named : {key + 1000, 0, key}) {
    SCOPED_TRACE(named);
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(1);
    lines.Obj().BatchKey->SetAsInteger(named);
    std::string message;
    try {
      lines.Validate(nullptr);
      // Reached only when Validate has passed. After a refusal the catch cancels the open insert,
      // so the next round can start a new line on the same table object.
      lines.Post();
    } catch (const Exception& e) {
      message = e.what();
      lines.Cancel();
    }
    EXPECT_EQ(message, named == key + 1000
                           ? "Félagsgjald með bunkalyklinum " + std::to_string(named) + " er ekki til."
                           : "");
  }
  fee.Edit();
  // The line stored above names the old key. Letting the fee move to key + 1 would leave that line
  // pointing at no fee.
  fee.Obj().BatchKey->SetAsInteger(key + 1);
  std::string refusal;
  try {
    fee.Post();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  // A refused post leaves the row in edit. The state is asked first because a post that went
  // through has already ended the edit.
  if (fee.State() == dsEdit) fee.Cancel();
  EXPECT_NE(refusal.find("Félagsgjöld " + std::to_string(key) +
                         " er notað í Félagsgjaldafærslur og því má ekki breyta lyklinum."),
            std::string::npos)
      << refusal;
  // Finds the row again by record id, so the key compared next comes from the table and not from
  // the cancelled edit.
  ASSERT_TRUE(fee.Findkey({Variant(fee.Obj().RecordId->AsInteger())}));
  EXPECT_EQ(fee.Obj().BatchKey->AsInteger(), key);
}

// One user deletes a fee while another charges it (a line naming its batch key, alone or in a
// batch whose count it moves), both at once: the charge is written first and the delete refused
// in words, or the delete goes first and the charge is refused in words. No charge is left naming
// a fee that is gone.
TEST_F(ORMemberFees, AFeeDeletedWhileAnotherUserChargesItLeavesNoChargeUnderAGoneFee) {
  // Both variants run the same race. Only in the second is the line linked to its batch, so that
  // posting it has to update the head as well.
  for (const bool inBatch : {false, true}) {
    const std::string name = inBatch ? "charge in a batch" : "charge alone";
    SCOPED_TRACE(name);
    // Prepare must have stored a round's key before the stations or the check use it, since
    // operator[] on a missing round would quietly insert 0, a key that names no fee.
    std::map<int, int32_t> keys;  // the round's fee's batch key
    int32_t batch = 0;
    {
      // One empty batch serves all the rounds of a variant. The lone charge carries its id as
      // well, but without being linked to it.
      _TTableORMemberFeeTransHead batches(db_.get());
      batches.Open();
      batches.Insert();
      batches.Post();
      batch = batches.Obj().RecordId->AsInteger();
    }
    auto fee = [&](TzvDatabase* db, int round, _TTableORMemberFee& t) {
      t.SetDatabase(db);
      t.Open();
      // The value searched for is a batch key, so the index has to be chosen before Findkey;
      // otherwise the number would be looked up as a record id.
      t.SetIndexNumber(_TTableORMemberFee::kByBatchKey);
      return t.Findkey({Variant(keys[round])});
    };
    auto charges = [&](int round) {
      _TTableORMemberFeeTrans t(db_.get());
      t.Open();
      int n = 0;
      // The comparison is worked out first and adds 1 for a line with the round's key and 0 for
      // another, so n ends as the number of such lines.
      for (t.First(); !t.Eof(); t.Next()) n += t.Obj().BatchKey->AsInteger() == keys[round];
      return n;
    };
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / name, TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               const int32_t id = AddFee();
               _TTableORMemberFee t(db_.get());
               t.Open();
               ASSERT_TRUE(t.Findkey({Variant(id)}));
               keys[round] = t.Obj().BatchKey->AsInteger();
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // Each station has its own connection under its own user, so the two meet in the
               // database and not in a shared table object.
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 if (station == 0) {
                   _TTableORMemberFee t;
                   // An answer of 4 means the row was not there to begin with. The check accepts
                   // answers up to 1, so such a round counts as failed.
                   if (!fee(db.get(), round, t)) return 4;
                   // Called once the row is found, leaving only the delete after it. The other
                   // station calls it with its line filled in, so the steps meant to collide come
                   // right after it on both sides.
                   together();
                   t.Delete();
                   return 0;
                 }
                 _TTableORMemberFeeTransHead batches(db.get());
                 _TTableORMemberFeeTrans lines(db.get());
                 batches.Open();
                 lines.Open();
                 if (inBatch) {
                   if (!batches.Findkey({Variant(batch)})) return 4;
                   // Linked before Insert, so the new line is made under the batch just found.
                   lines.LinkMaster(&batches);
                 }
                 lines.Insert();
                 lines.Obj().HeadId->SetAsInteger(batch);
                 lines.Obj().BatchKey->SetAsInteger(keys[round]);
                 lines.Obj().Member->SetAsString(kFeeMember);
                 lines.Obj().Amount->SetAsFloat(1000);
                 together();
                 lines.Validate(nullptr);
                 lines.Post();
                 return 0;
               } catch (const std::exception& e) {
                 // The charge finds the fee gone at its validation, or waits for the delete at its
                 // write and is told another user deleted it.
                 const std::string text = e.what();
                 // The wording this station may be refused with. The deleting user has one; the
                 // charging user has two, depending on whether the fee was missed at validation or
                 // at the write, so the text received decides which is expected.
                 const std::string words = station == 0 ? "Viðkomandi hefur greiðsluhreyfingar."
                                     : text.find("eytt af öðrum notanda") != std::string::npos
                                         ? "eytt af öðrum notanda"
                                         : "Félagsgjald með bunkalyklinum " + std::to_string(keys[round]) + " er ekki til.";
                 return StationRefusal(*db, e, words, station, round, name);
               }
             },
         .Check = [&](int round, int first, int second) -> std::string {
           _TTableORMemberFee t;
           const bool there = fee(db_.get(), round, t);
           const int left = charges(round);
           // Either order of the two users is accepted, provided no charge outlives its fee. A fee
           // gone with 1 charge left fails, while a fee still there passes whatever the count.
           if (first <= 1 && second <= 1 && (there || left == 0)) return "";
           return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                  std::to_string(left) + " charges left under " + (there ? "the fee" : "a fee that is gone");
         }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing

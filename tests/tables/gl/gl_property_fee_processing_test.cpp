// The property-fee controller's processing: revenue booking lines, new customers, the owner and
// fee histories, and the allocation of fees to due dates.
#include <gtest/gtest.h>

#include "foundation/amounts.h"
#include "foundation/utf8.h"
#include "lookups/receivable_lookups.h"
#include "tables/gl/gl_property_fee_journals.h"
#include "tests/tables/gl/property_fee_fixture.h"

namespace zv::testing {
namespace {

// Runs the property-fee controller from loaded text rows to stored records. Each test hands Load
// semicolon-separated rows, lets the controller make a list in memory (booking sums, new customers
// or allocations) or save a history directly, and then reads the tables back. Making and saving
// are separate steps, so several tests change the database between the two and expect the save to
// notice. A save of a list reports through its own flag on the controller, while refusals and
// warnings to the user gather in boxes_, where later tests compare both their number and their
// wording.
class PropertyFeeProcessing : public PropertyFeeTest {};

// The fees are 200 + 1000 + 300 = 1500 with a discount of 100, so the payers owe 1400, which is
// what the two payment rows add up to (1100 + 300). The Summa rows repeat these totals, and a load
// whose rows and totals agree raises no message.
TEST_F(PropertyFeeProcessing, BookingLinesPerFeeTypeWithDiscountAndInterimSumToZero) {
  auto& c = Load({.g = {"2025001;F1;E1;0101302989;SO;200;0", "2025001;F1;E1;0101302989;FS;1000;-100",
                        "2025001;F2;E1;1212121219;LO;300;0", "2025001;Summa;Fjoldi;;SO;200;0",
                        "2025001;Summa;Fjoldi;;FS;1000;-100", "2025001;Summa;Fjoldi;;LO;300;0"},
                  .d = {"2025001;F1;E1;0101302989;1100;R;1;1;01.02.2025;15.02.2025;1100",
                        "2025001;F2;E1;1212121219;300;R;1;1;01.02.2025;15.02.2025;300",
                        "2025001;Summa;Fjoldi;;0;;0;0;;;1400"}});
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(loadBoxes_.empty()) << loadBoxes_.front();
  c.MakeBookingSumsListFromRawData();
  // The defaulted equality compares all members, so one EXPECT_EQ below checks the content and the
  // order of the whole list.
  struct Line {
    std::string Group, Text, Dim1, Account;
    double Amount;
    std::string Error;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;
  double sum = 0;
  for (const TBookingSumItem& b : c.BookingSumList) {
    lines.push_back({b.GroupId, b.Description, b.Dim1, b.GLAccount, b.Amount, b.ErrorMsg});
    sum += b.Amount;
  }
  // Fee types come first in the order of their codes, then the discount, then the contra entry.
  // Revenue is negative (credit), discount and contra entry positive (debit). A line without setup
  // stays in the list with its amount and an error text, so the list still sums to zero: -1000 -
  // 300 - 200 + 100 + 1400 = 0.
  EXPECT_EQ(lines, (std::vector<Line>{
                       {"FS", "Fasteignaskattur", "10", "3000", -1000, ""},
                       {"LO", "Lóðarleiga", "10", "3100", -300, ""},
                       {"SO", "Sorphirða", "", "", -200, "Uppsetning finnst ekki"},
                       {"", "Afsláttur", "", "", 100, "Deild er óútfyllt. Bókhaldslykill er óútfylltur."},
                       {"", "Mótbókun", "10", "7000", 1400, ""},
                   }));
  EXPECT_NEAR(sum, 0, 1e-9);

  // With the setup complete the lines book as one balanced journal.
  ASSERT_EQ(PostRow<_TTableGeGroups>(*db_, [](GeGroupsObject& o) {
              o.GroupType->SetAsInteger(37), o.Group->SetAsString("SO"), o.Dim1->SetAsString("20");
              o.Dim2->SetAsString("3000");
            }),
            "");
  // The error texts are worked out when the list is made, so the list is made again after each
  // change of settings. The contra entry is broken in one place at a time: first an account 99
  // that does not exist, then, with account 7000 back, a department 30 that does not exist.
  db_->SetGeCtrlString(16402, "20");
  db_->SetGeCtrlString(16403, "3100");
  db_->SetGeCtrlString(16405, "99");
  c.MakeBookingSumsListFromRawData();
  EXPECT_EQ(c.BookingSumList.back().ErrorMsg, "Bókhaldslykillinn er ekki til.");
  db_->SetGeCtrlString(16404, "30");
  db_->SetGeCtrlString(16405, "7000");
  c.MakeBookingSumsListFromRawData();
  EXPECT_EQ(c.BookingSumList.back().ErrorMsg, "Deildin er ekki til. ");
  db_->SetGeCtrlString(16404, "10");
  c.MakeBookingSumsListFromRawData();
  for (const TBookingSumItem& b : c.BookingSumList) EXPECT_EQ(b.ErrorMsg, "") << b.Description;
  // Saving waits until no line carries an error. The five list lines then become five journal
  // lines under the given voucher, in a journal found here by its description.
  c.SaveBookingSumsListToGL(D(1, 2, 2025), "FG1");
  EXPECT_TRUE(c.fBookingSumsSavePerformed);
  EXPECT_EQ(c.fBookingSumsVoucher, "FG1");
  const int32_t head = JournalHead("Fasteignagjöld tekjufærð");
  ASSERT_NE(head, 0);
  EXPECT_EQ(Lines(head).size(), 5u);
  _TTableGLJournalHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(head)}));
  // Debit is the discount and the contra entry, 100 + 1400 = 1500; credit is the three fee types,
  // 1000 + 300 + 200 = 1500.
  EXPECT_NEAR(heads.Obj().TotalDebet->AsFloat(), heads.Obj().TotalKredit->AsFloat(), 1e-9);
}

// Payers are gathered from both the owner rows and the payment rows. 0101302989 stands in both and
// is listed once. Left out are 4004004009 with a share of 0, 5005005009 who is leaving (-1), and
// 2002002009 who is a customer already.
TEST_F(PropertyFeeProcessing, NewCustomersAreThePayersNotYetCustomersOnceEach) {
  AddCustomer("2002002009", "Til fyrir");
  AddRegisterRow("0101302989", "Jón Jónsson");
  auto& c = Load({.gbr = {"2025002;F1;E1;3003003009;50;1;50;01.01.2025;01.02.2025",
                          "2025002;F1;E1;0101302989;50;1;50;;", "2025002;F1;E1;4004004009;0;1;0;;",
                          "2025002;F1;E1;5005005009;50;-1;50;;"},
                  .d = {"2025002;F1;E1;1212121219;100;R;1;1;01.02.2025;15.02.2025;100",
                        "2025002;F1;E1;0101302989;100;R;1;1;01.02.2025;15.02.2025;100",
                        "2025002;F2;E1;2002002009;100;R;1;1;01.02.2025;15.02.2025;100"}});
  c.MakeNewCustListFromRawData();
  std::vector<std::string> got;
  for (const TCustItem& n : c.CustList) got.push_back(n.Number + "|" + n.Name + "|" + n.Addr1 + "|" + n.Zip);
  // The list is ordered by number, not by the order of the rows. Only 0101302989 has a register
  // row to take a name and address from; the others get a placeholder name and an empty address.
  EXPECT_EQ(got, (std::vector<std::string>{"0101302989|Jón Jónsson|Laugavegi 1|101",
                                           "1212121219|**Stofnað í fastegj.innlestri*||",
                                           "3003003009|**Stofnað í fastegj.innlestri*||"}));
  c.SaveCustListToARCust();
  ASSERT_TRUE(c.fCustSavePerformed) << (boxes_.empty() ? "" : boxes_.back());
  EXPECT_EQ(ARCustomerName(*db_, "0101302989"), "Jón Jónsson");
  EXPECT_EQ(ARCustomerName(*db_, "1212121219"), "**Stofnað í fastegj.innlestri*");
  // Making the list again looks the payers up afresh, so the customers just saved drop out of it.
  c.MakeNewCustListFromRawData();
  EXPECT_TRUE(c.CustList.empty()) << "all are customers now";
}

// The list is made before it is saved: a payer another user made a customer in between is not
// made a second time.
TEST_F(PropertyFeeProcessing, APayerMadeACustomerSinceTheListIsNotMadeTwice) {
  auto& c = Load({.d = {"2025002;F1;E1;1212121219;100;R;1;1;01.02.2025;15.02.2025;100"}});
  c.MakeNewCustListFromRawData();
  ASSERT_EQ(c.CustList.size(), 1u);
  AddCustomer("1212121219", "Gunna");
  // The number already taken is no failure: the save reports success and leaves the other user's
  // customer as it stands, with the name Gunna and not the placeholder.
  c.SaveCustListToARCust();
  ASSERT_TRUE(c.fCustSavePerformed) << (boxes_.empty() ? "" : boxes_.back());
  _TTableARCustomer customers(db_.get());
  customers.Open();
  int rows = 0;
  // The whole table is walked and matching rows counted, because a lookup by key would find a
  // customer just as well if there were two.
  for (customers.First(); !customers.Eof(); customers.Next())
    rows += _BOff(customers.Obj().Number->AsString()) == "1212121219";
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(ARCustomerName(*db_, "1212121219"), "Gunna");
}

// The owner history: an initial assessment inserts its payers; a later one deletes outgoing
// payers and checks the shares of the others, all or nothing.
TEST_F(PropertyFeeProcessing, OwnerHistoryChecksSharesOfLaterAssessmentsAllOrNothing) {
  auto& initial = Load({.gbr = {"2025001;F1;E1;0101302989;50;0;50;01.01.2020;01.02.2020",
                                "2025001;F1;E1;1212121219;50;0;50;;"}});
  ASSERT_TRUE(initial.SaveGbrToGLFastEGTable());
  // Opens a table of its own at each call, so it counts what is stored at that moment.
  auto count = [&] {
    _TTableGLFastEG t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  };
  ASSERT_EQ(count(), 2);
  struct Case {
    const char* Share;
    bool Saved;
    int Count;
  };
  // The stored share is 50. A difference of 0.02 is refused and one of 0.01 is let through. The
  // refused case has to run first: it must leave both rows, whereas the accepted one deletes
  // 1212121219 and leaves one.
  for (const Case& k : {Case{"50.02", false, 2}, Case{"50.01", true, 1}}) {
    // Without clearing, a message from an earlier step would upset the count of exactly one box
    // below.
    boxes_.clear();
    auto& later = Load({.gbr = {"2025003;F1;E1;1212121219;50;-1;50;;",
                                std::string("2025003;F1;E1;0101302989;") + k.Share + ";0;50;;"}});
    EXPECT_EQ(later.SaveGbrToGLFastEGTable(), k.Saved) << k.Share;
    EXPECT_EQ(count(), k.Count) << k.Share << ": the deletion stays only with the save";
    if (!k.Saved) {
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_TRUE(boxes_[0].starts_with("Hnökrar komu upp")) << boxes_[0];
      // The message names the key of the stored row, which carries the number of the initial
      // assessment 2025001 and not that of the loaded 2025003.
      EXPECT_TRUE(Contains(boxes_[0], "passar ekki við vistaða færslu i GLFastEG töflunni. Lykill: 2025001 F1 E1 "
                                      "0101302989"))
          << boxes_[0];
    }
  }
}

// The later assessment is merged into the rows of the initial one: FS becomes 1000 + 200 = 1200
// with discount -100 - 10 = -110. LO has no stored row to add to and gets a new one, also under
// 2025001.
TEST_F(PropertyFeeProcessing, FeeHistoryAddsLaterAssessmentsToTheStoredFees) {
  ASSERT_TRUE(Load({.g = {"2025001;F1;E1;0101302989;FS;1000;-100"}}).SaveGToGLFastSkTable());
  ASSERT_TRUE(Load({.g = {"2025002;F1;E1;0101302989;FS;200;-10", "2025002;F1;E1;0101302989;LO;50;0"}})
                  .SaveGToGLFastSkTable());
  _TTableGLFastSk t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  std::vector<std::string> got;
  for (t.First(); !t.Eof(); t.Next())
    got.push_back(t.Obj().Number->AsString() + " " + t.Obj().TaxCode->AsString() + " " +
                  std::to_string(static_cast<int>(t.Obj().Amount->AsFloat())) + " " +
                  std::to_string(static_cast<int>(t.Obj().Discount->AsFloat())));
  EXPECT_EQ(got, (std::vector<std::string>{"2025001 FS 1200 -110", "2025001 LO 50 0"}));
}

// The text gives way in steps until it fits 40 characters. A name of 16 with the dash would make
// 16 + 3 + 22 = 41, so the dash goes (39). A name of 18 needs the shorter word (38), which just
// fits a name of 20 (40). A name of 21 needs the shortest word (39). The last name has 28
// characters, of which 22 remain: 22 + 1 + 17 = 40.
TEST_F(PropertyFeeProcessing, AllocationTextsShortenToFortyCharacters) {
  struct Case {
    std::string Name, Text;
  };
  const std::vector<Case> cases = {
      {"Aðalgata 1", "Aðalgata 1 - Fasteignagjöld 1 af 12"},
      {"Aðalgata 1234567", "Aðalgata 1234567 Fasteignagjöld 1 af 12"},
      {"Aðalgata 123456789", "Aðalgata 123456789 Faste.gjöld 1 af 12"},
      {"Aðalgata 12345678901", "Aðalgata 12345678901 Faste.gjöld 1 af 12"},
      {"Aðalgata 123456789012", "Aðalgata 123456789012 Faste.gj. 1 af 12"},
      {"Aðalgata 1234567890123456789", "Aðalgata 1234567890123 Faste.gj. 1 af 12"},
  };
  FeeLists lists;
  // Each name gets a property of its own, so each case yields one list entry, in the order of the
  // cases.
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string asset = "F" + std::to_string(i);
    lists.f.push_back("2025001;" + asset + ";" + cases[i].Name);
    lists.d.push_back("2025001;" + asset + ";E1;0101302989;100;R;12;1;01.02.2025;15.02.2025;100");
  }
  auto& c = Load(lists);
  c.MakeAllocListFromRawData();
  ASSERT_EQ(c.AllocList.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(c.AllocList[i].Text, cases[i].Text);
    // Length is counted in characters and not bytes; the Icelandic letters take two bytes each in
    // UTF-8.
    EXPECT_LE(Utf8Length(c.AllocList[i].Text), 40u);
  }
  EXPECT_EQ(Utf8Length(c.AllocList.back().Text), 40u);
  // Only the name that was cut is reported. Dropping the dash or shortening the word loses nothing
  // of the name and passes without a message.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].starts_with("Þurfti að klippa aftan af heiti eignar í 1 línum.")) << boxes_[0];
}

// The stored 1000 is replaced and spread over the three new instalments of 100. In whole units
// that is 333, 333 and 334, the last one taking the remainder, which gives 433, 433 and 434. The
// row of F2 has the same payer and date but another property and must stay untouched.
TEST_F(PropertyFeeProcessing, AMonthlyCollisionSpreadsTheStoredAmountInWholeUnits) {
  const int32_t stored = AddAllocation("F1", "0101302989", D(1, 3, 2025), 1000);
  AddAllocation("F2", "0101302989", D(1, 3, 2025), 70);
  auto& c = Load({.gbr = {"2025004;F1;E1;0101302989;100;0;100;;"},
                  .d = {"2025004;F1;E1;0101302989;300;R;3;1;01.03.2025;15.03.2025;100",
                        "2025004;F1;E1;0101302989;300;R;3;2;01.04.2025;15.04.2025;100",
                        "2025004;F1;E1;0101302989;300;R;3;3;01.05.2025;15.05.2025;100"}});
  ASSERT_TRUE(c.CurrentlyLoadedAlagningIsManadarAlagning());
  c.MakeAllocListFromRawData();
  // One deletion, bound to the stored row by its record id, comes ahead of the three insertions.
  ASSERT_EQ(c.AllocList.size(), 4u);
  EXPECT_EQ(c.AllocList[0].ChangeAction, _Delete);
  EXPECT_EQ(c.AllocList[0].ChangeRecId, stored);
  std::vector<double> amounts;
  for (size_t i = 1; i < 4; ++i) amounts.push_back(c.AllocList[i].Amount);
  EXPECT_EQ(amounts, (std::vector<double>{433, 433, 434}));
  EXPECT_EQ(c.AllocList[3].ChangeComment, "Árekstur. Hækkar úr: 100 í 434");
  // The instalments come to 1300 and the deletion takes away 1000, which leaves the 300 that this
  // assessment really adds.
  double dueSums = 0;
  for (const TDueDateSumItem& s : c.DueDatesSumList) dueSums += s.AmountSum;
  EXPECT_NEAR(dueSums, 300, 1e-9) << "the deletion counts against the raised instalments";
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  c.SaveAllocListToGLFastGD();
  ASSERT_TRUE(c.fAllocationSavePerformed);
  EXPECT_EQ(Allocations(), (std::vector<Stored>{{"F1", "0101302989", D(1, 3, 2025), 433, false},
                                                {"F1", "0101302989", D(1, 4, 2025), 433, false},
                                                {"F1", "0101302989", D(1, 5, 2025), 434, false},
                                                {"F2", "0101302989", D(1, 3, 2025), 70, false}}));
}

// The list is made before it is saved: a colliding instalment debited in between (here by the
// late allocations) may not be deleted, for its amount goes to the new instalments, which would
// be debited for it a second time. The save writes nothing and says why.
TEST_F(PropertyFeeProcessing, AColliderDebitedSinceTheListIsNotDeleted) {
  AddCustomer("0101302989", "Jón");
  AddAllocation("F1", "0101302989", D(1, 3, 2025), 1000);
  auto& c = Load({.gbr = {"2025004;F1;E1;0101302989;100;0;100;;"},
                  .d = {"2025004;F1;E1;0101302989;200;R;2;1;01.03.2025;15.03.2025;100",
                        "2025004;F1;E1;0101302989;200;R;2;2;01.04.2025;15.04.2025;100"}});
  c.MakeAllocListFromRawData();
  ASSERT_EQ(c.AllocList.size(), 3u);
  TFastegjGLJournalBuilder builder(*db_);
  builder.BuildLateAllocationsGLJournal("2025001", D(28, 2, 2025),
                                        builder.NumberOfLateAllocationsDetected("2025001", D(28, 2, 2025)), "SB1");
  // Taken after the late allocations are booked, so the comparison below measures the save alone.
  // The assertion that follows makes sure the instalment really was marked as debited; otherwise
  // the refusal would not be put to the test.
  const std::vector<Stored> before = Allocations();
  ASSERT_TRUE(before.front().Prepaid);
  c.SaveAllocListToGLFastGD();
  EXPECT_FALSE(c.fAllocationSavePerformed);
  EXPECT_EQ(Allocations(), before);
  EXPECT_EQ(boxes_.back(), "Niðurjöfnun gjalddaga var ekki vistuð: gjalddagi 01.03.2025 hjá 0101302989 hefur verið "
                           "skuldfærður og verður ekki felldur.");
}

// A monthly list takes over the stored instalments of its keys; one another user stored under
// such a key since the list was made would stay beside the new ones and be debited twice.
TEST_F(PropertyFeeProcessing, AMonthlyListIsNotSavedOverAnInstalmentStoredSinceItWasMade) {
  auto& c = Load({.gbr = {"2025004;F1;E1;0101302989;100;0;100;;"},
                  .d = {"2025004;F1;E1;0101302989;200;R;2;1;01.03.2025;15.03.2025;100",
                        "2025004;F1;E1;0101302989;200;R;2;2;01.04.2025;15.04.2025;100"}});
  c.MakeAllocListFromRawData();
  ASSERT_EQ(c.AllocList.size(), 2u) << "nothing stored yet: no collision";
  AddAllocation("F1", "0101302989", D(1, 4, 2025), 100);
  const std::vector<Stored> before = Allocations();
  // Only 1 April has met a rival row, yet the instalment of 1 March is not stored either: the save
  // is all or nothing.
  c.SaveAllocListToGLFastGD();
  EXPECT_FALSE(c.fAllocationSavePerformed);
  EXPECT_EQ(Allocations(), before);
  EXPECT_EQ(boxes_.back(), "Niðurjöfnun gjalddaga var ekki vistuð: gjalddagi 01.04.2025 hjá 0101302989 hefur verið "
                           "vistaður síðan listinn var gerður. Gera þarf listann aftur.");
}

// A due date is debited when the journal flag of its slot is set; a date found in two slots
// answers the flag of the later one.
TEST_F(PropertyFeeProcessing, DebitedDueDatesFollowTheJournalFlagsOfTheAssessment) {
  // 1 April stands in two slots with opposite flags, and 1 June, asked about below, in none.
  SetSlots("2025001", {{D(1, 3, 2025), 100, true}, {D(1, 4, 2025), 100, false}, {D(1, 4, 2025), 0, true},
                            {D(1, 5, 2025), 100, false}});
  AddAllocation("F1", "0101302989", D(1, 3, 2025), 100);
  AddAllocation("F1", "0101302989", D(1, 4, 2025), 100);
  AddAllocation("F2", "0101302989", D(1, 5, 2025), 100);
  auto& c = Load({});
  // The questions about due dates take no assessment number, so the assessment is found first.
  ASSERT_TRUE(c.FindAssessment("2025001"));
  EXPECT_TRUE(c.DueDateIsDebited(D(1, 3, 2025)));
  EXPECT_TRUE(c.DueDateIsDebited(D(1, 4, 2025)));
  EXPECT_FALSE(c.DueDateIsDebited(D(1, 5, 2025)));
  EXPECT_FALSE(c.DueDateIsDebited(D(1, 6, 2025)));
  // This goes by slots, not dates: the second slot is unflagged and so 1 April is answered,
  // although DueDateIsDebited says yes to the same date because of the third slot.
  EXPECT_EQ(c.NextDueDateToBeDebited(), D(1, 4, 2025)) << "the first slot not flagged, in slot order";
  EXPECT_TRUE(c.AssetIsFullyDebited("2025001", "F1"));
  EXPECT_FALSE(c.AssetIsFullyDebited("2025001", "F2"));
  // With no open instalment to be found the answer is yes, so a yes does not prove that anything
  // was debited.
  EXPECT_TRUE(c.AssetIsFullyDebited("2025001", "F9")) << "a property without allocations";
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// Property, payer and date match the stored instalment of 1000, but under the number 2025001 the
// list holds no deletion and the new amount stays 100.
TEST_F(PropertyFeeProcessing, AnInitialAssessmentNeverCollides) {
  AddAllocation("F1", "0101302989", D(1, 3, 2025), 1000);
  auto& c = Load({.d = {"2025001;F1;E1;0101302989;100;R;1;1;01.03.2025;15.03.2025;100"}});
  c.MakeAllocListFromRawData();
  ASSERT_EQ(c.AllocList.size(), 1u);
  EXPECT_EQ(c.AllocList[0].Amount, 100);
}

// Thirteen due dates: the list is built and shown, but an assessment has no thirteenth slot, so
// its save is refused with the same message.
TEST_F(PropertyFeeProcessing, ThirteenDueDatesAreShownButNotSaved) {
  FeeLists lists;
  // Months 1 to 12 give the first day of each, and the thirteenth row takes 15 December to be a
  // valid date unlike the others.
  for (int m = 1; m <= 13; ++m)
    lists.d.push_back("2025001;F1;E1;0101302989;1300;R;13;" + std::to_string(m) + ";" +
                      (m <= 12 ? "01." + std::to_string(m) + ".2025" : "15.12.2025") + ";;100");
  auto& c = Load(lists);
  c.MakeAllocListFromRawData();
  EXPECT_EQ(c.AllocList.size(), 13u);
  EXPECT_EQ(c.DueDatesSumList.size(), 13u);
  const std::string message = "Error: DueDate count is 13 but should be 12 maximum.";
  EXPECT_EQ(boxes_, (std::vector<std::string>{message}));
  // Nothing is stored, not even the twelve due dates that would have found a slot.
  c.SaveAllocListToGLFastGD();
  EXPECT_FALSE(c.fAllocationSavePerformed);
  EXPECT_EQ(boxes_.back(), message);
  EXPECT_TRUE(Allocations().empty());
}

}  // namespace
}  // namespace zv::testing

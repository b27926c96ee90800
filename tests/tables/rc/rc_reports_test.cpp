// The deposit barcode register's checks, and the deposit management reports: the running sums of
// their lines, deleted and moved reports, copies and reversals, line and party validation.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/ar/ar_customer.h"
#include "tables/rc/rc_barcodes.h"
#include "tables/rc/rc_reports.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"
#include "tests/tables/rc/rc_report_invariants.h"
#include "tests/tables/so/raw_rows.h"

namespace zv {
namespace {

using zv::test::RaisedMessage;

// Runs the deposit barcode checks and the deposit management reports against an installed database
// and compares the stored rows with what each step should leave. The helpers build the scene
// through the same tables the tests examine: Row fills code tables, Report posts a report and then
// its lines, and EditReport changes a posted report. Sum then reads one running sum back through a
// table of its own. A report has to be posted before its lines, since they hang on its record id.
// The tests of moved lines end with TReportInvariants, which recounts reports, lines and sums as a
// whole.
class RcTest : public test::InstallationTest {
protected:
  // Values go in as text by field name, whatever the type of the field, so a test lists only the
  // columns its case depends on.
  void Row(const TzvTableLayout& layout, std::initializer_list<std::pair<const char*, const char*>> values) {
    test::RawRow(*db_, layout, [&](TzvTable& t) {
      for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsString(value);
    });
  }
  // The recType decides whether a party check accepts the customer as a debtor: the last part of
  // the barcode and party test expects 0 to pass and 2 to be refused. The e-mail is fixed because
  // that test expects it to turn up on the party.
  void Customer(const char* number, int recType) {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString(number);
    customers.Obj().RecType->SetAsInteger(recType);
    customers.FieldByNameZv("Email")->SetAsString("adili@example.is");
    customers.FieldByNameZv("Name")->SetAsString(std::string("Aðili ") + number);
    customers.Post();
  }
  // The sum of the barcode in the period and total type; -1 when there is no such row.
  double Sum(const char* barcode, const char* period, int32_t type) {
    _TTableGeReDMSum sums(db_.get());
    sums.Open();
    sums.SetIndexNumber(kReDMSumByBarcodePeriodType);
    // The key values must follow the order of the index chosen above: barcode, period, type.
    // Answering -1 instead of 0 lets a test tell a sum that was never made from one that has
    // drained to 0, so it suits only tests whose real sums cannot come to -1.
    if (!sums.Findkey({Variant(std::string(barcode)), Variant(std::string(period)), Variant(type)})) return -1;
    return sums.Obj().Quantity->AsFloat();
  }
  // A report of the party in the period with one line per (barcode, quantity); answers its id.
  int32_t Report(const char* period, std::initializer_list<std::pair<const char*, double>> lines,
                 const char* party = "100") {
    _TTableGeReDMHead head(db_.get());
    head.Open();
    head.Insert();
    head.Obj().CustomerNumber->SetAsString(party);
    head.Obj().Period->SetAsString(period);
    // Posted before any line is entered, because the lines take their report from this record
    // through the master link below.
    head.Post();
    _TTableGeReDMLine line(db_.get());
    line.Open();
    // The link is what ties each inserted line to the report; the loop sets only barcode and
    // quantity, never HeadId.
    line.ActiveMaster(&head);
    for (const auto& [barcode, quantity] : lines) {
      line.Insert();
      line.Obj().Barcode->SetAsString(barcode);
      line.Obj().Quantity->SetAsFloat(quantity);
      line.Post();
    }
    line.ActiveMaster(nullptr);
    return head.Obj().RecordId->AsInteger();
  }
  // Edits the report with the id.
  void EditReport(int32_t id, const std::function<void(GeReDMHeadObject&)>& change) {
    // The change runs between Edit and Post, so several fields set in one call reach the report as
    // a single post. A failed ASSERT leaves only this helper: the failure is recorded, but the
    // calling test carries on.
    _TTableGeReDMHead head(db_.get());
    head.Open();
    ASSERT_TRUE(head.Findkey({Variant(id)}));
    head.Edit();
    change(head.Obj());
    head.Post();
  }
};

TEST_F(RcTest, ABarcodeIsCheckedAgainstItsCodeTables) {
  Row(kGeReBarcodeMaterialLayout, {{"MaterialId", "PL"}});
  Row(kGeReBarcodeMaterialLayout, {{"MaterialId", "AL"}});
  Row(kGeReBarcodeHLZSortLayout, {{"HLZMaterialId", "H1"}, {"MaterialId", "PL"}});
  Row(kGeReBarcodeDepositLayout, {{"DepositFeeId", "D1"}});
  // D2 names a fee of its own, while the link rows below would give M1 for PL, C and V. The case
  // that picks D2 expects M9 and no message, although M9 is valid for AL only: the deposit's fee
  // goes before the links and is not held against the material.
  Row(kGeReBarcodeDepositLayout, {{"DepositFeeId", "D2"}, {"ManageFeeId", "M9"}});
  Row(kGeReBarcodeLinkDepositLayout, {{"DepositId", "D1"}, {"MaterialId", "PL"}});
  Row(kGeReBarcodeLinkDepositLayout, {{"DepositId", "D2"}, {"MaterialId", "PL"}});
  Row(kGeReBarcodeManagementLayout, {{"ManagementFeeId", "M1"}, {"ValidTypeOfMaterial", "PL"}});
  // M5 is on file but valid for AL only, so entering it on a PL record tests the material check
  // apart from the check for unknown codes.
  Row(kGeReBarcodeManagementLayout, {{"ManagementFeeId", "M5"}, {"ValidTypeOfMaterial", "AL"}});
  Row(kGeReBarcodeManagementLayout, {{"ManagementFeeId", "M2"}});
  Row(kGeReBarcodeManagementLayout, {{"ManagementFeeId", "M3"}});
  Row(kGeReBarcodeManagementLayout, {{"ManagementFeeId", "M4"}});
  Row(kGeReBarcodeManagementLayout, {{"ManagementFeeId", "M9"}, {"ValidTypeOfMaterial", "AL"}});
  // Four links for PL, from the most to the least specific. With colour C and volume V the first
  // gives M1; volume X leaves the colour link, M2; colour X leaves the volume link, M3; with both
  // X only the bare material link fits, M4.
  Row(kGeReBarcodeLinkManageLayout, {{"MaterialId", "PL"}, {"ColourId", "C"}, {"VolumeId", "V"}, {"ManagementFeeId", "M1"}});
  Row(kGeReBarcodeLinkManageLayout, {{"MaterialId", "PL"}, {"ColourId", "C"}, {"ManagementFeeId", "M2"}});
  Row(kGeReBarcodeLinkManageLayout, {{"MaterialId", "PL"}, {"VolumeId", "V"}, {"ManagementFeeId", "M3"}});
  Row(kGeReBarcodeLinkManageLayout, {{"MaterialId", "PL"}, {"ManagementFeeId", "M4"}});

  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> fields;  // over a sound PL/D1/H1 record
    // The whole expected list in its order; an empty list also means that ValidateInput must
    // answer true.
    std::vector<std::string> messages;
    const char* managementFee;  // afterwards
    const char* sorting = "H1";
    bool listNotEmpty = false;
  };
  // A # stands for an empty field: in the management fee it makes way for the fee found by the
  // links, M1, and in the sorting code it is cleared and reported as missing. The AL case changes
  // the material alone: H1 belongs to PL, D1 is linked to PL only and no fee link exists for AL,
  // which gives its three messages and an empty fee.
  const Case cases[] = {
      {"everything empty",
       {{"TypeOfMaterial", ""}, {"DepositPriceId", ""}, {"HLZSortingStationId", ""}},
       {"Efni: Svæði má ekki vera autt", "Skilagjald: Svæði má ekki vera autt", "HLZ röðun: Svæði má ekki vera autt",
        "Skilagjald ekki tengt efni", "Umsýslugjald: Svæði má ekki vera autt"},
       "",
       ""},
      {"sound, colour and volume link", {}, {}, "M1"},
      {"colour link", {{"VolumeId", "X"}}, {}, "M2"},
      {"volume link", {{"ColourId", "X"}}, {}, "M3"},
      {"material link", {{"ColourId", "X"}, {"VolumeId", "X"}}, {}, "M4"},
      {"# emptied", {{"ManagementFeeId", "#"}, {"HLZSortingStationId", "#"}},
       {"HLZ röðun: Svæði má ekki vera autt"}, "M1", ""},
      {"# deposit counts as empty",
       {{"DepositPriceId", "#"}},
       {"Skilagjald: Svæði má ekki vera autt", "Skilagjald ekki tengt efni"},
       "M1"},
      {"deposit gives the fee", {{"DepositPriceId", "D2"}}, {}, "M9"},
      {"deposit fee differs",
       {{"DepositPriceId", "D2"}, {"ManagementFeeId", "M2"}},
       {"Umsýslugjald stemmir ekki við skilagjald"},
       "M2"},
      {"fee of another material", {{"ManagementFeeId", "M5"}}, {"Umsýslugjald stemmir ekki við efni"}, "M5"},
      {"unknown codes",
       {{"TypeOfMaterial", "GL"}, {"DepositPriceId", "DX"}, {"HLZSortingStationId", "HX"}, {"ManagementFeeId", "MX"}},
       {"Efni: Ekki til á skrá", "Skilagjald: Ekki til á skrá", "HLZ röðun: Ekki til á skrá",
        "Skilagjald ekki tengt efni", "Umsýslugjald: Ekki til á skrá"},
       "MX",
       "HX"},
      {"sort code of another material",
       {{"TypeOfMaterial", "AL"}},
       {"HLZ stemmir ekki við efni", "Skilagjald ekki tengt efni", "Umsýslugjald: Svæði má ekki vera autt"},
       "",
       "H1"},
      {"a list already holding a line", {}, {"fyrri lína"}, "M1", "H1", true},
  };
  _TTableGeReBarcodes barcodes(db_.get());
  barcodes.Open();
  for (const Case& c : cases) {
    // Each case gets a fresh record that is cancelled at its end, so no case sees the fields of
    // the one before and nothing is stored.
    barcodes.Insert();
    GeReBarcodesObject& o = barcodes.Obj();
    o.TypeOfMaterial->SetAsString("PL");
    o.DepositPriceId->SetAsString("D1");
    o.HLZSortingStationId->SetAsString("H1");
    o.ColourId->SetAsString("C");
    o.VolumeId->SetAsString("V");
    // Set after the sound values so that a case overrides them. ManagementFeeId has no sound
    // value: unless a case enters one, what is read afterwards was filled in by ValidateInput.
    for (const auto& [name, value] : c.fields) barcodes.FieldByNameZv(name)->SetAsString(value);
    std::vector<std::string> messages;
    if (c.listNotEmpty) messages.emplace_back("fyrri lína");
    // The answer tells whether the list is empty, not whether this record added to it: in the last
    // case the record is sound, yet the line already in the list makes it false.
    EXPECT_EQ(barcodes.ValidateInput(messages), c.messages.empty()) << c.name;
    EXPECT_EQ(messages, c.messages) << c.name;
    EXPECT_EQ(o.ManagementFeeId->AsString(), c.managementFee) << c.name;
    EXPECT_EQ(o.HLZSortingStationId->AsString(), c.sorting) << c.name;
    barcodes.Cancel();
  }
}

TEST_F(RcTest, ReportLinesKeepTheSumsOfTheirBarcodeAndPeriod) {
  const int32_t id = Report("2024-01", {{"A", 10}});
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMLineTotal), 10);
  _TTableGeReDMLine line(db_.get());
  line.Open();
  line.SetRange({Variant(id)}, {Variant(id)});
  line.First();
  ASSERT_FALSE(line.Eof());
  line.Edit();
  line.Obj().Quantity->SetAsFloat(12);
  line.Post();
  // The post must take the old 10 out as it puts 12 in; adding the new quantity alone would give
  // 22.
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMLineTotal), 12);
  line.Edit();
  line.Obj().Barcode->SetAsString("B");
  line.Post();
  // Changing the barcode moves the full 12 from A to B. A reads 0 and not -1, because its row
  // stays when the last quantity leaves it.
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMLineTotal), 0);
  EXPECT_DOUBLE_EQ(Sum("B", "2024-01", kReDMLineTotal), 12);
  line.Delete();
  EXPECT_DOUBLE_EQ(Sum("B", "2024-01", kReDMLineTotal), 0);  // the row stays

  // A report moved to another period takes its line totals along.
  const int32_t moved = Report("2024-01", {{"C", 5}, {"D", 2}});
  // Only the report is posted here, no line is touched, so the post of the report has to carry the
  // totals of both its lines: 5 of C and 2 of D.
  EditReport(moved, [](GeReDMHeadObject& h) { h.Period->SetAsString("2024-02"); });
  EXPECT_DOUBLE_EQ(Sum("C", "2024-01", kReDMLineTotal), 0);
  EXPECT_DOUBLE_EQ(Sum("C", "2024-02", kReDMLineTotal), 5);
  EXPECT_DOUBLE_EQ(Sum("D", "2024-02", kReDMLineTotal), 2);

  // Deleting a report deletes its lines and their quantities.
  {
    _TTableGeReDMHead head(db_.get());
    head.Open();
    ASSERT_TRUE(head.Findkey({Variant(moved)}));
    head.Delete();
  }
  EXPECT_DOUBLE_EQ(Sum("C", "2024-02", kReDMLineTotal), 0);
  _TTableGeReDMLine left(db_.get());
  left.Open();
  // The report is gone but its id still serves as a range, and a line left behind would show up in
  // it.
  left.SetRange({Variant(moved)}, {Variant(moved)});
  left.First();
  EXPECT_TRUE(left.Eof());
}

// A line given another report's id counts in that report's period from then on, and in its
// deleted total while that report is marked deleted.
TEST_F(RcTest, ALineMovedToAnotherReportTakesItsQuantityAlong) {
  const int32_t from = Report("2024-01", {{"A", 4}});
  const int32_t to = Report("2024-02", {});
  // The target is marked while it has no lines, so whatever its deleted total holds later can only
  // have come with the moved line.
  EditReport(to, [](GeReDMHeadObject& h) { h.Deleted->SetAsBoolean(true); });
  _TTableGeReDMLine line(db_.get());
  line.Open();
  line.SetRange({Variant(from)}, {Variant(from)});
  line.First();
  ASSERT_FALSE(line.Eof());
  line.Edit();
  line.Obj().HeadId->SetAsInteger(to);
  // Report and quantity change in one post, so the old quantity must leave the old period and the
  // new one enter the new: 4 out of January, 6 into both totals of February. Using one quantity
  // for both sides would leave January at -2 or February at 4.
  line.Obj().Quantity->SetAsFloat(6);
  line.Post();
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMLineTotal), 0);
  EXPECT_DOUBLE_EQ(Sum("A", "2024-02", kReDMLineTotal), 6);
  EXPECT_DOUBLE_EQ(Sum("A", "2024-02", kReDMDeletedTotal), 6);
}

// A line given another report leaves its report's count and joins the other's under the number
// that report gives its next line, after its last line: it kept its place number before, which a
// line of the other report may hold (the post failed on the key), and both counts stood still.
TEST_F(RcTest, ALineMovedToAnotherReportIsCountedThereUnderANumberOfItsOwn) {
  struct Case {
    const char* Name;
    bool Linked;  // moved through the screen showing its report, else through a line table alone
    const char* Period;  // of the report it is moved to
  };
  // Each round moves to a period of its own. The first leaves 4 of A in 2024-02, so a second move
  // to that period would make its sum 8 instead of the 4 checked below.
  for (const Case c : {Case{"through the screen", true, "2024-02"}, Case{"through a line table alone", false, "2024-03"}}) {
    SCOPED_TRACE(c.Name);
    const int32_t from = Report("2024-01", {{"A", 4}, {"B", 1}});
    const int32_t to = Report(c.Period, {{"C", 2}});
    _TTableGeReDMHead heads(db_.get());
    heads.Open();
    ASSERT_TRUE(heads.Findkey({Variant(to)}));
    // Read before the move: the moved line must take exactly this number, and the report's next
    // number must then stand one higher.
    const uint32_t next = heads.LineNextSeqNumber();
    _TTableGeReDMLine lines(db_.get());
    lines.Open();
    lines.SetRange({Variant(to)}, {Variant(to)});
    lines.First();
    const int32_t otherPlace = lines.Obj().SequenceNumber->AsInteger();
    lines.CancelRange();
    _TTableGeReDMLine moving(db_.get());
    moving.Open();
    if (c.Linked) {
      // The head must stand on the old report before the link is made, since the detail range
      // shows the lines of the head's current report.
      ASSERT_TRUE(heads.Findkey({Variant(from)}));
      heads.ActiveDetail(&moving);
      heads.SetDetailRange(true);
    } else {
      moving.SetRange({Variant(from)}, {Variant(from)});
      moving.First();
    }
    // Both ways must stand on line A before the edit, otherwise the checks below would follow the
    // wrong line.
    ASSERT_EQ(moving.Obj().Barcode->AsString(), "A");
    moving.Edit();
    moving.Obj().HeadId->SetAsInteger(to);
    EXPECT_EQ(RaisedMessage([&] { moving.Post(); }), "");
    // Unlinked before heads looks up other reports, so that the line table no longer follows it.
    heads.ActiveDetail(nullptr);
    lines.SetRange({Variant(to)}, {Variant(to)});
    // The moved line must sort after C, the report's own line, so it is looked for at the end of
    // the range.
    lines.Last();
    EXPECT_EQ(lines.Obj().Barcode->AsString(), "A");
    EXPECT_GT(lines.Obj().SequenceNumber->AsInteger(), otherPlace);
    EXPECT_EQ(lines.LineFixedSeqNumber(), next);
    ASSERT_TRUE(heads.Findkey({Variant(to)}));
    EXPECT_EQ(heads.LineNextSeqNumber(), next + 1);
    // C and the moved A make two here; in the old report only B is left.
    EXPECT_EQ(heads.Obj().LineCounter->AsInteger(), 2);
    ASSERT_TRUE(heads.Findkey({Variant(from)}));
    EXPECT_EQ(heads.Obj().LineCounter->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(Sum("A", c.Period, kReDMLineTotal), 4);
    EXPECT_EQ(testing::TReportInvariants(*db_)(), "");
  }
}

// A line another user changed after this one took it up for its move is not moved over the change:
// the move is refused and the sums keep what the lines hold (the line's new place was drawn on the
// line's own table, whose read then stood for the line's, and the move wrote over the change).
TEST_F(RcTest, ALineAnotherUserChangedMeanwhileIsNotMovedOverTheChange) {
  const int32_t from = Report("2024-01", {{"A", 4}, {"B", 1}});
  const int32_t to = Report("2024-02", {{"C", 2}});
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("bjorn");
  _TTableGeReDMLine mine(db_.get());
  mine.Open();
  mine.SetRange({Variant(from)}, {Variant(from)});
  mine.First();
  // Takes the line up with quantity 4, before the other connection posts 9. This order is the
  // point of the test: at the post below, the stored line is no longer the one read here.
  mine.Edit();
  {
    _TTableGeReDMLine theirs(other.get());
    theirs.Open();
    theirs.SetRange({Variant(from)}, {Variant(from)});
    theirs.First();
    theirs.Edit();
    theirs.Obj().Quantity->SetAsFloat(9);
    theirs.Post();
  }
  mine.Obj().HeadId->SetAsInteger(to);
  // Any message will do, as only the refusal matters and not its wording.
  EXPECT_NE(RaisedMessage([&] { mine.Post(); }), "");
  mine.Cancel();
  // The counts, line numbers and sums are compared with the lines as stored, so this also catches
  // a refused move that had already changed one of them.
  EXPECT_EQ(testing::TReportInvariants(*db_)(), "");
}

// The deleted total holds what deleted reports hold: clearing the flag takes it out again, and a
// deleted report moved to another period takes both totals along.
TEST_F(RcTest, TheDeletedTotalFollowsTheFlagAndThePeriod) {
  const int32_t id = Report("2024-01", {{"A", 10}});
  EditReport(id, [](GeReDMHeadObject& h) { h.Deleted->SetAsBoolean(true); });
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMDeletedTotal), 10);
  // Marking a report deleted adds to the deleted total and takes nothing from the line total; both
  // hold the 10.
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMLineTotal), 10);
  EditReport(id, [](GeReDMHeadObject& h) { h.Deleted->SetAsBoolean(false); });
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMDeletedTotal), 0);

  // Flag and period change in one post: the deleted total must appear in the new period only, and
  // the line total must move there from January.
  EditReport(id, [](GeReDMHeadObject& h) {
    h.Deleted->SetAsBoolean(true);
    h.Period->SetAsString("2024-02");
  });
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMLineTotal), 0);
  EXPECT_DOUBLE_EQ(Sum("A", "2024-02", kReDMLineTotal), 10);
  EXPECT_DOUBLE_EQ(Sum("A", "2024-02", kReDMDeletedTotal), 10);
  // The reverse: the flag is cleared as the report leaves February, so 10 has to leave the deleted
  // total of the old period and none may enter that of March, where not even a row is made.
  EditReport(id, [](GeReDMHeadObject& h) {
    h.Deleted->SetAsBoolean(false);
    h.Period->SetAsString("2024-03");
  });
  EXPECT_DOUBLE_EQ(Sum("A", "2024-02", kReDMDeletedTotal), 0);
  EXPECT_DOUBLE_EQ(Sum("A", "2024-03", kReDMDeletedTotal), -1);  // never deleted there
  EXPECT_DOUBLE_EQ(Sum("A", "2024-02", kReDMLineTotal), 0);
  // A later edit of the line moves the line total of the period the report is in now.
  _TTableGeReDMLine line(db_.get());
  line.Open();
  line.SetRange({Variant(id)}, {Variant(id)});
  line.First();
  line.Edit();
  line.Obj().Quantity->SetAsFloat(7);
  line.Post();
  EXPECT_DOUBLE_EQ(Sum("A", "2024-03", kReDMLineTotal), 7);
}

// Whatever is done to reports and their lines in whatever order, each total holds what its lines
// hold: the line total every line of the period, the deleted total the lines of the period's
// deleted reports (before, a line edited or deleted while its report was marked deleted left the
// deleted total off by its change once the report was restored).
TEST_F(RcTest, EveryTotalEqualsItsLinesAfterRandomWork) {
  const char* const periods[] = {"2024-01", "2024-02"};
  const char* const barcodes[] = {"A", "B"};
  std::vector<int32_t> reports;
  for (const char* period : periods) reports.push_back(Report(period, {{"A", 3}, {"B", 5}}));
  // A fixed seed gives the same steps on every run, so a failing step number can be reached again.
  std::mt19937 random(131);
  for (int step = 0; step < 60; ++step) {
    const int32_t id = reports[random() % reports.size()];
    // 0 turns the deleted flag over, 1 sets a period, which may be the one the report already has,
    // 2 inserts a line, 3 edits one and 4 deletes one.
    const unsigned what = random() % 5;
    if (what == 0) {
      EditReport(id, [](GeReDMHeadObject& h) { h.Deleted->SetAsBoolean(!h.Deleted->AsBoolean()); });
    } else if (what == 1) {
      const char* period = periods[random() % 2];
      EditReport(id, [&](GeReDMHeadObject& h) { h.Period->SetAsString(period); });
    } else {
      _TTableGeReDMHead head(db_.get());
      head.Open();
      ASSERT_TRUE(head.Findkey({Variant(id)}));
      _TTableGeReDMLine line(db_.get());
      line.Open();
      head.ActiveDetail(&line);
      head.SetDetailRange(true);
      line.First();
      // Passes over up to two lines. Running off the end turns an edit or a delete into an insert,
      // so a report that has lost its lines gets new ones.
      for (unsigned skip = random() % 3; skip > 0 && !line.Eof(); --skip) line.Next();
      if (what == 2 || line.Eof()) {
        line.Insert();
        line.Obj().Barcode->SetAsString(barcodes[random() % 2]);
        line.Obj().Quantity->SetAsFloat(static_cast<double>(random() % 9) + 1);
        line.Post();
      } else if (what == 3) {
        line.Edit();
        line.Obj().Barcode->SetAsString(barcodes[random() % 2]);
        // Gives -2 to 6, so edits also bring in zero and negative quantities. All are whole
        // numbers, which a double adds exactly, so the sums can be compared without a tolerance of
        // their own.
        line.Obj().Quantity->SetAsFloat(static_cast<double>(random() % 9) - 2);
        line.Post();
      } else {
        line.Delete();
      }
      // The line table is declared after the head and so is destroyed first; the link is cut while
      // both still exist.
      head.ActiveDetail(nullptr);
    }
    // The totals recomputed from the reports and their lines.
    std::map<std::tuple<std::string, std::string, int32_t>, double> expected;
    _TTableGeReDMHead heads(db_.get());
    heads.Open();
    for (heads.First(); !heads.Eof(); heads.Next()) {
      _TTableGeReDMLine lines(db_.get());
      lines.Open();
      const int32_t headId = heads.Obj().RecordId->AsInteger();
      lines.SetRange({Variant(headId)}, {Variant(headId)});
      const std::string period = heads.Obj().Period->AsString();
      for (lines.First(); !lines.Eof(); lines.Next()) {
        const std::string barcode = lines.Obj().Barcode->AsString();
        expected[{barcode, period, kReDMLineTotal}] += lines.Obj().Quantity->AsFloat();
        if (heads.Obj().Deleted->AsBoolean())
          expected[{barcode, period, kReDMDeletedTotal}] += lines.Obj().Quantity->AsFloat();
      }
    }
    // All eight combinations are checked, those without lines too: the map answers 0 for a key it
    // lacks, so a sum left behind after its last line went is noticed.
    for (const char* period : periods)
      for (const char* barcode : barcodes)
        for (int32_t type : {kReDMLineTotal, kReDMDeletedTotal}) {
          _TTableGeReDMSum sums(db_.get());
          sums.Open();
          sums.SetIndexNumber(kReDMSumByBarcodePeriodType);
          const bool found = sums.Findkey({Variant(std::string(barcode)), Variant(std::string(period)), Variant(type)});
          // A missing row counts as 0, as a combination never used has none. Sum would not do
          // here: its -1 could also be a true total of these quantities.
          const double stored = found ? sums.Obj().Quantity->AsFloat() : 0;
          const double want = expected[{barcode, period, type}];
          EXPECT_DOUBLE_EQ(stored, want)
              << "step " << step << " (" << what << ") " << barcode << " " << period << " type " << type;
        }
    // Stops at the first step that breaks a total, since later steps would mostly report the same
    // difference again.
    if (HasFailure()) break;
  }
}

TEST_F(RcTest, ACopyAndAReversalOfAReport) {
  const int32_t id = Report("2024-01", {{"A", 10}, {"B", 4}});
  _TTableGeReDMHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(id)}));
  const std::string guid = head.Obj().GuidValue->AsString();
  // The text form of a GUID without braces: 32 hexadecimal digits and 4 hyphens.
  EXPECT_EQ(guid.size(), 36u);

  const int32_t reversal = head.ReverseReport();
  // The reversal's lines count in the same period with the opposite sign: 10 and -10 make 0 for A,
  // 4 and -4 for B.
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMLineTotal), 0);
  EXPECT_DOUBLE_EQ(Sum("B", "2024-01", kReDMLineTotal), 0);
  // Read without a new look-up: after the call the table still stands on the original, which now
  // points to its reversal as the reversal points back.
  EXPECT_EQ(head.Obj().ReversalRecordId->AsInteger(), reversal);
  _TTableGeReDMHead other(db_.get());
  other.Open();
  ASSERT_TRUE(other.Findkey({Variant(reversal)}));
  EXPECT_EQ(other.Obj().ReportType->AsInteger(), kReDMReversalReport);
  EXPECT_EQ(other.Obj().ReversalRecordId->AsInteger(), id);
  EXPECT_EQ(other.Obj().LineCounter->AsInteger(), 2);

  ASSERT_TRUE(head.Findkey({Variant(id)}));
  const int32_t copy = head.CopyReport();
  // Original, reversal and copy together: 10 - 10 + 10.
  EXPECT_DOUBLE_EQ(Sum("A", "2024-01", kReDMLineTotal), 10);
  ASSERT_TRUE(other.Findkey({Variant(copy)}));
  EXPECT_EQ(other.Obj().CopyRecordId->AsInteger(), id);
  EXPECT_EQ(other.Obj().ReportType->AsInteger(), kReDMCopyReport);
  // The copy gets an identity of its own, while the original keeps its GUID and its link to the
  // reversal, as checked below.
  EXPECT_NE(other.Obj().GuidValue->AsString(), guid);
  ASSERT_TRUE(head.Findkey({Variant(id)}));
  EXPECT_EQ(head.Obj().GuidValue->AsString(), guid);
  EXPECT_EQ(head.Obj().ReversalRecordId->AsInteger(), reversal);
}

TEST_F(RcTest, LinesFlagForeignAndUnknownBarcodesAndPartiesMustBeDebtors) {
  Row(kGeReBarcodesLayout, {{"Barcode", "OWN"}, {"Owner", "100"}, {"Description", "Dós 33 cl"}});
  Row(kGeReBarcodesLayout, {{"Barcode", "FOREIGN"}, {"Owner", "200"}});
  Row(kGeReBarcodesLayout, {{"Barcode", "NOBODY"}});
  // The report belongs to party 100, so the four lines cover a barcode of its own, one of party
  // 200, one registered without an owner and one not registered.
  const int32_t id = Report("2024-01", {{"OWN", 1}, {"FOREIGN", 1}, {"NOBODY", 1}, {"UNKNOWN", 1}});
  {
    _TTableGeReDMHead head(db_.get());
    head.Open();
    ASSERT_TRUE(head.Findkey({Variant(id)}));
    head.ValidateLinesBeforeDisplay();
  }
  struct Expect {
    const char* barcode;
    bool notValid, notRegistered;
    const char* borrowed;
    const char* description;
  };
  const Expect expected[] = {{"OWN", false, false, "", "Dós 33 cl"},
                             {"FOREIGN", true, false, "200", ""},
                             {"NOBODY", true, false, "- Enginn -", ""},
                             {"UNKNOWN", true, true, "", "-- Ekki á skrá --"}};
  _TTableGeReDMLine lines(db_.get());
  lines.Open();
  lines.SetRange({Variant(id)}, {Variant(id)});
  int n = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++n) {
    // Lines come back in the order they were entered, so they are matched by position; the count
    // after the loop keeps an empty range from passing unseen.
    const Expect& e = expected[n];
    EXPECT_EQ(lines.Obj().Barcode->AsString(), e.barcode);
    EXPECT_EQ(lines.Obj().NotValid->AsBoolean(), e.notValid) << e.barcode;
    EXPECT_EQ(lines.Obj().BarcodeNotRegistered->AsBoolean(), e.notRegistered) << e.barcode;
    EXPECT_EQ(lines.Obj().BorrowedFromCustomer->AsString(), e.borrowed) << e.barcode;
    EXPECT_EQ(lines.FieldByNameZv("BarcodeDescription")->AsString(), e.description) << e.barcode;
  }
  EXPECT_EQ(n, 4);
  lines.First();
  lines.Edit();
  std::vector<std::string> warnings;
  lines.Obj().Barcode->SetAsString("FOREIGN");
  // A foreign barcode only adds a warning to the list and raises nothing, whereas the empty
  // barcode below raises an error.
  lines.Validate(&warnings);
  EXPECT_EQ(warnings, std::vector<std::string>{"FOREIGN Strikamerki tilheyrir öðrum ábyrgðaraðila."});
  lines.Obj().Barcode->SetAsString("");
  EXPECT_NE(RaisedMessage([&] { lines.Validate(nullptr); }).find("Strikamerki má ekki vanta."), std::string::npos);
  lines.Cancel();

  Customer("300", 0);
  Customer("400", 2);
  _TTableGeReDMCustomers parties(db_.get());
  parties.Open();
  parties.Insert();
  parties.Obj().Number->SetAsString("300");
  // Filled from the customer as soon as the number is set, before any post.
  EXPECT_EQ(parties.Obj().Email->AsString(), "adili@example.is");
  EXPECT_EQ(RaisedMessage([&] { parties.Validate(nullptr); }), "");
  parties.Post();
  parties.First();
  EXPECT_EQ(parties.FieldByNameZv("CustomerName")->AsString(), "Aðili 300");
  parties.Edit();
  for (const auto& [number, email, message] :
       {std::tuple{"400", "", "Skuldunautur er ekki til."}, {"300", "ekki netfang", "Netfang er ekki á réttu formi."}}) {
    parties.Obj().Number->SetAsString(number);
    // Set after the number, because setting the number fills in the customer's own address. Party
    // 300 is a sound debtor, so in its case only the address can be refused.
    parties.Obj().Email->SetAsString(email);
    EXPECT_NE(RaisedMessage([&] { parties.Validate(nullptr); }).find(message), std::string::npos) << number;
  }
  parties.Cancel();

  _TTableGeReDMWEBUsers users(db_.get());
  users.Open();
  EXPECT_TRUE(users.Obj().Password->IsSecret());
}


// A report marked deleted and then deleted takes its quantities out of both totals; an empty
// report copies and reverses into empty reports that move no total.
TEST_F(RcTest, ADeletedReportsDeleteAndAnEmptyReportsCopies) {
  const int32_t id = Report("2024-05", {{"A", 10}, {"B", 3}});
  EditReport(id, [](GeReDMHeadObject& h) { h.Deleted->SetAsBoolean(true); });
  EXPECT_DOUBLE_EQ(Sum("A", "2024-05", kReDMDeletedTotal), 10);
  {
    _TTableGeReDMHead head(db_.get());
    head.Open();
    ASSERT_TRUE(head.Findkey({Variant(id)}));
    // The quantities stand in both totals at this point, so the delete has to take 10 and 3 out of
    // each.
    head.Delete();
  }
  for (const char* barcode : {"A", "B"}) {
    EXPECT_DOUBLE_EQ(Sum(barcode, "2024-05", kReDMLineTotal), 0) << barcode;
    EXPECT_DOUBLE_EQ(Sum(barcode, "2024-05", kReDMDeletedTotal), 0) << barcode;
  }
  const int32_t empty = Report("2024-06", {});
  _TTableGeReDMHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(empty)}));
  const int32_t reversal = head.ReverseReport();
  ASSERT_TRUE(head.Findkey({Variant(empty)}));
  const int32_t copy = head.CopyReport();
  for (int32_t made : {reversal, copy}) {
    ASSERT_TRUE(head.Findkey({Variant(made)}));
    EXPECT_EQ(head.Obj().LineCounter->AsInteger(), 0) << made;
    EXPECT_EQ(head.Obj().Period->AsString(), "2024-06") << made;
  }
  _TTableGeReDMSum sums(db_.get());
  sums.Open();
  sums.SetIndexNumber(kReDMSumByBarcodePeriodType);
  // The range gives only the first part of the key, so it takes in every period and type of A and
  // B; a row made for June would be counted too.
  sums.SetRange({Variant(std::string("A"))}, {Variant(std::string("B"))});
  int rows = 0;
  for (sums.First(); !sums.Eof(); sums.Next()) ++rows;
  EXPECT_EQ(rows, 4);  // A and B, line and deleted totals of May, none made for June
}


}  // namespace
}  // namespace zv

// Grant applications under random use: applications made, their member, fund and grant changed,
// general and cost lines added, their amounts and kinds changed, lines marked paid and booked,
// paid out by a grant payment, deleted, and whole applications deleted, each step followed by the
// applications' invariants: a head's total equals its general lines, its lines carry its member,
// fund and grant, no line without its application, no grant payment without the line it paid,
// and application numbers are unique and never ahead of their series.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/ge/number_series.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grants.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_heads.h"
#include "tests/support/random_sequence.h"
#include "tests/support/two_stations.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv::testing {
namespace {

constexpr int32_t kApplicationSeries = 40;  // the number series of applications (one for all funds)

// The operations edit through the typed tables heads_, lines_ and batches_, while Invariants reads
// the same stored rows through the plain tables storedHeads_, storedLines_ and storedPayments_. A
// check between two steps therefore moves none of the typed cursors.
class ApplicationRandom : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableOrFund funds(db_.get());
    funds.Open();
    _TTableORGrant grants(db_.get());
    grants.Open();
    // Each fund gets one grant of its own, and the fund is posted before the grant that names it.
    for (const auto& [fund, grant] : kGrants) {
      funds.Insert();
      funds.Obj().FundCode->SetAsString(fund);
      funds.Post();
      grants.Insert();
      grants.Obj().FundCode->SetAsString(fund);
      grants.Obj().Grant->SetAsString(grant);
      grants.Post();
    }
    heads_ = std::make_unique<_TTableORApplicationHead>(db_.get());
    heads_->Open();
    lines_ = std::make_unique<_TTableORApplicationLine>(db_.get());
    lines_->Open();
    // No operation sets HeadId on a line, so this link is what places an inserted line under the
    // current application.
    lines_->LinkMaster(heads_.get());
    batches_ = std::make_unique<_TTableORGrantPaymentHead>(db_.get());
    batches_->Open();
    // One batch takes the payments of every application, those of fund S2 too; "pay line" links
    // its payment lines to this row and relies on batches_ still standing on it.
    batches_->Insert();
    batches_->Obj().FundCode->SetAsString("S1");
    batches_->Post();
    // The pairs hold pointers to the members themselves, so that the assignment through table
    // fills the fixture's own storedHeads_, storedLines_ and storedPayments_.
    for (auto [table, layout] : {std::pair{&storedHeads_, &kORApplicationHeadLayout},
                                 std::pair{&storedLines_, &kORApplicationLineLayout},
                                 std::pair{&storedPayments_, &kORGrantPaymentLineLayout}}) {
      *table = std::make_unique<TzvTable>(db_.get());
      (*table)->UseLayout(*layout);
      (*table)->Open();
    }
  }
  void TearDown() override {
    // The tables were built on the raw db_ pointer, so they go before the base class tears down,
    // in the reverse order of their making: lines_ is gone before the heads_ it is linked to.
    storedPayments_.reset();
    storedLines_.reset();
    storedHeads_.reset();
    batches_.reset();
    lines_.reset();
    heads_.reset();
    InstallationTest::TearDown();
  }
  // Grant draws a whole pair from here, so a step never combines a fund with the other fund's
  // grant.
  static constexpr std::pair<const char*, const char*> kGrants[] = {{"S1", "G1"}, {"S2", "G2"}};

  // Out of any edit a refused step left, on a random application with its lines; false when none.
  bool OnHead(std::mt19937& random) {
    if (!OnRandomHead(random, *heads_, *lines_, *storedHeads_)) return false;
    // The head was moved by the helper just above, and lines_ must stand under that application
    // before a step picks a line or inserts one.
    lines_->AfterMasterScroll();
    return true;
  }
  // The order of the two calls matters: OnRandomLine works on the application that OnHead has just
  // chosen, and is not asked when there is none.
  bool OnLine(std::mt19937& random) { return OnHead(random) && OnRandomLine(random, *heads_, *lines_); }
  static void Grant(std::mt19937& random, ORApplicationHeadObject& o) {
    const auto& [fund, grant] = kGrants[random() % 2];
    // The fund goes first. A change of fund empties a grant the new fund does not have, so a grant
    // set before it could be lost.
    o.FundCode->SetAsString(fund);
    o.Grant->SetAsString(grant);
  }
  static void Amount(std::mt19937& random, ORApplicationLineObject& o, bool newKind) {
    // About one new kind in three is a cost line. Without newKind the line keeps its kind and only
    // the amount moves.
    if (newKind) o.TypeOfPayment->SetAsInteger(random() % 3 == 0 ? _cbORAPLineCost : _cbORAPLineNormal);
    // Amounts run from 0 to 2,000 in steps of 50, so a draw of 7 gives 350. Zero amounts and edits
    // that change nothing are thus among the cases.
    o.PaymentAmount->SetAsFloat(50 * std::uniform_int_distribution<int>(0, 40)(random));
  }

  // Each step finds its own place through OnHead or OnLine and does not rely on where the last one
  // left the cursors; with nothing to act on it returns without effect. A step may also throw: the
  // test counts an Exception as a refusal, and the next OnHead leaves the edit that stayed open.
  std::vector<TRandomOperation> Operations() {
    return {
        {"new application",
         [this](std::mt19937& random) {
           // The answer is ignored, as a new application needs no earlier one. The call still
           // matters, because it ends an edit left by a refused step before Insert starts another.
           OnHead(random);
           heads_->Insert();
           heads_->Obj().Member->SetAsString(random() % 2 == 0 ? "1001" : "1002");
           Grant(random, heads_->Obj());
           heads_->Obj().Status->SetAsInteger(_cbORApAccepted);
           heads_->Post();
         }},
        {"edit application",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           heads_->Edit();
           // Member and grant change in separate edits, so each has to reach the application's
           // lines without help from the other.
           if (random() % 2 == 0)
             heads_->Obj().Member->SetAsString(random() % 2 == 0 ? "1001" : "1002");
           else
             Grant(random, heads_->Obj());
           heads_->Post();
         }},
        {"renumber application",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           heads_->Edit();
           // The new number is drawn from the series, which keeps the series level with the
           // highest number in use. The post is refused when a grant payment already names the old
           // number.
           heads_->Obj().ApplicationNumber->SetAsInteger(GetNextApplicationNumber(*db_, ""));
           heads_->Post();
         }},
        {"add line",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           lines_->Insert();
           lines_->Obj().PaymentDate->SetAsInteger(20240301);
           Amount(random, lines_->Obj(), true);
           lines_->Post();
         },
         4},
        {"edit line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Edit();
           // Half the edits leave the kind alone. The other half draw it again, so an amount and a
           // kind can change in the same post and the head's total has to follow both.
           Amount(random, lines_->Obj(), random() % 2 == 0);
           lines_->Post();
         },
         3},
        {"mark paid or booked",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Edit();
           ORApplicationLineObject& o = lines_->Obj();
           // Booked is set only on a line already paid, in half of such draws. Otherwise the paid
           // mark is flipped, so a booked line may lose its paid mark here but never its booked
           // one.
           if (o.PaymentPaid->AsBoolean() && random() % 2 == 0)
             o.PaymentBooked->SetAsBoolean(true);
           else
             o.PaymentPaid->SetAsBoolean(!o.PaymentPaid->AsBoolean());
           lines_->Post();
         }},
        {"pay line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           _TTableORGrantPaymentLine payments(db_.get());
           payments.Open();
           payments.LinkMaster(batches_.get());
           payments.Insert();
           // The payment names the line by its id and the application by its number. Invariants
           // looks up both, so neither a deleted line nor a renumbered application may leave this
           // row behind.
           payments.Obj().ApplicationLineId->SetAsInteger(lines_->Obj().LineId->AsInteger());
           payments.Obj().ApplicationNumber->SetAsInteger(heads_->Obj().ApplicationNumber->AsInteger());
           payments.Obj().PaymentAmount->SetAsFloat(lines_->Obj().PaymentAmount->AsFloat());
           payments.Post();
         }},
        {"delete line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Delete();
         },
         2},
        {"delete application",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           // The delete has to take the lines along, or be refused as a whole when one of them is
           // paid out; a half-done delete shows up as a line whose application is gone.
           heads_->Delete();
         }},
    };
  }

  // What broke, '' when every invariant holds.
  std::string Invariants() {
    // The heads are read first because the later passes look up what this one gathers: lines find
    // their head by RecordId, and payments are held against the numbers and line ids collected
    // before. The first breach found is returned, so the text describes one only.
    struct Head {
      double Total = 0;
      std::string Member, Fund, Grant;
    };
    std::map<int32_t, Head> heads;
    std::set<int32_t> numbers;
    int32_t highest = 0;
    TzvTable& h = *storedHeads_;
    for (h.First(); !h.Eof(); h.Next()) {
      auto field = [&](const char* name) { return h.FieldByNameZv(name); };
      heads[field("RecordId")->AsInteger()] = {field("TotalAmount")->AsFloat(), field("Member")->AsString(),
                                              field("FundCode")->AsString(), field("Grant")->AsString()};
      const int32_t number = field("ApplicationNumber")->AsInteger();
      // Number 0 is left out, so several applications may stand without a number.
      if (number != 0 && !numbers.insert(number).second) return "application number " + std::to_string(number) + " twice";
      highest = std::max(highest, number);
    }
    // A series may equal the highest number but not trail it, or it would hand out a used number
    // later. With 12 as the highest, a series at 12 holds and one at 11 is reported.
    if (const int32_t series = GetGeNumbers(*db_, kApplicationSeries); series < highest)
      return "the series stands at " + std::to_string(series) + ", behind number " + std::to_string(highest);
    std::map<int32_t, double> general;
    std::set<int32_t> lineIds;
    TzvTable& l = *storedLines_;
    for (l.First(); !l.Eof(); l.Next()) {
      auto field = [&](const char* name) { return l.FieldByNameZv(name); };
      const int32_t headId = field("HeadId")->AsInteger();
      const auto head = heads.find(headId);
      if (head == heads.end()) return "a line of application " + std::to_string(headId) + ", which is gone";
      const Head& o = head->second;
      if (field("Member")->AsString() != o.Member || field("FundCode")->AsString() != o.Fund ||
          field("Grant")->AsString() != o.Grant)
        return "a line of application " + std::to_string(headId) + " names " + field("Member")->AsString() + " " +
               field("FundCode")->AsString() + " " + field("Grant")->AsString() + ", its head " + o.Member + " " +
               o.Fund + " " + o.Grant;
      // Only general lines count towards the total. Cost lines still pass the checks above and are
      // still remembered below, since a payment may name them.
      if (field("TypeOfPayment")->AsInteger() == _cbORAPLineNormal) general[headId] += field("PaymentAmount")->AsFloat();
      lineIds.insert(field("LineId")->AsInteger());
    }
    // Looking up general[id] gives 0 for an application without general lines, so its total must
    // be 0 too and not merely left unchecked.
    for (const auto& [id, o] : heads)
      if (std::fabs(o.Total - general[id]) > 0.001)
        return "application " + std::to_string(id) + " TotalAmount " + std::to_string(o.Total) + ", its general lines " +
               std::to_string(general[id]);
    TzvTable& p = *storedPayments_;
    for (p.First(); !p.Eof(); p.Next()) {
      // An id of 0 means the payment names no application line, and a number of 0 below that it
      // names no application; both are passed over.
      if (const int32_t id = p.FieldByNameZv("ApplicationLineId")->AsInteger(); id != 0 && lineIds.count(id) == 0)
        return "a grant payment of application line " + std::to_string(id) + ", which is gone";
      if (const int32_t number = p.FieldByNameZv("ApplicationNumber")->AsInteger(); number != 0 && numbers.count(number) == 0)
        return "a grant payment of application number " + std::to_string(number) + ", which no application has";
    }
    return {};
  }

  std::unique_ptr<_TTableORApplicationHead> heads_;
  std::unique_ptr<_TTableORApplicationLine> lines_;
  std::unique_ptr<_TTableORGrantPaymentHead> batches_;
  std::unique_ptr<TzvTable> storedHeads_, storedLines_, storedPayments_;
};

TEST_F(ApplicationRandom, TotalsLinesNumbersAndPaymentsHold) {
  const int steps = RandomSteps(60);
  int refused = 0;
  // Only the program's own Exception counts as a refusal. For any other exception the answer is
  // false and the counter stays put.
  auto refusals = [&refused](const std::exception& e) {
    if (dynamic_cast<const Exception*>(&e) == nullptr) return false;
    ++refused;
    return true;
  };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u, 3u}, steps, Operations(), [this] { return Invariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  // This keeps the test from passing on refusals alone. The counter runs over all three seeds, so
  // with 60 steps at most 59 refusals are allowed in all.
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}


// Two stations adding lines to one application at once: its total is every general line of both.
TEST_F(ApplicationRandom, TwoStationsAddingLinesToOneApplicationKeepItsTotal) {
  heads_->Insert();
  heads_->Obj().Member->SetAsString("1001");
  heads_->Obj().FundCode->SetAsString("S1");
  heads_->Obj().Grant->SetAsString("G1");
  heads_->Post();
  const int32_t id = heads_->Obj().RecordId->AsInteger();
  constexpr int kLines = 3;
  const double amounts[] = {100, 1000};
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    _TTableORApplicationHead heads(db.get());
    _TTableORApplicationLine lines(db.get());
    heads.Open();
    lines.Open();
    lines.LinkMaster(&heads);
    if (!heads.Findkey({Variant(id)})) return 3;
    // Both stations have read the application, total still 0, before either posts a line. Each
    // post must therefore add to the stored total and not write back a sum made from the station's
    // own copy.
    together();
    for (int i = 0; i < kLines; ++i) {
      lines.Insert();
      lines.Obj().PaymentDate->SetAsInteger(20240301);
      // The two amounts differ so that a wrong total shows whose line was lost: 3 * 1,100 makes
      // 3,300, while 3,200 would lack one line of the first station and 2,300 one of the second.
      lines.Obj().PaymentAmount->SetAsFloat(amounts[station]);
      lines.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Invariants(), "");
  // heads_ was last on this row before the stations wrote, so it is sought again before the total
  // is compared.
  heads_->Findkey({Variant(id)});
  EXPECT_DOUBLE_EQ(heads_->Obj().TotalAmount->AsFloat(), kLines * (amounts[0] + amounts[1]));
}


// Found by the random sequence (seed 2): an application given another number left the grant
// payment made of it naming a number no application had.
TEST_F(ApplicationRandom, AnApplicationPaidByItsNumberKeepsIt) {
  heads_->Insert();
  heads_->Obj().Member->SetAsString("1001");
  heads_->Obj().FundCode->SetAsString("S1");
  heads_->Obj().Grant->SetAsString("G1");
  heads_->Post();
  const int32_t number = heads_->Obj().ApplicationNumber->AsInteger();
  for (bool paid : {false, true}) {
    SCOPED_TRACE(paid);
    if (paid) {
      _TTableORGrantPaymentLine payments(db_.get());
      payments.Open();
      payments.LinkMaster(batches_.get());
      payments.Insert();
      // The payment names the application by number alone, with no line id, which shows that the
      // number by itself is enough to hold the application to it.
      payments.Obj().ApplicationNumber->SetAsInteger(number);
      payments.Post();
    }
    heads_->Edit();
    heads_->Obj().ApplicationNumber->SetAsInteger(number + 100);
    if (!paid) {
      heads_->Post();  // nothing names it yet: it may take another number, and then its own again
      heads_->Edit();
      // The old number has to come back, because the payment made in the second pass names it.
      heads_->Obj().ApplicationNumber->SetAsInteger(number);
      heads_->Post();
      continue;
    }
    try {
      heads_->Post();
      ADD_FAILURE() << "renumbered";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("Ekki er hægt að breyta númeri umsóknar " + std::to_string(number) +
                                           " þar sem búið er að greiða af henni."),
                std::string::npos)
          << e.what();
    }
    // The refused post leaves the head in its edit, with the new number still in the field; it is
    // dropped before the stored rows are checked.
    heads_->Cancel();
  }
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace zv::testing

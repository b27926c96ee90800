// Opening balances: the leave and other-balance rules (hours within their totals, funds and unions
// on the common lists, one row per employee or employee and year), the rows carried to a pay slip
// that stay, the monthly social-security base and the head that takes its lines.
#include "tables/pr/pr_opening_balances.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/system/public_lists.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

// A new row filled and validated, then posted once the other station is there too; the
// validation's or the write's refusal, empty when the row was stored.
template <class T, class Fill>
std::string PostTogether(TzvDefaultDatabase& db, const std::function<void()>& together, Fill fill) {
  // The table object is the caller's own, on its own connection, so two stations can run this side
  // by side. Only EzvDatabaseError becomes a message; any other exception passes on to the caller.
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  try {
    t.Validate(nullptr);
    // Waiting here, between the check and the write, puts both stations past Validate before
    // either row exists. The duplicate can then be caught only by Post. A row that Validate
    // refuses never gets this far, as the throw skips both calls.
    together();
    t.Post();
    return {};
  } catch (const EzvDatabaseError& e) {
    return e.Message;
  }
}

// Holds the known keys for the tests: employee 41, payroll year 2026 and union V1. The refusal
// cases lean equally on what is not added: employee 49, years 2025 and 2030 and union X9 must stay
// unknown here, or their messages change.
class OpeningBalances : public PayrollTest {
protected:
  void SetUp() override {
    PayrollTest::SetUp();
    AddEmployee("41");
    AddYear("2026");
    _TTableStettarfelog unions(db_.get());
    unions.Open();
    unions.Insert();
    unions.Obj().Code->SetAsString("V1");
    unions.Obj().Name->SetAsString("Verkalýðsfélagið");
    unions.Post();
  }
};

TEST_F(OpeningBalances, LeaveHoursWithinTheirTotals) {
  struct Case {
    const char* Employee;
    double CurrentCalc, CurrentUsed, OlderUsed, AmountBalance;
    const char* Message;  // "" passes
  };
  // The cases run in order on one database, and the first stores the row of employee 41. With 40
  // hours earned, 40.01 used meets the hours rule, while 40.00005 gets past it and stops only at
  // the duplicate rule. That later refusal is the proof that the small excess was accepted, so the
  // first case must stay first.
  const Case cases[] = {
      {"41", 40, 40, 0, 0, ""},
      {"41", 40, 40.01, 0, 0, "Notaðir tímar (Núverandi tímabil) má ekki vera stærri en uppsafnaðir tímar."},
      {"41", 40, 40.00005, 0, 0, "Þegar er til færsla fyrir tiltekinn launþega"},  // within the amount test
      {"41", 40, 0, 1, 0, "Notaðir tímar (Eldri tímabil)"},
      {"41", 40, 0, 0, 5, "Orlofsinneign má ekki vera stærri en orlofsupphæð."},
      {"", 0, 0, 0, 0, "Slá verður inn númer launþega."},
      {"49", 0, 0, 0, 0, "Launþegi ekki til í launþegaskrá."},
  };
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTablePrOpeningSaldoLeave>(*db_, [&](PrOpeningSaldoLeaveObject& o) {
      o.Employee->SetAsString(c.Employee);
      o.CurrentLeaveHoursCalculated->SetAsFloat(c.CurrentCalc);
      o.CurrentLeaveHoursUsed->SetAsFloat(c.CurrentUsed);
      // The older period's earned hours and the leave amount are left unset, so 1 older hour used,
      // or a balance of 5, is already more than its total.
      o.OlderLeaveHoursUsed->SetAsFloat(c.OlderUsed);
      o.CurrentLeaveAmountBalance->SetAsFloat(c.AmountBalance);
    });
    // An empty expectation is compared by itself, because the empty text is found in any message
    // and Contains would let a refusal through as a pass.
    EXPECT_TRUE(*c.Message == 0 ? message.empty() : Contains(message, c.Message))
        << c.Employee << " " << c.CurrentUsed << ": " << message;
  }
  // The employee's name follows his number; a row carried to a pay slip stays.
  _TTablePrOpeningSaldoLeave leave(db_.get());
  // Of the cases above only the first was stored, so First lands on that row.
  leave.Open();
  leave.First();
  ASSERT_FALSE(leave.IsEmpty());
  leave.Edit();
  leave.Obj().Employee->SetAsString("41");
  EXPECT_EQ(leave.Obj().Name->AsString(), "Starfsmaður 41");
  // LineFlag is what holds the row. It is posted before CanDelete is asked, so the answer is about
  // the stored row and not about an edit still open.
  leave.Obj().LineFlag->SetAsInteger(1);
  leave.Post();
  std::string text;
  EXPECT_FALSE(leave.CanDelete(text));
  EXPECT_EQ(text, "Búið er að uppfæra skráninguna á launaseðil og má því ekki eyða henni.");
  // The delete itself refuses it too, for callers that never ask CanDelete.
  EXPECT_THROW(leave.Delete(), Exception);
  // The refused delete must leave the row in place; the edit that follows works on it.
  EXPECT_FALSE(leave.IsEmpty());
  leave.Edit();
  // Clearing the flag on the same row makes it deletable again, which shows that nothing else
  // about the row was holding it.
  leave.Obj().LineFlag->SetAsInteger(0);
  leave.Post();
  EXPECT_TRUE(leave.CanDelete(text));
}

TEST_F(OpeningBalances, OtherBalancesNeedTheirCodes) {
  struct Case {
    const char* Year;
    double Union;
    const char* UnionCode;
    double Pension;
    const char* Message;  // "" passes
  };
  // Order matters here too: the first case stores 41 for 2026 and the second, the same again, is
  // the duplicate. The last three use that taken key as well, yet expect the message of their own
  // rule. X9 comes with an amount of 0, so a code is looked up even when nothing is paid to it,
  // while 5 or 12 without a code asks for the code.
  const Case cases[] = {
      {"2026", 0, "", 0, ""},
      {"2026", 0, "", 0, "Þegar er til færsla fyrir þennan launþega á tilteknu launaári"},
      {"2025", 0, "", 0, "Launaár er ekki til."},
      {"2026", 0, "X9", 0, "Stéttarfélag er ekki til í stéttarfélagaskrá."},
      {"2026", 5, "", 0, "Slá verður inn númer stéttarfélags"},
      {"2026", 0, "", 12, "Slá verður inn númer lífeyrissjóðs"},
  };
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTablePrOpeningSaldoOther>(*db_, [&](PrOpeningSaldoOtherObject& o) {
      o.Employee->SetAsString("41");
      o.Year->SetAsString(c.Year);
      o.LabourUnion->SetAsFloat(c.Union);
      o.LabourUnionCode->SetAsString(c.UnionCode);
      o.PensionFund->SetAsFloat(c.Pension);
    });
    EXPECT_TRUE(*c.Message == 0 ? message.empty() : Contains(message, c.Message))
        << c.Year << " " << c.UnionCode << ": " << message;
  }
  // A known union passes (for a year of its own).
  AddYear("2027");
  // Employee 41 already has his row for 2026 from the first case, so a second one for that year
  // would be refused whatever its union. V1 comes from SetUp.
  EXPECT_EQ(PostRow<_TTablePrOpeningSaldoOther>(*db_, [&](PrOpeningSaldoOtherObject& o) {
              o.Employee->SetAsString("41");
              o.Year->SetAsString("2027");
              o.LabourUnion->SetAsFloat(1500);
              o.LabourUnionCode->SetAsString("V1");
            }),
            "");
  _TTablePrOpeningSaldoOther other(db_.get());
  other.Open();
  other.Last();
  other.Edit();
  other.Obj().LineFlag->SetAsInteger(1);
  other.Post();
  std::string text;
  EXPECT_FALSE(other.CanDelete(text));
  EXPECT_FALSE(text.empty());
  // The id is read before the delete is tried, so the row can be looked up afterwards wherever the
  // failed delete left the table's position.
  const int32_t id = other.Obj().RecordId->AsInteger();
  EXPECT_THROW(other.Delete(), Exception);
  EXPECT_TRUE(other.Findkey({Variant(id)}));
}

TEST_F(OpeningBalances, SocialSecurityBaseAndHeads) {
  EXPECT_EQ(PostRow<_TTablePrOpeningSaldoTrgjald>(*db_, [](PrOpeningSaldoTrgjaldObject& o) {
              o.Year->SetAsString("2026");
              o.TryggingagjaldsStofn03->SetAsFloat(812000);
              o.TryggingagjaldsStofn12->SetAsFloat(1);
            }),
            "");
  // Only the year is filled in these two, so the refusals come from the year alone: 2026 has its
  // row from above and 2030 was never added.
  EXPECT_TRUE(Contains(PostRow<_TTablePrOpeningSaldoTrgjald>(
                           *db_, [](PrOpeningSaldoTrgjaldObject& o) { o.Year->SetAsString("2026"); }),
                       "Þegar er til færsla fyrir tiltekið launaár"));
  EXPECT_TRUE(Contains(PostRow<_TTablePrOpeningSaldoTrgjald>(
                           *db_, [](PrOpeningSaldoTrgjaldObject& o) { o.Year->SetAsString("2030"); }),
                       "Launaár er ekki til."));
  _TTablePrOpeningSaldoTrgjald base(db_.get());
  base.Open();
  base.First();
  // The argument picks the numbered field, so 3 reads TryggingagjaldsStofn03. Field 12 holds 1, so
  // the 0 returned for 13 shows that a number past the end is not pulled back to the last month.
  // Numbers outside 1 to 12 give 0 and do not throw.
  EXPECT_EQ(base.GetTryggingagjaldsStofn(3), 812000);
  EXPECT_EQ(base.GetTryggingagjaldsStofn(12), 1);
  EXPECT_EQ(base.GetTryggingagjaldsStofn(13), 0);
  EXPECT_EQ(base.GetTryggingagjaldsStofn(0), 0);

  // A head takes its own lines.
  int32_t ids[2] = {};
  // Both heads are for employee 41 and year 2026 and both are stored, so the rule of one row per
  // employee and year does not apply to heads. Each gets two lines, four in all.
  for (int32_t& id : ids) {
    _TTablePrOpeningSaldoHead head(db_.get());
    head.Open();
    head.Insert();
    head.Obj().Employee->SetAsString("41");
    head.Obj().Year->SetAsString("2026");
    head.Post();
    // Taken after the head is posted; the lines below carry it in HeadId, which ties them to this
    // head.
    id = head.Obj().RecordId->AsInteger();
    _TTablePrOpeningSaldoLine line(db_.get());
    line.Open();
    for (int seq = 1; seq <= 2; ++seq) {
      line.Insert();
      line.Obj().HeadId->SetAsInteger(id);
      line.Obj().SequenceNumber->SetAsInteger(seq);
      line.Obj().GeneralPaymentCode->SetAsString("100");
      line.Obj().Amount->SetAsFloat(1000);
      line.Post();
    }
  }
  _TTablePrOpeningSaldoHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(ids[0])}));
  head.Delete();
  // Of two heads and four lines, deleting the first head leaves one head and the two lines of the
  // other.
  EXPECT_EQ(Count(kPrOpeningSaldoHeadLayout), 1);
  EXPECT_EQ(Count(kPrOpeningSaldoLineLayout), 2);
}

// Two users type in the one row a year, an employee, or an employee's year may have, at the same
// moment, both past the validation: one row is stored and the other user meets the rule's words
// (a second row would count the opening figures twice).
TEST_F(OpeningBalances, TwoUsersAddingOneOpeningRowAtOnceStoreOne) {
  // Each round works on a key of its own: a new employee, and a new payroll year for the base.
  std::string employee = "41", year = "2026";
  // Counts on through all three cases without a reset, because they share db_ and a repeated key
  // would meet an earlier row. The first round gets employee 501 and year 2031, the next 502 and
  // 2032.
  int next = 0;
  // The lambdas capture employee and year by reference, so the same Add and Mine work on the new
  // key after each Prepare. Capturing by value would freeze them at 41 and 2026.
  const struct {
    const char* Name;
    int32_t TableId;
    const char* Refusal;
    std::function<std::string(TzvDefaultDatabase&, const std::function<void()>&)> Add;
    std::function<bool(TzvTable&)> Mine;
  } cases[] = {
      {"base", IDTABLEPROPENINGSALDOTRGJALD, "Þegar er til færsla fyrir tiltekið launaár",
       [&](TzvDefaultDatabase& db, const std::function<void()>& together) {
         return PostTogether<_TTablePrOpeningSaldoTrgjald>(db, together, [&](PrOpeningSaldoTrgjaldObject& o) {
           o.Year->SetAsString(year);
           o.TryggingagjaldsStofn01->SetAsFloat(1000);
         });
       },
       [&](TzvTable& t) { return t.FieldByNameZv("Year")->AsString() == year; }},
      {"leave", IDTABLEPROPENINGSALDOLEAVE, "Þegar er til færsla fyrir tiltekinn launþega",
       [&](TzvDefaultDatabase& db, const std::function<void()>& together) {
         return PostTogether<_TTablePrOpeningSaldoLeave>(db, together, [&](PrOpeningSaldoLeaveObject& o) {
           o.Employee->SetAsString(employee);
           o.CurrentLeaveHoursCalculated->SetAsFloat(40);
         });
       },
       [&](TzvTable& t) { return BOff(t.FieldByNameZv("Employee")->AsString()) == employee; }},
      {"other", IDTABLEPROPENINGSALDOOTHER, "Þegar er til færsla fyrir þennan launþega á tilteknu launaári",
       [&](TzvDefaultDatabase& db, const std::function<void()>& together) {
         return PostTogether<_TTablePrOpeningSaldoOther>(db, together, [&](PrOpeningSaldoOtherObject& o) {
           o.Employee->SetAsString(employee);
           // The year can stay fixed, since the employee is new in each round and the pair is
           // therefore new too.
           o.Year->SetAsString("2026");
           o.Tax->SetAsFloat(50000);
         });
       },
       [&](TzvTable& t) { return BOff(t.FieldByNameZv("Employee")->AsString()) == employee; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    const TTwoUserRounds result = RunTwoUserRounds(
        dir_ / k.Name, TwoUserRounds(),
        {.Prepare =
             [&](int) {
               ++next;
               employee = std::to_string(500 + next);
               year = std::to_string(2030 + next);
               AddEmployee(employee);
               AddYear(year);
             },
         .Station =
             [&](int, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 const std::string message = k.Add(*db, together);
                 if (message.empty()) return 0;
                 // The station's outcome as a number: 0 stored, 1 refused in the rule's own words,
                 // 2 refused in other words. A different exception also gives 2, so a raw engine
                 // error is not taken for a proper refusal.
                 return Contains(message, k.Refusal) ? 1 : 2;
               } catch (const std::exception&) {
                 return 2;
               }
             },
         .Check =
             [&](int, int first, int second) {
               TzvTable& rows = db_->SharedTable(k.TableId);
               // The shared table object outlives the round, and a range left on it would hide
               // rows from the count. The scan covers the whole table, with the rows of earlier
               // rounds in it, and Mine picks out those of this round.
               rows.CancelRange();
               int stored = 0;
               for (rows.First(); !rows.Eof(); rows.Next())
                 if (k.Mine(rows)) ++stored;
               return OneTakenOneRefused(first, second, stored, 1);
             }});
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(result.Failures.empty()) << result.Failures.front();
  }
}

}  // namespace
}  // namespace zv::testing

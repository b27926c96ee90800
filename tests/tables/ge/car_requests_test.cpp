// Corrective-action records move between their stages with their number and texts; requests check
// their job and dimensions and draw job request numbers that no two processes share; locations
// keep their codes unique.
#include "tables/ge/car_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/warehouses.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tests/facade/company_processes.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Follows corrective-action records from open to processed to completed and back, and checks what
// requests and locations accept when they are posted. The long texts named here have to be made
// active on a table before they can be written or read, which both the fixture and the stage test
// do. Job request numbers come from a counter in the company's settings; one test steps through it
// in a single process, and the last has two processes draw from it at once and compares what they
// wrote to files.
constexpr const char* kTexts[] = {"DESCRIPTION_OF_ISSUE", "ROOT_CAUSE_DETAILS", "CORRECTIVE_ACTION",
                                  "PREVENTATIVE_ACTION", "INVESTIGATION_FINDINGS"};

// Supplies the rows that the checks look up. Each test adds just the warehouses and jobs it needs,
// so a code it does not add, such as warehouse 77 or job 999, serves as the missing one.
class CARAndRequests : public GeTableTest {
protected:
  void AddWarehouse(const std::string& code) {
    EXPECT_EQ(PostRow<_TTableInWarehouse>(*db_, [&](InWarehouseObject& o) {
                o.Code->SetAsString(code);
                o.Name->SetAsString("Aðallager");
              }),
              "");
  }
  // The status decides whether a request may be made on the job, and Dim1 is given a value so that
  // a test can see it carried over to the request.
  void AddJob(const std::string& number, int status) {
    _TTablePJJob j(db_.get());
    j.Open();
    j.Insert();
    j.Obj().Number->SetAsString(number);
    j.Obj().Name->SetAsString("Viðhald");
    j.Obj().JobStatus->SetAsInteger(status);
    j.Obj().Dim1->SetAsString("10");
    j.Post();
  }
  // The five texts of the stage table's current record.
  template <class T>
  std::vector<std::string> Texts(T& t) {
    for (const char* f : kTexts) t.FieldByNameZv(f)->SetActive(true);
    // The refresh loads the newly active texts for the current record, so the caller must already
    // have positioned the table.
    t.Refresh();
    std::vector<std::string> texts;
    for (const char* f : kTexts) texts.push_back(t.FieldByNameZv(f)->AsString());
    return texts;
  }
};

TEST_F(CARAndRequests, AnItemMovesThroughItsStagesWithItsNumberAndTexts) {
  AddWarehouse("01");
  _TTableGeCARSystemItemsOpen open(db_.get());
  open.Open();
  // The texts are made active before the insert, so that they can be filled in along with the
  // other fields.
  for (const char* f : kTexts) open.FieldByNameZv(f)->SetActive(true);
  open.Insert();
  open.Obj().Warehouse->SetAsString("01");
  open.Obj().RootCauseDepartment->SetAsInteger(1);
  open.Obj().RootCauseCategory->SetAsInteger(2);
  for (const char* f : kTexts) open.FieldByNameZv(f)->SetAsString(std::string("Texti ") + f);
  open.ValidatePost();
  // The number is read after the post and kept, because it must follow the record through each
  // stage.
  const int32_t number = open.Obj().CARNumber->AsInteger();
  EXPECT_GT(number, 0);
  std::vector<std::string> expected;
  // A text comes back with a line end added. The same expected values are used after each move, so
  // moving a record must not add a second one.
  for (const char* f : kTexts) expected.push_back(std::string("Texti ") + f + "\r\n");

  open.MoveToProcessed();
  // The move takes the record out of the open stage; it does not leave a copy there.
  EXPECT_EQ(open.RecordCount(), 0);
  _TTableGeCARSystemItemsProcessed processed(db_.get());
  processed.Open();
  processed.First();
  ASSERT_FALSE(processed.Eof());
  EXPECT_EQ(processed.Obj().CARNumber->AsInteger(), number);
  EXPECT_EQ(processed.Obj().DateProcessed->AsDate(), MachineDate());
  EXPECT_EQ(Texts(processed), expected);

  processed.MoveToOpen();
  // The open table was empty after the first move, so it has to be positioned on the returned
  // record before it is read or moved again.
  open.First();
  ASSERT_FALSE(open.Eof());
  EXPECT_EQ(open.Obj().CARNumber->AsInteger(), number);
  // Going back to open clears the processing date, and a date of 0 stands for none.
  EXPECT_EQ(open.Obj().DateProcessed->AsDate(), 0u);
  EXPECT_EQ(Texts(open), expected);

  open.MoveToProcessed();
  // Moves work on the current record, and the processed table has to find the one that has just
  // arrived again.
  processed.First();
  processed.MoveToCompleted();
  _TTableGeCARSystemItemsCompleted completed(db_.get());
  completed.Open();
  completed.First();
  ASSERT_FALSE(completed.Eof());
  EXPECT_EQ(completed.Obj().DateCompleted->AsDate(), MachineDate());
  EXPECT_EQ(Texts(completed), expected);
  // The texts live with the record only: deleting it takes them along.
  completed.Delete();
  _TTableGeCARSystemItemsCompleted again(db_.get());
  again.Open();
  EXPECT_EQ(again.RecordCount(), 0);
}

TEST_F(CARAndRequests, AnItemNamesWhatItLacks) {
  AddWarehouse("01");
  // The root cause value fills both the department and the category. The messages are fragments
  // that must all occur in the answer, and an empty list means the record is accepted.
  struct Case {
    int type;
    const char* warehouse;
    int rootCause;
    std::vector<const char*> messages;
  };
  // The first and last cases differ only in type: with the same warehouse and root cause, type 0
  // is accepted without a supplier and type 2 is refused.
  const Case cases[] = {
      {0, "01", 1, {}},
      {0, "", 0, {"Warehouse must not be empty"}},
      {0, "01", 0, {"Root cause department must be entered"}},
      {0, "77", 1, {"Warehouse 77 does not exist"}},
      {2, "01", 1, {"Suppliear must not be empty"}},
  };
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTableGeCARSystemItemsOpen>(*db_, [&](GECAREntryObject& o) {
      o.CARType->SetAsInteger(c.type);
      o.Warehouse->SetAsString(c.warehouse);
      o.RootCauseDepartment->SetAsInteger(c.rootCause);
      o.RootCauseCategory->SetAsInteger(c.rootCause);
    });
    SCOPED_TRACE(message);
    // Compares acceptance itself, so a case without messages fails if anything at all is reported.
    EXPECT_EQ(message.empty(), c.messages.empty());
    for (const char* m : c.messages) EXPECT_TRUE(Contains(message, m)) << m;
  }
}

TEST_F(CARAndRequests, JobRequestNumbersCountOnAndTheLastOneCanBeGivenBack) {
  db_->SetGeCtrlNumber(157, 1);
  // The setting holds the last number given, not the next one, so the first draw after 10 is 11.
  db_->SetGeCtrlString(97, "VB-0000010");
  _TTableGeRequest r(db_.get());
  r.SetRequestType(1);
  r.Open();
  const std::string first = r.GetNextJobRequestNumber();
  const std::string second = r.GetNextJobRequestNumber();
  EXPECT_EQ(first, "VB-0000011");
  EXPECT_EQ(second, "VB-0000012");
  // The number given back is the last one drawn, so the counter steps back from 12 to 11 and the
  // next draw gives 12 again.
  r.RestoreUnusedJobRequestNumber(second);
  EXPECT_EQ(r.GetNextJobRequestNumber(), "VB-0000012");
  r.RestoreUnusedJobRequestNumber(first);  // no longer the last one given
  // Number 11 was ignored because the counter had already reached 12. Stepping back to it would
  // have handed out 12 twice.
  EXPECT_EQ(r.GetNextJobRequestNumber(), "VB-0000013");
  // A new job request takes its number as it is inserted.
  r.Insert();
  // The insert draws from the same counter, which stood at 13, and the type comes from the table's
  // setting.
  EXPECT_EQ(r.Obj().RequestId->AsString(), "VB-0000014");
  EXPECT_EQ(r.Obj().RequestType->AsInteger(), 1);
  r.Cancel();
  // Without the setting no number is drawn.
  db_->SetGeCtrlNumber(157, 0);
  EXPECT_EQ(r.GetNextJobRequestNumber(), "");
}

TEST_F(CARAndRequests, AJobRequestChecksItsJobAndKeepsItsDescription) {
  AddJob("100", 3);
  AddJob("200", 1);
  struct Case {
    const char* job;
    const char* message;
  };
  // Status 3 is the finished state named in the message and blocks a request, while the job with
  // status 1 is accepted.
  const Case cases[] = {
      {"", "Verknúmer má ekki vera tómt á verkbeiðni."},
      {"999", "Verk 999 er ekki til."},
      {"100", "Verk 100 er með stöðuna \"Lokið\", ekki hægt að stofna beiðni."},
      {"200", ""},
  };
  _TTableGeRequest r(db_.get());
  r.SetRequestType(1);
  r.Open();
  TzvField* extra = r.FieldByNameZv("ExtraDesc");
  ASSERT_NE(extra, nullptr);
  // The description must be active before the first row is posted, or it could not be filled in
  // and read back.
  extra->SetActive(true);
  for (const Case& c : cases) {
    const std::string message = PostNew(r, [&](GeRequestObject& o) {
      // The job number becomes part of the request's id, so the accepted request is R200, the id
      // the project transaction refers to further down.
      o.RequestId->SetAsString(std::string("R") + c.job);
      o.JobNumber->SetAsString(c.job);
      extra->SetAsString("Laga þak");
    });
    EXPECT_TRUE(Contains(message, c.message)) << c.job << ": " << message;
    EXPECT_EQ(message.empty(), *c.message == 0) << message;
  }
  // Three of the four posts were refused, so the first row is the request on job 200.
  r.First();
  ASSERT_FALSE(r.Eof());
  EXPECT_EQ(r.Obj().Dim1->AsString(), "10");  // from the job
  EXPECT_EQ(extra->AsString(), "Laga þak\r\n");

  // A request with project transactions stays.
  _TTablePJTrans trans(db_.get());
  trans.Open();
  trans.Insert();
  trans.FieldByNameZv("JobNumber")->SetAsString("200");
  // Job and request id together tie the transaction to the request on which the table still
  // stands; CanDelete then refuses and gives its reason in the string.
  trans.FieldByNameZv("JobRequestId")->SetAsString("R200");
  trans.Post();
  std::string why;
  EXPECT_FALSE(r.CanDelete(why));
  EXPECT_EQ(why, "Verkbeiðnin er með verkhreyfingar og því má ekki fella hana!");
}

TEST_F(CARAndRequests, QuantitiesAndAmountsShowTheCompanysDecimals) {
  // The setting is changed before the table is opened, and the quantity fields must then show 3
  // decimals.
  db_->SetGeCtrlNumber(24912, 3);
  _TTableGeCARSystemItemsProcessed t(db_.get());
  t.Open();
  GECAREntryObject& o = t.Obj();
  for (TzvField* f : {o.QuantitySupplied, o.QuantityRejected, o.DefectiveQuantity}) EXPECT_EQ(f->Decimals, 3);
  // Amounts have their own number of decimals, so they are compared with what the company's
  // settings return and not with the 3 used for quantities.
  const int32_t amounts = SetAmountDecimals(*db_, nullptr, false);
  for (TzvField* f : {o.CreditAmountExclVAT, o.DebetAmountExclVAT}) EXPECT_EQ(f->Decimals, amounts);
}

TEST_F(CARAndRequests, ARequestNamesAFundThatIsNotThere) {
  std::unique_ptr<TzvTable> funds;
  CreateOpenTable(db_.get(), funds, IDTABLEGEDIMENSION3);
  funds->Insert();
  funds->FieldByNameZv("FundCode")->SetAsString("F1");
  funds->Post();
  _TTableGeRequest r(db_.get());
  r.Open();
  // The unknown fund is tried first on the same table, so a refused post must leave it fit for the
  // next one. No request type is set, and F1 is accepted without a job, unlike the requests of
  // type 1 above.
  for (auto [fund, message] : {std::pair{"F2", "Viðfangsefni F2 er ekki til."}, std::pair{"F1", ""}}) {
    const std::string answer = PostNew(r, [&](GeRequestObject& o) {
      o.RequestId->SetAsString(std::string("R-") + fund);
      o.Dim3->SetAsString(fund);
    });
    EXPECT_EQ(answer.empty(), *message == 0) << answer;
    EXPECT_TRUE(Contains(answer, message)) << answer;
  }
}

TEST_F(CARAndRequests, LocationCodesAreUnique) {
  auto add = [&](const char* code) {
    return PostRow<_TTableGELocation>(*db_, [&](GELocationObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString("Vöruhús");
    });
  };
  EXPECT_EQ(add("A1"), "");
  EXPECT_TRUE(Contains(add("A1"), "Þegar er til færsla fyrir tiltekið auðkenni (A1)"));
  // A code of blanks counts as missing and gets its own message, not the one for duplicates.
  EXPECT_TRUE(Contains(add(" "), "Slá verður inn auðkenni"));
  _TTableGELocation l(db_.get());
  l.Open();
  // Only the first A1 was stored, so this is the record that the edit works on.
  l.First();
  l.Edit();
  l.Obj().Description->SetAsString("Annað");
  l.Validate(nullptr);  // saving the location itself again is allowed
  l.Post();
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing_company {
namespace {

// Two processes drawing job request numbers at once never get the same number.
TEST_F(CompanyProcesses, TwoProcessesDrawDistinctJobRequestNumbers) {
  // Each process draws 60 numbers from a counter that starts at 0, so together they must reach
  // exactly 120.
  constexpr int kDraws = 60;
  {
    // This connection is closed at the end of the block, before the children start; each child
    // then opens its own.
    auto db = Connect("anna");
    db->SetGeCtrlNumber(157, 1);
    db->SetGeCtrlString(97, "VB-0000000");
  }
  // Starts a child process and returns its id without waiting. The child writes its numbers one to
  // a line, and its result becomes the exit code: 0 when the file is in good state, 3 when it is
  // not.
  auto draw = [&](const std::string& user, const fs::path& out) {
    return RunChild([&, user, out] {
      auto db = Connect(user);
      _TTableGeRequest r(db.get());
      r.SetRequestType(1);
      r.Open();
      std::ofstream file(out);
      for (int i = 0; i < kDraws; ++i) file << r.GetNextJobRequestNumber() << '\n';
      return file.good() ? 0 : 3;
    });
  };
  pid_t first = draw("anna", File("anna.txt"));
  // Both children are started before either is waited for, so that their draws can overlap.
  pid_t second = draw("bjorn", File("bjorn.txt"));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitChild(first, 120s), 0);
  EXPECT_EQ(WaitChild(second, 120s), 0);
  std::set<std::string> all;
  for (const char* name : {"anna.txt", "bjorn.txt"}) {
    std::ifstream in(File(name));
    // The insert reports false for a number already in the set, whether it was repeated in one
    // file or between the two.
    for (std::string n; in >> n;) EXPECT_TRUE(all.insert(n).second) << n << " given twice";
  }
  // Catches numbers that are absent as well, since a short or empty file would bring no
  // duplicates.
  EXPECT_EQ(all.size(), static_cast<size_t>(2 * kDraws));
  // The stored counter must agree with the files: a lower value would mean a lost update, a higher
  // one a number skipped.
  EXPECT_EQ(Connect("anna")->GetGeCtrlString_noMap(97), "VB-0000120");
}

}  // namespace
}  // namespace zv::testing_company

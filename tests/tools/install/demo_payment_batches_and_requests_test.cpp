// The demo's payment batch, corrective actions, job requests and service addresses end to end, as a new user meets them: booking every line books the batch and deleting its
// last line deletes it; an item moves open, processed, completed with its five texts; two
// processes drawing job request numbers at once get distinct numbers; a second open of the
// address list adds none of its rows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/zv_field.h"
#include "tables/ge/car_requests.h"
#include "tables/ge/communication_log.h"
#include "tables/ge/payment_batches.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/payment_batches_and_requests.h"

namespace zv {
namespace {

class DemoPaymentBatchesAndRequests : public test::InstallationTest {
protected:
  DemoPaymentBatchesAndRequests() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  int32_t BatchStatus(_TTableGePaymentBatch& b) {
    b.Refresh();
    return b.Obj().BatchStatus->AsInteger();
  }
};

TEST_F(DemoPaymentBatchesAndRequests, BookingEveryLineBooksTheBatchAndItsLastLineTakesItAlong) {
  _TTableGePaymentBatch batch(db_.get());
  batch.Open();
  batch.First();
  ASSERT_FALSE(batch.Eof());
  EXPECT_EQ(batch.Obj().PaymentCount->AsInteger(), 3);
  EXPECT_EQ(batch.Obj().PaidCount->AsInteger(), 1);
  EXPECT_EQ(batch.Obj().ErrorCount->AsInteger(), 1);
  EXPECT_NE(batch.Obj().DatePaid->AsDate(), 0u);
  _TTableGePaymentBatchLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&batch);
  batch.First();  // the lines follow the batch
  for (lines.First(); !lines.Eof(); lines.Next()) {
    lines.Edit();
    lines.Obj().Status->SetAsInteger(4);
    lines.Post();
  }
  batch.SetIndexNumber(0);
  EXPECT_EQ(BatchStatus(batch), 7);
  EXPECT_EQ(batch.Obj().BookedCount->AsInteger(), 3);
  // Booked lines stay; once open again they may go, and the last takes the batch along.
  std::string why;
  lines.First();
  EXPECT_FALSE(lines.CanDelete(why));
  for (lines.First(); !lines.Eof(); lines.Next()) {
    lines.Edit();
    lines.Obj().Status->SetAsInteger(0);
    lines.Post();
  }
  while (true) {
    lines.First();
    if (lines.Eof()) break;
    ASSERT_TRUE(lines.CanDelete(why)) << why;
    lines.Delete();
  }
  lines.LinkMaster(nullptr);
  _TTableGePaymentBatch again(db_.get());
  again.Open();
  EXPECT_EQ(again.RecordCount(), 0);
}

TEST_F(DemoPaymentBatchesAndRequests, AnItemMovesThroughItsStagesWithItsFiveTexts) {
  const char* texts[] = {"DESCRIPTION_OF_ISSUE", "ROOT_CAUSE_DETAILS", "CORRECTIVE_ACTION", "PREVENTATIVE_ACTION",
                         "INVESTIGATION_FINDINGS"};
  _TTableGeCARSystemItemsOpen open(db_.get());
  open.Open();
  for (const char* f : texts) open.FieldByNameZv(f)->SetActive(true);
  open.First();
  ASSERT_FALSE(open.Eof());
  const int32_t number = open.Obj().CARNumber->AsInteger();
  open.Edit();
  for (const char* f : texts) open.FieldByNameZv(f)->SetAsString(std::string("Skráð: ") + f);
  open.Post();
  open.MoveToProcessed();
  _TTableGeCARSystemItemsProcessed processed(db_.get());
  processed.Open();
  processed.SetIndexNumber(1);
  ASSERT_TRUE(processed.Findkey({Variant(number)}));
  processed.MoveToCompleted();
  _TTableGeCARSystemItemsCompleted completed(db_.get());
  completed.Open();
  for (const char* f : texts) completed.FieldByNameZv(f)->SetActive(true);
  completed.SetIndexNumber(1);
  ASSERT_TRUE(completed.Findkey({Variant(number)}));
  for (const char* f : texts)
    EXPECT_EQ(completed.FieldByNameZv(f)->AsString(), std::string("Skráð: ") + f + "\r\n") << f;
  EXPECT_NE(completed.Obj().DateCompleted->AsDate(), 0u);
}

TEST_F(DemoPaymentBatchesAndRequests, TwoProcessesDrawingJobRequestNumbersGetDistinctNumbers) {
  constexpr int kDraws = 30;
  auto draw = [&](const std::string& user, const std::string& out) {
    pid_t pid = ::fork();
    if (pid == 0) {
      int code = 2;
      try {
        auto db = Connect(user);
        _TTableGeRequest r(db.get());
        r.SetRequestType(1);
        r.Open();
        std::ofstream file(out);
        for (int i = 0; i < kDraws; ++i) file << r.GetNextJobRequestNumber() << '\n';
        code = file.good() ? 0 : 3;
      } catch (...) {
      }
      ::_exit(code);
    }
    return pid;
  };
  const std::string a = dir_.string() + "/a.txt", b = dir_.string() + "/b.txt";
  pid_t first = draw("anna", a), second = draw("bjorn", b);
  for (pid_t pid : {first, second}) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> all;
  for (const std::string& name : {a, b}) {
    std::ifstream in(name);
    for (std::string n; in >> n;) EXPECT_TRUE(all.insert(n).second) << n << " given twice";
  }
  // The demo's job request took the first number after the start.
  EXPECT_EQ(all.size(), static_cast<size_t>(2 * kDraws));
  EXPECT_EQ(all.count(kDemoJobRequestStart), 0u);
  EXPECT_EQ(all.count("VB-0000101"), 0u);
  EXPECT_EQ(*all.rbegin(), "VB-0000161");
}

TEST_F(DemoPaymentBatchesAndRequests, ASecondOpenOfTheAddressListAddsNone) {
  _TTableGeURLs first(db_.get());
  first.Open();
  const int count = first.RecordCount();
  EXPECT_EQ(count, _TTableGeURLs::kSeededServices);
  _TTableGeURLs second(db_.get());
  second.Open();
  EXPECT_EQ(second.RecordCount(), count);
}

}  // namespace
}  // namespace zv

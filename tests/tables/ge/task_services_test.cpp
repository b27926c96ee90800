// Queued task jobs, per-form input properties and the action log.
#include "tables/ge/task_services.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/forms_tasks.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

class TaskServices : public CompanyTest {
protected:
  int32_t AddTask(int32_t type) {
    _TTableGeTasks t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().TaskType->SetAsInteger(type);
    t.Obj().Description->SetAsString("Verk");
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  // Every queued job as (type, task, status, table, record).
  std::vector<std::vector<int32_t>> Jobs() {
    _TTableGeTaskJob j(db_.get());
    j.Open();
    std::vector<std::vector<int32_t>> jobs;
    for (j.First(); !j.Eof(); j.Next()) {
      GeTaskJobObject& o = j.Obj();
      jobs.push_back({o.TaskType->AsInteger(), o.TaskId->AsInteger(), o.TaskJobStatus->AsInteger(),
                      o.TaskJobTableId->AsInteger(), o.TaskJobTableRecordId->AsInteger(),
                      o.TaskJobMiscId->AsInteger(), o.TaskJobPageId->AsInteger()});
    }
    return jobs;
  }
};

TEST_F(TaskServices, AJobIsQueuedOnlyForATaskOfItsType) {
  CreateInvoiceEmailTaskJob(*db_, 5);
  CreateOrderPrintTaskJob(*db_, 6);
  EXPECT_TRUE(Jobs().empty());
  const int32_t mail = AddTask(16);
  const int32_t print = AddTask(19);
  CreateInvoiceEmailTaskJob(*db_, 5);
  CreateOrderPrintTaskJob(*db_, 6);
  CreateQuotePrintTaskJob(*db_, 6);
  const std::vector<std::vector<int32_t>> expected{
      {16, mail, 1, 8962, 5, 0, 0}, {19, print, 1, 8960, 6, 0, 0}, {19, print, 1, 8960, 6, 0, 0}};
  EXPECT_EQ(Jobs(), expected);
}

TEST_F(TaskServices, AnInputPropertyIsKeptUntilSetToNothing) {
  // Before the shared object is made nothing is kept.
  SetTableInputProperty(*db_, "Sala", "Verð", 9216, "", 3);
  EXPECT_EQ(GetTableInputProperty(*db_, "Sala", "Verð", 9216, ""), 0);
  db_->SharedTable(&k_TTableGeTablePropertyClass);
  SetTableInputProperty(*db_, "Sala", "Verð", 9216, "", 3);
  EXPECT_EQ(GetTableInputProperty(*db_, "Sala", "Verð", 9216, ""), 3);
  EXPECT_EQ(GetTableInputProperty(*db_, "Sala", "Verð", 9216, "B"), 0);
  SetTableInputProperty(*db_, "Sala", "Verð", 9216, "", 2);
  EXPECT_EQ(GetTableInputProperty(*db_, "Sala", "Verð", 9216, ""), 2);
  SetTableInputProperty(*db_, "Sala", "Verð", 9216, "", 0);
  EXPECT_EQ(GetTableInputProperty(*db_, "Sala", "Verð", 9216, ""), 0);
  TzvTable& t = db_->SharedTable(&k_TTableGeTablePropertyClass);
  t.CancelRange();
  t.First();
  EXPECT_TRUE(t.Eof());  // the row is gone, not zeroed
}

TEST_F(TaskServices, TheActionLogOfAnotherDatabaseIsNotWritten) {
  std::unique_ptr<TzvDefaultDatabase> other = Connect();
  // The log table is not even opened for a call that names another database.
  EXPECT_NO_THROW(CreateGeActionLogg(*db_, 1, 2, 3, 4, 5, "Breytt", other.get(), "R"));
  EXPECT_FALSE(db_->HasSharedTable(GetzvTableClassFromId(IDTABLEGEACTIVITYLOGG)));
}

// A row the action log refuses at the door (too long, a NUL, a letter outside the code page) is
// dropped: the next row written is the only one stored, not the refused one half made.
TEST_F(TaskServices, ARefusedActionLogRowIsNotStoredByTheNextOne) {
  for (const std::string& detail : {std::string(5000, 'x'), std::string("a\0b", 3), std::string("ð\xff")}) {
    EXPECT_ANY_THROW(CreateGeActionLogg(*db_, 1, 2, 3, 4, 5, detail, db_.get(), "R"));
    EXPECT_EQ(db_->SharedTable(IDTABLEGEACTIVITYLOGG).State(), dsBrowse);
  }
  CreateGeActionLogg(*db_, 1, 2, 3, 4, 5, "Breytt", db_.get(), "R");
  TzvTable& t = db_->SharedTable(IDTABLEGEACTIVITYLOGG);
  std::vector<std::string> details;
  for (t.First(); !t.Eof(); t.Next()) details.push_back(t.FieldByNameZv("Detail")->AsString());
  EXPECT_EQ(details, std::vector<std::string>{"Breytt"});
}

}  // namespace
}  // namespace zv::testing

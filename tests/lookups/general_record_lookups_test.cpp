// The lookups of the general module's attached and keyed records on an installation: memos and
// files of a record by page and file wildcards, reports by number and name, value changes, key
// links, budgets, control strings and the captions their misses raise.
#include "lookups/general_record_lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

using zv::test::RaisedMessage;

// Posts a few rows per test and asks the general module's lookups for them by varying one part of
// the key at a time, so that a miss can be put down to that part. AddRow writes through the shared
// tables, and ids that the test does not supply itself are read from those tables right after
// posting. Tables of cases cover the lookups with wildcards or several keys. Misses are seen as
// false, 0, -1 or an empty name, or as a raised sentence caught by RaisedMessage.
class GeneralRecordLookups : public test::InstallationTest {
protected:
  // The row is written at Post and remains current in the shared table. The payment batch test
  // relies on this to read the LineId of the line it has just added.
  void AddRow(int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  }
};

// Memos and files treat their wildcards differently. For a memo, page 0 means any page, and the
// misc id has to match. For a file, misc id 0 means any and file -1 means any.
TEST_F(GeneralRecordLookups, AMemoOrFileOfARecordWithWildcards) {
  AddRow(IDTABLEGEMEMO, {{"TableId", 8448}, {"TableRecordId", 55}, {"MiscId", 0}, {"PageId", 3}});
  AddRow(IDTABLEGEFILELINKS, {{"TableId", 8448}, {"TableRecordId", 55}, {"MiscId", 4}, {"FileId", 2}});
  struct Case {
    int32_t recordId, miscId, pageId;
    bool found;
  };
  // The stored memo has misc id 0 and page 3. So {55, 0, 2} fails on the page, and {55, 1, 0}
  // fails on the misc id although its page is open.
  const Case memos[] = {
      {55, 0, 0, true},   // any page
      {55, 0, 3, true},
      {55, 0, 2, false},
      {55, 1, 0, false},  // the misc id is always exact
      {56, 0, 0, false},
  };
  for (const Case& c : memos)
    EXPECT_EQ(GeMemoExists(*db_, 8448, c.recordId, c.miscId, c.pageId), c.found)
        << c.recordId << " " << c.miscId << " " << c.pageId;
  // The pageId member holds the file id here. The stored link has misc id 4 and file 2: {55, 4, 3}
  // fails on the file, and {55, 5, -1} on the misc id although any file would do.
  const Case files[] = {
      {55, 0, -1, true},  // any misc id, any file
      {55, 4, 2, true},
      {55, 4, 3, false},
      {55, 5, -1, false},
      {54, 0, -1, false},
  };
  for (const Case& c : files)
    EXPECT_EQ(GeFileLinkExists(*db_, 8448, c.recordId, c.miscId, c.pageId), c.found)
        << c.recordId << " " << c.miscId << " " << c.pageId;
}

TEST_F(GeneralRecordLookups, ReportsByNumberAndName) {
  AddRow(IDTABLEGEREPORTS, {{"Number", 7}, {"Name", std::string("Yfirlit")}, {"FormType", 2}});
  AddRow(IDTABLEGEREPORTS, {{"Number", 8}, {"Name", std::string("Listi")}, {"FormType", 3}});
  EXPECT_EQ(GeReportName(*db_, 7), "Yfirlit");
  // A form type of -1 accepts any type. Report 8 is of type 3, so asking for type 2 under the same
  // name gives 0, the answer for not found.
  EXPECT_EQ(GeReportNumber(*db_, "Listi", -1), 8);
  EXPECT_EQ(GeReportNumber(*db_, "Listi", 3), 8);
  EXPECT_EQ(GeReportNumber(*db_, "Listi", 2), 0);
  // A report's body is a row in a second table, tied to it by ReportNumber. Report 7 exists from
  // the start, but the lookup turns true only when that row is added.
  EXPECT_FALSE(GeReportBlobExists(*db_, 7));
  AddRow(IDTABLEGEREPORTSBLOB, {{"ReportNumber", 7}});
  EXPECT_TRUE(GeReportBlobExists(*db_, 7));
  EXPECT_FALSE(GeReportBlobExists(*db_, 9));  // no report, whatever bodies there are
  EXPECT_EQ(RaisedMessage([&] { GeReportExists(*db_, 9, true); }), "Skýrsla \"9\" er ekki til.");
}

TEST_F(GeneralRecordLookups, KeyedRecordsAndTheirMessages) {
  AddRow(IDTABLEGEVALUECHANGE, {{"TableID", 9216}, {"KeyFieldName", std::string("Price")},
                                {"ValueType", 1}, {"KeyValue", std::string("A1")}});
  // Value type comes before the field name in the call. The row has type 1, so the same key with
  // type 2 is a miss.
  EXPECT_TRUE(GeValueChangeExists(*db_, 9216, 1, "Price", "A1", false));
  EXPECT_FALSE(GeValueChangeExists(*db_, 9216, 2, "Price", "A1", false));
  EXPECT_EQ(RaisedMessage([&] { GeValueChangeExists(*db_, 9216, 1, "Price", "A2", true); }),
            "Fann ekki færslu í gildisbreytingartöflu");

  AddRow(IDTABLEGELINKS, {{"SystemUnit", 7}, {"KeyFrom", std::string("J1")}, {"KeyTo", std::string("T1")}});
  EXPECT_TRUE(GeLinksExists(*db_, 7, "J1", false));
  // Links are found by system unit and the key they start from. J1 is stored under unit 7, so unit
  // 6 misses, and the sentence shows both parts as "6:J1".
  EXPECT_EQ(RaisedMessage([&] { GeLinksExists(*db_, 6, "J1", true); }), "Tengiskránúmer \"6:J1\" er ekki til.");

  AddRow(IDTABLEGEBUDGETHEAD, {{"ModuleID", 3}, {"BudgetYear", 2025}, {"BudgetCode", std::string("A")}});
  EXPECT_TRUE(GEBudgetExists(*db_, 2025, 3, false));
  // The year is there but module 4 has no budget, so this is a miss. The sentence names the year
  // alone.
  EXPECT_EQ(RaisedMessage([&] { GEBudgetExists(*db_, 2025, 4, true); }), "Áætlun \"2025\" er ekki til.");

  AddRow(IDTABLEGEPERSON, {{"PersonType", 2}, {"Number", std::string("P1")}, {"FullName", std::string("Jón Jónsson")}});
  // The person type is part of the key: P1 is a person of type 2, and the same number under type 1
  // has no name.
  EXPECT_EQ(GePersonName(*db_, 2, "P1"), "Jón Jónsson");
  EXPECT_EQ(GePersonName(*db_, 1, "P1"), "");
}

TEST_F(GeneralRecordLookups, CalendarAndCardTypesShareOneTextNumber) {
  AddRow(IDTABLEGECALENDARTYPES, {{"CalendarType", std::string("F")}, {"Description", std::string("Frí")}});
  AddRow(IDTABLEGECARDTYPES, {{"CardTypeShortName", std::string("V")}, {"CardTypeName", std::string("Visa")}});
  AddRow(IDTABLEGEREASONCODES, {{"CodeId", std::string("R1")}, {"Description", std::string("Veikindi")}});
  EXPECT_EQ(GeCalendarTypeName(*db_, "F"), "Frí");
  EXPECT_EQ(GetGECardTypeName(*db_, "V"), "Visa");
  EXPECT_EQ(GeReasonCodeName(*db_, "R1"), "Veikindi");
  EXPECT_EQ(RaisedMessage([&] { GeCalendarTypeExists(*db_, "X", true); }), "Dagatalstegund \"X\" er ekki til.");
  EXPECT_EQ(RaisedMessage([&] { GeCardTypeExists(*db_, "X", true); }), "Kortategund \"X\" er ekki til.");
  // Only the fact that some sentence is raised is checked for reason codes, unlike the two exact
  // comparisons above.
  EXPECT_NE(RaisedMessage([&] { GeReasonCodeExists(*db_, "X", true); }), "");
}

// The control string is absent until it is set under its number, and setting 17698 does not make
// the neighbouring 17699 exist.
TEST_F(GeneralRecordLookups, AControlStringIsFoundByItsKeyName) {
  EXPECT_FALSE(GeControlStringExists(*db_, 17698, false));
  db_->SetGeCtrlString(17698, "x");
  EXPECT_TRUE(GeControlStringExists(*db_, 17698, false));
  EXPECT_EQ(RaisedMessage([&] { GeControlStringExists(*db_, 17699, true); }), "Stýristrengur \"17699\" er ekki til.");
}

TEST_F(GeneralRecordLookups, TheBatchLineThatPaysATransfer) {
  AddRow(IDTABLEGEPAYMENTBATCH, {{"BatchNumber", 7}, {"BatchType", 1}});
  // The batch number is stored as a number and asked for as text. The lookup returns the batch's
  // record id, with 0 for none, so the test stops on 0 before using it as the line's HeadId.
  const int32_t batch = GetPaymentBatchRecordID(*db_, "7");
  ASSERT_NE(batch, 0);
  EXPECT_EQ(GetPaymentBatchRecordID(*db_, "8"), 0);
  AddRow(IDTABLEGEPAYMENTBATCHLINE, {{"HeadId", batch}, {"LinkID", 41}, {"BankCode", std::string("0115")},
                                     {"BankAccGroup", std::string("26")}, {"BankAccount", std::string("001234")},
                                     {"SSNumber", std::string("1203805039")}, {"Reference", std::string("Laun")},
                                     {"Amount", 1500.0}});
  // Must follow the insert directly, while the shared table still stands on the new line. The
  // cases below expect this id for a hit and 0 for a miss.
  const int32_t line = db_->SharedTable(IDTABLEGEPAYMENTBATCHLINE).FieldByNameZv("LineId")->AsInteger();
  ASSERT_NE(line, 0);
  struct Case {
    const char* bankCode;
    const char* account;
    const char* reference;
    double amount;
    bool found;
  };
  // The stored bank code 0115 and account 001234 match 115 and 1234. The other rows each spoil one
  // part: the case of the reference, the amount by 0.01, or the bank code.
  const Case cases[] = {
      {"115", "1234", "Laun", 1500, true},     // leading zeros do not count
      {"0115", "001234", "laun", 1500, false}, // the reference is exact
      {"115", "1234", "Laun", 1500.01, false},
      {"116", "1234", "Laun", 1500, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPaymentBatchLineID(*db_, batch, c.bankCode, "26", c.account, "1203805039", c.reference, c.amount),
              c.found ? line : 0) << c.bankCode << " " << c.reference << " " << c.amount;
  // The line itself carries no batch type. It is found under type 1 because its HeadId leads to a
  // batch of type 1; the same link 41 asked under type 2 is refused.
  EXPECT_TRUE(GePaymentBatchLineExists(*db_, 1, 41));
  EXPECT_FALSE(GePaymentBatchLineExists(*db_, 2, 41));  // in a batch of another type
  EXPECT_FALSE(GePaymentBatchLineExists(*db_, 1, 42));
}

TEST_F(GeneralRecordLookups, SharesAndRequests) {
  // With no shares added, an unknown shareholder is answered with -1, not with the 0 that the
  // payment batch lookups use.
  EXPECT_EQ(GeSharesGetShareholder(*db_, "H-1"), -1);
  EXPECT_FALSE(GeSharesSSNExists(*db_, ""));
  AddRow(IDTABLEGEREQUEST, {{"RequestType", 2}, {"RequestId", std::string("B1")},
                            {"Description", std::string("Viðgerð")}});
  EXPECT_EQ(GeRequestName(*db_, 2, "B1"), "Viðgerð");
  EXPECT_FALSE(GeRequestHasTransactions(*db_, 2, "B1"));  // only job requests have transactions
  // B1 was added as a request of type 2, so the id alone is not enough: type 1 with the same id
  // raises.
  EXPECT_NE(RaisedMessage([&] { GeRequestExists(*db_, 1, "B1", true); }).find("\"B1\" er ekki til."),
            std::string::npos);
}

}  // namespace
}  // namespace zv

// The purchase-invoice deletion of the built tool on a copy of the demo installation: the window
// of -From and -To with its bounds, today's invoices without them, an empty and a bad window, and
// everything that hangs on a deleted invoice going with it while the rest stays as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ge/change_log.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tool/tool_run.h"
#include "tools/install/demo/ap/vendor_invoices.h"

namespace zv {
namespace {

// One invoice head of the demo and what hangs on it.
struct Invoice {
  // Origin 1 means the invoice came from the message whose id is in OriginId. An invoice with
  // origin 0 may still name a message there, and deleting it must leave that message alone.
  int32_t Id = 0;
  TDateTime Created = 0;
  std::string Number, Vendor;
  int32_t Origin = 0, OriginId = 0;
  int Lines = 0, VatLines = 0, Breakdown = 0, FileLinks = 0, PojLinks = 0;
  bool Memo = false;
};

// A company's invoices by id, and its messages' (status, destination) by id.
struct Snapshot {
  // Filled through operator[], so a row pointing at a missing head makes a blank entry of its own.
  // Such an entry has an empty Number and raises the map's size, which is how the tests notice
  // leftovers. Key -1 gathers breakdown rows whose invoice number matches no head.
  std::map<int32_t, Invoice> Invoices;
  std::map<int32_t, std::pair<int32_t, int32_t>> Messages;
  // Counts every row of the line table, also those whose head is gone.
  int Lines = 0;
};

// Walks each table from first to last row and adds what it finds to the invoice it belongs to. The
// heads have to be read first: breakdown rows carry only an invoice number, and that is looked up
// among the heads already taken. Two snapshots, before and after a run, are then compared by the
// tests.
Snapshot Take(TzvDefaultDatabase& db) {
  Snapshot s;
  _TTableAPInvoiceHead heads(&db);
  heads.Open();
  for (heads.First(); !heads.Eof(); heads.Next()) {
    APInvoiceHeadObject& o = heads.Obj();
    Invoice i;
    i.Id = o.RecordId->AsInteger();
    i.Created = o.RecordCreated->AsFloat();
    i.Number = o.InvoiceNumber->AsString();
    i.Vendor = o.Vendor->AsString();
    i.Origin = o.InvoiceOrigin->AsInteger();
    i.OriginId = o.OriginRecordId->AsInteger();
    i.Memo = HasGeMemo(db, IDTABLEAPINVOICEHEAD, i.Id, 300, 0);
    s.Invoices[i.Id] = i;
  }
  _TTableAPInvoiceLine lines(&db);
  lines.Open();
  // The total goes up in the loop step, once for each row passed.
  for (lines.First(); !lines.Eof(); lines.Next(), ++s.Lines) {
    // A line whose head is gone creates an entry with an empty Number here; the test with two runs
    // at once counts its orphans from exactly that.
    Invoice& i = s.Invoices[lines.Obj().HeadId->AsInteger()];
    ++i.Lines;
    if (lines.Obj().LineType->AsInteger() == 1) ++i.VatLines;
  }
  // Searches in id order and answers the first invoice with the number, so two invoices sharing a
  // number would have their breakdown rows counted on the lower id. The pointer stays valid while
  // other entries are added, since std::map doesn't move its elements.
  auto byNumber = [&](const std::string& number) -> Invoice* {
    for (auto& [id, i] : s.Invoices)
      if (i.Number == number) return &i;
    return nullptr;
  };
  _TTableAPInvoiceLineBreakdown breakdown(&db);
  breakdown.Open();
  for (breakdown.First(); !breakdown.Eof(); breakdown.Next())
    if (Invoice* i = byNumber(breakdown.Obj().InvoiceNumber->AsString())) ++i->Breakdown;
    else ++s.Invoices[-1].Breakdown;  // a row whose invoice is gone
  _TTableGeFileLink files(&db);
  files.Open();
  for (files.First(); !files.Eof(); files.Next())
    if (files.Obj().TableId->AsInteger() == IDTABLEAPINVOICEHEAD) ++s.Invoices[files.Obj().TableRecordId->AsInteger()].FileLinks;
  // Only links of system unit 6 are counted. Their KeyTo is the invoice's id as text, and
  // std::stoi throws on text that doesn't start with a number, so the unit must be tested before
  // the key is converted.
  _TTableGeLinks links(&db);
  links.Open();
  for (links.First(); !links.Eof(); links.Next())
    if (links.Obj().SystemUnit->AsInteger() == 6) ++s.Invoices[std::stoi(links.Obj().KeyTo->AsString())].PojLinks;
  _TTableGeUBLHead messages(&db);
  messages.Open();
  for (messages.First(); !messages.Eof(); messages.Next())
    s.Messages[messages.Obj().RecordId->AsInteger()] = {messages.Obj().MessageProcessStatus->AsInteger(),
                                                        messages.Obj().MessageDestination->AsInteger()};
  return s;
}

// Adds an unbooked invoice of vendor 100 with two expense lines, created at `created`; answers its
// record id.
int32_t AddInvoice(TzvDefaultDatabase& db, TDateTime created, const std::string& number) {
  _TTableAPInvoiceHead heads(&db);
  _TTableAPInvoiceLine lines(&db);
  heads.Open();
  lines.Open();
  // Has to come before the insert: the creation time set below is what the window tests depend on,
  // to the millisecond, and the moment of the insert must not take its place.
  heads.TakeStampRecordsOff();
  heads.Insert();
  APInvoiceHeadObject& h = heads.Obj();
  h.RecordCreator->SetAsString("admin");
  h.RecordCreated->SetAsDateTime(created);
  h.RecordModifier->SetAsString("admin");
  h.RecordModified->SetAsDateTime(created);
  h.Vendor->SetAsString("100");
  h.InvoiceNumber->SetAsString(number);
  const uint32_t date = DateToPervasiveDate(created);
  h.InvoiceDate->SetAsInteger(static_cast<int32_t>(date));
  h.DueDate->SetAsInteger(static_cast<int32_t>(date));
  h.ReceivedDate->SetAsInteger(static_cast<int32_t>(date));
  // The sum of the two lines below, 1000 + 2000, so head and lines agree.
  h.CurAmount->SetAsFloat(3000);
  h.Amount->SetAsFloat(3000);
  heads.Post();
  const int32_t id = h.RecordId->AsInteger();
  // Nothing below sets HeadId on a line; the lines are tied to the head through this master, so
  // the head must already be posted when the first line is inserted.
  lines.ActiveMaster(&heads);
  for (double amount : {1000.0, 2000.0}) {
    lines.Insert();
    lines.Obj().InvoiceLineType->SetAsInteger(0);
    lines.Obj().Account->SetAsString("4000");
    lines.Obj().Text->SetAsString("Prófun");
    lines.Obj().CurAmount->SetAsFloat(amount);
    lines.Post();
  }
  lines.ActiveMaster(nullptr);
  return id;
}

// The moment of a day to the millisecond.
TDateTime At(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0) {
  return EncodeDateTime(year, month, day, hour, minute, second, msec);
}

// Each test takes a snapshot through the fixture's own connection, runs the tool as a separate
// process on the same folder, then reads the tables again. Tests that drop db_ before the run must
// connect again before they look at the result.
class VendorInvoiceDelete : public test::InstallationTest {
protected:
  VendorInvoiceDelete() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // The base class prepares the installation first, then the tool is linked or copied into it. The
  // folder keeps its trailing slash because the expected paths are built by plain appending, as in
  // folder_ + "DATA/".
  void SetUp() override {
    InstallationTest::SetUp();
    folder_ = dir_.string() + "/";
    test::PlaceTool(folder_);
  }
  // The three lines that open each run's output, so the first line about a company is at index 3.
  std::vector<std::string> Head() const {
    return {"vuDuzarar Running.", "Directory : " + folder_ + "DATA/", "ViewIni : " + folder_ + "ViewIni/Default/"};
  }
  // The lines the tool prints for these invoices, in the order of their creation, and the count
  // deleted it ends with.
  static std::vector<std::string> Printed(std::vector<Invoice> invoices) {
    // The list is a copy, so the caller's order is untouched. Being stable, the sort leaves
    // invoices with the same creation time in the order given, which is id order when they come
    // straight from a snapshot.
    std::stable_sort(invoices.begin(), invoices.end(), [](const Invoice& a, const Invoice& b) { return a.Created < b.Created; });
    // The count stands first and the total last, so n invoices give n + 2 lines, and an empty list
    // still gives two.
    std::vector<std::string> lines{"Deleted Invoices:" + std::to_string(invoices.size())};
    for (const Invoice& i : invoices)
      lines.push_back(Format("ID:%s - Number:%s - Vendor:%s", {std::to_string(i.Id), i.Number, i.Vendor}));
    lines.push_back("Invoices deleted : " + std::to_string(invoices.size()));
    return lines;
  }
  std::string folder_;
};

TEST_F(VendorInvoiceDelete, WindowBoundsIncludedAndAllThatHangsOnAnInvoiceGoes) {
  const TDateTime day = EncodeDate(kDemoInvoiceYear, kDemoInvoiceMonth, kDemoInvoiceDayOfMonth);
  // A TDateTime counts days, so minutes are divided by 1440: 14:00 is 840 / 1440 = 0.5833 of a
  // day.
  const TDateTime from = day + 14 * 60 / 1440.0, to = day + 18 * 60 / 1440.0;
  Snapshot before = Take(*db_);
  // A second company in the same installation. The run names only VH, so this snapshot must come
  // out the same afterwards.
  auto ft = Connect("jon", "FT");
  const Snapshot ftBefore = Take(*ft);
  ft.reset();
  std::vector<Invoice> inWindow;
  std::set<int32_t> messagesBack;
  for (const auto& [id, i] : before.Invoices) {
    // The margin of 1e-9 day is about 0.09 milliseconds. It absorbs rounding in the sums above
    // without letting in an invoice a whole millisecond outside the window.
    if (i.Created < from - 1e-9 || i.Created > to + 1e-9) continue;
    inWindow.push_back(i);
    // Only an invoice that came from a message sends it back. The set keeps a message once even if
    // several invoices name it.
    if (i.Origin == 1) messagesBack.insert(i.OriginId);
  }
  // The demo gives the window its cases: the bounds, a message, a hand-entered invoice naming a
  // message, memos, file links, order-journal links, VAT lines and breakdown rows.
  ASSERT_EQ(inWindow.size(), 4u);
  // These totals guard the test itself: if the demo lost one of the cases, the comparisons further
  // down would still pass while proving less.
  int vat = 0, breakdown = 0, memos = 0, files = 0, links = 0, handEntered = 0;
  for (const Invoice& i : inWindow) {
    vat += i.VatLines;
    breakdown += i.Breakdown;
    memos += i.Memo;
    files += i.FileLinks;
    links += i.PojLinks;
    if (i.Origin == 0 && i.OriginId != 0) ++handEntered;
  }
  EXPECT_GT(vat, 0);
  EXPECT_GT(breakdown, 0);
  EXPECT_GT(memos, 0);
  EXPECT_GT(files, 0);
  EXPECT_GT(links, 0);
  EXPECT_EQ(handEntered, 1);
  EXPECT_EQ(messagesBack.size(), 1u);
  // The fixture's connection is closed before the tool opens the same files.
  db_.reset();

  test::ToolResult r =
      test::RunTool(folder_, {"-Company", "VH", "-VendorInvoiceDelete", "-From", "20.12.2018 14:00", "-To", "20.12.2018 18:00"});
  EXPECT_EQ(r.ExitCode, 0);
  // Nine lines in all: three of the head, the count, four invoices and the total. Comparing the
  // whole list also shows that the tool printed nothing else.
  std::vector<std::string> want = Head();
  for (const std::string& line : Printed(inWindow)) want.push_back(line);
  EXPECT_EQ(r.Lines, want);

  db_ = Connect("jon", "VH");
  Snapshot after = Take(*db_);
  // What should be left is worked out from the first snapshot: the window's invoices and their
  // lines are taken away, and each message sent back gets status 0 and destination 0.
  Snapshot expected = before;
  for (const Invoice& i : inWindow) {
    expected.Invoices.erase(i.Id);
    expected.Lines -= i.Lines;
  }
  for (int32_t message : messagesBack) expected.Messages[message] = {0, 0};
  // Stops the test before operator[] below could add entries to the map. It also catches
  // leftovers, since a line, file link or order-journal link still pointing at a deleted id would
  // have made an extra entry in the snapshot.
  ASSERT_EQ(after.Invoices.size(), expected.Invoices.size());
  for (const auto& [id, i] : expected.Invoices) {
    const Invoice& a = after.Invoices[id];
    EXPECT_EQ(a.Number, i.Number) << id;
    EXPECT_EQ(a.Lines, i.Lines) << id;
    EXPECT_EQ(a.VatLines, i.VatLines) << id;
    EXPECT_EQ(a.Breakdown, i.Breakdown) << id;
    EXPECT_EQ(a.FileLinks, i.FileLinks) << id;
    EXPECT_EQ(a.PojLinks, i.PojLinks) << id;
    EXPECT_EQ(a.Memo, i.Memo) << id;
  }
  EXPECT_EQ(after.Lines, expected.Lines);
  EXPECT_EQ(after.Messages, expected.Messages);
  // No key stays behind in the file.
  _TTableAPInvoiceHead heads(db_.get());
  heads.Open();
  // The head file must have exactly as many indexes as its layout declares; one more would mean
  // the run had left a key behind.
  EXPECT_EQ(heads.IndexCount(), static_cast<int>(kAPInvoiceHeadLayout.Keys.size()));
  heads.Close();
  auto ftAfter = Connect("jon", "FT");
  const Snapshot ftNow = Take(*ftAfter);
  EXPECT_EQ(ftNow.Invoices.size(), ftBefore.Invoices.size());
  EXPECT_EQ(ftNow.Lines, ftBefore.Lines);
  EXPECT_EQ(ftNow.Messages, ftBefore.Messages);
}

TEST_F(VendorInvoiceDelete, TodayEmptyWindowsAndABadDate) {
  const Snapshot before = Take(*db_);
  // Going through an integer cuts off the time of day and leaves today's midnight, the lower bound
  // when neither -From nor -To is given.
  const TDateTime today = static_cast<double>(static_cast<int64_t>(LocalNow()));
  std::vector<Invoice> todays;
  for (const auto& [id, i] : before.Invoices)
    if (i.Created >= today) todays.push_back(i);
  ASSERT_EQ(todays.size(), 3u);
  db_.reset();
  // The order of the cases matters. The first two delete nothing, the third takes today's three
  // invoices, and the fourth repeats it with the same arguments and must find none left.
  struct Case {
    std::vector<std::string> Args;
    std::vector<std::string> Printed;
    int ExitCode = 0;
  } cases[] = {
      // -From after -To: an empty range.
      {{"-From", "20.12.2018 18:00", "-To", "20.12.2018 14:00"}, Printed({})},
      // A bad date: the conversion text, nothing deleted, and the run says it failed.
      {{"-From", "32.12.2018 14:00"},
       {"Error cleaning up company VH : '32.12.2018' er ekki dagsetning"}, 2},
      {{}, Printed(todays)},
      {{}, Printed({})},
  };
  for (const Case& c : cases) {
    // The option is written in small letters here and as -VendorInvoiceDelete elsewhere; both must
    // work.
    std::vector<std::string> args{"-Company", "VH", "-vendorinvoicedelete"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    test::ToolResult r = test::RunTool(folder_, args);
    EXPECT_EQ(r.ExitCode, c.ExitCode);
    std::vector<std::string> want = Head();
    want.insert(want.end(), c.Printed.begin(), c.Printed.end());
    EXPECT_EQ(r.Lines, want) << (c.Args.empty() ? "today" : c.Args[1]);
  }
  db_ = Connect("jon", "VH");
  // Only the third run may have changed anything, so exactly today's invoices are missing.
  EXPECT_EQ(Take(*db_).Invoices.size(), before.Invoices.size() - todays.size());
}

TEST_F(VendorInvoiceDelete, AHeadThatRefusesEndsTheCompanyAndEarlierDeletesStay) {
  const TDateTime day = EncodeDate(kDemoInvoiceYear, kDemoInvoiceMonth, kDemoInvoiceDayOfMonth);
  const TDateTime from = day + 14 * 60 / 1440.0, to = day + 18 * 60 / 1440.0;
  const Snapshot before = Take(*db_);
  std::vector<Invoice> inWindow;
  for (const auto& [id, i] : before.Invoices)
    if (i.Created >= from - 1e-9 && i.Created <= to + 1e-9) inWindow.push_back(i);
  // The tool deletes in order of creation, so the list must be sorted the same way before its
  // first two entries are named as the deleted and the refusing one. The references below point
  // into this vector, which must not be reordered afterwards.
  std::stable_sort(inWindow.begin(), inWindow.end(),
                   [](const Invoice& a, const Invoice& b) { return a.Created < b.Created; });
  ASSERT_EQ(inWindow.size(), 4u);
  const Invoice& deleted = inWindow[0];
  const Invoice& refusing = inWindow[1];
  {
    // Another user holds the second invoice: its delete fails and is undone whole.
    _TTableAPInvoiceHead held(db_.get());
    held.Open();
    ASSERT_TRUE(held.Findkey({Variant(refusing.Id)}));
    // Here db_ stays open during the run, because the lock lives on this connection. It must be
    // held until the tool has ended, or the second delete would go through.
    held.Lock(lmS_NOWAIT_LOCK);
    test::ToolResult r = test::RunTool(
        folder_, {"-Company", "VH", "-VendorInvoiceDelete", "-From", "20.12.2018 14:00", "-To", "20.12.2018 18:00"});
    EXPECT_EQ(r.ExitCode, 2);
    std::vector<std::string> want = Head();
    const std::vector<std::string> printed = Printed(inWindow);
    // The tool prints an invoice's line before it deletes it, so the refusing invoice is listed
    // too, and the count says 4 although only one is deleted.
    want.insert(want.end(), printed.begin(), printed.begin() + 3);  // the count and the first two
    // Makes sure the error line exists before it is read: three head lines and three printed ones
    // put it at index 6. Only its beginning is compared, not the reason that follows.
    ASSERT_GT(r.Lines.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(r.Lines.begin(), r.Lines.begin() + static_cast<long>(want.size())), want);
    EXPECT_EQ(r.Lines[want.size()].rfind("Error cleaning up company VH : ", 0), 0u) << r.Lines[want.size()];
    held.UnLock(0);
  }
  const Snapshot after = Take(*db_);
  EXPECT_EQ(after.Invoices.count(deleted.Id), 0u);
  EXPECT_EQ(after.Invoices.size(), before.Invoices.size() - 1);
  // Everything of the refusing invoice and of those after it stays as it was.
  for (size_t k = 1; k < inWindow.size(); ++k) {
    const Invoice& b = inWindow[k];
    ASSERT_EQ(after.Invoices.count(b.Id), 1u) << b.Id;
    const Invoice& a = after.Invoices.at(b.Id);
    EXPECT_EQ(a.Lines, b.Lines) << b.Id;
    EXPECT_EQ(a.VatLines, b.VatLines) << b.Id;
    EXPECT_EQ(a.Breakdown, b.Breakdown) << b.Id;
    EXPECT_EQ(a.FileLinks, b.FileLinks) << b.Id;
    EXPECT_EQ(a.PojLinks, b.PojLinks) << b.Id;
    EXPECT_EQ(a.Memo, b.Memo) << b.Id;
  }
  EXPECT_EQ(after.Lines, before.Lines - deleted.Lines);
  // The change log tells of the delete that happened and of none that was undone.
  std::map<int32_t, int> deleteEntries;
  // Rows of the invoice head table with method 1 are counted per invoice id as deletes.
  _TTableGeChangeHead changes(db_.get());
  changes.Open();
  for (changes.First(); !changes.Eof(); changes.Next())
    if (changes.Obj().TableId->AsInteger() == IDTABLEAPINVOICEHEAD && changes.Obj().Method->AsInteger() == 1)
      ++deleteEntries[changes.Obj().EntryRecordID->AsInteger()];
  EXPECT_EQ(deleteEntries[deleted.Id], 1);
  // An id without any entry reads as 0 here, because operator[] adds it with that value.
  EXPECT_EQ(deleteEntries[refusing.Id], 0);
  std::map<int32_t, std::pair<int32_t, int32_t>> messages = before.Messages;
  // Whether a message goes back depends on where the one deleted invoice came from; the others in
  // the window keep theirs.
  if (deleted.Origin == 1) messages[deleted.OriginId] = {0, 0};
  EXPECT_EQ(after.Messages, messages);
  _TTableAPInvoiceHead heads(db_.get());
  heads.Open();
  EXPECT_EQ(heads.IndexCount(), static_cast<int>(kAPInvoiceHeadLayout.Keys.size()));
}

// With -ReplaceText on the same line both run, the replacement first, and -From and -To serve
// both: the texts are replaced, then the invoices of the window go. Texts that are no dates
// replace and then fail the deletion, which deletes nothing; the replacement stays.
TEST_F(VendorInvoiceDelete, WithReplaceTextBothRunOnTheSameBounds) {
  {
    // The memo contains the very text that is given as -From, so the same argument works as search
    // text and as lower bound.
    _TTableGEMemo memo(db_.get());
    memo.Open();
    memo.Insert();
    memo.Obj().TableId->SetAsInteger(8448);
    memo.Obj().TableRecordId->SetAsInteger(1);
    memo.Obj().TheMemo->SetAsString("Talið 20.12.2018 14:00");
    memo.Post();
  }
  const size_t invoices = Take(*db_).Invoices.size();
  db_.reset();
  test::ToolResult r = test::RunTool(folder_, {"-Company", "VH", "-ReplaceText", "-VendorInvoiceDelete", "-From",
                                               "20.12.2018 14:00", "-To", "20.12.2018 18:00"});
  EXPECT_EQ(r.ExitCode, 0);
  ASSERT_GE(r.Lines.size(), 7u);
  std::vector<std::string> want = Head();
  for (const char* line : {"VH - Memo Replace Text......", "From:Talið 20.12.2018 14:00 - To:Talið 20.12.2018 18:00",
                           "VH - GeFilePath Replace Text......", "VH - Texts replaced : 1, not replaced : 0",
                           "Deleted Invoices:4"})
    want.push_back(line);
  EXPECT_EQ(std::vector<std::string>(r.Lines.begin(), r.Lines.begin() + 8), want);
  // Eight lines are compared above; four invoice lines and the closing total make 13.
  EXPECT_EQ(r.Lines.size(), 13u);  // the four invoices and the count deleted
  // The memo now reads "Talið 20.12.2018 18:00", which shows that the first run's replacement was
  // stored. This time -From is a word: it is found in the memo, then refused as a date.
  r = test::RunTool(folder_, {"-Company", "VH", "-ReplaceText", "-VendorInvoiceDelete", "-From", "Talið", "-To",
                              "Skráð"});
  want = Head();
  for (const char* line : {"VH - Memo Replace Text......", "From:Talið 20.12.2018 18:00 - To:Skráð 20.12.2018 18:00",
                           "VH - GeFilePath Replace Text......", "VH - Texts replaced : 1, not replaced : 0",
                           "Error cleaning up company VH : 'Talið' er ekki dagsetning"})
    want.push_back(line);
  EXPECT_EQ(r.Lines, want);
  db_ = Connect("jon", "VH");
  // Only the first run deleted anything, so four are missing and not more.
  EXPECT_EQ(Take(*db_).Invoices.size(), invoices - 4);
}

// A window of one minute across the year's end and on a leap day takes its bounds to the
// millisecond: a head created on a bound goes, one a millisecond outside stays, with its lines.
TEST_F(VendorInvoiceDelete, OneMinuteWindowsAtTheYearsEndAndOnALeapDay) {
  struct Made {
    TDateTime Created;
    bool Goes;
  };
  // For each bound there is a head exactly on it and one a millisecond outside; the leap day also
  // has one just inside, at 12:00:59.999.
  const Made made[] = {
      {At(2019, 12, 31, 23, 58, 59, 999), false}, {At(2019, 12, 31, 23, 59), true},
      {At(2020, 1, 1, 0, 0), true},               {At(2020, 1, 1, 0, 0, 0, 1), false},
      {At(2024, 2, 29, 11, 59, 59, 999), false},  {At(2024, 2, 29, 12, 0), true},
      {At(2024, 2, 29, 12, 0, 59, 999), true},    {At(2024, 2, 29, 12, 1), true},
      {At(2024, 2, 29, 12, 1, 0, 1), false},
  };
  std::map<int32_t, bool> ids;
  int n = 0;
  // Ties each new id to whether it should go, with the numbers P-1 to P-9.
  for (const Made& m : made) ids[AddInvoice(*db_, m.Created, "P-" + std::to_string(++n))] = m.Goes;
  const Snapshot before = Take(*db_);
  db_.reset();
  // The upper bound is written once without seconds and once with them, and both forms must mean
  // the full minute. The counts, 2 and 3, are the heads marked true above for each window.
  for (const auto& [from, to, count] : {std::tuple{"31.12.2019 23:59", "1.1.2020 0:00", 2},
                                        std::tuple{"29.02.2024 12:00", "29.02.2024 12:01:00", 3}}) {
    test::ToolResult r =
        test::RunTool(folder_, {"-Company", "VH", "-VendorInvoiceDelete", "-From", from, "-To", to});
    EXPECT_EQ(r.ExitCode, 0) << from;
    // Three head lines, the count, one line per invoice and the total: 7 lines for the first
    // window, 8 for the second.
    ASSERT_EQ(r.Lines.size(), 3u + count + 2u) << from;
    EXPECT_EQ(r.Lines[3], "Deleted Invoices:" + std::to_string(count));
    EXPECT_EQ(r.Lines.back(), "Invoices deleted : " + std::to_string(count));
  }
  db_ = Connect("jon", "VH");
  const Snapshot after = Take(*db_);
  // Each invoice that goes takes its two lines with it, so the total must fall by 10 for the five
  // deleted.
  int lines = before.Lines;
  for (const auto& [id, goes] : ids) {
    EXPECT_EQ(after.Invoices.count(id), goes ? 0u : 1u) << id;
    if (goes) lines -= before.Invoices.at(id).Lines;
    else EXPECT_EQ(after.Invoices.at(id).Lines, before.Invoices.at(id).Lines) << id;
  }
  // Five is 2 + 3, the heads of both windows; all other invoices of the company stay.
  EXPECT_EQ(after.Invoices.size(), before.Invoices.size() - 5);
  EXPECT_EQ(after.Lines, lines);
}

// Bounds that are no moment of the calendar are refused in words before anything is deleted.
TEST_F(VendorInvoiceDelete, BoundsThatAreNoMomentDeleteNothing) {
  // An invoice that a looser reading would delete: it lies on the bound if the extra ":00" of
  // "28.02.2023 12:00:00:00" were ignored, and below 1.3.2023 if an empty -From meant no lower
  // bound.
  AddInvoice(*db_, At(2023, 2, 28, 12, 0), "P-1");
  const Snapshot before = Take(*db_);
  db_.reset();
  const std::string error = "Error cleaning up company VH : ";
  // A bad day is refused with the date part alone, a bad time with the whole text. The last case
  // is 2^32 + 1, which would wrap to 1 in 32 bits and pass as 1.1.2023; the row of nines doesn't
  // fit 64 bits either. A -From followed directly by -To has an empty value and doesn't swallow
  // the next option.
  struct Case {
    std::vector<std::string> Args;
    std::string Line;
  } cases[] = {
      {{"-From", "29.02.2023 00:00", "-To", "1.3.2023 0:00"}, "'29.02.2023' er ekki dagsetning"},
      {{"-From", "-To", "1.3.2023 0:00"}, "'' er ekki dagsetning"},
      {{"-From", "   "}, "'' er ekki dagsetning"},
      {{"-To", "28.02.2023 24:00"}, "'28.02.2023 24:00' er ekki dagsetning og tími"},
      {{"-To", "28.02.2023 12:60"}, "'28.02.2023 12:60' er ekki dagsetning og tími"},
      {{"-To", "28.02.2023 12:00Ł"}, "'28.02.2023 12:00Ł' er ekki dagsetning og tími"},
      {{"-From", "1.1.2023 0:00", "-To", "28.02.2023 12:00:00:00"}, "'28.02.2023 12:00:00:00' er ekki dagsetning og tími"},
      {{"-From", "99999999999999999999 0:00"}, "'99999999999999999999' er ekki dagsetning"},
      {{"-From", "1.1.10000 0:00"}, "'1.1.10000' er ekki dagsetning"},
      {{"-From", "4294967297.1.2023 0:00"}, "'4294967297.1.2023' er ekki dagsetning"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"-Company", "VH", "-VendorInvoiceDelete"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    test::ToolResult r = test::RunTool(folder_, args);
    EXPECT_EQ(r.ExitCode, 2) << c.Line;
    std::vector<std::string> want = Head();
    want.push_back(error + c.Line);
    // The error follows the three head lines directly, without a "Deleted Invoices" line, so the
    // bounds are refused before any invoice is listed.
    EXPECT_EQ(r.Lines, want);
  }
  db_ = Connect("jon", "VH");
  const Snapshot after = Take(*db_);
  EXPECT_EQ(after.Invoices.size(), before.Invoices.size());
  EXPECT_EQ(after.Lines, before.Lines);
}

// Two administrators deleting the same window at the same moment: every invoice of the window
// goes once, whole, with its lines; a run that meets an invoice the other holds or has taken ends
// its company in words, never with a record-manager status, and leaves nothing half deleted.
TEST_F(VendorInvoiceDelete, TwoRunsAtOnceDeleteEachInvoiceOnceAndWhole) {
  // Each round works on a day of its own, base + round, so what one round leaves behind can't fall
  // into the next one's window.
  const TDateTime base = EncodeDate(2021, 6, 1);
  const int perRound = 12;
  db_.reset();
  // The process id in the name keeps test programs running side by side out of each other's
  // meeting folder.
  const std::filesystem::path meet =
      std::filesystem::temp_directory_path() / ("zv_invoice_two_" + std::to_string(::getpid()));
  // The first function fills the round's window, the second is one station's run and answers a
  // code, and the third judges both codes together with what is left in the tables.
  const testing::TTwoUserRounds result = testing::RunTwoUserRounds(
      meet, testing::TwoUserRounds(2),
      {[&](int round) {
         auto db = Connect("jon", "VH");
         // Twelve invoices a minute apart, 10:00 to 10:11, well inside the window of 10:00 to
         // 11:00 that both stations delete.
         for (int i = 0; i < perRound; ++i)
           AddInvoice(*db, base + round + (10 * 60 + i) / 1440.0, "T-" + std::to_string(round) + "-" + std::to_string(i));
       },
       [&](int round, int station, const std::function<void()>& together) {
         const DateTimeParts d = DecodeDateTime(base + round);
         const std::string day = Format("%s.%s.%s", {std::to_string(d.Day), std::to_string(d.Month), std::to_string(d.Year)});
         // The meeting point of the two stations. The arguments are prepared before it, so that
         // the tool starts right after and the two runs overlap as much as possible.
         together();
         test::ToolResult r = test::RunTool(
             folder_, {"-Company", "VH", "-VendorInvoiceDelete", "-From", day + " 10:00", "-To", day + " 11:00"});
         // Answers 0 for a run that finished its window, 1 for one refused in words with exit code
         // 2, and 3 for anything else, whose output is printed to help find the cause.
         if (r.ExitCode == 0 && !r.Lines.empty() && r.Lines.back().rfind("Invoices deleted : ", 0) == 0) return 0;
         // Refused in words: the company's error line, no record-manager status.
         const std::string refused = "Error cleaning up company VH : ";
         for (const std::string& line : r.Lines)
           if (line.rfind(refused, 0) == 0 && r.ExitCode == 2 && line.find("Database error") == std::string::npos)
             return 1;
         for (const std::string& line : r.Lines) std::fprintf(stderr, "station %d: %s\n", station, line.c_str());
         return 3;
       },
       [&](int round, int first, int second) -> std::string {
         auto db = Connect("jon", "VH");
         const Snapshot s = Take(*db);
         int left = 0, orphans = 0;
         for (const auto& [id, i] : s.Invoices) {
           // The dash after the round number matters: without it "T-1" would also match the
           // invoices of round 10.
           if (i.Number.rfind("T-" + std::to_string(round) + "-", 0) == 0) ++left;
           if (i.Number.empty() && i.Lines > 0) orphans += i.Lines;  // lines whose head is gone
         }
         // Accepted are 0 and 0, 0 and 1, or 1 and 0. Two refusals fail the round, since one
         // station must get through. Even with one refused, none of the round's invoices may be
         // left, nor any line without its head.
         if ((first == 0 || first == 1) && (second == 0 || second == 1) && (first == 0 || second == 0) && left == 0 &&
             orphans == 0)
           return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                std::to_string(left) + " invoices left, " + std::to_string(orphans) + " lines without a head";
       }});
  std::filesystem::remove_all(meet);
  EXPECT_TRUE(result.Failures.empty()) << ::testing::PrintToString(result.Failures);
}

// A company without a single invoice: the count 0 and nothing else.
class VendorInvoiceDeleteEmpty : public test::InstallationTest {
protected:
  // No demo is asked for here, unlike the fixture above, so the company starts without invoices.
  void SetUp() override {
    InstallationTest::SetUp();
    folder_ = dir_.string() + "/";
    test::PlaceTool(folder_);
  }
  std::string folder_;
};

TEST_F(VendorInvoiceDeleteEmpty, ACompanyWithoutInvoicesDeletesNothing) {
  db_.reset();
  // About the widest window the calendar allows, so the zero comes from the empty table and not
  // from the bounds.
  test::ToolResult r = test::RunTool(folder_, {"-Company", "VH", "-VendorInvoiceDelete", "-From", "1.1.1900 0:00",
                                               "-To", "31.12.9999 23:59:59"});
  EXPECT_EQ(r.ExitCode, 0);
  // Three head lines, the count and the total; a fifth line that is also the last leaves no room
  // for an error message.
  ASSERT_EQ(r.Lines.size(), 5u);
  EXPECT_EQ(r.Lines[3], "Deleted Invoices:0");
  EXPECT_EQ(r.Lines[4], "Invoices deleted : 0");
}

}  // namespace
}  // namespace zv

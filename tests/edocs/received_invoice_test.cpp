// Received e-documents end to end on the demo company: a recorded invoice read back, converted,
// placed and imported (head, merged lines with their VAT lines, a breakdown row per received
// line, copied file links), its attachments written, its approvers told and their notices read,
// and its deletion setting the message back to received; the credit note beside it; a supplier
// who is not the message's sender logged; a UBL notification opening what its message became; an
// import that fails leaving nothing; and the guards of the breakdown against dividing by nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "edocs/bdoc_data_service.h"
#include "edocs/bdocs_service.h"
#include "edocs/user_notifier.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ge/file_link_items.h"
#include "tables/ge/file_links.h"
#include "tables/system/event_log.h"
#include "platform/message_dialog.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/edocs/received_edocuments.h"
#include "tools/install/demo/edocs/edocument_samples.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {
namespace {

constexpr int32_t kNotifyInvoiceApproval = 2;  // enumeration 1033

// Shared fixture for these tests. One service and one reader work on the same database, so what
// the service writes can be read back through tables the helpers open fresh on each call. The
// helpers return plain values, so a test compares copies and holds no open cursor between steps.
class ReceivedDocuments : public test::InstallationTest {
protected:
  ReceivedDocuments() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    // The service takes the database by reference and the reader by pointer, so both are set up
    // after the base SetUp, when db_ can be dereferenced.
    service_ = std::make_unique<TBDOCzvDataService>(*db_);
    reader_.Database = db_.get();
  }
  void TearDown() override {
    // The service was built on *db_, so it is released before the base class takes the
    // installation down.
    service_.reset();
    InstallationTest::TearDown();
  }
  // Turns a position in the demo's list of message ids into the ledger's record id, which the
  // service and the links work with. The tests use 0 for the plain invoice, 1 for the invoice with
  // attachments, 2 for the credit note and 3 for the order.
  int32_t Message(int index) { return service_->GetMessageLedgerRecId(kDemoEdocMessageIds[index]); }
  // (RecordId, InvoiceNumber) of the vendor's journal heads.
  std::vector<int32_t> Heads() {
    // Walks the whole journal and keeps the record ids of the demo vendor's heads. The ids come in
    // the order of the table's opening index, and a test that imports two documents counts on that
    // being the order of import.
    _TTableAPInvoiceHead heads(db_.get());
    heads.Open();
    std::vector<int32_t> ids;
    for (heads.First(); !heads.Eof(); heads.Next())
      if (_BOff_(heads.Obj().Vendor->AsString()) == kDemoEdocVendor) ids.push_back(heads.Obj().RecordId->AsInteger());
    return ids;
  }
  struct Line {
    int32_t Type;
    std::string Account;
    double Amount;
  };
  // Returns a head's journal lines in index order. VAT lines are included, so a caller that wants
  // just the expense lines must look at Type.
  std::vector<Line> Lines(int32_t head) {
    _TTableAPInvoiceLine lines(db_.get());
    lines.Open();
    // The same value as lower and upper bound limits the table to the lines whose leading key is
    // this head, so the loop can run to Eof without testing the head on each record.
    lines.SetRange({Variant(head)}, {Variant(head)});
    std::vector<Line> out;
    for (lines.First(); !lines.Eof(); lines.Next())
      out.push_back({lines.Obj().LineType->AsInteger(), lines.Obj().Account->AsString(),
                     lines.Obj().CurAmount->AsFloat()});
    return out;
  }
  struct Breakdown {
    std::string Item;
    double UnitPrice, ListPrice, DiscountPercent, Discount, TaxPercent, Tax, NetAmountWithTax;
  };
  // Finds breakdown rows by invoice number and not by head. That lets a test ask for them after
  // the head is deleted or was never stored, when there is no head id left to search with.
  std::vector<Breakdown> BreakdownRows(const std::string& invoice) {
    _TTableAPInvoiceLineBreakdown t(db_.get());
    t.Open();
    std::vector<Breakdown> out;
    for (t.First(); !t.Eof(); t.Next()) {
      if (t.FieldByNameZv("InvoiceNumber")->AsString() != invoice) continue;
      auto f = [&](const char* n) { return t.FieldByNameZv(n)->AsFloat(); };
      out.push_back({t.FieldByNameZv("VendorItemCode")->AsString(), f("UnitPrice"), f("ListPrice"),
                     f("DiscountPercent"), f("Discount"), f("TaxPercent"), f("Tax"), f("NetAmountWithTax")});
    }
    return out;
  }
  std::unique_ptr<TBDOCzvDataService> service_;
  TBDocsService reader_;
};

// Follows one message through the chain in order: read from the ledger, convert, choose a
// destination, import, notify, read the notice, delete. Each stage uses what the one before it
// left in the database, so the blocks can't be reordered.
TEST_F(ReceivedDocuments, AnInvoiceGoesFromTheLedgerIntoTheJournalAndBack) {
  const int32_t message = Message(0);
  ASSERT_GT(message, 0);
  // A web link on the message goes with the invoice.
  CreateGeFileLinkUrl(*db_, "Afhending", "https://skjol.example.is/afhending/41", IDTABLEGEUBLHEAD, message, 0);
  const std::unique_ptr<TUBLMessageLedgerModel> model = service_->GetMessage(message);
  ASSERT_NE(model, nullptr);
  std::string sent = DemoUblInvoice();
  sent.pop_back();  // the closing line end is trimmed
  EXPECT_EQ(model->FXmlStr, sent);
  EXPECT_EQ(model->FMessageAction, _cbSubmitInvoice);
  const IzvBDocsInvoice invoice = reader_.ConvertInvoiceToRmObj(model->FXmlStr);
  // Both the destination and the readiness are asked before anything is inserted, so they are
  // answers about a journal that doesn't hold this invoice yet.
  EXPECT_EQ(service_->GetInvoiceDestination(invoice, message), _cbUBLDeAPAccountsPayable);
  ASSERT_TRUE(service_->BDocInvoiceReadyForInsert(invoice, _cbUBLDeAPAccountsPayable));

  service_->InsertBDocAPInvoice(invoice, message);
  const std::vector<int32_t> heads = Heads();
  ASSERT_EQ(heads.size(), 1u);
  _TTableAPInvoiceHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(heads[0])}));
  APInvoiceHeadObject& h = head.Obj();
  EXPECT_EQ(h.InvoiceOrigin->AsInteger(), 1);
  EXPECT_EQ(h.OriginRecordId->AsInteger(), message);
  EXPECT_EQ(h.InvoiceNumber->AsString(), "R-2026-0041");
  // 0 marks an invoice; the credit note test expects 1 in the same field.
  EXPECT_EQ(h.DebCred->AsInteger(), 0);
  EXPECT_EQ(h.TypeOfPaymentSlip->AsInteger(), 0);
  EXPECT_EQ(h.OCRBank->AsString(), "0515");
  EXPECT_EQ(h.OCRBankAccount->AsString(), "123456");
  EXPECT_EQ(h.OCRBankAccType->AsString(), "26");
  // The total includes VAT: 3600 + 5000 = 8600 net, plus 24 % of 3600 (864) and 11 % of 5000
  // (550), makes 10014.
  EXPECT_DOUBLE_EQ(h.CurAmount->AsFloat(), 10014);
  EXPECT_EQ(h.LineCounter->AsInteger(), 2);  // the two merged lines, not their VAT lines
  // Paper and ink post alike and merge; each expense line has its VAT line.
  std::vector<std::pair<std::string, double>> expenses;
  int vatLines = 0;
  // Type 0 is an expense line and type 1 a VAT line. Expenses are compared as an ordered list, so
  // a changed merge order fails here as well as a changed amount.
  for (const Line& l : Lines(heads[0])) {
    if (l.Type == 0) expenses.emplace_back(l.Account, l.Amount);
    if (l.Type == 1) ++vatLines;
  }
  EXPECT_EQ(expenses, (std::vector<std::pair<std::string, double>>{{kDemoEdocOfficeAccount, 3600},
                                                                   {kDemoEdocCoffeeAccount, 5000}}));
  EXPECT_EQ(vatLines, 2);
  const std::vector<Breakdown> rows = BreakdownRows("R-2026-0041");
  // Three rows against two merged expense lines: the breakdown keeps the received lines apart even
  // where the journal has joined them. The ASSERT also keeps the loop below inside want.
  ASSERT_EQ(rows.size(), 3u);
  struct Want {
    const char* Item;
    double UnitPrice, ListPrice, DiscountPercent, Discount, TaxPercent, Tax;
  } want[] = {{"PAP-A4", 1000, 1000, 10, 200, 24, 480},   // by factor: the price stands
              {"INK-1", 900, 1000, 5, 200, 24, 432},      // by amount: line amount / quantity
              {"KAF-1", 5000, 5000, 0, 0, 11, 550}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Item, want[i].Item);
    EXPECT_DOUBLE_EQ(rows[i].UnitPrice, want[i].UnitPrice) << i;
    EXPECT_DOUBLE_EQ(rows[i].ListPrice, want[i].ListPrice) << i;
    // The percentages and the tax are compared with a tolerance, as results of floating-point
    // division and multiplication need not hit the decimal value exactly.
    EXPECT_NEAR(rows[i].DiscountPercent, want[i].DiscountPercent, 1e-9) << i;
    EXPECT_DOUBLE_EQ(rows[i].Discount, want[i].Discount) << i;
    EXPECT_DOUBLE_EQ(rows[i].TaxPercent, want[i].TaxPercent) << i;
    EXPECT_NEAR(rows[i].Tax, want[i].Tax, 1e-6) << i;
  }
  TGeFileLinkList links;
  LoadFileLink(*db_, IDTABLEAPINVOICEHEAD, heads[0], 0, &links);
  ASSERT_EQ(links.Count(), 1);
  EXPECT_EQ(links.Items(0).FileData, "https://skjol.example.is/afhending/41");
  // Marked processed by the test itself, so that finding the message back at received after the
  // deletion shows a real change and not the status it started with.
  service_->ChangeMessageProcessStatus(message, _cbUBLMsgStatusProcessed);

  // The vendor's approver (gudrun, through the demo group) is told once; reading clears it.
  TzvUserNotifier notifier(*db_);
  ASSERT_TRUE(notifier.UserHasUnreadNotification("gudrun"));
  // The second argument chooses between unread (false) and read (true) notices. The notice
  // therefore moves from one list to the other when it is marked as read, and it isn't deleted.
  auto unread = notifier.GetUserNotifyInfoList("gudrun", false);
  ASSERT_EQ(unread.size(), 1u);
  EXPECT_EQ(unread[0]->NotifyType, kNotifyInvoiceApproval);
  EXPECT_EQ(unread[0]->LinkRecId, heads[0]);
  EXPECT_EQ(unread[0]->GetItemCaption(), "Reikningur nr. R-2026-0041 frá Pappír og penni ehf. þarfnast samþykktar");
  unread[0]->MarkAsRead();
  EXPECT_FALSE(notifier.UserHasUnreadNotification("gudrun"));
  EXPECT_EQ(notifier.GetUserNotifyInfoList("gudrun", true).size(), 1u);

  // Deleted as the tool deletes it, the invoice sets its message back to received.
  ASSERT_TRUE(head.Findkey({Variant(heads[0])}));
  head.Delete();
  const std::unique_ptr<TUBLMessageLedgerModel> back = service_->GetMessage(message);
  EXPECT_EQ(back->FMessageProcessStatus, _cbUBLMsgStatusReceived);
  EXPECT_EQ(back->FMessageDestination, _cbUBLDeUnknown);
  EXPECT_TRUE(BreakdownRows("R-2026-0041").empty());
}

// The credit note goes through the same journal as an invoice but differs in DebCred, and it
// leaves gudrun without a notice even though the vendor is the one whose invoices she approves.
TEST_F(ReceivedDocuments, ACreditNoteIsACreditWithoutLinksOrNotices) {
  const int32_t message = Message(2);
  const IzvBDocsCreditNote note = reader_.ConvertCreditNoteToRmObj(service_->GetMessageLedgerDocFromRecId(message));
  EXPECT_EQ(service_->GetInvoiceDestination(note, message), _cbUBLDeAPAccountsPayable);
  service_->InsertBDocAPCreditNote(note, message);
  const std::vector<int32_t> heads = Heads();
  ASSERT_EQ(heads.size(), 1u);
  _TTableAPInvoiceHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(heads[0])}));
  EXPECT_EQ(head.Obj().DebCred->AsInteger(), 1);
  EXPECT_EQ(head.Obj().InvoiceNumber->AsString(), "K-2026-0007");
  EXPECT_EQ(BreakdownRows("K-2026-0007").size(), 1u);
  EXPECT_FALSE(TzvUserNotifier(*db_).UserHasUnreadNotification("gudrun"));
}

// A mismatch between supplier and sender is told in the event log and the import still goes
// through. Two documents are imported, one with a matching sender and one without, so the log must
// tell them apart.
TEST_F(ReceivedDocuments, ASupplierWhoIsNotTheSenderIsLoggedNotRefused) {
  // The demo credit note's sender is its supplier; this invoice came from someone else.
  TUBLMessageLedgerModel other;
  other.FXmlStr = DemoUblInvoice();
  other.FMessageId = "VH-UBL-ANNAR";
  other.FSourcePartyInfo = "KT:690101-2980";
  const int32_t message = service_->AddToMessageLedger(other);
  service_->InsertBDocAPCreditNote(reader_.ConvertCreditNoteToRmObj(DemoUblCreditNote()), Message(2));
  service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(DemoUblInvoice()), message);
  EXPECT_EQ(Heads().size(), 2u);
  _TTableGeEventLog log(db_.get());
  log.Open();
  // Collects every matching log entry instead of stopping at the first. Comparing the whole list
  // then proves two things at once: the credit note logged nothing and the invoice logged exactly
  // one entry.
  std::vector<std::pair<std::string, int32_t>> told;
  for (log.First(); !log.Eof(); log.Next())
    if (log.Obj().Text->AsString().find("is not the sender") != std::string::npos)
      told.emplace_back(log.Obj().Text->AsString(), log.Obj().LinkId->AsInteger());
  // The sender is written without its hyphen, 690101-2980 becoming 6901012980, in the same form as
  // the supplier's number. The entry links to the message, so it can be traced back from the log.
  EXPECT_EQ(told, (std::vector<std::pair<std::string, int32_t>>{
                      {"Supplier 5501012039 is not the sender of message " + std::to_string(message) + " (KT:6901012980)",
                       message}}));
}

// Stands in for the display so that opening a record leaves a trace instead of a window. Just the
// kind and the record id of OpenSingle are kept; a call to OpenView would leave nothing to
// compare.
class InvoiceRecordingDisplay : public IDisplayHelper {
public:
  std::vector<std::pair<int, int32_t>> Opened;  // (kind, record)
  void OpenView(uint8_t, const std::vector<int32_t>&) override {}
  void OpenSingle(uint8_t kind, int32_t recordId, int32_t) override { Opened.emplace_back(kind, recordId); }
};

// Answers every dialog with OK and keeps its text, for as long as it lives.
struct ToldTexts {
  std::vector<std::string> Texts;
  ToldTexts() {
    // The prompter captures this, so the object must stay where it is while dialogs can appear.
    // The destructor takes the prompter away again, which keeps later tests from writing to a dead
    // object.
    SetDialogPrompter([this](const TMessageDialog& d) {
      Texts.push_back(d.Text);
      return mrOk;
    });
  }
  ~ToldTexts() { SetDialogPrompter(nullptr); }
};

// What opening a notification does depends on the message's status at that moment: open the
// journal head, tell the user something, or do nothing. The second half does the same for an
// order, where the effect is on the notice itself.
TEST_F(ReceivedDocuments, AUblNotificationOpensWhatItsMessageBecame) {
  ToldTexts told;
  InvoiceRecordingDisplay display;
  service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(DemoUblInvoice()), Message(0));
  service_->InsertBDocAPCreditNote(reader_.ConvertCreditNoteToRmObj(DemoUblCreditNote()), Message(2));
  const std::vector<int32_t> heads = Heads();  // the invoice's, then the credit note's
  ASSERT_EQ(heads.size(), 2u);
  // Each case sets a status and lists what should be opened and told. A message still at received
  // gives neither. The booked case has the status but no booked invoice behind it, as the test
  // never books one, so the lookup by number ends in a text. The cancelled case also gives just a
  // text.
  struct Case {
    int Message;
    int32_t Status;
    std::vector<std::pair<int, int32_t>> Opened;
    std::vector<std::string> Told;
  } cases[] = {{0, _cbUBLMsgStatusReceived, {}, {}},
               {0, _cbUBLMsgStatusProcessed, {{1, heads[0]}}, {}},
               {2, _cbUBLMsgStatusProcessed, {{1, heads[1]}}, {}},
               {0, _cbUBLMsgStatusProcessedAndBooked, {}, {"Fann ekki reikning með rekningsnúmeri: R-2026-0041"}},
               {0, _cbUBLMsgStatusProcessCancelled, {}, {"Hætt var við úrvinnslu á þessum reikningi: R-2026-0041"}}};
  for (const Case& c : cases) {
    // Sets the status alone; the journal heads made above stay as they are, so the cases differ in
    // nothing but status and message.
    service_->ChangeMessageProcessStatus(Message(c.Message), c.Status);
    TUBLMsgNotifyInfo info;
    info.Database = db_.get();
    info.DisplayHelper = &display;
    info.LinkRecId = Message(c.Message);
    info.OpenSingle();
    EXPECT_EQ(display.Opened, c.Opened) << c.Message << " " << c.Status;
    EXPECT_EQ(told.Texts, c.Told) << c.Message << " " << c.Status;
    // Both recorders are emptied after each case, or the next one would be compared with what
    // earlier cases had opened and told.
    display.Opened.clear();
    told.Texts.clear();
  }

  // An order's notification is read once the order is a sales order. The demo imported its order:
  // taken away, the order is not yet a sales order.
  db_->SetGeCtrlNumber(13, 0);
  {
    std::unique_ptr<TzvTable> imported;
    CreateOpenTable(db_.get(), imported, IDTABLESOHEAD);
    // The loop has no step of its own. After a Delete the table stands on the following record, so
    // Next is called just when nothing was deleted; calling it in both branches would skip a
    // record.
    for (imported->First(); !imported->Eof();)
      if (imported->FieldByNameZv("CustomerOrderNo")->AsString() == "P-5512")
        imported->Delete();
      else
        imported->Next();
  }
  TzvUserNotifier notifier(*db_);
  // The notice's fields are filled in before it is passed to CreateUserNotifyStatus, and the id
  // that comes back is stored on the same object. Opening it can then mark gudrun's own status row
  // as read.
  TUBLMsgNotifyInfo order;
  order.Database = db_.get();
  order.NotifyType = 1;
  order.LinkType = 4;
  order.LinkRecId = Message(3);
  order.NotifyStatusRecId = notifier.CreateUserNotifyStatus("gudrun", notifier.GetNotifyTypeRecIdFromType(1), order);
  // With no sales order for P-5512 in the table, opening must leave the notice unread: the list of
  // read notices stays empty.
  order.OpenSingle();
  EXPECT_TRUE(notifier.GetUserNotifyInfoList("gudrun", true).empty());
  // The demo company uses cash registers: the heads are written as in a company without them, so
  // that none takes the cash customer of this computer's register.
  db_->SetGeCtrlNumber(13, 0);
  std::unique_ptr<TzvTable> sales;
  CreateOpenTable(db_.get(), sales, IDTABLESOHEAD);
  // The sales order is written straight to the table, not imported. SalesType 1 and the customer's
  // order number match what an imported order carries, and that is enough for the second opening
  // to find it and mark the notice as read.
  sales->Insert();
  sales->FieldByNameZv("SalesType")->SetAsInteger(1);
  sales->FieldByNameZv("CustomerOrderNo")->SetAsString("P-5512");
  sales->FieldByNameZv("InvoiceDate")->SetAsInteger(static_cast<int32_t>(PackDate(2026, 12, 1)));
  sales->Post();
  order.OpenSingle();
  EXPECT_EQ(notifier.GetUserNotifyInfoList("gudrun", true).size(), 1u);
  // An order's notice never reaches the display or the dialogs in either opening; its only visible
  // effect is the change from unread to read.
  EXPECT_TRUE(display.Opened.empty());
  EXPECT_TRUE(told.Texts.empty());
}

// Provokes an error from within the import and then looks for every trace it could leave: head,
// breakdown rows and the approver's notice.
TEST_F(ReceivedDocuments, AFailingImportLeavesNothing) {
  // The coffee line's code becomes S (24 %) while the document still gives it 11 %.
  std::string xml = ReplaceString(DemoUblInvoice(), "<cbc:ID>AA</cbc:ID>", "<cbc:ID>S</cbc:ID>");
  const IzvBDocsInvoice invoice = reader_.ConvertInvoiceToRmObj(xml);
  try {
    service_->InsertBDocAPInvoice(invoice, Message(0));
    // Reached when no exception came. ADD_FAILURE records the failure and lets the checks below
    // run, so a wrongly accepted invoice also shows what it stored.
    ADD_FAILURE() << "imported";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Error: tax percent mismatch, InvoiceNumber: R-2026-0041");
  }
  EXPECT_TRUE(Heads().empty());
  EXPECT_TRUE(BreakdownRows("R-2026-0041").empty());
  EXPECT_FALSE(TzvUserNotifier(*db_).UserHasUnreadNotification("gudrun"));
}

// A number is one number on the head, its lines and their breakdown, counted in letters; one
// longer than the journal keeps is refused naming the field, never cut to another number.
TEST_F(ReceivedDocuments, TheInvoiceNumberIsKeptWholeOrRefused) {
  // Both numbers are over the limit of 12 letters, at 15 and 13. The first has a letter of two
  // bytes in UTF-8, the second is pure ASCII and one letter too long.
  for (const char* number : {"AAAÞ12345678901", "A12345678901X"}) {
    const std::string xml = ReplaceString(DemoUblInvoice(), "R-2026-0041", number);
    try {
      service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(xml), Message(0));
      ADD_FAILURE() << "imported " << number;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message.find("InvoiceNumber"), std::string::npos) << e.Message;
    }
    // Checked inside the loop because the same message is used for the next attempt and for the
    // accepted import below, which expects to find exactly one head.
    EXPECT_TRUE(Heads().empty());
  }
  // Exactly 12 letters but 14 bytes, since Þ and Ó take two bytes each in UTF-8. A limit counted
  // in bytes would refuse it or cut it.
  const std::string twelve = "ÞÓR-12345678";
  service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(ReplaceString(DemoUblInvoice(), "R-2026-0041", twelve)),
                                Message(0));
  const std::vector<int32_t> heads = Heads();
  ASSERT_EQ(heads.size(), 1u);
  _TTableAPInvoiceHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(heads[0])}));
  EXPECT_EQ(head.Obj().InvoiceNumber->AsString(), twelve);
  _TTableAPInvoiceLine lines(db_.get());
  lines.Open();
  lines.SetRange({Variant(heads[0])}, {Variant(heads[0])});
  int count = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++count) EXPECT_EQ(lines.Obj().InvoiceNumber->AsString(), twelve);
  // Without this the loop above would pass on a head that has no lines at all.
  EXPECT_GT(count, 0);
  EXPECT_EQ(BreakdownRows(twelve).size(), 3u);
}

// Zero quantity takes away the divisor that the unit price and discount calculations would use.
// The import must still go through, and with ordinary numbers in its breakdown.
TEST_F(ReceivedDocuments, NothingToDivideByStoresNoInfinity) {
  // An allowance by amount on a line of no quantity and no price.
  std::string xml = DemoUblInvoice();
  xml = ReplaceString(xml, "<cbc:InvoicedQuantity unitCode=\"EA\">2</cbc:InvoicedQuantity>",
                      "<cbc:InvoicedQuantity unitCode=\"EA\">0</cbc:InvoicedQuantity>");
  service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(xml), Message(0));
  for (const Breakdown& row : BreakdownRows("R-2026-0041"))
    for (double v : {row.UnitPrice, row.ListPrice, row.DiscountPercent, row.Discount, row.Tax, row.NetAmountWithTax})
      EXPECT_TRUE(std::isfinite(v)) << row.Item;
  const std::vector<Breakdown> rows = BreakdownRows("R-2026-0041");
  ASSERT_EQ(rows.size(), 3u);
  // Row 1 is the ink line, whose allowance is given as an amount. With no quantity to spread it
  // over, the percentage is stored as 0 and the unit price falls back to the price in the
  // document.
  EXPECT_DOUBLE_EQ(rows[1].DiscountPercent, 0);
  EXPECT_DOUBLE_EQ(rows[1].UnitPrice, 1000);  // the price, not 1800 / 0
}

// Covers what is written to disk from a received document: an embedded file is saved, a link is
// just reported, a name already in use gets a number, and a hostile or impossible name is reduced
// to a plain one in the given folder.
TEST_F(ReceivedDocuments, AttachmentsAreWrittenSafelyAndNeverReplaced) {
  const std::filesystem::path folder = dir_ / "viðhengi";
  const std::string xml = service_->GetMessageLedgerDocFromRecId(Message(1));
  std::vector<TBDOCAttachInfo> first = reader_.GetAttachmentsFromBDOC(xml, folder.string());
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].AttachmentType, TBDocAttachmentType::attEmbedded);
  EXPECT_EQ(first[0].FileTitle, "invoice.pdf");
  EXPECT_EQ(first[0].FileSize, static_cast<int32_t>(DemoUblEmbeddedPdf().size()));
  EXPECT_EQ(first[1].AttachmentType, TBDocAttachmentType::attExternalRef);
  // For an external reference AbsoluteFilePath holds the web address itself and the size is 0, as
  // nothing was fetched. Callers must look at AttachmentType before treating the value as a file.
  EXPECT_EQ(first[1].AbsoluteFilePath, "https://skjol.example.is/afhending/42");
  EXPECT_EQ(first[1].FileSize, 0);
  // A second invoice's "invoice.pdf" does not replace the first.
  std::vector<TBDOCAttachInfo> second = reader_.GetAttachmentsFromBDOC(xml, folder.string());
  EXPECT_EQ(second[0].FileTitle, "invoice (2).pdf");
  // Read in binary mode so that the bytes are compared as they are, without line-end translation.
  // The second extraction has already run, so this also shows that the first file was left
  // untouched.
  std::ifstream in(folder / "invoice.pdf", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), DemoUblEmbeddedPdf());
  service_->LinkAttachementToInvoice(first[0].AbsoluteFilePath, Message(1));

  // Names as given and as written. Directories go, with either kind of slash, and so does a drive
  // prefix. A name of nothing but dots becomes File_ and the attachment's number. A missing
  // extension is added, so passwd turns into passwd.pdf. A long name is cut before its extension:
  // 96 letters plus .pdf make 100.
  struct Case {
    std::string Given;
    std::string Written;
  } cases[] = {{"../../utan.pdf", "utan.pdf"},
               {"..\\..\\utan.pdf", "utan.pdf"},
               {"C:skjal.pdf", "skjal.pdf"},
               {"..", "File_1.pdf"},
               {"...", "File_1.pdf"},
               {"/etc/passwd", "passwd.pdf"},
               {std::string(150, 'x') + ".pdf", std::string(96, 'x') + ".pdf"}};
  int n = 0;
  for (const Case& c : cases) {
    // A new folder for each case. In a shared one the second utan.pdf would be stored as utan
    // (2).pdf and the comparison would fail for the wrong reason.
    const std::filesystem::path safe = dir_ / "öruggt" / std::to_string(++n);
    const auto list = reader_.GetAttachmentsFromBDOC(DemoUblInvoiceWithAttachments(c.Given), safe.string());
    ASSERT_FALSE(list.empty()) << c.Given;
    EXPECT_EQ(std::filesystem::path(list[0].AbsoluteFilePath).parent_path(), safe) << c.Given;
    EXPECT_EQ(list[0].FileTitle, c.Written) << c.Given;
  }
  // The literal is split because a hex escape takes as many hex digits as follow: written
  // together, \x01b would be read as one character. Control characters are dropped and the letters
  // around them close up.
  EXPECT_EQ(SafeAttachmentName("a\x01" "b\x7f" ".pdf", 3), "ab.pdf");
  // Called directly, an empty name gives File_ and the number passed in, here 3, with no
  // extension.
  EXPECT_EQ(SafeAttachmentName("", 3), "File_3");
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "utan.pdf"));
}

TEST_F(ReceivedDocuments, ShortcutsAreTextFilesForWebAddressesOnly) {
  reader_.TemporaryDirectory = (dir_ / "tenglar").string();
  std::vector<std::string> told;
  // The handler captures a local by reference while reader_ belongs to the fixture, so the reader
  // must not log after this test body has ended.
  reader_.OnLog = [&](const std::string& s) { told.push_back(s); };
  std::string xml = DemoUblInvoiceWithAttachments();
  // Puts a second reference, a file address, after the document's own by replacing the text where
  // the references end and the supplier begins. The line break and indentation in the pattern must
  // match the sample exactly, or nothing is replaced.
  xml = ReplaceString(xml, "</cac:AdditionalDocumentReference>\n  <cac:AccountingSupplierParty>",
                      "</cac:AdditionalDocumentReference>\n  <cac:AdditionalDocumentReference><cbc:ID>x</cbc:ID>"
                      "<cac:Attachment><cac:ExternalReference><cbc:URI>file:///etc/passwd</cbc:URI>"
                      "</cac:ExternalReference></cac:Attachment></cac:AdditionalDocumentReference>\n"
                      "  <cac:AccountingSupplierParty>");
  const IzvBDocsInvoice invoice = reader_.ConvertInvoiceToRmObj(xml);
  // Both addresses are returned, but a shortcut is written just for the web address; the file
  // address leaves a single line in the log instead. A caller that uses the returned list must
  // therefore not take its entries for web addresses.
  EXPECT_EQ(reader_.GetExternalDocReference(invoice),
            (std::vector<std::string>{"https://skjol.example.is/afhending/42", "file:///etc/passwd"}));
  std::ifstream in(dir_ / "tenglar" / "testlink1.lnk");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "https://skjol.example.is/afhending/42");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "tenglar" / "testlink2.lnk"));
  EXPECT_EQ(told.size(), 1u);
  // Run again, the first shortcut stays and the new one stands beside it.
  reader_.GetExternalDocReference(invoice);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "tenglar" / "testlink1 (2).lnk"));
  // The ledger's flag follows the references, by the message's own id.
  const int32_t message = Message(1);
  // Cleared before each of the two calls, so that a flag found set afterwards can have come from
  // that call alone.
  service_->UpdateMessageLedgerAttachmentFlag(message, false);
  service_->GetAttachmentsEmbedded(invoice, message);
  EXPECT_TRUE(service_->MessageHasAttachment(message));
  service_->UpdateMessageLedgerAttachmentFlag(message, false);
  // This call takes the message's text id, while GetAttachmentsEmbedded above takes the ledger's
  // record id. Both must end up setting the flag on the same message.
  EXPECT_EQ(service_->GetAttachementExternalReferences(invoice, kDemoEdocMessageIds[1]).size(), 2u);
  EXPECT_TRUE(service_->MessageHasAttachment(message));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Imports for two vendors through one service, the first with an approver and the second without.
// Any approver kept from the first import and used again in the second would give gudrun two
// notices.
TEST_F(ReceivedDocuments, EachVendorsInvoicesGoToItsOwnApprovers) {
  // Vendor 130 of the demo uses approval but names no approver now.
  TzvTable& vendors = db_->SharedTable(IDTABLEAPVENDORS);
  // Findkey searches by the current index, so the index on the vendor number is chosen first. The
  // table is the database's shared one, and the index stays changed for whoever uses it next.
  vendors.SetIndexNumber(1);
  ASSERT_TRUE(vendors.Findkey({Variant(std::string("130"))}));
  vendors.Edit();
  vendors.FieldByNameZv("Approverer")->SetAsString("");
  vendors.Post();
  service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(DemoUblInvoice()), Message(0));
  // The same document with just the supplier's number replaced, so the two imports differ in
  // vendor and in nothing else that could explain a missing notice.
  const IzvBDocsInvoice other =
      reader_.ConvertInvoiceToRmObj(ReplaceString(DemoUblInvoice(), kDemoEdocSupplierId, "130"));
  service_->InsertBDocAPInvoice(other, Message(0));
  // The same service tells gudrun of the first vendor's invoice only.
  EXPECT_EQ(TzvUserNotifier(*db_).GetUserNotifyInfoList("gudrun", false).size(), 1u);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// The folder is named after the vendor's id, which comes from the received document, so it is
// cleaned like a file name before it becomes part of a path.
TEST_F(ReceivedDocuments, TheVendorsFolderStaysInTheConnectFolder) {
  const std::filesystem::path connect = dir_ / "tengimappa";
  db_->SetGeCtrlString(43, connect.string());  // "AP-INVOICECONNECTDIRECTORY"
  const std::string xml = DemoUblInvoiceWithAttachments();
  // An ordinary id is used as it stands, ../../utan loses its directories, and an id of dots alone
  // becomes File_0. In all three cases the file lands exactly one level below the connect folder.
  struct Case {
    const char* VendorId;
    const char* Folder;
  } cases[] = {{"5501012039", "5501012039"}, {"../../utan", "utan"}, {"..", "File_0"}};
  for (const Case& c : cases) {
    const std::filesystem::path written = reader_.ExtractEmbeddedDoc(xml, c.VendorId);
    EXPECT_EQ(written, connect / c.Folder / "invoice.pdf") << c.VendorId;
  }
  // A document with no embedded file gives an empty path, which callers have to tell apart from a
  // written file.
  EXPECT_EQ(reader_.ExtractEmbeddedDoc(DemoUblInvoice(), "5501012039"), "");
}

TEST_F(ReceivedDocuments, AnUnsetConnectFolderIsTheCompanysAttachmentsFolder) {
  db_->SetGeCtrlString(43, "");  // as the demo leaves it
  // Both sides of the comparisons are normalised, so a doubled separator or a dot segment in the
  // configured path doesn't count as a difference.
  const std::filesystem::path attachments = (dir_ / "DATA" / "COMPANY" / "VH" / "Attachments").lexically_normal();
  const std::string xml = DemoUblInvoiceWithAttachments();
  EXPECT_EQ(std::filesystem::path(reader_.ExtractEmbeddedDoc(xml, "5501012039")).lexically_normal(),
            attachments / "5501012039" / "invoice.pdf");
  // An empty folder argument also leads to the company's attachments folder, but directly and
  // without a vendor's subfolder. The name invoice.pdf is therefore still free here, although the
  // call above has written one for the vendor.
  const std::vector<TBDOCAttachInfo> list = reader_.GetAttachmentsFromBDOC(xml, "");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(std::filesystem::path(list[0].AbsoluteFilePath).lexically_normal(), attachments / "invoice.pdf");
  const IzvBDocsInvoice invoice = reader_.ConvertInvoiceToRmObj(xml);
  reader_.GetExternalDocReference(invoice);
  // TemporaryDirectory isn't set in this test, so the shortcut goes to the folder of the
  // supplier's id under the attachments.
  EXPECT_TRUE(std::filesystem::exists(attachments / invoice.GetSupplierParty().GetID() / "testlink1.lnk"));
  // A relative path means the working directory: an unset folder must not end up as an empty
  // prefix that drops the files there.
  EXPECT_FALSE(std::filesystem::exists("invoice.pdf"));
}

}  // namespace
}  // namespace zv

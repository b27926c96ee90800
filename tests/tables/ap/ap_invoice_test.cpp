// The purchase-invoice journal on a small company: the automatic VAT line of an expense line
// (made, updated, removed, and refused where an ordinary line holds its place), the head's totals,
// the explanatory text read back as typed, a head deleted without a line table taking its lines,
// VAT lines and breakdown rows, the message of a received invoice set back, and the services of
// approval, due date, line sums and units fit for UBL documents; the filter on heads on hold.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_ledger_codes.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_invoice_services.h"
#include "tables/ap/ap_numbers.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_terms.h"
#include "foundation/locale_manager.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/tax_codes.h"
#include "tables/ge/employee.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_trans.h"
#include "tables/in/unit_tables.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

constexpr const char* kVatAccount = "2000";     // carries I24
constexpr const char* kPlainAccount = "3000";   // no VAT code

// The fixture leaves each test with tax code I24, three accounts, vendor 10, and an open head
// table with its line table attached. Tests write through heads_ and lines_ and mostly check the
// outcome through a second table object, so they compare what was stored and do not move the
// position of the two shared tables.
class APInvoice : public CompanyTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    CompanyTest::SetUp();
    // At 24 percent a gross amount splits by 1.24: 12400 becomes 10000 net and 2400 VAT. The
    // expected rows of the VAT tests are built on this, so changing the percent here changes their
    // figures.
    Post<_TTableGETaxCodes>([](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString("I24");
      t.FieldByNameZv("TaxType")->SetAsInteger(0);
      t.FieldByNameZv("Percent")->SetAsFloat(24);
      t.FieldByNameZv("AccountNumber")->SetAsString("7210");
    });
    // 7210 is the account the tax code names for its VAT. It carries no tax code itself, just as
    // the plain account does.
    for (auto [number, code] : {std::pair{kVatAccount, "I24"}, std::pair{kPlainAccount, ""}, std::pair{"7210", ""}})
      Post<_TTableGLAccount>([&](TzvTable& t) {
        t.FieldByNameZv("Number")->SetAsString(number);
        t.FieldByNameZv("TaxCode")->SetAsString(code);
      });
    // The vendor starts without a payment term, posting group or approvers. Tests that need one
    // add it to the stored vendor later, most of them through EditVendor.
    Post<_TTableAPVendor>([](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString("10");
      t.FieldByNameZv("PaymentTerm")->SetAsString("");
    });
    heads_ = std::make_unique<_TTableAPInvoiceHead>(db_.get());
    heads_->Open();
    lines_ = std::make_unique<_TTableAPInvoiceLine>(db_.get());
    lines_->Open();
    // From here a new line belongs to the record heads_ stands on. AddLine relies on this: it sets
    // no head id, so moving heads_ between two calls puts the second line under another invoice.
    lines_->ActiveMaster(heads_.get());
  }
  void TearDown() override {
    // The lines go first because they were given a raw pointer to the head table, and both go
    // before the base class tears down the database they were built on.
    lines_.reset();
    heads_.reset();
    CompanyTest::TearDown();
  }
  // Changes vendor 10 through a table of its own, so the change reaches heads_ through the stored
  // record. The ASSERT inside ends this helper alone; the calling test runs on with the vendor
  // unchanged, though it is marked as failed.
  void EditVendor(const std::function<void(APVendorObject&)>& change) {
    _TTableAPVendor v(db_.get());
    v.Open();
    // Under index 1 the key is the vendor number, which is why Findkey is given "10" and not a
    // record id.
    v.SetIndexNumber(1);
    ASSERT_TRUE(v.Findkey({Variant("10")}));
    v.Edit();
    change(v.Obj());
    v.Post();
  }
  // Vendor 10 books to posting group INN: collective account 2800, department D9.
  void AddPostingGroup() {
    Post<_TTableGLAccount>([](TzvTable& t) { t.FieldByNameZv("Number")->SetAsString("2800"); });
    Post<_TTableAPLedgerCodes>([](TzvTable& t) {
      t.FieldByNameZv("VendorLedgerCode")->SetAsString("INN");
      t.FieldByNameZv("LedgerAccount")->SetAsString("2800");
      t.FieldByNameZv("LedgerDim1")->SetAsString("D9");
    });
    EditVendor([](APVendorObject& v) { v.LedgerCode->SetAsString("INN"); });
  }
  // Stores one record of any table through a temporary table object. The callback sees the base
  // class, so it reaches fields by name. The new record's id is returned, or 0 where the table has
  // no RecordId field; callers that link records together depend on that id.
  template <class T>
  int32_t Post(const std::function<void(TzvTable&)>& fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t);
    t.Post();
    return t.FieldByNameZv("RecordId") ? t.FieldByNameZv("RecordId")->AsInteger() : 0;
  }
  // Setting the vendor also fills other head fields, such as the payment slip kind, the approval
  // states and sometimes the voucher, so it comes first. The callback runs last before Post and
  // can overrule everything set here, including number R-1 and the date. heads_ stays on the new
  // record, ready for AddLine.
  int32_t AddHead(const std::function<void(APInvoiceHeadObject&)>& more = {}) {
    heads_->Insert();
    APInvoiceHeadObject& h = heads_->Obj();
    h.Vendor->SetAsString("10");
    h.InvoiceNumber->SetAsString("R-1");
    h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 1)));
    if (more) more(h);
    heads_->Post();
    return h.RecordId->AsInteger();
  }
  // The amount is typed as gross. On an account with VAT the posted line keeps the net part and a
  // VAT line is written after it, while lines_ stays on the ordinary line, so callers can read its
  // sequence number straight away.
  void AddLine(const char* account, double gross) {
    lines_->Insert();
    lines_->Obj().Account->SetAsString(account);
    lines_->Obj().CurAmount->SetAsFloat(gross);
    lines_->Post();
  }
  // (sequence, line type, Code_, amount) of the head's lines in order.
  std::vector<std::tuple<int, int, int, double>> Lines(int32_t headId) {
    // A fresh table is used so that the rows come from the database and lines_ keeps its place,
    // its range and any edit in progress.
    _TTableAPInvoiceLine t(db_.get());
    t.Open();
    t.SetIndexNumber(0);
    // The key is head id, then sequence number. Giving the head id as both ends of the range
    // selects that one invoice and returns its lines by rising sequence.
    t.SetRange({Variant(headId)}, {Variant(headId)});
    std::vector<std::tuple<int, int, int, double>> out;
    for (t.First(); !t.Eof(); t.Next())
      out.emplace_back(t.Obj().SequenceNumber->AsInteger(), t.Obj().LineType->AsInteger(), t.Obj().Code_->AsInteger(),
                       t.Obj().CurAmount->AsFloat());
    return out;
  }
  // Declared before lines_, so that even without the explicit resets in TearDown the line table
  // would be destroyed before the head table it points to.
  std::unique_ptr<_TTableAPInvoiceHead> heads_;
  std::unique_ptr<_TTableAPInvoiceLine> lines_;
};

using Rows = std::vector<std::tuple<int, int, int, double>>;

// Takes one line through its three states. Code_ reads 1 on a line that has a VAT line, 2 on the
// VAT line itself and 0 on a line without VAT; the VAT line has line type 1 and the sequence
// number directly after its line.
TEST_F(APInvoice, VatLineFollowsItsLineAndTheHeadKeepsTheTotals) {
  const int32_t head = AddHead();
  AddLine(kVatAccount, 12400);
  const int seq = lines_->Obj().SequenceNumber->AsInteger();
  EXPECT_EQ(Lines(head), (Rows{{seq, 0, 1, 10000}, {seq + 1, 1, 2, 2400}}));
  EXPECT_DOUBLE_EQ(heads_->Obj().LedgerTotal->AsFloat(), 12400);
  // Posted again, the VAT line is updated, not added.
  lines_->Edit();
  // The stored line now holds 10000 net, yet a newly typed amount is again read as gross: 24800 /
  // 1.24 gives 20000, and the remaining 4800 replaces the 2400 on the existing VAT line.
  lines_->Obj().CurAmount->SetAsFloat(24800);
  lines_->Post();
  EXPECT_EQ(Lines(head), (Rows{{seq, 0, 1, 20000}, {seq + 1, 1, 2, 4800}}));
  EXPECT_DOUBLE_EQ(heads_->Obj().LedgerTotal->AsFloat(), 24800);
  // Moved to an account without VAT, the line loses its VAT line and books the whole amount.
  lines_->Edit();
  lines_->Obj().Account->SetAsString(kPlainAccount);
  lines_->Obj().TaxCode->SetAsString("");
  lines_->Post();
  // The 4800 of the removed VAT line returns to the line it came from: 20000 + 4800 = 24800. The
  // head's total must therefore stay the same through the change.
  EXPECT_EQ(Lines(head), (Rows{{seq, 0, 0, 24800}}));
  EXPECT_DOUBLE_EQ(heads_->Obj().LedgerTotal->AsFloat(), 24800);
}

// Tries the ways an edit can take a line off VAT. When the account changes to one without VAT, the
// VAT line goes and its 2400 is put back, whether or not the code is cleared as well. Clearing the
// code alone changes nothing, because the account still carries I24.
TEST_F(APInvoice, ALineThatLosesItsVatBooksItsWholeAmount) {
  struct Case {
    const char* Name;
    std::function<void(APInvoiceLineObject&)> Change;
    Rows Want;  // sequence numbers from the line's: 0 the line, 1 its VAT line
    double Total;
  } cases[] = {
      {"moved to an account without VAT", [](APInvoiceLineObject& o) { o.Account->SetAsString(kPlainAccount); },
       {{0, 0, 0, 12400}}, 12400},
      {"moved and its code cleared",
       [](APInvoiceLineObject& o) {
         o.Account->SetAsString(kPlainAccount);
         o.TaxCode->SetAsString("");
       },
       {{0, 0, 0, 12400}}, 12400},
      {"moved with a new amount", [](APInvoiceLineObject& o) {
         o.Account->SetAsString(kPlainAccount);
         // An amount typed in the same edit as the move is the whole amount. The expected result
         // is 5000, not 5000 plus the 2400 of the VAT line that goes.
         o.CurAmount->SetAsFloat(5000);
       },
       {{0, 0, 0, 5000}}, 5000},
      {"its code cleared on an account with VAT", [](APInvoiceLineObject& o) { o.TaxCode->SetAsString(""); },
       {{0, 0, 1, 10000}, {1, 1, 2, 2400}}, 12400},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets an invoice number of its own, V-1, V-2 and so on, so the cases leave separate
    // invoices behind in the same database.
    const std::string invoice = "V-" + std::to_string(++n);
    const int32_t head = AddHead([&](APInvoiceHeadObject& h) { h.InvoiceNumber->SetAsString(invoice); });
    AddLine(kVatAccount, 12400);
    const int seq = lines_->Obj().SequenceNumber->AsInteger();
    lines_->Edit();
    c.Change(lines_->Obj());
    lines_->Post();
    Rows want;
    // The sequence number is known once the line is posted, so the cases hold offsets from it. If
    // the line got number 5, the wanted row {1, 1, 2, 2400} becomes {6, 1, 2, 2400}.
    for (auto [offset, type, code, amount] : c.Want) want.emplace_back(seq + offset, type, code, amount);
    EXPECT_EQ(Lines(head), want) << c.Name;
    EXPECT_DOUBLE_EQ(heads_->Obj().LedgerTotal->AsFloat(), c.Total) << c.Name;
    // lines_ still stands on the edited line. AddHead sets no currency on the invoice, so the
    // amount in local money must equal the currency amount in the first wanted row.
    EXPECT_DOUBLE_EQ(lines_->Obj().Amount->AsFloat(), std::get<3>(want[0])) << c.Name;
  }
}

// A VAT line needs the number directly after its line. Here an ordinary line already has that
// number, so moving the first line to an account with VAT has to fail as a whole and leave both
// lines as they were.
TEST_F(APInvoice, AnOrdinaryLineInTheVatLinesPlaceIsNeverOverwritten) {
  const int32_t head = AddHead();
  AddLine(kPlainAccount, 500);
  const int first = lines_->Obj().SequenceNumber->AsInteger();
  // A line numbered directly after the first, as a line inserted between two gets.
  lines_->Insert();
  lines_->Obj().SequenceNumber->SetAsInteger(first + 1);
  lines_->Obj().Account->SetAsString(kPlainAccount);
  lines_->Obj().CurAmount->SetAsFloat(700);
  lines_->Post();
  const Rows before = Lines(head);
  // Makes sure the second line really kept the number typed for it. Had Post renumbered it, the
  // place would be free and the refusal below would not be tested.
  ASSERT_EQ(std::get<0>(before[1]), first + 1);
  lines_->First();
  lines_->Edit();
  lines_->Obj().Account->SetAsString(kVatAccount);
  EXPECT_THROW(lines_->Post(), Exception);
  // Drops the refused edit, so that the comparison that follows is with the stored lines and the
  // shared table is left without a pending change.
  lines_->Cancel();
  EXPECT_EQ(Lines(head), before);
}

// Two users, seed 101 of the two-station soak: one user replaced an ordinary line by the VAT line
// of the line before it, the other, on that line's number, moved "his" line to an account with VAT.
// The VAT line was given a VAT line of its own and became a line of code 1 that is no line: the
// invoice held a VAT line of no line. The automatic VAT line computes no VAT of its own.
TEST_F(APInvoice, AVatLineMovedToAnAccountWithVatStaysTheVatLineOfItsLine) {
  const int32_t head = AddHead();
  AddLine(kVatAccount, 12400);
  const int seq = lines_->Obj().SequenceNumber->AsInteger();
  // The key takes head id and sequence number together, so this moves lines_ from the ordinary
  // line to the VAT line made for it.
  ASSERT_TRUE(lines_->Findkey({Variant(head), Variant(seq + 1)}));
  ASSERT_EQ(lines_->Obj().LineType->AsInteger(), 1);
  lines_->Edit();
  lines_->Obj().Account->SetAsString(kVatAccount);
  lines_->Obj().TaxCode->SetAsString("");
  lines_->Obj().CurAmount->SetAsFloat(2500);
  lines_->Post();
  // The 2500 stands as typed. Splitting it by 1.24 would have changed the amount and added a third
  // row at seq + 2. Line type 1 and code 2 also survive the new account, and the total is simply
  // 10000 + 2500.
  EXPECT_EQ(Lines(head), (Rows{{seq, 0, 1, 10000}, {seq + 1, 1, 2, 2500}}));
  EXPECT_DOUBLE_EQ(heads_->Obj().LedgerTotal->AsFloat(), 12500);
}

TEST_F(APInvoice, ExplanatoryTextReadsBackAsTyped) {
  heads_->Insert();
  heads_->Obj().Vendor->SetAsString("10");
  heads_->FieldByNameZv("DescText")->SetAsString("Afsláttur kemur á næsta reikning.");
  heads_->Post();
  _TTableAPInvoiceHead again(db_.get());
  TzvField* desc = nullptr;
  again.Open();
  desc = again.FieldByNameZv("DescText");
  // The field is switched on in the second table before First, so it is already active when the
  // record is read.
  desc->SetActive(true);
  again.First();
  // The text comes back with a line break at its end that was not typed. Code that compares or
  // rewrites this text has to allow for those two characters.
  EXPECT_EQ(desc->AsString(), "Afsláttur kemur á næsta reikning.\r\n");
}

// Deletes two heads through a table that has no lines attached and checks everything that hangs on
// them: lines, VAT lines, breakdown rows, file links and the received message. The two messages
// start out equal, so any difference at the end comes from the head that was deleted.
TEST_F(APInvoice, AHeadAloneDeletesItsLinesAndSetsItsMessageBack) {
  const int32_t received = Post<_TTableGeUBLHead>([](TzvTable& t) {
    t.FieldByNameZv("MessageProcessStatus")->SetAsInteger(1);
    t.FieldByNameZv("MessageDestination")->SetAsInteger(1);
  });
  const int32_t named = Post<_TTableGeUBLHead>([](TzvTable& t) {
    t.FieldByNameZv("MessageProcessStatus")->SetAsInteger(1);
    t.FieldByNameZv("MessageDestination")->SetAsInteger(1);
  });
  const int32_t fromMessage = AddHead([&](APInvoiceHeadObject& h) {
    h.InvoiceOrigin->SetAsInteger(1);
    h.OriginRecordId->SetAsInteger(received);
  });
  AddLine(kVatAccount, 1240);
  // The row names its invoice by vendor, number and line. No invoice date is set on it, and it is
  // still expected to go with the head dated 1 March.
  Post<_TTableAPInvoiceLineBreakdown>([&](TzvTable& t) {
    t.FieldByNameZv("VendorNumber")->SetAsString("10");
    t.FieldByNameZv("InvoiceNumber")->SetAsString("R-1");
    t.FieldByNameZv("InvoiceLineSequenceNumber")->SetAsInteger(lines_->Obj().SequenceNumber->AsInteger());
  });
  // This head names a message but does not set InvoiceOrigin to 1 as the first one does. The id
  // alone must not make the delete touch the message, so the second message keeps status 1 and
  // destination 1.
  const int32_t byHand = AddHead([&](APInvoiceHeadObject& h) {
    h.InvoiceNumber->SetAsString("R-2");
    h.OriginRecordId->SetAsInteger(named);
  });
  AddLine(kVatAccount, 620);
  lines_->ActiveMaster(nullptr);
  // File links of the heads, under any misc id, and one of another record that stays.
  auto addLink = [&](int32_t recordId, int32_t miscId) {
    Post<_TTableGeFileLink>([&](TzvTable& t) {
      t.FieldByNameZv("TableId")->SetAsInteger(IDTABLEAPINVOICEHEAD);
      t.FieldByNameZv("TableRecordId")->SetAsInteger(recordId);
      t.FieldByNameZv("MiscId")->SetAsInteger(miscId);
      t.FieldByNameZv("Filename")->SetAsString("reikningur.pdf");
    });
  };
  addLink(fromMessage, 0);
  addLink(fromMessage, 3);
  addLink(byHand, 1);
  // The sum of both ids plus 100 is larger than either, so this link can belong to neither head
  // and must be the one that survives.
  addLink(byHand + fromMessage + 100, 0);
  // A head table alone, as a screen without its lines would delete.
  _TTableAPInvoiceHead alone(db_.get());
  alone.Open();
  for (int32_t id : {fromMessage, byHand}) {
    ASSERT_TRUE(alone.Findkey({Variant(id)}));
    alone.Delete();
    EXPECT_TRUE(Lines(id).empty());
  }
  _TTableAPInvoiceLineBreakdown breakdown(db_.get());
  breakdown.Open();
  EXPECT_EQ(breakdown.RecordCount(), 0);
  _TTableGeFileLink links(db_.get());
  links.Open();
  ASSERT_EQ(links.RecordCount(), 1) << "a deleted head keeps no file link";
  links.First();
  EXPECT_EQ(links.Obj().TableRecordId->AsInteger(), byHand + fromMessage + 100);
  _TTableGeUBLHead messages(db_.get());
  messages.Open();
  ASSERT_TRUE(messages.Findkey({Variant(received)}));
  // Setting the message back clears two fields: with status 0 the destination returns to 0 as
  // well.
  EXPECT_EQ(messages.Obj().MessageProcessStatus->AsInteger(), 0);
  EXPECT_EQ(messages.Obj().MessageDestination->AsInteger(), 0);
  ASSERT_TRUE(messages.Findkey({Variant(named)}));
  EXPECT_EQ(messages.Obj().MessageProcessStatus->AsInteger(), 1);
  EXPECT_EQ(messages.Obj().MessageDestination->AsInteger(), 1);
  // Set to another status the message keeps its destination.
  EXPECT_TRUE(ChangeGeUBLMessageProcessStatus(*db_, named, 2));
  // No message has this id, so the function reports false and does not create one or throw.
  EXPECT_FALSE(ChangeGeUBLMessageProcessStatus(*db_, 9999, 0));
}

TEST_F(APInvoice, ADeletedInvoiceTakesTheCostLinesLinksToItAndNoOthers) {
  const int32_t invoice = AddHead();
  lines_->ActiveMaster(nullptr);
  const std::string id = std::to_string(invoice);
  constexpr int32_t kCostLineToInvoice = 6;
  // A cost line's link runs from its UniqId to the invoice; the second is another cost line's
  // (whose UniqId reads as this invoice's id) to another invoice.
  const std::pair<std::string, std::string> links[] = {{"77", id}, {id, "999999"}};
  for (const auto& [from, to] : links)
    Post<_TTableGeLinks>([&](TzvTable& t) {
      t.FieldByNameZv("SystemUnit")->SetAsInteger(kCostLineToInvoice);
      t.FieldByNameZv("KeyFrom")->SetAsString(from);
      t.FieldByNameZv("KeyTo")->SetAsString(to);
    });
  // Index 0 is chosen so that the Findkey below takes a record id, which is what AddHead returned.
  heads_->SetIndexNumber(0);
  ASSERT_TRUE(heads_->Findkey({Variant(invoice)}));
  heads_->Delete();
  _TTableGeLinks left(db_.get());
  left.Open();
  std::vector<std::string> kept;
  for (left.First(); !left.Eof(); left.Next())
    if (left.Obj().SystemUnit->AsInteger() == kCostLineToInvoice) kept.push_back(left.Obj().KeyTo->AsString());
  // The surviving link has the invoice's id in KeyFrom. A delete that matched on KeyFrom, or on
  // either end, would have removed it too, so the list would come out empty.
  EXPECT_EQ(kept, std::vector<std::string>{"999999"});
}

// Three open invoices and one booked invoice share vendor, number R-1 and line number, so the date
// is what separates their rows. Deleting an invoice may take a row when it clearly belongs to that
// invoice; where a booked invoice matches on all four values, the row stays.
TEST_F(APInvoice, ALineTakesOnlyItsOwnBreakdownRowsNotThoseOfAnotherInvoiceOfTheSameNumber) {
  // Breakdown rows carry no head: the vendor, number, line and date tell whose they are.
  auto addRow = [&](int32_t sequence, uint32_t date, const char* text) {
    Post<_TTableAPInvoiceLineBreakdown>([&](TzvTable& t) {
      t.FieldByNameZv("VendorNumber")->SetAsString("10");
      t.FieldByNameZv("InvoiceNumber")->SetAsString("R-1");
      t.FieldByNameZv("InvoiceLineSequenceNumber")->SetAsInteger(sequence);
      t.FieldByNameZv("InvoiceDate")->SetAsInteger(static_cast<int32_t>(date));
      t.FieldByNameZv("InvoiceLineDescription")->SetAsString(text);
    });
  };
  // Returns the descriptions as a multiset, so the check depends neither on the order in which the
  // table returns rows nor on descriptions being unique.
  auto rows = [&] {
    _TTableAPInvoiceLineBreakdown t(db_.get());
    t.Open();
    std::multiset<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.insert(t.Obj().InvoiceLineDescription->AsString());
    return out;
  };
  const uint32_t march1 = PackDate(2024, 3, 1), march5 = PackDate(2024, 3, 5);
  const int32_t deleted = AddHead();
  AddLine(kPlainAccount, 100);
  const int32_t sequence = lines_->Obj().SequenceNumber->AsInteger();
  addRow(sequence, march1, "deleted");
  AddHead([&](APInvoiceHeadObject& h) { h.InvoiceDate->SetAsInteger(static_cast<int32_t>(march5)); });
  AddLine(kPlainAccount, 200);
  // Numbering starts again under each head, so both lines have the same number. The test needs
  // this: with different numbers the rows could be told apart without looking at the date.
  ASSERT_EQ(lines_->Obj().SequenceNumber->AsInteger(), sequence);
  addRow(sequence, march5, "kept");
  // A booked invoice of the same number and date as a third one: their rows cannot be told apart.
  const int32_t third = AddHead([&](APInvoiceHeadObject& h) { h.InvoiceDate->SetAsInteger(static_cast<int32_t>(march5 + 1)); });
  AddLine(kPlainAccount, 300);
  addRow(sequence, march5 + 1, "third");
  {
    _TTableAPInvoicePostedHead bookedHead(db_.get());
    _TTableAPInvoicePostedLine bookedLine(db_.get());
    bookedHead.Open();
    bookedLine.Open();
    bookedLine.ActiveMaster(&bookedHead);
    bookedHead.Insert();
    bookedHead.Obj().Vendor->SetAsString("10");
    bookedHead.Obj().InvoiceNumber->SetAsString("R-1");
    bookedHead.Obj().InvoiceDate->SetAsInteger(static_cast<int32_t>(march5 + 1));
    bookedHead.Post();
    bookedLine.Insert();
    bookedLine.Obj().Account->SetAsString(kPlainAccount);
    bookedLine.Obj().CurAmount->SetAsFloat(300);
    bookedLine.Obj().SequenceNumber->SetAsInteger(sequence);
    bookedLine.Post();
    ASSERT_EQ(bookedLine.Obj().SequenceNumber->AsInteger(), sequence);
    // The booked line was given no date by the test; it must have taken its head's date. Without
    // that, the booked invoice would not match the third one and the case would prove nothing.
    ASSERT_EQ(bookedLine.Obj().InvoiceDate->AsInteger(), static_cast<int32_t>(march5 + 1));
    bookedLine.ActiveMaster(nullptr);
  }
  addRow(sequence, march5 + 1, "booked");
  for (int32_t id : {deleted, third}) {
    ASSERT_TRUE(heads_->Findkey({Variant(id)}));
    heads_->Delete();
  }
  // Only the row of the first invoice goes. "kept" belongs to an invoice that is not deleted, and
  // "third" stays although its head is gone, since by vendor, number, line and date it could
  // equally be the booked invoice's row.
  EXPECT_EQ(rows(), (std::multiset<std::string>{"kept", "third", "booked"}));
}

TEST_F(APInvoice, ApprovalsDueDatesAndLineSums) {
  TzvDefaultDatabase& db = *db_;
  // A null result means that the vendor's invoices need no approval. Once Approve is set, the same
  // call gives a list that exists but is empty, because no approver is named. Callers have to keep
  // these two answers apart.
  EXPECT_EQ(GetApVendorApprovals(db, "10"), nullptr);
  {
    _TTableAPVendor v(db_.get());
    v.Open();
    v.SetIndexNumber(1);
    ASSERT_TRUE(v.Findkey({Variant("10")}));
    v.Edit();
    v.Obj().Approve->SetAsBoolean(true);
    // The term is named on the vendor before its record exists, as 15D itself is posted further
    // down. The vendor can be stored all the same.
    v.Obj().PaymentTerm->SetAsString("15D");
    v.Post();
  }
  auto approvers = GetApVendorApprovals(db, "10");
  ASSERT_NE(approvers, nullptr);
  EXPECT_TRUE(approvers->empty());
  // The payment term's whole rule: the 15th of the month, not the invoice date.
  Post<_TTableARPaymentTerms>([](TzvTable& t) {
    t.FieldByNameZv("Code")->SetAsString("15D");
    t.FieldByNameZv("MonthDay")->SetAsInteger(15);
  });
  EXPECT_EQ(APVendorDueDate(db, "10", PackDate(2024, 1, 5)), PackDate(2024, 1, 15));
  // For a vendor that does not exist there is no term to apply, and the invoice date itself comes
  // back.
  EXPECT_EQ(APVendorDueDate(db, "99", PackDate(2024, 1, 5)), PackDate(2024, 1, 5));
  // Months added end at the end of a month, as the customers' due dates do, whatever the length of
  // the invoice's month (not the 30th of May, nor the 28th of March).
  Post<_TTableARPaymentTerms>([](TzvTable& t) {
    t.FieldByNameZv("Code")->SetAsString("2M");
    t.FieldByNameZv("MonthsAdded")->SetAsInteger(2);
  });
  {
    _TTableAPVendor v(db_.get());
    v.Open();
    v.SetIndexNumber(1);
    ASSERT_TRUE(v.Findkey({Variant("10")}));
    v.Edit();
    v.Obj().PaymentTerm->SetAsString("2M");
    v.Post();
  }
  // The invoice's own month counts as the first of the two. From 10 April, April is one and May is
  // two, so the due date is 31 May; from 31 January 2024 it is the last day of February, the 29th
  // in a leap year.
  for (auto [invoice, due] : {std::pair{PackDate(2025, 4, 10), PackDate(2025, 5, 31)},
                              std::pair{PackDate(2025, 2, 10), PackDate(2025, 3, 31)},
                              std::pair{PackDate(2024, 1, 31), PackDate(2024, 2, 29)}})
    EXPECT_EQ(APVendorDueDate(db, "10", invoice), due) << invoice;
  const int32_t head = AddHead([](APInvoiceHeadObject& h) { h.CurAmount->SetAsFloat(1240); });
  // The line is stored as 1000 net and 240 VAT, which together equal the 1240 on the head. The
  // match is on the sum of the lines with VAT, and a difference of 1 on the head is enough to
  // break it.
  AddLine(kVatAccount, 1240);
  EXPECT_TRUE(APInvoiceHeadAndLinesMatch(db, head));
  heads_->Edit();
  heads_->Obj().CurAmount->SetAsFloat(1241);
  heads_->Post();
  EXPECT_FALSE(APInvoiceHeadAndLinesMatch(db, head));
  EXPECT_EQ(APTotalPaymentOnInvoice(db, head), 0);
}

TEST_F(APInvoice, UnitsFitForUBLDocuments) {
  // STK names a UBL unit, H87 is one, XX is a constant of another kind and names none.
  for (auto [code, ubl] : {std::pair{"STK", "C62"}, std::pair{"H87", ""}, std::pair{"XX", "ZZ"}})
    Post<_TTableInUnits>([&](TzvTable& t) {
      t.FieldByNameZv("Code")->SetAsString(code);
      t.FieldByNameZv("UBLUnit")->SetAsString(ubl);
    });
  for (auto [key, kind] : {std::pair{"C62", 1}, std::pair{"H87", 1}, std::pair{"XX", 2}})
    Post<_TTableUBLConstant>([&](TzvTable& t) {
      t.FieldByNameZv("Key")->SetAsString(key);
      t.FieldByNameZv("ConstantCategory")->SetAsInteger(kind);
    });
  // One row sets country and settings, then tests both functions. A unit passes if the UBL unit it
  // names, or failing that its own code, is a constant of category 1: STK through C62, H87 by
  // itself. XX is known but has category 2, giving 447; NONE is not in the unit table, giving 448.
  struct Case {
    const char* Country;
    int32_t Send, Receive;  // USEUBLTRANSFER, USEUBLRECEIVEINVOICE
    const char* Unit;
    bool Valid;
    int32_t Error;
    const char* Text;
    const char* Given;  // the unit on the line before UBLAssignINItemUnitCode with Unit as the item's
    const char* After;
  };
  const Case cases[] = {
      {"IS", 0, 0, "NONE", true, 0, "", "", ""},  // UBL not in use
      {"IS", 2, 2, "NONE", true, 0, "", "", ""},  // only 1 means in use
      {"SE", 1, 1, "NONE", true, 0, "", "", ""},
      {"SE", 1, 1, "STK", true, 0, "", "", ""},
      {"IS", 1, 0, "NONE", false, 448, "Eining finnst ekki í einingatöflu", "", ""},
      {"IS", 0, 1, "XX", false, 447, "Eining er ekki lögleg UBL eining. Sjá einingatöflu í birgðakerfi", "", ""},
      {"IS", 0, 1, "H87", true, 0, "", "  ", "H87"},
      {"IS", 1, 0, "STK", true, 0, "", "", "STK"},
      {"IS", 1, 0, "STK", true, 0, "", "KG", "KG"},
  };
  // The country is a global that outlives this test, so the old value is kept here and put back
  // after the last case.
  const std::string country = _SystemCountry;
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    db_->SetGeCtrlNumber(25732, c.Send);
    db_->SetGeCtrlNumber(25776, c.Receive);
    // Both outputs start with values that no case expects, so a call that left them untouched
    // would fail. Valid units must write error 0 and an empty text as well.
    int32_t error = -1;
    std::string text = "stale";
    EXPECT_EQ(UBLValidINItemsUnitCode(*db_, c.Unit, error, text), c.Valid) << c.Country << " " << c.Unit;
    EXPECT_EQ(error, c.Error) << c.Country << " " << c.Unit;
    EXPECT_EQ(text, c.Text) << c.Country << " " << c.Unit;
    std::string unit = c.Given;
    // The unit is changed in place, and the result tells whether it changed. An empty or blank
    // unit takes the item's own code, so STK and not C62. A unit already there, like KG, stays and
    // gives false, as does a unit that is not valid or a country where nothing is assigned.
    EXPECT_EQ(UBLAssignINItemUnitCode(*db_, unit, c.Unit), std::string(c.After) != c.Given) << c.Country << " " << c.Unit;
    EXPECT_EQ(unit, c.After) << c.Country << " " << c.Unit;
  }
  _SystemCountry = country;
}

TEST_F(APInvoice, OnHoldFilterFollowsTheLedgerEntry) {
  // Three heads: one whose ledger entry is on hold, one whose entry is not, one without entry.
  std::vector<int32_t> entries;
  // The order of the statuses fixes the order of the ids: entries[0] is the entry on hold and
  // entries[1] the free one. The heads below pick their entry by these positions.
  for (int32_t status : {1, 0}) {
    _TTableAPTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Vendor->SetAsString("10");
    t.Obj().Amount->SetAsFloat(100);
    t.Obj().APPaymentStatus->SetAsInteger(status);
    t.Post();
    entries.push_back(t.Obj().RecordId->AsInteger());
  }
  for (const char* number : {"R-HOLD", "R-FREE", "R-NONE"})
    AddHead([&](APInvoiceHeadObject& h) {
      h.InvoiceNumber->SetAsString(number);
      // The third character of the number selects the entry: H in R-HOLD gives the one on hold, F
      // in R-FREE the other. R-NONE is given no entry at all, so the filter must also cope with a
      // head that has nothing to look up.
      if (std::string(number) != "R-NONE") h.APTransactionId->SetAsInteger(entries[number[2] == 'H' ? 0 : 1]);
    });
  auto numbers = [this] {
    std::vector<std::string> out;
    for (heads_->First(); !heads_->Eof(); heads_->Next()) out.push_back(heads_->Obj().InvoiceNumber->AsString());
    return out;
  };
  heads_->SetIndexNumber(0);
  heads_->FilterOnHold(true);
  EXPECT_EQ(numbers(), std::vector<std::string>{"R-HOLD"});
  // Passing false takes the filter off again; it does not ask for the heads that are not on hold,
  // so R-HOLD is in the list as well.
  heads_->FilterOnHold(false);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"R-HOLD", "R-FREE", "R-NONE"}));
}

// Gives the same head to two targets through the two forms of AssignTo, a vendor ledger entry and
// a general journal line, and checks where they agree and where they differ. Neither record is
// posted; each is inserted, filled, compared and cancelled.
TEST_F(APInvoice, HeadGivesTheLedgerEntryAndJournalLineOfItsBooking) {
  AddPostingGroup();
  // A payment term the ledger entry's own rules would put into its due date.
  Post<_TTableARPaymentTerms>([](TzvTable& t) {
    t.FieldByNameZv("Code")->SetAsString("30D");
    t.FieldByNameZv("NumberOfDays")->SetAsInteger(30);
  });
  EditVendor([](APVendorObject& v) { v.PaymentTerm->SetAsString("30D"); });
  struct Case {
    const char* What;
    int32_t DebCred;
    const char* Currency;
    double Exchange, CurAmount;
    const char* Dim1;
    int32_t Approval, Slip;
    // The ledger entry: amount, currency amount, debit/credit, record type, department, approved,
    // payment slip in use; the journal line's currency amount.
    double Amount, EntryCur;
    int32_t EntryDebCred, RecordType;
    const char* EntryDim1;
    bool Approved, UseOCR;
    double LineCur;
  };
  // The first case is 50 dollars at 120, so 6000, negative in the ledger because an invoice is
  // owed to the vendor. It has no department and takes D9 from the posting group. The credit note
  // keeps its 800 positive and its own D1; its approval status 1 makes the entry not approved, and
  // slip kind 4 leaves OCR unused.
  const Case cases[] = {
      {"invoice in dollars", 0, "USD", 120, 50, "", 0, 2, -6000, -50, 1, 2, "D9", true, true, -50},
      {"credit note", 1, "", 1, 800, "D1", 1, 4, 800, 800, 0, 3, "D1", false, false, 800},
  };
  // Thirty days from 1 March would be 31 March. The head says 9 March instead, so the check fails
  // if the ledger entry works out a due date from the vendor's term.
  const uint32_t due = PackDate(2024, 3, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    heads_->Insert();
    APInvoiceHeadObject& h = heads_->Obj();
    h.Vendor->SetAsString("10");
    h.InvoiceNumber->SetAsString(c.DebCred == 0 ? "B-INVOICE" : "B-CREDIT");  // 12 characters at most
    h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 1)));
    h.DueDate->SetAsInteger(static_cast<int32_t>(due));
    h.Voucher->SetAsString("77");
    h.Text->SetAsString("Varahlutir");
    h.DebCred->SetAsInteger(c.DebCred);
    h.CurrencyCode->SetAsString(c.Currency);
    h.Exchange->SetAsFloat(c.Exchange);
    h.CurAmount->SetAsFloat(c.CurAmount);
    h.Dim1->SetAsString(c.Dim1);
    h.ApprovedStatus1->SetAsInteger(c.Approval);
    // Set after the vendor, because setting the vendor chooses a slip kind from its payment mode
    // and would overwrite this value.
    h.TypeOfPaymentSlip->SetAsInteger(c.Slip);
    h.OCRSlipNumber->SetAsString("4711");
    heads_->Post();
    _TTableAPTrans entry(db_.get());
    entry.Open();
    entry.Insert();
    heads_->AssignTo(entry.Obj());
    APTransObject& e = entry.Obj();
    EXPECT_EQ(e.Origin->AsInteger(), 9);
    EXPECT_EQ(e.HeadId->AsInteger(), h.RecordId->AsInteger());
    EXPECT_EQ(e.JournalType->AsInteger(), -1);
    EXPECT_EQ(e.JournalDate->AsInteger(), static_cast<int32_t>(PackDate(2024, 3, 1)));
    EXPECT_EQ(e.DueDate->AsInteger(), static_cast<int32_t>(due));
    // Vouchers are stored right-justified in ten characters. Comparing with a bare "77" would fail
    // unless the padding is first taken off with _BOff, as is done for the sub-account below.
    EXPECT_EQ(e.Voucher->AsString(), RightJustified("77", 10));
    EXPECT_DOUBLE_EQ(e.Amount->AsFloat(), c.Amount);
    EXPECT_DOUBLE_EQ(e.InputAmount->AsFloat(), c.Amount);
    EXPECT_DOUBLE_EQ(e.ABSAmount->AsFloat(), std::abs(c.Amount));
    EXPECT_DOUBLE_EQ(e.CurAmount->AsFloat(), c.EntryCur);
    EXPECT_DOUBLE_EQ(e.Exchange->AsFloat(), c.Exchange);
    EXPECT_EQ(e.DebCred->AsInteger(), c.EntryDebCred);
    EXPECT_EQ(e.APRecordType->AsInteger(), c.RecordType);
    EXPECT_EQ(e.Dim1->AsString(), c.EntryDim1);
    EXPECT_EQ(e.LedgerAccount->AsString(), "2800");
    EXPECT_EQ(e.Approved->AsBoolean(), c.Approved);
    EXPECT_EQ(e.UseOCR->AsBoolean(), c.UseOCR);
    EXPECT_EQ(e.OCRSlipNumber->AsString(), "4711");
    EXPECT_EQ(e.Text->AsString(), "Varahlutir");
    entry.Cancel();
    _TTableGLJournalLine journal(db_.get());
    journal.Open();
    journal.Insert();
    heads_->AssignTo(journal.Obj());
    GLJournalLineObject& j = journal.Obj();
    EXPECT_EQ(j.Account->AsString(), "2800");
    EXPECT_EQ(_BOff(j.SubAccount->AsString()), "10");
    // Here the two targets part: with no department on the head, the ledger entry gets D9 while
    // the journal line stays empty.
    EXPECT_EQ(j.Dim1->AsString(), c.Dim1);  // the head's department, even none
    EXPECT_EQ(j.JournalType->AsInteger(), 0);
    EXPECT_EQ(j.PostOriginCode->AsInteger(), 1);
    EXPECT_EQ(j.DueDate->AsInteger(), static_cast<int32_t>(due));
    EXPECT_DOUBLE_EQ(j.CurAmount->AsFloat(), c.LineCur);
    EXPECT_DOUBLE_EQ(j.Amount->AsFloat(), c.Amount);
    EXPECT_EQ(j.DebCred->AsInteger(), c.Amount < 0 ? 1 : 0);
    journal.Cancel();
  }
}

TEST_F(APInvoice, LinesGiveTheirLedgerRecordsByKind) {
  AddPostingGroup();
  // 3100 keeps currency amounts, 3000 does not.
  Post<_TTableGLAccount>([](TzvTable& t) {
    t.FieldByNameZv("Number")->SetAsString("3100");
    t.FieldByNameZv("UseCurrency")->SetAsBoolean(true);
  });
  AddHead([](APInvoiceHeadObject& h) {
    h.CurrencyCode->SetAsString("USD");
    h.Exchange->SetAsFloat(100);
    h.Voucher->SetAsString("88");
    h.DueDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 31)));
  });
  auto line = [this](int32_t kind, const char* account, const char* sub, double cur) {
    // The lines of this test are not posted, since AssignTo works from the record being edited. A
    // line still open from the previous step is therefore dropped before the next one begins.
    if (lines_->State() != dsBrowse) lines_->Cancel();
    lines_->Insert();
    APInvoiceLineObject& l = lines_->Obj();
    l.InvoiceLineType->SetAsInteger(kind);
    l.SubAccount->SetAsString(sub);  // on an expense or payment line it names the account too
    l.Account->SetAsString(account);
    l.CurAmount->SetAsFloat(cur);
  };
  using Journal = std::tuple<std::string, std::string, int32_t, std::string, double, double, int32_t>;
  auto journal = [this](_TTableGLJournalLine& j) {
    if (j.State() != dsBrowse) j.Cancel();
    j.Insert();
    lines_->AssignTo(j.Obj());
    GLJournalLineObject& o = j.Obj();
    return Journal(o.Account->AsString(), _BOff(o.SubAccount->AsString()), o.JournalType->AsInteger(),
                   o.CurrencyCode->AsString(), o.CurAmount->AsFloat(), o.Amount->AsFloat(), o.DebCred->AsInteger());
  };
  _TTableGLJournalLine j(db_.get());
  j.Open();
  const std::string local = LocalCurrency(*db_);
  // An expense on an account without currencies books the local amount in the local currency.
  line(0, kPlainAccount, "", 10);
  // Ten dollars at rate 100 are 1000 in local money. As the account keeps no currency amounts,
  // both amounts become 1000 and the currency becomes the local one; on account 3100 the same line
  // keeps USD and 10.
  EXPECT_EQ(journal(j), (Journal(kPlainAccount, "10", 0, local, 1000, 1000, 0)));
  EXPECT_EQ(j.Obj().InvoiceNumber->AsString(), "R-1");
  line(0, "3100", "", 10);
  EXPECT_EQ(journal(j), (Journal("3100", "10", 0, "USD", 10, 1000, 0)));
  // A payment is negated; a stock-item line carries no amounts.
  line(1, kPlainAccount, "", 10);
  EXPECT_EQ(journal(j), (Journal(kPlainAccount, "10", 0, "USD", -10, -1000, 1)));
  line(4, kPlainAccount, "", 10);
  EXPECT_EQ(journal(j), (Journal(kPlainAccount, "10", 0, "USD", 0, 0, 0)));
  // A set-off takes two calls: the customer's side negated, then the vendor's collective account.
  line(2, kPlainAccount, "500", 10);
  // The first of the two calls books the customer's side: journal type 1, sub-account 500 and
  // -1000. It also raises NeedAssignToExtra, which tells the caller to insert another journal line
  // and call AssignTo again from the same invoice line.
  EXPECT_EQ(journal(j), (Journal(kPlainAccount, "500", 1, "USD", -10, -1000, 1)));
  EXPECT_EQ(j.Obj().SubAccount->AsString(), RightJustified("500", 12));
  EXPECT_TRUE(lines_->NeedAssignToExtra);
  // The second call gives the counter-entry on the posting group's account with its department D9.
  // Together the two lines cancel out, -1000 and +1000, and the flag drops, so a caller that loops
  // on it stops here.
  EXPECT_EQ(journal(j), (Journal("2800", "2800", 0, "USD", 10, 1000, 0)));
  EXPECT_EQ(j.Obj().Dim1->AsString(), "D9");
  EXPECT_FALSE(lines_->NeedAssignToExtra);
  j.Cancel();
  // The ledger entries of an expense line of the invoice.
  line(0, kPlainAccount, "", 10);
  _TTableAPTrans entries(db_.get());
  entries.Open();
  entries.Insert();
  lines_->AssignTo(entries.Obj());
  APTransObject& e = entries.Obj();
  EXPECT_EQ(e.JournalType->AsInteger(), 2);
  EXPECT_EQ(e.JournalHCode->AsString(), "AP");
  EXPECT_EQ(e.JournalDate->AsInteger(), static_cast<int32_t>(PackDate(2024, 3, 1)));
  EXPECT_EQ(e.DueDate->AsInteger(), static_cast<int32_t>(PackDate(2024, 3, 31)));
  EXPECT_EQ(e.CurrencyCode->AsString(), "USD");
  // In the vendor ledger the expense has the opposite sign to the general ledger record checked
  // further down: -1000 here and +1000 there for the same line, since one shows the debt and the
  // other the cost.
  EXPECT_DOUBLE_EQ(e.Amount->AsFloat(), -1000);
  EXPECT_DOUBLE_EQ(e.CurAmount->AsFloat(), -10);
  EXPECT_EQ(e.DebCred->AsInteger(), 1);
  entries.Cancel();
  _TTableGlTGrans ledger(db_.get());
  ledger.Open();
  ledger.Insert();
  lines_->AssignTo(ledger.Obj());
  GLTransObject& g = ledger.Obj();
  EXPECT_EQ(g.Account->AsString(), kPlainAccount);
  EXPECT_EQ(g.Origin->AsInteger(), 9);
  EXPECT_EQ(g.JournalHCode->AsString(), "AP");
  EXPECT_EQ(_BOff(g.Voucher->AsString()), "88");
  EXPECT_DOUBLE_EQ(g.Amount->AsFloat(), 1000);
  EXPECT_DOUBLE_EQ(g.CurAmount->AsFloat(), 10);
  EXPECT_EQ(g.PeriodId->AsInteger(), AccountPeriodIdForDate(*db_, PackDate(2024, 3, 1), false));
  ledger.Cancel();
  lines_->Cancel();
}

TEST_F(APInvoice, ACopiedInvoiceKeepsItsFieldsAndStartsWithoutLines) {
  const int32_t source = AddHead([](APInvoiceHeadObject& h) {
    h.Text->SetAsString("Frumrit");
    h.CurAmount->SetAsFloat(800);
  });
  AddLine(kPlainAccount, 300);
  AddLine(kPlainAccount, 500);
  ASSERT_EQ(heads_->Obj().LineCounter->AsInteger(), 2);
  // The source is read through a table of its own, because heads_ itself moves to a new record
  // with the Insert below.
  _TTableAPInvoiceHead sources(db_.get());
  sources.Open();
  ASSERT_TRUE(sources.Findkey({Variant(source)}));
  heads_->Insert();
  heads_->AssignObjValues(sources.Obj(), true);
  // Must come after the values are copied, since it clears what belongs to the source's lines: the
  // amount goes from 800 to 0, the line counter from 2 to 0, and the next line number back to 1.
  // Text and invoice date remain.
  heads_->ClearHeadForInsertLines(true);
  APInvoiceHeadObject& h = heads_->Obj();
  // The copy keeps the invoice date; a vendor typed anew would have made it today's.
  EXPECT_EQ(h.InvoiceDate->AsInteger(), static_cast<int32_t>(PackDate(2024, 3, 1)));
  EXPECT_EQ(h.Text->AsString(), "Frumrit");
  EXPECT_DOUBLE_EQ(h.CurAmount->AsFloat(), 0);
  EXPECT_EQ(h.LineCounter->AsInteger(), 0);
  EXPECT_EQ(heads_->LineNextSeqNumber(), 1u);
  h.InvoiceNumber->SetAsString("R-2");
  heads_->Post();
  const int32_t copy = h.RecordId->AsInteger();
  EXPECT_NE(copy, source);
  _TTableAPInvoiceLine sourceLines(db_.get());
  sourceLines.Open();
  sourceLines.SetRange({Variant(source)}, {Variant(source)});
  for (sourceLines.First(); !sourceLines.Eof(); sourceLines.Next()) {
    lines_->Insert();
    // The new head is passed along with the source line, so the copy takes its head id and invoice
    // number from that head while number, account and amount come from the source.
    lines_->AssignObjValues(sourceLines.Obj(), h);
    lines_->Post();
  }
  const Rows from = Lines(source);
  ASSERT_EQ(from.size(), 2u);
  EXPECT_EQ(Lines(copy), from);  // the same numbers, kinds and amounts, under the new head
  EXPECT_EQ(h.LineCounter->AsInteger(), 2);
  // The total was built up by posting the copied lines, 300 + 500, and was not carried over from
  // the source head.
  EXPECT_DOUBLE_EQ(h.LedgerTotal->AsFloat(), 800);
  lines_->First();
  EXPECT_EQ(lines_->Obj().InvoiceNumber->AsString(), "R-2");
  EXPECT_EQ(lines_->Obj().HeadId->AsInteger(), copy);
}

TEST_F(APInvoice, TheHeadsOwnVendorAndLedgerTables) {
  _TTableAPInvoiceHead closed(db_.get());
  try {
    // The vendor table is not there until the head table is opened, and asking for it earlier
    // throws. ADD_FAILURE on the next line is reached if no exception comes.
    closed.GetVendorObj();
    ADD_FAILURE() << "no vendor table before the head is opened";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Error _TTableAPVendor.GetVendorObj");
  }
  Post<_TTableAPVendor>([](TzvTable& t) {
    t.FieldByNameZv("Number")->SetAsString("20");
    t.FieldByNameZv("Name")->SetAsString("Seinni");
  });
  AddHead();
  AddHead([](APInvoiceHeadObject& h) { h.Vendor->SetAsString("20"); });
  heads_->SetIndexNumber(0);
  heads_->First();
  ASSERT_NE(heads_->GetVendorObj(), nullptr);
  EXPECT_EQ(_BOff(heads_->GetVendorObj()->Number->AsString()), "10");
  heads_->Next();
  ASSERT_NE(heads_->GetVendorObj(), nullptr);
  EXPECT_EQ(heads_->GetVendorObj()->Name->AsString(), "Seinni");
  // A vendor typed anew is read again: a change made since shows.
  EditVendor([](APVendorObject& v) { v.Name->SetAsString("Nýtt nafn"); });
  heads_->Edit();
  heads_->Obj().Vendor->SetAsString("10");
  ASSERT_NE(heads_->GetVendorObj(), nullptr);
  EXPECT_EQ(heads_->GetVendorObj()->Name->AsString(), "Nýtt nafn");
  // A vendor number that does not exist gives null and not the vendor found last, so callers must
  // test the result before using it.
  heads_->Obj().Vendor->SetAsString("99");
  EXPECT_EQ(heads_->GetVendorObj(), nullptr);
  heads_->Cancel();
  // The ledger table gives the payment status its caption and texts.
  _TTableAPTrans ledger(db_.get());
  ledger.Open();
  heads_->CreateAPTransTable();
  TzvField* status = heads_->FieldByNameZv("APPaymentStatus");
  // The label and the list of choices shown on the head must be those of the ledger's own field.
  // Both are compared with an open ledger table, so the test holds whatever the texts are.
  EXPECT_EQ(status->DisplayLabel(), ledger.Obj().APPaymentStatus->DisplayLabel());
  EXPECT_EQ(status->ComboKey(), ledger.Obj().APPaymentStatus->ComboKey());
}

TEST_F(APInvoice, LinesShowTheirAccountAndAmountColumns) {
  // The last value is the account's subgroup. By the expected rows, 0 puts an amount in the income
  // column and 1 in the expenditure column.
  for (auto [number, name, sub] : {std::tuple{"4000", "Sala", 0}, std::tuple{"5000", "Innkaup", 1}})
    Post<_TTableGLAccount>([&](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString(number);
      t.FieldByNameZv("Name")->SetAsString(name);
      t.FieldByNameZv("SubGroup")->SetAsInteger(sub);
    });
  const int32_t head = AddHead();
  AddLine("4000", -150);
  AddLine("5000", 90);
  AddLine("4999", 20);  // not in the chart: amounts only
  _TTableAPInvoiceLine t(db_.get());
  t.Open();
  // These columns are switched on by name before the range is set and the lines are read, as with
  // the head's explanatory text.
  for (const char* f : {"AccountName", "DebetAmount", "CreditAmount", "IncomeAmount", "ExpenditureAmount"})
    t.FieldByNameZv(f)->SetActive(true);
  t.SetRange({Variant(head)}, {Variant(head)});
  struct Row {
    std::string Name;
    double Debet, Credit, Income, Expenditure;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  for (t.First(); !t.Eof(); t.Next()) {
    auto f = [&t](const char* name) { return t.FieldByNameZv(name)->AsFloat(); };
    rows.push_back({t.FieldByNameZv("AccountName")->AsString(), f("DebetAmount"), f("CreditAmount"),
                    f("IncomeAmount"), f("ExpenditureAmount")});
  }
  // The sign picks debit or credit, and the columns hold positive amounts: -150 on 4000 shows as
  // 150 credit and 150 income. Account 4999 has no record to give a name or subgroup, so its 20
  // appears as debit and in neither of the other two columns.
  EXPECT_EQ(rows, (std::vector<Row>{{"Sala", 0, 150, 150, 0}, {"Innkaup", 90, 0, 0, 90}, {"", 20, 0, 0, 0}}));
}

TEST_F(APInvoice, AUserKeptToADepartmentSeesOnlyItsLines) {
  db_->SetGeCtrlNumber(2, 1);  // departments in use
  Post<_TTableGeEmpl>([](TzvTable& t) {
    t.FieldByNameZv("Number")->SetAsString("7");
    t.FieldByNameZv("Dim1")->SetAsString("D1");
  });
  const int32_t head = AddHead();
  for (const char* dim : {"D1", "D2", "D1"}) {
    lines_->Insert();
    lines_->Obj().Account->SetAsString(kPlainAccount);
    lines_->Obj().Dim1->SetAsString(dim);
    lines_->Obj().CurAmount->SetAsFloat(100);
    lines_->Post();
  }
  // A new table is opened on each call, after setUser has stored the setting, so every answer
  // reflects the user's current restriction.
  auto seen = [&] {
    _TTableAPInvoiceLine t(db_.get());
    t.Open();
    t.SetRange({Variant(head)}, {Variant(head)});
    std::vector<std::string> dims;
    for (t.First(); !t.Eof(); t.Next()) dims.push_back(t.Obj().Dim1->AsString());
    return dims;
  };
  auto setUser = [&](const char* employee, bool kept) {
    TzvTable& users = db_->SharedTable(IDTABLEUSERS);
    users.SetIndexNumber(1);
    // The current user may or may not have a record yet, so it is edited if found and inserted
    // otherwise. This lets the helper be called repeatedly without adding a second record for the
    // same user.
    if (users.Findkey({Variant(db_->UserId())})) users.Edit();
    else users.Insert();
    users.FieldByNameZv("UserId")->SetAsString(db_->UserId());
    users.FieldByNameZv("Employee")->SetAsString(employee);
    users.FieldByNameZv("GLOnlyEmployeeDim1Trans")->SetAsBoolean(kept);
    users.Post();
  };
  const std::vector<std::string> all{"D1", "D2", "D1"};
  setUser("7", false);
  EXPECT_EQ(seen(), all);
  setUser("7", true);
  // The D2 line is hidden, not removed: the last step reads all three lines again under the same
  // head.
  EXPECT_EQ(seen(), (std::vector<std::string>{"D1", "D1"}));
  setUser("", true);  // no employee, no department: nothing to keep to
  EXPECT_EQ(seen(), all);
}

TEST_F(APInvoice, AVendorGivesItsSlipKindApproversAndApprovalState) {
  EditVendor([](APVendorObject& v) {
    v.Approve->SetAsBoolean(true);
    v.Approverer->SetAsString("1");
    v.Approverer2->SetAsString("2");
    v.Approverer3->SetAsString("3");
  });
  db_->SetGeCtrlNumber(75, 4);  // AP-APPROVEDSTATUS: a new invoice waits for approval
  const std::string country = _SystemCountry;
  struct SlipCase {
    const char* Country;
    const char* Mode;
    int32_t Slip;
  };
  // The payment mode is compared without regard to case, as "ib" shows. GM and CG share kind 3,
  // and an unknown or empty mode gives 4. Outside Iceland even IB gives 4, so the country is
  // tested along with the mode.
  const SlipCase slips[] = {{"IS", "BM", 0}, {"IS", "ib", 1}, {"IS", "ABG", 2}, {"IS", "GM", 3}, {"IS", "CG", 3},
                            {"IS", "XX", 4}, {"IS", "", 4},   {"SE", "IB", 4}};
  for (const SlipCase& c : slips) {
    _SystemCountry = c.Country;
    EditVendor([&](APVendorObject& v) { v.PaymentMode->SetAsString(c.Mode); });
    heads_->Insert();
    // Setting the vendor is what fills the slip kind and the three approval states, so the checks
    // follow at once and the head is not posted.
    heads_->Obj().Vendor->SetAsString("10");
    EXPECT_EQ(heads_->Obj().TypeOfPaymentSlip->AsInteger(), c.Slip) << c.Country << " " << c.Mode;
    for (TzvField* f : {heads_->Obj().ApprovedStatus1, heads_->Obj().ApprovedStatus2, heads_->Obj().ApprovedStatus3})
      EXPECT_EQ(f->AsInteger(), 4);
    heads_->Cancel();
  }
  _SystemCountry = country;
  struct ApproverCase {
    int32_t Count;  // AP-APPROVEDBYCOUNT
    const char* Second;
    const char* Third;
  };
  // The setting counts approvers beyond the first: 0 fills one, 1 fills two and 2 fills three,
  // although the vendor names three every time. The fields of an unused approver are hidden as
  // well as empty.
  for (const ApproverCase& c : {ApproverCase{0, "", ""}, ApproverCase{1, "2", ""}, ApproverCase{2, "2", "3"}}) {
    SCOPED_TRACE(c.Count);
    db_->SetGeCtrlNumber(74, c.Count);
    // The table is created after the setting is written, once per case, so both the values and the
    // visibility of the fields are decided under the new count.
    _TTableAPInvoiceHead t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Vendor->SetAsString("10");
    EXPECT_EQ(_BOff(t.Obj().ApprovedBy->AsString()), "1");
    EXPECT_EQ(_BOff(t.Obj().ApprovedBy2->AsString()), c.Second);
    EXPECT_EQ(_BOff(t.Obj().ApprovedBy3->AsString()), c.Third);
    EXPECT_EQ(t.Obj().ApprovedBy2->VisibleSystemState(), c.Count >= 1);
    EXPECT_EQ(t.Obj().FromApprovement2->VisibleSystemState(), c.Count >= 1);
    EXPECT_EQ(t.Obj().ApprovedBy3->VisibleSystemState(), c.Count >= 2);
    EXPECT_EQ(t.Obj().ApprovedStatus3->VisibleSystemState(), c.Count >= 2);
    t.Cancel();
  }
}

TEST_F(APInvoice, VouchersComeFromTheSeriesTheSettingsName) {
  struct Case {
    const char* What;
    std::vector<std::pair<int32_t, int32_t>> Numbers;     // company settings
    std::vector<std::pair<int32_t, const char*>> Strings;  // company strings
    int32_t Origin;                                        // InvoiceOrigin
    int32_t OrderJournal;                                  // POJournalFixedNumber
    bool Approve;                                          // the vendor's invoices are approved
    const char* AfterVendor;
    const char* AfterNumber;
  };
  // Two ways to number are covered. A series counts up its stored string when the vendor is set,
  // IR0099 to IR0100, and the invoice number then leaves it alone. A prefix has to wait for the
  // invoice number, so the voucher is empty first and then IR- plus R-5. An invoice from an order
  // journal or a received message can use settings of its own.
  const Case cases[] = {
      {"special series", {{26, 1}}, {{7, "IR0099"}}, 0, 0, false, "IR0100", "IR0100"},
      {"no stamp before approval", {{26, 1}}, {{7, "IR0099"}}, 0, 0, true, "", ""},
      {"stamped on creation", {{26, 1}, {24641, 1}}, {{7, "IR0099"}}, 0, 0, true, "IR0100", "IR0100"},
      {"prefixed invoice number", {{26, 2}}, {{8, "IR-"}}, 0, 0, false, "", "IR-R-5"},
      {"order journal blocks", {{26, 2}, {18009, 1}}, {{8, "IR-"}}, 0, 7, false, "", ""},
      {"order journal series", {{24992, 1}, {24993, 1}}, {{24926, "PO0009"}}, 0, 7, false, "PO0010", "PO0010"},
      {"order journal prefix", {{24992, 1}, {24994, 1}}, {{24927, "PO-"}}, 0, 7, false, "", "PO-R-5"},
      {"received series", {{24801, 1}, {163, 1}, {26, 2}}, {{102, "B10"}}, 1, 0, false, "B11", "B11"},
      {"received prefix", {{24801, 1}, {163, 2}}, {{103, "UBL-"}}, 1, 0, false, "", "UBL-R-5"},
      {"received, own series off", {{26, 2}}, {{8, "IR-"}}, 1, 0, false, "", "IR-R-5"},
  };
  const std::vector<int32_t> settings{26, 24641, 18009, 24992, 24993, 24994, 24801, 163};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Every switch is put back to 0 before a case sets its own, so no case inherits a series from
    // the one before. The strings are written anew by each case that uses them, whatever an
    // earlier count left there.
    for (int32_t n : settings) db_->SetGeCtrlNumber(n, 0);
    for (auto [n, v] : c.Numbers) db_->SetGeCtrlNumber(n, v);
    for (auto [n, v] : c.Strings) db_->SetGeCtrlString(n, v);
    EditVendor([&](APVendorObject& v) { v.Approve->SetAsBoolean(c.Approve); });
    heads_->Insert();
    APInvoiceHeadObject& h = heads_->Obj();
    // Origin and order journal are set before the vendor, because setting the vendor may stamp the
    // voucher at once, and these two fields decide which series it comes from.
    h.InvoiceOrigin->SetAsInteger(c.Origin);
    h.POJournalFixedNumber->SetAsInteger(c.OrderJournal);
    h.Vendor->SetAsString("10");
    EXPECT_EQ(_BOff(h.Voucher->AsString()), c.AfterVendor);
    h.InvoiceNumber->SetAsString("R-5");
    EXPECT_EQ(_BOff(h.Voucher->AsString()), c.AfterNumber);
    heads_->Cancel();
  }
  // The order journal's own voucher numbers: its series, counted and written back, else its prefix.
  for (int32_t n : {24993, 24994}) db_->SetGeCtrlNumber(n, 0);
  EXPECT_EQ(PojNextVoucherNumber(*db_, "R-9"), "");
  db_->SetGeCtrlNumber(24994, 1);
  db_->SetGeCtrlString(24927, "K");
  EXPECT_EQ(PojNextVoucherNumber(*db_, "R-9"), "KR-9");
  // The prefix setting is still on at this point, so the next result also shows that the series
  // goes before the prefix when both are in use.
  db_->SetGeCtrlNumber(24993, 1);
  db_->SetGeCtrlString(24926, "PO0099");
  EXPECT_EQ(PojNextVoucherNumber(*db_, "R-9"), "PO0100");
  EXPECT_EQ(PojNextVoucherNumber(*db_, "R-9"), "PO0101");
  // The last number given is stored back in the setting, so the next call continues from it:
  // PO0099 gave PO0100 and then PO0101. The invoice number passed in plays no part in a series.
  EXPECT_EQ(db_->GetGeCtrlString(24926), "PO0101");
}

}  // namespace
}  // namespace zv::testing

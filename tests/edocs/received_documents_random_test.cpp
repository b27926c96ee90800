// Received e-documents under random use on the demo company: messages received into the ledger
// (of every length, so their text takes one piece or several), invoices and credit notes imported
// from them into the vendor's journal (some refused: a number the journal holds already, a tax rate
// that does not fit) or as goods receipts, orders imported as sales orders (some refused: an item
// the company does not sell), imported documents deleted, messages deleted, each step followed by
// the invariants: a message's text is read back as it came, and no piece is left of a message that
// is gone; every journal head, goods receipt and sales order made of a message names a message
// that is there; a journal head's amount equals its lines, a vendor's invoice number is in the
// journal once, and every breakdown row finds its invoice; a receipt's and an order's line counter
// equals its lines, a receipt's amount equals its lines, and no line is left of either once it is
// gone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "edocs/bdoc_data_service.h"
#include "edocs/bdocs_service.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tools/install/demo/edocs/edocument_samples.h"
#include "tools/install/demo/edocs/received_edocuments.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {
namespace {

using testing::RandomSteps;
using testing::RunRandomStations;
using testing::TRandomFailure;
using testing::TRandomOperation;
using testing::TStationOperations;

class ReceivedDocumentsRandom : public test::InstallationTest {
protected:
  ReceivedDocumentsRandom() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    service_ = std::make_unique<TBDOCzvDataService>(*db_);
    reader_.Database = db_.get();
  }
  void TearDown() override {
    for (auto* kept : {&soHeads_, &soLines_, &pojHeads_, &pojLines_}) kept->reset();
    service_.reset();
    InstallationTest::TearDown();
  }

  template <class T>
  static const T* Pick(std::mt19937& random, const std::vector<T>& from) {
    if (from.empty()) return nullptr;
    return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  }
  std::vector<int32_t> Ids(TzvTable& t) {
    t.Open();
    std::vector<int32_t> ids;
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
    return ids;
  }
  std::vector<int32_t> Messages() {
    _TTableGeUBLHead t(db_.get());
    return Ids(t);
  }
  // The sales orders made of received orders.
  std::vector<int32_t> Orders() {
    _TTableSoHead heads(db_.get());
    heads.Open();
    std::vector<int32_t> ids;
    for (heads.First(); !heads.Eof(); heads.Next())
      if (heads.Obj().Origin->AsInteger() == kOriginReceivedOrder) ids.push_back(heads.Obj().RecordId->AsInteger());
    return ids;
  }
  static constexpr int32_t kOriginReceivedOrder = 15;

  // An order as a customer might send it: the demo order under a number of a few, of one to three
  // lines, now and then of an item the company does not sell.
  static std::string OrderDocument(std::mt19937& random) {
    std::string xml = ReplaceString(DemoUblOrder(), "P-5512", "P-55" + std::to_string(10 + random() % 6));
    const size_t from = xml.find("<cac:OrderLine>"), to = xml.find("</cac:OrderLine>") + 16;
    const std::string line = xml.substr(from, to - from);
    std::string lines;
    for (int i = 1, n = 1 + static_cast<int>(random() % 3); i <= n; ++i) {
      std::string l = ReplaceString(line, "<cbc:ID>1</cbc:ID>", "<cbc:ID>" + std::to_string(i) + "</cbc:ID>");
      l = ReplaceString(l, ">10</cbc:Quantity>", ">" + std::to_string(1 + random() % 20) + "</cbc:Quantity>");
      if (random() % 6 == 0) l = ReplaceString(l, "PAP-A4", "EKKI-TIL");
      lines += l;
    }
    return xml.substr(0, from) + lines + xml.substr(to);
  }

  // A document as a vendor might send it: the demo invoice or credit note under a number of a few,
  // a note of any length, now and then a tax rate that does not fit its code.
  std::string Document(std::mt19937& random, bool& credit) {
    credit = random() % 3 == 0;
    std::string xml = credit ? DemoUblCreditNote() : DemoUblInvoice();
    const std::string number = (credit ? "K-2026-00" : "R-2026-00") + std::to_string(10 + random() % 6);
    xml = ReplaceString(xml, credit ? "K-2026-0007" : "R-2026-0041", number);
    const std::string note(static_cast<size_t>(random() % 5000), static_cast<char>('a' + random() % 26));
    xml = ReplaceString(xml, "<cbc:Note>", "<cbc:Note>" + note);
    if (!credit && random() % 5 == 0) xml = ReplaceString(xml, "<cbc:ID>AA</cbc:ID>", "<cbc:ID>S</cbc:ID>");
    return xml;
  }

  std::vector<TRandomOperation> Operations() {
    return {
        {"receive a message",
         [this](std::mt19937& random) {
           TUBLMessageLedgerModel m;
           bool credit = false;
           const bool order = random() % 3 == 0;
           m.FXmlStr = order ? OrderDocument(random) : Document(random, credit);
           m.SetMessageAction(order ? "SubmitOrder" : credit ? "CorrectWithCredit" : "SubmitInvoice");
           m.FMessageId = tag_ + "-" + std::to_string(++received_);
           m.FSourcePartyInfo = std::string("KT:") + kDemoEdocSupplierId;
           const int32_t id = service_->AddToMessageLedger(m);
           // Kept without the blanks and line ends around it, as the ledger keeps it.
           const size_t first = m.FXmlStr.find_first_not_of(" \t\r\n");
           texts_[id] = m.FXmlStr.substr(first, m.FXmlStr.find_last_not_of(" \t\r\n") - first + 1);
         },
         2},
        {"import a message",
         [this](std::mt19937& random) {
           const auto messages = Messages();
           const int32_t* id = Pick(random, messages);
           if (id == nullptr) return;
           const std::string xml = service_->GetMessageLedgerDocFromRecId(*id);
           // An invoice or credit note goes to the vendor's journal or, as a delivery, to goods receipts.
           const bool receipt = random() % 2 == 0;
           if (xml.find("<Order") != std::string::npos)
             service_->InsertBDocOrder(reader_.ConvertOrderToRmIObj(xml), *id);
           else if (xml.find("<CreditNote") != std::string::npos && receipt)
             service_->InsertBDocPOJCreditNote(reader_.ConvertCreditNoteToRmObj(xml), *id);
           else if (xml.find("<CreditNote") != std::string::npos)
             service_->InsertBDocAPCreditNote(reader_.ConvertCreditNoteToRmObj(xml), *id);
           else if (receipt)
             service_->InsertBDocPOJInvoice(reader_.ConvertInvoiceToRmObj(xml), *id);
           else
             service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(xml), *id);
         },
         4},
        {"delete an order",
         [this](std::mt19937& random) {
           const auto orders = Orders();
           const int32_t* id = Pick(random, orders);
           if (id == nullptr) return;
           _TTableSoHead heads(db_.get());
           heads.Open();
           if (heads.Findkey({Variant(*id)})) heads.Delete();
         }},
        {"delete a receipt",
         [this](std::mt19937& random) {
           _TTablePOrderJournalHead heads(db_.get());
           const auto ids = Ids(heads);
           const int32_t* id = Pick(random, ids);
           if (id != nullptr && heads.Findkey({Variant(*id)})) heads.Delete();
         }},
        {"delete an invoice",
         [this](std::mt19937& random) {
           _TTableAPInvoiceHead heads(db_.get());
           const auto ids = Ids(heads);
           const int32_t* id = Pick(random, ids);
           if (id != nullptr && heads.Findkey({Variant(*id)})) heads.Delete();
         }},
        {"delete a message",
         [this](std::mt19937& random) {
           _TTableGeUBLHead messages(db_.get());
           const auto ids = Ids(messages);
           const int32_t* id = Pick(random, ids);
           if (id == nullptr || random() % 2 != 0) return;
           messages.SetIndexNumber(0);
           if (messages.Findkey({Variant(*id)})) messages.Delete();
           texts_.erase(*id);
         }},
    };
  }

  std::string Invariants() {
    const auto messages = Messages();
    const std::set<int32_t> known(messages.begin(), messages.end());
    {
      _TTableGeUBLLines lines(db_.get());
      lines.Open();
      for (lines.First(); !lines.Eof(); lines.Next()) {
        const int32_t head = lines.FieldByNameZv("HeadId")->AsInteger();
        if (known.count(head) == 0) return "a piece of message " + std::to_string(head) + ", which is gone";
      }
    }
    for (const auto& [id, text] : texts_)
      if (service_->GetMessageLedgerDocFromRecId(id) != text) return "message " + std::to_string(id) + " reads back otherwise";
    _TTableAPInvoiceHead heads(db_.get());
    heads.Open();
    std::set<std::pair<std::string, std::string>> numbers;
    std::set<std::string> invoices;
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const APInvoiceHeadObject& h = heads.Obj();
      const int32_t id = h.RecordId->AsInteger();
      const std::string head = "invoice " + h.InvoiceNumber->AsString() + " (" + std::to_string(id) + ")";
      if (h.InvoiceOrigin->AsInteger() == 1 && known.count(h.OriginRecordId->AsInteger()) == 0)
        return head + " names message " + h.OriginRecordId->AsString() + ", which is gone";
      if (!numbers.insert({h.Vendor->AsString(), h.InvoiceNumber->AsString()}).second) return head + " twice";
      invoices.insert(h.InvoiceNumber->AsString());
      _TTableAPInvoiceLine lines(db_.get());
      lines.Open();
      lines.SetRange({Variant(id)}, {Variant(id)});
      double sum = 0;
      for (lines.First(); !lines.Eof(); lines.Next()) sum += lines.Obj().CurAmount->AsFloat();
      if (std::fabs(sum - h.CurAmount->AsFloat()) > 0.005)
        return head + " is of " + h.CurAmount->AsString() + ", its lines " + std::to_string(sum);
    }
    _TTableAPInvoiceLineBreakdown breakdown(db_.get());
    breakdown.Open();
    for (breakdown.First(); !breakdown.Eof(); breakdown.Next())
      if (invoices.count(breakdown.FieldByNameZv("InvoiceNumber")->AsString()) == 0)
        return "a breakdown row of invoice " + breakdown.FieldByNameZv("InvoiceNumber")->AsString() + ", which is gone";
    if (std::string broken = ReceiptInvariants(known); !broken.empty()) return broken;
    return OrderInvariants(known);
  }

  // Goods receipts: one made of a message names a message that is there; every receipt counts
  // its lines and sums their amounts; no line is left of a receipt that is gone.
  std::string ReceiptInvariants(const std::set<int32_t>& messages) {
    std::map<int32_t, std::pair<int, double>> sums;  // lines and their amount by receipt
    {
      _TTablePOrderJournalLine& lines = Reader<_TTablePOrderJournalLine>(pojLines_);
      for (lines.First(); !lines.Eof(); lines.Next()) {
        auto& [count, amount] = sums[lines.Obj().HeadId->AsInteger()];
        ++count;
        amount += lines.Obj().TotalPurchasePrice->AsFloat();
      }
    }
    _TTablePOrderJournalHead& heads = Reader<_TTablePOrderJournalHead>(pojHeads_);
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const POrderJournalHeadObject& h = heads.Obj();
      const int32_t id = h.RecordId->AsInteger();
      const std::string head = "receipt " + h.InvoiceNumber->AsString() + " (" + std::to_string(id) + ")";
      // A document read from elsewhere than the ledger names no message (0).
      if (h.POJournalOrigin->AsInteger() == _cbPOJHEADBDOCInvoice &&
          h.OriginRecordId->AsInteger() != 0 && messages.count(h.OriginRecordId->AsInteger()) == 0)
        return head + " names message " + h.OriginRecordId->AsString() + ", which is gone";
      const auto [count, amount] = sums[id];
      sums.erase(id);
      if (h.LineCounter->AsInteger() != count)
        return head + " counts " + h.LineCounter->AsString() + " lines of " + std::to_string(count);
      if (std::fabs(h.LineAmount->AsFloat() - amount) > 1e-6)
        return head + " is of " + h.LineAmount->AsString() + ", its lines " + std::to_string(amount);
    }
    for (const auto& [id, s] : sums)
      if (s.first > 0) return std::to_string(s.first) + " lines of receipt " + std::to_string(id) + ", which is gone";
    return "";
  }

  // Sales orders: one made of a received order names a message that is there and counts its
  // lines; no line is left of an order that is gone (of those made here).
  std::string OrderInvariants(const std::set<int32_t>& messages) {
    _TTableSoLine& lines = Reader<_TTableSoLine>(soLines_);
    auto linesOf = [&lines](int32_t id) {
      lines.SetRange({Variant(id)}, {Variant(id)});
      int n = 0;
      for (lines.First(); !lines.Eof(); lines.Next()) ++n;
      return n;
    };
    std::set<int32_t> present;
    _TTableSoHead& heads = Reader<_TTableSoHead>(soHeads_);
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const SOHeadObject& h = heads.Obj();
      if (h.Origin->AsInteger() != kOriginReceivedOrder) continue;
      const int32_t id = h.RecordId->AsInteger();
      present.insert(id);
      orders_.insert(id);
      const std::string head = "order " + h.CustomerOrderNo->AsString() + " (" + std::to_string(id) + ")";
      if (h.OriginRecordId->AsInteger() != 0 && messages.count(h.OriginRecordId->AsInteger()) == 0)
        return head + " names message " + h.OriginRecordId->AsString() + ", which is gone";
      if (const int n = linesOf(id); h.LineCounter->AsInteger() != n)
        return head + " counts " + h.LineCounter->AsString() + " lines of " + std::to_string(n);
    }
    for (const int32_t id : orders_)
      if (present.count(id) == 0)
        if (const int n = linesOf(id); n > 0)
          return std::to_string(n) + " lines of order " + std::to_string(id) + ", which is gone";
    return "";
  }

  std::unique_ptr<TBDOCzvDataService> service_;
  TBDocsService reader_;
  std::map<int32_t, std::string> texts_;  // the messages received here, as they read back
  int received_ = 0;
  std::set<int32_t> orders_;  // every sales order made of a received order, gone or not
  // The invariants' readers, opened once on the fixture's connection (they are costly to open).
  std::unique_ptr<TzvTable> soHeads_, soLines_, pojHeads_, pojLines_;
  template <class T>
  T& Reader(std::unique_ptr<TzvTable>& kept) {
    if (!kept) {
      kept = std::make_unique<T>(db_.get());
      kept->Open();
    }
    return static_cast<T&>(*kept);
  }
  std::string tag_ = "R";  // the station's mark on the messages it receives
};

// Seed 1: a message an invoice was made from was deleted, and the invoice named a message that was
// gone. The message stays while the invoice names it, for its guard and its delete alike; once the
// invoice is deleted the message may go.
TEST_F(ReceivedDocumentsRandom, AMessageAnInvoiceWasMadeFromStays) {
  const int32_t message = service_->GetMessageLedgerRecId(kDemoEdocMessageIds[0]);
  service_->InsertBDocAPInvoice(reader_.ConvertInvoiceToRmObj(service_->GetMessageLedgerDocFromRecId(message)),
                                message);
  _TTableGeUBLHead messages(db_.get());
  messages.Open();
  messages.SetIndexNumber(0);
  ASSERT_TRUE(messages.Findkey({Variant(message)}));
  std::string why;
  EXPECT_FALSE(messages.CanDelete(why));
  EXPECT_EQ(why, "Skeytið VH-UBL-0041 er uppruni skjalsins reikningur R-2026-0041 frá 5501012039 og því má ekki eyða því");
  EXPECT_THROW(messages.Delete(), Exception);
  EXPECT_EQ(Invariants(), "");
  _TTableAPInvoiceHead heads(db_.get());
  for (int32_t id : Ids(heads))
    if (heads.Findkey({Variant(id)})) heads.Delete();
  ASSERT_TRUE(messages.Findkey({Variant(message)}));
  EXPECT_TRUE(messages.CanDelete(why)) << why;
  messages.Delete();
  EXPECT_FALSE(service_->MessageExistsInLedger(message));
}

TEST_F(ReceivedDocumentsRandom, MessagesTextsJournalHeadsAndBreakdownsHold) {
  // The demo's own messages are read back as they are now.
  for (int32_t id : Messages()) texts_[id] = service_->GetMessageLedgerDocFromRecId(id);
  const int steps = RandomSteps(30);
  auto refused = [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; };
  for (uint32_t seed : testing::RandomSeeds({1u, 2u})) {
    const TRandomFailure failure =
        testing::RunRandomSequence(seed, steps, Operations(), [this] { return Invariants(); }, refused);
    EXPECT_FALSE(failure.Failed()) << failure.Report();
    if (failure.Failed()) break;
  }
}

// Two stations receiving, importing and deleting at once, each on a connection of its own: a
// message is imported once, whoever imports it (the vendor's import lock), and the invariants hold
// once both have ended. Seed 1 (one run in eight): an import racing the delete of its message
// left an invoice naming a message that was gone; the import now holds the message to its commit.
TEST_F(ReceivedDocumentsRandom, TwoStationsAtOnce) {
  auto refused = [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; };
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 31, RandomSteps(15),
      [this](int station) {
        // The station works through the fixture on its own connection; the one it was forked with
        // is kept, unused, until the process ends.
        auto forked = std::make_shared<std::unique_ptr<TzvDefaultDatabase>>(Connect(station == 0 ? "anna" : "bjorn"));
        std::swap(db_, *forked);
        service_ = std::make_unique<TBDOCzvDataService>(*db_);
        reader_.Database = db_.get();
        tag_ = station == 0 ? "A" : "B";
        return TStationOperations{Operations(), forked};
      },
      refused);
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace zv

// The data service's plain operations on the demo company: the message ledger (text in pieces,
// lookups, the access point's words), receivers' profile identifiers, line mappings, the VAT
// percent of a tax category code, merging of received lines, the buyer id of an order, and the
// notification rules (two subscriptions, approvers only, removal, lists by type, EDI subscribers), and
// a line's amount with VAT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "edocs/ap_invoice_line_merger.h"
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
#include "lookups/general_lookups.h"
#include "lookups/purchase_lookups.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/po/po_journal_head.h"
#include "tables/system/user_services.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tools/install/demo/edocs/received_edocuments.h"
#include "tools/install/demo/edocs/edocument_samples.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {
namespace {

// The service is built on the fixture's open database, so it is made after the base SetUp and
// released before the base TearDown. Keep that order when adding members that use the database.
class DataService : public test::InstallationTest {
protected:
  DataService() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    service_ = std::make_unique<TBDOCzvDataService>(*db_);
  }
  void TearDown() override {
    service_.reset();
    InstallationTest::TearDown();
  }
  std::unique_ptr<TBDOCzvDataService> service_;
};

TEST_F(DataService, TheLedgerKeepsTheTextInPiecesAndFindsItsMessages) {
  // The demo company may already have messages waiting, so the count is taken first and later
  // compared as a difference.
  const size_t waiting = service_->GetUnprosessedMessages().size();
  TUBLMessageLedgerModel m;
  // The blanks and line ends around the 4500 characters must not come back when the text is read.
  // The text itself takes three line rows, numbered 1 to 3.
  m.FXmlStr = " \n" + std::string(4500, 'x') + "\r\n ";
  m.SetMessageAction("CorrectWithCredit");
  m.FMessageId = "M-1";
  const int32_t id = service_->AddToMessageLedger(m);
  TzvTable& lines = db_->SharedTable(IDTABLEGEUBLLINES);
  // The same value at both ends confines the shared table to the lines of this one message, so the
  // loop does not meet the demo's lines.
  lines.SetRange({Variant(id)}, {Variant(id)});
  std::vector<std::pair<int, int>> pieces;
  for (lines.First(); !lines.Eof(); lines.Next())
    pieces.emplace_back(lines.FieldByNameZv("SequenceNumber")->AsInteger(),
                        lines.FieldByNameZv("MessageType")->AsInteger());
  EXPECT_EQ(pieces, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(service_->GetMessageLedgerDocFromRecId(id), std::string(4500, 'x'));
  // An empty text records the head alone; a second head of the same id is not the one found.
  TUBLMessageLedgerModel empty;
  empty.FMessageId = "M-1";
  const int32_t second = service_->AddToMessageLedger(empty);
  // A head without lines gives an empty text and raises nothing.
  EXPECT_EQ(service_->GetMessageLedgerDocFromRecId(second), "");
  EXPECT_EQ(service_->GetMessageLedgerRecId("M-1"), id);
  // An unknown message id answers 0, which therefore can't be taken as a record id.
  EXPECT_EQ(service_->GetMessageLedgerRecId("M-9"), 0);
  EXPECT_EQ(service_->GetMessageLedgerMessageId(second), "M-1");
  // The two overloads ask different things: a text is looked up as a message id, a number as a
  // record id.
  EXPECT_TRUE(service_->MessageExistsInLedger("M-1"));
  EXPECT_FALSE(service_->MessageExistsInLedger(999999));
  // Both new heads count as unprocessed, the one without text as well: waiting + 2.
  EXPECT_EQ(service_->GetUnprosessedMessages().size(), waiting + 2);
  EXPECT_TRUE(service_->HasUnprosessedMessages(3));
  // The answer tells whether the record was there to change; an unknown record id gives false and
  // no exception.
  EXPECT_TRUE(service_->SetMessageDestination(id, _cbUBLDeAPAccountsPayable));
  EXPECT_FALSE(service_->SetMessageDestination(999999, _cbUBLDeAPAccountsPayable));
  // The status is addressed by message id, which two heads now share, while the validation status
  // is addressed by record id. Both are then read from the first head.
  service_->UpdateMessageLedgerStatus("M-1", 2);
  service_->UpdateMessageLedgerValidationStatus(id, 1);
  const auto read = service_->GetMessage(id);
  EXPECT_EQ(read->FMessageStatus, 2);
  EXPECT_EQ(read->FValidationStatus, 1);
  EXPECT_EQ(read->FMessageDestination, _cbUBLDeAPAccountsPayable);
  // A missing message is a null pointer, so callers must test the result before using it.
  EXPECT_EQ(service_->GetMessage(999999), nullptr);
}

TEST(LedgerModel, TakesTheAccessPointsWordsExactly) {
  struct Case {
    const char* Action;
    int32_t Want;
  } actions[] = {{"SubmitInvoice", 0}, {"SubmitOrder", 6}, {"SubmitDocument", 8}, {"submitinvoice", 5}, {"", 5}};
  for (const Case& c : actions) {
    TUBLMessageLedgerModel m;
    // The field starts at 5, a value none of the known words here gives, so a word that is not
    // recognised shows as an untouched 5. SubmitInvoice turns it into 0, but submitinvoice leaves
    // it, since case counts.
    m.FMessageAction = 5;
    m.SetMessageAction(c.Action);
    EXPECT_EQ(m.FMessageAction, c.Want) << c.Action;
  }
  TUBLMessageLedgerModel m;
  m.SetMessageStatus("Pending processing");
  EXPECT_EQ(m.FMessageStatus, 5);
  // An unknown status word is passed over in the same way: the 5 set by the words before it is
  // still there.
  m.SetMessageStatus("failed");
  EXPECT_EQ(m.FMessageStatus, 5);
}

TEST_F(DataService, ProfilesAreStoredOnceChosenByPatternAndDeletedByGroup) {
  const std::string customer = "1708592009";
  // The same profile is given twice on purpose. The five calls leave four rows, because the second
  // call finds the first one's row.
  service_->InsertTransactionIdentifier(customer, "urn:x:bii04:ver1.0##urn:custom:1", "SubmitInvoice");
  service_->InsertTransactionIdentifier(customer, "urn:x:bii04:ver1.0##urn:custom:1", "SubmitInvoice");
  service_->InsertTransactionIdentifier(customer, "urn:x:bii05:ver1.0 profile4", "CorrectWithCredit");
  service_->InsertTransactionIdentifier(customer, "urn:oioubl", "SubmitOrder");
  service_->InsertTransactionIdentifier(customer, "urn:y:profile5", "");
  EXPECT_EQ(service_->GetCompanyIdentifiers(customer, 0).size(), 4u);
  auto invoice = service_->GetPreferredProfileIdentifier(customer, _cbSubmitInvoice, false);
  ASSERT_NE(invoice, nullptr);
  EXPECT_EQ(invoice->FBDocType, 2);
  // The stored text is split at the double hash: the part before it is the profile,
  // urn:x:bii04:ver1.0, and the part after it the customization, urn:custom:1.
  EXPECT_EQ(invoice->GetProfileIdentifier(), "urn:x:bii04:ver1.0");
  EXPECT_EQ(invoice->GetCustomizationIdentifier(), "urn:custom:1");
  EXPECT_TRUE(invoice->FSupportedGroups.empty());
  auto credit = service_->GetPreferredProfileIdentifier(customer, _cbCorrectWithCredit, true);
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->FBDocType, 2);
  // Without a double hash in the stored text the customization part is empty.
  EXPECT_EQ(credit->GetCustomizationIdentifier(), "");
  // OIOUBL goes only to a Danish receiver: this one gets nothing for orders.
  EXPECT_EQ(service_->GetPreferredProfileIdentifier(customer, _cbSubmitOrder, true), nullptr);
  // The full list fills in the supported groups, here 0 for SubmitInvoice, whereas the preferred
  // profile above came back with none. Code that needs the groups must take them from the list.
  EXPECT_EQ(service_->GetCompanyIdentifiers(customer, 0)[0].FSupportedGroups, std::vector<int32_t>{0});
  // The group is matched without regard to case, unlike the words of the ledger model. The profile
  // stored with an empty action goes along with the invoice one, so two of the four rows are left.
  service_->DeleteIdentifiersByCustomer(customer, 0, "submitinvoice");
  std::vector<std::string> left;
  for (const auto& row : service_->GetCompanyIdentifiers(customer, 0)) left.push_back(row.FTransactionGroupIdentifier);
  EXPECT_EQ(left, (std::vector<std::string>{"CorrectWithCredit", "SubmitOrder"}));
}

// Two processes storing one profile of a customer at the same moment, each after finding it not
// stored yet: the profile is stored once.
TEST_F(DataService, OneProfileStoredByTwoProcessesAtOnceIsStoredOnce) {
  // A new customer for each round keeps the rows of earlier rounds out of the count. Round 3, for
  // example, gives 1708592013, still ten digits.
  auto customer = [](int round) { return "17085920" + std::to_string(10 + round); };
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir_ / "profiles", testing::TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station opens a connection of its own; sharing the fixture's would not show
             // two users meeting in the database.
             auto other = Connect();
             try {
               TBDOCzvDataService service(*other);
               // The meeting point comes after the slow preparation and right before the insert,
               // so that the two inserts fall as close together as possible. Work placed after it
               // would draw them apart.
               together();
               service.InsertTransactionIdentifier(customer(round), "urn:x:bii04:ver1.0##urn:custom:1", "SubmitInvoice");
               return 0;
             } catch (const std::exception& e) {
               // The exception is turned into the answer 3, and its text is printed here because
               // Check receives nothing but the two numbers.
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             // The rows are counted through the fixture's own connection, after both stations have
             // answered. An empty text means the round held; any other text is the reason it did
             // not.
             const size_t stored = service_->GetCompanyIdentifiers(customer(round), 0).size();
             if (first == 0 && second == 0 && stored == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(stored) + " stored where 1 should be";
           }});
  // One failed round is enough to fail the test, since the fault looked for may show up in few of
  // them.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(DataService, MappingsAreKeyedByDestinationVendorAndItem) {
  const char* vendor = kDemoEdocVendor;
  service_->InsertInvoiceLineMapping(_cbUBLDePOPurchaseOrders, vendor, "NEW-1", "Nýtt", kDemoEdocOfficeAccount,
                                     "Fyrsta", "", "", "", "", "");
  // The key of destination, vendor and item is the same as in the call before, so this is an edit:
  // the description goes from Fyrsta to Önnur and no second row is wanted.
  service_->InsertInvoiceLineMapping(_cbUBLDePOPurchaseOrders, vendor, "NEW-1", "Nýtt", kDemoEdocOfficeAccount,
                                     "Önnur", "REF", "", "", "", "I1");
  auto m = service_->GetInvoiceLineMapping(_cbUBLDePOPurchaseOrders, vendor, "NEW-1");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FMapToDescription, "Önnur");
  EXPECT_EQ(m->FMapToPOjType, "I1");
  // A stored mapping carries its record id, so a value above 0 tells it from one that was merely
  // filled in memory.
  EXPECT_GT(m->FRecordId, 0);
  // The catch-all answers for any item of payables, not of purchase orders.
  EXPECT_TRUE(service_->InvoiceLineMappingExists(_cbUBLDeAPAccountsPayable, vendor, "ANY"));
  EXPECT_FALSE(service_->InvoiceLineMappingExists(_cbUBLDePOPurchaseOrders, vendor, "ANY"));
  // The form without a destination finds a mapping for the same item that purchase orders have
  // none for.
  EXPECT_TRUE(service_->InvoiceLineMappingExists(vendor, "ANY"));
  EXPECT_TRUE(service_->DeleteInvoiceLineMapping(_cbUBLDePOPurchaseOrders, vendor, "NEW-1"));
  // Deleting again answers false, so a caller can tell a removed mapping from one that was not
  // there.
  EXPECT_FALSE(service_->DeleteInvoiceLineMapping(_cbUBLDePOPurchaseOrders, vendor, "NEW-1"));
  TBDocsApInvoiceHelper helper(*db_);
  EXPECT_EQ(helper.GetInvoiceLineMapping("ANY", vendor), nullptr);  // no catch-all here
  // An item that is not mapped gives null, but a lookup with both item and vendor empty is a wrong
  // call and raises.
  EXPECT_THROW(helper.GetInvoiceLineMapping("", ""), Exception);
}

// One line mapping (destination, vendor, vendor item code) made by two processes at the same
// moment, typed into the table past its validation or stored by the data service: one row, the
// typist refused in the rule's words, the service's second call taken as the edit it is.
TEST_F(DataService, OneMappingMadeByTwoProcessesAtOnceIsOneRow) {
  // This is the part of the refusal that the typist's case looks for; whatever follows it in the
  // message is left open.
  const std::string taken = "Til er bókunarskilgreining fyrir lánardrottinn";
  struct Case {
    const char* Name;
    bool Typed;  // else stored by the data service
  } cases[] = {{"typed", true}, {"service", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The case's name is part of the item code, as in typed-0 and service-0, so the two cases
    // never meet on a key although they share one table.
    auto item = [&](int round) { return std::string(c.Name) + "-" + std::to_string(round); };
    const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
        dir_ / (std::string("mappings-") + c.Name), testing::TwoUserRounds(),
        {.Prepare = nullptr,
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto other = Connect();
               try {
                 // The service gets no separate validation step here: its single call both looks
                 // for the row and stores it, and the call that comes second must end well.
                 if (!c.Typed) {
                   TBDOCzvDataService service(*other);
                   together();
                   service.InsertInvoiceLineMapping(_cbUBLDePOPurchaseOrders, kDemoEdocVendor, item(round), "Nýtt",
                                                    kDemoEdocOfficeAccount, "", "", "", "", "", "");
                   return 0;
                 }
                 _TTableAPInvoiceLineMapping t(other.get());
                 t.Open();
                 t.Insert();
                 t.Obj().DestinationType->SetAsInteger(_cbUBLDePOPurchaseOrders);
                 t.Obj().VendorNumber->SetAsString(kDemoEdocVendor);
                 t.Obj().VendorItemCode->SetAsString(item(round));
                 // Validation runs before the meeting point, while neither row is stored, so both
                 // stations can pass it. The duplicate then has to be caught by Post, which is the
                 // point of the typed case.
                 t.Validate(nullptr);
                 together();
                 t.Post();
                 return 0;
               } catch (const std::exception& e) {
                 // A failed Post may leave a transaction open; it is rolled back before the
                 // station answers and its connection closes.
                 if (other->TransactionActive()) other->Rollback();
                 // Answer 1 is kept for the expected refusal of a typed row. The service must not
                 // be refused, so the same words from it count as a failure, 3.
                 if (c.Typed && std::string(e.what()).find(taken) != std::string::npos) return 1;
                 std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
                 return 3;
               }
             },
         .Check =
             [&](int round, int first, int second) -> std::string {
               _TTableAPInvoiceLineMapping t(db_.get());
               t.Open();
               int stored = 0;
               // The comparison adds 1 for each row with this round's item code. The whole table
               // is walked, since rows of the demo and of earlier rounds stay in it.
               for (t.First(); !t.Eof(); t.Next()) stored += t.Obj().VendorItemCode->AsString() == item(round);
               // Typed rows want one station to succeed and the other to be refused, with one row
               // stored; the service wants two successes and one row.
               if (c.Typed) return testing::OneTakenOneRefused(first, second, stored, 1);
               if (first == 0 && second == 0 && stored == 1) return "";
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                      std::to_string(stored) + " stored where 1 should be";
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

TEST_F(DataService, TaxCategoryCodesReadTheValidInputRates) {
  TBDocsApInvoiceHelper helper(*db_);
  // The day lies in the current year, so the test does not age with the calendar.
  const uint32_t day = PackDate(DateYear(MachineDate()), 6, 1);
  struct Case {
    const char* Code;
    // Blanks around a code and its case do not matter: " s " reads as S and gives 24. Z, E and an
    // empty code give 0 and raise nothing.
    double Percent;
  } cases[] = {{"S", 24}, {" s ", 24}, {"AA", 11}, {"aa", 11}, {"Z", 0}, {"E", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(helper.GetTaxPercentByTaxCode(c.Code, 0, day), c.Percent) << c.Code;
  // Before the codes were valid there are not two rates.
  TBDocsApInvoiceHelper before(*db_);
  // Missing rates raise an exception and are not read as 0 percent, which would pass for an
  // untaxed line.
  EXPECT_THROW(before.GetTaxPercentByTaxCode("S", 0, PackDate(2000, 1, 1)), Exception);
}

TEST(LineMerger, MergesLinesThatPostAlikeInArrivalOrder) {
  auto model = [](double amount, const char* dim2) {
    TAPInvoiceLineMergeModel m;
    m.FAccount = m.FSubAccount = "4000";
    m.FText = "Skrifstofuvörur";
    m.FDim2 = dim2;
    m.FInputAmount = amount;
    // Each model brings one received line, so the length of a merged line's list tells how many
    // arrivals went into it.
    m.FInvoiceLineList.push_back(TReceivedLine{});
    return m;
  };
  TAPInvoiceLineMerger merger;
  // The 100 opens the first line, the 50 with D2 differs in a dimension and opens the second, and
  // the 250 joins the first: 350 with two received lines. The D2 line keeps its place.
  for (auto [amount, dim2] : {std::pair{100.0, ""}, std::pair{50.0, "D2"}, std::pair{250.0, ""}}) {
    TAPInvoiceLineMergeModel m = model(amount, dim2);
    merger.AddInvoiceLine(m);
    // AddInvoiceLine empties the caller's list, both when it opens a line and when it merges into
    // one, so the model must not be used for its received lines afterwards.
    EXPECT_TRUE(m.FInvoiceLineList.empty());
  }
  ASSERT_EQ(merger.Lines().size(), 2u);
  EXPECT_EQ(merger.Lines()[0].FInputAmount, 350);
  EXPECT_EQ(merger.Lines()[0].FInvoiceLineList.size(), 2u);
  EXPECT_EQ(merger.Lines()[1].FDim2, "D2");
}

// The demo document without its lines' own tax totals.
std::string WithoutLineTaxTotals(std::string xml) {
  const std::string open = "<cac:TaxTotal><cbc:TaxAmount currencyID=\"ISK\">", close = "</cac:TaxTotal>";
  // After an erase the following text moves up to the same position, so the search goes on from
  // there; after a skipped total it goes on from that total's end. Either way the loop moves
  // forward.
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
    // The closing tag is expected to be there, as it is in the demo documents: its position is
    // used without a test.
    const size_t end = xml.find(close, at);
    // The document's own total has no subtotal; the lines' have.
    const std::string lineTotal = "</cbc:TaxAmount><cac:TaxSubtotal>";
    // The text is compared from the first closing TaxAmount after the opening tag. If no subtotal
    // follows at once, the total belongs to the document and stays.
    if (xml.compare(xml.find("</cbc:TaxAmount>", at), lineTotal.size(), lineTotal) != 0) {
      at = end;
      continue;
    }
    // The length includes the closing tag, so the whole element goes and the rest stays
    // well-formed.
    xml.erase(at, end + close.size() - at);
  }
  return xml;
}

TEST_F(DataService, ALinesAmountWithTaxTakesItsTaxTotalOrItsCodesRate) {
  TBDocsService reader;
  TBDocsApInvoiceHelper helper(*db_);
  // The first two cases reach the same sums by different ways: 1800 + 432 is read from the line's
  // tax total, while 1800 * 1.24 = 2232 is worked out from the rate. In the last case code S would
  // give 5000 * 1.24 = 6200, but the line's own 11 percent gives 5550.
  struct Case {
    std::string Xml;
    std::vector<double> Amounts;  // demo rates: S 24 %, AA 11 %
  } cases[] = {{DemoUblInvoice(), {1800 + 432, 1800 + 432, 5000 + 550}},
               {WithoutLineTaxTotals(DemoUblInvoice()), {1800 * 1.24, 1800 * 1.24, 5000 * 1.11}},
               // Neither a code nor a rate of its own: the amount itself.
               {ReplaceString(WithoutLineTaxTotals(DemoUblInvoice()),
                              "<cac:ClassifiedTaxCategory><cbc:ID>AA</cbc:ID><cbc:Percent>11</cbc:Percent>",
                              "<cac:ClassifiedTaxCategory><cbc:ID></cbc:ID>"),
                {1800 * 1.24, 1800 * 1.24, 5000}},
               // A rate of its own stands, whatever the code says.
               {ReplaceString(WithoutLineTaxTotals(DemoUblInvoice()), "<cbc:ID>AA</cbc:ID><cbc:Percent>11</cbc:Percent>",
                              "<cbc:ID>S</cbc:ID><cbc:Percent>11</cbc:Percent>"),
                {1800 * 1.24, 1800 * 1.24, 5000 * 1.11}}};
  for (const Case& c : cases) {
    const IzvBDocsInvoice invoice = reader.ConvertInvoiceToRmObj(c.Xml);
    // The rate is looked up for the day the document was issued, not for today, so the conversion
    // to a packed date must come from the invoice itself.
    const uint32_t day = BDocsDateToPacked(invoice.GetIssueDate());
    // This must stop the test when it fails: the loop below uses the invoice's line number as an
    // index into Amounts.
    ASSERT_EQ(invoice.GetLineCount(), static_cast<int>(c.Amounts.size()));
    for (int i = 0; i < invoice.GetLineCount(); ++i)
      EXPECT_NEAR(helper.GetInvoiceLineNettoAmountWithTax(invoice.GetLine(i), day), c.Amounts[i], 1e-9) << i;
  }
  // The credit note's single tested line follows the same two ways: 1110 from its tax total, and
  // 1000 * 1.11 when that total is taken out.
  for (auto [xml, amount] : {std::pair{DemoUblCreditNote(), 1110.0},
                             std::pair{WithoutLineTaxTotals(DemoUblCreditNote()), 1000 * 1.11}}) {
    const IzvBDocsCreditNote note = reader.ConvertCreditNoteToRmObj(xml);
    // The products are floating-point numbers and may differ in their last digits, so the amounts
    // are compared within a tolerance.
    EXPECT_NEAR(helper.GetCreditNoteLineNettoAmountWithTax(note.GetLine(0), BDocsDateToPacked(note.GetIssueDate())),
                amount, 1e-9);
  }
}

TEST_F(DataService, OrdersNameTheirBuyerByTheOrganisationsOfTheSettings) {
  // While the settings name no such organisation, the id comes back whole, with its suffix.
  EXPECT_EQ(service_->GetCustomerFromCustomId("6403892069-77"), "6403892069-77");
  // With the organisation's number in the settings, an id that begins with it is cut down to it:
  // 6403892069-77 becomes 6403892069, and the leading blank does not hinder the match.
  db_->SetGeCtrlStringEx("BDOC-CUSTOMIDORGANISATION2", "6403892069");
  EXPECT_EQ(service_->GetCustomerFromCustomId(" 6403892069-77"), "6403892069");
  // A shorter id that is merely the beginning of the organisation's number is no match and stays
  // as it is.
  EXPECT_EQ(service_->GetCustomerFromCustomId("64038920"), "64038920");
  // The demo sells the order's item (its order was imported); an order of an unknown item is not
  // ready, and names the item.
  std::string missing;
  EXPECT_TRUE(service_->BDocSOOrderReadyForInsert(TBDocsService().ConvertOrderToRmIObj(DemoUblOrder()), missing));
  EXPECT_EQ(missing, "");
  std::string xml = DemoUblOrder();
  // The new code has the same six characters in length, and the first place it occurs is the one
  // changed. Should the sample lose PAP-A4, replace would throw, so the test can't quietly go on
  // with an unchanged order.
  xml.replace(xml.find("PAP-A4"), 6, "PAP-A9");
  EXPECT_FALSE(service_->BDocSOOrderReadyForInsert(TBDocsService().ConvertOrderToRmIObj(xml), missing));
  // The name of the missing item comes back through the second argument, which was still empty
  // after the order that was ready.
  EXPECT_EQ(missing, "PAP-A9");
}

// The demo invoice from another supplier, whose id is given as the document writes it.
IzvBDocsInvoice InvoiceFrom(const std::string& supplierId) {
  std::string xml = DemoUblInvoice();
  const std::string demoId = "550101-2039";
  // Just the first occurrence is changed, so the supplier's id has to be the first place where the
  // demo number stands in the document.
  xml.replace(xml.find(demoId), demoId.size(), supplierId);
  return TBDocsService().ConvertInvoiceToRmObj(xml);
}

TEST_F(DataService, AVendorIsMadeFromTheSupplierPartyOnce) {
  struct Case {
    const char* SupplierId;
    const char* Number;
    // With an identity number, its digits without the dash serve as both vendor number and
    // SSNumber: 590269-7199 gives 5902697199. Any other id is kept as written for the vendor
    // number and leaves SSNumber empty.
    const char* SSNumber;
    int32_t Gender;
  } cases[] = {{"590269-7199", "5902697199", "5902697199", 2},  // a company's identity number
               {"GLN 5790000", "GLN 5790000", "", 3}};          // no identity number
  for (const Case& c : cases) {
    TBDocsApInvoiceHelper helper(*db_);
    ASSERT_TRUE(helper.CreateVendorFromBDoc(InvoiceFrom(c.SupplierId))) << c.SupplierId;
    ASSERT_TRUE(VendorExists(*db_, c.Number, false)) << c.Number;
    // The fields are read from the shared table's current row without a search here. A call that
    // moves this table must not be put between the lookup above and these reads.
    TzvTable& v = db_->SharedTable(IDTABLEAPVENDORS);
    EXPECT_EQ(_BOff(v.FieldByNameZv("SSNumber")->AsString()), c.SSNumber);
    EXPECT_EQ(v.FieldByNameZv("Name")->AsString(), "Pappír og penni ehf.");
    EXPECT_EQ(v.FieldByNameZv("Gender")->AsInteger(), c.Gender);
    EXPECT_EQ(v.FieldByNameZv("Address1")->AsString(), "Hafnargata 12");
    EXPECT_EQ(v.FieldByNameZv("ZipCode")->AsString(), "101");
  }
  // A second time the number is taken: refused with the reason, nothing more stored.
  try {
    // The first case of the loop has already taken this number, so the order of the two parts of
    // the test matters.
    TBDocsApInvoiceHelper(*db_).CreateVendorFromBDoc(InvoiceFrom("590269-7199"));
    ADD_FAILURE() << "a vendor was made twice";
  } catch (const Exception& e) {
    // The message is compared in full, with its closing blank: first what could not be done, then
    // the reason given by the vendor's own rule.
    EXPECT_EQ(e.Message, "Gat ekki stofnað lánadrottinn út frá rafrænum reikningi. Villa: "
                         "Þegar er til lánardrottinn með þessu númeri. ");
  }
}

// Orders are found by the buyer's order number and the order's day; no purchase order is ever
// found while the company keeps none, and a refusal names it.
TEST_F(DataService, ReceivedOrdersAreFoundByTheBuyersNumberAndDay) {
  const uint32_t day = PackDate(2026, 12, 1);
  // The demo company uses cash registers: the heads are written as in a company without them, so
  // that none takes the cash customer of this computer's register.
  db_->SetGeCtrlNumber(13, 0);
  std::unique_ptr<TzvTable> heads;
  CreateOpenTable(db_.get(), heads, IDTABLESOHEAD);
  int32_t id = 0;
  // Two heads share the order number and the day and differ in sales type. The id is overwritten
  // each time round, so it ends as that of type 1, the one the lookup must choose.
  for (int32_t salesType : {0, 1}) {
    heads->Insert();
    heads->FieldByNameZv("SalesType")->SetAsInteger(salesType);
    heads->FieldByNameZv("CustomerOrderNo")->SetAsString("PO-77");
    heads->FieldByNameZv("InvoiceDate")->SetAsInteger(static_cast<int32_t>(day));
    heads->Post();
    // The record id is read after Post, when the stored row has received it.
    id = heads->FieldByNameZv("RecordId")->AsInteger();
  }
  const double orderDate = PervasiveDateToDate(day) + 0.5;  // the time of day does not matter
  EXPECT_EQ(service_->GetSOOrderRecId("", "PO-77", orderDate), id);
  // The first argument does not narrow the search: no head was given the value any, and the order
  // is found all the same.
  EXPECT_TRUE(service_->BDOCOrderExists("any", "PO-77", orderDate));
  // One day later is another order day, so the same number no longer matches.
  EXPECT_FALSE(service_->BDOCOrderExists("", "PO-77", orderDate + 1));
  EXPECT_EQ(service_->GetSOOrderRecId("", "PO-78", orderDate), 0);

  // With both flags false a missing order is a quiet false; with both true the same question
  // raises, and the message names order 77.
  EXPECT_FALSE(PoPurchaseOrderExist(*db_, "5501012039", 77, false, false));
  try {
    PoPurchaseOrderExist(*db_, "5501012039", 77, true, true);
    ADD_FAILURE() << "a purchase order was found";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Innkaupapöntun \"77\" er ekki til.");
  }
}

TEST_F(DataService, NotificationsFollowTheirSubscriptionsAndApprovers) {
  TzvUserNotifier notifier(*db_);
  const int32_t ubl = notifier.GetNotifyTypeRecIdFromType(_cbNotifyNewUBLMessage);
  // The subscription below is linked to this record id, so going on without one would test
  // nothing.
  ASSERT_GT(ubl, 0);
  // gudrun is in the demo group and now subscribed by name too: two rows.
  _TTableGeUserNotifySubscribe subscriptions(db_.get());
  subscriptions.Open();
  subscriptions.Insert();
  subscriptions.Obj().NotifyRecId->SetAsInteger(ubl);
  // Link type 2 goes with a user's record id, which makes this a subscription of one person beside
  // that of the group.
  subscriptions.Obj().LinkType->SetAsInteger(2);
  subscriptions.Obj().LinkRecId->SetAsInteger(UserRecordID(*db_, "gudrun"));
  subscriptions.Post();
  TBaseNotifyInfo info;
  info.NotifyType = _cbNotifyNewUBLMessage;
  info.LinkType = _cbNotifyLinkTypeUBLMessage;
  // The notification points at a ledger message of the demo, and the caption expected below
  // carries that invoice's number and its supplier's name.
  info.LinkRecId = service_->GetMessageLedgerRecId(kDemoEdocMessageIds[0]);
  notifier.Notify(info);
  auto rows = notifier.GetUserNotifyInfoList("gudrun", false);
  // A user reached in two ways gets two rows; they are not merged into one.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->GetItemCaption(), "Reikningur nr. R-2026-0041 frá Pappír og penni ehf.");
  // The copy must keep the link to the message, or a reader of the copy could not open what it
  // tells of.
  EXPECT_EQ(GetNotifyInfoObjectCopy(*rows[0])->LinkRecId, info.LinkRecId);
  TEDINotifyInfo edi;
  edi.NotifyType = _cbNotifyNewEDIOrder;
  // There is no copy for this EDI object: the answer is null, and callers must be ready for it.
  EXPECT_EQ(GetNotifyInfoObjectCopy(edi), nullptr);
  // The approval rule tells only the vendor's approvers: a vendor without them tells nobody.
  TzvUserNotifier approvals(*db_, std::make_unique<TzvApprovalSubcribeAlgo>(*db_, "100"), nullptr);
  TBaseNotifyInfo approval;
  approval.NotifyType = _cbNotifyInvoiceApproval;
  approval.LinkType = _cbNotifyLinkTypeInvoice;
  approvals.Notify(approval);
  // The list is read again before anything is removed: still the two rows from before, so the
  // approval added none for gudrun.
  EXPECT_EQ(notifier.GetUserNotifyInfoList("gudrun", false).size(), 2u);
  notifier.RemoveNotifications(_cbNotifyNewUBLMessage);
  // Notifications of other types may remain, so the types are checked and not the length of the
  // list.
  for (const auto& left : notifier.GetUserNotifyInfoList("gudrun", false))
    EXPECT_NE(left->NotifyType, _cbNotifyNewUBLMessage);
  EXPECT_EQ(notifier.GetAlertTitleByNotifyType(_cbNotifyInvoiceApproval), "Samþykkt reikninga");
}

// An invoice typed as a goods receipt is found by its vendor and invoice number among the open
// receipts, and among the posted ones.
TEST_F(DataService, GoodsReceiptsAreFoundByTheirVendorAndInvoiceNumber) {
  // The heads come in by reference so that posted receipts keep their own table type; passed by
  // value as the base type, they would be written as open ones.
  auto receipt = [&](_TTablePOrderJournalHead&& heads, const char* invoice) {
    heads.Open();
    heads.Insert();
    heads.Obj().Vendor->SetAsString("5101");
    heads.Obj().InvoiceNumber->SetAsString(invoice);
    heads.Obj().POJournalFixedNumber->SetAsInteger(777);
    heads.Post();
    return heads.Obj().RecordId->AsInteger();
  };
  const int32_t open = receipt(_TTablePOrderJournalHead(db_.get()), "INV-OPEN");
  const int32_t posted = receipt(_TTablePPostedOrderJournalHead(db_.get()), "INV-POSTED");
  struct Case {
    const char* Invoice;
    // Any is the record id expected from the search over open and posted receipts, Posted the one
    // from posted receipts alone, and 0 means not found. INV-OPEN therefore has an id in the first
    // and 0 in the second.
    int32_t Any, Posted;
  };
  for (const Case& c : {Case{"INV-OPEN", open, 0}, Case{"INV-POSTED", posted, posted}, Case{"INV-NONE", 0, 0}}) {
    EXPECT_EQ(service_->GetPOJournalInvoiceRecId("5101", c.Invoice), c.Any) << c.Invoice;
    EXPECT_EQ(service_->GetPOJournalPostedInvoiceRecId("5101", c.Invoice), c.Posted) << c.Invoice;
    EXPECT_EQ(service_->BDocPOJournalInvoiceExists("5101", c.Invoice), c.Any != 0) << c.Invoice;
  }
  // The invoice number alone is not enough: the same number under another vendor is not found.
  EXPECT_FALSE(service_->BDocPOJournalInvoiceExists("5102", "INV-OPEN"));
}

// The display does nothing when called; the test needs it for its address, which the notifier
// hands on to the notifications it lists.
class RecordingDisplay : public IDisplayHelper {
public:
  void OpenView(uint8_t, const std::vector<int32_t>&) override {}
  void OpenSingle(uint8_t, int32_t, int32_t) override {}
};

TEST_F(DataService, NotificationsAreListedByTypeAndTheirSubscribersNamed) {
  RecordingDisplay display;
  TzvUserNotifier notifier(*db_, &display);
  // The demo group subscribes to the UBL notification; the EDI ones are not defined.
  const auto subscribers = notifier.GetNotifySubscribersByNotifyType(_cbNotifyNewUBLMessage);
  // The result is a pointer that may be null, so it is tested before it is used.
  ASSERT_NE(subscribers, nullptr);
  EXPECT_NE(std::find(subscribers->begin(), subscribers->end(), "gudrun"), subscribers->end());
  // A type that is not defined gives null and not an empty list.
  EXPECT_EQ(notifier.GetNotifySubscribersByNotifyType(_cbNotifyNewEDIOrder), nullptr);
  EXPECT_FALSE(notifier.HasEdiNotifySubscribers());
  // An EDI order notification counts once it has a subscription row.
  _TTableGeUserNotification notifications(db_.get());
  notifications.Open();
  notifications.Insert();
  notifications.Obj().NotifyType->SetAsInteger(_cbNotifyNewEDIOrder);
  notifications.Post();
  const int32_t edi = notifications.Obj().RecordId->AsInteger();
  // The notification is now defined but nobody is linked to it, and that does not count yet.
  EXPECT_FALSE(notifier.HasEdiNotifySubscribers());
  _TTableGeUserNotifySubscribe subscriptions(db_.get());
  subscriptions.Open();
  subscriptions.Insert();
  subscriptions.Obj().NotifyRecId->SetAsInteger(edi);
  subscriptions.Obj().LinkType->SetAsInteger(2);
  // The two ids must not be mixed up: NotifyRecId holds the notification's record id, LinkRecId
  // that of the user.
  subscriptions.Obj().LinkRecId->SetAsInteger(UserRecordID(*db_, "gudrun"));
  subscriptions.Post();
  EXPECT_TRUE(notifier.HasEdiNotifySubscribers());
  EXPECT_EQ(*notifier.GetNotifySubscribersByNotifyType(_cbNotifyNewEDIOrder), std::vector<std::string>{"gudrun"});

  // The list owns the notifications, and the lists by type hold plain pointers into it, so it has
  // to outlive them.
  std::vector<std::unique_ptr<TBaseNotifyInfo>> list;
  for (int32_t type : {_cbNotifyNewUBLMessage, _cbNotifyInvoiceApproval, _cbNotifyNewUBLMessage}) {
    list.push_back(GetNotifyInfoObject(type));
    // The type is written by hand, because the selection below goes by this field.
    list.back()->NotifyType = type;
  }
  const auto ubl = notifier.GetNotifyListByType(_cbNotifyNewUBLMessage, &list);
  ASSERT_NE(ubl, nullptr);
  // The result holds the same objects, not copies, in the order of the list: the first and the
  // third.
  EXPECT_EQ(*ubl, (std::vector<TBaseNotifyInfo*>{list[0].get(), list[2].get()}));
  // Listing also hands the notifier's display to the objects it picks. The approval in between was
  // not picked and stays without one.
  EXPECT_EQ(list[0]->DisplayHelper, &display);
  EXPECT_EQ(list[1]->DisplayHelper, nullptr);
  // No match and no list to search are answered alike, with null.
  EXPECT_EQ(notifier.GetNotifyListByType(_cbNotifyNewEDICUSRES, &list), nullptr);
  EXPECT_EQ(notifier.GetNotifyListByType(_cbNotifyNewUBLMessage, nullptr), nullptr);
}

}  // namespace
}  // namespace zv

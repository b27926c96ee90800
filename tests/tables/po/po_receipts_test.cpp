// Goods receipts as a buyer works them: the receipt number and the vendor's terms, the landed-cost
// rate from the costs and the lines, the head's rules and checks, the cost lines of other vendors'
// invoices with their links, and what deleting a receipt takes and refuses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <functional>
#include <limits>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "lookups/purchase_lookups.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_currency.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_customs_replies.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_journal_services.h"
#include "tables/po/po_proposals.h"
#include "tables/so/so_misc.h"
#include "tests/tables/po/po_receipt_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

TEST_F(PoReceiptTest, ANewReceiptTakesTheNextNumberAndTheVendorsValues) {
  heads_->Insert();
  POrderJournalHeadObject& h = heads_->Obj();
  const int32_t first = h.POJournalFixedNumber->AsInteger();
  EXPECT_GT(first, 0);
  EXPECT_EQ(h.CurrencyCode->AsString(), LocalCurrency(*db_));
  EXPECT_DOUBLE_EQ(h.Exchange->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(h.CostPriceRate->AsFloat(), 1);
  EXPECT_TRUE(h.Negativ->AsBoolean());
  EXPECT_EQ(h.InvoiceDate->AsInteger(), static_cast<int32_t>(MachineDate()));
  h.Vendor->SetAsString("5101");
  EXPECT_EQ(h.VendorName->AsString(), "Heildsalan ehf.");
  EXPECT_TRUE(h.WithTax->AsBoolean());
  EXPECT_EQ(h.DueDate->AsInteger(), h.InvoiceDate->AsInteger());  // no payment term: due at once
  // The received date follows the invoice date until it is typed apart.
  h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2026, 3, 2)));
  EXPECT_EQ(h.ReceivedDate->AsInteger(), static_cast<int32_t>(PackDate(2026, 3, 2)));
  h.ReceivedDate->SetAsInteger(static_cast<int32_t>(PackDate(2026, 3, 5)));
  h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2026, 3, 3)));
  EXPECT_EQ(h.ReceivedDate->AsInteger(), static_cast<int32_t>(PackDate(2026, 3, 5)));
  heads_->Cancel();
  // A cancelled receipt leaves its number drawn; a posted head draws none.
  heads_->Insert();
  EXPECT_EQ(heads_->Obj().POJournalFixedNumber->AsInteger(), first + 1);
  heads_->Cancel();
  EXPECT_EQ(PojGetPOJournalFixedNumber(*db_), first + 2);
  _TTablePPostedOrderJournalHead posted(db_.get());
  posted.Open();
  posted.Insert();
  EXPECT_EQ(posted.Obj().POJournalFixedNumber->AsInteger(), 0);
  posted.Cancel();
}

// A date typed twice in one edit (a slip put right): the received date follows the last date typed,
// on a new receipt and on a stored one, and a received date typed apart still stays.
TEST_F(PoReceiptTest, TheReceivedDateFollowsTheLastInvoiceDateTyped) {
  const auto day = [](int d) { return static_cast<int32_t>(PackDate(2026, 3, d)); };
  NewReceipt("R-7");  // stored with no received date
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "new");
    if (stored)
      heads_->Edit();
    else
      heads_->Insert();
    POrderJournalHeadObject& h = heads_->Obj();
    h.InvoiceDate->SetAsInteger(day(2));
    EXPECT_EQ(h.ReceivedDate->AsInteger(), day(2));
    h.InvoiceDate->SetAsInteger(day(12));
    EXPECT_EQ(h.ReceivedDate->AsInteger(), day(12));
    h.InvoiceDate->SetAsInteger(day(13));
    EXPECT_EQ(h.ReceivedDate->AsInteger(), day(13));
    h.ReceivedDate->SetAsInteger(day(20));
    h.InvoiceDate->SetAsInteger(day(14));
    EXPECT_EQ(h.ReceivedDate->AsInteger(), day(20));
    heads_->Cancel();
  }
}

TEST_F(PoReceiptTest, TheCostPriceRateFollowsTheCostsAndTheLines) {
  NewReceipt("R-1");
  POrderJournalHeadObject& h = heads_->Obj();
  // Without items the rate is the exchange rate.
  EXPECT_DOUBLE_EQ(h.CostPriceRate->AsFloat(), 1);
  AddLine(1000, 1000, 1240, 1000);
  AddLine(50, 50, 62, 50, 1);  // a cost line of the receipt's own: no item value
  EXPECT_DOUBLE_EQ(h.TotalAmountItems->AsFloat(), 1000);
  EXPECT_DOUBLE_EQ(h.LineAmount->AsFloat(), 1050);
  EXPECT_DOUBLE_EQ(h.LineAmountWithTax->AsFloat(), 1302);
  struct Step {
    const char* Field;
    double Value;
    double Rate;
  };
  // One step after the other on the same receipt (items 1,000 at rate 1).
  const Step steps[] = {
      {"PriceCargo", 100, 1.1},
      {"CustomsCost", 200, 1.3},
      {"PercentBank", 0.00005, 1.3},  // below the tolerance: nothing
      {"PercentBank", 1, 1.3 + 0.01 * 200 / 1000},  // 1 % of invoice amount 0 and customs 200
      {"PercentBank", 0, 1.3},
      {"LineAmountInCost", 100, 1.4},
      {"Exchange", 2, 1.4 * 2 - 0.3},  // ((1,000 + 100) × 2 + 300) / 2,000 × 2
      {"Exchange", 0, 1.4},  // a zero rate is taken as 1
  };
  heads_->Edit();
  for (const Step& s : steps) {
    heads_->FieldByNameZv(s.Field)->SetAsFloat(s.Value);
    EXPECT_NEAR(h.CostPriceRate->AsFloat(), s.Rate, 1e-9) << s.Field << " " << s.Value;
  }
  EXPECT_DOUBLE_EQ(h.Exchange->AsFloat(), 1);
  EXPECT_EQ(h.POJournalCalcMethod->AsInteger(), 0);
  heads_->Post();
  // An edited line moves its old values off and its new ones on; a deleted one takes them off.
  lines_->Last();
  lines_->Edit();
  lines_->Obj().TotalPurchasePrice->SetAsFloat(80);
  lines_->Post();
  EXPECT_DOUBLE_EQ(h.LineAmount->AsFloat(), 1080);
  lines_->First();
  lines_->Delete();
  EXPECT_DOUBLE_EQ(h.TotalAmountItems->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(h.LineAmount->AsFloat(), 80);
}

TEST_F(PoReceiptTest, CostLinesOfOtherInvoicesEnterTheCostWithoutTheirVat) {
  const int32_t headId = NewReceipt("R-2");
  _TTablePOrderJournalLineApInvoice costs(db_.get());
  costs.Open();
  const int32_t first = AddCost(costs, headId, "FLUTN", 12400);
  const int32_t second = AddCost(costs, headId, "BANKI", 5000);  // not in the price calculation
  EXPECT_NE(first, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_DOUBLE_EQ(PojTypesTaxPercent(*db_, "FLUTN", MachineDate()), 24);
  EXPECT_DOUBLE_EQ(PojTypesTaxPercent(*db_, "NOPE", MachineDate()), 0);
  EXPECT_EQ(PojTypesGLAccount(*db_, "NOPE"), "");
  EXPECT_TRUE(PojTypesInPriceCalc(*db_, "FLUTN"));
  EXPECT_FALSE(PojTypesInPriceCalc(*db_, "BANKI"));
  heads_->SetIndexNumber(0);
  heads_->First();
  EXPECT_NEAR(heads_->FieldByNameZv("APInvoicesAmount")->AsFloat(), 10000, 1e-6);
  EXPECT_NEAR(heads_->CalcTotalCost(), 10000, 1e-6);

  // A link of a booked invoice shows on the line; deleting the line takes its links only.
  _TTableGeLinks links(db_.get());
  links.Open();
  const std::pair<std::string, std::string> rows[] = {
      {std::to_string(first), "41"}, {std::to_string(second), "42"}, {"9", "43"}};
  for (const auto& [from, to] : rows) {
    links.Insert();
    links.Obj().SystemUnit->SetAsInteger(kLinkPojLineToInvoice);
    links.Obj().KeyFrom->SetAsString(from);
    links.Obj().KeyTo->SetAsString(to);
    links.Post();
  }
  costs.SetIndexNumber(0);
  costs.First();
  costs.FieldByNameZv("Booked")->SetActive(true);
  costs.FieldByNameZv("APIHeadId")->SetActive(true);
  costs.First();
  EXPECT_TRUE(costs.FieldByNameZv("Booked")->AsBoolean());
  EXPECT_EQ(costs.FieldByNameZv("APIHeadId")->AsInteger(), 41);
  costs.DoNotDeleteLink = true;
  costs.Delete();
  EXPECT_FALSE(costs.DoNotDeleteLink);
  EXPECT_EQ(links.RecordCount(), 3) << "the link stays when asked";
  costs.First();
  costs.Delete();
  links.SetIndexNumber(0);
  std::vector<std::string> kept;
  for (links.First(); !links.Eof(); links.Next()) kept.push_back(links.Obj().KeyTo->AsString());
  EXPECT_EQ(kept, (std::vector<std::string>{"41", "43"}));
}

// Two users had a receipt's cost line on their screens; one deleted it. The other's delete is
// told in words that another user deleted it, and touches no link.
TEST_F(PoReceiptTest, ASecondDeleteOfADeletedCostLineIsToldInWords) {
  const int32_t headId = NewReceipt("R-3");
  _TTablePOrderJournalLineApInvoice costs(db_.get());
  costs.Open();
  const int32_t uniqId = AddCost(costs, headId, "FLUTN", 1000);
  _TTableGeLinks links(db_.get());
  links.Open();
  links.Insert();
  links.Obj().SystemUnit->SetAsInteger(kLinkPojLineToInvoice);
  links.Obj().KeyFrom->SetAsString(std::to_string(uniqId));
  links.Obj().KeyTo->SetAsString("41");
  links.Post();
  auto other = Connect("anna");
  _TTablePOrderJournalLineApInvoice theirs(other.get());
  theirs.Open();
  theirs.SetIndexNumber(0);
  theirs.First();
  ASSERT_EQ(theirs.Obj().UniqId->AsInteger(), uniqId);
  costs.SetIndexNumber(0);
  costs.First();
  costs.DoNotDeleteLink = true;
  costs.Delete();
  try {
    theirs.Delete();
    ADD_FAILURE() << "a deleted cost line was deleted again";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Skjalinu hefur verið eytt af öðrum notanda. Skrá: Vörumóttaka, aðrir reikningar.");
  }
  EXPECT_EQ(links.RecordCount(), 1) << "the second delete took a link";
}

TEST_F(PoReceiptTest, TheCostLineRulesWithTheirTexts) {
  const int32_t headId = NewReceipt("R-3");
  _TTablePOrderJournalLineApInvoice costs(db_.get());
  costs.Open();
  costs.AssignHeadId = headId;
  struct Case {
    const char* Type;
    const char* Vendor;
    const char* Invoice;
    double Amount;
    const char* Message;
  };
  const Case cases[] = {
      {"NOPE", "5101", "F-1", 10, "Kostnaðartegund er ekki til!"},
      {"FLUTN", "9999", "F-1", 10, "Lánardrottinn er ekki til!"},
      {"FLUTN", "5101", "", 10, "Fylla þarf út reikningsnúmer!"},
      {"FLUTN", "5101", "F-1", 0, "Upphæð má ekki vera 0!"},
      {"FLUTN", "5101", "F-1", 10, ""},
  };
  for (const Case& c : cases) {
    const std::string message = PostNew(costs, [&](POrderJournalLineApInvoiceObject& o) {
      o.POType->SetAsString(c.Type);
      o.Vendor->SetAsString(c.Vendor);
      o.InvoiceNumber->SetAsString(c.Invoice);
      o.CurAmount->SetAsFloat(c.Amount);
    });
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Type;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << message;
  }
  // The amount in the company's currency follows the invoice currency's at the line's rate.
  costs.Insert();
  POrderJournalLineApInvoiceObject& o = costs.Obj();
  EXPECT_DOUBLE_EQ(o.Exchange->AsFloat(), 1);
  o.Exchange->SetAsFloat(0);
  o.CurAmount->SetAsFloat(30);
  EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), 30);
  EXPECT_DOUBLE_EQ(o.Exchange->AsFloat(), 1);
  o.POType->SetAsString("FLUTN");
  EXPECT_TRUE(o.IncludeInPriceCalc->AsBoolean());
  costs.Cancel();
}

TEST_F(PoReceiptTest, TheHeadRulesWithTheirTexts) {
  const int32_t first = NewReceipt("R-4");
  NewReceipt("R-5");
  const bool whole = CurrencyDecimals(*db_, LocalCurrency(*db_)) == 0;
  struct Case {
    const char* Invoice;
    double Typed;  // the invoice total as typed, against line totals of 0
    const char* Message;
  };
  const Case cases[] = {
      {"", 0, "Reikningsnúmer má ekki vera tómt."},
      {"R-5", 0, "Reikningur númer \"R-5\" er þegar til hjá þessu lánardrottni"},
      // A round-off of a whole-unit currency may reach 0.49, of one with cents 0.049.
      {"R-9", whole ? 0.5 : 0.05, "Afrúningur er upp á"},
      {"R-9", whole ? 0.4 : 0.04, ""},
  };
  heads_->SetIndexNumber(0);
  for (const Case& c : cases) {
    ASSERT_TRUE(heads_->Findkey({Variant(first)}));
    heads_->Edit();
    heads_->Obj().InvoiceNumber->SetAsString(c.Invoice);
    heads_->Obj().InvoiceCurAmountInput->SetAsFloat(c.Typed);
    std::string message;
    try {
      heads_->Validate(nullptr);
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
    }
    heads_->Cancel();
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Invoice;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.Invoice << ": " << message;
  }
  // The receipt itself never counts, wherever it sorts among receipts of its number: a second
  // receipt of the number is found though the first sorts before it.
  EXPECT_FALSE(PoJournalExists(*db_, "5101", "R-4", first, false));
  EXPECT_TRUE(PoJournalExists(*db_, "5101", "R-4", 0, false));
  const int32_t twin = NewReceipt("R-4");
  EXPECT_TRUE(PoJournalExists(*db_, "5101", "R-4", first, false));
  EXPECT_TRUE(PoJournalExists(*db_, "5101", "R-4", twin, false));
  EXPECT_FALSE(PoJournalExists(*db_, "5101", "R-8", 0, false));
  try {
    PoJournalExists(*db_, "5101", "R-8", 0, true);
    FAIL() << "no raise for a missing receipt";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("5101 [R-8]"), std::string::npos) << e.what();
  }
  // A receipt turns into a credit note at once, with or without lines (the lines follow at its
  // post); a full recalculation marks the receipt calculated.
  heads_->Edit();
  heads_->Obj().DebCred->SetAsInteger(_cbCredit);
  heads_->Cancel();
  AddLine(10, 10, 12.4, 10);
  heads_->Edit();
  heads_->Obj().DebCred->SetAsInteger(_cbCredit);
  heads_->Cancel();
  EXPECT_EQ(heads_->Obj().DebCred->AsInteger(), _cbDebet);
  heads_->Calculate();
  EXPECT_EQ(heads_->Obj().POJournalCalcMethod->AsInteger(), 1);
}

// An invoice total that is no number would pass the round-off rule and stand in both totals, which
// are keys: it is refused at the field, and the totals keep what they held.
TEST_F(PoReceiptTest, AnInvoiceTotalThatIsNoNumberIsRefusedNamingTheField) {
  const int32_t first = NewReceipt("R-6");
  heads_->SetIndexNumber(0);
  ASSERT_TRUE(heads_->Findkey({Variant(first)}));
  heads_->Edit();
  heads_->Obj().InvoiceCurAmountInput->SetAsFloat(12);
  const double local = heads_->Obj().InvoiceAmountInput->AsFloat();
  const std::function<void(TzvField&)> writes[] = {
      [](TzvField& f) { f.SetAsFloat(std::numeric_limits<double>::quiet_NaN()); },
      [](TzvField& f) { f.SetAsFloat(std::numeric_limits<double>::infinity()); },
      [](TzvField& f) { f.SetAsString("1e999"); },
      [](TzvField& f) { f.SetAsString("nan"); },
  };
  for (const auto& write : writes) {
    try {
      write(*heads_->Obj().InvoiceCurAmountInput);
      ADD_FAILURE() << "taken";
    } catch (const EzvDatabaseError& e) {
      EXPECT_NE(e.Message.find("InvoiceCurAmountInput"), std::string::npos) << e.Message;
    }
    EXPECT_EQ(heads_->Obj().InvoiceCurAmountInput->AsFloat(), 12);
    EXPECT_EQ(heads_->Obj().InvoiceAmountInput->AsFloat(), local);
  }
  heads_->Cancel();
}

TEST_F(PoReceiptTest, AReceiptWithALineInStockStaysAndAnUnbookedOneGoesWithAllItHolds) {
  const int32_t kept = NewReceipt("R-6");
  const int32_t keptNumber = heads_->Obj().POJournalFixedNumber->AsInteger();
  AddLine(10, 10, 12.4, 10, 0, true);
  try {
    heads_->Delete();
    FAIL() << "deleted a receipt with a line in stock";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Vörumóttaka með auðkenni \"" + std::to_string(keptNumber) + "\""),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(PoJournalIDExists(*db_, kept, false, false));
  EXPECT_TRUE(HasOpenPoJournals(*db_, 0));

  const int32_t gone = NewReceipt("R-7");
  AddLine(10, 10, 12.4, 10);
  heads_->Edit();
  heads_->FieldByNameZv("Notes")->SetAsString("Kom blautt.");
  heads_->Post();
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOJHEAD, gone, 300, 0), "Kom blautt.\r\n");
  _TTablePOrderJournalLineApInvoice costs(db_.get());
  costs.Open();
  AddCost(costs, gone, "FLUTN", 100);
  heads_->Delete();
  EXPECT_FALSE(PoJournalIDExists(*db_, gone, false, false));
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEPOJHEAD, gone, 300, 0), "");
  EXPECT_EQ(costs.RecordCount(), 0);
  _TTablePOrderJournalLine all(db_.get());
  all.Open();
  EXPECT_EQ(all.RecordCount(), 1);  // the kept receipt's line
  // Receipts dated before a day that is after them count as open; the day itself does not.
  EXPECT_FALSE(HasOpenPoJournals(*db_, MachineDate()));
  EXPECT_TRUE(HasOpenPoJournals(*db_, IncDay(MachineDate(), 1)));
}

// The stock rows' integrity check holds a row of a posted receipt (origin 27) against its line:
// the receipt by its fixed number, the line by its fixed line number, the quantity negated on a
// receipt that credits.
TEST_F(PoReceiptTest, TheStockRowsOfAPostedReceiptAreHeldAgainstItsLines) {
  Item("1002", [](InItemObject& o) { o.Description->SetAsString("Blýantur"); });
  Stock("1002");
  {
    _TTablePPostedOrderJournalHead heads(db_.get());
    _TTablePPostedOrderJournalLine posted(db_.get());
    heads.Open();
    posted.Open();
    heads.ActiveDetail(&posted);
    for (auto [number, debCred] : {std::pair{4343, 0}, std::pair{4344, 1}}) {
      heads.Insert();
      heads.Obj().Vendor->SetAsString("5101");
      heads.Obj().InvoiceNumber->SetAsString("R-" + std::to_string(number));
      heads.Obj().POJournalFixedNumber->SetAsInteger(number);
      heads.Obj().DebCred->SetAsInteger(debCred);
      heads.Obj().Warehouse->SetAsString(kWarehouse);
      heads.Post();
      for (auto [item, quantity] : {std::pair{"1001", 4.0}, std::pair{"1002", 3.0}}) {
        posted.Insert();
        posted.Obj().InputCode->SetAsString(item);
        posted.Obj().Quantity->SetAsFloat(quantity);
        posted.Post();
      }
    }
  }
  _TTableINTrans rows(db_.get());
  rows.IntegrityCheckActive = true;
  rows.AllowNegativeInventory = true;
  rows.Open();
  int read = 0;
  std::map<std::string, double> quantities;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const InTransObject& o = rows.Obj();
    if (o.Origin->AsInteger() != 27) continue;
    ++read;
    quantities[o.HeadId->AsString() + "/" + o.ItemCode->AsString()] = o.Quantity->AsFloat();
    EXPECT_EQ(rows.FieldByNameZv("IntegrityErrorMsg")->AsString(), "")
        << o.HeadId->AsInteger() << "/" << o.SequenceNumber->AsInteger();
  }
  EXPECT_EQ(read, 4);
  EXPECT_EQ(quantities, (std::map<std::string, double>{{"4343/1001", 4}, {"4343/1002", 3}, {"4344/1001", -4}, {"4344/1002", -3}}));
  struct Case {
    int32_t Receipt, Line;
    const char* Item;
    double Quantity;
    const char* Want;
  };
  const Case cases[] = {
      {4343, 2, "1002", 3, ""},
      {4343, 2, "1002", 5, "Uppfærð vörumóttökulína: Annað magn: 3,00"},
      {4344, 2, "1002", 3, "Uppfærð vörumóttökulína: Annað magn: 3,00-"},
      {4343, 1, "1002", 4, "Uppfærð vörumóttökulína: Annað vörunúmer: 1001"},
      {4343, 9, "1001", 4, "Uppfærð vörumóttökulína finnst ekki"},
      {9999, 1, "1001", 4, "Uppfærð vörumóttaka finnst ekki"},
  };
  for (const Case& c : cases) {
    rows.Insert();
    InTransObject& o = rows.Obj();
    o.Origin->SetAsInteger(27);
    o.HeadId->SetAsInteger(c.Receipt);
    o.SequenceNumber->SetAsInteger(c.Line);
    o.ItemCode->SetAsString(c.Item);
    o.Warehouse->SetAsString(kWarehouse);
    o.JournalDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
    o.Quantity->SetAsFloat(c.Quantity);
    rows.Post();
    const Variant id(o.RecordId->AsInteger());
    rows.SetIndexNumber(0);
    ASSERT_TRUE(rows.Findkey({id}));
    EXPECT_EQ(rows.FieldByNameZv("IntegrityErrorMsg")->AsString(), c.Want) << c.Receipt << "/" << c.Line;
    rows.Delete();
  }
}

// Lines walked through a line table linked to no head, with their calculated fields: each row is
// read once and whole (before, the first row's price lookups linked a head of their own, which
// ranged the table being walked anew: three rows of six came back, the first blank).
TEST_F(PoReceiptTest, LinesWalkedWithNoHeadLinkedComeBackEveryOne) {
  for (const char* invoice : {"R-50", "R-51"}) {
    NewReceipt(invoice);
    for (int i = 0; i < 3; ++i) AddLine(10, 10, 12.4, 10);
  }
  for (bool posted : {false, true}) {
    std::unique_ptr<_TTablePOrderJournalLine> lines =
        posted ? std::make_unique<_TTablePPostedOrderJournalLine>(db_.get())
               : std::make_unique<_TTablePOrderJournalLine>(db_.get());
    lines->Open();
    int rows = 0;
    std::vector<int32_t> heads;
    for (lines->First(); !lines->Eof(); lines->Next()) {
      ++rows;
      EXPECT_EQ(lines->Obj().InputCode->AsString(), "1001") << rows;
      heads.push_back(lines->Obj().HeadId->AsInteger());
      (void)lines->FieldByNameZv("CalcPrice1")->AsFloat();
    }
    EXPECT_EQ(rows, posted ? 0 : 6);
    if (!posted) {
      EXPECT_NE(heads.front(), heads.back());
    }
  }
}

// A head with two lines, deleted through a head table with no line table linked: answers how many
// of its lines are left.
template <class Head, class Line>
int LinesLeftAfterUnlinkedDelete(TzvDefaultDatabase& db, const std::function<void(Head&)>& head,
                                 const std::function<void(Line&, int)>& line) {
  int32_t id = 0;
  {
    Head heads(&db);
    Line lines(&db);
    heads.Open();
    lines.Open();
    heads.ActiveDetail(&lines);
    heads.Insert();
    head(heads);
    heads.Post();
    id = heads.FieldByNameZv("RecordId")->AsInteger();
    for (int i = 1; i <= 2; ++i) {
      lines.Insert();
      line(lines, i);
      lines.Post();
    }
  }
  Head heads(&db);
  heads.Open();
  heads.SetIndexNumber(0);
  EXPECT_TRUE(heads.Findkey({Variant(id)}));
  heads.Delete();
  EXPECT_FALSE(heads.Findkey({Variant(id)}));
  Line lines(&db);
  lines.IsStandalone = true;
  lines.Open();
  lines.SetIndexNumber(0);
  lines.SetRange({Variant(id)}, {Variant(id)});
  int left = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) ++left;
  return left;
}

// Whatever is linked, a deleted head takes its lines: before, a receipt with lines, open or
// posted, could not be deleted at all (each line rewrote the head being deleted), and a proposal
// or a customs reply left its lines behind.
TEST_F(PoReceiptTest, AHeadDeletedWithNoLineTableLinkedTakesItsLines) {
  auto receipt = [](const char* invoice, int32_t number) {
    return [=](_TTablePOrderJournalHead& h) {
      h.Obj().Vendor->SetAsString("5101");
      h.Obj().InvoiceNumber->SetAsString(invoice);
      if (number != 0) h.Obj().POJournalFixedNumber->SetAsInteger(number);
      h.Obj().Warehouse->SetAsString(kWarehouse);
    };
  };
  auto receiptLine = [](_TTablePOrderJournalLine& l, int) {
    l.Obj().InputCode->SetAsString("1001");
    l.Obj().Quantity->SetAsFloat(2);
    l.Obj().PurchasePrice->SetAsFloat(10);
    l.Obj().TotalCostAmount->SetAsFloat(20);
  };
  EXPECT_EQ((LinesLeftAfterUnlinkedDelete<_TTablePOrderJournalHead, _TTablePOrderJournalLine>(
                *db_, receipt("R-40", 0), receiptLine)),
            0);
  EXPECT_EQ((LinesLeftAfterUnlinkedDelete<_TTablePPostedOrderJournalHead, _TTablePPostedOrderJournalLine>(
                *db_, receipt("R-41", 4141), receiptLine)),
            0);
  EXPECT_EQ((LinesLeftAfterUnlinkedDelete<_TTablePoPropositionHead, _TTablePoPropositionLine>(
                *db_, [](_TTablePoPropositionHead& h) { h.Obj().Vendor->SetAsString("5101"); },
                [](_TTablePoPropositionLine& l, int) {
                  l.Obj().ItemCode->SetAsString("1001");
                  l.Obj().Quantity->SetAsFloat(6);
                })),
            0);
  EXPECT_EQ((LinesLeftAfterUnlinkedDelete<_TTableCustarHead, _TTableCustarLine>(
                *db_, [](_TTableCustarHead& h) { h.Obj().TotalCustomAmount->SetAsFloat(300); },
                [](_TTableCustarLine& l, int i) { l.Obj().TAX7Amount->SetAsFloat(100 * i); })),
            0);
  EXPECT_EQ((LinesLeftAfterUnlinkedDelete<_TTableCUSERRHead, _TTableCUSERRLine>(
                *db_, [](_TTableCUSERRHead& h) { h.Obj().ReportFixedNumber->SetAsInteger(8); },
                [](_TTableCUSERRLine& l, int i) {
                  l.Obj().SequenceNumber->SetAsInteger(i);
                  l.Obj().ErrorCode->SetAsString("E12");
                })),
            0);
}

TEST_F(PoReceiptTest, AVendorAskingForQualityChecksGivesTheReceiptHisBoxes) {
  constexpr int32_t kQualityControl = 25765;
  db_->SetGeCtrlNumber(kQualityControl, 1);
  const int32_t vendorId = [&] {
    _TTableAPVendor vendors(db_.get());
    vendors.Open();
    vendors.SetIndexNumber(1);
    EXPECT_TRUE(vendors.Findkey({Variant(std::string("5101"))}));
    return vendors.Obj().RecordId->AsInteger();
  }();
  Write<_TTableSOMisc>([&](SOMiscObject& o) {
    o.TableId->SetAsInteger(IDTABLEAPVENDORS);
    o.HeadRecordId->SetAsInteger(vendorId);
    o.SequenceNumber->SetAsInteger(_TTableSOMisc::kQualityRow);
    o.QualityCheckBox3->SetAsBoolean(true);
  });
  _TTablePOrderJournalHead heads(db_.get());
  heads.Open();
  EXPECT_TRUE(heads.FieldByNameZv("QualityCheckBox3")->VisibleSystemState());
  EXPECT_FALSE(heads.FieldByNameZv("QualityCheckBox6")->VisibleSystemState());
  heads.Insert();
  heads.Obj().Vendor->SetAsString("5101");
  heads.Obj().InvoiceNumber->SetAsString("R-Q");
  EXPECT_TRUE(heads.FieldByNameZv("QualityCheckBox3")->AsBoolean());
  heads.Post();
  const int32_t id = heads.Obj().RecordId->AsInteger();
  auto boxOfReceipt = [&]() -> std::optional<bool> {
    _TTableSOMisc misc(db_.get());
    misc.Open();
    misc.SetIndexNumber(_TTableSOMisc::kByOwner);
    if (!misc.Findkey({Variant(IDTABLEPOJHEAD), Variant(id), Variant(_TTableSOMisc::kQualityRow)})) return std::nullopt;
    return misc.Obj().QualityCheckBox3->AsBoolean();
  };
  EXPECT_EQ(boxOfReceipt(), std::optional<bool>(true));
  // The quality control switched off, deleting the receipt still takes its row.
  db_->SetGeCtrlNumber(kQualityControl, 0);
  _TTablePOrderJournalHead plain(db_.get());
  plain.Open();
  EXPECT_FALSE(plain.FieldByNameZv("QualityCheckBox3")->VisibleSystemState());
  plain.SetIndexNumber(0);
  ASSERT_TRUE(plain.Findkey({Variant(id)}));
  plain.Delete();
  EXPECT_EQ(boxOfReceipt(), std::nullopt);
}

}  // namespace
}  // namespace zv::testing

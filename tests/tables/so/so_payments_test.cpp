// Register payment modes and payments, the payment checks of an invoice, card authorisations,
// the system payment modes and the printer of a print purpose.
#include "tables/so/so_payments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/db_error.h"
#include "engine/json_record_writer.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/machine_identity.h"
#include "foundation/md5.h"
#include "lookups/sales_lookups.h"
#include "platform/printers.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "foundation/packed_dates.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payment_plan.h"
#include "tables/so/so_payment_services.h"
#include "tables/so/so_printers.h"
#include "tables/so/so_registers.h"
#include "tables/system/system_printers.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/so/raw_rows.h"

namespace zv {
namespace {

// The tests write rows through the table classes, where setting a field and posting run the
// business rules, or as raw rows that skip those rules, and then call the sales services on the
// same database and compare answers and stored fields. Many go through a table of cases in one
// loop, where a null message means the row must be valid and refusals are matched on part of their
// text. Amounts come in pairs, in the document's currency and in local currency, tied by the rate.
// The last tests let two connected users act at once and check that neither loses a row, and then
// look up printers, whose installed list is kept apart from the database.
bool Has(const std::string& message, const char* part) { return message.find(part) != std::string::npos; }

// Rows come from two kinds of helpers: RawRow, Head and Paid store exactly what they are given,
// even combinations the rules would refuse, while Mode and Validated go through a table class and
// so run its rules.
class SoPaymentsTest : public test::InstallationTest {
protected:
  // Writes a row of the layout as it is given, without the table class's rules; answers its id.
  int32_t RawRow(const TzvTableLayout& layout, const std::function<void(TzvTable&)>& fill) {
    // The namespace must be spelled out, because this member has the same name and would otherwise
    // hide the shared function.
    return test::RawRow(*db_, layout, fill);
  }
  // The local total is derived, never passed: 100 at rate 150 stores TotalCurAmount 100 and
  // TotalAmount 15000. Tests that use an empty currency code pass rate 1, so that both totals are
  // equal.
  int32_t Head(const TzvTableLayout& layout, double totalCur, const char* currency, double rate, int32_t type = 0,
               int32_t number = 0) {
    return RawRow(layout, [&](TzvTable& t) {
      t.FieldByNameZv("SalesType")->SetAsInteger(type);
      t.FieldByNameZv("InvoiceNumber")->SetAsInteger(number);
      t.FieldByNameZv("TotalCurAmount")->SetAsFloat(totalCur);
      t.FieldByNameZv("TotalAmount")->SetAsFloat(totalCur * rate);
      t.FieldByNameZv("CurrencyCode")->SetAsString(currency);
      t.FieldByNameZv("Exchange")->SetAsFloat(rate);
    });
  }
  // A payment mode of the kind; answers its id.
  int32_t Mode(int32_t kind, const char* registerId = "") {
    // Insert proposes the id, but it is read back only after Post, since posting may move a new
    // row to a later id when another user has taken the proposed one. The kind is part of the
    // description, which a later test reads back.
    _TTableSORUPaymentMode modes(db_.get());
    modes.Open();
    modes.Insert();
    modes.Obj().Description->SetAsString("Háttur " + std::to_string(kind));
    modes.Obj().PaymentType->SetAsInteger(kind);
    modes.Obj().RegisterId->SetAsString(registerId);
    modes.Post();
    return modes.Obj().PaymentTypeId->AsInteger();
  }
  // A payment row as stored, without the table's rules.
  void Paid(bool posted, int32_t headId, int32_t mode, int32_t kind, double amount, double local) {
    // Posted and open payments live in separate tables, so the flag must agree with the layout the
    // head was written to. The kind is passed beside the mode because a raw row does not get the
    // copying that the table class does when PaymentTypeId is set.
    RawRow(posted ? kSOPostedRUPaymentLayout : kSORUPaymentLayout, [&](TzvTable& t) {
      t.FieldByNameZv("HeadId")->SetAsInteger(headId);
      t.FieldByNameZv("PaymentTypeId")->SetAsInteger(mode);
      t.FieldByNameZv("PaymentType")->SetAsInteger(kind);
      t.FieldByNameZv("Amount")->SetAsFloat(amount);
      t.FieldByNameZv("LocalCurAmount")->SetAsFloat(local);
    });
  }
  // Answers the refusal text, or an empty string when the row is valid. The row is cancelled on
  // both paths, so nothing is stored and the same table can take the next case. The fill runs
  // outside the try block: an error raised by setting a field is not turned into a message but
  // fails the test.
  template <class T, class Fill>
  std::string Validated(T& t, Fill fill) {
    t.Insert();
    fill(t.Obj());
    try {
      t.Validate(nullptr);
      t.Cancel();
      return {};
    } catch (const EzvDatabaseError& e) {
      t.Cancel();
      return e.what();
    }
  }
};

TEST_F(SoPaymentsTest, PaymentModeNumberingFormPlacesAndCardIssuer) {
  // An empty table starts both counters at 1, so the numbers below are exact and depend on no
  // other mode having been stored first.
  EXPECT_EQ(GetNextSORUPaymentTypeID(*db_), 1);
  EXPECT_EQ(GetNextSORUPaymentTypeFormIndexNumber(*db_), 1);
  _TTableSORUPaymentMode modes(db_.get());
  modes.Open();
  SORUPaymentModeObject& o = modes.Obj();
  for (int i = 0; i < 3; ++i) {
    // Each row is posted before the next Insert, which is why the proposed ids run 1, 2, 3.
    modes.Insert();
    EXPECT_TRUE(o.Active->AsBoolean());
    EXPECT_EQ(o.PaymentTypeId->AsInteger(), i + 1);
    o.Description->SetAsString("M" + std::to_string(i));
    o.ShowOnPaymentForm->SetAsBoolean(true);
    // The place is given at the moment ShowOnPaymentForm is set, before the row is posted.
    EXPECT_EQ(o.PaymentFormIndexNumber->AsInteger(), i + 1);
    modes.Post();
  }
  // Taken off the form the place is cleared; put back, it goes after the highest shown.
  modes.SetIndexNumber(_TTableSORUPaymentMode::kById);
  ASSERT_TRUE(modes.Findkey({Variant(int32_t{1})}));
  modes.Edit();
  o.ShowOnPaymentForm->SetAsBoolean(false);
  EXPECT_EQ(o.PaymentFormIndexNumber->AsInteger(), 0);
  modes.Post();
  modes.Edit();
  o.ShowOnPaymentForm->SetAsBoolean(true);
  // Modes 2 and 3 still hold places 2 and 3, so the highest shown is 3 and this mode gets 4. Its
  // old place 1 is not handed back.
  EXPECT_EQ(o.PaymentFormIndexNumber->AsInteger(), 4);
  // Between card kinds the issuer stays; to cash it goes.
  o.PaymentType->SetAsInteger(_cbSORUDebetCard);
  o.CardIssuerType->SetAsInteger(4);
  o.PaymentType->SetAsInteger(_cbSORUCreditCard);
  EXPECT_EQ(o.CardIssuerType->AsInteger(), 4);
  o.PaymentType->SetAsInteger(_cbSORUCash);
  EXPECT_EQ(o.CardIssuerType->AsInteger(), 0);
  modes.Post();
  // A post that is told to write nothing leaves the table as it was.
  modes.DoNotPostOnPost = true;
  // The skipped row would have been number 4. That the next free id is still 4 after the flag is
  // lowered shows that nothing was written.
  modes.Insert();
  o.Description->SetAsString("Ekki");
  modes.Post();
  modes.DoNotPostOnPost = false;
  EXPECT_EQ(GetNextSORUPaymentTypeID(*db_), 4);
  EXPECT_EQ(SORUPaymentModeDescription(*db_, 2), "M1");
}

TEST_F(SoPaymentsTest, RulesOfAPaymentMode) {
  struct Case {
    int32_t Kind;
    const char* Register;
    const char* Account;
    const char* Payer;
    const char* Message;  // nullptr: valid
  };
  // Every case breaks one rule at most, so a message can only come from the rule it is meant for.
  // A payer is refused on cash merely for being filled in, while a loan may name one, and 4711
  // then fails because it does not exist.
  const Case cases[] = {
      {_cbSORUCash, "", "", "", nullptr},
      {_cbSORUCash, "7", "", "", "Kassi 7 er ekki til"},
      {_cbSORUCash, "", "99999", "", "Bókhaldslykillinn 99999 er ekki til"},
      {_cbSORUCash, "", "", "100", "má ekki vera útfylltur á þessari tegund!"},
      {_cbSORULoan, "", "", "4711", "er ekki til!"},
  };
  _TTableSORUPaymentMode modes(db_.get());
  modes.Open();
  for (const Case& c : cases) {
    const std::string message = Validated(modes, [&](SORUPaymentModeObject& o) {
      o.PaymentType->SetAsInteger(c.Kind);
      o.RegisterId->SetAsString(c.Register);
      o.GLAccountNumber->SetAsString(c.Account);
      o.Payer->SetAsString(c.Payer);
    });
    // The null test has to come first, because searching a string for a null pointer is undefined.
    if (c.Message == nullptr)
      EXPECT_EQ(message, "");
    else
      EXPECT_TRUE(Has(message, c.Message)) << message;
  }
}

// A euro head at 150: a new payment takes the head's rate and currency; amounts follow each other.
TEST_F(SoPaymentsTest, APaymentTakesItsHeadsRateAndShowsChangeNegative) {
  const int32_t euroHead = Head(kSOHeadLayout, 100, "EUR", 150);
  const int32_t cash = Mode(_cbSORUCash), change = Mode(_cbSORUExchange);
  _TTableSORUPayment payments(db_.get());
  // The link must be set before Insert, which copies the head's id, rate and currency into the new
  // payment.
  payments.LinkToHeadId = euroHead;
  payments.Open();
  SORUPaymentObject& o = payments.Obj();
  payments.Insert();
  EXPECT_EQ(o.HeadId->AsInteger(), euroHead);
  EXPECT_DOUBLE_EQ(o.Exchange->AsFloat(), 150);
  EXPECT_EQ(o.CurrencyCode->AsString(), "EUR");
  // Setting the mode also copies its kind into PaymentType, and that kind later decides the sign
  // in which the payment is shown.
  o.PaymentTypeId->SetAsInteger(change);
  EXPECT_EQ(o.PaymentType->AsInteger(), _cbSORUExchange);
  o.Amount->SetAsFloat(10.333);
  // The product is 1549.95, which is rounded to as many decimals as the local amount field keeps,
  // so the expectation reads the count from the field instead of fixing it.
  EXPECT_DOUBLE_EQ(o.LocalCurAmount->AsFloat(), RoundNumber(10.333 * 150, o.LocalCurAmount->Decimals));
  o.OrgAmount->SetAsFloat(10);
  EXPECT_TRUE(o.OrgAmountSet->AsBoolean());
  payments.Post();
  // Only the calculated fields carry the minus sign of change. The stored Amount stays positive,
  // so code that adds up stored amounts must subtract change by kind.
  EXPECT_LT(payments.FieldByNameZv("CalcAmount")->AsFloat(), 0);
  EXPECT_LT(payments.FieldByNameZv("CalcLocalCurAmount")->AsFloat(), 0);
  EXPECT_GT(o.Amount->AsFloat(), 0);
  // No head, no rate: a local amount sets the rate to 1.
  payments.LinkToHeadId = 0;
  // With the link at 0 the payment has no head to take a rate from. Setting 500 as the local
  // amount gives rate 1, and Amount follows as 500 / 1 = 500.
  payments.Insert();
  o.PaymentTypeId->SetAsInteger(cash);
  o.LocalCurAmount->SetAsFloat(500);
  EXPECT_DOUBLE_EQ(o.Exchange->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), 500);
  payments.Post();
  // The 0 is the value of the cash kind, which Mode wrote into the description. The field is
  // looked up from the payment's mode and is not typed on the payment.
  EXPECT_EQ(payments.FieldByNameZv("PaymentModeDescription")->AsString(), "Háttur 0");
}

// A payment's rate is its own currency's: on a euro head at 150, a payment typed in the local
// currency counts at 1 (before, it took the head's 150 and was stored a hundred and fifty times
// over), one in euro at the head's rate and one in a third currency at that currency's rate; and
// the invoice's payment checks see the local payment as the whole invoice.
TEST_F(SoPaymentsTest, APaymentCountsAtItsOwnCurrencysRate) {
  {
    // The dollar needs a stored rate because the head only supplies one for the euro. The block
    // ends both currency tables before any payment is made.
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString("USD");
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    // The line never gets a currency code here. It belongs to the dollar through the detail link,
    // which therefore has to be in place before the line is inserted.
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    l.Obj().CurrencyDate->SetAsDate(PackDate(2020, 1, 1));
    // All four rates are the same, so the test holds whichever of them a payment uses.
    for (TzvField* f : {l.Obj().RateSell, l.Obj().RateBuy, l.Obj().RateCust, l.Obj().RateAverage}) f->SetAsFloat(140);
    l.Post();
  }
  const int32_t cash = Mode(_cbSORUCash);
  const std::string local = LocalCurrency(*db_);
  struct Case {
    std::string Currency;
    double Amount, Rate, Local;
  };
  // Local is Amount times Rate: 15000 x 1, 100 x 150 and 100 x 140. The first two come to the
  // head's 15000, the dollar case to 14000.
  const Case cases[] = {{local, 15000, 1, 15000}, {"EUR", 100, 150, 15000}, {"USD", 100, 140, 14000}};
  for (const Case& c : cases) {
    // Each case gets a head of its own, since the checks at the end of the loop add up all
    // payments of a head.
    const int32_t euroHead = Head(kSOHeadLayout, 100, "EUR", 150);
    _TTableSORUPayment payments(db_.get());
    payments.LinkToHeadId = euroHead;
    payments.Open();
    SORUPaymentObject& o = payments.Obj();
    payments.Insert();
    o.PaymentTypeId->SetAsInteger(cash);
    o.CurrencyCode->SetAsString(c.Currency);
    o.Amount->SetAsFloat(c.Amount);
    EXPECT_DOUBLE_EQ(o.Exchange->AsFloat(), c.Rate) << c.Currency;
    EXPECT_DOUBLE_EQ(o.LocalCurAmount->AsFloat(), c.Local) << c.Currency;
    EXPECT_EQ(o.CurrencyCode->AsString(), c.Currency);
    // Typed the other way round the rate stays the currency's too.
    o.LocalCurAmount->SetAsFloat(c.Local);
    EXPECT_DOUBLE_EQ(o.Exchange->AsFloat(), c.Rate) << c.Currency;
    // The amount is worked back from the local one, for example 14000 / 140 = 100. A division may
    // leave a small remainder, hence the tolerance.
    EXPECT_NEAR(o.Amount->AsFloat(), c.Amount, 1e-9) << c.Currency;
    payments.Post();
    double difference = -1;
    // The head is 100 euros at 150, so only 15000 settles it. The dollar payment is 1000 short,
    // and both checks must refuse it.
    const bool whole = c.Local == 15000;
    EXPECT_EQ(DoSOInvoicePaymentMatch(*db_, euroHead, false, difference), whole) << c.Currency << " " << difference;
    EXPECT_EQ(SoInvoiceFullyPaid(*db_, 15000, euroHead, false), whole) << c.Currency;
  }
}

TEST_F(SoPaymentsTest, RulesOfAPayment) {
  const int32_t anywhere = Mode(_cbSORUCash);
  // The register is stored before the mode that names it, because a mode tied to a register that
  // does not exist is refused.
  _TTableSORegister registers(db_.get());
  registers.Open();
  registers.Insert();
  registers.Obj().RegisterId->SetAsString("2");
  registers.Obj().RegisterName->SetAsString("Tveir");
  registers.Post();
  const int32_t atTwo = Mode(_cbSORUCash, "2");
  struct Case {
    int32_t Mode;
    const char* AtRegister;
    double Amount;
    const char* Message;
  };
  // The register rule only applies when both sides name one: a mode tied to register 2 is refused
  // at register 1 but allowed when the payment has no register, and a mode without a register may
  // be used at all of them. An amount of 0 is refused even when the mode is fine.
  const Case cases[] = {
      {999, "", 5, "er ekki til."},
      {atTwo, "1", 5, "Þessi greiðslumáti er ekki tengdur þessum kassa: 1"},
      {atTwo, "", 5, nullptr},
      {atTwo, "2", 5, nullptr},
      {anywhere, "1", 5, nullptr},
      {anywhere, "1", 0, "Upphæð má ekki vera 0"},
  };
  _TTableSORUPayment payments(db_.get());
  payments.Open();
  for (const Case& c : cases) {
    // The register is a property of the table, not a field of the row, so it has to be set before
    // the row is validated.
    payments.LinkToRegisterId = c.AtRegister;
    const std::string message = Validated(payments, [&](SORUPaymentObject& o) {
      o.PaymentTypeId->SetAsInteger(c.Mode);
      o.Amount->SetAsFloat(c.Amount);
    });
    if (c.Message == nullptr)
      EXPECT_EQ(message, "") << c.Mode << "@" << c.AtRegister;
    else
      EXPECT_TRUE(Has(message, c.Message)) << message;
  }
}

// Deleting a payment takes its own card authorisations and no other.
TEST_F(SoPaymentsTest, DeletingAPaymentTakesItsAuthorisations) {
  const int32_t headId = Head(kSOHeadLayout, 1000, "ISK", 1);
  const int32_t card = Mode(_cbSORUCreditCard);
  _TTableSORUPayment payments(db_.get());
  payments.LinkToHeadId = headId;
  payments.Open();
  // Both payments have the same head, mode and amount. A delete that went by anything but the
  // payment's own id would take both authorisations.
  int32_t ids[2];
  for (int32_t& id : ids) {
    payments.Insert();
    payments.Obj().PaymentTypeId->SetAsInteger(card);
    payments.Obj().Amount->SetAsFloat(500);
    payments.Post();
    id = payments.Obj().RecordId->AsInteger();
    TPOSReturnParameters r;
    r.Amount = 500;
    // The payment's id doubles as the transaction number, so the surviving row can be recognised
    // by it below.
    r.TransactionNumber = id;
    // The -1 means that no record id is known, so the row is found by its parent keys or made new.
    // The payment's id is the last of those keys and keeps the two authorisations apart.
    InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTSOPostedInvoice, -1, headId, id, "", "", "1", r);
  }
  payments.SetIndexNumber(0);
  ASSERT_TRUE(payments.Findkey({Variant(ids[0])}));
  payments.Delete();
  int32_t transaction = 0;
  std::string number, cardNumber;
  double amount = 0;
  ASSERT_TRUE(GetLastSOPaymentAuthorisationInfo(*db_, _cbzvPosCTSOPostedInvoice, headId, transaction, number, amount,
                                                cardNumber));
  EXPECT_EQ(transaction, ids[1]);
  EXPECT_EQ(db_->SharedTable(IDTABLESOPAYMENTAUTHORISATIONS).RecordCount(), 1);
}

TEST_F(SoPaymentsTest, InvoicePaymentChecks) {
  // The order of these three calls matters: the ids come out consecutive with cash lowest, and
  // kindOf depends on that.
  const int32_t cash = Mode(_cbSORUCash), change = Mode(_cbSORUExchange), onAccount = Mode(_cbSORUInvoiced);
  struct Case {
    double Total;
    std::vector<std::pair<int32_t, double>> Payments;  // mode, amount
    bool Match;
    double Difference;
  };
  const int32_t kinds[] = {_cbSORUCash, _cbSORUExchange, _cbSORUInvoiced};
  // Turns a mode id into its kind by its distance from cash: 0 is cash, 1 change, 2 on account. A
  // mode created between them, or a new order, would give wrong kinds.
  auto kindOf = [&](int32_t mode) { return kinds[mode - cash]; };
  // Change is taken off what was paid, so 1200 - 200 leaves 1000 and no difference. The refund is
  // stored as a positive 1000 against a total of -1000 and still matches. With no payments the
  // answer is a match although the difference is the whole 1000, so a caller cannot judge by the
  // difference alone.
  const Case cases[] = {
      {-1000, {{cash, 1000}}, true, 0},           // a credit invoice refunded in full
      {1000, {{cash, 1200}, {change, 200}}, true, 0},
      {1000, {{cash, 999.6}}, true, 0.4},         // whole units: 0.4 is nothing
      {1000, {{cash, 999}}, false, 1},
      {1000, {}, true, 1000},  // nothing paid at the register: nothing to match
  };
  for (const Case& c : cases) {
    const int32_t headId = Head(kSOPostedHeadLayout, c.Total, "", 1);
    for (auto [mode, amount] : c.Payments) Paid(true, headId, mode, kindOf(mode), amount, amount);
    // No case expects -1, so a function that left the difference unset would be noticed.
    double difference = -1;
    EXPECT_EQ(DoSOInvoicePaymentMatch(*db_, headId, true, difference), c.Match) << c.Total << " " << difference;
    EXPECT_NEAR(difference, c.Difference, 1e-9);
    EXPECT_EQ(SOInvoiceHasPayment(*db_, headId, true), !c.Payments.empty());
  }
  // An unknown head is an error here, not a mismatch. SoInvoiceFullyPaid differs: it answers false
  // for the same id.
  EXPECT_THROW(
      {
        double d;
        DoSOInvoicePaymentMatch(*db_, 4711, false, d);
      },
      Exception);
  // On account only; and one on-account payment among others.
  const int32_t accountHead = Head(kSOHeadLayout, 1000, "", 1);
  Paid(false, accountHead, onAccount, _cbSORUInvoiced, 1000, 1000);
  EXPECT_TRUE(SOInvoiceHasOnlyInvoicePayments(*db_, accountHead, false, false));
  // The on-account payment equals the whole total, yet it is still owed: it makes the invoice
  // neither fully paid nor partly paid by deposit.
  EXPECT_FALSE(SoInvoiceFullyPaid(*db_, 1000, accountHead, false));
  EXPECT_DOUBLE_EQ(SoInvoiceDepositAmount(*db_, accountHead, false), 0);
  Paid(false, accountHead, cash, _cbSORUCash, 300, 300);
  EXPECT_FALSE(SOInvoiceHasOnlyInvoicePayments(*db_, accountHead, false, false));
  // Of the 1300 now stored only the 300 in cash counts as a deposit.
  EXPECT_DOUBLE_EQ(SoInvoiceDepositAmount(*db_, accountHead, false), 300);
  // With the last argument true, an id that has no payments at all answers true.
  EXPECT_TRUE(SOInvoiceHasOnlyInvoicePayments(*db_, 4711, false, true));
}

// The total asked about is in local currency: a euro invoice paid in full is fully paid.
TEST_F(SoPaymentsTest, AnInvoiceInEurosPaidInFullIsFullyPaid) {
  const int32_t cash = Mode(_cbSORUCash);
  const int32_t euro = Head(kSOHeadLayout, 100, "EUR", 150);
  // The payment is 100 in euros and 15000 locally. Comparing the asked total with the euro amount
  // would find the invoice almost unpaid.
  Paid(false, euro, cash, _cbSORUCash, 100, 15000);
  EXPECT_TRUE(SoInvoiceFullyPaid(*db_, 15000, euro, false));
  // One whole unit too little is already too much, in line with the 999 against 1000 that fails
  // the payment match.
  EXPECT_FALSE(SoInvoiceFullyPaid(*db_, 15001, euro, false));
  const int32_t local = Head(kSOHeadLayout, 1000, "", 1);
  Paid(false, local, cash, _cbSORUCash, 1000, 1000);
  EXPECT_TRUE(SoInvoiceFullyPaid(*db_, 1000, local, false));
  EXPECT_FALSE(SoInvoiceFullyPaid(*db_, 1000, 4711, false));
}

TEST_F(SoPaymentsTest, LinesMatchTheHeadWithinTheirTolerance) {
  struct Case {
    bool Posted;
    double Off;
    bool Match;
  };
  // The cases come in pairs around each limit. An open invoice passes at 0.009 and fails at 0.01,
  // while a posted one is held to a limit a hundred times tighter, passing at 0.00009 and failing
  // at 0.0001.
  const Case cases[] = {{false, 0.009, true}, {false, 0.01, false}, {true, 0.00009, true}, {true, 0.0001, false}};
  for (const Case& c : cases) {
    // The line below comes to 80 + 20 = 100, so whatever is added to the head is exactly the
    // difference to be found.
    const int32_t headId = Head(c.Posted ? kSOPostedHeadLayout : kSOHeadLayout, 100 + c.Off, "", 1);
    // The line goes to the table that matches the head's, since posted and open lines are stored
    // apart.
    RawRow(c.Posted ? kSOPostedLineLayout : kSOLineLayout, [&](TzvTable& t) {
      t.FieldByNameZv("HeadId")->SetAsInteger(headId);
      t.FieldByNameZv("SequenceNumber")->SetAsInteger(1);
      t.FieldByNameZv("NetCurAmount")->SetAsFloat(80);
      t.FieldByNameZv("CurTaxAmount")->SetAsFloat(20);
    });
    double difference = 0;
    EXPECT_EQ(DoSOInvoiceLinesMatch(*db_, headId, c.Posted, difference), c.Match) << c.Off;
    EXPECT_NEAR(difference, c.Off, 1e-9);
  }
}

// Only the number's first six and last four digits are kept, enciphered under the installation's
// key; no expiry is kept at all.
TEST_F(SoPaymentsTest, AStoredCardHoldsNoFullNumberAndNoExpiry) {
  // Of sixteen digits the middle six become stars. A number of five digits is too short for six
  // plus four, which would show all of it, so only its last four are kept.
  EXPECT_EQ(MaskedCardNumber("4111111111111111"), "411111******1111");
  EXPECT_EQ(MaskedCardNumber("12345"), "*2345");
  TPOSReturnParameters r;
  r.CardNumber = "4111111111111111";
  r.Expire = "12/29";
  r.Amount = 1000;
  r.AuthCode = "A1";
  const int32_t id = InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTInvoice, -1, 5, 1, "", "", "1", r);
  TzvTable& t = db_->SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  t.SetIndexNumber(0);
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  const std::string stored = t.FieldByNameZv("CardNumber")->AsString();
  // The first check shows that the full number was not what got enciphered, the second that the
  // masked one was. The constant key applies because the installation has not set one of its own
  // yet.
  EXPECT_NE(stored, EncryptEx(r.CardNumber, kPaymentAuthorisationScrambleKey));
  EXPECT_EQ(stored, EncryptEx("411111******1111", kPaymentAuthorisationScrambleKey));
  EXPECT_EQ(t.FieldByNameZv("Expire")->AsString(), "");
  // The secret mark is what the export further down goes by: it shortens the card number and drops
  // the expiry.
  EXPECT_TRUE(t.FieldByNameZv("CardNumber")->IsSecret());
  EXPECT_TRUE(t.FieldByNameZv("Expire")->IsSecret());
  int32_t transaction = 0;
  std::string number, last;
  double amount = 0;
  ASSERT_TRUE(GetLastSOPaymentAuthorisationInfo(*db_, _cbzvPosCTInvoice, 5, transaction, number, amount, last));
  // The lookup hands back the cipher text as stored, so a caller that wants the masked number has
  // to decipher it.
  EXPECT_EQ(last, stored);
  EXPECT_EQ(number, "A1");
  // An export shows the card's last four digits, not the last characters of its cipher text; the
  // expiry is left out.
  std::string json;
  // The row is found again so that the export does not depend on where the lookup above left the
  // shared table.
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  TzvJsonRecordWriter(t).AppendRecord(json);
  EXPECT_NE(json.find("\"CardNumber\":\"************1111\""), std::string::npos) << json;
  EXPECT_EQ(json.find("Expire"), std::string::npos) << json;
  // The installation's own key, when set, is the one used.
  db_->SystemControlValuesSet(kCardScrambleKeySetting, "", "", "", int32_t{0x1234}, "");
  EXPECT_EQ(StoredCardNumber(*db_, r.CardNumber), EncryptEx("411111******1111", 0x1234));
  // The mark belongs to the field and not to a row, so an empty table is enough to check it.
  _TTableSOPaymentPlanHead plans(db_.get());
  plans.Open();
  EXPECT_TRUE(plans.Obj().CardNumber->IsSecret());
}

TEST_F(SoPaymentsTest, AuthorisationsOfAParentAndTheirReceipt) {
  TPOSReturnParameters r;
  r.Amount = 10;
  // The receipt is longer than one memo page: 4500 characters are kept as pages of 2000, 2000 and
  // 500.
  r.ReceiptXML = std::string(4500, 'k');
  const int32_t first = InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTSOPostedInvoice, -1, 7, 1, "", "", "1", r);
  // The second call has the same parent keys and an empty receipt. It updates the row already
  // there, and the pages read below show that an empty receipt does not wipe the stored one.
  r.ReceiptXML.clear();
  r.Amount = 20;
  EXPECT_EQ(InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTSOPostedInvoice, -1, 7, 1, "", "", "1", r), first);
  TzvTable& t = db_->SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  EXPECT_EQ(t.RecordCount(), 1);
  for (int page = 0; page < 3; ++page) {
    const std::string text = GetGeMemo(*db_, IDTABLESOPAYMENTAUTHORISATIONS, first, kAuthorisationReceiptMiscId, page);
    // Counting up to the last k measures only the receipt's own text and ignores anything the memo
    // may add after it.
    EXPECT_EQ(text.find_last_of('k') + 1, page < 2 ? 2000u : 500u) << page;
  }
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOPAYMENTAUTHORISATIONS, first, kAuthorisationReceiptMiscId, 3), "");
  // A second row moved onto the first one's parent keys takes them: the first row goes.
  const int32_t second = InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTSOPostedInvoice, -1, 7, 2, "", "", "1", r);
  EXPECT_FALSE(HasSOInvoiceAuthClaims(*db_, _cbzvPosCTSOPostedInvoice, 8));
  // Head 7 has two rows at this point and answers true. Once they are merged into one below it
  // answers false, as does head 8 with none.
  EXPECT_TRUE(HasSOInvoiceAuthClaims(*db_, _cbzvPosCTSOPostedInvoice, 7));
  EXPECT_EQ(InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTSOPostedInvoice, second, 7, 1, "", "", "1", r), second);
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_FALSE(HasSOInvoiceAuthClaims(*db_, _cbzvPosCTSOPostedInvoice, 7));
  // The second delete finds no row and must pass quietly, so callers need not check first.
  DeleteSOPaymentAuthorisation(*db_, second);
  DeleteSOPaymentAuthorisation(*db_, second);
  EXPECT_EQ(t.RecordCount(), 0);
}

// Deleting a posted invoice unlinks its own authorisations, never those of the open invoice that
// has the same RecordId in its own file (both files number from 1).
TEST_F(SoPaymentsTest, DeletingAPostedInvoiceUnlinksOnlyItsOwnAuthorisations) {
  const int32_t open = Head(kSOHeadLayout, 100, "ISK", 1);
  const int32_t posted = Head(kSOPostedHeadLayout, 100, "ISK", 1);
  // The whole test rests on the two ids being equal. If they differed, unlinking by id alone would
  // pass too and nothing would be proved.
  ASSERT_EQ(open, posted);
  const int32_t ofOpen = InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTInvoice, -1, open, 1, "", "", "", {});
  const int32_t ofPosted =
      InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTSOPostedInvoice, -1, posted, 1, "", "", "", {});
  {
    // The head is deleted through its table class, because the unlinking is part of that class's
    // delete.
    _TTableSoPostedHead heads(db_.get());
    heads.Open();
    ASSERT_TRUE(heads.Findkey({Variant(posted)}));
    heads.Delete();
  }
  TzvTable& t = db_->SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  t.SetIndexNumber(0);
  struct Case {
    int32_t Id, Type, HeadId;
  };
  // The open invoice's row must keep its type and head, while the posted one's stays in the table
  // with an undefined type and head 0.
  for (const Case& c : {Case{ofOpen, _cbzvPosCTInvoice, open}, Case{ofPosted, _cbzvPosCTSOUndefined, 0}}) {
    ASSERT_TRUE(t.Findkey({Variant(c.Id)}));
    EXPECT_EQ(t.FieldByNameZv("AuthParentType")->AsInteger(), c.Type) << c.Id;
    EXPECT_EQ(t.FieldByNameZv("ParentHeadID")->AsInteger(), c.HeadId) << c.Id;
  }
}

// Unlinking a document's authorisations keeps every row, linked to nothing; other documents' stay.
TEST_F(SoPaymentsTest, UnlinkedAuthorisationsStayLinkedToNothing) {
  // Three rows share the document to be unlinked. The next two differ from it in one key each, the
  // head or the type, so both keys have to be respected.
  for (int32_t recId : {1, 2, 3}) InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTInvoice, -1, 7, recId, "", "", "", {});
  InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTInvoice, -1, 8, 1, "", "", "", {});
  InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTDeposit, -1, 7, 1, "", "", "", {});
  UnlinkSOPaymentAuthorisation(*db_, _cbzvPosCTInvoice, 7);
  // Unlinking a document without authorisations does nothing.
  UnlinkSOPaymentAuthorisation(*db_, _cbzvPosCTInvoice, 4711);
  TzvTable& t = db_->SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  EXPECT_EQ(t.RecordCount(), 5);
  int unlinked = 0;
  t.SetIndexNumber(0);
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByNameZv("AuthParentType")->AsInteger() == _cbzvPosCTSOUndefined) {
      ++unlinked;
      EXPECT_EQ(t.FieldByNameZv("ParentHeadID")->AsInteger(), 0);
      EXPECT_EQ(t.FieldByNameZv("ParentRecID")->AsInteger(), 0);
    }
  // Exactly the three rows of document 7 were changed; together with the count of 5 this shows
  // that none was deleted or merged.
  EXPECT_EQ(unlinked, 3);
  EXPECT_TRUE(HasSOInvoiceAuthClaims(*db_, _cbzvPosCTInvoice, 8) == false);
  int32_t transaction = 0;
  std::string number, card;
  double amount = 0;
  // Both remaining rows can still be found under their own keys.
  EXPECT_TRUE(GetLastSOPaymentAuthorisationInfo(*db_, _cbzvPosCTInvoice, 8, transaction, number, amount, card));
  EXPECT_TRUE(GetLastSOPaymentAuthorisationInfo(*db_, _cbzvPosCTDeposit, 7, transaction, number, amount, card));
}

// Rows linked to nothing share no parent: storing one, new or by its record id, keeps the others.
TEST_F(SoPaymentsTest, AnAuthorisationLinkedToNothingNeverTakesAnothersPlace) {
  // After the unlinking both rows have the same parent keys: undefined type, head 0 and record 0.
  // For linked rows, equal keys would mean one and the same row.
  for (int32_t recId : {1, 2}) InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTInvoice, -1, 7, recId, "", "", "", {});
  UnlinkSOPaymentAuthorisation(*db_, _cbzvPosCTInvoice, 7);
  TzvTable& t = db_->SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  ASSERT_EQ(t.RecordCount(), 2);
  TPOSReturnParameters r;
  r.Amount = 55;
  // Without a record id, the same empty keys must add a third row and not overwrite one of the
  // two.
  const int32_t made = InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTSOUndefined, -1, 0, 0, "", "", "", r);
  EXPECT_EQ(t.RecordCount(), 3);
  r.Amount = 66;
  // With its record id given, the row is updated in place, and the other two must not be removed
  // as holders of the same keys.
  EXPECT_EQ(InsertUpdateSOPaymentAuthorisation(*db_, _cbzvPosCTSOUndefined, made, 0, 0, "", "", "", r), made);
  EXPECT_EQ(t.RecordCount(), 3);
  t.SetIndexNumber(0);
  ASSERT_TRUE(t.Findkey({Variant(made)}));
  EXPECT_EQ(t.FieldByNameZv("Amount")->AsFloat(), 66);
}

// Only a row of a posted invoice whose head exists shows the invoice and customer.
TEST_F(SoPaymentsTest, AnAuthorisationShowsItsPostedInvoice) {
  const int32_t posted = RawRow(kSOPostedHeadLayout, [](TzvTable& t) {
    t.FieldByNameZv("InvoiceNumber")->SetAsInteger(5150);
    t.FieldByNameZv("Customer")->SetAsString("2020");
    t.FieldByNameZv("CName")->SetAsString("Jón");
  });
  struct Case {
    int32_t Type;
    int32_t Head;
    int32_t Invoice;
    const char* Name;
  };
  // Each case after the first lacks one condition. The second names a head that does not exist;
  // the last two use an id that does exist among posted invoices, so the type must be checked as
  // well as the id.
  const Case cases[] = {{_cbzvPosCTSOPostedInvoice, posted, 5150, "Jón"},
                        {_cbzvPosCTSOPostedInvoice, posted + 100, 0, ""},
                        {_cbzvPosCTDeposit, posted, 0, ""},
                        {_cbzvPosCTSOUndefined, posted, 0, ""}};
  for (const Case& c : cases) InsertUpdateSOPaymentAuthorisation(*db_, c.Type, -1, c.Head, 1, "", "", "", {});
  _TTableSOPaymentAuthorisations auths(db_.get());
  auths.Open();
  // This index takes its keys in the order type, head, record id, and the search below gives all
  // three.
  auths.SetIndexNumber(_TTableSOPaymentAuthorisations::kByParent);
  for (const Case& c : cases) {
    ASSERT_TRUE(auths.Findkey({Variant(c.Type), Variant(c.Head), Variant(int32_t{1})}));
    EXPECT_EQ(auths.FieldByNameZv("InvoiceNumber")->AsInteger(), c.Invoice) << c.Type;
    EXPECT_EQ(auths.FieldByNameZv("CustomerName")->AsString(), c.Name) << c.Type;
  }
}

TEST_F(SoPaymentsTest, SystemPaymentModesForUnidentifiedCards) {
  // On an empty table the two modes get their fixed ids, 98 for credit and 99 for debit. A second
  // run finds them and adds nothing.
  InitSORUPaymentModes(*db_);
  EXPECT_EQ(SORUPaymentModeDescription(*db_, 98), "Óskilgreind kredit kort");
  EXPECT_EQ(SORUPaymentModeDescription(*db_, 99), "Óskilgreind debet kort");
  InitSORUPaymentModes(*db_);
  EXPECT_EQ(db_->SharedTable(IDTABLESORUPAYMENTMODE).RecordCount(), 2);
  EXPECT_TRUE(SORUPaymentModeExists(*db_, _cbSORUDebetCard, 16, false));
  // The last argument chooses how a missing mode is reported: true raises an error, false answers
  // false.
  EXPECT_THROW(SORUPaymentModeExists(*db_, _cbSORUCash, 16, true), Exception);
}

TEST_F(SoPaymentsTest, TheCreditCardModeTakesTheNextIdWhen98IsTaken) {
  _TTableSORUPaymentMode modes(db_.get());
  modes.Open();
  modes.Insert();
  modes.Obj().PaymentTypeId->SetAsInteger(98);
  modes.Obj().Description->SetAsString("Gjafabréf");
  modes.Obj().PaymentType->SetAsInteger(_cbSORUGiftNote);
  modes.Post();
  // The gift note holds 98, so credit moves to 99. That is the debit mode's usual id, so debit
  // moves on to 100.
  InitSORUPaymentModes(*db_);
  EXPECT_EQ(SORUPaymentModeDescription(*db_, 99), "Óskilgreind kredit kort");
  EXPECT_EQ(SORUPaymentModeDescription(*db_, 100), "Óskilgreind debet kort");
}

// Two users adding a payment mode at the same moment, each shown the same next id on the new
// row: both are stored, the later one with the id after the first's, never the record manager's
// duplicate key. An id the user typed is written as typed.
TEST_F(SoPaymentsTest, TwoUsersAddingAPaymentModeAtOnceBothStoreInTurn) {
  using namespace zv::testing;
  // Each station answers 0 when its row was stored and 3 when an error stopped it, and the check
  // turns those answers and the stored ids into one message per failed round.
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "modes", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableSORUPaymentMode modes(db.get());
               modes.Open();
               modes.Insert();
               modes.Obj().Description->SetAsString("Háttur " + std::to_string(station));
               // Both stations wait here after Insert, so each has already been shown its next id
               // before either posts. Waiting any earlier would let one finish first, and the
               // clash would not happen.
               together();
               modes.Post();
               return 0;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             std::string wrong;
             // Rounds count from 0 and nothing is deleted between them, so after round 0 ids 1 and
             // 2 must exist, after round 1 ids 1 to 4. A skipped id is reported just like a lost
             // row.
             for (int32_t id = 1; id <= 2 * (round + 1); ++id)
               if (!SORUPaymentModeExists(*db_, id, false)) wrong += " no mode " + std::to_string(id);
             if (first == 0 && second == 0 && wrong.empty()) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ";" + wrong;
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  // The next id follows directly on the two rows of each round, so the clashes used up no extra
  // numbers.
  EXPECT_EQ(Mode(_cbSORUCash), 2 * rounds.Rounds + 1);
  _TTableSORUPaymentMode modes(db_.get());
  modes.Open();
  modes.Insert();
  modes.Obj().PaymentTypeId->SetAsInteger(50);
  modes.Obj().Description->SetAsString("Valið");
  modes.Post();
  EXPECT_EQ(SORUPaymentModeDescription(*db_, 50), "Valið");
}

// Two users starting the registers at once, with the credit-card system mode's own id taken: each
// system mode is made once.
TEST_F(SoPaymentsTest, TwoUsersMakingTheSystemPaymentModesAtOnceMakeEachOnce) {
  using namespace zv::testing;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "system-modes", TwoUserRounds(),
      {.Prepare =
           [&](int) {
             _TTableSORUPaymentMode modes(db_.get());
             modes.Open();
             // The loop has no Next because Delete leaves the table on the following row; moving
             // on as well would skip every other one.
             for (modes.First(); !modes.Eof();) modes.Delete();
             modes.Insert();
             // With 98 taken, both stations have to look for another id for the credit mode, which
             // is where they could each make one. The table is emptied and this row stored anew
             // before each round.
             modes.Obj().PaymentTypeId->SetAsInteger(98);
             modes.Obj().Description->SetAsString("Gjafabréf");
             modes.Obj().PaymentType->SetAsInteger(_cbSORUGiftNote);
             modes.Post();
           },
       .Station =
           [&](int, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             // They meet before the call, so looking for the modes and making them overlap between
             // the two users.
             together();
             InitSORUPaymentModes(*db);
             return 0;
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             _TTableSORUPaymentMode modes(db_.get());
             modes.Open();
             int credit = 0, debit = 0;
             for (modes.First(); !modes.Eof(); modes.Next()) {
               // Issuer type 16 marks the two system modes, so the gift note is passed over. They
               // are counted by kind and not by id, since the ids depend on what was free.
               if (modes.Obj().CardIssuerType->AsInteger() != 16) continue;
               if (modes.Obj().PaymentType->AsInteger() == _cbSORUCreditCard) ++credit;
               if (modes.Obj().PaymentType->AsInteger() == _cbSORUDebetCard) ++debit;
             }
             if (first == 0 && second == 0 && credit == 1 && debit == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(credit) + " credit and " + std::to_string(debit) + " debit system modes";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(SoPaymentsTest, ThePrinterOfAPrintPurpose) {
  const std::string user = GetWindowsUserName();
  // The user's name is part of the second printer's name, so it is put together at run time and
  // the test works under whatever account runs it.
  ConfigureInstalledPrinters({"Prentari", "Kassaprentari#" + user + " (lota 9)", "Annar"}, 0);
  _TTableSystemPrinters printers(db_.get());
  printers.Open();
  auto row = [&](const std::string& company, const std::string& name, int32_t copies) {
    printers.Insert();
    SystemPrintersObject& o = printers.Obj();
    // The key is made from the same purpose and number that LoadPrinter is asked for, and the row
    // is tied to this terminal. An empty company makes it a general row.
    o.Key->SetAsString(MapFixedPrinterTypeToString(_fptSORetailPrinter, 0, false));
    o.TheTerminalName->SetAsString(GetTerminalName());
    o.CompanyId->SetAsString(company);
    o.PrinterDriverName->SetAsString(name);
    o.Copies->SetAsInteger(copies);
    printers.Post();
  };
  // Without a stored row the answer is one copy and an empty printer name, not an error.
  EXPECT_EQ(LoadPrinter(*db_, _fptSORetailPrinter, 0).Copies, 1);
  EXPECT_EQ(LoadPrinter(*db_, _fptSORetailPrinter, 0).ThePrinterName, "");
  row("", "Almennur", 2);
  EXPECT_EQ(LoadPrinter(*db_, _fptSORetailPrinter, 0).ThePrinterName, "Almennur");
  // The company's own row goes before the general one. Its name differs from the installed printer
  // in case and in the part after the user name, yet the installed name is returned, and the
  // stored 0 copies become 1.
  row(db_->Company(), "kassaprentari#" + user + " (lota 1)", 0);
  const TPrinterSelectionRec p = LoadPrinter(*db_, _fptSORetailPrinter, 0);
  EXPECT_EQ(p.ThePrinterName, "Kassaprentari#" + user + " (lota 9)");
  EXPECT_EQ(p.Copies, 1);
  EXPECT_TRUE(p.TheCaption.empty());
  struct Case {
    std::string Stored, Mapped;
  };
  // A name is mapped only when an installed printer has the same part before the # and the same
  // user after it. Annar is installed without a user part and the last name belongs to another
  // user, so both come back as stored.
  const Case cases[] = {
      {"Prentari", "Prentari"},
      {"Annar#" + user + " x", "Annar#" + user + " x"},
      {"Kassaprentari#" + user, "Kassaprentari#" + user + " (lota 9)"},
      {"Kassaprentari#somebodyelse", "Kassaprentari#somebodyelse"},
  };
  for (const Case& c : cases) EXPECT_EQ(MapClientPrinter(c.Stored), c.Mapped) << c.Stored;
  // The printer list is not part of the test database, so it is emptied here to keep it out of
  // later tests.
  ConfigureInstalledPrinters({}, -1);
}

}  // namespace
}  // namespace zv

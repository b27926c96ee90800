// Validation of purchase-invoice heads: the rules that always run, the booking rules with their
// messages gathered at once, and a head that passes once its faults are fixed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "engine/zv_field.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_ledger_codes.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_balances.h"
#include "tables/or/or_funds.h"
#include "tables/pj/pj_job.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"
#include "vocabulary/validation_texts.h"

namespace zv::testing {
namespace {

// Each test starts from one posted chain: vendor 10 carries ledger code A1, A1 names account 2800,
// and period 2024 covers the dates used. A test takes a head that is nearly ready for booking,
// breaks it through a callback, lets the table validate it and searches the gathered text for the
// message of a rule code. Line tests further down inherit the same chain. Settings on the database
// and on account 2800 outlive a single validation, so table-driven tests restore them between
// cases.
class APInvoiceValidate : public CompanyTest {
protected:
  // The base SetUp must run first, since Post needs the database in db_.
  void SetUp() override {
    CompanyTest::SetUp();
    Post<_TTableGLAccount>([](TzvTable& t) { t.FieldByNameZv("Number")->SetAsString("2800"); });
    // This link lets a head that names just vendor 10 be judged by account 2800's rules, which is
    // why later tests change the account to provoke faults in a head.
    Post<_TTableAPLedgerCodes>([](TzvTable& t) {
      t.FieldByNameZv("VendorLedgerCode")->SetAsString("A1");
      t.FieldByNameZv("LedgerAccount")->SetAsString("2800");
    });
    Post<_TTableAPVendor>([](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString("10");
      t.FieldByNameZv("LedgerCode")->SetAsString("A1");
    });
    // The only period posted here is the year 2024, so 1 March 2024 can be booked while 1 March
    // 2023 lies outside and gives code 73.
    Post<_TTableGeAccountPeriod>([](TzvTable& t) {
      t.FieldByNameZv("PeriodId")->SetAsString("2024");
      t.FieldByNameZv("FromDate")->SetAsInteger(static_cast<int32_t>(PackDate(2024, 1, 1)));
      t.FieldByNameZv("ToDate")->SetAsInteger(static_cast<int32_t>(PackDate(2024, 12, 31)));
    });
  }

  template <class T>
  void Post(const std::function<void(TzvTable&)>& fill) {
    // A table instance of its own per call keeps no cursor or edit state between records. The fill
    // callback runs between Insert and Post, so it may set fields but must not post.
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t);
    t.Post();
  }

  // A head ready for booking but for what `change` does to it.
  static void Bookable(APInvoiceHeadObject& h) {
    // This must stay the number of the vendor posted in SetUp; with "99", for instance, the head
    // fails with code 104.
    h.Vendor->SetAsString("10");
    h.InvoiceNumber->SetAsString("R-7");
    // Vendor, invoice number and this date together decide whether a head is a duplicate, so the
    // tests that post a bookable head rely on these exact values.
    h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 1)));
    h.DueDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 15)));
    h.Text->SetAsString("Ráðgjöf");
    h.ApprovedStatus1->SetAsInteger(0);
  }

  // The messages one validation gathers (empty when the head passes) and its warnings.
  std::string Gathered(bool booking, const std::function<void(APInvoiceHeadObject&)>& change,
                       std::vector<std::string>* warnings = nullptr) {
    // The handler sits on the database, which lives on after this call, so it is taken off again
    // before returning.
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    _TTableAPInvoiceHead t(db_.get());
    t.Open();
    t.ValidateForInvoiceBooking = booking;
    std::string gathered;
    // The text is assigned, not appended. That works because the validation hands over its
    // messages in one text; a second call would replace the first.
    t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered = text; };
    t.Insert();
    // The defaults go in before the callback, so that whatever the callback sets wins.
    Bookable(t.Obj());
    change(t.Obj());
    try {
      t.Validate(warnings);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // Dropping the row keeps the validated head out of the file. Were it stored, the next call
    // with the same defaults would meet the duplicate rule, code 136.
    t.Cancel();
    db_->OnShowValidateErrorEvent = nullptr;
    return gathered;
  }
};

// This is a substring search, so neither the order of the messages nor other messages in the text
// matter. The code needs a text that is not empty, because find matches an empty string anywhere.
bool Has(const std::string& gathered, int32_t code) {
  return gathered.find(MapIdToValidationText(code)) != std::string::npos;
}

TEST_F(APInvoiceValidate, BookingListsEveryFailingRuleAndAFixedHeadPasses) {
  // All faults go into one head to show that the validation does not stop at the first. Amount and
  // voucher are also unset here, because the default head leaves them out.
  const std::string all = Gathered(true, [](APInvoiceHeadObject& h) {
    h.InvoiceNumber->SetAsString("");
    h.Text->SetAsString("");
    h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2023, 3, 1)));
    h.ApprovedStatus1->SetAsInteger(1);
    h.ReversedInvoiceNumber->SetAsString("R-1");
  });
  for (int32_t code : {118, 73, 105, 106, 107, 119}) EXPECT_TRUE(Has(all, code)) << code;
  std::vector<std::string> warnings;
  // These three fields are what the default head lacks for booking. Amount and ledger total must
  // agree, as a difference between them is a fault of its own, code 407.
  const std::string fixed = Gathered(true, [](APInvoiceHeadObject& h) {
    h.Amount->SetAsFloat(0.01);
    h.LedgerTotal->SetAsFloat(0.01);
    h.Voucher->SetAsString("1001");
  }, &warnings);
  EXPECT_EQ(fixed, "");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(APInvoiceValidate, EachVendorAndAmountRuleReportsItsOwnCode) {
  struct Case {
    const char* Name;
    std::function<void(APInvoiceHeadObject&)> Change;
    int32_t Code;
  };
  const Case cases[] = {
      {"no vendor", [](APInvoiceHeadObject& h) { h.Vendor->SetAsString(""); }, 103},
      {"unknown vendor", [](APInvoiceHeadObject& h) { h.Vendor->SetAsString("99"); }, 104},
      {"negative", [](APInvoiceHeadObject& h) { h.Amount->SetAsFloat(-5); }, 108},
      {"no date", [](APInvoiceHeadObject& h) { h.InvoiceDate->SetAsInteger(0); }, 72},
  };
  // The check asks for the expected code among the messages, not for it alone: the default head
  // has no voucher, so a booking validation reports code 110 as well.
  for (const Case& c : cases) EXPECT_TRUE(Has(Gathered(true, c.Change), c.Code)) << c.Name;
}

TEST_F(APInvoiceValidate, WithoutBookingOnlyTheVendorAndDuplicateRulesRun) {
  // The same zero date gives code 72 when booking is on, so the empty result shows that the flag
  // alone switches that rule off.
  EXPECT_EQ(Gathered(false, [](APInvoiceHeadObject& h) {
              h.Text->SetAsString("");
              h.InvoiceDate->SetAsInteger(0);
            }),
            "");
  EXPECT_TRUE(Has(Gathered(false, [](APInvoiceHeadObject& h) { h.Vendor->SetAsString(""); }), 103));
  // A second invoice of the vendor with the same number and date is a duplicate; another date is not.
  _TTableAPInvoiceHead t(db_.get());
  t.Open();
  t.Insert();
  // The stored head gets the defaults that the next call fills in again: vendor 10, number R-7, 1
  // March 2024. The untouched callback below therefore meets code 136.
  Bookable(t.Obj());
  t.Post();
  EXPECT_TRUE(Has(Gathered(false, [](APInvoiceHeadObject&) {}), 136));
  // One day later, with vendor and number unchanged, is enough to make it another invoice.
  EXPECT_EQ(Gathered(false, [](APInvoiceHeadObject& h) {
              h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 2)));
            }),
            "");
}

// Two users entering one vendor's invoice (number and date) into the journal at the same moment,
// each past the validation before the other wrote: the invoice is entered once, and the later
// user meets the rule's words; twice entered it would be booked and paid twice.
TEST_F(APInvoiceValidate, OneInvoiceEnteredByTwoUsersAtOnceIsEnteredOnce) {
  const std::string kTaken = MapIdToValidationText(136);
  // Each round has its own number, such as T-3, so rows left by earlier rounds neither trigger the
  // duplicate rule nor enter this round's count.
  auto number = [](int round) { return "T-" + std::to_string(round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "heads", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station opens its own connection under its own user, so the two meet only in
             // the stored data.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableAPInvoiceHead t(db.get());
               t.Open();
               t.Insert();
               Bookable(t.Obj());
               t.Obj().InvoiceNumber->SetAsString(number(round));
               // Validation has to come before the meeting point. If it came after, one station
               // could already find the other's row and be refused here, and the refusal at Post
               // would go untested.
               t.Validate(nullptr);
               together();
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               // The refusal is judged against the duplicate rule's text, so that a station
               // failing for some other reason can be told apart from one that was properly turned
               // away.
               return StationRefusal(*db, e, kTaken, station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) {
             _TTableAPInvoiceHead rows(db_.get());
             // The stored rows are counted as well as the two results, so a round in which one
             // user was refused but both rows were written does not hold.
             const int stored = CountStored(rows, [&](_TTableAPInvoiceHead& t) { return _BOff(t.Obj().InvoiceNumber->AsString()) == number(round); });
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  // A single round that does not hold fails the test, and the collected failures are printed with
  // it.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(APInvoiceValidate, DueDateAndCreditNoteReferenceAreWarnings) {
  std::vector<std::string> warnings;
  // The returned messages are ignored because the findings under test arrive in the warnings
  // vector. It is compared whole, so the two texts must come in that order with no third one.
  Gathered(true, [](APInvoiceHeadObject& h) {
    h.DueDate->SetAsInteger(0);
    h.DebCred->SetAsInteger(1);
  }, &warnings);
  EXPECT_EQ(warnings, (std::vector<std::string>{MapIdToValidationText(4100), MapIdToValidationText(4101)}));
}

// Sets a field of the stored row whose keyField holds key, blanks aside (found by walking the
// file).
template <class T>
void SetStored(TzvDatabase* db, const char* keyField, const std::string& key, const char* field, const Variant& v) {
  T t(db);
  t.Open();
  for (t.First(); !t.Eof(); t.Next())
    if (BOff(t.FieldByNameZv(keyField)->AsString()) == key) {
      t.Edit();
      t.FieldByNameZv(field)->SetAsVariant(v);
      // Only the first matching row is changed; the function returns without walking further.
      t.Post();
      return;
    }
  // FAIL records the failure and leaves this function only. The calling test runs on, so a missing
  // row may be followed by further failures there.
  FAIL() << key;
}

TEST_F(APInvoiceValidate, AccountDimensionVoucherApproverAndSlipRules) {
  TzvDefaultDatabase& db = *db_;
  auto account = [&](const char* field, int value) {
    SetStored<_TTableGLAccount>(db_.get(), "Number", "2800", field, Variant(value));
  };
  // Projects in use (or not, with 0) and the rule the account sets for them.
  auto dim2 = [&](int rule) {
    // The control number and the account's rule move together: dim2(1) switches projects on and
    // requires one, dim2(3) forbids one, and dim2(0) puts both back to 0.
    db.SetGeCtrlNumber(3, rule != 0);
    account("Dim2AllowPosting", rule);
  };
  // Currencies in use and the account fixed to US dollars (or neither).
  auto fixedCurrency = [&](bool on) {
    db.SetGeCtrlNumber(5, on);
    account("UseCurrency", on);
    account("CurrencyFixed", on);
    SetStored<_TTableGLAccount>(db_.get(), "Number", "2800", "CurrencyCode", Variant(std::string(on ? "USD" : "")));
  };
  // The vendor approves with that many further approvers (or not at all, with 0).
  auto approve = [&](int further) {
    // The vendor's switch and the number of further approvers are both needed: approve(1) brings
    // in the second approver and approve(2) also the third.
    SetStored<_TTableAPVendor>(db_.get(), "Number", "10", "Approve", Variant(further != 0));
    db.SetGeCtrlNumber(74, further);
  };
  struct Case {
    const char* Name;
    // Arrange and Restore act on stored settings shared by the cases, while Change acts on the one
    // head being validated.
    std::function<void()> Arrange, Restore;
    std::function<void(APInvoiceHeadObject&)> Change;
    int32_t Code;
  };
  auto none = [] {};
  const Case cases[] = {
      {"lines short of the head without a rounding account", none, none,
       [](APInvoiceHeadObject& h) {
         // Lines of 90 against a head of 100 leave 10 uncovered, and no rounding account has been
         // set up to take the difference.
         h.Amount->SetAsFloat(100);
         h.LedgerTotal->SetAsFloat(90);
       },
       407},
      {"project required", [&] { dim2(1); },
       [&] { dim2(0); }, [](APInvoiceHeadObject&) {}, 80},
      {"project forbidden", [&] { dim2(3); },
       [&] { dim2(0); },
       [](APInvoiceHeadObject& h) { h.Dim2->SetAsString("P1"); }, 83},
      {"unknown task", none, none, [](APInvoiceHeadObject& h) { h.Dim3->SetAsString("T9"); }, 85},
      {"account fixed to another currency", [&] { fixedCurrency(true); }, [&] { fixedCurrency(false); },
       [](APInvoiceHeadObject& h) { h.CurrencyCode->SetAsString("EUR"); }, 76},
      {"department missing", [&] { db.SetGeCtrlNumber(2, 1); }, [&] { db.SetGeCtrlNumber(2, 0); },
       [](APInvoiceHeadObject&) {}, 77},
      {"no voucher", none, none, [](APInvoiceHeadObject&) {}, 110},
      {"voucher not prefix and number",
       [&] {
         // With these two settings a voucher must begin with RK, so X1 is refused.
         db.SetGeCtrlNumber(26, 2);
         db.SetGeCtrlString(8, "RK");
       },
       [&] { db.SetGeCtrlNumber(26, 0); }, [](APInvoiceHeadObject& h) { h.Voucher->SetAsString("X1"); }, 113},
      {"second approver has not approved", [&] { approve(1); },
       [&] { approve(0); },
       [](APInvoiceHeadObject& h) { h.ApprovedStatus2->SetAsInteger(1); }, 449},
      {"third approver unknown", [&] { approve(2); },
       [&] { approve(0); },
       [](APInvoiceHeadObject& h) { h.ApprovedBy3->SetAsString("999"); }, 454},
      {"slip without reference", none, none,
       [](APInvoiceHeadObject& h) {
         // A small amount equal to the ledger total keeps the amount rules out of the way. This
         // head lacks both reference and bank, so this case and the next use the same head and
         // look for a different code.
         h.Amount->SetAsFloat(0.01);
         h.LedgerTotal->SetAsFloat(0.01);
         h.TypeOfPaymentSlip->SetAsInteger(2);
       },
       130},
      {"slip without bank", none, none,
       [](APInvoiceHeadObject& h) {
         h.Amount->SetAsFloat(0.01);
         h.LedgerTotal->SetAsFloat(0.01);
         h.TypeOfPaymentSlip->SetAsInteger(2);
       },
       123},
      {"slip not to the vendor's identity number", none, none,
       [](APInvoiceHeadObject& h) {
         h.Amount->SetAsFloat(0.01);
         h.LedgerTotal->SetAsFloat(0.01);
         h.TypeOfPaymentSlip->SetAsInteger(3);
         // The reference is filled in, but the vendor from SetUp was posted without an identity
         // number, so the two cannot agree.
         h.OCRPaymentReference->SetAsString("0101302989");
       },
       122},
  };
  for (const Case& c : cases) {
    c.Arrange();
    EXPECT_TRUE(Has(Gathered(true, c.Change), c.Code)) << c.Name;
    // Restoring at once keeps a case from inheriting the previous one's rules; a project left
    // forbidden, for example, would refuse later heads that name one.
    c.Restore();
  }
  // A credit note has no slip rules; a fixed voucher clears the voucher rule.
  const std::string credit = Gathered(true, [](APInvoiceHeadObject& h) {
    // This is the slip of type 2 that gave codes 130 and 123 above, now on a head with DebCred 1,
    // so their absence comes from the credit note.
    h.Amount->SetAsFloat(0.01);
    h.LedgerTotal->SetAsFloat(0.01);
    h.TypeOfPaymentSlip->SetAsInteger(2);
    h.DebCred->SetAsInteger(1);
    h.Voucher->SetAsString("1002");
  });
  for (int32_t code : {130, 123, 110}) EXPECT_FALSE(Has(credit, code)) << code;
}

TEST_F(APInvoiceValidate, PaymentsAboveTheInvoiceAmountAreRefused) {
  _TTableAPInvoiceHead heads(db_.get());
  heads.Open();
  _TTableAPInvoiceLine lines(db_.get());
  lines.Open();
  // The lines follow the current head, so the head has to be posted before a line is inserted for
  // it.
  lines.ActiveMaster(&heads);
  heads.Insert();
  Bookable(heads.Obj());
  heads.Post();
  lines.Insert();
  lines.Obj().InvoiceLineType->SetAsInteger(1);
  lines.Obj().Account->SetAsString("2800");
  lines.Obj().Text->SetAsString("Greitt");
  // This 500 is the paid sum against which the head's amount is measured below.
  lines.Obj().CurAmount->SetAsFloat(500);
  lines.Post();
  // The link is released before the head is edited and validated repeatedly.
  lines.ActiveMaster(nullptr);
  db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
  std::string gathered;
  heads.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered = text; };
  heads.ValidateForInvoiceBooking = true;
  // With 500 paid, an amount of 100 is refused and an amount of exactly 500 passes, which fixes
  // the boundary: payments may equal the invoice but not exceed it.
  for (double amount : {100.0, 500.0}) {
    // The handler writes only when there is a message, so without clearing, the refusal at 100
    // would still be found when 500 is checked.
    gathered.clear();
    heads.Edit();
    heads.Obj().Amount->SetAsFloat(amount);
    try {
      heads.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // The edit is dropped, so the stored head stays as posted and the next amount starts from the
    // same row.
    heads.Cancel();
    EXPECT_EQ(Has(gathered, 185), amount < 500) << amount;
  }
  db_->OnShowValidateErrorEvent = nullptr;
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// The inherited setup supplies account 2800 and vendor 10, and LineGathered does for a single line
// what Gathered does for a head. No head is attached, so the line carries its own vendor and date.
class APInvoiceLineValidate : public APInvoiceValidate {
protected:
  // The messages one validation of a new expense line on account 2800 gathers; empty when it
  // passes.
  std::string LineGathered(bool booking, const std::function<void(APInvoiceLineObject&)>& change) {
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    _TTableAPInvoiceLine t(db_.get());
    t.Open();
    t.ValidateForInvoiceBooking = booking;
    std::string gathered;
    t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered = text; };
    t.Insert();
    APInvoiceLineObject& o = t.Obj();
    o.Account->SetAsString("2800");
    o.Vendor->SetAsString("10");
    o.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 1)));
    o.Text->SetAsString("Ráðgjöf");
    // The amount must not be zero, since a line without one is refused with code 101. The line
    // type is left unset, which makes this an expense line.
    o.CurAmount->SetAsFloat(100);
    // The callback comes last so that it can override any default, including the account and the
    // amount.
    change(o);
    try {
      t.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // Cancelling leaves no line behind, so a test can validate many variants against the same
    // stored data.
    t.Cancel();
    db_->OnShowValidateErrorEvent = nullptr;
    return gathered;
  }
};

TEST_F(APInvoiceLineValidate, EachKindChecksWhatItBooksTo) {
  struct Case {
    const char* Name;
    std::function<void(APInvoiceLineObject&)> Change;
    int32_t Code;  // 0: the line passes
  };
  auto kind = [](int32_t k, const char* sub) {
    // The returned callback outlives this call, so it captures both values by copy. The text
    // pointer stays valid because callers pass string literals.
    return [k, sub](APInvoiceLineObject& o) {
      o.InvoiceLineType->SetAsInteger(k);
      o.SubAccount->SetAsString(sub);
    };
  };
  // SubAccount is read according to the line type: a customer for 2 and 5, a job for 3 and a
  // vendor for 6. The value 10 passes for type 6 because SetUp posted that vendor.
  const Case cases[] = {
      {"expense line", [](APInvoiceLineObject&) {}, 0},
      {"unknown account", [](APInvoiceLineObject& o) { o.Account->SetAsString("9999"); }, 4},
      {"no amount", [](APInvoiceLineObject& o) { o.CurAmount->SetAsFloat(0); }, 101},
      {"no text", [](APInvoiceLineObject& o) { o.Text->SetAsString(""); }, 102},
      {"no customer", kind(5, ""), 5},
      {"unknown customer", kind(2, "77"), 6},
      {"no job", kind(3, ""), 163},
      {"unknown job", kind(3, "J-1"), 164},
      {"no item", kind(4, ""), 395},
      {"unknown item", [](APInvoiceLineObject& o) {
         // An item line takes its item from ItemCode rather than SubAccount, so this case cannot
         // use the helper.
         o.InvoiceLineType->SetAsInteger(4);
         o.ItemCode->SetAsString("NOPE");
       }, 396},
      {"no vendor", kind(6, ""), 7},
      {"unknown vendor", kind(6, "99"), 8},
      {"known vendor", kind(6, "10"), 0},
  };
  for (const Case& c : cases) {
    // Booking is off, which shows that these checks on the line's target run in either mode.
    const std::string gathered = LineGathered(false, c.Change);
    // Code 0 demands an entirely empty text, which is stricter than the absence of one particular
    // message.
    if (c.Code == 0)
      EXPECT_EQ(gathered, "") << c.Name;
    else
      EXPECT_TRUE(Has(gathered, c.Code)) << c.Name << ": " << gathered;
  }
}

TEST_F(APInvoiceLineValidate, BookingChecksVatCodeAndDimensionsOfThePostingAccount) {
  TzvDefaultDatabase& db = *db_;
  auto account = [&](const char* field, const Variant& v) {
    SetStored<_TTableGLAccount>(db_.get(), "Number", "2800", field, v);
  };
  struct Case {
    const char* Name;
    std::function<void()> Arrange, Restore;
    std::function<void(APInvoiceLineObject&)> Change;
    int32_t Code;
  };
  auto none = [] {};
  const Case cases[] = {
      {"account's VAT code unknown", [&] { account("TaxCode", Variant(std::string("ZZ"))); },
       [&] { account("TaxCode", Variant(std::string())); }, [](APInvoiceLineObject&) {}, 17},
      {"department missing", [&] { db.SetGeCtrlNumber(2, 1); }, [&] { db.SetGeCtrlNumber(2, 0); },
       [](APInvoiceLineObject&) {}, 77},
      {"department unknown", [&] { db.SetGeCtrlNumber(2, 1); }, [&] { db.SetGeCtrlNumber(2, 0); },
       [](APInvoiceLineObject& o) { o.Dim1->SetAsString("D9"); }, 78},
      {"project forbidden",
       [&] {
         // Both settings are needed: projects must be in use and the account must forbid them
         // before P1 is refused.
         db.SetGeCtrlNumber(3, 1);
         account("Dim2AllowPosting", Variant(3));
       },
       [&] {
         db.SetGeCtrlNumber(3, 0);
         account("Dim2AllowPosting", Variant(0));
       },
       [](APInvoiceLineObject& o) { o.Dim2->SetAsString("P1"); }, 83},
      {"task required", [&] { account("Dim3AllowPosting", Variant(1)); },
       [&] { account("Dim3AllowPosting", Variant(0)); }, [](APInvoiceLineObject&) {}, 84},
      {"task unknown", none, none, [](APInvoiceLineObject& o) { o.Dim3->SetAsString("T9"); }, 85},
      {"task closed",
       [&] {
         // The closed task is posted just for this case and stays in the file afterwards. That
         // disturbs nothing here, as the other cases name T9 or no task.
         Post<_TTableDoFund>([](TzvTable& t) {
           t.FieldByNameZv("FundCode")->SetAsString("T2");
           t.FieldByNameZv("Closed")->SetAsBoolean(true);
         });
       },
       none, [](APInvoiceLineObject& o) { o.Dim3->SetAsString("T2"); }, 90},
  };
  for (const Case& c : cases) {
    c.Arrange();
    // Each change is validated twice under the same arrangement, so the booking flag is the only
    // difference between the two results.
    EXPECT_TRUE(Has(LineGathered(true, c.Change), c.Code)) << c.Name;
    // Without booking the account's rules are not the line's concern.
    EXPECT_FALSE(Has(LineGathered(false, c.Change), c.Code)) << c.Name;
    c.Restore();
  }
}

TEST_F(APInvoiceLineValidate, AVatLineOutsideTheDepartmentLinksIsHeldOnlyToTheAccountsDepartment) {
  db_->SetGeCtrlNumber(2, 1);
  // Both departments must exist, otherwise D2 would be refused as unknown, code 78, before its
  // link to the account could matter.
  for (const char* dim : {"D1", "D2"})
    Post<_TTableGEDim1>([&](TzvTable& t) { t.FieldByNameZv("Number")->SetAsString(dim); });
  // Only D1 is linked to account 2800, which leaves D2 as a known department outside the links.
  Post<_TTableGLDimAccount>([](TzvTable& t) {
    t.FieldByNameZv("Dim")->SetAsString("D1");
    t.FieldByNameZv("AccountNumber")->SetAsString("2800");
  });
  auto line = [](const char* dim, int32_t code) {
    return [dim, code](APInvoiceLineObject& o) {
      o.Dim1->SetAsString(dim);
      o.Code_->SetAsInteger(code);
    };
  };
  EXPECT_EQ(LineGathered(true, line("D1", 1)), "");
  // D2 with Code_ 1 fails on the missing link, code 91; the next check changes only Code_ to 2 and
  // passes.
  EXPECT_TRUE(Has(LineGathered(true, line("D2", 1)), 91));
  EXPECT_EQ(LineGathered(true, line("D2", 2)), "");
  // The account now names D1 as its own department. D2 with Code_ 2, accepted a moment ago, is
  // refused with code 79, so skipping the links does not skip this rule.
  SetStored<_TTableGLAccount>(db_.get(), "Number", "2800", "Dim1AllowPosting", Variant(1));
  SetStored<_TTableGLAccount>(db_.get(), "Number", "2800", "Dim1", Variant(std::string("D1")));
  EXPECT_TRUE(Has(LineGathered(true, line("D2", 2)), 79));
  db_->SetGeCtrlNumber(2, 0);
}

TEST_F(APInvoiceLineValidate, AbroadALineChangesTheVatCodeOnlyAsTheAccountAllows) {
  // The country is a global, so the guard saves it on construction and puts it back when the test
  // ends, even if it ends early. It must exist before the country is changed.
  struct CountryGuard {
    std::string Saved = _SystemCountry;
    ~CountryGuard() { _SystemCountry = Saved; }
  } guard;
  _SystemCountry = "DK";
  // I25 and I12 share tax type 0 while S25 has type 1, so a case can change the code within the
  // type or across it.
  for (auto [code, type] : {std::pair{"I25", 0}, std::pair{"I12", 0}, std::pair{"S25", 1}})
    Post<_TTableGETaxCodes>([&](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString(code);
      t.FieldByNameZv("TaxType")->SetAsInteger(type);
    });
  SetStored<_TTableGLAccount>(db_.get(), "Number", "2800", "TaxCode", Variant(std::string("I25")));
  // The account's own code is I25. Naming I12 is refused with 346 while changes are off and passes
  // once they are on; S25 is then still refused with 347 for its other type, and ZZ with 17
  // because no such code exists.
  const struct {
    bool Changes;
    const char* LineCode;
    int32_t Code;  // 0: passes
  } cases[] = {
      {false, "", 0}, {false, "I12", 346}, {true, "I12", 0}, {true, "S25", 347}, {true, "ZZ", 17},
  };
  for (const auto& c : cases) {
    // The permission is rewritten for every case, so the cases do not depend on their order.
    SetStored<_TTableGLAccount>(db_.get(), "Number", "2800", "GLJournalVATChanges", Variant(c.Changes));
    const std::string gathered =
        LineGathered(true, [&](APInvoiceLineObject& o) { o.TaxCode->SetAsString(c.LineCode); });
    if (c.Code == 0)
      EXPECT_EQ(gathered, "") << c.LineCode;
    else
      EXPECT_TRUE(Has(gathered, c.Code)) << c.LineCode << ": " << gathered;
  }
  SetStored<_TTableGLAccount>(db_.get(), "Number", "2800", "TaxCode", Variant(std::string()));
}

TEST_F(APInvoiceLineValidate, AProjectLineChecksItsJobAndWhatTheJobIsCharged) {
  Post<_TTablePJJob>([](TzvTable& t) {
    t.FieldByNameZv("Number")->SetAsString("J1");
    t.FieldByNameZv("JobStatus")->SetAsInteger(0);
  });
  auto project = [](APInvoiceLineObject& o) {
    o.InvoiceLineType->SetAsInteger(3);
    o.SubAccount->SetAsString("J1");
  };
  const std::string gathered = LineGathered(false, project);
  // A job not started, without an employee, item or sales amount.
  for (int32_t code : {168, 163, 190, 336}) EXPECT_TRUE(Has(gathered, code)) << code;
  // The job keeps status 0; this setting alone lifts the refusal for a job not started.
  db_->SetGeCtrlNumber(21, 1);
  EXPECT_FALSE(Has(LineGathered(false, project), 168));
  db_->SetGeCtrlNumber(21, 0);
  EXPECT_TRUE(Has(LineGathered(false, [&](APInvoiceLineObject& o) {
                    project(o);
                    o.PjItemCode->SetAsString("NOPE");
                  }),
                  191));
}

// Each of the job's terms the line reads gives its own refusal, and only that one.
TEST_F(APInvoiceLineValidate, AProjectLineFollowsEachOfItsJobsTerms) {
  struct Case {
    const char* Name;
    const char* Field;
    int32_t Value;
    int32_t Code;
  };
  const Case cases[] = {
      {"finished", "JobStatus", 3, 169},
      {"key status 1", "JobKeyStatus", 1, 4131},
      {"phase required", "PhaseRequired", 1, 170},
      {"task required", "TaskRequired", 1, 172},
  };
  db_->SetGeCtrlNumber(19, 1);  // phases in use
  db_->SetGeCtrlNumber(20, 1);  // tasks in use
  int number = 10;
  for (const Case& c : cases) {
    // A fresh job for each case, J11 to J14, keeps one case's terms from reaching the next.
    const std::string job = "J" + std::to_string(++number);
    Post<_TTablePJJob>([&](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString(job);
      // Status 1 avoids the refusal of a job not started. It is set before the case's own field,
      // so that the finished case can overwrite it with 3.
      t.FieldByNameZv("JobStatus")->SetAsInteger(1);
      t.FieldByNameZv(c.Field)->SetAsInteger(c.Value);
    });
    const std::string gathered = LineGathered(false, [&](APInvoiceLineObject& o) {
      o.InvoiceLineType->SetAsInteger(3);
      o.SubAccount->SetAsString(job);
    });
    // Comparing addresses picks out the case's own code, so its refusal must appear and the other
    // three must not. Messages outside these four codes are not judged.
    for (const Case& other : cases)
      EXPECT_EQ(Has(gathered, other.Code), &other == &c) << c.Name << " and " << other.Code << ": " << gathered;
  }
  db_->SetGeCtrlNumber(19, 0);
  db_->SetGeCtrlNumber(20, 0);
}

TEST_F(APInvoiceLineValidate, BookingChecksThePeriodAndTheAccount) {
  // The unchanged line passes booking first, so the refusal that follows can be put down to the
  // date in 2023 alone.
  EXPECT_EQ(LineGathered(true, [](APInvoiceLineObject&) {}), "");
  EXPECT_TRUE(Has(LineGathered(true, [](APInvoiceLineObject& o) {
                    o.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2023, 5, 1)));
                  }),
                  73));
  // Without booking the date is not the line's concern.
  EXPECT_EQ(LineGathered(false, [](APInvoiceLineObject& o) { o.InvoiceDate->SetAsInteger(0); }), "");
}

}  // namespace
}  // namespace zv::testing

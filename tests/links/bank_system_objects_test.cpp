// The bank-slip payment as the bank's payments service takes it; statement and currency records
// from the online-banking standard's messages.
#include "links/bank_system_objects.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "links/ws_icelandic_online_banking.h"
#include "links/ws_isb_greidslur.h"

namespace zv::test {
namespace {

// The slip holds bank and ledger as texts while the message wants numbers, so "0515" must arrive
// as 515. A text that gives no number stops the mapping with an error naming the slip's fSSNumber.
TEST(BankSlipPayment, MapsToTheSlipMessageAndNamesItsOwnNationalId) {
  BankSlipPayment slip;
  slip.fBank = "0515";
  slip.fBankGroup = "66";
  slip.FAmount = 2500.5;
  slip.FReceipt = 1;
  slip.fClaimNumber = 1234;
  slip.fSSNumber = "5501692829";
  slip.fDueDate = PackDate(2024, 5, 2);
  auto m = GetIsbBankSlip(slip);
  EXPECT_EQ(m->Banki, 515);
  EXPECT_EQ(m->Hofudbok, 66);
  EXPECT_EQ(m->Upphaed->NativeToXS(), "2500.5");
  EXPECT_EQ(m->KvittunGreidanda, WSIsbGreidslur::EKKI_SENDA) << "the payer's receipt is never sent";
  EXPECT_EQ(m->Krofunumer, 1234);
  EXPECT_EQ(m->KennitalaKrofu, "5501692829");
  // Only the ten characters of the date are compared; whatever time part the text carries is left
  // open here.
  EXPECT_EQ(m->Gjalddagi->NativeToXS().substr(0, 10), "2024-05-02");
  EXPECT_EQ(m->TegundGreidslu, WSIsbGreidslur::FULLNADARGREIDSLA);
  struct Case {
    const char* Bank;
    const char* Ledger;
    const char* Expected;
  };
  // Each row spoils one field and keeps the other valid. The second row needs a good bank,
  // otherwise the bank error would hide the one about the ledger.
  for (const Case& c : {Case{"", "66", "Vantar að skrá  bankanúmer fyrir 5501692829"},
                        Case{"515", "x", "Vantar að skrá höfuðbók fyrir 5501692829"}}) {
    slip.fBank = c.Bank;
    slip.fBankGroup = c.Ledger;
    try {
      GetIsbBankSlip(slip);
      ADD_FAILURE() << "no error for " << c.Bank << "/" << c.Ledger;
    } catch (const Exception& e) {
      // The whole text is compared, including the two blanks before "bankanúmer" in the bank
      // message.
      EXPECT_EQ(std::string(e.what()), c.Expected);
    }
  }
}

// Returns an owned value because the date members of the standard's messages are pointers that
// stay null when the element never came.
std::unique_ptr<TXSDate> XSDate(const char* text) {
  auto d = std::make_unique<TXSDate>();
  d->XSToNative(text);
  return d;
}

// Checks the copy twice: once with the fields filled, each with a value of its own so that a
// swapped pair shows, and once with almost nothing set.
TEST(StatementRecord, FromATransactionOfTheStandard) {
  iobs::AccountTransaction full;
  full.TransactionID = "T-77";
  full.TransactionDate = XSDate("2024-05-02");
  full.ValueDate = XSDate("2024-05-03");
  full.BatchNumber = "B12";
  full.RedeemingBank = "0301";
  full.Transaction = "01";
  full.Reference = "\t 0042 ";
  full.BillNumber = "9911";
  full.CategoryCode = "03";
  full.Category = "Innborgun";
  full.ReferenceDetail = "reikn. 5";
  full.PayorID = "0101302989";
  // A debit keeps its minus sign on the way through the decimal text.
  full.Amount = DoubleToXSDecimal(-1500.25);
  full.Balance = DoubleToXSDecimal(98000);
  const StatementRecord r(full);
  EXPECT_EQ(r.fTransactionUniqueID, "T-77");
  EXPECT_EQ(r.fTransactionDate, PackDate(2024, 5, 2));
  EXPECT_EQ(r.fValueDate, PackDate(2024, 5, 3));
  EXPECT_EQ(r.fBatchNumber, "B12");
  EXPECT_EQ(r.fBank, "0301");
  EXPECT_EQ(r.fTransactionCode, "01");
  EXPECT_EQ(r.fReference, "0042") << "trimmed at both ends";
  EXPECT_EQ(r.fSlipNumber, "9911");
  EXPECT_EQ(r.fTransactionKey, "03");
  EXPECT_EQ(r.fTransactionDescription, "Innborgun");
  EXPECT_EQ(r.fReferenceDetail, "reikn. 5");
  EXPECT_EQ(r.fPayorID, "0101302989");
  EXPECT_DOUBLE_EQ(r.fAmount, -1500.25);
  EXPECT_DOUBLE_EQ(r.fBalance, 98000);
  EXPECT_EQ(r.fInterestDate, 0u) << "the standard has no interest date";

  // Dates and amounts that never came leave the fields at zero, unassigned texts empty.
  iobs::AccountTransaction bare;
  // The dates and amounts stay null pointers here, so building the record must test each one
  // before reading it.
  bare.Transaction = "02";
  const StatementRecord b(bare);
  EXPECT_EQ(b.fTransactionDate, 0u);
  EXPECT_EQ(b.fValueDate, 0u);
  EXPECT_DOUBLE_EQ(b.fAmount, 0);
  EXPECT_DOUBLE_EQ(b.fBalance, 0);
  EXPECT_EQ(b.fReference, "");
  EXPECT_EQ(b.fTransactionCode, "02");
}

TEST(CurrencyRecord, FromARateOfTheStandard) {
  iobs::CurrencyRate rate;
  rate.CurrencyCode = "EUR";
  rate.SellingRate = DoubleToXSDecimal(150.1);
  rate.BuyingRate = DoubleToXSDecimal(149.3);
  rate.CustomsRate = DoubleToXSDecimal(149.7);
  rate.TimeStamp = std::make_unique<TXSDateTime>();
  // The time of day is given to show that it is dropped: the record keeps 132644864 + 1280 + 2 =
  // 132646146, which is the date alone.
  rate.TimeStamp->XSToNative("2024-05-02T13:14:15");
  const CurrencyRecord r(rate);
  EXPECT_EQ(r.fCurrencyCode, "EUR");
  EXPECT_DOUBLE_EQ(r.fRateSell, 150.1);
  EXPECT_DOUBLE_EQ(r.fRateBuy, 149.3);
  EXPECT_DOUBLE_EQ(r.fRateCust, 149.7);
  // The packed date's number, not a calendar date-time.
  EXPECT_DOUBLE_EQ(r.fTimeStamp, 2024 * 65536 + 5 * 256 + 2);

  // With neither rates nor time stamp the constructor must leave zeros and not follow the null
  // pointers.
  iobs::CurrencyRate bare;
  bare.CurrencyCode = "USD";
  const CurrencyRecord b(bare);
  EXPECT_DOUBLE_EQ(b.fRateSell, 0);
  EXPECT_DOUBLE_EQ(b.fRateBuy, 0);
  EXPECT_DOUBLE_EQ(b.fRateCust, 0);
  EXPECT_DOUBLE_EQ(b.fTimeStamp, 0);
}

}  // namespace
}  // namespace zv::test

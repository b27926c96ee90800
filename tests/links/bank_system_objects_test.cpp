// The bank-slip payment as the bank's payments service takes it.
#include "links/bank_system_objects.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "links/ws_isb_greidslur.h"

namespace zv::test {
namespace {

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
  EXPECT_EQ(m->Gjalddagi->NativeToXS().substr(0, 10), "2024-05-02");
  EXPECT_EQ(m->TegundGreidslu, WSIsbGreidslur::FULLNADARGREIDSLA);
  struct Case {
    const char* Bank;
    const char* Ledger;
    const char* Expected;
  };
  for (const Case& c : {Case{"", "66", "Vantar að skrá  bankanúmer fyrir 5501692829"},
                        Case{"515", "x", "Vantar að skrá höfuðbók fyrir 5501692829"}}) {
    slip.fBank = c.Bank;
    slip.fBankGroup = c.Ledger;
    try {
      GetIsbBankSlip(slip);
      ADD_FAILURE() << "no error for " << c.Bank << "/" << c.Ledger;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Expected);
    }
  }
}

}  // namespace
}  // namespace zv::test

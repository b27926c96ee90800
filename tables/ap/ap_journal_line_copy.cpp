// The copy of a GL journal line into a vendor transaction. It lives with the vendor transactions:
// payables book into the ledger, so the ledger's own files do not reach back into payables.
#include "tables/ap/ap_trans.h"
#include "tables/gl/gl_journal_line_copy.h"

namespace zv {

using namespace journal_copy;

void _TTableGLJournalLine::AssignTo(APTransObject& t) {
  GLJournalLineObject& o = *fObj;
  GLJournalHeadObject& head = GetMasterTable()->Obj();
  CommonStart(o, t);
  Copy(t.Vendor, o.SubAccount);
  SubLedgerFields(o, t);
  Copy(t.JournalHType, head.JournalType);
  AmountFields(o, t);
  t.LastExchAdj->SetAsInteger(0);
  t.ExchStatus->SetAsInteger(0);
  t.SettledType->SetAsInteger(0);
  Copy(t.LedgerAccount, o.Account);
  SetRecordType(o, head, t, t.APRecordType);
  for (auto [to, from] : {std::pair{t.OCRBank, o.OCRBank}, std::pair{t.OCRBankAccount, o.OCRBankAccount},
                          std::pair{t.OCRBankAccType, o.OCRBankAccType},
                          std::pair{t.OCRPaymentReference, o.OCRPaymentReference},
                          std::pair{t.OCRSlipNumber, o.OCRSlipNumber}, std::pair{t.OCRDate, o.OCRDate},
                          std::pair{t.UseOCR, o.UseOCR}, std::pair{t.TypeOfPaymentSlip, o.TypeOfPaymentSlip}})
    Copy(to, from);
}

}  // namespace zv

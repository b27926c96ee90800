/*
 * Maps the system's payments, statement lines and currency rates to and from the bank services'
 * types. Constructors taking a service type copy an answer into the system's records, turning bank
 * numbers into text and absent dates or decimals into 0. The GetIsb functions go the other way:
 * each fills the shared part through FillGreidsla and FillGreidslaRest, then adds the fields of
 * its own kind. They throw when a required number cannot be read, so a caller gets a request with
 * those numbers set or none. Statement lines come from two service types and from an XML line, and
 * each source fills a different set of fields.
 */
#include "links/bank_system_objects.h"

#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/xml_schema.h"
#include "foundation/amounts.h"
#include "foundation/date_entry.h"
#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "foundation/xml_node.h"
#include "links/ws_icelandic_online_banking.h"
#include "links/ws_isb_greidslur.h"
#include "links/ws_isb_yfirlit.h"

namespace zv {

namespace {

using namespace WSIsbGreidslur;

// An absent date becomes 0, so callers test for 0 and not for a null pointer.
uint32_t PackedDate(const std::unique_ptr<TXSDateTime>& value) { return value ? XSDateToPervasiveDate(*value) : 0; }

// An absent decimal becomes 0 and can no longer be told from a real zero, which matters for
// balances and rates.
double DecimalValue(const std::unique_ptr<TXSDecimal>& value) { return value ? XSDecimalToDouble(*value) : 0; }

// References and slip numbers come padded with blanks at either end.
std::string BankSystemObjectsTrimBlanks(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(' ');
  // A character that is not blank was found, so `end` is a valid index: "  12 " has begin 2 and
  // end 3, which keeps two characters. Tabs and line ends are not cut.
  return std::string(text.substr(begin, end - begin + 1));
}

// The common part of the three mappings; the messages name the payment's national id, or for
// an AB-giro nothing.
void FillGreidsla(Greidsla& target, const Payment& payment, const std::string* ssNumber) {
  // Whatever TryStrToInt refuses is reported as missing. The bank number is checked before the
  // ledger, so when both are wrong the user hears of the bank first.
  if (!TryStrToInt(payment.fBank, target.Banki))
    throw Exception(ssNumber ? Format("Vantar að skrá  bankanúmer fyrir %s", {*ssNumber})
                             : std::string("Vantar að skrá  bankanúmer."));
  if (!TryStrToInt(payment.fBankGroup, target.Hofudbok))
    throw Exception(ssNumber ? Format("Vantar að skrá höfuðbók fyrir %s", {*ssNumber})
                             : std::string("Vantar að skrá höfuðbók."));
}

// Kept apart from FillGreidsla so that BankTransfer can check its account number between the two,
// before anything else is filled. An amount that is infinite or not a number makes
// DoubleToXSDecimal throw here.
void FillGreidslaRest(Greidsla& target, const Payment& payment) {
  target.Upphaed = DoubleToXSDecimal(payment.FAmount);
  target.Textalykill = payment.FTextKey;
  target.SkyringGreidanda = payment.FPayerDescription;
  // A date object is made even for a packed date of 0; the field is never left null as it may be
  // in an answer.
  target.DagsetningSkuldfaerslu = PervasiveDateToXSDateTime(payment.FDateOfPayment);
  // Fixed for every kind of payment; the payment's own FReceipt is not read.
  target.KvittunGreidanda = EKKI_SENDA;
  target.TilvisunBokhaldskerfis = payment.FaccountingReference;
}

}  // namespace

// Bank and ledger become plain decimal text without leading zeros: 101 reads "101", not "0101".
// Comparing with texts from elsewhere must allow for that.
Payment::Payment(const Greidsla& source)
    : fBank(std::to_string(source.Banki)),
      fBankGroup(std::to_string(source.Hofudbok)),
      FAmount(DecimalValue(source.Upphaed)),
      FTextKey(source.Textalykill),
      FPayerDescription(source.SkyringGreidanda),
      FDateOfPayment(PackedDate(source.DagsetningSkuldfaerslu)),
      FReceipt(source.KvittunGreidanda),
      FaccountingReference(source.TilvisunBokhaldskerfis) {}
Payment::~Payment() = default;

// The account number is a number in this type and is turned into text; the two giro types below
// take theirs over without conversion.
BankTransfer::BankTransfer(const Millifaersla& source)
    : Payment(source),
      fAccountNumber(std::to_string(source.Reikningsnumer)),
      fSSNumber(source.KennitalaReikningseiganda),
      fReference(source.Tilvisun),
      fReceiverDescription(source.SkyringTilMottakanda),
      fReceiverEmail(source.NetfangMottakanda),
      fReceiverReceipt(source.KvittunMottakanda) {}
BankTransfer::~BankTransfer() = default;

// The answer repeats the transfer it answers, so the base constructor reads that part and just the
// outcome is added. fTransactionDate is 0 when the answer carries no date of execution.
BankTransferResult::BankTransferResult(const MillifaerslaSvar& source)
    : BankTransfer(source),
      Fstatus(source.Stada),
      fTransactionDate(PackedDate(source.DagsetningFramkvaemdar)),
      fErrorMessage(source.Villubod) {}
BankTransferResult::~BankTransferResult() = default;

// The service's account field feeds fInvoiceNumber, and GetIsbCGiro writes it back to the same
// field; the two must be changed together.
CGiroPayment::CGiroPayment(const CGiro& source)
    : Payment(source),
      fInvoiceNumber(source.Reikningsnumer),
      fSSNumber(source.KennitalaReikningseiganda),
      fSlipNumber(source.Sedilnumer),
      fReceiverDescription(source.SkyringTilMottakanda),
      fReceiverEmail(source.NetfangMottakanda),
      FReceiverReceipt(source.KvittunMottakanda) {}
CGiroPayment::~CGiroPayment() = default;

// Built like BankTransferResult: the base takes the repeated payment, this level the status, date
// and error text.
CGiroResult::CGiroResult(const CGiroSvar& source)
    : CGiroPayment(source),
      Fstatus(source.Stada),
      fTransactionDate(PackedDate(source.DagsetningFramkvaemdar)),
      fErrorMessage(source.Villubod) {}
CGiroResult::~CGiroResult() = default;

// This type carries no national id, which is why GetIsbABGiro passes none for the messages.
AbGiroPayment::AbGiroPayment(const AbGiro& source)
    : Payment(source),
      fInvoiceNumber(source.Reikningsnumer),
      fReference(source.Tilvisunarnumer),
      fSlipNumber(source.Sedilnumer) {}
AbGiroPayment::~AbGiroPayment() = default;

ABGiroResult::ABGiroResult(const AbGiroSvar& source)
    : AbGiroPayment(source),
      Fstatus(source.Stada),
      fTransactionDate(PackedDate(source.DagsetningFramkvaemdar)),
      fErrorMessage(source.Villubod) {}
ABGiroResult::~ABGiroResult() = default;

// The batch number arrives as a decimal and is held as a double, 0 when absent.
PaymentBatchResult::PaymentBatchResult(const Greidslubunkasvar& source)
    : fName(source.Heiti), fBatchNumber(DecimalValue(source.Bunkanumer)) {
  // Each item is dereferenced without a test, so the answer's lists must hold no null entries. The
  // new results belong to this object. Order is kept within each of the three lists, but not
  // between the kinds.
  for (const auto& answer : source.CGiro.Items) fCGiro.push_back(std::make_unique<CGiroResult>(*answer));
  for (const auto& answer : source.AbGiro.Items) fAbGiro.push_back(std::make_unique<ABGiroResult>(*answer));
  for (const auto& answer : source.Millifaerslur.Items)
    fBankTransfers.push_back(std::make_unique<BankTransferResult>(*answer));
}

std::unique_ptr<Millifaersla> GetIsbBankTransfer(const BankTransfer& payment) {
  auto m = std::make_unique<Millifaersla>();
  // The checks come first; if one throws, the half-filled request is released with `m`.
  FillGreidsla(*m, payment, &payment.fSSNumber);
  // Parsed straight into the request, after bank and ledger, so the messages come in the order
  // bank, ledger, account number.
  if (!TryStrToInt(payment.fAccountNumber, m->Reikningsnumer))
    throw Exception(Format("Vantar að skrá reikningsnúmer fyrir %s", {payment.fSSNumber}));
  FillGreidslaRest(*m, payment);
  m->KennitalaReikningseiganda = payment.fSSNumber;
  m->Tilvisun = payment.fReference;
  m->SkyringTilMottakanda = payment.fReceiverDescription;
  m->NetfangMottakanda = payment.fReceiverEmail;
  // Set to the same value for every transfer, whatever fReceiverReceipt holds; GetIsbCGiro passes
  // on the payment's own choice instead.
  m->KvittunMottakanda = SENDA_I_TOLVUPOSTI;
  return m;
}

std::unique_ptr<CGiro> GetIsbCGiro(const CGiroPayment& payment) {
  auto m = std::make_unique<CGiro>();
  FillGreidsla(*m, payment, &payment.fSSNumber);
  FillGreidslaRest(*m, payment);
  m->Reikningsnumer = payment.fInvoiceNumber;
  m->KennitalaReikningseiganda = payment.fSSNumber;
  m->Sedilnumer = payment.fSlipNumber;
  m->SkyringTilMottakanda = payment.fReceiverDescription;
  m->NetfangMottakanda = payment.fReceiverEmail;
  // The cast does not check the number, so FReceiverReceipt must already hold one of the service's
  // values, as it does when copied from an answer.
  m->KvittunMottakanda = static_cast<TegundKvittunarMottakanda>(payment.FReceiverReceipt);
  return m;
}

std::unique_ptr<AbGiro> GetIsbABGiro(const AbGiroPayment& payment) {
  auto m = std::make_unique<AbGiro>();
  // With no national id to name, the messages take their shorter form.
  FillGreidsla(*m, payment, nullptr);
  FillGreidslaRest(*m, payment);
  m->Reikningsnumer = payment.fInvoiceNumber;
  m->Tilvisunarnumer = payment.fReference;
  m->Sedilnumer = payment.fSlipNumber;
  return m;
}

BankSlipPayment::~BankSlipPayment() = default;

std::unique_ptr<Greidslusedill> GetIsbBankSlip(const BankSlipPayment& payment) {
  auto m = std::make_unique<Greidslusedill>();
  FillGreidsla(*m, payment, &payment.fSSNumber);
  FillGreidslaRest(*m, payment);
  m->Krofunumer = payment.fClaimNumber;
  m->KennitalaKrofu = payment.fSSNumber;
  // Like the payment date, the due date is made even when the packed value is 0.
  m->Gjalddagi = PervasiveDateToXSDateTime(payment.fDueDate);
  // Another unchecked cast: fPaymentType must hold a value the service's type knows.
  m->TegundGreidslu = static_cast<TegundGreidslu>(payment.fPaymentType);
  return m;
}

// The base starts afresh instead of being copied, so whatever AbstractListItem holds is not taken
// from the source. Every field is listed by hand; one added to the class needs a line here too, or
// copies silently lose it.
StatementRecord::StatementRecord(const StatementRecord& source) : AbstractListItem() {
  fTransactionCode = source.fTransactionCode;
  fTransactionKey = source.fTransactionKey;
  fReference = source.fReference;
  fInterestDate = source.fInterestDate;
  fSlipNumber = source.fSlipNumber;
  fTransactionDate = source.fTransactionDate;
  fAmount = source.fAmount;
  fBank = source.fBank;
  fBatchNumber = source.fBatchNumber;
  fBalance = source.fBalance;
  fTransactionUniqueID = source.fTransactionUniqueID;
  fPayorID = source.fPayorID;
  fTransactionDescription = source.fTransactionDescription;
  fValueDate = source.fValueDate;
  fReferenceDetail = source.fReferenceDetail;
  fCurrencyCode = source.fCurrencyCode;
  fTransactionKeyText = source.fTransactionKeyText;
}

// The reference is trimmed here but the slip number is taken as it comes. Payer, descriptions,
// value date and currency are not set from this source and keep their initial values.
StatementRecord::StatementRecord(const WSYfirlit::ReikningsyfirlitFaersla& source)
    : fTransactionCode(source.Faerslulykill),
      fTransactionKey(source.Textalykill),
      fReference(BankSystemObjectsTrimBlanks(source.Tilvisunarnumer)),
      fInterestDate(PackedDate(source.Vaxtadagur)),
      fSlipNumber(source.Sedilnumer),
      fTransactionDate(PackedDate(source.Hreyfingardagur)),
      fAmount(DecimalValue(source.Upphaed)),
      fBank(std::to_string(source.Innlausnarbanki)),
      fBatchNumber(source.Bunkanumer),
      fBalance(DecimalValue(source.Stada)) {}

namespace {

// Overload for values without a time of day; the pointer's type picks between this and the
// date-time one, with the same 0 for an absent date.
uint32_t PackedDate(const std::unique_ptr<TXSDate>& value) { return value ? XSDateToPervasiveDate(*value) : 0; }

// The standard's texts are trimmed of blanks and control characters alike.
std::string TrimAtBothEnds(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  // The bytes are compared as unsigned, so those of letters outside ASCII, such as "Þ", are above
  // the blank and stay. A text of nothing but blanks comes out empty.
  return std::string(text);
}

}  // namespace

// The bank is already text here, and the reference loses control characters as well as blanks. The
// category's code becomes the transaction key and its text the description. The interest date is
// not set from this source; the value date has its own field.
StatementRecord::StatementRecord(const iobs::AccountTransaction& source)
    : fTransactionCode(source.Transaction),
      fTransactionKey(source.CategoryCode.Value()),
      fReference(TrimAtBothEnds(source.Reference.Value())),
      fSlipNumber(source.BillNumber.Value()),
      fTransactionDate(PackedDate(source.TransactionDate)),
      fAmount(DecimalValue(source.Amount)),
      fBank(source.RedeemingBank),
      fBatchNumber(source.BatchNumber),
      fBalance(DecimalValue(source.Balance)),
      fTransactionUniqueID(source.TransactionID.Value()),
      fPayorID(source.PayorID.Value()),
      fTransactionDescription(source.Category.Value()),
      fValueDate(PackedDate(source.ValueDate)),
      fReferenceDetail(source.ReferenceDetail.Value()) {}

namespace {

// A statement line's date: "-" stands for the locale's date separator.
uint32_t LineDate(const TzvXMLNode& line, const char* name) {
  std::string text = FindXMLNode(line, name).Text();
  // Asked for on every call, so a changed locale takes effect with the next line. With "." as the
  // separator, "2024-05-01" becomes "2024.05.01" before it is read.
  const char separator = ThezvLocaleManager().zvDateSeparator();
  for (char& c : text)
    if (c == '-') c = separator;
  return YYYYMMDDStringToDate(text);
}

// Callers first make sure the element exists; a missing one would pass an empty text on to the
// conversion.
double LineNumber(const TzvXMLNode& line, const char* name) {
  const std::string text = FindXMLNode(line, name).Text();
  return static_cast<double>(StrToDouble(ShortText(text)));
}

}  // namespace

StatementRecord::StatementRecord(const TzvXMLNode& line) {
  // A missing element gives an empty text, so the text fields need no test of their own.
  auto text = [&](const char* name) { return FindXMLNode(line, name).Text(); };
  // Dates and numbers are converted just when their element is there; otherwise the field keeps
  // its initial value. An element that is present but empty still goes to the conversion.
  if (FindXMLNode(line, "bokunardags")) fTransactionDate = LineDate(line, "bokunardags");
  if (FindXMLNode(line, "vaxtadags")) fInterestDate = LineDate(line, "vaxtadags");
  fBatchNumber = text("rb_bunkanr");
  fBank = text("innlausnarbanki");
  fTransactionCode = text("faerslulykill");
  fReference = text("tilvisun");
  fTransactionKey = text("textalykill");
  fTransactionKeyText = text("skyring_textalykils");
  fTransactionDescription = text("skyring_tilvisunar");
  fPayorID = text("kt_greidanda");
  // Of the texts of this line, just the slip number is trimmed; the reference is kept with its
  // blanks, unlike in the two service constructors.
  fSlipNumber = BankSystemObjectsTrimBlanks(text("tekka_sedilnr"));
  if (FindXMLNode(line, "upphaed")) fAmount = LineNumber(line, "upphaed");
  if (FindXMLNode(line, "stada_reiknings")) fBalance = LineNumber(line, "stada_reiknings");
}

StatementRecord::~StatementRecord() = default;

// This source has no customs rate, so fRateCust and the time stamp keep their initial values. An
// absent rate reads as 0, so test for that before dividing by one.
CurrencyRecord::CurrencyRecord(const WSYfirlit::Gengi& source)
    : fCurrencyCode(source.AudkenniMyntar),
      fDescription(source.HeitiMyntar),
      fRateSell(DecimalValue(source.Solugengi)) {
  fRateBuy = DecimalValue(source.Kaupgengi);
}

CurrencyRecord::CurrencyRecord(const iobs::CurrencyRate& source)
    : fCurrencyCode(source.CurrencyCode),
      fRateCust(DecimalValue(source.CustomsRate)),
      fRateSell(DecimalValue(source.SellingRate)) {
  fRateBuy = DecimalValue(source.BuyingRate);
  // The time stamp is optional, and the field is left alone when it is absent. Packing keeps the
  // day and drops the time, so two rates of one day cannot be ordered by it.
  if (source.TimeStamp) fTimeStamp = XSDateToPervasiveDate(*source.TimeStamp);
}

CurrencyRecord::~CurrencyRecord() = default;

}  // namespace zv

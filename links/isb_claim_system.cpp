/*
 * Carries claims to the bank's claims service and brings back their results and payments.
 * IsbObjectMapper translates between our claim items and the service's records, and IsbClaimSystem
 * makes the calls, taking the service from Service() and running each one inside
 * WebServiceGuarded. A single claim is created, altered or cancelled at once, and its result is
 * built from our own data. CreateClaims instead returns the bank's batch number in fID, which the
 * caller later hands to GetClaimOperationResult to learn how each claim fared. Texts and amounts
 * that cannot be sent raise during the translation, before the service is called.
 */
#include "links/isb_claim_system.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/xml_schema.h"
#include "links/claim_collections.h"
#include "links/isb_soap_hooks.h"
#include "links/soap_client.h"
#include "links/ws_isb_krofur.h"
#include "lookups/lookup_family.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"

namespace zv {

namespace {

using namespace WSIsbkrofur;

// AR-BSSCUSTOMERNUMBERTYPE: what the bank gets as the payer's customer number.
constexpr int32_t kCustomerNumberTypeSetting = 24936;
// AR-BSSSENDCUSTOMERADDRESSESWITHCLAIMS: 1 (the default) sends the payer's name and address.
constexpr int32_t kSendAddressesSetting = 24943;
// IOBS-TIMEOUT: the claim system's time-out in milliseconds.
constexpr int32_t kTimeOutSetting = 24875;
// Used when there is no database to ask and when the setting is zero or negative.
constexpr int32_t kDefaultTimeOutMs = 60000;
// Goes with each claim created or altered. CancelClaim takes its ledger from kClaimBankAccGroup,
// so a change here needs the same change there.
constexpr int32_t kClaimLedger = 66;

// A bank code or ledger the bank can take; a claim sent to bank 0 would be lost, so another text
// stops the claim before anything is sent.
int32_t ISBClaimSystemWholeNumber(const std::string& text, const char* missing) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) throw Exception(missing);
  return value;
}

int32_t BankNumber(const std::string& text) { return ISBClaimSystemWholeNumber(text, "Vantar að skrá  bankanúmer."); }

// An amount of the claim as the service reads it; one that is no number (NaN, infinity) is refused
// naming its member before anything is sent.
std::unique_ptr<TXSDecimal> Decimal(double value, const char* caption, const char* member) {
  if (!std::isfinite(value))
    throw EConvertError(Format("%s kröfunnar (%s) er engin tala (óendanleg eða ekki tala) og verður ekki send.",
                               {std::string(caption), std::string(member)}));
  return DoubleToXSDecimal(value);
}

// Always gives an object, also for date 0. It serves where the date is required or the result is
// dereferenced at once.
std::unique_ptr<TXSDateTime> DateTime(int32_t date) { return PervasiveDateToXSDateTime(static_cast<uint32_t>(date)); }

// A date the claim may lack (its cancellation date, its final due date): none sends no element, as
// a cancellation's key sends none. Sent, it would read "0000-00-00T00:00:00.000", no date at all.
std::unique_ptr<TXSDateTime> DateTimeIfAny(int32_t date) { return date == 0 ? nullptr : DateTime(date); }

// A missing date becomes 0, the same value that DateTimeIfAny takes as no date, so absence
// survives the way there and back.
int32_t ISBClaimSystemPackedDate(const std::unique_ptr<TXSDateTime>& value) {
  return value ? static_cast<int32_t>(XSDateToPervasiveDate(*value)) : 0;
}

double DateTimeValue(const std::unique_ptr<TXSDateTime>& value) { return value ? value->AsDateTime() : 0; }

// A missing amount and an amount of zero both come out as 0 and cannot be told apart afterwards.
double ISBClaimSystemDecimalValue(const std::unique_ptr<TXSDecimal>& value) { return value ? XSDecimalToDouble(*value) : 0; }

}  // namespace

// No collection gives an empty list. The order of the claims is kept, and a null item stays as a
// null entry. If one claim cannot be translated, its exception ends the whole list, so a batch is
// never sent in part.
std::vector<std::unique_ptr<Krafa>> IsbObjectMapper::MapClaimCollectionToIsbClaimArray(const TClaimCollection* claims,
                                                                                      TzvDefaultDatabase* database) {
  std::vector<std::unique_ptr<Krafa>> list;
  if (!claims) return list;
  for (const auto& claim : claims->Items) list.push_back(MapClaimItemToIsbClaim(claim.get(), database));
  return list;
}

std::unique_ptr<Krafa> IsbObjectMapper::MapClaimItemToIsbClaim(const TClaimItem* claim, TzvDefaultDatabase* database) {
  if (!claim) return nullptr;
  auto k = std::make_unique<Krafa>();
  k->Faerslugerd = "K";
  k->KennitalaKrofuhafa = claim->fClaimantID;
  // The due date is required and goes through DateTime, while the cancellation date and the final
  // due date may be left out.
  k->Gjalddagi = DateTime(claim->fClaimDate);
  // Going by its use here, fMyProperty is the claim's cancellation date.
  k->Nidurfellingardagur = DateTimeIfAny(claim->fMyProperty);
  k->Audkenni = claim->fIdentifier;
  k->KennitalaGreidanda = claim->fPayorID;
  // Raises when the account text is no whole number, which stops the claim here.
  k->Bankanumer = BankNumber(claim->fAccount);
  k->Hofudbok = kClaimLedger;
  k->Krofunumer = claim->fClaimNumber;
  k->Upphaed = Decimal(claim->fAmount, "Upphæð", "Upphaed");
  k->Tilvisun = claim->fReference;
  k->Sedilnumer = claim->fBillNumber;
  // Without a database the payer's national id is sent. A setting that matches neither of the two
  // values below leaves the customer number unassigned.
  const int32_t customerNumberType = database ? database->GetGeCtrlNumber(kCustomerNumberTypeSetting)
                                                : int32_t{kClaimCustomerNumberNationalId};
  if (customerNumberType == kClaimCustomerNumberNationalId)
    k->Vidskiptanumer = claim->fPayorID;
  else if (customerNumberType == kClaimCustomerNumberCustomerNumber)
    k->Vidskiptanumer = claim->fCustomerNumber;
  k->Eindagi = DateTimeIfAny(claim->fClaimDueDate);
  k->TilkynningarOgGreidslugjald1 = Decimal(claim->fNoticeAndPaymentFeeForPrinting,
                                            "Tilkynningar- og greiðslugjald 1", "TilkynningarOgGreidslugjald1");
  k->TilkynningarOgGreidslugjald2 = Decimal(claim->fNoticeAndPaymentFeeForPaperless,
                                            "Tilkynningar- og greiðslugjald 2", "TilkynningarOgGreidslugjald2");
  k->Vanskilagjald1 = Decimal(claim->fFirstDefaultCharge, "Vanskilagjald 1", "Vanskilagjald1");
  k->DagafjoldiVanskilagjalds1 = claim->fFirstDefaultChargeDays;
  k->Vanskilagjald2 = Decimal(claim->fSecondDefaultCharge, "Vanskilagjald 2", "Vanskilagjald2");
  k->DagafjoldiVanskilagjalds2 = claim->fSecondDefaultChargeDays;
  k->AnnarKostnadur = Decimal(claim->fOtherCost, "Annar kostnaður", "AnnarKostnadur");
  k->AnnarVanskilakostnadur = Decimal(claim->fOtherDefaultCost, "Annar vanskilakostnaður", "AnnarVanskilakostnadur");
  // The setting is read first, so the customer is looked up only when the address is wanted. An
  // unknown customer does not stop the claim: it goes without name and address.
  if (database && database->GetGeCtrlNumber(kSendAddressesSetting) == 1 &&
      CustomerExists(*database, claim->fCustomerNumber, false)) {
    // LookupText is given no customer number. It reads the record that CustomerExists has just
    // found in this shared table, so no other customer lookup may come between them.
    TzvTable& customers = database->SharedTable(IDTABLEARCUSTOMERS);
    k->NafnGreidanda1 = LookupText(true, customers, "Name");
    k->HeimiliGreidanda = LookupText(true, customers, "Address1");
    const std::string zipCode = LookupText(true, customers, "ZipCode");
    // The customer's record gives the postal code, and the town's name is looked up from it.
    k->SveitarfelagGreidanda = PostCodeName(*database, zipCode);
  }
  k->Athugasemdalina1 = claim->fCOmment1;
  k->Athugasemdalina2 = claim->fCOmment2;
  // These three go as amounts of 0, not as missing elements. Decimal gives an object for zero too,
  // unlike DateTimeIfAny for a missing date.
  k->Drattavaxtaprosenta = Decimal(0, "Dráttarvaxtaprósenta", "Drattavaxtaprosenta");
  k->Afslattur1 = Decimal(0, "Afsláttur 1", "Afslattur1");
  k->Afslattur2 = Decimal(0, "Afsláttur 2", "Afslattur2");
  return k;
}

// Fills only the five members that identify a claim, which is all a cancellation sends. Ledger and
// bank code are texts here and must both be whole numbers, or nothing is sent.
std::unique_ptr<Krafa> IsbObjectMapper::MapClaimKeyItemToIsbClaim(const std::string& ClaimantID,
                                                                 const std::string& BankAccGroup,
                                                                 const std::string& BankCode, int32_t ClaimNumber,
                                                                 int32_t ClaimDate) {
  auto k = std::make_unique<Krafa>();
  k->KennitalaKrofuhafa = ClaimantID;
  k->Hofudbok = ISBClaimSystemWholeNumber(BankAccGroup, "Vantar að skrá höfuðbók.");
  k->Bankanumer = BankNumber(BankCode);
  k->Krofunumer = ClaimNumber;
  k->Gjalddagi = DateTime(ClaimDate);
  return k;
}

std::unique_ptr<TClaimResultCollection> IsbObjectMapper::MapIsbClaimResultToClaimResultCollection(
    const std::vector<std::unique_ptr<UppreiknudKrafa>>& ClaimResult) {
  auto results = std::make_unique<TClaimResultCollection>();
  int32_t print = 0;
  bool error = false;
  for (const auto& answer : ClaimResult) {
    // Null entries are passed over and leave no item in the result.
    if (!answer) continue;
    // The service gives the bank code as a number, which loses its leading zeros; 515 becomes
    // "0515" again.
    const std::string bankCode = ZeroFilled(std::to_string(answer->Bankanumer), 4);
    const int32_t claimDate = ISBClaimSystemPackedDate(answer->Gjalddagi);
    // A refused claim still gets its item, with the bank's own text as the reason, and the loop
    // goes on to the remaining answers.
    if (answer->Stada == VILLA) {
      error = true;
      results->AddClaimResultItem(answer->KennitalaKrofuhafa, bankCode, answer->Krofunumer, claimDate,
                                  answer->Villubod, "");
    } else {
      if (answer->Prentun == KROFUHAFI_PRENTAR) print = 1;
      results->AddClaimResultItem(answer->KennitalaKrofuhafa, bankCode, answer->Krofunumer, claimDate, print);
    }
  }
  // One refused claim decides the status of the whole batch: with three answers of which one is
  // VILLA, fStatus is 3, though the other two have ordinary items.
  results->fStatus = error ? 3 : 2;
  return results;
}

std::unique_ptr<TClaimPaymentCollection> IsbObjectMapper::MapIsbPaymentResultArrayToPaymentResultCollection(
    const std::vector<std::unique_ptr<Greidsla>>& PaymentResult) {
  auto payments = std::make_unique<TClaimPaymentCollection>();
  payments->fTotalCount = static_cast<int32_t>(PaymentResult.size());
  for (const auto& answer : PaymentResult) {
    if (!answer) continue;
    // The reference points to the item already in the collection, so the assignments below
    // complete that item. It is used only until the next payment is added.
    TClaimPaymentItem& p =
        payments->AddClaimPaymentItem(answer->KennitalaKrofuhafa, std::to_string(answer->Bankanumer),
                                      answer->Krofunumer, ISBClaimSystemPackedDate(answer->Gjalddagi), ISBClaimSystemDecimalValue(answer->Upphaed));
    // Two digits for the ledger, so 6 becomes "06" and 66 stays as it is.
    p.fBankAccGroup = ZeroFilled(std::to_string(answer->Hofudbok), 2);
    p.fReference = answer->Tilvisun;
    p.fCategoryCode = answer->Textalykill;
    p.fBillNumber = answer->Sedilnumer;
    p.fBankBatchNumber = answer->Bunkanumer;
    p.fCustomerNumber = answer->Vidskiptanumer;
    p.fPayorID = answer->KennitalaGreidanda;
    p.fDueDate = ISBClaimSystemPackedDate(answer->Eindagi);
    p.fIdentifier = answer->Audkenni;
    p.fRedeemingBank = ZeroFilled(std::to_string(answer->Innlausnarbanki), 4);
    // Kept as a date with its time of day, while the value date below is packed to the date alone.
    p.fTransactionDate = DateTimeValue(answer->Hreyfingardagur);
    p.fValueDate = ISBClaimSystemPackedDate(answer->Innborgunardagur);
    p.fAmountDeposited = ISBClaimSystemDecimalValue(answer->Innborgunarupphaed);
    p.fTotalAmount = ISBClaimSystemDecimalValue(answer->GreiddUpphaed);
    p.fCapitalGainsTax = ISBClaimSystemDecimalValue(answer->SkattaUpphaed);
    p.fNoticeChargeAmount = ISBClaimSystemDecimalValue(answer->GreittTilkynningargjald);
    p.fDefaultChargeAmount = ISBClaimSystemDecimalValue(answer->Drattarvextir);
    p.fOtherCostsAmount = ISBClaimSystemDecimalValue(answer->GreiddurAnnarKostnadur);
    p.fOtherDefaultCostsAmount = ISBClaimSystemDecimalValue(answer->GreiddurAnnarVanskilakostnadur);
    p.fDiscountAmount = ISBClaimSystemDecimalValue(answer->VeitturAfslattur);
  }
  return payments;
}

IsbClaimSystem::IsbClaimSystem(const std::string& webServiceURL, int timeout, TzvDefaultDatabase* database)
    : CollectSystem(webServiceURL, timeout, database), fHttpRio(std::make_unique<TzvSoapClient>()) {
  // The hooks work on this system during each call, so the system has to outlive the client's last
  // use.
  InstallIsbSoapHooks(*fHttpRio, *this, {kLogName, nullptr, true});
  fHttpRio->URL = webServiceURL;
  fHttpRio->HTTPWebNode.UserAgent = kIsbUserAgent;
  fKrofurWSSoap = std::make_unique<KrofurWSSoap>(*fHttpRio);
}

// Defined here, where the service and client classes are complete. The service is built on the
// client and is therefore released first.
IsbClaimSystem::~IsbClaimSystem() {
  fKrofurWSSoap.reset();
  fHttpRio.reset();
}

KrofurWSSoap& IsbClaimSystem::Service() {
  if (!fKrofurWSSoap || !fHttpRio) throw Exception("Skilin KrofurWSSoap ekki tengd við vefþjónustu.");
  // Raised again before each operation, whatever state the previous one left it in.
  fEditSOAPHeaders = true;
  // The setting is read for each operation, so a change in the database applies to the next call.
  // A setting of 15000 is used as it stands, and one of 0 becomes 60000. The time-out given to the
  // constructor does not take part here.
  int32_t timeOutMs = Database() ? Database()->GetGeCtrlNumber(kTimeOutSetting) : kDefaultTimeOutMs;
  if (timeOutMs <= 0) timeOutMs = kDefaultTimeOutMs;
  fHttpRio->HTTPWebNode.TimeOutMilliseconds = timeOutMs;
  fHttpRio->HTTPWebNode.CAFile = CAFile();
  return *fKrofurWSSoap;
}

std::unique_ptr<TClaimResultCollection> IsbClaimSystem::CreateClaim(const TClaimItem& claim) {
  KrofurWSSoap& service = Service();
  return WebServiceGuarded([&] {
    // The mapper returns null only for a null claim, and the address of a reference is not null,
    // so the result can be dereferenced at once. Mapping inside the guard gives a bad bank code
    // the same form of message as a failed call.
    service.StofnaKrofu(*IsbObjectMapper::MapClaimItemToIsbClaim(&claim, Database()));
    // Reached only when the service did not raise. The result is made from the claim itself, and a
    // refusal by the bank shows as an exception, not as an item with an error.
    return claim.ClaimToClaimResultCollection(true);
  });
}

std::unique_ptr<TClaimResultCollection> IsbClaimSystem::AlterClaim(const TClaimItem& claim) {
  KrofurWSSoap& service = Service();
  return WebServiceGuarded([&] {
    service.BreytaKrofu(*IsbObjectMapper::MapClaimItemToIsbClaim(&claim, Database()));
    return claim.ClaimToClaimResultCollection(true);
  });
}

// The four arguments are the claim's key and also come back as the single item of the result,
// since the service's own answer adds nothing to it.
std::unique_ptr<TClaimResultCollection> IsbClaimSystem::CancelClaim(const std::string& ClaimantID,
                                                                    const std::string& BankCode, int32_t ClaimNumber,
                                                                    int32_t ClaimDate) {
  KrofurWSSoap& service = Service();
  return WebServiceGuarded([&] {
    service.FellaKrofu(
        *IsbObjectMapper::MapClaimKeyItemToIsbClaim(ClaimantID, kClaimBankAccGroup, BankCode, ClaimNumber, ClaimDate));
    auto results = std::make_unique<TClaimResultCollection>();
    results->AddClaimResultItem(ClaimantID, BankCode, ClaimNumber, ClaimDate, 0);
    return results;
  });
}

// The bank's answer is only a number for the batch, so the collection returned has no items. How
// the single claims went is learned from GetClaimOperationResult.
std::unique_ptr<TClaimResultCollection> IsbClaimSystem::CreateClaims(const TClaimCollection& claims) {
  KrofurWSSoap& service = Service();
  return WebServiceGuarded([&] {
    TArrayOf<Krafa> krofur;
    krofur.Items = IsbObjectMapper::MapClaimCollectionToIsbClaimArray(&claims, Database());
    std::unique_ptr<TXSDecimal> number = service.StofnaKrofubunka(krofur);
    auto results = std::make_unique<TClaimResultCollection>();
    // Kept as text and not turned into a double, so the number goes back later without rounding.
    // Without a number fID keeps its initial value.
    if (number) results->fID = number->NativeToXS();
    return results;
  });
}

std::unique_ptr<TClaimResultCollection> IsbClaimSystem::AlterClaims(const TClaimCollection&) {
  throw Exception("Aðgerð ekki tilbúin");
}

std::unique_ptr<TClaimResultCollection> IsbClaimSystem::CancelClaims(const TClaimKeyCollection&) {
  throw Exception("Aðgerð ekki tilbúin");
}

std::unique_ptr<TClaimQueryCollection> IsbClaimSystem::QueryClaims(const std::string&, const std::string&, int32_t,
                                                                   int32_t, const std::string&, const std::string&,
                                                                   uint32_t, uint32_t) {
  throw Exception("Aðgerð ekki tilbúin");
}

std::unique_ptr<TClaimResultCollection> IsbClaimSystem::GetClaimOperationResult(const std::string& id) {
  KrofurWSSoap& service = Service();
  return WebServiceGuarded([&] {
    TXSDecimal number;
    // The text is the fID that CreateClaims returned. It is read inside the guard, so a text that
    // is no number is reported like a failed call.
    number.XSToNative(id);
    auto results = IsbObjectMapper::MapIsbClaimResultToClaimResultCollection(service.SaekjaKrofubunkasvar(number));
    // The mapper does not know the batch number, so it is put on the result here.
    results->fID = id;
    return results;
  });
}

std::unique_ptr<TClaimPaymentCollection> IsbClaimSystem::QueryPayments(const std::string& ClaimantID,
                                                                       const std::string& Identifier,
                                                                       const std::string&, int32_t DateFrom,
                                                                       int32_t DateTo, uint32_t, uint32_t) {
  KrofurWSSoap& service = Service();
  return WebServiceGuarded([&] {
    // Both dates are dereferenced, so they go through DateTime, which never gives null. A date of
    // 0 would be sent as a zero date, so the caller has to give both ends of the period.
    return IsbObjectMapper::MapIsbPaymentResultArrayToPaymentResultCollection(
        service.SaekjaGreidslurKrafnaTimabil(ClaimantID, Identifier, *DateTime(DateFrom), *DateTime(DateTo)));
  });
}

}  // namespace zv

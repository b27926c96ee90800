// The bank's claim system: claims sent to the bank's claims service, their batch answers and
// their payments; and the mapper between the claim objects and the service's messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "links/bank_web_service.h"

namespace zv {

class TzvSoapClient;
namespace WSIsbkrofur {
class KrofurWSSoap;
class Krafa;
class UppreiknudKrafa;
class Greidsla;
}  // namespace WSIsbkrofur

// What the bank gets as a claim's payer customer number, by the values of setting 24936
// "AR-BSSCUSTOMERNUMBERTYPE"; any other value sends none.
enum TClaimCustomerNumberType : int32_t {
  kClaimCustomerNumberNationalId = 0,
  kClaimCustomerNumberCustomerNumber = 1,
};

// Turns claim objects into the claims service's messages and its answers back into claim
// results and payments. Results are new objects owned by the caller.
class IsbObjectMapper {
public:
  // One Krafa per claim, in order.
  static std::vector<std::unique_ptr<WSIsbkrofur::Krafa>> MapClaimCollectionToIsbClaimArray(
      const TClaimCollection* claims, TzvDefaultDatabase* database);
  // The claim as the bank takes it, ledger 66. The payer's customer number follows the company's
  // setting 24936 (TClaimCustomerNumberType); the payer's name and
  // address go along when setting 24943 is 1 and the customer exists. Raises Exception when the
  // claim's bank code is no whole number.
  static std::unique_ptr<WSIsbkrofur::Krafa> MapClaimItemToIsbClaim(const TClaimItem* claim,
                                                                   TzvDefaultDatabase* database);
  // Only the claim's key. Raises Exception when the ledger or the bank code is no whole number.
  static std::unique_ptr<WSIsbkrofur::Krafa> MapClaimKeyItemToIsbClaim(const std::string& ClaimantID,
                                                                      const std::string& BankAccGroup,
                                                                      const std::string& BankCode, int32_t ClaimNumber,
                                                                      int32_t ClaimDate);
  // One result per answer; an answer in state VILLA is an error result and makes fStatus 3 (else
  // 2); once an answer says the claimant prints, every later result has print 1.
  static std::unique_ptr<TClaimResultCollection> MapIsbClaimResultToClaimResultCollection(
      const std::vector<std::unique_ptr<WSIsbkrofur::UppreiknudKrafa>>& ClaimResult);
  static std::unique_ptr<TClaimPaymentCollection> MapIsbPaymentResultArrayToPaymentResultCollection(
      const std::vector<std::unique_ptr<WSIsbkrofur::Greidsla>>& PaymentResult);
};

// The claim system. Every request carries the security header. Every operation that calls the
// bank raises "Villuboð frá vefþjónustu:", a line feed and the reason when anything fails on the
// way. The transport's time-out is the company's setting IOBS-TIMEOUT (milliseconds, 60000 when
// not stored), read before each call. In debug mode each request is logged with its header, the
// password masked.
class IsbClaimSystem : public CollectSystem {
public:
  static constexpr const char* kLogName = "ISBClaimSystem";

  IsbClaimSystem(const std::string& webServiceURL, int timeout, TzvDefaultDatabase* database);
  ~IsbClaimSystem() override;

  std::unique_ptr<TClaimResultCollection> CreateClaim(const TClaimItem& claim) override;
  std::unique_ptr<TClaimResultCollection> AlterClaim(const TClaimItem& claim) override;
  std::unique_ptr<TClaimResultCollection> CancelClaim(const std::string& ClaimantID, const std::string& BankCode,
                                                      int32_t ClaimNumber, int32_t ClaimDate) override;
  // The batch's number as the result's fID; the result holds no items.
  std::unique_ptr<TClaimResultCollection> CreateClaims(const TClaimCollection& claims) override;
  // Not carried by the bank's service: raise "Aðgerð ekki tilbúin" and send nothing.
  std::unique_ptr<TClaimResultCollection> AlterClaims(const TClaimCollection& claims) override;
  std::unique_ptr<TClaimResultCollection> CancelClaims(const TClaimKeyCollection& keys) override;
  std::unique_ptr<TClaimQueryCollection> QueryClaims(const std::string& ClaimantID, const std::string& Identifier,
                                                     int32_t DateFrom, int32_t DateTo, const std::string& Payor,
                                                     const std::string& Status, uint32_t EntryFrom,
                                                     uint32_t EntryTo) override;
  // The answers of the batch numbered id (its decimal text).
  std::unique_ptr<TClaimResultCollection> GetClaimOperationResult(const std::string& id) override;
  // The payments of the claimant's claims over the dates; the disposal account and the entry range
  // are not sent.
  std::unique_ptr<TClaimPaymentCollection> QueryPayments(const std::string& ClaimantID, const std::string& Identifier,
                                                         const std::string& DisposalAccount, int32_t DateFrom,
                                                         int32_t DateTo, uint32_t EntryFrom,
                                                         uint32_t EntryTo) override;

  // True once an operation has called the bank; every request gets the header anyway.
  bool EditSOAPHeaders() const { return fEditSOAPHeaders; }

private:
  WSIsbkrofur::KrofurWSSoap& Service();

  std::unique_ptr<TzvSoapClient> fHttpRio;
  std::unique_ptr<WSIsbkrofur::KrofurWSSoap> fKrofurWSSoap;
  bool fEditSOAPHeaders = false;
};

}  // namespace zv

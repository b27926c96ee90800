// The bank's statement system (account statements and currency rates from the statement service)
// and its publishing system (files shown to payers in their online bank).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "links/bank_web_service.h"

namespace zv {

class TzvSoapClient;
namespace WSYfirlit {
class YfirlitWSSoap;
}
namespace WSIsbBirtingakerfi {
class BirtingakerfiWSSoap;
}

// The statement system. Account statements go with the security header, currency rates without
// it. Made with the installation's proxy when the database names one.
class IsbStatementSystem : public StatementSystem {
public:
  static constexpr const char* kLogName = "ISBStatementSystem";

  IsbStatementSystem(const std::string& webServiceURL, int timeout, TzvDefaultDatabase* database);
  ~IsbStatementSystem() override;

  // The account's entries in the bank's order. Bank, ledger and account must be whole numbers.
  // Raises as ConvertWebServiceError; then no list is handed out.
  std::unique_ptr<TBankStatementList> GetBankStatement(const std::string& bank, const std::string& bankGroup,
                                                       const std::string& bankAccount, int32_t dateFrom, int32_t dateTo,
                                                       int32_t recordFrom, int32_t recordTo) override;
  // The general rates of the day; no list when the bank has none. Raises
  // ECurrencyWebServiceException with the converted text.
  std::unique_ptr<std::vector<std::unique_ptr<CurrencyRecord>>> GetCurrency(int32_t date) override;

  // Whether the next request gets the security header.
  bool EditSOAPHeaders() const { return fEditSOAPHeaders; }

private:
  WSYfirlit::YfirlitWSSoap& Service();

  std::unique_ptr<TzvSoapClient> fHttpRio;
  std::unique_ptr<WSYfirlit::YfirlitWSSoap> fYfirlitWSSoap;
  bool fEditSOAPHeaders = false;
};

// The publishing system; every request carries the security header.
class IsbPublishingSystem : public PublishingSystem {
public:
  static constexpr const char* kLogName = "ISBPublishSystem";

  IsbPublishingSystem(const std::string& webServiceURL, int timeout, TzvDefaultDatabase* database);
  ~IsbPublishingSystem() override;

  // Sends the file under the company's national id; contentType is not sent. A failure is raised
  // as HandleException turns it for this bank.
  void SendFile(const std::string& sSNumber, const std::string& fileName, const std::string& fileContent,
                int contentType) override;

private:
  std::unique_ptr<TzvSoapClient> fHttpRio;
  std::unique_ptr<WSIsbBirtingakerfi::BirtingakerfiWSSoap> fBirtingakerfiWSSoap;
};

}  // namespace zv

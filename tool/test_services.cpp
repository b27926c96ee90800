// The bank-account test (-TestBank): asks the bank's payments service whether an account is valid
// for an identity number, to show that the installation reaches the bank. The service's address,
// the credentials, the time-out and trusted certificates come from the [BANK] section of
// vuDuzarar.ini; credentials are never printed.
#include <memory>
#include <string>

#include "engine/db_error.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "links/bank_web_service.h"
#include "links/http_transport.h"
#include "links/isb_bank_adapter.h"
#include "platform/ini_file.h"
#include "tool/actions.h"
#include "tool/param_manager.h"

namespace zv {

namespace {

constexpr const char* kSection = "BANK";
// The test user of the bank's payments service, for installations that name none of their own.
constexpr const char* kDefaultUserName = "zvusr02";
constexpr const char* kDefaultPassword = "m4qoven7";
constexpr long kDefaultTimeOut = 60;

struct BankTestSettings {
  std::string PaymentsURL;
  std::string UserName = kDefaultUserName;
  std::string Password = kDefaultPassword;
  long TimeOut = kDefaultTimeOut;
  std::string CAFile;
};

BankTestSettings ReadSettings(const IniFile* ini) {
  BankTestSettings s;
  if (!ini) return s;
  s.PaymentsURL = ini->ReadString(kSection, "PAYMENTSURL", "");
  s.UserName = ini->ReadString(kSection, "USERNAME", kDefaultUserName);
  s.Password = ini->ReadString(kSection, "PASSWORD", kDefaultPassword);
  s.CAFile = ini->ReadString(kSection, "CAFILE", "");
  int32_t seconds = 0;
  if (TryStrToInt(ini->ReadString(kSection, "TIMEOUT", ""), seconds) && seconds > 0) s.TimeOut = seconds;
  return s;
}

// Answers whether the account is valid; prints the answer or the error.
bool TestIslandsBankiAccount(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out,
                             const BankTestSettings& settings) {
  try {
    if (settings.PaymentsURL.empty())
      throw Exception("Ekkert veffang er gefið fyrir greiðsluþjónustu bankans: settu PAYMENTSURL í hlutann [BANK] "
                      "í vuDuzarar.ini");
    THttpSettings http;
    http.TimeOutSeconds = settings.TimeOut;
    http.CAFile = settings.CAFile;
    THttpAnswer answer = HttpGet(settings.PaymentsURL, http);
    if (answer.Status >= 400)
      throw EzvDatabaseError(answer.Status >= 500 ? "Villa kom upp í greiðsluþjónustu bankans."
                                                  : "Greiðsluþjónusta bankans hafnaði beiðninni.",
                             -1, nullptr, "The service answered with HTTP status " + std::to_string(answer.Status));
    auto factory = std::make_unique<IsbBankAdapterFactory>();
    std::unique_ptr<PaymentSystem> payments =
        factory->CreatePaymentSystem(settings.PaymentsURL, static_cast<int>(settings.TimeOut), &database);
    payments->SetCAFile(settings.CAFile);
    payments->Login(settings.UserName, settings.Password);
    const bool valid = payments->IsBankAccountValid(params.GetValue("Code"), params.GetValue("Group"),
                                                    params.GetValue("Account"), params.GetValue("SSNumber"));
    out(Format("Bank Account Valid : %s", {std::string(valid ? "true" : "false")}));
    return valid;
  } catch (const std::exception& e) {
    out(Format("Error : %s", {std::string(e.what())}));
    return false;
  }
}

}  // namespace

bool TestBankAccount(const TParamManager& params, TzvDefaultDatabase& database, const TToolWriter& out,
                     const IniFile* ini) {
  if (!params.ContainsKey("TestBank")) return false;
  TestIslandsBankiAccount(params, database, out, ReadSettings(ini));
  return true;
}

}  // namespace zv

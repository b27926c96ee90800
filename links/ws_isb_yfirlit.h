// The bank's statement service (interface YfirlitWSSoap: account statements and currency rates)
// and its publishing service (interface BirtingakerfiWSSoap: files shown to payers in their
// online bank) as the SOAP client knows them, in the bank's service namespace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml_schema.h"
#include "links/soap_registry.h"

namespace zv {

class TzvSoapClient;

namespace WSYfirlit {

enum TegundGengis : int { ALMENNT_GENGI, SEDLAGENGI, TOLLGENGI, TOLLGENGI_KAUP_SALA };

class ReikningsyfirlitFaersla : public TRemotable {
public:
  std::string Faerslulykill;
  std::string Textalykill;
  std::string Tilvisunarnumer;
  std::unique_ptr<TXSDateTime> Vaxtadagur;
  std::string Sedilnumer;
  std::unique_ptr<TXSDateTime> Hreyfingardagur;
  std::unique_ptr<TXSDecimal> Upphaed;
  int32_t Innlausnarbanki = 0;
  std::string Bunkanumer;
  std::unique_ptr<TXSDecimal> Stada;
};

class Gengi : public TRemotable {
public:
  std::string AudkenniMyntar;
  std::string HeitiMyntar;
  std::unique_ptr<TXSDecimal> Solugengi;
  std::unique_ptr<TXSDecimal> Kaupgengi;
  std::unique_ptr<TXSDecimal> Fundargengi;
};

// Registers both interfaces, the enumeration, the message types and their lists; later calls do
// nothing. Any thread.
void RegisterTypes();

// The statement service over a client whose address, transport and hooks the caller has set. Each
// call sends one request and answers the service's list (owned by the caller); it raises what
// TzvSoapClient::Invoke raises. Not thread-safe (the client's thread).
class YfirlitWSSoap {
public:
  explicit YfirlitWSSoap(TzvSoapClient& client);

  std::vector<std::unique_ptr<ReikningsyfirlitFaersla>> SaekjaReikningsyfirlit(int32_t banki, int32_t hofudbok,
                                                                              int32_t reikningsnumer,
                                                                              const TXSDateTime& fra,
                                                                              const TXSDateTime& til,
                                                                              int32_t faerslaFra, int32_t faerslaTil);
  std::vector<std::unique_ptr<Gengi>> SaekjaGengi(const TXSDateTime& dagsetning, TegundGengis tegund);

private:
  TzvSoapClient& client_;
};

}  // namespace WSYfirlit

namespace WSIsbBirtingakerfi {

// The publishing service; its one operation goes with the fixed SOAP action of the namespace and
// "/SendaSkra". As YfirlitWSSoap otherwise.
class BirtingakerfiWSSoap {
public:
  explicit BirtingakerfiWSSoap(TzvSoapClient& client);

  void SendaSkra(const std::string& skraarnafn, const std::string& innihald, const std::string& kennitala);

private:
  TzvSoapClient& client_;
};

}  // namespace WSIsbBirtingakerfi

}  // namespace zv

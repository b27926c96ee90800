// The bank's claims service as the SOAP client knows it: the interface KrofurWSSoap with its
// operations in order, its enumerations and its message types with their elements in wire order,
// all in the bank's service namespace. The claims service's Greidsla is a type of its own beside
// the payments service's type of that name; it is registered as "KrofurGreidsla" and travels as
// "Greidsla".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml_schema.h"
#include "links/soap_registry.h"

namespace zv {

class TzvSoapClient;

namespace WSIsbkrofur {

// The values whose wire text is no identifier travel as "ÓGREIDD", "LÖGFRÆÐIINNHEIMTA" and
// "NIÐURFELLD"; those of AstandKrofu carry a "2" so as not to clash with StadaKrofu's.
enum StadaKrofu : int { _GREIDD, GREIDD, MILLINNHEIMTA, L_GFR__IINNHEIMTA, NI_URFELLD, VILLA };
enum PrentunKrofu : int { BANKI_PRENTAR, KROFUHAFI_PRENTAR };
enum AstandKrofu : int { _GREIDD2, GREIDD2, NI_URFELLD2, MILLINNHEIMTA2, L_GFR__IINNHEIMTA2, ALLAR_KROFUR };
enum TegundKrofuskra : int { IK_140_TEXTASKRA, IK_140_XMLSKRA };
enum TegundKrofufyrirspurnar : int { IK_140_XMLSKRA2 };
enum BeingreidslubeidniStada : int { VIRK, OVIRK };

class Krofulidur : public TRemotable {
public:
  std::string Texti;
  std::unique_ptr<TXSDecimal> Upphaed;
};

class Krafa : public TRemotable {
public:
  std::string Faerslugerd;
  std::string KennitalaKrofuhafa;
  std::unique_ptr<TXSDateTime> Gjalddagi;
  std::unique_ptr<TXSDateTime> Nidurfellingardagur;
  std::string Audkenni;
  std::string KennitalaGreidanda;
  int32_t Bankanumer = 0;
  int32_t Hofudbok = 0;
  int32_t Krofunumer = 0;
  std::unique_ptr<TXSDecimal> Upphaed;
  std::string Tilvisun;
  std::string Sedilnumer;
  std::string Vidskiptanumer;
  std::unique_ptr<TXSDateTime> Eindagi;
  std::unique_ptr<TXSDecimal> TilkynningarOgGreidslugjald1;
  std::unique_ptr<TXSDecimal> TilkynningarOgGreidslugjald2;
  std::unique_ptr<TXSDecimal> Vanskilagjald1;
  std::unique_ptr<TXSDecimal> Vanskilagjald2;
  int32_t DagafjoldiVanskilagjalds1 = 0;
  int32_t DagafjoldiVanskilagjalds2 = 0;
  std::string VanskilagjaldsKodi;
  std::unique_ptr<TXSDecimal> AnnarKostnadur;
  std::unique_ptr<TXSDecimal> AnnarVanskilakostnadur;
  std::unique_ptr<TXSDecimal> Drattavaxtaprosenta;
  std::string Drattavaxtaregla;
  std::string Drattavaxtastofnkodi;
  std::string Gengistegund;
  std::string Mynt;
  int32_t Gengisbanki = 0;
  std::string Gengiskodi;
  std::string Greidslukodi;
  std::unique_ptr<TXSDecimal> Afslattur1;
  std::unique_ptr<TXSDecimal> Afslattur2;
  int32_t DagafjoldiAfslattar1 = 0;
  int32_t DagafjoldiAfslattar2 = 0;
  std::string Afslattarkodi;
  std::string Innborgunarkodi;
  std::string Birtingakodi;
  std::string Vefslod;
  std::string NafnGreidanda1;
  std::string NafnGreidanda2;
  std::string HeimiliGreidanda;
  std::string SveitarfelagGreidanda;
  std::string Athugasemdalina1;
  std::string Athugasemdalina2;
  TArrayOf<WSIsbkrofur::Krofulidur> Hreyfingar;
};

class UppreiknudKrafa : public Krafa {
public:
  std::unique_ptr<TXSDecimal> Eftirstodvar;
  bool Skuldfaerist = false;
  std::unique_ptr<TXSDecimal> OgreittTilkynningargjald;
  std::unique_ptr<TXSDecimal> OgreiddirDrattarvextir;
  std::unique_ptr<TXSDecimal> UppaedTilGreidsluIDag;
  std::unique_ptr<TXSDecimal> TilkynningargjaldTilGreidsluIDag;
  std::unique_ptr<TXSDecimal> VanskilagjaldTilGreidsluIDag;
  std::unique_ptr<TXSDecimal> DrattarvextirTilGreidsluIDag;
  std::string Villubod;
  WSIsbkrofur::StadaKrofu Stada = WSIsbkrofur::StadaKrofu(0);
  WSIsbkrofur::PrentunKrofu Prentun = WSIsbkrofur::PrentunKrofu(0);
};

class Greidsla : public TRemotable {
public:
  int32_t Bankanumer = 0;
  int32_t Hofudbok = 0;
  int32_t Krofunumer = 0;
  std::unique_ptr<TXSDateTime> Gjalddagi;
  std::string KennitalaKrofuhafa;
  std::string KennitalaGreidanda;
  std::string Vidskiptanumer;
  std::unique_ptr<TXSDecimal> Upphaed;
  std::unique_ptr<TXSDateTime> Eindagi;
  std::string Audkenni;
  std::string Tilvisun;
  std::unique_ptr<TXSDateTime> Nidurfellingardagur;
  std::string Textalykill;
  int32_t Innlausnarbanki = 0;
  std::unique_ptr<TXSDateTime> Hreyfingardagur;
  std::string Sedilnumer;
  std::string Vanskilagjaldskodi;
  std::unique_ptr<TXSDecimal> Vanskilagjald1;
  std::unique_ptr<TXSDecimal> Vanskilagjald2;
  int32_t DagafjoldiVanskilagjalds1 = 0;
  int32_t DagafjoldiVanskilagjalds2 = 0;
  std::string Afslattarkodi;
  std::unique_ptr<TXSDecimal> Afslattur1;
  std::unique_ptr<TXSDecimal> Afslattur2;
  int32_t DagafjoldiAfslattar1 = 0;
  int32_t DagafjoldiAfslattar2 = 0;
  std::unique_ptr<TXSDecimal> TilkynningarOgGreidslugjald1;
  std::unique_ptr<TXSDecimal> TilkynningarOgGreidslugjald2;
  std::unique_ptr<TXSDecimal> AnnarVanskilakostnadur;
  std::string Innborgunarkodi;
  std::string Greidslukodi;
  std::string Drattavaxtastofnkodi;
  std::string Drattavaxtaregla;
  std::unique_ptr<TXSDecimal> Drattavaxtaprosenta;
  std::string Gengistegund;
  std::string Mynt;
  int32_t Gengisbanki = 0;
  std::string Gengiskodi;
  std::string Birtingarkodi;
  std::unique_ptr<TXSDateTime> Vaxtadagsetning;
  std::unique_ptr<TXSDateTime> Innborgunardagur;
  std::unique_ptr<TXSDecimal> Innborgunarupphaed;
  std::unique_ptr<TXSDecimal> Drattarvextir;
  std::unique_ptr<TXSDecimal> GreiddUpphaed;
  std::unique_ptr<TXSDecimal> SkattaUpphaed;
  std::unique_ptr<TXSDecimal> VeitturAfslattur;
  std::unique_ptr<TXSDecimal> GreittTilkynningargjald;
  std::unique_ptr<TXSDecimal> GreittVanskilagjald;
  std::unique_ptr<TXSDecimal> GreiddurAnnarVanskilakostnadur;
  std::unique_ptr<TXSDecimal> GreiddurAnnarKostnadur;
  std::unique_ptr<TXSDecimal> OgreittTilkynningargjald;
  std::string Bunkanumer;
};

class Beingreidslubeidni : public TRemotable {
public:
  std::string Textalykill;
  std::string Vidskiptanumer;
  std::string KennitalaKrofuhafa;
  std::string KennitalaGreidanda;
  int32_t BankiKrofuhafa = 0;
  std::unique_ptr<TXSDateTime> GildirFra;
  std::unique_ptr<TXSDateTime> GildirTil;
  WSIsbkrofur::BeingreidslubeidniStada Stada = WSIsbkrofur::BeingreidslubeidniStada(0);
  std::unique_ptr<TXSDateTime> DagsetningStodu;
};

// Registers the interface, the enumerations, the message types and their lists; later calls do
// nothing. Any thread.
void RegisterTypes();

// The claims service over a client whose address, transport and hooks the caller has set. Each
// call sends one request and answers the service's value (lists owned by the caller); it raises
// what TzvSoapClient::Invoke raises. Not thread-safe (the client's thread).
class KrofurWSSoap {
public:
  explicit KrofurWSSoap(TzvSoapClient& client);

  void StofnaKrofu(const Krafa& krafa);
  void EndurvekjaKrofu(const Krafa& krafa);
  void FellaKrofu(const Krafa& krafa);
  void BreytaKrofu(const Krafa& krafa);
  // The new batch's number (null when the service sends none).
  std::unique_ptr<TXSDecimal> StofnaKrofubunka(const TArrayOf<Krafa>& krofur);
  std::vector<std::unique_ptr<UppreiknudKrafa>> SaekjaKrofubunkasvar(const TXSDecimal& bunkanumer);
  std::vector<std::unique_ptr<Greidsla>> SaekjaGreidslurKrafnaTimabil(const std::string& kennitalaKrofuhafa,
                                                                      const std::string& audkenni,
                                                                      const TXSDateTime& dagsetningFra,
                                                                      const TXSDateTime& dagsetningTil);

private:
  TzvSoapClient& client_;
};

}  // namespace WSIsbkrofur

}  // namespace zv

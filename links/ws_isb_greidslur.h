// The bank's payments service as the SOAP client knows it: the interface GreidslurWSSoap with its
// operations in order, and its message types with their elements in wire order. Every type is
// registered under its own name in the bank's service namespace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/xml_schema.h"
#include "links/soap_registry.h"

namespace zv {

// A forward declaration is enough, as the class below holds and takes the client by reference.
// Users of this header include links/soap_client.h themselves to create one.
class TzvSoapClient;

// The bank's service namespace, the same for its four services. A deployment value: it is kept
// here and nowhere else.
extern const char* const kIsbServiceNamespace;

namespace WSIsbGreidslur {

// The first two receiver-receipt values carry a "2" so as not to clash with the payer's; they
// travel as "EKKI_SENDA" and "SENDA_I_BREFPOSTI".
enum TegundBunkaafgreidslu : int { EIN_UTTEKT };
// These are unscoped enums in one namespace, so their value names must be unique across the enums.
// The numeric values matter too: the texts in RegisterTypes are matched to them by position.
enum TegundKvittunarGreidanda : int { EKKI_SENDA, SENDA_I_BREFPOSTI };
enum TegundKvittunarMottakanda : int { EKKI_SENDA2, SENDA_I_BREFPOSTI2, SENDA_I_TOLVUPOSTI, SENDA_I_TOLVUPOSTI_OG_BREFPOSTI };
enum TegundGreidslu : int { FULLNADARGREIDSLA };
// FRAMKVAEMD is 0, which is also what the Stada fields start from. An answer object built by hand
// therefore holds FRAMKVAEMD until Stada is set.
enum Greidslustada : int { FRAMKVAEMD, VILLA, OFRAMKVAEMD, BAKFAERD };
enum TegundInnheimtu : int { HefdbundinInnheimta, YtriInnheimta, LogfraediInnheimta };

// The part shared by the four payment types. The unique_ptr fields rule out copying, here and in
// the derived types, so payments are moved or held by pointer.
class Greidsla : public TRemotable {
public:
  int32_t Banki = 0;
  int32_t Hofudbok = 0;
  // Null until the caller creates one, unlike the integers, which start at 0. Decimals and dates
  // are held this way throughout these messages, so an unset amount differs from an amount of
  // zero; check for null before reading.
  std::unique_ptr<TXSDecimal> Upphaed;
  std::string Textalykill;
  std::string SkyringGreidanda;
  std::unique_ptr<TXSDateTime> DagsetningSkuldfaerslu;
  // The type is written with its namespace because some fields in this file bear the name of their
  // own type, where the bare name would mean the field. The start value 0 is EKKI_SENDA.
  WSIsbGreidslur::TegundKvittunarGreidanda KvittunGreidanda = WSIsbGreidslur::TegundKvittunarGreidanda(0);
  std::string TilvisunBokhaldskerfis;
};

// Identifies what is paid by Krofunumer and Gjalddagi along with the inherited Banki and Hofudbok,
// the same four fields that OgreiddKrafa has.
class Greidslusedill : public Greidsla {
public:
  int32_t Krofunumer = 0;
  std::string KennitalaKrofu;
  std::unique_ptr<TXSDateTime> Gjalddagi;
  // From here on the bare name TegundGreidslu in this class means the field, so the enum can be
  // reached only with its namespace.
  WSIsbGreidslur::TegundGreidslu TegundGreidslu = WSIsbGreidslur::TegundGreidslu(0);
};

// The inherited Banki and Hofudbok complete the account whose number is Reikningsnumer.
class CGiro : public Greidsla {
public:
  int32_t Reikningsnumer = 0;
  std::string KennitalaReikningseiganda;
  std::string Sedilnumer;
  std::string SkyringTilMottakanda;
  std::string NetfangMottakanda;
  WSIsbGreidslur::TegundKvittunarMottakanda KvittunMottakanda = WSIsbGreidslur::TegundKvittunarMottakanda(0);
};

// The shortest of the four payment types: it has no fields for a message or receipt to the
// receiver.
class AbGiro : public Greidsla {
public:
  int32_t Reikningsnumer = 0;
  std::string Tilvisunarnumer;
  std::string Sedilnumer;
};

// Has the same fields as CGiro except for Tilvisun in place of Sedilnumer, but the two are
// unrelated classes and can't share a list.
class Millifaersla : public Greidsla {
public:
  int32_t Reikningsnumer = 0;
  std::string KennitalaReikningseiganda;
  std::string Tilvisun;
  std::string SkyringTilMottakanda;
  std::string NetfangMottakanda;
  // Starts at EKKI_SENDA2, the receiver's counterpart of the payer's EKKI_SENDA.
  WSIsbGreidslur::TegundKvittunarMottakanda KvittunMottakanda = WSIsbGreidslur::TegundKvittunarMottakanda(0);
};

// One batch: a single account to withdraw from and the payments sorted into a list per type. The
// list decides the type of its payments, so a payment has to go into the matching one.
class Greidslubunki : public TRemotable {
public:
  std::string Heiti;
  std::string TextalykillUttektar;
  int32_t BankiUttektarreiknings = 0;
  int32_t HofudbokUttektarreiknings = 0;
  int32_t ReikningsnumerUttektarreiknings = 0;
  std::string KennitalaReikningseiganda;
  WSIsbGreidslur::TegundBunkaafgreidslu AfgreidsluTegund = WSIsbGreidslur::TegundBunkaafgreidslu(0);
  TArrayOf<WSIsbGreidslur::Millifaersla> Millifaerslur;
  // The field hides the class of the same name within Greidslubunki, hence the namespace on the
  // element type. CGiro below is the same case.
  TArrayOf<WSIsbGreidslur::AbGiro> AbGiro;
  TArrayOf<WSIsbGreidslur::CGiro> CGiro;
  TArrayOf<WSIsbGreidslur::Greidslusedill> Greidslusedlar;
};

// The payment as sent, through the base class, plus its outcome. Code that reads a CGiro can take
// this as well.
class CGiroSvar : public CGiro {
public:
  WSIsbGreidslur::Greidslustada Stada = WSIsbGreidslur::Greidslustada(0);
  std::unique_ptr<TXSDateTime> DagsetningFramkvaemdar;
  std::string Villubod;
};

class AbGiroSvar : public AbGiro {
public:
  WSIsbGreidslur::Greidslustada Stada = WSIsbGreidslur::Greidslustada(0);
  std::unique_ptr<TXSDateTime> DagsetningFramkvaemdar;
  std::string Villubod;
};

class MillifaerslaSvar : public Millifaersla {
public:
  WSIsbGreidslur::Greidslustada Stada = WSIsbGreidslur::Greidslustada(0);
  std::unique_ptr<TXSDateTime> DagsetningFramkvaemdar;
  std::string Villubod;
};

// Besides the outcome it has five amounts that can be null one by one, so a sum over them must
// skip those not given.
class GreidslusedillSvar : public Greidslusedill {
public:
  WSIsbGreidslur::Greidslustada Stada = WSIsbGreidslur::Greidslustada(0);
  std::unique_ptr<TXSDateTime> DagsetningFramkvaemdar;
  std::string Villubod;
  std::unique_ptr<TXSDecimal> Drattarvextir;
  std::unique_ptr<TXSDecimal> AnnarKostnadur;
  std::unique_ptr<TXSDecimal> Vanskilakostnadur;
  std::unique_ptr<TXSDecimal> Vanskilagjald;
  std::unique_ptr<TXSDecimal> Afslattur;
};

// Mirrors Greidslubunki's four lists with the Svar types, but not its withdrawal account.
// Bunkanumer can be null.
class Greidslubunkasvar : public TRemotable {
public:
  std::string Heiti;
  std::unique_ptr<TXSDecimal> Bunkanumer;
  TArrayOf<WSIsbGreidslur::CGiroSvar> CGiro;
  TArrayOf<WSIsbGreidslur::AbGiroSvar> AbGiro;
  TArrayOf<WSIsbGreidslur::MillifaerslaSvar> Millifaerslur;
  TArrayOf<WSIsbGreidslur::GreidslusedillSvar> Greidslusedlar;
};

// Read from the service and not derived from Greidsla; to pay it, its values have to be copied
// into a new Greidslusedill.
class OgreiddKrafa : public TRemotable {
public:
  int32_t Banki = 0;
  int32_t Hofudbok = 0;
  int32_t Krofunumer = 0;
  std::unique_ptr<TXSDateTime> Gjalddagi;
  std::string KennitalaKrofuhafa;
  std::string KennitalaGreidanda;
  std::unique_ptr<TXSDecimal> UpphaedTilGreidslu;
  // Goes with the three Skuldfaerslu fields after it, which stay 0 when the answer leaves them
  // out.
  bool Skuldfaert = false;
  int32_t Skuldfaerslubanki = 0;
  int32_t Skuldfaersluhofudbok = 0;
  int32_t Skuldfaerslureikningur = 0;
  std::string Vidskiptanumer;
  std::unique_ptr<TXSDecimal> UpphaedKrofu;
  std::unique_ptr<TXSDecimal> Afslattur;
  std::unique_ptr<TXSDecimal> Tilkynningargjald;
  std::unique_ptr<TXSDecimal> Vanskilagjald;
  std::unique_ptr<TXSDecimal> AnnarVanskilakostnadur;
  std::unique_ptr<TXSDecimal> AnnarKostnadur;
  std::unique_ptr<TXSDecimal> Drattarvextir;
  std::unique_ptr<TXSDateTime> Eindagi;
  std::string Tilvisun;
  std::unique_ptr<TXSDateTime> Nidurfellingardagur;
  std::string Sedilnumer;
  std::string VefslodFyrirBirtingu;
  std::string Textalykill;
  std::unique_ptr<TXSDecimal> Solugengi;
  std::string Mynt;
};

// Unlike OgreiddKrafa it has no breakdown of the amount: UpphaedTilGreidslu is its one sum.
class OgreiddurGirosedill : public TRemotable {
public:
  int32_t Banki = 0;
  int32_t Hofudbok = 0;
  int32_t Reikningsnumer = 0;
  std::unique_ptr<TXSDateTime> Gjalddagi;
  std::string KennitalaKrofuhafa;
  std::string KennitalaGreidanda;
  std::unique_ptr<TXSDecimal> UpphaedTilGreidslu;
  std::string Tilvisun;
  // A decimal that can be null, though AbGiro and CGiro take Sedilnumer as a string. Carrying it
  // over to a payment needs a conversion.
  std::unique_ptr<TXSDecimal> Sedilnumer;
  std::string Textalykill;
  std::string Skyring;
  std::string NafnKrofuhafa;
  std::string NafnGreidanda;
};

// Splits the amount into its parts next to UpphaedTilGreidslu; the class neither adds them up nor
// checks them against it.
class OgreittSkuldabref : public TRemotable {
public:
  int32_t Banki = 0;
  int32_t Hofudbok = 0;
  int32_t Numer = 0;
  std::unique_ptr<TXSDateTime> Gjalddagi;
  std::string KennitalaKrofuhafa;
  std::string KennitalaGreidanda;
  std::unique_ptr<TXSDecimal> UpphaedTilGreidslu;
  std::unique_ptr<TXSDecimal> Nafnverd;
  int32_t FjoldiAfborgana = 0;
  std::unique_ptr<TXSDecimal> AfborgunAfNafnverdi;
  std::unique_ptr<TXSDecimal> Vextir;
  std::unique_ptr<TXSDecimal> VerdbaeturAfborgunarNafnverds;
  std::unique_ptr<TXSDecimal> VerdbaeturVaxta;
  std::unique_ptr<TXSDecimal> Tilkynningargjald;
  std::unique_ptr<TXSDecimal> Drattarvextir;
  std::unique_ptr<TXSDecimal> AnnarKostnadur;
  std::unique_ptr<TXSDecimal> Vanskilakostnadur;
  std::unique_ptr<TXSDecimal> AnnarVanskilakostnadur;
  std::unique_ptr<TXSDecimal> EftirstodvarNafnverds;
  std::unique_ptr<TXSDecimal> EftirstodvarMedVerdbotum;
  int32_t FjoldiAfborganaEftir = 0;
  // Starts at HefdbundinInnheimta, the value 0, so that value alone doesn't show that the service
  // sent one.
  WSIsbGreidslur::TegundInnheimtu TegundInnheimtu = WSIsbGreidslur::TegundInnheimtu(0);
  bool Skuldfaert = false;
  int32_t Skuldfaerslubanki = 0;
  int32_t Skuldfaersluhofudbok = 0;
  int32_t Skuldfaerslureikningur = 0;
  std::string NafnKrofuhafa;
  std::string NafnGreidanda;
};

// Has no instalment counts, remaining balances or Skuldfaert fields, which sets it apart from
// OgreittSkuldabref.
class OgreiddurVixill : public TRemotable {
public:
  int32_t Banki = 0;
  int32_t Hofudbok = 0;
  int32_t Numer = 0;
  std::unique_ptr<TXSDateTime> Gjalddagi;
  std::string KennitalaKrofuhafa;
  std::string KennitalaGreidanda;
  std::unique_ptr<TXSDecimal> UpphaedTilGreidslu;
  std::unique_ptr<TXSDecimal> Nafnverd;
  std::unique_ptr<TXSDecimal> Vextir;
  std::unique_ptr<TXSDecimal> VerdbaeturNafnverds;
  std::unique_ptr<TXSDecimal> VerdbaeturVaxta;
  std::unique_ptr<TXSDecimal> Tilkynningargjald;
  std::unique_ptr<TXSDecimal> Drattarvextir;
  std::unique_ptr<TXSDecimal> AnnarKostnadur;
  std::unique_ptr<TXSDecimal> Vanskilakostnadur;
  std::unique_ptr<TXSDecimal> AnnarVanskilakostnadur;
  WSIsbGreidslur::TegundInnheimtu TegundInnheimtu = WSIsbGreidslur::TegundInnheimtu(0);
  std::string NafnKrofuhafa;
  std::string NafnGreidanda;
};

// Owns the four lists and through them their items, so a pointer to an item is valid only as long
// as this object or its list keeps it.
class OgreiddirReikningarSvar : public TRemotable {
public:
  TArrayOf<WSIsbGreidslur::OgreiddKrafa> Krofur;
  TArrayOf<WSIsbGreidslur::OgreiddurGirosedill> Girosedlar;
  TArrayOf<WSIsbGreidslur::OgreittSkuldabref> Skuldabref;
  TArrayOf<WSIsbGreidslur::OgreiddurVixill> Vixlar;
};

// Registers the interface, the enumerations, the message types and their lists; later calls do
// nothing. Any thread.
void RegisterTypes();

// The payments service over a client whose address, transport and hooks the caller has set. Each
// call sends one request and answers the service's value; it raises what TzvSoapClient::Invoke
// raises (ESOAPFault for the service's fault). Not thread-safe (the client's thread).
class GreidslurWSSoap {
public:
  // The client is borrowed: it must outlive this object.
  explicit GreidslurWSSoap(TzvSoapClient& client);

  // The new batch's number.
  std::unique_ptr<TXSDecimal> SkraGreidslubunka(const Greidslubunki& greidslubunki);
  // Takes the number that SkraGreidslubunka returned. That result is a pointer that can be null,
  // so check it before dereferencing it for this call.
  void StofnaGreidslubunka(const TXSDecimal& bunkanumer);
  // The batch's answer, owned by the caller (null when the service sends none).
  std::unique_ptr<Greidslubunkasvar> SaekjaGreidslubunkasvar(const TXSDecimal& bunkanumer);
  // Answers with the same type as SaekjaGreidslubunkasvar, likewise owned by the caller and
  // possibly null.
  std::unique_ptr<Greidslubunkasvar> VilluprofaGreidslubunka(const TXSDecimal& bunkanumer);
  // Owned by the caller, and null when the reply holds no object.
  std::unique_ptr<OgreiddirReikningarSvar> SaekjaOgreiddaReikninga(const std::string& kennitala);
  // Six of the parameters are adjacent integers or strings that the compiler can't tell apart;
  // their order is bank, ledger and account, then the card's own numbers.
  void MillifaeraInnADebetkort(int32_t bankiUttektarreiknings, int32_t hofudbokUttektarreiknings,
                               int32_t reikningsnumerUttektarreiknings, const std::string& kennitalaUttektarreiknings,
                               int32_t bankiDebetkorts, int32_t tekkaabyrgdarnumerDebetkorts,
                               const std::string& textalykill, const TXSDecimal& upphaed);
  // The service's answer on the account; an answer without a value is false.
  bool ErReikningurTil(int32_t banki, int32_t hofudbok, int32_t reikningsnumer, const std::string& kennitala);

private:
  // As a reference it can't be rebound, so a wrapper stays with one client and can't be assigned
  // to another.
  TzvSoapClient& client_;
};

}  // namespace WSIsbGreidslur

}  // namespace zv

// The client side of the tax authority's tax-return web service: the interface ThjonusturSoap, the
// message types of its answers and of the tax-return records it exchanges (namespace framtal), and
// the annual-accounts register's data-contract types (csArsreikningur and the types it holds),
// registered with the SOAP client when the program starts. Nothing calls the service.
//
// The names are the service's own. Conventions as the online-banking standard's message types
// (ws_icelandic_online_banking.h). The data-contract types list their members alphabetically;
// their texts, objects and lists are nillable: a text is always written, an object or a list that
// holds nothing is written as a nil element.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml_schema.h"
#include "links/soap_registry.h"

namespace zv::framtal {

// The service's namespace (the tax authority's host, without a scheme, then "/framtal"); its SOAP
// actions are this namespace, a slash and the operation's name.
std::string FramtalNamespace();
// The annual-accounts register's data-contract namespace.
std::string ArsreikningarNamespace();

// The numbers run from Othekkt = 0 to FluttIHorpu = 4 in the order written, so a value inserted in
// the middle renumbers those after it. SvarInfoSpurningar starts both its states at Othekkt, which
// means a field nobody has filled looks the same as one that was answered with Othekkt.
enum class LoginStadaEnum : int { Othekkt, EkkiStofnad, Stofnad, Skilad, FluttIHorpu };
// Logadili is 0 and is also the initial value in FrestlistiKennitala and FrestlistiElement, so an
// unset kind cannot be told from a real Logadili. Members of this type give the name
// "framtal::EnumTegundKennitolu" when they are registered, which must stay in step with the name
// the enumeration is registered under.
enum class EnumTegundKennitolu : int { Logadili, LogadiliStor };

// The annual accounts (data-contract namespace).
class csReikningur : public TRemotable {
public:
  // Held as plain text, not as a TXSDateTime like the dates of the tax-return records: nothing
  // here parses it or checks its form. Being a plain string, it also cannot tell a missing value
  // from an empty one.
  std::string AdalfundurDagsetning;
  // The optional members of this class can hold no value, which differs from 0 or false. They are
  // the four that are registered without AsNillable; the six texts are registered with it.
  TSoapOptional<int32_t> Ar;
  // Three states: no value, false and true. Code that reads it as a plain yes or no has to decide
  // what no value means.
  TSoapOptional<bool> EnginnErlendurHluthafiYfir10;
  TSoapOptional<bool> EnginnInnlendurHluthafiYfir10;
  std::string Kennitala;
  std::string Nafn;
  std::string Netfang;
  std::string Rekstrarform;
  TSoapOptional<bool> SkjalidSamraemistFrumritiArsreiknings;
  std::string Tegund;
};

// An attachment to the annual accounts: csArsreikningur owns at most one, through its fylgiskjal
// pointer.
class csFylgiskjal : public TRemotable {
public:
  TSoapOptional<int32_t> edraSkjalId;
  std::string nafn;
  // The bytes are held directly, not in a TSoapOptional as the byte members of the answers are, so
  // this field has no separate state for a missing document.
  TSoapBytes skjal;
  TSoapOptional<int32_t> utgafuNumer;
};

// One object is one entry of the list eigendurErlendir, although the class name is a plural. It
// carries a name only; its counterpart csEigendurInnlendir also has a kennitala.
class csEigendurErlendir : public TRemotable {
public:
  std::string nafn;
};

class csEigendurInnlendir : public TRemotable {
public:
  std::string kennitala;
  std::string nafn;
};

// Same two fields as csEigendurInnlendir, csStjornarmennInnlendir and csSkodunarmennInnlendir, yet
// a class of its own: each is registered under its own XML name, and list items are matched to
// their type by that registration. Merging them would lose the separate names.
class csFramkvaemdastjorarInnlendir : public TRemotable {
public:
  std::string kennitala;
  std::string nafn;
};

class csStjornarmennErlendir : public TRemotable {
public:
  std::string nafn;
};

class csStjornarmennInnlendir : public TRemotable {
public:
  std::string kennitala;
  std::string nafn;
};

class csSkodunarmennInnlendir : public TRemotable {
public:
  std::string kennitala;
  std::string nafn;
};

// Identified by heimili and nafn, with no kennitala; csHluthafarInnlendir has a kennitala in place
// of heimili.
class csHluthafarErlendir : public TRemotable {
public:
  std::string heimili;
  // No value and 0.0 are different answers here, so test for a value before calculating with it.
  // No range is enforced.
  TSoapOptional<double> hlutur;
  std::string nafn;
};

class csHluthafarInnlendir : public TRemotable {
public:
  TSoapOptional<double> hlutur;
  std::string kennitala;
  std::string nafn;
};

// Same fields as csHluthafarErlendir, but these are the items of reiknFelagErlend, not of
// reiknHluthafarErlend.
class csDotturfelogErlend : public TRemotable {
public:
  std::string heimili;
  TSoapOptional<double> hlutur;
  std::string nafn;
};

class csDotturfelogInnlend : public TRemotable {
public:
  TSoapOptional<double> hlutur;
  std::string kennitala;
  std::string nafn;
};

// Root of the annual accounts: ten lists and two single objects. The unique_ptr members make it
// impossible to copy, so it has to be moved or passed by reference.
// SvarInfoFaGrunnArsreikningArsreikningaskra is the answer that carries it.
class csArsreikningur : public TRemotable {
public:
  TArrayOf<framtal::csEigendurErlendir> eigendurErlendir;
  TArrayOf<framtal::csEigendurInnlendir> eigendurInnlendir;
  TArrayOf<framtal::csFramkvaemdastjorarInnlendir> framkvaemdastjorarInnlendir;
  // Owned here; null stands for no attachment, so check before following it.
  std::unique_ptr<framtal::csFylgiskjal> fylgiskjal;
  // The member name and the item type differ: the list element is reiknFelagErlend while its items
  // are csDotturfelogErlend. The same holds for the three lists below it.
  TArrayOf<framtal::csDotturfelogErlend> reiknFelagErlend;
  TArrayOf<framtal::csDotturfelogInnlend> reiknFelagInnlend;
  TArrayOf<framtal::csHluthafarErlendir> reiknHluthafarErlend;
  TArrayOf<framtal::csHluthafarInnlendir> reiknHluthafarInnlend;
  std::unique_ptr<framtal::csReikningur> reikningur;
  TArrayOf<framtal::csSkodunarmennInnlendir> skodunarmennInnlendir;
  TArrayOf<framtal::csStjornarmennErlendir> stjornarmennErlendir;
  TArrayOf<framtal::csStjornarmennInnlendir> stjornarmennInnlendir;
};

// The tax-return records. Einstaklingur2 bears the XML name Einstaklingur. KeyValuePairOfStringString
// reads no content: the children lists of the joint-taxation answer are counted, not read.
class Einstaklingur2 : public TRemotable {
public:
  // Unlike the plain strings of the annual accounts, these optional texts keep a missing element
  // apart from an empty one.
  TSoapOptional<std::string> Kennitala;
  TSoapOptional<std::string> Tekjuar;
  TSoapOptional<std::string> Fjolskyldunumer;
  TSoapOptional<std::string> Nafn;
  TSoapOptional<std::string> Heimili;
  TSoapOptional<std::string> Postnumer;
  TSoapOptional<std::string> Sveitarfelag;
  // Spelled Skattaumdaemi here but Skattumdaemi in Barnaframtal and Logadilaframtal. The
  // registration uses each spelling as it stands, and XML names must match exactly, so do not
  // unify them.
  TSoapOptional<std::string> Skattaumdaemi;
  TSoapOptional<std::string> Radnumer;
  TSoapOptional<std::string> Personumerking;
  TSoapOptional<std::string> Hjuskaparstada;
  // Text, as is Born7til15, so a caller that needs a number has to convert it and cope with a
  // missing or non-numeric value.
  TSoapOptional<std::string> BornYngriEn7;
  TSoapOptional<std::string> Born7til15;
  TSoapOptional<std::string> AthugasemdA;
  TSoapOptional<std::string> AthugasemdE;
  TSoapOptional<std::string> AthugasemdR;
  TSoapOptional<std::string> IsatNumer;
  TSoapOptional<std::string> IsatHeiti;
  // VskNumer in this class, VSKNumer in Maki and Logadilaframtal; XML names are case-sensitive.
  TSoapOptional<std::string> VskNumer;
  // Null when there is no date. The pointer also makes the record movable but not copyable.
  std::unique_ptr<TXSDateTime> DanardagurMaka;
  // A plain bool with no missing state: false may mean the value was false or that it was never
  // set.
  bool Rettindaskra = false;
  TSoapOptional<std::string> Athugasemd;
};

class Maki : public TRemotable {
public:
  TSoapOptional<std::string> KennitalaMaka;
  TSoapOptional<std::string> NafnMaka;
  TSoapOptional<std::string> Radnumer;
  std::unique_ptr<TXSDateTime> Danardagur;
  TSoapOptional<std::string> AthugasemdA;
  TSoapOptional<std::string> AthugasemdE;
  TSoapOptional<std::string> AthugasemdR;
  TSoapOptional<std::string> IsatNumer;
  TSoapOptional<std::string> IsatHeiti;
  TSoapOptional<std::string> VSKNumer;
};

class Barn : public TRemotable {
public:
  TSoapOptional<std::string> KennitalaBarns;
  TSoapOptional<std::string> NafnBarns;
  TSoapOptional<std::string> Uppruni;
};

// Groups one person's record, the spouse's and the list of children. The two pointers are
// independent of each other, so a reader must check each for null.
class Einstaklingsframtal : public TRemotable {
public:
  // The C++ type is Einstaklingur2, but both this member and the type's XML name are
  // Einstaklingur.
  std::unique_ptr<framtal::Einstaklingur2> Einstaklingur;
  // The member has the same name as its class, so the type needs the framtal:: qualifier: inside
  // this class the bare name Maki means the member.
  std::unique_ptr<framtal::Maki> Maki;
  TArrayOf<framtal::Barn> Born;
};

// A flat record that repeats nine of the fields of Einstaklingur2 without sharing a base, so a
// change to a common field has to be made in both places.
class Barnaframtal : public TRemotable {
public:
  TSoapOptional<std::string> Kennitala;
  TSoapOptional<std::string> Tekjuar;
  TSoapOptional<std::string> Fjolskyldunumer;
  TSoapOptional<std::string> Nafn;
  TSoapOptional<std::string> Heimili;
  TSoapOptional<std::string> Postnumer;
  TSoapOptional<std::string> Sveitarfelag;
  TSoapOptional<std::string> Skattumdaemi;
  TSoapOptional<std::string> Athugasemd;
};

class Logadilaframtal : public TRemotable {
public:
  TSoapOptional<std::string> Kennitala;
  TSoapOptional<std::string> Tekjuar;
  TSoapOptional<std::string> Nafn;
  TSoapOptional<std::string> Heimili;
  TSoapOptional<std::string> Postnumer;
  TSoapOptional<std::string> Sveitarfelag;
  TSoapOptional<std::string> Skattumdaemi;
  TSoapOptional<std::string> VSKNumer;
  TSoapOptional<std::string> IsatNumer;
  TSoapOptional<std::string> HeitiAtvinnugreinar;
  TSoapOptional<std::string> Skattstofumerking;
  TSoapOptional<std::string> Gjaldstig;
  TSoapOptional<std::string> Rekstrarform;
  TSoapOptional<std::string> Athugasemd;
  TSoapOptional<std::string> TegundFramtals;
  TSoapOptional<std::string> Fjarsysluskattskyldur;
};

// The item of SvarInfoSendaFrestlista. The comparison answer uses FrestlistiElement instead, where
// the number is called FrestlistaKennitala.
class FrestlistiKennitala : public TRemotable {
public:
  TSoapOptional<std::string> Kennitala;
  framtal::EnumTegundKennitolu TegundKennitolu = framtal::EnumTegundKennitolu::Logadili;
  TSoapOptional<std::string> Email;
  TSoapOptional<std::string> Skilamanudur;
};

class FrestlistiElement : public TRemotable {
public:
  TSoapOptional<std::string> FrestlistaKennitala;
  framtal::EnumTegundKennitolu TegundKennitolu = framtal::EnumTegundKennitolu::Logadili;
  bool ErBuidAdSkilaFramtali = false;
};

// The item of ListiKennitalna in SvarInfoSaekjaSkilFramtala: each entry is a record with name and
// date, not a bare number as the list's name suggests.
class SkilFramtalaInfo : public TRemotable {
public:
  TSoapOptional<std::string> Kennitala;
  TSoapOptional<std::string> Nafn;
  std::unique_ptr<TXSDateTime> DagsetningSkila;
};

class aritun_skattumdaemiInfo : public TRemotable {
public:
  TSoapOptional<std::string> SKATT_UMD_NR;
  TSoapOptional<std::string> SKATT_ADS;
  TSoapOptional<std::string> SKATT_PNR;
  TSoapOptional<std::string> SKATT_SIMI;
  TSoapOptional<std::string> SKATT_NAFN;
  TSoapOptional<std::string> SKATT_NAFN_STUTT;
  TSoapOptional<std::string> SKATT_NAFN_THAGUFALL;
  TSoapOptional<std::string> SKATT_GROUP_ID;
};

class aritun_sveitarfelagInfo : public TRemotable {
public:
  TSoapOptional<std::string> SVEITARFELAGSNUMER;
  TSoapOptional<std::string> SVEITARFELAG;
};

class KeyValuePairOfStringString : public TRemotable {};

// The answers.
class SvarInfoSkil : public TRemotable {
public:
  // Separate from SkilTokust below, and no code ties the two together, so a caller must look at
  // both. Each starts false, so an object that was never filled does not read as a success.
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool SkilTokust = false;
  // Plain text values, hence a vector rather than a TArrayOf of objects. An empty vector does not
  // show whether the list was missing or empty.
  std::vector<std::string> Abendingar;
  std::vector<std::string> Villur;
  // The optional around the bytes keeps no document apart from a document of zero length.
  TSoapOptional<TSoapBytes> Bradabirgdautreikningur;
  // An XML subtree kept as a fragment rather than mapped onto classes; null when none was
  // received.
  std::unique_ptr<TXMLFragment> XmlFramtal;
  TSoapOptional<TSoapBytes> Kvittun;
  std::unique_ptr<TXSDateTime> Timastimpill;
  std::vector<int64_t> Bradabirgdautreikningur_EldriForsendur;
  std::vector<int64_t> Bradabirgdautreikningur_YngriForsendur;
};

// SvarInfoSkil without XmlFramtal and Kvittun, and with StodstVilluprofun where that has
// SkilTokust.
class SvarInfoVilluprofun : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool StodstVilluprofun = false;
  std::vector<std::string> Abendingar;
  std::vector<std::string> Villur;
  TSoapOptional<TSoapBytes> Bradabirgdautreikningur;
  std::unique_ptr<TXSDateTime> Timastimpill;
  std::vector<int64_t> Bradabirgdautreikningur_EldriForsendur;
  std::vector<int64_t> Bradabirgdautreikningur_YngriForsendur;
};

class SvarInfoSaekjaSkilmala : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  TSoapOptional<std::string> Skilmalar;
};

class SvarInfoStadfestaSkilmala : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool MottakaStadfest = false;
};

class SvarInfoSaekjaForskraningu : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  std::unique_ptr<TXMLFragment> xmlAritun;
  TSoapOptional<TSoapBytes> PdfSundurlidun;
};

// Same shape as SvarInfoAthugaSkilriki apart from the result flag, Opin here and Gilt there.
class SvarInfoAthugaTengingu : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool Opin = false;
  TSoapOptional<std::string> IPTala;
};

class SvarInfoAthugaSkilriki : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool Gilt = false;
  TSoapOptional<std::string> IPTala;
};

class SvarInfoSendaFrestlista : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool FresturVeittur = false;
  TArrayOf<framtal::FrestlistiKennitala> Frestlisti;
};

// The error text is called Villubod here, not VillubodSendingar as in most answers, so code that
// handles answers alike must treat this type separately.
class SvarInfoSaekjaVeflykilFrestlista : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> Skilalykill;
  TSoapOptional<std::string> Villubod;
  std::unique_ptr<TXSDateTime> DagsSendingar;
};

class SvarInfoSaekjaFramtalPDF : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  TSoapOptional<TSoapBytes> pdfFramtal;
};

class SvarInfoSaekjaSkilFramtala : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  TArrayOf<framtal::SkilFramtalaInfo> ListiKennitalna;
};

class SvarInfoSaekjaSkilFramteljanda : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool SkilTokust = false;
  std::unique_ptr<TXSDateTime> Timastimpill;
};

// Three possible records, each behind its own pointer. Nothing enforces that exactly one is set,
// so test each for null instead of inferring one from another.
class SvarInfoSaekjaAritunarupplysingar : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  // As with Maki above, the qualifier is needed because the member and its class share a name.
  std::unique_ptr<framtal::Einstaklingsframtal> Einstaklingsframtal;
  std::unique_ptr<framtal::Barnaframtal> Barnaframtal;
  std::unique_ptr<framtal::Logadilaframtal> Logadilaframtal;
};

class SvarInfoSaekjaSamanburdSkilaOgFrestlista : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  TSoapOptional<TSoapBytes> pdfSamanburdur;
  TArrayOf<framtal::FrestlistiElement> Frestlisti;
};

class SvarInfoSkilaSkattalegumArsreikningi : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool SkilTokust = false;
  std::unique_ptr<TXSDateTime> Timastimpill;
};

// Uses Tokst and Villubod for the outcome, as SvarInfoSkattumdaemi does, instead of SendingTokst
// and VillubodSendingar.
class SvarInfoUtreikningurEinstaklinga : public TRemotable {
public:
  bool Tokst = false;
  std::unique_ptr<TXSDateTime> Timastimpill;
  TSoapOptional<TSoapBytes> Bradabirgdautreikningur;
  TSoapOptional<std::string> Villubod;
  bool BuidAdSkilaFramtali = false;
};

class SvarInfoSpurningar : public TRemotable {
public:
  TSoapOptional<std::string> kennitala_maka;
  TSoapOptional<std::string> nafn_maka;
  TSoapOptional<std::string> sambud_hefst;
  TSoapOptional<std::string> fjolskyldumerking;
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  // Starts at Othekkt, as does the spouse's state below, so neither reads as a definite state
  // before it has been filled.
  framtal::LoginStadaEnum StadaFramtals = framtal::LoginStadaEnum::Othekkt;
  framtal::LoginStadaEnum StadaFramtalsMaka = framtal::LoginStadaEnum::Othekkt;
};

class SvarInfoSpurningarSvor : public TRemotable {
public:
  bool SendingTokst = false;
  bool SamskottunLeyfd = false;
  TSoapOptional<std::string> SamskottunSkilabod;
  // Capitalised here, while SvarInfoSpurningar has fjolskyldumerking; each spelling belongs to its
  // own message.
  TSoapOptional<std::string> Fjolskyldumerking;
  TSoapOptional<std::string> FjolskyldumerkingMaka;
  TSoapOptional<std::string> VillubodSendingar;
  // Only the number of entries is usable, since the item class has no fields to hold a key or a
  // value.
  TArrayOf<framtal::KeyValuePairOfStringString> Born;
  TArrayOf<framtal::KeyValuePairOfStringString> BornMaka;
};

class SvarInfoSkilaArsreikningaskraArsreikningi : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool SkilTokust = false;
  std::unique_ptr<TXSDateTime> Timastimpill;
};

class SvarInfoFaGrunnArsreikningArsreikningaskra : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  std::unique_ptr<TXSDateTime> Timastimpill;
  // The one place where a tax-return answer holds a type from the annual-accounts namespace. Null
  // means that no accounts came with the answer.
  std::unique_ptr<framtal::csArsreikningur> EldriArsreikningur;
};

class SvarInfoHefurSkiladArsreikningaskraArsreikningi : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  std::unique_ptr<TXSDateTime> Timastimpill;
  bool BuidAdSkila = false;
};

class SvarInfoOskaSamskottunar : public TRemotable {
public:
  bool SendingTokst = false;
  TSoapOptional<std::string> VillubodSendingar;
  bool samskottunTokst = false;
  std::unique_ptr<TXSDateTime> dagsSendingar;
};

// Carries two lists with different item classes; no field links an entry of one to an entry of the
// other.
class SvarInfoSkattumdaemi : public TRemotable {
public:
  bool Tokst = false;
  TSoapOptional<std::string> Villubod;
  TArrayOf<framtal::aritun_skattumdaemiInfo> ListiSkattumdaemi;
  TArrayOf<framtal::aritun_sveitarfelagInfo> ListiSveitarfelog;
};

// Registers the interface with its list types, enumerations, XML-fragment names and every message
// type of the service and of the annual accounts; later calls do nothing. Runs when the program
// starts (tables/startup); any thread.
void RegisterTypes();

namespace detail {
// The records and the annual accounts, registered by RegisterTypes (a unit of their own, to keep
// each unit small).
void RegisterRecordTypes();
}  // namespace detail

}  // namespace zv::framtal

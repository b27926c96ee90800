/*
 * Describes the bank's payments service to the shared SOAP registry and wraps its operations as
 * typed C++ calls. RegisterTypes fills the registry once per process: enumerations, message types,
 * their lists, and last the interface that names them as parameters and results. Each
 * GreidslurWSSoap method turns its arguments into text or an object pointer, hands them to the
 * client's Invoke together with the registered interface and the operation's name, and converts
 * the reply to a decimal, a bool or an object the caller owns. The names are plain strings on both
 * sides, so the type, list and operation names used in one place must match those registered in
 * another. The registry is shared by the whole process, while the wrapper itself holds nothing but
 * a reference to its client.
 */
#include "links/ws_isb_greidslur.h"

#include <mutex>

#include "links/soap_client.h"

namespace zv {

// Goes into every registration below and into the SOAPAction pattern, so changing it changes the
// whole contract at once. The extern declaration in the header gives this const external linkage;
// without it the constant would be private to this translation unit.
const char* const kIsbServiceNamespace = "http://vefthjonustur.isb.invalid/adgerdirv1";

namespace WSIsbGreidslur {

namespace {

// Shared tail of the type registrations: it adds the service namespace and passes the member list
// on by move, so the caller's vector is spent afterwards. The create function is what lets a
// message type be built from its registered name. The braces fill the registry's record by
// position, so their order matters.
void WSISBGreidslurAdd(const char* name, std::vector<TSoapMember> members, std::unique_ptr<TRemotable> (*create)()) {
  SoapRegistry().RegisterType({name, kIsbServiceNamespace, std::move(members), create, ""});
}

// Bases before the types derived from them.
void WSISBGreidslurRegisterGreidsla() {
  // The root of the four payment types, so it starts from an empty list. These eight elements come
  // first in the types built on it, and a change of order here changes their wire order too.
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&Greidsla::Banki>("Banki"));
  members.push_back(SoapMember<&Greidsla::Hofudbok>("Hofudbok"));
  members.push_back(SoapMember<&Greidsla::Upphaed>("Upphaed"));
  members.push_back(SoapMember<&Greidsla::Textalykill>("Textalykill"));
  members.push_back(SoapMember<&Greidsla::SkyringGreidanda>("SkyringGreidanda"));
  members.push_back(SoapMember<&Greidsla::DagsetningSkuldfaerslu>("DagsetningSkuldfaerslu"));
  // The second argument names the registered enumeration whose texts stand for the value on the
  // wire. It must be spelled exactly as in the RegisterEnum call in RegisterTypes; the compiler
  // can't check it.
  members.push_back(SoapMember<&Greidsla::KvittunGreidanda>("KvittunGreidanda", "TegundKvittunarGreidanda"));
  members.push_back(SoapMember<&Greidsla::TilvisunBokhaldskerfis>("TilvisunBokhaldskerfis"));
  WSISBGreidslurAdd("Greidsla", std::move(members), &CreateRemotable<Greidsla>);
}

// Derived types follow one pattern: first the base's members, then their own, so that inherited
// elements precede the new ones. The base is found by its name, which is why Greidsla has to be
// registered before this runs.
void RegisterGreidslusedill() {
  std::vector<TSoapMember> members;
  AppendSoapBaseMembers(members, "Greidsla");
  members.push_back(SoapMember<&Greidslusedill::Krofunumer>("Krofunumer"));
  members.push_back(SoapMember<&Greidslusedill::KennitalaKrofu>("KennitalaKrofu"));
  members.push_back(SoapMember<&Greidslusedill::Gjalddagi>("Gjalddagi"));
  // Here the element and its enumeration share one name: the first argument is the element, the
  // second the enumeration.
  members.push_back(SoapMember<&Greidslusedill::TegundGreidslu>("TegundGreidslu", "TegundGreidslu"));
  WSISBGreidslurAdd("Greidslusedill", std::move(members), &CreateRemotable<Greidslusedill>);
}

// Adds six elements to Greidsla's eight, so a CGiro has fourteen. CGiroSvar builds on this list in
// turn.
void RegisterCGiro() {
  std::vector<TSoapMember> members;
  AppendSoapBaseMembers(members, "Greidsla");
  members.push_back(SoapMember<&CGiro::Reikningsnumer>("Reikningsnumer"));
  members.push_back(SoapMember<&CGiro::KennitalaReikningseiganda>("KennitalaReikningseiganda"));
  members.push_back(SoapMember<&CGiro::Sedilnumer>("Sedilnumer"));
  members.push_back(SoapMember<&CGiro::SkyringTilMottakanda>("SkyringTilMottakanda"));
  members.push_back(SoapMember<&CGiro::NetfangMottakanda>("NetfangMottakanda"));
  // Uses the receiver's enumeration with its four values, not the payer's two-valued one that the
  // inherited KvittunGreidanda uses.
  members.push_back(SoapMember<&CGiro::KvittunMottakanda>("KvittunMottakanda", "TegundKvittunarMottakanda"));
  WSISBGreidslurAdd("CGiro", std::move(members), &CreateRemotable<CGiro>);
}

// Has no receiver text, address or receipt elements, unlike CGiro and Millifaersla: three elements
// after the inherited eight, eleven in total.
void RegisterAbGiro() {
  std::vector<TSoapMember> members;
  AppendSoapBaseMembers(members, "Greidsla");
  members.push_back(SoapMember<&AbGiro::Reikningsnumer>("Reikningsnumer"));
  members.push_back(SoapMember<&AbGiro::Tilvisunarnumer>("Tilvisunarnumer"));
  members.push_back(SoapMember<&AbGiro::Sedilnumer>("Sedilnumer"));
  WSISBGreidslurAdd("AbGiro", std::move(members), &CreateRemotable<AbGiro>);
}

// Nearly the same list as CGiro, with Tilvisun in the third place where CGiro has Sedilnumer. Keep
// the two apart when editing, since the element names differ on the wire.
void RegisterMillifaersla() {
  std::vector<TSoapMember> members;
  AppendSoapBaseMembers(members, "Greidsla");
  members.push_back(SoapMember<&Millifaersla::Reikningsnumer>("Reikningsnumer"));
  members.push_back(SoapMember<&Millifaersla::KennitalaReikningseiganda>("KennitalaReikningseiganda"));
  members.push_back(SoapMember<&Millifaersla::Tilvisun>("Tilvisun"));
  members.push_back(SoapMember<&Millifaersla::SkyringTilMottakanda>("SkyringTilMottakanda"));
  members.push_back(SoapMember<&Millifaersla::NetfangMottakanda>("NetfangMottakanda"));
  members.push_back(SoapMember<&Millifaersla::KvittunMottakanda>("KvittunMottakanda", "TegundKvittunarMottakanda"));
  WSISBGreidslurAdd("Millifaersla", std::move(members), &CreateRemotable<Millifaersla>);
}

// The request message of SkraGreidslubunka. It has no base list: the withdrawal account and
// handling come first, then the four payment lists.
void RegisterGreidslubunki() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&Greidslubunki::Heiti>("Heiti"));
  members.push_back(SoapMember<&Greidslubunki::TextalykillUttektar>("TextalykillUttektar"));
  members.push_back(SoapMember<&Greidslubunki::BankiUttektarreiknings>("BankiUttektarreiknings"));
  members.push_back(SoapMember<&Greidslubunki::HofudbokUttektarreiknings>("HofudbokUttektarreiknings"));
  members.push_back(SoapMember<&Greidslubunki::ReikningsnumerUttektarreiknings>("ReikningsnumerUttektarreiknings"));
  members.push_back(SoapMember<&Greidslubunki::KennitalaReikningseiganda>("KennitalaReikningseiganda"));
  members.push_back(SoapMember<&Greidslubunki::AfgreidsluTegund>("AfgreidsluTegund", "TegundBunkaafgreidslu"));
  // The list types are given by name here and registered later in RegisterTypes. The order of the
  // four lists is not that of Greidslubunkasvar, which starts with CGiro and has Millifaerslur
  // third.
  members.push_back(SoapMember<&Greidslubunki::Millifaerslur>("Millifaerslur", "ArrayOfMillifaersla"));
  // Inside Greidslubunki the name AbGiro is the list field, not the class of the same name, so
  // this pointer refers to the field. The same holds for CGiro on the next line.
  members.push_back(SoapMember<&Greidslubunki::AbGiro>("AbGiro", "ArrayOfAbGiro"));
  members.push_back(SoapMember<&Greidslubunki::CGiro>("CGiro", "ArrayOfCGiro"));
  members.push_back(SoapMember<&Greidslubunki::Greidslusedlar>("Greidslusedlar", "ArrayOfGreidslusedill"));
  WSISBGreidslurAdd("Greidslubunki", std::move(members), &CreateRemotable<Greidslubunki>);
}

// Names CGiro alone as its base, because the list registered for CGiro already begins with
// Greidsla's members. The result is 8 + 6 + 3 = 17 elements, the outcome being the last three.
void RegisterCGiroSvar() {
  std::vector<TSoapMember> members;
  AppendSoapBaseMembers(members, "CGiro");
  members.push_back(SoapMember<&CGiroSvar::Stada>("Stada", "Greidslustada"));
  members.push_back(SoapMember<&CGiroSvar::DagsetningFramkvaemdar>("DagsetningFramkvaemdar"));
  members.push_back(SoapMember<&CGiroSvar::Villubod>("Villubod"));
  WSISBGreidslurAdd("CGiroSvar", std::move(members), &CreateRemotable<CGiroSvar>);
}

// The same three outcome elements after an AbGiro: 8 + 3 + 3 = 14.
void RegisterAbGiroSvar() {
  std::vector<TSoapMember> members;
  AppendSoapBaseMembers(members, "AbGiro");
  members.push_back(SoapMember<&AbGiroSvar::Stada>("Stada", "Greidslustada"));
  members.push_back(SoapMember<&AbGiroSvar::DagsetningFramkvaemdar>("DagsetningFramkvaemdar"));
  members.push_back(SoapMember<&AbGiroSvar::Villubod>("Villubod"));
  WSISBGreidslurAdd("AbGiroSvar", std::move(members), &CreateRemotable<AbGiroSvar>);
}

// The outcome elements are repeated in each answer type, since the answers derive from their own
// payment types and have no common answer base. A change to one of them usually belongs in all
// four.
void RegisterMillifaerslaSvar() {
  std::vector<TSoapMember> members;
  AppendSoapBaseMembers(members, "Millifaersla");
  members.push_back(SoapMember<&MillifaerslaSvar::Stada>("Stada", "Greidslustada"));
  members.push_back(SoapMember<&MillifaerslaSvar::DagsetningFramkvaemdar>("DagsetningFramkvaemdar"));
  members.push_back(SoapMember<&MillifaerslaSvar::Villubod>("Villubod"));
  WSISBGreidslurAdd("MillifaerslaSvar", std::move(members), &CreateRemotable<MillifaerslaSvar>);
}

// After the three outcome elements this answer carries five decimal amounts that the other answers
// lack, giving 8 + 4 + 8 = 20 elements.
void RegisterGreidslusedillSvar() {
  std::vector<TSoapMember> members;
  AppendSoapBaseMembers(members, "Greidslusedill");
  members.push_back(SoapMember<&GreidslusedillSvar::Stada>("Stada", "Greidslustada"));
  members.push_back(SoapMember<&GreidslusedillSvar::DagsetningFramkvaemdar>("DagsetningFramkvaemdar"));
  members.push_back(SoapMember<&GreidslusedillSvar::Villubod>("Villubod"));
  members.push_back(SoapMember<&GreidslusedillSvar::Drattarvextir>("Drattarvextir"));
  members.push_back(SoapMember<&GreidslusedillSvar::AnnarKostnadur>("AnnarKostnadur"));
  members.push_back(SoapMember<&GreidslusedillSvar::Vanskilakostnadur>("Vanskilakostnadur"));
  members.push_back(SoapMember<&GreidslusedillSvar::Vanskilagjald>("Vanskilagjald"));
  members.push_back(SoapMember<&GreidslusedillSvar::Afslattur>("Afslattur"));
  WSISBGreidslurAdd("GreidslusedillSvar", std::move(members), &CreateRemotable<GreidslusedillSvar>);
}

// The answer to both SaekjaGreidslubunkasvar and VilluprofaGreidslubunka. Its lists hold the Svar
// types, so each payment comes back with its own state and error text rather than one result for
// the batch.
void RegisterGreidslubunkasvar() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&Greidslubunkasvar::Heiti>("Heiti"));
  members.push_back(SoapMember<&Greidslubunkasvar::Bunkanumer>("Bunkanumer"));
  // Must name the Svar list. ArrayOfCGiro is registered as well, but its elements are plain CGiro
  // objects without Stada, while this field is a list of CGiroSvar.
  members.push_back(SoapMember<&Greidslubunkasvar::CGiro>("CGiro", "ArrayOfCGiroSvar"));
  members.push_back(SoapMember<&Greidslubunkasvar::AbGiro>("AbGiro", "ArrayOfAbGiroSvar"));
  members.push_back(SoapMember<&Greidslubunkasvar::Millifaerslur>("Millifaerslur", "ArrayOfMillifaerslaSvar"));
  members.push_back(SoapMember<&Greidslubunkasvar::Greidslusedlar>("Greidslusedlar", "ArrayOfGreidslusedillSvar"));
  WSISBGreidslurAdd("Greidslubunkasvar", std::move(members), &CreateRemotable<Greidslubunkasvar>);
}

// Stands apart from Greidsla although both have Banki, Hofudbok and Textalykill. The elements are
// therefore listed in full, and a change to Greidsla's list does not reach this one.
void RegisterOgreiddKrafa() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&OgreiddKrafa::Banki>("Banki"));
  members.push_back(SoapMember<&OgreiddKrafa::Hofudbok>("Hofudbok"));
  members.push_back(SoapMember<&OgreiddKrafa::Krofunumer>("Krofunumer"));
  members.push_back(SoapMember<&OgreiddKrafa::Gjalddagi>("Gjalddagi"));
  members.push_back(SoapMember<&OgreiddKrafa::KennitalaKrofuhafa>("KennitalaKrofuhafa"));
  members.push_back(SoapMember<&OgreiddKrafa::KennitalaGreidanda>("KennitalaGreidanda"));
  members.push_back(SoapMember<&OgreiddKrafa::UpphaedTilGreidslu>("UpphaedTilGreidslu"));
  members.push_back(SoapMember<&OgreiddKrafa::Skuldfaert>("Skuldfaert"));
  members.push_back(SoapMember<&OgreiddKrafa::Skuldfaerslubanki>("Skuldfaerslubanki"));
  members.push_back(SoapMember<&OgreiddKrafa::Skuldfaersluhofudbok>("Skuldfaersluhofudbok"));
  members.push_back(SoapMember<&OgreiddKrafa::Skuldfaerslureikningur>("Skuldfaerslureikningur"));
  members.push_back(SoapMember<&OgreiddKrafa::Vidskiptanumer>("Vidskiptanumer"));
  members.push_back(SoapMember<&OgreiddKrafa::UpphaedKrofu>("UpphaedKrofu"));
  members.push_back(SoapMember<&OgreiddKrafa::Afslattur>("Afslattur"));
  members.push_back(SoapMember<&OgreiddKrafa::Tilkynningargjald>("Tilkynningargjald"));
  members.push_back(SoapMember<&OgreiddKrafa::Vanskilagjald>("Vanskilagjald"));
  members.push_back(SoapMember<&OgreiddKrafa::AnnarVanskilakostnadur>("AnnarVanskilakostnadur"));
  members.push_back(SoapMember<&OgreiddKrafa::AnnarKostnadur>("AnnarKostnadur"));
  members.push_back(SoapMember<&OgreiddKrafa::Drattarvextir>("Drattarvextir"));
  members.push_back(SoapMember<&OgreiddKrafa::Eindagi>("Eindagi"));
  members.push_back(SoapMember<&OgreiddKrafa::Tilvisun>("Tilvisun"));
  members.push_back(SoapMember<&OgreiddKrafa::Nidurfellingardagur>("Nidurfellingardagur"));
  members.push_back(SoapMember<&OgreiddKrafa::Sedilnumer>("Sedilnumer"));
  members.push_back(SoapMember<&OgreiddKrafa::VefslodFyrirBirtingu>("VefslodFyrirBirtingu"));
  members.push_back(SoapMember<&OgreiddKrafa::Textalykill>("Textalykill"));
  members.push_back(SoapMember<&OgreiddKrafa::Solugengi>("Solugengi"));
  members.push_back(SoapMember<&OgreiddKrafa::Mynt>("Mynt"));
  WSISBGreidslurAdd("OgreiddKrafa", std::move(members), &CreateRemotable<OgreiddKrafa>);
}

// Carries an account number where OgreiddKrafa has Krofunumer, and the names of both parties
// besides their kennitala.
void RegisterOgreiddurGirosedill() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&OgreiddurGirosedill::Banki>("Banki"));
  members.push_back(SoapMember<&OgreiddurGirosedill::Hofudbok>("Hofudbok"));
  members.push_back(SoapMember<&OgreiddurGirosedill::Reikningsnumer>("Reikningsnumer"));
  members.push_back(SoapMember<&OgreiddurGirosedill::Gjalddagi>("Gjalddagi"));
  members.push_back(SoapMember<&OgreiddurGirosedill::KennitalaKrofuhafa>("KennitalaKrofuhafa"));
  members.push_back(SoapMember<&OgreiddurGirosedill::KennitalaGreidanda>("KennitalaGreidanda"));
  members.push_back(SoapMember<&OgreiddurGirosedill::UpphaedTilGreidslu>("UpphaedTilGreidslu"));
  members.push_back(SoapMember<&OgreiddurGirosedill::Tilvisun>("Tilvisun"));
  // A decimal in this type, whereas CGiro, AbGiro and OgreiddKrafa hold Sedilnumer as a string.
  // The member pointer given to SoapMember carries that difference, so the call looks the same.
  members.push_back(SoapMember<&OgreiddurGirosedill::Sedilnumer>("Sedilnumer"));
  members.push_back(SoapMember<&OgreiddurGirosedill::Textalykill>("Textalykill"));
  members.push_back(SoapMember<&OgreiddurGirosedill::Skyring>("Skyring"));
  members.push_back(SoapMember<&OgreiddurGirosedill::NafnKrofuhafa>("NafnKrofuhafa"));
  members.push_back(SoapMember<&OgreiddurGirosedill::NafnGreidanda>("NafnGreidanda"));
  WSISBGreidslurAdd("OgreiddurGirosedill", std::move(members), &CreateRemotable<OgreiddurGirosedill>);
}

// The longest list here. The order of the elements follows the fields in the class; keep the two
// in step when adding one, so that the header can still be read as the wire order.
void RegisterOgreittSkuldabref() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&OgreittSkuldabref::Banki>("Banki"));
  members.push_back(SoapMember<&OgreittSkuldabref::Hofudbok>("Hofudbok"));
  members.push_back(SoapMember<&OgreittSkuldabref::Numer>("Numer"));
  members.push_back(SoapMember<&OgreittSkuldabref::Gjalddagi>("Gjalddagi"));
  members.push_back(SoapMember<&OgreittSkuldabref::KennitalaKrofuhafa>("KennitalaKrofuhafa"));
  members.push_back(SoapMember<&OgreittSkuldabref::KennitalaGreidanda>("KennitalaGreidanda"));
  members.push_back(SoapMember<&OgreittSkuldabref::UpphaedTilGreidslu>("UpphaedTilGreidslu"));
  members.push_back(SoapMember<&OgreittSkuldabref::Nafnverd>("Nafnverd"));
  members.push_back(SoapMember<&OgreittSkuldabref::FjoldiAfborgana>("FjoldiAfborgana"));
  members.push_back(SoapMember<&OgreittSkuldabref::AfborgunAfNafnverdi>("AfborgunAfNafnverdi"));
  members.push_back(SoapMember<&OgreittSkuldabref::Vextir>("Vextir"));
  members.push_back(SoapMember<&OgreittSkuldabref::VerdbaeturAfborgunarNafnverds>("VerdbaeturAfborgunarNafnverds"));
  members.push_back(SoapMember<&OgreittSkuldabref::VerdbaeturVaxta>("VerdbaeturVaxta"));
  members.push_back(SoapMember<&OgreittSkuldabref::Tilkynningargjald>("Tilkynningargjald"));
  members.push_back(SoapMember<&OgreittSkuldabref::Drattarvextir>("Drattarvextir"));
  members.push_back(SoapMember<&OgreittSkuldabref::AnnarKostnadur>("AnnarKostnadur"));
  members.push_back(SoapMember<&OgreittSkuldabref::Vanskilakostnadur>("Vanskilakostnadur"));
  members.push_back(SoapMember<&OgreittSkuldabref::AnnarVanskilakostnadur>("AnnarVanskilakostnadur"));
  members.push_back(SoapMember<&OgreittSkuldabref::EftirstodvarNafnverds>("EftirstodvarNafnverds"));
  members.push_back(SoapMember<&OgreittSkuldabref::EftirstodvarMedVerdbotum>("EftirstodvarMedVerdbotum"));
  members.push_back(SoapMember<&OgreittSkuldabref::FjoldiAfborganaEftir>("FjoldiAfborganaEftir"));
  // Shared with OgreiddurVixill: both refer to the one TegundInnheimtu enumeration registered in
  // RegisterTypes.
  members.push_back(SoapMember<&OgreittSkuldabref::TegundInnheimtu>("TegundInnheimtu", "TegundInnheimtu"));
  members.push_back(SoapMember<&OgreittSkuldabref::Skuldfaert>("Skuldfaert"));
  members.push_back(SoapMember<&OgreittSkuldabref::Skuldfaerslubanki>("Skuldfaerslubanki"));
  members.push_back(SoapMember<&OgreittSkuldabref::Skuldfaersluhofudbok>("Skuldfaersluhofudbok"));
  members.push_back(SoapMember<&OgreittSkuldabref::Skuldfaerslureikningur>("Skuldfaerslureikningur"));
  members.push_back(SoapMember<&OgreittSkuldabref::NafnKrofuhafa>("NafnKrofuhafa"));
  members.push_back(SoapMember<&OgreittSkuldabref::NafnGreidanda>("NafnGreidanda"));
  WSISBGreidslurAdd("OgreittSkuldabref", std::move(members), &CreateRemotable<OgreittSkuldabref>);
}

// Resembles OgreittSkuldabref but has no instalment, remaining-balance or Skuldfaert elements, and
// it has VerdbaeturNafnverds where the other has VerdbaeturAfborgunarNafnverds.
void RegisterOgreiddurVixill() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&OgreiddurVixill::Banki>("Banki"));
  members.push_back(SoapMember<&OgreiddurVixill::Hofudbok>("Hofudbok"));
  members.push_back(SoapMember<&OgreiddurVixill::Numer>("Numer"));
  members.push_back(SoapMember<&OgreiddurVixill::Gjalddagi>("Gjalddagi"));
  members.push_back(SoapMember<&OgreiddurVixill::KennitalaKrofuhafa>("KennitalaKrofuhafa"));
  members.push_back(SoapMember<&OgreiddurVixill::KennitalaGreidanda>("KennitalaGreidanda"));
  members.push_back(SoapMember<&OgreiddurVixill::UpphaedTilGreidslu>("UpphaedTilGreidslu"));
  members.push_back(SoapMember<&OgreiddurVixill::Nafnverd>("Nafnverd"));
  members.push_back(SoapMember<&OgreiddurVixill::Vextir>("Vextir"));
  members.push_back(SoapMember<&OgreiddurVixill::VerdbaeturNafnverds>("VerdbaeturNafnverds"));
  members.push_back(SoapMember<&OgreiddurVixill::VerdbaeturVaxta>("VerdbaeturVaxta"));
  members.push_back(SoapMember<&OgreiddurVixill::Tilkynningargjald>("Tilkynningargjald"));
  members.push_back(SoapMember<&OgreiddurVixill::Drattarvextir>("Drattarvextir"));
  members.push_back(SoapMember<&OgreiddurVixill::AnnarKostnadur>("AnnarKostnadur"));
  members.push_back(SoapMember<&OgreiddurVixill::Vanskilakostnadur>("Vanskilakostnadur"));
  members.push_back(SoapMember<&OgreiddurVixill::AnnarVanskilakostnadur>("AnnarVanskilakostnadur"));
  members.push_back(SoapMember<&OgreiddurVixill::TegundInnheimtu>("TegundInnheimtu", "TegundInnheimtu"));
  members.push_back(SoapMember<&OgreiddurVixill::NafnKrofuhafa>("NafnKrofuhafa"));
  members.push_back(SoapMember<&OgreiddurVixill::NafnGreidanda>("NafnGreidanda"));
  WSISBGreidslurAdd("OgreiddurVixill", std::move(members), &CreateRemotable<OgreiddurVixill>);
}

// The answer of SaekjaOgreiddaReikninga: four separate lists, one for each kind of unpaid item.
// The four element types share no base beyond TRemotable, so they can't travel in one list.
void RegisterOgreiddirReikningarSvar() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&OgreiddirReikningarSvar::Krofur>("Krofur", "ArrayOfOgreiddKrafa"));
  members.push_back(SoapMember<&OgreiddirReikningarSvar::Girosedlar>("Girosedlar", "ArrayOfOgreiddurGirosedill"));
  members.push_back(SoapMember<&OgreiddirReikningarSvar::Skuldabref>("Skuldabref", "ArrayOfOgreittSkuldabref"));
  members.push_back(SoapMember<&OgreiddirReikningarSvar::Vixlar>("Vixlar", "ArrayOfOgreiddurVixill"));
  WSISBGreidslurAdd("OgreiddirReikningarSvar", std::move(members), &CreateRemotable<OgreiddirReikningarSvar>);
}


// Describes the operations that Invoke looks up by name. A new operation needs an entry here and a
// method in GreidslurWSSoap that uses the same name.
void WSISBGreidslurRegisterInterface() {
  TSoapInterfaceInfo info;
  info.Name = "GreidslurWSSoap";
  info.Namespace = kIsbServiceNamespace;
  info.Encoding = "utf-8";
  // %operationName% is the placeholder for the operation called, so StofnaGreidslubunka gets the
  // namespace followed by "/StofnaGreidslubunka". The std::string is needed because two C strings
  // can't be joined with +.
  info.SOAPActionPattern = std::string(kIsbServiceNamespace) + "/%operationName%";
  const TSoapKind Int = TSoapKind::Int, Str = TSoapKind::String, Dec = TSoapKind::Decimal;
  // The methods pass their arguments to Invoke without names, so the order of the parameters here
  // is what ties a value to its element. Reordering them means reordering the matching call.
  // Operations without a result kind belong to the void methods, and an Object result names the
  // type that the method's Take must ask for.
  info.Operations = {
      SoapOperation("SkraGreidslubunka", {SoapParam("greidslubunki", TSoapKind::Object, "Greidslubunki")}, Dec),
      SoapOperation("StofnaGreidslubunka", {SoapParam("bunkanumer", Dec)}),
      SoapOperation("SaekjaGreidslubunkasvar", {SoapParam("bunkanumer", Dec)}, TSoapKind::Object, "Greidslubunkasvar"),
      SoapOperation("VilluprofaGreidslubunka", {SoapParam("bunkanumer", Dec)}, TSoapKind::Object, "Greidslubunkasvar"),
      SoapOperation("SaekjaOgreiddaReikninga", {SoapParam("kennitala", Str)}, TSoapKind::Object, "OgreiddirReikningarSvar"),
      SoapOperation("MillifaeraInnADebetkort",
                {SoapParam("bankiUttektarreiknings", Int), SoapParam("hofudbokUttektarreiknings", Int),
                 SoapParam("reikningsnumerUttektarreiknings", Int), SoapParam("kennitalaUttektarreiknings", Str),
                 SoapParam("bankiDebetkorts", Int), SoapParam("tekkaabyrgdarnumerDebetkorts", Int),
                 SoapParam("textalykill", Str), SoapParam("upphaed", Dec)}),
      SoapOperation("ErReikningurTil",
                {SoapParam("banki", Int), SoapParam("hofudbok", Int), SoapParam("reikningsnumer", Int), SoapParam("kennitala", Str)},
                TSoapKind::Boolean),
  };
  SoapRegistry().RegisterInterface(std::move(info));
}

// Registers first, so the lookup by name finds the interface even if nothing else has called
// RegisterTypes yet; after the first time that costs next to nothing. The name must equal
// info.Name above.
const TSoapInterfaceInfo& WSISBGreidslurService() {
  RegisterTypes();
  return SoapRegistry().Interface("GreidslurWSSoap");
}

// Moves the decoded object out of the reply and gives it to the caller as its real type. A reply
// without an object yields null, since casting a null pointer leaves it null.
template <class T>
std::unique_ptr<T> Take(TSoapReply reply) {
  // The cast is unchecked, so T must be the class registered under the operation's result name.
  // For example, "Greidslubunkasvar" is created by CreateRemotable<Greidslubunkasvar>, and both
  // methods with that result ask for Take<Greidslubunkasvar>. release() gives up the reply's
  // ownership, so the object is not deleted along with the reply.
  return std::unique_ptr<T>(static_cast<T*>(reply.Object.release()));
}

}  // namespace

void RegisterTypes() {
  // With call_once, threads that arrive during the first registration wait until it has finished,
  // so none of them goes on with a half-filled registry. If the registration throws, the flag
  // stays unset and the next call runs the whole block again from the start.
  static std::once_flag once;
  std::call_once(once, [] {
    TSoapRegistry& registry = SoapRegistry();
    // The texts are listed in the order of the C++ enumerators, and the position stands for the
    // value. Inserting or reordering values has to be done in the header's enum and here together.
    registry.RegisterEnum({"TegundBunkaafgreidslu", kIsbServiceNamespace, {"EIN_UTTEKT"}});
    registry.RegisterEnum({"TegundKvittunarGreidanda", kIsbServiceNamespace, {"EKKI_SENDA", "SENDA_I_BREFPOSTI"}});
    // Here the wire texts and the C++ names differ: EKKI_SENDA2 has value 0 and takes the first
    // text, "EKKI_SENDA". SENDA_I_TOLVUPOSTI has value 2 and takes the third.
    registry.RegisterEnum({"TegundKvittunarMottakanda", kIsbServiceNamespace, {"EKKI_SENDA", "SENDA_I_BREFPOSTI", "SENDA_I_TOLVUPOSTI", "SENDA_I_TOLVUPOSTI_OG_BREFPOSTI"}});
    registry.RegisterEnum({"TegundGreidslu", kIsbServiceNamespace, {"FULLNADARGREIDSLA"}});
    registry.RegisterEnum({"Greidslustada", kIsbServiceNamespace, {"FRAMKVAEMD", "VILLA", "OFRAMKVAEMD", "BAKFAERD"}});
    registry.RegisterEnum({"TegundInnheimtu", kIsbServiceNamespace, {"HefdbundinInnheimta", "YtriInnheimta", "LogfraediInnheimta"}});
    // Has to come before the four payment types that follow, which copy its members by name.
    WSISBGreidslurRegisterGreidsla();
    RegisterGreidslusedill();
    RegisterCGiro();
    RegisterAbGiro();
    RegisterMillifaersla();
    RegisterGreidslubunki();
    // The Svar types extend CGiro, AbGiro, Millifaersla and Greidslusedill, so those four must
    // already be registered at this point.
    RegisterCGiroSvar();
    RegisterAbGiroSvar();
    RegisterMillifaerslaSvar();
    RegisterGreidslusedillSvar();
    RegisterGreidslubunkasvar();
    RegisterOgreiddKrafa();
    RegisterOgreiddurGirosedill();
    RegisterOgreittSkuldabref();
    RegisterOgreiddurVixill();
    RegisterOgreiddirReikningarSvar();
    // Pairs each list name used in the member lists above with its element type. A new TArrayOf
    // field needs an entry here, unless its list is already registered.
    registry.RegisterArray({"ArrayOfGreidslusedill", kIsbServiceNamespace, "Greidslusedill"});
    registry.RegisterArray({"ArrayOfCGiro", kIsbServiceNamespace, "CGiro"});
    registry.RegisterArray({"ArrayOfAbGiro", kIsbServiceNamespace, "AbGiro"});
    registry.RegisterArray({"ArrayOfMillifaersla", kIsbServiceNamespace, "Millifaersla"});
    registry.RegisterArray({"ArrayOfCGiroSvar", kIsbServiceNamespace, "CGiroSvar"});
    registry.RegisterArray({"ArrayOfAbGiroSvar", kIsbServiceNamespace, "AbGiroSvar"});
    registry.RegisterArray({"ArrayOfMillifaerslaSvar", kIsbServiceNamespace, "MillifaerslaSvar"});
    registry.RegisterArray({"ArrayOfGreidslusedillSvar", kIsbServiceNamespace, "GreidslusedillSvar"});
    registry.RegisterArray({"ArrayOfOgreiddKrafa", kIsbServiceNamespace, "OgreiddKrafa"});
    registry.RegisterArray({"ArrayOfOgreiddurGirosedill", kIsbServiceNamespace, "OgreiddurGirosedill"});
    registry.RegisterArray({"ArrayOfOgreittSkuldabref", kIsbServiceNamespace, "OgreittSkuldabref"});
    registry.RegisterArray({"ArrayOfOgreiddurVixill", kIsbServiceNamespace, "OgreiddurVixill"});
    // Comes last, when the types its operations refer to by name are in place.
    WSISBGreidslurRegisterInterface();
  });
}

// Sends nothing; it keeps the reference and makes sure the types are registered before the caller
// starts to build messages.
GreidslurWSSoap::GreidslurWSSoap(TzvSoapClient& client) : client_(client) { RegisterTypes(); }

// Sends the batch as an object and reads the answer as a decimal from the reply's text. Starting
// the batch is a separate step: the number returned here is what the other batch methods take.
std::unique_ptr<TXSDecimal> GreidslurWSSoap::SkraGreidslubunka(const Greidslubunki& greidslubunki) {
  // The argument carries a pointer to the caller's batch instead of text, so nothing is copied
  // here and the batch has to stay alive until Invoke returns.
  TSoapReply reply = client_.Invoke(WSISBGreidslurService(), "SkraGreidslubunka", {{"", &greidslubunki}});
  // An absent value becomes null, which keeps "no number" distinct from a number of zero. Callers
  // must check before using the result as a batch number.
  if (!reply.Present) return nullptr;
  auto number = std::make_unique<TXSDecimal>();
  number->XSToNative(reply.Text);
  return number;
}

// The reply is dropped, as the operation declares no result. Failure shows only as an exception
// from Invoke; how the payments fared is read with SaekjaGreidslubunkasvar.
void GreidslurWSSoap::StofnaGreidslubunka(const TXSDecimal& bunkanumer) {
  // The outer braces are the argument list and the inner ones a single argument holding the
  // number's XML text.
  client_.Invoke(WSISBGreidslurService(), "StofnaGreidslubunka", {{bunkanumer.NativeToXS()}});
}

std::unique_ptr<Greidslubunkasvar> GreidslurWSSoap::SaekjaGreidslubunkasvar(const TXSDecimal& bunkanumer) {
  return Take<Greidslubunkasvar>(client_.Invoke(WSISBGreidslurService(), "SaekjaGreidslubunkasvar", {{bunkanumer.NativeToXS()}}));
}

// Differs from SaekjaGreidslubunkasvar in the operation name alone; the argument and the answer
// type are the same, and null again means that no object came back.
std::unique_ptr<Greidslubunkasvar> GreidslurWSSoap::VilluprofaGreidslubunka(const TXSDecimal& bunkanumer) {
  return Take<Greidslubunkasvar>(client_.Invoke(WSISBGreidslurService(), "VilluprofaGreidslubunka", {{bunkanumer.NativeToXS()}}));
}

// The kennitala goes out as given, with no check of length or digits here. A null result means no
// answer object, which is not the same as an answer whose lists are empty.
std::unique_ptr<OgreiddirReikningarSvar> GreidslurWSSoap::SaekjaOgreiddaReikninga(const std::string& kennitala) {
  return Take<OgreiddirReikningarSvar>(client_.Invoke(WSISBGreidslurService(), "SaekjaOgreiddaReikninga", {{kennitala}}));
}

void GreidslurWSSoap::MillifaeraInnADebetkort(int32_t bankiUttektarreiknings, int32_t hofudbokUttektarreiknings,
                                              int32_t reikningsnumerUttektarreiknings,
                                              const std::string& kennitalaUttektarreiknings, int32_t bankiDebetkorts,
                                              int32_t tekkaabyrgdarnumerDebetkorts, const std::string& textalykill,
                                              const TXSDecimal& upphaed) {
  // Eight arguments in the order of the registered parameters. Since they're all text by now, two
  // swapped numbers would compile and go out under the wrong element names.
  client_.Invoke(WSISBGreidslurService(), "MillifaeraInnADebetkort",
                 {{SoapIntText(bankiUttektarreiknings)},
                  {SoapIntText(hofudbokUttektarreiknings)},
                  {SoapIntText(reikningsnumerUttektarreiknings)},
                  {kennitalaUttektarreiknings},
                  {SoapIntText(bankiDebetkorts)},
                  {SoapIntText(tekkaabyrgdarnumerDebetkorts)},
                  {textalykill},
                  {upphaed.NativeToXS()}});
}

bool GreidslurWSSoap::ErReikningurTil(int32_t banki, int32_t hofudbok, int32_t reikningsnumer,
                                      const std::string& kennitala) {
  TSoapReply reply = client_.Invoke(WSISBGreidslurService(), "ErReikningurTil",
                                    {{SoapIntText(banki)}, {SoapIntText(hofudbok)}, {SoapIntText(reikningsnumer)}, {kennitala}});
  // The text is converted only when a value is present, so a missing answer never reaches
  // SoapTextToBool. False can thus mean either that the service said no or that it gave no value.
  return reply.Present && SoapTextToBool(reply.Text);
}

}  // namespace WSIsbGreidslur

}  // namespace zv

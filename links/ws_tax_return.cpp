/*
 * Describes the tax return service to the SOAP registry: its enumerations, lists, answer records
 * and operations, so that requests can be written and answers read from tables instead of
 * hand-made code. RegisterTypes is the way in and runs the steps once per process: simple types
 * and lists, record types, answers, then the interface with its operations. The parts find each
 * other only through texts with the prefix framtal::, so a type name in an operation or member has
 * to match a registered name letter for letter. The two namespace functions supply the service's
 * own namespace and the separate one used for the annual accounts record. No state is kept here
 * beyond the once flag; the results live in the registry.
 */
#include "links/ws_tax_return.h"

#include <mutex>

#include "links/ws_icelandic_online_banking.h"

namespace zv::framtal {

namespace {

// Registers one answer record under two names: the registry name with framtal:: put in front, and
// the plain XML name. T only picks the CreateRemotable instance stored as the factory, so nothing
// ties T to the name text; a copied call with the wrong T still compiles when the factory type
// fits. The member list is taken by value and moved on, so each call builds its own.
template <class T>
void WSTaxReturnAdd(const char* name, const char* xmlName, const std::string& ns, std::vector<TSoapMember> members) {
  // For the name SvarInfoSkil the key becomes framtal::SvarInfoSkil, the same text that Operation
  // joins from its resultType. Changing the prefix in one of the two places would part the
  // operations from their answer types.
  RegisterSoapType(std::string("framtal::") + name, xmlName, ns, "", std::move(members), &CreateRemotable<T>);
}

// Registers what the answer records and parameters refer to by name: two enumerations, two XML
// fragment names and the lists. A list entry holds its own name, the namespace, the name of its
// item type, a flag, the XML name and, for plain items, the kind of value.
void RegisterSimpleTypes(const std::string& ns) {
  // Held by reference, so that the entries go into the shared registry and not into a local copy.
  TSoapRegistry& registry = SoapRegistry();
  // The texts are the exact spellings in the XML and are given in an order without numbers, so a
  // change here has to go together with the C++ enumeration. SvarInfoSpurningar uses this type for
  // two of its members.
  registry.RegisterEnum({"framtal::LoginStadaEnum",
                         ns,
                         {"Othekkt", "EkkiStofnad", "Stofnad", "Skilad", "FluttIHorpu"},
                         "LoginStadaEnum"});
  // As with LoginStadaEnum, the texts are wire spellings: XML is case-sensitive, and a changed
  // letter makes a different value.
  registry.RegisterEnum({"framtal::EnumTegundKennitolu", ns, {"Logadili", "LogadiliStor"}, "EnumTegundKennitolu"});
  // The XML-fragment type under its two names; the service's description registers the second
  // three times, and so does this.
  registry.RegisterSimpleType({"framtal::xmlAritun", ns, TSoapKind::XmlFragment, "xmlAritun"});
  // Each pass registers an identical entry, so the repeats add no new name. SvarInfoSkil refers to
  // this type for its member XmlFramtal, while the xmlAritun entry above serves
  // SvarInfoSaekjaForskraningu.
  for (int i = 0; i < 3; ++i)
    registry.RegisterSimpleType({"framtal::XmlFramtal", ns, TSoapKind::XmlFragment, "XmlFramtal"});
  // Lists of texts and numbers name their items by the member that holds them (anyType, long).
  registry.RegisterArray({"framtal::ArrayOfAnyType", ns, "anyType", false, "ArrayOfAnyType", TSoapKind::String});
  // The items are plain numbers with no record behind them, which is why the item name lacks the
  // framtal:: prefix and the kind is stated. The anyType list before it does the same with the
  // String kind, so its items are handled as text.
  registry.RegisterArray({"framtal::ArrayOfLong", ns, "long", false, "ArrayOfLong", TSoapKind::Long});
  // From here on the items are records, so the item type is given by its registry name with the
  // prefix and the kind is left at its default. The record types themselves are registered one
  // step later in RegisterTypes; at this point they are mere texts that the compiler cannot check.
  registry.RegisterArray({"framtal::ArrayOfKeyValuePairOfStringString",
                          ns,
                          "framtal::KeyValuePairOfStringString",
                          false,
                          "ArrayOfKeyValuePairOfStringString"});
  // The list name has a capital A in Aritun and the item type a small one. Both spellings are used
  // again in SvarInfoSkattumdaemi and must stay as they are, since names are matched as text.
  registry.RegisterArray({"framtal::ArrayOfAritun_skattumdaemiInfo",
                          ns,
                          "framtal::aritun_skattumdaemiInfo",
                          false,
                          "ArrayOfAritun_skattumdaemiInfo"});
  // Follows the same pattern as the list before it, capital letter in the list name and small
  // letter in the item type.
  registry.RegisterArray({"framtal::ArrayOfAritun_sveitarfelagInfo",
                          ns,
                          "framtal::aritun_sveitarfelagInfo",
                          false,
                          "ArrayOfAritun_sveitarfelagInfo"});
  // Used by SvarInfoSaekjaSkilFramtala for its member ListiKennitalna; the element name of the
  // member and the name of the list type have nothing in common, so search by type name when
  // changing this.
  registry.RegisterArray(
      {"framtal::ArrayOfSkilFramtalaInfo", ns, "framtal::SkilFramtalaInfo", false, "ArrayOfSkilFramtalaInfo"});
  // This list travels both ways: SendaFrestlista sends it as a parameter and
  // SvarInfoSendaFrestlista brings it back.
  registry.RegisterArray(
      {"framtal::ArrayOfFrestlistiKennitala", ns, "framtal::FrestlistiKennitala", false, "ArrayOfFrestlistiKennitala"});
  // Not to be mixed up with the list of FrestlistiKennitala: both appear under the element name
  // Frestlisti, but in different answers and with different item records.
  registry.RegisterArray(
      {"framtal::ArrayOfFrestlistiElement", ns, "framtal::FrestlistiElement", false, "ArrayOfFrestlistiElement"});
  registry.RegisterArray({"framtal::ArrayOfBarn", ns, "framtal::Barn", false, "ArrayOfBarn"});
}

// The answers to handing in and checking a return, the terms, the pre-filled return and the
// connection checks.
void RegisterTaxReturnFilingAnswers(const std::string& ns) {
  // Each entry ties a C++ field to an element name. The field is a template argument, so a renamed
  // field stops the build, but the element name is plain text and a slip there shows only at run
  // time. Where a type name follows, it must be one registered under framtal::. WithItemName names
  // the element around each entry of a list: two numbers in Bradabirgdautreikningur_EldriForsendur
  // stand as two elements named long.
  WSTaxReturnAdd<SvarInfoSkil>("SvarInfoSkil", "SvarInfoSkil", ns, {
      SoapMember<&SvarInfoSkil::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSkil::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSkil::SkilTokust>("SkilTokust"),
      SoapMember<&SvarInfoSkil::Abendingar>("Abendingar", "framtal::ArrayOfAnyType").WithItemName("anyType"),
      SoapMember<&SvarInfoSkil::Villur>("Villur", "framtal::ArrayOfAnyType").WithItemName("anyType"),
      SoapMember<&SvarInfoSkil::Bradabirgdautreikningur>("Bradabirgdautreikningur"),
      SoapMember<&SvarInfoSkil::XmlFramtal>("XmlFramtal", "framtal::XmlFramtal"),
      SoapMember<&SvarInfoSkil::Kvittun>("Kvittun"),
      SoapMember<&SvarInfoSkil::Timastimpill>("Timastimpill"),
      SoapMember<&SvarInfoSkil::Bradabirgdautreikningur_EldriForsendur>(
          "Bradabirgdautreikningur_EldriForsendur", "framtal::ArrayOfLong").WithItemName("long"),
      SoapMember<&SvarInfoSkil::Bradabirgdautreikningur_YngriForsendur>(
          "Bradabirgdautreikningur_YngriForsendur", "framtal::ArrayOfLong").WithItemName("long")
  });
  // Close to SvarInfoSkil, but with StodstVilluprofun in place of SkilTokust and without
  // XmlFramtal and Kvittun. The two records share no base in this table, so a change to a member
  // they have in common has to be made in both.
  WSTaxReturnAdd<SvarInfoVilluprofun>("SvarInfoVilluprofun", "SvarInfoVilluprofun", ns, {
      SoapMember<&SvarInfoVilluprofun::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoVilluprofun::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoVilluprofun::StodstVilluprofun>("StodstVilluprofun"),
      SoapMember<&SvarInfoVilluprofun::Abendingar>("Abendingar", "framtal::ArrayOfAnyType").WithItemName("anyType"),
      SoapMember<&SvarInfoVilluprofun::Villur>("Villur", "framtal::ArrayOfAnyType").WithItemName("anyType"),
      SoapMember<&SvarInfoVilluprofun::Bradabirgdautreikningur>("Bradabirgdautreikningur"),
      SoapMember<&SvarInfoVilluprofun::Timastimpill>("Timastimpill"),
      SoapMember<&SvarInfoVilluprofun::Bradabirgdautreikningur_EldriForsendur>(
          "Bradabirgdautreikningur_EldriForsendur", "framtal::ArrayOfLong").WithItemName("long"),
      SoapMember<&SvarInfoVilluprofun::Bradabirgdautreikningur_YngriForsendur>(
          "Bradabirgdautreikningur_YngriForsendur", "framtal::ArrayOfLong").WithItemName("long")
  });
  // No type name is given for these members, so the description rests on the C++ type of the field
  // behind each pointer; changing a field's type changes how the element is described.
  WSTaxReturnAdd<SvarInfoSaekjaSkilmala>("SvarInfoSaekjaSkilmala", "SvarInfoSaekjaSkilmala", ns, {
      SoapMember<&SvarInfoSaekjaSkilmala::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSaekjaSkilmala::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSaekjaSkilmala::Skilmalar>("Skilmalar")
  });
  WSTaxReturnAdd<SvarInfoStadfestaSkilmala>("SvarInfoStadfestaSkilmala", "SvarInfoStadfestaSkilmala", ns, {
      SoapMember<&SvarInfoStadfestaSkilmala::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoStadfestaSkilmala::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoStadfestaSkilmala::MottakaStadfest>("MottakaStadfest")
  });
  // xmlAritun needs its type name because it is registered as an XML fragment, a distinction that
  // the element name alone does not carry. The member and the type happen to share the spelling;
  // the first is the element, the second the registry key.
  WSTaxReturnAdd<SvarInfoSaekjaForskraningu>("SvarInfoSaekjaForskraningu", "SvarInfoSaekjaForskraningu", ns, {
      SoapMember<&SvarInfoSaekjaForskraningu::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSaekjaForskraningu::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSaekjaForskraningu::xmlAritun>("xmlAritun", "framtal::xmlAritun"),
      SoapMember<&SvarInfoSaekjaForskraningu::PdfSundurlidun>("PdfSundurlidun")
  });
  // Differs from SvarInfoAthugaSkilriki by one member, Opin here against Gilt there, so the two
  // cannot stand in for each other although the rest agrees.
  WSTaxReturnAdd<SvarInfoAthugaTengingu>("SvarInfoAthugaTengingu", "SvarInfoAthugaTengingu", ns, {
      SoapMember<&SvarInfoAthugaTengingu::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoAthugaTengingu::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoAthugaTengingu::Opin>("Opin"),
      SoapMember<&SvarInfoAthugaTengingu::IPTala>("IPTala")
  });
  // Serves two operations, AthugaSkilriki and AthugaSkilrikiOgTengilid, so a change to this record
  // affects the answers of both.
  WSTaxReturnAdd<SvarInfoAthugaSkilriki>("SvarInfoAthugaSkilriki", "SvarInfoAthugaSkilriki", ns, {
      SoapMember<&SvarInfoAthugaSkilriki::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoAthugaSkilriki::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoAthugaSkilriki::Gilt>("Gilt"),
      SoapMember<&SvarInfoAthugaSkilriki::IPTala>("IPTala")
  });
}

// The answers about the extension list, the return as a document, who has handed in and the
// signing details.
void RegisterTaxReturnListAnswers(const std::string& ns) {
  // Frestlisti has the same list type and item name as the parameter that SendaFrestlista sends.
  // Change the item name here and in TaxReturnListOperations together.
  WSTaxReturnAdd<SvarInfoSendaFrestlista>("SvarInfoSendaFrestlista", "SvarInfoSendaFrestlista", ns, {
      SoapMember<&SvarInfoSendaFrestlista::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSendaFrestlista::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSendaFrestlista::FresturVeittur>("FresturVeittur"),
      SoapMember<&SvarInfoSendaFrestlista::Frestlisti>(
          "Frestlisti", "framtal::ArrayOfFrestlistiKennitala").WithItemName("FrestlistiKennitala")
  });
  // The error text is called Villubod here, not VillubodSendingar as in the neighbouring answers,
  // and it comes after Skilalykill. Code that handles answers alike cannot count on one common
  // name.
  WSTaxReturnAdd<SvarInfoSaekjaVeflykilFrestlista>("SvarInfoSaekjaVeflykilFrestlista", "SvarInfoSaekjaVeflykilFrestlista", ns, {
      SoapMember<&SvarInfoSaekjaVeflykilFrestlista::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSaekjaVeflykilFrestlista::Skilalykill>("Skilalykill"),
      SoapMember<&SvarInfoSaekjaVeflykilFrestlista::Villubod>("Villubod"),
      SoapMember<&SvarInfoSaekjaVeflykilFrestlista::DagsSendingar>("DagsSendingar")
  });
  // pdfFramtal begins with a small letter, unlike the other two elements; XML names are
  // case-sensitive, so the spelling has to stay.
  WSTaxReturnAdd<SvarInfoSaekjaFramtalPDF>("SvarInfoSaekjaFramtalPDF", "SvarInfoSaekjaFramtalPDF", ns, {
      SoapMember<&SvarInfoSaekjaFramtalPDF::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSaekjaFramtalPDF::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSaekjaFramtalPDF::pdfFramtal>("pdfFramtal")
  });
  // The list element is ListiKennitalna, yet its entries are SkilFramtalaInfo records and not bare
  // texts, hence both the list type and the item name are stated.
  WSTaxReturnAdd<SvarInfoSaekjaSkilFramtala>("SvarInfoSaekjaSkilFramtala", "SvarInfoSaekjaSkilFramtala", ns, {
      SoapMember<&SvarInfoSaekjaSkilFramtala::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSaekjaSkilFramtala::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSaekjaSkilFramtala::ListiKennitalna>(
          "ListiKennitalna", "framtal::ArrayOfSkilFramtalaInfo").WithItemName("SkilFramtalaInfo")
  });
  // Has the same four members as SvarInfoSkilaSkattalegumArsreikningi and
  // SvarInfoSkilaArsreikningaskraArsreikningi. They remain separate types because each operation
  // names its own answer type.
  WSTaxReturnAdd<SvarInfoSaekjaSkilFramteljanda>("SvarInfoSaekjaSkilFramteljanda", "SvarInfoSaekjaSkilFramteljanda", ns, {
      SoapMember<&SvarInfoSaekjaSkilFramteljanda::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSaekjaSkilFramteljanda::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSaekjaSkilFramteljanda::SkilTokust>("SkilTokust"),
      SoapMember<&SvarInfoSaekjaSkilFramteljanda::Timastimpill>("Timastimpill")
  });
  // The last three members are nested records and not lists, so they carry a type name but no item
  // name. Those names must already be spelled as in the registry; RegisterTypes runs
  // detail::RegisterRecordTypes before it comes here.
  WSTaxReturnAdd<SvarInfoSaekjaAritunarupplysingar>("SvarInfoSaekjaAritunarupplysingar", "SvarInfoSaekjaAritunarupplysingar", ns, {
      SoapMember<&SvarInfoSaekjaAritunarupplysingar::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSaekjaAritunarupplysingar::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSaekjaAritunarupplysingar::Einstaklingsframtal>(
          "Einstaklingsframtal", "framtal::Einstaklingsframtal"),
      SoapMember<&SvarInfoSaekjaAritunarupplysingar::Barnaframtal>("Barnaframtal", "framtal::Barnaframtal"),
      SoapMember<&SvarInfoSaekjaAritunarupplysingar::Logadilaframtal>("Logadilaframtal", "framtal::Logadilaframtal")
  });
  // Frestlisti holds FrestlistiElement records here, while the element of the same name in
  // SvarInfoSendaFrestlista holds FrestlistiKennitala records. Copying the entry from one answer
  // to the other would describe the wrong items.
  WSTaxReturnAdd<SvarInfoSaekjaSamanburdSkilaOgFrestlista>("SvarInfoSaekjaSamanburdSkilaOgFrestlista",
      "SvarInfoSaekjaSamanburdSkilaOgFrestlista", ns, {
      SoapMember<&SvarInfoSaekjaSamanburdSkilaOgFrestlista::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSaekjaSamanburdSkilaOgFrestlista::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSaekjaSamanburdSkilaOgFrestlista::pdfSamanburdur>("pdfSamanburdur"),
      SoapMember<&SvarInfoSaekjaSamanburdSkilaOgFrestlista::Frestlisti>(
          "Frestlisti", "framtal::ArrayOfFrestlistiElement").WithItemName("FrestlistiElement")
  });
}

// The answers about annual accounts, the calculation for individuals, the questions on joint
// taxation and the tax districts.
void RegisterTaxReturnAccountsAndQuestionsAnswers(const std::string& ns) {
  // This is the answer to the operation that sends the accounts as bytes. The operation that sends
  // them as a record has an answer of its own further down, with equal members.
  WSTaxReturnAdd<SvarInfoSkilaSkattalegumArsreikningi>("SvarInfoSkilaSkattalegumArsreikningi",
      "SvarInfoSkilaSkattalegumArsreikningi", ns, {
      SoapMember<&SvarInfoSkilaSkattalegumArsreikningi::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSkilaSkattalegumArsreikningi::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSkilaSkattalegumArsreikningi::SkilTokust>("SkilTokust"),
      SoapMember<&SvarInfoSkilaSkattalegumArsreikningi::Timastimpill>("Timastimpill")
  });
  // Success and error are called Tokst and Villubod in this answer, without the word Sending that
  // most neighbours have. SvarInfoSkattumdaemi uses the same short pair.
  WSTaxReturnAdd<SvarInfoUtreikningurEinstaklinga>("SvarInfoUtreikningurEinstaklinga", "SvarInfoUtreikningurEinstaklinga", ns, {
      SoapMember<&SvarInfoUtreikningurEinstaklinga::Tokst>("Tokst"),
      SoapMember<&SvarInfoUtreikningurEinstaklinga::Timastimpill>("Timastimpill"),
      SoapMember<&SvarInfoUtreikningurEinstaklinga::Bradabirgdautreikningur>("Bradabirgdautreikningur"),
      SoapMember<&SvarInfoUtreikningurEinstaklinga::Villubod>("Villubod"),
      SoapMember<&SvarInfoUtreikningurEinstaklinga::BuidAdSkilaFramtali>("BuidAdSkilaFramtali")
  });
  // Four elements here are written in small letters, some with an underscore, and they come ahead
  // of SendingTokst. Both status members refer to the one LoginStadaEnum registration, so a text
  // added there applies to both.
  WSTaxReturnAdd<SvarInfoSpurningar>("SvarInfoSpurningar", "SvarInfoSpurningar", ns, {
      SoapMember<&SvarInfoSpurningar::kennitala_maka>("kennitala_maka"),
      SoapMember<&SvarInfoSpurningar::nafn_maka>("nafn_maka"),
      SoapMember<&SvarInfoSpurningar::sambud_hefst>("sambud_hefst"),
      SoapMember<&SvarInfoSpurningar::fjolskyldumerking>("fjolskyldumerking"),
      SoapMember<&SvarInfoSpurningar::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSpurningar::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSpurningar::StadaFramtals>("StadaFramtals", "framtal::LoginStadaEnum"),
      SoapMember<&SvarInfoSpurningar::StadaFramtalsMaka>("StadaFramtalsMaka", "framtal::LoginStadaEnum")
  });
  // Fjolskyldumerking has a capital letter here but a small one in SvarInfoSpurningar; these are
  // two different element names. Born and BornMaka share one list type of key and value pairs and
  // differ only in the element that holds them.
  WSTaxReturnAdd<SvarInfoSpurningarSvor>("SvarInfoSpurningarSvor", "SvarInfoSpurningarSvor", ns, {
      SoapMember<&SvarInfoSpurningarSvor::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSpurningarSvor::SamskottunLeyfd>("SamskottunLeyfd"),
      SoapMember<&SvarInfoSpurningarSvor::SamskottunSkilabod>("SamskottunSkilabod"),
      SoapMember<&SvarInfoSpurningarSvor::Fjolskyldumerking>("Fjolskyldumerking"),
      SoapMember<&SvarInfoSpurningarSvor::FjolskyldumerkingMaka>("FjolskyldumerkingMaka"),
      SoapMember<&SvarInfoSpurningarSvor::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSpurningarSvor::Born>(
          "Born", "framtal::ArrayOfKeyValuePairOfStringString").WithItemName("KeyValuePairOfStringString"),
      SoapMember<&SvarInfoSpurningarSvor::BornMaka>(
          "BornMaka", "framtal::ArrayOfKeyValuePairOfStringString").WithItemName("KeyValuePairOfStringString")
  });
  WSTaxReturnAdd<SvarInfoSkilaArsreikningaskraArsreikningi>("SvarInfoSkilaArsreikningaskraArsreikningi",
      "SvarInfoSkilaArsreikningaskraArsreikningi", ns, {
      SoapMember<&SvarInfoSkilaArsreikningaskraArsreikningi::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoSkilaArsreikningaskraArsreikningi::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoSkilaArsreikningaskraArsreikningi::SkilTokust>("SkilTokust"),
      SoapMember<&SvarInfoSkilaArsreikningaskraArsreikningi::Timastimpill>("Timastimpill")
  });
  // EldriArsreikningur is a nested framtal::csArsreikningur, the record type that
  // SkilaArsreikningaskraArsreikningi takes as its parameter. A change to that record therefore
  // reaches both what is read here and what is sent there.
  WSTaxReturnAdd<SvarInfoFaGrunnArsreikningArsreikningaskra>("SvarInfoFaGrunnArsreikningArsreikningaskra",
      "SvarInfoFaGrunnArsreikningArsreikningaskra", ns, {
      SoapMember<&SvarInfoFaGrunnArsreikningArsreikningaskra::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoFaGrunnArsreikningArsreikningaskra::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoFaGrunnArsreikningArsreikningaskra::Timastimpill>("Timastimpill"),
      SoapMember<&SvarInfoFaGrunnArsreikningArsreikningaskra::EldriArsreikningur>(
          "EldriArsreikningur", "framtal::csArsreikningur")
  });
  WSTaxReturnAdd<SvarInfoHefurSkiladArsreikningaskraArsreikningi>("SvarInfoHefurSkiladArsreikningaskraArsreikningi",
      "SvarInfoHefurSkiladArsreikningaskraArsreikningi", ns, {
      SoapMember<&SvarInfoHefurSkiladArsreikningaskraArsreikningi::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoHefurSkiladArsreikningaskraArsreikningi::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoHefurSkiladArsreikningaskraArsreikningi::Timastimpill>("Timastimpill"),
      SoapMember<&SvarInfoHefurSkiladArsreikningaskraArsreikningi::BuidAdSkila>("BuidAdSkila")
  });
  // dagsSendingar and samskottunTokst start with small letters, whereas
  // SvarInfoSaekjaVeflykilFrestlista writes DagsSendingar with a capital. Making them uniform
  // would change the names on the wire.
  WSTaxReturnAdd<SvarInfoOskaSamskottunar>("SvarInfoOskaSamskottunar", "SvarInfoOskaSamskottunar", ns, {
      SoapMember<&SvarInfoOskaSamskottunar::SendingTokst>("SendingTokst"),
      SoapMember<&SvarInfoOskaSamskottunar::VillubodSendingar>("VillubodSendingar"),
      SoapMember<&SvarInfoOskaSamskottunar::samskottunTokst>("samskottunTokst"),
      SoapMember<&SvarInfoOskaSamskottunar::dagsSendingar>("dagsSendingar")
  });
  // The two lists hold different record types, and their item names keep the small first letter of
  // those types although the list types are spelled with a capital.
  WSTaxReturnAdd<SvarInfoSkattumdaemi>("SvarInfoSkattumdaemi", "SvarInfoSkattumdaemi", ns, {
      SoapMember<&SvarInfoSkattumdaemi::Tokst>("Tokst"),
      SoapMember<&SvarInfoSkattumdaemi::Villubod>("Villubod"),
      SoapMember<&SvarInfoSkattumdaemi::ListiSkattumdaemi>(
          "ListiSkattumdaemi", "framtal::ArrayOfAritun_skattumdaemiInfo").WithItemName("aritun_skattumdaemiInfo"),
      SoapMember<&SvarInfoSkattumdaemi::ListiSveitarfelog>(
          "ListiSveitarfelog", "framtal::ArrayOfAritun_sveitarfelagInfo").WithItemName("aritun_sveitarfelagInfo")
  });
}

// Groups the answers as the three operation functions further down group their operations, so a
// new operation has one obvious place for its answer. Each group is independent and none reads
// what another has registered.
void RegisterAnswers(const std::string& ns) {
  RegisterTaxReturnFilingAnswers(ns);
  RegisterTaxReturnListAnswers(ns);
  RegisterTaxReturnAccountsAndQuestionsAnswers(ns);
}

// Builds one operation whose answer is always an object. The last two arguments are both plain
// texts, first the element that holds the answer and then its type without the prefix; if they are
// swapped the code still compiles. For SkilaFramtali they are SvarSkil and SvarInfoSkil, which
// gives the type framtal::SvarInfoSkil under the element SvarSkil.
TSoapOperation Operation(const char* name,
                         std::vector<TSoapParam> params,
                         const char* resultElement,
                         const char* resultType) {
  // The joined type name is a temporary that ends with this statement, so the pointer is good only
  // while SoapOperation runs.
  TSoapOperation op =
      SoapOperation(name, std::move(params), TSoapKind::Object, (std::string("framtal::") + resultType).c_str());
  // Every answer comes under a name of its own; an answer without it reads as no result.
  op.Result.Name = resultElement;
  // The element name has to be set before this return, because the operation is copied into a list
  // by the callers and no later step touches its result.
  return op;
}

// Short names for the four kinds used in the parameter tables. Object and Array parameters are not
// among them, since those also need a type name and are built separately.
constexpr TSoapKind kTaxReturnText = TSoapKind::String, kTaxReturnBool = TSoapKind::Boolean,
                    kTaxReturnFragment = TSoapKind::XmlFragment, kTaxReturnBytes = TSoapKind::Base64;

// Handing in and checking a return, the terms, the pre-filled return and the connection checks.
std::vector<TSoapOperation> TaxReturnFilingOperations() {
  // The return and the check exist in two forms each: the one ending in Str declares XmlFramtal as
  // String, the other as XmlFragment, and both forms share one answer. That is why these ten
  // operations need only seven answer types. The parameter FaBradabirgdarutreikning has an r that
  // the answer member Bradabirgdautreikningur lacks; they are separate wire names.
  return {
      Operation("SkilaFramtaliStr",
                {SoapParam("XmlFramtal", kTaxReturnText),
                 SoapParam("FaBradabirgdarutreikning", kTaxReturnBool),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarSkil",
                "SvarInfoSkil"),
      Operation("SkilaFramtali",
                {SoapParam("XmlFramtal", kTaxReturnFragment),
                 SoapParam("FaBradabirgdarutreikning", kTaxReturnBool),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarSkil",
                "SvarInfoSkil"),
      Operation("VilluprofaFramtalStr",
                {SoapParam("XmlFramtal", kTaxReturnText),
                 SoapParam("FaBradabirgdarutreikning", kTaxReturnBool),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarVilluprofun",
                "SvarInfoVilluprofun"),
      Operation("VilluprofaFramtal",
                {SoapParam("XmlFramtal", kTaxReturnFragment),
                 SoapParam("FaBradabirgdarutreikning", kTaxReturnBool),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarVilluprofun",
                "SvarInfoVilluprofun"),
      Operation("SaekjaSkilmala", {SoapParam("Sendandi", kTaxReturnText)}, "SvarSaekjaSkilmala",
                "SvarInfoSaekjaSkilmala"),
      Operation("StadfestaSkilmala",
                {SoapParam("Skilmalar", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText),
                 SoapParam("Simanumer", kTaxReturnText),
                 SoapParam("Tolvupostur", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText)},
                "SvarStadfestaSkilmala",
                "SvarInfoStadfestaSkilmala"),
      Operation("SaekjaForskraningu",
                {SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("Framteljandi", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarSaekjaForskraningu",
                "SvarInfoSaekjaForskraningu"),
      Operation("AthugaTengingu",
                {SoapParam("Sendandi", kTaxReturnText), SoapParam("Tengilidur", kTaxReturnText)},
                "SvarAthugaTengingu",
                "SvarInfoAthugaTengingu"),
      Operation("AthugaSkilriki", {SoapParam("Sendandi", kTaxReturnText)}, "SvarAthugaSkilriki",
                "SvarInfoAthugaSkilriki"),
      Operation("AthugaSkilrikiOgTengilid",
                {SoapParam("Sendandi", kTaxReturnText), SoapParam("Tengilidur", kTaxReturnText)},
                "SvarAthugaSkilriki",
                "SvarInfoAthugaSkilriki"),
  };
}

// The extension list, the return as a document, who has handed in, and the signing details.
std::vector<TSoapOperation> TaxReturnListOperations() {
  // Built ahead of the table because its item name is set in a second step, which the brace list
  // below has no room for.
  TSoapParam frestlisti = SoapParam("Frestlisti", TSoapKind::Array, "framtal::ArrayOfFrestlistiKennitala");
  // Names the element around each entry of the list. It must agree with the item name under which
  // SvarInfoSendaFrestlista describes the same list.
  frestlisti.ItemName = "FrestlistiKennitala";
  // The answers in this group use one text for both element and type. That text does not always
  // follow from the operation's name: SaekjaVeflykilAFrestlista answers with
  // SvarInfoSaekjaVeflykilFrestlista, without the A. Parameter order also varies: SaekjaFramtalPDF
  // starts with Tekjuar, while SaekjaSkilFramteljanda has it third. As these are all texts, a swap
  // would not show in their kinds.
  return {
      Operation("SendaFrestlista",
                {frestlisti, SoapParam("Sendandi", kTaxReturnText), SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSendaFrestlista",
                "SvarInfoSendaFrestlista"),
      Operation("SaekjaVeflykilAFrestlista",
                {SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Kennitala", kTaxReturnText),
                 SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSaekjaVeflykilFrestlista",
                "SvarInfoSaekjaVeflykilFrestlista"),
      Operation("SaekjaFramtalPDF",
                {SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("Framteljandi", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSaekjaFramtalPDF",
                "SvarInfoSaekjaFramtalPDF"),
      Operation("SaekjaSkilFramtala",
                {SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Starfsmadur", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSaekjaSkilFramtala",
                "SvarInfoSaekjaSkilFramtala"),
      Operation("SaekjaSkilFramteljanda",
                {SoapParam("Framteljandi", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSaekjaSkilFramteljanda",
                "SvarInfoSaekjaSkilFramteljanda"),
      Operation("SaekjaAritunarupplysingar",
                {SoapParam("Kennitala", kTaxReturnText),
                 SoapParam("KennitalaMaka", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("VeflykillMaka", kTaxReturnText),
                 SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("OskUmSamskottun", kTaxReturnBool),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSaekjaAritunarupplysingar",
                "SvarInfoSaekjaAritunarupplysingar"),
      Operation("SaekjaSamanburdSkilaOgFrestlista",
                {SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSaekjaSamanburdSkilaOgFrestlista",
                "SvarInfoSaekjaSamanburdSkilaOgFrestlista"),
  };
}

// Annual accounts, the calculation for individuals, the questions on joint taxation and the tax districts.
std::vector<TSoapOperation> TaxReturnAccountsAndQuestionsOperations() {
  // The accounts as a structured record, for SkilaArsreikningaskraArsreikningi.
  // SkilaSkattalegumArsreikningi has a parameter of the same name, but there it is Base64 bytes
  // with the document name in Skjalaheiti, so this variable must not be used for it.
  TSoapParam arsreikningur = SoapParam("Arsreikningur", TSoapKind::Object, "framtal::csArsreikningur");
  // This parameter is given a namespace of its own, different from that of the interface. Without
  // this line it would not be marked as belonging to the annual accounts namespace.
  arsreikningur.Namespace = ArsreikningarNamespace();
  // OskaSamskottunar lists Kennitala, Veflykill, KennitalaMaka, VeflykillMaka, while
  // SvorVidSpurningum puts both Kennitala parameters before both Veflykill ones; do not copy the
  // order from one to the other. FaUtreikningEinstaklinga takes user and pass instead of Sendandi
  // and Tengilidur. Answer names need looking up too: SvaraSpurningum answers SvarInfoSpurningar,
  // and SvorVidSpurningum answers SvarInfoSpurningarSvor.
  return {
      Operation("SkilaSkattalegumArsreikningi",
                {SoapParam("Framteljandi", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("Arsreikningur", kTaxReturnBytes),
                 SoapParam("Skjalaheiti", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSkilaSkattalegumArsreikningi",
                "SvarInfoSkilaSkattalegumArsreikningi"),
      Operation("FaUtreikningEinstaklinga",
                {SoapParam("Kennitala", kTaxReturnText),
                 SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("FyrirFramtalsskil", kTaxReturnBool),
                 SoapParam("user", kTaxReturnText),
                 SoapParam("pass", kTaxReturnText)},
                "SvarInfoUtreikningurEinstaklinga",
                "SvarInfoUtreikningurEinstaklinga"),
      Operation("SvaraSpurningum",
                {SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("Kennitala", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSpurningar",
                "SvarInfoSpurningar"),
      Operation("SvorVidSpurningum",
                {SoapParam("Kennitala", kTaxReturnText),
                 SoapParam("KennitalaMaka", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("VeflykillMaka", kTaxReturnText),
                 SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("SambudHefst", kTaxReturnText),
                 SoapParam("SambudHefstLeidrett", kTaxReturnText),
                 SoapParam("Samskottunaroskad", kTaxReturnText),
                 SoapParam("Barnstada", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText),
                 SoapParam("Einstaklingsmerkja", kTaxReturnBool),
                 SoapParam("Stofna", kTaxReturnBool)},
                "SvarInfoSpurningarSvor",
                "SvarInfoSpurningarSvor"),
      Operation("SkilaArsreikningaskraArsreikningi",
                {SoapParam("Framteljandi", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("Tekjuar", kTaxReturnText),
                 arsreikningur,
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoSkilaArsreikningaskraArsreikningi",
                "SvarInfoSkilaArsreikningaskraArsreikningi"),
      Operation("FaGrunnArsreikningFraArsreikningaskra",
                {SoapParam("Kennitala", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("Ar", kTaxReturnText),
                 SoapParam("TegundArsreiknings", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoFaGrunnArsreikningArsreikningaskra",
                "SvarInfoFaGrunnArsreikningArsreikningaskra"),
      Operation("HefurSkiladArsreikningaskraArsreikningi",
                {SoapParam("Kennitala", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("Ar", kTaxReturnText),
                 SoapParam("TegundArsreiknings", kTaxReturnText),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoHefurSkiladArsreikningaskraArsreikningi",
                "SvarInfoHefurSkiladArsreikningaskraArsreikningi"),
      Operation("OskaSamskottunar",
                {SoapParam("Kennitala", kTaxReturnText),
                 SoapParam("Veflykill", kTaxReturnText),
                 SoapParam("KennitalaMaka", kTaxReturnText),
                 SoapParam("VeflykillMaka", kTaxReturnText),
                 SoapParam("Tekjuar", kTaxReturnText),
                 SoapParam("aAdSamskatta", kTaxReturnBool),
                 SoapParam("Sendandi", kTaxReturnText),
                 SoapParam("Tengilidur", kTaxReturnText)},
                "SvarInfoOskaSamskottunar",
                "SvarInfoOskaSamskottunar"),
      Operation("SaekjaSkattumdaemi", {SoapParam("Tekjuar", kTaxReturnText)}, "SvarInfoSkattumdaemi",
                "SvarInfoSkattumdaemi"),
  };
}

// Collects the operations of the three groups into one interface entry. With ten, seven and nine
// operations they take the positions 0 to 9, 10 to 16 and 17 to 25, so moving an operation or a
// group shifts those that follow. Each group function returns a fresh list that lives for the
// whole inner loop, which is why its elements can be moved out.
void RegisterInterface(const std::string& ns) {
  TSoapInterfaceInfo service;
  // The name is the interface's key in the registry entry and is independent of the framtal::
  // prefix used for types.
  service.Name = "ThjonusturSoap";
  service.Namespace = ns;
  service.Encoding = "utf-8";
  // One pattern covers all the operations: with SaekjaSkilmala in place of the marker, the action
  // is the namespace followed by /SaekjaSkilmala. The slash is added here because FramtalNamespace
  // ends without one.
  service.SOAPActionPattern = ns + "/%operationName%";
  // The operations in the order the service describes them.
  for (auto* group :
       {&TaxReturnFilingOperations, &TaxReturnListOperations, &TaxReturnAccountsAndQuestionsOperations})
    for (TSoapOperation& op : group()) service.Operations.push_back(std::move(op));
  // Comes after the loop because the entry is handed over whole; service is moved from and must
  // not be used afterwards.
  SoapRegistry().RegisterInterface(std::move(service));
}

}  // namespace

// The result serves as an identifier that is compared as text, so even a trailing slash would make
// it another namespace. It also forms the start of each SOAP action, so a change here alters both.
std::string FramtalNamespace() { return std::string(iobs::kTaxAuthorityHost) + "/framtal"; }

// Joins the data contract base with the part for the accounts service. Only the Arsreikningur
// parameter uses it in this code; the answers and the interface stay in FramtalNamespace.
std::string ArsreikningarNamespace() { return std::string(iobs::kDataContractNamespaceBase) + "/2004/07/as_service"; }

// Callers that arrive while the first call is at work wait until it has finished, so they return
// to a filled registry. If a step throws, the exception reaches the caller and the flag stays
// unset; the next call then starts again from the first step and registers the earlier entries
// once more.
void RegisterTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Worked out once and passed on, so that simple types, answers and the interface share exactly
    // the same text.
    const std::string ns = FramtalNamespace();
    RegisterSimpleTypes(ns);
    // The one step that is not handed ns. It stands between the lists, which already mention
    // record types by name, and the answers, which nest such records and lists.
    detail::RegisterRecordTypes();
    RegisterAnswers(ns);
    // Last, so that the interface enters the registry only after the types its parameters and
    // results name have been registered.
    RegisterInterface(ns);
  });
}

}  // namespace zv::framtal

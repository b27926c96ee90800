// The tax-return records of the tax-return service and the annual-accounts register's data-contract
// types, registered by framtal::RegisterTypes.
#include <string>
#include <vector>

#include "links/ws_tax_return.h"

namespace zv::framtal::detail {

namespace {

// Registers class T under the C++ name with "framtal::" in front and under a separate XML name.
// Einstaklingur2, for example, becomes "framtal::Einstaklingur2" with the XML name Einstaklingur.
// CreateRemotable<T> is passed as a function pointer so that an object can be made when only the
// registered name is known. Nothing in the signature ties T to the names or the members, so a call
// that mixes two classes can still compile; keep all of them on the same class.
template <class T>
void WSTaxReturnRecordsAdd(const char* name, const char* xmlName, const std::string& ns, std::vector<TSoapMember> members) {
  // The prefix is added here, so callers pass the bare name, whereas the type names given to
  // SoapMember must be written out with "framtal::". The member list was taken by value and can be
  // moved on.
  RegisterSoapType(std::string("framtal::") + name, xmlName, ns, "", std::move(members), &CreateRemotable<T>);
}

// Describes the tax-return records, all in the one namespace passed in. Types refer to each other
// by name, not by C++ type, so a name may be used before its own registration: Einstaklingsframtal
// names "framtal::Einstaklingur2", which the next call registers. A misspelled name is therefore
// not caught by the compiler.
void RegisterRecords(const std::string& ns) {
  // Members that hold an object or a list name their registered type as second argument; plain
  // texts, flags and dates do not. For Born the list type is ArrayOfBarn and WithItemName gives
  // the element name of each entry, so the entries are Barn elements inside Born.
  WSTaxReturnRecordsAdd<Einstaklingsframtal>("Einstaklingsframtal", "Einstaklingsframtal", ns, {
      SoapMember<&Einstaklingsframtal::Einstaklingur>("Einstaklingur", "framtal::Einstaklingur2"),
      SoapMember<&Einstaklingsframtal::Maki>("Maki", "framtal::Maki"),
      SoapMember<&Einstaklingsframtal::Born>("Born", "framtal::ArrayOfBarn").WithItemName("Barn")
  });
  // The two names differ only for this class: the first is the one other registrations refer to,
  // the second the one used in the XML. The members follow the order of the class declaration, and
  // a field added to the class does not take part in the message until it is also added here.
  WSTaxReturnRecordsAdd<Einstaklingur2>("Einstaklingur2", "Einstaklingur", ns, {
      SoapMember<&Einstaklingur2::Kennitala>("Kennitala"),
      SoapMember<&Einstaklingur2::Tekjuar>("Tekjuar"),
      SoapMember<&Einstaklingur2::Fjolskyldunumer>("Fjolskyldunumer"),
      SoapMember<&Einstaklingur2::Nafn>("Nafn"),
      SoapMember<&Einstaklingur2::Heimili>("Heimili"),
      SoapMember<&Einstaklingur2::Postnumer>("Postnumer"),
      SoapMember<&Einstaklingur2::Sveitarfelag>("Sveitarfelag"),
      SoapMember<&Einstaklingur2::Skattaumdaemi>("Skattaumdaemi"),
      SoapMember<&Einstaklingur2::Radnumer>("Radnumer"),
      SoapMember<&Einstaklingur2::Personumerking>("Personumerking"),
      SoapMember<&Einstaklingur2::Hjuskaparstada>("Hjuskaparstada"),
      SoapMember<&Einstaklingur2::BornYngriEn7>("BornYngriEn7"),
      SoapMember<&Einstaklingur2::Born7til15>("Born7til15"),
      SoapMember<&Einstaklingur2::AthugasemdA>("AthugasemdA"),
      SoapMember<&Einstaklingur2::AthugasemdE>("AthugasemdE"),
      SoapMember<&Einstaklingur2::AthugasemdR>("AthugasemdR"),
      SoapMember<&Einstaklingur2::IsatNumer>("IsatNumer"),
      SoapMember<&Einstaklingur2::IsatHeiti>("IsatHeiti"),
      SoapMember<&Einstaklingur2::VskNumer>("VskNumer"),
      SoapMember<&Einstaklingur2::DanardagurMaka>("DanardagurMaka"),
      SoapMember<&Einstaklingur2::Rettindaskra>("Rettindaskra"),
      SoapMember<&Einstaklingur2::Athugasemd>("Athugasemd")
  });
  // Radnumer, the three remark fields and the Isat fields have the same names as in
  // Einstaklingur2, but each class registers its own; changing one does not affect the other.
  WSTaxReturnRecordsAdd<Maki>("Maki", "Maki", ns, {
      SoapMember<&Maki::KennitalaMaka>("KennitalaMaka"),
      SoapMember<&Maki::NafnMaka>("NafnMaka"),
      SoapMember<&Maki::Radnumer>("Radnumer"),
      SoapMember<&Maki::Danardagur>("Danardagur"),
      SoapMember<&Maki::AthugasemdA>("AthugasemdA"),
      SoapMember<&Maki::AthugasemdE>("AthugasemdE"),
      SoapMember<&Maki::AthugasemdR>("AthugasemdR"),
      SoapMember<&Maki::IsatNumer>("IsatNumer"),
      SoapMember<&Maki::IsatHeiti>("IsatHeiti"),
      SoapMember<&Maki::VSKNumer>("VSKNumer")
  });
  WSTaxReturnRecordsAdd<Barn>("Barn", "Barn", ns, {
      SoapMember<&Barn::KennitalaBarns>("KennitalaBarns"),
      SoapMember<&Barn::NafnBarns>("NafnBarns"),
      SoapMember<&Barn::Uppruni>("Uppruni")
  });
  // Skattumdaemi is right for this class and for Logadilaframtal, while Einstaklingur2 has
  // Skattaumdaemi. The string and the field are spelled alike in each case, but only the field's
  // spelling is checked by the compiler.
  WSTaxReturnRecordsAdd<Barnaframtal>("Barnaframtal", "Barnaframtal", ns, {
      SoapMember<&Barnaframtal::Kennitala>("Kennitala"),
      SoapMember<&Barnaframtal::Tekjuar>("Tekjuar"),
      SoapMember<&Barnaframtal::Fjolskyldunumer>("Fjolskyldunumer"),
      SoapMember<&Barnaframtal::Nafn>("Nafn"),
      SoapMember<&Barnaframtal::Heimili>("Heimili"),
      SoapMember<&Barnaframtal::Postnumer>("Postnumer"),
      SoapMember<&Barnaframtal::Sveitarfelag>("Sveitarfelag"),
      SoapMember<&Barnaframtal::Skattumdaemi>("Skattumdaemi"),
      SoapMember<&Barnaframtal::Athugasemd>("Athugasemd")
  });
  // TegundFramtals is an optional text and so needs no type name, unlike TegundKennitolu in the
  // next registration, which is an enumeration.
  WSTaxReturnRecordsAdd<Logadilaframtal>("Logadilaframtal", "Logadilaframtal", ns, {
      SoapMember<&Logadilaframtal::Kennitala>("Kennitala"),
      SoapMember<&Logadilaframtal::Tekjuar>("Tekjuar"),
      SoapMember<&Logadilaframtal::Nafn>("Nafn"),
      SoapMember<&Logadilaframtal::Heimili>("Heimili"),
      SoapMember<&Logadilaframtal::Postnumer>("Postnumer"),
      SoapMember<&Logadilaframtal::Sveitarfelag>("Sveitarfelag"),
      SoapMember<&Logadilaframtal::Skattumdaemi>("Skattumdaemi"),
      SoapMember<&Logadilaframtal::VSKNumer>("VSKNumer"),
      SoapMember<&Logadilaframtal::IsatNumer>("IsatNumer"),
      SoapMember<&Logadilaframtal::HeitiAtvinnugreinar>("HeitiAtvinnugreinar"),
      SoapMember<&Logadilaframtal::Skattstofumerking>("Skattstofumerking"),
      SoapMember<&Logadilaframtal::Gjaldstig>("Gjaldstig"),
      SoapMember<&Logadilaframtal::Rekstrarform>("Rekstrarform"),
      SoapMember<&Logadilaframtal::Athugasemd>("Athugasemd"),
      SoapMember<&Logadilaframtal::TegundFramtals>("TegundFramtals"),
      SoapMember<&Logadilaframtal::Fjarsysluskattskyldur>("Fjarsysluskattskyldur")
  });
  // TegundKennitolu gives the enumeration's registered name, as an enumeration is a type of this
  // service rather than a built-in one. The name must be the same in FrestlistiElement below.
  WSTaxReturnRecordsAdd<FrestlistiKennitala>("FrestlistiKennitala", "FrestlistiKennitala", ns, {
      SoapMember<&FrestlistiKennitala::Kennitala>("Kennitala"),
      SoapMember<&FrestlistiKennitala::TegundKennitolu>("TegundKennitolu", "framtal::EnumTegundKennitolu"),
      SoapMember<&FrestlistiKennitala::Email>("Email"),
      SoapMember<&FrestlistiKennitala::Skilamanudur>("Skilamanudur")
  });
  WSTaxReturnRecordsAdd<FrestlistiElement>("FrestlistiElement", "FrestlistiElement", ns, {
      SoapMember<&FrestlistiElement::FrestlistaKennitala>("FrestlistaKennitala"),
      SoapMember<&FrestlistiElement::TegundKennitolu>("TegundKennitolu", "framtal::EnumTegundKennitolu"),
      SoapMember<&FrestlistiElement::ErBuidAdSkilaFramtali>("ErBuidAdSkilaFramtali")
  });
  // DagsetningSkila is a pointer like the object members of Einstaklingsframtal, but a date needs
  // no registered type name, so none is given.
  WSTaxReturnRecordsAdd<SkilFramtalaInfo>("SkilFramtalaInfo", "SkilFramtalaInfo", ns, {
      SoapMember<&SkilFramtalaInfo::Kennitala>("Kennitala"),
      SoapMember<&SkilFramtalaInfo::Nafn>("Nafn"),
      SoapMember<&SkilFramtalaInfo::DagsetningSkila>("DagsetningSkila")
  });
  // The upper-case names with underscores are element names as well as field names, so renaming a
  // field to suit a code style must leave the string alone.
  WSTaxReturnRecordsAdd<aritun_skattumdaemiInfo>("aritun_skattumdaemiInfo", "aritun_skattumdaemiInfo", ns, {
      SoapMember<&aritun_skattumdaemiInfo::SKATT_UMD_NR>("SKATT_UMD_NR"),
      SoapMember<&aritun_skattumdaemiInfo::SKATT_ADS>("SKATT_ADS"),
      SoapMember<&aritun_skattumdaemiInfo::SKATT_PNR>("SKATT_PNR"),
      SoapMember<&aritun_skattumdaemiInfo::SKATT_SIMI>("SKATT_SIMI"),
      SoapMember<&aritun_skattumdaemiInfo::SKATT_NAFN>("SKATT_NAFN"),
      SoapMember<&aritun_skattumdaemiInfo::SKATT_NAFN_STUTT>("SKATT_NAFN_STUTT"),
      SoapMember<&aritun_skattumdaemiInfo::SKATT_NAFN_THAGUFALL>("SKATT_NAFN_THAGUFALL"),
      SoapMember<&aritun_skattumdaemiInfo::SKATT_GROUP_ID>("SKATT_GROUP_ID")
  });
  WSTaxReturnRecordsAdd<aritun_sveitarfelagInfo>("aritun_sveitarfelagInfo", "aritun_sveitarfelagInfo", ns, {
      SoapMember<&aritun_sveitarfelagInfo::SVEITARFELAGSNUMER>("SVEITARFELAGSNUMER"),
      SoapMember<&aritun_sveitarfelagInfo::SVEITARFELAG>("SVEITARFELAG")
  });
  // An empty member list, but the type is still registered because the lists Born and BornMaka of
  // SvarInfoSpurningarSvor consist of it. Reading the pairs would take fields in the class and
  // matching members here.
  WSTaxReturnRecordsAdd<KeyValuePairOfStringString>("KeyValuePairOfStringString", "KeyValuePairOfStringString", ns, {});
}

// The lists of the annual accounts: owners, managers, subsidiaries, shareholders, auditors and
// board members, each of its own item type.
void RegisterAnnualAccountLists(const std::string& accounts) {
  // Taken by reference, so the entries go into the shared registry and not into a local copy.
  TSoapRegistry& registry = SoapRegistry();
  // Each entry names the list type, its namespace, the item type and the list's XML name. The
  // first string must equal the type name given by the matching member of csArsreikningur, here
  // eigendurErlendir, and the third must equal the name under which the item class is registered.
  // The element name of the items is not set here but by WithItemName on that member.
  registry.RegisterArray({"framtal::ArrayOfCsEigendurErlendir",
                          accounts,
                          "framtal::csEigendurErlendir",
                          false,
                          "ArrayOfCsEigendurErlendir"});
  // The item class differs from the one above in having a kennitala, so the two owner lists cannot
  // share an entry.
  registry.RegisterArray({"framtal::ArrayOfCsEigendurInnlendir",
                          accounts,
                          "framtal::csEigendurInnlendir",
                          false,
                          "ArrayOfCsEigendurInnlendir"});
  registry.RegisterArray({"framtal::ArrayOfCsFramkvaemdastjorarInnlendir",
                          accounts,
                          "framtal::csFramkvaemdastjorarInnlendir",
                          false,
                          "ArrayOfCsFramkvaemdastjorarInnlendir"});
  // Used by the member reiknFelagErlend: this list is named after its item class, not after the
  // member, so searching for the member's name will not find it here.
  registry.RegisterArray({"framtal::ArrayOfCsDotturfelogErlend",
                          accounts,
                          "framtal::csDotturfelogErlend",
                          false,
                          "ArrayOfCsDotturfelogErlend"});
  registry.RegisterArray({"framtal::ArrayOfCsDotturfelogInnlend",
                          accounts,
                          "framtal::csDotturfelogInnlend",
                          false,
                          "ArrayOfCsDotturfelogInnlend"});
  // Belongs to reiknHluthafarErlend. The member ends in Erlend, the item class in Erlendir; both
  // spellings are needed.
  registry.RegisterArray({"framtal::ArrayOfCsHluthafarErlendir",
                          accounts,
                          "framtal::csHluthafarErlendir",
                          false,
                          "ArrayOfCsHluthafarErlendir"});
  registry.RegisterArray({"framtal::ArrayOfCsHluthafarInnlendir",
                          accounts,
                          "framtal::csHluthafarInnlendir",
                          false,
                          "ArrayOfCsHluthafarInnlendir"});
  // There is no Erlendir counterpart for this one, unlike the owners, subsidiaries, shareholders
  // and board members. The managers' list has none either.
  registry.RegisterArray({"framtal::ArrayOfCsSkodunarmennInnlendir",
                          accounts,
                          "framtal::csSkodunarmennInnlendir",
                          false,
                          "ArrayOfCsSkodunarmennInnlendir"});
  registry.RegisterArray({"framtal::ArrayOfCsStjornarmennErlendir",
                          accounts,
                          "framtal::csStjornarmennErlendir",
                          false,
                          "ArrayOfCsStjornarmennErlendir"});
  // The last of ten entries, one for each TArrayOf member of csArsreikningur. A further list needs
  // four things: the field, an entry here, the registration of its item class, and a member with
  // its item name.
  registry.RegisterArray({"framtal::ArrayOfCsStjornarmennInnlendir",
                          accounts,
                          "framtal::csStjornarmennInnlendir",
                          false,
                          "ArrayOfCsStjornarmennInnlendir"});
}

// Each list member names its items after the item type; texts, objects and lists are nillable.
void RegisterAnnualAccounts(const std::string& accounts) {
  // The lists name item classes that are registered further down. That works the same way as among
  // the records, because the link is a string.
  RegisterAnnualAccountLists(accounts);
  // All twelve members are nillable: ten lists, which also set an item name, and the objects
  // fylgiskjal and reikningur, which have no items to name. They stand in alphabetical order, as
  // the data contract requires: reiknFelagErlend, then reiknHluthafarErlend, then reikningur,
  // since F, H and n differ after the common "reikn". Put a new member in its alphabetical place,
  // not at the end.
  WSTaxReturnRecordsAdd<csArsreikningur>("csArsreikningur", "csArsreikningur", accounts, {
      SoapMember<&csArsreikningur::eigendurErlendir>("eigendurErlendir", "framtal::ArrayOfCsEigendurErlendir")
          .AsNillable()
          .WithItemName("csEigendurErlendir"),
      SoapMember<&csArsreikningur::eigendurInnlendir>("eigendurInnlendir", "framtal::ArrayOfCsEigendurInnlendir")
          .AsNillable()
          .WithItemName("csEigendurInnlendir"),
      SoapMember<&csArsreikningur::framkvaemdastjorarInnlendir>(
          "framkvaemdastjorarInnlendir", "framtal::ArrayOfCsFramkvaemdastjorarInnlendir")
          .AsNillable()
          .WithItemName("csFramkvaemdastjorarInnlendir"),
      SoapMember<&csArsreikningur::fylgiskjal>("fylgiskjal", "framtal::csFylgiskjal").AsNillable(),
      SoapMember<&csArsreikningur::reiknFelagErlend>("reiknFelagErlend", "framtal::ArrayOfCsDotturfelogErlend")
          .AsNillable()
          .WithItemName("csDotturfelogErlend"),
      SoapMember<&csArsreikningur::reiknFelagInnlend>("reiknFelagInnlend", "framtal::ArrayOfCsDotturfelogInnlend")
          .AsNillable()
          .WithItemName("csDotturfelogInnlend"),
      SoapMember<&csArsreikningur::reiknHluthafarErlend>("reiknHluthafarErlend", "framtal::ArrayOfCsHluthafarErlendir")
          .AsNillable()
          .WithItemName("csHluthafarErlendir"),
      SoapMember<&csArsreikningur::reiknHluthafarInnlend>(
          "reiknHluthafarInnlend", "framtal::ArrayOfCsHluthafarInnlendir")
          .AsNillable()
          .WithItemName("csHluthafarInnlendir"),
      SoapMember<&csArsreikningur::reikningur>("reikningur", "framtal::csReikningur").AsNillable(),
      SoapMember<&csArsreikningur::skodunarmennInnlendir>(
          "skodunarmennInnlendir", "framtal::ArrayOfCsSkodunarmennInnlendir")
          .AsNillable()
          .WithItemName("csSkodunarmennInnlendir"),
      SoapMember<&csArsreikningur::stjornarmennErlendir>(
          "stjornarmennErlendir", "framtal::ArrayOfCsStjornarmennErlendir")
          .AsNillable()
          .WithItemName("csStjornarmennErlendir"),
      SoapMember<&csArsreikningur::stjornarmennInnlendir>(
          "stjornarmennInnlendir", "framtal::ArrayOfCsStjornarmennInnlendir")
          .AsNillable()
          .WithItemName("csStjornarmennInnlendir")
  });
  // Six texts are nillable. Ar and the three flags are not: they are TSoapOptional and show a
  // missing value by holding none. A new field should follow the same split according to its C++
  // type.
  WSTaxReturnRecordsAdd<csReikningur>("csReikningur", "csReikningur", accounts, {
      SoapMember<&csReikningur::AdalfundurDagsetning>("AdalfundurDagsetning").AsNillable(),
      SoapMember<&csReikningur::Ar>("Ar"),
      SoapMember<&csReikningur::EnginnErlendurHluthafiYfir10>("EnginnErlendurHluthafiYfir10"),
      SoapMember<&csReikningur::EnginnInnlendurHluthafiYfir10>("EnginnInnlendurHluthafiYfir10"),
      SoapMember<&csReikningur::Kennitala>("Kennitala").AsNillable(),
      SoapMember<&csReikningur::Nafn>("Nafn").AsNillable(),
      SoapMember<&csReikningur::Netfang>("Netfang").AsNillable(),
      SoapMember<&csReikningur::Rekstrarform>("Rekstrarform").AsNillable(),
      SoapMember<&csReikningur::SkjalidSamraemistFrumritiArsreiknings>("SkjalidSamraemistFrumritiArsreiknings"),
      SoapMember<&csReikningur::Tegund>("Tegund").AsNillable()
  });
  // The name and the document are nillable, the two numbers are not. The order is again
  // alphabetical: edraSkjalId, nafn, skjal, utgafuNumer.
  WSTaxReturnRecordsAdd<csFylgiskjal>("csFylgiskjal", "csFylgiskjal", accounts, {
      SoapMember<&csFylgiskjal::edraSkjalId>("edraSkjalId"),
      SoapMember<&csFylgiskjal::nafn>("nafn").AsNillable(),
      SoapMember<&csFylgiskjal::skjal>("skjal").AsNillable(),
      SoapMember<&csFylgiskjal::utgafuNumer>("utgafuNumer")
  });
  // From here on come the item classes of the lists. The XML name of each is also the item name
  // its list member sets in csArsreikningur, so a rename has to be made in both places.
  WSTaxReturnRecordsAdd<csEigendurErlendir>("csEigendurErlendir", "csEigendurErlendir", accounts, {
      SoapMember<&csEigendurErlendir::nafn>("nafn").AsNillable()
  });
  WSTaxReturnRecordsAdd<csEigendurInnlendir>("csEigendurInnlendir", "csEigendurInnlendir", accounts, {
      SoapMember<&csEigendurInnlendir::kennitala>("kennitala").AsNillable(),
      SoapMember<&csEigendurInnlendir::nafn>("nafn").AsNillable()
  });
  // The class name appears in the template argument, in both strings and in every member pointer.
  // When copying a block for a new class, change all of them: a member pointer left on the old
  // class would address a field of the wrong object.
  WSTaxReturnRecordsAdd<csFramkvaemdastjorarInnlendir>("csFramkvaemdastjorarInnlendir", "csFramkvaemdastjorarInnlendir", accounts, {
      SoapMember<&csFramkvaemdastjorarInnlendir::kennitala>("kennitala").AsNillable(),
      SoapMember<&csFramkvaemdastjorarInnlendir::nafn>("nafn").AsNillable()
  });
  WSTaxReturnRecordsAdd<csStjornarmennErlendir>("csStjornarmennErlendir", "csStjornarmennErlendir", accounts, {
      SoapMember<&csStjornarmennErlendir::nafn>("nafn").AsNillable()
  });
  WSTaxReturnRecordsAdd<csStjornarmennInnlendir>("csStjornarmennInnlendir", "csStjornarmennInnlendir", accounts, {
      SoapMember<&csStjornarmennInnlendir::kennitala>("kennitala").AsNillable(),
      SoapMember<&csStjornarmennInnlendir::nafn>("nafn").AsNillable()
  });
  // Identical in form to the three other blocks with kennitala and nafn; only the class and its
  // names separate them.
  WSTaxReturnRecordsAdd<csSkodunarmennInnlendir>("csSkodunarmennInnlendir", "csSkodunarmennInnlendir", accounts, {
      SoapMember<&csSkodunarmennInnlendir::kennitala>("kennitala").AsNillable(),
      SoapMember<&csSkodunarmennInnlendir::nafn>("nafn").AsNillable()
  });
  // hlutur is an optional number and so is not nillable, while the texts on either side of it are.
  WSTaxReturnRecordsAdd<csHluthafarErlendir>("csHluthafarErlendir", "csHluthafarErlendir", accounts, {
      SoapMember<&csHluthafarErlendir::heimili>("heimili").AsNillable(),
      SoapMember<&csHluthafarErlendir::hlutur>("hlutur"),
      SoapMember<&csHluthafarErlendir::nafn>("nafn").AsNillable()
  });
  // Here hlutur comes first, whereas in csHluthafarErlendir it comes second: heimili sorts before
  // hlutur, and kennitala after it.
  WSTaxReturnRecordsAdd<csHluthafarInnlendir>("csHluthafarInnlendir", "csHluthafarInnlendir", accounts, {
      SoapMember<&csHluthafarInnlendir::hlutur>("hlutur"),
      SoapMember<&csHluthafarInnlendir::kennitala>("kennitala").AsNillable(),
      SoapMember<&csHluthafarInnlendir::nafn>("nafn").AsNillable()
  });
  // The same members as csHluthafarErlendir, but bound to fields of this class; the two
  // registrations share nothing.
  WSTaxReturnRecordsAdd<csDotturfelogErlend>("csDotturfelogErlend", "csDotturfelogErlend", accounts, {
      SoapMember<&csDotturfelogErlend::heimili>("heimili").AsNillable(),
      SoapMember<&csDotturfelogErlend::hlutur>("hlutur"),
      SoapMember<&csDotturfelogErlend::nafn>("nafn").AsNillable()
  });
  // With this block every item class named by the ten lists has been registered.
  WSTaxReturnRecordsAdd<csDotturfelogInnlend>("csDotturfelogInnlend", "csDotturfelogInnlend", accounts, {
      SoapMember<&csDotturfelogInnlend::hlutur>("hlutur"),
      SoapMember<&csDotturfelogInnlend::kennitala>("kennitala").AsNillable(),
      SoapMember<&csDotturfelogInnlend::nafn>("nafn").AsNillable()
  });
}

}  // namespace

// Outside the unnamed namespace because RegisterTypes calls it from another unit. It has no guard
// of its own against a second run; RegisterTypes is the one that does nothing on later calls, so
// go through that instead of calling this directly.
void RegisterRecordTypes() {
  // The two calls do not depend on each other's order, as no record names a type of the annual
  // accounts and no accounts type names a record.
  RegisterRecords(FramtalNamespace());
  // Both functions take a plain string, so swapping the two namespaces would compile and put every
  // type into the wrong one.
  RegisterAnnualAccounts(ArsreikningarNamespace());
}

}  // namespace zv::framtal::detail

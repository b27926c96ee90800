/*
 * Teaches the shared SOAP registry the bank's claims service and offers its calls as C++ methods.
 * RegisterTypes fills the registry once per process with enumerations, message types, array types
 * and, last, the interface with its operations. The helpers before it turn each message class into
 * a list of members paired with wire names, which lets generic code read and write the objects. A
 * KrofurWSSoap method then fetches the interface through Service, hands its arguments by position
 * to the client's Invoke and, where the method returns something, converts the reply into a number
 * or a list of owned objects.
 */
#include "links/ws_isb_krofur.h"

#include <mutex>

#include "links/soap_client.h"
#include "links/ws_isb_greidslur.h"

namespace zv {

namespace WSIsbkrofur {

namespace {

// Puts one message type into the registry under the bank's service namespace. name is the key by
// which arrays, operations and derived types refer to it; xmlName is passed only where the wire
// name has to differ from that key, as for Greidsla. create is a plain function pointer, so it can
// carry no state of its own.
void WSISBKrofurAdd(const char* name, std::vector<TSoapMember> members, std::unique_ptr<TRemotable> (*create)(),
         const char* xmlName = "") {
  SoapRegistry().RegisterType({name, kIsbServiceNamespace, std::move(members), create, xmlName});
}

// Bases before the types derived from them.
void RegisterKrofulidur() {
  // Push order is the element order on the wire, so a new member goes in at the place the service
  // gives it, not simply at the end. Each row ties a member pointer to its element name as text;
  // renaming the C++ member must leave that text alone.
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&Krofulidur::Texti>("Texti"));
  members.push_back(SoapMember<&Krofulidur::Upphaed>("Upphaed"));
  WSISBKrofurAdd("Krofulidur", std::move(members), &CreateRemotable<Krofulidur>);
}

// UppreiknudKrafa takes this list over by name, so a member added or moved here changes both
// messages.
void RegisterKrafa() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&Krafa::Faerslugerd>("Faerslugerd"));
  members.push_back(SoapMember<&Krafa::KennitalaKrofuhafa>("KennitalaKrofuhafa"));
  members.push_back(SoapMember<&Krafa::Gjalddagi>("Gjalddagi"));
  members.push_back(SoapMember<&Krafa::Nidurfellingardagur>("Nidurfellingardagur"));
  members.push_back(SoapMember<&Krafa::Audkenni>("Audkenni"));
  members.push_back(SoapMember<&Krafa::KennitalaGreidanda>("KennitalaGreidanda"));
  // The int members start at 0, while dates and decimals are pointers that start null. An int that
  // was not set therefore looks the same as a real 0 to code holding the object.
  members.push_back(SoapMember<&Krafa::Bankanumer>("Bankanumer"));
  members.push_back(SoapMember<&Krafa::Hofudbok>("Hofudbok"));
  members.push_back(SoapMember<&Krafa::Krofunumer>("Krofunumer"));
  members.push_back(SoapMember<&Krafa::Upphaed>("Upphaed"));
  members.push_back(SoapMember<&Krafa::Tilvisun>("Tilvisun"));
  members.push_back(SoapMember<&Krafa::Sedilnumer>("Sedilnumer"));
  members.push_back(SoapMember<&Krafa::Vidskiptanumer>("Vidskiptanumer"));
  members.push_back(SoapMember<&Krafa::Eindagi>("Eindagi"));
  members.push_back(SoapMember<&Krafa::TilkynningarOgGreidslugjald1>("TilkynningarOgGreidslugjald1"));
  members.push_back(SoapMember<&Krafa::TilkynningarOgGreidslugjald2>("TilkynningarOgGreidslugjald2"));
  members.push_back(SoapMember<&Krafa::Vanskilagjald1>("Vanskilagjald1"));
  members.push_back(SoapMember<&Krafa::Vanskilagjald2>("Vanskilagjald2"));
  members.push_back(SoapMember<&Krafa::DagafjoldiVanskilagjalds1>("DagafjoldiVanskilagjalds1"));
  members.push_back(SoapMember<&Krafa::DagafjoldiVanskilagjalds2>("DagafjoldiVanskilagjalds2"));
  // Capital K here, but Vanskilagjaldskodi in Greidsla; likewise Birtingakodi below is
  // Birtingarkodi there. XML names are case-sensitive, so rows cannot be copied blindly between
  // the two types.
  members.push_back(SoapMember<&Krafa::VanskilagjaldsKodi>("VanskilagjaldsKodi"));
  members.push_back(SoapMember<&Krafa::AnnarKostnadur>("AnnarKostnadur"));
  members.push_back(SoapMember<&Krafa::AnnarVanskilakostnadur>("AnnarVanskilakostnadur"));
  members.push_back(SoapMember<&Krafa::Drattavaxtaprosenta>("Drattavaxtaprosenta"));
  members.push_back(SoapMember<&Krafa::Drattavaxtaregla>("Drattavaxtaregla"));
  members.push_back(SoapMember<&Krafa::Drattavaxtastofnkodi>("Drattavaxtastofnkodi"));
  members.push_back(SoapMember<&Krafa::Gengistegund>("Gengistegund"));
  members.push_back(SoapMember<&Krafa::Mynt>("Mynt"));
  members.push_back(SoapMember<&Krafa::Gengisbanki>("Gengisbanki"));
  members.push_back(SoapMember<&Krafa::Gengiskodi>("Gengiskodi"));
  members.push_back(SoapMember<&Krafa::Greidslukodi>("Greidslukodi"));
  members.push_back(SoapMember<&Krafa::Afslattur1>("Afslattur1"));
  members.push_back(SoapMember<&Krafa::Afslattur2>("Afslattur2"));
  members.push_back(SoapMember<&Krafa::DagafjoldiAfslattar1>("DagafjoldiAfslattar1"));
  members.push_back(SoapMember<&Krafa::DagafjoldiAfslattar2>("DagafjoldiAfslattar2"));
  members.push_back(SoapMember<&Krafa::Afslattarkodi>("Afslattarkodi"));
  members.push_back(SoapMember<&Krafa::Innborgunarkodi>("Innborgunarkodi"));
  members.push_back(SoapMember<&Krafa::Birtingakodi>("Birtingakodi"));
  members.push_back(SoapMember<&Krafa::Vefslod>("Vefslod"));
  members.push_back(SoapMember<&Krafa::NafnGreidanda1>("NafnGreidanda1"));
  members.push_back(SoapMember<&Krafa::NafnGreidanda2>("NafnGreidanda2"));
  members.push_back(SoapMember<&Krafa::HeimiliGreidanda>("HeimiliGreidanda"));
  members.push_back(SoapMember<&Krafa::SveitarfelagGreidanda>("SveitarfelagGreidanda"));
  members.push_back(SoapMember<&Krafa::Athugasemdalina1>("Athugasemdalina1"));
  members.push_back(SoapMember<&Krafa::Athugasemdalina2>("Athugasemdalina2"));
  // An array member also names its registered array type. The text has to equal the one given to
  // RegisterArray in RegisterTypes; the compiler does not tie the two together.
  members.push_back(SoapMember<&Krafa::Hreyfingar>("Hreyfingar", "ArrayOfKrofulidur"));
  WSISBKrofurAdd("Krafa", std::move(members), &CreateRemotable<Krafa>);
}

void RegisterUppreiknudKrafa() {
  std::vector<TSoapMember> members;
  // Finds the base by its registered name, so Krafa must already be in the registry. Its 46 rows
  // come first and the 11 below follow, 57 in total: XML Schema extension likewise puts the base
  // type's elements ahead of the added ones.
  AppendSoapBaseMembers(members, "Krafa");
  members.push_back(SoapMember<&UppreiknudKrafa::Eftirstodvar>("Eftirstodvar"));
  members.push_back(SoapMember<&UppreiknudKrafa::Skuldfaerist>("Skuldfaerist"));
  members.push_back(SoapMember<&UppreiknudKrafa::OgreittTilkynningargjald>("OgreittTilkynningargjald"));
  members.push_back(SoapMember<&UppreiknudKrafa::OgreiddirDrattarvextir>("OgreiddirDrattarvextir"));
  members.push_back(SoapMember<&UppreiknudKrafa::UppaedTilGreidsluIDag>("UppaedTilGreidsluIDag"));
  members.push_back(SoapMember<&UppreiknudKrafa::TilkynningargjaldTilGreidsluIDag>("TilkynningargjaldTilGreidsluIDag"));
  members.push_back(SoapMember<&UppreiknudKrafa::VanskilagjaldTilGreidsluIDag>("VanskilagjaldTilGreidsluIDag"));
  members.push_back(SoapMember<&UppreiknudKrafa::DrattarvextirTilGreidsluIDag>("DrattarvextirTilGreidsluIDag"));
  members.push_back(SoapMember<&UppreiknudKrafa::Villubod>("Villubod"));
  // Enum members name their registered enumeration, whose text list links numbers to wire text. A
  // new object holds 0 in both this member and Prentun, that is _GREIDD and BANKI_PRENTAR, so
  // these values can also mean that nothing was read into them.
  members.push_back(SoapMember<&UppreiknudKrafa::Stada>("Stada", "StadaKrofu"));
  members.push_back(SoapMember<&UppreiknudKrafa::Prentun>("Prentun", "PrentunKrofu"));
  WSISBKrofurAdd("UppreiknudKrafa", std::move(members), &CreateRemotable<UppreiknudKrafa>);
}

// Shares many member names with Krafa but does not derive from it, so a change to one list never
// reaches the other.
void RegisterGreidsla() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&Greidsla::Bankanumer>("Bankanumer"));
  members.push_back(SoapMember<&Greidsla::Hofudbok>("Hofudbok"));
  members.push_back(SoapMember<&Greidsla::Krofunumer>("Krofunumer"));
  members.push_back(SoapMember<&Greidsla::Gjalddagi>("Gjalddagi"));
  members.push_back(SoapMember<&Greidsla::KennitalaKrofuhafa>("KennitalaKrofuhafa"));
  members.push_back(SoapMember<&Greidsla::KennitalaGreidanda>("KennitalaGreidanda"));
  members.push_back(SoapMember<&Greidsla::Vidskiptanumer>("Vidskiptanumer"));
  members.push_back(SoapMember<&Greidsla::Upphaed>("Upphaed"));
  members.push_back(SoapMember<&Greidsla::Eindagi>("Eindagi"));
  members.push_back(SoapMember<&Greidsla::Audkenni>("Audkenni"));
  members.push_back(SoapMember<&Greidsla::Tilvisun>("Tilvisun"));
  members.push_back(SoapMember<&Greidsla::Nidurfellingardagur>("Nidurfellingardagur"));
  members.push_back(SoapMember<&Greidsla::Textalykill>("Textalykill"));
  members.push_back(SoapMember<&Greidsla::Innlausnarbanki>("Innlausnarbanki"));
  members.push_back(SoapMember<&Greidsla::Hreyfingardagur>("Hreyfingardagur"));
  members.push_back(SoapMember<&Greidsla::Sedilnumer>("Sedilnumer"));
  members.push_back(SoapMember<&Greidsla::Vanskilagjaldskodi>("Vanskilagjaldskodi"));
  members.push_back(SoapMember<&Greidsla::Vanskilagjald1>("Vanskilagjald1"));
  members.push_back(SoapMember<&Greidsla::Vanskilagjald2>("Vanskilagjald2"));
  members.push_back(SoapMember<&Greidsla::DagafjoldiVanskilagjalds1>("DagafjoldiVanskilagjalds1"));
  members.push_back(SoapMember<&Greidsla::DagafjoldiVanskilagjalds2>("DagafjoldiVanskilagjalds2"));
  members.push_back(SoapMember<&Greidsla::Afslattarkodi>("Afslattarkodi"));
  members.push_back(SoapMember<&Greidsla::Afslattur1>("Afslattur1"));
  members.push_back(SoapMember<&Greidsla::Afslattur2>("Afslattur2"));
  members.push_back(SoapMember<&Greidsla::DagafjoldiAfslattar1>("DagafjoldiAfslattar1"));
  members.push_back(SoapMember<&Greidsla::DagafjoldiAfslattar2>("DagafjoldiAfslattar2"));
  members.push_back(SoapMember<&Greidsla::TilkynningarOgGreidslugjald1>("TilkynningarOgGreidslugjald1"));
  members.push_back(SoapMember<&Greidsla::TilkynningarOgGreidslugjald2>("TilkynningarOgGreidslugjald2"));
  members.push_back(SoapMember<&Greidsla::AnnarVanskilakostnadur>("AnnarVanskilakostnadur"));
  members.push_back(SoapMember<&Greidsla::Innborgunarkodi>("Innborgunarkodi"));
  members.push_back(SoapMember<&Greidsla::Greidslukodi>("Greidslukodi"));
  // This row and the next two run in the reverse of Krafa's order, where Drattavaxtaprosenta comes
  // first and Drattavaxtastofnkodi last. Wire order belongs to each type separately.
  members.push_back(SoapMember<&Greidsla::Drattavaxtastofnkodi>("Drattavaxtastofnkodi"));
  members.push_back(SoapMember<&Greidsla::Drattavaxtaregla>("Drattavaxtaregla"));
  members.push_back(SoapMember<&Greidsla::Drattavaxtaprosenta>("Drattavaxtaprosenta"));
  members.push_back(SoapMember<&Greidsla::Gengistegund>("Gengistegund"));
  members.push_back(SoapMember<&Greidsla::Mynt>("Mynt"));
  members.push_back(SoapMember<&Greidsla::Gengisbanki>("Gengisbanki"));
  members.push_back(SoapMember<&Greidsla::Gengiskodi>("Gengiskodi"));
  members.push_back(SoapMember<&Greidsla::Birtingarkodi>("Birtingarkodi"));
  members.push_back(SoapMember<&Greidsla::Vaxtadagsetning>("Vaxtadagsetning"));
  members.push_back(SoapMember<&Greidsla::Innborgunardagur>("Innborgunardagur"));
  members.push_back(SoapMember<&Greidsla::Innborgunarupphaed>("Innborgunarupphaed"));
  members.push_back(SoapMember<&Greidsla::Drattarvextir>("Drattarvextir"));
  members.push_back(SoapMember<&Greidsla::GreiddUpphaed>("GreiddUpphaed"));
  members.push_back(SoapMember<&Greidsla::SkattaUpphaed>("SkattaUpphaed"));
  members.push_back(SoapMember<&Greidsla::VeitturAfslattur>("VeitturAfslattur"));
  members.push_back(SoapMember<&Greidsla::GreittTilkynningargjald>("GreittTilkynningargjald"));
  members.push_back(SoapMember<&Greidsla::GreittVanskilagjald>("GreittVanskilagjald"));
  members.push_back(SoapMember<&Greidsla::GreiddurAnnarVanskilakostnadur>("GreiddurAnnarVanskilakostnadur"));
  members.push_back(SoapMember<&Greidsla::GreiddurAnnarKostnadur>("GreiddurAnnarKostnadur"));
  members.push_back(SoapMember<&Greidsla::OgreittTilkynningargjald>("OgreittTilkynningargjald"));
  members.push_back(SoapMember<&Greidsla::Bunkanumer>("Bunkanumer"));
  // The first name is the registry key and the last the wire name. Whatever refers to this type
  // inside the registry, as ArrayOfGreidsla does, must use the key.
  WSISBKrofurAdd("KrofurGreidsla", std::move(members), &CreateRemotable<Greidsla>, "Greidsla");
}

void RegisterBeingreidslubeidni() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&Beingreidslubeidni::Textalykill>("Textalykill"));
  members.push_back(SoapMember<&Beingreidslubeidni::Vidskiptanumer>("Vidskiptanumer"));
  members.push_back(SoapMember<&Beingreidslubeidni::KennitalaKrofuhafa>("KennitalaKrofuhafa"));
  members.push_back(SoapMember<&Beingreidslubeidni::KennitalaGreidanda>("KennitalaGreidanda"));
  members.push_back(SoapMember<&Beingreidslubeidni::BankiKrofuhafa>("BankiKrofuhafa"));
  members.push_back(SoapMember<&Beingreidslubeidni::GildirFra>("GildirFra"));
  members.push_back(SoapMember<&Beingreidslubeidni::GildirTil>("GildirTil"));
  // Uses a two-value enumeration of its own, not the StadaKrofu of the member with the same name
  // in UppreiknudKrafa. A new object holds 0, which is VIRK.
  members.push_back(SoapMember<&Beingreidslubeidni::Stada>("Stada", "BeingreidslubeidniStada"));
  members.push_back(SoapMember<&Beingreidslubeidni::DagsetningStodu>("DagsetningStodu"));
  WSISBKrofurAdd("Beingreidslubeidni", std::move(members), &CreateRemotable<Beingreidslubeidni>);
}

// Describes the interface to the client: each operation's name, its parameters in order and the
// result type where one is declared. The methods below pass their arguments without names, so the
// parameter order here is what gives each argument its meaning.
void WSISBKrofurRegisterInterface() {
  TSoapInterfaceInfo info;
  // Service looks the interface up by exactly this text.
  info.Name = "KrofurWSSoap";
  info.Namespace = kIsbServiceNamespace;
  info.Encoding = "utf-8";
  // The placeholder stands for the name of the operation being called, so for StofnaKrofu the
  // action is the namespace followed by "/StofnaKrofu".
  info.SOAPActionPattern = std::string(kIsbServiceNamespace) + "/%operationName%";
  const TSoapKind Int = TSoapKind::Int, Str = TSoapKind::String, Dec = TSoapKind::Decimal,
                  Date = TSoapKind::DateTime, Obj = TSoapKind::Object, Arr = TSoapKind::Array,
                  Enum = TSoapKind::Enum;
  // One description shared by the four operations that send a single whole claim.
  const TSoapParam krafa = SoapParam("krafa", Obj, "Krafa");
  // The five values that together point at one claim. SaekjaGreidsluKrofu and SaekjaKrofu both use
  // this list, the first answering an array of payments and the second a single object, so a
  // change here alters both requests.
  const std::vector<TSoapParam> claimKey = {SoapParam("kennitalaKrofuhafa", Str), SoapParam("banki", Int),
                                            SoapParam("hofudbok", Int), SoapParam("krofunumer", Int),
                                            SoapParam("gjalddagi", Date)};
  // The result follows the parameters: StofnaKrofubunka answers a decimal, SaekjaKrofubunkasvar an
  // ArrayOfUppreiknudKrafa. A method that reads such an array must give TakeSoapItems the class
  // registered as its element. Type names are plain text here, so a misspelt one still compiles.
  info.Operations = {
      SoapOperation("StofnaKrofu", {krafa}),
      SoapOperation("EndurvekjaKrofu", {krafa}),
      SoapOperation("FellaKrofu", {krafa}),
      SoapOperation("BreytaKrofu", {krafa}),
      SoapOperation("StofnaKrofubunka", {SoapParam("krofur", Arr, "ArrayOfKrafa")}, Dec),
      SoapOperation("SaekjaKrofubunkasvar", {SoapParam("bunkanumer", Dec)}, Arr, "ArrayOfUppreiknudKrafa"),
      SoapOperation("SaekjaGreidslurKrafnaTimabil",
                {SoapParam("kennitalaKrofuhafa", Str), SoapParam("audkenni", Str), SoapParam("dagsetningFra", Date),
                 SoapParam("dagsetningTil", Date)},
                Arr, "ArrayOfGreidsla"),
      SoapOperation("SaekjaGreidslurKrafna", {SoapParam("kennitalaKrofuhafa", Str), SoapParam("audkenni", Str)}, Arr,
                "ArrayOfGreidsla"),
      SoapOperation("SaekjaGreidsluKrofu", claimKey, Arr, "ArrayOfGreidsla"),
      SoapOperation("SaekjaKrofur",
                {SoapParam("kennitalaKrofuhafa", Str), SoapParam("audkenni", Str), SoapParam("gjalddagiFra", Date),
                 SoapParam("gjalddagiTil", Date), SoapParam("astand", Enum, "AstandKrofu")},
                Arr, "ArrayOfUppreiknudKrafa"),
      SoapOperation("SaekjaKrofu", claimKey, Obj, "UppreiknudKrafa"),
      SoapOperation("StofnaKrofuskra", {SoapParam("tegund", Enum, "TegundKrofuskra")}, Dec),
      SoapOperation("SaekjaKrofuskrasvar", {SoapParam("tegund", Enum, "TegundKrofuskra"), SoapParam("bunkanumer", Dec)}),
      SoapOperation("SaekjaKrofuupplysingaskra", {SoapParam("tegundFyrirspurnar", Enum, "TegundKrofufyrirspurnar")}),
      SoapOperation("SaekjaAllarBeingreidslubeidnir", {SoapParam("kennitalaKrofuhafa", Str)}, Arr,
                "ArrayOfBeingreidslubeidni"),
      SoapOperation("SaekjaBeingreidslubeidnir", {SoapParam("kennitalaKrofuhafa", Str), SoapParam("textalykill", Str)}, Arr,
                "ArrayOfBeingreidslubeidni"),
      SoapOperation("SaekjaBeingreidslubeidnaHreyfingar", {SoapParam("kennitalaKrofuhafa", Str), SoapParam("textalykill", Str)},
                Arr, "ArrayOfBeingreidslubeidni"),
      SoapOperation("SaekjaAllarBeingreidslubeidnaHreyfingar", {SoapParam("kennitalaKrofuhafa", Str)}, Arr,
                "ArrayOfBeingreidslubeidni"),
  };
  SoapRegistry().RegisterInterface(std::move(info));
}

// Fetches the interface for one call. RegisterTypes goes first so that the lookup cannot run ahead
// of the registration; once that has succeeded, it costs little more than a check of the flag.
const TSoapInterfaceInfo& Service() {
  RegisterTypes();
  return SoapRegistry().Interface("KrofurWSSoap");
}

}  // namespace

// call_once makes concurrent first callers wait until the whole set is in, so none of them goes on
// with half of it. If a registration throws, the flag stays unset and the next call starts again
// from the top. Nothing run inside the lambda may call this function or Service, because entering
// call_once again on the same flag can deadlock.
void RegisterTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSIsbGreidslur::RegisterTypes();
    TSoapRegistry& registry = SoapRegistry();
    // The position of a text is its enumerator's number: L_GFR__IINNHEIMTA is 3 and so is the
    // index of "LÖGFRÆÐIINNHEIMTA". Inserting or sorting must be done in the enum and here
    // together. The literals hold non-ASCII letters, so the file's encoding and the compiler's
    // character set decide the bytes, and the interface declares utf-8.
    registry.RegisterEnum({"StadaKrofu", kIsbServiceNamespace,
                           {"ÓGREIDD", "GREIDD", "MILLINNHEIMTA", "LÖGFRÆÐIINNHEIMTA", "NIÐURFELLD", "VILLA"}});
    registry.RegisterEnum({"PrentunKrofu", kIsbServiceNamespace, {"BANKI_PRENTAR", "KROFUHAFI_PRENTAR"}});
    // Shares five texts with StadaKrofu but in another order: "NIÐURFELLD" is 4 there and 2 here,
    // "MILLINNHEIMTA" 2 there and 3 here. A cast from one enum to the other would change the
    // meaning, so convert value by value.
    registry.RegisterEnum({"AstandKrofu", kIsbServiceNamespace,
                           {"ÓGREIDD", "GREIDD", "NIÐURFELLD", "MILLINNHEIMTA", "LÖGFRÆÐIINNHEIMTA", "ALLAR_KROFUR"}});
    registry.RegisterEnum({"TegundKrofuskra", kIsbServiceNamespace, {"IK_140_TEXTASKRA", "IK_140_XMLSKRA"}});
    // The same text as in TegundKrofuskra under another number: it is 1 there and 0 here, as
    // IK_140_XMLSKRA2.
    registry.RegisterEnum({"TegundKrofufyrirspurnar", kIsbServiceNamespace, {"IK_140_XMLSKRA"}});
    registry.RegisterEnum({"BeingreidslubeidniStada", kIsbServiceNamespace, {"VIRK", "OVIRK"}});
    RegisterKrofulidur();
    // Placed ahead of Krafa, whose Hreyfingar member refers to this name; the other arrays follow
    // once their element types are in.
    registry.RegisterArray({"ArrayOfKrofulidur", kIsbServiceNamespace, "Krofulidur"});
    RegisterKrafa();
    RegisterUppreiknudKrafa();
    RegisterGreidsla();
    RegisterBeingreidslubeidni();
    registry.RegisterArray({"ArrayOfKrafa", kIsbServiceNamespace, "Krafa"});
    registry.RegisterArray({"ArrayOfUppreiknudKrafa", kIsbServiceNamespace, "UppreiknudKrafa"});
    // The element is given by registry key, not by its wire name, so that it means the claims type
    // and not the payments one.
    registry.RegisterArray({"ArrayOfGreidsla", kIsbServiceNamespace, "KrofurGreidsla"});
    registry.RegisterArray({"ArrayOfBeingreidslubeidni", kIsbServiceNamespace, "Beingreidslubeidni"});
    // Comes last because the operations refer by name to the objects, arrays and enumerations
    // registered above.
    WSISBKrofurRegisterInterface();
  });
}

// Keeps only a reference, so the client must outlive this object. Registering here has the types
// in place before the first call is made.
KrofurWSSoap::KrofurWSSoap(TzvSoapClient& client) : client_(client) { RegisterTypes(); }

// The claim travels as a pointer to the caller's object, with no copy made here and no ownership
// passed. This and the next three methods differ only in the operation name, which must match an
// entry in the interface, and they leave any reply unread.
void KrofurWSSoap::StofnaKrofu(const Krafa& krafa) { client_.Invoke(Service(), "StofnaKrofu", {{"", &krafa}}); }
void KrofurWSSoap::EndurvekjaKrofu(const Krafa& krafa) { client_.Invoke(Service(), "EndurvekjaKrofu", {{"", &krafa}}); }
void KrofurWSSoap::FellaKrofu(const Krafa& krafa) { client_.Invoke(Service(), "FellaKrofu", {{"", &krafa}}); }
void KrofurWSSoap::BreytaKrofu(const Krafa& krafa) { client_.Invoke(Service(), "BreytaKrofu", {{"", &krafa}}); }

std::unique_ptr<TXSDecimal> KrofurWSSoap::StofnaKrofubunka(const TArrayOf<Krafa>& krofur) {
  // An array goes in the argument's third slot, so the object slot before it is filled with null.
  TSoapReply reply = client_.Invoke(Service(), "StofnaKrofubunka", {{"", nullptr, &krofur}});
  // A missing result gives null instead of a zero, so callers must test the pointer before using
  // the number.
  if (!reply.Present) return nullptr;
  auto number = std::make_unique<TXSDecimal>();
  number->XSToNative(reply.Text);
  return number;
}

// Takes the batch number as the same decimal type that StofnaKrofubunka returns, so that result
// can be passed on once it has been checked for null.
std::vector<std::unique_ptr<UppreiknudKrafa>> KrofurWSSoap::SaekjaKrofubunkasvar(const TXSDecimal& bunkanumer) {
  return TakeSoapItems<UppreiknudKrafa>(client_.Invoke(Service(), "SaekjaKrofubunkasvar", {{bunkanumer.NativeToXS()}}));
}

std::vector<std::unique_ptr<Greidsla>> KrofurWSSoap::SaekjaGreidslurKrafnaTimabil(const std::string& kennitalaKrofuhafa,
                                                                                const std::string& audkenni,
                                                                                const TXSDateTime& dagsetningFra,
                                                                                const TXSDateTime& dagsetningTil) {
  // The four texts follow the operation's parameter order: two strings, then the start and end
  // dates in XML Schema form. Each pair shares a type, so swapping its two values would still
  // compile and send a different question.
  return TakeSoapItems<Greidsla>(client_.Invoke(
      Service(), "SaekjaGreidslurKrafnaTimabil",
      {{kennitalaKrofuhafa}, {audkenni}, {dagsetningFra.NativeToXS()}, {dagsetningTil.NativeToXS()}}));
}

}  // namespace WSIsbkrofur

}  // namespace zv

/*
 * Registers two more of the bank's SOAP interfaces and wraps their operations as C++ methods.
 * YfirlitWSSoap asks for account statement entries and for exchange rates and returns them as
 * lists of owned objects; BirtingakerfiWSSoap sends a named file's content and returns nothing.
 * One function, WSYfirlit::RegisterTypes, registers both interfaces together with the message
 * types, so the second class, though in another namespace, depends on it before each lookup.
 */
#include "links/ws_isb_yfirlit.h"

#include <mutex>

#include "links/soap_client.h"
#include "links/ws_isb_greidslur.h"

namespace zv {

namespace WSYfirlit {

namespace {

void WSISBYfirlitAdd(const char* name, std::vector<TSoapMember> members, std::unique_ptr<TRemotable> (*create)()) {
  SoapRegistry().RegisterType({name, kIsbServiceNamespace, std::move(members), create, ""});
}

// The rows give the elements in sequence, each pairing a C++ member with the text used on the
// wire. The type's registered name is repeated as the element of ArrayOfReikningsyfirlitFaersla,
// so the two texts have to change together.
void RegisterReikningsyfirlitFaersla() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Faerslulykill>("Faerslulykill"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Textalykill>("Textalykill"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Tilvisunarnumer>("Tilvisunarnumer"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Vaxtadagur>("Vaxtadagur"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Sedilnumer>("Sedilnumer"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Hreyfingardagur>("Hreyfingardagur"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Upphaed>("Upphaed"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Innlausnarbanki>("Innlausnarbanki"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Bunkanumer>("Bunkanumer"));
  members.push_back(SoapMember<&ReikningsyfirlitFaersla::Stada>("Stada"));
  WSISBYfirlitAdd("ReikningsyfirlitFaersla", std::move(members), &CreateRemotable<ReikningsyfirlitFaersla>);
}

void RegisterGengi() {
  std::vector<TSoapMember> members;
  members.push_back(SoapMember<&Gengi::AudkenniMyntar>("AudkenniMyntar"));
  members.push_back(SoapMember<&Gengi::HeitiMyntar>("HeitiMyntar"));
  members.push_back(SoapMember<&Gengi::Solugengi>("Solugengi"));
  members.push_back(SoapMember<&Gengi::Kaupgengi>("Kaupgengi"));
  members.push_back(SoapMember<&Gengi::Fundargengi>("Fundargengi"));
  WSISBYfirlitAdd("Gengi", std::move(members), &CreateRemotable<Gengi>);
}

// Here the operations are written out field by field: name, parameters, whether there is a result,
// and the result itself. The result element's name is the operation's name plus "Result", as in
// SaekjaGengiResult.
void RegisterInterfaces() {
  const TSoapKind Int = TSoapKind::Int, Str = TSoapKind::String, Date = TSoapKind::DateTime;
  TSoapInterfaceInfo statements;
  statements.Name = "YfirlitWSSoap";
  statements.Namespace = kIsbServiceNamespace;
  statements.SOAPActionPattern = std::string(kIsbServiceNamespace) + "/%operationName%";
  statements.Operations = {
      {"SaekjaReikningsyfirlit",
       {SoapParam("banki", Int), SoapParam("hofudbok", Int), SoapParam("reikningsnumer", Int), SoapParam("fra", Date),
        SoapParam("til", Date), SoapParam("faerslaFra", Int), SoapParam("faerslaTil", Int)},
       true,
       SoapParam("SaekjaReikningsyfirlitResult", TSoapKind::Array, "ArrayOfReikningsyfirlitFaersla")},
      {"SaekjaGengi",
       {SoapParam("dagsetning", Date), SoapParam("tegund", TSoapKind::Enum, "TegundGengis")},
       true,
       SoapParam("SaekjaGengiResult", TSoapKind::Array, "ArrayOfGengi")},
  };
  SoapRegistry().RegisterInterface(std::move(statements));
  TSoapInterfaceInfo publishing;
  publishing.Name = "BirtingakerfiWSSoap";
  publishing.Namespace = kIsbServiceNamespace;
  // One fixed action, whatever the operation is called.
  publishing.SOAPActionPattern = std::string(kIsbServiceNamespace) + "/SendaSkra";
  // Declares no result: the flag is false and the result description stays empty, which fits a
  // method that returns void.
  publishing.Operations = {{"SendaSkra", {SoapParam("skraarnafn", Str), SoapParam("innihald", Str), SoapParam("kennitala", Str)}, false, {}}};
  SoapRegistry().RegisterInterface(std::move(publishing));
}

// The name must be one that RegisterInterfaces has set; registration runs first so that the lookup
// finds it.
const TSoapInterfaceInfo& WSISBYfirlitService(const char* name) {
  RegisterTypes();
  return SoapRegistry().Interface(name);
}

}  // namespace

// The once-flag covers both interfaces, whichever class is constructed first. A throw leaves it
// unset, so a later call repeats the whole sequence.
void RegisterTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    TSoapRegistry& registry = SoapRegistry();
    // Order matters, because SaekjaGengi uses the enum's number as an index into these texts.
    registry.RegisterEnum(
        {"TegundGengis", kIsbServiceNamespace, {"ALMENNT_GENGI", "SEDLAGENGI", "TOLLGENGI", "TOLLGENGI_KAUP_SALA"}});
    RegisterReikningsyfirlitFaersla();
    RegisterGengi();
    registry.RegisterArray({"ArrayOfReikningsyfirlitFaersla", kIsbServiceNamespace, "ReikningsyfirlitFaersla"});
    registry.RegisterArray({"ArrayOfGengi", kIsbServiceNamespace, "Gengi"});
    RegisterInterfaces();
  });
}

YfirlitWSSoap::YfirlitWSSoap(TzvSoapClient& client) : client_(client) { RegisterTypes(); }

std::vector<std::unique_ptr<ReikningsyfirlitFaersla>> YfirlitWSSoap::SaekjaReikningsyfirlit(
    int32_t banki, int32_t hofudbok, int32_t reikningsnumer, const TXSDateTime& fra, const TXSDateTime& til,
    int32_t faerslaFra, int32_t faerslaTil) {
  // Numbers and dates become text in the order the operation declares. Five of the seven arguments
  // are plain int32_t, so the compiler would not notice if two of them changed places.
  return TakeSoapItems<ReikningsyfirlitFaersla>(
      client_.Invoke(WSISBYfirlitService("YfirlitWSSoap"), "SaekjaReikningsyfirlit",
                     {{SoapIntText(banki)}, {SoapIntText(hofudbok)}, {SoapIntText(reikningsnumer)}, {fra.NativeToXS()},
                      {til.NativeToXS()}, {SoapIntText(faerslaFra)}, {SoapIntText(faerslaTil)}}));
}

std::vector<std::unique_ptr<Gengi>> YfirlitWSSoap::SaekjaGengi(const TXSDateTime& dagsetning, TegundGengis tegund) {
  // This lookup comes before WSISBYfirlitService is called and so relies on the constructor having
  // registered TegundGengis. The number then picks the wire text: 0 gives "ALMENNT_GENGI" and 2
  // gives "TOLLGENGI".
  const TSoapEnumInfo& kinds = SoapRegistry().Enum("TegundGengis");
  return TakeSoapItems<Gengi>(client_.Invoke(WSISBYfirlitService("YfirlitWSSoap"), "SaekjaGengi",
                                         {{dagsetning.NativeToXS()}, {kinds.WireNames.at(tegund)}}));
}

}  // namespace WSYfirlit

namespace WSIsbBirtingakerfi {

// Borrows the client, which must live at least as long as this object.
BirtingakerfiWSSoap::BirtingakerfiWSSoap(TzvSoapClient& client) : client_(client) { WSYfirlit::RegisterTypes(); }

void BirtingakerfiWSSoap::SendaSkra(const std::string& skraarnafn, const std::string& innihald,
                                    const std::string& kennitala) {
  WSYfirlit::RegisterTypes();
  // The content goes out as an ordinary string parameter and is not encoded here, so the caller
  // must supply it in the text form the service expects.
  client_.Invoke(SoapRegistry().Interface("BirtingakerfiWSSoap"), "SendaSkra", {{skraarnafn}, {innihald}, {kennitala}});
}

}  // namespace WSIsbBirtingakerfi

}  // namespace zv

#include "edocs/bdocs_documents.h"

#include <cmath>
#include <cstdlib>

#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"

namespace zv {

std::string TzvBDocsObject::Text(const char* method) const {
  if (!fNode) return {};
  auto it = fNode->Values.find(method);
  return it == fNode->Values.end() ? std::string() : it->second;
}

double TzvBDocsObject::Number(const char* method) const {
  const std::string text = Text(method);
  if (text.empty()) return 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // "nan", "inf" and "1e400" read as numbers that are none: unreadable, as any other text.
  return end != nullptr && *end == '\0' && std::isfinite(value) ? value : 0;
}

bool TzvBDocsObject::Flag(const char* method) const {
  const std::string text = Text(method);
  return text == "1" || text == "true";
}

int TzvBDocsObject::Count(const char* method) const {
  if (!fNode) return 0;
  auto it = fNode->Objects.find(method);
  return it == fNode->Objects.end() ? 0 : static_cast<int>(it->second.size());
}

std::shared_ptr<const TzvUblNode> TzvBDocsObject::Object(const char* method, int index) const {
  if (!fNode || index < 0) return nullptr;
  auto it = fNode->Objects.find(method);
  if (it == fNode->Objects.end() || static_cast<size_t>(index) >= it->second.size()) return nullptr;
  return it->second[static_cast<size_t>(index)];
}

namespace {

constexpr const char* kIcelandicIdScheme = "0196";
// The older Icelandic profile's name of the same scheme ("kennitala").
constexpr const char* kIcelandicIdSchemeOlder = "IS:KT";

struct PartyId {
  std::string Id, Element;
  bool IdentityNumber = false;
};

// The supplier's ids in the order they are tried; see IBDocsSupplierParty.
PartyId ChooseSupplierId(const IBDocsSupplierParty& party) {
  std::vector<std::pair<PartyId, std::string>> written;  // (id and element, scheme)
  for (int i = 0; i < party.GetPartyIdentificationCount(); ++i) {
    const IBDocsPartyIdentification p = party.GetPartyIdentification(i);
    if (!p.GetID().empty())
      written.push_back({{p.GetID(), "cac:PartyIdentification/cbc:ID"}, _BOff_(p.GetSchemeID())});
  }
  const size_t identifications = written.size();
  if (!party.GetEndpointID().empty())
    written.push_back({{party.GetEndpointID(), "cbc:EndpointID"}, _BOff_(party.GetEndpointSchemeID())});
  if (!party.GetCompanyID().empty())
    written.push_back(
        {{party.GetCompanyID(), "cac:PartyLegalEntity/cbc:CompanyID"}, _BOff_(party.GetCompanySchemeID())});
  for (auto& [id, scheme] : written)
    if (scheme == kIcelandicIdScheme) return {id.Id, id.Element, true};
  // Ten digits that pass the check under another scheme are that scheme's number (a Belgian
  // enterprise number, say), not an identity number.
  for (auto& [id, scheme] : written)
    if ((scheme.empty() || scheme == kIcelandicIdSchemeOlder) && IcelandicIdentityNumber(BOff(_BOff_(id.Id), U'-'))) return {id.Id, id.Element, true};
  if (identifications > 0) return written.front().first;
  // Not a national id: the legal entity's registration before the address of the access point.
  for (auto it = written.rbegin(); it != written.rend(); ++it)
    if (it->first.Element == "cac:PartyLegalEntity/cbc:CompanyID") return it->first;
  return written.empty() ? PartyId{} : written.front().first;
}

}  // namespace

std::string IBDocsSupplierParty::GetID() const { return ChooseSupplierId(*this).Id; }

std::string IBDocsSupplierParty::GetIDElement() const { return ChooseSupplierId(*this).Element; }

bool IBDocsSupplierParty::IdIsIdentityNumber() const { return ChooseSupplierId(*this).IdentityNumber; }

std::string IBDocsSupplierParty::GetName() const {
  const std::string name = GetPartyName();
  return name.empty() ? GetRegistrationName() : name;
}

}  // namespace zv

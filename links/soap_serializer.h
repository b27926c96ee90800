// The message texts of the SOAP client: the request envelope of an operation, the reading of its
// answer or fault, and any registered message object to and from XML. SOAP 1.1, document style,
// literal; the envelope prefix is "SOAP-ENV" with the xsi and xsd prefixes declared on it. Each
// member element is in the namespace of the type that declares it, declared as the default
// namespace only where it changes; attributes are unqualified. Members are read by local name.
// An unassigned nillable object or list is an empty element with xsi:nil="true" (the prefix
// declared on it outside an envelope); any nil element reads back as unassigned.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exception.h"
#include "links/soap_registry.h"

namespace zv {

// A SOAP fault of the service: Message is the fault string, FaultDetail the text inside the
// fault's detail element as it came (empty when there is none).
class ESOAPFault : public Exception {
public:
  ESOAPFault(std::string faultCode, std::string message, std::string faultDetail);
  ~ESOAPFault() override;
  std::string FaultCode;
  std::string FaultDetail;
};

// One argument of a call: the wire text of a scalar (an enumeration's wire name), or the object.
struct TSoapArg {
  std::string Text;
  const TRemotable* Object = nullptr;
  // A list parameter: one element of the parameter's name holding one element per item.
  const TSoapArray* Array = nullptr;
};

// The value of an answer: absent, a scalar's text, or a new object owned by the receiver.
struct TSoapReply {
  bool Present = false;
  std::string Text;
  std::unique_ptr<TRemotable> Object;
  // The items of a list result, in order.
  std::vector<std::unique_ptr<TRemotable>> Items;
};

// The items of a list answer as objects of their type, owned by the caller.
template <class T>
std::vector<std::unique_ptr<T>> TakeSoapItems(TSoapReply reply) {
  std::vector<std::unique_ptr<T>> items;
  for (auto& item : reply.Items) items.emplace_back(static_cast<T*>(item.release()));
  return items;
}

// The whole request text: the operation's element in the interface's namespace holding one
// element per parameter (in the parameter's own namespace where it has one; an XML-fragment
// parameter as XML, not as text), or, for an operation whose one parameter is a literal
// parameter, that object itself as the body's element. Throws Exception when the arguments do not match the
// operation's parameters (count, or an object missing), or an XML member is not well-formed;
// throws EConvertError naming the member when a text holds a character no XML message can carry
// (NUL, a control character other than tab and line breaks): such a text is never sent cut.
std::string BuildSoapRequest(const TSoapInterfaceInfo& service, const TSoapOperation& operation,
                             const std::vector<TSoapArg>& args);

// Reads the answer of an operation: the result element inside the answer's element, or for a
// literal-parameter result the answer's element itself. Throws ESOAPFault for a fault, Exception naming the parser's
// reason for text that is not well-formed XML or no SOAP envelope, EConvertError for a value that
// does not convert. Never loads a DTD or an external entity.
TSoapReply ParseSoapResponse(const TSoapOperation& operation, std::string_view response);

// The object as one element of that name in the type's namespace (no XML declaration); refuses
// a text as BuildSoapRequest does.
std::string SoapObjectToXML(const TRemotable& object, const TSoapTypeInfo& type, std::string_view elementName);
// A new object of the type read from an element text as SoapObjectToXML writes it; members the
// text lacks keep their defaults. Throws as ParseSoapResponse.
std::unique_ptr<TRemotable> SoapObjectFromXML(std::string_view xml, const TSoapTypeInfo& type);

}  // namespace zv

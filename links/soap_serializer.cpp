/*
 * Converts message objects to SOAP request text and service answers back to objects, guided by the
 * member tables in the registry instead of code per type. BuildSoapRequest builds a pugixml
 * document, and WriteObject and WriteMembers call each other to descend into nested objects before
 * the tree is saved as text. ParseSoapResponse finds the body's answer, raises a fault as an
 * exception, and otherwise fills new objects through ReadObject and ReadMembers. Writers pass
 * along a scope, the default namespace in force at the parent, which must match the tree for
 * namespaces to come out right. Readers ignore namespaces and match elements by local name.
 */
#include "links/soap_serializer.h"

#include <cstring>
#include <pugixml.hpp>

#include "foundation/log_session.h"
#include "foundation/xml_writing.h"

namespace zv {

namespace {

constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Collects what pugixml prints. The printer may deliver its output in several pieces without a
// terminating NUL, so each piece is appended by its size.
struct StringWriter : pugi::xml_writer {
  std::string Text;
  void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
};

// The document as text: UTF-8, a text's carriage return as a character reference.
std::string SavedText(const pugi::xml_document& doc, unsigned flags) {
  return SaveXmlDocument(doc, "", flags, TXmlCharset::Utf8);
}

// A text's own node. Every text of every message type comes here or to TextAttribute: a text the
// message cannot carry (NUL, a control character) is refused before the message is sent, never
// cut at its NUL or sent as a reference no reader accepts.
void AppendText(pugi::xml_node element, const std::string& text, std::string_view name) {
  RequireXmlText(text, name);
  element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// The attribute name is written without a prefix, and a default namespace does not apply to
// attributes, so no scope is needed here.
void TextAttribute(pugi::xml_node element, const std::string& name, const std::string& text) {
  RequireXmlText(text, name);
  element.append_attribute(name.c_str()) = text.c_str();
}

// "soap:Body" gives "Body", and "Body" gives itself. The view points into the given name, so it
// must not outlive the node or attribute that holds it.
std::string_view LocalName(const char* name) {
  std::string_view n(name);
  size_t colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Returns the first match among the direct children only, or a null node. pugixml treats a null
// parent as one without children, so a failed lookup can be passed on without a check.
pugi::xml_node ChildByLocalName(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c.name()) == name) return c;
  return {};
}

pugi::xml_node FirstElement(pugi::xml_node parent) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

// The sender chooses its own prefix for nil, so any prefix counts. The xmlns test keeps a
// declaration such as xmlns:nil from passing for the attribute. "true" and "1" are the two
// spellings of true in XML Schema; the first matching attribute decides.
bool IsNil(pugi::xml_node node) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (LocalName(a.name()) == "nil" && std::strncmp(a.name(), "xmlns", 5) != 0)
      return std::string_view(a.value()) == "true" || std::string_view(a.value()) == "1";
  return false;
}

void WriteMembers(pugi::xml_node element, std::string_view scope, const TRemotable& object,
                  const TSoapTypeInfo& type);

// A child element in the namespace ns; the default namespace is declared again only where it
// changes, so a service whose types share one namespace never repeats it.
pugi::xml_node AppendElement(pugi::xml_node parent, std::string_view scope, std::string_view name,
                             std::string_view ns) {
  // A string_view need not end in NUL, while pugixml takes a C string, hence the copies. With
  // scope "urn:a", an ns of "urn:b" adds xmlns="urn:b"; an ns of "urn:a" or an empty one adds
  // nothing, and the element inherits the scope.
  pugi::xml_node element = parent.append_child(std::string(name).c_str());
  if (!ns.empty() && ns != scope) element.append_attribute("xmlns") = std::string(ns).c_str();
  return element;
}

// The element's own namespace: the one declared on it, else the scope it sits in.
std::string_view ElementScope(pugi::xml_node element, std::string_view scope) {
  // Children must be compared with the namespace now in force, not the one outside the element.
  // The returned view points into the document or to the caller's scope and copies neither.
  pugi::xml_attribute declared = element.attribute("xmlns");
  return declared ? std::string_view(declared.value()) : scope;
}

void WriteObject(pugi::xml_node parent, std::string_view scope, std::string_view name, std::string_view ns,
                 const TRemotable& object, const TSoapTypeInfo& type) {
  pugi::xml_node element = AppendElement(parent, scope, name, ns);
  WriteMembers(element, ElementScope(element, scope), object, type);
}

void WriteItems(pugi::xml_node parent, std::string_view scope, const TSoapArray& list, const TSoapArrayInfo& info,
                std::string_view itemName) {
  // An empty item name falls back to the element name of the item type. An empty list namespace
  // becomes the scope itself, so the items declare nothing. Where it differs, each item is
  // compared with the parent's scope, so three items carry three declarations.
  const TSoapTypeInfo& itemType = SoapRegistry().Type(info.ElementType);
  if (itemName.empty()) itemName = itemType.ElementName();
  const std::string_view ns = info.Namespace.empty() ? scope : std::string_view(info.Namespace);
  for (size_t i = 0; i < list.Count(); ++i) WriteObject(parent, scope, itemName, ns, list.Item(i), itemType);
}

// An empty element marked xsi:nil="true"; the prefix is declared on it where no holder declares it
// (a message written on its own, outside an envelope).
void AppendNil(pugi::xml_node parent, std::string_view scope, std::string_view name, std::string_view ns) {
  pugi::xml_node element = AppendElement(parent, scope, name, ns);
  bool declared = false;
  // The search climbs from the parent to the document root. Inside a request it ends at the
  // envelope, which declares the prefix. Outside one, a nil sibling is no ancestor, so each such
  // element declares the prefix for itself.
  for (pugi::xml_node n = parent; n && !declared; n = n.parent()) declared = n.attribute("xmlns:xsi");
  if (!declared) element.append_attribute("xmlns:xsi") = kSchemaInstanceNamespace;
  element.append_attribute("xsi:nil") = "true";
}

// A list of texts or numbers: one element per item, named itemName, in the namespace ns.
void WriteTextItems(pugi::xml_node parent, std::string_view scope, const std::vector<std::string>& texts,
                    std::string_view itemName, std::string_view ns) {
  for (const std::string& text : texts)
    AppendText(AppendElement(parent, scope, itemName, ns), text, itemName);
}

void WriteTextList(pugi::xml_node element, std::string_view scope, const TRemotable& object, const TSoapMember& m) {
  std::vector<std::string> texts;
  m.GetItemTexts(object, texts);
  // A repeated list has no element of its own that could be marked nil, so when empty it leaves no
  // trace in the message. Only a wrapped, nillable list is written as nil.
  if (texts.empty()) {
    if (m.Nillable && m.Form == TSoapForm::Wrapped) AppendNil(element, scope, m.Name, m.Namespace);
    return;
  }
  if (m.Form == TSoapForm::Repeated) {
    WriteTextItems(element, scope, texts, m.Name, m.Namespace);
    return;
  }
  const TSoapArrayInfo& info = SoapRegistry().Array(m.TypeName);
  pugi::xml_node holder = AppendElement(element, scope, m.Name, m.Namespace);
  const std::string_view holderScope = ElementScope(holder, scope);
  // For a list of texts the registry's ElementType serves as the item's element name when the
  // member gives none; no type is looked up for it.
  WriteTextItems(holder, holderScope, texts, m.ItemName.empty() ? info.ElementType : m.ItemName,
                 info.Namespace.empty() ? holderScope : std::string_view(info.Namespace));
}

void AppendFragment(pugi::xml_node element, const std::string& xml, std::string_view name) {
  if (xml.empty()) return;
  RequireXmlText(xml, name);
  // The fragment is parsed straight into the element, so its unprefixed elements take the default
  // namespace in force there. pugixml does not check prefixes, so the fragment must declare those
  // the surrounding message lacks. parse_default drops comments and processing instructions.
  pugi::xml_parse_result r = element.append_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) throw Exception(std::string("An XML member is not well-formed XML: ") + r.description());
}

void WriteMembers(pugi::xml_node element, std::string_view scope, const TRemotable& object,
                  const TSoapTypeInfo& type) {
  const TSoapRegistry& registry = SoapRegistry();
  // Members are written in registry order, which is therefore the order of the elements on the
  // wire.
  for (const TSoapMember& m : type.Members) {
    std::string text;
    if (IsSoapTextKind(m.Kind)) {
      // A getter that returns false leaves the member out altogether, with neither an empty
      // element nor an attribute.
      if (!m.GetText(object, text)) continue;
    } else if (m.Kind == TSoapKind::Enum) {
      if (m.Specified && !m.Specified(object)) continue;
      const TSoapEnumInfo& e = registry.Enum(m.TypeName);
      int ordinal = m.GetOrdinal(object);
      // The ordinal indexes WireNames directly, so it is checked first. With three names, 0 to 2
      // pass while -1 and 3 throw, and the exception abandons the whole message.
      if (ordinal < 0 || static_cast<size_t>(ordinal) >= e.WireNames.size())
        throw Exception("The value " + std::to_string(ordinal) + " is no member of " + e.Name);
      text = e.WireNames[ordinal];
    }
    switch (m.Kind) {
      case TSoapKind::Object:
        // An object never assigned is left out.
        if (const TRemotable* nested = m.GetObject(object))
          WriteObject(element, scope, m.Name, m.Namespace, *nested, registry.Type(m.TypeName));
        else if (m.Nillable)
          AppendNil(element, scope, m.Name, m.Namespace);
        break;
      case TSoapKind::Array: {
        if (m.GetItemTexts) {
          WriteTextList(element, scope, object, m);
          break;
        }
        // GetArray hands out the list for reading and writing alike; nothing here changes it.
        TSoapArray& list = m.GetArray(const_cast<TRemotable&>(object));
        if (list.Count() == 0) {
          if (m.Nillable && m.Form == TSoapForm::Wrapped) AppendNil(element, scope, m.Name, m.Namespace);
          break;
        }
        const TSoapArrayInfo& info = registry.Array(m.TypeName);
        if (m.Form == TSoapForm::Repeated) {
          // The temporary info replaces the list type's namespace with the member's, because
          // repeated items stand directly among the object's own members. It lives until
          // WriteItems returns. Its values follow the field order of TSoapArrayInfo.
          WriteItems(element, scope, list, {info.Name, m.Namespace, info.ElementType}, m.Name);
        } else {
          pugi::xml_node holder = AppendElement(element, scope, m.Name, m.Namespace);
          // The holder may have declared a new default namespace, so the items are written against
          // its scope and not the outer one.
          WriteItems(holder, ElementScope(holder, scope), list, info, m.ItemName);
        }
        break;
      }
      // Text kinds and enumerations arrive here with text already filled above.
      default:
        if (m.Form == TSoapForm::Attribute) {
          TextAttribute(element, m.Name, text);
        } else {
          // With the Text form the value becomes the content of the object's own element, so no
          // child is created.
          pugi::xml_node target =
              m.Form == TSoapForm::Text ? element : AppendElement(element, scope, m.Name, m.Namespace);
          if (m.Kind == TSoapKind::XmlFragment)
            AppendFragment(target, text, m.Name);
          else
            AppendText(target, text, m.Name);
        }
        break;
    }
  }
}

std::unique_ptr<TRemotable> ReadObject(pugi::xml_node element, const TSoapTypeInfo& type);

// Prints the parsed children again, so this is equivalent XML and not the sender's exact bytes.
// Namespace declarations on the node itself or above it are not copied in. A null node gives an
// empty text.
std::string InnerXML(pugi::xml_node node) {
  StringWriter w;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) c.print(w, "", pugi::format_raw);
  return w.Text;
}

void ReadItem(TSoapArray& list, pugi::xml_node item, const TSoapTypeInfo& itemType) {
  // A nil item adds nothing, so the list can be shorter than the number of elements: three items
  // with one nil give two objects.
  if (!IsNil(item)) list.Add(ReadObject(item, itemType));
}

void ReadMembers(pugi::xml_node element, TRemotable& object, const TSoapTypeInfo& type) {
  const TSoapRegistry& registry = SoapRegistry();
  // The loop follows the registered members and searches the element for each. The order of
  // differently named elements does not matter, unknown elements are ignored, and a missing member
  // leaves the object as Create made it.
  for (const TSoapMember& m : type.Members) {
    // A member with AddItemText is a list of texts and must be handled before the branch below,
    // which looks up an object type for the items.
    if (m.Form == TSoapForm::Repeated && m.AddItemText) {
      for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && LocalName(c.name()) == m.Name && !IsNil(c))
          m.AddItemText(object, c.child_value());
      continue;
    }
    if (m.Form == TSoapForm::Repeated) {
      const TSoapTypeInfo& itemType = registry.Type(registry.Array(m.TypeName).ElementType);
      TSoapArray& list = m.GetArray(object);
      for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && LocalName(c.name()) == m.Name) ReadItem(list, c, itemType);
      continue;
    }
    std::string text;
    if (m.Form == TSoapForm::Attribute) {
      // Attributes are found by their exact name, unlike elements, so a prefixed one does not
      // match. An attribute that is present but empty still goes on as an empty text.
      pugi::xml_attribute a = element.attribute(m.Name.c_str());
      if (!a) continue;
      text = a.value();
    } else if (m.Form == TSoapForm::Text) {
      // An element without text holds no number, decimal or date: the member stays unassigned.
      if (m.Kind != TSoapKind::String && m.Kind != TSoapKind::XmlFragment && !element.text()) continue;
      text = m.Kind == TSoapKind::XmlFragment ? InnerXML(element) : element.child_value();
    } else {
      pugi::xml_node child = ChildByLocalName(element, m.Name);
      // A missing child and a nil child are treated alike: the setter is not called.
      if (!child || IsNil(child)) continue;
      if (m.Kind == TSoapKind::Object) {
        m.SetObject(object, ReadObject(child, registry.Type(m.TypeName)));
        continue;
      }
      if (m.Kind == TSoapKind::Array && m.AddItemText) {
        // Inside a wrapped list each element counts as an item whatever its name, since the holder
        // contains nothing else. The repeated form above has to compare names.
        for (pugi::xml_node item = child.first_child(); item; item = item.next_sibling())
          if (item.type() == pugi::node_element && !IsNil(item)) m.AddItemText(object, item.child_value());
        continue;
      }
      if (m.Kind == TSoapKind::Array) {
        const TSoapTypeInfo& itemType = registry.Type(registry.Array(m.TypeName).ElementType);
        TSoapArray& list = m.GetArray(object);
        for (pugi::xml_node item = child.first_child(); item; item = item.next_sibling())
          if (item.type() == pugi::node_element) ReadItem(list, item, itemType);
        continue;
      }
      text = m.Kind == TSoapKind::XmlFragment ? InnerXML(child) : child.child_value();
    }
    if (m.Kind == TSoapKind::Enum) {
      const TSoapEnumInfo& e = registry.Enum(m.TypeName);
      // The position in WireNames is the ordinal, the reverse of the lookup in WriteMembers. With
      // names "A" and "B", "B" gives 1, while "b" runs on to 2, the size, and throws. The
      // comparison is exact, including case.
      size_t ordinal = 0;
      while (ordinal < e.WireNames.size() && e.WireNames[ordinal] != text) ++ordinal;
      if (ordinal == e.WireNames.size())
        throw EConvertError("Gildið '" + text + "' í svari þjónustunnar er ekki eitt af gildum " + e.Name + ".");
      m.SetOrdinal(object, static_cast<int>(ordinal));
    } else {
      m.SetText(object, text);
    }
  }
}

std::unique_ptr<TRemotable> ReadObject(pugi::xml_node element, const TSoapTypeInfo& type) {
  std::unique_ptr<TRemotable> object = type.Create();
  ReadMembers(element, *object, type);
  return object;
}

void Parse(pugi::xml_document& doc, std::string_view text) {
  // load_buffer copies the text, so the caller's view need not outlive this call. The bytes are
  // read as UTF-8 whatever encoding the XML declaration names.
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    MainLogSession().LogError(std::string("SOAP answer: ") + r.description() + " at offset " + std::to_string(r.offset));
    throw Exception("Svar þjónustunnar er ekki rétt myndað XML (við bæti " + std::to_string(r.offset) + ").");
  }
}

// The wrapper type of an operation with literal parameters (one object parameter whose type is a
// literal parameter), else null.
const TSoapTypeInfo* LiteralParamType(const TSoapOperation& operation) {
  // Two parameters, or a single scalar or list, give null and lead BuildSoapRequest to the
  // operation's own element. The pointer returned refers to the registry's entry and is not owned
  // by the caller.
  if (operation.Params.size() != 1 || operation.Params[0].Kind != TSoapKind::Object) return nullptr;
  const TSoapTypeInfo& type = SoapRegistry().Type(operation.Params[0].TypeName);
  return type.LiteralParam ? &type : nullptr;
}

// The literal flag sits on the object type or on the list type, depending on the result's kind. A
// scalar result is never literal and is looked up by name inside the answer.
bool IsLiteralResult(const TSoapParam& result) {
  if (result.Kind == TSoapKind::Object) return SoapRegistry().Type(result.TypeName).LiteralParam;
  if (result.Kind == TSoapKind::Array) return SoapRegistry().Array(result.TypeName).LiteralParam;
  return false;
}

}  // namespace

ESOAPFault::ESOAPFault(std::string faultCode, std::string message, std::string faultDetail)
    : Exception(std::move(message)), FaultCode(std::move(faultCode)), FaultDetail(std::move(faultDetail)) {}
ESOAPFault::~ESOAPFault() = default;

std::string BuildSoapRequest(const TSoapInterfaceInfo& service, const TSoapOperation& operation,
                             const std::vector<TSoapArg>& args) {
  // The code below pairs args[i] with Params[i], so the counts must agree before anything is
  // indexed.
  if (args.size() != operation.Params.size())
    throw Exception("The operation " + operation.Name + " takes " + std::to_string(operation.Params.size()) +
                    " arguments, not " + std::to_string(args.size()));
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = service.Encoding.c_str();
  pugi::xml_node envelope = doc.append_child("SOAP-ENV:Envelope");
  envelope.append_attribute("xmlns:SOAP-ENV") = kEnvelopeNamespace;
  envelope.append_attribute("xmlns:xsd") = kSchemaNamespace;
  envelope.append_attribute("xmlns:xsi") = kSchemaInstanceNamespace;
  pugi::xml_node body = envelope.append_child("SOAP-ENV:Body");
  const TSoapRegistry& registry = SoapRegistry();
  if (const TSoapTypeInfo* literal = LiteralParamType(operation)) {
    if (!args[0].Object)
      throw Exception("The argument " + operation.Params[0].Name + " of " + operation.Name + " is missing");
    // The scope is empty because the envelope and body declare prefixes but no default namespace.
    // A type with a namespace therefore declares it on this element.
    WriteObject(body, "", literal->ElementName(), literal->Namespace, *args[0].Object, *literal);
    return SavedText(doc, pugi::format_raw);
  }
  pugi::xml_node request = body.append_child(operation.Name.c_str());
  // Declared by hand because the body has no default namespace. The scope below repeats the same
  // value, so parameters in the service's namespace need no declaration.
  request.append_attribute("xmlns") = service.Namespace.c_str();
  const std::string_view scope = service.Namespace;
  for (size_t i = 0; i < args.size(); ++i) {
    const TSoapParam& p = operation.Params[i];
    if (p.Kind == TSoapKind::Array) {
      // The holder is written even when the list is null or empty, so the service sees an empty
      // element. An empty list that is a member of an object is left out or marked nil instead.
      pugi::xml_node holder = AppendElement(request, scope, p.Name, p.Namespace);
      if (args[i].Array)
        WriteItems(holder, ElementScope(holder, scope), *args[i].Array, registry.Array(p.TypeName), p.ItemName);
    } else if (p.Kind == TSoapKind::Object) {
      if (!args[i].Object) throw Exception("The argument " + p.Name + " of " + operation.Name + " is missing");
      WriteObject(request, scope, p.Name, p.Namespace.empty() ? scope : std::string_view(p.Namespace),
                  *args[i].Object, registry.Type(p.TypeName));
    } else if (p.Kind == TSoapKind::XmlFragment) {
      AppendFragment(AppendElement(request, scope, p.Name, p.Namespace), args[i].Text, p.Name);
    } else {
      // An enumeration argument also comes here, already as its wire name; it is not compared with
      // the registry's names.
      AppendText(AppendElement(request, scope, p.Name, p.Namespace), args[i].Text, p.Name);
    }
  }
  return SavedText(doc, pugi::format_raw);
}

TSoapReply ParseSoapResponse(const TSoapOperation& operation, std::string_view response) {
  pugi::xml_document doc;
  Parse(doc, response);
  pugi::xml_node envelope = FirstElement(doc);
  pugi::xml_node body = envelope && LocalName(envelope.name()) == "Envelope" ? ChildByLocalName(envelope, "Body")
                                                                              : pugi::xml_node();
  // One test covers a root that is not an envelope and an envelope without a body, as both leave a
  // null node.
  if (!body) throw Exception("Svar þjónustunnar er ekki SOAP-umslag.");
  pugi::xml_node answer = FirstElement(body);
  // Faults are tested before HasResult, so an operation that returns nothing still reports its
  // failure. A missing faultcode or faultstring gives an empty text, because a null node has an
  // empty value.
  if (answer && LocalName(answer.name()) == "Fault") {
    pugi::xml_node detail = ChildByLocalName(answer, "detail");
    throw ESOAPFault(ChildByLocalName(answer, "faultcode").child_value(),
                     ChildByLocalName(answer, "faultstring").child_value(), detail ? InnerXML(detail) : "");
  }
  TSoapReply reply;
  // An operation without a result accepts an empty body; for one with a result, an empty body is
  // an error.
  if (!operation.HasResult) return reply;
  if (!answer) throw Exception("Svar þjónustunnar við " + operation.Name + " er tómt.");
  // A literal answer is the body's element itself.
  const bool literal = IsLiteralResult(operation.Result);
  pugi::xml_node result = literal ? answer : ChildByLocalName(answer, operation.Result.Name);
  // A missing or nil result is no error: the reply comes back with Present false. An empty list
  // element instead gives Present true with no Items.
  if (!result || IsNil(result)) return reply;
  reply.Present = true;
  if (operation.Result.Kind == TSoapKind::Array) {
    const TSoapRegistry& registry = SoapRegistry();
    const TSoapTypeInfo& itemType = registry.Type(registry.Array(operation.Result.TypeName).ElementType);
    // Items are taken by position whatever their element name, and nil ones are skipped, so Items
    // can be shorter than the list on the wire.
    for (pugi::xml_node item = result.first_child(); item; item = item.next_sibling())
      if (item.type() == pugi::node_element && !IsNil(item)) reply.Items.push_back(ReadObject(item, itemType));
  } else if (operation.Result.Kind == TSoapKind::Object)
    reply.Object = ReadObject(result, SoapRegistry().Type(operation.Result.TypeName));
  else
    reply.Text = result.child_value();
  return reply;
}

std::string SoapObjectToXML(const TRemotable& object, const TSoapTypeInfo& type, std::string_view elementName) {
  pugi::xml_document doc;
  pugi::xml_node element = doc.append_child(std::string(elementName).c_str());
  element.append_attribute("xmlns") = type.Namespace.c_str();
  // The namespace just declared is passed as the scope, so members that share it do not declare it
  // again.
  WriteMembers(element, type.Namespace, object, type);
  // The document has no declaration node, and pugixml would then print a default one unless told
  // not to.
  return SavedText(doc, pugi::format_raw | pugi::format_no_declaration);
}

std::unique_ptr<TRemotable> SoapObjectFromXML(std::string_view xml, const TSoapTypeInfo& type) {
  pugi::xml_document doc;
  Parse(doc, xml);
  // The root's name is not compared with the type, so an element of any name is read as this type.
  pugi::xml_node element = FirstElement(doc);
  if (!element) throw Exception("Textinn hefur enga XML-einingu.");
  return ReadObject(element, type);
}

}  // namespace zv

/*
 * Tells the SOAP client's registry how the messages of three one-operation services look in XML.
 * RegisterTypes runs two steps once per process: the first enters the message classes with their
 * namespaces and member tables, the second enters the interfaces, whose parameters refer to those
 * classes by "docservices::" names. These names are plain strings, so an entry and the places that
 * refer to it must change together. The namespace functions build their text from shared base
 * constants, which gives both steps equal values.
 */
#include "links/ws_document_services.h"

#include <mutex>
#include <vector>

#include "links/ws_icelandic_online_banking.h"

namespace zv::docservices {

namespace {

// Uses one name twice: "accountInfo" becomes the registry key "docservices::accountInfo" and,
// unprefixed, the XML name. The empty fourth argument means that no base type is entered.
template <class T>
void WSDocumentServicesAdd(const char* name, const std::string& ns, std::vector<TSoapMember> members, bool literalParam = false) {
  RegisterSoapType(
      std::string("docservices::") + name, name, ns, "", std::move(members), &CreateRemotable<T>, literalParam);
}

void WSDocumentServicesRegisterClasses() {
  // Must match the namespace LiteralService gives the interfaces; both come from
  // ServicesExtraNamespace.
  const std::string extra = ServicesExtraNamespace();
  WSDocumentServicesAdd<EDocumentInfo>("EDocumentInfo", EDocTypesNamespace(), {
      SoapMember<&EDocumentInfo::PersonID>("PersonID"),
      SoapMember<&EDocumentInfo::FileName>("FileName"),
      SoapMember<&EDocumentInfo::EDocTxt>("EDocTxt"),
      SoapMember<&EDocumentInfo::Type>("Type")
  });
  // The member's type is found through the string "docservices::EDocumentInfo", the key entered
  // just above. The closing true marks a literal parameter.
  WSDocumentServicesAdd<UploadEDocumentRequest>("UploadEDocumentRequest", extra, {
      SoapMember<&UploadEDocumentRequest::EDocumentInfo>("EDocumentInfo", "docservices::EDocumentInfo")
  }, true);
  // Needs an entry even without members, because the upload interface names it as its answer type.
  WSDocumentServicesAdd<UploadEDocumentResponse>("UploadEDocumentResponse", extra, {}, true);
  WSDocumentServicesAdd<accountInfo>("accountInfo", AccountsTypesNamespace(), {
      SoapMember<&accountInfo::PersonID>("PersonID"),
      SoapMember<&accountInfo::Account>("Account")
  });
  WSDocumentServicesAdd<AccountExistsRequest>("AccountExistsRequest", extra, {
      SoapMember<&AccountExistsRequest::accountInfo>("accountInfo", "docservices::accountInfo")
  }, true);
  // The result is a plain bool that starts as false, so the object itself cannot tell an unset
  // result from a false one.
  WSDocumentServicesAdd<AccountExistsResponse>("AccountExistsResponse", extra, {
      SoapMember<&AccountExistsResponse::AccountExistsResult>("AccountExistsResult")
  }, true);
  WSDocumentServicesAdd<birtingur_main>("birtingur_main", BirtingurNamespace(), {
      SoapMember<&birtingur_main::code>("code"),
      SoapMember<&birtingur_main::text>("text")
  });
}

// A literal-parameter interface of one operation: request and answer are the wrapper elements
// themselves, both parts named "parameters", under one fixed SOAP action.
TSoapInterfaceInfo LiteralService(
    const char* name, const char* operation, const char* request, const char* response, const char* actionPath) {
  TSoapInterfaceInfo service;
  service.Name = name;
  service.Namespace = ServicesExtraNamespace();
  service.Encoding = "utf-8";
  // The action path is passed separately because it can differ from the operation: UploadEDocument
  // uses "/2005/12/01/Upload".
  service.SOAPActionPattern = std::string(iobs::kIobsExtraNamespaceBase) + actionPath;
  service.Operations = {{operation,
                         {SoapParam("parameters", TSoapKind::Object, request)},
                         true,
                         SoapParam("parameters", TSoapKind::Object, response)}};
  return service;
}

void WSDocumentServicesRegisterInterfaces() {
  TSoapRegistry& registry = SoapRegistry();
  registry.RegisterInterface(LiteralService("UploadEDocumentServiceSoap",
                                            "UploadEDocument",
                                            "docservices::UploadEDocumentRequest",
                                            "docservices::UploadEDocumentResponse",
                                            "/2005/12/01/Upload"));
  registry.RegisterInterface(LiteralService("AccountsServiceSoap",
                                            "AccountExists",
                                            "docservices::AccountExistsRequest",
                                            "docservices::AccountExistsResponse",
                                            "/2005/12/01/AccountExists"));
  // Does not go through LiteralService: it has its own namespace and sends two separately named
  // parameters instead of one wrapper element.
  TSoapInterfaceInfo birtingur;
  birtingur.Name = "BirtingurSoap";
  birtingur.Namespace = BirtingurNamespace();
  birtingur.Encoding = "utf-8";
  birtingur.SOAPActionPattern = BirtingurNamespace() + "/SendDocument";
  birtingur.Operations = {
      SoapOperation("SendDocument",
                    {SoapParam("byteArray", TSoapKind::Base64), SoapParam("nameOfFile", TSoapKind::String)},
                    TSoapKind::Object,
                    "docservices::birtingur_main")};
  registry.RegisterInterface(std::move(birtingur));
}

}  // namespace

std::string ServicesExtraNamespace() {
  return std::string(iobs::kIobsExtraNamespaceBase) + "/2005/12/01/IOBSServicesExtra";
}

std::string EDocTypesNamespace() { return std::string(iobs::kPlaceholderNamespaceBase) + "/EDocTypes.xsd"; }

std::string AccountsTypesNamespace() { return std::string(iobs::kPlaceholderNamespaceBase) + "/AccountsTypes.xsd"; }

// Also the front part of the SendDocument action, so a change here alters both the namespace and
// the action.
std::string BirtingurNamespace() { return std::string(iobs::kPublishingBankHost) + "/Netbanki/Services/Birtingur"; }

void RegisterTypes() {
  // Concurrent callers wait until the first has finished. If a step throws, the flag stays unset
  // and the next call starts again with the classes.
  static std::once_flag once;
  std::call_once(once, [] {
    WSDocumentServicesRegisterClasses();
    WSDocumentServicesRegisterInterfaces();
  });
}

}  // namespace zv::docservices

// The client side of three small web services with one operation each: the e-document upload
// service and the account-exists service (beside the online-banking standard, one namespace) and
// the publishing bank's document service. Their interfaces and message types are registered with
// the SOAP client when the program starts; nothing calls them. Conventions as the online-banking
// standard's message types (ws_icelandic_online_banking.h). The four request and answer types of
// the upload and account services travel as literal parameters (the body's element itself).
#pragma once

#include <memory>
#include <string>

#include "links/soap_registry.h"

namespace zv::docservices {

// The namespaces of the upload and account services, of their two type namespaces and of the
// publishing service.
std::string ServicesExtraNamespace();
std::string EDocTypesNamespace();
std::string AccountsTypesNamespace();
std::string BirtingurNamespace();

class EDocumentInfo : public TRemotable {
public:
  TSoapOptional<std::string> PersonID;
  TSoapOptional<std::string> FileName;
  TSoapOptional<std::string> EDocTxt;
  TSoapOptional<std::string> Type;
};

class UploadEDocumentRequest : public TRemotable {
public:
  std::unique_ptr<docservices::EDocumentInfo> EDocumentInfo;
};

// Reads as an object without members, whatever the element holds.
class UploadEDocumentResponse : public TRemotable {};

class accountInfo : public TRemotable {
public:
  TSoapOptional<std::string> PersonID;
  TSoapOptional<std::string> Account;
};

class AccountExistsRequest : public TRemotable {
public:
  std::unique_ptr<docservices::accountInfo> accountInfo;
};

class AccountExistsResponse : public TRemotable {
public:
  bool AccountExistsResult = false;
};

class birtingur_main : public TRemotable {
public:
  TSoapOptional<std::string> code;
  TSoapOptional<std::string> text;
};

// Registers the three interfaces and their message types; later calls do nothing. Runs when the
// program starts (tables/startup); any thread.
void RegisterTypes();

}  // namespace zv::docservices

// The received documents as the importers read them: an invoice, a credit note or an order and
// their parts, answering by method name from the nodes the UBL reader filled (ubl_reader.h). An
// absent part answers empty, 0 or false; an absent object tests false. Objects share their
// document's nodes, so a part stays usable after its document object is gone. Read-only; any
// thread.
#pragma once

#include <memory>
#include <string>

#include "edocs/ubl_reader.h"

namespace zv {

// The common ground of every document object: the node it reads.
class TzvBDocsObject {
public:
  TzvBDocsObject() = default;
  explicit TzvBDocsObject(std::shared_ptr<const TzvUblNode> node) : fNode(std::move(node)) {}
  explicit operator bool() const { return fNode != nullptr; }
  // Whether the document gave the value at all (an absent amount reads 0 like a written 0).
  bool Has(const char* method) const { return !Text(method).empty(); }

protected:
  std::string Text(const char* method) const;
  double Number(const char* method) const;  // 0 for absent or unreadable text
  bool Flag(const char* method) const;      // "1" or "true"
  int Count(const char* method) const;
  std::shared_ptr<const TzvUblNode> Object(const char* method, int index = 0) const;

private:
  std::shared_ptr<const TzvUblNode> fNode;
};

#define ZV_BDOCS_TEXT(name) std::string name() const { return Text(#name); }
#define ZV_BDOCS_NUMBER(name) double name() const { return Number(#name); }

class IBDocsTaxCategory : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_NUMBER(GetPercent)
};

class IBDocsTaxSubtotal : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  IBDocsTaxCategory GetTaxCategory() const { return IBDocsTaxCategory(Object("GetTaxCategory")); }
};

class IBDocsTaxTotal : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_NUMBER(GetTaxAmount)
  ZV_BDOCS_TEXT(GetCurrencyID)
  int GetTaxSubtotalCount() const { return Count("GetTaxSubtotal"); }
  IBDocsTaxSubtotal GetTaxSubtotal(int index) const { return IBDocsTaxSubtotal(Object("GetTaxSubtotal", index)); }
};

class IBDocsAllowanceCharge : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  bool GetChargeIndicator() const { return Flag("GetChargeIndicator"); }
  ZV_BDOCS_NUMBER(GetMultiplierFactor)
  ZV_BDOCS_NUMBER(GetAmount)
  ZV_BDOCS_NUMBER(GetBaseAmount)
  ZV_BDOCS_TEXT(GetReason)
  IBDocsTaxCategory GetTaxCategory() const { return IBDocsTaxCategory(Object("GetTaxCategory")); }
};

class IzvPrice : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_NUMBER(GetPriceAmount)
  int GetAllowanceChargeCount() const { return Count("GetAllowanceCharge"); }
  IBDocsAllowanceCharge GetAllowanceCharge(int index) const {
    return IBDocsAllowanceCharge(Object("GetAllowanceCharge", index));
  }
};

class IBDocsPartyIdentification : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_TEXT(GetSchemeID)
};

// The supplier. Its id is taken from the first of these places that holds one: an id marked as
// an Icelandic identity number (scheme 0196) in cac:PartyIdentification, cbc:EndpointID,
// cac:PartyLegalEntity/cbc:CompanyID, in this order; then, in the same order, an id of no scheme
// (or the older profile's IS:KT) that is an Icelandic identity number (check digit and century
// digit); then the first cac:PartyIdentification,
// cac:PartyLegalEntity/cbc:CompanyID and cbc:EndpointID as written (a GLN, say). Its name is
// cac:PartyName/cbc:Name, else cac:PartyLegalEntity/cbc:RegistrationName.
class IBDocsSupplierParty : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  std::string GetID() const;
  // The element the id came from, for messages about it; empty when there is no id.
  std::string GetIDElement() const;
  // Whether that id was taken as an Icelandic identity number (by its scheme, or of no scheme by
  // its digits): only such an id is looked up in the national register.
  bool IdIsIdentityNumber() const;
  std::string GetName() const;
  int GetPartyIdentificationCount() const { return Count("GetPartyIdentification"); }
  IBDocsPartyIdentification GetPartyIdentification(int index) const {
    return IBDocsPartyIdentification(Object("GetPartyIdentification", index));
  }
  ZV_BDOCS_TEXT(GetEndpointID)
  ZV_BDOCS_TEXT(GetEndpointSchemeID)
  ZV_BDOCS_TEXT(GetCompanyID)
  ZV_BDOCS_TEXT(GetCompanySchemeID)
  ZV_BDOCS_TEXT(GetRegistrationName)
  ZV_BDOCS_TEXT(GetPartyName)
  ZV_BDOCS_TEXT(GetStreetName)
  ZV_BDOCS_TEXT(GetPostalZone)
  ZV_BDOCS_TEXT(GetCountryCode)
};

class IBDocsDepartmentRef : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetCode)
};

// The document's totals; GetAmount is the payable amount.
class IBDocsMonetaryTotal : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_NUMBER(GetAmount)
  ZV_BDOCS_TEXT(GetCurrencyID)
  ZV_BDOCS_NUMBER(GetLineExtensionAmount)
  ZV_BDOCS_NUMBER(GetTaxExclusiveAmount)
  ZV_BDOCS_NUMBER(GetTaxInclusiveAmount)
  ZV_BDOCS_NUMBER(GetAllowanceTotalAmount)
  ZV_BDOCS_NUMBER(GetChargeTotalAmount)
  ZV_BDOCS_NUMBER(GetPrepaidAmount)
  ZV_BDOCS_NUMBER(GetPayableRoundingAmount)
};

class IBDocsDueDateInfo : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetDueDate)
};

class IBDocsPaymentMeans : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetPaymentMeansCode)
  ZV_BDOCS_TEXT(GetPaymentDate)
  ZV_BDOCS_TEXT(GetAccountID)
  ZV_BDOCS_TEXT(GetAccountType)
  ZV_BDOCS_TEXT(GetBankID)
};

class IzvAdditionalDocRef : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_TEXT(GetDocumentType)
  bool GetHasExternalReference() const { return Flag("GetHasExternalReference"); }
  bool GetHasEmbeddedDocument() const { return Flag("GetHasEmbeddedDocument"); }
  ZV_BDOCS_TEXT(GetURI)
  ZV_BDOCS_TEXT(GetFileName)
  ZV_BDOCS_TEXT(GetMimeCode)
  // The decoded bytes of the embedded document.
  ZV_BDOCS_TEXT(GetEmbeddedDocument)
};

class IzvBDocsInvoiceLine : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_NUMBER(GetQuantity)
  ZV_BDOCS_TEXT(GetUnitCode)
  int GetTaxTotalCount() const { return Count("GetTaxTotal"); }
  IBDocsTaxTotal GetTaxTotal(int index) const { return IBDocsTaxTotal(Object("GetTaxTotal", index)); }
  ZV_BDOCS_TEXT(GetDescription)
  ZV_BDOCS_TEXT(GetSellersItemID)
  ZV_BDOCS_TEXT(GetTaxCategoryCode)
  // The line's VAT rate as its item's tax category gives it (24 for 24 %); Has("GetTaxPercent").
  ZV_BDOCS_NUMBER(GetTaxPercent)
  IzvPrice GetPrice() const { return IzvPrice(Object("GetPrice")); }
  ZV_BDOCS_NUMBER(GetLineExtensionAmount)
};

class IBDocsCreditNoteItem : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetDescription)
  ZV_BDOCS_TEXT(GetSellersItemID)
  ZV_BDOCS_TEXT(GetTaxCategoryCode)
  ZV_BDOCS_NUMBER(GetTaxPercent)
};

class IzvCreditNoteLine : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_NUMBER(GetQuantity)
  ZV_BDOCS_TEXT(GetUnitCode)
  ZV_BDOCS_NUMBER(GetLineExtensionAmount)
  int GetTaxTotalCount() const { return Count("GetTaxTotal"); }
  IBDocsTaxTotal GetTaxTotal(int index) const { return IBDocsTaxTotal(Object("GetTaxTotal", index)); }
  IBDocsCreditNoteItem GetItem() const { return IBDocsCreditNoteItem(Object("GetItem")); }
  IzvPrice GetPrice() const { return IzvPrice(Object("GetPrice")); }
};

// A received invoice.
class IzvBDocsInvoice : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_TEXT(GetOrderReference)
  int GetLineCount() const { return Count("GetLine"); }
  IzvBDocsInvoiceLine GetLine(int index) const { return IzvBDocsInvoiceLine(Object("GetLine", index)); }
  IBDocsDepartmentRef GetDepartmentRef() const { return IBDocsDepartmentRef(Object("GetDepartmentRef")); }
  ZV_BDOCS_TEXT(GetIssueDate)
  ZV_BDOCS_TEXT(GetNote)
  IBDocsSupplierParty GetSupplierParty() const { return IBDocsSupplierParty(Object("GetSupplierParty")); }
  IBDocsMonetaryTotal GetMonetaryTotal() const { return IBDocsMonetaryTotal(Object("GetMonetaryTotal")); }
  IBDocsPaymentMeans GetPaymentMeans() const { return IBDocsPaymentMeans(Object("GetPaymentMeans")); }
  IBDocsDueDateInfo GetDueDateInfo() const { return IBDocsDueDateInfo(Object("GetDueDateInfo")); }
  int GetAdditionalDocRefCount() const { return Count("GetAdditionalDocRef"); }
  IzvAdditionalDocRef GetAdditionalDocRef(int index) const {
    return IzvAdditionalDocRef(Object("GetAdditionalDocRef", index));
  }
  ZV_BDOCS_TEXT(GetDocumentCurrencyCode)
  // Allowances and charges of the whole document, and its tax totals.
  int GetAllowanceChargeCount() const { return Count("GetAllowanceCharge"); }
  IBDocsAllowanceCharge GetAllowanceCharge(int index) const {
    return IBDocsAllowanceCharge(Object("GetAllowanceCharge", index));
  }
  int GetTaxTotalCount() const { return Count("GetTaxTotal"); }
  IBDocsTaxTotal GetTaxTotal(int index) const { return IBDocsTaxTotal(Object("GetTaxTotal", index)); }
};

// A received credit note.
class IzvBDocsCreditNote : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_TEXT(GetOrderReference)
  ZV_BDOCS_TEXT(GetIssueDate)
  ZV_BDOCS_TEXT(GetNote)
  IBDocsSupplierParty GetSupplierParty() const { return IBDocsSupplierParty(Object("GetSupplierParty")); }
  IBDocsDepartmentRef GetDepartmentRef() const { return IBDocsDepartmentRef(Object("GetDepartmentRef")); }
  IBDocsMonetaryTotal GetMonetaryTotal() const { return IBDocsMonetaryTotal(Object("GetMonetaryTotal")); }
  int GetLineCount() const { return Count("GetLine"); }
  IzvCreditNoteLine GetLine(int index) const { return IzvCreditNoteLine(Object("GetLine", index)); }
  int GetAdditionalDocRefCount() const { return Count("GetAdditionalDocRef"); }
  IzvAdditionalDocRef GetAdditionalDocRef(int index) const {
    return IzvAdditionalDocRef(Object("GetAdditionalDocRef", index));
  }
  ZV_BDOCS_TEXT(GetDocumentCurrencyCode)
  // Allowances and charges of the whole document, and its tax totals.
  int GetAllowanceChargeCount() const { return Count("GetAllowanceCharge"); }
  IBDocsAllowanceCharge GetAllowanceCharge(int index) const {
    return IBDocsAllowanceCharge(Object("GetAllowanceCharge", index));
  }
  int GetTaxTotalCount() const { return Count("GetTaxTotal"); }
  IBDocsTaxTotal GetTaxTotal(int index) const { return IBDocsTaxTotal(Object("GetTaxTotal", index)); }
};

class IzvBDocsOrderLine : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_TEXT(GetUnitCode)
  ZV_BDOCS_NUMBER(GetQuantity)
  ZV_BDOCS_NUMBER(GetLineExtensionAmount)
  ZV_BDOCS_NUMBER(GetTotalTaxAmount)
  ZV_BDOCS_TEXT(GetAccountingCost)
  ZV_BDOCS_TEXT(GetCostAccountCode)
  ZV_BDOCS_NUMBER(GetPriceAmount)
  ZV_BDOCS_TEXT(GetBaseQuantityUnitCode)
  ZV_BDOCS_NUMBER(GetBaseQuantity)
  ZV_BDOCS_TEXT(GetNote)
  ZV_BDOCS_TEXT(GetItemName)
  ZV_BDOCS_TEXT(GetSellersItemID)
  ZV_BDOCS_TEXT(GetStandardItemID)
};

class IBDocsOrderBuyerParty : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetAlternativeID)
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_TEXT(GetName)
  ZV_BDOCS_TEXT(GetStreetName)
  ZV_BDOCS_TEXT(GetCityName)
  ZV_BDOCS_TEXT(GetPostalZone)
  ZV_BDOCS_TEXT(GetCountryCode)
  ZV_BDOCS_TEXT(GetContactName)
  ZV_BDOCS_TEXT(GetAdditionalStreetName)
  // The address's attention mark ("zzz" asks for the item receiver of the department) and its
  // department, matched against the accounting cost of the customer's item receivers.
  ZV_BDOCS_TEXT(GetReceiverMarker)
  ZV_BDOCS_TEXT(GetAccountingCost)
};

class IBDocsOrderSellerParty : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_TEXT(GetName)
  ZV_BDOCS_TEXT(GetPersonName)
};

class IBDocsOrderDelivery : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetRequestedDeliveryDate)
};

// A received order.
class IzvBDocsOrder : public TzvBDocsObject {
public:
  using TzvBDocsObject::TzvBDocsObject;
  ZV_BDOCS_TEXT(GetID)
  ZV_BDOCS_TEXT(GetCustomizationID)
  ZV_BDOCS_TEXT(GetUBLVersionID)
  int GetLineCount() const { return Count("GetLine"); }
  IzvBDocsOrderLine GetLine(int index) const { return IzvBDocsOrderLine(Object("GetLine", index)); }
  IBDocsOrderBuyerParty GetBuyerParty() const { return IBDocsOrderBuyerParty(Object("GetBuyerParty")); }
  ZV_BDOCS_TEXT(GetIssueDate)
  ZV_BDOCS_TEXT(GetDocumentCurrencyCode)
  ZV_BDOCS_TEXT(GetNote)
  IBDocsOrderSellerParty GetSellerParty() const { return IBDocsOrderSellerParty(Object("GetSellerParty")); }
  IBDocsOrderDelivery GetDelivery() const { return IBDocsOrderDelivery(Object("GetDelivery")); }
  int GetAdditionalDocRefCount() const { return Count("GetAdditionalDocRef"); }
  IzvAdditionalDocRef GetAdditionalDocRef(int index) const {
    return IzvAdditionalDocRef(Object("GetAdditionalDocRef", index));
  }
};

#undef ZV_BDOCS_TEXT
#undef ZV_BDOCS_NUMBER

}  // namespace zv

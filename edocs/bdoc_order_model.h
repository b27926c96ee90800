// A received UBL 2.1 order in memory: each class one UBL aggregate with one member per child element
// under the element's name (a repeatable element as a list named ...List; five names shortened:
// JurstictRegionAddrssList, SellrPropSubstLineItemList, InfoContntProvidrParty,
// ManufItmIdentificationList, AddnlItmIdentificationList). Every object owns what it holds. Basic
// values (texts, numbers, identifiers, codes, amounts, quantities) and the aggregates a new object
// holds (a new order its seller and buyer, a party its address, a line item its item and price ...)
// are members by value, empty until given; any other aggregate is held by pointer, none until one
// is attached. Aggregates of UBL that have no class here (attachments, lot identifications,
// communication channels, financial institution branches) are left out. TBDocOrderRowMapper fills it
// from the reader's order object; TBDocsOrderHelper turns UBL unit codes into the system's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edocs/bdocs_documents.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class _TTableINItems;
class _TTableInUnits;

struct TIdentifier {
  std::string SchemeAgencyID, SchemeAgencyName, SchemeDataURI, SchemeID, SchemeName, SchemeURI, SchemeVersionID,
      Value;
};

struct TCode {
  std::string LanguageID, ListAgencyID, ListAgencyName, ListID, ListName, ListSchemeURI, ListURI, ListVersionID, Name,
      Value;
};
using TCountryIdentificationCode = TCode;
using TCurrencyCode = TCode;
using TChipCode = TCode;

struct TQuantity {
  std::string UnitCode;
  double Value = 0;
};

struct TAmount {
  std::string CurrencyID;
  int32_t DecimalPlaces = 0;
  double Value = 0;
};

// The aggregates, declared first so that they may hold one another through lists and pointers.
struct TAllowanceCharge;
struct TContact;
struct TDelivery;
struct TDeliveryTerms;
struct TDimension;
struct TDocumentReference;
struct TItemProperty;
struct TLineItem;
struct TLocation;
struct TParty;
struct TPaymentMeans;
struct TPeriod;
struct TTaxCategory;
struct TTaxScheme;
struct TTaxTotal;

// Every date of the model is a date-time (the day, its fraction the time); 0 for none.
struct TCountry {
  TCountryIdentificationCode IdentificationCode;
  std::string Name;
};

struct TAddress {
  std::string AdditionalStreetName, AddressFormatCode;
  std::vector<std::string> AddressLineList;
  std::string AddressTypeCode, BlockName, BuildingName, BuildingNumber, CityName, CitySubdivisionName;
  TCountry Country;
  std::string CountrySubentity, CountrySubentityCode, Department, District, Floor, ID, InhouseMail, MarkAttention,
      MarkCare, PlotIdentification, PostalZone, Postbox, Region, Room, StreetName, TimezoneOffset;
};

struct TPeriod {
  std::vector<std::string> DescriptionCodeList, DescriptionList;
  std::string DurationMeasure;
  double EndDate = 0, EndTime = 0, StartDate = 0, StartTime = 0;
};

struct TDimension {
  std::string AttributeID;
  std::vector<std::string> DescriptionList;
  TQuantity MaximumMeasure, Measure, MinimumMeasure;
};

struct TContact {
  std::string ElectronicMail;
  TIdentifier ID;
  std::string Name;
  std::vector<std::string> NoteList;
  std::string Telefax, Telephone;
};

struct TLocation {
  std::unique_ptr<TAddress> Address;
  std::vector<std::string> ConditionsList;
  std::string CountrySubentity, CountrySubentityCode;
  std::vector<std::string> DescriptionList;
  TIdentifier ID;
  std::string InformationURI, LocationTypeCode, Name;
  std::vector<TLocation> SubsidiaryLocationList;
  std::vector<TPeriod> ValidityPeriodList;
};

struct TTaxScheme {
  std::string CurrencyCode;
  TIdentifier ID;
  std::vector<TAddress> JurstictRegionAddrssList;
  std::string Name, TaxTypeCode;
};

struct TTaxCategory {
  std::string BaseUnitMeasure;
  TIdentifier ID;
  std::string Name;
  double Percent = 0;
  TAmount PerUnitAmount;
  std::string TaxExemptionReasonCode;
  std::vector<std::string> TaxExemptionReasonList;
  std::unique_ptr<TTaxScheme> TaxScheme;
  std::string TierRange;
  double TierRatePercent = 0;
};

struct TTaxSubtotal {
  std::string BaseUnitMeasure;
  double CalculationSequenceNumeric = 0, Percent = 0;
  TAmount PerUnitAmount, TaxAmount, TaxableAmount;
  std::unique_ptr<TTaxCategory> TaxCategory;
  std::string TierRange;
  double TierRatePercent = 0;
  TAmount TransactionCurrencyTaxAmount;
};

struct TTaxTotal {
  TAmount RoundingAmount, TaxAmount;
  bool TaxEvidenceIndicator = false, TaxIncludedIndicator = false;
  std::vector<TTaxSubtotal> TaxSubtotalList;
};

struct TItemProperty {
  TIdentifier ID;
  std::string ImportanceCode;
  std::vector<std::string> ListValueList;
  std::string Name, NameCode;
  std::unique_ptr<TDimension> RangeDimension;
  std::string TestMethod;
  std::unique_ptr<TPeriod> UsabilityPeriod;
  std::string Value;
  std::vector<std::string> ValueQualifierList;
  TQuantity ValueQuantity;
};

struct TItemInstance {
  std::vector<TItemProperty> AdditionalItemPropertyList;
  double BestBeforeDate = 0, ManufactureDate = 0, ManufactureTime = 0;
  std::string ProductTraceID, RegistrationID, SerialID;
};

struct TItemIdentification {
  std::string ExtendedID;
  TIdentifier ID;
  std::unique_ptr<TParty> IssuerParty;
  std::vector<TDimension> MeasurementDimensionList;
};

struct TDocumentReference {
  bool CopyIndicator = false;
  std::vector<std::string> DocumentDescriptionList;
  std::string DocumentStatusCode, DocumentType, DocumentTypeCode;
  TIdentifier ID;
  double IssueDate = 0, IssueTime = 0;
  std::unique_ptr<TParty> IssuerParty;
  std::string LanguageID, LocaleCode, UUID;
  std::unique_ptr<TPeriod> ValidityPeriod;
  std::string VersionID;
  std::vector<std::string> XPathList;
};

struct TTransactionCondition {
  std::string ActionCode;
  std::vector<std::string> DescriptionList;
  std::vector<TDocumentReference> DocumentReferenceList;
  TIdentifier ID;
};

struct TPartyTaxScheme {
  TIdentifier CompanyID;
  std::string ExemptionReasonCode;
  std::vector<std::string> ExemptionReasonList;
  std::unique_ptr<TAddress> RegistrationAddress;
  std::string RegistrationName;
  std::string TaxLevelCode;
  std::unique_ptr<TTaxScheme> TaxScheme;
};

struct TCorporateRegistrationScheme {
  std::string CorporateRegistrationTypeCode;
  TIdentifier ID;
  std::vector<TAddress> JurstictRegionAddrssList;
  std::string Name;
};

struct TPartyLegalEntity {
  TIdentifier CompanyID;
  std::string CompanyLegalForm, CompanyLegalFormCode, CompanyLiquidationStatusCode;
  std::unique_ptr<TCorporateRegistrationScheme> CorporateRegistrationScheme;
  TAmount CorporateStockAmount;
  bool FullyPaidSharesIndicator = false;
  std::unique_ptr<TParty> HeadOfficeParty;
  std::unique_ptr<TAddress> RegistrationAddress;
  double RegistrationDate = 0, RegistrationExpirationDate = 0;
  std::string RegistrationName;
  bool SoleProprietorshipIndicator = false;
};

struct TParty {
  std::unique_ptr<TParty> AgentParty;
  std::unique_ptr<TContact> Contact;
  std::string EndpointID, LanguageID, LanguageLocaleCode, LanguageName, LogoReferenceID;
  bool MarkAttentionIndicator = false, MarkCareIndicator = false;
  std::vector<TIdentifier> PartyIdentificationList;
  std::vector<TPartyLegalEntity> PartyLegalEntityList;
  std::vector<std::string> PartyNameList;
  std::vector<TPartyTaxScheme> PartyTaxSchemeList;
  std::string PersonFamilyName, PersonFirstName, PersonJobTitle, PersonMiddleName, PersonNameSuffix,
      PersonOrganizationDepartment, PersonTitle;
  std::unique_ptr<TLocation> PhysicalLocation;
  TAddress PostalAddress;
  std::string WebsiteURI;
};

struct TSupplierParty {
  std::unique_ptr<TContact> AccountingContact;
  std::vector<std::string> AdditionalAccountIDList;
  std::string CustomerAssignedAccountID, DataSendingCapability;
  std::unique_ptr<TContact> DespatchContact;
  TParty Party;
  std::unique_ptr<TContact> SellerContact;
};

struct TCustomerParty {
  std::string EndPointId;
  std::unique_ptr<TContact> AccountingContact;
  std::vector<std::string> AdditionalAccountIDList;
  std::unique_ptr<TContact> BuyerContact;
  std::string CustomerAssignedAccountID;
  std::unique_ptr<TContact> DeliveryContact;
  TParty Party;
  std::string SupplierAssignedAccountID;
};

struct TFinancialAccount {
  std::string AccountFormatCode, AccountTypeCode;
  std::unique_ptr<TCountry> Country;
  std::string CurrencyCode;
  TIdentifier ID;
  std::string Name;
  std::vector<std::string> PaymentNoteList;
};

struct TCardAccount {
  std::string CardTypeCode;
  TChipCode CardChipCode;
  std::string ChipApplicationID, CV2ID;
  double ExpiryDate = 0;
  std::string HolderName, IssueNumberID, IssuerID, NetworkID, PrimaryAccountNumberID;
  double ValidityStartDate = 0;
};

struct TPaymentMeans {
  std::unique_ptr<TCardAccount> CardAccount;
  TIdentifier ID;
  std::string InstructionID;
  std::vector<std::string> InstructionNoteList;
  std::unique_ptr<TFinancialAccount> PayeeFinancialAccount, PayerFinancialAccount;
  std::string PaymentChannelCode;
  double PaymentDueDate = 0;
  std::vector<std::string> PaymentIDList;
  TCode PaymentMeansCode;
};

struct TAllowanceCharge {
  std::string AccountingCost;
  TCode AccountingCostCode;
  std::string AllowanceChargeReasonCode;
  std::vector<std::string> AllowanceChargeReasonList;
  TAmount Amount, BaseAmount;
  bool ChargeIndicator = false;
  TIdentifier ID;
  double MultiplierFactorNumeric = 0;
  std::vector<TPaymentMeans> PaymentMeansList;
  TAmount PerUnitAmount;
  bool PrepaidIndicator = false;
  double SequenceNumeric = 0;
  std::vector<TTaxCategory> TaxCategoryList;
  std::unique_ptr<TTaxTotal> TaxTotal;
};

struct TUBLExtension {
  std::string ExtensionAgencyID, ExtensionAgencyName, ExtensionAgencyURI;
  std::string ExtensionContent;  // the extension's XML as written
  std::string ExtensionReason, ExtensionReasonCode, ExtensionURI, ExtensionVersionID;
  TIdentifier ID;
  std::string Name;
};

struct TDispatch {
  double ActualDispatchDate = 0, ActualDispatchTime = 0;
  std::unique_ptr<TParty> CarrierParty;
  std::unique_ptr<TContact> Contact;
  std::unique_ptr<TParty> DespatchParty;
  std::unique_ptr<TAddress> DispatchAddress;
  std::unique_ptr<TLocation> DispatchLocation;
  double EstimatedDispatchDate = 0, EstimatedDispatchTime = 0;
  std::unique_ptr<TPeriod> EstimatedDispatchPeriod;
  TIdentifier ID;
  std::vector<std::string> InstructionsList;
  std::vector<TParty> NotifyPartyList;
  double RequestedDispatchDate = 0, RequestedDispatchTime = 0;
  std::unique_ptr<TPeriod> RequestedDispatchPeriod;
};

struct TDeliveryTerms {
  std::unique_ptr<TAllowanceCharge> AllowanceCharge;
  TAmount Amount;
  std::unique_ptr<TLocation> DeliveryLocation;
  TIdentifier ID;
  std::string LossRiskResponsibilityCode;
  std::vector<std::string> LossRiskList, SpecialTermsList;
};

struct TDelivery {
  double ActualDeliveryDate = 0, ActualDeliveryTime = 0;
  std::unique_ptr<TLocation> AlternativeDeliveryLocation;
  std::unique_ptr<TParty> CarrierParty;
  std::unique_ptr<TAddress> DeliveryAddress;
  std::unique_ptr<TLocation> DeliveryLocation;
  std::unique_ptr<TParty> DeliveryParty;
  std::vector<TDeliveryTerms> DeliveryTermsList;
  std::unique_ptr<TDispatch> Despatch;
  std::unique_ptr<TPeriod> EstimatedDeliveryPeriod;
  TIdentifier ID;
  double LatestDeliveryDate = 0, LatestDeliveryTime = 0;
  TQuantity MaximumQuantity, MinimumQuantity;
  std::vector<TParty> NotifyPartyList;
  std::unique_ptr<TPeriod> PromisedDeliveryPeriod;
  TQuantity Quantity;
  std::string ReleaseID;
  std::unique_ptr<TPeriod> RequestedDeliveryPeriod;
  std::string TrackingID;
};

struct TSignature {
  std::string CanonicalizationMethod;
  TIdentifier ID;
  std::vector<std::string> NoteList;
  std::unique_ptr<TDocumentReference> OriginalDocumentReference;
  std::string SignatureMethod;
  std::unique_ptr<TParty> SignatoryParty;
  double ValidationDate = 0, ValidationTime = 0;
  std::string ValidatorID;
};

struct TItem {
  std::string AdditionalInformation;
  std::vector<TItemProperty> AdditionalItemPropertyList;
  std::vector<TItemIdentification> AddnlItmIdentificationList;
  std::vector<std::string> BrandNameList;
  std::unique_ptr<TItemIdentification> BuyersItemIdentification;
  std::unique_ptr<TDocumentReference> CatalogueDocumentRef;
  bool CatalogueIndicator = false;
  std::unique_ptr<TItemIdentification> CatalogueItemIdentification;
  std::vector<TTaxCategory> ClassifiedTaxCategoryList;
  std::vector<std::string> DescriptionList;
  std::unique_ptr<TParty> InfoContntProvidrParty;
  std::vector<TItemInstance> ItemInstanceList;
  std::vector<TDocumentReference> ItemSpecDocumentRefList;
  std::vector<std::string> KeywordList;
  std::vector<TParty> ManufacturerPartyList;
  std::vector<TItemIdentification> ManufItmIdentificationList;
  std::vector<std::string> ModelNameList;
  std::string Name;
  std::vector<TAddress> OriginAddressList;
  std::unique_ptr<TCountry> OriginCountry;
  double PackQuantity = 0, PackSizeNumeric = 0;
  TItemIdentification SellersItemIdentification, StandardItemIdentification;
  std::vector<TTransactionCondition> TransactionConditionsList;
};

struct TPrice {
  std::vector<TAllowanceCharge> AllowanceChargeList;
  TQuantity BaseQuantity;
  double OrderableUnitFactorRate = 0;
  TAmount PriceAmount;
  std::vector<std::string> PriceChangeReasonList;
  std::string PriceType, PriceTypeCode;
  std::vector<TPeriod> ValidityPeriodList;
};

struct TLineItem {
  std::string AccountingCost;
  TCode AccountingCostCode;
  std::vector<TAllowanceCharge> AllowanceChargeList;
  bool BackOrderAllowedIndicator = false;
  std::vector<TDelivery> DeliveryList;
  std::unique_ptr<TDeliveryTerms> DeliveryTerms;
  TIdentifier ID;
  std::string InspectionMethodCode;
  TItem Item;
  TAmount LineExtensionAmount;
  double MaximumBackorderQuantity = 0, MaximumQuantity = 0, MinimumBackorderQuantity = 0, MinimumQuantity = 0;
  std::string Note;
  std::unique_ptr<TParty> OriginatorParty;
  bool PartialDeliveryIndicator = false;
  TPrice Price;
  TQuantity Quantity;
  std::string SalesOrderID;
  TAmount TotalTaxAmount;
  std::string UUID;
};

struct TBDOCOrderLine {
  std::vector<TLineItem> BuyerPropSubstLineItemList;
  std::vector<TDocumentReference> DocumentRefList;
  TLineItem LineItem;
  std::string Note;
  std::vector<TLineItem> SellerSubstLineItemList, SellrPropSubstLineItemList;
};

struct TBDOCOrder {
  std::string AccountingCost;
  TCode AccountingCostCode;
  std::unique_ptr<TCustomerParty> AccountingCustomerParty;
  std::vector<TDocumentReference> AdditionalDocumentRefList;
  std::vector<TAllowanceCharge> AllowanceChargeList;
  TCustomerParty BuyerCustomerParty;
  bool CopyIndicator = false;
  std::string CustomerReference;
  TIdentifier CustomizationID;
  std::vector<TDelivery> DeliveryList;
  std::unique_ptr<TDeliveryTerms> DeliveryTerms;
  std::unique_ptr<TCountry> DestinationCountry;
  TCurrencyCode DocumentCurrencyCode;
  std::unique_ptr<TParty> FreightForwarderParty;
  TIdentifier ID;
  double IssueDateTime = 0;
  double LineCountNumeric = 0;
  std::string NamespaceUri;
  std::vector<std::string> NoteList;
  std::vector<TDocumentReference> OrderDocumentRefList;
  std::vector<TBDOCOrderLine> OrderLineList;
  std::unique_ptr<TCustomerParty> OriginatorCustomerParty;
  std::unique_ptr<TDocumentReference> OriginatorDocumentRef;
  std::unique_ptr<TPaymentMeans> PaymentMeans;
  TCurrencyCode PricingCurrencyCode;
  TIdentifier ProfileID;
  std::unique_ptr<TDocumentReference> QuotationDocumentRef;
  TCurrencyCode RequestedInvoiceCurrencyCode;
  std::string SalesOrderID;
  TSupplierParty SellerSupplierParty;
  std::vector<TSignature> SignatureList;
  TCurrencyCode TaxCurrencyCode;
  std::vector<TTaxTotal> TaxTotalList;
  std::vector<TUBLExtension> UBLExtensions;
  TIdentifier UBLVersionID, UUID;
  std::vector<TPeriod> ValidityPeriodList;
};

// A date of the reader (seconds since 1970 as text) as a date-time; 0 for none.
double BDocsSecondsToDateTime(const std::string& seconds);

// Maps a model object of type T from and to a table's row, JSON and XML texts. A mapper answers
// only for the forms it knows; for the others the contract of each operation says what it gives.
template <class T>
class IRowMapper {
public:
  virtual ~IRowMapper() = default;
  // The model of the table's current row, owned by the caller; none when not mapped.
  virtual std::unique_ptr<T> MapRow(TzvTable& row) const = 0;
  // Writes the model into json; leaves json as it is when not mapped.
  virtual void MapRowToJson(const T& obj, std::string& json) const = 0;
  // The model of a JSON text, owned by the caller; none when not mapped.
  virtual std::unique_ptr<T> MapJsonToRmObj(const std::string& json) const = 0;
  // The model as XML text into xml; empty when not mapped.
  virtual void MapRowToXML(const T& obj, std::string& xml) const = 0;
  // The model of an XML text, owned by the caller; none when not mapped.
  virtual std::unique_ptr<T> MapXMLToRmObj(const std::string& xml) const = 0;
};

// Fills the order model from the reader's order object (MapRowBDocs). Received orders reach the
// model only that way: the row, JSON and XML forms of the interface give no order.
class TBDocOrderRowMapper : public IRowMapper<TBDOCOrder> {
public:
  std::unique_ptr<TBDOCOrder> MapRow(TzvTable& row) const override;
  void MapRowToJson(const TBDOCOrder& obj, std::string& json) const override;
  std::unique_ptr<TBDOCOrder> MapJsonToRmObj(const std::string& json) const override;
  void MapRowToXML(const TBDOCOrder& obj, std::string& xml) const override;
  std::unique_ptr<TBDOCOrder> MapXMLToRmObj(const std::string& xml) const override;

  // The order model of the reader's order object; none for no object.
  std::unique_ptr<TBDOCOrder> MapRowBDocs(const IzvBDocsOrder& intObj) const;
};

// Turns the units of a received order into the system's, with the units and items of the
// database (opened on first use, read only).
class TBDocsOrderHelper {
public:
  explicit TBDocsOrderHelper(TzvDefaultDatabase& db);
  ~TBDocsOrderHelper();
  TBDocsOrderHelper(const TBDocsOrderHelper&) = delete;
  TBDocsOrderHelper& operator=(const TBDocsOrderHelper&) = delete;

  // The unit whose UBLUnit is the code; else the item's own unit; else empty.
  std::string GetUnitCodeFromUBLUnitCode(const std::string& theUBLUnitCode, const std::string& itemCode);
  // The sum of the lines' net amounts (0 for no order).
  double GetLineNettoAmountWithTax(const IzvBDocsOrder& theBDocOrder) const;

private:
  void Open();
  TzvDefaultDatabase& fDb;
  std::unique_ptr<_TTableInUnits> fUnits;
  std::unique_ptr<_TTableINItems> fItems;
};

}  // namespace zv

// A received UBL order in memory: the parts of the Order document this system reads, each class
// one UBL aggregate with one member per child element under the element's name (a repeatable
// element as a list named ...List). Every object owns what it holds. TBDocOrderRowMapper fills it
// from the reader's order object; TBDocsOrderHelper turns UBL unit codes into the system's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edocs/bdocs_documents.h"

namespace zv {

class TzvDefaultDatabase;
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

struct TQuantity {
  std::string UnitCode;
  double Value = 0;
};

struct TAmount {
  std::string CurrencyID;
  int32_t DecimalPlaces = 0;
  double Value = 0;
};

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

struct TParty {
  std::string EndpointID, LanguageID, LanguageLocaleCode, LanguageName, LogoReferenceID;
  bool MarkAttentionIndicator = false, MarkCareIndicator = false;
  std::vector<TIdentifier> PartyIdentificationList;
  std::vector<std::string> PartyNameList;
  std::string PersonFamilyName, PersonFirstName, PersonJobTitle, PersonMiddleName, PersonNameSuffix,
      PersonOrganizationDepartment, PersonTitle;
  TAddress PostalAddress;
  std::string WebsiteURI;
};

struct TSupplierParty {
  std::vector<std::string> AdditionalAccountIDList;
  std::string CustomerAssignedAccountID;
  TParty Party;
};

struct TCustomerParty {
  std::string EndPointId;
  std::vector<std::string> AdditionalAccountIDList;
  std::string CustomerAssignedAccountID;
  TParty Party;
  std::string SupplierAssignedAccountID;
};

struct TItemIdentification {
  std::string ExtendedID;
  TIdentifier ID;
};

struct TItem {
  std::string AdditionalInformation;
  std::vector<std::string> BrandNameList;
  bool CatalogueIndicator = false;
  std::vector<std::string> DescriptionList, KeywordList, ModelNameList;
  std::string Name;
  double PackQuantity = 0, PackSizeNumeric = 0;
  TItemIdentification SellersItemIdentification, StandardItemIdentification;
};

struct TPrice {
  TQuantity BaseQuantity;
  double OrderableUnitFactorRate = 0;
  TAmount PriceAmount;
  std::string PriceType, PriceTypeCode;
};

struct TLineItem {
  std::string AccountingCost;
  TCode AccountingCostCode;
  bool BackOrderAllowedIndicator = false;
  TIdentifier ID;
  std::string InspectionMethodCode;
  TItem Item;
  TAmount LineExtensionAmount;
  double MaximumBackorderQuantity = 0, MaximumQuantity = 0, MinimumBackorderQuantity = 0, MinimumQuantity = 0;
  std::string Note;
  bool PartialDeliveryIndicator = false;
  TPrice Price;
  TQuantity Quantity;
  std::string SalesOrderID;
  TAmount TotalTaxAmount;
  std::string UUID;
};

struct TBDOCOrderLine {
  TLineItem LineItem;
  std::string Note;
};

struct TBDOCOrder {
  std::string AccountingCost;
  TCode AccountingCostCode;
  TCustomerParty AccountingCustomerParty, BuyerCustomerParty;
  bool CopyIndicator = false;
  std::string CustomerReference;
  TIdentifier CustomizationID;
  TCountry DestinationCountry;
  TCurrencyCode DocumentCurrencyCode;
  TParty FreightForwarderParty;
  TIdentifier ID;
  double IssueDateTime = 0;  // the day, as a date-time
  double LineCountNumeric = 0;
  std::string NamespaceUri;
  std::vector<std::string> NoteList;
  std::vector<TBDOCOrderLine> OrderLineList;
  TCustomerParty OriginatorCustomerParty;
  TCurrencyCode PricingCurrencyCode;
  TIdentifier ProfileID;
  TCurrencyCode RequestedInvoiceCurrencyCode;
  std::string SalesOrderID;
  TSupplierParty SellerSupplierParty;
  TCurrencyCode TaxCurrencyCode;
  TIdentifier UBLVersionID, UUID;
};

// A date of the reader (seconds since 1970 as text) as a date-time; 0 for none.
double BDocsSecondsToDateTime(const std::string& seconds);

class TBDocOrderRowMapper {
public:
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

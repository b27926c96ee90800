// Record layout of the item cards (INITEMS): every field of the card in record order. The document
// bases read the item's name, class, serial-number and variation settings from it; the item table
// class and the pricing and stock code read the rest.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_INITEMS_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(ItemCode, 1018, 21)                       \
  F(Description, 1018, 31)                    \
  F(Description2, 1018, 41)                   \
  F(Group, 1018, 5)                           \
  F(ItemClass, 1029, 1, 31)                   \
  F(Inactive, 1023, 1)                        \
  F(UnitCode, 1018, 11)                       \
  F(UnitQuantity, 1011, 8)                    \
  F(NetWeight, 1011, 8)                       \
  F(UnitVolume, 1011, 8)                      \
  F(Dim1, 1018, 11)                           \
  F(Dim2, 1018, 11)                           \
  F(Dim3, 1018, 11)                           \
  F(SalesTaxCode, 1018, 5)                    \
  F(SalesLedgerCode, 1018, 11)                \
  F(DiscountQuantity, 1011, 8)                \
  F(Discount, 1011, 8)                        \
  F(AllowDiscount, 1023, 1)                   \
  F(MaxDiscountAllowed, 1011, 8)              \
  F(CostMethod, 1029, 1, 32)                  \
  F(UseSubstituteItem, 1023, 1)               \
  F(SubstituteItemCode, 1018, 21)             \
  F(DefaultSaleQuantity, 1011, 8)             \
  F(NegativeInventory, 1023, 1)               \
  F(PurchaseTaxCode, 1018, 5)                 \
  F(PurchaseLedgerCode, 1018, 11)             \
  F(ImportCode, 1038, 9)                      \
  F(OriginCountry, 1018, 5)                   \
  F(MinInventOnHand, 1011, 8)                 \
  F(MaxInventOnHand, 1011, 8)                 \
  F(DefaultPurchaseQuantity, 1011, 8)         \
  F(DeliveryTime, 1004, 4)                    \
  F(BillOfMaterial, 1023, 1)                  \
  F(CostPrice, 1011, 8)                       \
  F(UnitPrice1, 1011, 8)                      \
  F(UnitPrice2, 1011, 8)                      \
  F(UnitPrice3, 1011, 8)                      \
  F(UseSerialNumbers, 1023, 1)                \
  F(WarrantyTime, 1004, 4)                    \
  F(MarginRatio1, 1011, 8)                    \
  F(Margin1, 1011, 8)                         \
  F(ProfitRatio1, 1011, 8)                    \
  F(UnitPrice1WithTax, 1011, 8)               \
  F(MarginRatio2, 1011, 8)                    \
  F(Margin2, 1011, 8)                         \
  F(ProfitRatio2, 1011, 8)                    \
  F(UnitPrice2WithTax, 1011, 8)               \
  F(MarginRatio3, 1011, 8)                    \
  F(Margin3, 1011, 8)                         \
  F(ProfitRatio3, 1011, 8)                    \
  F(UnitPrice3WithTax, 1011, 8)               \
  F(DirectUnitPrice, 1011, 8)                 \
  F(TypeOfIndex, 1029, 1)                     \
  F(ContractDate, 1022, 4)                    \
  F(IndexRatio, 1011, 8)                      \
  F(NotSendToRetailSystem, 1023, 1)           \
  F(BillOfMaterialType, 1029, 1)              \
  F(PropositionPrice, 1011, 8)                \
  F(PropositionDateTo, 1022, 4)               \
  F(IsWeightItem, 1023, 1)                    \
  F(PrintDetailDescription, 1023, 1)          \
  F(InputPriceUnitCode, 1018, 11)             \
  F(RetailDrug, 1023, 1)                      \
  F(NotUsed2, 1023, 1)                        \
  F(PurchasePrice, 1011, 8)                   \
  F(CurrencyCode, 1018, 5)                    \
  F(Exchange, 1011, 8)                        \
  F(Purchasefactor, 1011, 8)                  \
  F(CanNotChangeUnitPrice, 1023, 1)           \
  F(GLBookingReference, 1018, 21)             \
  F(EdiBackorderUnitCode, 1018, 11)           \
  F(ItemLocationInWarehouse, 1018, 41)        \
  F(InputCostPriceOnInvoice, 1023, 1)         \
  F(DiscountGroupId, 1018, 11)                \
  F(UseBatchStock, 1023, 1)                   \
  F(ATCGroup, 1018, 11)                       \
  F(RegistrationDate, 1022, 4)                \
  F(DeactivationDate, 1022, 4)                \
  F(PackageCode, 1018, 11)                    \
  F(PackageQuantity, 1018, 11)                \
  F(MedicineNameNumber, 1018, 21)             \
  F(MedicineForm, 1018, 31)                   \
  F(StrengthCode, 1018, 11)                   \
  F(StrengthQuantity, 1018, 11)               \
  F(NeedAfterNotation, 1023, 1)               \
  F(OnImmunity, 1023, 1)                      \
  F(OnMedSpecialList, 1023, 1)                \
  F(PrimarySupplier, 1018, 13)                \
  F(CostPriceWTax, 1011, 8)                   \
  F(AttachmentItemCode, 1018, 21)             \
  F(UseParentQuantity, 1023, 1)               \
  F(AskOnProgress, 1023, 1)                   \
  F(StopInQuantity, 1023, 1)                  \
  F(CapioNumber, 1004, 4)                     \
  F(Variation, 1018, 11)                      \
  F(AliasItemCode, 1018, 21)                  \
  F(ISBN, 1018, 21)                           \
  F(Author, 1018, 51)                         \
  F(Publisher, 1018, 31)                      \
  F(ShowItemInWebShop, 1023, 1)               \
  F(CustomPPCode, 1004, 4)                    \
  F(CustomPPWeight, 1011, 8)                  \
  F(CustomPLCode, 1004, 4)                    \
  F(CustomPLWeight, 1011, 8)                  \
  F(ExcemptionDueToExport, 1023, 1)           \
  F(SkipInPurchaseOrderSuggestions, 1023, 1)  \
  F(PriceRoundingRule1, 1018, 11)             \
  F(SendToKitchen, 1023, 1)                   \
  F(GiftCertificate, 1023, 1)                 \
  F(PurchaseUnitCode, 1018, 11)               \
  F(PurchaseUnitQuantity, 1011, 8)            \
  F(ImageSubFolder, 1018, 81)                 \
  F(PublishDate, 1022, 4)                     \
  F(IsInputQuantityItem, 1023, 1)             \
  F(MinInputQuantity, 1011, 8)                \
  F(MaxInputQuantity, 1011, 8)                \
  F(AllowItemsOnZero, 1023, 1)                \
  F(PrintDryCleanReceipt, 1023, 1)            \
  F(IsSORentItem, 1023, 1)                    \
  F(CalcQuantityFromAmount, 1023, 1)          \
  F(CalcQuantityPriceGroup, 1018, 11)         \
  F(IsOnPOPList, 1023, 1)                     \
  F(CostMargin, 1011, 8)                      \
  F(CostDiscount, 1011, 8)                    \
  F(CostFixedMargin, 1011, 8)                 \
  F(CostTransport, 1011, 8)                   \
  F(CostTaxAmount, 1011, 8)                   \
  F(PriceRoundingRule2, 1018, 11)             \
  F(PriceRoundingRule3, 1018, 11)             \
  F(RateIntervalType, 1029, 1)                \
  F(RateMonth, 1004, 4)                       \
  F(RateSplit, 1023, 1)                       \
  F(NetWeightUnitCode, 1018, 11)              \
  F(PrintExtraTicket, 1023, 1)                \
  F(SendToKitchen2, 1023, 1)                  \
  F(ZeroPriceForNegativeQuantity, 1023, 1)    \
  F(ItemsOnZeroNotOnInvoice, 1023, 1)         \
  F(BOMBoldItem, 1023, 1)                     \
  F(BOMPrintCount, 1004, 4)                   \
  F(NetAmountRatio, 1011, 8)                  \
  F(BenefitCardValueType, 1029, 1, 496)       \
  F(BenefitCardValue, 1011, 8)                \
  F(BenefitCardPointCost, 1011, 8)            \
  F(BenefitCardCostType, 1029, 1, 496)        \
  F(OnlySoldInHoleUnits, 1023, 1)             \
  F(ExtraFeeItemCode, 1018, 21)               \
  F(SaleUnitCode, 1018, 11)                   \
  F(zvPosUnitCode, 1018, 11)                  \
  F(zvPosReadFromScale, 1023, 1)              \
  F(zvPosAllowItemSplit, 1023, 1)             \
  F(SendToKitchen3, 1023, 1)                  \
  F(HasIncludedItems, 1023, 1)                \
  F(IsIncludedItem, 1023, 1)                  \
  F(zvPosShowImageOnSale, 1023, 1)            \
  F(ISONumber, 1018, 21)                      \
  F(BookType, 1029, 1)                        \
  F(BookBindingType, 1029, 1)                 \
  F(JobLedgerCode, 1018, 11)                  \
  F(UseSpecialPriceCalulation, 1023, 1)       \
  F(WebCondition, 1018, 11)                   \
  F(AlcoholPercent, 1011, 8)                  \
  F(Liters, 1011, 8)                          \
  F(AttachmentItemCodeLocked, 1023, 1)        \
  F(IncludedItemsGroup, 1018, 11)             \
  F(zvPosQuantityDialogPopup, 1023, 1)        \
  F(zvPosBookSaleImmediately, 1023, 1)        \
  F(zvPosItemType, 1029, 1)                   \
  F(SendToKitchen4, 1023, 1)                  \
  F(SendToKitchen5, 1023, 1)                  \
  F(SendToKitchen6, 1023, 1)                  \
  F(UnGroup, 1018, 11)                        \
  F(IsHazardousWaste, 1023, 1)                \
  F(ProhibitedToSell, 1023, 1)                \
  F(MustEnterReferenceInSale, 1023, 1)        \
  F(String1Field, 1018, 51)                   \
  F(String2Field, 1018, 51)                   \
  F(String3Field, 1018, 51)                   \
  F(String4Field, 1018, 51)                   \
  F(Double1Field, 1011, 8)                    \
  F(AttachmentItemAddSubtract, 1029, 1)       \
  F(NetAmountRatioType, 1029, 1)              \
  F(MainCourse, 1023, 1)                      \
  F(InclItemsOnlyShowTotalAmount, 1023, 1)    \
  F(DoNotUseEndField, 1006, 1)

extern const TzvTableLayout kInItemsLayout;  // INITEMS, table id 9216

// An item card. Index 1 is ItemCode, 3 (Group, ItemCode), 8 AliasItemCode, 12 Variation.
class InItemObject : public TFieldsBaseObject {
public:
  InItemObject() : TFieldsBaseObject(kInItemsLayout) {}
  ZV_RECORD_SLOTS(ZV_INITEMS_FIELDS)
};

}  // namespace zv

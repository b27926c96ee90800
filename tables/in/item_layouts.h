// Record layout of the item cards (INITEMS): every field of the card in record order. The document
// bases read the item's name, class, serial-number and variation settings from it; the item table
// class and the pricing and stock code read the rest.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

// The list takes a macro F and applies it to each entry as name, type, size and, for some combos,
// a fourth number: ItemClass passes 31, TypeOfIndex passes none, so F must accept both forms. It
// is expanded for the field declarations of the layout and for the slots of InItemObject, which
// keeps the two in one order. An entry added here also passes the name filter of TItemsLookupClass
// and so can become an "__IN" column on host tables. Each line but the last needs its closing
// backslash, and a // comment inside would swallow the entries after it.
#define ZV_INITEMS_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(ItemCode, idtZString, 21)                 \
  F(Description, idtZString, 31)              \
  F(Description2, idtZString, 41)             \
  F(Group, idtZString, 5)                     \
  F(ItemClass, idtCombo, 1, 31)               \
  F(Inactive, idtBoolean, 1)                  \
  F(UnitCode, idtZString, 11)                 \
  F(UnitQuantity, idtDouble, 8)               \
  F(NetWeight, idtDouble, 8)                  \
  F(UnitVolume, idtDouble, 8)                 \
  F(Dim1, idtZString, 11)                     \
  F(Dim2, idtZString, 11)                     \
  F(Dim3, idtZString, 11)                     \
  F(SalesTaxCode, idtZString, 5)              \
  F(SalesLedgerCode, idtZString, 11)          \
  F(DiscountQuantity, idtDouble, 8)           \
  F(Discount, idtDouble, 8)                   \
  F(AllowDiscount, idtBoolean, 1)             \
  F(MaxDiscountAllowed, idtDouble, 8)         \
  F(CostMethod, idtCombo, 1, 32)              \
  F(UseSubstituteItem, idtBoolean, 1)         \
  F(SubstituteItemCode, idtZString, 21)       \
  F(DefaultSaleQuantity, idtDouble, 8)        \
  F(NegativeInventory, idtBoolean, 1)         \
  F(PurchaseTaxCode, idtZString, 5)           \
  F(PurchaseLedgerCode, idtZString, 11)       \
  F(ImportCode, idtDashedCode, 9)             \
  F(OriginCountry, idtZString, 5)             \
  F(MinInventOnHand, idtDouble, 8)            \
  F(MaxInventOnHand, idtDouble, 8)            \
  F(DefaultPurchaseQuantity, idtDouble, 8)    \
  F(DeliveryTime, idtLongInt, 4)              \
  F(BillOfMaterial, idtBoolean, 1)            \
  F(CostPrice, idtDouble, 8)                  \
  F(UnitPrice1, idtDouble, 8)                 \
  F(UnitPrice2, idtDouble, 8)                 \
  F(UnitPrice3, idtDouble, 8)                 \
  F(UseSerialNumbers, idtBoolean, 1)          \
  F(WarrantyTime, idtLongInt, 4)              \
  F(MarginRatio1, idtDouble, 8)               \
  F(Margin1, idtDouble, 8)                    \
  F(ProfitRatio1, idtDouble, 8)               \
  F(UnitPrice1WithTax, idtDouble, 8)          \
  F(MarginRatio2, idtDouble, 8)               \
  F(Margin2, idtDouble, 8)                    \
  F(ProfitRatio2, idtDouble, 8)               \
  F(UnitPrice2WithTax, idtDouble, 8)          \
  F(MarginRatio3, idtDouble, 8)               \
  F(Margin3, idtDouble, 8)                    \
  F(ProfitRatio3, idtDouble, 8)               \
  F(UnitPrice3WithTax, idtDouble, 8)          \
  F(DirectUnitPrice, idtDouble, 8)            \
  F(TypeOfIndex, idtCombo, 1)                 \
  F(ContractDate, idtDate, 4)                 \
  F(IndexRatio, idtDouble, 8)                 \
  F(NotSendToRetailSystem, idtBoolean, 1)     \
  F(BillOfMaterialType, idtCombo, 1)          \
  F(PropositionPrice, idtDouble, 8)           \
  F(PropositionDateTo, idtDate, 4)            \
  F(IsWeightItem, idtBoolean, 1)              \
  F(PrintDetailDescription, idtBoolean, 1)    \
  F(InputPriceUnitCode, idtZString, 11)       \
  F(RetailDrug, idtBoolean, 1)                \
  F(NotUsed2, idtBoolean, 1)                  \
  F(PurchasePrice, idtDouble, 8)              \
  F(CurrencyCode, idtZString, 5)              \
  F(Exchange, idtDouble, 8)                   \
  F(Purchasefactor, idtDouble, 8)             \
  F(CanNotChangeUnitPrice, idtBoolean, 1)     \
  F(GLBookingReference, idtZString, 21)       \
  F(EdiBackorderUnitCode, idtZString, 11)     \
  F(ItemLocationInWarehouse, idtZString, 41)  \
  F(InputCostPriceOnInvoice, idtBoolean, 1)   \
  F(DiscountGroupId, idtZString, 11)          \
  F(UseBatchStock, idtBoolean, 1)             \
  F(ATCGroup, idtZString, 11)                 \
  F(RegistrationDate, idtDate, 4)             \
  F(DeactivationDate, idtDate, 4)             \
  F(PackageCode, idtZString, 11)              \
  F(PackageQuantity, idtZString, 11)          \
  F(MedicineNameNumber, idtZString, 21)       \
  F(MedicineForm, idtZString, 31)             \
  F(StrengthCode, idtZString, 11)             \
  F(StrengthQuantity, idtZString, 11)         \
  F(NeedAfterNotation, idtBoolean, 1)         \
  F(OnImmunity, idtBoolean, 1)                \
  F(OnMedSpecialList, idtBoolean, 1)          \
  F(PrimarySupplier, idtZString, 13)          \
  F(CostPriceWTax, idtDouble, 8)              \
  F(AttachmentItemCode, idtZString, 21)       \
  F(UseParentQuantity, idtBoolean, 1)         \
  F(AskOnProgress, idtBoolean, 1)             \
  F(StopInQuantity, idtBoolean, 1)            \
  F(CapioNumber, idtLongInt, 4)               \
  F(Variation, idtZString, 11)                \
  F(AliasItemCode, idtZString, 21)            \
  F(ISBN, idtZString, 21)                     \
  F(Author, idtZString, 51)                   \
  F(Publisher, idtZString, 31)                \
  F(ShowItemInWebShop, idtBoolean, 1)         \
  F(CustomPPCode, idtLongInt, 4)              \
  F(CustomPPWeight, idtDouble, 8)             \
  F(CustomPLCode, idtLongInt, 4)              \
  F(CustomPLWeight, idtDouble, 8)             \
  F(ExcemptionDueToExport, idtBoolean, 1)     \
  F(SkipInPurchaseOrderSuggestions, idtBoolean, 1) \
  F(PriceRoundingRule1, idtZString, 11)       \
  F(SendToKitchen, idtBoolean, 1)             \
  F(GiftCertificate, idtBoolean, 1)           \
  F(PurchaseUnitCode, idtZString, 11)         \
  F(PurchaseUnitQuantity, idtDouble, 8)       \
  F(ImageSubFolder, idtZString, 81)           \
  F(PublishDate, idtDate, 4)                  \
  F(IsInputQuantityItem, idtBoolean, 1)       \
  F(MinInputQuantity, idtDouble, 8)           \
  F(MaxInputQuantity, idtDouble, 8)           \
  F(AllowItemsOnZero, idtBoolean, 1)          \
  F(PrintDryCleanReceipt, idtBoolean, 1)      \
  F(IsSORentItem, idtBoolean, 1)              \
  F(CalcQuantityFromAmount, idtBoolean, 1)    \
  F(CalcQuantityPriceGroup, idtZString, 11)   \
  F(IsOnPOPList, idtBoolean, 1)               \
  F(CostMargin, idtDouble, 8)                 \
  F(CostDiscount, idtDouble, 8)               \
  F(CostFixedMargin, idtDouble, 8)            \
  F(CostTransport, idtDouble, 8)              \
  F(CostTaxAmount, idtDouble, 8)              \
  F(PriceRoundingRule2, idtZString, 11)       \
  F(PriceRoundingRule3, idtZString, 11)       \
  F(RateIntervalType, idtCombo, 1)            \
  F(RateMonth, idtLongInt, 4)                 \
  F(RateSplit, idtBoolean, 1)                 \
  F(NetWeightUnitCode, idtZString, 11)        \
  F(PrintExtraTicket, idtBoolean, 1)          \
  F(SendToKitchen2, idtBoolean, 1)            \
  F(ZeroPriceForNegativeQuantity, idtBoolean, 1) \
  F(ItemsOnZeroNotOnInvoice, idtBoolean, 1)   \
  F(BOMBoldItem, idtBoolean, 1)               \
  F(BOMPrintCount, idtLongInt, 4)             \
  F(NetAmountRatio, idtDouble, 8)             \
  F(BenefitCardValueType, idtCombo, 1, 496)   \
  F(BenefitCardValue, idtDouble, 8)           \
  F(BenefitCardPointCost, idtDouble, 8)       \
  F(BenefitCardCostType, idtCombo, 1, 496)    \
  F(OnlySoldInHoleUnits, idtBoolean, 1)       \
  F(ExtraFeeItemCode, idtZString, 21)         \
  F(SaleUnitCode, idtZString, 11)             \
  F(zvPosUnitCode, idtZString, 11)            \
  F(zvPosReadFromScale, idtBoolean, 1)        \
  F(zvPosAllowItemSplit, idtBoolean, 1)       \
  F(SendToKitchen3, idtBoolean, 1)            \
  F(HasIncludedItems, idtBoolean, 1)          \
  F(IsIncludedItem, idtBoolean, 1)            \
  F(zvPosShowImageOnSale, idtBoolean, 1)      \
  F(ISONumber, idtZString, 21)                \
  F(BookType, idtCombo, 1)                    \
  F(BookBindingType, idtCombo, 1)             \
  F(JobLedgerCode, idtZString, 11)            \
  F(UseSpecialPriceCalulation, idtBoolean, 1) \
  F(WebCondition, idtZString, 11)             \
  F(AlcoholPercent, idtDouble, 8)             \
  F(Liters, idtDouble, 8)                     \
  F(AttachmentItemCodeLocked, idtBoolean, 1)  \
  F(IncludedItemsGroup, idtZString, 11)       \
  F(zvPosQuantityDialogPopup, idtBoolean, 1)  \
  F(zvPosBookSaleImmediately, idtBoolean, 1)  \
  F(zvPosItemType, idtCombo, 1)               \
  F(SendToKitchen4, idtBoolean, 1)            \
  F(SendToKitchen5, idtBoolean, 1)            \
  F(SendToKitchen6, idtBoolean, 1)            \
  F(UnGroup, idtZString, 11)                  \
  F(IsHazardousWaste, idtBoolean, 1)          \
  F(ProhibitedToSell, idtBoolean, 1)          \
  F(MustEnterReferenceInSale, idtBoolean, 1)  \
  F(String1Field, idtZString, 51)             \
  F(String2Field, idtZString, 51)             \
  F(String3Field, idtZString, 51)             \
  F(String4Field, idtZString, 51)             \
  F(Double1Field, idtDouble, 8)               \
  F(AttachmentItemAddSubtract, idtCombo, 1)   \
  F(NetAmountRatioType, idtCombo, 1)          \
  F(MainCourse, idtBoolean, 1)                \
  F(InclItemsOnlyShowTotalAmount, idtBoolean, 1) \
  F(DoNotUseEndField, idtByte, 1)

// Defined in item_layouts.cpp as constinit, so it is filled in before any run-time initialisation
// and an object built early can already use it. A const at namespace scope is private to its
// source file by default; this declaration, seen by the defining file through its include, is what
// lets other files link to it. Besides describing the table, it answers which names belong to the
// card itself: the item lookup asks LayoutFieldIndex with it and leaves out a field of the item
// table that gets a negative index.
extern const TzvTableLayout kInItemsLayout;  // INITEMS, table id 9216

// An item card. Index 1 is ItemCode, 3 (Group, ItemCode), 8 AliasItemCode, 12 Variation.
class InItemObject : public TFieldsBaseObject {
public:
  // Only the layout is given here, no table and no fields. In TItemsLookupClass the object is made
  // first and its slots are then pointed at the host's fields by BindColumns, one for each "__IN"
  // field found. A host need not have a column for each entry, so code that reads a slot of such
  // an object must test it first, as DoOnLookupfields does with ItemCode, Description and Group.
  InItemObject() : TFieldsBaseObject(kInItemsLayout) {}
  // Expands the same list into named members, which is why o.ItemCode or o.Group can be written in
  // code. BindColumns reaches the same slots by number: SlotIndex turns a name into a position and
  // SetSlot fills it. Renaming an entry makes the compiler stop at each use of the old member, but
  // not at names held in strings: the keys in item_layouts.cpp and calls such as
  // FieldByNameZv("ItemCode") have to be changed by hand.
  ZV_RECORD_SLOTS(ZV_INITEMS_FIELDS)
};

}  // namespace zv

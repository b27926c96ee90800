// Generated from the enumeration tables; edit the tables, not this file by hand.
#pragma once

// Enumerated types of the enumeration keys 500 to 579: each member is the value it names.

namespace zv {

// Key 500
enum TComboBox_EMReservationType : int {
    // Members of a plain enum land in the enclosing namespace, not inside their type, so a member
    // name has to be unique across all the enums of zv, including those for keys 990 and up. A
    // repeat fails to compile once one translation unit sees both. The namespace also matters for
    // the names themselves: an underscore followed by a lower-case letter is reserved at global
    // scope.
    _cbtWebServiceReservation = 0, _cbtTravelAgentReservation = 1
};

// Key 501
enum TComboBox_POPROriginType : int {
    _cbPOPRSuggestion = 0, _cbPOPRMedicor = 1
};

// Key 502
enum TComboBox_GeOrigin : int {
    // The fixed int base lets a cast turn a stored number into this type even when no member has
    // it. For example, 5 becomes a legal TComboBox_GeOrigin value without a name, so a switch over
    // loaded data needs a default branch.
    _cbGeOriginEmployee = 0, _cbGeOriginWebService = 1, _cbGeOriginImported = 2,
    _cbGeOriginSOQuotation = 3, _cbGeOriginEMBeds24 = 4
};

// Key 503
enum TComboBox_BOMProcessStatus : int {
    // The numbers do not follow the course of the work: _cbBOMFinished is 2, yet waiting, out of
    // stock, packing and sent to warehouse come after it. A test such as status >= _cbBOMFinished
    // would also accept 3 to 6, so compare with single members.
    _cbBOMNotStarted = 0, _cbBOMInProgress = 1, _cbBOMFinished = 2, _cbBOMInWaiting = 3,
    _cbBOMItemNotInStock = 4, _cbBOMPacking = 5, _cbBOMSentToWarehouse = 6
};

// Key 504
enum TComboBox_EMParticipantScheduleStatus : int {
    _cbEMPSAbsent = 0, _cbEMPSPresent = 1, _cbEMPSCancelled = 2
};

// Key 505
enum TComboBox_CustomPayments : int {
    _cbCPMNone = 0, _cbCPMINItemFee = 1, _cbCPMINRecykling = 2, _cbCPMINItemAclohol = 3
};

// Key 506
enum TComboBox_EMResourceLinkType : int {
    _cbEMRLNone = 0, _cbEMRLCourses = 1
};

// Key 507
enum TComboBox_CRMSampleLineLinkType : int {
    _cbCRLNone = 0, _cbCRLCourses = 1
};

// Key 508
enum TComboBox_PriceFromType : int {
    _cbItemItSelf = 0, _cbItemNoDiscountAllowed = 1, _cbItemDiscount = 2, _cbItemMaxAllowed = 3,
    _cbItemProposition = 4, _cbSpecial = 5, _cbDiscount = 6, _cbCustomerDiscount = 7,
    _cbSoHeadDiscount = 8, _cbSoLineChange = 9, _cbSoHeadDisNotCustomers = 10,
    // The lock members form two runs in the same order, price, discount, then both: 11 to 13 for
    // the special price and 14 to 16 for the discount, so 11 + 3 gives 14. They are plain numbers,
    // not bit flags: 11 | 12 is 15, which is _cbDiscountLockDiscount and not the combined member
    // 13.
    _cbSpecialLockPrice = 11, _cbSpecialLockDiscount = 12, _cbSpecialLockPriceAndDiscount = 13,
    _cbDiscountLockPrice = 14, _cbDiscountLockDiscount = 15, _cbDiscountLockPriceAndDiscount = 16,
    _cbMixAndMatchDiscount = 17, _cbMarkUpFromCostPrice = 18, _cbCouponCodeDiscount = 19
};

// Key 509
enum TComboBox_zvMixAndMatchType : int {
    _cbzvMMDiscountOnLine = 0, _cbzvMMDiscountOnHead = 1
};

// Key 510
enum TComboBox_GeCurrencyLinkType : int {
    _cbGeCLRetailSystem = 0
};

// Key 511
enum TComboBox_GeUrlType : int {
    _cbGeUrlTypeNone = 0, _cbGeUrlTypeTelnet = 1
};

// Key 512
enum TComboBox_GePortName : int {
    // These are choices in a list, not port numbers. _cbGePNHttps is 2, not 443, so the value has
    // to be mapped before it can be used to open a connection.
    _cbGePNCustom = 0, _cbGePNHttp = 1, _cbGePNHttps = 2, _cbGePNSmtp = 3, _cbGePNPop = 4,
    _cbGePNRDP = 5
};

// Key 513
enum TComboBox_GeHistoryParentType : int {
    _cbGeHONone = 0, _cbGeHOEventManagement = 1, _cbGeHOCRM = 2
};

// Key 514
enum TComboBox_POQuantityFromType : int {
    // Two members name a sale as the source, 3 and 5, with _cbPOToMin between them. A check for
    // quantities taken from a sale must name both, since a range from 3 to 5 would also take in 4.
    _cbPOLastOrdered = 0, _cbPOFromItemCode = 1, _cbPOToMax = 2, _cbPOFromSale = 3, _cbPOToMin = 4,
    _cbPOFromSaleSubInStock = 5
};

// Key 515
enum TComboBox_SODepositOriginType : int {
    _cbzvDPNone = 0, _cbzvDPSOPostedInvoice = 1, _cbzvDPSOBackOrder = 2, _cbzvDPEMHotelBooking = 3
};

// Key 516
enum TComboBox_PrCatchPartType : int {
    _cbPrCPNone = 0, _cbPrCPPart = 1, _cbPrCPPercentage = 2
};
// This is the key of the enumeration, not one of its members. Both convert to int without a cast,
// so the compiler will not notice if a member value is passed where the key is wanted. Being
// inline, the constant is one object shared by all translation units that include the header.
inline constexpr int kComboKeyPrCatchPartType = 516;

// Key 517
enum TComboBox_GETablePropertyAction : int {
    _cbGETPNone = 0, _cbGETPStartInField = 1, _cbGETPSkipField = 2
};

// Key 518
enum TComboBox_ARDelivererWSCargoReportMethod : int {
    _cbWSCargoReportMethodNone = 0, _cbWSCargoReportMethodEimskip = 1,
    _cbWSCargoReportMethodPostur = 2, _cbWSCargoReportMethodLandflutningar = 3
};

// Key 519
enum TComboBox_DiscountType : int {
    _cbDtPercent = 0, _cbDtAmount = 1
};

// Key 520
enum TComboBox_EMIndexBookingType : int {
    _cbEMIbtBooking = 0, _cbEMIbtResourceBooking = 1, _cbEMIbtResourceGroupBooking = 2
};

// Key 521
enum TComboBox_ThermalPrinterType : int {
    _cbTpNone = 0, _cbTpOPOS = 1, _cbTpIBM = 2, _cbTpEpson = 3, _cbTpNCR = 4
};

// Key 522
enum TComboBox_EMResourcePriceType : int {
    _cbEMRPPerBooking = 0, _cbEMRPPerDay = 1, _cbEMRPPerDayRatio = 2
};

// Key 523
enum TComboBox_PrXmlVersion : int {
    // The value is one less than the version in the name: version 1 is 0 and version 3 is 2. Add 1
    // before showing the number as a version.
    _cbXmlVersion1 = 0, _cbXmlVersion2 = 1, _cbXmlVersion3 = 2
};

// Key 524
enum TComboBox_EMResourceOptionLinkType : int {
    _cbEMROtNone = 0, _cbEMROtItem = 1
};

// Key 525
enum TComboBox_BOMJournalType : int {
    _cbStandardJournal = 0, _cbReUsableJournal = 1
};

// Key 526
enum TComboBox_EMCancelBookingAction : int {
    _cbEMCRCancelBooking = 0, _cbEMCRInvalidBooking = 1, _cbEMCRDeleteBooking = 2
};

// Key 527
enum TComboBox_PrCalculationsBehavior : int {
    _cbPrNormalCalculation = 0, _cbPrRestOfTheMonthAmount = 1, _cbPrUserSelectedAmount = 2
};

// Key 528
enum TComboBox_POJLineCreateType : int {
    _cbPOJLineCreateManual = 0, _cbPOJLineCreateWOP = 1
};

// Key 529
enum TComboBox_DateTimePeriodType : int {
    _cbDateTimeFrom = 0, _cbDateTimeTo = 1
};

// Key 530
enum TComboBox_PjDriveSumUpType : int {
    _cbPjDriveItemCode = 0, _cbPjDriveEmployee = 1, _cbPjDriveReference = 2, _cbPjDriveTrans = 3
};

// Key 531
enum TComboBox_PrHlutfallsVirkniSjomLidar : int {
    _cbPrSjomLidurHlutfallslegur = 0, _cbPrSjomLidurFullurManudur = 1,
    _cbPrSjomLidurHlutfMedAfrettara = 2
};

// Key 532
enum TComboBox_GeREBarcodeOrigin : int {
    // The spelling Orgigin is part of the identifiers, so code has to repeat it exactly, and a
    // search for Origin finds the type but not its members.
    _cbBarcodeOrgiginDisplay = 0, _cbBarcodeOrgiginExel = 1, _cbBarcodeOrgiginWeb = 2
};

// Key 533
enum TComboBox_zvEinyrkiSystem : int {
    // The prefix changes from _cb to _cd after the first member, so a search by prefix alone
    // misses values 1 to 4.
    _cbzvEinyrkiSystemUnKnown = 0, _cdzvEinyrkiSystemA = 1, _cdzvEinyrkiSystemB = 2,
    _cdzvEinyrkiSystemC = 3, _cdzvEinyrkiSystemD = 4
};

// Key 534
enum TComboBox_zvPrescriptionDiscountType : int {
    _cbzvPDNoDiscount = 0, _cbzvPDAllExcessPriceIsDiscount = 1,
    _cbzvPDMarginRatioExcessPriceIsDiscount = 2
};

// Key 535
enum TComboBox_EMWaitingListStatus : int {
    _cbzvWlEMWaiting = 0, _cbzvWlEMAllocated = 1
};

// Key 536
enum TComboBox_zvMainSystem : int {
    _cbzvMainSystemUnKnown = 0, _cbzvMainSystemA = 1, _cbzvMainSystemB = 2, _cbzvMainSystemC = 3
};

// Key 537
enum TComboBox_PrJournalType : int {
    _cbPrJournalNormal = 0, _cbPrJournalSystemGenerated = 1
};

// Key 538
enum TComboBox_PrJournalLineType : int {
    _cbPrJournalLineNormal = 0, _cbPrJournalLineSystemGenerated = 1
};

// Key 539
enum TComboBox_ORGrantAmountRestrictions : int {
    // Values 1 and 2 both work from a ratio, the second with a minimum as well. Code that asks
    // whether a ratio applies has to accept both, because comparing with 1 alone drops the
    // constrained case.
    _cbORGSAmountIsApplicationAmount = 0, _cbORGSAmountIsApplicationAmountRatio = 1,
    _cbORGSAmountIsApplicationAmountRatioWithMinConstraint = 2
};

// Key 540
enum TComboBox_ORApplicationAlertMessages : int {
    _cbORAMNone = 0, _cbORAMDuplicateGrant = 1, _cbORAMApplicationInSisterFund = 2
};

// Key 541
enum TComboBox_ORElectionType : int {
    _cbOrElBoolean = 0, _cbOrElRankFloat = 1, _cbOrElString = 2, _cbOrElBooleanString = 3,
    _cbOrElRatingFloat = 4
};

// Key 542
enum TComboBox_PosInvoiceStatus : int {
    _cbActive = 0, _cbCompleted = 1, _cbDeleted = 2
};

// Key 543
enum TComboBox_GeDateTexts : int {
    _cbDateTextsNone = 0, _cbDateTextsLogGilding = 1, _cbDateTextsStarfsheiti = 2
};

// Key 544
enum TComboBox_ORBallotType : int {
    _cbORElBallotElection = 0, _cbORElBallotSurvey = 1
};

// Key 545
enum TComboBox_ORElectionAnswerType : int {
    _cbOrElElectronic = 0, _cbOrElManual = 1
};

// Key 546
enum TComboBox_OrElectionVoterRegistrationType : int {
    _cbOrElVoterElectronic = 0, _cbOrElVoterAppealed = 1
};

// Key 547
enum TComboBox_ORGrantRuleAmountBase : int {
    _cbORAmountBaseCustom = 0, _cbORAmountBaseJournals = 1, _cbORAmountBaseAccumulated = 2
};

// Key 548
enum TComboBox_OrBallotStatus : int {
    // The states rise with progress, so ordered comparisons hold here: status <
    // _cbOrElBallotClosed covers 0 and 1. Note that the last member is spelled with Or where the
    // first two have OR.
    _cbORElBallotNotStarted = 0, _cbORElBallotInProgress = 1, _cbOrElBallotClosed = 2
};

// Key 549
enum TComboBox_GeRequestType : int {
    _cbRequestTypeNone = 0, _cbRequestTypeJob = 1, _cbRequestTypeOther = 2,
    _cbRequestTypeBooking = 3
};
// The name is that of the enum without its TComboBox_ prefix, and the number must equal the key in
// the heading above the enum. If the two drift apart, lookups through this constant reach another
// enumeration.
inline constexpr int kComboKeyGeRequestType = 549;

// Key 550
enum TComboBox_GeRequestStatus : int {
    _cbRequestStatusNotStarted = 0, _cbRequestStatusInProgress = 1, _cbRequestStatusOnHold = 2,
    _cbRequestStatusFinished = 3
};

// Key 551
enum TComboBox_GeCondition : int {
    // From 1 to 4 a higher number means a worse condition, but 0 stands for none given. An
    // ascending sort therefore puts unrated entries ahead of the great ones, and an average must
    // leave the zeros out.
    _cbGeConditionNone = 0, _cbGeConditionGreat = 1, _cbGeConditionGood = 2, _cbGeConditionBad = 3,
    _cbGeConditionVeryBad = 4
};

// Key 552
enum TComboBox_BomJournalLineDeliveryStatus : int {
    // Delivery and packing states share one number range, so a single value can express one or the
    // other but not both. Handled is 1 while the states in progress are 2 and 3, which means a
    // larger number does not mean further along.
    _cbBomJournalLineDeliveryStatusNotHandled = 0, _cbBomJournalLineDeliveryStatusHandled = 1,
    _cbBomJournalLineDeliveryStatusInProgress = 2, _cbBomJournalLinePackingStatusInProgress = 3,
    _cbBOMJournalLinePackingToHandComputer = 4
};

// Key 553
enum TComboBox_InTaxType : int {
    // Here the value equals the digit in the name, with 0 kept for unknown. Type 7 is 7, with no
    // offset to apply.
    _cbInUnknown = 0, _cbInTaxType1 = 1, _cbInTaxType2 = 2, _cbInTaxType3 = 3, _cbInTaxType4 = 4,
    _cbInTaxType5 = 5, _cbInTaxType6 = 6, _cbInTaxType7 = 7, _cbInTaxType8 = 8, _cbInTaxType9 = 9
};

// Key 554
enum TComboBox_UserPjJournalScope : int {
    // The scope does not widen with the number: 2 is all journals and 3 is none. A check such as
    // scope >= _cbAllPjJournals would treat a user with no journals as one who sees them all.
    _CbMyOwnPjJournals = 0, _CbMySubWorkersPjJournals = 1, _cbAllPjJournals = 2, _cbNoPjJournals = 3
};

// Key 555
enum TComboBox_GammaraVelagjaldsThrep : int {
    _cbGammaraVelagjaldHaerra = 0, _cbGammaraVelagjaldLaegra = 1, _cbGammaraVelagjaldEkkert = 2
};

// Key 556
enum TComboBox_GeUnimazeTransGroups : int {
    _cbSubmitInvoice = 0, _cbCorrectWithCredit = 1, _cbCorrectWithDebit = 2, _cbDisputeInvoice = 3,
    _cbSubmitStatement = 4, _cbSubmitCatalogue = 5, _cbSubmitOrder = 6,
    _cbSubmitUtilityStatement = 7, _cbSubmitDocument = 8
};
inline constexpr int kComboKeyGeUnimazeTransGroups = 556;

// Key 557
enum TComboBox_GeAccountingCostType : int {
    _cbAccountingCostTypeGLN = 0, _cbAccountingCostTypeDepartment = 1
};

// Key 558
enum TComboBox_GeBDocsType : int {
    _cbBDocTypeUnknown = 0, _cbNESUBL = 1, _cbCENBII = 2, _cbOIOUBL = 3
};

// Key 559
enum TComboBox_PjGLDimSource : int {
    _cbPjGLDimSourceBlank = 0, _cbPjGLDimSourceTrans = 1, _cbPjGLDimSourceItem = 2,
    _cbPjGLDimSourceEmployee = 3, _cbPjGLDimSourceJob = 4, _cbPjGLDimSourceGLAcc = 5,
    _cbPjGLDimSourceJobReq = 6
};

// Key 560
enum TComboBox_PjGLType : int {
    _cbPjGLTypeUnSold = 0, _cbPjGLTypeNowSold = 1, _cbPjGLTypeCost = 2
};

// Key 561
enum TComboBox_GeUnimazeMessageStatus : int {
    // A zero-initialised variable reads as received, because the member for not set is 7. Code
    // that needs an empty start state has to assign _cbUnimazeMsgNotSet itself.
    _cbUnimazeMsgReceived = 0, _cbUnimazeMsgDelivered = 1, _cbUnimazeMsgProcessed = 2,
    _cbUnimazeMsgFailedInProcessing = 3, _cbUnimazeMsgPendingDelivery = 4,
    _cbUnimazeMsgPendingProcessing = 5, _cbUnimazeMsgLogged = 6, _cbUnimazeMsgNotSet = 7
};

// Key 562
enum TComboBox_APInvoiceOrigin : int {
    // The last member has no leading underscore, unlike its two neighbours, and must be written
    // that way.
    _cbInvoiceOriginManual = 0, _cbInvoiceOriginUBLInvoice = 1, cbInvoiceOriginImportedFromFile = 2
};

// Key 563
enum TComboBox_GeUBLMessageTransfer : int {
    _cbUBLMsgTransferInbound = 0, _cbUBLMsgTransferOutbound = 1
};

// Key 564
enum TComboBox_GeUBLMessageProcessStatus : int {
    // Both 1 and 2 mean processed, the second also booked, while 3 is a cancelled process. A test
    // for done work should therefore accept 1 and 2 and stop there, since status >= 1 lets
    // cancelled messages in.
    _cbUBLMsgStatusReceived = 0, _cbUBLMsgStatusProcessed = 1,
    _cbUBLMsgStatusProcessedAndBooked = 2, _cbUBLMsgStatusProcessCancelled = 3
};

// Key 565
enum TComboBox_GeUBLDocumentDestination : int {
    _cbUBLDeUnknown = 0, _cbUBLDeAPAccountsPayable = 1, _cbUBLDePOPurchaseOrders = 2,
    _cbUBLDeSOSalesOrders = 3
};

// Key 566
enum TComboBox_GeUBLDocumentType : int {
    // The order differs from the destinations under key 565. Here 2 is sales orders and 3 is
    // purchase orders, while there 2 is purchase orders and 3 is sales orders. Casting one type to
    // the other swaps the two, so map them member by member.
    _cbUBLAllDocs = 0, _cbUBLInvoices = 1, _cbUBLSalesOrders = 2, _cbUBLPurchaseOrders = 3
};

// Key 567
enum TComboBox_ARColNextLetterType : int {
    _cbARColDebtMaturity = 0, _cbARColNoPayment = 1, _cbARColNotAllPaid = 2, _cbARColMinPercent = 3
};

// Key 568
enum TComboBox_GeDimType : int {
    _cbDimPostable = 0, _cbDimTitle = 1
};

// Key 569
enum TComboBox_PrFishingFoodPayCategory : int {
    _cbPrFishingFoodPayments = 0, _cbPrFishingFoodBenefits = 1
};

// Key 570
enum TComboBox_PrFishingClothingPayCategory : int {
    _cbPrFishingClothingPayments = 0, _cbPrFishingClothingBenefits = 1
};

// Key 571
enum TComboBox_GeUBLMsgValidationStatus : int {
    // Zero is approved and unknown is 3, so a zero-initialised value counts as approved until it
    // is set. The combined member 4 is a number of its own: 0 | 1 gives 1, which is plain
    // rejected.
    _cbGeUBLMsgValidationApproved = 0, _cbGeUBLMsgValidationRejected = 1,
    _cbGeUBLMsgValidationIgnored = 2, _cbGeUBLMsgValidationUnknown = 3,
    _cbGeUBLMsgValidationRejectedAndApproved = 4
};

// Key 572
enum TComboBox_InUnitPriceType : int {
    _cbDiscountUnitPrice = 0, _cbMarkUpOnCostPrice = 1
};

// Key 573
enum TComboBox_TimeClockOvertimeAbsorbDirection : int {
    _cbtcADirLongestLeft = 0, _cbtcADirLongestRight = 1, _cbtcADirBottomLeft = 2,
    _cbtcADirBottomRight = 3
};

// Key 574
enum TComboBox_PrEmpDeductionLifeSpan : int {
    _cbPrDeductFixed = 0, _cbPrDeductSingle = 1
};

// Key 575
enum TComboBox_PrEmpPayCodeLifeSpan : int {
    _cbPrPayCodeFixed = 0, _cbPrPayCodeSingle = 1
};

// Key 576
enum TComboBox_PrPayRateCalcMethod : int {
    _cbPrPayRateMultiply = 0, _cbPrPayRateDivide = 1
};

// Key 577
enum TComboBox_TimeClockConvertOvertimeOnFestivals : int {
    _cbtcConvOTOnFestivNone = 0, _cbtcConvOTOnFestivNormalOT = 1, _cbtcConvOTOnFestivPaymCode = 2
};

// Key 578
enum TComboBox_LegOne : int {
    _cbLeg1None = 0, _cbLeg1Sender = 1, _cbLeg1Addresse = 2, _cbLeg1Principal = 3
};

// Key 579
enum TComboBox_LegTwo : int {
    // The second leg has no member for none, so the same party is one lower than in
    // TComboBox_LegOne: the sender is 1 there and 0 here, the principal 3 there and 2 here.
    // Subtracting 1 converts the parties, but _cbLeg1None would become -1, which has no member,
    // and must be handled first.
    _cbLeg2Sender = 0, _cbLeg2Addresse = 1, _cbLeg2Principal = 2
};

}  // namespace zv

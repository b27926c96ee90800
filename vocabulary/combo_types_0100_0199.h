// Generated from the enumeration tables; edit the tables, not this file by hand.
#pragma once

// Enumerated types of the enumeration keys 100 to 199: each member is the value it names.

namespace zv {

// Key 100
enum TComboBox_RightType : int {
    // These short names carry no area prefix, yet they are visible throughout namespace zv. A
    // local variable or class member called _cbTable or _cbAction would hide the value inside its
    // scope.
    _cbTable = 0, _cbAction = 1, _cbTableRecord = 2, _cbViewAction = 3, _cbViewMenuAction = 4
};

// Key 101
enum TComboBox_RightLevel : int {
    // _cbGroup is a plain value, 0, and unrelated to the type TComboBox_Group of key 1, whose
    // members are the two statements.
    _cbGroup = 0, _cbUser = 1
};

// Key 102
enum TComboBox_PrEmployeeStatus : int {
    _cbPrActive = 0, _cbPrInactive = 1, _cbPrQuit = 2
};

// Key 103
enum TComboBox_PrLeaveCode : int {
    // One value stands for a rule on two things, day work and the rest, and the numbers follow no
    // pattern. Day work as time is 1 or 2 depending on the rest, while day work to the bank with
    // the rest paid is 8. Code has to name each combination it handles.
    _cbPrLeaveNotCalculated = 0, _cbPrDayWorkAsTimeOtherToBank = 1, _cbPrDayWorkAsTimeOtherPaid = 2,
    _cbPrEverythingAsTime = 3, _cbPrEverythingToBank = 4, _cbPrEverythingPaid = 5,
    _cbPrOverTimeToBank = 6, _cbPrOverTimePaid = 7, _cbPrDayWorkToBankOtherPaid = 8
};

// Key 104
enum TComboBox_PrPaidBy : int {
    _cbPrPaidByEmployee = 0, _cbPrPaidByEmployer = 1
};

// Key 105
enum TComboBox_PrPaymentType : int {
    _cbPrPercent = 0, _cbPrValue = 1
};

// Key 106
enum TComboBox_PrReceiverType : int {
    // Only the first member starts with _cb; the other three start with _cd. The two pension
    // members stand at 0 and 3, so they need two comparisons and not a range.
    _cbPrPensionFund = 0, _cdPrLaborUnion = 1, _cdPrOther = 2, _cdPrPensionAddon = 3
};

// Key 107
enum TComboBox_zvVarpaSizeCode : int {
    _cbzvVarpaSizeUnKnown = 0, _cbzvVarpaSquareMeters = 1, _cbzvVarpaHektarar = 2
};

// Key 108
enum TComboBox_zvVarpaSystem : int {
    _cbzvVarpaSystemUnKnown = 0, _cdzvVarpaSystem1 = 1, _cdzvVarpaSystem2 = 2, _cdzvVarpaSystem3 = 3
};

// Key 109
enum TComboBox_PrEmployeeCalculation : int {
    _cbPrEmployeeAfterPeriod = 0, _cbPrEmployeeBeforePeriod = 1
};

// Key 110
enum TComboBox_PrPaymentCodeType : int {
    _cbPrWage = 0, _cbPrDeduction = 1, _cdPrPerk = 2, _cbPrPaidExpenses = 3,
    _cbPrReiknadEndurgjald = 4
};

// Key 111
enum TComboBox_PrEnterType : int {
    _cbPrEnterTime = 0, _cbPrEnterUnit = 1, _cdPrEnterAmount = 2
};

// Key 112
enum TComboBox_PrCalculation : int {
    // Values 0 and 1 agree with TComboBox_PrEmployeeCalculation, and 2 adds both. A test for
    // _cbPrAfterPeriod alone leaves out _cbPrBoth, which by its name includes that side.
    _cbPrAfterPeriod = 0, _cbPrBeforePeriod = 1, _cbPrBoth = 2
};

// Key 113
enum TComboBox_zvVarpaKeyType : int {
    _cbzvVarpaDim1 = 0, _cbdbVarpaGLAccount = 1
};

// Key 114
enum TComboBox_PrTypeOfPaymentCode : int {
    _cbPrGeneralPC = 0, _cbPrPenLabPC = 1, _cbPrSystemPC = 2, _cbPrPerkDeduction = 3
};

// Key 115
enum TComboBox_PrPaymentGroupType : int {
    _cbPrGroupUnKnown = 0, _cbPrGroupDayTime = 1, _cbPrGroupOverTime = 2, _cbPrGroupShiftPay = 3,
    _cbPrGroupBonus = 4, _cbPrGroupCarPerk = 5, _cbPrGroupCarPay = 6, _cbPrGroupDayPay = 7
};

// Key 116
enum TComboBox_PrPayLineType : int {
    _cbPrCalculatedLine = 0, _cbPrPrintLine = 1, _cbPrPrintLineTotal = 2
};

// Key 117
enum TComboBox_ARBSCreatedIn : int {
    // Sales orders appear twice, as _cbARBSCreatedInSO (1) and _cbARBSCreatedInSONotPrinted (3).
    // Code that wants them all has to check both values, because 2 between them belongs to
    // statements.
    _cbARBSCreatedInAR = 0, _cbARBSCreatedInSO = 1, _cbARBSCreatedInARStatement = 2,
    _cbARBSCreatedInSONotPrinted = 3, _cbARBSCreatedInManual = 4, _cbARBSCreatedInORMemberFee = 5,
    _cbARBSCreatedInORJournalBooking = 6
};

// Key 118
enum TComboBox_PrPenFundCalCondition : int {
    _cbPrPensionfundCCGeneral = 0, _cbPrPensionfundCCDayTime = 1,
    _cbPrPensionfundCCAllExceptDayTime = 2, _cbPrPensionfundKauptrygging = 3
};

// Key 119
enum TComboBox_SOLineMemoPositionType : int {
    _cbSOLineMemoBelow = 0, _cbSOLineMemoAbove = 1, _cbSOLineMemoNoPrint = 2
};

// Key 120
enum TComboBox_CalcCustAmountType : int {
    _cbcustNone = 0, _cbcustUnit = 1, _cbcustNetWeight = 2
};

// Key 121
enum TComboBox_CustomCargoSendType : int {
    _cbcustomInvoice = 0, _cbcustomNoInvoice = 1
};

// Key 122
enum TComboBox_CustGjaldstofn : int {
    _cbCustProsentaAfTollverdi = 0, _cbCustProsentaAfTollum = 1, _cbCustProsentaAfBaedi = 2,
    _cbCustEiningartala = 3, _cbCustNettovigt = 4, _cbCustLitratala = 5
};

// Key 123
enum TComboBox_CustAddVAT : int {
    // Yes is 0 and no is 1, the reverse of a bool. Converting true to int gives 1, which is
    // _cbCustVATNo, so a flag has to be mapped by name.
    _cbCustVATYes = 0, _cbCustVATNo = 1
};

// Key 124
enum TComboBox_EinyrkiVSKLineType : int {
    // The value is an index and not the rate in the name: _cb14VSK is 1 and _cb245VSK is 2. It
    // must not enter a tax calculation as it stands.
    _cb0VSK = 0, _cb14VSK = 1, _cb245VSK = 2
};

// Key 125
enum TComboBox_TypeOfIndex : int {
    // Only 1 to 3 name a single index; 0 is unknown and 4 means all of them. A loop over the
    // indexes runs from 1 to 3, and a filter has to treat 4 separately.
    _cbUnknownIndex = 0, _cdConstructionIndex = 1, _cbConsumersIndex = 2, _cbCreditTermsIndex = 3,
    _cbUseAllIndexes = 4
};

// Key 126
enum TComboBox_GLJournalTextType : int {
    _cbGLJournalFreeText = 0, _cbGLJournalPaymentCodeDescription = 1
};

// Key 127
enum TComboBox_GLGeneralReference : int {
    _cbGLGenNoReference = 0, _cbGLGenReferenceIsEmployeeNumber = 1,
    _cbGLGenReferenceIsEmployeeSSNumber = 2, _cbGLGenReferenceIsPayrunNumber = 3,
    _cdGLGenReferenceIsPayPeriod = 4, _cbGLGenReferenceIsFreeText = 5
};

// Key 128
enum TComboBox_GLPenLabReference : int {
    // Values 0 to 5 mirror TComboBox_GLGeneralReference, so a value from there keeps its meaning
    // here. The reverse holds only up to 5, as 6 and 7 have no counterpart in that type.
    _cbGLPLNoReference = 0, _cbGLPLReferenceIsEmployeeNumber = 1,
    _cbGLPLReferenceIsEmployeeSSNumber = 2, _cbGLPLReferenceIsPayrunNumber = 3,
    _cdGLPLREferenceIsPayPeriod = 4, _cbGLPLReferenceIsFreeText = 5,
    _cbGLPLReferenceIsPenLabNumber = 6, _cbGLPLReferenceIsPenLabSSNumber = 7
};

// Key 129
enum TComboBox_SOSalesPersonItemType : int {
    _cbSOSPItemNumber = 0, _cbSOSPItemGroup = 1
};

// Key 130
enum TComboBox_SOSalesPersonFeeType : int {
    // Value is 0 and percent 1, the opposite of TComboBox_PrPaymentType and
    // TComboBox_ZAVLabourUnionAmount. Passed on unchanged, _cbSOSPFeeIsPercent (1) would read
    // there as a fixed value.
    _cbSOSPFeeIsValue = 0, _cbSOSPFeeIsPercent = 1, _cbSOSPFeeIsBoth = 2
};

// Key 131
enum TComboBox_MemberFundType : int {
    _cbMEFTNone = 0, _cbMEFTGroup = 1, _cbMEFTDays = 2, _cbMEFTAmount = 3, _cbMEFTAmountSum = 4,
    _cbMEFTMemberShip = 5, _cbMEFTPercentage = 6, _cbMEFTPoints = 7, _cbMEFTFixedAmount = 8
};

// Key 132
enum TComboBox_InBillOfMaterialType : int {
    _cbInNoFormula = 0, _cbInProduceItem = 1, _cbInProduceOnHandItem = 2
};

// Key 133
enum TComboBox_InBOMHeadType : int {
    // The numbers are shifted against TComboBox_InBillOfMaterialType: producing an item is 0 here
    // and 1 there, producing an on-hand item 1 and 2. Not producing comes last here, at 2, while
    // zero there is _cbInNoFormula.
    _cbInBOMHeadProduceItem = 0, _cbInBOMHeadProduceOnHandItem = 1, _cbInBOMHeadNoProduceItem = 2
};

// Key 134
enum TComboBox_InBOMHeadTransType : int {
    _cbInBOMHeadTransItemSale = 0, _cbInBOMHeadTransBOMItemSale = 1
};

// Key 135
enum TComboBox_MemberPaymentStatus : int {
    _cbMEPSReceived = 0, _cbMEPSPartlySettled = 1, _cbMEPSSettled = 2, _cbMEPSTransferred = 3,
    _cbMEPSUpdated = 4, _cbMEPSCorrection = 5, _cbMEPSReturned = 6
};

// Key 136
enum TComboBox_InPriceTransType : int {
    _cbInPrTrItemForm = 0, _cbInPrTrPriceConversionProcess = 1, _cbInPrTrFromCustoms = 2,
    _cbInPrTrItemReception = 3, _cbInPrTrFromJournal = 4, _cbInPrTrFromEmail = 5,
    _cbInPrTrFromBOM = 6, _cbInPrTrFromWOPJournal = 7
};

// Key 137
enum TComboBox_POSentToType : int {
    _cbPOSentToItemReception = 0, _cbPOSentToCustoms = 1, _cbPOSentToInJournal = 2,
    _cbPOSentToSoInvoice = 3
};

// Key 138
enum TComboBox_InBOMLineType : int {
    _cbInBOMLineItemCode = 0, _cbInBOMLineRecipie = 1
};

// Key 139
enum TComboBox_MeMemberPaymentType : int {
    _cbMePaymentWithoutAmount = 0, _cbMePaymentWithAmount = 1
};

// Key 140
enum TComboBox_POCustomReportStatus : int {
    _cbPOCustomReportNone = 0, _cbPOCustomReportCalculated = 1, _cbPOCustomReportEDISent = 2,
    _cbPOCustomReportEDIFinished = 3, _cbPOCustomReportPreliminaryDelivery = 4
};

// Key 141
enum TComboBox_POPriceCalcStatus : int {
    _cbPOPriceCalcNone = 0, _cbPOPriceCalcInProcess = 1, _cbPOPriceCalcFinished = 2
};

// Key 142
enum TComboBox_MEPaymentHeadType : int {
    // Two states recur in combination: _cbMEPaymHeadFixedWithError (5) is both fixed and in error.
    // A search for errors has to check 2 and 5, and one for fixed heads 1 and 5.
    _cbMEPaymHeadNormal = 0, _cbMEPaymHeadFixed = 1, _cbMEPaymHeadError = 2,
    _cbMEPaymHeadDouble = 3, _cbMEPaymHeadWarning = 4, _cbMEPaymHeadFixedWithError = 5,
    _cbMEPaymHeadFundCopy = 6
};

// Key 143
enum TComboBox_MEPaymentFundAutoType : int {
    _cbMEPaymFundNone = 0, _cbMEPaymFundXML = 1, _cbMEPaymFundSALRecord = 2,
    _cbMEPaymFundCustmrwezen = 3, _cbMEPaymFundOther = 4, _cbMEPaymFundOlderZV = 5,
    _cbMEPaymFundBookingCenter = 6
};

// Key 144
enum TComboBox_CUSTMRSIGMAXMLSkilagrStatus : int {
    _cbCUSTMRSIGMAXMLUnPosted = 0, _cbCUSTMRSIGMAXMLPosted = 1, _cbCUSTMRSIGMAXMLBooked = 2
};

// Key 145
enum TComboBox_FlokkurFrestunar : int {
    // From _cbFLFHlutfall3 on, the value equals the number in the name, up to 7. That holds
    // because three other members take 0 to 2, so inserting one before them would break the match.
    _cbFLFNone = 0, _cbFLFTvennAramot = 1, _cbFLFAlltAdFimmAramot = 2, _cbFLFHlutfall3 = 3,
    _cbFLFHlutfall4 = 4, _cbFLFHlutfall5 = 5, _cbFLFHlutfall6 = 6, _cbFLFHlutfall7 = 7
};

// Key 146
enum TComboBox_MemberGroupLoggType : int {
    _cbMEGRLTNone = 0, _cbMEGRLTIn = 1, _cbMEGRLTOut = 2
};

// Key 147
enum TComboBox_LogType : int {
    _cbLTUnKnown = 0, _cbLTDrawer = 1
};

// Key 148
enum TComboBox_LogTypeStatus : int {
    _cbLTSUnKnown = 0, _cbLTSDrawerOpenManual = 1, _cbLTSDrawerOpenSystem = 2
};

// Key 149
enum TComboBox_GLJSetupDebCred : int {
    // The numbering is that of TComboBox_DebCredProposal, not of TComboBox_DebCred: 0 takes in
    // all, and the sides follow at 1 and 2. To compare with a line's side, subtract 1 after ruling
    // out 0.
    _cbGLJSetupAll = 0, _cbGLJSetupDebet = 1, _cbGLJSetupCredit = 2
};

// Key 150
enum TComboBox_SOLinesPrintingOrder : int {
    _cbSOPOEntered = 0, _cbSOPOItemCode = 1, _cbSOPOItemDescription = 2, _cbSOPOMisc = 3
};

// Key 151
enum TComboBox_FyrningarReportType : int {
    _cbfyrptNone = 0, _cbfyrptNewSkatta = 1, _cbfyrptOldSkatta = 2, _cbfyrptFravika = 3
};

// Key 152
enum TComboBox_TegundFyrningarIn : int {
    _cbTilIArsbyrjun = 0, _cbKeyptAArinu = 1, _cbFramleiddAArinu = 2
};

// Key 153
enum TComboBox_TegundFyrningarOut : int {
    _cbTilIArslok = 0, _cbSeldAArinu = 1, _cbOnytAArinu = 2
};

// Key 154
enum TComboBox_MinPropositionType : int {
    _cbMinPropositionNone = 0, _cbMinPropositionPerCent = 1, _cbMinPropositionQuantity = 2,
    _cbMinPropositionUsePurQty = 3, _cbMaxPropositionIfAny = 4
};

// Key 155
enum TComboBox_FundPaymentType : int {
    _cbFundPtOriginalAmount = 0, _cbFundPtPercent = 1, _cbFundPtFixedValue = 2
};

// Key 156
enum TComboBox_GLJournalOpenStatus : int {
    _cbGLJOpenNone = 0, _cbGLJOpenMemberPayments = 1
};

// Key 157
enum TComboBox_BAJournalStatus : int {
    // Posted is 1, but 2 and 3 are both states that are not posted. A test for non-zero says
    // nothing about posting; compare with _cbBAJSPostedToArCust.
    _cbBAJSNone = 0, _cbBAJSPostedToArCust = 1, _cbBAJSNotPosted = 2, _cbBAJSNeedToPost = 3
};

// Key 158
enum TComboBox_FundJournalSetup : int {
    _cbFUJSBankTrans = 0, _cbFUJSGLJournal = 1, _cbFUJSCompareAmount = 2,
    _cbFUJSTotalSalaryCalc = 3, _cbFUJSDaySalaryCalc = 4, _cbFUJSCompareFund = 5
};

// Key 159
enum TComboBox_PurchaseOrderStatus : int {
    _cbPOSInProcess = 0, _cbPOSSent = 1, _cbPOSPartHandled = 2, _cbPOSHandled = 3, _cbPOSOnHold = 4,
    _cbPOSCanceled = 5
};

// Key 160
enum TComboBox_PurchaseOrderVATStatus : int {
    _cbPOVSNone = 0, _cbPOVSCalcOn = 1, _cbPOVSCalcOff = 2
};

// Key 161
enum TComboBox_CurrencyRate : int {
    _cbRateBuy = 0, _cbRateSell = 1, _cbRateCustom = 2
};

// Key 162
enum TComboBox_ZAVLabourUnionAmount : int {
    _cbSKILUPercent = 0, _cbSKILUValue = 1
};

// Key 163
enum TComboBox_FyrningarReportSubType : int {
    // The numbers in the names are neither the values nor in ascending order: 411 is 1 and 408 is
    // 2. Sorting the members by name and renumbering them would swap these two.
    _cbFySubt104 = 0, _cbFySubt411 = 1, _cbFySubt408 = 2
};

// Key 164
enum TComboBox_IdrLinksSumType : int {
    _cbAccountsTotal = 0, _cbAccountRecs = 1, _cbAccountsOpening = 2
};

// Key 165
enum TComboBox_zvVarpaHLRekstrarform : int {
    _cbzvVarpaHLBurekstur = 0, _cbzvVarpaSameignarfelag = 1, _cbzvVarpaSamvinnufelag = 2,
    _cbzvVarpaHlutafelag = 3
};

// Key 166
enum TComboBox_ZAVDetailOnSickPay : int {
    _cbZAVSickPayUnKnown = 0, _cbZAVSickPayMember = 1, _cbZAVSickPayMembersChild = 2,
    _cbZAVSickPayMembersSpouse = 3, _cbZAVSickPayMembersReletive = 4, _cbZAVSickPayOtherReason = 5
};

// Key 167
enum TComboBox_ZAVDetailOnFuneralPay : int {
    _cbZAVFuneralPayUnKnown = 0, _cbZAVFuneralPayMember = 1, _cbZAVFuneralPayOther = 2
};

// Key 168
enum TComboBox_SOReferenceType : int {
    _cbSORTypeSalesLedgerCode = 0, _cbSORTypeItemGroup = 1, _cbSORTypeItemCode = 2,
    _cbSORTypeItemCodeReference = 3, _cbSORTypeInvoice = 4, _cbSORTypeTillNumber = 5,
    _cbSORTypeStoreNumber = 6
};

// Key 169
enum TComboBox_PjJobKeyStatus : int {
    _cbJobKeyOpen = 0, _cbJobKeyFinished = 1
};

// Key 170
enum TComboBox_PjRecordBilledStatus : int {
    _cbNoBillStatus = 0, _cbWaitBillStatus = 1, _cbWriteOffBillStatus = 2
};

// Key 171
enum TComboBox_APIPostMethod : int {
    _cbPmNoSum = 0, _cbPmSumEachDay = 1, _cbPmSumEachMonth = 2
};

// Key 172
enum TComboBox_GeReceiveOrigin : int {
    _cbRecNoLink = 0, _cbRecLinkAPVend = 1, _cbRecLinkARCust = 2, _cbRecLinkMEMem = 3
};

// Key 173
enum TComboBox_GeReceivePayMethod : int {
    _cbRecPayedCash = 0, _cbRecPayedInvoice = 1
};

// Key 174
enum TComboBox_GeSlipType : int {
    _cbGeSlip = 0, _cbGeSlipGiro = 1, _cbGeSlipCheck = 2
};

// Key 175
enum TComboBox_GeUserErrorCode : int {
    // The values jump from 3 to 5, so an array indexed by them needs six slots and a switch has to
    // expect 4 in its default branch. Zero is an error here, a user who does not exist, so it
    // cannot also report success.
    _cbGeUserDoesNotExist = 0, _cbGeUserWrongPassword = 1, _cbGeUserClosed = 2,
    _cbGeUserAlreadyLoggedIn = 3, _cbGeUserMurkvaleError = 5
};

// Key 176
enum TComboBox_SODeliveryStatus : int {
    _cbDelInProcess = 0, _cbDelReady = 1, _cbDelHurry = 2, _cbDelWait = 3, _cbDelRequest = 4
};

// Key 177
enum TComboBox_SOHeadStatus : int {
    // The six states have the same numbers as TComboBox_PurchaseOrderStatus, from in process at 0
    // to canceled at 5. Code that treats both kinds of order alike depends on this, so a new state
    // has to get the same number in both.
    _cbSOInProcess = 0, _cbSOSent = 1, _cbSOPartHandled = 2, _cbSOHandled = 3, _cbSOOnHold = 4,
    _cbSOCanceled = 5
};

// Key 178
enum TComboBox_ControlDocType : int {
    // One member does not limit what a variable can hold: with the fixed int base, static_cast
    // accepts any int. Code reading a stored value still has to handle numbers other than 0.
    _cbCDTConsolidationAndDoc = 0
};

// Key 179
enum TComboBox_VATStatus : int {
    // Off is 2, not 0, so a truth test would treat _cbVATOff as on.
    // TComboBox_PurchaseOrderVATStatus uses the same three numbers.
    _cbVATUndefined = 0, _cbVATOn = 1, _cbVATOff = 2
};

// Key 180
enum TComboBox_PHTransStatus : int {
    _cbPHTranFinished = 0, _cbPHInProcess = 1, _cbPHUnFinished = 2, _cbPHPostponed = 3
};

// Key 181
enum TComboBox_DefRecRecordType : int {
    // All names from 2 to 15 begin with _cbSaved, so value >= _cbSavedViewSetup separates them
    // from 0 and 1. That works only while new members of the saved kind are added at the end.
    _cbDefaultRecForTable = 0, _cbPrintSelection = 1, _cbSavedViewSetup = 2, _cbSavedRunForm = 3,
    _cbSavedSOBudgetView = 4, _cbSavedCalendarForm = 5, _cbSavedInfoTree = 6,
    _cbSavedGEBudgetView = 7, _cbSavedDBExplorerView = 8, _cbSavedDockPanelView = 9,
    _cbSavedFormSizeAndPosition = 10, _cbSavedGridViewSetup = 11, _cbSavedFormStreamSettings = 12,
    _cbSavedMemStreamSize = 13, _cbSavedContainerDockSiteView = 14, _cbSavedPivotGridFieldSetup = 15
};

// Key 182
enum TComboBox_APRequestType : int {
    _cbAPRInventory = 0, _cbAPLease = 1, _cbAPService = 2
};

// Key 183
enum TComboBox_APReceiveHeadType : int {
    _cbAPRHTypeNormal = 0, _cbAPRHTypeExtended = 1
};

// Key 184
enum TComboBox_DepReportCalcType : int {
    _cbDepRepTax = 0, _cbDepRepOpen = 1
};

// Key 185
enum TComboBox_APApporvedStatus : int {
    // Approved is 0, so a field left at zero equals _cbApApproved. A record that still waits for
    // approval has to be given _cbApUnApproved, 1, explicitly.
    _cbApApproved = 0, _cbApUnApproved = 1, _cbApDenied = 2
};

// Key 186
enum TComboBox_GEMemoAction : int {
    // The first two names have GE in capitals and the last three Ge, which C++ tells apart. Value
    // 4 belongs to two groups, the payroll ones (3 and 4) and the reminders (2 and 4).
    _cbGEMemoNone = 0, _cbGEMemoPrintWithLine = 1, _cbGeMemoRemaind = 2,
    _cbGeMemoShowOnlyInPayroll = 3, _cbGeMemoRemindInPayroll = 4
};

// Key 187
enum TComboBox_WageResearchCommitteeCode : int {
    _cbWRCCUnKnown = 0, _cbWRCCDayTimePay = 1, _cbWRCCAlagPay = 2, _cbWRCCCostPay = 3,
    _cbWRCCBonusPay = 4, _cbWRCCClausePay = 5, _cbWRCCShiftPay = 6, _cbWRCCOverTimePay = 7,
    _cbWRCCIllnessPay = 8, _cbWRCCLumpSumPay = 9, _cbWRCCCommitteePay = 10, _cbWRCCDrivingPay = 11,
    _cbWRCCPerk = 12, _cbWRCCOtherPay = 13, _cbWRCCLeavePay = 14
};

// Key 188
enum TComboBox_WageResearchCommitteeTimeCode : int {
    // Day time is 1 here and in TComboBox_WageResearchCommitteeCode, but after that the numbers
    // part: shift, overtime and illness are 6, 7 and 8 there and 2, 3 and 4 here, always 4 less.
    _cbWRCTCUnKnown = 0, _cbWRCTCDayTime = 1, _cbWRCTCShift = 2, _cbWRCTCOverTime = 3,
    _cbWRCTCIllness = 4
};

// Key 189
enum TComboBox_PJPhaseType : int {
    _cbPjWorktype = 0, _cbPjIllnessType = 1, _cbPjHolidayType = 2, _cbPjPriceVarType = 3,
    _cbPjChildIllness = 4, _cbPjLeaveNoPay = 5, _cbPjLeavePaid = 6
};

// Key 190
enum TComboBox_PrISAT95StatusNumber : int {
    // Among 1 to 7, the names with IndustrialStudied lie 2 above their plain form: foreman 1 and
    // 3, single workman 4 and 6, owner with employee 5 and 7. The value 2 alone is the studied
    // worker without a further role, and 8 stands outside this scheme.
    _cbPrI95Undefined = 0, _cbPrI95Foreman = 1, _cbPrI95IndustrialStudied = 2,
    _cbPrI95IndustrialStudiedForeman = 3, _cbPrI95SingleWorkman = 4, _cbPrI95OwnerWithEmployee = 5,
    _cbPrI95IndustrialStudiedSingleWorkman = 6, _cbPrI95IndustrialStudiedOwnerWithEmployee = 7,
    _cbPrI95Apprentice = 8
};

// Key 191
enum TComboBox_GLJournalVATChanges : int {
    // The values work as two bits: not zero is 1, only zero is 2, and both are 1 + 2 = 3. A check
    // for one kind must also accept 3, for example with value & 1.
    _cbGLJournalNoVATChanges = 0, _cbGLJournalVATNotZero = 1, _cbGLJournalVATOnlyZero = 2,
    _cbGLJournalVATBoth = 3
};

// Key 192
enum TComboBox_GLAfgiftType : int {
    _cbGLOlieOgFlaskegasAfgift = 0, _cbGLElAfgift = 1, _cbGLNaturgasOgBygasAfgift = 2,
    _cbGLKulAfgift = 3, _cbGLCO2Afgift = 4, _cbGLVandAfgift = 5
};

// Key 193
enum TComboBox_GeMaritalStatusType : int {
    _cbGeMSUnKnown = 0, _cbGeMSSingle = 1, _cbGeMSMarried = 2, _cbGeMSDivored = 3,
    _cbGeMSWidowed = 4
};

// Key 194
enum TComboBox_TypeOfInTransaction : int {
    _cbTOfInTtransNotDefined = 0, _cbTOfInTtransWastage = 1, _cbTOfInTtransReturned = 2,
    _cbTOfInTransDepreciated = 3, _cbTOfInTransAdjusted = 4, _cbTOfInTransExtraFee = 5
};

// Key 195
enum TComboBox_InTypeOfQuantityDiscount : int {
    _cbInPriceDiscount = 0, _cbInSpecialPrice = 1
};

// Key 196
enum TComboBox_GeDescriptionTemplates : int {
    // Values 0 to 3 match TComboBox_SalesType, from sales order to recurring order. At 4 they
    // part: purchase orders here, _cbSOProject there.
    _cbGeSalesOrders = 0, _cbGeBackOrders = 1, _cbGeQuotations = 2, _cbGeRecurringOrders = 3,
    _cbGePurchaseOrders = 4
};

// Key 197
enum TComboBox_TTSubscriptionForm : int {
    _cbTTNone = 0, _cbTTWB = 1, _cbTTWS = 2, _cbTTEB = 3, _cbTTES = 4, _cbTTMobitel = 5
};

// Key 198
enum TComboBox_BSSCollectService : int {
    _cbBSSPremium = 0, _cbBSSMotus = 1, _cbBSSAlskil = 2, _cbBSSMomentum = 3, _cbBSSClaimPot = 4,
    _cbBSSPublish = 5, _cbBSSInkasso = 6
};

// Key 199
enum TComboBox_ChJournalLineType : int {
    // Zero is a type of its own, so a zeroed line is neither a pledge nor received. Code that
    // splits lines in two with a test for "not pledge" puts 0 together with 2.
    _cbChJournalLineTypeNone = 0, _cbChJournalLineTypePledge = 1, _cbChJournalLineTypeReceived = 2
};

}  // namespace zv

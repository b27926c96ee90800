// Generated from the enumeration tables; edit the tables, not this file by hand.
#pragma once

// Enumerated types of the enumeration keys 1 to 99: each member is the value it names.

namespace zv {

// Key 1
enum TComboBox_Group : int {
    // The enum is unscoped with a fixed int base, so its members sit directly in namespace zv and
    // convert to int without a cast; going from a field value to this type takes a static_cast. A
    // member name can be declared just once across all the headers that combo_types.h includes,
    // because a second one in zv does not compile.
    _cbIncomeStatement = 0, _cbBalanceSheet = 1
};

// Key 2
enum TComboBox_AccountType : int {
    // Since each number is written out, adding or moving a member leaves the others as they are. A
    // member and its table row, found by key and value, have to change together, or a comparison
    // and the displayed text would speak of different things.
    _cbPostable = 0, _cbTitle = 1
};

// Key 3
enum TComboBox_SubGroup : int {
    // One sequence from 0 to 11 covers all the subgroups, so a value is not a position within its
    // own section: _cbAssets is 4, not 0. _cdStockholdersEquity (9) starts with _cd, and a text
    // search for _cb passes over it.
    _cbOperatingRevenue = 0, _cbOperatingExpenses = 1, _cbFinancialIncome = 2, _cbOtherRevenue = 3,
    _cbAssets = 4, _cbIntangibleAssets = 5, _cbCurrentAssets = 6, _cbOtherAssets = 7,
    _cbLiabilitiesAndStockholdersEquity = 8, _cdStockholdersEquity = 9, _cbLongTermDebt = 10,
    _cbCurrentLiabilities = 11
};
// An enumerated type holds values but not its key, so the key number needs a constant of its own.
// It must equal the key under which the tables list the values of TComboBox_SubGroup. Being
// inline, it is one and the same object in all translation units that include the header.
inline constexpr int kComboKeySubGroup = 3;

// Key 4
enum TComboBox_SumType : int {
    _cbLineSum = 0, _cbGroupsum = 1
};

// Key 5
enum TComboBox_DebCredProposal : int {
    // Zero means both sides here, which puts debit and credit one higher than in
    // TComboBox_DebCred. A value taken from there needs 1 added: _cbCredit is 1 and becomes
    // _cbProposalCredit, 2. Copied unchanged, it would read as _cbProposalDebet.
    _cbProposalBoth = 0, _cbProposalDebet = 1, _cbProposalCredit = 2
};

// Key 6
enum TComboBox_Dim23Conditions : int {
    _cbDim23Optional = 0, _cbDim23Table = 1, _cbDim23Conditioned = 2, _cbDim23NotFillIn = 3
};

// Key 7
enum TComboBox_TaxType : int {
    _cbIn = 0, _cbOut = 1
};

// Key 8
enum TComboBox_BalMode : int {
    _cbBalanceToInvoice = 0, _cbBalanceToOldestDebt = 1, _cbManualBalance = 2
};

// Key 9
enum TComboBox_PriceGroup : int {
    // The value is one less than the number in the name: _cbPrice3 is 2. Add 1 to a value to get
    // the price number, and subtract 1 on the way back.
    _cbPrice1 = 0, _cbPrice2 = 1, _cbPrice3 = 2
};

// Key 10
enum TComboBox_ApplyOnRecordType : int {
    _cbAllRecords = 0, _cbConfirmedRecords = 1, _cbUnConfirmedRecords = 2
};

// Key 11
enum TComboBox_TypeOfBusiness : int {
    _cbPrivateCompany = 0, _cbPersonalCompany = 1, _cbCompany = 2, _cbHouseCompany = 3,
    _cbSportCompany = 4, _cbHelpCompany = 5, _cbOwnedTogetherCompany = 6,
    _cbWorkingTogetherCompany = 7, _cbFarmCompany = 8
};

// Key 12
enum TComboBox_AgingPeriods : int {
    // The value is an index and not a number of days. The limit in the name works out as (value +
    // 1) * 30, so _cbOver90Days, value 2, gives 3 * 30 = 90.
    _cbOver30Days = 0, _cbOver60Days = 1, _cbOver90Days = 2, _cbOver120Days = 3
};

// Key 13
enum TComboBox_DateToApplayOn : int {
    _cbDate = 0, _cbDueDate = 1
};

// Key 14
enum TComboBox_FinancialComp : int {
    _cbNoComp = 0, _cbOtherAccountPeriod = 1, _cbCurrentBudget = 2, _cbBasicBudget = 3,
    _cbOptimalBudget = 4, _cbPessimisticBudget = 5
};

// Key 15
enum TComboBox_TypeOfComp : int {
    _cbNoTypeComp = 0, _cbPercent = 1, _cbPercentAndValue = 2, _cbBasicPercent = 3
};

// Key 16
enum TComboBox_Dim1Conditions : int {
    // With no optional choice in this list, the table comes first at 0 and conditioned at 1, where
    // TComboBox_Dim23Conditions has 1 and 2. A check written for one type must not be reused for
    // the other: 1 is conditioned here and table there.
    _cbDim1Table = 0, _cbDim1Conditioned = 1
};

// Key 17
enum TComboBox_ReferenceConditions : int {
    // Values 0 to 3 match TComboBox_Dim23Conditions one for one, from optional to not filled in.
    // Values 4 to 6 exist only for references, so code that serves both types has to cope with
    // numbers above 3.
    _cbRefOptional = 0, _cbRefTable = 1, _cbRefConditioned = 2, _cbRefNotFillIn = 3,
    _cbRefMustFillIn = 4, _cbRefMustBeSSN = 5, _cbRefPjJobTable = 6
};

// Key 18
enum TComboBox_BudgetModel : int {
    // Adding 2 leads from these values to the budgets in TComboBox_FinancialComp: _cbBudgetCurrent
    // 0 becomes _cbCurrentBudget 2, and _cbBudgetPessimistic 3 becomes _cbPessimisticBudget 5. The
    // way back fails for 0 and 1 there, which name no budget.
    _cbBudgetCurrent = 0, _cbBudgetBasic = 1, _cbBudgetOptimistic = 2, _cbBudgetPessimistic = 3
};

// Key 19
enum TComboBox_BudgetLevel : int {
    _cbSummaryAccounts = 0, _cbAccounts = 1
};

// Key 20
enum TComboBox_DimensionType : int {
    // Zero is taken by the choice of no dimension, so value and number agree: _cbDim2 is 2.
    // TComboBox_PriceGroup counts the other way, with _cbPrice2 at 1.
    _cbNoDimensions = 0, _cbDim1 = 1, _cbDim2 = 2, _cbDim3 = 3
};

// Key 21
enum TComboBox_JournalHeadType : int {
    _cbJournalManual = 0, _cbJournalAutomatic = 1, _cbJournalExchangeRateDifference = 2,
    _cbJournalPayments = 3, _cbJournalReceipt = 4, _cbJournalFundTransfer = 5,
    _cbJournalINMedicor = 6, _cbJournalWebservice = 7, _cbSoOnlinePosting = 8,
    _cbJournalPrinting = 9, _cbJournalTimeClock = 10
};

// Key 22
enum TComboBox_JournalHeadStatus : int {
    _cbJournalNormal = 0, _cbJournalChecked = 1
};

// Key 23
enum TComboBox_JournalLineType : int {
    _cbJLineGeneralLedger = 0, _cbJLineAccountsReceivable = 1, _cbJLineAccountsPayable = 2,
    _cbJLineProjects = 3, _cbJLinePayroll = 4, _cbJLineFixedAssets = 5, _cbJLineMemberPayments = 6,
    _cbJLineBankTransaction = 7, _cbJLineSupporter = 8, _cbJLineBooking = 9
};

// Key 24
enum TComboBox_JournalLineCode : int {
    _cbJLineOrinary = 0, _cbJLineBaseTax = 1, _cbJLineTax = 2, _cbJLineOpening = 3,
    _cbJLineTaxSettlement = 4, _cbJLineExchangeRateDifference = 5
};

// Key 25
enum TComboBox_DebCred : int {
    // Both values are real sides and there is none for "not set": a field left at zero equals
    // _cbDebet. Testing such a field for non-zero is the same as asking for credit.
    _cbDebet = 0, _cbCredit = 1
};
inline constexpr int kComboKeyDebCred = 25;

// Key 26
enum TComboBox_Settled : int {
    // The values rise with the part that is settled, so value < _cbFullySettled covers both open
    // states, 0 and 1. A new state placed after 2 would fall outside such a comparison.
    _cbNotSettled = 0, _cbPartlySettled = 1, _cbFullySettled = 2
};
inline constexpr int kComboKeySettled = 26;

// Key 27
enum TComboBox_ARRecordType : int {
    _cbARDebetJournal = 0, _cbARCreditJournal = 1, _cbARDebetInvoice = 2, _cbARCreditInvoice = 3,
    _cbARReturnInvoice = 4, _cbARInterest = 5, _cbARExchangeRateDifference = 6,
    _cbARDebetORJournal = 7, _cbARCreditORJournal = 8, _cbARClaimBase = 9, _cbARPayedClaim = 10,
    _cbARDroppedClaim = 11, _cbARCreditcardBase = 12, _cbARPayedCreditcard = 13
};

// Key 28
enum TComboBox_APRecordType : int {
    // Payables share their numbers with TComboBox_ARRecordType at 0 to 3 and at 6 only. Interest
    // is 7 here but 5 there, and 4 is a paid invoice here but a return invoice there, so a record
    // type must be compared with members of its own ledger's enum.
    _cbAPDebetJournal = 0, _cbAPCreditJournal = 1, _cbAPDebetInvoice = 2, _cbAPCreditInvoice = 3,
    _cbAPPaidInvoice = 4, _cbZAVPaidApplication = 5, _cbAPExchangeRateDifference = 6,
    _cbAPInterest = 7, _cbAPCapitalTax = 8
};

// Key 29
enum TComboBox_Origin : int {
    _cbGLJournal = 0, _cbARJournal = 1, _cbAPJournal = 2, _cbSOInvoice = 3, _cbARInterestCalc = 4,
    _cbInJournal = 5, _cbSOJournal = 6, _cbSOOpenInvoice = 7, _cbPjJournal = 8, _cbAPInvoice = 9,
    _cbAPInvoicePayment = 10, _cbPjInvoice = 11, _cbZAVPayment = 12, _cbPjDirect = 13,
    // _cbNOT_USED occupies 17, which keeps the sequence unbroken up to _cbMEPayments at 18. A
    // plain range check from 0 to 53 therefore accepts 17 as well.
    _cbGeSaldo = 14, _cbFAJournal = 15, _cbINBOMFabricate = 16, _cbNOT_USED = 17,
    _cbMEPayments = 18, _cbMEBankTrans = 19, _cbPjPostedJournal = 20, _cbCustomReport = 21,
    _cbDepreciationReport = 22, _cbVisa = 23, _cbEuro = 24, _cbDoJournal = 25, _cbPOJournal = 26,
    _cbPOPostedJournal = 27, _cbDataExport = 28, _cbORGrantApplication = 29, _cbOrGrantPayment = 30,
    _cbAPInterestCalc = 31, _cbARBSSPayment = 32, _cbORMemberFee = 33, _cbORMemberFeeClaim = 34,
    // The names ending in _NOTUSED hold 36 to 38 and resemble the members at 32, 34 and 35 apart
    // from their endings: _cbARBSSPayment is 32 and _cbARBSSPaymentEx_NOTUSED is 36. The full name
    // has to be read before picking one.
    _cbORMemberFeeClaimDrop = 35, _cbARBSSPaymentEx_NOTUSED = 36,
    _cbORMemberFeeClaimEx_NOTUSED = 37, _cbORMemberFeeClaimDropEx_NOTUSED = 38, _cbInTrans = 39,
    _cbORMemberFeeCreditcardEx = 40, _cbORMemberFeeCreditcardPaymentEx = 41, _cbInWOPJournal = 42,
    _cbInOpenJournal = 43, _cbInUndispatchedSalesOrder = 44, _cbInWOPPostedJournal = 45,
    _cbGLTrans = 46, _cbAPRequest = 47, _cbArTrans = 48, _cbApTrans = 49, _cbInPrescription = 50,
    _cbDiscardedAccountPeriod = 51, _cbSoHead = 52, _cbGLFastGd = 53
};
// This is the key of TComboBox_Origin, not one of its values. As a value, 29 is
// _cbORGrantApplication, and because both convert to int, mixing up the two compiles.
inline constexpr int kComboKeyOrigin = 29;

// Key 30
enum TComboBox_TaxGroup : int {
    _cbNoTaxGroup = 0, _cbInTaxGroup = 1, _cbOutTaxGroup = 2
};

// Key 31
enum TComboBox_ItemClass : int {
    _cbStockItem = 0, _cbServiceItem = 1, _cbLaborItem = 2, _cbMachineItem = 3, _cbBOMItem = 4,
    _cbExtraFeeItem = 5, _cbHotelStayItem = 6, _cbHotelStayFeeItem = 7, _cbItemAcloholFee = 8,
    _cbRentalItem = 9
};

// Key 32
enum TComboBox_CostModel : int {
    _cbNone = 0, _cbAverage = 1, _cbFIFO = 2, _cbLIFO = 3
};

// Key 33
enum TComboBox_InventoryCode : int {
    _cbInventory = 0, _cbTransfer = 1, _cbBillOfMaterial = 2, _cbInventoryCount = 3
};

// Key 34
enum TComboBox_InvoiceLineType : int {
    _cbExpenses = 0, _cbPayment = 1, _cbBalanceSettlement = 2, _cbProjectExpenses = 3, _cbGoods = 4,
    _cbCustomers = 5, _cbVendors = 6, _cbJobRequest = 7
};

// Key 35
enum TComboBox_SalesOrderType : int {
    _cbDebetSale = 0, _cbCreditSale = 1, _cbReturnSale = 2, _cbAfreikningur = 3,
    _cbBakfaerdurAfreikningur = 4
};

// Key 36
enum TComboBox_InRecordType : int {
    // _cbSOSalesOrders (4) differs by one letter from _cbSOSalesOrder (0) in TComboBox_SalesType,
    // and both compare with an int. The wrong one here would match 0, which is
    // _cbInTransactionJournal.
    _cbInTransactionJournal = 0, _cbInTransferJournal = 1, _cbInBOMJournal = 2,
    _cbInCountingJournal = 3, _cbSOSalesOrders = 4, _cbPOPurchaseOrders = 5, _cbPjProject = 6,
    _cbSOAfreikningur = 7, _cbPOCustomReport = 8
};

// Key 37
enum TComboBox_SalesType : int {
    _cbSOSalesOrder = 0, _cbSOBackOrder = 1, _cbSOQuotation = 2, _cbSORecurringOrder = 3,
    _cbSOProject = 4, _cbSOzvPosInvoice = 5, _cbSODistribution = 6, _cbSOUndispatchedSalesOrder = 7,
    _cbSOPrescription = 8
};
inline constexpr int kComboKeySalesType = 37;

// Key 38
enum TComboBox_TegundFyrningar : int {
    _cbVenjuleg = 0, _cbKeyptEign = 1, _cbSeldEign = 2, _cbOnytEign = 3, _cbAukaAfskrift = 4,
    _cbNidurfaert = 5, _cbKeyptSeld = 6, _cbUpphafsstada = 7
};

// Key 39
enum TComboBox_TegundRekstrar : int {
    _cbEinstMedRekstur = 0, _cbSkattskyldurLogadili = 1, _cbSamrekstur = 2,
    _cbTakmorkudSkattskylda = 3
};

// Key 40
enum TComboBox_FramtaliSkilad : int {
    _cbSkiladADisklingi = 0, _cbSkiladRafraent = 1
};

// Key 41
enum TComboBox_AritunEndAArsreikning : int {
    _cbAnFyrirvara = 0, _cbMedFyrirvara = 1, _cbAnAlits = 2, _cbNeikvaedAritun = 3,
    _cbAnEndurskodunar = 4, _cbArsreiknEkkiLogg = 5
};

// Key 42
enum TComboBox_FramtalUnnidAf : int {
    _cbLoggiltumEndurskodanda = 0, _cbBokaraSkodunarmanni = 1, _cbOdrumAdkeyptumVerktaka = 2,
    _cbEigandaStarfsmanni = 3
};

// Key 43
enum TComboBox_TegundFelags : int {
    _cbFelag = 0, _cbSameignarfelag = 1, _cbEinstaklingsRekstur = 2
};

// Key 44
enum TComboBox_BSSCondition : int {
    _cbBSSGeneral = 0, _cbBSSSpecial = 1
};

// Key 45
enum TComboBox_BSSClaimStatus : int {
    // Values 0 to 2 grow with the part that is on a claim, but 3 is no further step: it says that
    // a claim is not allowed. A test for non-zero or for >= _cbBSSAllOnClaim would take it in by
    // mistake.
    _cbBSSNotOnClaim = 0, _cbBSSPartlyOnClaim = 1, _cbBSSAllOnClaim = 2, _cbBSSNotAllowedOnClaim = 3
};

// Key 46
enum TComboBox_BSSPartPaymentAllowed : int {
    _cbBSSNo = 0, _cbYesAndRestLives = 1, _cbBSSYesAndRestDies = 2
};

// Key 47
enum TComboBox_BSSTypeOfFinanceCharge : int {
    _cbBSSA = 0, _cbBSSB = 1, _cbBSSC = 2
};

// Key 48
enum TComboBox_BSSSendaItrekun : int {
    _cbBSSNotSendaItrekun = 0, _cbBSSSendaItrekun = 1
};

// Key 49
enum TComboBox_BSSTypeOfClaim : int {
    _cbBSSClaim = 0, _cbBSSDropClaim = 1
};

// Key 50
enum TComboBox_FyrningarAdferd : int {
    _cbSkattaAdferd = 0, _cbFravikaAdferd = 1
};

// Key 51
enum TComboBox_BSSTypeOfPayment : int {
    // The order runs against TComboBox_Settled: fully paid is 0 here, while 0 there is not
    // settled. A zeroed field already equals _cbBSSFullyPaid, so "no payment" has to be set
    // explicitly as _cbBSSNone, 3.
    _cbBSSFullyPaid = 0, _cbBSSPartlyPaid = 1, _cbBSSRefund = 2, _cbBSSNone = 3
};

// Key 52
enum TComboBox_BSSPostedToJournal : int {
    // This is not a yes/no flag, as 2 stands for an unknown state. Compare with _cbBSSPosted; a
    // test for non-zero would count the unknown state as posted.
    _cbBSSNotPosted = 0, _cbBSSPosted = 1, _cbBSSUnKnown = 2
};

// Key 53
enum TComboBox_FYTegundTengingar : int {
    _cbFyTengistFramtali = 0, _cbFyTengistEkkiFramtali = 1
};

// Key 54
enum TComboBox_TegundFramtals : int {
    _cbFramtalEinstaklinga = 0, _cbFramtalLogadila = 1, _cbFramtalBarns = 2,
    _cbFramtalArsrSkatta = 3, _cbFramtalArsrArsSkra = 4
};

// Key 55
enum TComboBox_SOPostedToGL : int {
    // Values 0 to 2 follow the posting from nothing through the journal to the ledger, while 3 and
    // 4 lie outside that order. So value >= _cbSOPostedToGL would also accept _cbSOUnknownStatus.
    _cbSONotPostedToGL = 0, _cbSOPostedToSOJournal = 1, _cbSOPostedToGL = 2, _cbSOUnknownStatus = 3,
    _cbSOPostedInAnotherComp = 4
};

// Key 56
enum TComboBox_SOLedgerCodeType : int {
    _cbSOSalesLedgerCode = 0, _cbSOCustomerLedgerCode = 1, _cbSOPaymentLedgerCode = 2,
    _cbSOCustomerPaymentLedgerCode = 3, _cbSOPurchaseLedgerCode = 4, _cbSOConsumption = 5,
    _cbSOInventory = 6
};

// Key 57
enum TComboBox_FormGroup : int {
    // Forms with the same prefix are scattered over the numbers: _cbSOInvoiceForm is 1,
    // _cbSOOtherInvoiceForm 4 and _cbSOOrdersLines 14. They cannot be picked out by a range of
    // values, so each one has to be named.
    _cbGeneralForm = 0, _cbSOInvoiceForm = 1, _cbFormsForm = 2, _cbMeMemberForms = 3,
    _cbSOOtherInvoiceForm = 4, _cbHandleSystemGeForm = 5, _cbHandleSystemExForm = 6,
    _cbHandleSystemCheckForm = 7, _cbGeVisualForm = 8, _cbINInvAdjustmentForm = 9,
    _cbINItemsForm = 10, _cbPOPurchaseOrderForm = 11, _cbPOItemReceptionForm = 12,
    _cbORApplicationForm = 13, _cbSOOrdersLines = 14, _cbINWOPJournals = 15,
    _cbSOUndispatchedSalesOrderForms = 16, _cbARCustomerWarehousesForms = 17,
    _cbEMResourceBooking = 18, _cbEMResourceVoucher = 19, _cbEMBookingStatement = 20,
    _cbGECARItemForms = 21, _cbARCollectionLetter = 22, _cbEMItinerary = 23, _cbGEChartForm = 24,
    _cbPOSpecialOrderForm = 25, _cbGLTaxRebatesForm = 26, _cbCustomsImportForm = 27,
    _cbCustomsExportForm = 28, _cbORMeetingInviteForm = 29, _cbORMeetingAnnounceMent = 30,
    _cbInBOMFabricateForm = 31, _cbInBOMPlanForm = 32, _cbGLFastForm = 33, _cbGLMalaflForm = 34,
    _cbRSKFormsForm = 35, _cbCRMLetter = 36, _cbGEShares = 37, _cbOREducation = 38,
    _cbORMembershipApplicationForm = 39, _cbARVehicle = 40, _cbAttributeLink = 41
};

// Key 58
enum TComboBox_SORUPaymentType : int {
    _cbSORUCash = 0, _cbSORUCheck = 1, _cbSORUCreditCard = 2, _cbSORUDebetCard = 3,
    _cbSORUOther = 4, _cbSORUInvoiced = 5, _cbSORUExchange = 6, _cbSORUBankDeposit = 7,
    _cbSORUClaimNote = 8, _cbSORUGiftNote = 9, _cbSORULoan = 10
};
inline constexpr int kComboKeySORUPaymentType = 58;

// Key 59
enum TComboBox_SOBalanceType : int {
    _cbTotalBal = 0, _cbItemCode = 1, _cbSalesPerson = 2
};

// Key 60
enum TComboBox_PjJournalCode : int {
    _cbInputTime = 0, _cbInputCost = 1
};

// Key 61
enum TComboBox_PjJournalLineType : int {
    _cbDayTime = 0, _cbOverTime = 1, _cbDriveTime = 2, _cbDayPay = 3, _cbItem = 4, _cbGLCost = 5
};
inline constexpr int kComboKeyPjJournalLineType = 61;

// Key 62
enum TComboBox_PjJournalLineUnit : int {
    _cbKM = 0, _cbTrip = 1, _cbKMSpecial = 2, _cbKMOffRoad = 3
};
inline constexpr int kComboKeyPjJournalLineUnit = 62;

// Key 63
enum TComboBox_PjJobType : int {
    _cbTimeJob = 0, _cbServiceJob = 1, _cbQuotationJob = 2, _cbInHouseJob = 3
};
inline constexpr int kComboKeyPjJobType = 63;

// Key 64
enum TComboBox_PjJobStatus : int {
    // _cbJobReady comes after _cbJobFinished in number, so value >= _cbJobFinished takes in ready
    // jobs too. Ask for equality when only finished jobs are meant.
    _cbJobNotStarted = 0, _cbJobInProgress = 1, _cbJobInWaiting = 2, _cbJobFinished = 3,
    _cbJobReady = 4
};

// Key 65
enum TComboBox_PjBillingMode : int {
    // Not billing is 3, not 0. A field left at zero equals _cbBillMonthly, and a truth test on it
    // does not tell whether the job is billed.
    _cbBillMonthly = 0, _cbBillFinished = 1, _cbBillIrregulary = 2, _cbNoBill = 3,
    _cbBillWarranty = 4
};

// Key 66
enum TComboBox_PjRecordsType : int {
    _cbPjAllRecs = 0, _cbPjNotBilled = 1, _cbPjBilled = 2
};

// Key 67
enum TComboBox_APPaymentSlip : int {
    _cbBankTransfer = 0, _cbBankSlip = 1, _cbABGiro = 2, _cbCGiro = 3, _cbNotDefined = 4
};

// Key 68
enum TComboBox_PjBalanceType : int {
    _cbPjJobBalance = 0, _cbPjEmployeeBalance = 1
};

// Key 69
enum TComboBox_APOriginType : int {
    _cbAPUnPostedInvoice = 0, _cbAPPostedInvoice = 1, _cbAPGLJournal = 2
};

// Key 70
enum TComboBox_Gender : int {
    _cbMale = 0, _cbFemale = 1, _cbGenderCompany = 2, _cbNoGender = 3, _cbNotExists = 4, _cbBoy = 5,
    _cbGirl = 6
};
inline constexpr int kComboKeyGender = 70;

// Key 71
enum TComboBox_DynamicStatus : int {
    _cbdStatus1 = 0, _cbdStatus2 = 1, _cbdStatus3 = 2
};

// Key 72
enum TComboBox_GeTypeOfEDI : int {
    _cbEDINone = 0, _cbEDIInvoice = 1, _cbEDIOrder = 2, _cbEDICUSDEC = 3, _cbEDICUSTAR = 4,
    _cbEDICUSERR = 5, _cbEDICUSGER = 6, _cbEDICUSDOR = 7, _cbEDIPriCat = 8
};

// Key 73
enum TComboBox_GeTypeOfRecord : int {
    _cbGeInvoice = 0, _cbGeOrder = 1, _cbGeCustom = 2
};

// Key 74
enum TComboBox_SOOrigin : int {
    // Values 0 to 5 run parallel to TComboBox_SalesType, but the later ones do not: distribution
    // is 11 here and 6 there, a prescription 14 and 8. Converting takes a mapping by name, since a
    // plain cast turns _cbSODistribution (6) into _cbOriginzvWebService.
    _cbOriginSalesOrder = 0, _cbOriginBackOrder = 1, _cbOriginQuotation = 2,
    _cbOriginRecurringOrder = 3, _cbOriginJob = 4, _cbOriginzvPosInvoice = 5,
    _cbOriginzvWebService = 6, _cbOriginSubscription = 7, _cbOriginHandComputers = 8,
    _cbOriginCabas = 9, _cbOriginBookingSystem = 10, _cbOriginDistribution = 11,
    _cbOriginMekoCat = 12, _cbOriginUndispatchedSalesOrder = 13, _cbOriginPrescription = 14,
    _cbInvoiceOriginUBLOrder = 15, _cbOriginFasteignagjold = 16
};

// Key 75
enum TComboBox_PjTimeSumUpType : int {
    _cbPjTimeEmployee = 0, _cbPjTimeItemCode = 1, _cbPjTimeRecords = 2, _cbPjTimePhases = 3
};

// Key 76
enum TComboBox_PjCostSumUpType : int {
    _cbPjCostItemCode = 0, _cbPjCostRecords = 1
};

// Key 77
enum TComboBox_PjDiscountType : int {
    _cbPjCustomerDiscount = 0, _cbPjJobDiscount = 1, _cbPjNoDiscount = 2
};

// Key 78
enum TComboBox_MEWorkPlaceType : int {
    _cbWPVSchool = 0, _cbWPVEstablisment = 1
};

// Key 79
enum TComboBox_ZAVApplicationType : int {
    _cbZAVNoApplication = 0, _cbZAVTheropyPay = 1, _cbZAVSickPaySelf = 2, _cbZAVSickPayOther = 3,
    _cbZAVFuneralPay = 4, _cbZAVOtherPay = 5, _cbZAVOtherPay2 = 6, _cbSKIVIS_A = 7, _cbSKIVIS_B = 8,
    _cbSKIVISIndividuals = 9, _cbSKIVISGroup = 10
};

// Key 80
enum TComboBox_ZAVApplicationStatus : int {
    _cbZAVStatusUnknown = 0, _cbZAVAccepted = 1, _cbZAVRejected = 2, _cbZAVExpired = 3
};

// Key 81
enum TComboBox_ZAVApplicationManagedBy : int {
    _cbZAVManagedUnknown = 0, _cbZAVEmployee = 1, _cbZAVMeeting = 2
};

// Key 82
enum TComboBox_ZAVAppLineTypeOfPayment : int {
    _cbZAVOrdinaryPayment = 0, _cbZAVSickCertificatePayment = 1, _cbZAVTaxPayment = 2,
    _cbZAVLabourUnionPayment = 3, _cbZAVGrantCost = 4, _cbZAVCreditLine = 5
};

// Key 83
enum TComboBox_ZAVAppLineCondition : int {
    // The numbers combine like two bits: the certificate is 1, the bills are 2, and both together
    // are 1 + 2 = 3. Asking whether a certificate is needed therefore means checking for 1 and 3,
    // or testing value & 1.
    _cbZAVNoCondition = 0, _cbZAVSickCertificate = 1, _cbZAVBillOrginals = 2,
    _cbZAVSickCertificateAndBillOrginals = 3
};

// Key 84
enum TComboBox_ARCreditCardType : int {
    _cbNoCreditCard = 0, _cbVisaCreditCard = 1, _cbEuroCreditCard = 2, _cbAmericanExpress = 3
};

// Key 85
enum TComboBox_InCustomerPriceType : int {
    _cbInCustomerNumber = 0, _cbInCustomerGroup = 1, _cbInCouponCode = 2
};

// Key 86
enum TComboBox_InItemPriceType : int {
    _cbInItemNumber = 0, _cbInItemGroup = 1, _cbInItemDiscountGroup = 2, _cbInItemExtraGroup = 3
};

// Key 87
enum TComboBox_InSerialRecordType : int {
    _cbInSNUnSold = 0, _cbInSNSold = 1, _cbInSNInJournal = 2, _cbInSNReturned = 3
};

// Key 88
enum TComboBox_ZAVPaymentMode : int {
    _cbZAVPaymentNotDone = 0, _cbZAVPaymentAutomatic = 1, _cbZAVPaymentManual = 2
};

// Key 89
enum TComboBox_ZAVMessageStatus : int {
    _cbZAVNoMessage = 0, _cbZAVPrintedMessage = 1, _cbSKIEMailMessage = 2
};

// Key 90
enum TComboBox_GeFirstTimeSetup : int {
    _cbFirstTimeNone = 0, _cbFirstTimeFarmCompany = 1, _cbFirstTimeEinyrkiCompany = 2,
    _cbFirstTimeStandardCompany = 3
};

// Key 91
enum TComboBox_GeSaldoType : int {
    _cbARSaldo = 0, _cbAPSaldo = 1
};

// Key 92
enum TComboBox_GLFAStatus : int {
    _cbGLFAActive = 0, _cbGLFAInactive = 1, _cbGLFALocked = 2
};

// Key 93
enum TComboBox_GECargoType : int {
    _cbCTNone = 0, _cbCTGiro = 1, _cbCTAfterwards = 2
};

// Key 94
enum TComboBox_GECargoPayedBy : int {
    _cbCPBNone = 0, _cbCPBReceiver = 1, _cbCPBCash = 2, _cbCPBInvoiced = 3
};

// Key 95
enum TComboBox_SlipType : int {
    _cbGeneralSlip = 0, _cbCargoSlip = 1, _cbLabelSlip = 2, _cbBCGiroSlip = 3,
    _cbRetailUnitSlip = 4, _cbClaimSlip = 5, _cbDeliverySlip = 6, _cbProjectDetailSheet = 7
};

// Key 96
enum TComboBox_TegundEinstRekstrar : int {
    _cbEinstRekstraradili = 0, _cbEinstFelag30Percent = 1, _cbEinstSamvinnufelag = 2
};

// Key 97
enum TComboBox_PrPaymentFrequency : int {
    _cbPrMonthly = 0, _cbPrHalfMonth = 1, _cbPrEveryOtherWeek = 2, _cbPrWeekly = 3,
    _cbPrIrregulary = 4
};

// Key 99
enum TComboBox_Rights : int {
    // _cbAll is 0, so a zero-initialised field already equals it, and "not set" has to be recorded
    // elsewhere if it matters. The numbers form no scale: _cbMandatory (3) follows _cbHidden (2)
    // without being a stricter form of it.
    _cbAll = 0, _cbReadOnly = 1, _cbHidden = 2, _cbMandatory = 3
};

}  // namespace zv

// Generated from the enumeration tables; edit the tables, not this file by hand.
#pragma once

// Enumerated types of the enumeration keys 300 to 399: each member is the value it names.

namespace zv {

// Key 300
enum TComboBox_zvPosSalesStatus : int {
    // The enums have no class keyword, so their members land directly in namespace zv and convert
    // to int without a cast, while an int needs static_cast to come back. The fixed int base lets
    // the type hold any int: a stored 42 can be cast to this type although the list ends at 9, so
    // a switch needs a default branch. Value-initialising gives 0, which here is
    // _cbzvPosSSInProcess, a real status and not an empty one.
    _cbzvPosSSInProcess = 0, _cbzvPosSSOnHold = 1, _cbzvPosSSPosted = 2, _cbzvPosSSBooked = 3,
    _cbzvPosSSLoaned = 4, _cbzvPosSSError = 5, _cbzvPosSSQuote = 6, _cbzvPosSSCostBooked = 7,
    _cbzvPosSSDeleted = 8, _cbzvPosSSTransferred = 9
};

// Key 302
enum TComboBox_zvPosPaymentType : int {
    // Convert to the neighbouring lists by name, not by number. Credit card is 5 and debit card 6
    // here, but key 453 has debit as 0 and credit as 1. Claim note and gift note are 8 and 9 here,
    // 0 and 1 under key 309, and 4 and 5 under key 320.
    _cbzvPosPSTNone = 0, _cbzvPosPSTMoney = 1, _cbzvPosPSTCheque = 2,
    _cbzvPosPSTPostDatedCheque = 3, _cbzvPosPSTChange = 4, _cbzvPosPSTCreditCard = 5,
    _cbzvPosPSTDebetCard = 6, _cbzvPosPSTOnAccount = 7, _cbzvPosPSTClaimNote = 8,
    _cbzvPosPSTGiftNote = 9, _cbzvPosPSTVisaContract = 10, _cbzvPosPSTEuroContract = 11,
    _cbzvPosPSTOther = 12, _cbzvPosPSTFoodStamps = 13, _cbzvPosPSTOtherPayer = 14,
    _cbzvPosPSTBankDeposit = 15, _cbzvPosPSTRoundOff = 16, _cbzvPosPSTBenefitPoints = 17,
    _cbzvPosPSTLoan = 18, _cbzvPosPSTMobileApp = 19, _cbzvPosPSTLoyaltyAmount = 20,
    _cbzvPosPSTRoomer = 21, _cbzvPosPSTSocialInsurance = 22, _cbzvPosPSTHopkaup = 23
};

// Key 303
enum TComboBox_zvPosShortCutLinkTo : int {
    // Value 0 drops the LT that the other members carry, so a search for _cbzvPosSCLT does not
    // find it. The sub menu (3) and the second menu form (6) are separate values, and code that
    // handles one has to name the other as well.
    _cbzvPosSCNone = 0, _cbzvPosSCLTItem = 1, _cbzvPosSCLTCustomer = 2, _cbzvPosSCLTSubMenu = 3,
    _cbzvPosSCLTQuantity = 4, _cbzvPosSCLTOther = 5, _cbzvPosSCLTMenuV2 = 6,
    _cbzvPosSCLTMultiItem = 7
};

// Key 304
enum TComboBox_zvPosAppType : int {
    // Client and server are numbered differently elsewhere: key 362 has server 1 and client 2, and
    // key 311 has server 2 and client 3. Casting a client (0) from here to key 311 would give
    // _cbTRNone.
    _cbzvPosATClient = 0, _cbzvPosATServer = 1
};

// Key 305
enum TComboBox_zvPosLogMessageType : int {
    // Values 0, 2, 3 and 4 carry the same meaning as in key 418: message, error, data transfer and
    // system operation. The rest part ways: 1 is network here but attention there, attention is 9
    // here, and web service communication is 14 here against 9 there. A log row can only be read
    // with the key it was written under.
    _cbzvPosLogMessage = 0, _cbzvPosLogNetwork = 1, _cbzvPosLogError = 2, _cbzvPosDataTransfer = 3,
    _cbzvPosSystemOperation = 4, _cbzvPosZipOperation = 5, _cbzvPosLogPing = 6,
    _cbzvPosDataVersionChanges = 7, _cbzvPosTaskExecute = 8, _cbzvPosAttention = 9,
    _cbzvPosNotification = 10, _cbzvPosLogin = 11, _cbzvPosLogout = 12, _cbzvPosReconnect = 13,
    _cbzvPosWebServiceCommunication = 14, _cbzvPosSyncCommand = 15, _cbzvPosInvoicePosted = 16,
    _cbzvPosPrescriptionHandling = 17, _cbzvPosLogPrint = 18, _cbzvPosLogEmail = 19,
    _cbzvPosLogOrderHandling = 20
};

// Key 306
enum TComboBox_zvPosAckMessageTypeType : int {
    // Success is 0, so an acknowledgement used directly as a condition is false on success and
    // true for both an error and an empty result. Compare with the member instead.
    _cbzvPosAckSuccess = 0, _cbzvPosAckError = 1, _cbzvPosAckNoRecords = 2
};

// Key 307
enum TComboBox_zvPosPaymentClaimTypes : int {
    // Sale (0) and void (1) match the mobile payment list of key 381, but a refund is 3 here and 2
    // there, where 2 here means a mail order. Voiding is split as well: 1 voids a transaction and
    // 12 voids a refund, so a test for voids has to name both.
    _cbPosPTNormalSale = 0, _cbPosPTVoidTransaction = 1, _cbPosPTMailOrder = 2, _cbPosPTRefund = 3,
    _cbPosPTManualCallForAuth = 4, _cbPosPTPreAuth = 5, _cbPosPTSerialPayments = 6,
    _cbPosPTOfflineTransaction = 7, _cbPosPTValidateCard = 8, _cbPosPTAfterwardsSale = 9,
    _cbPosPTForcedSignature = 10, _cbPosPTForcedSignatureOffline = 11,
    _cbPosPTVoidRefundTransaction = 12
};

// Key 308
enum TComboBox_zvPosCardIssuerType : int {
    // None (0), undefined (16) and other (17) are three separate answers, so a test against 0
    // alone lets 16 and 17 through as if an issuer were known. Five more issuers follow after 17,
    // so neither value marks the end of the list.
    _cbPosCTNone = 0, _cbPosCTVisa = 1, _cbPosCTMastercard = 2, _cbPosCTElectron = 3,
    _cbPosCTMaestro = 4, _cbPosCTDiners = 5, _cbPosCTJCB = 6, _cbPosCTAMEX = 7,
    _cbPosCTEurocard = 8, _cbPosCTForbrugsforeningen = 9, _cbPosCTDankort = 10,
    _cbPosCTCustmraldebarankort = 11, _cbPosCT1011kort = 12, _cbPosCTFlugkortid = 13,
    _cbPosCTEssokort = 14, _cbPosCTLandsbankakort = 15, _cbPosCTUndefined = 16, _cbPosCTOther = 17,
    _cbPosCTDiscovery = 18, _cbPosCTUnionPay = 19, _cbPosCTBetalingsKort = 20,
    _cbPosCTGjafakort = 21, _cbPosCTSiminnPayLettkaup = 22
};
// The enum type does not carry its key number, so this constant gives it to code that works with
// keys. It has to stay equal to the key in the comment above the enum. Being inline, it is one and
// the same object in every source file that includes the header.
inline constexpr int kComboKeyzvPosCardIssuerType = 308;

// Key 309
enum TComboBox_zvPosPaperType : int {
    _cbzvPosPTClaimNote = 0, _cbzvPosPTGiftNote = 1
};

// Key 310
enum TComboBox_zvPosPOSType : int {
    _cbzvPosPOSNone = 0, _cbzvPosPOSPoint = 1, _cbzvPosPOSHandPointPCIEMV = 2,
    _cbzvPosPOSPointPCIEMV = 3, _cbzvPosPOSPointYomaniTerminal = 4, _cbzvPosPOSValitorIngenico = 5,
    _cbzvPosPOSValitorIngenicoV3 = 6
};

// Key 311
enum TComboBox_zvPosTaskRecipient : int {
    // None (0) differs from all clients (1): a zero-initialised recipient addresses nobody rather
    // than everybody. The _cbTR prefix is close to _cbzvPosTR, which keys 344 and 345 use for
    // intervals and task states.
    _cbTRNone = 0, _cbTRAllClients = 1, _cbTRServer = 2, _cbTRClient = 3
};

// Key 312
enum TComboBox_zvPosTaskType : int {
    // Key 482 in the 400 to 499 header also uses the _cbTT prefix. Both enums put their members
    // into namespace zv, so a name used in one cannot be used in the other once a source file
    // includes both headers. The numbers overlap too: 1 checks the client connections here and
    // reads prescriptions there.
    _cbTTCheckServerConnection = 0, _cbTTCheckClientsConnection = 1, _cbTTSyncClaimNote = 2,
    _cbTTSyncGiftNote = 3, _cbTTGetDataFromZv = 4, _cbTTUpdateTillsData = 5,
    _cbTTGetDataFromTills = 6, _cbTTPostDataToZv = 7, _cbTTFlushQueue = 8,
    _cbTTCheckCommonDatabaseConnection = 9, _cbTTGetCurrency = 10, _cbTTReconnect = 11,
    // The report tasks are not numbered by how often they run: 12 is bi-daily, 13 weekly and 14
    // daily. A range such as 12 to 14 covers the three, but comparing two of them says nothing
    // about their intervals.
    _cbTTBiDailyReport = 12, _cbTTWeeklyReport = 13, _cbTTDailyReport = 14, _cbTTClearLogs = 15,
    _cbTTSendToHotelRoomBooking = 16, _cbTTCheckDevices = 17, _cbTTSendInvoicesToSI = 18,
    _cbTTSendErrorLog = 19, _cbTTCalcMonthlyLoyaltyAmount = 20, _cbTTAddBirthdayBonus = 21,
    _cbTTSubtractBirthdayBonus = 22, _cbTTClearHotelRooms = 23, _cbTTSendSalesReport = 24,
    _cbTTSendInventoryReport = 25, _cbTTCloseTheDay = 26, _cbTTImportExternalOrders = 27
};

// Key 313
enum TComboBox_zvPosDataUpdateType : int {
    _cbDTNone = 0, _cbDTInvoices = 1, _cbDTInventory = 2, _cbDTBarcodes = 3, _cbDTCustomers = 4,
    _cbDTSalesPersons = 5, _cbDTTaxCodes = 6, _cbDTDimensions = 7, _cbDTCurrency = 8,
    _cbDTSettings = 9, _cbDTPaymentModes = 10, _cbDTReports = 11, _cbDTWarehouses = 12,
    // The numbering skips 13, going from 12 to 14. The list therefore has 62 members although its
    // highest value is 62: a table indexed by value needs 63 entries, and a loop from 0 to 62
    // meets one number without a member.
    _cbDTFiles = 14, _cbDTVariations = 15, _cbDTDiscounts = 16, _cbDTNationMembers = 17,
    _cbDTAttributes = 18, _cbDTClosings = 19, _cbDTQueueItems = 20, _cbDTItemReceivers = 21,
    _cbDTPaymentTerm = 22, _cbDTItemGroups = 23, _cbDTLoans = 24, _cbDTSysTexts = 25,
    _cbDTDeposits = 26, _cbDTItemInWareHouse = 27, _cbDTInventoryTrans = 28,
    _cbDTCustomerTrans = 29, _cbDTPayerGroups = 30, _cbDTStorages = 31, _cbDTDryCleans = 32,
    _cbDTDoctors = 33, _cbDTPostCodes = 34, _cbDTQuotes = 35, _cbDTClientApplication = 36,
    _cbDTVariationGroups = 37, _cbDTVariationText = 38, _cbDTPayerShares = 39, _cbDTRoomCost = 40,
    _cbDTBenefitCards = 41, _cbDTBenefitCardTrans = 42, _cbDTMixAndMatch = 43,
    _cbDTGroupsHeads = 44, _cbDTGroupsLines = 45, _cbDTGroupsLinks = 46, _cbDTTasks = 47,
    _cbDTPapers = 48, _cbDTLogs = 49, _cbDTInventoryJournals = 50, _cbDTGlasses = 51,
    _cbDTStorageGroups = 52, _cbDTRefunds = 53, _cbDTCustomerGroups = 54, _cbDTShortCutGroups = 55,
    _cbDTShortCutKeys = 56, _cbDTUsers = 57, _cbDTTills = 58, _cbDTActions = 59,
    _cbDTCompanyStores = 60, _cbDTSystem = 61, _cbDTVehicleInfos = 62
};

// Key 314
enum TComboBox_ARTransactionStatus : int {
    _cbARTransStatusNone = 0, _cbARTransStatusOnHold = 1, _cbARTSAnotherSystem = 2
};

// Key 315
enum TComboBox_zvPosDBCommunicationType : int {
    _cbTcpIpDB = 0, _cbLANAllDB = 1, _cbLANPrimaryDB = 2, _cbLANSubDB = 3
};

// Key 316
enum TComboBox_zvPosPriceAndDiscountsKindType : int {
    _cbzvPosPAZVindNone = 0, _cbzvPosPAZVindPrice = 1, _cbzvPosPAZVindDiscount = 2
};

// Key 317
enum TComboBox_zvPosPriceAndDiscountsConditionKindType : int {
    // Values 0 to 4 run in parallel with key 318: none, all, taken from the record, one record,
    // one group. So 4 is a customer group here and an item group there. Key 318 goes on to 5, an
    // item discount group, which has no counterpart here.
    _cbzvPosPADConditionKindNone = 0, _cbzvPosPADConditionKindAll = 1,
    _cbzvPosPADConditionKindFromCustomer = 2, _cbzvPosPADConditionKindCustomer = 3,
    _cbzvPosPADConditionKindCustomerGroup = 4
};

// Key 318
enum TComboBox_zvPosPriceAndDiscountsPriceDiscountKindType : int {
    _cbzvPosPADPriceDiscountKindNone = 0, _cbzvPosPADPriceDiscountKindAll = 1,
    _cbzvPosPADPriceDiscountKindFromItem = 2, _cbzvPosPADPriceDiscountKindItem = 3,
    _cbzvPosPADPriceDiscountKindItemGroup = 4, _cbzvPosPADPriceDiscountKindItemDiscountGroupId = 5
};

// Key 319
enum TComboBox_RecordCreationStatus : int {
    _cbzvPosCsNone = 0, _cbzvPosCsNew = 1, _cbzvPosCsEdit = 2
};

// Key 320
enum TComboBox_zvPosQueueItemType : int {
    // These numbers are not those of the data kinds in key 313, even where the names match. An
    // invoice is 3 here and 1 there, glasses are 18 here and 51 there, and vehicle info is 19 here
    // and 62 there.
    _cbzvPosQiItemBatch = 0, _cbzvPosQiInventoryTrans = 1, _cbzvPosQiCustomerTrans = 2,
    _cbzvPosQiInvoice = 3, _cbzvPosQiClaimNote = 4, _cbzvPosQiGiftNote = 5, _cbzvPosQiLoan = 6,
    _cbzvPosQiDeposid = 7, _cbzvPosQiGetDataCommand = 8, _cbzvPosQiUpdateDataCommand = 9,
    _cbzvPosQiStorage = 10, _cbzvPosQiBenefitCard = 11, _cbzvPosQiBenefitCardTrans = 12,
    _cbzvPosQiItemReceiver = 13, _cbzvPosQiClosingReport = 14, _cbzvPosQiPrescription = 15,
    _cbzvPosQiInvoiceIDChange = 16, _cbzvPosQiServiceItem = 17, _cbzvPosQiGlasses = 18,
    _cbzvPosQiVehicleInfo = 19
};

// Key 321
enum TComboBox_zvPosQueueItemRouting : int {
    // Each route joins a source and a destination in one number: 1 to 3 start at a till, 4 and 5
    // at the server. The destination cannot be computed from the number. With the positions of key
    // 322, routes 1 and 4 end at 0 (till), route 2 at 1 (server), and routes 3 and 5 at 2 (zv).
    _cbzvPosQrNone = 0, _cbzvPosQrTillToTills = 1, _cbzvPosQrTillToServer = 2,
    _cbzvPosQrTillToZv = 3, _cbzvPosQrServerToTills = 4, _cbzvPosQrServerToZv = 5
};

// Key 322
enum TComboBox_zvPosQueueItemPosition : int {
    // The order is the reverse of key 362, where zv is 0 and the client 2. Only the server has the
    // same number, 1, in both, so a cast between them swaps the two ends and still gives a valid
    // member.
    _cbzvPosQpTill = 0, _cbzvPosQpServer = 1, _cbzvPosQpZv = 2
};

// Key 323
enum TComboBox_zvPosOrigin : int {
    _cbzvPosSOInvoice = 0
};

// Key 324
enum TComboBox_zvPosQueueItemStatus : int {
    // Delivered (2) sits between error (1) and the later failures, not found (3) and timed out
    // (4). Neither a greater-than nor a less-than test separates success from failure; compare
    // with _cbzvPosQsDelivered itself.
    _cbzvPosQsNotSent = 0, _cbzvPosQsError = 1, _cbzvPosQsDelivered = 2, _cbzvPosQsNotFound = 3,
    _cbzvPosQsTimedOut = 4
};

// Key 325
enum TComboBox_zvPosLoanStatus : int {
    _cbzvPosLsLoaned = 0, _cbzvPosLsReturned = 1, _cbzvPosLsBought = 2
};

// Key 326
enum TComboBox_zvPosHardwareType : int {
    // Zero is a real driver, and printing nothing is 5. A zero-initialised setting therefore
    // selects the OPOS driver instead of switching printing off.
    _cbzvPosHtOPOSDriver = 0, _cbzvPosHtWindowsDriver = 1, _cbzvPosHtThermalDriver = 2,
    _cbzvPosHtzvPrintDescriptions = 3, _cbzvPosHtzvFastReports = 4, _cbzvPosHtNoPrint = 5
};

// Key 327
enum TComboBox_zvPosLoanInsurance : int {
    // The LS prefix differs from the Ls of key 325 by case alone. _cbzvPosLSNone (0) belongs to
    // the insurance list, while _cbzvPosLsLoaned (0) is a loan status with the same number.
    _cbzvPosLSNone = 0, _cbzvPosLSKnownIndividual = 1, _cbzvPosLSCash = 2, _cbzvPosLSCheque = 3,
    _cbzvPosLSCard = 4
};

// Key 328
enum TComboBox_zvPosActions : int {
    // The values run from 0 to 91 without a gap, so a table indexed by action needs 92 entries.
    // Inserting an action in the middle would shift the later numbers and change the meaning of
    // any value already stored; a new one fits after 91.
    _cbzvPosAcNone = 0, _cbzvPosAcAdvanced = 1, _cbzvPosAcIncQuantity = 2,
    _cbzvPosAcDecQuantity = 3, _cbzvPosAcDiscount = 4, _cbzvPosAcDeleteSlipLine = 5,
    _cbzvPosAcOpenDrawer = 6, _cbzvPosAcItemLookup = 7, _cbzvPosAcGetSale = 8,
    _cbzvPosAcHoldSale = 9, _cbzvPosAcClearSale = 10, _cbzvPosAcNewSale = 11,
    _cbzvPosAcCashPayment = 12, _cbzvPosAcCardPayment = 13, _cbzvPosAcInvoicePayment = 14,
    _cbzvPosAcClaimNotePayment = 15, _cbzvPosAcGiftNotePayment = 16, _cbzvPosAcHomeLoanPayment = 17,
    _cbzvPosAcRequestPayment = 18, _cbzvPosAcCustomerNotebook = 19,
    _cbzvPosAcSalesPersonNotebook = 20, _cbzvPosAcReference = 21, _cbzvPosAcReprintLastSale = 22,
    _cbzvPosAcLogin = 23, _cbzvPosAcText = 24, _cbzvPosAcPay = 25, _cbzvPosAcCustomer = 26,
    _cbzvPosAcReturnItem = 27, _cbzvPosAcEditInvoiceLine = 28, _cbzvPosAcRemoteHelp = 29,
    _cbzvPosAcFoodStamps = 30, _cbzvPosAcSocialInsurance = 31, _cbzvPosAcDeposits = 32,
    _cbzvPosAcPrintSalesOrder = 33, _cbzvPosAcStorage = 34, _cbzvPosAcTimeClock = 35,
    _cbzvPosAcCreditLastSale = 36, _cbzvPosAcWebHelp = 37, _cbzvPosAcDryClean = 38,
    _cbzvPosAcLogOut = 39, _cbzvPosAcCloseTheDay = 40, _cbzvPosAcCurrencyPayment = 41,
    _cbzvPosAcSplitPayment = 42, _cbzvPosAcNewCustomer = 43, _cbzvPosAcPriceCheck = 44,
    _cbzvPosAcSalesOffer = 45, _cbzvPosAcQuickPayCash = 46, _cbzvPosAcInvoiceLineText = 47,
    _cbzvPosAcTourList = 48, _cbzvPosAcZvBookingList = 49, _cbzvPosAcVoucherInfo = 50,
    _cbzvPosAcPrintShelfSlips = 51, _cbzvPosAcPhotoDevelopment = 52, _cbzvPosAcBenefitCards = 53,
    _cbzvPosAcAddPointsToLastSale = 54, _cbzvPosAcOrderNumber = 55,
    _cbzvPosAcBenefitCardBalance = 56, _cbzvPosAcGetOrders = 57, _cbzvPosAcPhoneOrders = 58,
    _cbzvPosAcSplitItem = 59, _cbzvPosAcZvInvoiceList = 60, _cbzvPosAcGolfInfo = 61,
    _cbzvPosAcTotals = 62, _cbzvPosAcGetPaymentParticipation = 63,
    _cbzvPosAcInventoryTransactions = 64, _cbzvPosAcGetAssistOrNutriAuth = 65,
    _cbzvPosAcPrescriptionFirst = 66, _cbzvPosAcPrescriptionReturn = 67,
    _cbzvPosAcInvoiceDescription = 68, _cbzvPosAcItemReceivers = 69,
    // Actions 71 to 75 lie exactly 70 above the mobile payment types 1 to 5 of key 380, but the
    // offset does not hold further on. 76 gives 6, the debit form, and leaves the credit form (7)
    // without an action of its own, while 82, 86 and 87 belong to types 8, 9 and 10. Map the two
    // lists by name.
    _cbzvPosAcRoomerInvoiceByBookingNo = 70, _cbzvPosAcPyngjanPayment = 71,
    _cbzvPosAcNetgiroPayment = 72, _cbzvPosAcAurPayment = 73, _cbzvPosAcPeiPayment = 74,
    _cbzvPosAcKassPayment = 75, _cbzvPosAcSiminnPayPayment = 76, _cbzvPosAcHopkaupVoucher = 77,
    // Four actions fall outside the _cbzvPosAc pattern: 78 starts with _cbkdPos, and 83, 84 and 85
    // leave out the Ac. A search by prefix for the actions misses them.
    _cbkdPosAcCustomerLookup = 78, _cbzvPosAcLineReference = 79, _cbzvPosAcCTSLookup = 80,
    _cbzvPosAcInventoryStatus = 81, _cbzvPosAcKvittPayment = 82, _cbzvPosDeliveryOrderCheckout = 83,
    _cbzvPosCustomerMemo = 84, _cbzvPosItemMemo = 85, _cbzvPosAcCentralPayPayment = 86,
    _cbzvPosAcEPassiPayment = 87, _cbzvPosAcEditInvoiceLineDim1 = 88,
    _cbzvPosAcGetOrdersFromWebService = 89, _cbzvPosAcGetQuotesFromWebService = 90,
    _cbzvPosAcManualItemSelection = 91
};

// Key 329
enum TComboBox_zvPosEventTypes : int {
    // Deletions are spread over 1 (sale), 2 (line), 5 (BOM line) and 6 (payment), with login and
    // logout in between, so a filter for them has to list all four. Login is 3 here, but 11 in key
    // 305 and 23 in key 328.
    _cbzvPosETDrawerOpen = 0, _cbzvPosETDeleteSale = 1, _cbzvPosETDeleteSaleLine = 2,
    _cbzvPosETLogin = 3, _cbzvPosETLogout = 4, _cbzvPosETDeleteBOMSaleLine = 5,
    _cbzvPosETDeleteSalePayment = 6
};

// Key 330
enum TComboBox_zvPosCashTypes : int {
    _cbzvPosCTBills = 0, _cbzvPosCTCoins = 1
};

// Key 331
enum TComboBox_zvPosUpdateStatus : int {
    // The numbers do not follow the course of an update. Waiting to send (12) lies above completed
    // (10) and failed (11), so a test for values of 10 or more would count a waiting update as
    // finished.
    _cbzvPosUsNone = 0, _cbzvPosUsDoUpdate = 1, _cbzvPosUsGetData = 2, _cbzvPosUsLoadingData = 3,
    _cbzvPosUsEncodingData = 4, _cbzvPosUsDencodingData = 5, _cbzvPosUsSavingData = 6,
    _cbzvPosUsSendingData = 7, _cbzvPosUsReceivingData = 8, _cbzvPosUsMoreDataComing = 9,
    _cbzvPosUsCompleted = 10, _cbzvPosUsFailed = 11, _cbzvPosUsWaitingToSendData = 12
};

// Key 332
enum TComboBox_zvPosUpdateType : int {
    _cbzvPosUtNone = 0, _cbzvPosUtUpdateClientData = 1, _cbzvPosUtGetClientData = 2,
    _cbzvPosUtUpdateServerData = 3, _cbzvPosUtPostServerData = 4
};

// Key 333
enum TComboBox_zvPosDepositTypes : int {
    _cbzvDTDebtDeposit = 0, _cbzvDTItemDeposit = 1, _cbzvDTOtherDeposit = 2
};

// Key 334
enum TComboBox_zvPosStorageTypes : int {
    _cbzvPosSTTable = 0, _cbzvPosSTRoom = 1, _cbzvPosSTRoomAndTables = 2
};

// Key 335
enum TComboBox_zvPosAuthorisationType : int {
    // Undefined is 5, the last value, and 0 is an invoice, so a zero-initialised variable claims
    // an invoice. The _cbzvPosCT prefix is shared with keys 330, 343 and 388, where 0 stands for
    // bills, a till and a socket.
    _cbzvPosCTInvoice = 0, _cbzvPosCTDeposit = 1, _cbzvPosCTSOPostedInvoice = 2,
    _cbzvPosCTSOBackOrder = 3, _cbzvPosCTSOQuotation = 4, _cbzvPosCTSOUndefined = 5
};

// Key 336
enum TComboBox_zvPosDryCleanStatus : int {
    _cbzvPosDCSInProgress = 0, _cbzvPosDCSDelivered = 1
};

// Key 337
enum TComboBox_zvPosDryCleanPaymentStatus : int {
    // Paid is 0 and unpaid 1, the opposite sense to key 364, where 0 is not paid and 2 fully paid.
    // A zero-initialised dry clean record therefore reads as paid, and an invoice as unpaid.
    _cbzvPosDCPSPaid = 0, _cbzvPosDCPSUnpaid = 1
};

// Key 338
enum TComboBox_zvPosGender : int {
    // Zero means male, not unknown; undefined is 3. Code that has no answer must set 3 explicitly.
    _cbzvPosGeMale = 0, _cbzvPosGeFemale = 1, _cbzvPosGeCompany = 2, _cbzvPosGeUndefined = 3,
    _cbzvPosGeNonExistent = 4
};

// Key 339
enum TComboBox_zvPosNationalRegistryType : int {
    _cbzvPosNRUseZVFile = 0, _cbzvPosNRUseCreditInfo = 1, _cbzvPosNRUseZVWebService = 2
};

// Key 340
enum TComboBox_zvPosMemoType : int {
    _cbzvPosMTNone = 0, _cbzvPosMTItems = 1, _cbzvPosMTCustomers = 2, _cbzvPosMTSalesPersons = 3,
    _cbzvPosMTInvoices = 4
};

// Key 341
enum TComboBox_zvPosUpdateDataType : int {
    // These are alternatives, not bit flags: 5 fetches one specific record and is not 4 combined
    // with 1. Test with equality, since a bit test for 1 would also match 3 and 5. Updating and
    // fetching are mixed, with 2, 3 and 5 as the fetching ones.
    _cbzvPosUpdateOnlyChanges = 0, _cbzvPosUpdateEverything = 1, _cbzvPosGetNewRecords = 2,
    _cbzvPosGetRecordsByDate = 3, _cbzvPosUpdateEverythingAndDelete = 4,
    _cbzvPosGetSpecificRecord = 5, _cbzvPosUpdateUnsyncedRecords = 6
};

// Key 342
enum TComboBox_zvPosQuoteStatus : int {
    _cbzvPosQSInProcess = 0, _cbzvPosQSAccepted = 1, _cbzvPosQSDeclined = 2
};

// Key 343
enum TComboBox_zvPosClientType : int {
    _cbzvPosCTTill = 0, _cbzvPosCTBackOffice = 1, _cbzvPosCTMobileDevice = 2, _cbzvPosCTServer = 3
};

// Key 344
enum TComboBox_zvPosTaskRecurringIntervalType : int {
    // The units grow with the number, from milliseconds (0) to years (7), so a higher value is a
    // longer unit. Months and years have no fixed length and need calendar arithmetic instead of a
    // constant factor. Key 490 numbers days, months and years 0, 1 and 2, where this list has 4, 6
    // and 7.
    _cbzvPosTRMilliSeconds = 0, _cbzvPosTRSeconds = 1, _cbzvPosTRMinutes = 2, _cbzvPosTRHours = 3,
    _cbzvPosTRDays = 4, _cbzvPosTRWeeks = 5, _cbzvPosTRMonths = 6, _cbzvPosTRYears = 7
};

// Key 345
enum TComboBox_zvPosTaskStatus : int {
    // Only the first state has the TS prefix; the others share TR with the interval units of key
    // 344. _cbzvPosTRInWaiting (2) is a task state, while _cbzvPosTRMinutes (2) is a unit.
    _cbzvPosTSNotStarted = 0, _cbzvPosTRInProgress = 1, _cbzvPosTRInWaiting = 2,
    _cbzvPosTRFinished = 3
};

// Key 346
enum TComboBox_zvPosQueueItemSubStatus : int {
    _cbzvPosQssNormal = 0, _cbzvPosQssRecreated = 1
};

// Key 347
enum TComboBox_UBLWebServiceProviderIds : int {
    _cbUBLWNone = 0, _cbUBLUniMaze = 1, _cbUBLAdvania = 2, _cbUBLInExchange = 3, _cbUBLMappan = 4
};

// Key 348
enum TComboBox_UBLConstantsCategories : int {
    _cbUBLConsCategoryNone = 0, _cbUBLConsCategoryUnits = 1, _cbUBLConsCategoryTaxType = 2
};

// Key 349
enum TComboBox_zvPosInvoicePrintType : int {
    _cbzvPosIPTInvoice = 0, _cbzvPosIPTSlip = 1
};

// Key 350
enum TComboBox_UBLMessageInOutType : int {
    _cbUBLMessageIn = 0, _cbUBLMessageOut = 1
};

// Key 351
enum TComboBox_zvPosBenefitCardsType : int {
    _cbzvPosBCTDiscountCard = 0, _cbzvPosBCTPointsCard = 1, _cbzvPosBCTAmountCard = 2,
    _cbzvPosBCTEmployeeCard = 3, _cbzvPosBCTCustomerCard = 4
};

// Key 352
enum TComboBox_zvPosBenefitCardsStatus : int {
    _cbzvPosBCSInactive = 0, _cbzvPosBCSActive = 1
};

// Key 353
enum TComboBox_zvPosPersonType : int {
    _cbzvPosPtNone = 0, _cbzvPosPtCustomer = 1, _cbzvPosPtSalesPerson = 2
};

// Key 354
enum TComboBox_zvPosBenefitCardItemValueType : int {
    // For 1 to 3 the value equals the number of the item price whose ratio is used, 4 takes the
    // sales price, and 0 is a plain count of points and not a ratio. Key 496 repeats the same five
    // numbers under the _cbVt names.
    _cbzvPosVtPointCount = 0, _cbzvPosVtItemPrice1Ratio = 1, _cbzvPosVtItemPrice2Ratio = 2,
    _cbzvPosVtItemPrice3Ratio = 3, _cbzvPosVtItemSalesPriceRatio = 4
};

// Key 355
enum TComboBox_TimeClockTimeRoundType : int {
    _cbTClockNone = 0, _cbTClockMinutesToHour = 1
};

// Key 356
enum TComboBox_TimeClockRuleLineType : int {
    _cbtcRuleGeneral = 0, _cbtcRuleRest = 1, _cbtcRuleMinHours = 2, _cbtcRuleWorkDutyOvertime = 3
};

// Key 357
enum TComboBox_TimeClockDayType : int {
    _cbtcDTFestival = 0, _cbtcDTHoliday = 1, _cbtcDTWorkDay = 2
};

// Key 358
enum TComboBox_zvPosCommandLogType : int {
    _cbzvPosClUndefined = 0, _cbzvPosClSyncCommand = 1
};

// Key 359
enum TComboBox_zvPosCommandLogSubType : int {
    // The sub type has the same two numbers as the type in key 358, so swapped values look valid
    // once stored. Between the enum types the compiler catches the swap, because one enum does not
    // convert to another without a cast.
    _cbzvPosClsUndefined = 0, _cbzvPosClsSyncCommand = 1
};

// Key 360
enum TComboBox_zvPosGroupType : int {
    // The list starts at -1 for all persons, so a value cannot be used as an array index without
    // adding 1, and an unsigned column would not hold it. Values -1 to 12 match key 401, which
    // continues to 21.
    _cbzvPosGTPersonAll = -1, _cbzvPosGTProspects = 0, _cbzvPosGTCustomers = 1,
    _cbzvPosGTSupporter = 2, _cbzvPosGTEmployees = 3, _cbzvPosGTVendors = 4,
    _cbzvPosGTWorkPlace = 5, _cbzvPosGTPerson = 6, _cbzvPosGTBeneficiary = 7,
    _cbzvPosGTRelative = 8, _cbzvPosGTWorkOrganisation = 9, _cbzvPosGTSubscriber = 10,
    _cbzvPosGTMember = 11, _cbzvPosGTItems = 12
};

// Key 362
enum TComboBox_zvPosRecordOrigin : int {
    _cbzvPosROzv = 0, _cbzvPosROPosServer = 1, _cbzvPosROPosClient = 2
};

// Key 363
enum TComboBox_zvPosLogRecordOrigin : int {
    _cbzvPosLONone = 0, _cbzvPosLOPosServer = 1, _cbzvPosLOPosClient = 2
};

// Key 364
enum TComboBox_zvPosInvoicePaymentStatus : int {
    _cbzvPosPSNotPaid = 0, _cbzvPosPSPartlyPaid = 1, _cbzvPosPSFullyPaid = 2
};

// Key 365
enum TComboBox_zvPosStorageStatus : int {
    _cbzvPosStorageAvailable = 0, _cbzvPosStorageInUse = 1, _cbzvPosStorageHasUnprintedItems = 2
};

// Key 366
enum TComboBox_zvPosExternalLoyaltyCardSystem : int {
    _cbzvPosLcNone = 0, _cbzvPosLcWelcomeRtXLS = 1, _cbzvPosLcRetailCustomerCard = 2
};

// Key 367
enum TComboBox_zvPosInvoiceLineStatus : int {
    // These names carry no hint of the invoice line they belong to, yet they occupy namespace zv:
    // another enum there cannot have its own _cbzvPosSent or _cbzvPosPrinted. Do not print (3)
    // lies above printed (2), so the numbers are not a progress scale.
    _cbzvPosUnprocessed = 0, _cbzvPosWaitingForPrint = 1, _cbzvPosPrinted = 2,
    _cbzvPosDoNotPrint = 3, _cbzvPosStored = 4, _cbzvPosSent = 5
};

// Key 368
enum TComboBox_TextMimeType : int {
    _cbWSTypeXML = 0, _cbWSTypeJSON = 1
};

// Key 369
enum TComboBox_zvPosInventoryCode : int {
    _cbzvPosICInventory = 0, _cbzvPosICTransfer = 1, _cbzvPosICInventoryCount = 2
};

// Key 370
enum TComboBox_zvPosTypeOfInventoryTransaction : int {
    _cbzvPosTOITNotDefined = 0, _cbzvPosTOITWastage = 1, _cbzvPosTOITReturned = 2,
    _cbzvPosTOITDepreciated = 3, _cbzvPosTOITAdjusted = 4, _cbzvPosTOITExtraFee = 5
};

// Key 371
enum TComboBox_zvPosInvoiceType : int {
    _cbzvPosItNormal = 0, _cbzvPosItPrescription = 1, _cbzvPosItRoomInvoice = 2,
    _cbzvPosItGroupInvoice = 3
};

// Key 372
enum TComboBox_zvPosPrescriptionSystemType : int {
    // The value is one less than the version in the name: version 3 is stored as 2. Key 386 does
    // it differently, with version 1 stored as 1 and 0 left for undefined.
    _cbzvPosPsMedicorV1 = 0, _cbzvPosPsMedicorV2 = 1, _cbzvPosPsMedicorV3 = 2
};

// Key 373
enum TComboBox_zvPosPOSReceiptType : int {
    _cbzvPosRTXML = 0, _cbzvPosRTHTML = 1
};

// Key 374
enum TComboBox_zvPosPOSReceiptPrintType : int {
    // None (0) and undefined (3) are different answers: the first says that no receipt goes out,
    // the second that no choice is recorded. A test against 0 does not cover the second.
    _cbzvPosRPTNone = 0, _cbzvPosRPTPrinter = 1, _cbzvPosRPTEmail = 2, _cbzvPosRPTUndefined = 3
};

// Key 375
enum TComboBox_zvPosReceiptFormatType : int {
    _cbzvPosReceiptFormatDefault = 0, _cbzvPosReceiptFormatHandpointHtml = 1
};

// Key 376
enum TComboBox_zvPosHotelBookingWebServiceType : int {
    _cbzvPosHBNone = 0, _cbzvPosHBZvBookingSystem = 1, _cbzvPosHBRoomerBookingSystem = 2,
    _cbzvPosGODOBookingSystem = 3
};

// Key 377
enum TComboBox_zvPosUserRightsType : int {
    _cbzvPosURStoreManager = 0, _cbzvPosURAllEmployees = 1, _cbzvPosURNone = 2
};

// Key 378
enum TComboBox_zvPosPrescriptionStatus : int {
    _cbzvPosPsNone = 0, _cbzvPosPsScanned = 1, _cbzvPosPsPosted = 2, _cbzvPosPsCancelled = 3
};

// Key 379
enum TComboBox_zvPosPrescriptionType : int {
    _cbzvPosPtNormal = 0, _cbzvPosPtCredit = 1
};

// Key 380
enum TComboBox_zvPosMobileAppPaymentType : int {
    _cbPosMTNone = 0, _cbPosMTPyngjan = 1, _cbPosMTNetgiro = 2, _cbPosMTAur = 3, _cbPosMTPei = 4,
    _cbPosMTKass = 5, _cbPosMTSiminnPayDebit = 6, _cbPosMTSiminnPayCredit = 7, _cbPosMTKvitt = 8,
    _cbPosMTCentralPay = 9, _cbPosMTEPassi = 10
};

// Key 381
enum TComboBox_zvPosMobileAppPaymentClaimTypes : int {
    _cbPosMAPNormalSale = 0, _cbPosMAPVoidTransaction = 1, _cbPosMAPRefund = 2
};

// Key 382
enum TComboBox_zvPosBookingServiceType : int {
    _cbzvPosBSTNone = 0, _cbzvPosBSTTicket = 1, _cbzvPosBSTExternalService = 2
};

// Key 383
enum TComboBox_zvPosPriceGroup : int {
    // For 1 to 3 the value is the price number itself. Zero is not a price but defers to the
    // customer, so it has to be resolved before the value is used to pick a price.
    _cbzvPosPriceGroupFromCustomer = 0, _cbzvPosPrice1 = 1, _cbzvPosPrice2 = 2, _cbzvPosPrice3 = 3
};

// Key 384
enum TComboBox_zvPosTaxBehaviour : int {
    // This is a three-way choice and not a boolean: 0 defers to the customer, 1 applies tax and 2
    // skips it. Used as a condition, skip (2) would count as true just like use (1).
    _cbzvPosTaxFromCustomer = 0, _cbzvPosUseTax = 1, _cbzvPosSkipTax = 2
};

// Key 385
enum TComboBox_zvPosLoyaltyDiscountSettings : int {
    _cbzvPosNoPointsForDiscountItems = 0, _cbzvPosPointsForDiscountItems = 1
};

// Key 386
enum TComboBox_zvPosShortCutGroupType : int {
    _cbzvPosSgUndefined = 0, _cbzvPosSgVersion1 = 1, _cbzvPosSgVersion2 = 2
};

// Key 387
enum TComboBox_zvPosLoyaltyCardTransOrigin : int {
    _cbzvPosLCTOInvoice = 0, _cbzvPosLCTOMonthlyCalc = 1, _cbzvPosLCTOYearlyCalc = 2,
    _cbzvPosLCTOBirthdayBonus = 3, _cbzvPosLCTOBackOffice = 4
};

// Key 388
enum TComboBox_zvPosClientServerCommunicationType : int {
    _cbzvPosCTSocket = 0, _cbzvPosCTRESTJSON = 1
};

// Key 389
enum TComboBox_zvPosBOMReprintPrinterUsageType : int {
    // Zero means not in use, and 1 to 6 equal the number of the BOM printer to copy. Subtract 1
    // before using the value as an index into a zero-based list, and only after ruling out 0.
    _cbzvPosBOMRPrinterUTNotInUse = 0, _cbzvPosBOMRPrinterUTSameAsBOM1 = 1,
    _cbzvPosBOMRPrinterUTSameAsBOM2 = 2, _cbzvPosBOMRPrinterUTSameAsBOM3 = 3,
    _cbzvPosBOMRPrinterUTSameAsBOM4 = 4, _cbzvPosBOMRPrinterUTSameAsBOM5 = 5,
    _cbzvPosBOMRPrinterUTSameAsBOM6 = 6
};

// Key 390
enum TComboBox_zvPosTransferredSalesGroupedBy : int {
    _cbzvPosTsGroupedBySalesPerson = 0, _cbzvPosTsGroupedByRoomNumber = 1
};

// Key 391
enum TComboBox_zvPosMobileActionButtonType : int {
    _cbzvPosActionButtonPay = 0, _cbzvPosActionButtonStore = 1
};

// Key 392
enum TComboBox_zvPosItemType : int {
    _cbzvPosItemTypeUndefined = 0, _cbzvPosItemTypeActivity = 1
};

// Key 393
enum TComboBox_zvPosOrderType : int {
    _cbzvPosOrderTypeUndefined = 0, _cbzvPosOrderTypeTable = 1, _cbzvPosOrderTypeDelivery = 2,
    _cbzvPosOrderTypePickup = 3
};

// Key 394
enum TComboBox_zvPosOrderStatus : int {
    // Values 1 to 4 rise from awaiting to finished, but error (5) lies above them. A test for
    // finished or later would take in failed orders, so check 5 first.
    _cbzvPosOrderStatusUndefined = 0, _cbzvPosOrderStatusAwaitingProcessing = 1,
    _cbzvPosOrderStatusProcessing = 2, _cbzvPosOrderStatusProcessed = 3,
    _cbzvPosOrderStatusFinished = 4, _cbzvPosOrderStatusError = 5
};

// Key 395
enum TComboBox_zvPosCardDataInputMode : int {
    _cbzvPosCDUnknown = 0, _cbzvPosCDManual = 1, _cbzvPosCDMagneticStripe = 2, _cbzvPosCDChip = 3,
    _cbzvPosCDContactless = 4
};
// Holds the key of the enum directly above and must change together with it.
inline constexpr int kComboKeyzvPosCardDataInputMode = 395;

}  // namespace zv

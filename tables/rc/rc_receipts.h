// Deposit returns: the reverse-vending machines with the batches read from them, their sort codes
// and links to items, vendors and users; the deposit receipts given to those who return
// containers, with the receiving points' users and groups, card payments and batch links (a
// deleted receipt is kept in archive files); and the web service's users, logins, traffic and
// stored queries.
#pragma once

#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_RECMMACH_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Number, idtZString, 13)                 \
  F(Name, idtZString, 31)                   \
  F(DoPoll, idtBoolean, 1)                  \
  F(PollSequence, idtLongInt, 4)            \
  F(IsDisabled, idtBoolean, 1)              \
  F(FilePath, idtZString, 256)              \
  F(UserFileName, idtZString, 51)           \
  F(CustomerFileName, idtZString, 51)       \
  F(RegisterFileName, idtZString, 51)       \
  F(WorkFileName, idtZString, 51)           \
  F(zvLoadedFolder, idtZString, 256)        \
  F(NotAcceptedFileName, idtZString, 51)    \
  F(MachineType, idtLongInt, 4)

#define ZV_RECMSORT_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(SortId, idtZString, 3)                  \
  F(Description, idtZString, 31)            \
  F(ItemCode, idtZString, 21)               \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_RECMHEAD_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(BatchNumber, idtZString, 31)            \
  F(APVendorBarCode, idtZString, 21)        \
  F(UserBarCode, idtZString, 21)            \
  F(APVendorNumber, idtZString, 13)         \
  F(APVendorName, idtZString, 31)           \
  F(UserNumber, idtZString, 21)             \
  F(UserName, idtZString, 31)               \
  F(NumberOfErrors, idtLongInt, 4)          \
  F(ZvMachineNumber, idtZString, 13)        \
  F(ZvMachineName, idtZString, 31)          \
  F(RcMachineNumber, idtZString, 5)         \
  F(RcWhen, idtDateTime, 8)                 \
  F(RcDepositCode0, idtLongInt, 4)          \
  F(RcDepositCode1, idtLongInt, 4)          \
  F(RcDepositCode2, idtLongInt, 4)          \
  F(RcDepositCode3, idtLongInt, 4)          \
  F(RcDepositCode4, idtLongInt, 4)          \
  F(RcDepositCode5, idtLongInt, 4)          \
  F(RcDepositCode6, idtLongInt, 4)          \
  F(RcNotAccepted, idtLongInt, 4)           \
  F(RcNotReadable, idtLongInt, 4)           \
  F(RcTotal, idtLongInt, 4)                 \
  F(PostedToZv, idtDate, 4)                 \
  F(PayDate, idtDate, 4)                    \
  F(ReceiveNumber, idtLongInt, 4)

#define ZV_RECMLINE_FIELDS(F)               \
  ZV_LINE_RECORD_HEADER(F)                  \
  F(BatchNumber, idtZString, 31)            \
  F(APVendorBarCode, idtZString, 21)        \
  F(UserBarCode, idtZString, 21)            \
  F(APVendorNumber, idtZString, 13)         \
  F(UserNumber, idtZString, 21)             \
  F(ZvMachineNumber, idtZString, 13)        \
  F(RcMachineNumber, idtZString, 5)         \
  F(ItemBarCode, idtZString, 21)            \
  F(ItemNumber, idtZString, 21)             \
  F(Quantity, idtDouble, 8)                 \
  F(ErrorCode, idtLongInt, 4)               \
  F(ErrorDescription, idtZString, 31)       \
  F(B2When, idtDateTime, 8)                 \
  F(B2ECDSA, idtZString, 91)                \
  F(RcWhen, idtDateTime, 8)                 \
  F(RcSortingCode, idtZString, 3)           \
  F(RcNoDeposit, idtBoolean, 1)             \
  F(ZvSortingCode, idtZString, 3)           \
  F(ZvNoDeposit, idtBoolean, 1)             \
  F(DoNotUseEndField, idtByte, 95)

#define ZV_RECMLINK_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(ItemCode, idtZString, 21)               \
  F(Description, idtZString, 41)            \
  F(SortId, idtZString, 3)                  \
  F(SortDescription, idtZString, 31)        \
  F(UnitPrice1, idtDouble, 8)               \
  F(NetWeight, idtDouble, 8)                \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_RECMLAPV_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Number, idtZString, 21)                 \
  F(APVendorNumber, idtZString, 13)         \
  F(APVendorName, idtZString, 31)           \
  F(PrintConfirmSlip, idtBoolean, 1)

#define ZV_RECMLUSE_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Number, idtZString, 21)                 \
  F(UserNumber, idtZString, 21)             \
  F(UserName, idtZString, 31)

#define ZV_GEREHEAD_FIELDS(F)               \
  ZV_HEAD_RECORD_HEADER(F)                  \
  F(Origin, idtLongInt, 4)                  \
  F(PostMethod, idtLongInt, 4)              \
  F(ReceiveNumber, idtLongInt, 4)           \
  F(Number, idtZString, 13)                 \
  F(Name, idtZString, 31)                   \
  F(Address1, idtZString, 31)               \
  F(Address2, idtZString, 31)               \
  F(Address3, idtZString, 31)               \
  F(ZipCode, idtZString, 11)                \
  F(City, idtZString, 31)                   \
  F(CountryCode, idtZString, 3)             \
  F(ReceiveDate, idtDate, 4)                \
  F(TotalAmount, idtDouble, 8)              \
  F(CheckNumber, idtLongInt, 4)             \
  F(OrgReceiveNumber, idtLongInt, 4)        \
  F(DebCred, idtLongInt, 4)                 \
  F(CurrencyCode, idtZString, 5)            \
  F(Exchange, idtDouble, 8)                 \
  F(CurAmount, idtDouble, 8)                \
  F(ExchAdjusted, idtBoolean, 1)            \
  F(Printed, idtBoolean, 1)                 \
  F(PayOffPrinted, idtBoolean, 1)           \
  F(InvoiceRecordId, idtLongInt, 4)         \
  F(TypeOfReceipt, idtLongInt, 4)           \
  F(TotalReturnAmount, idtDouble, 8)        \
  F(TotalHandleAmount, idtDouble, 8)        \
  F(TotalTransportAmount, idtDouble, 8)     \
  F(TotalQuantity, idtDouble, 8)            \
  F(DebetCardTransaction, idtBoolean, 1)    \
  F(BatchNumber, idtZString, 31)            \
  F(PaymentType, idtLongInt, 4)             \
  F(DoNotUseEndField, idtByte, 29)

#define ZV_GERELINE_FIELDS(F)               \
  ZV_LINE_RECORD_HEADER(F)                  \
  F(ItemCode, idtZString, 21)               \
  F(Description, idtZString, 41)            \
  F(UnitCode, idtZString, 7)                \
  F(Quantity, idtDouble, 8)                 \
  F(ReturnUnitPrice, idtDouble, 8)          \
  F(HandleUnitPrice, idtDouble, 8)          \
  F(Amount, idtDouble, 8)                   \
  F(CurAmount, idtDouble, 8)                \
  F(ReceiptDate, idtDate, 4)                \
  F(Reference, idtZString, 13)              \
  F(ReturnAmount, idtDouble, 8)             \
  F(HandleAmount, idtDouble, 8)             \
  F(TransportAmount, idtDouble, 8)          \
  F(TransportUnitPrice, idtDouble, 8)       \
  F(BatchNumberPerLine, idtZString, 31)     \
  F(DoNotUseEndField, idtByte, 3)

#define ZV_GEREUSER_FIELDS(F)                      \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(UserId, idtZString, 21)                        \
  F(UserGroup, idtZString, 11)                     \
  F(AllowDebetCardPaymentMode, idtBoolean, 1)      \
  F(BankUserId1, idtZString, 31)                   \
  F(BankPassword1, idtZString, 31)                 \
  F(AllowCreditCardPaymentMode, idtBoolean, 1)     \
  F(AllowedToLookupAllUsers, idtBoolean, 1)        \
  F(AllowedToLookupAllGroupUsers, idtBoolean, 1)   \
  F(AllowedToMoveToExtendedReceive, idtBoolean, 1) \
  F(AllowCheckPaymentMode, idtBoolean, 1)          \
  F(AllowMoneyPaymentMode, idtBoolean, 1)          \
  F(MaximumMoneyAmount, idtDouble, 8)              \
  F(AllowVendorBillingPaymentMode, idtBoolean, 1)  \
  F(PrintReceive, idtBoolean, 1)                   \
  F(NumberOfCopies, idtLongInt, 4)                 \
  F(AllowManualLineInput, idtBoolean, 1)           \
  F(SelfServiceUser, idtBoolean, 1)                \
  F(SelfServiceClosingId, idtZString, 21)          \
  F(SelfServiceMsgTimer, idtLongInt, 4)            \
  F(CardReadCancelId, idtZString, 21)              \
  F(DoNotUseEndField, idtByte, 100)

#define ZV_GEREUGRP_FIELDS(F)                      \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(UserGroup, idtZString, 11)                     \
  F(Description, idtZString, 51)                   \
  F(Outsider, idtBoolean, 1)                       \
  F(VendorNumber, idtZString, 13)                  \
  F(AllowDebetCardPaymentMode, idtBoolean, 1)      \
  F(BankAccGroup, idtZString, 5)                   \
  F(BankAccType, idtZString, 3)                    \
  F(BankAccount, idtZString, 7)                    \
  F(BankAccOwner, idtZString, 11)                  \
  F(AllowCreditCardPaymentMode, idtBoolean, 1)     \
  F(UPOSMerchantId, idtZString, 21)                \
  F(UPOSTerminalId, idtZString, 21)                \
  F(UPOSPassword, idtZString, 31)                  \
  F(AllowCheckPaymentMode, idtBoolean, 1)          \
  F(AllowMoneyPaymentMode, idtBoolean, 1)          \
  F(AllowBillingPaymentMode, idtBoolean, 1)        \
  F(DoNotUseEndField, idtByte, 100)

#define ZV_GEREULNK_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(UserId, idtZString, 21)                 \
  F(StartValue, idtLongInt, 4)              \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_GERECARD_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(GeReHeadRecId, idtLongInt, 4)           \
  F(TransactionNumber, idtZString, 21)      \
  F(AuthCode, idtZString, 21)               \
  F(Amount, idtDouble, 8)                   \
  F(CardNumber, idtZString, 41)             \
  F(Expire, idtZString, 11)                 \
  F(BatchNumber, idtZString, 21)            \
  F(CardName, idtZString, 41)               \
  F(DateAndTime, idtDateTime, 8)            \
  F(PaymentType, idtLongInt, 4)             \
  F(SubPaymentType, idtLongInt, 4)          \
  F(CardIssuerType, idtLongInt, 4)          \
  F(CardType, idtLongInt, 4)                \
  F(MerchantID, idtZString, 21)             \
  F(MerchantNumber, idtZString, 21)         \
  F(TerminalID, idtZString, 21)             \
  F(TerminalNumber, idtZString, 21)         \
  F(PhonePayment, idtBoolean, 1)            \
  F(locationID, idtZString, 21)             \
  F(AuthorisationCode, idtZString, 21)      \
  F(EntrySourceCode, idtZString, 11)        \
  F(BatchNumberEx, idtZString, 21)          \
  F(AuthNumberRAS, idtZString, 21)          \
  F(AcquirerName, idtZString, 31)           \
  F(ReferralTelNumber, idtZString, 21)      \
  F(ReceiveNumber, idtLongInt, 4)           \
  F(ResponseMessage, idtZString, 101)       \
  F(DoNotUseEndField, idtByte, 100)

#define ZV_GEREBATCH_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(GEReRecordId, idtLongInt, 4)            \
  F(BatchNumber, idtZString, 31)            \
  F(PayDate, idtDate, 4)                    \
  F(ReceiveNumber, idtLongInt, 4)           \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_GEREWEB_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(UserId, idtZString, 21)                 \
  F(WsUser, idtZString, 51)                 \
  F(WsPassword, idtZString, 51)             \
  F(IpAddress, idtZString, 46)              \
  F(FixedLifetime, idtLongInt, 4)           \
  F(IdleScannerTimeout, idtLongInt, 4)      \
  F(IdleFirstSwipeTimeout, idtLongInt, 4)   \
  F(IdleSecondSwipeTimeout, idtLongInt, 4)  \
  F(LoginAttempts, idtLongInt, 4)           \
  F(ScannerAtemptsSame, idtLongInt, 4)      \
  F(ScannerAtemptsSequence, idtLongInt, 4)  \
  F(SwipeAtemptsSame, idtLongInt, 4)        \
  F(RedCard, idtBoolean, 1)                 \
  F(RedCardWhen, idtDateTime, 8)            \
  F(RedCardBy, idtZString, 21)              \
  F(RedCardReason, idtZString, 101)         \
  F(Deleted, idtBoolean, 1)                 \
  F(DeletedWhen, idtDateTime, 8)            \
  F(DeletedBy, idtZString, 21)              \
  F(PrivateAccount, idtBoolean, 1)          \
  F(DoNotUseEndField, idtByte, 100)

#define ZV_GEWSAUTH_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(AccessToken, idtZString, 65)            \
  F(WebUserRecordId, idtLongInt, 4)         \
  F(AuthRequestId, idtZString, 41)          \
  F(UserId, idtZString, 21)                 \
  F(IpAddress, idtZString, 46)              \
  F(SessionId, idtZString, 65)              \
  F(LastProject, idtZString, 21)            \
  F(Project, idtZString, 21)                \
  F(NextProject, idtZString, 21)            \
  F(ConnExpires, idtDateTime, 8)            \
  F(ScanExpires, idtDateTime, 8)            \
  F(FirstSwipeExpires, idtDateTime, 8)      \
  F(SecondSwipeExpires, idtDateTime, 8)     \
  F(LoginAttempts, idtLongInt, 4)           \
  F(ScannerAtemptsSame, idtLongInt, 4)      \
  F(ScannerAtemptsSequence, idtLongInt, 4)  \
  F(SwipeAtemptsSame, idtLongInt, 4)        \
  F(DoNotUseEndField, idtByte, 100)

#define ZV_GEWSTRAF_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(RequestId, idtZString, 41)              \
  F(Project, idtZString, 21)                \
  F(AccessToken, idtZString, 65)            \
  F(IpAddress, idtZString, 46)              \
  F(SessionId, idtZString, 65)              \
  F(QueryIndex, idtLongInt, 4)              \
  F(DoNotUseEndField, idtByte, 100)

#define ZV_GEWSQRY_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Query, idtZString, 1001)                \
  F(DoNotUseEndField, idtByte, 100)

extern const TzvTableLayout kRecMMachineLayout;             // RECMMACH, table id 21761
extern const TzvTableLayout kRecMSortCodesLayout;           // RECMSORT, table id 21762
extern const TzvTableLayout kRecMBatchHeadLayout;           // RECMHEAD, table id 21763
extern const TzvTableLayout kRecMBatchLineLayout;           // RECMLINE, table id 21764, 522 bytes
extern const TzvTableLayout kRecMINItemLinkLayout;          // RECMLINK, table id 21765
extern const TzvTableLayout kRecMAPVendorLinkLayout;        // RECMLAPV, table id 21766
extern const TzvTableLayout kRecMUserLinkLayout;            // RECMLUSE, table id 21767
extern const TzvTableLayout kGeReceiveHeadLayout;           // GEREHEAD, table id 10271, 449 bytes
extern const TzvTableLayout kGeReceiveLineLayout;           // GERELINE, table id 10272, 294 bytes
extern const TzvTableLayout kGEReceiveUsersLayout;          // GEREUSER, table id 10325
extern const TzvTableLayout kGEReceiveUserGroupsLayout;     // GEREUGRP, table id 10326
extern const TzvTableLayout kGEReceiveUserLinkToMachineLayout;  // GEREULNK, table id 10328
extern const TzvTableLayout kGEReceiveCreditCardsLayout;    // GERECARD, table id 10343
extern const TzvTableLayout kGEReceiveBatchLinkLayout;      // GEREBATCH, table id 10349
extern const TzvTableLayout kGEReceiveUserLinkWebserviceLayout;  // GEREWEB, table id 10401
extern const TzvTableLayout kGeWebAuthenticateLayout;       // GEWSAUTH, table id 10406
extern const TzvTableLayout kGeWebTrafficLayout;            // GEWSTRAF, table id 10403
extern const TzvTableLayout kGeWebQryLayout;                // GEWSQRY, table id 10413

ZV_LAYOUT_OBJECT(RecMMachineObject, kRecMMachineLayout, ZV_RECMMACH_FIELDS)
ZV_LAYOUT_OBJECT(RecMSortObject, kRecMSortCodesLayout, ZV_RECMSORT_FIELDS)
ZV_LAYOUT_OBJECT(RecMHeadObject, kRecMBatchHeadLayout, ZV_RECMHEAD_FIELDS)
ZV_LAYOUT_OBJECT(RecMLineObject, kRecMBatchLineLayout, ZV_RECMLINE_FIELDS)
ZV_LAYOUT_OBJECT(RecMInItemLinkObject, kRecMINItemLinkLayout, ZV_RECMLINK_FIELDS)
ZV_LAYOUT_OBJECT(RecMAPVendorLinkObject, kRecMAPVendorLinkLayout, ZV_RECMLAPV_FIELDS)
ZV_LAYOUT_OBJECT(RecMUserLinkObject, kRecMUserLinkLayout, ZV_RECMLUSE_FIELDS)
ZV_LAYOUT_OBJECT(GEReceiveHeadObject, kGeReceiveHeadLayout, ZV_GEREHEAD_FIELDS)
ZV_LAYOUT_OBJECT(GEReceiveLineObject, kGeReceiveLineLayout, ZV_GERELINE_FIELDS)
ZV_LAYOUT_OBJECT(GEReceiveUsersObject, kGEReceiveUsersLayout, ZV_GEREUSER_FIELDS)
ZV_LAYOUT_OBJECT(GEReceiveUserGroupsObject, kGEReceiveUserGroupsLayout, ZV_GEREUGRP_FIELDS)
ZV_LAYOUT_OBJECT(GEReceiveUserLinkToMachineObject, kGEReceiveUserLinkToMachineLayout, ZV_GEREULNK_FIELDS)
ZV_LAYOUT_OBJECT(GEReceiveCreditCardsObject, kGEReceiveCreditCardsLayout, ZV_GERECARD_FIELDS)
ZV_LAYOUT_OBJECT(GEReceiveBatchLinkObject, kGEReceiveBatchLinkLayout, ZV_GEREBATCH_FIELDS)
ZV_LAYOUT_OBJECT(GEReceiveUserLinkWebserviceObject, kGEReceiveUserLinkWebserviceLayout, ZV_GEREWEB_FIELDS)
ZV_LAYOUT_OBJECT(GeWebAuthenticateObject, kGeWebAuthenticateLayout, ZV_GEWSAUTH_FIELDS)
ZV_LAYOUT_OBJECT(GeWsTrafficObject, kGeWebTrafficLayout, ZV_GEWSTRAF_FIELDS)
ZV_LAYOUT_OBJECT(GeWsQryObject, kGeWebQryLayout, ZV_GEWSQRY_FIELDS)

// Index 1 of the machines, sort codes, links, users, groups and web users: their number or code;
// of the batch heads the batch number; of the receipts ReceiveNumber; of the card payments the
// receipt's RecordId.
constexpr int kRcByCode = 1;

// Plain tables: the layout, and the company's default record where the table has one.
#define ZV_RC_PLAIN_TABLE(Cls, Object)                  \
  extern const TzvTableClassInfo k##Cls##Class;         \
  class Cls : public TzvRecordTable<Object> {           \
  public:                                               \
    explicit Cls(TzvDatabase* database = nullptr);      \
  };
ZV_RC_PLAIN_TABLE(_TTableRecMMachine, RecMMachineObject)
ZV_RC_PLAIN_TABLE(_TTableRecMSortCodes, RecMSortObject)
ZV_RC_PLAIN_TABLE(_TTableRecMBatchHead, RecMHeadObject)
ZV_RC_PLAIN_TABLE(_TTableRecMINItemLink, RecMInItemLinkObject)
ZV_RC_PLAIN_TABLE(_TTableRecMAPVendorLink, RecMAPVendorLinkObject)
ZV_RC_PLAIN_TABLE(_TTableRecMUserLink, RecMUserLinkObject)
ZV_RC_PLAIN_TABLE(_TTableGEReceiveUserLinkToMachine, GEReceiveUserLinkToMachineObject)
ZV_RC_PLAIN_TABLE(_TTableGEReceiveBatchLink, GEReceiveBatchLinkObject)
ZV_RC_PLAIN_TABLE(_TTableGeWebQry, GeWsQryObject)
#undef ZV_RC_PLAIN_TABLE

// Tables with fields of their own set up when they open (view ids, secret fields).
#define ZV_RC_FIELD_TABLE(Cls, Object)                  \
  extern const TzvTableClassInfo k##Cls##Class;         \
  class Cls : public TzvRecordTable<Object> {           \
  public:                                               \
    explicit Cls(TzvDatabase* database = nullptr);      \
                                                        \
  protected:                                            \
    void DoCreateFields() override;                     \
  };
// Batch lines: sequence numbers stamped on index 0.
ZV_RC_FIELD_TABLE(_TTableRecMBatchLine, RecMLineObject)
// The bank password is a secret.
ZV_RC_FIELD_TABLE(_TTableGEReceiveUsers, GEReceiveUsersObject)
// The card terminal's password is a secret.
ZV_RC_FIELD_TABLE(_TTableGEReceiveUserGroups, GEReceiveUserGroupsObject)
// The web-service password is a secret.
ZV_RC_FIELD_TABLE(_TTableGEReceiveUserLinkWebservice, GEReceiveUserLinkWebserviceObject)
// Access tokens and session ids are secrets.
ZV_RC_FIELD_TABLE(_TTableGeWebAuthenticate, GeWebAuthenticateObject)
ZV_RC_FIELD_TABLE(_TTableGeWebTraffic, GeWsTrafficObject)
#undef ZV_RC_FIELD_TABLE

extern const TzvTableClassInfo k_TTableGEReceiveCreditCardsClass;

// Card payments of receipts. Only the card number's first six and last four digits are kept (as
// the sales card authorisations keep them) and no expiry: a card number or expiry typed into a
// row is stored in that form when the row is posted. Both are secret fields.
class _TTableGEReceiveCreditCards : public TzvRecordTable<GEReceiveCreditCardsObject> {
public:
  explicit _TTableGEReceiveCreditCards(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalPost() override;
};

extern const TzvTableClassInfo k_TTableGeReceiveLineClass;

// Receipt lines ("GERELINE.DAT"): sequence numbers stamped on index 0 (HeadId, SequenceNumber).
class _TTableGeReceiveLine : public TzvRecordTable<GEReceiveLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  // With archive, the table works on the archive of deleted receipts' lines.
  explicit _TTableGeReceiveLine(TzvDatabase* database = nullptr, bool archive = false);
  // Posts a copy of the line under another head: a record of its own with the line's maker and
  // the time it was made.
  void PostCopyOf(_TTableGeReceiveLine& line, int32_t headId);

protected:
  // A receipt's line is written holding its receipt until the transaction ends, as the receipt's
  // delete holds it: a line is never left behind a receipt deleted meanwhile (the later waits, and
  // a line whose receipt went is refused in words). A line of a receipt that is not stored, and a
  // line of the archive, is written as before.
  void InternalPost() override;

private:
  bool fArchive;
};

extern const TzvTableClassInfo k_TTableGeReceiveHeadClass;

// Deposit receipts ("GEREHEAD.DAT"). Deleting a receipt first copies it, with a new RecordId and
// its own creator and creation time, to "GEREHEADARCHIVE.DAT" and its lines, pointing at the
// copy, to "GERELINEARCHIVE.DAT" (the archive files are made on the receipt file's definitions
// when missing), then deletes its lines and itself, all in one transaction. A table made as an
// archive copy works on the archive and does neither.
class _TTableGeReceiveHead : public TzvRecordTable<GEReceiveHeadObject> {
public:
  static constexpr const char* kArchiveFile = "GEREHEADARCHIVE.DAT";
  static constexpr const char* kLineArchiveFile = "GERELINEARCHIVE.DAT";

  explicit _TTableGeReceiveHead(TzvDatabase* database = nullptr, bool archiveCopy = false);
  ~_TTableGeReceiveHead() override;

  bool IsArchiveCopy() const { return fArchiveCopy; }
  void InternalArchiveBeforeDelete();
  void InternalDeleteLines();

protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalDelete() override;

private:
  bool fArchiveCopy;
  std::unique_ptr<_TTableGeReceiveHead> fRCHead;
  std::unique_ptr<_TTableGeReceiveLine> fRCLine;
  std::unique_ptr<_TTableGeReceiveLine> fRCLineArchive;
  std::unique_ptr<_TTableGeReceiveLine> fLineTable;
};

// Registers the classes of the receipt archive files by their file names, for readers that name
// the files. Run once at start-up.
void RegisterReceiptArchiveClasses();

// The database's shared objects of the machines, batch heads, item links and vendor links.
_TTableRecMMachine* GetRcMachineTable(TzvDefaultDatabase& db);
_TTableRecMBatchHead* GetRecMBatchHeadTable(TzvDefaultDatabase& db);
_TTableRecMINItemLink* GetRecMINItemLinkTable(TzvDefaultDatabase& db);
_TTableRecMAPVendorLink* GetRecAPVendorLinkTable(TzvDefaultDatabase& db);

}  // namespace zv

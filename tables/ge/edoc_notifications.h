// The company's e-document ledger (a head per message sent or received, its text in lines, the
// document profiles each customer accepts) and its user notifications (kinds of events, who
// subscribes to each, and each user's status of each notification).
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/higher_modules.h"
#include "tables/ge/memo_layouts.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEUBLHEAD_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Buyer, idtZString, 13)                    \
  F(MessageAction, idtCombo, 1)               \
  F(MessageStatus, idtCombo, 1)               \
  F(MessageId, idtZString, 65)                \
  F(SourcePartyInfo, idtZString, 81)          \
  F(DestinationPartyInfo, idtZString, 81)     \
  F(NOT_USED, idtZString, 21)                 \
  F(Service, idtZString, 41)                  \
  F(ReferenceNo, idtZString, 41)              \
  F(ReferenceInformation, idtZString, 81)     \
  F(ComputerName, idtZString, 41)             \
  F(MACAddress, idtZString, 21)               \
  F(EANNumber, idtZString, 14)                \
  F(TerminalName, idtZString, 41)             \
  F(Transfer, idtLongInt, 4)                  \
  F(MessageProcessStatus, idtCombo, 1)        \
  F(HasAttachment, idtBoolean, 1)             \
  F(MessageDestination, idtCombo, 1)          \
  F(ValidationStatus, idtCombo, 1)            \
  F(DocumentReferenceNumber, idtZString, 41)  \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEUBLLINES_FIELDS(F)           \
  F(HeadId, idtLongInt, 4)                \
  F(SequenceNumber, idtLongInt, 4)        \
  F(SumLineIdFrom, idtLongInt, 4)         \
  F(SumLineIdTo, idtLongInt, 4)           \
  F(FixedFiller, idtMemo, 27, 0, true)    \
  F(RecordCreator, idtZString, 21)        \
  F(RecordCreated, idtTimeStamp, 8)       \
  F(RecordModifier, idtZString, 21)       \
  F(RecordModified, idtTimeStamp, 8)      \
  F(MessageType, idtCombo, 1)

#define ZV_GEPROFILEIDENTIFIERS_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(CustomerNumber, idtZString, 13)         \
  F(TransactionIdentifier, idtZString, 81)  \
  F(TransactionIdentifier2, idtZString, 81) \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEUSERNOTIFICATION_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(NotifyType, idtCombo, 4, 1033)      \
  F(LinkType, idtLongInt, 4)            \
  F(LinkId, idtLongInt, 4)              \
  F(ShortDesc, idtZString, 31)          \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEUSERNOTIFYSTATUS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)            \
  F(UserId, idtZString, 21)             \
  F(NotifyRecId, idtLongInt, 4)         \
  F(UserReadDate, idtDateTime, 8)       \
  F(UserHasRead, idtBoolean, 1)         \
  F(Sleep, idtDateTime, 8)              \
  F(Received, idtDateTime, 8)           \
  F(LinkType, idtLongInt, 4)            \
  F(LinkId, idtLongInt, 4)              \
  F(Message, idtZString, 256)           \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEUSERNOTIFYSUBSCRIBE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(NotifyRecId, idtLongInt, 4)            \
  F(LinkType, idtCombo, 1)                 \
  F(LinkRecId, idtLongInt, 4)              \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeUBLHeadLayout;               // GEUBLHE, table id 10392
extern const TzvTableLayout kGeUBLLinesLayout;              // GEUBLLN, table id 10393, variable length
extern const TzvTableLayout kGeProfileIdentifiersLayout;    // GEPROFID, table id 10391
extern const TzvTableLayout kGeUserNotificationLayout;      // GEUSRNOT, table id 10394
extern const TzvTableLayout kGeUserNotifyStatusLayout;      // GEUSRSTA, table id 10395
extern const TzvTableLayout kGeUserNotifySubscribeLayout;   // GEUSRNSU, table id 10396

ZV_LAYOUT_OBJECT(GEUBLHeadObject, kGeUBLHeadLayout, ZV_GEUBLHEAD_FIELDS)
// The message text is the record's variable part, up to 2000 bytes a line.
class GEUBLLinesObject : public TFieldsBaseObject {
public:
  GEUBLLinesObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeUBLLinesLayout), "GEUBLLN", 0) {}
  ZV_RECORD_SLOTS(ZV_GEUBLLINES_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};
ZV_LAYOUT_OBJECT(GEProfileIdentifiersObject, kGeProfileIdentifiersLayout, ZV_GEPROFILEIDENTIFIERS_FIELDS)
ZV_LAYOUT_OBJECT(GeUserNotificationObject, kGeUserNotificationLayout, ZV_GEUSERNOTIFICATION_FIELDS)
ZV_LAYOUT_OBJECT(GeUserNotifyStatusObject, kGeUserNotifyStatusLayout, ZV_GEUSERNOTIFYSTATUS_FIELDS)
ZV_LAYOUT_OBJECT(GeUserNotifySubscribeObject, kGeUserNotifySubscribeLayout, ZV_GEUSERNOTIFYSUBSCRIBE_FIELDS)

extern const TzvTableClassInfo k_TTableGeUBLHeadClass;
extern const TzvTableClassInfo k_TTableGeUBLLinesClass;
extern const TzvTableClassInfo k_TTableGeProfileIdentifiersClass;
extern const TzvTableClassInfo k_TTableGeUserNotificationClass;
extern const TzvTableClassInfo k_TTableGeUserNotifyStatusClass;
extern const TzvTableClassInfo k_TTableGeUserNotifySubscribeClass;

// An e-document message. Index 1 is MessageId, 2 (MessageAction, MessageStatus), 3 ReferenceNo.
// The calculated SourcePartyName and DestinationPartyName name the parties whose keys follow
// "KT:" in the party infos, as customer or vendor by direction and action. Deleting a message
// deletes its lines with it, in one transaction; a message a document was made from (an invoice,
// a goods receipt, a sales order naming it as its origin) stays, for its delete guard and its
// delete alike.
class _TTableGeUBLHead : public TzvRecordTable<GEUBLHeadObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByMessageId = 1;

  explicit _TTableGeUBLHead(TzvDatabase* database = nullptr);
  bool CanDelete(std::string& errorText) override;

protected:
  void DoOnLookupfields() override;
  void InternalDelete() override;
};

// A piece of a message's text. Index 0 is (HeadId, SequenceNumber).
class _TTableGeUBLLines : public TzvRecordTable<GEUBLLinesObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableGeUBLLines(TzvDatabase* database = nullptr);
};

// The document profile a customer accepts. Index 1 is CustomerNumber (right-justified).
class _TTableGeProfileIdentifiers : public TzvRecordTable<GEProfileIdentifiersObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByCustomerNumber = 1;

  explicit _TTableGeProfileIdentifiers(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// A kind of event users may be told of. Index 1 is ShortDesc, 2 NotifyType.
// One notification per type, and each with a description.
class _TTableGeUserNotification : public TzvRecordTable<GeUserNotificationObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByNotifyType = 2;

  explicit _TTableGeUserNotification(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // A validated row is written under a lock of its type, the rule asked again there.
  void InternalPost() override;

private:
  // The rule's words when another notification has the type now, else empty.
  std::string TakenRefusal();
};

// A user's status of one notification. Index 1 is (UserId, NotifyRecId), 2 NotifyRecId.
class _TTableGeUserNotifyStatus : public TzvRecordTable<GeUserNotifyStatusObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByUserIdNotifyRecId = 1;
  static constexpr int kByNotifyRecId = 2;

  explicit _TTableGeUserNotifyStatus(TzvDatabase* database = nullptr);
};

// A user (LinkType 2) or user group (1) subscribing to a notification. Index 1 is (LinkType,
// LinkRecId), 2 (NotifyRecId, LinkType, LinkRecId).
// The user or group is typed as its id in the calculated LinkNumber and stored as its RecordId;
// LinkName and NotificationName show the names. One subscription per notification and party.
class _TTableGeUserNotifySubscribe : public TzvRecordTable<GeUserNotifySubscribeObject> {
public:
  static constexpr int kByNotifyRecIdLinkTypeLinkRecId = 2;

  explicit _TTableGeUserNotifySubscribe(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  // A validated row is written under a lock of its notification and link, its duplicate rule
  // asked again: of two users subscribing one user at once, the later one meets the rule's words.
  void InternalPost() override;

private:
  // The RecordId of the user (LinkType 2) or group (1) typed in LinkNumber; 0 when none.
  int32_t TypedLink();
  // The duplicate rule's words when another subscription of the notification has the link
  // `link` of the row's type now (`typed`: the number the words name), else empty.
  std::string TakenRefusal(int32_t link, const std::string& typed);
};

}  // namespace zv

// User notifications: a kind of event is a row of the company's notification table, users
// subscribe to it one by one or through user groups, and raising it writes one unread status row
// per subscribed user, which that user later marks as read. The notification objects carry one
// status row each and know their caption and how a host with a user interface opens them
// (through IDisplayHelper; none exists in this system). Used on the thread that owns zv_db.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// What a host with a user interface offers to show a record or a list (kinds: 1 a purchase
// invoice, 2 a purchase-order journal row for OpenSingle; 1 UBL messages, 0 invoices for OpenView).
class IDisplayHelper {
public:
  virtual ~IDisplayHelper() = default;
  virtual void OpenView(uint8_t kind, const std::vector<int32_t>& keyValues) = 0;
  virtual void OpenSingle(uint8_t kind, int32_t recordId, int32_t flag) = 0;
};

// One notification as a user sees it: its status row and what it links to.
class TBaseNotifyInfo {
public:
  virtual ~TBaseNotifyInfo() = default;
  int32_t NotifyStatusRecId = 0;
  std::string UserId;
  int32_t NotifyType = 0, LinkType = 0, LinkRecId = 0;
  std::string NotifyMessage;
  double Received = 0;
  IDisplayHelper* DisplayHelper = nullptr;  // not owned; may be none
  TzvDefaultDatabase* Database = nullptr;   // the notifier's; zv_db when none

  // Copies every field but the display helper.
  void Assign(const TBaseNotifyInfo& source);
  // Marks its status row read (today); a missing row is no error. One transaction.
  void MarkAsRead();
  // Asks the display helper, when there is one, to show the linked record or list.
  virtual void OpenSingle() {}
  virtual void OpenView() {}
  // The text a list shows for it.
  virtual std::string GetItemCaption();
};

// A received UBL message: "Reikningur nr. %s frá %s" with the document's number and sender.
class TUBLMsgNotifyInfo : public TBaseNotifyInfo {
public:
  std::string UBLSourceCompany, UBLInvoiceId;
  // By the message's state: a processed (or booked) invoice or credit note opens its purchase
  // invoice (kind 1) or tells "Fann ekki reikning með rekningsnúmeri: %s"; a cancelled one tells
  // "Hætt var við úrvinnslu á þessum reikningi: %s"; an order made into a sales order marks the
  // notification read. A message not read by the reader raises its error.
  void OpenSingle() override;
  void OpenView() override;
  std::string GetItemCaption() override;
};

// A received invoice waiting for approval: "Reikningur nr. %s frá %s þarfnast samþykktar".
class TInvoiceApprovalMsgNotifyInfo : public TBaseNotifyInfo {
public:
  std::string SourceCompany, SourceCompanyName, InvoiceId;
  void OpenSingle() override;
  void OpenView() override;
  std::string GetItemCaption() override;
};

// An EDI message: its message is its caption.
class TEDINotifyInfo : public TBaseNotifyInfo {
public:
  std::string GetItemCaption() override { return NotifyMessage; }
};

// The object of a notify type (none for other types), and a copy of a UBL or approval one.
std::unique_ptr<TBaseNotifyInfo> GetNotifyInfoObject(int32_t theNotifyType);
std::unique_ptr<TBaseNotifyInfo> GetNotifyInfoObjectCopy(const TBaseNotifyInfo& source);

// Who is told of a notification row: the user ids, or none (nullptr) when it has no subscription.
class ISubscribeAlgo {
public:
  virtual ~ISubscribeAlgo() = default;
  virtual std::unique_ptr<std::vector<std::string>> GetSubscribeList(int32_t theNotifyRecId) = 0;
};

// Every member of a subscribed group (in group order) and every subscribed user that exists; a
// user reached twice is listed twice.
class TzvDefaultSubscribeAlgo : public ISubscribeAlgo {
public:
  explicit TzvDefaultSubscribeAlgo(TzvDefaultDatabase& db) : fDb(db) {}
  std::unique_ptr<std::vector<std::string>> GetSubscribeList(int32_t theNotifyRecId) override;

protected:
  TzvDefaultDatabase& fDb;
};

// The default rule narrowed to the vendor's approvers; a vendor without approvers tells nobody.
class TzvApprovalSubcribeAlgo : public TzvDefaultSubscribeAlgo {
public:
  TzvApprovalSubcribeAlgo(TzvDefaultDatabase& db, std::string vendorId)
      : TzvDefaultSubscribeAlgo(db), VendorId(std::move(vendorId)) {}
  std::string VendorId;
  std::unique_ptr<std::vector<std::string>> GetSubscribeList(int32_t theNotifyRecId) override;
};

class TzvUserNotifier {
public:
  // On the database given (it must outlive the notifier), with the default rule or with the one
  // given (owned); the helper is not owned.
  explicit TzvUserNotifier(TzvDefaultDatabase& db, IDisplayHelper* theDisplayHelper = nullptr);
  TzvUserNotifier(TzvDefaultDatabase& db, std::unique_ptr<ISubscribeAlgo> theSubscriberAlgo,
                  IDisplayHelper* theDisplayHelper);

  // Raises the notification for every row of its type; any failure is raised again.
  void Notify(const TBaseNotifyInfo& theNotifyInfo);
  // Writes a status row per subscribed user of the row; one transaction, rolled back on failure.
  void Notify(int32_t notifyRecId, const TBaseNotifyInfo& theNotifyInfo);
  bool UserHasUnreadNotification(const std::string& userId);
  // The user's notifications in that read state, in status order; the list is the caller's.
  std::vector<std::unique_ptr<TBaseNotifyInfo>> GetUserNotifyInfoList(const std::string& userId, bool hasRead);
  // The entries of the list with that notify type (the same objects, each given the notifier's
  // display helper); none (nullptr) when there is no list or nothing matches.
  std::unique_ptr<std::vector<TBaseNotifyInfo*>> GetNotifyListByType(
      int32_t theNotifyType, const std::vector<std::unique_ptr<TBaseNotifyInfo>>* sourceList);
  void MarkAsRead(int32_t theStatusTableRecId);
  // The users subscribed to the notification of that type by the default rule (whatever rule the
  // notifier raises by); none (nullptr) when the company has no such notification or it has no
  // subscription.
  std::unique_ptr<std::vector<std::string>> GetNotifySubscribersByNotifyType(int32_t theNotifyType);
  // Whether the customs-response EDI notification has a subscription row, or failing that the EDI
  // order notification.
  bool HasEdiNotifySubscribers();
  // The long display text of the notify type.
  std::string GetAlertTitleByNotifyType(int32_t theNotifyType);
  std::string GetAlertCaptionByNotifyType(int32_t theNotifyType) { return GetAlertTitleByNotifyType(theNotifyType); }
  bool HasNotification(int32_t theNotifyType);
  bool HasNotification();
  // Deletes every status row of the notification of that type.
  void RemoveNotifications(int32_t theNotifyType);
  // The new status row's RecordId.
  int32_t CreateUserNotifyStatus(const std::string& userId, int32_t notifyRecId, const TBaseNotifyInfo& info);
  // The row's NotifyType, and a type's row; -1 when missing.
  int32_t GetNotifyTypeByNotifyTypeRecId(int32_t recordId);
  int32_t GetNotifyTypeRecIdFromType(int32_t theNotifyType);

private:
  TzvDefaultDatabase& fDb;
  std::unique_ptr<ISubscribeAlgo> fAlgo;
  IDisplayHelper* fDisplayHelper;
};

// Marks a status row read with today's date; a missing row is no error. One transaction.
void MarkNotifyStatusRead(TzvDefaultDatabase& db, int32_t statusRecordId);

}  // namespace zv

/*
 * Writes a status row for each user to be told of an event, and later turns those rows into
 * objects that give a caption, open the linked document and can be marked as read. Notify goes
 * from a notification type to its notification rows, asks the subscription rule for the users of
 * each and stores one status row per list entry; GetUserNotifyInfoList reads them back, finding
 * the type again through NotifyRecId. The tables are shared, and an index or range set by one
 * method stays on them, so a method sets what it needs first and cancels any old range before a
 * Findkey. Loops that call on to other lookups copy their rows out beforehand.
 */
#include "edocs/user_notifier.h"

#include "edocs/ap_invoice_line_merger.h"
#include "edocs/bdoc_data_service.h"
#include "edocs/bdocs_service.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_services.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

// Runs work between StartTransaction and Commit; if work throws, the undo rolls everything back as
// the exception passes. A plain return inside work leaves only the lambda, so the commit still
// follows.
template <class F>
void InTransaction(TzvDefaultDatabase& db, F&& work) {
  db.StartTransaction();
  TzvTableState undo;
  undo.OnExit([&] { db.Rollback(); });
  work();
  // Drops the undo before Commit, so that leaving the function normally doesn't roll back.
  undo.KeepChanges();
  db.Commit();
}

// The fallback caption when a notification's link isn't of the kind its class can describe: the
// text of the link type, then the record id. A type whose text is "Order" with LinkRecId 42 gives
// "Order (42)".
std::string LinkCaption(const TBaseNotifyInfo& info) {
  return zvFormatString("%s (%s)",
                        {GetComboValuesByKey(kComboKeyGeUserNotificationLinkType, info.LinkType),
                         std::to_string(info.LinkRecId)},
                        3042676);
}

}  // namespace

// Finds the status row by its own record id, not by the linked document's, and sets the flag and
// the local time of reading in one transaction. An id with no row changes nothing and raises no
// error.
void MarkNotifyStatusRead(TzvDefaultDatabase& db, int32_t statusRecordId) {
  TzvTable& t = db.SharedTable(IDTABLEGEUSERNOTIFYSTATUS);
  InTransaction(db, [&] {
    // GetUserNotifyInfoList and others leave a range for one user on this same table, and a row
    // outside that range could not be found.
    t.CancelRange();
    t.SetIndexNumber(_TTableGeUserNotifyStatus::kByRecordId);
    if (!t.Findkey({Variant(statusRecordId)})) return;
    t.Edit();
    TzvTableState undo;
    // If a field or the Post throws, the open edit is cancelled first and the outer undo then
    // rolls back, since the inner guard is destroyed before the outer one.
    undo.OnExit([&] { t.Cancel(); });
    t.FieldByNameZv("UserHasRead")->SetAsBoolean(true);
    t.FieldByNameZv("UserReadDate")->SetAsDateTime(LocalNow());
    t.Post();
    undo.KeepChanges();
  });
}

// ---- Notification objects ----

void TBaseNotifyInfo::Assign(const TBaseNotifyInfo& source) {
  // Copies only what describes the notification. DisplayHelper and Database keep the target's own
  // values, as do fields of derived classes such as UBLInvoiceId; a caller that wants the copy to
  // open something must set the helper itself.
  NotifyStatusRecId = source.NotifyStatusRecId;
  UserId = source.UserId;
  NotifyType = source.NotifyType;
  LinkType = source.LinkType;
  LinkRecId = source.LinkRecId;
  NotifyMessage = source.NotifyMessage;
  Received = source.Received;
}

// An object with no Database of its own works on the default one from zv_db(), as the captions and
// OpenSingle do.
void TBaseNotifyInfo::MarkAsRead() { MarkNotifyStatusRead(Database != nullptr ? *Database : zv_db(), NotifyStatusRecId); }

std::string TBaseNotifyInfo::GetItemCaption() { return LinkCaption(*this); }

void TUBLMsgNotifyInfo::OpenView() {
  if (DisplayHelper != nullptr) DisplayHelper->OpenView(1, {LinkRecId});
}

// Fetches the stored XML on every call and converts it by the head's MessageAction to get the
// document number and the sender: the supplier for invoices and credit notes, the seller for
// orders. If the head row is gone, the values of an earlier call are used again.
std::string TUBLMsgNotifyInfo::GetItemCaption() {
  if (LinkType != _cbNotifyLinkTypeUBLMessage) return LinkCaption(*this);
  TzvDefaultDatabase& db = Database != nullptr ? *Database : zv_db();
  TzvTable& heads = db.SharedTable(IDTABLEGEUBLHEAD);
  heads.CancelRange();
  heads.SetIndexNumber(_TTableGeUBLHead::kByRecordId);
  if (heads.Findkey({Variant(LinkRecId)})) {
    const int32_t action = heads.FieldByNameZv("MessageAction")->AsInteger();
    const std::string xml = GetGeUBLXMLInvoice(db, LinkRecId);
    TBDocsService service;
    service.Database = &db;
    // Cleared once the head is found, so an action that is none of the three below gives a caption
    // with both places blank, not those of an earlier read.
    UBLInvoiceId.clear();
    UBLSourceCompany.clear();
    if (action == _cbSubmitInvoice) {
      const IzvBDocsInvoice invoice = service.ConvertInvoiceToRmObj(xml);
      UBLInvoiceId = invoice.GetID();
      UBLSourceCompany = invoice.GetSupplierParty().GetName();
    } else if (action == _cbCorrectWithCredit) {
      const IzvBDocsCreditNote note = service.ConvertCreditNoteToRmObj(xml);
      UBLInvoiceId = note.GetID();
      UBLSourceCompany = note.GetSupplierParty().GetName();
    } else if (action == _cbSubmitOrder) {
      const IzvBDocsOrder order = service.ConvertOrderToRmIObj(xml);
      UBLInvoiceId = order.GetID();
      UBLSourceCompany = order.GetSellerParty().GetName();
    }
  }
  return zvFormatString("Reikningur nr. %s frá %s", {UBLInvoiceId, UBLSourceCompany}, 3043177);
}

// Takes the user from a received message to what it became in the books. The action decides how
// the XML is read, the process status decides where to look, and the first record id of 1 or more
// is opened.
void TUBLMsgNotifyInfo::OpenSingle() {
  TzvDefaultDatabase& db = Database != nullptr ? *Database : zv_db();
  TBDOCzvDataService service(db);
  const std::unique_ptr<TUBLMessageLedgerModel> message = service.GetMessage(LinkRecId);
  if (!message) return;
  TBDocsService reader;
  reader.Database = &db;
  if (message->FMessageAction == _cbSubmitOrder) {
    const IzvBDocsOrder order = reader.ConvertOrderToRmIObj(message->FXmlStr);
    const double issued = PervasiveDateToDate(BDocsDateToPacked(order.GetIssueDate()));
    // An order opens no window here: when a sales order matches the seller's id, the order number
    // and the issue date, the notification is just marked as read.
    if (service.GetSOOrderRecId(order.GetSellerParty().GetID(), order.GetID(), issued) > 0) MarkAsRead();
    return;
  }
  // Relies on the numeric order of the action values: those from _cbSubmitStatement up are left
  // alone, and whatever lies below it, other than an order or a credit note, is read as an
  // invoice.
  if (message->FMessageAction >= _cbSubmitStatement) return;
  // A credit note is read as one (the reader refuses it as an invoice), as its caption is. The
  // journals keep the vendor number the import made of the supplier's id.
  std::string vendor, invoiceNumber;
  if (message->FMessageAction == _cbCorrectWithCredit) {
    const IzvBDocsCreditNote note = reader.ConvertCreditNoteToRmObj(message->FXmlStr);
    vendor = BDocsVendorNumber(db, note.GetSupplierParty());
    invoiceNumber = note.GetID();
  } else {
    const IzvBDocsInvoice invoice = reader.ConvertInvoiceToRmObj(message->FXmlStr);
    vendor = BDocsVendorNumber(db, invoice.GetSupplierParty());
    invoiceNumber = invoice.GetID();
  }
  int32_t invoiceRecId = 0, journalRecId = 0;
  // Processed and booked messages are searched in different places, but both try the invoice first
  // and the purchase order journal only if that gives an id below 1. With no invoice and journal
  // record 57, the call below is OpenSingle(2, 57, 0).
  switch (message->FMessageProcessStatus) {
    case _cbUBLMsgStatusProcessed:
      invoiceRecId = service.GetInvoiceRecId(vendor, invoiceNumber);
      if (invoiceRecId < 1) journalRecId = service.GetPOJournalInvoiceRecId(vendor, invoiceNumber);
      break;
    case _cbUBLMsgStatusProcessedAndBooked:
      invoiceRecId = service.GetPostedInvoiceRecId(vendor, invoiceNumber);
      if (invoiceRecId < 1) journalRecId = service.GetPOJournalPostedInvoiceRecId(vendor, invoiceNumber);
      break;
    // The user is told that processing was given up, and no lookup is made.
    case _cbUBLMsgStatusProcessCancelled:
      InformationBox(zvFormatString("Hætt var við úrvinnslu á þessum reikningi: %s", {invoiceNumber}, 3043123));
      return;
    // A message in any other status opens nothing and shows no message.
    default: return;
  }
  // An invoice received as goods may have been typed as a goods receipt instead of a purchase
  // invoice: that receipt is what the notification opens then.
  if (invoiceRecId >= 1) {
    if (DisplayHelper != nullptr) DisplayHelper->OpenSingle(1, invoiceRecId, 0);
  } else if (journalRecId >= 1) {
    if (DisplayHelper != nullptr) DisplayHelper->OpenSingle(2, journalRecId, 0);
  } else {
    // Reached only when both lookups failed. A record that was found with no DisplayHelper set
    // ends silently instead.
    InformationBox(zvFormatString("Fann ekki reikning með rekningsnúmeri: %s", {invoiceNumber}, 3042677));
  }
}

void TInvoiceApprovalMsgNotifyInfo::OpenSingle() {
  if (DisplayHelper != nullptr) DisplayHelper->OpenSingle(1, LinkRecId, 0);
}

void TInvoiceApprovalMsgNotifyInfo::OpenView() {
  if (DisplayHelper != nullptr) DisplayHelper->OpenView(0, {LinkRecId});
}

// Reads the invoice head again on each call, so the caption follows later changes to the number or
// the vendor name. Only a link of the invoice type is looked up, as LinkRecId is then a head's
// record id.
std::string TInvoiceApprovalMsgNotifyInfo::GetItemCaption() {
  if (LinkType != _cbNotifyLinkTypeInvoice) return LinkCaption(*this);
  TzvTable& heads = (Database != nullptr ? *Database : zv_db()).SharedTable(IDTABLEAPINVOICEHEAD);
  heads.CancelRange();
  heads.SetIndexNumber(_TTableAPInvoiceHead::kByRecordId);
  // A head deleted since keeps the values read before.
  if (heads.Findkey({Variant(LinkRecId)})) {
    InvoiceId = heads.FieldByNameZv("InvoiceNumber")->AsString();
    SourceCompany = heads.FieldByNameZv("Vendor")->AsString();
    SourceCompanyName = heads.FieldByNameZv("VendorName")->AsString();
  }
  return zvFormatString("Reikningur nr. %s frá %s þarfnast samþykktar", {InvoiceId, SourceCompanyName}, 3043176);
}

// Chooses the class by notification type; the two EDI types share one. An unknown type gives null,
// which callers must check for.
std::unique_ptr<TBaseNotifyInfo> GetNotifyInfoObject(int32_t theNotifyType) {
  switch (theNotifyType) {
    case _cbNotifyNewUBLMessage: return std::make_unique<TUBLMsgNotifyInfo>();
    case _cbNotifyInvoiceApproval: return std::make_unique<TInvoiceApprovalMsgNotifyInfo>();
    case _cbNotifyNewEDICUSRES:
    case _cbNotifyNewEDIOrder: return std::make_unique<TEDINotifyInfo>();
    default: return nullptr;
  }
}

std::unique_ptr<TBaseNotifyInfo> GetNotifyInfoObjectCopy(const TBaseNotifyInfo& source) {
  // Only these two types can be copied; an EDI notification gives null although the factory knows
  // it. The check also ensures that the factory returns an object, so the Assign below needs no
  // null test.
  if (source.NotifyType != _cbNotifyNewUBLMessage && source.NotifyType != _cbNotifyInvoiceApproval) return nullptr;
  std::unique_ptr<TBaseNotifyInfo> copy = GetNotifyInfoObject(source.NotifyType);
  copy->Assign(source);
  return copy;
}

// ---- Subscription rules ----

std::unique_ptr<std::vector<std::string>> TzvDefaultSubscribeAlgo::GetSubscribeList(int32_t theNotifyRecId) {
  // Null means the notification has no subscription rows; an empty list means it has rows but none
  // led to a user. Callers should test for null before walking the result.
  TzvDefaultDatabase& db = fDb;
  TzvTable& t = db.SharedTable(IDTABLEGEUSERNOTIFYSUBSCRIBE);
  t.SetIndexNumber(_TTableGeUserNotifySubscribe::kByNotifyRecIdLinkTypeLinkRecId);
  // Only the first part of the three-part index is given, so the range takes in every link type
  // and link id of this notification.
  t.SetRange({Variant(theNotifyRecId)}, {Variant(theNotifyRecId)});
  // The pairs are copied out before any user or group is looked up, so those lookups cannot
  // disturb the walk over the shared table.
  std::vector<std::pair<int32_t, int32_t>> rows;
  for (t.First(); !t.Eof(); t.Next())
    rows.emplace_back(t.FieldByNameZv("LinkType")->AsInteger(), t.FieldByNameZv("LinkRecId")->AsInteger());
  if (rows.empty()) return nullptr;
  auto users = std::make_unique<std::vector<std::string>>();
  for (auto [linkType, linkRecId] : rows) {
    if (linkType == _cbGeUserNotifyLinkTypeGroup) {
      // Group members are added as they come, without a check for duplicates: a user subscribed
      // directly and through a group is listed twice.
      if (auto members = GetUserListByGroupId(db, linkRecId)) users->insert(users->end(), members->begin(), members->end());
    } else if (linkType == _cbGeUserNotifyLinkTypeUser) {
      const std::string user = GetUserIdFromUserRecId(db, linkRecId);
      // An empty user id counts as no user for that record and is skipped.
      if (!user.empty()) users->push_back(user);
    }
  }
  return users;
}

// Narrows the default subscribers to those who may approve for VendorId, which must be set
// beforehand. Subscribers A, B, C and approvers C, A give A, C, in the subscribers' order. No
// approvers or no subscriptions gives null; two lists with nothing in common give an empty one.
std::unique_ptr<std::vector<std::string>> TzvApprovalSubcribeAlgo::GetSubscribeList(int32_t theNotifyRecId) {
  const auto approvers = GetApVendorApprovals(fDb, VendorId);
  if (!approvers || approvers->empty()) return nullptr;
  auto subscribed = TzvDefaultSubscribeAlgo::GetSubscribeList(theNotifyRecId);
  if (!subscribed) return nullptr;
  auto users = std::make_unique<std::vector<std::string>>();
  for (const std::string& user : *subscribed)
    for (const std::string& approver : *approvers)
      if (approver == user) {
        users->push_back(user);
        // Stops at the first match, so an approver listed twice doesn't add the user twice.
        break;
      }
  return users;
}

// ---- Notifier ----

TzvUserNotifier::TzvUserNotifier(TzvDefaultDatabase& db, IDisplayHelper* theDisplayHelper)
    : TzvUserNotifier(db, std::make_unique<TzvDefaultSubscribeAlgo>(db), theDisplayHelper) {}

// Takes over the subscription rule, which decides whom Notify reaches. The display helper is not
// owned and is handed on to the notification objects.
TzvUserNotifier::TzvUserNotifier(TzvDefaultDatabase& db, std::unique_ptr<ISubscribeAlgo> theSubscriberAlgo,
                                 IDisplayHelper* theDisplayHelper)
    : fDb(db), fAlgo(std::move(theSubscriberAlgo)), fDisplayHelper(theDisplayHelper) {}

// One type may have several notification rows, and each is handled in a transaction of its own. If
// the second of three throws, the first stays committed and the third is not reached.
void TzvUserNotifier::Notify(const TBaseNotifyInfo& theNotifyInfo) {
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFCATION);
  t.SetIndexNumber(_TTableGeUserNotification::kByNotifyType);
  t.SetRange({Variant(theNotifyInfo.NotifyType)}, {Variant(theNotifyInfo.NotifyType)});
  // Collected first because the nested Notify runs the subscription rule, which uses shared tables
  // too.
  std::vector<int32_t> rows;
  for (t.First(); !t.Eof(); t.Next()) rows.push_back(t.FieldByNameZv("RecordId")->AsInteger());
  for (int32_t row : rows) Notify(row, theNotifyInfo);
}

// The status rows of one notification are stored together or not at all: a failure for one user
// undoes those already written for the others. A null list writes nothing.
void TzvUserNotifier::Notify(int32_t notifyRecId, const TBaseNotifyInfo& theNotifyInfo) {
  InTransaction(fDb, [&] {
    const auto users = fAlgo->GetSubscribeList(notifyRecId);
    if (!users) return;
    for (const std::string& user : *users) CreateUserNotifyStatus(user, notifyRecId, theNotifyInfo);
  });
}

// Opens no transaction itself and relies on Notify for that. It stores the notification's record
// id, not its type, so the type has to be looked up again when the row is read.
int32_t TzvUserNotifier::CreateUserNotifyStatus(const std::string& userId, int32_t notifyRecId,
                                                const TBaseNotifyInfo& info) {
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFYSTATUS);
  t.Insert();
  TzvTableState undo;
  // An insert that fails before it is posted is cancelled, so the shared table isn't left in
  // insert state.
  undo.OnExit([&] { t.Cancel(); });
  t.FieldByNameZv("UserId")->SetAsString(userId);
  t.FieldByNameZv("NotifyRecId")->SetAsInteger(notifyRecId);
  t.FieldByNameZv("UserHasRead")->SetAsBoolean(false);
  t.FieldByNameZv("Message")->SetAsString(info.NotifyMessage);
  t.FieldByNameZv("LinkType")->SetAsInteger(info.LinkType);
  t.FieldByNameZv("LinkId")->SetAsInteger(info.LinkRecId);
  t.FieldByNameZv("Received")->SetAsDateTime(info.Received);
  t.Post();
  undo.KeepChanges();
  // Read after Post, while the table still stands on the new row.
  return t.FieldByNameZv("RecordId")->AsInteger();
}

// Stops at the first unread row. A user with no rows, or with read ones only, gives false.
bool TzvUserNotifier::UserHasUnreadNotification(const std::string& userId) {
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFYSTATUS);
  t.SetIndexNumber(_TTableGeUserNotifyStatus::kByUserIdNotifyRecId);
  t.SetRange({Variant(userId)}, {Variant(userId)});
  for (t.First(); !t.Eof(); t.Next())
    if (!t.FieldByNameZv("UserHasRead")->AsBoolean()) return true;
  return false;
}

std::vector<std::unique_ptr<TBaseNotifyInfo>> TzvUserNotifier::GetUserNotifyInfoList(const std::string& userId,
                                                                                     bool hasRead) {
  // Holds a status row's values apart from the table, so building the objects no longer depends on
  // where the shared table stands.
  struct Row {
    int32_t RecordId, NotifyRecId, LinkType, LinkId;
    std::string Message;
    double Received;
  };
  std::vector<Row> rows;
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFYSTATUS);
  t.SetIndexNumber(_TTableGeUserNotifyStatus::kByUserIdNotifyRecId);
  t.SetRange({Variant(userId)}, {Variant(userId)});
  for (t.First(); !t.Eof(); t.Next()) {
    // An exact filter, not a minimum: true returns only read notifications and false only unread
    // ones.
    if (t.FieldByNameZv("UserHasRead")->AsBoolean() != hasRead) continue;
    rows.push_back({t.FieldByNameZv("RecordId")->AsInteger(), t.FieldByNameZv("NotifyRecId")->AsInteger(),
                    t.FieldByNameZv("LinkType")->AsInteger(), t.FieldByNameZv("LinkId")->AsInteger(),
                    t.FieldByNameZv("Message")->AsString(), t.FieldByNameZv("Received")->AsDateTime()});
  }
  std::vector<std::unique_ptr<TBaseNotifyInfo>> list;
  for (const Row& r : rows) {
    const int32_t type = GetNotifyTypeByNotifyTypeRecId(r.NotifyRecId);
    std::unique_ptr<TBaseNotifyInfo> info = GetNotifyInfoObject(type);
    // A type with no class, or a notification row that no longer exists (type -1), is left out, so
    // the list can be shorter than the user's rows.
    if (!info) continue;
    info->NotifyStatusRecId = r.RecordId;
    info->UserId = userId;
    info->NotifyType = type;
    info->NotifyMessage = r.Message;
    info->LinkType = r.LinkType;
    info->LinkRecId = r.LinkId;
    info->Received = r.Received;
    // The object holds plain pointers to the helper and the database, so both must outlive the
    // list returned to the caller.
    info->DisplayHelper = fDisplayHelper;
    info->Database = &fDb;
    list.push_back(std::move(info));
  }
  return list;
}

// The result points into sourceList and owns none of the objects, so it is valid only as long as
// they are. It is null, not empty, when nothing matches. Matching objects also get this notifier's
// display helper, replacing the one they had.
std::unique_ptr<std::vector<TBaseNotifyInfo*>> TzvUserNotifier::GetNotifyListByType(
    int32_t theNotifyType, const std::vector<std::unique_ptr<TBaseNotifyInfo>>* sourceList) {
  if (sourceList == nullptr) return nullptr;
  std::unique_ptr<std::vector<TBaseNotifyInfo*>> list;
  for (const auto& info : *sourceList) {
    if (!info || info->NotifyType != theNotifyType) continue;
    info->DisplayHelper = fDisplayHelper;
    if (!list) list = std::make_unique<std::vector<TBaseNotifyInfo*>>();
    list->push_back(info.get());
  }
  return list;
}

std::unique_ptr<std::vector<std::string>> TzvUserNotifier::GetNotifySubscribersByNotifyType(int32_t theNotifyType) {
  const int32_t notifyRecId = GetNotifyTypeRecIdFromType(theNotifyType);
  if (notifyRecId == -1) return nullptr;
  // Uses the default rule whatever rule the notifier was built with, so the answer is the full set
  // of subscribers, not one narrowed by approvers.
  return TzvDefaultSubscribeAlgo(fDb).GetSubscribeList(notifyRecId);
}

// One subscription row for either EDI type is enough. The row isn't resolved to users, so a group
// without members counts as well.
bool TzvUserNotifier::HasEdiNotifySubscribers() {
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFYSUBSCRIBE);
  for (int32_t type : {_cbNotifyNewEDICUSRES, _cbNotifyNewEDIOrder}) {
    const int32_t notifyRecId = GetNotifyTypeRecIdFromType(type);
    if (notifyRecId == -1) continue;
    t.SetIndexNumber(_TTableGeUserNotifySubscribe::kByNotifyRecIdLinkTypeLinkRecId);
    t.SetRange({Variant(notifyRecId)}, {Variant(notifyRecId)});
    t.First();
    if (!t.Eof()) return true;
  }
  return false;
}

void TzvUserNotifier::MarkAsRead(int32_t theStatusTableRecId) { MarkNotifyStatusRead(fDb, theStatusTableRecId); }

std::string TzvUserNotifier::GetAlertTitleByNotifyType(int32_t theNotifyType) {
  return GetComboValuesByKey(kComboKeyGeUserNotification, theNotifyType);
}

bool TzvUserNotifier::HasNotification(int32_t theNotifyType) { return GetNotifyTypeRecIdFromType(theNotifyType) != -1; }

bool TzvUserNotifier::HasNotification() {
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFCATION);
  // Notify leaves a range for one type on this table; without cancelling it, First would look only
  // within that type and could miss the others.
  t.CancelRange();
  t.SetIndexNumber(_TTableGeUserNotification::kByRecordId);
  t.First();
  return !t.Eof();
}

void TzvUserNotifier::RemoveNotifications(int32_t theNotifyType) {
  const int32_t notifyRecId = GetNotifyTypeRecIdFromType(theNotifyType);
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFYSTATUS);
  t.SetIndexNumber(_TTableGeUserNotifyStatus::kByNotifyRecId);
  t.SetRange({Variant(notifyRecId)}, {Variant(notifyRecId)});
  // The ids are gathered before anything is deleted, as deleting rows while walking the range
  // would move the table under the loop.
  std::vector<int32_t> ids;
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
  // The range belongs to the index by notification, so it is dropped before the search by record
  // id starts. A row that has gone in the meantime is simply not found and is passed over.
  t.CancelRange();
  t.SetIndexNumber(_TTableGeUserNotifyStatus::kByRecordId);
  for (int32_t id : ids)
    if (t.Findkey({Variant(id)})) t.Delete();
}

// Gives -1 when the row doesn't exist, which GetUserNotifyInfoList passes on to the factory.
int32_t TzvUserNotifier::GetNotifyTypeByNotifyTypeRecId(int32_t recordId) {
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFCATION);
  t.CancelRange();
  t.SetIndexNumber(_TTableGeUserNotification::kByRecordId);
  return t.Findkey({Variant(recordId)}) ? t.FieldByNameZv("NotifyType")->AsInteger() : -1;
}

// The reverse lookup, with -1 for a type that has no row. It returns a single row's id even if
// several share the type, whereas Notify goes through all of them.
int32_t TzvUserNotifier::GetNotifyTypeRecIdFromType(int32_t theNotifyType) {
  TzvTable& t = fDb.SharedTable(IDTABLEGEUSERNOTIFCATION);
  t.CancelRange();
  t.SetIndexNumber(_TTableGeUserNotification::kByNotifyType);
  return t.Findkey({Variant(theNotifyType)}) ? t.FieldByNameZv("RecordId")->AsInteger() : -1;
}

}  // namespace zv

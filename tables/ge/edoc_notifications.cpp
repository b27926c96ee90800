/*
 * Describes six company tables to the engine by fields, keys and layout, then gives their table
 * classes the rules the layouts cannot express. Calculated name fields are filled in
 * DoOnLookupfields from shared lookup tables. For notifications and subscriptions, Validate
 * gathers the refusals and ends with NoteRulesAsked; InternalPost then calls TakeRulesAsked and,
 * for a validated row, asks the duplicate rule again under a lock before writing. Deleting a
 * message likewise asks its guard again inside the transaction that removes its lines and head.
 */
#include "tables/ge/edoc_notifications.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/receivable_lookups.h"
#include "lookups/system_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_types_0990_9999.h"
#include "vocabulary/combo_values.h"
#include "tables/ge/ge_ports.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kEdocNotificationsUBLHeadFields[] = {ZV_GEUBLHEAD_FIELDS(ZV_FIELD_DECL)};
// A key's position in this array is its index number, and the header's kBy constants, such as
// kByMessageId = 1, count on it. Inserting or reordering keys here means changing those constants
// too.
constexpr TzvKeyDecl kEdocNotificationsUBLHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MessageId"}},
    {kdDuplicates | kdModifiable, {"MessageAction", "MessageStatus"}},
    {kdDuplicates | kdModifiable, {"ReferenceNo"}},
};

constexpr TzvFieldDecl kUBLLinesFields[] = {ZV_GEUBLLINES_FIELDS(ZV_FIELD_DECL)};
// Lines have no RecordId of their own: the head's RecordId and a sequence number identify a line.
// The key lacks kdDuplicates, so a message cannot hold two lines with the same number.
constexpr TzvKeyDecl kUBLLinesKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
};

constexpr TzvFieldDecl kProfileFields[] = {ZV_GEPROFILEIDENTIFIERS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kProfileKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CustomerNumber"}},
};

constexpr TzvFieldDecl kNotificationFields[] = {ZV_GEUSERNOTIFICATION_FIELDS(ZV_FIELD_DECL)};
// NotifyType, index 2, permits duplicates, so the index does not enforce one notification per
// type. That rule rests on TakenRefusal, asked from Validate and again from InternalPost.
constexpr TzvKeyDecl kNotificationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ShortDesc")}},
    {kdDuplicates | kdModifiable, {"NotifyType"}},
};

constexpr TzvFieldDecl kStatusFields[] = {ZV_GEUSERNOTIFYSTATUS_FIELDS(ZV_FIELD_DECL)};
// The (UserId, NotifyRecId) key permits duplicates, so the index itself does not limit a user to
// one status row per notification.
constexpr TzvKeyDecl kStatusKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"UserId", "NotifyRecId"}},
    {kdDuplicates | kdModifiable, {"NotifyRecId"}},
};

constexpr TzvFieldDecl kSubscribeFields[] = {ZV_GEUSERNOTIFYSUBSCRIBE_FIELDS(ZV_FIELD_DECL)};
// Index 2 covers exactly the three values that make a subscription unique, yet it permits
// duplicates. TakenRefusal searches it to keep the rule, so the order of its columns must match
// the values passed there.
constexpr TzvKeyDecl kSubscribeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"LinkType", "LinkRecId"}},
    {kdDuplicates | kdModifiable, {"NotifyRecId", "LinkType", "LinkRecId"}},
};

}  // namespace

// The layouts are constinit, so they are set up before any dynamic initialization runs and can be
// used by a table constructed during program start. Each one ties its field and key arrays to a
// table id, a physical name and a table class.
constinit const TzvTableLayout kGeUBLHeadLayout{
    .PhysicalName = "GEUBLHE", .TableId = IDTABLEGEUBLHEAD, .DisplayName = "Rafræn skjöl",
    .Fields = kEdocNotificationsUBLHeadFields, .Keys = kEdocNotificationsUBLHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUBLHeadClass};
// VariableLength goes with the message text, which is the record's variable part and has no entry
// in the field list; the record object adds it as TheMemo.
constinit const TzvTableLayout kGeUBLLinesLayout{
    .PhysicalName = "GEUBLLN", .TableId = IDTABLEGEUBLLINES, .DisplayName = "Rafræn skjöl - texti",
    .Fields = kUBLLinesFields, .Keys = kUBLLinesKeys, .VariableLength = true, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUBLLinesClass};
constinit const TzvTableLayout kGeProfileIdentifiersLayout{
    .PhysicalName = "GEPROFID", .TableId = IDTABLEGEPROFILEIDENTIFIERS, .DisplayName = "Skjalasnið skuldunauta",
    .Fields = kProfileFields, .Keys = kProfileKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeProfileIdentifiersClass};
constinit const TzvTableLayout kGeUserNotificationLayout{
    .PhysicalName = "GEUSRNOT", .TableId = IDTABLEGEUSERNOTIFCATION, .DisplayName = "Tilkynningar",
    .Fields = kNotificationFields, .Keys = kNotificationKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUserNotificationClass};
constinit const TzvTableLayout kGeUserNotifyStatusLayout{
    .PhysicalName = "GEUSRSTA", .TableId = IDTABLEGEUSERNOTIFYSTATUS, .DisplayName = "Staða tilkynninga",
    .Fields = kStatusFields, .Keys = kStatusKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUserNotifyStatusClass};
constinit const TzvTableLayout kGeUserNotifySubscribeLayout{
    .PhysicalName = "GEUSRNSU", .TableId = IDTABLEGEUSERNOTIFYSUBSCRIBE, .DisplayName = "Áskriftir tilkynninga",
    .Fields = kSubscribeFields, .Keys = kSubscribeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeUserNotifySubscribeClass};

ZV_TABLE_CLASS(_TTableGeUBLHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeUBLLines, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeProfileIdentifiers, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeUserNotification, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeUserNotifyStatus, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeUserNotifySubscribe, kTzvTableClass);

namespace {

// The party key of an info text: what follows "KT:" in it, else none.
std::string PartyKey(const std::string& info) {
  // The key is everything after the first "KT:" up to the end of the text, untrimmed: "KT:12345"
  // gives "12345". A text that ends in "KT:" gives an empty key, which the caller treats like a
  // missing one.
  const size_t at = info.find("KT:");
  return at == std::string::npos ? std::string() : info.substr(at + 3);
}

// The party's name: a customer's or a vendor's. Which one is the party's side of the sale, not
// the way the message went: the buyer is the customer whether the invoice was sent or received.
std::string PartyName(TzvDefaultDatabase& db, const std::string& key, bool customer) {
  if (customer) return CustomerName(db, key);
  return VendorName(db, key);
}

}  // namespace

_TTableGeUBLHead::_TTableGeUBLHead(TzvDatabase* database) : TzvRecordTable(database, kGeUBLHeadLayout) {
  // These fields are calculated, not part of the stored layout. DoOnLookupfields finds them by
  // these exact names, so a rename has to be made in both places.
  AddLookupField("SourcePartyName", zvFormatString("Nafn sendanda", {}, 3041579), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("DestinationPartyName", zvFormatString("Nafn móttakanda", {}, 3041580), ftString, 41, nullptr,
                 false, 0, 0);
}

void _TTableGeUBLHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GEUBLHeadObject& o = Obj();
  const int32_t action = o.MessageAction->AsInteger();
  const bool order = action == _cbSubmitOrder;
  // The test relies on the numeric order of the action values: each action up to
  // _cbCorrectWithDebit is handled as an invoice, and the order action is added by name. A new
  // action numbered within that range would get party names as well.
  const bool namesParties = action <= _cbCorrectWithDebit || order;
  // An invoice goes from the seller to the buyer, an order from the buyer to the seller; the
  // other actions name no party.
  auto show = [&](const char* name, TzvField* info, bool buyerOfInvoice) {
    TzvField* f = FieldByNameZv(name);
    // A field that is absent or not active is skipped before any customer or vendor lookup is
    // made.
    if (f == nullptr || !f->Active()) return;
    std::string text;
    const std::string key = PartyKey(info->AsString());
    // The comparison swaps the sides for an order. On an invoice the destination gives true !=
    // false, a customer, and the source false != false, a vendor. On an order the destination
    // gives true != true, a vendor, and the source false != true, a customer. In the remaining
    // cases the text stays empty and clears the field.
    if (!key.empty() && namesParties) text = PartyName(db, key, buyerOfInvoice != order);
    f->SetAsString(text);
  };
  show("DestinationPartyName", o.DestinationPartyInfo, true);
  show("SourcePartyName", o.SourcePartyInfo, false);
}

namespace {

// The refusal of deleting the message: a document names it as its origin.
std::string GeUBLDeleteRefusal(TzvDefaultDatabase& db, int32_t recordId, const std::string& messageId) {
  // An empty document means that nothing names the message as its origin, and the empty refusal
  // returned then is what both callers read as permission to delete.
  const std::string document = gGeUBLMessageDocument(db, recordId);
  if (document.empty()) return {};
  return zvFormatString("Skeytið %s er uppruni skjalsins %s og því má ekki eyða því", {messageId, document}, 0);
}

}  // namespace

// Answers for the moment it is asked and holds no lock, so InternalDelete puts the same question
// again. errorText is overwritten in either case and is empty when the delete is allowed.
bool _TTableGeUBLHead::CanDelete(std::string& errorText) {
  errorText = GeUBLDeleteRefusal(GetDefaultDatabase(*this), Obj().RecordId->AsInteger(), Obj().MessageId->AsString());
  return errorText.empty();
}

void _TTableGeUBLHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id and message id are copied before the index is switched below, so the lock, the refusal
  // and the deletion of lines all speak of the same message.
  const int32_t recordId = Obj().RecordId->AsInteger();
  const std::string messageId = Obj().MessageId->AsString();
  RunInTransaction(Database(), [&] {
    // The guard is the delete's own, under the message's lock to the end of the transaction: an
    // import making a document of the message holds the same lock, so its document is committed
    // and found here, or the import finds the message gone. Whoever deletes, the document keeps
    // its origin.
    {
      // The index change is confined to this block; the state object ends with it, before the
      // refusal is asked and the row deleted.
      TzvTableState state(*this);
      state.Index(kByRecordId);
      HoldStoredUntilTransactionEnds(*this, {Variant(recordId)}, "the received message");
    }
    // The check must come after the lock and before the first deletion. The throw leaves the
    // transaction's body while lines and head are still untouched.
    if (const std::string refusal = GeUBLDeleteRefusal(db, recordId, messageId); !refusal.empty())
      throw Exception(refusal);
    // Lines are found by HeadId alone, the first part of their key, and go before the head. Both
    // steps share the transaction, so a failure in either does not leave lines without a head.
    TableDeleteTransactions(db, &k_TTableGeUBLLinesClass, _TTableGeUBLLines::kByHeadIdSequenceNumber,
                            {Variant(recordId)});
    TzvRecordTable::InternalDelete();
  });
}

_TTableGeUBLLines::_TTableGeUBLLines(TzvDatabase* database) : TzvRecordTable(database, kGeUBLLinesLayout) {
  // Names index 0, (HeadId, SequenceNumber), as the one used for sequence numbers; it has to
  // follow that key if the key array is reordered.
  SetSeqNumberIndexNumer(0);
}

_TTableGeProfileIdentifiers::_TTableGeProfileIdentifiers(TzvDatabase* database)
    : TzvRecordTable(database, kGeProfileIdentifiersLayout) {}

// Customer numbers are numbers kept as text: right-justified they sort as numbers.
void _TTableGeProfileIdentifiers::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Set once the base has created the fields. Without it "10" would sort before "9", because text
  // is compared from the left.
  Obj().CustomerNumber->StringRJust = true;
}

_TTableGeUserNotification::_TTableGeUserNotification(TzvDatabase* database)
    : TzvRecordTable(database, kGeUserNotificationLayout) {}

void _TTableGeUserNotification::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  HideField(Obj().LinkType);
  HideField(Obj().LinkId);
}

// Both rules are tried before the final throw, so one attempt can report a missing type and a
// missing description together. The duplicate rule is asked only for a type that is set.
void _TTableGeUserNotification::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GeUserNotificationObject& o = Obj();
  std::string messages;
  TField* failed = nullptr;
  const int32_t type = o.NotifyType->AsInteger();
  if (type == _cbNotifyNotSet) {
    failed = o.NotifyType;
    ThrowOrAddValidateMessage(zvFormatString("Það verður að skilgreina tegund tilkynningar.", {}, 3043164),
                              o.NotifyType, messages);
  } else {
    if (const std::string taken = TakenRefusal(); !taken.empty()) {
      failed = o.NotifyType;
      ThrowOrAddValidateMessage(taken, o.NotifyType, messages);
    }
  }
  if (o.ShortDesc->AsString().empty()) {
    // The first failing field is kept, so a fault in the type takes precedence over a missing
    // description.
    if (failed == nullptr) failed = o.ShortDesc;
    ThrowOrAddValidateMessage(zvFormatString("Það verður að fylla út lýsingu", {}, 3043166), o.ShortDesc, messages);
  }
  ThrowValidateMessageIfNeeded(messages, failed);
  // Reached only when no rule has thrown. This mark is what sends the following InternalPost
  // through the lock and the second check.
  NoteRulesAsked();
}

// Walks the notifications of this type through index 2 and stops at the first with another
// RecordId. With rows 5 and 9 of one type, validating row 5 passes over itself and is refused
// because of row 9; alone, row 5 can be saved again.
std::string _TTableGeUserNotification::TakenRefusal() {
  GeUserNotificationObject& o = Obj();
  const int32_t type = o.NotifyType->AsInteger();
  TzvTable& others = GetDefaultDatabase(*this).SharedTable(IDTABLEGEUSERNOTIFCATION);
  others.SetIndexNumber(kByNotifyType);
  others.SetRange({Variant(type)}, {Variant(type)});
  bool taken = false;
  for (others.First(); !others.Eof() && !taken; others.Next())
    taken = others.FieldByNameZv("RecordId")->AsInteger() != o.RecordId->AsInteger();
  // The table is shared, and the subscription lookups read it too. A range left on it would hide
  // notifications of other types from them.
  others.CancelRange();
  if (!taken) return {};
  return zvFormatString("Það er til tilkynning af tegundinni %s.", {GetComboValuesByKey(kComboKeyGeUserNotification, type)}, 3043165);
}

// Of two users adding a notification of one type at once, the later one meets the rule's words.
void _TTableGeUserNotification::InternalPost() {
  // A row posted without the mark from Validate is written directly, with neither the lock nor the
  // repeated rule.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // The lock's name holds the type, for example "type 3", so only writers of the same type wait
  // for each other. The refusal is passed as a function because it must be worked out under the
  // lock, not before it.
  WriteOnceUnderCodeLock(*this, "type " + std::to_string(Obj().NotifyType->AsInteger()), [this] { return TakenRefusal(); },
                         Obj().NotifyType, [this] { TzvRecordTable::InternalPost(); });
}

_TTableGeUserNotifyStatus::_TTableGeUserNotifyStatus(TzvDatabase* database)
    : TzvRecordTable(database, kGeUserNotifyStatusLayout) {}

_TTableGeUserNotifySubscribe::_TTableGeUserNotifySubscribe(TzvDatabase* database)
    : TzvRecordTable(database, kGeUserNotifySubscribeLayout) {
  AddLookupField("LinkNumber", zvFormatString("Númer", {}, 3042961), ftString, 20, nullptr, false, 0, 0);
  AddLookupField("LinkName", zvFormatString("Nafn", {}, 3042962), ftString, 30, nullptr, false, 0, 0);
  AddLookupField("NotificationName", zvFormatString("Tilkynning", {}, 3043129), ftString, 30, nullptr, false, 0, 0);
}

void _TTableGeUserNotifySubscribe::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().NotifyRecId->Viewid = IDTABLEGEUSERNOTIFCATION;
  HideField(Obj().NotifyRecId);
}

// Changing LinkType changes which table LinkNumber is chosen from: user groups, users, or no view
// (0) for other types. Changes to other fields end here after the base has handled them.
void _TTableGeUserNotifySubscribe::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  if (&field != Obj().LinkType) return;
  if (TzvField* number = FieldByNameZv("LinkNumber")) {
    const int32_t type = Obj().LinkType->AsInteger();
    number->Viewid = type == _cbGeUserNotifyLinkTypeGroup ? IDTABLEUSERGROUPHEADS
                     : type == _cbGeUserNotifyLinkTypeUser  ? IDTABLEUSERS
                                                            : 0;
  }
}

// Turns the stored LinkRecId into the id and name that people read, the reverse of TypedLink. A
// type that is neither user nor group, or a link not found, is not an error here.
void _TTableGeUserNotifySubscribe::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeUserNotifySubscribeObject& o = Obj();
  TzvField* number = FieldByNameZv("LinkNumber");
  TzvField* name = FieldByNameZv("LinkName");
  if (number != nullptr && number->Active()) {
    const int32_t type = o.LinkType->AsInteger();
    const int32_t link = o.LinkRecId->AsInteger();
    std::string id, text;
    if (type == _cbGeUserNotifyLinkTypeGroup || type == _cbGeUserNotifyLinkTypeUser) {
      const bool group = type == _cbGeUserNotifyLinkTypeGroup;
      // The lookup comes first because the id and name are then read from the shared table's
      // current row, with found telling LookupText whether there is such a row.
      const bool found = group ? UserGroupHeadExists(db, link, false) : UserExists(db, link, false);
      TzvTable& t = db.SharedTable(group ? IDTABLEUSERGROUPHEADS : IDTABLEUSERS);
      id = LookupText(found, t, group ? "UserGroupId" : "UserId");
      text = LookupText(found, t, "Name");
    }
    number->SetAsString(id);
    if (name != nullptr) name->SetAsString(text);
    // Filling in the number is not an edit by the user, so the modified mark is taken off again.
    number->SetModified(false);
  }
  TzvField* notification = FieldByNameZv("NotificationName");
  if (notification != nullptr && notification->Active()) {
    TzvTable& n = db.SharedTable(IDTABLEGEUSERNOTIFCATION);
    const bool found = LookupExists(n, 0, o.NotifyRecId->AsInteger(), false, {"Tilkynning", 3043129});
    notification->SetAsString(LookupText(found, n, "ShortDesc"));
    notification->SetModified(false);
  }
}

// Looks the typed id up among groups or users according to LinkType, then reads RecordId from the
// row the lookup found in the shared table. It does not test whether LinkNumber is active; its
// callers do that first.
int32_t _TTableGeUserNotifySubscribe::TypedLink() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* number = FieldByNameZv("LinkNumber");
  const std::string typed = number != nullptr ? number->AsString() : std::string();
  const int32_t type = Obj().LinkType->AsInteger();
  if (typed.empty()) return 0;
  if (type == _cbGeUserNotifyLinkTypeGroup && UserGroupHeadExists(db, typed, false))
    return db.SharedTable(IDTABLEUSERGROUPHEADS).FieldByNameZv("RecordId")->AsInteger();
  if (type == _cbGeUserNotifyLinkTypeUser && UserExists(db, typed, false))
    return db.SharedTable(IDTABLEUSERS).FieldByNameZv("RecordId")->AsInteger();
  return 0;
}

void _TTableGeUserNotifySubscribe::InternalPost() {
  // A number typed in LinkNumber names the link; one not found leaves the stored link alone.
  TzvField* number = FieldByNameZv("LinkNumber");
  // The link is resolved before the mark is tested, so a row that was not validated also gets its
  // LinkRecId from the typed number. It must precede the reading of link below, since the lock
  // name and the duplicate check use the new value.
  if (number != nullptr && number->Active() && !number->AsString().empty())
    if (const int32_t link = TypedLink(); link != 0) Obj().LinkRecId->SetAsInteger(link);
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  GeUserNotifySubscribeObject& o = Obj();
  const std::string typed = number != nullptr ? number->AsString() : std::string();
  const int32_t link = o.LinkRecId->AsInteger();
  // The lock names notification, type and link: user 15 subscribing to notification 7 gives
  // "7/2/15". The slashes keep 1 and 12 apart from 11 and 2. Link and typed number are captured by
  // value for the repeated check.
  WriteOnceUnderCodeLock(*this,
                         std::to_string(o.NotifyRecId->AsInteger()) + "/" + std::to_string(o.LinkType->AsInteger()) +
                             "/" + std::to_string(link),
                         [this, link, typed] { return TakenRefusal(link, typed); }, o.LinkType,
                         [this] { TzvRecordTable::InternalPost(); });
}

// The link is a parameter because Validate asks before LinkRecId has been updated from the typed
// number. Finding the row's own record is no duplicate, so an unchanged subscription can be saved
// again.
std::string _TTableGeUserNotifySubscribe::TakenRefusal(int32_t link, const std::string& typed) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeUserNotifySubscribeObject& o = Obj();
  TzvTable& others = db.SharedTable(IDTABLEGEUSERNOTIFYSUBSCRIBE);
  const int32_t notify = o.NotifyRecId->AsInteger();
  const int32_t type = o.LinkType->AsInteger();
  if (!LookupExists(others, kByNotifyRecIdLinkTypeLinkRecId, {Variant(notify), Variant(type), Variant(link)}, false,
                    {"", 0}, "") ||
      others.FieldByNameZv("RecordId")->AsInteger() == o.RecordId->AsInteger())
    return {};
  TzvTable& n = db.SharedTable(IDTABLEGEUSERNOTIFCATION);
  const std::string shortDesc = LookupText(LookupExists(n, 0, notify, false, {"Tilkynning", 3043129}), n, "ShortDesc");
  return type == _cbGeUserNotifyLinkTypeUser
             ? zvFormatString("Til er áskrift fyrir tilkynninguna \"%s\" fyrir notandann %s", {shortDesc, typed}, 3043172)
             : zvFormatString("Til er áskrift fyrir tilkynninguna \"%s\" fyrir notandahópinn %s", {shortDesc, typed},
                              3043173);
}

void _TTableGeUserNotifySubscribe::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GeUserNotifySubscribeObject& o = Obj();
  TzvField* number = FieldByNameZv("LinkNumber");
  // An inactive LinkNumber counts as nothing typed, so for a user or group the row is refused as
  // lacking a number, even if LinkRecId holds a link.
  const std::string typed = number != nullptr && number->Active() ? number->AsString() : std::string();
  const int32_t type = o.LinkType->AsInteger();
  std::string messages;
  TField* failed = nullptr;
  int32_t link = 0;
  if (type == _cbGeUserNotifyLinkTypeUser || type == _cbGeUserNotifyLinkTypeGroup) {
    const bool user = type == _cbGeUserNotifyLinkTypeUser;
    // The order of the two tests matters: with nothing typed, TypedLink is not called and link
    // stays 0. Otherwise link receives the RecordId here, and the messages below tell a missing
    // number from an unknown one.
    if (typed.empty() || (link = TypedLink()) == 0) failed = number;
    if (typed.empty())
      ThrowOrAddValidateMessage(user ? zvFormatString("Það verður að slá inn notanda", {}, 3043167)
                                     : zvFormatString("Það verður að slá inn notandahóp", {}, 3043169),
                                number, messages);
    else if (link == 0)
      ThrowOrAddValidateMessage(user ? zvFormatString("Notandi %s er ekki til", {typed}, 3043168)
                                     : zvFormatString("Notandahópur %s er ekki til.", {typed}, 3043170),
                                number, messages);
  } else {
    failed = o.LinkType;
    ThrowOrAddValidateMessage(zvFormatString("Nauðsynlegt að velja tegund", {}, 3043171), o.LinkType, messages);
  }
  // A link other than 0 means that the type is user or group and the typed id was found. Only then
  // is there a definite party to check for an existing subscription.
  if (link != 0) {
    if (const std::string taken = TakenRefusal(link, typed); !taken.empty()) {
      if (failed == nullptr) failed = o.LinkType;
      ThrowOrAddValidateMessage(taken, o.LinkType, messages);
    }
  }
  ThrowValidateMessageIfNeeded(messages, failed);
  // Marks the row as validated for InternalPost, which repeats the duplicate rule under the lock;
  // a row refused above does not get this far.
  NoteRulesAsked();
}

}  // namespace zv

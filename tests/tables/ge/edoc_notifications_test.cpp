// E-documents name their parties and go with their text lines; notifications are one per type and
// subscriptions one per notification and user or group.
#include "tables/ge/edoc_notifications.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_customer.h"
#include "tables/system/user_groups.h"
#include "tests/tables/ge/ge_fixture.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv::testing {
namespace {

class EdocsAndNotifications : public GeTableTest {
protected:
  int32_t AddNotification(int type, const char* text) {
    _TTableGeUserNotification n(db_.get());
    n.Open();
    n.Insert();
    n.Obj().NotifyType->SetAsInteger(type);
    n.Obj().ShortDesc->SetAsString(text);
    n.ValidatePost();
    return n.Obj().RecordId->AsInteger();
  }
  std::string Subscribe(int32_t notification, int linkType, const std::string& number) {
    _TTableGeUserNotifySubscribe s(db_.get());
    s.Open();
    TzvField* typed = s.FieldByNameZv("LinkNumber");
    typed->SetActive(true);
    return PostNew(s, [&](GeUserNotifySubscribeObject& o) {
      o.NotifyRecId->SetAsInteger(notification);
      o.LinkType->SetAsInteger(linkType);
      typed->SetAsString(number);
    });
  }
};

TEST_F(EdocsAndNotifications, APartyIsNamedAsCustomerOrVendorByItsSideOfTheSaleWhicheverWayTheMessageWent) {
  _TTableARCustomer c(db_.get());
  c.Open();
  c.Insert();
  c.Obj().Number->SetAsString("5501");
  c.Obj().Name->SetAsString("Hafnarbúðin ehf.");
  c.Post();
  _TTableAPVendor v(db_.get());
  v.Open();
  v.Insert();
  v.Obj().Number->SetAsString("6601");
  v.Obj().Name->SetAsString("Heildsalan hf.");
  v.Post();
  constexpr int kIn = _cbUBLMsgTransferInbound, kOut = _cbUBLMsgTransferOutbound;
  // An invoice or credit note (actions 0 to 2) goes from the seller to the buyer, an order (6)
  // from the buyer to the seller; the buyer is a customer and the seller a vendor.
  struct Case {
    const char* source;
    const char* destination;
    int transfer, action;
    const char* sourceName;
    const char* destinationName;
  };
  const Case cases[] = {
      {"", "KT:5501", kIn, 0, "", "Hafnarbúðin ehf."},
      {"", "KT:5501", kIn, 4, "", ""},  // a statement names no party
      {"KT:6601", "", kIn, 0, "Heildsalan hf.", ""},  // a received invoice: its seller
      {"", "KT:5501", kOut, 0, "", "Hafnarbúðin ehf."},  // a sent invoice: its buyer
      {"", "KT:5501", kOut, 1, "", "Hafnarbúðin ehf."},  // a sent credit note: its buyer
      {"KT:5501", "", kIn, 6, "Hafnarbúðin ehf.", ""},  // a received order: its buyer
      {"", "KT:6601", kOut, 6, "", "Heildsalan hf."},    // a sent order: its seller
      {"KT:5501", "KT:6601", kOut, 0, "", ""},  // a sent invoice's parties are never looked up the other way
      {"GLN 1", "KT:5501", kIn, 0, "", "Hafnarbúðin ehf."},  // no key in the source's info
  };
  _TTableGeUBLHead h(db_.get());
  h.Open();
  for (const Case& c : cases) {
    h.Insert();
    h.Obj().SourcePartyInfo->SetAsString(c.source);
    h.Obj().DestinationPartyInfo->SetAsString(c.destination);
    h.Obj().Transfer->SetAsInteger(c.transfer);
    h.Obj().MessageAction->SetAsInteger(c.action);
    h.Post();
  }
  TzvField* source = h.FieldByNameZv("SourcePartyName");
  TzvField* destination = h.FieldByNameZv("DestinationPartyName");
  source->SetActive(true);
  destination->SetActive(true);
  h.First();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " > " + c.destination + " transfer " + std::to_string(c.transfer) +
                 " action " + std::to_string(c.action));
    EXPECT_EQ(source->AsString(), c.sourceName);
    EXPECT_EQ(destination->AsString(), c.destinationName);
    h.Next();
  }
  // A message goes with its lines.
  h.First();
  const int32_t head = h.Obj().RecordId->AsInteger();
  _TTableGeUBLLines l(db_.get());
  l.Open();
  for (int i = 0; i < 2; ++i) {
    l.Insert();
    l.Obj().HeadId->SetAsInteger(head);
    l.Obj().TheMemo->SetAsString("<Invoice/>");
    l.Post();
  }
  h.Delete();
  EXPECT_EQ(l.RecordCount(), 0);
}

TEST_F(EdocsAndNotifications, ANotificationTypeIsUsedOnceAndEveryNotificationIsDescribed) {
  const int32_t id = AddNotification(1, "Reikningar");
  EXPECT_TRUE(Contains(PostRow<_TTableGeUserNotification>(*db_, [](GeUserNotificationObject& o) {
                         o.NotifyType->SetAsInteger(1);
                         o.ShortDesc->SetAsString("Aftur");
                       }),
                       "Það er til tilkynning af tegundinni Rafrænt viðskiptaskjal."));
  EXPECT_TRUE(Contains(PostRow<_TTableGeUserNotification>(*db_, [](GeUserNotificationObject& o) {
                         o.ShortDesc->SetAsString("Engin tegund");
                       }),
                       "Það verður að skilgreina tegund tilkynningar."));
  EXPECT_TRUE(Contains(PostRow<_TTableGeUserNotification>(*db_, [](GeUserNotificationObject& o) {
                         o.NotifyType->SetAsInteger(2);
                       }),
                       "Það verður að fylla út lýsingu"));
  // Saving the notification itself again is allowed.
  _TTableGeUserNotification n(db_.get());
  n.Open();
  n.SetIndexNumber(0);
  ASSERT_TRUE(n.Findkey({Variant(id)}));
  n.Edit();
  n.Obj().ShortDesc->SetAsString("Reikningar inn");
  n.ValidatePost();
}

TEST_F(EdocsAndNotifications, APartySubscribesOnceToANotification) {
  _TTableUserGroupHead g(db_.get());
  g.Open();
  g.Insert();
  g.Obj().UserGroupId->SetAsString("BOKH");
  g.Obj().Name->SetAsString("Bókhald");
  g.Post();
  const int32_t invoices = AddNotification(1, "Reikningar");
  const int32_t other = AddNotification(2, "Pantanir");
  struct Case {
    int32_t notification;
    int linkType;
    const char* number;
    const char* message;
  };
  const Case cases[] = {
      {invoices, 2, "admin", ""},
      {invoices, 2, "admin", "Til er áskrift fyrir tilkynninguna \"Reikningar\" fyrir notandann admin"},
      {other, 2, "admin", ""},
      {invoices, 1, "BOKH", ""},
      {invoices, 1, "BOKH", "Til er áskrift fyrir tilkynninguna \"Reikningar\" fyrir notandahópinn BOKH"},
      {invoices, 2, "enginn", "Notandi enginn er ekki til"},
      {invoices, 1, "", "Það verður að slá inn notandahóp"},
      {invoices, 0, "admin", "Nauðsynlegt að velja tegund"},
  };
  for (const Case& c : cases) {
    const std::string message = Subscribe(c.notification, c.linkType, c.number);
    EXPECT_EQ(message.empty(), *c.message == 0) << message;
    EXPECT_TRUE(Contains(message, c.message)) << message;
  }
  // The stored link shows as the party's id and name again.
  _TTableGeUserNotifySubscribe s(db_.get());
  s.Open();
  for (const char* f : {"LinkNumber", "LinkName", "NotificationName"}) s.FieldByNameZv(f)->SetActive(true);
  s.First();
  EXPECT_EQ(s.FieldByNameZv("LinkNumber")->AsString(), "admin");
  EXPECT_EQ(s.FieldByNameZv("NotificationName")->AsString(), "Reikningar");
  s.Edit();
  s.Obj().LinkType->SetAsInteger(1);
  EXPECT_EQ(s.FieldByNameZv("LinkNumber")->Viewid, 12056);
  s.Cancel();
}

}  // namespace
}  // namespace zv::testing

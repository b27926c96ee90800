// Writes through the tables, so that the batch's counters, the stages' numbers and the texts kept
// as memos agree with the records.
#include "tools/install/demo/in/payment_batches_and_requests.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/balances_shares.h"
#include "tables/ge/car_requests.h"
#include "tables/ge/communication_log.h"
#include "tables/ge/company_extra.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/employee_links.h"
#include "tables/ge/general_records.h"
#include "tables/ge/payment_batches.h"
#include "tables/in/warehouses.h"
#include "tools/install/demo_steps.h"
#include "tools/install/installation_maker.h"

namespace zv {

namespace {

// Inserts one record through table class T, lets fill set its fields and returns its RecordId. The
// table object ends with the call, so the id is what callers keep to tie child rows to the record.
// The id is read after Post, when the record is written. No search is made first, so each call
// adds a record.
template <class T, class Fill>
int32_t PaymentBatchesWrite(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
  return t.Obj().RecordId->AsInteger();
}

// A batch of wages with one line open, one in error and one paid.
void FillPaymentBatch(TzvDefaultDatabase& db, uint32_t today) {
  const int32_t batch = PaymentBatchesWrite<_TTableGePaymentBatch>(db, [&](GePaymentBatchObject& o) {
    o.BatchType->SetAsInteger(3);
    o.BatchNumber->SetAsInteger(1);
    o.Description->SetAsString("Greiðslur til lánardrottna");
    o.SSNumber->SetAsString("5501692399");
    o.BankCode->SetAsString("0111");
    o.BankAccGroup->SetAsString("26");
    o.BankAccount->SetAsString("012345");
  });
  struct Line {
    double amount;
    const char* reference;
    int status;
  };
  // Status 0 is the open line, 1 the one in error and 3 the paid one.
  const Line lines[] = {{125000, "LD-1001", 0}, {48700, "LD-1002", 1}, {310500, "LD-1003", 3}};
  _TTableGePaymentBatchLine l(&db);
  l.Open();
  for (const Line& line : lines) {
    l.Insert();
    l.Obj().HeadId->SetAsInteger(batch);
    l.Obj().Amount->SetAsFloat(line.amount);
    l.Obj().Reference->SetAsString(line.reference);
    l.Obj().BankCode->SetAsString("0515");
    l.Obj().BankAccGroup->SetAsString("26");
    l.Obj().BankAccount->SetAsString("004455");
    l.Post();
    // A line is first posted without a status, then edited and posted again to get one, so the
    // table sees a new line followed by a change of status. The open line needs no second post.
    if (line.status == 0) continue;
    l.Edit();
    l.Obj().Status->SetAsInteger(line.status);
    // Only the paid line, here the one of 310500, carries a payment date.
    if (line.status == 3) l.Obj().PaymentDate->SetAsDate(today);
    l.Post();
  }
}

// Writes the document's head, then its text as separate line records. Each piece is a fragment:
// the first opens the Invoice element and the second closes it, so the XML is whole only when the
// pieces are joined in the order they were posted.
void FillEDocument(TzvDefaultDatabase& db) {
  const int32_t head = PaymentBatchesWrite<_TTableGeUBLHead>(db, [](GEUBLHeadObject& o) {
    o.MessageAction->SetAsInteger(0);
    o.MessageId->SetAsString("INV-2024-0001");
    o.SourcePartyInfo->SetAsString("KT:5501692399");
    o.DestinationPartyInfo->SetAsString("KT:0103852379");
    o.ReferenceNo->SetAsString("1001");
  });
  const char* pieces[] = {"<Invoice><ID>1001</ID>", "<PayableAmount>12500</PayableAmount></Invoice>"};
  _TTableGeUBLLines lines(&db);
  lines.Open();
  for (const char* piece : pieces) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(head);
    lines.Obj().TheMemo->SetAsString(piece);
    lines.Post();
  }
}

// The notification goes first because the subscription refers to it by record id.
void FillNotification(TzvDefaultDatabase& db) {
  const int32_t notification = PaymentBatchesWrite<_TTableGeUserNotification>(db, [](GeUserNotificationObject& o) {
    o.NotifyType->SetAsInteger(1);
    o.ShortDesc->SetAsString("Nýr rafrænn reikningur");
  });
  _TTableGeUserNotifySubscribe s(&db);
  s.Open();
  // LinkNumber is reached by name and made active before the insert. The pointer is kept so that
  // the value can be set once the new row exists, after its link type.
  TzvField* number = s.FieldByNameZv("LinkNumber");
  number->SetActive(true);
  s.Insert();
  s.Obj().NotifyRecId->SetAsInteger(notification);
  s.Obj().LinkType->SetAsInteger(2);
  number->SetAsString("admin");
  s.ValidatePost();
}

// One record per stage: the first stays open, the second is processed, the third completed.
void FillCorrectiveActions(TzvDefaultDatabase& db) {
  // The actions below name warehouse "01", so it is written before them.
  PaymentBatchesWrite<_TTableInWarehouse>(db, [](InWarehouseObject& o) {
    o.Code->SetAsString("01");
    o.Name->SetAsString("Aðallager");
  });
  const char* issues[] = {"Skemmd vara við móttöku", "Röng vara afgreidd", "Vantaði í sendingu"};
  // Each pass starts a fresh open action and carries it as far as its stage says: pass 0 stops
  // after the post, pass 1 after MoveToProcessed, and pass 2 goes on to completed. The root cause
  // category follows the pass, giving 1, 2 and 3.
  for (int stage = 0; stage < 3; ++stage) {
    _TTableGeCARSystemItemsOpen open(&db);
    open.Open();
    TzvField* issue = open.FieldByNameZv("DESCRIPTION_OF_ISSUE");
    issue->SetActive(true);
    open.Insert();
    open.Obj().CARType->SetAsInteger(0);
    open.Obj().Warehouse->SetAsString("01");
    open.Obj().RootCauseDepartment->SetAsInteger(1);
    open.Obj().RootCauseCategory->SetAsInteger(stage + 1);
    issue->SetAsString(issues[stage]);
    open.ValidatePost();
    if (stage == 0) continue;
    // Moves the record just posted, on which the table still stands, so nothing may reposition it
    // between the post and this call.
    open.MoveToProcessed();
    if (stage == 1) continue;
    _TTableGeCARSystemItemsProcessed processed(&db);
    processed.Open();
    processed.SetIndexNumber(1);
    // The action from pass 1 is already processed and has to stay so. Taking the last record on
    // index 1 relies on the action just moved sorting after it; otherwise the wrong one would be
    // completed.
    processed.Last();
    processed.MoveToCompleted();
  }
}

void FillRequestsAndLocations(TzvDefaultDatabase& db) {
  // Both settings are stored before the request table is opened, so the start of the number series
  // is in place when the request is inserted. The request is given no number here.
  db.SetGeCtrlNumber(157, 1);
  db.SetGeCtrlString(97, kDemoJobRequestStart);
  _TTableGeRequest r(&db);
  // The type is set on the table before it is opened, and the record itself does not repeat it.
  r.SetRequestType(1);
  r.Open();
  TzvField* description = r.FieldByNameZv("ExtraDesc");
  description->SetActive(true);
  r.Insert();
  r.Obj().Description->SetAsString("Viðgerð á lyftara");
  r.Obj().Priority->SetAsInteger(2);
  description->SetAsString("Lyftari í vöruhúsi lekur olíu.");
  r.Post();
  const std::pair<const char*, const char*> locations[] = {{"A1", "Vöruhús, rekki A"}, {"B2", "Verslun, lager"}};
  // The lambda below captures the structured bindings code and text, which standard C++ allows
  // from C++20 on.
  for (auto [code, text] : locations)
    PaymentBatchesWrite<_TTableGELocation>(db, [&](GELocationObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString(text);
    });
}

void FillCommunications(TzvDefaultDatabase& db, uint32_t today) {
  _TTableGECommunication c(&db);
  // Member type and member are properties of the table, set before it is opened. The rows below do
  // not name a member, so both communications depend on these two lines.
  c.MemberType = 1;
  c.WorkingMember = "0103852379";
  c.Open();
  const char* texts[] = {"Hringdi vegna reiknings 1001", "Sendi afrit af reikningi"};
  for (int i = 0; i < 2; ++i) {
    c.Insert();
    // Dated by the day the demo is made, at fixed hours, so two demos of one seed agree.
    c.Obj().Date->SetAsDateTime(PervasiveDateToDate(today) + (10 + i) / 24.0);
    c.Obj().TheMemo->SetAsString(texts[i]);
    c.Post();
  }
}

void FillJobTitlesAndExtra(TzvDefaultDatabase& db, const std::string& company) {
  const std::pair<const char*, const char*> titles[] = {{"VST", "Verkstjóri"}, {"BOK", "Bókari"}};
  for (auto [code, text] : titles) {
    // A new table object is opened for each title, so no state passes from one title to the next.
    _TTableGeJobTitles t(&db);
    t.Open();
    t.Insert();
    t.FieldByNameZv("Code")->SetAsString(code);
    t.FieldByNameZv("Description")->SetAsString(text);
    t.ValidatePost();
  }
  // The company id comes from the demo context, which ties this row to the company being filled;
  // the other values are the same for each company.
  PaymentBatchesWrite<_TTableGeCompanyExtra>(db, [&](GeCompanyExtraObject& o) {
    o.CompanyId->SetAsString(company);
    o.VATNumber->SetAsString("12345");
    o.IBANNumber->SetAsString("IS140159260076545510730339");
    o.SWIFTCode->SetAsString("NBIIISRE");
    o.UBLName->SetAsString("Demo ehf.");
    o.UBLUserName->SetAsString("skeyti");
    o.UBLPassword->SetAsString("Sk3yt1-lykilord");
    o.UBLEncodeKey->SetAsString("9f2c4e7a1b3d5f60");
  });
}

void FillOpeningBalances(TzvDefaultDatabase& db, uint32_t today) {
  _TTableGeSaldoHead head(&db);
  _TTableGeSaldoLine lines(&db);
  // The lines' type is set before they are opened and has to match the type 0 written to the head
  // below.
  lines.SetSaldoType(0);
  head.Open();
  lines.Open();
  head.Insert();
  head.Obj().SaldoType->SetAsInteger(0);
  head.Obj().Description->SetAsString("Opnunarstöður skuldunauta");
  head.Post();
  // The lines are attached after the head is posted, and the detail range then confines them to
  // that head. They set no head id of their own, so attaching them earlier would leave them
  // without a record to belong to.
  head.ActiveDetail(&lines);
  head.SetDetailRange(true);
  const std::pair<const char*, double> balances[] = {{"0103852379", 45000}, {"5501692399", 12800}};
  for (auto [account, amount] : balances) {
    lines.Insert();
    lines.Obj().Account->SetAsString(account);
    lines.Obj().SaldoDate->SetAsDate(today);
    lines.Obj().Amount->SetAsFloat(amount);
    lines.Post();
  }
  // Locals are destroyed in reverse order, lines before head, so the head must let go of its
  // detail while the lines still exist.
  head.ActiveDetail(nullptr);
}

void FillConnection(TzvDefaultDatabase& db) {
  _TTableGeDBConnections c(&db);
  c.Open();
  c.Insert();
  c.Obj().KeyId->SetAsString(kDemoConnectionKey);
  c.Obj().Description->SetAsString("Launakerfi");
  c.Obj().UserId->SetAsString("laun");
  c.Obj().Psw->SetAsString("L4un-2024");
  // Server, database and the extra connection text are set together by the table, between Insert
  // and Post, so they go into the same record as the key and user.
  c.SetServerAndDatabase("gagnathjonn", "laun", "Password=L4un-2024");
  c.Post();
}

}  // namespace

void FillPaymentBatchesAndRequestsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // The date is read once and passed on, so the paid line, the communications and the opening
  // balances share one day even if the run passes midnight.
  const uint32_t today = MachineDate();
  // The fills can run in any order: each creates the parent records its own rows refer to, and no
  // ids pass between them.
  FillPaymentBatch(db, today);
  FillEDocument(db);
  FillNotification(db);
  FillCorrectiveActions(db);
  FillRequestsAndLocations(db);
  FillCommunications(db, today);
  FillJobTitlesAndExtra(db, context.Company.CompanyId);
  FillOpeningBalances(db, today);
  FillConnection(db);
}

}  // namespace zv

// Two users at the same moment on the general tables' rules of one row per something: a location
// code, a group code of a type, a notification or task of a type, a user's subscription to a
// notification, a payroll day, a picture linked to a record, its main picture, a currency's link
// of a type, the seeded service addresses, the entries of one party's communication log, the
// counters of one payment batch whose lines two users add or pay, and the numbers of two
// corrective-action records. Each station reads what it works on, then both write at once; what is
// stored is what one write, or the two in turn, leave, and a refusal is the rule's words, never
// the record manager's status.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/car_requests.h"
#include "tables/ge/communication_log.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/forms_tasks.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/time_clock.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/payment_batches.h"
#include "tables/ge/picture_services.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

class GeTwoUsers : public CompanyTest {
protected:
  template <class T>
  void DeleteAll() {
    T t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.First()) t.Delete();
  }
  // A fresh payment batch (the only one) with `lines` unpaid lines of 100 each.
  void NewBatchWithLines(int lines) {
    DeleteAll<_TTableGePaymentBatchLine>();
    DeleteAll<_TTableGePaymentBatch>();
    _TTableGePaymentBatch b(db_.get());
    b.Open();
    b.Insert();
    b.Obj().BatchType->SetAsInteger(3);
    b.Post();
    for (int i = 0; i < lines; ++i) {
      _TTableGePaymentBatchLine l(db_.get());
      l.Open();
      l.Insert();
      l.Obj().HeadId->SetAsInteger(b.Obj().RecordId->AsInteger());
      l.Obj().Amount->SetAsFloat(100);
      l.Post();
    }
  }
  static int32_t TheBatch(TzvDefaultDatabase& db) {
    _TTableGePaymentBatch b(&db);
    b.Open();
    b.First();
    return b.Obj().RecordId->AsInteger();
  }
  // The batch's total and line count match its lines, and (paid >= 0) its paid count and status.
  bool BatchCountsAgree(double total, int lines, int paid) {
    _TTableGePaymentBatch b(db_.get());
    b.Open();
    b.First();
    const GePaymentBatchObject& o = b.Obj();
    const int stored = Count<_TTableGePaymentBatchLine>([](auto&) { return true; });
    if (stored != lines || o.PaymentCount->AsInteger() != lines || o.TotalAmount->AsFloat() != total) return false;
    return paid < 0 || (o.PaidCount->AsInteger() == paid && o.BatchStatus->AsInteger() == 2);
  }
  // A party's contact log, opened on the party `member` (a customer) and ready for a new entry.
  static std::unique_ptr<_TTableGECommunication> PartyLog(TzvDefaultDatabase& db, const std::string& member) {
    auto t = std::make_unique<_TTableGECommunication>(&db);
    t->MemberType = 1;
    t->WorkingMember = member;
    t->Open();
    return t;
  }
  int EntriesOf(const std::string& member) {
    return Count<_TTableGECommunication>([&](auto& t) { return t.Obj().Member->DisplayText() == member; });
  }
  template <class T>
  int Count(const std::function<bool(T&)>& mine) {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += mine(t) ? 1 : 0;
    return n;
  }
};

// A case: what a station does (calling together() once it has read what it works on), the rows of
// the round counted afterwards, and what a refusal must say (empty: both writes are to be taken).
struct TGeRace {
  const char* Name;
  std::function<void(int round)> Prepare;
  std::function<void(TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together)> Work;
  std::function<int(int round)> Stored;
  int Wanted;
  std::string Refusal;
};

TEST_F(GeTwoUsers, OneRowPerThingHoldsWhenTwoWriteAtOnce) {
  // The standard rows a list opened empty fills itself with.
  const int standardRows = Count<_TTableGeCommunicationProp>([](auto&) { return true; });
  db_->SetGeCtrlNumber(83, 1);  // the company keeps its own currencies
  {
    _TTableCurrencyHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString("USD");
    h.Post();
  }
  auto imagesOf = [&](int32_t record, bool mainOnly) {
    return Count<_TTableGeImageLink>([=](auto& t) {
      return t.Obj().TableId->AsInteger() == IDTABLEARCUSTOMERS && t.Obj().TableRecordId->AsInteger() == record &&
             (!mainOnly || t.Obj().ImageType->AsInteger() == 0);
    });
  };
  // A table whose rule allows one row per value: each station fills a new row alike, validates,
  // and posts once both have.
  auto oneRowOf = [&]<class T>(const char* name, std::function<void(T&)> fill, const char* refusal) {
    return TGeRace{name, [&](int) { DeleteAll<T>(); },
                   [fill](TzvDefaultDatabase& db, int, int, const std::function<void()>& together) {
                     T t(&db);
                     t.Open();
                     t.Insert();
                     fill(t);
                     t.Validate(nullptr);
                     together();
                     t.Post();
                   },
                   [&](int) { return Count<T>([](auto&) { return true; }); }, 1, refusal};
  };
  const std::vector<TGeRace> cases = {
      oneRowOf.operator()<_TTableGELocation>(
          "one location code", [](auto& t) { t.Obj().Code->SetAsString("LAGER"); },
          "Þegar er til færsla fyrir tiltekið auðkenni (LAGER)"),
      oneRowOf.operator()<_TTableGeUserNotification>(
          "one notification of a type",
          [](auto& t) {
            t.Obj().NotifyType->SetAsInteger(1);
            t.Obj().ShortDesc->SetAsString("Pantanir");
          },
          "Það er til tilkynning af tegundinni"),
      oneRowOf.operator()<_TTableGeTasks>(
          "one task of a type",
          [](auto& t) {
            t.Obj().TaskType->SetAsInteger(1);
            t.Obj().Description->SetAsString("Afrit");
          },
          "Það er til verkefni af tegundinni"),
      oneRowOf.operator()<_TTableGeGroups>(
          "one code of a group type",
          [](auto& t) {
            t.Obj().GroupType->SetAsInteger(28);
            t.Obj().Group->SetAsString("SEIN");
          },
          "Þegar er til færsla með þessu gildi!"),
      oneRowOf.operator()<_TTableGeTimeClockPayrollDays>(
          "one payroll day",
          [](auto& t) {
            t.Obj().FDate->SetAsDate(PackDate(2026, 12, 16));
            t.Obj().Description->SetAsString("Launadagur");
          },
          "Þegar er til færsla fyrir valda dagsetningu"),
      {"one picture linked twice to one record", nullptr,
       [](TzvDefaultDatabase& db, int round, int, const std::function<void()>& together) {
         GetGeImageLinkTable(db);  // the table open before the two start
         together();
         AddPictureToRecord(db, IDTABLEARCUSTOMERS, 100 + round, "myndir", "a.jpg");
       },
       [&](int round) { return imagesOf(100 + round, false); }, 1, "Þessi mynd er núþegar tengd þessari færslu"},
      {"two main pictures of one record", nullptr,
       [](TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together) {
         GetGeImageLinkTable(db);
         together();
         SavePictureToTable(db, IDTABLEARCUSTOMERS, 200 + round, "myndir", station == 0 ? "a.jpg" : "b.jpg");
       },
       [&](int round) { return imagesOf(200 + round, true); }, 1, ""},
      {"one currency linked twice", [&](int) { DeleteAll<_TTableGeCurrencyLink>(); },
       [](TzvDefaultDatabase& db, int, int, const std::function<void()>& together) {
         _TTableGeCurrencyLink t(&db);
         t.Open();
         t.Insert();
         t.Obj().CurrencyCode->SetAsString("USD");
         t.Validate(nullptr);
         together();
         t.Post();
       },
       [&](int) { return Count<_TTableGeCurrencyLink>([](auto&) { return true; }); }, 1,
       "Það er nú þegar til tenging fyrir gjaldmiðilinn USD"},
      {"one user subscribed twice to one notification",
       [&](int) {
         DeleteAll<_TTableGeUserNotifySubscribe>();
         DeleteAll<_TTableGeUserNotification>();
         _TTableGeUserNotification n(db_.get());
         n.Open();
         n.Insert();
         n.Obj().NotifyType->SetAsInteger(2);
         n.Obj().ShortDesc->SetAsString("Reikningar");
         n.Post();
       },
       [](TzvDefaultDatabase& db, int, int, const std::function<void()>& together) {
         _TTableGeUserNotification n(&db);
         n.Open();
         n.First();
         _TTableGeUserNotifySubscribe t(&db);
         t.Open();
         TzvField* typed = t.FieldByNameZv("LinkNumber");
         typed->SetActive(true);
         t.Insert();
         t.Obj().NotifyRecId->SetAsInteger(n.Obj().RecordId->AsInteger());
         t.Obj().LinkType->SetAsInteger(2);
         typed->SetAsString("admin");
         t.Validate(nullptr);
         together();
         t.Post();
       },
       [&](int) { return Count<_TTableGeUserNotifySubscribe>([](auto&) { return true; }); }, 1,
       "Til er áskrift fyrir tilkynninguna \"Reikningar\" fyrir notandann admin"},
      {"the service addresses seeded by two", [&](int) { DeleteAll<_TTableGeURLs>(); },
       [](TzvDefaultDatabase& db, int, int, const std::function<void()>& together) {
         together();
         _TTableGeURLs t(&db);
         t.Open();
       },
       [&](int) { return Count<_TTableGeURLs>([](auto&) { return true; }); }, _TTableGeURLs::kSeededServices, ""},
      {"two users opening an empty standard list",
       [&](int) {
         _TTableGeCommunicationProp t(db_.get());
         t.Open();
         for (t.First(); !t.Eof();) t.Delete();
       },
       [](TzvDefaultDatabase& db, int, int, const std::function<void()>& together) {
         together();
         _TTableGeCommunicationProp t(&db);
         t.Open();
       },
       [&](int) { return Count<_TTableGeCommunicationProp>([](auto&) { return true; }); }, standardRows, ""},
      {"two entries of one party's log", nullptr,
       [](TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together) {
         auto t = PartyLog(db, "55" + std::to_string(round));
         t->Insert();
         t->Obj().TheMemo->SetAsString(station == 0 ? "Hringdi" : "Skrifaði");
         t->Validate(nullptr);
         together();
         t->Post();
       },
       [&](int round) { return EntriesOf("55" + std::to_string(round)); },
       2, ""},
      // Numbered inside a transaction, a line another user inserted under the same head is seen only
      // once that user commits, and a number both chose fails at the later commit, too late to
      // choose again: the first entry waits uncommitted while the second is logged.
      {"two entries of one party's log, each in a wider transaction", nullptr,
       [](TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together) {
         auto t = PartyLog(db, "66" + std::to_string(round));
         if (station == 1) together();
         db.StartTransaction();
         t->Insert();
         t->Obj().TheMemo->SetAsString(station == 0 ? "Hringdi" : "Skrifaði");
         t->Post();
         if (station == 0) {
           together();
           std::this_thread::sleep_for(std::chrono::milliseconds(300));
         }
         db.Commit();
       },
       [&](int round) { return EntriesOf("66" + std::to_string(round)); },
       2, ""},
      {"one rate of a currency a day", nullptr,
       [](TzvDefaultDatabase& db, int round, int station, const std::function<void()>& together) {
         _TTableCurrencyHead h(&db);
         _TTableCurrencyLine t(&db);
         h.Open();
         t.Open();
         h.First();
         h.ActiveDetail(&t);
         h.SetDetailRange(true);
         t.Insert();
         t.Obj().CurrencyDate->SetAsDate(PackDate(2024, 2, 1 + round));
         t.Obj().RateSell->SetAsFloat(station == 0 ? 138.25 : 139.5);
         t.Validate(nullptr);
         together();
         t.Post();
       },
       [&](int round) {
         return Count<_TTableCurrencyLine>(
             [&](auto& t) { return t.Obj().CurrencyDate->AsDate() == PackDate(2024, 2, 1 + round); });
       },
       1, "er þegar til"},
      {"two lines added to one payment batch", [&](int) { NewBatchWithLines(0); },
       [](TzvDefaultDatabase& db, int, int station, const std::function<void()>& together) {
         _TTableGePaymentBatchLine l(&db);
         l.Open();
         l.Insert();
         l.Obj().HeadId->SetAsInteger(TheBatch(db));
         l.Obj().Amount->SetAsFloat(station == 0 ? 100 : 250);
         together();
         l.Post();
       },
       [&](int) { return BatchCountsAgree(350, 2, -1) ? 2 : -1; }, 2, ""},
      {"two lines of one batch paid at once", [&](int) { NewBatchWithLines(2); },
       [](TzvDefaultDatabase& db, int, int station, const std::function<void()>& together) {
         _TTableGePaymentBatchLine l(&db);
         l.Open();
         l.SetRange({Variant(TheBatch(db))}, {Variant(TheBatch(db))});
         l.First();
         if (station == 1) l.Next();
         l.Edit();
         l.Obj().Status->SetAsInteger(3);
         together();
         l.Post();
       },
       [&](int) { return BatchCountsAgree(200, 2, 2) ? 2 : -1; }, 2, ""},
      {"two corrective-action records opened at once", [&](int) { DeleteAll<_TTableGeCARSystemItemsOpen>(); },
       [](TzvDefaultDatabase& db, int, int, const std::function<void()>& together) {
         _TTableGeCARSystemItemsOpen t(&db);
         t.Open();
         t.Insert();
         t.Obj().RootCauseDepartment->SetAsInteger(1);
         t.Obj().RootCauseCategory->SetAsInteger(2);
         together();
         t.Post();
       },
       [&](int) {
         std::set<int32_t> numbers;
         _TTableGeCARSystemItemsOpen t(db_.get());
         t.Open();
         for (t.First(); !t.Eof(); t.Next()) numbers.insert(t.Obj().CARNumber->AsInteger());
         return static_cast<int>(numbers.size());
       },
       2, ""},
  };
  for (const TGeRace& c : cases) {
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / "two" / c.Name, TwoUserRounds(),
        {.Prepare = c.Prepare,
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect();
               try {
                 c.Work(*db, round, station, together);
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, c.Refusal, station, round, c.Name);
               }
             },
         .Check =
             [&](int round, int first, int second) -> std::string {
               const int stored = c.Stored(round);
               if (!c.Refusal.empty()) return OneTakenOneRefused(first, second, stored, c.Wanted);
               if (first == 0 && second == 0 && stored == c.Wanted) return "";
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                      std::to_string(stored) + " stored where " + std::to_string(c.Wanted) + " should be";
             }});
    EXPECT_TRUE(rounds.Failures.empty()) << c.Name << ": " << rounds.Failures.front();
  }
}

}  // namespace
}  // namespace zv::testing

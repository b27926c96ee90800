// Records moved to the end of another head (a subgroup to another group, a link to another
// subgroup, a fund set-up to another fund, a remittance line to another journal) while another
// user changed them: the move is refused, never written over the other user's change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/or/or_fund_payments.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_tables.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

class ORMovedRecords : public test::InstallationTest {
protected:
  // Posts a new record of T with the fields given as text; answers its field `answer`, 0 when the
  // table has none.
  template <class T>
  int32_t Add(std::initializer_list<std::pair<const char*, std::string>> values, const char* answer = "RecordId") {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (const auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
    TzvField* id = t.FieldByNameZv(answer);
    return id != nullptr ? id->AsInteger() : 0;
  }
  int32_t GroupHead(const std::string& group) {
    return Add<_TTableORGrouphead>({{"GroupType", "11"}, {"Group", group}, {"AllowMultiSelection", "1"}});
  }
  int32_t SubGroup(int32_t head, const std::string& code) {
    return Add<_TTableORGroupline>({{"HeadId", std::to_string(head)}, {"SubGroup", code}}, "LineId");
  }
  int32_t Journal() { return Add<_TTableORJournalHead>({{"Customer", "5501012340"}}); }
};

TEST_F(ORMovedRecords, ARecordAnotherUserChangedMeanwhileIsNotMovedOverTheChange) {
  // The record to move: found under `key` on the table's index `index`; `moveField` set to `to`
  // moves it, while the other user sets `changeField` to `changed`.
  struct Place {
    Variant key;
    std::string to;
  };
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TzvTable>(TzvDefaultDatabase*)> make;
    int index;
    std::function<Place()> rows;
    const char* moveField;
    const char* changeField;
    std::string changed;
  };
  const Case cases[] = {
      {"a subgroup to another group",
       [](TzvDefaultDatabase* db) { return std::make_unique<_TTableORGroupline>(db); }, kORLineById,
       [&] {
         const int32_t from = GroupHead("FYRSTI"), to = GroupHead("ANNAR");
         SubGroup(to, "A1");
         return Place{Variant(SubGroup(from, "F1")), std::to_string(to)};
       },
       "HeadId", "Description", "Breytt lýsing"},
      {"a link to another subgroup",
       [](TzvDefaultDatabase* db) { return std::make_unique<_TTableORGrouplink>(db); }, kORLinkByHeadMember,
       [&] {
         const int32_t head = GroupHead("TENGLAR");
         const int32_t from = SubGroup(head, "T1"), to = SubGroup(head, "T2");
         for (int32_t line : {from, to})
           Add<_TTableORGrouplink>({{"HeadId", std::to_string(head)}, {"LineId", std::to_string(line)},
                                    {"Member", line == from ? "10" : "11"}});
         return Place{Variant(head), std::to_string(to)};
       },
       "LineId", "Description", "Breytt lýsing"},
      {"a fund set-up to another fund",
       [](TzvDefaultDatabase* db) { return std::make_unique<_TTableORFundAmountSetup>(db); },
       _TTableORFundAmountSetup::kByFund,
       [&] {
         for (const char* fund : {"F1", "F2"}) Add<_TTableORFundAmountSetup>({{"FundCode", fund}});
         return Place{Variant(std::string("F1")), "F2"};
       },
       "FundCode", "CriteriaAmount", "500"},
      {"a remittance line to another journal",
       [](TzvDefaultDatabase* db) { return std::make_unique<_TTableORJournalLine>(db); }, 0,
       [&] {
         const int32_t from = Journal(), to = Journal();
         for (int32_t head : {from, to})
           Add<_TTableORJournalLine>({{"HeadId", std::to_string(head)}, {"Supporter", "0101302129"}});
         return Place{Variant(from), std::to_string(to)};
       },
       "HeadId", "Fund1Amount", "1000"},
  };
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("bjorn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Place place = c.rows();
    auto take = [&](TzvDefaultDatabase* db) {
      std::unique_ptr<TzvTable> t = c.make(db);
      t->Open();
      t->SetIndexNumber(c.index);
      t->SetRange({place.key}, {place.key});
      t->First();
      return t;
    };
    const std::unique_ptr<TzvTable> mine = take(db_.get());
    ASSERT_FALSE(mine->Eof());
    const std::string was = mine->FieldByNameZv(c.moveField)->AsString();
    mine->Edit();
    std::string theirText;
    {
      const std::unique_ptr<TzvTable> theirs = take(other.get());
      theirs->Edit();
      theirs->FieldByNameZv(c.changeField)->SetAsString(c.changed);
      theirText = theirs->FieldByNameZv(c.changeField)->AsString();
      theirs->Post();
    }
    mine->FieldByNameZv(c.moveField)->SetAsString(place.to);
    int status = 0;
    try {
      mine->Post();
    } catch (const EzvDatabaseError& e) {
      status = e.ErrorNumber;
    }
    EXPECT_EQ(status, 80);
    mine->Cancel();
    // The record stands where it stood, with the other user's change.
    const std::unique_ptr<TzvTable> stored = take(db_.get());
    if (stored->Eof()) {
      ADD_FAILURE() << "moved away";
      continue;
    }
    EXPECT_EQ(stored->FieldByNameZv(c.moveField)->AsString(), was);
    EXPECT_EQ(stored->FieldByNameZv(c.changeField)->AsString(), theirText);
  }
}

}  // namespace
}  // namespace zv::testing

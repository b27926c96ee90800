// Two users at once, one deleting a member, the other giving him a career, a membership period, an
// activity, an education, a group link or a fee: whoever comes first, no row is left naming a
// member who is gone. The member's
// delete and the row's write meet at the member's lock; the stations meet by files so that each
// order is met on purpose.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/base/base_transaction.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_terms.h"
#include "tables/ge/activity_link.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_member_tables.h"
#include "tables/ormember/or_member.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

enum class TRow { kCareer, kPeriod, kActivity, kEducation, kGroupLink, kFee };

struct TRowCase {
  TRow Row;
  const char* Member;  // a member of his own for each kind of row
  const char* Name;
};

constexpr TRowCase kRows[] = {
    {TRow::kCareer, "301", "career"},
    {TRow::kPeriod, "302", "membership period"},
    {TRow::kActivity, "303", "activity"},
    {TRow::kEducation, "304", "education"},
    {TRow::kGroupLink, "305", "group link"},
    {TRow::kFee, "306", "member fee"},
};

// The member group and subgroup the group links are written in.
constexpr const char* kGroup = "FELAGAR";
constexpr const char* kSubGroup = "A";

// How long a station keeps its transaction open after telling the other it is inside: ample time
// for the other's write or delete to reach the lock it waits at.
constexpr auto kHeld = std::chrono::milliseconds(500);
constexpr auto kLimit = std::chrono::seconds(120);

class ORMemberDeleteStations : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableORMember m(db_.get());
    m.Open();
    for (const TRowCase& c : kRows) {
      m.Insert();
      m.Obj().Number->SetAsString(c.Member);
      m.Obj().Name->SetAsString(std::string("Félagi ") + c.Member);
      m.Post();
    }
    _TTableORGrouphead heads(db_.get());
    heads.Open();
    heads.Insert();
    heads.Obj().GroupType->SetAsInteger(ORGroupType::kMembers);
    heads.Obj().Group->SetAsString(kGroup);
    heads.Post();
    _TTableORGroupline lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(heads.Obj().RecordId->AsInteger());
    lines.Obj().SubGroup->SetAsString(kSubGroup);
    lines.Post();
    // Fees are paid by the installation's claim mode.
    _TTableARPaymentModes modes(db_.get());
    modes.Open();
    modes.Insert();
    modes.Obj().Code->SetAsString("IB");
    modes.Post();
  }

  // Writes a row of the kind for the member: its fields set, validated when asked, `beforePost`
  // run, then posted.
  static void WriteRow(TzvDefaultDatabase& db, TRow row, const std::string& member, bool validate,
                       const std::function<void()>& beforePost) {
    auto post = [&](TzvTable& t) {
      if (validate) t.Validate(nullptr);
      beforePost();
      t.Post();
    };
    switch (row) {
      case TRow::kCareer: {
        _TTableORMemCareer t(&db);
        t.Open();
        t.Insert();
        t.Obj().Member->SetAsString(member);
        t.Obj().DateFrom->SetAsDate(PackDate(2021, 1, 1));
        post(t);
        break;
      }
      case TRow::kPeriod: {
        _TTableORMemberShip t(&db);
        t.Open();
        t.Insert();
        t.Obj().Member->SetAsString(member);
        t.Obj().DateFrom->SetAsDate(PackDate(2021, 1, 1));
        post(t);
        break;
      }
      case TRow::kActivity: {
        _TTableGeActivityLink t(&db);
        t.Open();
        t.Insert();
        t.FieldByNameZv("ActivityID")->SetAsInteger(1);
        t.FieldByNameZv("ActivityLinkType")->SetAsInteger(1);
        t.FieldByNameZv("LinkNumber")->SetAsString(member);
        post(t);
        break;
      }
      case TRow::kEducation: {
        _TTableORMemEducation t(&db);
        t.Open();
        t.Insert();
        t.Obj().Member->SetAsString(member);
        t.Obj().DateFrom->SetAsDate(PackDate(2021, 1, 1));
        post(t);
        break;
      }
      case TRow::kGroupLink: {
        const int32_t head = ORGetGroup(db, ORGroupType::kMembers, kGroup);
        const int32_t line = ORGetSubGroup(db, head, kSubGroup);
        _TTableORGrouplink t(&db);
        t.Open();
        t.Insert();
        t.Obj().HeadId->SetAsInteger(head);
        t.Obj().LineId->SetAsInteger(line);
        t.Obj().Member->SetAsString(member);
        post(t);
        break;
      }
      case TRow::kFee: {
        _TTableORMemberFee t(&db);
        t.Open();
        t.Insert();
        t.Obj().Member->SetAsString(member);
        t.Obj().DateFrom->SetAsDate(PackDate(2021, 1, 1));
        post(t);
        break;
      }
    }
  }

  // Deletes the member; answers whether he went (his delete may refuse).
  static bool DeleteMember(TzvDefaultDatabase& db, const std::string& member) {
    _TTableORMember m(&db);
    m.Open();
    m.SetIndexNumber(1);
    if (!m.Findkey({Variant(member)})) return false;
    try {
      m.Delete();
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

  bool MemberThere(const std::string& member) {
    _TTableORMember m(db_.get());
    m.Open();
    m.SetIndexNumber(1);
    return m.Findkey({Variant(member)});
  }

  // How many rows of the kind name the member (activities keep the number justified).
  int RowsOf(TRow row, const std::string& member) {
    auto count = [&](TzvTable& t, const char* field) {
      t.Open();
      int n = 0;
      for (t.First(); !t.Eof(); t.Next()) n += _BOff_(t.FieldByNameZv(field)->AsString()) == member ? 1 : 0;
      return n;
    };
    switch (row) {
      case TRow::kCareer: {
        _TTableORMemCareer t(db_.get());
        return count(t, "Member");
      }
      case TRow::kPeriod: {
        _TTableORMemberShip t(db_.get());
        return count(t, "Member");
      }
      case TRow::kActivity: {
        _TTableGeActivityLink t(db_.get());
        return count(t, "LinkNumber");
      }
      case TRow::kEducation: {
        _TTableORMemEducation t(db_.get());
        return count(t, "Member");
      }
      case TRow::kGroupLink: {
        _TTableORGrouplink t(db_.get());
        return count(t, "Member");
      }
      case TRow::kFee: {
        _TTableORMemberFee t(db_.get());
        return count(t, "Member");
      }
    }
    return 0;
  }

  std::filesystem::path Mark(const TRowCase& c, const char* what) {
    return dir_ / (std::string(c.Member) + "." + what);
  }

  // Runs the deleting station (0) and the writing station (1) for each kind of row in turn; each
  // writes what came of its work into a file of its own ("deleted"/"kept", "written"/"refused").
  void RunStations(const std::function<void(TzvDefaultDatabase&, const TRowCase&)>& deleter,
                   const std::function<void(TzvDefaultDatabase&, const TRowCase&)>& writer) {
    const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
      auto db = Connect(station == 0 ? "anna" : "bjorn");
      together();
      for (const TRowCase& c : kRows) (station == 0 ? deleter : writer)(*db, c);
      return 0;
    });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
  }

  static void Outcome(const std::filesystem::path& file, const std::string& text) {
    testing_company::Touch(file, text);
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A write of the kind that the writer tries, answering "written" or "refused".
  static std::string TryWrite(TzvDefaultDatabase& db, const TRowCase& c, bool validate,
                              const std::function<void()>& beforePost) {
    try {
      WriteRow(db, c.Row, c.Member, validate, beforePost);
      return "written";
    } catch (const Exception&) {
      return "refused";
    }
  }
};

// The delete comes first and holds the member while the other user validates and posts a row of
// his: the post waits for the delete and is refused; nothing names the member, who is gone.
TEST_F(ORMemberDeleteStations, ARowPostedWhileTheMemberIsBeingDeletedIsRefused) {
  RunStations(
      [&](TzvDefaultDatabase& db, const TRowCase& c) {
        bool deleted = false;
        RunInTransaction(&db, [&] {
          deleted = DeleteMember(db, c.Member);
          testing_company::Touch(Mark(c, "deleting"));
          testing_company::WaitForFile(Mark(c, "posting"), kLimit);
          std::this_thread::sleep_for(kHeld);
        });
        Outcome(Mark(c, "delete"), deleted ? "deleted" : "kept");
      },
      [&](TzvDefaultDatabase& db, const TRowCase& c) {
        testing_company::WaitForFile(Mark(c, "deleting"), kLimit);
        Outcome(Mark(c, "write"), TryWrite(db, c, true, [&] { testing_company::Touch(Mark(c, "posting")); }));
      });
  for (const TRowCase& c : kRows) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Read(Mark(c, "delete")), "deleted");
    EXPECT_EQ(Read(Mark(c, "write")), "refused");
    EXPECT_FALSE(MemberThere(c.Member));
    EXPECT_EQ(RowsOf(c.Row, c.Member), 0);
  }
}

// The row is validated while the member is there, another user deletes him, then the row is
// posted: it is refused as its validation refuses a member who is not there.
TEST_F(ORMemberDeleteStations, ARowValidatedBeforeTheMemberWasDeletedIsRefused) {
  RunStations(
      [&](TzvDefaultDatabase& db, const TRowCase& c) {
        testing_company::WaitForFile(Mark(c, "validated"), kLimit);
        const bool deleted = DeleteMember(db, c.Member);
        Outcome(Mark(c, "delete"), deleted ? "deleted" : "kept");
        testing_company::Touch(Mark(c, "deleted"));
      },
      [&](TzvDefaultDatabase& db, const TRowCase& c) {
        Outcome(Mark(c, "write"), TryWrite(db, c, true, [&] {
                  testing_company::Touch(Mark(c, "validated"));
                  testing_company::WaitForFile(Mark(c, "deleted"), kLimit);
                }));
      });
  for (const TRowCase& c : kRows) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Read(Mark(c, "delete")), "deleted");
    EXPECT_EQ(Read(Mark(c, "write")), "refused");
    EXPECT_EQ(RowsOf(c.Row, c.Member), 0);
  }
}

// The row is written first, in a transaction still open when the other user deletes the member:
// the delete waits for it, then takes the career, period, education, group link or fee with the
// member, and keeps a member whom an activity names. A plain post (no validation), as callers write rows.
TEST_F(ORMemberDeleteStations, ADeleteWhileARowIsBeingWrittenFindsTheRow) {
  RunStations(
      [&](TzvDefaultDatabase& db, const TRowCase& c) {
        testing_company::WaitForFile(Mark(c, "written"), kLimit);
        Outcome(Mark(c, "delete"), DeleteMember(db, c.Member) ? "deleted" : "kept");
      },
      [&](TzvDefaultDatabase& db, const TRowCase& c) {
        std::string outcome;
        RunInTransaction(&db, [&] {
          outcome = TryWrite(db, c, false, [] {});
          testing_company::Touch(Mark(c, "written"));
          std::this_thread::sleep_for(kHeld);
        });
        Outcome(Mark(c, "write"), outcome);
      });
  for (const TRowCase& c : kRows) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Read(Mark(c, "write")), "written");
    const bool activity = c.Row == TRow::kActivity;
    EXPECT_EQ(Read(Mark(c, "delete")), activity ? "kept" : "deleted");
    EXPECT_EQ(MemberThere(c.Member), activity);
    EXPECT_EQ(RowsOf(c.Row, c.Member), activity ? 1 : 0);
  }
}

// The deleting user's process has a lookup left standing on the careers (as a validation's
// check leaves its shared table) from before the other user's career was committed: the delete,
// under the member's lock, still finds that career and takes it with him.
TEST_F(ORMemberDeleteStations, ALookupLeftStandingHidesNoCareerFromTheDelete) {
  const TRowCase& c = kRows[0];
  {
    _TTableORMemCareer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(kRows[1].Member);
    t.Obj().DateFrom->SetAsDate(PackDate(2020, 1, 1));
    t.Post();
  }
  RunStations(
      [&](TzvDefaultDatabase& db, const TRowCase& row) {
        if (&row != &c) return;
        _TTableORMemCareer standing(&db);
        standing.Open();
        standing.SetIndexNumber(_TTableORMemCareer::kByMember);
        standing.First();
        testing_company::Touch(Mark(c, "looked"));
        testing_company::WaitForFile(Mark(c, "written"), kLimit);
        Outcome(Mark(c, "delete"), DeleteMember(db, c.Member) ? "deleted" : "kept");
      },
      [&](TzvDefaultDatabase& db, const TRowCase& row) {
        if (&row != &c) return;
        testing_company::WaitForFile(Mark(c, "looked"), kLimit);
        Outcome(Mark(c, "write"), TryWrite(db, c, true, [] {}));
        testing_company::Touch(Mark(c, "written"));
      });
  EXPECT_EQ(Read(Mark(c, "write")), "written");
  EXPECT_EQ(Read(Mark(c, "delete")), "deleted");
  EXPECT_EQ(RowsOf(c.Row, c.Member), 0);
}

}  // namespace
}  // namespace zv::testing

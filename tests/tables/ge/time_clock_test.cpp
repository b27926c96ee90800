// The time clock's tables: packed times in hours, a stamp's note that gains a dated line per post
// and goes with its row, the fields the company's settings hide, the department of the chosen
// employee, and the checks of open stamps and payroll days.
#include "tables/ge/time_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/payment_batches.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Posts stamps through the open, current and third stamp table, mostly by way of the common base
// class, and reads back what the post left: computed hours, note lines, the employee's department
// and the shown type. A stamp's note is stored apart from its row, under the table id and record
// id, so the tests fetch it with those two keys through NoteLines. Settings are control numbers
// written before a table is opened. One test runs two connections against the same stamp and
// expects a single winner.
class TimeClock : public GeTableTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The note of a row, its lines without the line ends.
  std::vector<std::string> NoteLines(int32_t tableId, int32_t recordId) {
    // The note is cut at each line feed and carriage returns are skipped, so "a\r\nb\r\n" gives
    // {"a", "b"}. A blank line within the note is kept as an empty string.
    const std::string memo = GetGeMemo(*db_, tableId, recordId, 100, 100);
    std::vector<std::string> lines;
    std::string line;
    for (char c : memo) {
      if (c == '\r') continue;
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    // Text after the last line feed is a line too, as with a note typed by hand; a note ending in
    // a line feed gains no empty line at the end.
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
};

TEST_F(TimeClock, PackedTimesReadAsHours) {
  struct Case {
    uint32_t Packed;
    double Hours;
  };
  // The last argument of PackTime counts hundredths of a second, 360,000 to the hour, so 90 of
  // them are 0.00025 hours. In the second case 36 seconds are 36 / 3600 = 0.01 hours.
  const Case cases[] = {
      {PackTime(7, 30, 0, 0), 7.5},
      {PackTime(0, 0, 36, 0), 0.01},
      {PackTime(1, 0, 0, 90), 1 + 90 / 360000.0},
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(zvTimeToDouble(c.Packed), c.Hours) << c.Packed;
  _TTableGETimeClockTrans t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Employee->SetAsString("1");
  t.Obj().WorkingTime->SetAsInteger(static_cast<int32_t>(PackTime(7, 30, 0, 0)));
  t.Post();
  // An edit that is taken back must leave the computed hours standing for the stored time, so the
  // field is read after the Cancel.
  t.Edit();
  t.Cancel();
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("WorkingTimeDouble")->AsFloat(), 7.5);
}

TEST_F(TimeClock, EachPostWithATextAddsOneDatedLineToTheNoteAndTheNoteGoesWithTheRow) {
  // The three tables have different row classes, so they are held by their base class and their
  // fields are reached by name.
  std::unique_ptr<TzvTable> tables[] = {std::make_unique<_TTableGEOpenTimeClock>(db_.get()),
                                        std::make_unique<_TTableGETimeClockTrans>(db_.get()),
                                        std::make_unique<_TTableGEPTimeClockTrans>(db_.get())};
  for (auto& t : tables) {
    t->Open();
    t->Insert();
    t->FieldByNameZv("Employee")->SetAsString("3");
    t->FieldByNameZv("StampInDate")->SetAsInteger(static_cast<int32_t>(PackDate(2026, 3, 2)));
    t->FieldByNameZv("StampInTime")->SetAsInteger(static_cast<int32_t>(PackTime(8, 5, 0, 0)));
    t->FieldByNameZv("Text")->SetAsString("Mætti");
    t->Post();
    const int32_t id = t->FieldByNameZv("RecordId")->AsInteger();
    // The expected prefix is put together from the row's own display texts, which keeps the test
    // independent of how dates and times are formatted.
    const std::string stamp = t->FieldByNameZv("StampInDate")->GetDisplayText() + " " +
                              t->FieldByNameZv("StampInTime")->GetDisplayText();
    EXPECT_EQ(NoteLines(t->TableID(), id), std::vector<std::string>{stamp + " - Mætti"}) << t->TableName();
    t->Edit();
    // Both lines carry the same date and time, because the prefix comes from the stamp-in fields
    // of the row and not from the moment of posting.
    t->FieldByNameZv("Text")->SetAsString("Fór");
    t->Post();
    EXPECT_EQ(NoteLines(t->TableID(), id),
              (std::vector<std::string>{stamp + " - Mætti", stamp + " - Fór"}))
        << t->TableName();
    // With the note not shown, a further line still goes under the stored ones.
    t->FieldByNameZv("MemoText")->SetActive(false);
    t->Edit();
    t->FieldByNameZv("Text")->SetAsString("Kom aftur");
    t->Post();
    EXPECT_EQ(NoteLines(t->TableID(), id).size(), 3u) << t->TableName();
    t->FieldByNameZv("MemoText")->SetActive(true);
    // A note edited by hand is saved on its own.
    t->Edit();
    // With Text empty the post adds no dated line, so what is left is just the hand-written text,
    // which has replaced the three earlier lines.
    t->FieldByNameZv("Text")->SetAsString("");
    t->FieldByNameZv("MemoText")->SetAsString("Handskráð");
    t->Post();
    EXPECT_EQ(NoteLines(t->TableID(), id), std::vector<std::string>{"Handskráð"});
    t->Delete();
    // The id was read before the delete, as the row that held it is gone by now.
    EXPECT_FALSE(HasGeMemo(*db_, t->TableID(), id, 100, 100)) << t->TableName();
  }
}

TEST_F(TimeClock, ANoteLongerThanItsShownFieldKeepsEveryLineThroughManyPosts) {
  _TTableGEOpenTimeClock t(db_.get());
  t.Open();
  t.Insert();
  t.FieldByNameZv("Employee")->SetAsString("3");
  t.FieldByNameZv("StampInDate")->SetAsInteger(static_cast<int32_t>(PackDate(2026, 3, 2)));
  t.FieldByNameZv("StampInTime")->SetAsInteger(static_cast<int32_t>(PackTime(8, 5, 0, 0)));
  // This first post has no text and so adds no line; the 80 posts below must therefore give
  // exactly 80.
  t.Post();
  const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
  // Some 40 characters a line: the note outgrows the 2,000 its field shows after some 50 posts.
  for (int i = 1; i <= 80; ++i) {
    t.Edit();
    t.FieldByNameZv("Text")->SetAsString("Verkþáttur númer " + std::to_string(i));
    t.Post();
  }
  const std::vector<std::string> lines = NoteLines(IDTABLEGEOPENTIMECLOCK, id);
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_NE(lines.front().find("Verkþáttur númer 1"), std::string::npos);
  EXPECT_NE(lines.back().find("Verkþáttur númer 80"), std::string::npos);
  // The field shows the whole note, and a line added by hand goes under all of it.
  t.Refresh();
  const std::string note = t.FieldByNameZv("MemoText")->AsString();
  EXPECT_EQ(note, GetGeMemo(*db_, IDTABLEGEOPENTIMECLOCK, id, 100, 100));
  t.Edit();
  t.FieldByNameZv("Text")->SetAsString("");
  t.FieldByNameZv("MemoText")->SetAsString(note + "Handskráð");
  t.Post();
  EXPECT_EQ(NoteLines(IDTABLEGEOPENTIMECLOCK, id).size(), 81u);
}

// Two users posting one stamp with a text at once, each from the stamp as both read it: one post
// is taken with its line, the other refused in words (whether met at the write or at the commit),
// and the refused one leaves neither its row nor its line.
TEST_F(TimeClock, TwoUsersPostingOneStampWithATextOneIsRefusedInWordsAndLeavesNothing) {
  // Shared by the three callbacks: Prepare sets it to the new stamp of the round, the stations
  // look the stamp up by it and Check counts the lines of its note.
  int32_t stamp = 0;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "stamps", TwoUserRounds(),
      {.Prepare =
           [&](int) {
             _TTableGEOpenTimeClock t(db_.get());
             t.Open();
             t.Insert();
             t.Obj().Employee->SetAsString("3");
             t.Obj().StampInDate->SetAsInteger(static_cast<int32_t>(PackDate(2026, 3, 2)));
             t.Post();
             stamp = t.Obj().RecordId->AsInteger();
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station has its own connection and user name, so the two posts meet in the
             // database and not within one connection's shared tables.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableGEOpenTimeClock t(db.get());
             t.Open();
             t.SetIndexNumber(0);
             // The codes a station returns are 0 for a post that was taken, 1 for a refusal in one
             // of the expected wordings and 4 for a stamp not found. Other errors go to
             // StationRefusal.
             if (!t.Findkey({Variant(stamp)})) return 4;
             t.Edit();
             t.Obj().Text->SetAsString("Stöð " + std::to_string(station));
             // Stands after the edit and before the post, so that both stations have read the
             // stamp before either one writes it. Moved above Edit, one station could read what
             // the other had already posted, and both posts could succeed.
             together();
             try {
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               // The first wording says that another user has changed the document, the second
               // that another user is posting it and to try again shortly. Which one appears
               // depends on how the two posts happen to meet, so either is accepted.
               for (const char* words : {"Skjalinu hefur verið breytt af öðrum notanda.",
                                         "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund."})
                 if (std::string(e.what()).find(words) != std::string::npos) return 1;
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int, int first, int second) {
             // Prepare posts without a text, so the note starts empty and must end with one line.
             // Two lines would mean that the refused post had left its own behind.
             return OneTakenOneRefused(first, second,
                                       static_cast<int>(NoteLines(IDTABLEGEOPENTIMECLOCK, stamp).size()), 1);
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(TimeClock, TheSettingsHideWhatTheClockDoesNotAskFor) {
  struct Case {
    int32_t Setting;
    const char* Field;
    const char* NameField;
  };
  const Case cases[] = {{17688, "Dim1", "Dim1Name"},
                        {17689, "Dim2", "Dim2Name"},
                        {17697, "JobNumber", "JobName"},
                        {17698, "PhaseId", "PhaseName"}};
  // The values 1 and 2 show the fields, 0 and 3 hide them. A plain test for nonzero would fail at
  // 3.
  for (int value : {0, 3, 1, 2}) {
    for (const Case& c : cases) db_->SetGeCtrlNumber(c.Setting, value);
    _TTableGEOpenTimeClock t(db_.get());
    t.Open();
    const bool used = value == 1 || value == 2;
    for (const Case& c : cases) {
      EXPECT_EQ(t.FieldByNameZv(c.Field)->VisibleSystemState(), used) << c.Field << " " << value;
      // The two kinds of field are hidden differently: the code field stays in the table but is
      // not visible, while the name field does not exist, so looking it up gives null.
      EXPECT_EQ(t.FieldByNameZv(c.NameField) != nullptr, used) << c.NameField << " " << value;
    }
    // These two stay hidden for all four values, as none of the settings in the list governs them.
    EXPECT_FALSE(t.FieldByNameZv("Dim3")->VisibleSystemState());
    EXPECT_FALSE(t.FieldByNameZv("TaskId")->VisibleSystemState());
  }
}

TEST_F(TimeClock, AStampNeedsAnEmployeeAndTakesHisDepartment) {
  TzvTable& empl = db_->SharedTable(IDTABLEGEEMPLOYEES);
  empl.Insert();
  empl.FieldByNameZv("Number")->SetAsString("12");
  empl.FieldByNameZv("Name")->SetAsString("Gunnar");
  empl.FieldByNameZv("Dim1")->SetAsString("SALA");
  empl.Post();
  _TTableGEOpenTimeClock t(db_.get());
  t.Open();
  // The filler sets nothing, so the missing employee is what the post is refused for.
  EXPECT_TRUE(Contains(PostNew(t, [](GeOpenTimeClockObject&) {}), "Nauðsynlegt að velja starfsmann"));
  EXPECT_EQ(PostNew(t, [](GeOpenTimeClockObject& o) { o.Employee->SetAsString("12"); }), "");
  EXPECT_EQ(t.Obj().Dim1->AsString(), "SALA");
  EXPECT_EQ(t.FieldByNameZv("EmployeeName")->AsString(), "Gunnar");
  // A department already chosen stays.
  t.Insert();
  // The department is set before the employee on purpose. Choosing the employee fills in his
  // department, here SALA, and that must not overwrite VERK.
  t.Obj().Dim1->SetAsString("VERK");
  t.Obj().Employee->SetAsString("12");
  EXPECT_EQ(t.Obj().Dim1->AsString(), "VERK");
  t.Cancel();
}

TEST_F(TimeClock, APayrollDayNeedsANameAndADateOfItsOwn) {
  _TTableGeTimeClockPayrollDays t(db_.get());
  t.Open();
  const int32_t date = static_cast<int32_t>(PackDate(2026, 12, 24));
  EXPECT_TRUE(Contains(PostNew(t, [&](TCPrObject& o) { o.FDate->SetAsInteger(date); }), "Heiti má ekki vera tómt"));
  auto day = [&](TCPrObject& o) {
    o.FDate->SetAsInteger(date);
    o.Description->SetAsString("Aðfangadagur");
  };
  EXPECT_EQ(PostNew(t, day), "");
  t.Edit();
  // The check for a taken date has to leave out the row being edited, or a saved day could not be
  // saved again.
  t.Validate(nullptr);  // the same row again is accepted
  t.Post();
  EXPECT_TRUE(Contains(PostNew(t, day), "Þegar er til færsla fyrir valda dagsetningu"));
}

TEST_F(TimeClock, AStampShowsItsTypeAndAUsedTypeStays) {
  _TTableGeTransType types(db_.get());
  types.Open();
  // Types 5 and 6 exist, and the entries below use 5 and 7. So 5 is known and in use, 6 is known
  // but unused, and 7 is used without existing.
  for (int32_t id : {5, 6}) {
    types.Insert();
    types.Obj().TransTypeId->SetAsInteger(id);
    types.Obj().Description->SetAsString(id == 5 ? "Veikindi" : "Orlof");
    types.Obj().Color->SetAsInteger(255);
    types.Obj().Dim1->SetAsString("100");
    types.Obj().GeneralPaymentCode->SetAsString("110");
    types.Post();
  }
  std::unique_ptr<TzvTable> tables[] = {std::make_unique<_TTableGEOpenTimeClock>(db_.get()),
                                        std::make_unique<_TTableGETimeClockTrans>(db_.get()),
                                        std::make_unique<_TTableGEPTimeClockTrans>(db_.get())};
  for (auto& t : tables) {
    t->Open();
    for (int32_t type : {5, 7}) {
      t->Insert();
      t->FieldByNameZv("Employee")->SetAsString("3");
      t->FieldByNameZv("TransType")->SetAsInteger(type);
      t->Post();
      // An entry whose type does not exist is still stored; its description, payment code and
      // department read as empty and its colour as 0xFFFFFF.
      const bool known = type == 5;
      EXPECT_EQ(t->FieldByNameZv("TransTypeDesc")->AsString(), known ? "Veikindi" : "") << t->TableName();
      EXPECT_EQ(t->FieldByNameZv("TransTypeColor")->AsInteger(), known ? 255 : 0xFFFFFF);
      EXPECT_EQ(t->FieldByNameZv("TransTypePaymCode")->AsString(), known ? "110" : "");
      EXPECT_EQ(t->FieldByNameZv("TransTypeDim1")->AsString(), known ? "100" : "");
    }
    // The type an entry of this table names cannot be deleted; the other one can.
    types.SetIndexNumber(1);
    for (int32_t id : {5, 6}) {
      ASSERT_TRUE(types.Findkey({Variant(id)}));
      std::string why;
      EXPECT_EQ(types.CanDelete(why), id == 6) << t->TableName() << " " << id;
    }
    // Deleted without asking (a screen that asked before the entry came): the type stays.
    ASSERT_TRUE(types.Findkey({Variant(5)}));
    // Delete has to make the check itself, since a caller may come here without asking CanDelete
    // or with an answer that is out of date.
    EXPECT_THROW(types.Delete(), Exception) << t->TableName();
    EXPECT_TRUE(types.Findkey({Variant(5)})) << t->TableName();
    // The loop has no step of its own: deleting a row brings up the next. Both entries must go
    // before the next table's turn, or type 5 would still be bound by this table and the next
    // one's guard would not be tested.
    for (t->First(); !t->Eof();) t->Delete();
  }
}

}  // namespace
}  // namespace zv::testing

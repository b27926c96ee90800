// Ledger rows and their balance buckets: what a post, an edit and a delete move, what they leave,
// and that a row and its balances are stored together or not at all.
#include "tables/gl/gl_trans.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "tables/ge/dimensions.h"
#include "tables/gl/gl_account.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

class GlTrans : public GlTest {};

TEST_F(GlTrans, APostMovesTheTotalAndEachDimensionInTheMonthOrOpeningBucket) {
  Post(1000, D(15, 3, 2024), [](GLTransObject& o) { o.Dim1->SetAsString("10"); });
  Post(-500, D(20, 3, 2024), [](GLTransObject& o) { o.Dim2->SetAsString("P1"); o.Dim3->SetAsString("S"); });
  Post(700, D(5, 9, 2025), [](GLTransObject& o) { o.Code->SetAsInteger(3); });
  Post(0.00009, D(5, 9, 2025), [](GLTransObject& o) { o.Account->SetAsString("2000"); });
  Post(40, D(5, 1, 2031));  // in no period
  struct Case {
    const char* Period;
    int32_t Type;
    const char* Dim;
    int Bucket;
    double Expected;
  } cases[] = {
      {"2024", 0, "", 3, 500},   {"2024", 1, "10", 3, 1000}, {"2024", 2, "P1", 3, -500},
      {"2024", 3, "S", 3, -500}, {"2024", 0, "", 0, 0},      {"2025", 0, "", 0, 700},
      {"2025", 0, "", 9, 0},     {"0", 0, "", 1, 40},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Bucket(c.Period, c.Type, c.Dim, c.Bucket), c.Expected)
        << c.Period << " " << c.Type << " " << c.Dim << " " << c.Bucket;
  // A credit grows its credit bucket: the sums stay positive.
  _TTableGLAccBalance b(db_.get());
  b.Open();
  b.SetIndexNumber(3);
  ASSERT_TRUE(b.Findkey({Variant("2024"), Variant("1000"), Variant(2), Variant("P1")}));
  EXPECT_DOUBLE_EQ(b.GetCredit(3)->AsFloat(), 500);
  EXPECT_THROW(b.GetDebet(13), EzvDatabaseError);
  EXPECT_THROW(b.GetCredit(-1), EzvDatabaseError);
  // The amount below 0.0001 made no row: 2024 has four, 2025 one, period 0 one.
  EXPECT_EQ(BalanceRows(), 6);
}

TEST_F(GlTrans, EditsMoveOnlyWhatChoosesABucketAndADeleteTakesItBackOut) {
  struct Step {
    const char* What;
    std::function<void(GLTransObject&)> Change;  // none: delete
    double March, April, Opening, Dept;
  };
  const int32_t id = Post(100, D(15, 3, 2024), [](GLTransObject& o) { o.Dim1->SetAsString("10"); });
  const Step steps[] = {
      {"due date, text, voucher", [](GLTransObject& o) {
         o.DueDate->SetAsDate(D(1, 5, 2024));
         o.Text->SetAsString("x");
         o.Voucher->SetAsString("17");
       }, 100, 0, 0, 100},
      {"amount", [](GLTransObject& o) { o.Amount->SetAsFloat(150); }, 150, 0, 0, 150},
      {"date to April", [](GLTransObject& o) { o.JournalDate->SetAsDate(D(2, 4, 2024)); }, 0, 150, 0, 150},
      {"code to opening", [](GLTransObject& o) { o.Code->SetAsInteger(3); }, 0, 0, 150, 150},
      {"code back", [](GLTransObject& o) { o.Code->SetAsInteger(0); }, 0, 150, 0, 150},
      // A debit turned credit alone leaves the debit bucket for the credit bucket (checked below).
      {"debit to credit", [](GLTransObject& o) { o.DebCred->SetAsInteger(1); }, 0, 150, 0, 150},
      {"department", [](GLTransObject& o) { o.Dim1->SetAsString("20"); }, 0, 150, 0, 0},
      {"delete", {}, 0, 0, 0, 0},
  };
  for (const Step& s : steps) {
    Change(id, s.Change);
    EXPECT_DOUBLE_EQ(Bucket("2024", 0, "", 3), s.March) << s.What;
    EXPECT_DOUBLE_EQ(Bucket("2024", 0, "", 4), s.April) << s.What;
    EXPECT_DOUBLE_EQ(Bucket("2024", 0, "", 0), s.Opening) << s.What;
    EXPECT_DOUBLE_EQ(Bucket("2024", 1, "10", 3) + Bucket("2024", 1, "10", 4) + Bucket("2024", 1, "10", 0),
                     s.Dept)
        << s.What;
    if (std::string(s.What) == "debit to credit") {
      _TTableGLAccBalance b(db_.get());
      b.Open();
      b.SetIndexNumber(3);
      ASSERT_TRUE(b.Findkey({Variant("2024"), Variant("1000"), Variant(0), Variant("")}));
      EXPECT_DOUBLE_EQ(b.GetDebet(4)->AsFloat(), 0);
      EXPECT_DOUBLE_EQ(b.GetCredit(4)->AsFloat(), -150);
    }
  }
  // Every bucket came back to zero: debit and credit both.
  _TTableGLAccBalance b(db_.get());
  b.Open();
  for (b.First(); !b.Eof(); b.Next())
    for (int i = 0; i <= 12; ++i) {
      EXPECT_DOUBLE_EQ(b.GetDebet(i)->AsFloat(), 0) << i;
      EXPECT_DOUBLE_EQ(b.GetCredit(i)->AsFloat(), 0) << i;
    }
}

TEST_F(GlTrans, AFailedPostStoresNeitherTheRowNorItsBalances) {
  const int32_t id = Post(100, D(15, 3, 2024));
  // A second row with the first's record id is refused after its balances were moved.
  EXPECT_THROW(Post(250, D(15, 3, 2024), [&](GLTransObject& o) { o.RecordId->SetAsInteger(id); }),
               EzvDatabaseError);
  EXPECT_DOUBLE_EQ(Bucket("2024", 0, "", 3), 100);
  _TTableGlTGrans t(db_.get());
  t.Open();
  int rows = 0;
  for (t.First(); !t.Eof(); t.Next()) ++rows;
  EXPECT_EQ(rows, 1);
}

TEST_F(GlTrans, APostOverADamagedBalanceRowNamesTheDamagedBalanceFile) {
  Post(100, D(15, 3, 2024));
  // Each balance row cut short, as a damaged disk leaves it.
  sqlite3* file = nullptr;
  const std::string path = (dir_ / "DATA" / "COMPANY" / "VH" / "GLABAL.DAT").string();
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(file,
                         "UPDATE records SET data = substr(data, 1, 10)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(file);
  try {
    Post(50, D(16, 3, 2024));
    ADD_FAILURE() << "posted over a damaged balance row";
  } catch (const EzvDatabaseError& e) {
    // The words name the damaged file; the raw text names the post's own file first, as every failed
    // post's does.
    EXPECT_EQ(std::string(e.what()), "Færsla á stað 1 í GLABAL.DAT er skemmd: hún er styttri en færslur skrárinnar.");
    EXPECT_EQ(e.RawText().rfind("[GLTRANS.DAT] Færsla á stað 1 í GLABAL.DAT", 0), 0u) << e.RawText();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

// The balance rows' stored bytes by position, and each written back as given.
std::map<int, std::string> StoredRecords(const std::string& path) {
  sqlite3* file = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::map<int, std::string> records;
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(file, "SELECT position, data FROM records", -1, &s, nullptr), SQLITE_OK);
  while (sqlite3_step(s) == SQLITE_ROW)
    records[sqlite3_column_int(s, 0)] = std::string(static_cast<const char*>(sqlite3_column_blob(s, 1)),
                                                     static_cast<size_t>(sqlite3_column_bytes(s, 1)));
  sqlite3_finalize(s);
  sqlite3_close(file);
  return records;
}

void StoreRecords(const std::string& path, const std::map<int, std::string>& records) {
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(file, "UPDATE records SET data = ?1 WHERE position = ?2", -1, &s, nullptr), SQLITE_OK);
  for (const auto& [position, data] : records) {
    sqlite3_bind_blob(s, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, position);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(file);
}

// A balance row whose bytes were overwritten in place keeps its length and its index entries: the
// post finds it by its key, and must neither add to the garbage it holds nor carry it on.
TEST_F(GlTrans, APostOverABalanceRowOverwrittenInPlaceIsRefusedNamingTheFileAndChangesNothing) {
  Post(100, D(15, 3, 2024));
  const std::string path = (dir_ / "DATA" / "COMPANY" / "VH" / "GLABAL.DAT").string();
  const std::map<int, std::string> sound = StoredRecords(path);
  ASSERT_EQ(sound.size(), 1u);
  struct Case {
    const char* Overwritten;  // the field whose bytes are set to FF; "" the whole row
    const char* Named;        // the field the refusal names
  } cases[] = {
      {"", "RecordCreated"},
      {"RecordModified", "RecordModified"},  // the post stamps it anew: it would hide the damage
      {"Credit07", "Credit07"},              // a bucket the post leaves as it is
      {"Debet03", "Debet03"},                // the bucket the post adds to
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.Overwritten ? c.Overwritten : "the whole row");
    std::map<int, std::string> damaged = sound;
    std::string& row = damaged.begin()->second;
    if (*c.Overwritten) {
      _TTableGLAccBalance b(db_.get());
      b.Open();
      const TzvField* f = b.FieldByNameZv(c.Overwritten);
      row.replace(static_cast<size_t>(f->RecOffset()), static_cast<size_t>(f->DataSize()),
                  static_cast<size_t>(f->DataSize()), '\xFF');
    } else {
      row.assign(row.size(), '\xFF');
    }
    StoreRecords(path, damaged);
    try {
      Post(50, D(16, 3, 2024));
      ADD_FAILURE() << "posted over a damaged balance row";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Færsla á stað ") +
                                           std::to_string(sound.begin()->first) + " í GLABAL.DAT er skemmd: reiturinn " +
                                           c.Named + " geymir ekkert gilt gildi.");
      EXPECT_EQ(e.ErrorNumber, 2);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(StoredRecords(path), damaged);
    StoreRecords(path, sound);
  }
  _TTableGlTGrans t(db_.get());
  t.Open();
  int rows = 0;
  for (t.First(); !t.Eof(); t.Next()) ++rows;
  EXPECT_EQ(rows, 1);
}

TEST_F(GlTrans, RowsWithoutAmountsPostWithoutABalanceFile) {
  // An installation made before the balance file existed.
  std::filesystem::remove(dir_ / "DATA" / "COMPANY" / "VH" / "GLABAL.DAT");
  const int32_t id = Post(0, D(15, 3, 2024));
  Change(id, [](GLTransObject& o) { o.DueDate->SetAsDate(D(1, 4, 2024)); });
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DATA" / "COMPANY" / "VH" / "GLABAL.DAT"));
}

TEST_F(GlTrans, ARowShowsItsAccountsNameAndItsDebitOrCredit) {
  ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
              o.Number->SetAsString("1000");
              o.Name->SetAsString("Sala vöru");
              o.SubGroup->SetAsInteger(0);
            }),
            "");
  Post(-500, D(15, 3, 2024));
  Post(200, D(16, 3, 2024));
  struct Case {
    double Debit, Credit, Income;
  } cases[] = {{0, 500, 500}, {200, 0, -200}};
  _TTableGlTGrans t(db_.get());
  t.Open();
  t.First();
  for (const Case& c : cases) {
    ASSERT_FALSE(t.Eof());
    EXPECT_EQ(t.FieldByNameZv("AccountName")->AsString(), "Sala vöru");
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("DebetAmount")->AsFloat(), c.Debit);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("CreditAmount")->AsFloat(), c.Credit);
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("IncomeAmount")->AsFloat(), c.Income);
    t.Next();
  }
}


TEST_F(GlTrans, EveryLookedUpFieldShowsItsRecordsValueAfterEachOpen) {
  // What the rows look up, written through the shared tables; the municipal functions on.
  auto put = [&](int32_t tableId, std::initializer_list<std::pair<const char*, Variant>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  };
  db_->SetGeCtrlNumber(16400, 1);
  ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
              o.Number->SetAsString("1000");
              o.Name->SetAsString("Rekstrarvörur");
              o.Group->SetAsInteger(1);
              o.AccountType->SetAsInteger(0);
              o.SubGroup->SetAsInteger(1);
              o.GLSveitGFSCode->SetAsString("G1");
            }),
            "");
  put(IDTABLEGEDIMENSION1, {{"Number", Variant("1010")}, {"Name", Variant("Skrifstofa")}});
  put(IDTABLEGEDIMENSION2, {{"Number", Variant("P1")}, {"Name", Variant("Bryggja")}});
  put(IDTABLEGEDIMENSION3, {{"FundCode", Variant("S")}, {"Name", Variant("Þróunarsjóður")}});
  put(IDTABLEGEREFERENCE, {{"Number", Variant("R1")}, {"Description", Variant("Samningur")}});
  put(IDTABLEGLMALAFL, {{"Number", Variant("10")}, {"Name", Variant("Fræðslumál")}, {"Stofnun", Variant("45")}});
  put(IDTABLEGLSTOFNUN, {{"Number", Variant("45")}, {"Name", Variant("Grunnskóli")}});
  put(IDTABLEGEGROUPS, {{"GroupType", Variant(39)}, {"Group", Variant("G1")}, {"Description", Variant("Laun")}});
  Post(250, D(15, 3, 2024), [](GLTransObject& o) {
    o.Dim1->SetAsString("1010");
    o.Dim2->SetAsString("P1");
    o.Dim3->SetAsString("S");
    o.Reference->SetAsString("R1");
  });
  // A credit on an account, dimensions and reference that do not exist.
  Post(-80, D(16, 3, 2024), [](GLTransObject& o) {
    o.Account->SetAsString("9999");
    o.Dim1->SetAsString("77");
    o.Reference->SetAsString("R9");
  });
  struct Case {
    const char* Field;
    const char* Found;    // the first row's
    const char* Missing;  // the second row's
  } cases[] = {
      {"AccountName", "Rekstrarvörur", ""}, {"AccountGroup", "1", "0"},
      {"AccountType", "0", "0"},            {"AccountSubGroup", "1", "0"},
      {"DebetAmount", "250", "0"},          {"CreditAmount", "0", "80"},
      {"IncomeAmount", "0", "0"},           {"ExpenditureAmount", "250", "0"},
      {"Dim1Name", "Skrifstofa", ""},       {"Dim2Name", "Bryggja", ""},
      {"Dim3Name", "Þróunarsjóður", ""},    {"ReferenceDescription", "Samningur", ""},
      {"Malafl", "10", "77"},               {"MalaflName", "Fræðslumál", ""},
      {"Stofnun", "45", ""},                {"StofnunName", "Grunnskóli", ""},
      {"GFSCode", "G1", ""},                {"GFSCodeName", "Laun", ""},
  };
  _TTableGlTGrans t(db_.get());
  // The fields are made anew at each open: a second open shows the same as the first.
  for (int open = 0; open < 2; ++open) {
    t.Open();
    t.First();
    for (const char* row : {"found", "missing"}) {
      ASSERT_FALSE(t.Eof());
      for (const Case& c : cases) {
        TzvField* f = t.FieldByNameZv(c.Field);
        ASSERT_NE(f, nullptr) << c.Field;
        const std::string expected = row[0] == 'f' ? c.Found : c.Missing;
        EXPECT_EQ(f->AsString(), expected) << c.Field << ", " << row << " row, open " << open;
      }
      t.Next();
    }
    t.Close();
  }
}

TEST_F(GlTrans, LookedUpNamesFollowChangesToTheLookedUpFilesBetweenReads) {
  ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
              o.Number->SetAsString("1000");
              o.Name->SetAsString("Rekstrarvörur");
            }),
            "");
  auto other = db_->Factory("VH", true);
  // Writes through a table object of its own, of this connection or of another one.
  using Values = std::initializer_list<std::pair<const char*, Variant>>;
  auto write = [](TzvTable& t, const std::vector<Variant>& key, Values values, bool remove) {
    t.SetIndexNumber(1);
    if (!t.Findkey(key)) {
      t.Insert();
    } else if (remove) {
      t.Delete();
      return;
    } else {
      t.Edit();
    }
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
  };
  write(db_->SharedTable(IDTABLEGEDIMENSION1), {Variant("1010")},
        {{"Number", Variant("1010")}, {"Name", Variant("Skrifstofa")}}, false);
  Post(250, D(15, 3, 2024), [](GLTransObject& o) {
    o.Dim1->SetAsString("1010");
    o.Reference->SetAsString("R1");
  });
  _TTableGEDim1 ownDims(db_.get());
  ownDims.Open();
  struct Case {
    const char* What;
    std::function<void()> Change;
    const char* Field;
    const char* Shown;
  } cases[] = {
      {"nothing changed", [] {}, "Dim1Name", "Skrifstofa"},
      {"a department renamed through another table object",
       [&] { write(ownDims, {Variant("1010")}, {{"Name", Variant("Móttaka")}}, false); }, "Dim1Name", "Móttaka"},
      {"a department renamed by another connection",
       [&] {
         write(other->SharedTable(IDTABLEGEDIMENSION1), {Variant("1010")}, {{"Name", Variant("Afgreiðsla")}},
               false);
       },
       "Dim1Name", "Afgreiðsla"},
      {"a department deleted by another connection",
       [&] { write(other->SharedTable(IDTABLEGEDIMENSION1), {Variant("1010")}, {}, true); }, "Dim1Name", ""},
      {"a missing reference added by another connection",
       [&] {
         write(other->SharedTable(IDTABLEGEREFERENCE), {Variant("R1")},
               {{"Number", Variant("R1")}, {"Description", Variant("Samningur")}}, false);
       },
       "ReferenceDescription", "Samningur"},
      {"an account renamed by another connection",
       [&] {
         _TTableGLAccount a(other.get());
         a.Open();
         write(a, {Variant("1000")}, {{"Name", Variant("Skrifstofuvörur")}}, false);
       },
       "AccountName", "Skrifstofuvörur"},
  };
  _TTableGlTGrans t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    // The row is read (its names looked up), the looked-up file changes, the row is read again.
    t.First();
    ASSERT_FALSE(t.Eof());
    const std::string before = t.FieldByNameZv(c.Field)->AsString();
    c.Change();
    t.First();
    EXPECT_EQ(t.FieldByNameZv(c.Field)->AsString(), c.Shown) << c.What << " (was " << before << ")";
    t.Next();
    t.First();
    EXPECT_EQ(t.FieldByNameZv(c.Field)->AsString(), c.Shown) << c.What << ", read once more";
  }
}

}  // namespace
}  // namespace zv::testing

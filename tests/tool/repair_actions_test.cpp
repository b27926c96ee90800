// The built program's record repairs (-DueDate, -Modified), benchmark (-Benchmark) and table
// export on installations made by the installation maker: output lines and the records after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/table_layout.h"
#include "tests/support/record_damage.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "recman/btrcallid.h"
#include "tables/ar/ar_customer.h"
#include "tables/gl/gl_trans.h"
#include "tools/install/record_file_writer.h"
#include "tests/tool/action_fixture.h"
#include "tests/tool/tool_run.h"
#include "tool/actions.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

class RepairActions : public ActionFixture {
protected:
  // Appends GLTRANS records to the company, one per entry, through the table class. The table
  // stores a row without currency code as the local currency: code "ISK", rate 1, CurAmount equal
  // to Amount.
  void AddTransactions(const std::string& company,
                       const std::function<void(GLTransObject&, int)>& fill, int count) {
    auto db = Open(company);
    _TTableGlTGrans t(db.get());
    t.Open();
    for (int i = 0; i < count; ++i) {
      t.Insert();
      t.Obj().Account->SetAsString("1000");
      fill(t.Obj(), i);
      t.Post();
    }
  }
  std::string TransFile(const std::string& company) {
    return dir_ + "DATA/COMPANY/" + company + "/GLTRANS.DAT";
  }
  int Offset(const char* field) {
    return LayoutFieldOffset(kGLTransLayout, LayoutFieldIndex(kGLTransLayout, field));
  }
};

TEST_F(RepairActions, DueDateClearsDaysWithoutMonthOrYearOnly) {
  Install("duedate");
  const int32_t dues[] = {0, 1, 5, 253, 254, 513};
  AddTransactions("VH", [&](GLTransObject& r, int i) { r.DueDate->SetAsInteger(dues[i]); }, 6);
  std::vector<double> stamps;
  {
    auto db = Open("VH");
    _TTableGlTGrans t(db.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) stamps.push_back(t.Obj().RecordModified->AsDateTime());
  }
  EXPECT_EQ(Run({"-DueDate", "-Company", "VH"}),
            (std::vector<std::string>{"VH - GLTrans DueDate Check......",
                                      "VH - Fixed GLTrans DueDate : RID:2",
                                      "VH - Fixed GLTrans DueDate : RID:3",
                                      "VH - Fixed GLTrans DueDate : RID:4"}));
  auto db = Open("VH");
  _TTableGlTGrans t(db.get());
  t.Open();
  const int32_t expected[] = {0, 0, 0, 0, 254, 513};
  int i = 0;
  for (t.First(); !t.Eof(); t.Next(), ++i) {
    EXPECT_EQ(t.Obj().DueDate->AsInteger(), expected[i]) << i;
    // The repair is no user's change: the stamps stay as they were.
    EXPECT_EQ(t.Obj().RecordModified->AsDateTime(), stamps[static_cast<size_t>(i)]) << i;
  }
  EXPECT_EQ(i, 6);
  // The whole installation: each company checked, FT has no transactions.
  EXPECT_EQ(Run({"-DueDate"}), (std::vector<std::string>{"VH - GLTrans DueDate Check......",
                                                         "FT - GLTrans DueDate Check......"}));
}

// A repaired row is stored through the ledger's table: a local-currency row written by an older
// version (no code, or the code written otherwise, a rate other than 1, CurAmount apart from
// Amount) comes back as the local code, rate 1 and CurAmount = Amount; a foreign row keeps its
// currency. An installation made before the balance file existed is repaired all the same, and no
// balance moves.
TEST_F(RepairActions, DueDateStoresRepairedLocalRowsWholeWithoutABalanceFile) {
  Install("duelocal", {{"VH", "Vélsmiðja Hafnar hf."}});
  fs::remove(dir_ + "DATA/COMPANY/VH/GLABAL.DAT");
  struct Case {
    const char* Code;
    double Exchange, CurAmount, Amount;
    const char* WantCode;
    double WantExchange, WantCurAmount;
  } cases[] = {
      {"", 0, 5, 100, "ISK", 1, 100},
      {"isk", 2, 50, 100, "ISK", 1, 100},
      {"USD", 140, 1, 140, "USD", 140, 1},
  };
  {
    auto db = Open("VH");
    TzvRecordFileWriter w(TransFile("VH"), db->ClientID());
    TzvRecordImage r(kGLTransLayout);
    for (const Case& c : cases) {
      r.Clear();
      r.SetText("Account", "1000");
      r.SetInt("JournalDate", (2024 << 16) | (3 << 8) | 15);
      r.SetInt("DueDate", 5);
      r.SetText("CurrencyCode", c.Code);
      r.SetFloat("Exchange", c.Exchange);
      r.SetFloat("CurAmount", c.CurAmount);
      r.SetFloat("Amount", c.Amount);
      w.Insert(r);
    }
  }
  EXPECT_EQ(Run({"-DueDate", "-Company", "VH"}),
            (std::vector<std::string>{"VH - GLTrans DueDate Check......",
                                      "VH - Fixed GLTrans DueDate : RID:1",
                                      "VH - Fixed GLTrans DueDate : RID:2",
                                      "VH - Fixed GLTrans DueDate : RID:3"}));
  auto db = Open("VH");
  _TTableGlTGrans t(db.get());
  t.Open();
  t.First();
  for (const Case& c : cases) {
    ASSERT_FALSE(t.Eof());
    EXPECT_EQ(t.Obj().DueDate->AsInteger(), 0) << c.Code;
    EXPECT_EQ(t.Obj().CurrencyCode->AsString(), c.WantCode) << c.Code;
    EXPECT_EQ(t.Obj().Exchange->AsFloat(), c.WantExchange) << c.Code;
    EXPECT_EQ(t.Obj().CurAmount->AsFloat(), c.WantCurAmount) << c.Code;
    EXPECT_EQ(t.Obj().Amount->AsFloat(), c.Amount) << c.Code;
    t.Next();
  }
  EXPECT_FALSE(fs::exists(dir_ + "DATA/COMPANY/VH/GLABAL.DAT"));
}

TEST_F(RepairActions, ModifiedStampsFromCreationOrBaseTimeInIndexOrder) {
  Install("modified");
  AddTransactions("VH", [](GLTransObject& r, int i) { r.Text->SetAsString("t" + std::to_string(i)); }, 5);
  // Record 1 keeps its stamps; 3 lost its modification stamp only; 2, 4 and 5 lost both.
  for (int32_t position : {2, 3, 4, 5}) {
    ZeroRecordBytes(TransFile("VH"), position, Offset("RecordModified"), 8);
    ZeroRecordBytes(TransFile("VH"), position, Offset("RecordModifier"), 21);
    if (position != 3) {
      ZeroRecordBytes(TransFile("VH"), position, Offset("RecordCreated"), 8);
      ZeroRecordBytes(TransFile("VH"), position, Offset("RecordCreator"), 21);
    }
  }
  double created3 = 0, modified1 = 0;
  {
    auto db = Open("VH");
    _TTableGlTGrans t(db.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(3)}));
    created3 = t.Obj().RecordCreated->AsDateTime();
    ASSERT_TRUE(t.Findkey({Variant(1)}));
    modified1 = t.Obj().RecordModified->AsDateTime();
    EXPECT_LT(t.IndexForFields("RecordModified", false), 0);
  }
  // Names in any case, with or without extension, blanks around the commas; the second pass finds
  // every stamp set and prints nothing. -Table without -To asks for no export.
  EXPECT_EQ(Run({"-Modified", "-Company", "VH", "-Table", "gltrans.btr , GLTRANS"}),
            (std::vector<std::string>{"Table GLTRANS.DAT: 4 changed records",
                                      "VH - Modification stamps set : 4 records in 2 tables"}));
  auto db = Open("VH");
  _TTableGlTGrans t(db.get());
  t.Open();
  struct Case {
    int32_t Id;
    double Modified;
    const char* Modifier;
  };
  const TDateTime base = EncodeDate(1998, 11, 26);
  const Case cases[] = {{1, modified1, "jon"},
                        {2, base + 1 / 86400.0, "Admin"},
                        {3, created3, "jon"},
                        {4, base + 2 / 86400.0, "Admin"},
                        {5, base + 3 / 86400.0, "Admin"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(t.Findkey({Variant(c.Id)}));
    EXPECT_NEAR(t.Obj().RecordModified->AsDateTime(), c.Modified, 0.5 / 86400000.0) << c.Id;
    EXPECT_EQ(t.Obj().RecordModifier->AsString(), c.Modifier) << c.Id;
  }
  // The key the repair added stays in the record file.
  EXPECT_GE(t.IndexForFields("RecordModified", false), 0);
}

// Two repairs of one table at once: the one that loses the race to add the RecordModified key
// finds the key the other added instead of failing the company.
TEST_F(RepairActions, ModifiedTakesTheKeyAnotherProcessJustAdded) {
  Install("race", {{"VH", "Vélsmiðja Hafnar hf."}});
  auto first = Open("VH");
  auto second = Open("VH");
  _TTableGlTGrans late(first.get());
  late.Open();
  ASSERT_LT(late.IndexForFields("RecordModified", false), 0);
  _TTableGlTGrans early(second.get());
  early.Open();
  const int added = RecordModifiedIndex(early);
  EXPECT_EQ(RecordModifiedIndex(late), added);
  late.SetIndexNumber(added);
  EXPECT_EQ(late.IndexFieldNames(), "RecordModified");
}

TEST_F(RepairActions, ModifiedReportsAMissingTableAsTheCompanysError) {
  Install("modmissing", {{"VH", "Vélsmiðja Hafnar hf."}});
  // The first name of the default list has lost its record file: the engine's open error (several
  // lines) ends the repair for the company.
  fs::remove(dir_ + "DATA/COMPANY/VH/ARCUST.DAT");
  std::vector<std::string> lines = Run({"-Modified"}, 2);
  ASSERT_FALSE(lines.empty());
  // The words first; the engine's raw text (its status and file) on the log's line after them.
  EXPECT_EQ(lines[0].rfind("Error cleaning up company VH : Skráin fannst ekki.", 0), 0u) << lines[0];
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind(kLogLineMark, 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("Database error number: 12"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("Open error in table: ARCUST.DAT."), std::string::npos) << lines[1];
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  EXPECT_EQ(all.find("Table "), std::string::npos) << all;
  ExpectRawOnLogLinesOnly(lines);
}

TEST_F(RepairActions, BenchmarkTimesEachTableOrRefuses) {
  Install("bench", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddTransactions("VH", [](GLTransObject&, int) {}, 3);
  std::vector<std::string> lines = Run({"-Benchmark", "-Table", "GLTRANS, gectrln", "-allfields"});
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "[Company VH]");
  EXPECT_EQ(lines[1], "Table GLTRANS.DAT: Start 3 reading records");
  EXPECT_EQ(lines[3], "Table GECTRLN.DAT: Start 0 reading records");
  for (int i : {2, 4}) {
    const std::string& l = lines[static_cast<size_t>(i)];
    std::string prefix = i == 2 ? "Table GLTRANS.DAT: Done reading in  " : "Table GECTRLN.DAT: Done reading in  ";
    ASSERT_EQ(l.rfind(prefix, 0), 0u) << l;
    std::string time = l.substr(prefix.size());
    // hh:nn:ss.zzz and one blank.
    EXPECT_EQ(time.size(), 13u) << l;
    EXPECT_EQ(time.substr(2, 1) + time.substr(5, 1) + time.substr(8, 1) + time.substr(12), "::. ") << l;
  }

  EXPECT_EQ(Run({"-Benchmark", "-basetable", "-allfields"}, 2),
            (std::vector<std::string>{"[Company VH]",
                                      "Error cleaning up company VH : BaseTable and AllFields do not work togather!"}));
  // The default list begins with the posted invoice lines.
  lines = Run({"-Benchmark"});
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[Company VH]");
  EXPECT_EQ(lines[1], "Table SOPLINE.DAT: Start 0 reading records");
  EXPECT_EQ(lines[2].rfind("Table SOPLINE.DAT: Done reading in  ", 0), 0u) << lines[2];
}

// Guards a closed record file with an owner name, as an installation may.
void SetOwnerName(const std::string& file, const std::string& owner) {
  uint8_t block[recman::kPositionBlockSize] = {};
  const uint8_t client[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'O', 'W', 1, 0};
  std::string key = file;
  key.resize(255, '\0');
  char none = 0;
  uint32_t length = 0;
  ASSERT_EQ(recman::BTRCALLID(0, block, &none, &length, key.data(), 255, 0, client), 0);
  std::string name = owner;
  name.resize(255, '\0');
  length = static_cast<uint32_t>(owner.size());
  ASSERT_EQ(recman::BTRCALLID(29, block, name.data(), &length, name.data(), 255, 0, client), 0);
  length = 0;
  ASSERT_EQ(recman::BTRCALLID(1, block, &none, &length, key.data(), 255, 0, client), 0);
}

TEST_F(RepairActions, OwnerNameOfGuardedFilesComesFromTheSettings) {
  Install("owner", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddTransactions("VH", [](GLTransObject&, int) {}, 2);
  SetOwnerName(TransFile("VH"), "Leyndo12");
  const std::vector<std::string> args{"-Benchmark", "-Table", "GLTRANS", "-To", "out.json"};

  // Without the setting the built-in name is refused by the guarded file.
  std::vector<std::string> lines = Run(args, 2);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("Error cleaning up company VH : ", 0), 0u) << lines[1];
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2].rfind(kLogLineMark, 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("Database error number: 51"), std::string::npos) << lines[2];
  ExpectRawOnLogLinesOnly(lines);

  std::ofstream(dir_ + "vuDuzarar.ini", std::ios::app) << "[DATABASE]\nOWNERNAME=Leyndo12\n";
  lines = Run(args);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Table GLTRANS.DAT: Start 2 reading records");
  for (const std::string& l : lines) EXPECT_EQ(l.find("Leyndo12"), std::string::npos) << l;
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::json::parse(s.str());
}

// Floating fields are written as stored, at full precision; JSON has no NaN or infinity, so they
// are null. -To takes either separator, as the settings file and -Path do.
TEST_F(RepairActions, ExportWritesStoredFloatsAndTakesEitherSeparator) {
  Install("floats", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddTransactions("VH", [](GLTransObject& r, int) {
    // A foreign currency keeps its rate and its amount in that currency.
    r.CurrencyCode->SetAsString("USD");
    r.Exchange->SetAsFloat(0.0075);
    r.Amount->SetAsFloat(0.005);
    r.TaxPercent->SetAsFloat(0.00025);
    r.CurAmount->SetAsFloat(-1234567.891);
  }, 1);
  // No field takes a NaN or an infinity, but a file written by another program may hold them.
  auto bytesOf = [](double value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); };
  SetRecordBytes(TransFile("VH"), 1, Offset("MixedBuisnessRatio"), bytesOf(std::numeric_limits<double>::quiet_NaN()));
  SetRecordBytes(TransFile("VH"), 1, Offset("ContractBuisnessRatio"), bytesOf(std::numeric_limits<double>::infinity()));
  {
    auto db = Open("VH");
    TzvRecordFileWriter w(dir_ + "DATA/COMPANY/VH/ARCUST.DAT", db->ClientID());
    TzvRecordImage r(kARCustomerLayout);
    r.SetText("Number", "100");
    r.SetFloat("CommissionPercent", 2.75);
    w.Insert(r);
  }
  fs::create_directories(dir_ + "out/sub");
  const std::string absolute = dir_ + "out/abs.json";
  EXPECT_EQ(Run({"-Table", "GLTRANS", "-To", absolute}), std::vector<std::string>{Exported(1, "GLTRANS.DAT", "out/GLTRANS.DAT_abs.json")});
  nlohmann::json gl = ReadJson(dir_ + "out/GLTRANS.DAT_abs.json");
  ASSERT_EQ(gl.size(), 1u);
  EXPECT_EQ(gl[0]["Exchange"].get<double>(), 0.0075);
  EXPECT_EQ(gl[0]["Amount"].get<double>(), 0.005);
  EXPECT_EQ(gl[0]["TaxPercent"].get<double>(), 0.00025);
  EXPECT_EQ(gl[0]["CurAmount"].get<double>(), -1234567.891);
  EXPECT_TRUE(gl[0]["MixedBuisnessRatio"].is_null());
  EXPECT_TRUE(gl[0]["ContractBuisnessRatio"].is_null());
  // Only stored fields: none of the table's calculated names and amounts.
  for (const char* calculated : {"AccountName", "Dim1Name", "DebetAmount", "CreditAmount", "IncomeAmount"})
    EXPECT_FALSE(gl[0].contains(calculated)) << calculated;

  EXPECT_EQ(Run({"-Table", "ARCUST", "-To", "out/sub/rel.json"}),
            std::vector<std::string>{Exported(1, "ARCUST.DAT", "out/sub/ARCUST.DAT_rel.json")});
  nlohmann::json ar = ReadJson(dir_ + "out/sub/ARCUST.DAT_rel.json");
  ASSERT_EQ(ar.size(), 1u);
  EXPECT_EQ(ar[0]["CommissionPercent"].get<double>(), 2.75);
}

// A record file damaged on disk is an error of the company, never a shorter export: no file is
// written, the company's error says why, and the run's exit code is 2. The damages: a record cut
// short, a record's row removed (the file's count of records still the whole), a record whose
// bytes after its id are overwritten (whole, but its stamps hold no date), and a file of an older
// format (which the record manager cannot read, like a foreign one, but says so).
TEST_F(RepairActions, ExportRefusesADamagedFileInsteadOfWritingFewerRows) {
  const std::string rowLost =
      zv::testing::LoseRecordRowsSql(" WHERE position = (SELECT min(position) FROM records)");
  struct Case {
    const char* damage;
    const char* sql;
    const char* error;  // in the company's error
    bool damaged;       // the tool's own line about a damaged file follows
    // The stamp repair says the same when it reads the damaged record (one without a modification
    // stamp, whose creation stamp it takes).
    bool modifiedToo = false;
  };
  const Case cases[] = {
      {"record cut short",
       "UPDATE records SET data = substr(data, 1, 3) WHERE position = (SELECT max(position) FROM records)",
       "Færsla á stað 3 í GLTRANS.DAT er skemmd: hún er styttri en færslur skrárinnar.", true},
      {"record row removed", rowLost.c_str(), " error 2 in table", true},
      {"record bytes overwritten",
       "UPDATE records SET data = substr(data, 1, 4) || CAST(replace(hex(zeroblob(length(data) - 4)), '00', 'F') AS "
       "BLOB) WHERE position = (SELECT min(position) FROM records)",
       "Færsla á stað 1 í GLTRANS.DAT er skemmd: reiturinn ", true, true},
      {"older format", "PRAGMA user_version = 3",
       "GLTRANS.DAT er gagnaskrá af eldra sniði, sem þessi útgáfa les ekki; uppsetningin er gerð að nýju.", false},
      {"newer format", "PRAGMA user_version = 6",
       "GLTRANS.DAT er gagnaskrá af nýrra sniði en þessi útgáfa les; uppfæra þarf forritið.", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    Install("damaged" + std::to_string(n++), {{"VH", "Vélsmiðja Hafnar hf."}});
    AddTransactions("VH", [](GLTransObject&, int) {}, 3);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(TransFile("VH").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::vector<std::vector<std::string>> runs = {{"-Table", "GLTRANS", "-To", "out.json"}};
    if (c.modifiedToo) runs.push_back({"-Modified", "-Table", "GLTRANS"});
    for (const std::vector<std::string>& args : runs) {
      SCOPED_TRACE(args[0]);
      if (args[0] == "-Modified") ZeroRecordBytes(TransFile("VH"), 1, Offset("RecordModified"), 8);
      ToolResult r = RunTool(dir_, args);
      EXPECT_EQ(r.ExitCode, 2);
      ASSERT_GT(r.Lines.size(), 3u);
      EXPECT_EQ(r.Lines[3].rfind("Error cleaning up company VH : ", 0), 0u) << r.Lines[3];
      std::string all;
      for (const std::string& l : r.Lines) all += l + "\n";
      EXPECT_NE(all.find(c.error), std::string::npos) << all;
      if (c.damaged)
        EXPECT_EQ(r.Lines.back(),
                  "Company VH : a record file is damaged or cannot be read; the action was not completed");
      else if (std::string(c.damage) == "older format")
        EXPECT_NE(all.find("Open error 30 in table "), std::string::npos) << all;
    }
    EXPECT_FALSE(fs::exists(dir_ + "GLTRANS.DAT_out.json"));
  }
}

TEST_F(RepairActions, ExportWritesValidJsonPerCompanyAndKeepsOldFilesOnFailure) {
  Install("export");
  const std::string texts[] = {"Sagði \"já\"", "C:\\gögn\\skrá", "lína 1\r\nlína 2\t\x01"};
  AddTransactions("VH", [&](GLTransObject& r, int i) {
    r.Text->SetAsString(texts[i]);
    r.Amount->SetAsFloat(i == 0 ? 0.0 : -12.5 * i);
    r.DueDate->SetAsInteger(i);
  }, 3);
  AddTransactions("FT", [](GLTransObject& r, int) { r.Text->SetAsString("FT"); }, 1);
  fs::create_directories(dir_ + "out");

  EXPECT_EQ(Run({"-Table", "gltrans", "-To", "out\\data.json"}),
            (std::vector<std::string>{Exported(3, "GLTRANS.DAT", "out/GLTRANS.DAT_VH_data.json"),
                Exported(1, "GLTRANS.DAT", "out/GLTRANS.DAT_FT_data.json")}));
  nlohmann::json vh = ReadJson(dir_ + "out/GLTRANS.DAT_VH_data.json");
  nlohmann::json ft = ReadJson(dir_ + "out/GLTRANS.DAT_FT_data.json");
  ASSERT_EQ(vh.size(), 3u);
  ASSERT_EQ(ft.size(), 1u);
  EXPECT_EQ(ft[0]["Text"], "FT");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(vh[i]["Text"], texts[i]) << i;
    EXPECT_EQ(vh[i]["RecordId"], i + 1) << i;
    EXPECT_EQ(vh[i]["Account"], "1000");
    // Empty texts and zero numbers of the types left out have no pair.
    EXPECT_FALSE(vh[i].contains("Voucher"));
    EXPECT_EQ(vh[i].contains("Amount"), i != 0);
    EXPECT_EQ(vh[i].contains("DueDate"), i != 0);
    // Booleans of type 1023 are never left out.
    EXPECT_EQ(vh[i]["ExchAdjusted"], false);
    EXPECT_TRUE(vh[i]["RecordCreated"].get<std::string>().ends_with("Z"));
  }
  EXPECT_EQ(vh[2]["Amount"], -25.0);

  // One company: the name without the company id. A failure leaves the old file as it was.
  EXPECT_EQ(Run({"-Table", "GLTRANS.DAT", "-To", "out\\data.json", "-Company", "VH"}),
            std::vector<std::string>{Exported(3, "GLTRANS.DAT", "out/GLTRANS.DAT_data.json")});
  const std::string single = dir_ + "out/GLTRANS.DAT_data.json";
  EXPECT_EQ(ReadJson(single).size(), 3u);
  fs::create_directories(dir_ + "blocked/GLTRANS.DAT_data.json");
  std::vector<std::string> failed = Run({"-Table", "GLTRANS", "-To", "blocked\\data.json", "-Company", "VH"}, 2);
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].rfind("Error cleaning up company VH : Ekki tókst að skrifa útflutningsskrána ", 0), 0u)
      << failed[0];
  EXPECT_EQ(failed[1].rfind("  (atvikaskrá: Cannot create file ", 0), 0u) << failed[1];
  EXPECT_TRUE(fs::is_directory(dir_ + "blocked/GLTRANS.DAT_data.json"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "blocked"), fs::directory_iterator()), 1);

  struct Case {
    std::vector<std::string> Args;
    std::string Error;
  };
  const Case errors[] = {
      {{"-Export", "-Company", "VH"}, "No Table defined to export!"},
      {{"-Export", "-Table", "GLTRANS", "-Company", "VH"}, "To File not supplied!"},
      {{"-Export", "-To", "x.json", "-Company", "VH"}, "No Table defined to export!"},
      {{"-Table", "GLTRANS,ARCUST", "-To", "x.json", "-Company", "VH"},
       "Table Class not found!\nEnginn töfluklasi þjónar töflunni \"GLTRANS,ARCUST\""},
  };
  for (const Case& c : errors) {
    std::vector<std::string> lines = Run(c.Args, 2);
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "\n") + line;
    EXPECT_EQ(all, "Error cleaning up company VH : " + c.Error) << c.Error;
  }
}

TEST_F(RepairActions, ExportRefusesAnEmptyToAndClearsTheTemporaryOfAKilledExport) {
  Install("export_to");
  AddTransactions("VH", [](GLTransObject& r, int) { r.Text->SetAsString("VH"); }, 2);
  for (const std::string& to : {std::string(), std::string("  ")}) {
    EXPECT_EQ(Run({"-Table", "GLTRANS", "-To", to, "-Company", "VH"}, 2),
              std::vector<std::string>{"Error cleaning up company VH : To File not supplied!"})
        << "'" << to << "'";
  }
  EXPECT_FALSE(fs::exists("GLTRANS.DAT_"));
  EXPECT_FALSE(fs::exists(dir_ + "GLTRANS.DAT_"));

  // An export killed half-way left its temporary beside the target; one of a live process stays.
  fs::create_directories(dir_ + "out");
  pid_t dead = 4194000;
  while (dead > 1 && !(::kill(dead, 0) != 0 && errno == ESRCH)) --dead;
  const std::string target = dir_ + "out/GLTRANS.DAT_data.json";
  const std::string stale = target + ".tmp" + std::to_string(dead);
  const std::string live = target + ".tmp1";
  const std::string other = dir_ + "out/ARCUST.DAT_data.json.tmp" + std::to_string(dead);
  for (const std::string& name : {stale, live, other}) std::ofstream(name) << "[{\"half";
  EXPECT_EQ(Run({"-Table", "GLTRANS", "-To", "out/data.json", "-Company", "VH"}),
            std::vector<std::string>{Exported(2, "GLTRANS.DAT", "out/GLTRANS.DAT_data.json")});
  EXPECT_EQ(ReadJson(target).size(), 2u);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other)) << "another target's temporary is not this export's";
}


// An empty table is the two brackets alone, no byte-order mark or blanks; a table named in small
// letters with its extension is the same table; a folder that is not there fails that company and
// leaves no file and no temporary behind.
TEST_F(RepairActions, ExportOfAnEmptyTableAndIntoAMissingFolder) {
  Install("export_empty", {{"VH", "Vélsmiðja Hafnar hf."}});
  fs::create_directories(dir_ + "out");
  EXPECT_EQ(Run({"-Table", "gltrans.dat", "-To", "out/empty.json"}),
            std::vector<std::string>{Exported(0, "GLTRANS.DAT", "out/GLTRANS.DAT_empty.json")});
  std::ifstream in(dir_ + "out/GLTRANS.DAT_empty.json", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "[]");

  std::vector<std::string> failed = Run({"-Table", "GLTRANS", "-To", "missing/data.json"}, 2);
  ASSERT_EQ(failed.size(), 2u);
  // In words, the operating system's own text only in the log's line.
  EXPECT_EQ(failed[0].rfind("Error cleaning up company VH : Ekki tókst að skrifa útflutningsskrána ", 0), 0u)
      << failed[0];
  EXPECT_NE(failed[0].find("mappan er ekki til."), std::string::npos) << failed[0];
  EXPECT_EQ(failed[0].find("No such file"), std::string::npos) << failed[0];
  EXPECT_EQ(failed[1].rfind("  (atvikaskrá: Cannot create file ", 0), 0u) << failed[1];
  EXPECT_FALSE(fs::exists(dir_ + "missing"));

  // Timing a table no class serves is said in words.
  std::string timed;
  for (const std::string& l : Run({"-Benchmark", "-Table", "GLCSTHEA"}, 2)) timed += l + "\n";
  EXPECT_NE(timed.find("Enginn töfluklasi þjónar töflunni \"GLCSTHEA\""), std::string::npos) << timed;
}

}  // namespace
}  // namespace zv::test

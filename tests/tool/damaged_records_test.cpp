// Every action of the tool on a company with a damaged record in a file it reads: the record's
// bytes overwritten (its key entries kept, as when a page of the file is garbage while the file's
// structure is whole), in a record the action has no work for. The run names the file and the
// record and ends with exit code 2, never quietly with 0.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tables/ap/ap_invoice_head.h"
#include "tables/ge/change_log.h"
#include "tables/ge/memo_layouts.h"
#include "tables/gl/gl_trans.h"
#include "tests/tool/action_fixture.h"
#include "tests/tool/tool_run.h"
#include "tools/install/record_file_writer.h"

namespace zv::test {
namespace {

class DamagedRecords : public ActionFixture {
protected:
  // Two records whose stamps are set (nothing for -Modified to repair), made long ago but not
  // before any cut-off of the change log, and outside today's window of the invoice deletion.
  void AddTwoRecords(const TzvTableLayout& layout) {
    auto db = Open("VH");
    TzvRecordFileWriter w(File(layout.PhysicalName), db->ClientID());
    for (int i = 0; i < 2; ++i) {
      TzvRecordImage r(layout);
      r.SetStamp("RecordCreated", 2026, 1, 2, 1000);
      r.SetStamp("RecordModified", 2026, 1, 2, 2000);
      w.Insert(r);
    }
  }
  std::string File(const std::string& stem) { return dir_ + "DATA/COMPANY/VH/" + stem + ".DAT"; }
  // Overwrites every byte after the record id of the file's last record.
  void DamageLastRecord(const std::string& stem) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File(stem).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "UPDATE records SET data = substr(data, 1, 4) || CAST(replace(hex(zeroblob(length(data) - "
                           "4)), '00', 'F') AS BLOB) WHERE position = (SELECT max(position) FROM records)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
};

TEST_F(DamagedRecords, EveryActionNamesTheFileAndEndsWithExitCodeTwo) {
  Install("damaged_actions", {{"VH", "Vélsmiðja Hafnar hf."}});
  for (const TzvTableLayout* layout : {&kGLTransLayout, &kGeChangeHeadLayout, &kGeFilePathLayout, &kAPInvoiceHeadLayout}) {
    AddTwoRecords(*layout);
    DamageLastRecord(layout->PhysicalName);
  }
  struct Case {
    std::vector<std::string> Args;
    const char* File;
  };
  const Case cases[] = {
      {{"-DueDate"}, "GLTRANS.DAT"},
      {{"-Modified", "-Table", "GLTRANS"}, "GLTRANS.DAT"},
      {{"-Changes", "12"}, "GECHAHEA.DAT"},
      {{"-ReplaceText", "-From", "gamli", "-To", "nyr"}, "GEFILEPA.DAT"},
      {{"-Benchmark", "-Table", "GLTRANS"}, "GLTRANS.DAT"},
      {{"-Benchmark", "-Table", "GLTRANS", "-basetable"}, "GLTRANS.DAT"},
      {{"-VendorInvoiceDelete"}, "APIHEAD.DAT"},
      {{"-Export", "-Table", "GLTRANS", "-To", "out.json"}, "GLTRANS.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args[0] + (c.Args.size() > 3 ? " " + c.Args.back() : std::string()));
    ToolResult r = RunTool(dir_, c.Args);
    EXPECT_EQ(r.ExitCode, 2);
    std::string all;
    for (const std::string& l : r.Lines) all += l + "\n";
    EXPECT_NE(all.find(std::string("Error cleaning up company VH : Færsla á stað 2 í ") + c.File +
                       " er skemmd: reiturinn "),
              std::string::npos)
        << all;
    ASSERT_FALSE(r.Lines.empty());
    EXPECT_EQ(r.Lines.back(), "Company VH : a record file is damaged or cannot be read; the action was not completed");
  }
}

}  // namespace
}  // namespace zv::test

// Printer choices per printout and terminal: in the installation's printer table, company first
// and then the terminal's choice for every company; or in a printers file, whose entries a
// terminal or printer name must not break.
#include "tables/system/system_printers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/message_boxes.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/printers.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

// The printer table as one terminal sees it, with the printers file of the test (none: the table).
class TerminalPrinters : public _TTableSystemPrinters {
public:
  TerminalPrinters(TzvDatabase* db, std::string terminal, std::string iniFile = {})
      : _TTableSystemPrinters(db), fTerminal(std::move(terminal)), fIniFile(std::move(iniFile)) {}

protected:
  std::string TerminalName() const override { return fTerminal; }
  std::string PrintersIniFile() const override { return fIniFile; }

private:
  std::string fTerminal, fIniFile;
};

TPrinterSelectionRec Selection(const std::string& printer) {
  TPrinterSelectionRec p;
  p.ThePrinterName = printer;
  p.PrintDirectToPrinter = true;
  p.Copies = 2;
  p.PrinterPort = "LPT1:";
  p.Orientation = poLandscape;
  return p;
}

class SystemPrinters : public test::InstallationTest {
protected:
  SystemPrinters() : InstallationTest(test::CompaniesVHAndFT()) {}
  void SetUp() override {
    InstallationTest::SetUp();
    ConfigureInstalledPrinters({}, -1);
    // Messages are collected instead of shown.
    IsRunInControlCenterService = true;
    OnRunMsgDialog = [this](const std::string& text, TMsgDlgType) { messages_ += text; };
  }
  void TearDown() override {
    IsRunInControlCenterService = false;
    OnRunMsgDialog = nullptr;
    SetPrinterSource(nullptr);
    InstallationTest::TearDown();
  }
  std::string messages_;
};

TEST_F(SystemPrinters, ACompanysChoiceFallsBackToTheTerminalsChoiceThenToDefaults) {
  auto ft = Connect("jon", "FT");
  TerminalPrinters vh(db_.get(), "T1");
  TerminalPrinters other(ft.get(), "T1");
  vh.Open();
  other.Open();
  ASSERT_TRUE(vh.SavePrinter(_fptSalesOrders, 0, Selection("P1")));

  TPrinterSelectionRec p;
  EXPECT_TRUE(vh.LoadPrinter(_fptSalesOrders, 0, p));
  EXPECT_EQ(p.ThePrinterName, "P1");
  EXPECT_EQ(p.Copies, 2);
  EXPECT_EQ(p.PrinterPort, "LPT1:");

  // Company FT has no choice of its own and the terminal none for every company: defaults.
  EXPECT_TRUE(other.LoadPrinter(_fptSalesOrders, 0, p));
  EXPECT_EQ(p.ThePrinterName, "");
  EXPECT_EQ(p.Copies, 1);

  // The terminal's choice for every company is a row without a company.
  other.Insert();
  other.Obj().Key->SetAsString("INVOICEPRINTER");
  other.Obj().TheTerminalName->SetAsString("T1");
  other.Obj().PrinterDriverName->SetAsString("Allir");
  other.Post();
  other.LoadPrinter(_fptSalesOrders, 0, p);
  EXPECT_EQ(p.ThePrinterName, "Allir");
  EXPECT_EQ(p.Copies, 1);  // 0 stored is read as one copy
  vh.LoadPrinter(_fptSalesOrders, 0, p);
  EXPECT_EQ(p.ThePrinterName, "P1");

  // With a printer installed, an empty choice takes the system's default printer.
  ConfigureInstalledPrinters({"Skrifstofa", "Lager"}, 1);
  other.LoadPrinter(_fptARStatement, 0, p);
  EXPECT_EQ(p.ThePrinterName, DefaultWindwosPrinter());
  EXPECT_FALSE(p.ThePrinterName.empty());
}

TEST_F(SystemPrinters, SavingToTheTableClearsWhatTheSelectionDoesNotCarry) {
  TerminalPrinters t(db_.get(), "T1");
  t.Open();
  ASSERT_TRUE(t.SavePrinter(_fpForm, 42, Selection("P1")));
  t.Edit();
  t.Obj().DescriptionFileName->SetAsString("reikn.frm");
  t.Obj().SlipType->SetAsInteger(4);
  t.Obj().IsDisabled->SetAsBoolean(true);
  t.Post();
  ASSERT_TRUE(t.SavePrinter(_fpForm, 42, Selection("P2")));
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(std::string("FORM_000042")), Variant(std::string("T1")),
                         Variant(std::string("VH")), Variant(std::string()), Variant(0)}));
  EXPECT_EQ(t.Obj().PrinterDriverName->AsString(), "P2");
  EXPECT_EQ(t.Obj().DescriptionFileName->AsString(), "");
  EXPECT_EQ(t.Obj().SlipType->AsInteger(), 0);
  EXPECT_FALSE(t.Obj().IsDisabled->AsBoolean());
  EXPECT_EQ(t.Obj().FormGroupId->AsInteger(), 0);
  EXPECT_EQ(t.Obj().FormId->AsInteger(), 0);
}

// Two users at one terminal saving a printout's first choice at the same moment: both are taken
// and one row holds one of the two printers.
TEST_F(SystemPrinters, TwoUsersSavingOneFirstChoiceAtOnceKeepOneRow) {
  const testing::TTwoUserRounds r = testing::RunTwoUserRounds(
      dir_ / "printers", testing::TwoUserRounds(),
      {.Prepare = {},
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             TerminalPrinters t(db.get(), "T" + std::to_string(round));
             t.Open();
             together();
             if (t.SavePrinter(_fptSalesOrders, 0, Selection("P" + std::to_string(station)))) return 0;
             std::fprintf(stderr, "station %d, round %d: %s\n", station, round, messages_.c_str());
             return 3;
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             TerminalPrinters t(db_.get(), "T" + std::to_string(round));
             const int rows = testing::CountStored(t, [&](TerminalPrinters& p) {
               return p.Obj().TheTerminalName->AsString() == "T" + std::to_string(round);
             });
             if (first == 0 && second == 0 && rows == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(rows) + " rows";
           }});
  EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
}

TEST_F(SystemPrinters, ThePrintersFileHoldsNineItemsUnderTheUpperCasedTerminal) {
  const std::string file = (dir_ / "zvPrinters.Ini").string();
  {
    IniFile ini(file);
    ini.WriteString("INVOICEPRINTER", "ANNAR", "Q,0,0,1,,0,0,0,0");
  }
  TerminalPrinters t(db_.get(), "kassi-1", file);
  t.Open();
  ASSERT_TRUE(t.SavePrinter(_fptSalesOrders, 0, Selection("P1")));
  EXPECT_EQ(IniFile(file).ReadString("INVOICEPRINTER", "KASSI-1", ""), "P1,1,0,2,LPT1:,1,0,0,0");
  TPrinterSelectionRec p;
  t.LoadPrinter(_fptSalesOrders, 0, p);
  EXPECT_EQ(p.ThePrinterName, "P1");
  EXPECT_EQ(p.Orientation, poLandscape);
  EXPECT_EQ(p.Copies, 2);

  std::string before;
  ASSERT_EQ(ReadFileBytes(file, before), 0);
  struct Case {
    const char* Terminal;
    const char* Printer;
    bool Reported;
  } refused[] = {
      {"kassi=1", "P1", false},     // "=" would end the entry name
      {"kassi\n[X]", "P1", false},  // a line break would start another section
      {"kassi-1", "HP, 2. hæð", true},  // a comma would shift every item after the name
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.Terminal);
    messages_.clear();
    TerminalPrinters bad(db_.get(), c.Terminal, file);
    bad.Open();
    EXPECT_FALSE(bad.SavePrinter(_fptSalesOrders, 0, Selection(c.Printer)));
    std::string after;
    ASSERT_EQ(ReadFileBytes(file, after), 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(!messages_.empty(), c.Reported);
  }

  // A printout without a key loads cleared and is never saved.
  t.LoadPrinter(_fptNone, 0, p);
  EXPECT_EQ(p.Copies, 0);
  EXPECT_FALSE(t.SavePrinter(_fptNone, 0, Selection("P1")));
}

}  // namespace
}  // namespace zv

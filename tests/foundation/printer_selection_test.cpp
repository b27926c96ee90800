/*
 * Checks how a chosen printer turns into a section name, a comma-separated line of the printers
 * file and a fixed-layout record, and how the line and the record are read back. The installed
 * printers, the remembered default printer, RDCClient and the answer of zvPrintersIniExists live
 * for the whole process, so the order of calls matters and the test that changes the first three
 * puts the list and the flag back at its end. The last test joins the parts: key, line, file on
 * disk and reading back.
 */
#include "foundation/printer_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "foundation/exception.h"
#include "foundation/machine_identity.h"
#include "foundation/system_printers_rec.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/name_compare.h"
#include "platform/printers.h"

namespace zv {
namespace {

// Form numbers are padded with zeros to six digits and profile ids to nine, so 42 gives
// FORM_000042 and 7 gives 000000007. The prefix flag puts VD- in front, but a type without a key
// stays wholly empty even with the flag set, so callers can test for an empty string.
TEST(PrinterSelection, PrinterTypeKeys) {
  struct Case {
    TFixedPrinterType type;
    int formId;
    bool prefix;
    const char* key;
  } cases[] = {
      {_fpForm, 42, true, "VD-FORM_000042"},
      {_fpForm, 1234567, false, "FORM_1234567"},  // a longer number is kept whole
      {_fptTableProfile, 7, false, "GETABLEPROFILE-000000007"},
      {_fptTableProfileList, 12, true, "VD-GETABLEPROFILELIST-000000012"},
      {_fptCommittmentOrders, 0, true, ""},
      {_fptNone, 0, true, ""},
      {_fptSalesOrders, 0, true, "VD-INVOICEPRINTER"},
      {_fptHandleCheck, 0, false, "HANDLESLIPCHECKPRINTER"},
      {_fptINSingleLabel, 0, false, "INSINGLELABEL"},
      {_fptPjJobReqDesc, 0, false, "PJJOBREQPRINTER"},
      {_fptExportReportPrinter, 0, false, "EXPORTREPORTPRINTER"},
  };
  for (const Case& c : cases) EXPECT_EQ(MapFixedPrinterTypeToString(c.type, c.formId, c.prefix), c.key);
  int empty = 0;
  // Walks the enum by number, so a type placed after _fptExportReportPrinter is not reached until
  // this bound moves. The count below changes when a type between the two ends gains or loses its
  // key.
  for (int t = _fptNone; t <= _fptExportReportPrinter; ++t) {
    empty += MapFixedPrinterTypeToString(static_cast<TFixedPrinterType>(t), 1, false).empty();
  }
  EXPECT_EQ(empty, 2);  // none and commitment orders only
}

TEST(PrinterSelection, IniLines) {
  TPrinterSelectionRec p;
  // The fields are name, direct printing, OEM conversion, copies, port, orientation, use of trays,
  // tray id and signature, in that order. Orientation 1 is landscape.
  AssignzvPrintersIniFileToPrintSelectionRec(p, "Laser 2. hæð,1,0,2,LPT1:,1,1,3,0");
  EXPECT_EQ(p.ThePrinterName, "Laser 2. hæð");
  EXPECT_TRUE(p.PrintDirectToPrinter);
  EXPECT_FALSE(p.OEMConvert);
  EXPECT_EQ(p.Copies, 2);
  EXPECT_EQ(p.PrinterPort, "LPT1:");
  EXPECT_EQ(p.Orientation, poLandscape);
  EXPECT_TRUE(p.UsePrinterTrays);
  EXPECT_EQ(p.PrinterTrayId, 3);
  EXPECT_FALSE(p.UseSignature);

  // The caption is not part of the line, yet it must come back empty: reading a line resets the
  // whole record first, so a reused record keeps nothing from the printer before. Fields the line
  // leaves out take their defaults, with copies 1 rather than 0.
  p.TheCaption = "left over";
  AssignzvPrintersIniFileToPrintSelectionRec(p, "Only A Name");
  EXPECT_EQ(p.ThePrinterName, "Only A Name");
  EXPECT_EQ(p.Copies, 1);
  EXPECT_EQ(p.Orientation, poPortrait);
  EXPECT_EQ(p.TheCaption, "");
  EXPECT_FALSE(p.PrintDirectToPrinter || p.OEMConvert || p.UsePrinterTrays || p.UseSignature);

  AssignzvPrintersIniFileToPrintSelectionRec(p, " P , 1 , 1 , , COM2 , , 1 , x , 1");
  EXPECT_EQ(p.ThePrinterName, "P");
  EXPECT_EQ(p.Copies, 1);  // empty copies
  EXPECT_EQ(p.PrinterPort, "COM2");
  EXPECT_EQ(p.PrinterTrayId, 0);  // a bad tray id is ignored
  EXPECT_FALSE(p.UseSignature);   // the rest of the line is " 1", not "1"
  // 300 copies wrap to 300 - 256 = 44. With no space before it, the closing 1 now counts as a set
  // signature flag.
  AssignzvPrintersIniFileToPrintSelectionRec(p, "P,0,0,300,,0,0,0,1");
  EXPECT_EQ(p.Copies, 44);  // kept as a byte
  EXPECT_TRUE(p.UseSignature);

  // Copies and orientation are strict: text that is not a number throws, while the tray id above
  // falls back to 0 and an empty copies field to 1.
  EXPECT_THROW(AssignzvPrintersIniFileToPrintSelectionRec(p, "P,1,0,x"), EConvertError);
  EXPECT_THROW(AssignzvPrintersIniFileToPrintSelectionRec(p, "P,1,0,1,LPT1:,land"), EConvertError);
}

TEST(PrinterSelection, SystemPrintersRecordBothWays) {
  TPrinterSelectionRec p;
  p.ThePrinterName = "Prentari á 2. hæð";
  p.PrintDirectToPrinter = true;
  p.Copies = 3;
  p.PrinterPort = "LPT2:";
  p.Orientation = poLandscape;
  p.UsePrinterTrays = true;
  // More than a byte can hold: a tray id narrowed to one byte would come back as 260 - 256 = 4.
  p.PrinterTrayId = 260;
  p.UseSignature = true;
  SystemPrintersRec r;
  // Filled with ones so that a byte the conversion leaves unwritten shows up. The id, the first
  // key byte and the filler must all come out as zero although the selection holds no values for
  // them.
  std::memset(&r, 0xFF, sizeof r);
  AssignPrinterSelectionRecToSystemPrintersRec(p, r);
  // The braces copy the value out first, because EXPECT_EQ takes its arguments by reference and
  // would otherwise bind to a field inside the record.
  EXPECT_EQ(int32_t{r.RecordId}, 0);
  EXPECT_EQ(r.Key[0], 0);
  EXPECT_EQ(r.Filler[99], 0);
  EXPECT_EQ(int32_t{r.Copies}, 3);
  EXPECT_EQ(int32_t{r.PrinterTrayId}, 260);
  EXPECT_EQ(std::string(r.PrinterDriverName), "Prentari \xE1 2. h\xE6\xF0");  // Windows-1252 bytes

  TPrinterSelectionRec back;
  AssignSystemPrintersRecToPrinterSelectionRec(r, back);
  EXPECT_EQ(back.ThePrinterName, p.ThePrinterName);
  EXPECT_EQ(back.PrinterPort, "LPT2:");
  EXPECT_EQ(back.Copies, 3);
  EXPECT_EQ(back.Orientation, poLandscape);
  EXPECT_TRUE(back.PrintDirectToPrinter && back.UsePrinterTrays && back.UseSignature);
  EXPECT_EQ(back.PrinterTrayId, 260);

  // A record with zero copies is read as one copy, the same default as an empty field in the file
  // line.
  r.Copies = 0;
  AssignSystemPrintersRecToPrinterSelectionRec(r, back);
  EXPECT_EQ(back.Copies, 1);

  // Texts longer than their fields are cut, with the terminating zero inside the field.
  p.ThePrinterName = std::string(400, 'N');
  p.PrinterPort = std::string(100, 'P');
  AssignPrinterSelectionRecToSystemPrintersRec(p, r);
  // The name field is 251 bytes, which leaves room for 250 characters and the zero.
  EXPECT_EQ(std::strlen(r.PrinterDriverName), 250u);
  EXPECT_EQ(r.PrintDirectToPrinter, 1);  // the next field is intact
  EXPECT_EQ(std::strlen(r.PrinterPort), 60u);
  EXPECT_EQ(int32_t{r.Orientation}, 1);
  // A record without terminating zeros reads no further than its fields.
  std::memset(r.PrinterDriverName, 'X', sizeof r.PrinterDriverName);
  AssignSystemPrintersRecToPrinterSelectionRec(r, back);
  EXPECT_EQ(back.ThePrinterName, std::string(251, 'X'));

  AssignDefaultPrinterSelectionRec(back);
  EXPECT_EQ(back.Copies, 1);
  EXPECT_EQ(back.ThePrinterName, "");
}

TEST(PrinterSelection, DefaultPrinterAndRemoteNames) {
  // An empty list also drops a default name remembered earlier in the process, so this test does
  // not depend on what ran before it.
  ConfigureInstalledPrinters({}, -1);  // a machine without printers, whatever this one has
  EXPECT_EQ(DefaultWindwosPrinter(), "");
  // The second argument is the index of the default printer, here Label. Index 0 is selected next
  // so that the lookup has a different selection to restore.
  ConfigureInstalledPrinters({"Laser", "HP (frá LAPTOP7) in Session 3", "Label"}, 2);
  SelectPrinterIndex(0);
  EXPECT_EQ(DefaultWindwosPrinter(), "Label");
  EXPECT_EQ(SelectedPrinterIndex(), 0);  // the selection is put back
  ConfigureInstalledPrinters({"Laser", "Other"}, 1);
  // The list now names Other as default, but the remembered name wins until an empty list has been
  // seen by a call, as the next steps show.
  EXPECT_EQ(DefaultWindwosPrinter(), "Label");  // read once per run
  ConfigureInstalledPrinters({}, -1);
  EXPECT_EQ(DefaultWindwosPrinter(), "");  // forgotten while no printer is installed
  ConfigureInstalledPrinters({"Laser", "Other"}, 1);
  EXPECT_EQ(DefaultWindwosPrinter(), "Other");

  ConfigureInstalledPrinters({"Laser", "HP (frá LAPTOP7) in Session 3"}, 0);
  TPrinterSelectionRec p;
  p.ThePrinterName = "HP (frá LAPTOP7) in Session 3";
  p.Copies = 1;
  EXPECT_EQ(zvPrintersIniStringFromPrintSelectionRec(p), "HP (frá LAPTOP7) in Session 3,0,0,1,,0,0,0,0");
  // With this flag set the line stores the name only up to "in ", without the session part, and
  // the reader completes it from the installed printers. Without the flag the name is written
  // whole, as checked just above.
  RDCClient = true;
  std::string line = zvPrintersIniStringFromPrintSelectionRec(p);
  EXPECT_EQ(line, "HP (frá LAPTOP7) in ,0,0,1,,0,0,0,0");
  AssignzvPrintersIniFileToPrintSelectionRec(p, line);
  EXPECT_EQ(p.ThePrinterName, "HP (frá LAPTOP7) in Session 3");  // found among the installed
  // Both settings outlive the test, so they are put back for the tests that follow.
  RDCClient = false;
  ConfigureInstalledPrinters({}, -1);
}

TEST(PrinterSelection, LineIsCutTo255Characters) {
  TPrinterSelectionRec p;
  p.ThePrinterName = std::string(240, 'a') + "ð";
  p.PrinterPort = "LPT1:";
  p.Copies = 2;
  std::string line = zvPrintersIniStringFromPrintSelectionRec(p);
  // 241 characters of name, 7 for ",0,0,2,", 5 for the port and 2 for ",0" make 255. The line
  // therefore ends at the orientation, and the tray and signature fields are lost.
  EXPECT_EQ(line, std::string(240, 'a') + "ð,0,0,2,LPT1:,0");  // 255 characters, 256 bytes
}

TEST(PrinterSelection, SlipFormSetupList) {
  // Starts out empty: the first add creates the list. The return value is the index of the new
  // record.
  std::unique_ptr<TzvSlipFormSetupList> list;
  TzvSetupSlipFormSetupRec rec;
  rec.TheId = 5;
  EXPECT_EQ(AddSlipformSetupRecList(list, rec), 0);
  // The same variable is changed and added again. The first entry still holds 5 afterwards, so the
  // list keeps copies and not references to the caller's record.
  rec.TheId = 6;
  EXPECT_EQ(AddSlipformSetupRecList(list, rec), 1);
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)[0]->TheId, 5);
  EXPECT_EQ((*list)[1]->TheId, 6);
}

// The only test that touches the printers file beside the program, so parallel runs never meet.
TEST(PrinterSelection, PrintersIniRoundTrip) {
  std::string file = zvPrintersIniFileName();
  // Keeps the closing slash. With no slash in the path, npos + 1 wraps to 0 and the folder is
  // empty.
  std::string folder = ProgramFileName().substr(0, ProgramFileName().rfind('/') + 1);
  ASSERT_EQ(file, folder + "zvPrinters.Ini");
  // A file left by an interrupted run would break the byte comparison below. Removing a file that
  // does not exist is no error.
  std::filesystem::remove(ResolvePathNoCase(file));

  // Written under another case, as an installation may carry it: still found.
  std::string onDisk = folder + "ZVPRINTERS.INI";
  std::string terminal = UpperNameCase(GetTerminalName());
  std::string key = MapFixedPrinterTypeToString(_fpForm, 42, false);
  {
    IniFile ini(onDisk);
    // A line of another terminal in another section, which must survive the later writes
    // untouched.
    ini.WriteString("INVOICEPRINTER", "OTHERTERMINAL", "Wrong,0,0,1,,0,0,0,0");
  }
  // Must come after the file has been written, since the first answer is kept for the rest of the
  // run.
  EXPECT_TRUE(zvPrintersIniExists());

  TPrinterSelectionRec p;
  p.ThePrinterName = "P1";
  p.PrintDirectToPrinter = true;
  p.Copies = 2;
  p.PrinterPort = "LPT1:";
  p.Orientation = poLandscape;
  {
    IniFile ini(zvPrintersIniFileName());
    ini.WriteString(key, terminal, zvPrintersIniStringFromPrintSelectionRec(p));
    p.UseSignature = true;
    p.PrinterTrayId = 4;
    ini.WriteString(key, terminal, zvPrintersIniStringFromPrintSelectionRec(p));  // replaced in place
  }
  std::string bytes;
  ASSERT_EQ(ReadFileBytes(onDisk, bytes), 0);
  // The tray id 4 is stored although the use of trays is 0, so switching trays off does not lose
  // the id.
  EXPECT_EQ(bytes, "[INVOICEPRINTER]\nOTHERTERMINAL=Wrong,0,0,1,,0,0,0,0\n[FORM_000042]\n" + terminal +
                       "=P1,1,0,2,LPT1:,1,0,4,1\n");

  IniFile reread(zvPrintersIniFileName());
  TPrinterSelectionRec q;
  // The line was written under the upper-cased terminal name and is asked for under the plain one,
  // so the lookup has to ignore case.
  AssignzvPrintersIniFileToPrintSelectionRec(q, reread.ReadString(key, GetTerminalName(), ""));
  EXPECT_EQ(q.ThePrinterName, "P1");
  EXPECT_TRUE(q.PrintDirectToPrinter);
  EXPECT_FALSE(q.OEMConvert);
  EXPECT_EQ(q.Copies, 2);
  EXPECT_EQ(q.PrinterPort, "LPT1:");
  EXPECT_EQ(q.Orientation, poLandscape);
  EXPECT_FALSE(q.UsePrinterTrays);
  EXPECT_EQ(q.PrinterTrayId, 4);
  EXPECT_TRUE(q.UseSignature);

  std::filesystem::remove(ResolvePathNoCase(onDisk));
  EXPECT_TRUE(zvPrintersIniExists());  // the answer of the first look is kept for the run
}

}  // namespace
}  // namespace zv

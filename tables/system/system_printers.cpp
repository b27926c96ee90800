/*
 * Defines the printer table's layout and moves a printer choice between its stored form and the
 * print-selection record. LoadPrinter and SavePrinter build the same key from printout type and
 * form, and both ask PrintersIniFile which store is in use, so a change to the key or the terminal
 * name in one needs the same change in the other. On the table path the choice passes through
 * SystemPrintersRec: a load copies the current row into it, and a save hands it to
 * SaveZvSystemPrinter, whose CopyBlock fills the row's fields.
 */
#include "tables/system/system_printers.h"

#include <cstring>
#include <stdexcept>

#include "dataset/variant.h"
#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/settings_rows.h"
#include "foundation/exception.h"
#include "foundation/machine_identity.h"
#include "foundation/message_boxes.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"
#include "platform/ini_file.h"
#include "platform/name_compare.h"
#include "platform/printers.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSystemPrintersFields[] = {ZV_SYSTEMPRINTERS_FIELDS(ZV_FIELD_DECL)};
// The position in this array is the index number, so the second entry must stay at 1 to match
// kByKeyTheTerminalNameCompanyId. The key values in FindSystemPrinterRow and SaveZvSystemPrinter
// follow the same field order.
constexpr TzvKeyDecl kSystemPrintersKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Key", "TheTerminalName", "CompanyId", "UserId", "FormGroupId"}},
};

// A text of the block: Windows-1252 bytes up to the first zero within the field.
std::string BlockText(const char* text, size_t size) {
  // The length is bounded by the field size, so a text that fills its field without a closing zero
  // is not read past the end: a full 21-byte UserId gives 21 bytes.
  return Win1252ToUtf8(std::string_view(text, strnlen(text, size)));
}

}  // namespace

// RecordLength is the size of SystemPrintersRec because LoadPrinter copies the raw record straight
// into that struct; a field added to one must be added to the other.
constinit const TzvTableLayout kSystemPrintersLayout{
    .PhysicalName = "SYSPRINT", .TableId = IDTABLESYSTEMPRINTERS, .DisplayName = "Prentarar",
    .Fields = kSystemPrintersFields, .RecordLength = static_cast<int32_t>(sizeof(SystemPrintersRec)), .Keys = kSystemPrintersKeys,
    .Folder = TzvDataFolder::System, .Class = &k_TTableSystemPrintersClass};

ZV_TABLE_CLASS(_TTableSystemPrinters, kTzvTableClass);

_TTableSystemPrinters::_TTableSystemPrinters(TzvDatabase* database) : TzvRecordTable(database, kSystemPrintersLayout) {}

std::string _TTableSystemPrinters::TerminalName() const { return GetTerminalName(); }

std::string _TTableSystemPrinters::PrintersIniFile() const {
  return zvPrintersIniExists() ? zvPrintersIniFileName() : std::string();
}

bool FindSystemPrinterRow(TzvTable& printers, const std::string& key, const std::string& terminal,
                          const std::string& company) {
  // For company "01" the searches are (key, terminal, "01", "", 0) and then (key, terminal, "",
  // "", 0). User and form group are blank in both, so a row kept for a particular user or group is
  // not asked for. The table is left on this index.
  printers.SetIndexNumber(_TTableSystemPrinters::kByKeyTheTerminalNameCompanyId);
  return printers.Findkey({Variant(key), Variant(terminal), Variant(company), Variant(std::string()), Variant(0)}) ||
         printers.Findkey(
             {Variant(key), Variant(terminal), Variant(std::string()), Variant(std::string()), Variant(0)});
}

bool _TTableSystemPrinters::LoadPrinter(TFixedPrinterType TheFixedPrinterType, int32_t FormId,
                                        TPrinterSelectionRec& PrinterSelectionRec) {
  // Clearing the record first keeps values of the caller's earlier selection from surviving, also
  // when the file is in use but the key is empty and nothing is read.
  PrinterSelectionRec = TPrinterSelectionRec{};
  const std::string key = Utf8Cut(MapFixedPrinterTypeToString(TheFixedPrinterType, FormId, false), 255);
  const std::string terminal = TerminalName();
  const std::string iniFile = PrintersIniFile();
  if (!iniFile.empty()) {
    if (!key.empty()) {
      IniFile ini(iniFile);
      // The entry name is the terminal in capitals, exactly as SavePrinter writes it; a missing
      // entry passes an empty text on.
      AssignzvPrintersIniFileToPrintSelectionRec(
          PrinterSelectionRec, Utf8Cut(ini.ReadString(key, UpperNameCase(terminal), ""), 255));
    }
  } else {
    if (FindSystemPrinterRow(*this, key, terminal, Database()->Company())) {
      // FindSystemPrinterRow has left the wanted row current, so the raw record can be taken
      // without another search.
      SystemPrintersRec r{};
      GetCurrentRecord(reinterpret_cast<uint8_t*>(&r));
      AssignSystemPrintersRecToPrinterSelectionRec(r, PrinterSelectionRec);
    } else {
      AssignDefaultPrinterSelectionRec(PrinterSelectionRec);
    }
  }
  // This applies to each source, including a stored choice without a printer name. With no
  // printers installed the name stays empty.
  if (PrinterSelectionRec.ThePrinterName.empty() && !InstalledPrinters().empty())
    PrinterSelectionRec.ThePrinterName = DefaultWindwosPrinter();
  return true;
}

bool _TTableSystemPrinters::SavePrinter(TFixedPrinterType TheFixedPrinterType, int32_t FormId,
                                        const TPrinterSelectionRec& PrinterSelectionRec) {
  const std::string key = Utf8Cut(MapFixedPrinterTypeToString(TheFixedPrinterType, FormId, false), 255);
  const std::string iniFile = PrintersIniFile();
  if (iniFile.empty()) {
    SystemPrintersRec r{};
    AssignPrinterSelectionRecToSystemPrintersRec(PrinterSelectionRec, r);
    return SaveZvSystemPrinter(key, r);
  }
  // The key is the section name in the file, so without one there is no place to write the entry.
  if (key.empty()) return false;
  // The file keeps the nine values of a choice comma-separated on one line: a comma in the
  // printer name would move every value after it.
  if (AdjustPrinterName(PrinterSelectionRec.ThePrinterName).find(',') != std::string::npos) {
    ErrorBox("Nafn prentarans \"" + PrinterSelectionRec.ThePrinterName +
             "\" inniheldur kommu og verður ekki vistað í zvPrinters.Ini.");
    return false;
  }
  // Only an invalid argument becomes a false answer here; other errors from the file reach the
  // caller.
  try {
    IniFile ini(iniFile);
    ini.WriteString(key, UpperNameCase(TerminalName()), zvPrintersIniStringFromPrintSelectionRec(PrinterSelectionRec));
  } catch (const std::invalid_argument&) {
    // A terminal name with "=" or a line break cannot be an entry name: the file stays as it was.
    return false;
  }
  return true;
}

bool _TTableSystemPrinters::SaveZvSystemPrinter(const std::string& TheKey, const SystemPrintersRec& R) {
  try {
    // Terminal and company are read inside the try, so an error in getting them is also shown and
    // answered with false.
    const std::string terminal = TerminalName();
    const std::string company = Database()->Company();
    // A row another user at the terminal made since it was looked for takes this choice.
    settings_rows::WriteRow(
        *this, kByKeyTheTerminalNameCompanyId,
        {Variant(TheKey), Variant(terminal), Variant(company), Variant(std::string()), Variant(0)},
        [&] {
          // These are three of the five fields of index 1; the other two, UserId and FormGroupId,
          // come from the block through CopyBlock.
          Obj().Key->SetAsString(TheKey);
          Obj().CompanyId->SetAsString(company);
          Obj().TheTerminalName->SetAsString(terminal);
        },
        [&] { CopyBlock(R); });
  } catch (const std::exception& e) {
    ErrorBox(e.what());
    return false;
  }
  return true;
}

// UserId and FormGroupId belong to index 1, so a block where they are not empty and 0 gives the
// row a key that FindSystemPrinterRow does not look for. Filler is not copied.
void _TTableSystemPrinters::CopyBlock(const SystemPrintersRec& R) {
  SystemPrintersObject& o = Obj();
  // The braces make the compiler reject a narrowing conversion, should a field of the block become
  // wider than 32 bits.
  o.FormGroupId->SetAsInteger(int32_t{R.FormGroupId});
  o.FormId->SetAsInteger(int32_t{R.FormId});
  o.UserId->SetAsString(BlockText(R.UserId, sizeof R.UserId));
  o.PrinterDriverName->SetAsString(BlockText(R.PrinterDriverName, sizeof R.PrinterDriverName));
  // Any non-zero flag in the block is stored as true.
  o.PrintDirectToPrinter->SetAsBoolean(R.PrintDirectToPrinter != 0);
  o.OEMConvert->SetAsBoolean(R.OEMConvert != 0);
  o.Copies->SetAsInteger(int32_t{R.Copies});
  o.PrinterPort->SetAsString(BlockText(R.PrinterPort, sizeof R.PrinterPort));
  o.Orientation->SetAsInteger(int32_t{R.Orientation});
  o.UsePrinterTrays->SetAsBoolean(R.UsePrinterTrays != 0);
  o.PrinterTrayId->SetAsInteger(int32_t{R.PrinterTrayId});
  o.UseSignature->SetAsBoolean(R.UseSignature != 0);
  o.DescriptionFileName->SetAsString(BlockText(R.DescriptionFileName, sizeof R.DescriptionFileName));
  o.IsDisabled->SetAsBoolean(R.IsDisabled != 0);
  o.AutoPrintAfterInvoice->SetAsBoolean(R.AutoPrintAfterInvoice != 0);
  o.SlipType->SetAsInteger(int32_t{R.SlipType});
  o.PrinterDriverHandlesCopies->SetAsBoolean(R.PrinterDriverHandlesCopies != 0);
  o.AskBeforePrinting->SetAsBoolean(R.AskBeforePrinting != 0);
  o.RunSOHeadMisc->SetAsBoolean(R.RunSOHeadMisc != 0);
  o.SOHMiscMaintWindowName->SetAsString(BlockText(R.SOHMiscMaintWindowName, sizeof R.SOHMiscMaintWindowName));
}

}  // namespace zv

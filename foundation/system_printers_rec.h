// The record of the system printers table ("SYSPRINT"), byte for byte as the record file holds it:
// 761 bytes, texts zero-terminated Windows-1252 in fields of the given width, integers 32-bit
// little-endian, flags one byte (0 or 1). The printer selection converts to and from it.
// The struct is packed: read an integer member by value (int32_t{r.Copies}), never bind a
// reference or pointer to it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

#pragma pack(push, 1)
struct SystemPrintersRec {
  int32_t RecordId;
  uint8_t FixedFiller[40];
  char RecordCreator[21];
  uint8_t RecordCreated[8];  // time stamp, kept as the record holds it
  char RecordModifier[21];
  uint8_t RecordModified[8];
  char Key[41];
  char CompanyId[9];
  char TheTerminalName[101];
  int32_t FormGroupId;
  int32_t FormId;
  char UserId[21];
  char PrinterDriverName[251];
  uint8_t PrintDirectToPrinter;
  uint8_t OEMConvert;
  int32_t Copies;
  char PrinterPort[61];
  int32_t Orientation;  // 0 portrait, 1 landscape
  uint8_t UsePrinterTrays;
  int32_t PrinterTrayId;
  uint8_t UseSignature;
  char DescriptionFileName[21];
  uint8_t IsDisabled;
  uint8_t AutoPrintAfterInvoice;
  int32_t SlipType;
  uint8_t PrinterDriverHandlesCopies;
  uint8_t AskBeforePrinting;
  uint8_t RunSOHeadMisc;
  char SOHMiscMaintWindowName[21];
  uint8_t Filler[100];
};
#pragma pack(pop)

static_assert(sizeof(SystemPrintersRec) == 761);
static_assert(offsetof(SystemPrintersRec, Key) == 102);
static_assert(offsetof(SystemPrintersRec, TheTerminalName) == 152);
static_assert(offsetof(SystemPrintersRec, PrinterDriverName) == 282);
static_assert(offsetof(SystemPrintersRec, Copies) == 535);
static_assert(offsetof(SystemPrintersRec, PrinterPort) == 539);
static_assert(offsetof(SystemPrintersRec, Orientation) == 600);
static_assert(offsetof(SystemPrintersRec, PrinterTrayId) == 605);
static_assert(offsetof(SystemPrintersRec, UseSignature) == 609);
static_assert(offsetof(SystemPrintersRec, SlipType) == 633);
static_assert(offsetof(SystemPrintersRec, SOHMiscMaintWindowName) == 640);
static_assert(offsetof(SystemPrintersRec, Filler) == 661);

}  // namespace zv

// The text of a lock holder as lock messages show it.
#include <cstring>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "foundation/amounts.h"
#include "foundation/win1252.h"

namespace zv {

std::string LockInfoText(const TzvLockInformation& info) {
  // The array's size bounds the length, so a name that fills it without a terminating zero is not
  // read past its end.
  size_t nameLength = strnlen(info.DisplayName, sizeof info.DisplayName);
  std::string text = " User/Task Number: ";
  // The holder's name is single-byte text, like every name the record manager keeps.
  text += Win1252ToUtf8(std::string_view(info.DisplayName, nameLength));
  text += '/';
  text += std::to_string(info.ClientID.ClientIdentifier);
  // A time of zero leaves out its label too.
  if (info.TimeInTransaction != 0) {
    text += " Time: ";
    text += FormattedMilliSeconds(info.TimeInTransaction, false, false);
    text += ". ";
  }
  struct Phrase {
    int32_t Bit;
    const char* Text;
  };
  static constexpr Phrase kPhrases[] = {
      {0x0001, "Implicit Lock,"}, {0x0002, "Explicit Lock,"}, {0x0010, "File Lock,"},
      {0x0020, "Page Lock,"},     {0x0040, "Record Lock,"},   {0x0100, "Data Page,"},
      {0x0400, "Variable Page,"}, {0x0800, "Same Process,"},  {0x1000, "Write No Wait,"},
      {0x2000, "Write Hold,"},    {0x4000, "Read No Wait,"},  {0x8000, "Read Multiple,"},
  };
  // Phrases follow the table's order, commas included: Flags 0x0042 gives "Explicit Lock,Record
  // Lock,".
  for (const Phrase& p : kPhrases)
    if ((info.Flags & p.Bit) != 0) text += p.Text;
  // Kept out of the table because this phrase carries a number; it comes last whatever other bits
  // are set.
  if ((info.Flags & 0x0200) != 0) {
    text += "Key Page, Index: ";
    text += std::to_string(info.KeyNumber);
  }
  return text;
}

}  // namespace zv

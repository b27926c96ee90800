// User texts by text number. Every text shown to a user is written once, in Icelandic, and
// formatted through zvFormatString with its text number, which a translation layer could key on
// through the hook slots below (nothing in this system fills them). A text that fails to format
// never raises: it becomes "E:<number> "<source>"" and is logged to "LNGErrors.log" beside the
// program.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/format.h"

namespace zv {

// ---- Hook slots (process-wide, empty; read without a lock) ---------------------------------
using TzvFormatStringHook =
    std::function<std::string(std::string_view source, const std::vector<FormatArg>& args, int textNumber)>;
using TLNGViewCaptionHook =
    std::function<std::string(const std::string& language, int textNumber, const std::string& defaultCaption)>;
using TLNGComboValuesHook = std::function<std::string(const std::string& language, const std::string& valueText,
                                                      int key, int index, bool shortForm)>;
extern TzvFormatStringHook OnzvFormatString;
extern TLNGViewCaptionHook OnLNG_GetViewCaption;
extern TLNGComboValuesHook OnLNG_GetComboValuesByKey;

// Formats a user text. With OnzvFormatString set, its answer (and anything it raises). Otherwise
// Format of the source; a failing directive gives the failure form, logged with a time stamp to
// "LNGErrors.log" in the program's folder (a log that cannot be written is skipped silently).
std::string zvFormatString(std::string_view source, const std::vector<FormatArg>& args, int textNumber);
std::string zvFormatString(std::string_view source, std::initializer_list<FormatArg> args, int textNumber);

// Format that never fails and never logs: the source unchanged when formatting fails.
std::string LNG_Translate(std::string_view source, const std::vector<FormatArg>& args);
std::string LNG_Translate(std::string_view source, std::initializer_list<FormatArg> args);

// The hook's caption, or the default when the hook is empty or raises.
std::string LNG_GetViewCaption(const std::string& language, int textNumber, const std::string& defaultCaption);
// The hook's text, or the value text (at most 255 characters) when the hook is empty or raises.
std::string LNG_GetComboValuesByKey(const std::string& language, const std::string& valueText, int key, int index,
                                    bool shortForm);

// <thing> "<value>" er ekki til.
std::string notexistsText(std::string_view thing, std::string_view value);
// <thing> númer <number> á hreyfingar eða tengdur við skrár.
std::string TransactionExistsText(std::string_view thing, std::string_view number);

// Appends the message as a line to the file; with `timeStamp` the line starts with the universal
// date (FormattedDate), a blank, hh:mm:ss and three blanks. Never fails visibly.
void Log(std::string_view message, const std::string& fileName, bool timeStamp);

// Writes the text and a line feed, in Windows-1252, to the file: appended when `append` is set and
// the file exists, else the file is created or emptied first. Every error is swallowed.
void SaveStringToFile(std::string_view text, const std::string& fileName, bool append);

// The program's folder, ending in "/": where "LNGErrors.log" and other beside-the-program files go.
std::string ProgramFolder();

// ---- Stream texts (a memory stream is its bytes in a std::string) --------------------------
// The stream's lines as UTF-8, each followed by CR LF. A byte-order mark (UTF-8, UTF-16 LE or BE)
// is recognised; without one the bytes are Windows-1252.
std::string GetString(std::string_view streamBytes);
// The stream's bytes unchanged.
std::string SaveStreamToString(std::string_view streamBytes);
// Replaces the stream's contents with the text in Windows-1252.
void StringToStream(std::string_view text, std::string& stream);

}  // namespace zv

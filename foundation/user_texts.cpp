/*
 * Formats user texts, logs the ones that fail to format, and converts stored bytes to and from
 * UTF-8. The fixed messages pass through zvFormatString, which asks the hook first and otherwise
 * calls Format; a format error goes on to Log and from there to SaveStringToFile. The three hooks
 * are the only state shared between calls, and each is tested before it is used. GetString and
 * StringToStream stand apart from this path: they work only on the bytes they are given.
 */
#include "foundation/user_texts.h"

#include <unistd.h>

#include <cstdio>
#include <sys/stat.h>

#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/win1252.h"

namespace zv {

// An empty std::function throws when called, so each user tests its hook first. Assign a hook
// before other threads can read it, as nothing here locks.
TzvFormatStringHook OnzvFormatString;
TLNGViewCaptionHook OnLNG_GetViewCaption;
TLNGComboValuesHook OnLNG_GetComboValuesByKey;

std::string zvFormatString(std::string_view source, const std::vector<FormatArg>& args, int textNumber) {
  // Standing outside the try, the hook's own exceptions reach the caller and are not turned into
  // the failure form.
  if (OnzvFormatString) return OnzvFormatString(source, args, textNumber);
  try {
    return Format(source, args);
  } catch (const EFormatError&) {
    // The unformatted source goes into the text, so number 7 with source %d gives E:7 "%d". The
    // same string is logged and returned, which lets a user's report be matched to its log line.
    std::string failure = "E:" + std::to_string(textNumber) + " \"" + std::string(source) + "\"";
    Log(failure, ProgramFolder() + "LNGErrors.log", true);
    return failure;
  }
}

std::string zvFormatString(std::string_view source, std::initializer_list<FormatArg> args, int textNumber) {
  return zvFormatString(source, std::vector<FormatArg>(args), textNumber);
}

std::string LNG_Translate(std::string_view source, const std::vector<FormatArg>& args) {
  try {
    return Format(source, args);
  } catch (const EFormatError&) {
    return std::string(source);
  }
}

std::string LNG_Translate(std::string_view source, std::initializer_list<FormatArg> args) {
  return LNG_Translate(source, std::vector<FormatArg>(args));
}

std::string LNG_GetViewCaption(const std::string& language, int textNumber, const std::string& defaultCaption) {
  if (!OnLNG_GetViewCaption) return defaultCaption;
  try {
    return OnLNG_GetViewCaption(language, textNumber, defaultCaption);
  } catch (...) {
    return defaultCaption;
  }
}

std::string LNG_GetComboValuesByKey(const std::string& language, const std::string& valueText, int key, int index,
                                    bool shortForm) {
  if (OnLNG_GetComboValuesByKey) {
    try {
      // ShortText limits the hook's answer as well as the default. An exception leaves the try
      // without returning and falls through to the default below.
      return ShortText(OnLNG_GetComboValuesByKey(language, valueText, key, index, shortForm));
    } catch (...) {
    }
  }
  return ShortText(valueText);
}

std::string notexistsText(std::string_view thing, std::string_view value) {
  return zvFormatString("%s \"%s\" er ekki til.", {thing, value}, 3018191);
}

std::string TransactionExistsText(std::string_view thing, std::string_view number) {
  return zvFormatString("%s númer %s á hreyfingar eða tengdur við skrár.", {thing, number}, 3024729);
}

void Log(std::string_view message, const std::string& fileName, bool timeStamp) {
  try {
    std::string line;
    // The stamp is put in front before the message is added, and the whole line is written by one
    // call.
    if (timeStamp) line = FormattedDate(MachineDate()) + " " + FormattedTime(TTimeTypeRec::From(MachineTime()), ':') + "   ";
    line += message;
    SaveStringToFile(line, fileName, true);
  } catch (...) {
    // The log must never hide the failure that is being logged.
  }
}

void SaveStringToFile(std::string_view text, const std::string& fileName, bool append) {
  struct stat st {};
  bool exists = ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::FILE* f = std::fopen(fileName.c_str(), append && exists ? "ab" : "wb");
  if (!f) return;
  // Conversion comes before the line feed is added, so each call ends its text with exactly one LF
  // byte, even when the text is empty.
  std::string bytes = Utf8ToWin1252(text);
  bytes.push_back('\n');
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string ProgramFolder() {
  char buf[4096];
  // readlink writes no terminating zero, so the path must be built from the returned length n.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  // Keeping the slash lets callers append a bare file name: /opt/app/prog gives /opt/app/.
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string GetString(std::string_view bytes) {
  std::string text;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    text = bytes.substr(3);
  } else if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    bool le = bytes[0] == '\xFF';
    // Starts after the two mark bytes and takes two at a time; an odd last byte is left out.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      auto lo = static_cast<unsigned char>(bytes[le ? i : i + 1]);
      auto hi = static_cast<unsigned char>(bytes[le ? i + 1 : i]);
      char32_t u = static_cast<char32_t>(hi << 8 | lo);
      if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
        auto lo2 = static_cast<unsigned char>(bytes[le ? i + 2 : i + 3]);
        auto hi2 = static_cast<unsigned char>(bytes[le ? i + 3 : i + 2]);
        char32_t u2 = static_cast<char32_t>(hi2 << 8 | lo2);
        if (u2 >= 0xDC00 && u2 <= 0xDFFF) {
          // Joins a surrogate pair into one character: D83D and DE00 give 0x10000 + 0xF400 + 0x200
          // = 0x1F600. The extra step of two skips the second half. An unpaired half stays as it
          // is and AppendUtf8 writes U+FFFD for it.
          u = 0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00);
          i += 2;
        }
      }
      AppendUtf8(text, u);
    }
  } else {
    text = Win1252ToUtf8(bytes);
  }
  // Lines end at CR LF, a lone LF or a lone CR, as the platform's line reader splits them.
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      out.append(text, i);
      out += "\r\n";
      break;
    }
    out.append(text, i, end - i);
    out += "\r\n";
    // CR LF is stepped over as one ending; otherwise it would yield an extra empty line. In
    // "a\r\nb" the CR is at 1, so the next line starts at 3.
    i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return out;
}

std::string SaveStreamToString(std::string_view streamBytes) { return std::string(streamBytes); }

void StringToStream(std::string_view text, std::string& stream) { stream = Utf8ToWin1252(text); }

}  // namespace zv

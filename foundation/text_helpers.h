// The shared text routines: Icelandic order and case (the one weight table of the system), padding
// removal, fills, item lists, counters and number tails, issue numbers, type tests, markup
// entities and 8-bit buffers.
//
// Texts are UTF-8. The "short text" routines of the system keep their results to 255 characters
// (never cutting inside a character); 8-bit forms exist only for record buffers and key bytes,
// in Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

class FormatArg;

// The most characters of a short text.
constexpr size_t kShortTextMax = 255;

// The first 255 characters of a text.
std::string ShortText(std::string_view s);

// ---- Icelandic order -------------------------------------------------------------------------
// Sort weight of every Windows-1252 byte: a á b c d ð e é ... z þ æ ö take 65..100 without regard
// to case, the six characters [ \ ] ^ _ ` take 101..106, every other byte keeps its own code. The
// record manager's alternate collating sequence is this same table.
extern const uint8_t kIcelandicWeights[256];

// Sort weight of one character: the table's weight of its Windows-1252 byte, or 256 + its code
// point when the code page has no such character (after every 8-bit character).
uint32_t ASCIICharToAlternateChar(char32_t c);

// -1, 0 or 1 by the sort weights position by position; a prefix is smaller. Case-insensitive.
int StringMin(std::string_view a, std::string_view b);
// The same over Windows-1252 bytes (record buffers and key bytes).
int StringMin1252(std::string_view a, std::string_view b);
// The order of names in a list for a user (guests, room types, descriptions): StringMin, and
// between texts equal without regard to case, a small letter before its capital, as the locale's
// case-sensitive comparison orders them; 0 only for the same text.
int NameOrder(std::string_view a, std::string_view b);
// StringMin after leading and trailing blanks are removed from both.
int _StringMin_(std::string_view a, std::string_view b);
// The order over two zero-terminated Windows-1252 buffers, positions 0 to n, stopping with 0
// where both hold the terminating zero.
int PStringMin(const char* p, const char* q, size_t n);

// Icelandic upper case: a-z and á ä å æ é í ð ó ö ø ú ý þ to their capitals; others unchanged.
char32_t ISLUppercaseChar(char32_t c);
std::string ISLUppercaseString(std::string_view s);

// The text's sort key (opaque; never shown): every character replaced by its sort weight, so that
// two keys compare bytewise exactly as StringMin compares the texts and equal keys mean
// StringMin 0.
std::string UppercaseString(std::string_view s);

// ---- Padding removal ---------------------------------------------------------------------------
std::string BOff(std::string_view s, char32_t c = U' ');    // every occurrence
std::string BOff_(std::string_view s, char32_t c = U' ');   // trailing occurrences
std::string _BOff(std::string_view s, char32_t c = U' ');   // leading occurrences
std::string _BOff_(std::string_view s, char32_t c = U' ');  // leading and trailing
// Leading and trailing blanks left out, as _BOff_ does, without a copy: for comparing codes.
std::string_view BlanksTrimmed(std::string_view s);
// Leading and trailing blanks and control characters (every byte up to the blank) left out: the
// padding around a typed value, a path or an item of a list.
std::string BlanksAndControlsTrimmed(std::string_view s);
inline std::string BOffEx(std::string_view s, char32_t c = U' ') { return BOff(s, c); }
inline std::string BOffEx_(std::string_view s, char32_t c = U' ') { return BOff_(s, c); }
inline std::string _BOffEx(std::string_view s, char32_t c = U' ') { return _BOff(s, c); }
inline std::string _BOffEx_(std::string_view s, char32_t c = U' ') { return _BOff_(s, c); }
inline std::string DeleteCharFromString(std::string_view s, char32_t c) { return BOff(s, c); }

// ---- Fills and justification (widths in characters, at most 255) -----------------------------
std::string CharString(char32_t c, int n);
std::string BlankFilled(std::string_view s, int w);
std::string CharFilled(std::string_view s, int w, char32_t c);
// Trailing blanks removed, then the rightmost w characters, or blanks on the left up to w.
std::string Rjust(std::string_view s, int w);
// Blanks removed, then zeros on the left up to w (a longer text is returned as it is).
std::string ZeroFilled(std::string_view s, int w);
std::string ZeroFilled(int64_t v, int w);  // -5 in width 3 gives "0-5"
inline std::string _ZeroFilled(std::string_view s, int w) { return ZeroFilled(s, w); }
inline std::string _ZeroFilled(int64_t v, int w) { return ZeroFilled(v, w); }
// Blanks removed, then zeros on the right up to w.
std::string ZeroFilled_(std::string_view s, int w);
std::string ReversedString(std::string_view s);

// ---- Items and substrings ----------------------------------------------------------------------
// Takes the next item off `s`: the text before the first separator, trimmed of blanks, and `s`
// loses it and the separator; without a separator the whole of `s` (untrimmed), and `s` empties.
std::string GetSubString(std::string& s, std::string_view separator);
// As GetSubString; with the locale's list separator an item in double quotes may hold the
// separator, and doubled quotes in it become one.
std::string GetSubStringEx(std::string& s, std::string_view separator);
// The short-text form: GetSubStringEx, and what remains of `s` is kept to `maxLength` characters.
std::string GetSubString(std::string& s, std::string_view separator, size_t maxLength);
std::string AddSubString(std::string_view s, std::string_view sub, std::string_view separator, bool force);
size_t CharCount(std::string_view s, char32_t c);
// When `oldText` occurs in `s` with the same case, every occurrence in any case (Icelandic case
// rules) is replaced by `newText`; otherwise `s` is returned unchanged.
std::string ReplaceString(std::string_view s, std::string_view oldText, std::string_view newText);

// ---- Counters and number tails -------------------------------------------------------------
// The integer of `s` plus one, zero-filled to the length of `s` when it fits ("0099" -> "0100").
// A text of digits alone is counted however long it is ("2147483647" -> "2147483648"); any other
// text is read as a 64-bit integer. Throws EConvertError when `s` is not an integer. The flag has
// no effect.
std::string IncCounterString(std::string_view s, bool unused = false);
// The integer minus one zero-filled likewise; `s` unchanged when its value is 0 or less.
std::string DecCounterString(std::string_view s, bool unused = false);
// True when `s` ends in a digit: `tail` the trailing digits, `prefix` the rest without leading
// blanks, each cut to its maximum in characters.
bool SplitStringIntoLiteralPrefixNumberTail(std::string_view s, std::string& prefix, size_t prefixMax,
                                            std::string& tail, size_t tailMax);
// `s` with its number tail counted up (down); right-justified to `width` when longer, or `s`
// unchanged when even that does not fit; `s` unchanged without a number tail.
std::string IncNumberStringTail(std::string_view s, int width);
std::string DecNumberStringTail(std::string_view s, int width);
inline std::string IncNumberStringTailEx(std::string_view s, int width) { return IncNumberStringTail(ShortText(s), width); }

// ---- Issue numbers (yyyynn) ------------------------------------------------------------------
std::string IssueMax();
// True for an empty text or six digits (year and number); with `showError` a failure is shown
// in an error box.
bool IssueValid(std::string_view s, bool showError);
std::string IssueErrorString(std::string_view s);
std::string IssueAJust(std::string_view s);

// ---- Type tests ------------------------------------------------------------------------------
bool IsIntString(std::string_view s);
// Not empty without blanks, and every character a digit or the locale's thousands separator.
bool IsFloatString(std::string_view s);
bool IsNumberString(std::string_view s);
bool IsZeroTermStringType(int dataType);
bool IsGeneralStringType(int dataType);

// The text of a text or character argument; throws Exception "Villa í TVarRecToString. <kind>"
// for any other kind.
std::string TVarRecToString(const FormatArg& value);

// ---- Markup and control characters -----------------------------------------------------------
std::string HTMLEncode(std::string_view s);
std::string HTMLDecode(std::string_view s);
std::string XMLDecode(std::string_view s);
// Without the control characters 0-9, 11-31 and 127 (a line feed stays, a carriage return goes).
std::string StripNonAsciiExceptCRLF(std::string_view s);

// ---- Settings texts --------------------------------------------------------------------------
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// "<name>; [<style>]; <size>", the style "Regular", "Bold", "Italic" or "Bold,Italic".
std::string CreateFontString(std::string_view name, unsigned styles, int size);

// ---- 8-bit buffers ---------------------------------------------------------------------------
// The Windows-1252 characters of the buffer up to its terminating zero (or `size`), at most 255,
// as UTF-8.
std::string ZeroTermStringToShortString(const char* buffer, size_t size);
// Zero-fills the buffer's `size` bytes and copies at most size - 1 Windows-1252 bytes of `s`.
void ShortStringToZeroTermString(std::string_view s, char* buffer, size_t size);

}  // namespace zv

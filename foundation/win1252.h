// The single-byte Windows-1252 code page at the boundaries that define it (record buffers,
// definition files, a few 8-bit file formats). Text in memory is UTF-8 everywhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Converts Windows-1252 bytes to UTF-8. Never fails: every byte has a character. The five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters
// U+0081, U+008D, U+008F, U+0090 and U+009D, so that they come back unchanged.
std::string Win1252ToUtf8(std::string_view bytes);

// Converts UTF-8 to Windows-1252 bytes. Never fails: a character the code page cannot hold, and
// every byte of a malformed UTF-8 sequence, becomes '?' (one '?' per character or stray byte).
std::string Utf8ToWin1252(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t Win1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point; answers false when the code page has no such character.
bool CodePointToWin1252(char32_t cp, unsigned char& byte);

// The first character of the text that the code page cannot hold, as UTF-8 (a stray byte of
// malformed UTF-8 counts as one, as "\xNN"); empty when every character fits.
std::string FirstCharOutsideWin1252(std::string_view utf8);

// For names people type: every character the code page cannot hold replaced by the nearest letter
// it can (Ł as L, ś as s, ő as ö, Ș as S). Answers false, `out` unspecified, when a character has
// no such letter (a letter of another script, a sign, malformed UTF-8).
bool NearestWin1252Letters(std::string_view utf8, std::string& out);

// A form of any text that the code page holds whole and that comes back as the text, for names
// that key stored data: a character the code page cannot hold is written "&#xHHHH;" (hexadecimal
// code point), and an "&" that would read as such a form is written "&#x26;". A text of the code
// page's characters without such a form is its own safe form. Malformed UTF-8 answers with
// EConvertError.
std::string Win1252SafeText(std::string_view utf8);
// The text of a safe form. Other text, including every text stored before safe forms existed
// (none holds "&#x" followed by a character outside the code page or 26), comes back unchanged.
std::string Win1252SafeTextBack(std::string_view safe);

}  // namespace zv

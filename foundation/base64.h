// Base64 (the standard alphabet with '=' padding), the one encoder and the one strict decoder of
// the system: the SOAP client's base64Binary members and the e-documents' embedded objects both
// read and write through them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// The bytes as Base64 on one line, padded to whole groups of four.
std::string EncodeBase64(std::string_view bytes);

// The bytes of a Base64 text. Blanks, tabs and line breaks anywhere are passed over; anything
// else outside the alphabet, a length that is no whole number of groups, padding anywhere but at
// the end (at most two), and bits beyond the last byte that are not zero (so that one byte string
// has one text) throw EConvertError, as does a result longer than maxBytes (tooLarge is then the
// message).
std::string DecodeBase64(std::string_view text, std::size_t maxBytes = std::string::npos,
                         const char* tooLarge = "Base64 content is too large");

}  // namespace zv

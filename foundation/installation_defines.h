// The installation define (a name that would switch on one customer installation's behaviour; it
// is never set here, so every such question is answered no) and the small lookups that belong to
// no larger unit: fund-kind codes of the remittance export, two choice routines and the
// file-existence test.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The running installation's define and the last one; empty from start to end.
extern std::string TheCurrentSystemIfdef;
extern std::string TheLastSystemIfdef;

// True when the name equals the installation define exactly (so only "" is true here).
bool IsIfdefine(std::string_view name);
bool HasIfdef(std::string_view name);

// The one-letter remittance-export code of a fund kind (a TComboBox_PrFundSALTypeType value,
// 0 to 23); the empty text for any other number.
std::string GetSALConstant(int fundKind);

// The fund kind named by an XML element of a received remittance, without regard to case;
// _cbPrUnknown (0) for a name it does not know.
int GetFundComboConstantFromXMLName(std::string_view name);

inline std::string BoolToString(bool flag, std::string_view first, std::string_view second) {
  return std::string(flag ? first : second);
}
inline int BoolToInt(bool flag, int first, int second) { return flag ? first : second; }

// True when at least one file, not a folder, matches the path, whatever its attributes (hidden
// files too). "*" and "?" in the last component match as the platform's file search does,
// without regard to case; folder names are found without regard to case too.
bool FileExistsEx(std::string_view path);

}  // namespace zv

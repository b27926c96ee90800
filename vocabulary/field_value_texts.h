// The words a user meets when a field refuses a value it cannot keep. Each text is the part after
// the field's name ("Reitur Nafn (Name) í ARCUST: "), which the engine puts in front.
#pragma once

namespace zv::field_value_texts {

// The field's name in front of every refusal: the field (its label and name), then the table.
inline constexpr const char* kFieldNamed = "Reitur %s";
inline constexpr const char* kFieldNamedInTable = "Reitur %s í %s";

// The sentence the refusals of a stored value end in. A value that only looks records up is said
// without it, for nothing was being saved.
inline constexpr const char* kNothingSaved = " Ekkert var vistað.";

// The letters given with their noun ("41 stafur"), the letters kept.
inline constexpr const char* kTooLong =
    "textinn er %s en reiturinn tekur %d. Ekkert var vistað; styttu textann.";
// The value, the lowest and the highest the field holds.
inline constexpr const char* kIntegerOutOfRange =
    "talan %s er utan þess sem reiturinn tekur (frá %s til %s). Ekkert var vistað.";
inline constexpr const char* kNotAFiniteNumber =
    "gildið er engin tala (óendanlegt eða ekki tala). Ekkert var vistað.";
inline constexpr const char* kFloatOutOfRange = "talan er utan þess sem reiturinn tekur. Ekkert var vistað.";
inline constexpr const char* kNul = "textinn inniheldur núllstaf (NUL). Ekkert var vistað.";
inline constexpr const char* kControlInCode =
    "kóði eða lykill má ekki innihalda stýristafi (dálkstopp, línuskil). Ekkert var vistað.";
inline constexpr const char* kControlInNumber =
    "tala, dagsetning eða val má ekki innihalda stýristafi. Ekkert var vistað.";
// The letter the code page lacks.
inline constexpr const char* kLetterOutsideCodePage =
    "stafurinn \"%s\" verður ekki vistaður, stafatafla færslunnar hefur hann ekki. Ekkert var vistað.";
inline constexpr const char* kLettersReplaced =
    "stöfum sem stafatafla færslunnar hefur ekki var skipt út fyrir næstu stafi.";
inline constexpr const char* kDateOutOfRange =
    "dagsetningin er ekki á milli áranna 1 og 9999. Ekkert var vistað.";
// A text written into a number, date, time or choice field that reads as none.
inline constexpr const char* kNotAWholeNumber = "textinn er ekki heil tala. Ekkert var vistað.";
inline constexpr const char* kNotANumber = "textinn er ekki tala. Ekkert var vistað.";
inline constexpr const char* kNotADate = "textinn er ekki dagsetning. Ekkert var vistað.";
inline constexpr const char* kNotATime = "textinn er ekki tími dags. Ekkert var vistað.";
inline constexpr const char* kNotADateTime = "textinn er ekki dagsetning eða dagsetning og tími. Ekkert var vistað.";
inline constexpr const char* kNotYesOrNo = "textinn er hvorki já né nei. Ekkert var vistað.";
inline constexpr const char* kStampUndecodable =
    "tímastimpillinn er hvorki dagsetning né tími. Ekkert var vistað.";

// A selection or filter text that is no pattern (a bracket left open, a repeat of nothing): the text.
inline constexpr const char* kNotAPattern =
    "Valið \"%s\" er ekki gilt mynstur (svigi án maka eða endurtekning á engu). Settu \\ framan við slík tákn.";

}  // namespace zv::field_value_texts

// The system's words for the record manager's statuses that a user's work can meet: another user's
// work that came first (a record deleted or changed since it was read, one held past the lock's
// wait or in a circle of waits) and a key that another record holds. The engine raises them in
// place of the record manager's own texts, which go to the log.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zv::status_words {

inline constexpr std::string_view kDeleted = "Skjalinu hefur verið eytt af öðrum notanda.";
inline constexpr std::string_view kChanged = "Skjalinu hefur verið breytt af öðrum notanda.";
inline constexpr std::string_view kHeld = "Annar notandi er að bóka skjalið. Reyndu aftur eftir smástund.";

// One of the sentences above as the user reads it (through the system's text formatting).
std::string Said(std::string_view sentence);
// The same with the register of the record it speaks of after it ("... af öðrum notanda. Skrá: R.");
// without a register as Said above. The register is an argument, never part of the pattern.
std::string Said(std::string_view sentence, std::string_view registerName);

// A key another record holds: "Færsla með lyklinum K er þegar til í R." with `keyValues` the key's
// fields as the user reads them (KeyValuesText) and `registerName` the table's register; without
// the key's fields "Færsla með sama lykli er þegar til í R.". The values are arguments, never part
// of the pattern.
std::string KeyTaken(std::string_view keyValues, std::string_view registerName);

// A table's file that another program has open alone (status 85 at the open): the register named.
std::string FileHeldAlone(std::string_view registerName);

// A status of the record manager that no user's work explains (a disk or file fault), with its number.
std::string StatusUnexplained(int32_t status);

// `said` (a sentence as the user reads it) with the register it speaks of after it (" Skrá: R.");
// as it is without a register.
std::string InRegister(std::string said, std::string_view registerName);

// A number of the record manager or of the engine that has no words of a rule, said in words and
// naming the register when given: a record not found by its key (4), a file the program may not use
// as asked (46), a file not there (12), a disk full (18); any other as StatusUnexplained (no
// number: "Villa í gagnagrunni.").
std::string StatusInWords(int32_t status, std::string_view registerName = {});

// A field that the register's records do not have ("Reiturinn X er ekki til."), naming the register
// when given.
std::string FieldNotThere(std::string_view fieldName, std::string_view registerName = {});

// A field read or written as a kind of value it does not hold; `kind` is the engine's name of the
// kind (Integer, Date, String, ...), said in words where it has them.
std::string FieldNotOfKind(std::string_view fieldName, std::string_view kind);

// A field that did not take or give a value, with the reason in the system's words when known.
std::string FieldValueFailed(std::string_view fieldName, std::string_view registerName, std::string_view reason);

// A value a field does not take of any kind it knows ("Gildið "V" er ekki leyfilegt í reitnum F."),
// `fieldLabel` the field as the user knows it.
std::string ValueNotAllowed(std::string_view value, std::string_view fieldLabel);

// A record looked up by its record id that is not in the register: "Færsla með auðkenninu N er ekki
// til í R.".
std::string RecordIdMissing(std::string_view recordId, std::string_view registerName);

// A line put between two lines whose sequence numbers leave no whole number between them.
std::string NoRoomForLine(std::string_view registerName);

// A folder a database was given that is not there.
std::string FolderMissing(std::string_view folder);

// A table's definition file that is not there.
std::string DefinitionFileMissing(std::string_view fileName);

// A record whose stored bytes are no record (status 2): the record at `position` of the file
// `fileName`, damaged in the field `fieldName` (it holds no value its kind can hold), or cut short
// (`cutShort`) or longer than the file's records. The tool's repairs mend such records.
std::string RecordDamagedInField(int32_t position, std::string_view fileName, std::string_view fieldName);
std::string RecordDamagedLength(int32_t position, std::string_view fileName, bool cutShort);

// A key met at the end of a transaction when no record the transaction wrote shows which register
// holds it: another user stored the same key in between, and nothing of the work was kept.
std::string KeyTakenAtCommit();

// A field of a key as the user reads it: its caption and its value's display text; an empty label
// for a field with no caption of its own, which is shown by its value alone.
struct TKeyFieldText {
  std::string Label;
  std::string Value;
};

// The key's fields as KeyTaken names them: each field's label and its value in quotes, blanks at
// either end of the value left out, joined by ", " (Kóði "A1", Ár "2026"); a field without a
// label by its value alone ("A1").
std::string KeyValuesText(std::span<const TKeyFieldText> fields);

}  // namespace zv::status_words

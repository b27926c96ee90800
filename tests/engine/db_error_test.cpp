/*
 * Provokes database errors and compares what they carry: the number, the field, the Message a user
 * reads and the RawText in the engine's form. Raising calls mostly go through Raised, which
 * catches the exception and hands it back for inspection. The table name in a raw text comes from
 * a hook set with SetFieldTableNameOf; it outlasts the test that sets it, so such a test puts the
 * previous hook back at its end. The last tests turn to plain conversions: seconds to a date-time,
 * field type codes in both directions, sort weights and blank removal.
 */
#include "engine/db_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "dataset/dataset.h"
#include "dataset/field.h"
#include "engine/record_manager_call.h"

namespace zv {
namespace {

// A field needs a dataset only as an address the table name hook can recognise, so nothing is
// stored and a read reports no data.
class PlainDataSet : public TDataSet {
public:
  bool GetFieldData(TField&, void*) override { return false; }
  void SetFieldData(TField&, const void*) override {}
};

// Returns a copy of the caught error, typed as EzvDatabaseError, so a more derived type is lost on
// the way out. An exception of an unrelated type is not caught here and fails the test by itself.
EzvDatabaseError Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const EzvDatabaseError& e) {
    return e;
  }
  // ADD_FAILURE records the failure and goes on, while FAIL would need a void function. The dummy
  // error then gives the caller something to compare.
  ADD_FAILURE() << "nothing raised";
  return EzvDatabaseError("", 0);
}

// Named numbers are sparse and their spelling is not uniform: capitals with underscores in the
// lower ranges, mixed case or even blanks from 10000 on. A number without a name, a negative one
// included, gives an empty text and not an error.
TEST(DbError, NamesOfNumbers) {
  struct Case {
    int32_t number;
    const char* name;
  };
  const Case cases[] = {
      {0, "NO_ERROR"},           {4, "KEY_VALUE_NOT_FOUND"}, {84, "RECORD_INUSE"},
      {161, "USER_COUNT_LIMIT_EXCEEDED"}, {1001, "LOCK_PARM_OUTOFRANGE"},
      {3122, "NL_AUTH_LEN_TOO_SMALL"}, {10000, "NoDatabase"}, {10033, "Field value invalid"},
      {10034, "CustProspRecordExists"}, {70, ""}, {108, ""}, {-1, ""}, {10035, ""}, {999, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DBErrorText(c.number), c.name) << c.number;
  int named = 0;
  // The samples above cannot notice an entry that was added or lost, so the total is pinned too.
  // Adding a name between -5 and 11999 means raising this count; one at 12000 or above would go
  // uncounted.
  for (int32_t n = -5; n < 12000; ++n)
    if (!DBErrorText(n).empty()) ++named;
  EXPECT_EQ(named, 250);
}

// Every named number, and a few unnamed ones, through DbError: the header with the name's
// underscores as blanks, a blank, the (empty) label, three line feeds, then the body.
TEST(DbError, EveryNumberHasTheFixedLayout) {
  for (int32_t n = 0; n < 12000; ++n) {
    std::string name = DBErrorText(n);
    // 70 and 10035 have no name but are let through, to show that the header is still written,
    // with nothing between its quotes.
    if (name.empty() && n != 70 && n != 10035) continue;
    for (char& c : name)
      if (c == '_') c = ' ';
    // The number is passed twice: in the list it fills the pattern, as the last argument it picks
    // the header. With n = 4 the raw text starts with number 4 and "KEY VALUE NOT FOUND" and ends
    // with "Error Commiting (4).".
    EzvDatabaseError e = Raised([&] { DbError("Error Commiting (%d).", {n}, n); });
    EXPECT_EQ(e.RawText(), "Database error number: " + std::to_string(n) + " - \"" + name +
                             "\" \n\n\nError Commiting (" + std::to_string(n) + ").");
    // The engine's header must stay out of the user's text for unnamed numbers as well.
    EXPECT_EQ(e.Message.find("Database error"), std::string::npos) << e.Message;
    EXPECT_EQ(e.ErrorNumber, n);
    EXPECT_EQ(e.Field(), nullptr);
  }
}

// -1 means that there is no number to show: the raw text loses its header and the Message its
// status in brackets. A table name is independent of that and still forms the first line.
TEST(DbError, MinusOneGivesTheBodyAlone) {
  EzvDatabaseError e = Raised([] { DbError("Tablename missing", {}, -1); });
  EXPECT_EQ(e.RawText(), "Tablename missing");
  EXPECT_EQ(e.Message, "Villa í gagnagrunni.");
  EXPECT_EQ(e.ErrorNumber, -1);
  EXPECT_EQ(DbErrorMessage("body", -1, "Label", std::string("ARCUST")), "ARCUST\nbody");
}

// Checks the layout first on DbErrorMessage, with label and table given directly, then on raised
// errors, where both are looked up from the field.
TEST(DbError, FieldAddsLabelAndTableLine) {
  EXPECT_EQ(DbErrorMessage("Locked", 84, "", std::string("ARCUST")),
            "ARCUST\nDatabase error number: 84 - \"RECORD INUSE\" \n\n\nLocked");
  EXPECT_EQ(DbErrorMessage("x", 10033, "Kennitala"),
            "Database error number: 10033 - \"Field value invalid\" Kennitala\n\n\nx");

  // The label comes from the field; the table line only when the field's dataset is a table.
  PlainDataSet table, other;
  TField field;
  field.SetFieldName("Name");
  field.SetDisplayLabel("Nafn");
  field.SetDataSet(&table);
  // The hook below captures nothing, so the dataset it has to recognise reaches it through a
  // static.
  static const TDataSet* tableSeen;
  tableSeen = &table;
  // An empty optional means that the dataset is no table, which leaves out the table line. The
  // call returns the hook that was set before, kept for the restore at the end.
  FieldTableNameOf previous = SetFieldTableNameOf([](const TDataSet* ds) -> std::optional<std::string> {
    if (ds == tableSeen) return std::string("ARCUST");
    return std::nullopt;
  });
  EzvDatabaseError e = Raised([&] { DbError("Field read only \"%s\"", {"Name"}, 10023, &field); });
  EXPECT_EQ(e.RawText(),
            "ARCUST\nDatabase error number: 10023 - \"FieldReadOnly\" Nafn\n\n\nField read only \"Name\"");
  EXPECT_EQ(e.Field(), &field);
  // Without a header the label "Nafn" has no place either, so only the table line and the body
  // remain.
  EXPECT_EQ(Raised([&] { DbError("x", {}, -1, &field); }).RawText(), "ARCUST\nx");
  // The table name now appears twice, as the first line and after the @ in the body.
  EXPECT_EQ(Raised([&] { FieldValueSetGetError("SetAsInteger", &field, "abc"); }).RawText(),
            "ARCUST\nDatabase error number: 10030 - \"FieldError\" Nafn\n\n\n"
            "Error in function SetAsInteger for field Name@ARCUST [abc]");
  // For a dataset the hook does not know, both mentions of the table go and "Name@ARCUST" becomes
  // "Name." with a point. The label stays, since it belongs to the field.
  field.SetDataSet(&other);
  EXPECT_EQ(Raised([&] { FieldValueSetGetError("SetAsInteger", &field, "abc"); }).RawText(),
            "Database error number: 10030 - \"FieldError\" Nafn\n\n\n"
            "Error in function SetAsInteger for field Name. [abc]");
  EXPECT_EQ(Raised([&] { DbError("x", {}, 84, &field); }).RawText(),
            "Database error number: 84 - \"RECORD INUSE\" Nafn\n\n\nx");
  // Left in place, the hook would go on answering for a local dataset that no longer exists.
  SetFieldTableNameOf(previous);
}

// Differs from DbError in two ways: -1 still writes a header, with an empty name, and the field's
// table is left out although this hook names GLJOURN for whatever dataset it is asked about.
TEST(DbError, BookmarkErrorAlwaysHasHeaderAndNoTable) {
  PlainDataSet table;
  TField field;
  field.SetDataSet(&table);
  FieldTableNameOf previous =
      SetFieldTableNameOf([](const TDataSet*) -> std::optional<std::string> { return "GLJOURN"; });
  // Caught here and not through Raised, whose result no longer tells which type was thrown.
  // ADD_FAILURE does not leave the test, so the hook is also restored when nothing is raised.
  try {
    InvalidBookmarkDbError("Bookmark %d", {7}, -1, &field);
    ADD_FAILURE() << "nothing raised";
  } catch (const EzvInvalidBookmarkError& e) {
    EXPECT_EQ(e.RawText(), "Database error number: -1 - \"\" \n\n\nBookmark 7");
  }
  SetFieldTableNameOf(previous);
}

// The raw text keeps the English type word while the Message translates it: "Boolean" becomes "já
// eða nei".
TEST(DbError, FieldErrors) {
  EzvDatabaseError a = Raised([] { FieldAccessError("Amount", "Boolean"); });
  EXPECT_EQ(a.ErrorNumber, 10030);
  EXPECT_EQ(a.RawText(), "Database error number: 10030 - \"FieldError\" \n\n\nCan't access field \"Amount\" as Boolean");
  EXPECT_EQ(a.Message, "Ekki er hægt að nota reitinn Amount sem já eða nei.");
  EzvDatabaseError b = Raised([] { FieldNotFoundError("Nope"); });
  EXPECT_EQ(b.Message, "Reiturinn Nope er ekki til.");
  EXPECT_EQ(b.RawText(), "Database error number: 10030 - \"FieldError\" \n\n\nField not found Nope");
  // With a null field the caller supplies the field name and an optional table. A table gives
  // "Name@ARCUST", std::nullopt gives "Name." as for a field outside a table.
  EzvDatabaseError c = Raised([] { FieldValueSetGetError("SetAsString", nullptr, "Name", std::string("ARCUST"), "x"); });
  EXPECT_NE(c.RawText().find("Error in function SetAsString for field Name@ARCUST [x]"), std::string::npos);
  EzvDatabaseError d = Raised([] { FieldValueSetGetError("GetAsInteger", nullptr, "Name", std::nullopt, "y"); });
  EXPECT_NE(d.RawText().find("Error in function GetAsInteger for field Name. [y]"), std::string::npos);
}

// What a user reads is words only: the caller's words of a "%s" pattern or a refusal as they are,
// else the words for the number (naming the register when known); the number stays the error's
// and the engine's own form is its raw text.
TEST(DbError, TheMessageIsWordsAndTheRawTextTheEnginesForm) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    int32_t number;
    std::string words;
    std::string raw;
  };
  // The first two cases keep the caller's words, and a refusal can carry a different detail in its
  // raw text. DbErrorInRegister appends "Skrá:" and the register to the words for the number but
  // leaves the raw text without it. A number with no words of its own, such as 10005, falls back
  // to the general sentence with the number in brackets.
  const Case cases[] = {
      {"a rule's words", [] { DbError("%s", {"Félagi 10 á sér hreyfingar."}, 10030); }, 10030,
       "Félagi 10 á sér hreyfingar.", "Database error number: 10030 - \"FieldError\" \n\n\nFélagi 10 á sér hreyfingar."},
      {"a refusal with its detail", [] { DbRefusal("Nafn vantar", 10033, nullptr, "FYR1 - Nafn vantar"); }, 10033,
       "Nafn vantar", "Database error number: 10033 - \"Field value invalid\" \n\n\nFYR1 - Nafn vantar"},
      {"a file the program may not write", [] { DbErrorInRegister("Biðlisti", "Insert error %d", {46}, 46); }, 46,
       "Aðgangur að skránni er ekki leyfður. Skrá: Biðlisti.", "Database error number: 46 - \"ACCESS TO FILE DENIED\" \n\n\nInsert error 46"},
      {"a file not there", [] { DbErrorInRegister("Viðskiptamenn", "Open error %d", {12}, 12); }, 12,
       "Skráin fannst ekki. Skrá: Viðskiptamenn.", "Database error number: 12 - \"FILE NOT FOUND\" \n\n\nOpen error 12"},
      {"a record its key does not find", [] { DbErrorInRegister("Tengsl", "Record not found table \"%s\"", {"Tengsl"}, 4); },
       4, "Færslan fannst ekki. Skrá: Tengsl.",
       "Database error number: 4 - \"KEY VALUE NOT FOUND\" \n\n\nRecord not found table \"Tengsl\""},
      {"a full disk", [] { DbError("Update error %d", {18}, 18); }, 18, "Diskurinn er fullur: ekkert var vistað.",
       "Database error number: 18 - \"DISKFULL\" \n\n\nUpdate error 18"},
      {"an engine text no user's work explains", [] { RaiseEngineError("Fieldsize \"X\" is zero.", 10005); }, 10005,
       "Villa í gagnagrunni (staða 10005).", "Database error number: 10005 - \"FieldSizeZero\" \n\n\nFieldsize \"X\" is zero."},
      {"an error around one of the system's errors",
       [] {
         // The inner error is really raised, so that the wrapper gets what a handler would see.
         // Its words, register included, become the outer Message, while its whole raw text goes
         // into the pattern, which is why the expected raw text holds two headers.
         try {
           FieldNotFoundError("AmountYeer", "Fjárhagsáætlun");
         } catch (const EzvDatabaseError& e) {
           // Passing the inner number on keeps the outer error at 10030.
           DbErrorAround(e, "Open error: %s", {RawTextOf(e)}, e.ErrorNumber);
         }
       },
       10030, "Reiturinn AmountYeer er ekki til. Skrá: Fjárhagsáætlun.",
       "Database error number: 10030 - \"FieldError\" \n\n\nOpen error: Database error number: 10030 - \"FieldError\" "
       "\n\n\nField not found AmountYeer"},
      {"an error around a module's words",
       [] {
         // The text of a plain Exception counts as words for the user and passes through
         // unchanged.
         const Exception cause("Kóði vantar.");
         DbErrorAround(cause, "Open error: %s", {RawTextOf(cause)}, -1);
       },
       -1, "Kóði vantar.", "Open error: Kóði vantar."},
      {"an error around the data layer's English",
       [] {
         // The text of an EDatabaseError does not reach the user: the Message falls back to the
         // number's sentence and the English stays in the raw text.
         const EDatabaseError cause("Cannot perform this operation on a closed dataset");
         DbErrorAround(cause, "\"%s\" for table", {RawTextOf(cause)}, 10015);
       },
       10015, "Villa í gagnagrunni (staða 10015).",
       "Database error number: 10015 - \"Inactive\" \n\n\n\"Cannot perform this operation on a closed dataset\" for table"},
      {"an error around another",
       [] {
         // A standard exception is kept from the user in the same way, and with -1 the general
         // sentence has no number to name.
         const std::runtime_error cause("bad_alloc");
         DbErrorAround(cause, "Open error: %s", {RawTextOf(cause)}, -1);
       },
       -1, "Villa í gagnagrunni.", "Open error: bad_alloc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EzvDatabaseError e = Raised(c.raise);
    EXPECT_EQ(e.ErrorNumber, c.number);
    EXPECT_EQ(e.Message, c.words);
    EXPECT_EQ(e.RawText(), c.raw);
  }
}

// RawLineOf folds line feeds and blanks into single blanks and drops the Message when the raw text
// opens with it. What is left is the part the user has not read yet; an empty line means there is
// nothing to add.
TEST(DbError, TheRawLineSaysWhatTheWordsDoNotOnOneLine) {
  struct Case {
    const char* what;
    // An exception_ptr keeps the thrown type, so one table can hold database errors beside a
    // runtime_error.
    std::exception_ptr error;
    std::string line;
  };
  // In the second case the Message itself spans two lines and is still recognised at the front of
  // the raw text, leaving just "Database error number: 10025".
  const Case cases[] = {
      {"the engine's layout",
       std::make_exception_ptr(EzvDatabaseError("Skráin fannst ekki.", 12, nullptr,
                                                "VH/ARCUST.DAT\nDatabase error number: 12 - \"FILE NOT FOUND\" \n\n\nOpen error")),
       "VH/ARCUST.DAT Database error number: 12 - \"FILE NOT FOUND\" Open error"},
      {"words said again before the raw text",
       std::make_exception_ptr(EzvDatabaseError("Mappan er ekki til.\nSjá x.ini", 10025, nullptr,
                                                "Mappan er ekki til.\nSjá x.ini Database error number: 10025")),
       "Database error number: 10025"},
      {"no raw text but the words", std::make_exception_ptr(EzvDatabaseError("Orð\nöðru sinni", 4)), ""},
      {"another error", std::make_exception_ptr(std::runtime_error("plain")), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // Rethrowing hands RawLineOf a std::exception reference, so it has to find out by itself
      // whether a raw text exists.
      std::rethrow_exception(c.error);
    } catch (const std::exception& e) {
      EXPECT_EQ(RawLineOf(e), c.line);
    }
  }
}

// Arguments that do not fit the pattern surface as the formatter's own error, so a wrong call is
// not mistaken for database error 1.
TEST(DbError, FormatMismatchIsNotSwallowed) {
  EXPECT_THROW(DbError("%d", {"text"}, 1), EFormatError);
}

// Second 0 is day 25569, and the seconds within a day become its fraction: two days and 3600
// seconds give 25571 + 1/24.
TEST(IntTimeStampToDateTime, EpochSecondsToDateTime) {
  EXPECT_DOUBLE_EQ(IntTimeStampToDateTime(0), 25569.0);
  EXPECT_DOUBLE_EQ(IntTimeStampToDateTime(86399), 25569.0 + 86399.0 / 86400.0);
  EXPECT_DOUBLE_EQ(IntTimeStampToDateTime(86400 * 2 + 3600), 25571.0 + 1.0 / 24.0);
  EXPECT_DOUBLE_EQ(IntTimeStampToDateTime(-86400), 25568.0);
  // Whole negative days convert, but -1 leaves a remainder of -1 second, which is no time of day
  // and raises 10031.
  EzvDatabaseError e = Raised([] { IntTimeStampToDateTime(-1); });
  EXPECT_EQ(e.ErrorNumber, 10031);
  EXPECT_NE(e.RawText().find("IntTimeStampToDateTime error hour 0 min 0 sec -1"), std::string::npos);
}

// The maps are not inverses. 1016, 1018 and 1049 all become ftString, which goes back as 1018
// only; ftAutoInc goes to 1000, which returns as ftInteger.
TEST(FieldTypeMaps, BothDirectionsAndTheirErrors) {
  struct Case {
    int32_t internal;
    TFieldType type;
  };
  const Case cases[] = {
      {1000, ftInteger}, {1029, ftInteger}, {1003, ftSmallint}, {1005, ftLargeint},
      {1007, ftWord},    {1009, ftFloat},   {1014, ftFloat},    {1015, ftCurrency},
      {1016, ftString},  {1018, ftString},  {1021, ftMemo},     {1022, ftDate},
      {1046, ftDate},    {1035, ftBoolean}, {1026, ftTimeStamp}, {1036, ftTime},
      {1040, ftDateTime}, {1049, ftString},
  };
  for (const Case& c : cases) EXPECT_EQ(MapPerFieldToFrameworkField(c.internal), c.type) << c.internal;
  // These two lie directly outside the lowest and highest codes in the table, 1000 and 1049.
  for (int32_t bad : {999, 1050}) {
    EzvDatabaseError e = Raised([&] { MapPerFieldToFrameworkField(bad); });
    EXPECT_EQ(e.ErrorNumber, 10030);
    EXPECT_NE(e.RawText().find("Field type error [" + std::to_string(bad) + "]"), std::string::npos);
  }
  EXPECT_EQ(MapFrameworkFieldToPerField(ftString), 1018);
  EXPECT_EQ(MapFrameworkFieldToPerField(ftAutoInc), 1000);
  EXPECT_EQ(MapFrameworkFieldToPerField(ftBytes), 1021);
  EXPECT_EQ(MapFrameworkFieldToPerField(ftMemo), 1021);
  EXPECT_EQ(MapFrameworkFieldToPerField(ftTimeStamp), 1026);
  // ftBlob has no internal code. The message shows the enumerator's numeric value, so reordering
  // TFieldType would change the 15.
  EzvDatabaseError e = Raised([] { MapFrameworkFieldToPerField(ftBlob); });
  EXPECT_NE(e.RawText().find("Map field type error [15]"), std::string::npos);
}

// Alt holds a sort weight for each byte. Both cases of a letter share one, and an accented letter
// gets its own directly after the plain one: A is 65, Á 66 and b 67. That pushes later weights up,
// so '[' lands on 101, behind ö at 100, while '0' and 0x8A keep their own values.
TEST(CreateAlternateCollSeq, IcelandicWeightsForEveryByte) {
  ACSType acs{};
  CreateAlternateCollSeq(acs);
  EXPECT_EQ(acs.Flag, 0xAC);
  // The length is given explicitly, so the comparison does not depend on a terminator after the
  // eight characters.
  EXPECT_EQ(std::string(acs.Name, 8), "ISLALTCO");
  EXPECT_EQ(acs.Alt[static_cast<unsigned char>('a')], acs.Alt[static_cast<unsigned char>('A')]);
  EXPECT_EQ(acs.Alt[static_cast<unsigned char>('A')], 65);
  // Accented letters are written as byte values because in this UTF-8 source á takes two bytes,
  // while the table is indexed by one.
  EXPECT_EQ(acs.Alt[0xE1], 66);  // á in the single-byte code page
  EXPECT_EQ(acs.Alt[0xC1], 66);
  EXPECT_EQ(acs.Alt[static_cast<unsigned char>('b')], 67);
  EXPECT_EQ(acs.Alt[0xF6], 100);  // ö
  EXPECT_EQ(acs.Alt[static_cast<unsigned char>('[')], 101);
  EXPECT_EQ(acs.Alt[static_cast<unsigned char>('0')], '0');
  EXPECT_EQ(acs.Alt[0x8A], 0x8A);
}

// Blanks go from the middle as well as the ends. The bytes of Þ, ú and á lie above 0x7F and must
// survive, which a comparison with ' ' on a signed char would break.
TEST(TrimAll, RemovesEveryControlAndBlank) {
  EXPECT_EQ(TrimAll(" A B\t"), "AB");
  EXPECT_EQ(TrimAll("\r\n \x01"), "");
  EXPECT_EQ(TrimAll("Þú á"), "Þúá");
}

}  // namespace
}  // namespace zv

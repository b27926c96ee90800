#include "engine/db_error.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

EzvDatabaseError Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const EzvDatabaseError& e) {
    return e;
  }
  ADD_FAILURE() << "nothing raised";
  return EzvDatabaseError("", 0);
}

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
  for (int32_t n = -5; n < 12000; ++n)
    if (!DBErrorText(n).empty()) ++named;
  EXPECT_EQ(named, 250);
}

// Every named number, and a few unnamed ones, through DbError: the header with the name's
// underscores as blanks, a blank, the (empty) label, three line feeds, then the body.
TEST(DbError, EveryNumberHasTheFixedLayout) {
  for (int32_t n = 0; n < 12000; ++n) {
    std::string name = DBErrorText(n);
    if (name.empty() && n != 70 && n != 10035) continue;
    for (char& c : name)
      if (c == '_') c = ' ';
    EzvDatabaseError e = Raised([&] { DbError("Error Commiting (%d).", {n}, n); });
    EXPECT_EQ(e.Message, "Database error number: " + std::to_string(n) + " - \"" + name +
                             "\" \n\n\nError Commiting (" + std::to_string(n) + ").");
    EXPECT_EQ(e.ErrorNumber, n);
    EXPECT_EQ(e.Field(), nullptr);
  }
}

TEST(DbError, MinusOneGivesTheBodyAlone) {
  EzvDatabaseError e = Raised([] { DbError("Tablename missing", {}, -1); });
  EXPECT_EQ(e.Message, "Tablename missing");
  EXPECT_EQ(e.ErrorNumber, -1);
  EXPECT_EQ(DbErrorMessage("body", -1, "Label", std::string("ARCUST")), "ARCUST\nbody");
}

TEST(DbError, FieldAddsLabelAndTableLine) {
  EXPECT_EQ(DbErrorMessage("Locked", 84, "", std::string("ARCUST")),
            "ARCUST\nDatabase error number: 84 - \"RECORD INUSE\" \n\n\nLocked");
  EXPECT_EQ(DbErrorMessage("x", 10033, "Kennitala"),
            "Database error number: 10033 - \"Field value invalid\" Kennitala\n\n\nx");

  // The field layer tells DbError what the field is; the pointer travels with the error.
  static int fakeField;
  auto* field = reinterpret_cast<TField*>(&fakeField);
  SetFieldErrorDescriber([](const TField*) {
    return FieldErrorInfo{"Nafn", std::string("ARCUST")};
  });
  EzvDatabaseError e = Raised([&] { DbError("Field read only \"%s\"", {"Name"}, 10023, field); });
  SetFieldErrorDescriber(nullptr);
  EXPECT_EQ(e.Message,
            "ARCUST\nDatabase error number: 10023 - \"FieldReadOnly\" Nafn\n\n\nField read only \"Name\"");
  EXPECT_EQ(e.Field(), field);
}

TEST(DbError, BookmarkErrorAlwaysHasHeaderAndNoTable) {
  static int fakeField;
  auto* field = reinterpret_cast<TField*>(&fakeField);
  SetFieldErrorDescriber([](const TField*) { return FieldErrorInfo{"", std::string("GLJOURN")}; });
  try {
    InvalidBookmarkDbError("Bookmark %d", {7}, -1, field);
    ADD_FAILURE() << "nothing raised";
  } catch (const EzvInvalidBookmarkError& e) {
    EXPECT_EQ(e.Message, "Database error number: -1 - \"\" \n\n\nBookmark 7");
  }
  SetFieldErrorDescriber(nullptr);
}

TEST(DbError, FieldErrors) {
  EzvDatabaseError a = Raised([] { FieldAccessError("Amount", "Boolean"); });
  EXPECT_EQ(a.ErrorNumber, 10030);
  EXPECT_EQ(a.Message, "Database error number: 10030 - \"FieldError\" \n\n\nCan't access field \"Amount\" as Boolean");
  EzvDatabaseError b = Raised([] { FieldNotFoundError("Nope"); });
  EXPECT_EQ(b.Message, "Database error number: 10030 - \"FieldError\" \n\n\nField not found Nope");
  EzvDatabaseError c = Raised([] { FieldValueSetGetError("SetAsString", nullptr, "Name", std::string("ARCUST"), "x"); });
  EXPECT_NE(c.Message.find("Error in function SetAsString for field Name@ARCUST [x]"), std::string::npos);
  EzvDatabaseError d = Raised([] { FieldValueSetGetError("GetAsInteger", nullptr, "Name", std::nullopt, "y"); });
  EXPECT_NE(d.Message.find("Error in function GetAsInteger for field Name. [y]"), std::string::npos);
}

TEST(DbError, FormatMismatchIsNotSwallowed) {
  EXPECT_THROW(DbError("%d", {"text"}, 1), EFormatError);
}

TEST(IntTimeStampToDateTime, EpochSecondsToDateTime) {
  EXPECT_DOUBLE_EQ(IntTimeStampToDateTime(0), 25569.0);
  EXPECT_DOUBLE_EQ(IntTimeStampToDateTime(86399), 25569.0 + 86399.0 / 86400.0);
  EXPECT_DOUBLE_EQ(IntTimeStampToDateTime(86400 * 2 + 3600), 25571.0 + 1.0 / 24.0);
  EXPECT_DOUBLE_EQ(IntTimeStampToDateTime(-86400), 25568.0);
  EzvDatabaseError e = Raised([] { IntTimeStampToDateTime(-1); });
  EXPECT_EQ(e.ErrorNumber, 10031);
  EXPECT_NE(e.Message.find("IntTimeStampToDateTime error hour 0 min 0 sec -1"), std::string::npos);
}

TEST(TrimAll, RemovesEveryControlAndBlank) {
  EXPECT_EQ(TrimAll(" A B\t"), "AB");
  EXPECT_EQ(TrimAll("\r\n \x01"), "");
  EXPECT_EQ(TrimAll("Þú á"), "Þúá");
}

}  // namespace
}  // namespace zv

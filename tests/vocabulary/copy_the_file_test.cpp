// The file copy of the foundation reports its failures in the vocabulary's own words once the
// vocabulary has installed its box texts.
#include <gtest/gtest.h>

#include "foundation/box_text_hook.h"
#include "foundation/exception.h"
#include "foundation/paths.h"
#include "tests/platform/temp_folder.h"
#include "vocabulary/box_texts.h"

namespace zv {
namespace {

TEST(CopyTheFileTexts, FailuresSpeakIcelandic) {
  testing::TempFolder dir;
  InstallBoxTextProvider();
  dir.Write("a.txt", "a");
  try {
    CopyTheFile(dir / "missing.txt", dir / "b.txt");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Mistókst að afrita skrána\n" + (dir / "missing.txt") + "\nyfir í skrána\n" +
                             (dir / "b.txt") + "\n\nVilla númer: 2");
  }
  // A target name holding "%2" is put in as it is.
  try {
    CopyTheFile(dir / "a.txt", dir / "no %2 folder/b.txt");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Mistókst að afrita skrána\n" + (dir / "a.txt") + "\nyfir í skrána\n" +
                             (dir / "no %2 folder/b.txt") + "\n\nVilla númer: 2");
  }
  SetBoxTextProvider(nullptr);
}

}  // namespace
}  // namespace zv

// base64Binary members read strictly, by the system's one decoder: a text whose bits beyond the
// last byte are not zero is refused, as the e-documents refuse it.
#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "links/soap_registry.h"

namespace zv {
namespace {

TEST(SoapBase64, ReadsTheTextsTheDocumentsReadAndNoOther) {
  const struct {
    const char* Text;
    bool Read;
  } cases[] = {{"TQ==", true}, {"TWFu\r\nTQ==", true}, {"TR==", false}, {"TWF=", false}, {"TQ=A", false}};
  for (const auto& c : cases) {
    if (c.Read)
      EXPECT_NO_THROW(SoapTextToBase64(c.Text)) << c.Text;
    else
      EXPECT_THROW(SoapTextToBase64(c.Text), EConvertError) << c.Text;
  }
  EXPECT_EQ(SoapBase64Text(SoapTextToBase64("TWFu")), "TWFu");
}

}  // namespace
}  // namespace zv

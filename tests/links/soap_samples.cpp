/*
 * Fills a message object by walking the members its registered type lists and writing through each
 * member's own accessors, so no concrete class is named here. The member's kind picks the value,
 * and a running number keeps most values of one object apart. Objects and object lists look their
 * type up in the registry, create an instance and fill it by recursion before handing it over.
 */
#include "tests/links/soap_samples.h"

#include <string>

namespace zv::test {

void FillSoapObject(TRemotable& object, const TSoapTypeInfo& type, int depth) {
  const TSoapRegistry& registry = SoapRegistry();
  int n = 0;
  for (const TSoapMember& m : type.Members) {
    ++n;
    // The day stays within 10 to 27, so it needs no leading zero and is valid in March: member 1
    // gets 11, member 18 gets 10.
    const std::string day = std::to_string(10 + n % 18);
    switch (m.Kind) {
      case TSoapKind::Int: m.SetText(object, std::to_string(1000 + n)); break;
      case TSoapKind::Long: m.SetText(object, std::to_string(5000000000LL + n)); break;
      // Above the signed 32-bit range, so a conversion through int would show.
      case TSoapKind::UnsignedInt: m.SetText(object, std::to_string(4000000000U + n)); break;
      // An eighth is exact in binary, so the number itself loses nothing to rounding.
      case TSoapKind::Double: m.SetText(object, std::to_string(n) + ".125"); break;
      case TSoapKind::Boolean: m.SetText(object, "true"); break;
      case TSoapKind::String: m.SetText(object, m.Name + " <&> þð " + std::to_string(n)); break;
      case TSoapKind::Decimal: m.SetText(object, std::to_string(n) + ".25"); break;
      case TSoapKind::Date: m.SetText(object, "2019-03-" + day); break;
      case TSoapKind::DateTime: m.SetText(object, "2019-03-" + day + "T10:20:30.000"); break;
      case TSoapKind::Base64: m.SetText(object, "3q2+7w=="); break;
      case TSoapKind::XmlFragment: m.SetText(object, "<a x=\"" + std::to_string(n) + "\">þ</a>"); break;
      case TSoapKind::Enum:
        m.SetOrdinal(object, static_cast<int>(registry.Enum(m.TypeName).WireNames.size()) - 1);
        break;
      case TSoapKind::Object: {
        const TSoapTypeInfo& nested = registry.Type(m.TypeName);
        auto value = nested.Create();
        // Past the limit the object is still created and set, only unfilled; this also ends the
        // recursion for types that contain themselves.
        if (depth < 2) FillSoapObject(*value, nested, depth + 1);
        m.SetObject(object, std::move(value));
        break;
      }
      case TSoapKind::Array:
        if (m.AddItemText) {
          // A list of texts or numbers: two items of the list's own kind.
          const bool numbers = registry.Array(m.TypeName).ItemKind == TSoapKind::Long;
          for (int i = 0; i < 2; ++i)
            m.AddItemText(object, numbers ? std::to_string(7000000000LL + 10 * n + i)
                                          : m.Name + " <&> æ " + std::to_string(i));
        } else if (depth < 2) {
          const TSoapTypeInfo& item = registry.Type(registry.Array(m.TypeName).ElementType);
          for (int i = 0; i < 2; ++i) {
            auto value = item.Create();
            FillSoapObject(*value, item, depth + 1);
            m.GetArray(object).Add(std::move(value));
          }
        }
        break;
    }
  }
}

}  // namespace zv::test

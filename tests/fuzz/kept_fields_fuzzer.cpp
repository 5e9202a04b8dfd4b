// The stored form of a contact's kept fields, as a store from anywhere (a
// damaged or foreign .FLD) gives it: the two readers and the check of the
// form (WellFormed) agree, a form that reads is written back byte for
// byte, and nothing is read beyond it.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "extras/kept_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto fields = KeptFields::Decode(bytes);
  std::vector<KeptFieldView> views;
  const bool viewed = DecodeKeptFieldViews(bytes, views);
  if (viewed != fields.has_value()) std::abort();
  if (KeptFields::WellFormed(bytes) != fields.has_value()) std::abort();
  if (!fields) return 0;
  if (views.size() != fields->All().size()) std::abort();
  for (std::size_t i = 0; i < views.size(); ++i) {
    const KeptField& f = fields->All()[i];
    if (views[i].name != f.name || views[i].value != f.value || views[i].derived != f.derived)
      std::abort();
  }
  // Names are upper-cased by Set only, so a form read as it stands is the
  // form written.
  if (fields->Encode() != bytes) std::abort();
  return 0;
}

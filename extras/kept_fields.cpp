#include "extras/kept_fields.h"

#include <algorithm>
#include <cstring>

namespace kelvo {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Fnv(std::uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= kFnvPrime;
  }
  return h;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
           return up(x) == up(y);
         });
}

void PutLe(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint64_t GetLe(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

}  // namespace

std::string UpperFieldName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

const KeptField* KeptFields::Find(std::string_view name) const {
  for (const KeptField& f : fields_)
    if (SameName(f.name, name)) return &f;
  return nullptr;
}

void KeptFields::Set(std::string_view name, std::string_view value, std::uint64_t derived) {
  if (value.empty()) {
    Remove(name);
    return;
  }
  for (KeptField& f : fields_)
    if (SameName(f.name, name)) {
      f.value.assign(value);
      f.derived = derived;
      return;
    }
  fields_.push_back({UpperFieldName(name), std::string(value), derived});
}

bool KeptFields::Remove(std::string_view name) {
  const auto it = std::find_if(fields_.begin(), fields_.end(),
                               [&](const KeptField& f) { return SameName(f.name, name); });
  if (it == fields_.end()) return false;
  fields_.erase(it);
  return true;
}

std::string KeptFields::Encode() const {
  std::string out;
  for (const KeptField& f : fields_) AppendKeptField(out, f.name, f.value, f.derived);
  return out;
}

void AppendKeptField(std::string& out, std::string_view name, std::string_view value,
                     std::uint64_t derived) {
  const std::size_t nameLen = std::min<std::size_t>(name.size(), 255);
  out += static_cast<char>(nameLen);
  out.append(name.substr(0, nameLen));
  for (std::uint64_t n = value.size();; n >>= 7) {  // the length in 7-bit groups
    out += static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0));
    if (n < 0x80) break;
  }
  out += value;
  out += static_cast<char>(derived != 0 ? 1 : 0);
  if (derived != 0) PutLe(out, derived, 8);
}

namespace {

// Each field of the stored form to `take(name, value, derived)`; false at
// the first byte that breaks the form (nothing is read beyond it).
template <class Take>
bool ParseForm(std::string_view in, Take take) {
  std::size_t at = 0;
  while (at < in.size()) {
    const std::size_t nameLen = static_cast<unsigned char>(in[at++]);
    if (nameLen == 0 || in.size() - at < nameLen) return false;
    const std::string_view name = in.substr(at, nameLen);
    at += nameLen;
    std::uint64_t valueLen = 0;
    for (int shift = 0;; shift += 7) {
      if (at >= in.size() || shift > 28) return false;
      const auto byte = static_cast<unsigned char>(in[at++]);
      valueLen |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) {
        if (byte == 0 && shift > 0) return false;  // the shortest form only
        break;
      }
    }
    if (in.size() - at < valueLen + 1) return false;
    const std::string_view value = in.substr(at, valueLen);
    at += valueLen;
    const char hasDerived = in[at++];
    std::uint64_t derived = 0;
    if (hasDerived == 1) {
      if (in.size() - at < 8) return false;
      derived = GetLe(in, at, 8);
      at += 8;
      if (derived == 0) return false;
    } else if (hasDerived != 0) {
      return false;
    }
    take(name, value, derived);
  }
  return true;
}

}  // namespace

std::optional<KeptFields> KeptFields::Decode(std::string_view in) {
  KeptFields kept;
  if (!DecodeInto(in, kept)) return std::nullopt;
  return kept;
}

bool KeptFields::DecodeInto(std::string_view in, KeptFields& kept) {
  std::size_t used = 0;
  const bool ok =
      ParseForm(in, [&](std::string_view name, std::string_view value, std::uint64_t derived) {
        if (used == kept.fields_.size()) kept.fields_.emplace_back();
        KeptField& f = kept.fields_[used++];
        f.name.assign(name);
        f.value.assign(value);
        f.derived = derived;
      });
  kept.fields_.resize(ok ? used : 0);
  return ok;
}

// The same walk as ParseForm's, with nothing handed on: a pointer that
// only moves forward, the common one-byte length first (about twice as
// fast for the check of a whole store).
bool KeptFields::WellFormed(std::string_view in) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const auto* const end = p + in.size();
  while (p != end) {
    const std::size_t nameLen = *p;
    if (nameLen == 0 || static_cast<std::size_t>(end - p) <= nameLen) return false;
    p += 1 + nameLen;
    if (p == end) return false;
    std::uint64_t valueLen = *p++;
    if (valueLen >= 0x80) {
      valueLen &= 0x7F;
      for (int shift = 7;; shift += 7) {
        if (p == end || shift > 28) return false;
        const unsigned byte = *p++;
        valueLen |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
          if (byte == 0) return false;  // the shortest form only
          break;
        }
      }
    }
    // The value and the byte that says whether a print follows.
    if (static_cast<std::size_t>(end - p) <= valueLen) return false;
    p += valueLen;
    const unsigned hasDerived = *p++;
    if (hasDerived == 0) continue;
    if (hasDerived != 1 || end - p < 8) return false;
    std::uint64_t derived;  // only whether it is 0 matters
    std::memcpy(&derived, p, sizeof derived);
    if (derived == 0) return false;
    p += 8;
  }
  return true;
}

bool DecodeKeptFieldViews(std::string_view in, std::vector<KeptFieldView>& out) {
  out.clear();
  const bool ok =
      ParseForm(in, [&](std::string_view name, std::string_view value, std::uint64_t derived) {
        out.push_back({name, value, derived});
      });
  if (!ok) out.clear();
  return ok;
}

void KeptFieldViewsOf(const KeptFields& fields, std::vector<KeptFieldView>& out) {
  out.clear();
  for (const KeptField& f : fields.All()) out.push_back({f.name, f.value, f.derived});
}

namespace {

std::uint64_t PrintOf(std::string_view call, const char (&when)[5]) {
  // The call as the record holds it: cut to its width, blanks at the end
  // mean nothing.
  call = call.substr(0, QsoWidths::Call);
  while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
  const std::uint64_t h = Fnv(kFnvOffset, call);
  return Fnv(h, std::string_view(when, sizeof when));
}

}  // namespace

std::uint64_t ContactPrint(const QsoRecord& rec) {
  const char when[5] = {static_cast<char>(rec.Hour), static_cast<char>(rec.Minute),
                        static_cast<char>(rec.Month), static_cast<char>(rec.Day),
                        static_cast<char>(rec.Year)};
  return PrintOf(rec.Call, when);
}

std::uint64_t ContactPrint(ConstByteSpan raw) {
  using namespace qso_offsets;
  const std::size_t len = std::min<std::size_t>(GetU8(raw, kCallAt), QsoWidths::Call);
  const std::string_view call(reinterpret_cast<const char*>(raw.data() + kCallAt + 1), len);
  const char when[5] = {
      static_cast<char>(GetU8(raw, kHourAt)), static_cast<char>(GetU8(raw, kMinuteAt)),
      static_cast<char>(GetU8(raw, kMonthAt)), static_cast<char>(GetU8(raw, kDayAt)),
      static_cast<char>(GetU8(raw, kYearAt))};
  return PrintOf(call, when);
}

std::uint64_t DerivedPrint(std::string_view text) {
  if (text.empty()) return 0;
  const std::uint64_t h = Fnv(kFnvOffset, text);
  return h == 0 ? 1 : h;
}

}  // namespace kelvo

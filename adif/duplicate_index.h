// The contacts of a logbook by what makes two of them the same contact:
// call, date, time to the minute, band and mode. Each slot takes eight
// bytes (a 32-bit fingerprint of the key and the contact number) and the
// table is kept at most four fifths full; its size is any number of
// slots (a fingerprint picks its first slot by its share of them), so a
// logbook of a million contacts needs some 10 MB, not the 16 MB of the next
// power of two. A fingerprint that two keys share is told apart by reading
// the contact back.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kelvo {

struct ContactKey {
  std::string_view call;  // upper case
  std::uint8_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  std::uint8_t band = 0, mode = 0;
  bool operator==(const ContactKey&) const = default;
};

class DuplicateIndex {
 public:
  // Room for `entries` without growing (growing copies the table).
  void Reserve(std::size_t entries);
  void Add(const ContactKey& key, std::int32_t contact) { Add(Fingerprint(key), contact); }
  // The same with the key's fingerprint, made already (on any thread).
  void Add(std::uint32_t print, std::int32_t contact);
  static std::uint32_t Fingerprint(const ContactKey& key);
  // A contact whose key equals `key`, 0 when none does. `same`
  // says whether contact n has that key (it reads the contact).
  std::int32_t Find(const ContactKey& key,
                    const std::function<bool(std::int32_t contact)>& same) const {
    return Find(Fingerprint(key), same);
  }
  std::int32_t Find(std::uint32_t print,
                    const std::function<bool(std::int32_t contact)>& same) const;
  std::size_t Size() const { return size_; }
  // Asks the processor for the slots Find(key) looks at first, so that a
  // Find a little later need not wait for the memory.
  void Prefetch(std::uint32_t print) const {
    if (prints_.empty()) return;
    const std::size_t slot = Home(print);
    __builtin_prefetch(&prints_[slot]);
    __builtin_prefetch(&contacts_[slot]);
  }

 private:
  // The first slot a fingerprint is looked for in.
  std::size_t Home(std::uint32_t print) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(print) * prints_.size()) >> 32);
  }
  std::size_t After(std::size_t slot) const { return slot + 1 == prints_.size() ? 0 : slot + 1; }
  void Rehash(std::size_t slots);

  std::vector<std::uint32_t> prints_;  // 0 = empty slot
  std::vector<std::int32_t> contacts_;
  std::size_t size_ = 0;
};

}  // namespace kelvo

// The contacts of a logbook by what makes two of them the same contact:
// call, date, time to the minute, band and mode. Each slot takes eight
// bytes (a 32-bit fingerprint of the key and the contact number) and the
// table is kept at most three quarters full, so a logbook of a million
// contacts needs 16 MB; a fingerprint that two keys share is told apart by
// reading the contact back.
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
  void Add(const ContactKey& key, std::int32_t contact);
  // A contact whose key equals `key`, 0 when none does. `same`
  // says whether contact n has that key (it reads the contact).
  std::int32_t Find(const ContactKey& key,
                    const std::function<bool(std::int32_t contact)>& same) const;
  std::size_t Size() const { return size_; }
  // Asks the processor for the slots Find(key) looks at first, so that a
  // Find a little later need not wait for the memory.
  void Prefetch(const ContactKey& key) const {
    if (prints_.empty()) return;
    const std::size_t slot = Fingerprint(key) & (prints_.size() - 1);
    __builtin_prefetch(&prints_[slot]);
    __builtin_prefetch(&contacts_[slot]);
  }

 private:
  static std::uint32_t Fingerprint(const ContactKey& key);
  void Rehash(std::size_t slots);

  std::vector<std::uint32_t> prints_;  // 0 = empty slot
  std::vector<std::int32_t> contacts_;
  std::size_t size_ = 0;
};

}  // namespace kelvo

/*
 * Finds contacts by a 32-bit hash of their key, in an open-addressed table of two parallel arrays.
 * Add and Find walk from the same home slot towards a free one, which exists because Add grows the
 * table before it fills. Add stores repeats unchecked; Find leaves the final comparison to its
 * caller.
 */
#include "adif/duplicate_index.h"

#include <algorithm>

namespace kelvo {

std::uint32_t DuplicateIndex::Fingerprint(const ContactKey& key) {
  // FNV-1a over the call and the six numbers, then a final mix.
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](std::uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  for (char c : key.call) mix(static_cast<std::uint8_t>(c));
  mix(0);
  for (std::uint8_t b : {key.year, key.month, key.day, key.hour, key.minute, key.band, key.mode})
    mix(b);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  const auto print = static_cast<std::uint32_t>(h);
  // 0 marks a free slot, so a hash of 0 becomes 1.
  return print == 0 ? 1 : print;
}

void DuplicateIndex::Rehash(std::size_t slots) {
  std::vector<std::uint32_t> prints(slots, 0);
  std::vector<std::int32_t> contacts(slots, 0);
  // Swapped before the loop, since Home and After work from the size of prints_.
  prints.swap(prints_);
  contacts.swap(contacts_);
  for (std::size_t i = 0; i < prints.size(); ++i) {
    if (prints[i] == 0) continue;
    std::size_t slot = Home(prints[i]);
    while (prints_[slot] != 0) slot = After(slot);
    prints_[slot] = prints[i];
    contacts_[slot] = contacts[i];
  }
}

namespace {

constexpr std::size_t kFewestSlots = 1024;

// Slots for `entries` at most four fifths full.
std::size_t SlotsFor(std::size_t entries) { return std::max(kFewestSlots, entries / 4 * 5 + 5); }

}  // namespace

void DuplicateIndex::Reserve(std::size_t entries) {
  const std::size_t slots = SlotsFor(std::max(entries, size_));
  if (slots > prints_.size()) Rehash(slots);
}

// With 1024 slots, the 820th entry (4100 > 4096) grows the table to 1536.
void DuplicateIndex::Add(std::uint32_t print, std::int32_t contact) {
  // Growing by half again: the table is copied seldom enough.
  if ((size_ + 1) * 5 > prints_.size() * 4)
    Rehash(std::max(SlotsFor(size_ + 1), prints_.size() + prints_.size() / 2));
  std::size_t slot = Home(print);
  while (prints_[slot] != 0) slot = After(slot);
  prints_[slot] = print;
  contacts_[slot] = contact;
  ++size_;
}

std::int32_t DuplicateIndex::Find(std::uint32_t print,
                                  const std::function<bool(std::int32_t)>& same) const {
  // Without slots, Home would give 0 and the loop would read past the end.
  if (prints_.empty()) return 0;
  for (std::size_t slot = Home(print); prints_[slot] != 0; slot = After(slot))
    if (prints_[slot] == print && same(contacts_[slot])) return contacts_[slot];
  return 0;
}

}  // namespace kelvo

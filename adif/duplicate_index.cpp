/*
 * Finds contacts through an open-addressing hash table, where two parallel arrays hold a
 * fingerprint and a contact number per slot. Add and Find start at the slot given by the
 * fingerprint's low bits and step forward, wrapping at the end, until a slot is empty. Entries are
 * not removed, so these chains stay unbroken.
 */
#include "adif/duplicate_index.h"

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
  // Multiplying carries bits only upwards, so the high half is folded down into the low bits that
  // pick the slot.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  const auto print = static_cast<std::uint32_t>(h);
  // 0 marks an empty slot, so no key may have it.
  return print == 0 ? 1 : print;
}

// slots must be a power of two for the mask to work. The stored fingerprints are enough to place
// entries again.
void DuplicateIndex::Rehash(std::size_t slots) {
  std::vector<std::uint32_t> prints(slots, 0);
  std::vector<std::int32_t> contacts(slots, 0);
  const std::size_t mask = slots - 1;
  for (std::size_t i = 0; i < prints_.size(); ++i) {
    if (prints_[i] == 0) continue;
    std::size_t slot = prints_[i] & mask;
    while (prints[slot] != 0) slot = (slot + 1) & mask;
    prints[slot] = prints_[i];
    contacts[slot] = contacts_[i];
  }
  prints_.swap(prints);
  contacts_.swap(contacts);
}

void DuplicateIndex::Reserve(std::size_t entries) {
  std::size_t slots = prints_.empty() ? 1024 : prints_.size();
  while (entries * 4 > slots * 3) slots *= 2;
  if (slots != prints_.size()) Rehash(slots);
}

void DuplicateIndex::Add(const ContactKey& key, std::int32_t contact) {
  // With 1024 slots the 769th entry gives 3076 > 3072 and doubles them; the free slots end each
  // probe.
  if ((size_ + 1) * 4 > prints_.size() * 3) Rehash(prints_.empty() ? 1024 : prints_.size() * 2);
  const std::uint32_t print = Fingerprint(key);
  const std::size_t mask = prints_.size() - 1;
  std::size_t slot = print & mask;
  while (prints_[slot] != 0) slot = (slot + 1) & mask;
  prints_[slot] = print;
  contacts_[slot] = contact;
  ++size_;
}

std::int32_t DuplicateIndex::Find(const ContactKey& key,
                                  const std::function<bool(std::int32_t)>& same) const {
  if (prints_.empty()) return 0;
  const std::uint32_t print = Fingerprint(key);
  const std::size_t mask = prints_.size() - 1;
  for (std::size_t slot = print & mask; prints_[slot] != 0; slot = (slot + 1) & mask)
    if (prints_[slot] == print && same(contacts_[slot])) return contacts_[slot];
  return 0;
}

}  // namespace kelvo

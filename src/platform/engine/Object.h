// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace hr {

// Identity of an engine object: a slot in the engine-wide object table plus the slot's
// generation, so that an id outlives its object without ever aliasing a newer one.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never a live generation

  constexpr bool IsNull() const { return generation == 0; }
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

class Object;

namespace detail {

struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// The slots of the object table, made on the first registration and never freed: it must
// outlive every static handle and every object destroyed at exit. Handles resolve through it
// on every read, so the lookup lives here, inline.
inline std::vector<ObjectSlot>* gObjectSlots = nullptr;

}  // namespace detail

// Base of everything a weak handle can point at: game objects and components. Constructing
// one takes a slot in the object table; destroying it frees the slot and bumps the
// generation, which is what makes every handle to it read empty.
class Object {
 public:
  Object();
  // A copy is a new object with its own identity.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId id() const { return id_; }

  // The live object of that id, or nullptr once it has been destroyed.
  static Object* Resolve(ObjectId id) {
    const std::vector<detail::ObjectSlot>* slots = detail::gObjectSlots;
    if (id.IsNull() || !slots || id.index >= slots->size()) return nullptr;
    const detail::ObjectSlot& slot = (*slots)[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static std::size_t LiveCount();

 private:
  ObjectId id_;
};

}  // namespace hr

template <>
struct std::hash<hr::ObjectId> {
  // Packed into 64 bits first: a size_t of 32 (WebAssembly's) cannot take the shift.
  std::size_t operator()(hr::ObjectId id) const noexcept {
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.generation) << 32) | id.index);
  }
};

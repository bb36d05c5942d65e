// SPDX-License-Identifier: MIT
#include "common/EventCenter.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "platform/engine/Debug.h"

namespace Tandel::Client::Game::Common {

// Keeps the one table from event id to listener list and runs the checks that make the header's
// templates sound: lists are stored type-erased, and a template casts one back to its vector type
// only after a Prepare function has compared the signatures. Adding goes through PrepareAdd, which
// creates the entry that the template then fills. Removing goes through PrepareRemove, then
// DropListeners if the list became empty, then OnListenerRemoved, which erases the entry.
// Broadcasting gets its list from PrepareBroadcast.
struct EventCenter::State {
  std::map<EGameEvent, ListenerList> mEventTable;
  std::vector<EGameEvent> mPermanentMessages;
};

EventCenter::State& EventCenter::GetState() {
  // Never destroyed: listeners of objects that die at exit may still unregister.
  static auto* state = new State();
  return *state;
}

namespace {

// An entry without listeners has a null name function, which must not be called; it reads as empty
// text.
std::string NameOf(const std::string& (*name)()) {
  return name ? name() : std::string();
}

}  // namespace

EventCenter::BroadcastObserver& EventCenter::OnBroadcast() {
  static auto* observers = new BroadcastObserver();  // like the table, never destroyed
  return *observers;
}

void EventCenter::SendEvent(CEvent& evt) {
  // The explicit CEvent& matters: deduction would give CEvent, pass a copy and look for
  // Callback<CEvent> listeners instead.
  Broadcast<CEvent&>(evt.GetEventId(), evt);
}

void EventCenter::RemoveAllListener(EGameEvent eventType) {
  // Permanent ids are erased here too, though their mark stays. A broadcast already walking the
  // list holds its own reference to the vector and finishes.
  GetState().mEventTable.erase(eventType);
}

void EventCenter::MarkAsPermanent(EGameEvent eventType) {
  GetState().mPermanentMessages.push_back(eventType);
}

void EventCenter::Cleanup() {
  State& state = GetState();
  // Ids are collected first and erased afterwards, because erasing the entry under the range loop
  // would invalidate its iterator.
  std::vector<EGameEvent> doomed;
  for (const auto& [eventType, list] : state.mEventTable) {
    const auto& permanent = state.mPermanentMessages;
    if (std::find(permanent.begin(), permanent.end(), eventType) == permanent.end())
      doomed.push_back(eventType);
  }
  for (EGameEvent eventType : doomed) state.mEventTable.erase(eventType);
}

void EventCenter::PrEGameEventEventTable() {
  hr::Debug::Log("\t\t\t=== MESSENGER PrEGameEventEventTable ===");
  for (const auto& [eventType, list] : GetState().mEventTable)
    hr::Debug::Log("\t\t\t" + EGameEventName(eventType) + "\t\t" + NameOf(list.signature.name));
  hr::Debug::Log("\n");
}

void EventCenter::OnListenerRemoved(EGameEvent eventType) {
  State& state = GetState();
  const auto found = state.mEventTable.find(eventType);
  // An entry that still has a vector stays, so calling this after every removal is fine, as is
  // calling it for an unknown id.
  if (found != state.mEventTable.end() && !found->second.listeners) state.mEventTable.erase(found);
}

bool EventCenter::OnBroadcasting(EGameEvent eventType) {
  return Find(eventType) != nullptr;
}

EventCenter::BroadcastException EventCenter::CreateBroadcastSignatureException(
    EGameEvent eventType) {
  return BroadcastException(
      fmt::format("Broadcasting message \"{}\" but listeners have a different signature than the "
                  "broadcaster.",
                  EGameEventName(eventType)));
}

EventCenter::ListenerList* EventCenter::Find(EGameEvent eventType) {
  auto& table = GetState().mEventTable;
  const auto found = table.find(eventType);
  return found == table.end() ? nullptr : &found->second;
}

void EventCenter::PrepareAdd(EGameEvent eventType, Signature offered) {
  // The subscript creates the entry for a new id. Add depends on that: it dereferences the result
  // of Find without a null test.
  const ListenerList& list = GetState().mEventTable[eventType];
  if (!list.listeners || *list.signature.type == *offered.type) return;
  throw ListenerException(fmt::format(
      "Attempting to add listener with inconsistent signature for event type {}. Current "
      "listeners have type {} and listener being added has type {}",
      EGameEventName(eventType), NameOf(list.signature.name), NameOf(offered.name)));
}

void EventCenter::PrepareRemove(EGameEvent eventType, Signature offered) {
  const ListenerList* list = Find(eventType);
  if (list == nullptr) {
    throw ListenerException(fmt::format(
        "Attempting to remove listener for type \"{}\" but Messenger doesn't know about this "
        "event type.",
        EGameEventName(eventType)));
  }
  if (!list->listeners) {
    throw ListenerException(fmt::format(
        "Attempting to remove listener with for event type \"{}\" but current listener is null.",
        EGameEventName(eventType)));
  }
  // The type_info objects are compared by value, not by address, since one type may have several.
  // Passing proves only the list's type; the listener itself may still be absent from it.
  if (*list->signature.type == *offered.type) return;
  throw ListenerException(fmt::format(
      "Attempting to remove listener with inconsistent signature for event type {}. Current "
      "listeners have type {} and listener being removed has type {}",
      EGameEventName(eventType), NameOf(list->signature.name), NameOf(offered.name)));
}

const EventCenter::ListenerList* EventCenter::PrepareBroadcast(EGameEvent eventType,
                                                               const std::type_info& offered) {
  if (!OnBroadcasting(eventType)) return nullptr;
  const ListenerList* list = Find(eventType);
  // An entry without a vector has a null signature type, so the vector must be tested before the
  // type is dereferenced.
  if (!list->listeners || *list->signature.type != offered)
    throw CreateBroadcastSignatureException(eventType);
  return list;
}

void EventCenter::DropListeners(EGameEvent eventType) {
  ListenerList* list = Find(eventType);
  if (list == nullptr) return;
  list->listeners.reset();
  // Vector and signature are set and cleared together; a leftover signature would describe a list
  // that is gone.
  list->signature = {};
}

}  // namespace Tandel::Client::Game::Common

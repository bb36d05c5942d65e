// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/BroadcastArgument.h"
#include "common/CEvent.h"
#include "common/Callback.h"
#include "common/CallbackReturnValue.h"
#include "common/EGameEvent.h"
#include "common/SignatureName.h"
#include "platform/engine/Signal.h"

namespace Tandel::Client::Game::Common {

// The process-wide hub through which screens and services talk without knowing each other.
// Every id is strictly typed: all its listeners share one listener type, and a broadcast must
// use that type too; misuse throws with a fixed message. Main thread only, no lock.
class EventCenter final {
 public:
  // Raised by adding and removing listeners.
  class ListenerException final : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // Raised by broadcasting.
  class BroadcastException final : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr std::size_t kMaxCallbackArguments = 6;
  static constexpr std::size_t kMaxReturnValueArguments = 4;

  EventCenter() = delete;

  // --- Listeners. The same listener may be added twice; it is then called twice. ---
  template <class... Args>
  static void AddListener(EGameEvent eventType, const Callback<Args...>& handler) {
    Add(eventType, handler);
  }
  template <class... Ts>
  static void AddListenerOutValue(EGameEvent eventType, const CallbackReturnValue<Ts...>& handler) {
    static_assert(CallbackReturnValue<Ts...>::kArgumentCount <= kMaxReturnValueArguments,
                  "value-returning listeners of the event center take at most four arguments");
    Add(eventType, handler);
  }
  // Removes the last occurrence of an equal listener; one that was never added is ignored.
  template <class... Args>
  static void RemoveListener(EGameEvent eventType, const Callback<Args...>& handler) {
    Remove(eventType, handler);
  }
  template <class... Ts>
  static void RemoveListenerOutValue(EGameEvent eventType,
                                     const CallbackReturnValue<Ts...>& handler) {
    static_assert(CallbackReturnValue<Ts...>::kArgumentCount <= kMaxReturnValueArguments,
                  "value-returning listeners of the event center take at most four arguments");
    Remove(eventType, handler);
  }

  // --- Broadcasts. The listener list is fixed when the broadcast starts; an exception from a
  // listener ends it and reaches the caller. An id without listeners is not an error. ---

  // The listener type is Callback<Args...>, deduced from the arguments (Broadcast(id, 3) calls
  // Callback<int>) or named explicitly (Broadcast<CEvent&>(id, evt)).
  template <class... Args>
  static void Broadcast(EGameEvent eventType, Args... args) {
    static_assert(sizeof...(Args) <= kMaxCallbackArguments, "at most six broadcast arguments");
    using Listener = Callback<Args...>;
    Observe(eventType, args...);
    const auto listeners = ListenersFor<Listener>(eventType);
    if (!listeners) return;
    for (const Listener& listener : *listeners) listener(args...);
  }

  // The listener type is named in full, arguments first and result last:
  // BroadcastReturnValue<int, bool>(id, 3) calls CallbackReturnValue<int, bool> listeners and
  // returns the value of the last one called, or a default OutType when none was.
  template <class... Ts, class... Args>
  static typename CallbackReturnValue<Ts...>::OutType BroadcastReturnValue(EGameEvent eventType,
                                                                           Args&&... args) {
    using Listener = CallbackReturnValue<Ts...>;
    static_assert(Listener::kArgumentCount <= kMaxReturnValueArguments,
                  "at most four broadcast arguments for value-returning listeners");
    static_assert(sizeof...(Args) == Listener::kArgumentCount,
                  "the arguments must match the listener type");
    typename Listener::OutType result{};
    Observe(eventType, args...);
    const auto listeners = ListenersFor<Listener>(eventType);
    if (!listeners) return result;
    for (const Listener& listener : *listeners) {
      if (auto value = listener.TryCall(args...)) result = std::move(*value);
    }
    return result;
  }

  // Broadcasts evt under its own id with evt itself as the argument: the listeners are
  // Callback<CEvent&> and each sees what the ones before it changed.
  static void SendEvent(CEvent& evt);

  // --- Observation, for traces: every broadcast, as it starts (before its listeners run and
  // whether or not it has any), with its arguments as text (see BroadcastArgumentText). ---
  using BroadcastObserver = hr::Signal<EGameEvent, const std::vector<std::string>&>;
  static BroadcastObserver& OnBroadcast();

  // --- The table. ---
  static void RemoveAllListener(EGameEvent eventType);
  // Marked ids keep their listeners through Cleanup; marking twice is harmless.
  static void MarkAsPermanent(EGameEvent eventType);
  static void Cleanup();
  // Writes the table to the engine log, one entry per line.
  static void PrEGameEventEventTable();

  // --- The checks every add, remove and broadcast runs; public so that tools can probe. ---
  template <class L>
  static void OnListenerAdding(EGameEvent eventType, const L& /*listenerBeingAdded*/) {
    PrepareAdd(eventType, SignatureOf<L>());
  }
  template <class L>
  static void OnListenerRemoving(EGameEvent eventType, const L& /*listenerBeingRemoved*/) {
    PrepareRemove(eventType, SignatureOf<L>());
  }
  // Drops the id's entry once its list is empty.
  static void OnListenerRemoved(EGameEvent eventType);
  // Whether the table holds the id; never fails, so a broadcast needs no listener.
  static bool OnBroadcasting(EGameEvent eventType);
  static BroadcastException CreateBroadcastSignatureException(EGameEvent eventType);

 private:
  struct Signature {
    const std::type_info* type = nullptr;
    const std::string& (*name)() = nullptr;
  };

  // An id's listeners, all of one listener type. The vector is shared with the broadcasts in
  // progress, so a change made by a listener copies it first and never disturbs them. An
  // entry made by adding a null listener has no vector and no signature.
  struct ListenerList {
    Signature signature;
    std::shared_ptr<void> listeners;
  };

  template <class L>
  static Signature SignatureOf() {
    return {&typeid(L), &detail::SignatureName<L>};
  }

  template <class L>
  static void Add(EGameEvent eventType, const L& handler) {
    OnListenerAdding(eventType, handler);
    if (!handler) return;  // a null listener leaves the list as it is
    ListenerList& list = *Find(eventType);
    if (!list.listeners) {
      list.signature = SignatureOf<L>();
      list.listeners = std::make_shared<std::vector<L>>();
    }
    Writable<L>(list).push_back(handler);
  }

  template <class L>
  static void Remove(EGameEvent eventType, const L& handler) {
    OnListenerRemoving(eventType, handler);
    auto& listeners = Writable<L>(*Find(eventType));
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
      if (*it == handler) {
        listeners.erase(std::next(it).base());
        break;
      }
    }
    if (listeners.empty()) DropListeners(eventType);
    OnListenerRemoved(eventType);
  }

  // The list to change in place, copied first when a broadcast still walks it.
  template <class L>
  static std::vector<L>& Writable(ListenerList& list) {
    if (list.listeners.use_count() > 1) {
      list.listeners = std::make_shared<std::vector<L>>(
          *static_cast<const std::vector<L>*>(list.listeners.get()));
    }
    return *static_cast<std::vector<L>*>(list.listeners.get());
  }

  template <class L>
  static std::shared_ptr<const std::vector<L>> ListenersFor(EGameEvent eventType) {
    const ListenerList* list = PrepareBroadcast(eventType, typeid(L));
    if (list == nullptr) return nullptr;
    return std::static_pointer_cast<const std::vector<L>>(list->listeners);
  }

  template <class... Args>
  static void Observe(EGameEvent eventType, const Args&... args) {
    BroadcastObserver& observers = OnBroadcast();
    if (observers.empty()) return;  // nothing to format for
    const std::vector<std::string> texts{BroadcastArgumentText(args)...};
    observers.Emit(eventType, texts);
  }

  struct State;
  static State& GetState();

  static ListenerList* Find(EGameEvent eventType);
  static void PrepareAdd(EGameEvent eventType, Signature offered);
  static void PrepareRemove(EGameEvent eventType, Signature offered);
  static const ListenerList* PrepareBroadcast(EGameEvent eventType, const std::type_info& offered);
  static void DropListeners(EGameEvent eventType);
};

}  // namespace Tandel::Client::Game::Common

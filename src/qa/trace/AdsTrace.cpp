// SPDX-License-Identifier: MIT
// "sdk": every notification of the advertising SDK as the ads controller handles it (raised on
// the SDK's own thread, handled on the main thread); "ad-shown", "ad-closed": a full-screen ad
// or the banner went up or came down.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdNetwork.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/trace/ConnectedSource.h"
#include "services/AdsController.h"

namespace qa::trace {
namespace {

Trace::Event AdEvent(const char* name, const hr::Ad& ad) {
  return {
      {"event", name}, {"format", std::string(hr::AdFormatName(ad.format()))}, {"ad", ad.serial()}};
}

}  // namespace

std::unique_ptr<TraceSource> Ads(SessionView& session, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  source->Hold(AdsController::onNotice.Connect([&trace](const AdNotice& notice) {
    if (!trace.heard()) return;
    Trace::Event event{{"event", "sdk"},      {"format", notice.format},
                       {"kind", notice.kind}, {"handler", notice.handler},
                       {"ad", notice.ad},     {"raisedOn", notice.thread},
                       {"handledOn", "main"}, {"handled", notice.handled}};
    if (!notice.message.empty()) event["message"] = notice.message;
    if (!notice.rewardType.empty()) event["reward"] = notice.rewardType;
    trace.Emit(std::move(event));
  }));
  if (auto* network = session.engine().Get<hr::AdNetwork>()) {
    source->Hold(network->onShown.Connect([&trace](const hr::Ad& ad) {
      if (trace.heard()) trace.Emit(AdEvent("ad-shown", ad));
    }));
    source->Hold(network->onClosed.Connect([&trace](const hr::Ad& ad, bool earned) {
      if (!trace.heard()) return;
      Trace::Event event = AdEvent("ad-closed", ad);
      event["earned"] = earned;
      trace.Emit(std::move(event));
    }));
  }
  return source;
}

}  // namespace qa::trace

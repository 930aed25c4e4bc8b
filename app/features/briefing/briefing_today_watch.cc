#include "features/briefing/briefing_today_watch.h"

#include <utility>

#include "core/service_container.h"
#include "features/briefing/briefing_today_controller.h"

namespace orvane {

BriefingTodayHolder::BriefingTodayHolder(ServiceContainer& services) : services_(services) {}

BriefingTodayController& BriefingTodayHolder::controller() {
  return services_.get<BriefingTodayController>();
}

Task<void> BriefingTodayHolder::refresh() {
  return controller().refresh();
}

void BriefingTodayHolder::discard() {
  services_.discard<BriefingTodayController>();
  discarded_.emit();
}

BriefingTodayWatch::BriefingTodayWatch(BriefingTodayHolder& holder, std::function<void()> onChange)
    : holder_(holder), onChange_(std::move(onChange)) {
  holder_.signalDiscarded().connect(sigc::mem_fun(*this, &BriefingTodayWatch::onDiscarded));
  follow();
}

BriefingTodayWatch::~BriefingTodayWatch() {
  changed_.disconnect();
}

const AsyncValue<BriefingToday>& BriefingTodayWatch::value() const {
  return controller_->value();
}

void BriefingTodayWatch::onDiscarded() {
  follow();
  onChange_();
}

void BriefingTodayWatch::follow() {
  changed_.disconnect();
  controller_ = &holder_.controller();
  changed_ = controller_->signalChanged().connect([this] { onChange_(); });
}

}  // namespace orvane

/*
 * Passes the repository's archive request to load() during construction; the container constructor
 * only looks up the repository and delegates.
 */
#include "features/briefing/briefing_archive_controller.h"

#include "core/service_container.h"
#include "features/briefing/briefing_repository.h"

namespace orvane {

BriefingArchiveController::BriefingArchiveController(ServiceContainer& services)
    : BriefingArchiveController(services.get<BriefingRepository>()) {}

BriefingArchiveController::BriefingArchiveController(BriefingRepository& repository) {
  load(repository.fetchArchive());
}

}  // namespace orvane

#include "features/feed/feed_status_views.h"

#include "core/ui/icons.h"

namespace orvane {

FeedErrorState::FeedErrorState(std::function<void()> onRetry)
    : ErrorStateView("feed", "Impossibile caricare il feed", std::move(onRetry)) {}

EmptyFeedState::EmptyFeedState()
    : EmptyStateView(
          "feed_empty", icons::kNewspaper, 56, "Nessun articolo",
          "Aggiungi qualche fonte dalla scheda \"Fonti\": gli articoli compariranno qui.") {}

FeedFooter::FeedFooter(std::function<void()> onLoadMore)
    : PageFooter("feed", "Sei arrivato in fondo", std::move(onLoadMore)) {}

}  // namespace orvane

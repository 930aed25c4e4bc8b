#include "analysis/analysis_worker.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "analysis/summariser.h"
#include "clusters/story_clusters.h"
#include "log/print_line.h"
#include "store/clock.h"
#include "store/database.h"

namespace orvane::service {

namespace {

constexpr std::size_t kQueueCapacity = 1024;
constexpr std::size_t kSweepBatch = 256;
// The worker yields the processor to the requests.
constexpr int kNiceness = 10;

// An article whose analysis failed is taken up again when its text changes, not over
// and over.
void skip(AnalysisStore& store, std::int64_t id) {
  try {
    store.save(id, ArticleAnalysis{}, nowMilliseconds());
  } catch (const std::exception& error) {
    logLine(component::kAnalysis,
            "article " + std::to_string(id) + " not set aside: " + error.what());
  }
}

// Articles already placed are left where they are.
void place(StoryClusters& clusters, const std::vector<std::int64_t>& articleIds) {
  try {
    clusters.addArticles(articleIds);
  } catch (const std::exception& error) {
    logLine(component::kStoryClusters, std::string("articles not placed: ") + error.what());
  }
}

}  // namespace

AnalysisWorker::AnalysisWorker(std::filesystem::path database)
    : database_(std::move(database)), thread_([this] { run(); }) {}

AnalysisWorker::~AnalysisWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AnalysisWorker::enqueue(const std::vector<std::int64_t>& articleIds) {
  if (articleIds.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (std::int64_t id : articleIds) {
      if (queue_.size() == kQueueCapacity) {
        sweep_ = true;
        break;
      }
      queue_.push_back(id);
    }
  }
  wake_.notify_one();
}

ArticleAnalysis AnalysisWorker::analyse(const ArticleToAnalyse& article, AnalysisStore& store) {
  ArticleAnalysis analysis;
  // Each step of one article's analysis runs here, in turn.
  analysis.summary = summarise(article.text);
  std::vector<TopicCandidate> candidates = topicCandidates(article.title, article.text);
  analysis.topics = chooseTopics(candidates, store.rarityOf(candidates));
  for (TopicCandidate& candidate : candidates) {
    analysis.candidateKeys.push_back(std::move(candidate.key));
  }
  return analysis;
}

std::optional<std::int64_t> AnalysisWorker::next(AnalysisStore& store) {
  std::unique_lock lock(mutex_);
  while (true) {
    if (stopping_) return std::nullopt;
    if (!queue_.empty()) {
      std::int64_t id = queue_.front();
      queue_.pop_front();
      return id;
    }
    if (sweep_) {
      sweep_ = false;
      lock.unlock();
      std::vector<std::int64_t> waiting = store.pending(kSweepBatch);
      lock.lock();
      // A full batch may have more behind it.
      if (waiting.size() == kSweepBatch) sweep_ = true;
      queue_.insert(queue_.end(), waiting.begin(), waiting.end());
      continue;
    }
    wake_.wait(lock);
  }
}

void AnalysisWorker::run() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kNiceness);
  try {
    Database db(database_);
    AnalysisStore store(db);
    StoryClusters clusters(db);
    // Articles a stopped run stored but never placed.
    place(clusters, clusters.unplaced());
    while (std::optional<std::int64_t> id = next(store)) {
      try {
        // Read in the queue, the article may have had its analysis since.
        if (auto article = store.load(*id))
          store.save(*id, analyse(*article, store), nowMilliseconds(), article->sourceKey);
      } catch (const std::exception& error) {
        logLine(component::kAnalysis,
                "article " + std::to_string(*id) + " not analysed: " + error.what());
        skip(store, *id);
      }
      // After its summary, which its cluster may take as its own.
      place(clusters, {*id});
    }
  } catch (const std::exception& error) {
    logLine(component::kAnalysis, std::string("stopped: ") + error.what());
  }
}

}  // namespace orvane::service

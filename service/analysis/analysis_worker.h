// The one analysis worker of the service: a thread of its own, with its own connection
// to the database, that writes each feed article's summary and topics and places it in
// its story cluster. It is told of
// articles as they are stored (a bounded queue: when it is full, the articles wait in
// the database), and at its start it takes up every article still waiting, so an
// analysis cut short by a stop is done after the next start. Requests never wait for
// it: they read what it has stored.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/analysis_store.h"

namespace orvane::service {

class AnalysisWorker {
 public:
  explicit AnalysisWorker(std::filesystem::path database);
  // Finishes the article at hand and stops; the rest waits for the next start.
  ~AnalysisWorker();
  AnalysisWorker(const AnalysisWorker&) = delete;
  AnalysisWorker& operator=(const AnalysisWorker&) = delete;

  // Never blocks.
  void enqueue(const std::vector<std::int64_t>& articleIds);

  // The analysis of one article, step by step.
  static ArticleAnalysis analyse(const ArticleToAnalyse& article, AnalysisStore& store);

 private:
  void run();
  // The next article to analyse, or none when stopping.
  std::optional<std::int64_t> next(AnalysisStore& store);

  std::filesystem::path database_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::int64_t> queue_;
  bool sweep_ = true;  // articles wait in the database that the queue does not hold
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace orvane::service

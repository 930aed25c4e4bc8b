/*
 * Feeds queued jobs to one thread; the mutex guards the queue and the stop flag, while each job
 * runs unlocked and so may post more.
 */
#include "core/async/worker.h"

#include <pthread.h>

namespace orvane {

WorkerThread::WorkerThread(const char* name) : thread_([this] { loop(); }) {
  pthread_setname_np(thread_.native_handle(), name);
}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WorkerThread::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::size_t WorkerThread::waitingJobs() {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void WorkerThread::loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Tests the queue rather than stopping_, so three jobs still waiting at destruction all run
      // before the thread ends.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace orvane

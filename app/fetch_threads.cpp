#include "app/fetch_threads.h"

#include <glib.h>

#include <algorithm>
#include <mutex>
#include <stop_token>
#include <thread>

#include "services/fetch_url.h"

namespace varnelo {

// One fetch. The worker thread reads `address` and `stop` and writes `body`; everything
// else belongs to the user-interface thread.
struct FetchThreads::Job {
  std::string address;
  std::stop_source stop;
  std::mutex mutex;
  ByteSet body;  // under `mutex`

  FetchThreads* owner = nullptr;  // null once the owner has joined the thread
  std::thread thread;
  std::function<void()> done;  // null once the fetch was dropped

  // Back on the user-interface thread once the worker has its body.
  static gboolean Finished(gpointer data) {
    const std::shared_ptr<Job> job = *static_cast<std::shared_ptr<Job>*>(data);
    if (!job->owner) return G_SOURCE_REMOVE;
    // The worker ends right after it queued this.
    job->thread.join();
    std::erase(job->owner->running_, job);
    job->owner = nullptr;
    if (std::function<void()> done = std::exchange(job->done, {})) done();
    return G_SOURCE_REMOVE;
  }
  static void Release(gpointer data) { delete static_cast<std::shared_ptr<Job>*>(data); }

  void Run() {
    ByteSet fetched = FetchUrl(address, stop.get_token());
    {
      std::lock_guard lock(mutex);
      body = std::move(fetched);
    }
  }
};

namespace {

class ThreadedFetch final : public PendingFetch {
 public:
  ThreadedFetch(FetchThreads& owner, std::shared_ptr<FetchThreads::Job> job,
                std::vector<std::shared_ptr<FetchThreads::Job>>& running)
      : owner_(owner), job_(std::move(job)), running_(running) {}

  ~ThreadedFetch() override {
    // Dropped before its end: the fetch stops, and its thread is joined when it has.
    job_->done = nullptr;
    job_->stop.request_stop();
  }

  void Start(std::function<void()> done) override {
    job_->done = std::move(done);
    job_->owner = &owner_;
    running_.push_back(job_);
    job_->thread = std::thread([job = job_] {
      job->Run();
      g_idle_add_full(G_PRIORITY_DEFAULT, &FetchThreads::Job::Finished,
                      new std::shared_ptr<FetchThreads::Job>(job), &FetchThreads::Job::Release);
    });
  }

  ByteSet TakeBody() override {
    std::lock_guard lock(job_->mutex);
    return std::move(job_->body);
  }

 private:
  FetchThreads& owner_;
  std::shared_ptr<FetchThreads::Job> job_;
  std::vector<std::shared_ptr<FetchThreads::Job>>& running_;
};

}  // namespace

FetchThreads::~FetchThreads() {
  for (const std::shared_ptr<Job>& job : running_) {
    job->done = nullptr;
    job->stop.request_stop();
  }
  for (const std::shared_ptr<Job>& job : running_) {
    if (job->thread.joinable()) job->thread.join();
    job->owner = nullptr;
  }
}

std::unique_ptr<PendingFetch> FetchThreads::Make(std::string address) {
  auto job = std::make_shared<Job>();
  job->address = std::move(address);
  return std::make_unique<ThreadedFetch>(*this, std::move(job), running_);
}

}  // namespace varnelo

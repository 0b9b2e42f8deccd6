#pragma once

// Threads that share a paint's or a hit test's work with the thread that asked for it,
// and when they are worth it. They are pooled for the whole process: starting a thread
// of its own for every data set would cost tens of microseconds each time.
//
// Who owns what during a paint: the painter's thread (the GUI thread) owns the painter,
// the fonts and the data sets' drawing; at most one thread at a time uses the plot mask,
// either that thread or the one helper it handed the mask to, until it waits for that
// helper again. Label texts are measured on the painter's thread only, since fonts are
// not safe to share. A hit test's helpers only read points and write their own lists.

#include "VelPlotSimd_p.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define VELPLOT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELPLOT_THREAD_SANITIZER 1
#endif
#endif
#if defined(VELPLOT_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace VelPlotInternal {

// Points of a data set from which its marks are put into the mask on a helper while the
// painter's thread draws it.
constexpr qsizetype ParallelMarking = 2048;
// Labels of a data set from which their places are searched on a helper while the
// painter's thread measures and draws them.
constexpr qsizetype ParallelLabels = 16;
// Points from which a hit test is shared among threads, and at most how many.
constexpr qsizetype ParallelHitTest = 1 << 16;
constexpr qsizetype MaxHitTestThreads = 4;

inline QThreadPool &pool()
{
    // Idle threads stay a while, so that the next paint finds them.
    static QThreadPool threads;
    static const bool configured = [] {
        threads.setMaxThreadCount(std::max(QThread::idealThreadCount(), 1));
        threads.setExpiryTimeout(60000);
        return true;
    }();
    Q_UNUSED(configured);
    return threads;
}

// Whether a second thread can run beside this one at all.
inline bool haveSpareCore()
{
    return QThread::idealThreadCount() > 1;
}

// What Qt's pool and semaphores guarantee, told to ThreadSanitizer, which cannot see into
// them: what a thread did before handing over at an address happens before what another
// does after taking over at the same address.
inline void handOver([[maybe_unused]] void *at)
{
#if defined(VELPLOT_THREAD_SANITIZER)
    __tsan_release(at);
#endif
}

inline void takeOver([[maybe_unused]] void *at)
{
#if defined(VELPLOT_THREAD_SANITIZER)
    __tsan_acquire(at);
#endif
}

// One job on a pooled thread. wait() returns once it has run; the destructor waits too,
// so that nothing the job refers to goes away under it.
class Job
{
public:
    Job() = default;
    Q_DISABLE_COPY_MOVE(Job)
    ~Job() { wait(); }

    // False, and nothing runs, when every pooled thread is busy.
    bool start(std::function<void()> work)
    {
        std::function<void()> task = Task { this, std::move(work) };
        handOver(startedJobs());
        started = pool().tryStart(std::move(task));
        return started;
    }

    void wait()
    {
        if (started) {
            done.acquire();
            takeOver(this);
            started = false;
        }
    }

private:
    // What runs on the pooled thread. A struct, not a lambda: a lambda may read what it
    // holds on entry, before it is told that it may.
    struct Task
    {
        Job *job;
        std::function<void()> work;

        void operator()()
        {
            takeOver(startedJobs());
            work();
            handOver(job);
            job->done.release();
        }
    };

    // Where starting a job hands over to its thread: the job's own address is only known
    // to that thread once it reads what the task holds.
    static void *startedJobs()
    {
        static char address;
        return &address;
    }

    QSemaphore done;
    bool started = false;
};

// How long a thread waiting for another looks again and again before it sleeps: a
// sleeping thread on a virtual machine can take a tenth of a millisecond to wake, while
// the other thread's next step usually comes within microseconds.
constexpr std::chrono::microseconds HandoffSpin { 20 };

// Where two threads working on one job tell each other how far they are: each moves on
// counts of its own and waits for the other's.
class Handoff
{
public:
    // Sets count to n for the thread that waits for it, waking it if it sleeps.
    template<typename T>
    void publish(std::atomic<T> &count, T n)
    {
        count.store(n, std::memory_order_release);
        // Either the sleeper, counted before it looks at the count once more, is seen
        // here, or it sees the new count: both sides fence between their store and load.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (sleepers.load(std::memory_order_relaxed) == 0)
            return;
        { const std::lock_guard<std::mutex> lock(mutex); } // it is waiting, or will look again
        changed.notify_all();
    }

    // Returns once ready() holds: it looks for HandoffSpin, pausing the core in between,
    // then sleeps until the other thread publishes.
    template<typename Ready>
    void waitFor(const Ready &ready)
    {
        const auto until = std::chrono::steady_clock::now() + HandoffSpin;
        for (unsigned looks = 1;; ++looks) {
            if (ready())
                return;
            pause();
            if (looks % 64 == 0 && std::chrono::steady_clock::now() >= until)
                break;
        }
        std::unique_lock<std::mutex> lock(mutex);
        sleepers.fetch_add(1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        changed.wait(lock, ready);
        sleepers.fetch_sub(1, std::memory_order_relaxed);
    }

private:
    static void pause()
    {
#if defined(VELPLOT_HAVE_SSE2)
        _mm_pause();
#endif
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<int> sleepers { 0 };
};

} // namespace VelPlotInternal

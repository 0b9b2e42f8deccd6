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

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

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
        started = pool().tryStart([this, work = std::move(work)] {
            work();
            done.release();
        });
        return started;
    }

    void wait()
    {
        if (started) {
            done.acquire();
            started = false;
        }
    }

private:
    QSemaphore done;
    bool started = false;
};

// Where two threads working on one job tell each other how far they are: each moves on
// counts of its own and waits for the other's.
class Handoff
{
public:
    // Sets count to n for the thread that waits for it.
    template<typename T>
    void publish(std::atomic<T> &count, T n)
    {
        count.store(n, std::memory_order_release);
        { const std::lock_guard<std::mutex> lock(mutex); } // no waiter misses the change
        changed.notify_all();
    }

    // Returns once ready() holds. It waits briefly in a loop before it sleeps: a sleeping
    // thread on a virtual machine can take a tenth of a millisecond to wake.
    template<typename Ready>
    void waitFor(const Ready &ready)
    {
        for (int spin = 0; spin < 4096; ++spin) {
            if (ready())
                return;
            std::this_thread::yield();
        }
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, ready);
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
};

} // namespace VelPlotInternal

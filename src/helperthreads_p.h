#pragma once

// Threads that share a paint's or a hit test's work with the thread that asked for it.
// They are pooled for the whole process: starting a thread of its own for every data set
// would cost tens of microseconds each time.

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <functional>
#include <utility>

namespace VelPlotHelpers {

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

} // namespace VelPlotHelpers

#include "VelPlotPoint.h"

#include "VelPlotObject_p.h"
#include "VelPlotPoint_p.h"

namespace {

constexpr std::size_t alignedUp(std::size_t n, std::size_t alignment)
{
    return (n + alignment - 1) / alignment * alignment;
}

// A point's block: the point, then its private record.
constexpr std::size_t RecordOffset = alignedUp(sizeof(VelPlotPoint), alignof(VelPlotPoint::Private));
constexpr std::size_t BlockSize = RecordOffset + sizeof(VelPlotPoint::Private);
static_assert(alignof(VelPlotPoint::Private) <= alignof(std::max_align_t));

// The block operator new has just handed out on this thread, whose point's constructor
// puts the record into it. Any other point (on the stack, a member, a derived class's
// or an array element) allocates its record apart.
thread_local void *blockAwaitingRecord = nullptr;
// The record in its point's block that is being destroyed on this thread.
thread_local void *recordLeavingWithBlock = nullptr;

VelPlotPoint::Private *makeRecord(VelPlotPoint *point, const QPointF &p, const QString &label,
                                  double width)
{
    std::unique_ptr<QString> text = label.isNull() ? nullptr : std::make_unique<QString>(label);
    if (blockAwaitingRecord == point) {
        blockAwaitingRecord = nullptr;
        void *where = reinterpret_cast<char *>(point) + RecordOffset;
        return new (where) VelPlotPoint::Private(p, std::move(text), width, true);
    }
    return new VelPlotPoint::Private(p, std::move(text), width, false);
}

void *allocateBlock(std::size_t size, void *block)
{
    if (block && size == sizeof(VelPlotPoint))
        blockAwaitingRecord = block;
    return block;
}

} // namespace

void VelPlotPoint::Private::operator delete(void *p) noexcept
{
    if (p == recordLeavingWithBlock) {
        recordLeavingWithBlock = nullptr;
        return;
    }
    ::operator delete(p);
}

void *VelPlotPoint::operator new(std::size_t size)
{
    // A derived class with members of its own would overlap the record: it gets a block
    // of its own size.
    return allocateBlock(size, ::operator new(size == sizeof(VelPlotPoint) ? BlockSize : size));
}

void *VelPlotPoint::operator new(std::size_t size, const std::nothrow_t &tag) noexcept
{
    return allocateBlock(size, ::operator new(size == sizeof(VelPlotPoint) ? BlockSize : size, tag));
}

void VelPlotPoint::operator delete(void *p) noexcept
{
    if (p == blockAwaitingRecord) // the constructor did not run
        blockAwaitingRecord = nullptr;
    ::operator delete(p);
}

void VelPlotPoint::operator delete(void *p, const std::nothrow_t &) noexcept
{
    VelPlotPoint::operator delete(p);
}

VelPlotPoint::VelPlotPoint()
    : VelPlotPoint(0.0, 0.0)
{
}

VelPlotPoint::VelPlotPoint(double x, double y, const QString &label, double width)
    : d(makeRecord(this, QPointF(x, y), label, width))
{
}

VelPlotPoint::VelPlotPoint(const QPointF &p, const QString &label, double width)
    : d(makeRecord(this, p, label, width))
{
}

VelPlotPoint::~VelPlotPoint()
{
    if (d->embedded)
        recordLeavingWithBlock = d.get();
}

QPointF VelPlotPoint::position() const
{
    return d->position;
}

void VelPlotPoint::setPosition(const QPointF &pos)
{
    if (d->owner)
        d->owner->aboutToChange();
    d->position = pos;
}

double VelPlotPoint::x() const
{
    return d->position.x();
}

void VelPlotPoint::setX(double x)
{
    if (d->owner)
        d->owner->aboutToChange();
    d->position.setX(x);
}

double VelPlotPoint::y() const
{
    return d->position.y();
}

void VelPlotPoint::setY(double y)
{
    if (d->owner)
        d->owner->aboutToChange();
    d->position.setY(y);
}

QString VelPlotPoint::label() const
{
    return d->labelText();
}

void VelPlotPoint::setLabel(const QString &label)
{
    const bool had = d->hasLabel();
    if (label.isNull())
        d->label.reset();
    else if (d->label)
        *d->label = label;
    else
        d->label = std::make_unique<QString>(label);
    if (d->owner && had != d->hasLabel())
        d->owner->labelledCount += had ? -1 : 1;
}

double VelPlotPoint::barWidth() const
{
    return d->barWidth;
}

void VelPlotPoint::setBarWidth(double width)
{
    if (d->owner)
        d->owner->aboutToChange();
    d->barWidth = width;
}

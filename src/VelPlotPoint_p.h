#pragma once

#include "VelPlotObject.h"
#include "VelPlotPoint.h"

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <cstddef>
#include <memory>
#include <new>

class Q_DECL_HIDDEN VelPlotPoint::Private
{
public:
    static Private *get(const VelPlotPoint *point) { return point->d.get(); }

    Private(const QPointF &p, std::unique_ptr<QString> text, double width, bool inPointBlock) noexcept
        : position(p), barWidth(width), label(std::move(text)), embedded(inPointBlock)
    {
    }

    bool hasLabel() const { return label && !label->isEmpty(); }
    QString labelText() const { return label ? *label : QString(); }

    // A record in its point's block is freed with the block.
    static void *operator new(std::size_t size) { return ::operator new(size); }
    static void *operator new(std::size_t, void *where) noexcept { return where; }
    static void operator delete(void *p) noexcept;
    static void operator delete(void *, void *) noexcept { }

    // The data set holding the point, which hears of its moves; null while it has none.
    VelPlotObject::Private *owner = nullptr;
    QPointF position;
    double barWidth = 0.0;
    // Null for a null label. Most points have none, and a pointer keeps the record, and
    // so a point of a large data set, within one 64-byte heap block.
    std::unique_ptr<QString> label;
    // Whether the record lives in its point's block, as when the point was allocated by
    // VelPlotPoint::operator new.
    const bool embedded;
};

#pragma once

#include "VelPlotObject.h"

#include <QtCore/QList>
#include <QtCore/QVarLengthArray>
#include <QtGui/QBrush>
#include <QtGui/QPen>

namespace VelPlotInternal {

// What keeps something of a data set between paints: told before points it holds move
// or leave it, and before it is deleted. Called on the thread that changes the data set.
class DataSetObserver
{
public:
    virtual void dataSetChanging(const VelPlotObject::Private &set) = 0;
    virtual void dataSetDeleting(const VelPlotObject::Private &set) = 0;
    // Its name, or whether a legend lists it, has changed.
    virtual void dataSetRenamed(const VelPlotObject::Private &) { }

protected:
    ~DataSetObserver() = default;
};

struct DataBounds;
struct PaintContext;

// Fills a data set's points for the painter about to draw it, as a series does with what
// the device's pixel columns show. Called on the painter's thread before the drawing.
class DataSetSource
{
public:
    virtual void prepare(const PaintContext &context) = 0;
    // Adds the finite data the points are taken from, which may be far more than they are.
    virtual void addBounds(DataBounds &bounds) const = 0;

protected:
    ~DataSetSource() = default;
};

} // namespace VelPlotInternal

class Q_DECL_HIDDEN VelPlotObject::Private
{
public:
    static Private *get(VelPlotObject *object) { return object->d.get(); }
    static const Private *get(const VelPlotObject *object) { return object->d.get(); }

    explicit Private(VelPlotObject *qq);

    // Before a point of the list moves or the list loses points; appended points leave
    // the others where they are.
    void aboutToChange()
    {
        ++revision;
        for (VelPlotInternal::DataSetObserver *observer : std::as_const(observers))
            observer->dataSetChanging(*this);
    }
    void renamed()
    {
        for (VelPlotInternal::DataSetObserver *observer : std::as_const(observers))
            observer->dataSetRenamed(*this);
    }
    void addObserver(VelPlotInternal::DataSetObserver *observer) const;
    void removeObserver(VelPlotInternal::DataSetObserver *observer) const;
    void append(VelPlotPoint *point);
    // Keeps the first count points, deleting the others.
    void truncate(qsizetype count);

    VelPlotObject *q;
    QList<VelPlotPoint *> points;
    PlotTypes plotTypes;
    PointStyle pointStyle = NoPoints;
    double size = 0.0;
    QPen pen;
    QPen linePen;
    QPen barPen;
    QPen labelPen;
    QBrush brush;
    QBrush barBrush;
    QString name;
    bool legendShown = true;

    qsizetype labelledCount = 0; // points whose label is not empty
    // Changes whenever a point moves or the list changes; with serial, which no other data
    // set of the process shares, it tells caches whether what they copied still holds.
    quint64 revision = 0;
    const quint64 serial;
    mutable QVarLengthArray<VelPlotInternal::DataSetObserver *, 2> observers;
    VelPlotInternal::DataSetSource *source = nullptr; // refills the points before drawing
};

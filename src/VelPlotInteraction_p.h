#pragma once

// What the attached navigators and pickers share on one widget: a single event filter
// that hands the widget's events to them in a fixed order, and an overlay child that
// draws what they show over the plot without touching how the widget paints.
//
// Everything here lives in the widget's thread, the GUI thread.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QList>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

class QPainter;
class VelPlotWidget;

namespace VelPlotInternal {

// An event's position as a whole pixel: far-away and NaN positions, which a window system
// or a caller may send, come out far outside any widget, yet a difference of two such
// points, and its Manhattan length, still fits an int.
QPoint eventPixel(const QPointF &position);
// The part of rect, in widget coordinates, that lies in the widget, grown by margin
// pixels, in whole pixels: safe for any rect.
QRegion widgetRegion(const QWidget *widget, const QRectF &rect, int margin);

class InteractionHandler
{
public:
    virtual ~InteractionHandler() = default;
    // Handles an event of the widget; returns whether it is used up. Observers see each
    // event before the others, and what they return is ignored.
    virtual bool handleEvent(QEvent *event) = 0;
    // The widget is going away: nothing of it may be used from now on.
    virtual void widgetDestroyed() = 0;
    // Draws onto the overlay, in widget coordinates.
    virtual void paintOverlay(QPainter &) { }
    // Whether there is anything to draw onto the overlay now.
    virtual bool hasOverlay() const { return false; }
    // What the handler needs of the widget: the keyboard focus, touch events, and mouse
    // moves with no button held.
    virtual bool wantsFocus() const { return false; }
    virtual bool wantsTouch() const { return false; }
    virtual bool wantsTracking() const { return false; }
};

class Overlay : public QWidget
{
    Q_OBJECT

public:
    explicit Overlay(QWidget *parent, const QList<InteractionHandler *> *handlers);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const QList<InteractionHandler *> *handlers;
};

class Interaction : public QObject
{
    Q_OBJECT

public:
    // The widget's interaction, made a child of it when there is none yet and create is set.
    static Interaction *of(VelPlotWidget *widget, bool create);
    ~Interaction() override;

    // Hands the widget's events to handler, before all others as an observer.
    void add(InteractionHandler *handler, bool observer);
    void remove(InteractionHandler *handler);
    // Gives the widget what any handler wants of it, and puts back what it had once none
    // does: handlers come and go in any order.
    void updateWidget();
    // Repaints region of the overlay, in widget coordinates, showing or hiding it as the
    // handlers have something to draw.
    void updateOverlay(const QRegion &region);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Interaction(VelPlotWidget *widget);

    VelPlotWidget *widget;
    QList<InteractionHandler *> handlers; // observers first
    qsizetype observers = 0;
    QPointer<Overlay> overlay;
    // What updateWidget() changed on the widget, to put back.
    bool focusSet = false;
    Qt::FocusPolicy focusPolicy = Qt::NoFocus;
    bool touchSet = false;
    bool trackingSet = false;
};

} // namespace VelPlotInternal

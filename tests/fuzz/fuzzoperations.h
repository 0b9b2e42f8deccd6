// The operations an input is a program of, and the session that runs them on one plot
// widget while it tracks who owns each data set and point.
#pragma once

#include "fuzzreader.h"

#include <VelPlotLegend.h>
#include <VelPlotNavigator.h>
#include <VelPlotPicker.h>
#include <VelPlotSeries.h>
#include <VelPlotWidget.h>

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRectF>

#include <cstdint>

class QSize;
class VelPlotAxis;
class VelPlotObject;
class VelPlotPoint;

namespace VelPlotFuzz {

// The byte that starts an operation, modulo Count, picks one of these: their order and
// number are the input format, so adding, removing or moving one changes the program
// every seed and every collected input stands for.
enum class Op : uint8_t {
    SetLimits,
    SetSecondaryLimits,
    ClearSecondaryLimits,
    NewObject,
    DeleteObject,
    EditObject,
    NewPoint,
    DeletePoint,
    EditPoint,
    AddPlotObject,
    AddPlotObjects,
    ReplacePlotObject,
    RemoveAllPlotObjects,
    SetAutoDelete,
    ResetPlot,
    SetPadding,
    SetDefaultPaddings,
    EditAxis,
    SetColors,
    SetFlags,
    SetFrame,
    Resize,
    Render,
    ShowHide,
    ProcessEvents,
    ToolTip,
    OtherEvent,
    PointsUnderPoint,
    MapToWidget,
    SetPixRect,
    ResetPlotMask,
    MaskRect,
    MaskAlongLine,
    DrawDirectly,
    MetaObject,
    Recreate,
    Series,
    Navigator,
    NavigatorBounds,
    NavigatorSlot,
    Picker,
    Wheel,
    Mouse,
    Key,
    NativeGesture,
    Touch,
    Legend,
    LabelCoverage,
    Logarithmic,
    Fitting,
    Count
};

// What a navigator or a picker does from its own signals, as an application might.
enum class Reaction : uint8_t { None, Detach, Delete, DeleteLater, ClearHistory, Count };

// What EditObject does to its data set, picked the same way and just as fixed.
enum class ObjectEdit : uint8_t {
    ShowPoints,
    ShowLines,
    ShowBars,
    Size,
    PointStyle,
    Pen,
    LinePen,
    BarPen,
    LabelPen,
    Brush,
    BarBrush,
    AddPointAt,
    AddPointXY,
    AddOwnPoint,
    RemovePoint,
    ClearPoints,
    AddPoints,
    Name,
    LegendShown,
    Count
};

// The protected drawing operations, for calls from outside a paint.
class FuzzPlot : public VelPlotWidget
{
public:
    using VelPlotWidget::drawAxes;
    using VelPlotWidget::maskAlongLine;
    using VelPlotWidget::maskRect;
    using VelPlotWidget::placeLabel;
    using VelPlotWidget::plotMask;
};

// One input: runs its operations and tracks who owns each data set and loose point.
// A data set is either the harness's (in own) or in the plot's list, which it may hold
// more than once only while auto-deletion is off, so that no drop deletes it twice.
class Session
{
public:
    explicit Session(ByteReader &reader);
    ~Session();

    // Runs operations until the input or the operation limit ends.
    void run();

private:
    // One entry of the operation table: the name the trace prints, and what it runs.
    struct Operation
    {
        Op op;
        const char *name;
        void (Session::*run)();
    };
    static const Operation &operation(Op op);

    // One entry of the table of what EditObject does to its data set.
    struct Edit
    {
        ObjectEdit edit;
        void (Session::*run)(VelPlotObject *);
    };
    static const Edit &objectEdit(ObjectEdit edit);

    // The operations, one per Op and in its order (fuzzdataoperations.cpp,
    // fuzzwidgetoperations.cpp, fuzzpaintoperations.cpp, fuzzedits.cpp, fuzzseries.cpp).
    void setLimits();
    void setSecondaryLimits();
    void clearSecondaryLimits();
    void newObject();
    void deleteObject();
    void editObject();
    void newPoint();
    void deletePoint();
    void editPoint();
    void addPlotObject();
    void addPlotObjects();
    void replacePlotObject();
    void removeAllPlotObjects();
    void setAutoDelete();
    void resetPlot();
    void setPadding();
    void setDefaultPaddings();
    void editAxis();
    void setColors();
    void setFlags();
    void setFrame();
    void resize();
    void render();
    void showHide();
    void processEvents();
    void toolTip();
    void otherEvent();
    void pointsUnderPoint();
    void mapToWidget();
    void setPixRect();
    void resetPlotMask();
    void maskRect();
    void maskAlongLine();
    void drawDirectly();
    void metaObject();
    void recreate();
    void editSeries();
    void navigator();
    void navigatorBounds();
    void navigatorSlot();
    void picker();
    void wheel();
    void mouse();
    void key();
    void nativeGesture();
    void touch();
    void legend();
    void labelCoverage();
    void logarithmic();
    void fitting();

    // The edits of one data set, one per ObjectEdit and in its order (fuzzedits.cpp).
    void editShowPoints(VelPlotObject *object);
    void editShowLines(VelPlotObject *object);
    void editShowBars(VelPlotObject *object);
    void editSize(VelPlotObject *object);
    void editPointStyle(VelPlotObject *object);
    void editPen(VelPlotObject *object);
    void editLinePen(VelPlotObject *object);
    void editBarPen(VelPlotObject *object);
    void editLabelPen(VelPlotObject *object);
    void editBrush(VelPlotObject *object);
    void editBarBrush(VelPlotObject *object);
    void editAddPointAt(VelPlotObject *object);
    void editAddPointXY(VelPlotObject *object);
    void editAddOwnPoint(VelPlotObject *object);
    void editRemovePoint(VelPlotObject *object);
    void editClearPoints(VelPlotObject *object);
    void editAddPoints(VelPlotObject *object);
    void editName(VelPlotObject *object);
    void editLegendShown(VelPlotObject *object);
    // AddPointAt and AddPointXY, by position or by coordinates.
    void addPoint(VelPlotObject *object, ObjectEdit edit);

    // Parts of the longer operations.
    void editPoint(VelPlotPoint *point);
    void editAxis(VelPlotAxis *a);
    void editTickMarks(VelPlotAxis *a);
    void editLogTickMarks(VelPlotAxis *a);
    void editFormatter(VelPlotAxis *a);
    void editDateTimeAxis(VelPlotAxis *a);
    void editTickLabel(VelPlotAxis *a);
    void attachSeries();
    void checkSeries();
    void setSeriesData();
    // Navigators and pickers (fuzzinteraction.cpp).
    void newNavigator(int i);
    void newPicker(int i);
    void panByPixels();
    // What the harness checks and does from their signals.
    void navigatorMoved(int i, const QRectF &limits, const QRectF &secondary);
    void navigatorFinished(int i);
    void reactNavigator(int i);
    void pickerMoved(int i, const QPointF &position);
    void pickerPointed(int i, VelPlotObject *object, qsizetype index, bool clicked);
    void reactPicker(int i);
    void noteLimits(const QRectF &limits);
    void deleteInteraction();
    void checkLegends() const;
    // Parts of the events.
    QPointF eventPosition();
    QPointF globalOf(const QPointF &position) const;
    Qt::KeyboardModifiers modifiers();
    void sendToPlot(QEvent &event);
    void checkInteraction() const;

    // Ownership (fuzzsession.cpp).
    // The data set the series fills: never the harness's, whoever drops it.
    VelPlotObject *seriesObject() const { return series ? series->plotObject() : nullptr; }
    // The plot drops every data set, as removeAllPlotObjects(), resetPlot() and its
    // destructor do.
    void droppedAll(const VelPlotObject *theSeries);
    void droppedAll() { droppedAll(seriesObject()); }
    void dropped(QList<VelPlotObject *> objects, const VelPlotObject *theSeries);
    void dropped(QList<VelPlotObject *> objects);
    void dropPlot();
    bool hasDuplicates() const;
    VelPlotObject *anyObject();
    VelPlotPoint *anyPoint();
    // Takes one of the harness's objects out of own, or gives null.
    VelPlotObject *takeOwn();

    // The input's share of work (fuzzsession.cpp).
    // Whether work over that many pixels still fits the input's share.
    bool mayWork(qint64 pixels);
    static qint64 area(const QSize &size);
    qint64 plotArea() const;
    qint64 paintArea() const;

    // Checks more than one operation makes (fuzzsession.cpp).
    void checkPlotObjects() const;
    void checkPaddings() const;
    void checkPixRect() const;

    ByteReader &in;
    FuzzPlot *plot = new FuzzPlot;
    QList<VelPlotObject *> inPlot; // what plot->plotObjects() must return
    QList<VelPlotObject *> own;
    QList<VelPlotPoint *> ownPoints;
    bool autoDelete = true;
    int left = -1, bottom = -1, right = -1, top = -1; // explicit paddings
    int objects = 0;
    int points = 0;
    qint64 pixelWork = 0;
    QPointer<VelPlotSeries> series; // null too once the plot, its parent, has deleted it

    // Each the plot's child or no one's, attached to the plot or to nothing; null once
    // deleted, by the harness, by the plot or from one of its own signals.
    QPointer<VelPlotNavigator> navigators[2];
    QPointer<VelPlotPicker> pickers[2];
    QPointer<VelPlotLegend> legends[2];
    Reaction navigatorReactions[2] = {};
    Reaction pickerReactions[2] = {};
    // While the harness deletes one, its last signals change nothing.
    bool deleting = false;
    // Set while undo, home or a cancel runs: the limits go back to ones held before,
    // which need not be finite or within the bounds set since.
    bool restoring = false;
    // Every primary limits the plot held at the start of an operation or a navigator set.
    QList<QRectF> seenLimits;
    Qt::MouseButtons mouseButtons; // held, by the presses and releases sent
};

} // namespace VelPlotFuzz

/*
 * Runs one fuzz input as a program. run() takes a byte per step, looks it up in a table of member
 * functions, calls the one it finds and then checks the state that must hold between operations.
 * Edits of a data set go through a second table of the same shape. Both tables are compared with
 * their enumerations at compile time, because a lookup is a plain array index. The destructor goes
 * on reading the same input to choose the order in which series, navigators, pickers and plot go
 * away.
 */
#include "fuzzoperations.h"

#include "fuzzlimits.h"

// The destructor deletes what the harness owns: through qDeleteAll(), in a system header,
// an incomplete type would go without a warning and without its destructor.
#include <VelPlotObject.h>
#include <VelPlotPoint.h>

#include <cstdio>
#include <iterator>

namespace VelPlotFuzz {

namespace {

// Whether each entry of a table stands at its enumerator's value.
template<class Entry, size_t N, class Key>
constexpr bool inOrder(const Entry (&table)[N], Key Entry::*key)
{
    // With the entry for value 4 at index 3, the comparison of 4 with 3 fails and the
    // static_assert that calls this stops the build.
    for (size_t i = 0; i < N; ++i) {
        if (size_t(table[i].*key) != i)
            return false;
    }
    return true;
}

} // namespace

// The reader is kept by reference and is read again in the destructor, so it must outlive the
// session.
Session::Session(ByteReader &reader) : in(reader) { }

Session::~Session()
{
    // The series may go before its plot or with it, as the plot's child; going first, it
    // takes its data set out of the plot and deletes it.
    if (in.flag()) {
        // Only a series attached to this plot has its data set in the plot's list. It has to leave
        // inPlot before the delete, or inPlot would keep a pointer to a deleted object.
        if (series && series->widget() == plot)
            inPlot.removeAll(series->plotObject());
        delete series;
    }
    // Navigators and pickers go before their plot, or with it, or after it.
    const bool interactionFirst = in.flag();
    if (interactionFirst)
        deleteInteraction();
    dropPlot();
    deleteInteraction();
    // The pointer is a QPointer, so it is null if the series was deleted above or went with the
    // plot as its child, and deleting null does nothing.
    delete series;
    // What is in own is not in the plot's list, so the plot does not delete it and the harness
    // must. The loose points below follow the same rule.
    qDeleteAll(own);
    qDeleteAll(ownPoints);
}

void Session::run()
{
    // For reading an input: VELPLOT_FUZZ_TRACE=1 prints each operation as it runs.
    static const bool trace = qEnvironmentVariableIsSet("VELPLOT_FUZZ_TRACE");
    // Input left over after MaxOperations steps is not run as operations, though the destructor
    // may still read from it.
    for (int i = 0; i < MaxOperations && !in.atEnd(); ++i) {
        // The enumeration has 50 operations, so a first byte of 72 gives 72 % 50 = 22, which is
        // Render.
        const Operation &o = operation(Op(in.choice(uint8_t(Op::Count))));
        // The line is printed before the operation runs, so after a crash the last line names the
        // operation that was running and the state it started from.
        if (trace) {
            const QRectF l = plot->dataRect();
            std::fprintf(stderr, "%s (%lld own, %lld in the plot, plot area %dx%d, x %g..%g, y %g..%g)\n",
                         o.name, qlonglong(own.size()), qlonglong(inPlot.size()),
                         plot->pixRect().width(), plot->pixRect().height(), l.left(), l.right(),
                         l.top(), l.bottom());
        }
        // Undo and home may bring back earlier limits, so those held before the operation are
        // noted while they can still be read.
        noteLimits(plot->dataRect());
        (this->*o.run)();
        // Checking after each operation, not once at the end, ties a broken rule to the step that
        // broke it.
        checkInteraction();
        checkLegends();
    }
}

// The enumerator also supplies the printed name, so the two cannot drift apart. The function is a
// separate argument because its name can differ, as with Series and editSeries.
#define FUZZ_OPERATION(name, function) Operation { Op::name, #name, &Session::function }

const Session::Operation &Session::operation(Op op)
{
    static constexpr Operation operations[] = {
        FUZZ_OPERATION(SetLimits, setLimits),
        FUZZ_OPERATION(SetSecondaryLimits, setSecondaryLimits),
        FUZZ_OPERATION(ClearSecondaryLimits, clearSecondaryLimits),
        FUZZ_OPERATION(NewObject, newObject),
        FUZZ_OPERATION(DeleteObject, deleteObject),
        FUZZ_OPERATION(EditObject, editObject),
        FUZZ_OPERATION(NewPoint, newPoint),
        FUZZ_OPERATION(DeletePoint, deletePoint),
        FUZZ_OPERATION(EditPoint, editPoint),
        FUZZ_OPERATION(AddPlotObject, addPlotObject),
        FUZZ_OPERATION(AddPlotObjects, addPlotObjects),
        FUZZ_OPERATION(ReplacePlotObject, replacePlotObject),
        FUZZ_OPERATION(RemoveAllPlotObjects, removeAllPlotObjects),
        FUZZ_OPERATION(SetAutoDelete, setAutoDelete),
        FUZZ_OPERATION(ResetPlot, resetPlot),
        FUZZ_OPERATION(SetPadding, setPadding),
        FUZZ_OPERATION(SetDefaultPaddings, setDefaultPaddings),
        FUZZ_OPERATION(EditAxis, editAxis),
        FUZZ_OPERATION(SetColors, setColors),
        FUZZ_OPERATION(SetFlags, setFlags),
        FUZZ_OPERATION(SetFrame, setFrame),
        FUZZ_OPERATION(Resize, resize),
        FUZZ_OPERATION(Render, render),
        FUZZ_OPERATION(ShowHide, showHide),
        FUZZ_OPERATION(ProcessEvents, processEvents),
        FUZZ_OPERATION(ToolTip, toolTip),
        FUZZ_OPERATION(OtherEvent, otherEvent),
        FUZZ_OPERATION(PointsUnderPoint, pointsUnderPoint),
        FUZZ_OPERATION(MapToWidget, mapToWidget),
        FUZZ_OPERATION(SetPixRect, setPixRect),
        FUZZ_OPERATION(ResetPlotMask, resetPlotMask),
        FUZZ_OPERATION(MaskRect, maskRect),
        FUZZ_OPERATION(MaskAlongLine, maskAlongLine),
        FUZZ_OPERATION(DrawDirectly, drawDirectly),
        FUZZ_OPERATION(MetaObject, metaObject),
        FUZZ_OPERATION(Recreate, recreate),
        FUZZ_OPERATION(Series, editSeries),
        FUZZ_OPERATION(Navigator, navigator),
        FUZZ_OPERATION(NavigatorBounds, navigatorBounds),
        FUZZ_OPERATION(NavigatorSlot, navigatorSlot),
        FUZZ_OPERATION(Picker, picker),
        FUZZ_OPERATION(Wheel, wheel),
        FUZZ_OPERATION(Mouse, mouse),
        FUZZ_OPERATION(Key, key),
        FUZZ_OPERATION(NativeGesture, nativeGesture),
        FUZZ_OPERATION(Touch, touch),
        FUZZ_OPERATION(Legend, legend),
        FUZZ_OPERATION(LabelCoverage, labelCoverage),
        FUZZ_OPERATION(Logarithmic, logarithmic),
        FUZZ_OPERATION(Fitting, fitting),
    };
    // The size check catches an operation added to the enumeration without an entry here, and the
    // order check catches two entries swapped. Together they make the index below valid for any
    // value under Count; Count itself would be past the end.
    static_assert(std::size(operations) == size_t(Op::Count));
    static_assert(inOrder(operations, &Operation::op));
    return operations[size_t(op)];
}

#undef FUZZ_OPERATION

// The name is pasted into both halves, so FUZZ_EDIT(Pen) gives ObjectEdit::Pen with
// Session::editPen, and a new edit needs a method named that way.
#define FUZZ_EDIT(name) Edit { ObjectEdit::name, &Session::edit##name }

const Session::Edit &Session::objectEdit(ObjectEdit edit)
{
    static constexpr Edit edits[] = {
        FUZZ_EDIT(ShowPoints),  FUZZ_EDIT(ShowLines),   FUZZ_EDIT(ShowBars),
        FUZZ_EDIT(Size),        FUZZ_EDIT(PointStyle),  FUZZ_EDIT(Pen),
        FUZZ_EDIT(LinePen),     FUZZ_EDIT(BarPen),      FUZZ_EDIT(LabelPen),
        FUZZ_EDIT(Brush),       FUZZ_EDIT(BarBrush),    FUZZ_EDIT(AddPointAt),
        FUZZ_EDIT(AddPointXY),  FUZZ_EDIT(AddOwnPoint), FUZZ_EDIT(RemovePoint),
        FUZZ_EDIT(ClearPoints), FUZZ_EDIT(AddPoints),   FUZZ_EDIT(Name),
        FUZZ_EDIT(LegendShown),
    };
    static_assert(std::size(edits) == size_t(ObjectEdit::Count));
    static_assert(inOrder(edits, &Edit::edit));
    return edits[size_t(edit)];
}

#undef FUZZ_EDIT

} // namespace VelPlotFuzz

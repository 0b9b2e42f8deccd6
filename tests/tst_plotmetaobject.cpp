/*
 * Checks VelPlotWidget's Qt meta-object, the table through which properties, slots, casts and type
 * creation work by name. The first tests read the table alone, reaching the class's own entries by
 * adding its offsets to a local index. The later ones build a widget and go through property(),
 * setProperty(), invokeMethod() and qt_metacast(), then compare the outcome with the plain
 * accessors. Since entries are looked up by position, the order of declaration in the widget class
 * is part of what is tested.
 */
#include <VelPlotAxis.h>
#include <VelPlotWidget.h>

#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>
#include <QtCore/QPointer>
#include <QtTest/QtTest>

class tst_PlotMetaObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classDeclaresNoMoreThanItsTables();
    void properties_data();
    void properties();
    void twoSlots();
    void paddingPropertiesAreReadOnly();
    void propertiesReachTheAccessors();
    void metacast_data();
    void metacast();
    void metaTypeCreatesAndDestroysAWidget();
};

// The static table can be read without a widget, so the tests of counts, names and flags need no
// instance for it.
static const QMetaObject &meta()
{
    return VelPlotWidget::staticMetaObject;
}

void tst_PlotMetaObject::classDeclaresNoMoreThanItsTables()
{
    QCOMPARE(meta().className(), "VelPlotWidget");
    QCOMPARE(meta().superClass(), &QFrame::staticMetaObject);
    // The counts include what the base classes declare, and the offset is the number of inherited
    // entries, so the difference is what the class itself adds.
    QCOMPARE(meta().propertyCount() - meta().propertyOffset(), 9);
    QCOMPARE(meta().methodCount() - meta().methodOffset(), 2);
    QCOMPARE(meta().enumeratorCount() - meta().enumeratorOffset(), 0);
    QCOMPARE(meta().classInfoCount() - meta().classInfoOffset(), 0);
    QCOMPARE(meta().constructorCount(), 0);

    VelPlotWidget w;
    // Compares addresses: an instance must answer with the very table the static member holds, not
    // with that of a base class.
    QCOMPARE(w.metaObject(), &meta());
}

void tst_PlotMetaObject::properties_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QMetaType>("type");
    QTest::addColumn<bool>("writable");

    // Listed in order of declaration, because the row number becomes the index. Inserting a
    // property in the middle of the class shifts the later rows and fails them.
    const QList<std::tuple<const char *, QMetaType, bool>> table = {
        { "leftPadding", QMetaType::fromType<int>(), false },
        { "rightPadding", QMetaType::fromType<int>(), false },
        { "topPadding", QMetaType::fromType<int>(), false },
        { "bottomPadding", QMetaType::fromType<int>(), false },
        { "backgroundColor", QMetaType::fromType<QColor>(), true },
        { "foregroundColor", QMetaType::fromType<QColor>(), true },
        { "gridColor", QMetaType::fromType<QColor>(), true },
        { "grid", QMetaType::fromType<bool>(), true },
        { "objectToolTip", QMetaType::fromType<bool>(), true },
    };
    for (int i = 0; i < table.size(); ++i) {
        const auto &[name, type, writable] = table.at(i);
        QTest::newRow(name) << i << QByteArray(name) << type << writable;
    }
}

void tst_PlotMetaObject::properties()
{
    QFETCH(int, index);
    QFETCH(QByteArray, name);
    QFETCH(QMetaType, type);
    QFETCH(bool, writable);

    // An index into the full table starts at QObject's properties; the offset moves row 0 to
    // leftPadding.
    const QMetaProperty p = meta().property(meta().propertyOffset() + index);
    QCOMPARE(QByteArray(p.name()), name);
    QCOMPARE(p.metaType(), type);
    QVERIFY(p.isReadable());
    QCOMPARE(p.isWritable(), writable);
    QVERIFY(p.isDesignable());
    QVERIFY(p.isScriptable());
    QVERIFY(p.isStored());
    // With no notify signal, code that binds to these properties gets no word of a change.
    QVERIFY(!p.hasNotifySignal());
    QVERIFY(!p.isResettable());
    QVERIFY(!p.isConstant());
    QVERIFY(!p.isFinal());
    QVERIFY(!p.isUser());
    QVERIFY(!p.isRequired());
    QVERIFY(!p.isBindable());
    QCOMPARE(p.revision(), 0);
}

void tst_PlotMetaObject::twoSlots()
{
    // Signatures are in moc's normalized form, without spaces or parameter names, and in order of
    // declaration.
    const QList<QByteArray> expected = { "setShowGrid(bool)", "setObjectToolTipShown(bool)" };
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod m = meta().method(meta().methodOffset() + i);
        QCOMPARE(m.methodSignature(), expected.at(i));
        QCOMPARE(m.methodType(), QMetaMethod::Slot);
        QCOMPARE(m.access(), QMetaMethod::Public);
        QCOMPARE(m.returnMetaType(), QMetaType::fromType<void>());
        QCOMPARE(m.parameterNames(), QList<QByteArray>({ "show" }));
    }

    VelPlotWidget w;
    // The widget lives in the calling thread, so the call runs at once and its effect can be
    // checked on the next line.
    QVERIFY(QMetaObject::invokeMethod(&w, "setShowGrid", Q_ARG(bool, true)));
    QVERIFY(w.isGridShown());
    QVERIFY(QMetaObject::invokeMethod(&w, "setObjectToolTipShown", Q_ARG(bool, false)));
    QVERIFY(!w.isObjectToolTipShown());
}

void tst_PlotMetaObject::paddingPropertiesAreReadOnly()
{
    VelPlotWidget w;
    QCOMPARE(w.property("leftPadding").toInt(), 40); // automatic: tick labels, no title
    QCOMPARE(w.property("rightPadding").toInt(), 20);
    // setProperty() returns false for a declared property without a write function, and the value
    // must stay as it was.
    QVERIFY(!w.setProperty("leftPadding", 30));
    QCOMPARE(w.leftPadding(), 40);

    w.axis(VelPlotWidget::LeftAxis)->setLabel(QStringLiteral("y"));
    // The automatic padding makes room for the axis title: 40 grows to 60 once the label is set.
    QCOMPARE(w.property("leftPadding").toInt(), 60);
    w.setTopPadding(7);
    // A padding set through the C++ setter shows in the property, although the property itself
    // can't be written.
    QCOMPARE(w.property("topPadding").toInt(), 7);
    QVERIFY(!w.setProperty("topPadding", 8));
    QCOMPARE(w.topPadding(), 7);
}

void tst_PlotMetaObject::propertiesReachTheAccessors()
{
    VelPlotWidget w;
    QVERIFY(w.setProperty("backgroundColor", QColor(Qt::blue)));
    QVERIFY(w.setProperty("foregroundColor", QColor(Qt::red)));
    QVERIFY(w.setProperty("gridColor", QColor(Qt::yellow)));
    QVERIFY(w.setProperty("grid", true));
    QVERIFY(w.setProperty("objectToolTip", false));
    QCOMPARE(w.backgroundColor(), QColor(Qt::blue));
    QCOMPARE(w.foregroundColor(), QColor(Qt::red));
    QCOMPARE(w.gridColor(), QColor(Qt::yellow));
    QVERIFY(w.isGridShown());
    QVERIFY(!w.isObjectToolTipShown());

    // Now the other way round: what the setters change must be read back through the properties.
    w.setBackgroundColor(Qt::green);
    w.setShowGrid(false);
    QCOMPARE(w.property("backgroundColor").value<QColor>(), QColor(Qt::green));
    QCOMPARE(w.property("grid").toBool(), false);
    QCOMPARE(w.property("objectToolTip").toBool(), false);
}

void tst_PlotMetaObject::metacast_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("self");

    QTest::newRow("its own class") << QByteArray("VelPlotWidget") << true;
    QTest::newRow("QFrame") << QByteArray("QFrame") << true;
    QTest::newRow("QWidget") << QByteArray("QWidget") << true;
    QTest::newRow("QObject") << QByteArray("QObject") << true;
    QTest::newRow("an unrelated class") << QByteArray("QLabel") << false;
    // One letter short of the class name, so a comparison of prefixes would take it for a match.
    QTest::newRow("a near miss") << QByteArray("VelPlotWidge") << false;
}

void tst_PlotMetaObject::metacast()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, self);

    VelPlotWidget w;
    // A cast to the class or one of its bases gives the object's own address here, and an unknown
    // name gives null.
    QCOMPARE(w.qt_metacast(name.constData()), self ? static_cast<void *>(&w) : nullptr);
    QCOMPARE(w.qt_metacast(nullptr), nullptr);
}

void tst_PlotMetaObject::metaTypeCreatesAndDestroysAWidget()
{
    const QMetaType type = QMetaType::fromName("VelPlotWidget");
    QVERIFY(type.isValid());
    QCOMPARE(type, meta().metaType());

    // create() allocates and default-constructs. The caller owns the result and must hand it back
    // to destroy() of the same type.
    void *created = type.create();
    QVERIFY(created);
    auto *w = static_cast<VelPlotWidget *>(created);
    QCOMPARE(w->metaObject(), &meta());
    QCOMPARE(w->parent(), nullptr);
    QCOMPARE(w->dataRect(), QRectF(0, 0, 1, 1));
    // QPointer turns null when the object is destroyed, which shows that destroy() ran the
    // widget's destructor.
    QPointer<VelPlotWidget> watch(w);
    type.destroy(created);
    QVERIFY(watch.isNull());
}

QTEST_MAIN(tst_PlotMetaObject)
#include "tst_plotmetaobject.moc"

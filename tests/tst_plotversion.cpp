/*
 * Checks that the version macros tell one story: the string, the packed number and the three parts
 * must match, packed numbers must sort as versions do, and two package files must name the same
 * version. The table-driven tests take their rows from the _data slot of the same name.
 * firstMatch() pulls the version text out of a file for the last of them.
 */
#include <velplot_version.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

// The macros must work in the preprocessor, where an application tests them.
#if VELPLOT_VERSION < VELPLOT_VERSION_CHECK(0, 1, 0)
#error "VELPLOT_VERSION is not comparable in #if"
#endif

class tst_PlotVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partsMakeTheString();
    void numberIsTheCheckOfTheParts();
    void checkOrdersVersions_data();
    void checkOrdersVersions();
    void agreesWithThePackageFiles_data();
    void agreesWithThePackageFiles();
};

namespace {

// The first capture of pattern in the file, or a null string.
QString firstMatch(const QString &path, const QString &pattern)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Multiline mode lets ^ and $ match at line ends, so a pattern can pick one line out of the
    // whole file. An unreadable file or a missing line both end as a null string, which then fails
    // the comparison with the version string.
    const QRegularExpressionMatch match =
        QRegularExpression(pattern, QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

void tst_PlotVersion::partsMakeTheString()
{
    QCOMPARE(QStringLiteral(VELPLOT_VERSION_STR),
             QStringLiteral("%1.%2.%3")
                 .arg(VELPLOT_VERSION_MAJOR)
                 .arg(VELPLOT_VERSION_MINOR)
                 .arg(VELPLOT_VERSION_PATCH));
}

void tst_PlotVersion::numberIsTheCheckOfTheParts()
{
    QCOMPARE(VELPLOT_VERSION,
             VELPLOT_VERSION_CHECK(VELPLOT_VERSION_MAJOR, VELPLOT_VERSION_MINOR,
                                   VELPLOT_VERSION_PATCH));
    // Patch takes the low 8 bits, minor the next 8 and major the bits above, so 1.10.0 is 65536 +
    // 2560 = 68096.
    QCOMPARE(VELPLOT_VERSION >> 16, VELPLOT_VERSION_MAJOR);
    QCOMPARE((VELPLOT_VERSION >> 8) & 0xff, VELPLOT_VERSION_MINOR);
    QCOMPARE(VELPLOT_VERSION & 0xff, VELPLOT_VERSION_PATCH);
}

void tst_PlotVersion::checkOrdersVersions_data()
{
    QTest::addColumn<int>("older");
    QTest::addColumn<int>("newer");
    QTest::newRow("patch") << VELPLOT_VERSION_CHECK(0, 1, 0) << VELPLOT_VERSION_CHECK(0, 1, 1);
    // The closest two minor versions can get: 0.1.255 packs to 511 and 0.2.0 to 512.
    QTest::newRow("minor over any patch")
        << VELPLOT_VERSION_CHECK(0, 1, 255) << VELPLOT_VERSION_CHECK(0, 2, 0);
    QTest::newRow("major over any minor")
        << VELPLOT_VERSION_CHECK(0, 255, 255) << VELPLOT_VERSION_CHECK(1, 0, 0);
    QTest::newRow("tens after units")
        << VELPLOT_VERSION_CHECK(1, 9, 0) << VELPLOT_VERSION_CHECK(1, 10, 0);
}

void tst_PlotVersion::checkOrdersVersions()
{
    QFETCH(int, older);
    QFETCH(int, newer);
    QVERIFY(older < newer);
}

void tst_PlotVersion::agreesWithThePackageFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("CMake package version file")
        << QStringLiteral(VELPLOT_CONFIG_VERSION_FILE)
        << QStringLiteral("^set\\(PACKAGE_VERSION \"([^\"]*)\"\\)$");
    QTest::newRow("pkg-config file")
        << QStringLiteral(VELPLOT_PKG_CONFIG_FILE) << QStringLiteral("^Version: (\\S+)$");
}

void tst_PlotVersion::agreesWithThePackageFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, pattern);
    QCOMPARE(firstMatch(path, pattern), QStringLiteral(VELPLOT_VERSION_STR));
}

QTEST_MAIN(tst_PlotVersion)
#include "tst_plotversion.moc"

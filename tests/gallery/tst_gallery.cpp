// Runs velplot-gallery as a user would and checks what it writes and says.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

// These tests start the gallery program as a separate process and judge it from outside, by its
// exit code, its two output streams and the files it leaves. Each test function call has a
// temporary directory of its own, which is also the program's working directory, so a stray file
// turns up where the tests can list it. runGallery does the launch and hands back a Run to
// compare. The functions ending in _data fill a table, and Qt Test calls the test of the same name
// once for each row.
class tst_Gallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesPicture_data();
    void writesPicture();
    void rejectsBadArguments_data();
    void rejectsBadArguments();
    void writesDefaultPictureWithoutDisplay();
    void printsHelp();
};

namespace {

struct Run
{
    // Stays -1 when the program cannot be started or crashes, which matches neither the 0 nor the
    // 2 the tests expect.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the gallery in dir with args; environment defaults to the test's own, which
// selects the offscreen platform and makes every Qt warning fatal.
Run runGallery(const QStringList &args, const QString &dir,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessEnvironment(environment);
    // The arguments go to the program as a list, without a shell, so paths with spaces need no
    // quoting.
    process.start(QStringLiteral(VELPLOT_GALLERY), args);
    Run run;
    // -1 waits without a time limit. waitForFinished also returns false when the program never
    // started, so a failed launch and a crash both return the default Run, with empty output.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QByteArray pathLine(const QString &path)
{
    // canonicalFilePath resolves symbolic links, which the path of a temporary directory may
    // contain, and is empty for a file that does not exist; the result is then a bare newline.
    return QFileInfo(path).canonicalFilePath().toLocal8Bit() + '\n';
}

QByteArray canonicalLine(const QByteArray &printed)
{
    // The printed path gets the same treatment as the expected one, so two spellings of one file
    // compare equal. A second printed line would become part of the file name, name no existing
    // file and fail the comparison.
    return pathLine(QString::fromLocal8Bit(printed.trimmed()));
}

// A rendered gallery has panels of several colours; a failed render is one flat colour.
bool hasManyColours(const QImage &image)
{
    QSet<QRgb> colours;
    // Every seventh pixel each way is enough and keeps the scan short: 640x480 gives 92 x 69 =
    // 6348 samples.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    }
    return colours.size() > 20;
}

} // namespace

void tst_Gallery::writesPicture_data()
{
    // Column names and types must agree with the QFETCH lines in writesPicture, which look them up
    // by name at run time.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("sizeArguments");
    QTest::addColumn<QSize>("size");

    QTest::newRow("png at the default size") << "gallery.png" << QStringList() << QSize(1200, 1000);
    QTest::newRow("png at a given size")
            << "gallery.png" << QStringList{ "--size", "640x480" } << QSize(640, 480);
    QTest::newRow("png with an upper-case suffix and --size=")
            << "GALLERY.PNG" << QStringList{ "--size=900x700" } << QSize(900, 700);
    QTest::newRow("png far below the layout's minimum")
            << "tiny.png" << QStringList{ "--size", "40x30" } << QSize(40, 30);
    QTest::newRow("svg") << "gallery.svg" << QStringList{ "--size", "800x600" } << QSize(800, 600);
    QTest::newRow("pdf") << "gallery.pdf" << QStringList{ "--size", "800x600" } << QSize(800, 600);
}

void tst_Gallery::writesPicture()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, sizeArguments);
    QFETCH(QSize, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    const Run run = runGallery(QStringList{ "--output", path } + sizeArguments, dir.path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(canonicalLine(run.out), pathLine(path));
    // Hidden entries are listed too, so a temporary file left beside the picture fails the
    // comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{ fileName });

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // Lower-casing sends GALLERY.PNG to the PNG branch instead of the PDF one at the end.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        QImage image;
        QVERIFY(image.loadFromData(data, "PNG"));
        QCOMPARE(image.size(), size);
        // At 40x30 there are only 6 x 5 = 30 samples, too few to ask for more than 20 different
        // colours.
        if (size.width() >= 400)
            QVERIFY(hasManyColours(image));
    } else if (suffix == QLatin1String("svg")) {
        QVERIFY(data.startsWith("<?xml"));
        QVERIFY(data.contains("<svg"));
        QVERIFY(data.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .toLatin1()));
        QVERIFY(data.trimmed().endsWith("</svg>"));
    } else {
        QVERIFY(data.startsWith("%PDF-"));
        // The newline keeps this from matching "/Type /Pages", the page tree's entry, so a real
        // page has to be there.
        QVERIFY(data.contains("/Type /Page\n"));
        QVERIFY(data.trimmed().endsWith("%%EOF"));
    }
}

void tst_Gallery::rejectsBadArguments_data()
{
    // "<dir>" stands for the test's empty directory, which must stay empty.
    QTest::addColumn<QStringList>("arguments");

    // A valid path, so that in the rows using it the fault lies in the other arguments.
    const QString png = QStringLiteral("<dir>/out.png");
    QTest::newRow("unknown suffix") << QStringList{ "--output", "<dir>/out.jpg" };
    QTest::newRow("no suffix") << QStringList{ "--output", "<dir>/out" };
    QTest::newRow("zero width") << QStringList{ "--output", png, "--size", "0x10" };
    QTest::newRow("one number") << QStringList{ "--output", png, "--size", "10" };
    QTest::newRow("letters") << QStringList{ "--output", png, "--size", "axb" };
    QTest::newRow("negative width") << QStringList{ "--output", png, "--size", "-5x5" };
    QTest::newRow("width beyond int") << QStringList{ "--output", png, "--size", "99999999999x5" };
    QTest::newRow("width beyond 16384") << QStringList{ "--output", png, "--size", "16385x5" };
    // QString::toInt accepts a leading plus sign, so this row needs a stricter reading of the size
    // than that.
    QTest::newRow("signed width") << QStringList{ "--output", png, "--size", "+5x5" };
    QTest::newRow("output without value") << QStringList{ "--size", "10x10", "--output" };
    QTest::newRow("size without value") << QStringList{ "--output", png, "--size" };
    QTest::newRow("option in place of a value") << QStringList{ "--output", "--size", "10x10" };
    QTest::newRow("directory that does not exist")
            << QStringList{ "--output", "<dir>/missing/out.png" };
    QTest::newRow("unknown option") << QStringList{ "--output", png, "--frobnicate" };
    QTest::newRow("stray argument") << QStringList{ "--output", png, "extra" };
}

void tst_Gallery::rejectsBadArguments()
{
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The rows are built before this directory exists, hence the placeholder filled in here.
    arguments.replaceInStrings(QStringLiteral("<dir>"), dir.path());
    const Run run = runGallery(arguments, dir.path());

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("velplot-gallery: "), run.err.constData());
    // One newline in all, and that at the end, means the message is exactly one line, with no
    // usage text after it.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith('\n'));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void tst_Gallery::writesDefaultPictureWithoutDisplay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No display and no platform chosen: the gallery picks the offscreen one itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    const Run run = runGallery(QStringList(), dir.path(), environment);

    // Without arguments the picture goes to the working directory under this fixed name.
    const QString path = dir.filePath(QStringLiteral("velplot-gallery.png"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(canonicalLine(run.out), pathLine(path));
    QImage image;
    QVERIFY(image.load(path, "PNG"));
    QCOMPARE(image.size(), QSize(1200, 1000));
}

void tst_Gallery::printsHelp()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = runGallery(QStringList{ "--help" }, dir.path());

    // Asking for help is a success: exit code 0, the text on standard output and no file written,
    // whereas bad arguments give 2 and write to standard error.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY(run.out.startsWith("Usage: velplot-gallery"));
    QVERIFY(run.out.contains("--output"));
    QVERIFY(run.out.contains("--size"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The class is declared in a .cpp file, so the moc output has to be included below for its
// Q_OBJECT code to be built.
QTEST_MAIN(tst_Gallery)
#include "tst_gallery.moc"

/*
 * Checks LoadedLibrary: loading a library by soname or path, resolving a function name into a
 * typed function pointer, and calling it. The rows cover an installed library with and without the
 * named function, a library that is not installed, and a file that is not a library.
 */
#include "base/loadedlibrary.h"
#include "catchingtest.h"

#include <QTest>
#include <cmath>

class TstLoadedLibrary : public QObject {
    Q_OBJECT
private slots:
    void resolves_data();
    void resolves();
    void callsWhatItResolved();
};

void TstLoadedLibrary::resolves_data()
{
    QTest::addColumn<QByteArray>("soname");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("found");
    QTest::newRow("installed library, its function") << QByteArray("libm.so.6") << QByteArray("cos") << true << true;
    QTest::newRow("installed library, no such function")
        << QByteArray("libm.so.6") << QByteArray("tolvexNoSuchFunction") << true << false;
    QTest::newRow("library not installed")
        << QByteArray("libtolvex-missing.so.9") << QByteArray("cos") << false << false;
    QTest::newRow("not a library") << QByteArray("/etc/passwd") << QByteArray("cos") << false << false;
}

void TstLoadedLibrary::resolves()
{
    QFETCH(QByteArray, soname);
    QFETCH(QByteArray, function);
    QFETCH(bool, loaded);
    QFETCH(bool, found);
    const LoadedLibrary library(soname.constData());
    QCOMPARE(library.isLoaded(), loaded);
    // The pointer starts out non-null, so the check after resolve shows that resolve wrote it:
    // null when the function is not found, not simply left unchanged.
    double (*resolved)(double) = &std::sqrt;
    QCOMPARE(library.resolve(function.constData(), resolved), found);
    QCOMPARE(resolved != nullptr, found);
}

void TstLoadedLibrary::callsWhatItResolved()
{
    const LoadedLibrary library("libm.so.6");
    decltype(&::cos) cosine = nullptr;
    QVERIFY(library.resolve("cos", cosine));
    // cos(0.0) is exactly 1.0, so comparing for exact equality is sound.
    QCOMPARE(cosine(0.0), 1.0);
}

QTEST_APPLESS_MAIN(CatchingTest<TstLoadedLibrary>)
#include "tst_loadedlibrary.moc"

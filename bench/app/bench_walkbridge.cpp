// The preview of the cards with a screen reader's bridge active, against the same preview
// with the bridge inactive (baseline), for a school of 3,000 students (300 with
// TOLVEX_BENCH_QUICK), the whole register in view. The bridge is Qt's AT-SPI one: the
// program must run on an X server (xcb) with a session D-Bus, and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 switches it on at start (the CTest entry starts the
// benchmark inside dbus-run-session and xvfb-run, with the variable set); anywhere else
// the benchmark is skipped, saying why.
//
// Each iteration clicks "Imprimir" twice in the same forms, once with the bridge
// switched off (as without a screen reader) and once with it on, the order changing
// from one iteration to the next, and times each until the last card is laid out:
// "vs_no_bridge" is the ratio of the wall times (target at most 1.2), "vs_no_bridge_cpu"
// that of the processor times of the whole process, the stand-in below included. A stand-in for the screen reader
// listens on the accessibility bus to the events a screen reader listens to, from a
// thread of this process through a connection of its own; "counter_readable_ms" is the
// time from the click with the bridge on until it first gets an answer when it asks for
// the text of the preview's page counter.

#include "main.h"
#include "programforms.h"
#include "reporte.h"
#include "sampleschool.h"
#include "tapplication.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "controls/reportpreviewer.h"
#include "controls/tqrpreview.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

using Clock = std::chrono::steady_clock;

bool quickRun()
{
    return qEnvironmentVariableIsSet("TOLVEX_BENCH_QUICK");
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Timing {
    double seconds = 0;
    double cpuSeconds = 0;
};

QString &lastFailure()
{
    static QString failure;
    return failure;
}

QPlatformAccessibility *bridge()
{
    return QGuiApplicationPrivate::platformIntegration()->accessibility();
}

// Why the bridge cannot be measured here, or an empty text.
QString bridgeMissing()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("needs the xcb platform (an X server), not %1").arg(QGuiApplication::platformName());
    if (!QDBusConnection::sessionBus().isConnected())
        return QStringLiteral("needs a session D-Bus (dbus-run-session)");
    // A screen reader starts the accessibility bus when it starts; the bridge switches
    // itself on once it sees the bus.
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (bridge() && !bridge()->isActive() && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!bridge() || !bridge()->isActive())
        return QStringLiteral("the AT-SPI bridge is not active (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)");
    return {};
}

// A screen reader's stand-in on the accessibility bus, with a connection of its own in a
// thread of its own: it listens to the events a screen reader listens to (objects'
// state changes and the focus: the program sends them once it knows someone listens),
// and after each begin() asks the program for the name of one of its accessible objects
// until an answer comes, timing the first answer.
class ScreenReader : public QThread {
public:
    // True once it listens and the program knows it.
    bool listening() const { return m_listening.load(); }
    void begin(Clock::time_point start)
    {
        m_start.store(start.time_since_epoch().count());
        m_answered.store(-1);
        m_id.store(0);
    }
    // The object to ask for, once known (the page counter of the preview).
    void ask(QAccessible::Id id) { m_id.store(id); }
    double answeredSeconds() const { return m_answered.load(); }
    void stop() { m_stop.store(true); }

protected:
    void run() override
    {
        const QDBusMessage address = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
            return;
        QDBusConnection bus =
            QDBusConnection::connectToBus(address.arguments().constFirst().toString(), QStringLiteral("reader"));
        listen(bus);
        const QString program = programOn(bus);
        m_listening.store(!program.isEmpty());
        while (!m_stop.load() && !program.isEmpty()) {
            const QAccessible::Id id = m_id.load();
            if (id == 0 || m_answered.load() >= 0) {
                QThread::msleep(1);
                continue;
            }
            QDBusMessage get = QDBusMessage::createMethodCall(
                program, QStringLiteral("/org/a11y/atspi/accessible/%1").arg(id),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            get << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
            const QDBusMessage reply = bus.call(get, QDBus::Block, 60000);
            if (reply.type() == QDBusMessage::ReplyMessage &&
                !reply.arguments().value(0).value<QDBusVariant>().variant().toString().isEmpty())
                m_answered.store(
                    std::chrono::duration<double>(Clock::now().time_since_epoch() - Clock::duration(m_start.load()))
                        .count());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
    }

private:
    static void listen(QDBusConnection &bus)
    {
        for (const char *rule : {"type='signal',interface='org.a11y.atspi.Event.Object'",
                                 "type='signal',interface='org.a11y.atspi.Event.Focus'"}) {
            QDBusMessage match = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("AddMatch"));
            match << QString::fromLatin1(rule);
            bus.call(match);
        }
        for (const char *event : {"object:state-changed:", "focus:"}) {
            QDBusMessage registration = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            registration << QString::fromLatin1(event) << QStringList() << QString();
            bus.call(registration);
        }
    }

    // The program's own connection: the one on the bus that is neither the registry
    // nor this reader.
    static QString programOn(QDBusConnection &bus)
    {
        const QString registry = bus.interface()->serviceOwner(QStringLiteral("org.a11y.atspi.Registry"));
        const QStringList names = bus.interface()->registeredServiceNames();
        for (const QString &name : names) {
            if (name.startsWith(QLatin1Char(':')) && name != registry && name != bus.baseService())
                return name;
        }
        return {};
    }

    std::atomic<Clock::rep> m_start{0};
    std::atomic<QAccessible::Id> m_id{0};
    std::atomic<double> m_answered{-1};
    std::atomic<bool> m_listening{false};
    std::atomic<bool> m_stop{false};
};

struct PreviewRun {
    Timing laidOut{-1, -1};
    double counterReadable = -1;
};

QLabel *pageCounterOf(TQRPreview *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && label->text() == window->pageCounterText())
            return label;
    }
    return nullptr;
}

// Clicks "Imprimir" and closes the preview once every card is laid out; with a reader,
// it asks for the page counter's text over the bus meanwhile.
PreviewRun previewThroughForms(TFrmMain *w, ScreenReader *reader)
{
    PreviewRun run;
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    if (reader)
        reader->begin(start);
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *window = qobject_cast<TQRPreview *>(FrmReporte->QuickRep1Preview->previewWindow());
        if (!window)
            return;
        QLabel *counter = pageCounterOf(window);
        if (reader && counter)
            reader->ask(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(counter)));
        if (!window->layingOut() && window->pageCount() > 0) {
            if (run.laidOut.seconds < 0)
                run.laidOut = {secondsSince(start), double(std::clock() - cpuStart) / CLOCKS_PER_SEC};
            // The reader's question may still wait in the queue behind the walk's events.
            if (!reader || reader->answeredSeconds() >= 0 || secondsSince(start) > 60) {
                watch.stop();
                window->close();
            }
        }
    });
    watch.start();
    QTest::mouseClick(w->BtnImprimir, Qt::LeftButton);
    if (reader)
        run.counterReadable = reader->answeredSeconds();
    return run;
}

void BM_PreviewWithBridge(benchmark::State &state, int students)
{
    const QString missing = bridgeMissing();
    if (!missing.isEmpty()) {
        state.SkipWithError(qPrintable(missing));
        return;
    }
    const QString folder = sampleSchoolFolder(state, students);
    if (folder.isEmpty())
        return;
    ScreenReader reader;
    reader.start();
    const auto stopReader = qScopeGuard([&reader] {
        reader.stop();
        reader.wait();
    });
    // The program learns of the listener from the registry through its event loop.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!reader.listening() && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const auto settled = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < settled)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!reader.listening()) {
        state.SkipWithError("the screen reader's stand-in found no program on the accessibility bus");
        return;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    lastFailure().clear();
    Timing without, with;
    double readableWorst = 0;
    try {
        const ProgramForms forms;
        FrmMain->show();
        FrmMain->activateWindow();
        if (!QTest::qWaitForWindowActive(FrmMain)) {
            state.SkipWithError("the main window did not become active");
            QDir::setCurrent(previous);
            return;
        }
        // The first preview of a run pays for what is made once (fonts, pictures, the
        // preview window's parts): untimed.
        bridge()->setActive(false);
        previewThroughForms(FrmMain, nullptr);
        int round = 0;
        for (auto _ : state) {
            // Every other round the other way round: the second preview of a pair finds
            // the memory the first gave back.
            PreviewRun plain, heard;
            for (const bool withBridge : {round % 2 == 1, round % 2 == 0}) {
                bridge()->setActive(withBridge);
                (withBridge ? heard : plain) = previewThroughForms(FrmMain, withBridge ? &reader : nullptr);
            }
            ++round;
            if (plain.laidOut.seconds < 0 || heard.laidOut.seconds < 0 || !lastFailure().isEmpty()) {
                state.SkipWithError(qPrintable(QStringLiteral("the preview did not lay out: %1").arg(lastFailure())));
                break;
            }
            state.SetIterationTime(heard.laidOut.seconds);
            without.seconds += plain.laidOut.seconds;
            without.cpuSeconds += plain.laidOut.cpuSeconds;
            with.seconds += heard.laidOut.seconds;
            with.cpuSeconds += heard.laidOut.cpuSeconds;
            readableWorst = std::max(readableWorst, heard.counterReadable);
        }
    } catch (const Exception &failure) {
        state.SkipWithError(qPrintable(failure.message()));
    }
    QDir::setCurrent(previous);
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["students"] = students;
    state.counters["no_bridge_ms"] = without.seconds * 1000 / n;
    state.counters["bridge_ms"] = with.seconds * 1000 / n;
    state.counters["vs_no_bridge"] = without.seconds > 0 ? with.seconds / without.seconds : 0;
    state.counters["vs_no_bridge_cpu"] = without.cpuSeconds > 0 ? with.cpuSeconds / without.cpuSeconds : 0;
    state.counters["counter_readable_ms"] = readableWorst * 1000;
}

} // namespace

int main(int argc, char **argv)
{
    int appArgc = 1;
    char name[] = "tolvex";
    char *appArgv[] = {name, nullptr};
    TApplication app(appArgc, appArgv);
    ExceptionGuard::setReporter([](const Exception &failure) { lastFailure() = failure.message(); });

    benchmark::RegisterBenchmark("BM_PreviewWithBridge", BM_PreviewWithBridge, quickRun() ? 300 : 3000)
        ->UseManualTime()
        ->Iterations(quickRun() ? 1 : 4)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

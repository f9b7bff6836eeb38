// A start from the desktop menu: which folder the program settles on, the folder chooser
// as the operator works it, and the window run that enters and remembers the folder.
#include "boxcloser.h"
#include "catchingtest.h"
#include "schoolfolder.h"

#include "commandline.h"
#include "startfolder.h"
#include "startup.h"
#include "tapplication.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The chooser's first title, checked in settle and shown by askInDialog in
// chooserWorkedWithMouseAndKeys.
const QString title = QStringLiteral("Elija la carpeta de las tablas del colegio");

// What a chooser was asked, each time, and what it answers: the answers in turn, then
// Cancel.
struct ChooserRecord {
    QStringList titles;
    QStringList startIns;
    QStringList answers;

    bool asked() const { return !titles.isEmpty(); }
    // The returned function captures this, so the record must outlive the settle or runWindow call
    // that asks it.
    StartFolder::Chooser chooser()
    {
        return [this](const QString &t, const QString &s) {
            titles << t;
            startIns << s;
            // The call count picks the answer, and past the list value() gives an empty string,
            // taken as Cancel. With answers {empty, school}: the first ask gets the empty folder,
            // the second the school's, and a third would get nothing.
            return answers.value(titles.size() - 1);
        };
    }
};

// The folders named in a row ("school,empty"), one answer each.
QStringList answersOf(const QString &names, const QMap<QString, QString> &folders)
{
    // SkipEmptyParts turns "" into no answers, so the first ask is cancelled; "gone" maps to a
    // path that never exists.
    QStringList answers;
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        answers << folders.value(name);
    return answers;
}

// The class names of the windows shown while it exists.
class ShownWindows : public QObject {
public:
    // A filter on the application sees the events of every object, so each top-level window shown
    // during the test is recorded.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && w && w->isWindow())
            names << QString::fromLatin1(w->metaObject()->className());
        // Returning false lets every event go on to its receiver unchanged.
        return false;
    }
};

// Works the modal folder chooser once it is open: notes its title, then clicks its accept
// button, which chooses the folder it shows, or presses Escape.
void answerChooser(bool accept, QString *seenTitle)
{
    // The timer is started before the dialog opens because askInDialog blocks in the dialog's own
    // event loop; the timer fires inside that loop every 20 ms until the dialog is visible.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, accept, seenTitle] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        *seenTitle = dialog->windowTitle();
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QAbstractButton *choose = nullptr;
        // Without a button box the list is empty, no accept button is found, and the dialog is
        // closed with Escape.
        for (QAbstractButton *b : buttons ? buttons->buttons() : QList<QAbstractButton *>()) {
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                choose = b;
        }
        if (accept && choose)
            QTest::mouseClick(choose, Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll->start(20);
}

// One student of 5 A, enough for the register to exist.
QVector<Student> oneStudent()
{
    return {{QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QString()}};
}

} // namespace

class TstStartFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settle_data();
    void settle();
    void chooserWorkedWithMouseAndKeys_data();
    void chooserWorkedWithMouseAndKeys();
    void windowRun_data();
    void windowRun();

private:
    // windowRun changes the working folder, first to the empty folder and then, by the program, to
    // the school's; cleanup restores this one after each test.
    QString m_startDir;
};

void TstStartFolder::init()
{
    m_startDir = QDir::currentPath();
}

void TstStartFolder::cleanup()
{
    QDir::setCurrent(m_startDir);
}

void TstStartFolder::settle_data()
{
    QTest::addColumn<QString>("current");    // school: the tables' folder; empty: a folder without them
    QTest::addColumn<QString>("remembered"); // school, empty (a folder without them), gone, or none
    QTest::addColumn<QString>("answer");     // what the chooser answers in turn ("empty,school"), then Cancel
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("asks");        // how many times it is asked, at most
    QTest::addColumn<QString>("startIn"); // where the chooser opens: remembered, or home
    QTest::addColumn<QString>("settled"); // school, current, or nothing

    // current, remembered, answers, asked, asks, startIn, settled
    QTest::newRow("current folder holds the table") << "school"
                                                    << "none"
                                                    << "school" << false << 0 << ""
                                                    << "current";
    // The register is renamed ESTUDIANTES.db, and the current folder still counts.
    QTest::newRow("the table's name in other letters") << "shouting"
                                                       << "none"
                                                       << "school" << false << 0 << ""
                                                       << "current";
    QTest::newRow("remembered folder") << "empty"
                                       << "school"
                                       << "" << false << 0 << ""
                                       << "school";
    // The remembered folder exists but has no table, so the chooser opens in it.
    QTest::newRow("remembered folder lost its table") << "empty"
                                                      << "empty"
                                                      << "school" << true << 1 << "remembered"
                                                      << "school";
    // The remembered path never existed, so the chooser opens in the home folder.
    QTest::newRow("remembered folder gone") << "empty"
                                            << "gone"
                                            << "school" << true << 1 << "home"
                                            << "school";
    QTest::newRow("nothing remembered") << "empty"
                                        << "none"
                                        << "school" << true << 1 << "home"
                                        << "school";
    QTest::newRow("cancelled") << "empty"
                               << "none"
                               << "" << true << 1 << "home"
                               << "";
    // The first answer lacks the table, so a second ask follows, starting in that folder.
    QTest::newRow("a folder without the table, then the right one") << "empty"
                                                                    << "none"
                                                                    << "empty,school" << true << 2 << "home"
                                                                    << "school";
    QTest::newRow("a folder without the table, then Cancel") << "empty"
                                                             << "none"
                                                             << "empty" << true << 2 << "home"
                                                             << "";
    // "gone" is not even a folder, yet it is only asked again like "empty", three asks in all.
    QTest::newRow("two wrong folders, then the right one") << "empty"
                                                           << "none"
                                                           << "gone,empty,school" << true << 3 << "home"
                                                           << "school";
}

void TstStartFolder::settle()
{
    QFETCH(QString, current);
    QFETCH(QString, remembered);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(int, asks);
    QFETCH(QString, startIn);
    QFETCH(QString, settled);

    SchoolFolder school;
    school.writeTable(oneStudent());
    QTemporaryDir empty;
    SchoolFolder shouting;
    shouting.writeTable(oneStudent());
    // Only the case of the letters differs from the name the program looks for.
    QVERIFY(QFile::rename(shouting.tables() + QStringLiteral("/Estudiantes.DB"),
                          shouting.tables() + QStringLiteral("/ESTUDIANTES.db")));
    const QMap<QString, QString> folders{{"school", school.tables()},
                                         {"empty", empty.path()},
                                         {"shouting", shouting.tables()},
                                         {"gone", empty.path() + QStringLiteral("/gone")}};
    QTemporaryDir settingsDir;
    // A settings file in a temporary folder, so no run touches the user's own settings.
    QSettings settings(settingsDir.filePath(QStringLiteral("tolvex.conf")), QSettings::IniFormat);
    if (remembered != QLatin1String("none"))
        settings.setValue(StartFolder::settingsKey(), folders.value(remembered));

    ChooserRecord chooser;
    chooser.answers = answersOf(answer, folders);
    const QString currentFolder = folders.value(current);
    // settle gets the current folder as an argument, not the process's working folder.
    const QString result = StartFolder::settle(currentFolder, settings, chooser.chooser());

    QCOMPARE(chooser.asked(), asked);
    if (asked) {
        QCOMPARE(chooser.titles.first(), title);
        QCOMPARE(chooser.startIns.first(),
                 startIn == QLatin1String("home") ? QDir::homePath() : folders.value(remembered));
    }
    // A folder without the table is asked again, saying what is looked for, in that folder.
    const QStringList answers = chooser.answers;
    // Every ask after the first uses retryTitle and opens in the folder just rejected.
    for (int i = 1; i < chooser.titles.size(); ++i) {
        QCOMPARE(chooser.titles.at(i), StartFolder::retryTitle());
        QCOMPARE(chooser.startIns.at(i), answers.at(i - 1));
    }
    // The chooser is asked once more than there are answers, up to asks. For "empty" with asks 2:
    // min(1+1, 2) = 2, the second ask cancelled. For "empty,school": min(3, 2) = 2, since school
    // settles it.
    QCOMPARE(chooser.titles.size(), std::min<qsizetype>(answers.size() + 1, asks));
    // "current" means the folder handed in, as settled without asking.
    QCOMPARE(result, settled == QLatin1String("current") ? currentFolder : folders.value(settled));
}

void TstStartFolder::chooserWorkedWithMouseAndKeys_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("the folder it opened in, chosen") << false;
    QTest::newRow("Escape") << true;
}

void TstStartFolder::chooserWorkedWithMouseAndKeys()
{
    QFETCH(bool, cancel);
    SchoolFolder school;
    QString seenTitle;
    // The answerer is set up first because askInDialog does not return until the dialog is closed.
    answerChooser(!cancel, &seenTitle);
    const QString chosen = StartFolder::askInDialog(title, school.tables());
    QCOMPARE(seenTitle, title);
    // Accepting without moving on chooses the folder the dialog opened in; Escape gives an empty
    // string.
    QCOMPARE(chosen, cancel ? QString() : school.tables());
}

void TstStartFolder::windowRun_data()
{
    QTest::addColumn<QString>("folder"); // the command line's folder: empty, or missing
    QTest::addColumn<bool>("chooseFolder");
    QTest::addColumn<QString>("remembered"); // school, or none
    QTest::addColumn<QString>("answer");     // school, empty (a folder without the tables), or nothing
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("box"); // the start-up failure's text; empty: none
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("rememberedAfter");

    QTest::newRow("chosen folder entered and remembered") << "" << true << "none"
                                                          << "school" << true << "" << true << "school";
    QTest::newRow("remembered folder opened without a question") << "" << true << "school"
                                                                 << "" << false << "" << true << "school";
    QTest::newRow("cancel ends with nothing shown") << "" << true << "none"
                                                    << "" << true << "" << false << "none";
    QTest::newRow("chosen folder without the tables is asked again, then cancelled")
        << "" << true << "none"
        << "empty" << true << "" << false << "none";
    QTest::newRow("chosen folder without the tables, then the school's")
        << "" << true << "none"
        << "empty,school" << true << "" << true << "school";
    // Without the option, the remembered folder is not used: the plain start fails on the missing
    // Estudiantes.DB with a box, and nothing is shown.
    QTest::newRow("without the option, the start-up of a plain start")
        << "" << false << "school"
        << "school" << false << "Estudiantes.DB" << false << "school";
    // A folder named on the command line that cannot be entered ends start-up with a box, before
    // any chooser.
    QTest::newRow("a folder that cannot be entered ends start-up")
        << "missing" << false << "school"
        << "" << false << "Cannot enter the folder" << false << "school";
    // The option does not let the program pass over a bad folder from the command line and ask for
    // another.
    QTest::newRow("with the option, a folder that cannot be entered is not passed over")
        << "missing" << true << "school"
        << "" << false << "Cannot enter the folder" << false << "school";
}

void TstStartFolder::windowRun()
{
    QFETCH(QString, folder);
    QFETCH(bool, chooseFolder);
    QFETCH(QString, remembered);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(QString, box);
    QFETCH(bool, shown);
    QFETCH(QString, rememberedAfter);

    SchoolFolder school;
    school.writeComplete(oneStudent());
    QTemporaryDir empty;
    const QMap<QString, QString> folders{{"school", school.tables()}, {"empty", empty.path()}};
    QTemporaryDir settingsDir;
    QSettings settings(settingsDir.filePath(QStringLiteral("tolvex.conf")), QSettings::IniFormat);
    if (remembered != QLatin1String("none"))
        settings.setValue(StartFolder::settingsKey(), folders.value(remembered));
    // Started from the menu: in the home folder, here one without the tables.
    QVERIFY(QDir::setCurrent(empty.path()));

    CommandLine command;
    if (folder == QLatin1String("missing"))
        command.folder = empty.filePath(QStringLiteral("no-such-folder"));
    command.chooseFolder = chooseFolder;
    // The run returns once the main window has been shown, so the test can go on to its checks.
    command.quitWhenShown = true;
    ChooserRecord chooser;
    chooser.answers = answersOf(answer, folders);
    BoxCloser boxes;
    ShownWindows windows;
    // main builds a TApplication, so the cast does not give null.
    const int code = runWindow(*qobject_cast<TApplication *>(qApp), command, settings, chooser.chooser());

    // Every row, failures and cancels included, ends with exit code 0.
    QCOMPARE(code, 0);
    QCOMPARE(chooser.asked(), asked);
    if (box.isEmpty()) {
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains(box), qPrintable(boxes.texts().first()));
    }
    QCOMPARE(windows.names.contains(QStringLiteral("TFrmMain")), shown);
    // With nothing shown, no window whose class name contains TFrm appears at all; the text lists
    // what was shown.
    if (!shown)
        QVERIFY2(windows.names.filter(QStringLiteral("TFrm")).isEmpty(), qPrintable(windows.names.join(' ')));
    if (shown)
        QCOMPARE(QDir::currentPath(), QDir(school.tables()).canonicalPath());
    // A key never written reads as an empty string, which is what "none" expects.
    QCOMPARE(settings.value(StartFolder::settingsKey()).toString(),
             rememberedAfter == QLatin1String("none") ? QString() : folders.value(rememberedAfter));
}

// main is written out instead of a test macro because runWindow needs a TApplication, built before
// the test object.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    CatchingTest<TstStartFolder> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startfolder.moc"

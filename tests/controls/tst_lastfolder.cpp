// Where the file dialogs start: the folder used last for the kind, in this run or kept in
// the settings from an earlier one, the documents folder the first time, and never the
// folder the program runs in (the shared tables' folder) nor a folder that is gone.
#include "catchingtest.h"
#include "controls/lastfolder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TstLastFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startFolder_data();
    void startFolder();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_tables;
    QTemporaryDir m_elsewhere;
    std::unique_ptr<QSettings> m_settings;
};

void TstLastFolder::init()
{
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
    QVERIFY(QDir::setCurrent(m_tables.path()));
    m_settings = std::make_unique<QSettings>(m_home.filePath(QStringLiteral("tolvex.conf")), QSettings::IniFormat);
    m_settings->clear();
}

void TstLastFolder::cleanup()
{
    LastFolder::setStore(nullptr);
    m_settings.reset();
}

void TstLastFolder::startFolder_data()
{
    QTest::addColumn<QString>("kind"); // a kind of its own per row: the run's memory stays
    QTest::addColumn<QString>("kept"); // in the settings from an earlier run: elsewhere, tables, gone, none
    QTest::addColumn<QString>("used"); // used in this run: elsewhere, tables, none
    QTest::addColumn<QString>("expected");

    QTest::newRow("first time") << "a"
                                << "none"
                                << "none"
                                << "documents";
    QTest::newRow("from an earlier run") << "b"
                                         << "elsewhere"
                                         << "none"
                                         << "elsewhere";
    QTest::newRow("earlier run's folder gone") << "c"
                                               << "gone"
                                               << "none"
                                               << "documents";
    QTest::newRow("earlier run in the tables' folder") << "d"
                                                       << "tables"
                                                       << "none"
                                                       << "documents";
    QTest::newRow("used in this run") << "e"
                                      << "none"
                                      << "elsewhere"
                                      << "elsewhere";
    QTest::newRow("this run before an earlier one") << "f"
                                                    << "gone"
                                                    << "elsewhere"
                                                    << "elsewhere";
    QTest::newRow("used in the tables' folder") << "g"
                                                << "none"
                                                << "tables"
                                                << "documents";
}

void TstLastFolder::startFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, kept);
    QFETCH(QString, used);
    QFETCH(QString, expected);
    qputenv("HOME", m_home.path().toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_CONFIG_HOME");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(documents, m_home.filePath(QStringLiteral("Documents")));
    const QHash<QString, QString> folders{{QStringLiteral("elsewhere"), m_elsewhere.path()},
                                          {QStringLiteral("tables"), m_tables.path()},
                                          {QStringLiteral("gone"), m_home.filePath(QStringLiteral("gone"))},
                                          {QStringLiteral("documents"), documents}};

    if (kept != QLatin1String("none"))
        m_settings->setValue(QStringLiteral("folders/") + kind, folders.value(kept));
    LastFolder::setStore(m_settings.get());
    if (used != QLatin1String("none"))
        LastFolder::used(kind, QDir(folders.value(used)).filePath(QStringLiteral("hoja.pdf")));
    QCOMPARE(LastFolder::startIn(kind), folders.value(expected));
    // What was used is what the next run starts in, where that is no tables' folder.
    if (used == QLatin1String("elsewhere"))
        QCOMPARE(m_settings->value(QStringLiteral("folders/") + kind).toString(), m_elsewhere.path());
}

QTEST_GUILESS_MAIN(CatchingTest<TstLastFolder>)
#include "tst_lastfolder.moc"

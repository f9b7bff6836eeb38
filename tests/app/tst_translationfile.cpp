// The Spanish translation file against the sources: every text that the sources mark for
// translation has its Spanish, and each translation keeps its text's placeholders. The
// sources are read by the toolkit's own lupdate into a copy of the file, so a text added to
// the code without its Spanish, or changed after it was translated, shows as unfinished.
#include "catchingtest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Both paths come from the build's macro; lupdate also runs from sourceDir, so its source folders
// are relative to it.
const QString sourceDir = QStringLiteral(TOLVEX_SOURCE_DIR);
const QString translationFile = sourceDir + QStringLiteral("/translations/tolvex_es.ts");

// One message element of a .ts file, tagged with the name of the context that encloses it.
struct Message {
    QString context;
    QString source;
    QString translation;
    bool unfinished = false;
};

// Streams the XML once. A context start clears the name, and the first name element after it
// becomes the context. Each message appends an entry that the following source and translation
// fill in. Stops the test on open or parse failure.
QList<Message> messagesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("context"))
            context.clear();
        else if (xml.name() == QLatin1String("name") && context.isEmpty())
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            messages.append({context, {}, {}, false});
        else if (xml.name() == QLatin1String("source") && !messages.isEmpty())
            messages.last().source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Vanished and obsolete translations count as missing too, not only unfinished ones.
            messages.last().unfinished = type == QLatin1String("unfinished") || type == QLatin1String("vanished") ||
                                         type == QLatin1String("obsolete");
            // IncludeChildElements also collects text nested in child elements such as numerus
            // forms, instead of failing on them.
            messages.last().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

QStringList placeholdersOf(const QString &text)
{
    // Matches %1 to %99 with an optional L; "%L1 of %2 and %2" gives ["%2", "%L1"] after sorting
    // and removing duplicates, so order and repetition do not matter, but %L1 and %1 differ.
    static const QRegularExpression placeholder(QStringLiteral("%L?[1-9][0-9]?"));
    QStringList found;
    for (const QRegularExpressionMatch &m : placeholder.globalMatch(text))
        found << m.captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

} // namespace

class TstTranslationFile : public QObject {
    Q_OBJECT
private slots:
    void everyTextHasItsSpanish();
    void placeholdersKept();
};

void TstTranslationFile::everyTextHasItsSpanish()
{
    // lupdate works on a copy, so the checked-in file is never rewritten by the test.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("tolvex_es.ts"));
    QVERIFY(QFile::copy(translationFile, copy));
    QProcess lupdate;
    lupdate.setWorkingDirectory(sourceDir);
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // -no-obsolete drops texts no longer in the sources, and -locations none keeps line references
    // out; new or changed texts come out unfinished.
    lupdate.start(QStringLiteral(TOLVEX_LUPDATE),
                  {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("cpp,h"), QStringLiteral("app"),
                   QStringLiteral("forms"), QStringLiteral("platform"), QStringLiteral("tools/make-sample-school"),
                   QStringLiteral("-ts"), copy});
    QVERIFY(lupdate.waitForFinished(60000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

    QStringList missing;
    const QList<Message> messages = messagesOf(copy);
    // Guards against lupdate scanning nothing, which would pass with an empty list.
    QVERIFY2(messages.size() > 100, "lupdate found too few texts: are the sources where the test looks?");
    for (const Message &m : messages) {
        if (m.unfinished || m.translation.trimmed().isEmpty())
            missing << m.context + QStringLiteral(": ") + m.source;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("texts without Spanish in translations/tolvex_es.ts:\n") +
                                           missing.join(QLatin1Char('\n'))));
}

void TstTranslationFile::placeholdersKept()
{
    QStringList wrong;
    // Reads the checked-in file, not the lupdate copy. An entry with an empty translation has no
    // placeholders, so a source that has some is listed here as well.
    for (const Message &m : messagesOf(translationFile)) {
        if (placeholdersOf(m.source) != placeholdersOf(m.translation))
            wrong << m.source + QStringLiteral(" -> ") + m.translation;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(CatchingTest<TstTranslationFile>)
#include "tst_translationfile.moc"

/*
 * Reads a CUPS print queue's driver file through cupsLibrary() and finds, in its ColorModel
 * option, one choice that prints in colour and one that prints in grey, each with its label.
 */
#include "printerdriver.h"

#include "cupslibrary.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

namespace {

struct PpdFile {
    explicit PpdFile(const QString &queue)
    {
        // An instance ("queue/instance") shares the queue's driver file.
        const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
        if (name.isEmpty() || !cupsLibrary().loaded)
            return;
        if (const char *path = cupsLibrary().getPpd(name.constData())) {
            m_path = QString::fromLocal8Bit(path);
            // The fetched file is removed in the destructor even when it cannot be opened.
            ppd = cupsLibrary().openPpd(path);
        }
    }
    ~PpdFile()
    {
        if (ppd)
            cupsLibrary().closePpd(ppd);
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    PpdFile(const PpdFile &) = delete;
    PpdFile &operator=(const PpdFile &) = delete;

    ppd_file_t *ppd = nullptr;

private:
    QString m_path; // the copy that CUPS fetched for this process
};

} // namespace

namespace PrinterDriver {

bool isGreyChoice(const QString &choice)
{
    // Matched as parts of the choice's name, case aside: "KGray" matches, while "RGB" and "CMYK"
    // do not and count as colour.
    static const QStringList greyWords{QStringLiteral("gray"), QStringLiteral("grey"), QStringLiteral("mono"),
                                       QStringLiteral("black"), QStringLiteral("bw")};
    for (const QString &word : greyWords) {
        if (choice.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

ColourChoices colourChoices(const QString &queue)
{
    ColourChoices found;
    const PpdFile file(queue);
    if (!file.ppd)
        return found;
    ppd_option_t *option = cupsLibrary().findPpdOption(file.ppd, "ColorModel");
    if (!option)
        return found;
    const QString byDefault = QString::fromLatin1(option->defchoice);
    for (int i = 0; i < option->num_choices; ++i) {
        const QString choice = QString::fromLatin1(option->choices[i].choice);
        const bool grey = isGreyChoice(choice);
        QString &kind = grey ? found.grey : found.colour;
        // The first choice of each kind is taken, and replaced by the default when the default is
        // of that kind: with Gray, RGB and CMYK and CMYK as default, colour is CMYK and grey is
        // Gray.
        if (kind.isEmpty() || choice == byDefault) {
            kind = choice;
            (grey ? found.greyText : found.colourText) = QString::fromLatin1(option->choices[i].text);
        }
    }
    return found;
}

} // namespace PrinterDriver

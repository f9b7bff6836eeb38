#include "tedit.h"

#include "base/codepage.h"
#include "base/exception.h"
#include "singlelinevalidator.h"

#include <memory>

namespace {

// Keeps the box on one line and converts the letters of every input before the box
// takes it. A letter is converted only where the other case is one letter that the
// code page holds ("ß" and "µ" stay as they are in Windows-1252), so the text keeps
// its length and the caret stays where the typed text ends.
class CaseValidator : public SingleLineValidator {
public:
    CaseValidator(TEdit::CharCase charCase, int codePage, QObject *parent)
        : SingleLineValidator(parent), m_charCase(charCase), m_codePage(std::make_unique<CodePage>(codePage))
    {}

    State validate(QString &input, int &pos) const override
    {
        keepFirstLine(input, pos);
        for (QChar &c : input)
            c = converted(c);
        return Acceptable;
    }

private:
    QChar converted(QChar c) const
    {
        const QString other = m_charCase == TEdit::UpperCase ? QString(c).toUpper() : QString(c).toLower();
        if (other.size() != 1 || other.at(0) == c || !holds(other))
            return c;
        return other.at(0);
    }

    bool holds(const QString &letter) const
    {
        try {
            m_codePage->encode(letter);
            return true;
        } catch (const Exception &) {
            return false;
        }
    }

    TEdit::CharCase m_charCase;
    std::unique_ptr<CodePage> m_codePage;
};

} // namespace

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    installValidator();
}

void TEdit::setCharCase(CharCase charCase)
{
    m_charCase = charCase;
    installValidator();
}

void TEdit::setCodePage(int codePage)
{
    m_codePage = codePage;
    installValidator();
}

void TEdit::installValidator()
{
    delete validator();
    if (m_charCase == Normal)
        setValidator(new SingleLineValidator(this));
    else
        setValidator(new CaseValidator(m_charCase, m_codePage, this));
}

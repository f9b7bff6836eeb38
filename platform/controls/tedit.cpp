#include "tedit.h"

#include <QValidator>

namespace {

// Converts the letters of every input before the edit box takes it.
class CaseValidator : public QValidator {
public:
    CaseValidator(TEdit::CharCase charCase, QObject *parent)
        : QValidator(parent), m_charCase(charCase) {}

    State validate(QString &input, int &) const override
    {
        input = m_charCase == TEdit::UpperCase ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    TEdit::CharCase m_charCase;
};

} // namespace

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {}

void TEdit::setCharCase(CharCase charCase)
{
    m_charCase = charCase;
    delete validator();
    setValidator(charCase == Normal ? nullptr : new CaseValidator(charCase, this));
}

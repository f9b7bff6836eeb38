#include "singlelinevalidator.h"

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

int firstLineBreak(const QString &text, int from = 0)
{
    const auto at = std::find_if(text.cbegin() + from, text.cend(), isLineBreak);
    return at == text.cend() ? -1 : int(at - text.cbegin());
}

} // namespace

QValidator::State SingleLineValidator::validate(QString &input, int &pos) const
{
    keepFirstLine(input, pos);
    return Acceptable;
}

void SingleLineValidator::keepFirstLine(QString &input, int &pos)
{
    pos = std::clamp(pos, 0, int(input.size()));
    const int first = firstLineBreak(input);
    if (first < 0)
        return;
    if (first < pos) {
        input.remove(first, pos - first);
        pos = first;
    }
    // The text after the caret was on the box's one line before the insertion, unless
    // code put a break there: the box never shows a second line.
    const int rest = firstLineBreak(input, pos);
    if (rest >= 0)
        input.truncate(rest);
}

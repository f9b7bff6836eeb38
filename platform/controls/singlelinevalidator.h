#pragma once

#include <QValidator>

// Keeps the text of a single-line box on one line: of a text inserted with a line break
// in it (a paste of several lines), only what comes before the first break is kept.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;

    // Removes from 'input' what lies between its first line break before 'pos' (the
    // caret after an insertion) and 'pos', and puts 'pos' where the kept text ends.
    static void keepFirstLine(QString &input, int &pos);
};

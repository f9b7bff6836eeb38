#pragma once

#include <QLineEdit>

// A single-line edit box whose letters can be forced to one letter case as they are
// typed or pasted; the text never holds the other case, not even for a moment, so
// change handlers see only the converted text. Of a pasted text only its first line
// is taken.
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(CharCase charCase READ charCase WRITE setCharCase)
    Q_PROPERTY(int codePage READ codePage WRITE setCodePage)
public:
    enum CharCase { Normal, UpperCase, LowerCase };
    Q_ENUM(CharCase)

    explicit TEdit(QWidget *parent = nullptr);

    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase charCase);
    // The code page within which letters change case (Windows-1252 unless set): a
    // letter whose other case it cannot hold stays as it is.
    int codePage() const { return m_codePage; }
    void setCodePage(int codePage);

private:
    void installValidator();

    CharCase m_charCase = Normal;
    int m_codePage = 1252;
};

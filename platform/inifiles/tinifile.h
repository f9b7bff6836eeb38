#pragma once

#include <QString>

// Reads a profile (INI) file by the rules of the Windows profile functions: the file is
// found as Windows would (letter case, '\'), section and key names match without regard
// to letter case, blanks around names and values are dropped, one pair of enclosing
// quotes is removed from a value, and a value is never parsed further. The file is read
// anew on every call; creating the reader touches no file.
class TIniFile {
public:
    // The longest value handed back, in characters; the rest of a longer value is cut off.
    static constexpr int MaxValueLength = 2047;

    explicit TIniFile(const QString &fileName);

    QString fileName() const { return m_fileName; }

    // The value of 'key' in 'section', or 'def' when the file, the section or the key is
    // missing. A key written with nothing after '=' gives the empty text, not 'def'. A file
    // that is there but cannot be read (not a regular file, over 1 MB, not readable) is
    // no missing file: it throws EFOpenError naming the file and why.
    QString readString(const QString &section, const QString &key, const QString &def) const;

private:
    QString m_fileName;
};

/*
 * Takes a file's identity, size and times from stat(2) and compares two such stamps.
 */
#include "filestamp.h"

#include <QFile>

#include <ctime>

namespace {

// A file modified within this time of a look may change again without its modification
// time changing.
constexpr time_t UntrustedAgeSeconds = 2;

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// Settled only when the modification time is more than two seconds before now: mtime 100 with the
// clock at 103 is settled, at 102 it is not.
FileStamp::FileStamp(const struct stat &info)
    : m_exists(true), m_device(info.st_dev), m_inode(info.st_ino), m_size(info.st_size), m_modified(info.st_mtim),
      m_changed(info.st_ctim), m_settled(info.st_mtim.tv_sec + UntrustedAgeSeconds < ::time(nullptr))
{}

FileStamp FileStamp::of(const QString &path)
{
    struct stat info {};
    // A path that cannot be looked at gives the default stamp, which never matches any other.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return FileStamp(info);
}

bool FileStamp::sameFile(const FileStamp &other) const
{
    return m_exists && other.m_exists && m_device == other.m_device && m_inode == other.m_inode &&
           sameTime(m_changed, other.m_changed);
}

bool FileStamp::unchanged(const FileStamp &other) const
{
    return sameFile(other) && m_size == other.m_size && sameTime(m_modified, other.m_modified);
}

#pragma once

#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// What the file system tells of a file at one moment: which file it is (device, inode
// and status-change time: a file replaced by a new one may get the old one's inode
// number, but not its status-change time as well), its size and modification time,
// and whether that time was old enough then to be trusted. File systems stamp times in
// coarse ticks (two seconds on some shares), so a file changed within the last tick may
// change again without its times changing: only a settled stamp shows that a file is
// still as it was.
class FileStamp {
public:
    FileStamp() = default; // of no file: the same as no other stamp
    explicit FileStamp(const struct stat &info);
    // The stamp of what 'path' names now; of no file when it cannot be looked at.
    static FileStamp of(const QString &path);

    bool settled() const { return m_settled; }
    // The same file, not replaced since.
    bool sameFile(const FileStamp &other) const;
    // The same file, with the same size and modification time.
    bool unchanged(const FileStamp &other) const;
    // The same device and inode as 'status', times not compared: enough for a file held
    // open since this stamp, whose inode no other file can take meanwhile.
    bool sameInode(const struct stat &status) const
    {
        return m_exists && m_device == status.st_dev && m_inode == status.st_ino;
    }
    off_t size() const { return m_size; }

private:
    bool m_exists = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    timespec m_modified{};
    timespec m_changed{};
    bool m_settled = false;
};

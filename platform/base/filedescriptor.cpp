/*
 * Closes the held descriptor on reset or early close; -1 holds none.
 */
#include "filedescriptor.h"

#include <unistd.h>

void FileDescriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

int FileDescriptor::close()
{
    return m_fd >= 0 ? ::close(release()) : 0;
}

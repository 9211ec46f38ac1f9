#include "SaveWhole.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cw {

namespace {

QString Reason(int error) {
    return qt_error_string(error);
}

// Closes a descriptor on every path.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd) {
        close();
        m_fd = fd;
    }
    // The error of close() counts: some file systems report a failed write only there.
    int close() {
        if (m_fd < 0)
            return 0;
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Writes all bytes, going on after short writes and interruptions; 0 or the errno.
int WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        left -= n;
    }
    return 0;
}

// The folder part of a local path, "." for a bare name.
QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// The file that a chain of symbolic links leads to when that file does not exist yet: a save
// through a link writes its target and keeps the link.
QByteArray FollowLinks(QByteArray path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0 || n >= target.size())
            return path;
        target.truncate(n);
        path = target.startsWith('/') ? target : FolderOf(path) + '/' + target;
    }
    return path;
}

// Devices and FIFOs take the bytes as they come: there is nothing to replace.
QString WriteDirectly(const QByteArray& path, const QByteArray& bytes) {
    // Without O_NONBLOCK, opening a FIFO waits for a reader, possibly for ever; with it, a
    // FIFO without a reader fails at once (ENXIO).
    Fd fd(::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        return Reason(errno);
    // Once open, writes may wait for a slow reader as any pipe's writer does.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (const int error = WriteAll(fd.get(), bytes))
        return Reason(error);
    if (fd.close() != 0)
        return Reason(errno);
    return {};
}

// Overwrites a file in place, for a writable file in a folder where nothing can be created.
QString WriteInPlace(const QByteArray& path, const QByteArray& bytes) {
    Fd fd(::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid())
        return Reason(errno);
    if (const int error = WriteAll(fd.get(), bytes))
        return Reason(error);
    if (::fsync(fd.get()) != 0)
        return Reason(errno);
    if (fd.close() != 0)
        return Reason(errno);
    return {};
}

void SyncFolder(const QByteArray& folder) {
    // Makes the rename itself durable; a file system that cannot sync folders is no failure.
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

} // namespace

QString SaveWhole(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return Reason(ENOENT);
    const QByteArray given = QFile::encodeName(path);

    struct stat st {};
    const bool exists = ::stat(given.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return Reason(errno);
    if (exists && S_ISDIR(st.st_mode))
        return QStringLiteral("Filename refers to a directory");
    // By the name given: /dev/stdout leads to a pipe that has no name of its own.
    if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
        return WriteDirectly(given, bytes);
    if (exists && !S_ISREG(st.st_mode))
        return QStringLiteral("Not a regular file");

    QByteArray target;
    if (exists) {
        char* real = ::realpath(given.constData(), nullptr);
        target = real ? QByteArray(real) : given;
        std::free(real);
    } else {
        target = FollowLinks(given);
    }

    const QByteArray folder = FolderOf(target);
    QByteArray temp;
    Fd fd;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temp = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // 0666 less the umask, as any new file; an existing file's bits follow below.
        fd.reset(
            ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (!fd.valid() && errno != EEXIST) {
            const int error = errno;
            if (exists && (error == EACCES || error == EPERM || error == EROFS) &&
                ::access(target.constData(), W_OK) == 0)
                return WriteInPlace(target, bytes);
            return Reason(error);
        }
    }
    if (!fd.valid())
        return Reason(EEXIST);

    auto fail = [&](int error) {
        fd.close();
        ::unlink(temp.constData());
        return Reason(error);
    };
    if (exists) {
        // Owner and group first: changing them clears the set-user and set-group bits. Only
        // root may give a file away; for others the new file stays theirs.
        if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0 && st.st_gid != ::getegid())
            ::fchown(fd.get(), uid_t(-1), st.st_gid);
        ::fchmod(fd.get(), st.st_mode & 07777);
    }
    if (const int error = WriteAll(fd.get(), bytes))
        return fail(error);
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.close() != 0)
        return fail(errno);
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return Reason(error);
    }
    SyncFolder(folder);
    return {};
}

} // namespace cw

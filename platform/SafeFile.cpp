#include "SafeFile.h"

#include "IOError.h"

#include <QSaveFile>

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace Platform {

struct SafeFile::Impl {
    explicit Impl(const QString& path)
        : file(path)
    {
    }
    QSaveFile file;
    // bytes written so far, where the next write lands
    qint64 written = 0;
};

SafeFile::SafeFile(const QString& path)
    : d(std::make_unique<Impl>(path))
{
    // This device is opened first: opening clears its error text, which must keep the reason
    // the file could not be opened for. Unbuffered: every write reaches the disk through a call
    // whose result is checked here.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(d->file.errorString());
}

SafeFile::~SafeFile()
{
    if (!m_done)
        Cancel();
}

QString SafeFile::FileName() const { return d->file.fileName(); }

void SafeFile::fail(const QString& reason)
{
    // The first reason wins. It must never be empty, because Failed() tests exactly that.
    if (m_reason.isEmpty())
        m_reason = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
    setErrorString(m_reason);
    m_buffer.clear();
}

qint64 SafeFile::writeData(const char* data, qint64 size)
{
    if (Failed() || m_done)
        return -1;
    // A large piece with nothing waiting goes to the disk as it is, without a copy.
    if (m_buffer.isEmpty() && size >= BufferSize)
        return writeThrough(data, size) ? size : -1;
    // Even a large piece is appended while bytes are waiting; writing it directly would put it
    // ahead of them.
    m_buffer.append(data, size);
    if (m_buffer.size() >= BufferSize && !flushBuffer())
        return -1;
    return size;
}

bool SafeFile::writeThrough(const char* data, qint64 size)
{
    qint64 at = 0;
    while (at < size) {
        const qint64 n = d->file.write(data + at, size - at);
        if (n <= 0) {
            fail(d->file.errorString());
            return false;
        }
        at += n;
    }
#if defined(__linux__)
    // Large pieces start on their way to the disk at once, so that the flush at commit has
    // little left to wait for. This only starts the writeback: the flush still decides, and
    // reports any failure of it.
    if (size >= BufferSize)
        if (const int fd = d->file.handle(); fd >= 0)
            (void)sync_file_range(fd, d->written, size, SYNC_FILE_RANGE_WRITE);
#endif
    d->written += size;
    return true;
}

bool SafeFile::flushBuffer()
{
    if (Failed())
        return false;
    if (!writeThrough(m_buffer.constData(), m_buffer.size()))
        return false;
    m_buffer.resize(0); // keeps its room for the next piece
    return true;
}

void SafeFile::Commit()
{
    if (m_done)
        throw IOError(QStringLiteral("Could not write file '%1': it was saved or abandoned already").arg(FileName()));
    // The buffer must be flushed before the commit, and any failure up to then skips the
    // replacement.
    if (flushBuffer() && d->file.error() == QFileDevice::NoError && !d->file.commit())
        fail(d->file.errorString());
    if (!Failed() && d->file.error() != QFileDevice::NoError)
        fail(d->file.errorString());
    // Set before the throw below, so the destructor does not cancel again and a second Commit is
    // refused.
    m_done = true;
    QIODevice::close();
    if (Failed()) {
        d->file.cancelWriting();
        if (d->file.isOpen())
            d->file.commit(); // cancelled: removes the temporary file
        throw IOError(QStringLiteral("Could not write file '%1': %2").arg(FileName(), m_reason));
    }
}

void SafeFile::Cancel()
{
    m_done = true;
    m_buffer.clear();
    QIODevice::close();
    // The file is not open when opening failed or the save has already ended, and there is then
    // nothing to discard.
    if (d->file.isOpen()) {
        d->file.cancelWriting();
        d->file.commit();
    }
}

void SaveFile(const QString& path, QByteArrayView bytes)
{
    SafeFile file(path);
    // The result can be ignored because a failure is remembered and Commit throws it. Empty input
    // still creates an empty file.
    if (!bytes.isEmpty())
        file.write(bytes.data(), bytes.size());
    file.Commit();
}

} // namespace Platform

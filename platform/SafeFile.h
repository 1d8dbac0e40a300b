#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <memory>

namespace Platform {

// The one way files the user keeps are written (projects, settings, graph files, pictures,
// merged files, converted inputs, tree lists): the bytes go to a temporary file beside the
// target, which replaces the target only once every byte has been written and flushed.
// A failed save (full disk, file-size limit, missing folder, no permission) leaves the old file
// as it was, byte for byte, removes the temporary file and says why.
//
//   Platform::SafeFile file(path);
//   file.write(bytes);   // any number of writes; or stream into it as a QIODevice
//   file.Commit();       // throws Platform::IOError ("Could not write file '<path>': <why>")
//
// Or for bytes held whole in memory: Platform::SaveFile(path, bytes). A caller with a message
// of its own catches the IOError and words it with Reason().
//
// Every write is checked (QSaveFile::commit() alone misses a failed flush of its last buffer).
// Destroying the object without Commit() abandons the save.
class SafeFile : public QIODevice {
    Q_OBJECT
public:
    explicit SafeFile(const QString& path);
    ~SafeFile() override;

    // Writes what is buffered and replaces the file; throws Platform::IOError when any write
    // failed or the file could not be replaced (the old file then stays). Call once.
    void Commit();
    // Gives up: the old file stays, the temporary file goes.
    void Cancel();

    QString FileName() const;
    // True once a write has failed; the reason is in Reason().
    bool Failed() const { return !m_reason.isEmpty(); }
    QString Reason() const { return m_reason; }

    bool isSequential() const override { return true; }

    // Bytes kept before they go to the disk in one write.
    static constexpr qsizetype BufferSize = 1 << 20;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool flushBuffer();
    bool writeThrough(const char* data, qint64 size);
    void fail(const QString& reason);

    struct Impl;
    std::unique_ptr<Impl> d;
    QByteArray m_buffer;
    QString m_reason;
    bool m_done = false;
};

// Saves `bytes` as the whole file `path` through SafeFile; throws Platform::IOError.
void SaveFile(const QString& path, QByteArrayView bytes);

} // namespace Platform

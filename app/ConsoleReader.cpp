/*
 * Turns raw console bytes into lines on a background thread. Incoming chunks are queued under a
 * mutex; the thread takes them out in order, joins each to its stream's unfinished line and calls
 * the handler with the mutex released. The queue, the flags and the completion callback are
 * touched under that mutex, while the stream buffers belong to the reader thread alone. Ending
 * only sets a flag, so the thread empties the queue first and then flushes both streams.
 */
#include "ConsoleReader.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Kelvo {

// Shared by the object and its thread, so that the thread may outlive the object.
struct ConsoleReader::State {
    struct Chunk {
        int channel;
        QByteArray bytes;
    };
    struct Stream {
        QByteArray partial; // bytes of the line not handed over yet
        qsizetype scanned = 0; // partial[0, scanned) holds no line end
    };

    LineHandler handler;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<Chunk> chunks;
    bool ended = false;
    bool finished = false; // every line handed over
    std::function<void()> done;
    std::thread thread;
    Stream streams[2];

    void run();
    void split(Stream& s, const QByteArray& bytes, bool streamEnded);
};

namespace {

// Where a piece of an over-long line may end without cutting a UTF-8 character.
qsizetype pieceEnd(const QByteArray& buf, qsizetype from, qsizetype size)
{
    // buf[end] must exist, which holds because split calls this only after seeing size + 1 bytes.
    // With size 65536 and a three-byte character starting at offset 65535, end steps back once and
    // the piece is 65535 bytes. If three steps find no character start, the full size is used.
    qsizetype end = from + size;
    const qsizetype least = end - 3;
    while (end > least && end > from + 1 && (static_cast<unsigned char>(buf[end]) & 0xC0) == 0x80)
        --end;
    return (static_cast<unsigned char>(buf[end]) & 0xC0) == 0x80 ? from + size : end;
}

} // namespace

ConsoleReader::ConsoleReader(LineHandler handler)
    : d(std::make_shared<State>())
{
    d->handler = std::move(handler);
}

ConsoleReader::~ConsoleReader()
{
    std::unique_lock<std::mutex> lock(d->mutex);
    d->ended = true;
    d->done = nullptr;
    const bool idle = d->finished || !d->thread.joinable();
    lock.unlock();
    d->wake.notify_one();
    if (!d->thread.joinable())
        return;
    // A finished thread has only to return, so this join is short. A thread still working is
    // detached and lives on with its own reference to the state.
    if (idle && d->thread.get_id() != std::this_thread::get_id())
        d->thread.join();
    else
        d->thread.detach();
}

void ConsoleReader::feed(int channel, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->ended)
            return;
        d->chunks.push_back({channel, bytes});
    }
    d->wake.notify_one();
}

void ConsoleReader::start()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // The lambda's copy of the shared pointer keeps the state alive for the thread. Testing
    // finished prevents a second thread after the first was joined.
    if (!d->thread.joinable() && !d->finished)
        d->thread = std::thread([s = d] { s->run(); });
}

void ConsoleReader::finish(std::function<void()> done)
{
    bool already;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->ended = true;
        already = d->finished;
        if (!already)
            d->done = std::move(done);
    }
    d->wake.notify_one();
    // Without a thread nothing would drain the queue, so one is started if start() was never
    // called.
    start();
    if (already && done)
        done();
}

void ConsoleReader::finish()
{
    finish(nullptr);
    std::unique_lock<std::mutex> lock(d->mutex);
    // Called from the line handler, waiting here would be the thread waiting for itself.
    if (d->thread.joinable() && d->thread.get_id() == std::this_thread::get_id())
        return;
    d->drained.wait(lock, [this] { return d->finished; });
    lock.unlock();
    if (d->thread.joinable())
        d->thread.join();
}

void ConsoleReader::forgetDone()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->done = nullptr;
}

void ConsoleReader::State::run()
{
    for (;;) {
        Chunk chunk;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return !chunks.empty() || ended; });
            if (chunks.empty()) {
                // Released so that a slow handler blocks no caller. The queue stays empty
                // meanwhile, because feed refuses bytes once ended is set.
                lock.unlock();
                split(streams[0], QByteArray(), true);
                split(streams[1], QByteArray(), true);
                lock.lock();
                finished = true;
                // Under the lock: once the destructor has cleared it, it is never called.
                if (done)
                    done();
                done = nullptr;
                drained.notify_all();
                return;
            }
            chunk = std::move(chunks.front());
            chunks.pop_front();
        }
        split(streams[chunk.channel == 1 ? 1 : 0], chunk.bytes, false);
    }
}

void ConsoleReader::State::split(Stream& s, const QByteArray& bytes, bool streamEnded)
{
    QByteArray& buf = s.partial;
    buf += bytes;
    const qsizetype n = buf.size();
    const char* data = buf.constData();
    qsizetype start = 0;
    // Only the bytes not looked at before are scanned.
    for (qsizetype i = s.scanned; i < n; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r') {
            if (i + 1 - start > MaxLineBytes) {
                const qsizetype end = pieceEnd(buf, start, MaxLineBytes);
                handler(QString::fromLocal8Bit(data + start, end - start));
                start = end;
            }
            continue;
        }
        // For "ab\r" followed by "\nc", the first read keeps "ab\r" with scanned at 2; the second
        // hands over "ab" once and keeps "c".
        if (c == '\r' && i + 1 >= n && !streamEnded) {
            s.scanned = i;
            buf.remove(0, start);
            s.scanned -= start;
            return; // a CR LF may be split between two reads
        }
        handler(QString::fromLocal8Bit(data + start, i - start));
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    buf.remove(0, start);
    s.scanned = buf.size();
    if (streamEnded && !buf.isEmpty()) {
        handler(QString::fromLocal8Bit(buf));
        buf.clear();
        s.scanned = 0;
    }
}

} // namespace Kelvo

#include "ConsoleReader.h"

namespace Kelvo {

ConsoleReader::ConsoleReader(LineHandler handler)
    : m_handler(std::move(handler))
{
}

ConsoleReader::~ConsoleReader() { finish(); }

void ConsoleReader::feed(int channel, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ended)
            return;
        m_chunks.push_back({channel, bytes});
    }
    m_wake.notify_one();
}

void ConsoleReader::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void ConsoleReader::finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_wake.notify_one();
    start();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void ConsoleReader::run()
{
    for (;;) {
        Chunk chunk;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_chunks.empty() || m_ended; });
            if (m_chunks.empty()) {
                lock.unlock();
                split(0, QByteArray(), true);
                split(1, QByteArray(), true);
                return;
            }
            chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
        }
        split(chunk.channel, chunk.bytes, false);
    }
}

void ConsoleReader::split(int channel, const QByteArray& bytes, bool streamEnded)
{
    QByteArray& buf = m_partial[channel];
    buf += bytes;
    const qsizetype n = buf.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = buf[i];
        if (c != '\n' && c != '\r')
            continue;
        if (c == '\r' && i + 1 >= n && !streamEnded)
            break; // a CR LF may be split between two reads
        m_handler(QString::fromLocal8Bit(buf.constData() + start, i - start));
        if (c == '\r' && i + 1 < n && buf[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    buf.remove(0, start);
    if (streamEnded && !buf.isEmpty()) {
        m_handler(QString::fromLocal8Bit(buf));
        buf.clear();
    }
}

} // namespace Kelvo

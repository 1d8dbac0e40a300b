#pragma once
#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Kelvo {

// Splits a model's console output into lines on a thread of its own and hands each line over
// there, so that a model that writes fast never holds up the window (the log appends lines from
// other threads in batches). Lines of the two streams keep their own order.
class ConsoleReader {
public:
    using LineHandler = std::function<void(const QString& line)>;

    explicit ConsoleReader(LineHandler handler);
    ~ConsoleReader();
    ConsoleReader(const ConsoleReader&) = delete;
    ConsoleReader& operator=(const ConsoleReader&) = delete;

    // Output read from stream `channel` (0 standard output, 1 standard error).
    void feed(int channel, const QByteArray& bytes);
    // Starts handing lines over; output fed before is kept until then.
    void start();
    // Ends both streams (an unfinished last line becomes a line) and waits until every line
    // has been handed over.
    void finish();

private:
    struct Chunk {
        int channel;
        QByteArray bytes;
    };
    void run();
    void split(int channel, const QByteArray& bytes, bool streamEnded);

    LineHandler m_handler;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Chunk> m_chunks;
    bool m_ended = false;
    std::thread m_thread;
    QByteArray m_partial[2];
};

} // namespace Kelvo

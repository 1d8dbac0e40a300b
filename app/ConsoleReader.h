#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace Kelvo {

// Splits a model's console output into lines on a thread of its own and hands each line over
// there, so that a model that writes fast never holds up the window (the log appends lines from
// other threads in batches). Lines of the two streams keep their own order. Splitting costs the
// same however the output is cut into reads, and a line that does not end holds at most
// MaxLineBytes in memory: beyond that it is handed over in pieces of that size.
class ConsoleReader {
public:
    using LineHandler = std::function<void(const QString& line)>;

    explicit ConsoleReader(LineHandler handler);
    // Never waits for a busy reader thread: what was fed is still handed over, the thread ends
    // by itself once it has.
    ~ConsoleReader();
    ConsoleReader(const ConsoleReader&) = delete;
    ConsoleReader& operator=(const ConsoleReader&) = delete;

    // Output read from stream `channel` (0 standard output, 1 standard error).
    void feed(int channel, const QByteArray& bytes);
    // Starts handing lines over; output fed before is kept until then.
    void start();
    // Ends both streams (an unfinished last line becomes a line) and returns at once; `done`
    // runs on the reader thread once every line has been handed over, unless the reader was
    // destroyed before.
    void finish(std::function<void()> done);
    // Ends both streams and waits until every line has been handed over (never on the UI
    // thread while a model may still be writing).
    void finish();
    // The `done` of finish(done) will not be called (its receiver goes away).
    void forgetDone();

    static constexpr qsizetype MaxLineBytes = 64 * 1024;

private:
    struct State;
    std::shared_ptr<State> d;
};

} // namespace Kelvo

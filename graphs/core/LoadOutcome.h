#pragma once

namespace Kelvo {

// What loading a graph's data came to: the output-file reader's answer, which the graph window
// reports as its own, and which the main window's graph-window area acts on.
enum class LoadOutcome {
    NotLoaded,     // nothing loaded: before loading, or a histogram choice left without OK
    Failed,        // a failure before the reader answered; the window has reported it
    Read,          // read to the end (the window may still have built no graph from it)
    Back,          // Back in the variable dialog: the user asks for other files
    Cancelled,     // the variable dialog was left otherwise
    HeaderRefused, // the header does not fit the graph's shape; the reader has said so
    NoData,        // the data holds nothing for the choice; the window has said so
};

// The number that stands for an outcome as a graph window's load status (1 loaded, -1 go back,
// -2 cancelled, 0 nothing to show).
constexpr int DataLoadStatusOf(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::Read:
        return 1;
    case LoadOutcome::Back:
    case LoadOutcome::HeaderRefused:
    case LoadOutcome::NoData:
        return -1;
    case LoadOutcome::Cancelled:
        return -2;
    case LoadOutcome::NotLoaded:
    case LoadOutcome::Failed:
        break;
    }
    return 0;
}

} // namespace Kelvo

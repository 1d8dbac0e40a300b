#pragma once

namespace Kelvo {

// Print placement of one graph window; never stored. A new one holds zeros and false; each
// graph window sets its own starting values.
struct PrintProperties {
    double Height = 0.0;    // fraction of the printable height
    double Width = 0.0;     // fraction of the printable width
    bool Automatic = false; // print at the window's own size
    double X = 0.0;         // offsets for manual placement
    double Y = 0.0;
    int Position = 0;       // 1 manual, 2 centred, 3 top left, 4 top right, 5 bottom left, 6 bottom right
};

} // namespace Kelvo

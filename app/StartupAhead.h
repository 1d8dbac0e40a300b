#pragma once

namespace Kelvo {

class WorkspaceSettings;

// What start-up hands to workers while the main window builds its controls, because the window
// then comes on the screen sooner: the label files of the language the defaults file names are
// parsed (the current folder's), and the font database is built with the stand-ins for the
// application font's families.
class StartupAhead {
public:
    // Starts the workers; the font database's once per process.
    static void Start(const WorkspaceSettings& settings);
    // Waits for the font database's worker, which must not outlive the application.
    static void Finish();
};

} // namespace Kelvo

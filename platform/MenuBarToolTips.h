#pragma once

class QMenuBar;

namespace Platform {

// Qt's menu bar shows no tool tips of its own items: this makes `bar` show the tool tip that an
// item was given (an item without one shows nothing, as in a menu with tool tips visible).
void ShowMenuBarToolTips(QMenuBar* bar);

} // namespace Platform

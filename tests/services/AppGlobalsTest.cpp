/*
 * Checks the contract of AppGlobals::Guard: it runs a body, returns true when the body finishes,
 * and otherwise stops the exception, reports its text and returns false. TraceLines and
 * ScriptedDialogs record the two reports, to the trace and to a message box, so the tests can
 * compare them.
 */
#include "AppGlobals.h"

#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "Trace.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using Kelvo::AppGlobals;

namespace {

// Collects the trace lines written while it lives.
struct TraceLines {
    QStringList lines;
    // Declared after the list, which therefore exists before the listener can be called. The
    // callback holds this object's address, so the object must not be copied or moved.
    int handle = Platform::Trace::AddListener([this](const QString& l) { lines << l; });
    ~TraceLines() { Platform::Trace::RemoveListener(handle); }
};

} // namespace

TEST(AppGlobals, GuardReportsWhatTheBodyThrowsAndStopsIt)
{
    ScriptedDialogs dialogs;
    TraceLines trace;
    QWidget owner;
    bool after = false;
    EXPECT_FALSE(AppGlobals::Guard(&owner, [&] {
        // The exception text is given as UTF-8 bytes, and the accented letters must survive into
        // both reports.
        throw std::runtime_error("Could not write file 'd\xC3\xA9j\xC3\xA0.txt'");
        after = true;
    }));
    EXPECT_FALSE(after);
    const QString text = QString::fromUtf8("Could not write file 'déjà.txt'");
    EXPECT_EQ(trace.lines, QStringList{text});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, text);
    EXPECT_EQ(dialogs.messages[0].caption, QString());
    EXPECT_EQ(dialogs.messages[0].buttons, Platform::Dialogs::Buttons::OK);

    // A prefix goes before the text in both.
    AppGlobals::Guard(&owner, [] { throw std::logic_error("bad"); }, QStringLiteral("Export: "));
    EXPECT_EQ(trace.lines.last(), QStringLiteral("Export: bad"));
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("Export: bad"));
}

TEST(AppGlobals, GuardOfABodyThatSucceedsReportsNothing)
{
    ScriptedDialogs dialogs;
    TraceLines trace;
    int runs = 0;
    // A guard without an owner window is allowed.
    EXPECT_TRUE(AppGlobals::Guard(nullptr, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(trace.lines.isEmpty());
}

TEST(AppGlobals, GuardsNestTheWayHandlersDo)
{
    // An inner failure is reported where it happens and the outer body goes on.
    ScriptedDialogs dialogs;
    bool outerFinished = false;
    EXPECT_TRUE(AppGlobals::Guard(nullptr, [&] {
        // The inner result is ignored on purpose: the exception has ended there, so the outer body
        // goes on and its guard returns true.
        AppGlobals::Guard(nullptr, [] { throw std::runtime_error("inner"); });
        outerFinished = true;
    }));
    EXPECT_TRUE(outerFinished);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("inner"));
}

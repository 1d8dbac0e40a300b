// The shell's windows on a large project: the comments window rebuilt while it is shown, and the
// project editor's display (its rows, its list of missing files and the Edit simulation
// drop-down). Each runs at N and 4N simulations: a cost that grows linearly takes about four
// times as long at 4N.
#include "BenchMain.h"
#include "Comment.h"
#include "CommentsForm.h"
#include "Project.h"
#include "ProjectFile.h"
#include "SimFileFormData.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

Kelvo::CommentPtr row(const QString& sim, int type, int pos, const QString& line, const QString& text)
{
    auto c = std::make_shared<Kelvo::Comment>();
    c->SimulationName = sim;
    c->ComponentType = type;
    c->ComponentPos = pos;
    c->Component_Text = line;
    c->Text = text;
    return c;
}

// The view rows of n simulations as the main window builds them: a name, a model, two
// initialization files, an intervention file and two outputs, every third line commented.
Kelvo::CommentListList viewRows(int n)
{
    Kelvo::CommentListList lists;
    lists.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("Simulation%1").arg(i);
        const QString note = i % 3 == 0 ? QStringLiteral("thinned in 2010, plot %1").arg(i) : QString();
        lists << Kelvo::CommentList{row(name, 0, 0, name, {}),
                                    row(name, 1, 0, QStringLiteral("model.exe"), note),
                                    row(name, 2, 0, QStringLiteral("init%1.txt").arg(i), {}),
                                    row(name, 2, 1, QStringLiteral("climate.csv"), note),
                                    row(name, 3, 0, QStringLiteral("thin%1.txt").arg(i), {}),
                                    row(name, 4, 0, QStringLiteral("trees"), {}),
                                    row(name, 4, 1, QStringLiteral("stand"), note)};
    }
    return lists;
}

// View > Project comments... once, then the window's content rebuilt while it is shown (the
// editor closing, or View again), each rebuild until the window has painted it.
void BM_CommentsWindowRebuiltWhileShown(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Kelvo::CommentListList lists = viewRows(n);
    Kelvo::CommentsForm form;
    form.setEditable(false);
    form.setLocalCommentListList(lists);
    form.Reload();
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.setLocalCommentListList(lists);
        form.Reload();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(n) * 7;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CommentsWindowRebuiltWhileShown)->Arg(600)->Arg(2400)->Unit(benchmark::kMillisecond)->Iterations(3);

// A project of n simulations whose model, initialization and intervention files are all missing
// from the folder (the worst case of the missing-file list), displayed by the editor as it is
// shown: the rows, the missing-file list and the drop-down.
QStringList projectOf(int n)
{
    QStringList sims;
    sims.reserve(qsizetype(n) * Kelvo::ProjectFile::EntryCount);
    for (int i = 0; i < n; ++i)
        sims << QStringLiteral("Simulation%1").arg(i) << QStringLiteral("model%1.exe").arg(i)
             << QStringLiteral("init%1.txt\nclimate%1.csv\n").arg(i) << QStringLiteral("thin%1.txt\n").arg(i)
             << QStringLiteral("trees\nstand\n");
    return sims;
}

// Displayed again, as after each use of the simulation dialog, a Cancel or a Save.
void BM_ProjectEditorDisplay(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    Kelvo::Project project;
    project.setSimulations(projectOf(n));
    Kelvo::SimFileFormData editor;
    editor.setProject(project);
    editor.setSelectedDirectory(folder.path());
    editor.displayData();
    for (auto _ : state)
        editor.displayData();
    if (!editor.FilesWhoDontExist() || editor.simdatatoolstripEdit->actions().size() != n)
        state.SkipWithError("the editor did not list the project");
    state.counters["missing_files"] = static_cast<double>(n) * 4;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ProjectEditorDisplay)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first display of a project in an editor that has shown none yet: the drop-down gets all
// its items. Qt adds a menu's items one at a time, each after a pass over those already there,
// so this filling stays quadratic inside Qt; the editor's own work is linear.
void BM_ProjectEditorFirstDisplay(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    Kelvo::Project project;
    project.setSimulations(projectOf(n));
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Kelvo::SimFileFormData>();
        editor->setProject(project);
        editor->setSelectedDirectory(folder.path());
        state.ResumeTiming();
        editor->displayData();
        state.PauseTiming();
        if (editor->simdatatoolstripEdit->actions().size() != n)
            state.SkipWithError("the editor did not list the project");
        editor.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ProjectEditorFirstDisplay)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithQt(argc, argv); }

#pragma once
#include <QObject>

namespace Kelvo {

class KelvoMainForm;

// The main window's project editor and comments windows.
class ProjectEditingArea : public QObject {
    Q_OBJECT

public:
    explicit ProjectEditingArea(KelvoMainForm& form);
    ~ProjectEditingArea() override;

    void createProjectEditor();
    void createCommentsWindow();
    void viewComments();

private:
    KelvoMainForm& m_form;
};

} // namespace Kelvo

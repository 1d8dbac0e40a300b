#include "ProjectEditingArea.h"

#include "KelvoMainForm.h"

namespace Kelvo {

ProjectEditingArea::ProjectEditingArea(KelvoMainForm& form) : QObject(&form), m_form(form) {}

ProjectEditingArea::~ProjectEditingArea() = default;

void ProjectEditingArea::createProjectEditor() {}
void ProjectEditingArea::createCommentsWindow() {}
void ProjectEditingArea::viewComments() {}

} // namespace Kelvo

#include "AddonsArea.h"

#include "KelvoMainForm.h"

namespace Kelvo {

AddonsArea::AddonsArea(KelvoMainForm& form) : QObject(&form), m_form(form) {}

AddonsArea::~AddonsArea() = default;

void AddonsArea::createSvsSelection() {}
void AddonsArea::createExtensionManager() {}
void AddonsArea::svsSetup() {}
void AddonsArea::svsStart() {}
void AddonsArea::qgisSetup() {}
void AddonsArea::qgisStart() {}
void AddonsArea::addDeleteExtensions() {}
void AddonsArea::runExtension() {}

} // namespace Kelvo

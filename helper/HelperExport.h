#pragma once
#include <QtCore/qglobal.h>

// Symbols of the Helper shared library: exported while building it, imported by its users.
#if defined(HELPER_BUILD)
#define HELPER_EXPORT Q_DECL_EXPORT
#else
#define HELPER_EXPORT Q_DECL_IMPORT
#endif

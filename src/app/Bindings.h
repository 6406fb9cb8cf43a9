#pragma once
// Binds the upward calls of the lower folders (the colour scheme, the
// languages, the link's idle test, the dialogs' configuration accessors ...)
// to the objects of the later folders that answer them.

void BindConfigurationHooks();

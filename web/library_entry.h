// The library's entry: what the three exported entry points do. The start runs the toolkit with
// the main page and the server controller; every request goes to the toolkit; the end frees it.
// The folders and the report address are the process-wide ReportSettings, set at the start.
#pragma once

#include <string>

#include "report/report.h"
#include "web/extension_abi.h"

int LibraryGetExtensionVersion(SynExtensionVersion* version);
int LibraryHttpExtensionProc(SynExtensionControlBlock* block);
int LibraryTerminateExtension(unsigned int flags);

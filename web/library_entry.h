// The library's entry: what the three exported entry points do. The start builds the service's
// configuration from the host's version block and runs the toolkit with the main page, which gets
// it, and the server controller; every request goes to the toolkit; the end frees it.
#pragma once

#include "report/service_config.h"
#include "web/extension_abi.h"
#include "web/report_quota.h"

// The folders and the report address the host gives, the defaults where it gives none.
TServiceConfig ServiceConfigOf(const SynExtensionVersion& version);
// The bounds on report writing the host gives (from version 3 on), the defaults where it gives none.
TReportBounds ReportBoundsOf(const SynExtensionVersion& version);

int LibraryGetExtensionVersion(SynExtensionVersion* version);
int LibraryHttpExtensionProc(SynExtensionControlBlock* block);
int LibraryTerminateExtension(unsigned int flags);

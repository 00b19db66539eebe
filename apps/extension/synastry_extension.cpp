// The service's extension library: the three entry points the host web server calls.
#include "web/extension_abi.h"
#include "web/library_entry.h"

extern "C" {

__attribute__((visibility("default"))) int GetExtensionVersion(SynExtensionVersion* version) {
  return LibraryGetExtensionVersion(version);
}

__attribute__((visibility("default"))) int HttpExtensionProc(SynExtensionControlBlock* block) {
  return LibraryHttpExtensionProc(block);
}

__attribute__((visibility("default"))) int TerminateExtension(unsigned int flags) {
  return LibraryTerminateExtension(flags);
}
}

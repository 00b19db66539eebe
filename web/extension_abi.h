/* The interface between the host web server and the service's extension library: three entry
   points and one control block per request. Plain C, so that the host needs nothing of the
   library but this header and dlopen. */
#ifndef SYN_EXTENSION_ABI_H
#define SYN_EXTENSION_ABI_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SYN_EXTENSION_VERSION 3u

/* Filled in by the host before GetExtensionVersion: where the service keeps its data. Strings are
   copied by the library; empty or null values keep the library's defaults. */
typedef struct SynExtensionVersion {
  unsigned int Version;      /* in: the host's SYN_EXTENSION_VERSION (0 from a host of version 1);
                                out: the library's */
  char Description[256];     /* out: the application's description */
  const char* DataFolder;    /* in */
  const char* ReportFolder;  /* in */
  const char* ReportBaseUrl; /* in */
  /* Version 2 on: the bounds of the sessions; 0 keeps the library's default, a negative value
     sets no bound. */
  int MaxSessions;       /* in: sessions alive at once */
  int SessionsPerMinute; /* in: new sessions a minute from one client address */
  /* Version 3 on: the bounds of report writing and the sessions of one client, read at the
     service's start; 0 keeps the library's default, a negative value sets no bound. */
  int ReportsPerSession;    /* in: reports one session writes */
  int ReportsPerMinute;     /* in: reports a minute from one client address */
  int ReportFreeSpaceFloor; /* in: megabytes (2^20 bytes) the report folder's file system keeps
                               free; below it no report is written */
  int SessionsPerClient;    /* in: sessions one client holds at once */
} SynExtensionVersion;

typedef struct SynHeader {
  const char* Name;
  const char* Value;
} SynHeader;

/* One request. The input fields stay valid for the whole call; the library answers through the
   three host callbacks (status first, then headers, then the body in one or more pieces). */
typedef struct SynExtensionControlBlock {
  size_t Size; /* sizeof(SynExtensionControlBlock) as the host knows it */
  const char* Method;
  const char* Path;
  const char* Query;
  const SynHeader* Headers;
  size_t HeaderCount;
  const char* Body;
  size_t BodyLength;
  void* Host;
  void (*SetStatus)(void* host, int status);
  void (*AddHeader)(void* host, const char* name, const char* value);
  void (*WriteBody)(void* host, const char* data, size_t length);
  /* Version 2 on (Size tells): the client's address, the trusted proxy's client when the host
     has one, and "http" or "https", how the visitor reached the service. */
  const char* ClientAddress;
  const char* Scheme;
} SynExtensionControlBlock;

#define SYN_STATUS_SUCCESS 1
#define SYN_STATUS_ERROR 4

typedef int (*SynGetExtensionVersionProc)(SynExtensionVersion* version);
typedef int (*SynHttpExtensionProcType)(SynExtensionControlBlock* block);
typedef int (*SynTerminateExtensionProc)(unsigned int flags);

#ifdef __cplusplus
}
#endif

#endif

// What the host must provide, service by service, and the DOS or BIOS service
// each call stands in for. Only platform/ touches the host; the other folders
// include these headers and nothing of POSIX, SDL or ncurses.
//
//   files.h  DOS file create/open/read/write/close (int 21h 3Ch..3Fh), the
//            drive letters, case-insensitive names and the APPEND search.
//   heap.h   the memory DOS leaves the program: a budget of free bytes that
//            buffers and font data are taken from and given back to.
#pragma once
#include "platform/files.h"
#include "platform/heap.h"

// What the host must provide, service by service, and the DOS or BIOS service
// each call stands in for. Only platform/ touches the host; the other folders
// include these headers and nothing of POSIX, SDL or ncurses.
//
//   files.h  DOS file create/open/read/write/close (int 21h 3Ch..3Fh), the
//            drive letters, case-insensitive names and the APPEND search.
//   heap.h   the memory DOS leaves the program: a budget of free bytes that
//            buffers and font data are taken from and given back to.
//   console.h         console output (int 21h function 06h, BIOS write
//                     character): code page 437 to UTF-8, ANSI colour.
//   key_source.h      where keys come from (terminal or piped bytes).
//   keyboard.h        read_key, key_waiting, timed_key_wait (int 21h 06h/07h).
//   clock.h           DOS time of day (2Ch), BIOS ticks (int 1Ah), pauses.
//   printer_device.h  the DOS standard printer (int 21h function 05h).
//   video.h           adapter test and video mode (int 10h function 0), the
//                     display memory at B800h/B000h, shown at waits.
//   graphics_presenter.h  who shows that memory: SDL window, PNG files.
//   tone.h            the speaker (timer channel 2, port 61h).
//   cp437.h           the code page and its Unicode characters.
//   pdf_document.h    PDF documents (no DOS service: the PDF page printer
//                     and .pdf outputs), over cairo and FreeType opened
//                     when a PDF is first made.
#pragma once
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/key_source.h"
#include "platform/keyboard.h"
#include "platform/printer_device.h"
#include "platform/tone.h"
#include "platform/video.h"

// The notepad: a small line editor for plain-text message files, with its
// own menu (write, read, shell, quit, add). Started by the options menu and
// by the error handler after a missing file; returns when the user quits.
// It sets no colours and checks no file name: every failure goes through the
// console's error trap, which runs the failed call again where it failed.
// File number 1 is the only one used; it is never open while the menu shows.
#pragma once

#include <cstdint>
#include <string>

#include "program/session_state.h"

namespace zonedial {

// The working values of one notepad run; a nested run (from the error
// handler) has its own, so the interrupted run keeps its choice, name and slot.
struct NotepadRun {
  int16_t choice = 0;
  std::string fileName;
  int slot = 1;  // the LineStore slot (1-based) the next line or item goes into
  std::string continueAnswer;
};

// Runs the notepad menu until the user chooses 4 (Quit).
void runNotepad(SessionState& session);

// Takes "> " lines into LineStore from run.slot on, writing each to file 1,
// until a line is exactly "END"; then closes file 1. File 1 must be open for
// output or append.
void takeMessageLines(SessionState& session, NotepadRun& run);

// Clears the screen, opens run.fileName for input as file 1 and shows every
// item, one per row, pausing after the 20th, 40th, 60th, 80th and 100th.
// Leaves file 1 open and run.slot one past the last item shown.
void showMessageFile(SessionState& session, NotepadRun& run);

}  // namespace zonedial

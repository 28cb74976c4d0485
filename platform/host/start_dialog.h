#pragma once
// The game's start-up dialog window, shown before the game window exists. The window
// itself (GTK 3) stays in the host layer; what the answer means is the shell's business.

struct StartDialogAnswer {
  bool Ok = false;      // OK; otherwise Cancel or the close box
  bool Check1 = false;  // "今後このダイアログを表示しない" ticked
};

// The system beep that announces the dialog.
void StartDialogBeep();
// Shows the dialog placed right of and below the screen's centre and waits for a
// button. When it returns the window is gone and its events are drained, so the game
// window can open in the same process.
StartDialogAnswer RunStartDialog();

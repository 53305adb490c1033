#pragma once
// The print preview (dialog 23): the recorded lines of the page engine
// (StdPrintProc.h) on a white page surface, one screen page at a time, with
// scroll bars where the document is longer or wider than the surface, and
// "Print" (replay onto the printer, or into a PDF file the user chooses) and
// "Cancel". Modeless; keys arrive through the parked Text1 element 0: Up and
// Down a line, Page Up and Page Down a page, Home and End, Left and Right ten
// units across, Esc closes. Only the lines in view are drawn, so a long
// document opens and pages as fast as a short one.

namespace mv {

class MPicture;
class TForm;
struct FormEvent;

// Builds and shows the preview at left, top, width and height in grid units
// (width and height at least 70).
void ShowPrintPreview(double left, double top, double width, double height);
// Empties the recording and closes the preview.
void ClosePrintPreview();
// The router's handler of dialog 23.
void PrintPreviewEvent(TForm& form, FormEvent& e);

// ---- for tests and benchmarks ----
TForm* PrintPreviewForm();  // the open preview, or nullptr
MPicture* PrintPreviewSurface();
int PreviewFirstLine();    // the first recorded line in view
int PreviewNextLine();     // the first line below the view (the count when the last is in view)
int PreviewHorizontalOffset();

}  // namespace mv

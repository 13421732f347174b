#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace kalvero {

class ReportLayout;

// How a layout reaches the operator: the modal preview (from which the
// pages are printed or saved as PDF) or the printer. The commands that print
// take one, so that a test receives the layout instead of a window opening.
using ReportPresenter = std::function<void(ReportLayout &layout, QWidget *screen)>;

namespace ReportPresenters {

// Runs the layout and shows the pages in a modal preview window, maximized
// at 100 %; returns when the window is closed.
void preview(ReportLayout &layout, QWidget *screen = nullptr);
// Runs the layout and sends the pages to its printer (the system's default
// unless the report's event chose one), with a progress window; returns when
// they have been sent.
void print(ReportLayout &layout, QWidget *screen = nullptr);
// The same on a printer the caller has chosen (a PDF file, say).
void printOn(ReportLayout &layout, QPrinter &printer, QWidget *screen = nullptr);

}  // namespace ReportPresenters

}  // namespace kalvero

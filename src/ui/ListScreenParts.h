#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kalvero {

// The parts that the read-only list screens share: a grid of whole rows that
// is never edited, the message line under it (lblMensagem) and the row that
// ends the window with "Visualizar" and "Sair" (btnVisualizar, btnSair).
namespace ListScreenParts {

// One row chosen at a time, no row numbers, the columns sized by the screen.
QTableWidget *readOnlyGrid(QWidget *parent, const QString &objectName, const QStringList &titles);

// Wraps long texts: what a search found, or why it found nothing.
QLabel *messageLine(QWidget *parent, const QString &text = {});

// "Visualizar" (disabled until there is something to print) and "Sair", which
// closes the dialog, at the right of the row; a screen's own buttons go at
// its left (row->insertWidget(0, ...)). Neither is a default button: Enter
// belongs to the screen's search.
struct PreviewRow {
    QHBoxLayout *row;
    QPushButton *preview;
    QPushButton *leave;
};
PreviewRow previewRow(QDialog *dialog);

}  // namespace ListScreenParts

}  // namespace kalvero

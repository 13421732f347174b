/*
 * Builders for the widgets the list screens share; each returns new widgets owned by the parent or
 * dialog it is given, for the caller to place.
 */
#include "ListScreenParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace kalvero::ListScreenParts {

QTableWidget *readOnlyGrid(QWidget *parent, const QString &objectName, const QStringList &titles) {
    // Starts with no rows and one column per title.
    auto *grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(titles);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

QLabel *messageLine(QWidget *parent, const QString &text) {
    auto *line = new QLabel(text, parent);
    line->setObjectName(QStringLiteral("lblMensagem"));
    line->setWordWrap(true);
    return line;
}

PreviewRow previewRow(QDialog *dialog) {
    // The row layout has no parent; the caller adds it to the dialog's layout, which then owns it.
    PreviewRow parts{new QHBoxLayout, new QPushButton(QStringLiteral("&Visualizar"), dialog),
                     new QPushButton(QStringLiteral("&Sair"), dialog)};
    parts.preview->setObjectName(QStringLiteral("btnVisualizar"));
    // Nothing here enables it; the screen must do that itself.
    parts.preview->setEnabled(false);
    parts.preview->setAutoDefault(false);
    parts.leave->setObjectName(QStringLiteral("btnSair"));
    parts.leave->setAutoDefault(false);
    parts.row->addStretch(1);
    parts.row->addWidget(parts.preview);
    parts.row->addWidget(parts.leave);
    // Sair closes the dialog through close, not reject.
    QObject::connect(parts.leave, &QPushButton::clicked, dialog, &QDialog::close);
    return parts;
}

}  // namespace kalvero::ListScreenParts

/*
 * Collects typed pointers to the login window's child widgets so a test can read and drive them by
 * field. The constructor looks up each pointer once, through the named helper, by the widget's
 * object name and expected type. The struct owns none of them.
 */
#pragma once

#include "WindowDriving.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kalvero::test {

// The boxes and buttons of the login window, found by their names.
struct LoginWidgets {
    // Every lookup runs here against the window passed in. A window with a missing or differently
    // typed child is handled however named handles it, and this struct adds no check of its own.
    explicit LoginWidgets(const QWidget *login)
        : lblVersao(named<QLabel>(login, QStringLiteral("lblVersao"))),
          edtUsuario(named<QLineEdit>(login, QStringLiteral("edtUsuario"))),
          edtSenha(named<QLineEdit>(login, QStringLiteral("edtSenha"))),
          btnOK(named<QPushButton>(login, QStringLiteral("btnOK"))),
          btnCadastroSenha(named<QPushButton>(login, QStringLiteral("btnCadastroSenha"))),
          btnCadastroUnidade(named<QPushButton>(login, QStringLiteral("btnCadastroUnidade"))),
          cbUnidade(named<QComboBox>(login, QStringLiteral("cbUnidade"))),
          btnDefinirUnidade(named<QPushButton>(login, QStringLiteral("btnDefinirUnidade"))),
          lblCaminho(named<QLabel>(login, QStringLiteral("lblCaminho"))),
          btnFechar(named<QPushButton>(login, QStringLiteral("btnFechar"))) {}

    QLabel *lblVersao;
    QLineEdit *edtUsuario;
    QLineEdit *edtSenha;
    QPushButton *btnOK;
    QPushButton *btnCadastroSenha;
    QPushButton *btnCadastroUnidade;
    QComboBox *cbUnidade;
    QPushButton *btnDefinirUnidade;
    QLabel *lblCaminho;
    QPushButton *btnFechar;
};

}  // namespace kalvero::test

/*
 * Describes the requester, subject and sector register windows as RegistryScreen values so that
 * one shared test can run each of them through the same steps. Each value carries the window's
 * table and column names, its padding widths, the SessionState member it hands a code back
 * through, the message texts it shows, the object names of its boxes, and factories for the window
 * and its record set. The helpers find widgets by object name and write rows straight through the
 * fixture, as another workstation would. They also add a row that refers to a record, and type
 * whatever a save needs. registryScreens() returns the descriptors in a fixed order: requesters,
 * subjects, sectors.
 */
#pragma once

// The three unit-database register windows described alike, so that one test
// can drive each of them through the behaviour they share.

#include "WindowDriving.h"
#include "UnitFixture.h"
#include "data/modules/TUDMCadastro.h"
#include "data/session/SessionState.h"
#include "desk/UCpfCnpj.h"
#include "registries/RegistryController.h"
#include "registries/TCAD_Assuntos.h"
#include "registries/TCAD_Setores.h"
#include "registries/TCAD_Solicitantes.h"
#include "ui/MaskedDigitsEdit.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace kalvero::test {

// A valid CPF for a number, different for every number.
inline QString cpfFor(int n) { return CpfWithCheckDigits(QString::number(100000000 + n)); }

struct RegistryScreen {
    QString name;
    QString table;
    QString codeField;
    QString nameColumn;
    int codeWidth;  // the list's zero padding
    int nameWidth;  // the column's width
    // Pointer to the int member of SessionState tied to this window, read as session.*handoff;
    // each entry points at a different member.
    int SessionState::*handoff;
    // True for requesters and sectors, false for subjects.
    bool handoffOnChange;
    // For requesters the Alterar and find texts are the same string; for subjects they differ only
    // in capitalisation.
    QString notRegisteredAlterar;
    QString notRegisteredFind;  // empty: no code search
    QString saveConfirm;
    // The object names of the boxes the tests drive; the code box is
    // "edtCodigo" and the find button "btnLocalizar" on every window.
    QString nameBoxName;
    QString textSearchName;
    QString codeSearchName;  // empty: no code search
    // Builds the window with new and returns a raw pointer; the struct keeps no copy of it and
    // never deletes it.
    std::function<QDialog *(UnitFixture &)> make;
    // Returns a reference to the window's record set inside the data module, not a copy.
    std::function<RecordSet &(TUDMCadastro &)> records;

    QLineEdit *codeBox(QDialog *screen) const { return named<QLineEdit>(screen, QStringLiteral("edtCodigo")); }
    QLineEdit *nameBox(QDialog *screen) const { return named<QLineEdit>(screen, nameBoxName); }
    QLineEdit *textSearch(QDialog *screen) const { return named<QLineEdit>(screen, textSearchName); }
    QLineEdit *codeSearch(QDialog *screen) const { return named<QLineEdit>(screen, codeSearchName); }
    QToolButton *findButton(QDialog *screen) const { return named<QToolButton>(screen, QStringLiteral("btnLocalizar")); }
    // findChild with no name returns the first RegistryController below the window, searching
    // recursively, or nullptr if there is none.
    RegistryController *registry(QDialog *screen) const { return screen->findChild<RegistryController *>(); }

    // A record written by another workstation.
    void insert(UnitFixture &f, int code, const QString &text) const {
        // Requesters also need a CPF, which is derived from the code: code 7 uses the base
        // 100000007.
        if (table == QLatin1String("TBSOLICITANTE"))
            f.execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME, CPF) values (?, ?, ?)"),
                      {code, text, cpfFor(code)});
        else
            f.execute(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(table, codeField, nameColumn), {code, text});
    }
    // A row elsewhere that refers to the record.
    void reference(UnitFixture &f, int code) const {
        // A sector is referred to by a responsible person, who always has the fixed id 900.
        if (table == QLatin1String("TBSETOR")) {
            f.execute(QStringLiteral("insert into TBRESPONSAVEISPORSETOR (IDRESPONSAVEL, NOME, SETOR) values (900, 'X', ?)"),
                      {code});
            return;
        }
        // Requesters and subjects are referred to through a protocol, which needs both a requester
        // and a subject, so the missing side is created with code 900.
        const bool requester = table == QLatin1String("TBSOLICITANTE");
        if (requester)
            f.execute(QStringLiteral("insert into TBASSUNTO (IDASSUNTO, DESCRICAO) values (900, 'X')"));
        else
            f.execute(QStringLiteral("insert into TBSOLICITANTE (IDSOLICITANTE, NOME) values (900, 'X')"));
        // The protocol number '00001' and the year are fixed; for subject 5 the bound values are
        // SOLICITANTE 900 and ASSUNTO 5.
        f.execute(QStringLiteral("insert into TBPROTOCOLO (IDPROTOCOLO, ANO, SOLICITANTE, ASSUNTO, DATADEENTRADA, STATUS, "
                                 "DESCRICAO) values ('00001', '2014', ?, ?, '2014-03-10', '0', 'X')"),
                  {requester ? code : 900, requester ? 900 : code});
    }
    // Types what the record needs to be saved, with this name.
    void fill(QDialog *screen, const QString &text, int documentNumber = 1) const {
        // Only the requester window has a CPF box. documentNumber picks the CPF, so two records
        // saved in one test can be given different ones.
        if (qobject_cast<TCAD_Solicitantes *>(screen))
            typeInto(named<QLineEdit>(screen, QStringLiteral("edtCpf")), cpfFor(documentNumber));
        typeInto(nameBox(screen), text);
    }
    // Zero pads to codeWidth, so code 42 at width 5 gives "00042". rightJustified does not
    // truncate, so 123456 stays "123456".
    QString codeText(int code) const { return QString::number(code).rightJustified(codeWidth, QLatin1Char('0')); }
};

// Builds fresh descriptors on every call. The fields set here are the only ones a test can rely
// on; codeWidth and nameWidth have no default.
inline QList<RegistryScreen> registryScreens() {
    QList<RegistryScreen> screens;
    {
        RegistryScreen s;
        s.name = QStringLiteral("requesters");
        s.table = QStringLiteral("TBSOLICITANTE");
        s.codeField = QStringLiteral("IDSOLICITANTE");
        s.nameColumn = QStringLiteral("NOME");
        s.codeWidth = 5;
        s.nameWidth = 80;
        s.handoff = &SessionState::LastSavedRequesterCode;
        s.handoffOnChange = true;
        // The chained assignment gives both texts the same value.
        s.notRegisteredAlterar = s.notRegisteredFind = QStringLiteral("Solicitante não Cadastrado no Sistema!");
        s.saveConfirm = QStringLiteral("Confirma a Gravação Deste Solicitante?");
        s.nameBoxName = QStringLiteral("edtNome");
        s.textSearchName = QStringLiteral("edtConsultaNome");
        s.codeSearchName = QStringLiteral("edtConsultaCodigo");
        // The window is built on the fixture's shared data module and session, so the test and the
        // window see the same records.
        s.make = [](UnitFixture &f) { return new TCAD_Solicitantes(*f.registries, f.session); };
        s.records = [](TUDMCadastro &data) -> RecordSet & { return data.cdsTBSolicitante; };
        screens << s;
    }
    {
        RegistryScreen s;
        s.name = QStringLiteral("subjects");
        s.table = QStringLiteral("TBASSUNTO");
        s.codeField = QStringLiteral("IDASSUNTO");
        s.nameColumn = QStringLiteral("DESCRICAO");
        s.codeWidth = 3;
        s.nameWidth = 80;
        s.handoff = &SessionState::LastSavedSubjectCode;
        s.handoffOnChange = false;
        s.notRegisteredAlterar = QStringLiteral("Assunto não Cadastrado no Sistema!");
        s.notRegisteredFind = QStringLiteral("Assunto não cadastrado no sistema!");
        s.saveConfirm = QStringLiteral("Confirma a Gravação Deste Assunto?");
        s.nameBoxName = QStringLiteral("edtDescricao");
        s.textSearchName = QStringLiteral("edtConsultaDescricao");
        s.codeSearchName = QStringLiteral("edtConsultaCodigo");
        s.make = [](UnitFixture &f) { return new TCAD_Assuntos(*f.registries, f.session); };
        s.records = [](TUDMCadastro &data) -> RecordSet & { return data.cdsTBAssunto; };
        screens << s;
    }
    {
        RegistryScreen s;
        s.name = QStringLiteral("sectors");
        s.table = QStringLiteral("TBSETOR");
        s.codeField = QStringLiteral("IDSETOR");
        s.nameColumn = QStringLiteral("NOME");
        s.codeWidth = 3;
        s.nameWidth = 45;
        s.handoff = &SessionState::LastSavedSectorCode;
        s.handoffOnChange = true;
        // Sectors leave notRegisteredFind and codeSearchName as empty QStrings, which is how this
        // struct marks a window without a code search.
        s.notRegisteredAlterar = QStringLiteral("Setor não Cadastrado no Sistema!");
        s.saveConfirm = QStringLiteral("Confirma a Gravação Deste Setor?");
        s.nameBoxName = QStringLiteral("edtNome");
        s.textSearchName = QStringLiteral("edtConsultaNome");
        s.make = [](UnitFixture &f) { return new TCAD_Setores(*f.registries, f.session); };
        s.records = [](TUDMCadastro &data) -> RecordSet & { return data.cdsTBSetor; };
        screens << s;
    }
    return screens;
}

}  // namespace kalvero::test

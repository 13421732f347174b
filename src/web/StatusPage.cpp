/*
 * Builds the public status pages as UTF-8 HTML bytes, together with the stylesheet they link. page
 * wraps each title and body in the same document frame. The form, not-found, result and notice
 * pages fill that body and escape every value that came from the citizen or the database.
 * statusWords turns the status code into the words shown, and colourPairs lists
 * text-and-background pairs from the palette that styleSheet uses.
 */
#include "StatusPage.h"

#include <QStringList>

namespace kalvero::StatusPage {

namespace {

// The palette: every text colour on every background it is shown on.
constexpr const char *Text = "#1b1b1b";
constexpr const char *Muted = "#4a4a4a";
constexpr const char *Page = "#ffffff";
constexpr const char *Panel = "#f2f5f9";
constexpr const char *Accent = "#0b4f8a";
constexpr const char *AccentText = "#ffffff";
constexpr const char *Alert = "#8a1c1c";
constexpr const char *AlertBack = "#fdf0f0";

// Every value not written in this file passes through this before it enters the HTML.
QString esc(const QString &text) { return text.toHtmlEscaped(); }

// An invalid date prints as nothing, for example on a step that has no date.
QString date(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The title is escaped here, but body goes in as given, so the builders must escape what they put
// in it.
QByteArray page(const QString &title, const QString &body) {
    return (QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                           "<meta name=\"robots\" content=\"noindex, nofollow\">\n"
                           "<title>") +
            esc(title) +
            QStringLiteral(" - Consulta de Protocolo</title>\n<link rel=\"stylesheet\" href=\"/estilo.css\">\n</head>\n"
                           "<body>\n<header><p class=\"sistema\">Sistema de Gerenciamento Eletrônico de Protocolos</p>"
                           "</header>\n<main>\n") +
            body + QStringLiteral("</main>\n</body>\n</html>\n"))
        .toUtf8();
}

QString formBody(const Form &f) {
    QString body = QStringLiteral("<h1>Consulta de Protocolo</h1>\n"
                                  "<p>Informe o número do protocolo e o código de verificação impressos no "
                                  "comprovante de entrega.</p>\n");
    // The message appears above the form with role alert, so screen readers announce it.
    if (!f.message.isEmpty())
        body += QStringLiteral("<p class=\"aviso\" role=\"alert\">") + esc(f.message) + QStringLiteral("</p>\n");
    // The protocol as typed is echoed back, escaped, into its field; the code field is always left
    // empty.
    body += QStringLiteral(
                "<form method=\"get\" action=\"/consulta\">\n"
                "<div class=\"campo\">\n<label for=\"protocolo\">Número do protocolo</label>\n"
                "<span class=\"dica\" id=\"dica-protocolo\">Número e ano, como no comprovante: 00012/2026</span>\n"
                "<input id=\"protocolo\" name=\"protocolo\" type=\"text\" inputmode=\"numeric\" maxlength=\"20\" "
                "autocomplete=\"off\" required aria-describedby=\"dica-protocolo\" value=\"") +
            esc(f.protocol) +
            QStringLiteral("\">\n</div>\n"
                           "<div class=\"campo\">\n<label for=\"codigo\">Código de verificação</label>\n"
                           "<span class=\"dica\" id=\"dica-codigo\">8 letras e números, ao lado do QR Code</span>\n"
                           "<input id=\"codigo\" name=\"codigo\" type=\"text\" maxlength=\"32\" autocomplete=\"off\" "
                           "autocapitalize=\"characters\" spellcheck=\"false\" required "
                           "aria-describedby=\"dica-codigo\">\n</div>\n"
                           "<button type=\"submit\">Consultar</button>\n</form>\n"
                           "<p class=\"nota\">Esta página mostra apenas a situação do protocolo. Dados pessoais não "
                           "são exibidos.</p>\n");
    return body;
}

// The link back to the form that ends the result page and every notice page.
QString again() {
    return QStringLiteral("<p><a href=\"/\">Consultar outro protocolo</a></p>\n");
}

}  // namespace

QString statusWords(const QString &status) {
    // Anything other than 1 or 2 reads as in progress, including text that is not a number.
    switch (status.trimmed().toInt()) {
    case 1: return QStringLiteral("Cancelado");
    case 2: return QStringLiteral("Arquivado");
    default: return QStringLiteral("Em andamento");
    }
}

// The empty form and the form with a message share one body with notFound.
QByteArray form(const Form &f) { return page(QStringLiteral("Informe o protocolo"), formBody(f)); }

QByteArray notFound(const QString &protocol) {
    // The typed protocol stays in the form so the citizen can correct it; the code must be typed
    // again.
    return page(QStringLiteral("Protocolo não encontrado"),
                formBody({protocol, QStringLiteral("Não encontramos um protocolo com este número e este código de "
                                                   "verificação. Confira os dados impressos no comprovante.")}));
}

QByteArray result(const PublicStatus &s, const QDate &today) {
    // The key as printed: "00012" and "2026" give "00012/2026".
    const QString key = s.number + QLatin1Char('/') + s.year;
    QString body = QStringLiteral("<h1>Protocolo ") + esc(key) + QStringLiteral("</h1>\n<dl class=\"dados\">\n");
    // Terms are fixed texts and go in unescaped; values are always escaped.
    auto row = [&body](const QString &term, const QString &value) {
        body += QStringLiteral("<div><dt>") + term + QStringLiteral("</dt><dd>") + esc(value) +
                QStringLiteral("</dd></div>\n");
    };
    row(QStringLiteral("Unidade"), s.unitName);
    row(QStringLiteral("Número/Ano"), key);
    row(QStringLiteral("Assunto"), s.subject);
    row(QStringLiteral("Data de entrada"), date(s.entry));
    row(QStringLiteral("Situação"), statusWords(s.status));
    // Only a valid due date gets a row; it is marked overdue only while the status is 0 (in
    // progress) and the date is before today.
    if (s.due.isValid()) {
        QString due = date(s.due);
        if (s.status.trimmed().toInt() == 0 && s.due < today)
            due += QStringLiteral(" (prazo vencido)");
        row(QStringLiteral("Previsão de resposta"), due);
    }
    body += QStringLiteral("</dl>\n<h2>Caminho do protocolo</h2>\n");
    // With no steps the protocol is still at reception; otherwise the list opens with a reception
    // entry dated on the entry day, followed by each step in the order given.
    if (s.path.isEmpty()) {
        body += QStringLiteral("<p>O protocolo ainda está na recepção, onde foi registrado.</p>\n");
    } else {
        body += QStringLiteral("<ol class=\"caminho\">\n<li><span class=\"data\">") + esc(date(s.entry)) +
                QStringLiteral("</span> <span class=\"setor\">Recepção</span> <span class=\"estado\">"
                               "— protocolo registrado</span></li>\n");
        for (const PublicStatus::Step &step : s.path) {
            body += QStringLiteral("<li><span class=\"data\">") + esc(date(step.date)) +
                    QStringLiteral("</span> <span class=\"setor\">") + esc(step.sector) + QStringLiteral("</span>");
            // A step without a state shows only its date and sector.
            if (!step.state.isEmpty())
                body += QStringLiteral(" <span class=\"estado\">— ") + esc(step.state) + QStringLiteral("</span>");
            body += QStringLiteral("</li>\n");
        }
        body += QStringLiteral("</ol>\n");
    }
    body += again();
    // page escapes this title as well.
    return page(QStringLiteral("Protocolo ") + key, body);
}

QByteArray tooMany(int seconds) {
    // Seconds round up to whole minutes, never below one: 900 gives 15, 61 gives 2 and 0 gives 1.
    const int minutes = std::max(1, (seconds + 59) / 60);
    return page(QStringLiteral("Aguarde"),
                QStringLiteral("<h1>Muitas tentativas</h1>\n<p class=\"aviso\" role=\"alert\">Foram feitas muitas "
                               "consultas a partir desta conexão. Aguarde %1 %2 e tente de novo.</p>\n")
                        .arg(minutes)
                        .arg(minutes == 1 ? QStringLiteral("minuto") : QStringLiteral("minutos")) +
                    again());
}

QByteArray unavailable() {
    // No detail of what failed reaches the page.
    return page(QStringLiteral("Consulta indisponível"),
                QStringLiteral("<h1>Consulta indisponível</h1>\n<p class=\"aviso\" role=\"alert\">A consulta não "
                               "está disponível neste momento. Tente de novo mais tarde ou procure o setor de "
                               "protocolo.</p>\n") +
                    again());
}

QByteArray pageNotFound() {
    return page(QStringLiteral("Página não encontrada"),
                QStringLiteral("<h1>Página não encontrada</h1>\n<p>Este endereço não existe.</p>\n") + again());
}

QByteArray styleSheet() {
    // Placeholders %1 to %8 take the palette in the order of the arg call: Text, Muted, Page,
    // Panel, Accent, AccentText, Alert, AlertBack; "100%" is not a placeholder because no digit
    // follows the sign.
    return QStringLiteral(
               "*{box-sizing:border-box}\n"
               "body{margin:0;font-family:\"Liberation Sans\",Arial,Helvetica,sans-serif;font-size:1.0625rem;"
               "line-height:1.5;color:%1;background:%3}\n"
               "header{background:%5;color:%6;padding:.75rem 1rem}\n"
               "header p{margin:0;font-weight:bold;font-size:.95rem}\n"
               "main{max-width:36rem;margin:0 auto;padding:1rem}\n"
               "h1{font-size:1.5rem;margin:.5rem 0 1rem}\n"
               "h2{font-size:1.2rem;margin:1.5rem 0 .5rem}\n"
               ".campo{margin:0 0 1rem}\n"
               "label{display:block;font-weight:bold}\n"
               ".dica{display:block;color:%2;font-size:.95rem}\n"
               "input{width:100%;font-size:1.1rem;padding:.6rem;margin-top:.25rem;border:2px solid %2;"
               "border-radius:4px;color:%1;background:%3}\n"
               "button{font-size:1.1rem;padding:.7rem 1.5rem;border:0;border-radius:4px;background:%5;color:%6;"
               "cursor:pointer;min-height:44px}\n"
               "a{color:%5}\n"
               "input:focus,button:focus,a:focus{outline:3px solid %5;outline-offset:2px}\n"
               "button:focus{outline-color:%1}\n"
               ".aviso{color:%7;background:%8;border-left:4px solid %7;padding:.6rem .8rem}\n"
               ".nota{color:%2;font-size:.95rem}\n"
               ".dados{background:%4;padding:.5rem 1rem;border-radius:4px;margin:0}\n"
               ".dados div{padding:.4rem 0;border-bottom:1px solid #d0d7e0}\n"
               ".dados div:last-child{border-bottom:0}\n"
               "dt{font-weight:bold;color:%2;font-size:.95rem}\n"
               "dd{margin:0}\n"
               ".caminho{padding-left:1.4rem}\n"
               ".caminho li{margin:.4rem 0}\n"
               ".caminho .data{font-weight:bold}\n"
               ".caminho .estado{color:%2}\n")
        .arg(QLatin1String(Text), QLatin1String(Muted), QLatin1String(Page), QLatin1String(Panel),
             QLatin1String(Accent), QLatin1String(AccentText), QLatin1String(Alert), QLatin1String(AlertBack))
        .toUtf8();
}

QVector<ColourPair> colourPairs() {
    // Seven pairs, text colour first and background second.
    return {{Text, Page},   {Muted, Page},       {Text, Panel},      {Muted, Panel}, {AccentText, Accent},
            {Accent, Page}, {Alert, AlertBack}};
}

}  // namespace kalvero::StatusPage

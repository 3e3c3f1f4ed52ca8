// Tform_email: the e-mail dialog ("Enviar e-mail") that shared code composes a document into.
// Callers write a fixed-pitch page into its character grid with TextOut (line from 1,
// column 1..180, a style per character); shown, the grid becomes the lines of `mensagem`;
// "Enviar" sends it as plain text by the installation's account (ERP.INI [EMAIL GERAL]).
// The toolkit-free half: the desktop view (erp/) registers the screen under "Tform_email"
// and shows these fields; without a view ShowModal only composes, and sends nothing.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/telas.h"

namespace common {

enum TEstiloFonte : unsigned { fsNormal = 0, fsNegrito = 1, fsItalico = 2, fsSublinhado = 4 };

struct TCelulaEmail {
  std::string Caractere = " ";  // one UTF-8 character
  unsigned Estilo = fsNormal;
};
using TLinhaEmail = std::vector<TCelulaEmail>;

class TForm_email : public ui::TTela {
public:
  static constexpr int kColunas = 180;
  static constexpr int kLinhasMostradas = 1000;

  TForm_email();

  // --- What callers set ---
  std::string EdtPara;     // several addresses separated by ";"
  std::string EdtAssunto;
  std::vector<std::string> Anexos;  // file paths
  int pedido = 0, orcamento = 0;
  std::string tipopedido_orcamento;  // "PEDIDO" or "ORCAMENTO"
  bool google = false;
  std::string PastaPrograma;  // of ERP.INI; "" for the program's folder

  // The page: the text from `coluna` on in line `linha`, one cell per character with
  // `estilo`; cells beyond column 180 dropped, the grid grown to hold the line, earlier
  // cells overwritten. Line or column below 1: nothing.
  void TextOut(int linha, int coluna, const std::string& texto, unsigned estilo = fsNormal);
  int LinhasGrade() const { return static_cast<int>(grade_.size()); }
  // Line `linha` (from 1) of the grid as text, an empty cell a blank; "" beyond the grid.
  std::string LinhaGrade(int linha) const;

  // The message as shown: grid lines 1 to 1000 with their styles.
  std::vector<TLinhaEmail> mensagem;
  // Its plain text, lines joined by CR LF.
  std::string TextoMensagem() const;

  // Grid to `mensagem`.
  void FormShow();
  // Sends by the installation's account (sender and reply-to the login, sender name the
  // company's trade name, subject EdtAssunto, body the message's lines, recipients EdtPara,
  // attachments inline), shows "Email enviado com sucesso!" or "Erro ao enviar email.Erro:"
  // + the reason, and closes in both cases. True when sent.
  bool BtnEnviarClick();
  // Opens the desktop's mail program on "mailto:" + the recipients.
  void chamaoutlook();
  // "Salva": the message's lines, in Windows-1252, written over "<EdtPara>-dd-mm-yyyy.txt"
  // in the folder "emails" of the program's folder (created when missing), then "Email salvo
  // com sucesso em: " + the path without ".txt". The recipients' text is only a name there:
  // each character a file name cannot hold ("/", "\", ":", "*", "?", '"', "<", ">", "|",
  // control characters) becomes "_", so the file never lands outside "emails". The path
  // written, or "" when the write failed (its reason shown as a failure).
  std::string Button1Click();
  // "Anexar arquivo": with the right "PODE ANEXAR ARQUIVO" (the rights check's own refusal
  // otherwise), the file OnEscolheArquivo picks is appended to Anexos; "" (cancelled) adds
  // nothing.
  void btAnexarClick();
  std::function<std::string()> OnEscolheArquivo;

  // FormShow, then the desktop view (OnExibe) or, in tests, OnShowModal.
  int ShowModal() override;
  std::function<int(TForm_email&)> OnExibe;
  // The folder of ERP.INI and "emails": PastaPrograma, else the program's, with a trailing
  // delimiter.
  std::string Pasta() const;

private:
  std::vector<TLinhaEmail> grade_;
};

}  // namespace common

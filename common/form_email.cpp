#include "common/form_email.h"

#include <algorithm>
#include <string_view>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/email_direto.h"
#include "common/settings.h"
#include "platform/net/smtp_client.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace common {

namespace {

std::vector<std::string> Caracteres(const std::string& s) {
  std::vector<std::string> r;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = s.size() - i;
    r.push_back(s.substr(i, n));
    i += n;
  }
  return r;
}

// Splits at ";" outside double quotes; parts trimmed, empty ones dropped.
std::vector<std::string> Enderecos(const std::string& texto) {
  std::vector<std::string> r;
  std::string parte;
  bool aspas = false;
  auto fecha = [&] {
    const std::string t = rtl::Trim(parte);
    if (!t.empty()) r.push_back(t);
    parte.clear();
  };
  for (char c : texto) {
    if (c == '"') aspas = !aspas;
    if (c == ';' && !aspas) fecha();
    else parte += c;
  }
  fecha();
  return r;
}

}  // namespace

TForm_email::TForm_email() {
  Caption = "Enviar e-mail";
  Name = "form_email";
}

void TForm_email::TextOut(int linha, int coluna, const std::string& texto, unsigned estilo) {
  if (linha < 1 || coluna < 1) return;
  if (static_cast<int>(grade_.size()) < linha) grade_.resize(linha);
  TLinhaEmail& l = grade_[linha - 1];
  int col = coluna;
  for (const std::string& ch : Caracteres(texto)) {
    if (col > kColunas) break;
    if (static_cast<int>(l.size()) < col) l.resize(col);
    l[col - 1] = TCelulaEmail{ch, estilo};
    ++col;
  }
}

std::string TForm_email::LinhaGrade(int linha) const {
  if (linha < 1 || linha > LinhasGrade()) return "";
  std::string s;
  for (const TCelulaEmail& c : grade_[linha - 1]) s += c.Caractere.empty() ? " " : c.Caractere;
  return s;
}

std::string TForm_email::TextoMensagem() const {
  std::string s;
  for (size_t i = 0; i < mensagem.size(); ++i) {
    if (i) s += "\r\n";
    for (const TCelulaEmail& c : mensagem[i]) s += c.Caractere;
  }
  return s;
}

void TForm_email::FormShow() {
  mensagem.clear();
  const int n = std::min(LinhasGrade(), kLinhasMostradas);
  for (int i = 0; i < n; ++i) {
    TLinhaEmail l = grade_[i];
    for (TCelulaEmail& c : l)
      if (c.Caractere.empty()) c.Caractere = " ";
    mensagem.push_back(std::move(l));
  }
}

bool TForm_email::BtnEnviarClick() {
  bool enviado = false;
  try {
    const TContaEnvioEmail conta = LeContaErpIni(PastaPrograma, FantasiaEmpresa());
    net::TMailMessage m;
    m.From = rtl::Trim(conta.Login);
    m.FromName = conta.Nome;
    m.ReplyTo = {m.From};
    m.To = Enderecos(EdtPara);
    m.Subject = EdtAssunto;
    m.TextBody = TextoMensagem();
    for (const std::string& a : Anexos)
      m.Parts.push_back({rtl::ExtractFileName(a), "", rtl::ReadFileBytes(a), true});
    if (rtl::Trim(conta.Host).empty()) throw rtl::Exception("Servidor de e-mail (host) não configurado.");
    net::SendMail(m, OpcoesSmtp(conta));
    enviado = true;
    if (!rtl::SameText(m.From, Settings().ReadString("email_sistema", "contato_login")))
      MensagemInformacao("Email enviado com sucesso!");
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    MensagemFalha("Erro ao enviar email.Erro:" + e.Message);
  }
  Close();
  return enviado;
}

void TForm_email::chamaoutlook() {
  std::string para;
  for (const std::string& e : Enderecos(EdtPara)) para += (para.empty() ? "" : ",") + e;
  ui::Ui().OpenDocument("mailto:" + para);
}

std::string TForm_email::Pasta() const {
  return PastaPrograma.empty() ? rtl::ProgramPath() : rtl::IncludeTrailingPathDelimiter(PastaPrograma);
}

std::string TForm_email::Button1Click() {
  std::string nome;
  for (const char c : EdtPara) {
    const bool proibido = static_cast<unsigned char>(c) < 0x20 || c == 0x7f ||
                          std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    nome += proibido ? '_' : c;
  }
  const std::string pasta = Pasta() + "emails" + rtl::PathDelim;
  const std::string base = pasta + nome + "-" + rtl::FormatDateTime("dd-mm-yyyy", rtl::Date());
  try {
    rtl::ForceDirectories(pasta);
    std::string texto;
    for (size_t i = 0; i < mensagem.size(); ++i) {
      for (const TCelulaEmail& c : mensagem[i]) texto += c.Caractere;
      texto += "\r\n";
    }
    rtl::WriteFileBytes(base + ".txt", rtl::Utf8ToCp1252(texto));
  } catch (const rtl::Exception& e) {
    MensagemFalha(e.Message);
    return "";
  }
  MensagemInformacao("Email salvo com sucesso em: " + base);
  return base + ".txt";
}

void TForm_email::btAnexarClick() {
  if (!VerificaDireito("PODE ANEXAR ARQUIVO", Cad()._usuario, Cad()._perfil, true)) return;
  const std::string arquivo = OnEscolheArquivo ? OnEscolheArquivo() : std::string();
  if (!arquivo.empty()) Anexos.push_back(arquivo);
}

int TForm_email::ShowModal() {
  FormShow();
  SetVisible(true);
  int r = 0;
  if (OnExibe) r = OnExibe(*this);
  else if (OnShowModal) r = OnShowModal(*this);
  SetVisible(false);
  return r;
}

}  // namespace common

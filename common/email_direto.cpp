#include "common/email_direto.h"

#include "common/dados.h"
#include "common/senhas.h"
#include "common/settings.h"
#include "platform/db/query.h"
#include "platform/net/smtp_client.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace common {

TContaEnvioEmail LeContaErpIni(const std::string& pastaPrograma, const std::string& nome) {
  const std::string pasta =
      pastaPrograma.empty() ? rtl::ProgramPath() : rtl::IncludeTrailingPathDelimiter(pastaPrograma);
  // Opened for this reading only.
  const rtl::TMemIniFile ini(pasta + "ERP.INI");
  TContaEnvioEmail c;
  c.Login = ini.ReadString("EMAIL GERAL", "LOGIN", "");
  c.Nome = nome;
  c.Host = ini.ReadString("EMAIL GERAL", "HOST", "");
  c.Senha = DecodificaSenha(ini.ReadString("EMAIL GERAL", "SENHA", ""));
  c.Porta = ini.ReadString("EMAIL GERAL", "PORT", "0");
  c.TLS = ini.ReadString("EMAIL GERAL", "AUTENTICACAO", "") == "1";
  c.SSL = ini.ReadString("EMAIL GERAL", "SEGURANCA", "") == "1";
  return c;
}

net::TSmtpOptions OpcoesSmtp(const TContaEnvioEmail& conta) {
  net::TSmtpOptions o;
  o.Host = rtl::Trim(conta.Host);
  const int porta = rtl::StrToIntDef(rtl::Trim(conta.Porta), 0);
  o.Port = porta > 0 ? porta : (conta.SSL ? 465 : 25);
  o.User = conta.Login;
  o.Password = conta.Senha;
  o.Security = conta.SSL   ? net::TSmtpSecurity::ssImplicitTls
               : conta.TLS ? net::TSmtpSecurity::ssStartTls
                           : net::TSmtpSecurity::ssAutomatic;
  o.CaFile = Settings().ArquivoCA();
  return o;
}

std::vector<std::string> SeparaDestinatarios(const std::string& texto) {
  if (texto.find(';') == std::string::npos) return {texto};
  std::vector<std::string> r;
  for (const std::string& parte : rtl::SplitString(texto, ";")) {
    const std::string t = rtl::Trim(parte);
    if (!t.empty()) r.push_back(t);
  }
  return r;
}

std::string FantasiaEmpresa() {
  db::TQuery& p = Cad().parametros;
  if (!p.Active()) p.Open();
  return p.FieldByName("fantasia").AsString();
}

TContaEnvioEmail ContaDoEnvio(const TEmailDireto& email) {
  TContaEnvioEmail c;
  if (email.ContaSistema) {
    const TSettings& s = Settings();
    const std::string tipo = email.ContaFinanceiro ? "financeiro" : "contato";
    c.Login = s.ReadString("email_sistema", tipo + "_login");
    c.Senha = s.ReadString("email_sistema", tipo + "_senha");
    c.Nome = s.ReadString("email_sistema", "nome");
    c.Host = s.ReadString("email_sistema", "host");
    c.Porta = "465";
    c.SSL = true;
    return c;
  }
  if (!email.Host.empty()) {
    c.Login = email.LoginRemetente;
    c.Nome = email.NomeRemetente;
    c.Host = email.Host;
    c.Senha = email.SenhaRemetente;
    c.Porta = email.Porta;
    c.TLS = email.TLS == "S";
    c.SSL = email.SSL == "S";
    return c;
  }
  return LeContaErpIni(email.PastaPrograma, FantasiaEmpresa());
}

void EnviaEmailDireto(const TEmailDireto& email) {
  const TContaEnvioEmail conta = ContaDoEnvio(email);
  net::TMailMessage m;
  m.From = rtl::Trim(conta.Login);
  m.FromName = conta.Nome;
  // The display name of the recipients has no place in the client's address list: the
  // addresses go alone.
  m.To = SeparaDestinatarios(email.Destinatarios);
  if (email.CopiaRemetente) m.To.push_back(m.From);
  m.Subject = email.Assunto + " - " + FantasiaEmpresa();
  m.TextBody = email.Corpo;
  if (!email.Anexo.empty())
    m.Parts.push_back({rtl::ExtractFileName(email.Anexo), "", rtl::ReadFileBytes(email.Anexo), true});
  if (rtl::Trim(conta.Host).empty()) throw rtl::Exception("Servidor de e-mail (host) não configurado.");
  net::SendMail(m, OpcoesSmtp(conta));
}

}  // namespace common

#include "emission/conta_email_nota.h"

#include "emission/enviar_dfe.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

std::string CampoContaEmailNota(const db::TDataSet& d, const char* nome) {
  if (!d.Active() || d.IsEmpty()) return {};
  const db::TField* f = d.FindField(nome);
  return f ? f->AsString() : std::string();
}

}  // namespace

void LeContaEmailNota(const db::TDataSet& parNota, TContaEmailNota& c) {
  c.smtp = CampoContaEmailNota(parNota, "smtp");
  c.porta = CampoContaEmailNota(parNota, "porta");
  c.usuario = CampoContaEmailNota(parNota, "usuario");
  c.senha = CampoContaEmailNota(parNota, "senha");
  c.assunto = CampoContaEmailNota(parNota, "assunto");
  c.mensagem = CampoContaEmailNota(parNota, "mensagem");
  c.email_contador = CampoContaEmailNota(parNota, "email_contador");
  c.exige_autenticacao = rtl::Trim(CampoContaEmailNota(parNota, "exige_autenticacao")) == "1";
  c.seguranca_ativada = rtl::Trim(CampoContaEmailNota(parNota, "seguranca_ativada")) == "1";
}

void GravaContaEmailNota(db::TQuery& parNota, const TContaEmailNota& c) {
  if (!parNota.Active() || parNota.IsEmpty()) return;
  const auto muda = [&parNota](const char* campo, const std::string& valor) {
    if (CampoContaEmailNota(parNota, campo) == valor) return;
    if (parNota.State() != db::dsEdit && parNota.State() != db::dsInsert) parNota.Edit();
    parNota.FieldByName(campo).SetAsString(valor);
  };
  muda("smtp", c.smtp);
  muda("porta", c.porta);
  muda("usuario", c.usuario);
  muda("senha", c.senha);
  muda("assunto", c.assunto);
  muda("mensagem", c.mensagem);
  muda("email_contador", c.email_contador);
  muda("exige_autenticacao", c.exige_autenticacao ? "1" : "0");
  muda("seguranca_ativada", c.seguranca_ativada ? "1" : "0");
  if (parNota.State() == db::dsEdit || parNota.State() == db::dsInsert) parNota.Post();
  parNota.ApplyUpdates();
}

TContaEmail ContaSMTP(const TContaEmailNota& c) {
  TContaEmail conta;
  conta.Host = c.smtp;
  conta.Porta = c.porta;
  conta.Usuario = c.usuario;
  conta.Senha = c.senha;
  conta.TLS = c.exige_autenticacao;
  conta.SSL = c.seguranca_ativada;
  conta.ConfirmacaoLeitura = true;
  return conta;
}

}  // namespace emission

#include "common/atividade.h"

#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/liberacao.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"

namespace common {

void RegistraLog(const std::string& texto, const std::string& acao, const std::string& obs) {
  TCad& cad = Cad();
  db::TQuery& q = cad.log;
  try {
    q.Close();
    q.SetSQL(
        "insert into log (empresa, usuario, setor, data, hora, acao, obs)\n"
        "values (:empresa, :usuario, :setor, :data, curtime(), :acao, :obs)");
    q.ParamByName("empresa").SetAsInteger(cad._empresa);
    q.ParamByName("usuario").SetAsInteger(cad._usuario);
    q.ParamByName("setor").SetAsInteger(cad._setor);
    q.ParamByName("data").SetAsDate(rtl::Date());
    q.ParamByName("acao").SetAsString(acao + " " + texto);
    q.ParamByName("obs").SetAsString(obs);
    q.ExecSQL();
  } catch (const db::EDatabaseError& e) {
    MensagemFalha("ERRO, anote esta mensagem e ligue para o suporte.\r\n\r\nQuery: \r\n" +
                  q.SQL().Text() + "\r\n\r\nErro: \r\n" + e.Message);
    rtl::Abort();
  }
}

bool VerificaDireito(const std::string& direito, int usuario, int perfil, bool mostraRecusa,
                     bool testaSupervisor) {
  if (Cad()._supervisor == "S" && !testaSupervisor) return true;
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select codigo from direito\n"
      "where (usuario = :usuario or perfil = :perfil) and form = :form\nlimit 1");
  q.ParamByName("usuario").SetAsInteger(usuario);
  q.ParamByName("perfil").SetAsInteger(perfil);
  q.ParamByName("form").SetAsString(direito);
  q.Open();
  const bool concedido = !q.IsEmpty();
  if (!concedido && mostraRecusa)
    CaixaMensagem("Você não tem permissão para efetuar essa operação: " + direito,
                  "Acesso negado", ui::mtWarning);
  return concedido;
}

bool LiberaUsuarioTecnico() {
  TForm_liberacaogeral form;
  form.Label3 = " Permissão: \r\n LIBERAÇÃO USUÁRIO TÉCNICO";
  form.ShowModal();
  return form.liberado && form.tecnico;
}

}  // namespace common

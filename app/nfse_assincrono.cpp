#include "app/nfse_assincrono.h"

#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/parametrizacao.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace monitor {

namespace {

constexpr int kBalaoMsAssincrono = 10000000;

}  // namespace

std::string ClassificaRetornoNFSe(const std::string& retorno) {
  static const char* const kTabela[][2] = {
      {"12007 - ", "ERRO POR conexão"},
      {"12002 - ", "ERRO POR TIMEOUT"},
      {"12029 - ", "ERRO POR LIMITE DE TEMPO DE conexão"},
      {"ERRO HTTP:", "ERRO HTTP GENÉRICO"},
      {"ERRO NAO CATALOGADO", "ERRO DE TRATAMENTO DO WEBSERVICE"}};
  const std::string maiusculo = rtl::UpperCase(retorno);
  for (const auto& linha : kTabela)
    if (maiusculo.find(linha[0]) != std::string::npos) return linha[1];
  return "";
}

void VerificarNFSeAssincrono(TForm_TelaQuorvantix& form, const TConsultaNotaServico& consulta,
                             const TPausaNotaServico& pausa) {
  common::TCad& cad = common::Cad();
  const int empresa = form.parametros.FieldByName("empresa").AsInteger();
  db::TQuery qnfse(&cad.erp);
  // Besides the lotes waiting, the rows the send journal holds open: a lote or a
  // cancellation that went out without its recorded answer, whatever the send method. Only
  // those of a company on this dialog's road (NFSEX "N"): the send dialog's road settles its
  // own rows, by its own component.
  qnfse.SetSQL(
      "select codigo, nota, tipo, movimento, chave_nfe, empresa, usuario, tentativas_envio,\n"
      "  :legado = 1 and (envio_pendente = 'S' or exists (select 1 from envio_evento e\n"
      "    where e.tabela = 'nota' and e.registro = nota.codigo and e.pendente = 'S'))\n"
      "    as em_aberto\n"
      "from nota\n"
      "where empresa = :empresa and tipo = 1 and (status = 'A'\n"
      "  and coalesce(nfe_recibo, '') <> '' and coalesce(nfe_codstatus, 0) <> 100\n"
      "  and coalesce(tentativas_envio, 0) <= 3\n"
      "  or :legado = 1 and (envio_pendente = 'S' or exists (select 1 from envio_evento e\n"
      "    where e.tabela = 'nota' and e.registro = nota.codigo and e.pendente = 'S')))\n"
      "order by nota");
  try {
    qnfse.ParamByName("legado").SetAsInteger(
        common::LeParametrizacao("NFSEX", empresa) == "N" ? 1 : 0);
    qnfse.ParamByName("empresa").SetAsInteger(empresa);
    qnfse.Open();
  } catch (const rtl::Exception& e) {
    form.Log("VerificarNFSeAssincrono: " + e.Message);
    return;
  }
  form.Log("Verificando nota de serviço.");
  common::TCADNFE& cadnfe = common::CADNFE();
  std::exception_ptr falha;
  try {
    for (qnfse.First(); !qnfse.Eof(); qnfse.Next()) {
      cad._empresa = qnfse.FieldByName("empresa").AsInteger();
      cad._usuario = qnfse.FieldByName("usuario").AsInteger();
      for (db::TQuery* q : {&cadnfe.qparametros, &cadnfe.qparametros_nota}) {
        q->Close();
        q->ParamByName("empresa").SetAsInteger(empresa);
        q->Open();
      }
      ui::Ui().ProcessMessages();
      const std::string nota = qnfse.FieldByName("nota").AsString();
      if (cadnfe.qparametros_nota.FieldByName("metodo_envio").AsInteger() == 1 ||
          qnfse.FieldByName("em_aberto").AsInteger() == 1) {
        try {
          const int codigo = qnfse.FieldByName("codigo").AsInteger();
          form.Log("Enviando nota de serviço nº: " + nota + " Código:" + rtl::IntToStr(codigo));
          emission::TRespostaNotaServico r = consulta(codigo);
          if (!rtl::Trim(r.retMsg).empty()) {
            const std::string classe = ClassificaRetornoNFSe(r.retMsg);
            if (!classe.empty()) r.retMsg += "\r" + classe;
            // Only a failed query warns; an answer that ran informs, with the same texts.
            ui::Ui().Notify("NFSe: " + nota + " COM ERRO. VERIFIQUE!\rTentativa de envio: " +
                                qnfse.FieldByName("tentativas_envio").AsString(),
                            r.retMsg + "   ", r.retCod < 0 ? ui::nkWarning : ui::nkInformation,
                            kBalaoMsAssincrono);
            form.Log("Retorno SEFAZ envio nota de serviço: " + r.retMsg);
          }
        } catch (const rtl::Exception& e) {
          ui::Ui().Notify("ENVIO DE NOTAS COM PROBLEMAS!", e.Message, ui::nkWarning, kBalaoMsAssincrono);
          form.Log("Erro ao enviar nota de serviço: " + e.Message);
        }
      }
      pausa(2000);
    }
  } catch (...) {
    falha = std::current_exception();
  }
  qnfse.Close();
  form.GravaBatimentoDever();
  if (falha) std::rethrow_exception(falha);
}

}  // namespace monitor

#include "app/tarefas_nfse.h"

#include <string>
#include <vector>

#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_entrega.h"
#include "emission/servico/enviar_nota_servico.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace monitor {

TTarefasNFSe::TTarefasNFSe() : PastaPrograma(rtl::ProgramPath()) {}

void TTarefasNFSe::AcertaPendentes(TForm_TelaQuorvantix& form, int empresa,
                                   emission::IEntregaNotaServico& entrega) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select n.codigo, n.movimento, n.envio_pendente from nota n\n"
      "where n.empresa = :empresa and n.tipo = 1 and (n.envio_pendente = 'S' or exists (\n"
      "  select 1 from envio_evento e\n"
      "  where e.tabela = 'nota' and e.registro = n.codigo and e.pendente = 'S'))\n"
      "order by n.codigo");
  q.ParamByName("empresa").SetAsInteger(empresa);
  q.Open();
  struct TPendente {
    int codigo, movimento;
    bool envio;
  };
  std::vector<TPendente> pendentes;
  for (q.First(); !q.Eof(); q.Next())
    pendentes.push_back({q.FieldByName("codigo").AsInteger(),
                         q.FieldByName("movimento").AsInteger(),
                         rtl::Trim(q.FieldByName("envio_pendente").AsString()) == "S"});
  q.Close();
  for (const TPendente& p : pendentes) {
    const std::string codigo = std::to_string(p.codigo);
    try {
      // The send road asks about a note sent before anything is built; the query settles a
      // cancellation that went out without its answer.
      const emission::RespostaEnvioDFe r =
          p.envio ? entrega.Envia(p.movimento, codigo, true, false)
                  : entrega.Consulta(p.movimento, codigo, true);
      if (r.retCod == emission::kRetSucesso)
        form.Log("Nota de serviço " + codigo + " pendente acertada.");
      else
        form.Log("Nota de serviço " + codigo + " pendente: " +
                 rtl::Trim(rtl::Trim(r.retMsg).empty() ? r.retTitulo : r.retMsg));
    } catch (const rtl::Exception& e) {
      form.Log("Erro ao acertar a nota de serviço pendente " + codigo + ": " + e.Message);
    }
  }
}

bool TTarefasNFSe::GeraNFSeAutomatica(TForm_TelaQuorvantix& form, int empresa) {
  common::TCad& cad = common::Cad();
  cad._empresa = empresa;
  cad.parametros.Close();
  cad.parametros.Open();

  emission::TEntregaNotaServico entrega(PastaPrograma, ComplementosNotaServico, ComplementosDFe);
  AcertaPendentes(form, empresa, entrega);

  // The month is the database server's, as the receipt dates are.
  db::TQuery q(&cad.erp);
  q.SetSQL(
      "select r.codigo, r.tipo, r.empresa, c.razao\n"
      "from ct_receber r join cliente c on c.codigo = r.cliente\n"
      "where r.codigo > 0 and r.empresa = :empresa and r.status = 'F'\n"
      "  and coalesce(c.geranota, 0) = 1 and coalesce(r.cod_notaservico, 0) = 0\n"
      "  and r.data_recebimento > last_day(current_date - interval 1 month)\n"
      "  and r.data_recebimento < last_day(current_date) + interval 1 day\n"
      "order by r.codigo");
  q.ParamByName("empresa").SetAsInteger(empresa);
  q.Open();
  if (q.IsEmpty()) return true;

  for (q.First(); !q.Eof(); q.Next()) {
    const int receber = q.FieldByName("codigo").AsInteger();
    const std::string conta = std::to_string(receber);
    const std::string razao = q.FieldByName("razao").AsString();
    try {
      emission::TNotaFiscal gerador(receber, 0, "", "", empresa);
      gerador.SetEntregaServico(&entrega);
      const int nota = gerador.GeraNotaServico("CT_RECEBER", conta, q.FieldByName("tipo").AsString(),
                                               "", conta, false, false, true, 0);
      if (nota > 0) {
        const emission::RespostaEnvioDFe r =
            gerador.enviaNotaServico(receber, std::to_string(nota), false, 1);
        // A note that did not go out is not reported as sent: it stays open on its row.
        if (!emission::NotaServicoEntregue(r))
          throw rtl::Exception(rtl::Trim(r.retMsg).empty() ? r.retTitulo : r.retMsg);
        form.Log("Nota gerada e enviada do cliente: " + razao);
      }
    } catch (const rtl::Exception& e) {
      form.Log("Erro ao gerar e enviar a nota do cliente " + razao + ": " + e.Message);
    }
  }
  q.Close();
  return true;
}

}  // namespace monitor

// The incoming-notes commands of the monitor window's action menu.
#include <exception>
#include <vector>

#include "app/duties.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "app/configura_nfe.h"
#include "emission/importador_nota_entrada.h"
#include "emission/importador_notas.h"
#include "emission/notas_recebidas.h"
#include "printing/templates/danfe_fr.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace monitor {

void TForm_TelaQuorvantix::PorEmpresa(const std::string& erro,
                                      const std::function<void(const std::string&)>& comando) {
  try {
    // The main cycle leaves the database disconnected between its ticks.
    common::Cad().erp.Connect();
    parametros.Close();
    parametros.Open();
    parametros.First();
  } catch (const rtl::Exception& e) {
    Log("Erro na atualizacao de hora_sefaz nos parametros: " + e.Message);
    common::Cad().erp.Disconnect();
    return;
  }
  for (; !parametros.Eof(); parametros.Next()) {
    const int empresa = parametros.FieldByName("empresa").AsInteger();
    const std::string codigo = rtl::IntToStr(empresa);
    try {
      common::Cad()._empresa = empresa;
      parametros_nota.Close();
      parametros_nota.Open();
      comando(codigo);
      common::ExecutaSQL("update parametros_nota set hora_sefaz = current_time where empresa = " +
                             codigo, "E");
    } catch (const std::exception& e) {
      Log(erro + e.what());
    }
  }
}

void TForm_TelaQuorvantix::NFDispararConsultaNSU1Click() {
  PorEmpresa("Erro na consulta SEFAZ.", [this](const std::string& codigo) {
    Log("Solicitação de Download xml EMP " + codigo);
    tarefas_->CarregaConfiguracaoNFe(*this);
    horadisparo.SetCaption(" SOLICITAÇÃO EM ANDAMENTO");
    tarefas_->ConsultaNSU(*this);
  });
}

void TForm_TelaQuorvantix::NFDispararManifesto1Click() {
  PorEmpresa("Erro no manifesto SEFAZ.", [this](const std::string& codigo) {
    tarefas_->CarregaConfiguracaoNFe(*this);
    Log("Tentativa manifesto EMP " + codigo);
    horadisparo.SetCaption(" MANIFESTO EXECUTANDO...");
    tarefas_->ManifestaCiencia(*this);
  });
}

void TForm_TelaQuorvantix::NFDispararDownload1Click() {
  PorEmpresa("Erro no download xml SEFAZ.", [this](const std::string& codigo) {
    tarefas_->CarregaConfiguracaoNFe(*this);
    Log("Tentativa Download xml EMP " + codigo);
    tarefas_->BaixaNotasManifestadas(*this);
  });
}

void TForm_TelaQuorvantix::NFVerificaXML1Click() {
  common::Cad().erp.Connect();
  const int sucesso = emission::VerificaXMLNotasImportadas(nfe(), &ProgressBar1,
                                                           [] { ui::Ui().ProcessMessages(); });
  common::MensagemInformacao("Registros verificados com sucesso! " + rtl::IntToStr(sucesso) +
                             " registros atualizados!");
}

void TForm_TelaQuorvantix::NotasImportadas1Click() {
  if (!MostraNotasImportadas)
    throw rtl::Exception("Tela de notas importadas (Importador de Notas) não disponível.");
  common::Cad().erp.Connect();
  emission::TForm_importadornotas tela;
  tela._monitor_nota = true;
  const std::string pasta = rtl::ProgramPath();
  tela.ArquivoIni = pasta + "ERP.INI";
  // Each command configures the screen's own component for the row's company.
  tela.ConfiguraNFeImportador = [pasta](nfe::TRUViNFe& n) {
    CarregaConfiguracaoNFe(n, pasta + "ERP.INI", pasta, common::Cad().parametros,
                           common::Cad().parametros_nota);
  };
  tela.VisualizaDANFE = [pasta](nfe::TRUViNFe& n, const std::string& xml) {
    printing::TRUViNFeDANFEFR danfe;
    danfe.SetTipoDANFE(dfe::tiRetrato);
    danfe.FastFile() = pasta + "Report/DANFeRetrato.fr3";
    danfe.ImprimeValor = nfe::iuComercial;
    danfe.CasasDecimais().SetqCom(common::Cad()._qtde_casas);
    danfe.CasasDecimais().SetvUnCom(common::Cad()._qtde_casas_valor);
    danfe.Logo = common::Cad().parametros.Active()
                     ? common::Cad().parametros.FieldByName("logo2").AsString()
                     : std::string();
    danfe.MargemInferior = 8;
    danfe.MargemSuperior = 8;
    danfe.MargemEsquerda = 6;
    danfe.MargemDireita = 5;
    danfe.MostraPreview = true;
    n.NotasFiscais().Clear();
    n.NotasFiscais().LoadFromString(xml, false);
    n.SetDANFE(&danfe);
    try {
      n.NotasFiscais().Imprimir();
    } catch (...) {
      n.SetDANFE(nullptr);
      throw;
    }
    n.SetDANFE(nullptr);
  };
  MostraNotasImportadas(tela);
}

bool TForm_TelaQuorvantix::SelecionaEmpresa(int empresa) {
  for (parametros.First(); !parametros.Eof(); parametros.Next()) {
    if (parametros.FieldByName("empresa").AsInteger() != empresa) continue;
    common::Cad()._empresa = empresa;
    parametros_nota.Close();
    parametros_nota.Open();
    tarefas_->CarregaConfiguracaoNFe(*this);
    return true;
  }
  return false;
}

void TForm_TelaQuorvantix::ImportaNotaEntrada1Click() {
  std::string resposta;
  if (!ui::Ui().InputQuery(
          "Importação avulsa de notas de entrada",
          "Código da nota_importada para importar 1 nota específica.\r\nDeixe em branco para "
          "importar TODAS as pendentes (status = S, sem nota vinculada).",
          resposta))
    return;
  resposta = rtl::Trim(resposta);
  const int numero = rtl::StrToIntDef(resposta, 0);
  if (!resposta.empty() && numero < 1) {
    common::MensagemFalha("Código de nota_importada inválido: \"" + resposta + "\".");
    return;
  }
  Log("=== Disparo avulso: Importação de notas de entrada ===");
  std::vector<int> empresas;
  try {
    common::Cad().erp.Connect();
    parametros.Close();
    parametros.Open();
    for (parametros.First(); !parametros.Eof(); parametros.Next())
      empresas.push_back(parametros.FieldByName("empresa").AsInteger());
  } catch (const rtl::Exception& e) {
    Log("Erro ao abrir parametros para importação avulsa: " + e.Message);
    common::MensagemFalha("Erro ao abrir parametros: " + e.Message);
    return;
  }
  if (empresas.empty()) {
    Log("Nenhuma empresa configurada no monitor.");
    common::MensagemAlerta("Nenhuma empresa configurada no monitor.");
    return;
  }

  struct TLinha {
    int codigo = 0, empresa = 0, usuario = 0;
    std::string xml, status;
  };
  std::vector<TLinha> linhas;
  {
    db::TQuery q(&common::Cad().erp);
    if (resposta.empty()) {
      std::string lista;
      for (const int e : empresas) lista += (lista.empty() ? "" : ", ") + rtl::IntToStr(e);
      q.SetSQL(
          "select ni.codigo, ni.empresa, ni.usuario, ni.xml, ni.status from nota_importada ni"
          " where ni.empresa in (" + lista + ") and ni.status = 'S' and"
          " coalesce(ni.xml, '') <> '' and not exists"
          " (select 1 from nota n where n.nota_importada = ni.codigo) order by ni.codigo");
    } else {
      q.SetSQL(
          "select codigo, empresa, usuario, xml, status from nota_importada where codigo ="
          " :codigo");
      q.ParamByName("codigo").SetAsInteger(numero);
    }
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      linhas.push_back({q.FieldByName("codigo").AsInteger(), q.FieldByName("empresa").AsInteger(),
                        q.FieldByName("usuario").AsInteger(), q.FieldByName("xml").AsString(),
                        q.FieldByName("status").AsString()});
  }
  if (linhas.empty()) {
    const std::string texto = resposta.empty()
                                  ? std::string("Nenhuma nota pendente para importar.")
                                  : "nota_importada " + rtl::IntToStr(numero) + " não encontrada.";
    Log(texto);
    common::MensagemInformacao(texto);
    return;
  }

  ProgressBar1.SetPercent(0);
  int importadas = 0, recusadas = 0, posicao = 0, empresaAtual = 0;
  for (const TLinha& l : linhas) {
    ui::Ui().ProcessMessages();
    ProgressBar1.SetPercent(++posicao * 100 / static_cast<int>(linhas.size()));
    const std::string codigo = rtl::IntToStr(l.codigo);
    if (rtl::Trim(l.xml).empty()) {
      ++recusadas;
      Log("nota_importada " + codigo + " -> sem XML completo ainda (status atual: " + l.status +
          ").");
      continue;
    }
    try {
      if (l.empresa != empresaAtual) {
        if (!SelecionaEmpresa(l.empresa)) {
          ++recusadas;
          Log("nota_importada " + codigo + " -> empresa " + rtl::IntToStr(l.empresa) +
              " não configurada neste monitor.");
          continue;
        }
        empresaAtual = l.empresa;
      }
      std::string mensagem;
      int codigoNota = 0;
      if (emission::ImportaXMLNotaEntrada(l.xml, l.codigo, l.empresa, mensagem, codigoNota, nfe(),
                                          l.usuario))
        ++importadas;
      else
        ++recusadas;
      Log("nota_importada " + codigo + " -> " + mensagem);
    } catch (const std::exception& e) {
      ++recusadas;
      Log("nota_importada " + codigo + " -> ERRO: " + e.what());
    }
  }
  Log("Importação avulsa concluída: " + rtl::IntToStr(importadas) + " importada(s), " +
      rtl::IntToStr(recusadas) + " não importada(s) (motivo de cada uma no log acima).");
  common::MensagemInformacao("Importação avulsa concluída.\r\n" + rtl::IntToStr(importadas) +
                             " nota(s) importada(s).\r\n" + rtl::IntToStr(recusadas) +
                             " não importada(s) — ver detalhes no log.");
  ProgressBar1.SetPercent(0);
}

}  // namespace monitor

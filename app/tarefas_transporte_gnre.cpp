#include "app/tarefas_transporte.h"

#include <exception>

#include "app/configura_nfe.h"
#include "app/tarefas_transporte_internal.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/settings.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/guias.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/print/gnre_guia_rl.h"
#include "fiscal/gnre/ws/gnre_web_services.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace monitor {

using transporte::Ambiente;
using transporte::Comando;
using transporte::Inteiro;
using transporte::kEmpresa;
using transporte::Seleciona;

// --- GNRE ------------------------------------------------------------------------------------

void TTarefasTransporte::ConfiguraGNRE() {
  const std::unique_ptr<rtl::TMemIniFile> arquivo = AbreIniMonitor(PastaPrograma + "ERP.INI");
  const rtl::TMemIniFile& ini = *arquivo;
  gnre::TConfiguracoesGNRE& c = gnre_->Configuracoes();
  c.Geral().SetSSLLib(Ordinal(ini, "Certificado", "SSLLib", dfe::libOpenSSL, dfe::libCustom));
  c.Geral().SetSSLCryptLib(Ordinal(ini, "Certificado", "CryptLib", dfe::cryOpenSSL, dfe::cryCNGCrypt));
  c.Geral().SetSSLHttpLib(Ordinal(ini, "Certificado", "HttpLib", dfe::httpWinHttp, dfe::httpIndy));
  c.Geral().SetSSLXmlSignLib(Ordinal(ini, "Certificado", "XmlSignLib", dfe::xsLibXml2, dfe::xsLibXml2));
  gnre_->SSL().DescarregarCertificado();
  CarregaCertificado(c.Certificados(), NotaEmpresa());
  c.Geral().SetSalvar(true);
  c.Geral().SetExibirErroSchema(ini.ReadBool("Geral", "ExibirErroSchema", true));
  c.Geral().SetRetirarAcentos(false);
  c.Geral().SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  c.Geral().SetFormaEmissao(dfe::teNormal);
  c.Geral().SetVersaoDF(gnre::ve200);
  c.WebServices().SetSSLType(Ordinal(ini, "WebService", "SSLType", dfe::LT_all, dfe::LT_SSHv2));
  if (!empresa_->Active()) empresa_->Open();
  c.WebServices().SetUF(empresa_->FieldByName("uf").AsString());
  c.WebServices().SetAmbiente(Ambiente(ini));
  c.WebServices().SetVisualizar(ini.ReadBool("WebService", "Visualizar", false));
  c.WebServices().SetSalvar(ini.ReadBool("WebService", "SalvarSOAP", false));
  c.WebServices().SetAjustaAguardaConsultaRet(ini.ReadBool("WebService", "AjustarAut", false));
  c.WebServices().SetTimeOut(5000);
  c.Arquivos().SetSalvar(ini.ReadBool("Arquivos", "Salvarseparado", false));
  c.Arquivos().SetSepararPorMes(ini.ReadBool("Arquivos", "PastaMensal", false));
  c.Arquivos().SetAdicionarLiteral(ini.ReadBool("Arquivos", "AddLiteral", false));
  c.Arquivos().SetEmissaoPathGNRE(ini.ReadBool("Arquivos", "EmissaoPathGNRE", false));
  c.Arquivos().SetSepararPorCNPJ(ini.ReadBool("Arquivos", "SepararPorCNPJ", false));
  c.Arquivos().SetSepararPorModelo(ini.ReadBool("Arquivos", "SepararPorModelo", false));
  c.Arquivos().SetPathSalvar(PastaPrograma + "GNRE/");
  c.Arquivos().SetPathGNRE(PastaPrograma + "GNRE/");
  c.Arquivos().SetPathSchemas(PastaPrograma + "Schemas/GNRE/");
  c.Arquivos().SetIniServicos(PastaPrograma + "RUViGNREServicos.ini");
  guia_->SetPathPDF(PastaPrograma + "GNRE/");
  guia_->MostrarPreview = !ImprimeGuiasPDF;
  gnre_->SSL().SetArquivoCA(common::Settings().ArquivoCASefaz());
  if (AposConfigurarGNRE) AposConfigurarGNRE(*gnre_);
}

void TTarefasTransporte::EnviaFilaGNRE(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM gnre WHERE status = 'A' AND ") + kEmpresa +
                               " ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) {
    Log(form, "Nenhuma GNRE(s) para enviar.");
    return;
  }
  Log(form, "Encontradas " + std::to_string(q->RecordCount()) + " GNRE(s) para enviar.");
  ConfiguraGNRE();
  for (q->First(); !q->Eof(); q->Next()) {
    const int codigo = q->FieldByName("codigo").AsInteger();
    auto marcaErro = [&](const std::string& motivo) {
      const auto u = Comando("UPDATE gnre SET status = 'X', motivo = :motivo WHERE codigo = :codigo");
      u->ParamByName("motivo").SetAsString(motivo);
      u->ParamByName("codigo").SetAsInteger(codigo);
      u->ExecSQL();
    };
    try {
      gnre_->Guias().Clear();
      gnre::TGNRE& g = gnre_->Guias().Add().GNRE();
      g.tipoGNRE = gnre::tgSimples;
      g.c01_UfFavorecida = q->FieldByName("uf_favorecida").AsString();
      g.c02_receita = Inteiro(q->FieldByName("receita"), 0);
      g.c42_identificadorGuia = transporte::Codigo(codigo, 6);
      if (!q->FieldByName("doc_origem").IsNull()) {
        g.c28_tipoDocOrigem = Inteiro(q->FieldByName("tipo_doc_origem"), 10);
        g.c04_docOrigem = q->FieldByName("doc_origem").AsString();
      }
      g.c27_tipoIdentificacaoEmitente = q->FieldByName("tipo_identificacao_emitente").AsInteger();
      g.c03_idContribuinteEmitente = rtl::OnlyNumber(q->FieldByName("doc_emitente").AsString());
      g.c17_inscricaoEstadualEmitente = q->FieldByName("ie_emitente").AsString();
      g.c16_razaoSocialEmitente = q->FieldByName("razao_emitente").AsString();
      g.c18_enderecoEmitente = q->FieldByName("endereco_emitente").AsString();
      g.c19_municipioEmitente = q->FieldByName("municipio_emitente").AsString();
      g.c20_ufEnderecoEmitente = q->FieldByName("uf_emitente").AsString();
      g.c21_cepEmitente = rtl::OnlyNumber(q->FieldByName("cep_emitente").AsString());
      const int mes = q->FieldByName("referencia_mes").AsInteger();
      // No column holds the period kind: the guide keeps it out rather than send a month
      // number as a period code.
      g.referencia.periodo = -1;
      g.referencia.mes = transporte::Codigo(mes, 2);
      g.referencia.ano = q->FieldByName("referencia_ano").AsInteger();
      g.referencia.parcela = q->FieldByName("referencia_parcela").AsInteger();
      g.c06_valorPrincipal = q->FieldByName("valor_principal").AsCurrency();
      g.c10_valorTotal = q->FieldByName("valor_total").AsCurrency();
      g.c14_dataVencimento = q->FieldByName("data_vencimento").AsDateTime();
      if (!q->FieldByName("data_pagamento").IsNull())
        g.c33_dataPagamento = q->FieldByName("data_pagamento").AsDateTime();
      if (!q->FieldByName("convenio").IsNull()) g.c15_convenio = q->FieldByName("convenio").AsString();
      if (!q->FieldByName("produto").IsNull()) g.c26_produto = Inteiro(q->FieldByName("produto"), 0);
      if (!q->FieldByName("doc_destinatario").IsNull()) {
        g.c34_tipoIdentificacaoDestinatario =
            q->FieldByName("tipo_identificacao_destinatario").AsInteger();
        g.c35_idContribuinteDestinatario =
            rtl::OnlyNumber(q->FieldByName("doc_destinatario").AsString());
        if (!q->FieldByName("ie_destinatario").IsNull())
          g.c36_inscricaoEstadualDestinatario = q->FieldByName("ie_destinatario").AsString();
        if (!q->FieldByName("razao_destinatario").IsNull())
          g.c37_razaoSocialDestinatario = q->FieldByName("razao_destinatario").AsString();
        if (!q->FieldByName("municipio_destinatario").IsNull())
          g.c38_municipioDestinatario = q->FieldByName("municipio_destinatario").AsString();
      }
      Log(form, rtl::Format("GNRE %d - UF Favorecida: %s, Receita: %d, Emitente: %s",
                            {codigo, g.c01_UfFavorecida, g.c02_receita, g.c16_razaoSocialEmitente}));
      const gnre::TConfiguracoesGNRE& c = gnre_->Configuracoes();
      Log(form, rtl::Format("Config - Versão: %s, Ambiente: %d, UF Config: %s",
                            {gnre::VersaoGNREToStr(c.Geral().VersaoDF()),
                             static_cast<int>(c.WebServices().Ambiente()) + 1,
                             c.WebServices().UF()}));
      try {
        gnre_->Guias().GerarGNRE();
        Log(form, "XML validado com sucesso");
      } catch (const rtl::Exception& e) {
        Log(form, "Erro ao validar XML: " + e.Message);
      }
      gnre_->Enviar(false);
      const gnre::TGNRERetRecepcao& r = gnre_->WebServices().Retorno();
      if (r.codigo() == 402) {
        const std::string idGuia = g.c01_UfFavorecida + std::to_string(g.c02_receita) +
                                   std::to_string(codigo);
        const auto u = Comando(
            "UPDATE gnre SET status = 'E', id_guia = :id_guia, numero_recibo = :recibo, "
            "data_pagamento = NULL, motivo = :motivo WHERE codigo = :codigo");
        u->ParamByName("id_guia").SetAsString(idGuia);
        u->ParamByName("recibo").SetAsString(gnre_->WebServices().Enviar().numero());
        u->ParamByName("motivo").SetAsString("GNRE enviada com sucesso");
        u->ParamByName("codigo").SetAsInteger(codigo);
        u->ExecSQL();
        Log(form, rtl::Format("GNRE %d enviada com sucesso", {codigo}));
        // The guide is accepted whatever happens to its printout.
        try {
          if (ImprimeGuiasPDF) guia_->ImprimirGuiaPDF();
          else guia_->ImprimirGuia();
        } catch (const rtl::Exception& e) {
          Log(form, rtl::Format("GNRE %d: guia não impressa: %s", {codigo, e.Message}));
        }
      } else {
        marcaErro(rtl::Format("Erro: %s", {r.descricao()}));
        Log(form, rtl::Format("Erro GNRE %d: %s", {codigo, r.descricao()}));
      }
    } catch (const std::exception& e) {
      marcaErro(std::string("Exceção: ") + e.what());
      Log(form, rtl::Format("Exceção GNRE %d: %s", {codigo, std::string(e.what())}));
    }
  }
}

void TTarefasTransporte::ConsultaFilaGNRE(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM gnre WHERE status = 'E' AND ") + kEmpresa +
                               " AND id_guia IS NOT NULL ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) return;
  Log(form, "Consultando " + std::to_string(q->RecordCount()) + " GNRE(s).");
  ConfiguraGNRE();
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string idGuia = q->FieldByName("id_guia").AsString();
    try {
      const std::string recibo = q->FieldByName("numero_recibo").AsString();
      if (recibo.empty()) throw rtl::Exception("sem o recibo do lote em que foi enviada");
      gnre_->Guias().Clear();
      gnre_->WebServices().ConsultaResultadoLote(recibo);
      const auto u = Comando("UPDATE gnre SET motivo = :motivo WHERE codigo = :codigo");
      u->ParamByName("motivo").SetAsString(
          rtl::Format("Consulta: %s", {gnre_->WebServices().Recibo().descricao()}));
      u->ParamByName("codigo").SetAsInteger(q->FieldByName("codigo").AsInteger());
      u->ExecSQL();
      Log(form, rtl::Format("Consulta GNRE %s realizada", {idGuia}));
    } catch (const std::exception& e) {
      Log(form, rtl::Format("Erro consulta GNRE %s: %s", {idGuia, std::string(e.what())}));
    }
  }
}

void TTarefasTransporte::CancelaFilaGNRE(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM gnre WHERE status = 'C' AND ") + kEmpresa +
                               " AND id_guia IS NOT NULL AND cancelada_local IS NULL "
                               "ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) return;
  Log(form, "Processando cancelamento de " + std::to_string(q->RecordCount()) + " GNRE(s).");
  for (q->First(); !q->Eof(); q->Next()) {
    const int codigo = q->FieldByName("codigo").AsInteger();
    const auto u = Comando(
        "UPDATE gnre SET data_pagamento = NULL, cancelada_local = NOW(), "
        "motivo = CONCAT(COALESCE(motivo, ''), ' | Cancelada localmente') "
        "WHERE codigo = :codigo AND cancelada_local IS NULL");
    u->ParamByName("codigo").SetAsInteger(codigo);
    u->ExecSQL();
    Log(form, rtl::Format("GNRE %d marcada como cancelada", {codigo}));
  }
}

}  // namespace monitor

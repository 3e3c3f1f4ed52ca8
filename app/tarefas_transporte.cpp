#include "app/tarefas_transporte.h"

#include <exception>

#include "app/configura_nfe.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/settings.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/webservices/cte_web_services.h"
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

namespace {

std::string CarimboTarefasTransporte() { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()); }

// 0 production, 1 homologation, anything else production: one key for every document.
dfe::TRUViTipoAmbiente Ambiente(const rtl::TMemIniFile& ini) {
  return ini.ReadInteger("WebService", "Ambiente", 0) == 1 ? dfe::taHomologacao
                                                           : dfe::taProducao;
}

// The queue selections: `empresa` 0 is every company.
constexpr const char* kEmpresa =
    "(CASE WHEN :empresa = 0 THEN TRUE ELSE empresa = :empresa END)";

std::unique_ptr<db::TQuery> Seleciona(const std::string& sql, int empresa) {
  auto q = std::make_unique<db::TQuery>();
  q->SetConnection(&common::Cad().erp);
  q->SetSQL(sql);
  q->ParamByName("empresa").SetAsInteger(empresa);
  q->Open();
  return q;
}

std::unique_ptr<db::TQuery> Comando(const std::string& sql) {
  auto q = std::make_unique<db::TQuery>();
  q->SetConnection(&common::Cad().erp);
  q->SetSQL(sql);
  return q;
}

int Inteiro(const db::TField& f, int padrao) { return rtl::StrToIntDef(rtl::Trim(f.AsString()), padrao); }

// The layout code of an integer column: two digits when the layout writes two.
std::string CodigoTarefasTransporte(int valor, int digitos) {
  std::string s = std::to_string(valor);
  while (static_cast<int>(s.size()) < digitos) s.insert(0, "0");
  return s;
}

// A code the layout does not define fails the row.
template <class E>
E Converte(E (*conversor)(bool&, const std::string&), const std::string& codigo, const char* campo) {
  bool ok = false;
  const E v = conversor(ok, codigo);
  if (!ok) throw dfe::ERUViDFeException(std::string("Código inválido para ") + campo + ": " + codigo);
  return v;
}

// The kind of measure the layout requires beside each quantity; no column holds it.
std::string TipoMedida(dfe::TUnidMed unidade) {
  switch (unidade) {
    case dfe::uM3: return "VOLUME";
    case dfe::uKG:
    case dfe::uTON: return "PESO BRUTO";
    case dfe::uUNIDADE: return "UNIDADES";
    case dfe::uLITROS: return "LITRAGEM";
    case dfe::uMMBTU: return "MMBTU";
  }
  return "QUANTIDADE";
}

}  // namespace

TTarefasTransporte::TTarefasTransporte()
    : gnre_(std::make_unique<gnre::TRUViGNRE>()),
      guia_(std::make_unique<gnre::TRUViGNREGuiaRL>()),
      cte_(std::make_unique<cte::TRUViCTe>()) {
  gnre_->SetGNREGuia(guia_.get());
}

TTarefasTransporte::~TTarefasTransporte() {
  if (gnre_) gnre_->SetGNREGuia(nullptr);
}

void TTarefasTransporte::Log(TForm_TelaQuorvantix& form, const std::string& texto) {
  form.Log(texto);
}

void TTarefasTransporte::SelecionaEmpresa(const db::TQuery& empresas) {
  empresaAtual_ = empresas.FieldByName("empresa").AsInteger();
  common::Cad()._empresa = empresaAtual_;
  empresa_ = std::make_unique<db::TQuery>();
  empresa_->SetConnection(&common::Cad().erp);
  empresa_->SetSQL("select * from parametros where codigo = :codigo");
  empresa_->ParamByName("codigo").SetAsInteger(empresas.FieldByName("codigo").AsInteger());
  // Read when a set-up or a CT-e needs it: an empty queue costs no round trip.
  nota_.reset();
}

// --- The transport tick ----------------------------------------------------------------------

bool TTarefasTransporte::CicloTransporte(TForm_TelaQuorvantix& form) {
  ui::TMemo& memo = form.MemoDados;
  auto linha = [&](const std::string& texto) { memo.Add("[" + CarimboTarefasTransporte() + "] " + texto); };
  linha("=== INICIO CICLO TRANSPORTE ===");
  try {
    db::TQuery& empresas = form.parametros3;
    empresas.Close();
    empresas.Open();
    for (empresas.First(); !empresas.Eof(); empresas.Next()) {
      SelecionaEmpresa(empresas);
      const int empresa = empresaAtual_;
      linha("Empresa: " + std::to_string(empresa) + " - " +
            empresas.FieldByName("fantasia").AsString());
      // One round trip tells which switched-on queues hold anything for the company; the
      // steps of an empty queue would each find nothing.
      std::string sql = "SELECT ";
      sql += std::string(form.ckGnre.Checked()
                             ? "EXISTS(SELECT 1 FROM gnre WHERE empresa = :empresa AND "
                               "status IN ('A','E','C'))"
                             : "0") + " AS g, ";
      sql += std::string(form.ckCiot.Checked()
                             ? "EXISTS(SELECT 1 FROM ciot WHERE empresa = :empresa AND "
                               "status IN ('A','T','C'))"
                             : "0") + " AS i, ";
      sql += std::string(form.ckCte.Checked()
                             ? "EXISTS(SELECT 1 FROM cte_emissao WHERE empresa = :empresa AND "
                               "status IN ('A','E','C'))"
                             : "0") + " AS c";
      bool temGnre = false, temCiot = false, temCte = false;
      if (form.ckGnre.Checked() || form.ckCiot.Checked() || form.ckCte.Checked()) {
        const auto q = Seleciona(sql, empresa);
        temGnre = q->FieldByName("g").AsInteger() != 0;
        temCiot = q->FieldByName("i").AsInteger() != 0;
        temCte = q->FieldByName("c").AsInteger() != 0;
      }
      auto passo = [&](ui::TCheckBoxModel& ck, bool tem, const char* processando,
                       const char* legenda, const char* erro, auto&& envia, auto&& consulta,
                       auto&& cancela) {
        if (!ck.Checked()) return;
        linha(processando);
        try {
          if (tem) {
            envia();
            consulta();
            cancela();
          } else {
            envia();  // logs its "nothing to send" line without a query
          }
          ck.SetCaption(std::string(legenda) + rtl::FormatDateTime("hh:nn:ss", rtl::Now()));
        } catch (const std::exception& e) {
          linha(std::string(erro) + e.what());
        }
      };
      passo(form.ckGnre, temGnre, "Processando GNRE...", "GNRE (a cada 2min) ", "Erro GNRE: ",
            [&] {
              if (temGnre) EnviaFilaGNRE(form, empresa);
              else Log(form, "Nenhuma GNRE(s) para enviar.");
            },
            [&] { ConsultaFilaGNRE(form, empresa); }, [&] { CancelaFilaGNRE(form, empresa); });
      passo(form.ckCiot, temCiot, "Processando CIOT...", "CIOT (a cada 2min) ", "Erro CIOT: ",
            [&] { if (temCiot) EnviaFilaCIOT(form, empresa); },
            [&] { ConsultaFilaCIOT(form, empresa); }, [&] { CancelaFilaCIOT(form, empresa); });
      passo(form.ckCte, temCte, "Processando CT-e...", "CT-e (a cada 2min) ", "Erro CT-e: ",
            [&] { if (temCte) EnviaFilaCTe(form, empresa); },
            [&] { ConsultaFilaCTe(form, empresa); }, [&] { CancelaFilaCTe(form, empresa); });
    }
  } catch (const std::exception& e) {
    linha(std::string("Erro processamento empresa: ") + e.what());
  }
  linha("=== FIM CICLO TRANSPORTE ===");
  return true;
}

const db::TQuery& TTarefasTransporte::NotaEmpresa() {
  if (!nota_) {
    nota_ = std::make_unique<db::TQuery>();
    nota_->SetConnection(&common::Cad().erp);
    nota_->SetSQL("select * from parametros_nota where empresa = :empresa");
    nota_->ParamByName("empresa").SetAsInteger(empresaAtual_);
    nota_->Open();
  }
  return *nota_;
}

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
      g.c42_identificadorGuia = CodigoTarefasTransporte(codigo, 6);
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
      g.referencia.mes = CodigoTarefasTransporte(mes, 2);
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

// --- CIOT: the rows are counted; the operation itself is the ERP's -----------------------------

void TTarefasTransporte::EnviaFilaCIOT(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT c.* FROM ciot c WHERE c.status = 'A' AND "
                                       "(CASE WHEN :empresa = 0 THEN TRUE ELSE c.empresa = :empresa END) LIMIT 5"),
                           empresa);
  if (!q->IsEmpty())
    Log(form, "CIOT: Encontrados " + std::to_string(q->RecordCount()) +
                  " registros (stub ativo - implementacao futura)");
}

void TTarefasTransporte::ConsultaFilaCIOT(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM ciot WHERE status = 'T' AND ") + kEmpresa +
                               " LIMIT 10",
                           empresa);
  if (!q->IsEmpty())
    Log(form, "CIOT: Consultando " + std::to_string(q->RecordCount()) + " registros (stub)");
}

void TTarefasTransporte::CancelaFilaCIOT(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM ciot WHERE status = 'C' AND ") + kEmpresa +
                               " LIMIT 10",
                           empresa);
  if (!q->IsEmpty())
    Log(form, "CIOT: Cancelando " + std::to_string(q->RecordCount()) + " registros (stub)");
}

// --- CT-e ------------------------------------------------------------------------------------

void TTarefasTransporte::ConfiguraCTe() {
  const std::unique_ptr<rtl::TMemIniFile> arquivo = AbreIniMonitor(PastaPrograma + "ERP.INI");
  const rtl::TMemIniFile& ini = *arquivo;
  cte::TConfiguracoesCTe& c = cte_->Configuracoes();
  c.WebServices().SetSSLType(Ordinal(ini, "WebService", "SSLType", dfe::LT_all, dfe::LT_SSHv2));
  c.Geral().SetSSLLib(Ordinal(ini, "Certificado", "SSLLib", dfe::libOpenSSL, dfe::libCustom));
  c.Geral().SetSSLCryptLib(Ordinal(ini, "Certificado", "CryptLib", dfe::cryOpenSSL, dfe::cryCNGCrypt));
  c.Geral().SetSSLHttpLib(Ordinal(ini, "Certificado", "HttpLib", dfe::httpWinHttp, dfe::httpIndy));
  c.Geral().SetSSLXmlSignLib(Ordinal(ini, "Certificado", "XmlSignLib", dfe::xsLibXml2, dfe::xsLibXml2));
  CarregaCertificado(c.Certificados(), NotaEmpresa());
  c.Geral().SetFormaEmissao(dfe::teNormal);
  c.Geral().SetVersaoDF(cte::ve400);
  c.Geral().SetSalvar(true);
  c.Geral().SetExibirErroSchema(ini.ReadBool("Geral", "ExibirErroSchema", true));
  if (!empresa_->Active()) empresa_->Open();
  c.WebServices().SetUF(empresa_->FieldByName("uf").AsString());
  c.WebServices().SetAmbiente(Ambiente(ini));
  c.WebServices().SetVisualizar(false);
  c.WebServices().SetSalvar(ini.ReadBool("WebService", "SalvarSOAP", false));
  c.WebServices().SetTimeOut(5000);
  c.WebServices().SetAjustaAguardaConsultaRet(ini.ReadBool("WebService", "AjustarAut", false));
  c.Arquivos().SetPathSalvar(ini.ReadString("Geral", "PathSalvar", "") + "/CTe/");
  c.Arquivos().SetPathSchemas(PastaPrograma + "Schemas/CTe/");
  c.Arquivos().SetSalvarEvento(true);
  c.Arquivos().SetSepararPorCNPJ(ini.ReadBool("Arquivos", "SepararPorCNPJ", false));
  c.Arquivos().SetSepararPorMes(ini.ReadBool("Arquivos", "PastaMensal", false));
  cte_->SSL().SetArquivoCA(common::Settings().ArquivoCASefaz());
  if (AposConfigurarCTe) AposConfigurarCTe(*cte_);
}

void TTarefasTransporte::CarregaDocumentosCTe(int codigo) {
  const auto q = Comando("SELECT * FROM cte_documentos WHERE codigo_cte = :codigo_cte ORDER BY codigo");
  q->ParamByName("codigo_cte").SetAsInteger(codigo);
  q->Open();
  cte::TInfDoc& docs = cte_->Conhecimentos().Items(0).CTe().infCTeNorm.infDoc;
  for (q->First(); !q->Eof(); q->Next()) {
    if (q->FieldByName("tipo_documento").AsString() == "NFE") {
      docs.infNFe.New().chave = q->FieldByName("chave_acesso").AsString();
      continue;
    }
    cte::TInfOutrosCollectionItem& o = docs.infOutros.New();
    const std::string tipo = q->FieldByName("tipo_outros").AsString();
    o.tpDoc = Converte(cte::StrToTpDocumento,
                       tipo == "DECLARACAO" ? "00" : tipo == "DUTOVIARIO" ? "10" : "99",
                       "tipo_outros");
    o.descOutros = q->FieldByName("descricao").AsString();
    o.nDoc = q->FieldByName("numero_documento").AsString();
    if (!q->FieldByName("data_emissao").IsNull()) o.dEmi = q->FieldByName("data_emissao").AsDateTime();
    o.vDocFisc = q->FieldByName("valor").AsCurrency();
    if (!q->FieldByName("data_prevista").IsNull())
      o.dPrev = q->FieldByName("data_prevista").AsDateTime();
  }
}

void TTarefasTransporte::EnviaFilaCTe(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(
      std::string(
          "SELECT e.*, r.razao AS razao_remetente, COALESCE(NULLIF(r.cnpj, ''), r.cpf) AS "
          "cnpj_remetente, r.endereco AS endereco_remetente, cr.nome AS cidade_remetente, "
          "cr.uf AS uf_remetente, r.numero AS numero_remetente, br.nome AS bairro_remetente, "
          "cr.sigla AS cmun_remetente, d.razao AS razao_destinatario, "
          "COALESCE(NULLIF(d.cnpj, ''), d.cpf) AS cnpj_destinatario, d.endereco AS "
          "endereco_destinatario, cd.nome AS cidade_destinatario, cd.uf AS uf_destinatario, "
          "d.numero AS numero_destinatario, bd.nome AS bairro_destinatario, cd.sigla AS "
          "cmun_destinatario "
          "FROM cte_emissao e "
          "LEFT JOIN cliente r ON r.codigo = e.remetente LEFT JOIN cidade cr ON cr.codigo = r.cidade "
          "LEFT JOIN bairro br ON br.codigo = r.bairro "
          "LEFT JOIN cliente d ON d.codigo = e.destinatario LEFT JOIN cidade cd ON cd.codigo = d.cidade "
          "LEFT JOIN bairro bd ON bd.codigo = d.bairro "
          "WHERE e.status = 'A' AND (CASE WHEN :empresa = 0 THEN TRUE ELSE e.empresa = :empresa END) "
          "AND e.tentativas_envio < 3 ORDER BY e.codigo LIMIT 5"),
      empresa);
  if (q->IsEmpty()) return;
  Log(form, "Encontrados " + std::to_string(q->RecordCount()) + " CT-e(s) para enviar.");
  ConfiguraCTe();
  for (q->First(); !q->Eof(); q->Next()) {
    const int codigo = q->FieldByName("codigo").AsInteger();
    auto marcaErro = [&](const std::string& motivo) {
      const auto u = Comando(
          "UPDATE cte_emissao SET status = 'X', motivo = :motivo, "
          "tentativas_envio = tentativas_envio + 1 WHERE codigo = :codigo");
      u->ParamByName("motivo").SetAsString(motivo);
      u->ParamByName("codigo").SetAsInteger(codigo);
      u->ExecSQL();
    };
    try {
      // A CT-e left in processing by an earlier tick is asked for, not sent again.
      if (!q->FieldByName("chave_cte").IsNull() && !ConsultaPendente(form, *q)) continue;
      cte_->Conhecimentos().Clear();
      cte::Conhecimento& conhecimento = cte_->Conhecimentos().Add();
      cte::TCTe& m = conhecimento.CTe();
      const db::TQuery& p = *empresa_;
      m.infCTe.versao = rtl::StrToFloatDef(q->FieldByName("versao_cte").AsString(), 4);
      m.ide.cUF = dfe::UFToCodigoUF(q->FieldByName("uf_inicio").AsString());
      m.ide.cCT = q->FieldByName("codigo_verificacao").AsInteger();
      m.ide.CFOP = q->FieldByName("cfop").AsInteger();
      m.ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
      m.ide.modelo = q->FieldByName("modelo").AsInteger();
      m.ide.serie = Inteiro(q->FieldByName("serie"), 1);
      m.ide.nCT = q->FieldByName("numero").AsInteger();
      m.ide.dhEmi = rtl::Now();
      m.ide.tpImp = dfe::tiRetrato;
      m.ide.tpEmis = dfe::teNormal;
      m.ide.tpAmb = cte_->Configuracoes().WebServices().Ambiente();
      m.ide.tpCTe = Converte(cte::StrToTpCTe, std::to_string(q->FieldByName("tipo").AsInteger()), "tipo");
      m.ide.procEmi = dfe::peAplicativoContribuinte;
      m.ide.modal = dfe::StrToModal(CodigoTarefasTransporte(q->FieldByName("modal").AsInteger(), 2));
      m.ide.tpServ = Converte(cte::StrToTpServico,
                              std::to_string(q->FieldByName("tipo_servico").AsInteger()), "tipo_servico");
      m.ide.cMunEnv = q->FieldByName("codigo_municipio_envio").AsInteger();
      m.ide.xMunEnv = q->FieldByName("nome_municipio_envio").AsString();
      m.ide.UFEnv = q->FieldByName("uf_envio").AsString();
      m.ide.cMunIni = q->FieldByName("codigo_municipio_inicial").AsInteger();
      m.ide.xMunIni = q->FieldByName("nome_municipio_inicial").AsString();
      m.ide.UFIni = q->FieldByName("uf_inicial").AsString();
      m.ide.cMunFim = q->FieldByName("codigo_municipio_final").AsInteger();
      m.ide.xMunFim = q->FieldByName("nome_municipio_final").AsString();
      m.ide.UFFim = q->FieldByName("uf_final").AsString();
      m.ide.forPag = q->FieldByName("forma_pagamento").AsInteger() == 1 ? cte::fpAPagar : cte::fpPago;
      m.ide.indGlobalizado =
          q->FieldByName("indicador_globalizado").AsInteger() == 1 ? dfe::tiSim : dfe::tiNao;
      const int tomador = q->FieldByName("tomador").AsInteger();
      m.ide.toma03.Toma = tomador >= 0 && tomador <= 4
                              ? Converte(cte::StrToTpTomador, std::to_string(tomador), "tomador")
                              : cte::tmRemetente;
      const int indIE = q->FieldByName("indicador_ie_tomador").AsInteger();
      m.ide.indIEToma = indIE == 2 ? dfe::inIsento : indIE == 9 ? dfe::inNaoContribuinte
                                                                : dfe::inContribuinte;
      m.ide.retira = cte::rtSim;

      m.emit.CNPJ = rtl::OnlyNumber(p.FieldByName("cnpj").AsString());
      m.emit.IE = rtl::OnlyNumber(p.FieldByName("insc_estadual").AsString());
      m.emit.xNome = p.FieldByName("razao").AsString();
      m.emit.xFant = p.FieldByName("fantasia").AsString();
      m.emit.enderEmit.xLgr = p.FieldByName("endereco").AsString();
      m.emit.enderEmit.nro = p.FieldByName("numero").AsString();
      m.emit.enderEmit.xBairro = p.FieldByName("bairro").AsString();
      m.emit.enderEmit.cMun = Inteiro(p.FieldByName("cidcod"), 0);
      m.emit.enderEmit.xMun = p.FieldByName("cidade").AsString();
      m.emit.enderEmit.UF = p.FieldByName("uf").AsString();
      m.emit.enderEmit.CEP = rtl::StrToIntDef(rtl::OnlyNumber(p.FieldByName("cep").AsString()), 0);
      const int regime = q->FieldByName("regime_tributario").AsInteger();
      m.emit.CRT = regime == 1 ? cte::crtSimplesNacional
                   : regime == 2 ? cte::crtSimplesExcessoReceita : cte::crtRegimeNormal;

      m.rem.CNPJCPF = rtl::OnlyNumber(q->FieldByName("cnpj_remetente").AsString());
      m.rem.xNome = q->FieldByName("razao_remetente").AsString();
      m.rem.enderReme.xLgr = q->FieldByName("endereco_remetente").AsString();
      m.rem.enderReme.xMun = q->FieldByName("cidade_remetente").AsString();
      m.rem.enderReme.UF = q->FieldByName("uf_remetente").AsString();
      // The layout requires the whole address: the number, district and municipality code
      // of the client's own row.
      m.rem.enderReme.nro = q->FieldByName("numero_remetente").AsString();
      m.rem.enderReme.xBairro = q->FieldByName("bairro_remetente").AsString();
      m.rem.enderReme.cMun = Inteiro(q->FieldByName("cmun_remetente"), 0);
      m.dest.CNPJCPF = rtl::OnlyNumber(q->FieldByName("cnpj_destinatario").AsString());
      m.dest.xNome = q->FieldByName("razao_destinatario").AsString();
      m.dest.enderDest.xLgr = q->FieldByName("endereco_destinatario").AsString();
      m.dest.enderDest.xMun = q->FieldByName("cidade_destinatario").AsString();
      m.dest.enderDest.UF = q->FieldByName("uf_destinatario").AsString();
      m.dest.enderDest.nro = q->FieldByName("numero_destinatario").AsString();
      m.dest.enderDest.xBairro = q->FieldByName("bairro_destinatario").AsString();
      m.dest.enderDest.cMun = Inteiro(q->FieldByName("cmun_destinatario"), 0);

      m.vPrest.vTPrest = q->FieldByName("valor_servico").AsCurrency();
      m.vPrest.vRec = q->FieldByName("valor_receber").AsCurrency();
      cte::TCompCollectionItem& comp = m.vPrest.Comp.New();
      comp.xNome = "FRETE PESO";
      comp.vComp = m.vPrest.vTPrest;

      cte::TInfCarga& carga = m.infCTeNorm.infCarga;
      carga.vCarga = q->FieldByName("valor_carga").AsCurrency();
      carga.proPred = q->FieldByName("produto_predominante").AsString();
      carga.xOutCat = q->FieldByName("outras_caracteristicas").AsString();
      carga.vCargaAverb = q->FieldByName("valor_averbado").AsCurrency();
      cte::TInfQCollectionItem& quantidade = carga.infQ.New();
      quantidade.cUnid = dfe::StrToUnidMed(CodigoTarefasTransporte(q->FieldByName("unidade_medida").AsInteger(), 2));
      quantidade.qCarga = q->FieldByName("quantidade_carga").AsCurrency();
      quantidade.tpMed = TipoMedida(quantidade.cUnid);
      CarregaDocumentosCTe(codigo);
      m.infCTeNorm.rodo.RNTRC = q->FieldByName("rntrc").AsString();

      const rtl::Currency base = q->FieldByName("base_calculo_icms").AsCurrency();
      const rtl::Currency aliquota = q->FieldByName("aliquota_icms").AsCurrency();
      const rtl::Currency valor = q->FieldByName("valor_icms").AsCurrency();
      if (m.emit.enderEmit.UF != m.rem.enderReme.UF) {
        m.imp.ICMS.SituTrib = dfe::cstICMSOutraUF;
        m.imp.ICMS.ICMSOutraUF.CST = dfe::cstICMSOutraUF;
        m.imp.ICMS.ICMSOutraUF.vBCOutraUF = base;
        m.imp.ICMS.ICMSOutraUF.pICMSOutraUF = aliquota;
        m.imp.ICMS.ICMSOutraUF.vICMSOutraUF = valor;
      } else {
        m.imp.ICMS.SituTrib = dfe::cst90;
        m.imp.ICMS.ICMS90.CST = dfe::cst90;
        m.imp.ICMS.ICMS90.vBC = base;
        m.imp.ICMS.ICMS90.pICMS = aliquota;
        m.imp.ICMS.ICMS90.vICMS = valor;
      }
      m.imp.infAdFisco = q->FieldByName("info_adicional_fisco").AsString();
      m.imp.vTotTrib = q->FieldByName("valor_total_tributos").AsCurrency();
      m.imp.vTotDFe = q->FieldByName("valor_total_dfe").AsFloat();

      cte::TIBSCBS& ibs = m.imp.IBSCBS;
      ibs.CST = dfe::StrToCSTIBSCBS(q->FieldByName("cst_ibs").AsString());
      ibs.cClassTrib = q->FieldByName("classe_tributaria").AsString();
      if (!q->FieldByName("indicador_doacao").IsNull())
        ibs.indDoacao = dfe::StrToIndicadorEx(q->FieldByName("indicador_doacao").AsString());
      ibs.gIBSCBS.vBC = q->FieldByName("ibs_uf_base_calculo").AsFloat();
      ibs.gIBSCBS.gIBSUF.pIBS = q->FieldByName("ibs_uf_aliquota").AsFloat();
      ibs.gIBSCBS.gIBSUF.gRed.pRedAliq = q->FieldByName("ibs_uf_reducao_aliquota").AsFloat();
      ibs.gIBSCBS.gIBSUF.gRed.pAliqEfet = q->FieldByName("ibs_uf_aliquota_efetiva").AsFloat();
      ibs.gIBSCBS.gIBSUF.vIBS = q->FieldByName("ibs_uf_valor").AsFloat();
      ibs.gIBSCBS.gIBSMun.pIBS = q->FieldByName("ibs_mun_aliquota").AsFloat();
      ibs.gIBSCBS.gIBSMun.gRed.pRedAliq = q->FieldByName("ibs_mun_reducao_aliquota").AsFloat();
      ibs.gIBSCBS.gIBSMun.gRed.pAliqEfet = q->FieldByName("ibs_mun_aliquota_efetiva").AsFloat();
      ibs.gIBSCBS.gIBSMun.vIBS = q->FieldByName("ibs_mun_valor").AsFloat();
      ibs.gIBSCBS.gCBS.pCBS = q->FieldByName("cbs_aliquota").AsFloat();
      ibs.gIBSCBS.gCBS.gRed.pRedAliq = q->FieldByName("cbs_reducao_aliquota").AsFloat();
      ibs.gIBSCBS.gCBS.gRed.pAliqEfet = q->FieldByName("cbs_aliquota_efetiva").AsFloat();
      ibs.gIBSCBS.gCBS.vCBS = q->FieldByName("cbs_valor").AsFloat();
      ibs.gIBSCBS.vIBS = q->FieldByName("ibs_total").AsFloat();

      m.infRespTec.CNPJ = RespTecCNPJ;
      m.infRespTec.xContato = RespTecContato;
      m.infRespTec.email = RespTecEmail;
      m.infRespTec.fone = RespTecFone;

      try {
        cte_->Enviar(0, false, false);
      } catch (const rtl::Exception&) {
        // A refusal raises too: the answer, when one came, tells the authority's code.
        if (conhecimento.cStat() == 0 && cte_->WebServices().Enviar().cStat == 0) throw;
      }
      // The CT-e's own protocol holds the answer of a synchronous send; the batch's code
      // only says whether it was received.
      const cte::TCTeRecepcao& envio = cte_->WebServices().Enviar();
      const int cStat = conhecimento.cStat() != 0 ? conhecimento.cStat() : envio.cStat;
      const std::string motivo = conhecimento.cStat() != 0 ? conhecimento.Msg() : envio.xMotivo;
      const std::string chave = conhecimento.NumID();
      if (cStat == 100) {
        const auto u = Comando(
            "UPDATE cte_emissao SET status = 'E', chave_cte = :chave, protocolo = :protocolo, "
            "xml_enviado = :xml_enviado, xml_retorno = :xml_retorno, data_envio = NOW(), "
            "motivo = :motivo, tentativas_envio = tentativas_envio + 1 WHERE codigo = :codigo");
        u->ParamByName("chave").SetAsString(chave);
        u->ParamByName("protocolo").SetAsString(m.procCTe.nProt);
        u->ParamByName("xml_enviado").SetAsString(conhecimento.XMLAssinado());
        u->ParamByName("xml_retorno").SetAsString(envio.RetornoWS());
        u->ParamByName("motivo").SetAsString("CT-e autorizado com sucesso");
        u->ParamByName("codigo").SetAsInteger(codigo);
        u->ExecSQL();
        Log(form, rtl::Format("CT-e %d autorizado - Chave: %s", {codigo, chave}));
      } else if (cStat == 103 || cStat == 105) {
        // Received but not yet decided: it stays pending under its key and is asked for.
        const auto u = Comando(
            "UPDATE cte_emissao SET chave_cte = :chave, xml_enviado = :xml_enviado, "
            "motivo = :motivo WHERE codigo = :codigo");
        u->ParamByName("chave").SetAsString(chave);
        u->ParamByName("xml_enviado").SetAsString(conhecimento.XMLAssinado());
        u->ParamByName("motivo").SetAsString(rtl::Format("Em processamento %d: %s", {cStat, motivo}));
        u->ParamByName("codigo").SetAsInteger(codigo);
        u->ExecSQL();
        Log(form, rtl::Format("CT-e %d em processamento - Chave: %s", {codigo, chave}));
      } else {
        marcaErro(rtl::Format("Erro %d: %s", {cStat, motivo}));
        Log(form, rtl::Format("Erro CT-e %d: %s", {codigo, motivo}));
      }
    } catch (const std::exception& e) {
      marcaErro(std::string("Exceção: ") + e.what());
      Log(form, rtl::Format("Exceção CT-e %d: %s", {codigo, std::string(e.what())}));
    }
  }
}

// A pending CT-e sent before: authorised, still in processing (left as it is), refused, or
// unknown to the authority (true: it is sent now).
bool TTarefasTransporte::ConsultaPendente(TForm_TelaQuorvantix& form, const db::TQuery& q) {
  const int codigo = q.FieldByName("codigo").AsInteger();
  const std::string chave = q.FieldByName("chave_cte").AsString();
  cte_->Conhecimentos().Clear();
  const cte::TCTeConsulta& c = cte_->WebServices().Consulta();
  try {
    cte_->Consultar(chave);
  } catch (const rtl::Exception& e) {
    // No answer: the row waits for the next tick as it is.
    if (c.cStat == 0) {
      Log(form, rtl::Format("Erro consulta CT-e %s: %s", {chave, e.Message}));
      return false;
    }
  }
  if (c.cStat == 100) {
    const auto u = Comando(
        "UPDATE cte_emissao SET status = 'E', protocolo = :protocolo, xml_retorno = :xml_retorno, "
        "data_envio = NOW(), motivo = :motivo, tentativas_envio = tentativas_envio + 1 "
        "WHERE codigo = :codigo");
    u->ParamByName("protocolo").SetAsString(c.Protocolo);
    u->ParamByName("xml_retorno").SetAsString(c.RetornoWS());
    u->ParamByName("motivo").SetAsString("CT-e autorizado com sucesso");
    u->ParamByName("codigo").SetAsInteger(codigo);
    u->ExecSQL();
    Log(form, rtl::Format("CT-e %d autorizado - Chave: %s", {codigo, chave}));
  } else if (c.cStat == 217) {
    return true;
  } else if (c.cStat != 103 && c.cStat != 105) {
    const auto u = Comando(
        "UPDATE cte_emissao SET status = 'X', motivo = :motivo, "
        "tentativas_envio = tentativas_envio + 1 WHERE codigo = :codigo");
    u->ParamByName("motivo").SetAsString(rtl::Format("Erro %d: %s", {c.cStat, c.XMotivo}));
    u->ParamByName("codigo").SetAsInteger(codigo);
    u->ExecSQL();
    Log(form, rtl::Format("Erro CT-e %d: %s", {codigo, c.XMotivo}));
  }
  return false;
}

void TTarefasTransporte::ConsultaFilaCTe(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM cte_emissao WHERE status = 'E' AND ") +
                               kEmpresa + " AND chave_cte IS NOT NULL ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) return;
  Log(form, "Consultando " + std::to_string(q->RecordCount()) + " CT-e(s).");
  ConfiguraCTe();
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string chave = q->FieldByName("chave_cte").AsString();
    try {
      cte_->Conhecimentos().Clear();
      cte_->Consultar(chave);
      const cte::TCTeConsulta& c = cte_->WebServices().Consulta();
      const auto u = Comando(
          "UPDATE cte_emissao SET xml_retorno = :xml_retorno, motivo = :motivo WHERE chave_cte = :chave");
      u->ParamByName("xml_retorno").SetAsString(c.RetornoWS());
      u->ParamByName("motivo").SetAsString(rtl::Format("Status %d: %s", {c.cStat, c.XMotivo}));
      u->ParamByName("chave").SetAsString(chave);
      u->ExecSQL();
      Log(form, rtl::Format("Consulta CT-e %s: %s", {chave, c.XMotivo}));
    } catch (const std::exception& e) {
      Log(form, rtl::Format("Erro consulta CT-e %s: %s", {chave, std::string(e.what())}));
    }
  }
}

void TTarefasTransporte::CancelaFilaCTe(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM cte_emissao WHERE status = 'C' AND ") +
                               kEmpresa +
                               " AND chave_cte IS NOT NULL AND protocolo_cancelamento IS NULL "
                               "ORDER BY codigo LIMIT 10",
                           empresa);
  if (q->IsEmpty()) return;
  Log(form, "Cancelando " + std::to_string(q->RecordCount()) + " CT-e(s).");
  ConfiguraCTe();
  for (q->First(); !q->Eof(); q->Next()) {
    const int codigo = q->FieldByName("codigo").AsInteger();
    const std::string chave = q->FieldByName("chave_cte").AsString();
    std::string justificativa = rtl::Trim(q->FieldByName("motivo_cancelamento").AsString());
    if (justificativa.empty()) justificativa = "Cancelamento solicitado pelo usuário";
    try {
      cte_->Conhecimentos().Clear();
      cte_->EventoCTe().Evento().Clear();
      cte::TInfEvento& e = cte_->EventoCTe().Evento().New().InfEvento;
      e.chCTe = chave;
      e.CNPJ = rtl::OnlyNumber(empresa_->FieldByName("cnpj").AsString());
      e.dhEvento = rtl::Now();
      e.tpEvento = dfe::teCancelamento;
      e.nSeqEvento = 1;
      e.detEvento.nProt = q->FieldByName("protocolo").AsString();
      e.detEvento.xJust = justificativa;
      cte_->EnviarEvento(1);
      const cte::TRetInfEvento& r = cte_->EventoCTe().Evento().Items(0).RetInfEvento;
      if (r.cStat == 135) {
        const auto u = Comando(
            "UPDATE cte_emissao SET data_cancelamento = NOW(), protocolo_cancelamento = :protocolo, "
            "motivo = CONCAT(COALESCE(motivo, ''), ' | Cancelado com sucesso') WHERE codigo = :codigo");
        u->ParamByName("protocolo").SetAsString(r.nProt);
        u->ParamByName("codigo").SetAsInteger(codigo);
        u->ExecSQL();
        Log(form, rtl::Format("CT-e %d cancelado com sucesso", {codigo}));
      } else {
        Log(form, rtl::Format("Erro cancelamento CT-e %d: %s", {codigo, r.xMotivo}));
      }
    } catch (const std::exception& ex) {
      Log(form, rtl::Format("Exceção cancelamento CT-e %d: %s", {codigo, std::string(ex.what())}));
    }
  }
}

}  // namespace monitor

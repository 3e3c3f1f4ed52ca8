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
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/webservices/cte_web_services.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace monitor {

namespace {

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

using transporte::Ambiente;
using transporte::Comando;
using transporte::Converte;
using transporte::Inteiro;
using transporte::kEmpresa;
using transporte::Seleciona;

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
      m.ide.modal = dfe::StrToModal(transporte::Codigo(q->FieldByName("modal").AsInteger(), 2));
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
      quantidade.cUnid = dfe::StrToUnidMed(transporte::Codigo(q->FieldByName("unidade_medida").AsInteger(), 2));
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

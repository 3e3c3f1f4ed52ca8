#include "fiscal/nfse/providers/ipm_proprio.h"

#include <cmath>

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/codigos_municipio_tom.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using abrasf::AdicionarErro;
using dfe::tcDatVcto;
using dfe::tcDe10;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;

std::string TrocarIPM(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// TOM code of an IBGE code text; a code that is not a number counts as 0.
std::string TomIPM(const std::string& ibge) {
  return CodIBGEToCodTOM(rtl::StrToIntDef(rtl::Trim(ibge), 0));
}

const TRUViXmlNode* FilhoIPM(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string TextoIPM(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = FilhoIPM(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

// "dd/mm/yyyy" and an optional "hh:mm:ss" (cut at "-"); 0 for what is not a date.
rtl::TDateTime DataIPM(const std::string& data, std::string hora = "") {
  const std::string d = rtl::Trim(data);
  if (d.size() < 10 || d[2] != '/' || d[5] != '/') return 0;
  const int dia = rtl::StrToIntDef(d.substr(0, 2), 0), mes = rtl::StrToIntDef(d.substr(3, 2), 0),
            ano = rtl::StrToIntDef(d.substr(6, 4), 0);
  if (dia == 0 || mes == 0 || ano == 0) return 0;
  if (const std::size_t traco = hora.find('-'); traco != std::string::npos) hora.resize(traco);
  hora = rtl::Trim(hora);
  const auto parte = [&](std::size_t pos) {
    return pos < hora.size() ? rtl::StrToIntDef(hora.substr(pos, 2), 0) : 0;
  };
  return rtl::EncodeDateTime(ano, mes, dia, parte(0), parte(3), parte(6), 0);
}

std::string ZerosIPM(const std::string& s, std::size_t tamanho) {
  if (s.size() >= tamanho) return s.substr(0, tamanho);
  return std::string(tamanho - s.size(), '0') + s;
}

// One element "<tag>value</tag>", escaped.
std::string ElementoIPM(const char* tag, const std::string& valor) {
  return std::string("<") + tag + ">" + EscaparValorXml(valor) + "</" + tag + ">";
}

bool CarregarRetornoIPM(TNFSeWebserviceResponse& r, dfe::TRUViXmlDocument& doc) {
  if (r.ArquivoRetorno.empty()) {
    AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    return false;
  }
  doc.LoadFromXml(r.ArquivoRetorno);
  return doc.Root() != nullptr;
}

void ErroConexaoIPM(TNFSeWebserviceResponse& r, const std::exception& e) {
  AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
}

std::string NumeroRpsIPM(const TRUViXmlNode& no) {
  return TextoIPM(FilhoIPM(&no, "rps"), "nro_recibo_provisorio");
}

}  // namespace

// ---- Writers -------------------------------------------------------------------------------

void TNFSeW_IPM::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  gerarID_ = false;
  nrOcorrTagsTomador_ = 1;
  nrOcorrCodigoAtividade_ = -1;
  NrOcorrindDest = -1;
  GerarDest = false;
  GerargReeRepRes = false;
}

void TNFSeW_IPM101::DefinirOpcoes() {
  TNFSeW_IPM::DefinirOpcoes();
  gerarID_ = true;
  nrOcorrCodigoAtividade_ =
      Provider().GetConfigGeral().Params.ParamTemValor("GerarTag", "codigo_atividade") ? 1 : -1;
}

bool TNFSeW_IPM::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Opcoes().DecimalChar = ',';
  const TConfigGeral& g = Provider().GetConfigGeral();
  naoGerarGrupoRps_ = g.Params.TemParametro("NaoGerarGrupoRps");
  TNFSe& n = NFSe();
  Document().Clear();
  n.InfID.ID = n.IdentificacaoRps.Numero;
  Document().SetRoot(CriarElemento("nfse"));
  TRUViXmlNode& raiz = *Document().Root();
  if (gerarID_) raiz.SetAttribute(g.Identificador.empty() ? "Id" : g.Identificador, n.InfID.ID);
  if (FormatoDiscriminacao != fdNenhum) GerarDiscriminacao();

  const std::string rps = n.IdentificacaoRps.Numero + "." + n.IdentificacaoRps.Serie;
  const bool versaoPropria = VersaoNFSe == ve100 || VersaoNFSe == ve101;
  if (versaoPropria && Ambiente == dfe::taHomologacao) {
    if (!naoGerarGrupoRps_) Campo(raiz, tcStr, "#2", "identificador", 1, 80, 0, "nfseh_" + rps);
    Campo(raiz, tcStr, "#3", "nfse_teste", 1, 1, 1, "1");
  } else if (!naoGerarGrupoRps_) {
    Campo(raiz, tcStr, "#2", "identificador", 1, 80, 0, "nfse_" + rps);
  }
  GerarRps(raiz);
  GerarNF(raiz);
  GerarPrestador(raiz);
  GerarTomador(raiz);
  GerarItens(raiz);
  const TIBSCBSDPS& ibs = n.IBSCBS;
  if (!ibs.dest.xNome.empty() || !ibs.imovel.cCIB.empty() || !ibs.imovel.ender.CEP.empty() ||
      !ibs.imovel.ender.endExt.cEndPost.empty() || ibs.valores.trib.gIBSCBS.CST != dfe::cstNenhum)
    Anexar(raiz, GerarIBSCBS(ibs));
  if (n.Genericos.Count() > 0) GerarGenericos(raiz);
  if (n.SituacaoNfse == snNormal && VersaoNFSe == ve101) GerarFormaPagamento(raiz);
  return true;
}

void TNFSeW_IPM::GerarRps(TRUViXmlNode& raiz) {
  const TNFSe& n = NFSe();
  if (naoGerarGrupoRps_ || rtl::StrToIntDef(rtl::Trim(n.IdentificacaoRps.Numero), 0) < 1) return;
  TRUViXmlNode& rps = *raiz.AppendChild(CriarElemento("rps"));
  Campo(rps, tcStr, "#1", "nro_recibo_provisorio", 1, 12, 1, n.IdentificacaoRps.Numero,
        "Numero do RPS");
  Campo(rps, tcStr, "#1", "serie_recibo_provisorio", 1, 2, 1, n.IdentificacaoRps.Serie,
        "Serie do RPS");
  Campo(rps, tcDatVcto, "#1", "data_emissao_recibo_provisorio", 1, 10, 1, n.DataEmissaoRps,
        "Data de emissão");
  Campo(rps, tcStr, "#1", "hora_emissao_recibo_provisorio", 1, 8, 1,
        rtl::FormatDateTime("hh:nn:ss", n.DataEmissaoRps), "Hora de emissão");
}

void TNFSeW_IPM::GerarNF(TRUViXmlNode& raiz) {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  TRUViXmlNode& nf = *raiz.AppendChild(CriarElemento("nf"));
  if (n.SituacaoNfse == snCancelado) {
    Campo(nf, tcStr, "#1", "numero", 0, 9, 1, n.Numero);
    Campo(nf, tcStr, "#1", "situacao", 1, 1, 1, "C");
  }
  Campo(nf, tcDatVcto, "#1", "data_fato_gerador", 1, 10, 0, n.Competencia, "Data de emissão");
  Campo(nf, tcDe2, "#1", "valor_total", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
  Campo(nf, tcDe2, "#1", "valor_desconto", 1, 15, 0, v.DescontoIncondicionado,
        "Valor do desconto");
  Campo(nf, tcDe2, "#1", "valor_ir", 1, 15, 1, v.ValorIr);
  Campo(nf, tcDe2, "#1", "valor_inss", 1, 15, 0, v.ValorInss);
  Campo(nf, tcDe2, "#1", "valor_contribuicao_social", 1, 15, 0, v.ValorCsll);
  Campo(nf, tcDe2, "#1", "valor_rps", 1, 15, 0, v.OutrasRetencoes);
  if (v.RetidoPis == snNao) {
    TRUViXmlNode& pc = *nf.AppendChild(CriarElemento("pis_cofins"));
    const std::string cst = CSTPisNFSeToStr(v.CSTPis);
    Campo(pc, tcInt, "#1", "cst", 1, 2, 1, rtl::StrToIntDef(rtl::Trim(cst), 1));
    Campo(pc, tcStr, "#1", "tipo_retencao", 1, 1, 1, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
    Campo(pc, tcDe2, "#1", "base_calculo", 1, 15, 0, v.BaseCalculo);
    Campo(pc, tcDe2, "#1", "aliquota_pis", 1, 15, 0, v.AliquotaPis);
    Campo(pc, tcDe2, "#1", "aliquota_cofins", 1, 15, 0, v.AliquotaCofins);
  }
  Campo(nf, tcDe2, "#1", "valor_pis", 1, 15, 0, v.ValorPis, "Valor do PIS");
  Campo(nf, tcDe2, "#1", "valor_cofins", 1, 15, 0, v.ValorCofins, "Valor do COFINS");
  Campo(nf, tcStr, "#1", "observacao", 1, 1000, 0, n.OutrasInformacoes, "Outras Informações");
  const TgIBSCBS& declarado = n.IBSCBS.valores.trib.gIBSCBS;
  if (declarado.CST != dfe::cstNenhum && !declarado.cClassTrib.empty())
    GerarIBSCBSNFSeIPM(*this, nf, n.infNFSe.IBSCBS);
}

void GerarIBSCBSNFSeIPM(dfe::TRUViXmlWriter& w, TRUViXmlNode& pai, const TIBSCBSNfse& g) {
  const auto grupo = [&](TRUViXmlNode& p, const char* nome) -> TRUViXmlNode& {
    return *p.AppendChild(w.CriarElemento(nome));
  };
  const auto valor = [&](TRUViXmlNode& p, const char* tag, double v) {
    w.AnexarCampo(p, tcDe2, "#1", tag, 1, 15, 1, v);
  };
  // A rate with two decimals and its mark fits in six characters ("100,00").
  const auto taxa = [&](TRUViXmlNode& p, const char* tag, double v) {
    w.AnexarCampo(p, tcDe2, "#1", tag, 1, 6, 1, v);
  };
  TRUViXmlNode& ibs = grupo(pai, "IBSCBS");
  taxa(ibs, "pRedutor", g.pRedutor);
  w.AnexarCampo(ibs, tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, g.cLocalidadeIncid);
  TRUViXmlNode& valores = grupo(ibs, "valores");
  valor(valores, "vBC", g.valores.vBC);
  TRUViXmlNode& uf = grupo(valores, "uf");
  taxa(uf, "pIBSUF", g.valores.uf.pIBSUF);
  taxa(uf, "pRedAliqUF", g.valores.uf.pRedAliqUF);
  taxa(uf, "pAliqEfetUF", g.valores.uf.pAliqEfetUF);
  TRUViXmlNode& mun = grupo(valores, "mun");
  taxa(mun, "pIBSMun", g.valores.mun.pIBSMun);
  taxa(mun, "pRedAliqMun", g.valores.mun.pRedAliqMun);
  taxa(mun, "pAliqEfetMun", g.valores.mun.pAliqEfetMun);
  TRUViXmlNode& fed = grupo(valores, "fed");
  taxa(fed, "pCBS", g.valores.fed.pCBS);
  taxa(fed, "pRedAliqCBS", g.valores.fed.pRedAliqCBS);
  taxa(fed, "pAliqEfetCBS", g.valores.fed.pAliqEfetCBS);
  const TtotCIBS& t = g.totCIBS;
  TRUViXmlNode& tot = grupo(ibs, "totCIBS");
  valor(tot, "vTotNF", t.vTotNF);
  TRUViXmlNode& gIBS = grupo(tot, "gIBS");
  valor(gIBS, "vIBSTot", t.gIBS.vIBSTot);
  TRUViXmlNode& credIBS = grupo(gIBS, "gIBSCredPres");
  taxa(credIBS, "pCredPresIBS", t.gIBS.gIBSCredPres.pCredPresIBS);
  valor(credIBS, "vCredPresIBS", t.gIBS.gIBSCredPres.vCredPresIBS);
  TRUViXmlNode& ufTot = grupo(gIBS, "gIBSUFTot");
  valor(ufTot, "vDifUF", t.gIBS.gIBSUFTot.vDifUF);
  valor(ufTot, "vIBSUF", t.gIBS.gIBSUFTot.vIBSUF);
  TRUViXmlNode& munTot = grupo(gIBS, "gIBSMunTot");
  valor(munTot, "vDifMun", t.gIBS.gIBSMunTot.vDifMun);
  valor(munTot, "vIBSMun", t.gIBS.gIBSMunTot.vIBSMun);
  TRUViXmlNode& gCBS = grupo(tot, "gCBS");
  TRUViXmlNode& credCBS = grupo(gCBS, "gCBSCredPres");
  taxa(credCBS, "pCredPresCBS", t.gCBS.gCBSCredPres.pCredPresCBS);
  valor(credCBS, "vCredPresCBS", t.gCBS.gCBSCredPres.vCredPresCBS);
  valor(gCBS, "vDifCBS", t.gCBS.vDifCBS);
  valor(gCBS, "vCBS", t.gCBS.vCBS);
}

void TNFSeW_IPM::GerarPrestador(TRUViXmlNode& raiz) {
  const TNFSe& n = NFSe();
  TRUViXmlNode& p = *raiz.AppendChild(CriarElemento("prestador"));
  Campo(p, tcStr, "#1", "cpfcnpj", 11, 14, 1,
        rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj), "CNPJ(MF)");
  Campo(p, tcStr, "#1", "cidade", 1, 9, 0, TomIPM(n.Prestador.Endereco.CodigoMunicipio));
}

void TNFSeW_IPM::GerarTomador(TRUViXmlNode& raiz) {
  const TNFSe& n = NFSe();
  const TDadosTomador& t = n.Tomador;
  const int tt = nrOcorrTagsTomador_;
  TRUViXmlNode& no = *raiz.AppendChild(CriarElemento("tomador"));
  const std::string estrangeiro = rtl::Trim(t.IdentificacaoTomador.DocEstrangeiro);
  const std::string doc = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);
  std::string tipo = "J";
  if (!estrangeiro.empty())
    tipo = "E";
  else if ((t.IdentificacaoTomador.Tipo == tpPFNaoIdentificada ||
            t.IdentificacaoTomador.Tipo == tpPF) &&
           doc.size() < 14)
    tipo = "F";
  Campo(no, tcStr, "#1", "endereco_informado", 1, 1, 0,
        Provider().SimNaoOpcToStr(t.Endereco.EnderecoInformado));
  Campo(no, tcStr, "#1", "tipo", 1, 1, 1, tipo);
  if (tipo == "E") {
    Campo(no, tcStr, "#1", "identificador", 1, 20, 1, estrangeiro);
    Campo(no, tcStr, "#1", "estado", 1, 100, 1, t.Endereco.UF);
    Campo(no, tcStr, "#1", "pais", 1, 100, 1, t.Endereco.xPais);
  } else {
    Campo(no, tcStr, "#1", "cpfcnpj", 1, 14, tt, doc, "CNPJ(MF)");
    Campo(no, tcStr, "#1", "ie", 0, 16, tt, rtl::OnlyNumber(t.IdentificacaoTomador.InscricaoEstadual),
          "Inscrição Estadual");
  }
  Campo(no, tcStr, "#1", "nome_razao_social", 1, 100, tt, t.RazaoSocial, "Razão social ou Nome");
  Campo(no, tcStr, "#1", "sobrenome_nome_fantasia", 1, 100, tt, t.NomeFantasia);
  Campo(no, tcStr, "#1", "logradouro", 1, 70, tt, t.Endereco.Endereco, "Logradouro");
  Campo(no, tcStr, "#1", "email", 1, 100, tt, t.Contato.Email);
  Campo(no, tcStr, "#1", "numero_residencia", 1, 8, 0, t.Endereco.Numero, "Número do Logradouro");
  Campo(no, tcStr, "#1", "complemento", 1, 50, tt, t.Endereco.Complemento, "Complemento");
  Campo(no, tcStr, "#1", "ponto_referencia", 1, 100, tt, t.Endereco.PontoReferencia);
  Campo(no, tcStr, "#1", "bairro", 1, 30, tt, t.Endereco.Bairro, "Bairro");
  if (tipo == "E")
    Campo(no, tcStr, "#1", "cidade", 1, 100, tt, t.Endereco.xMunicipio);
  else
    Campo(no, tcStr, "#1", "cidade", 1, 9, tt, TomIPM(t.Endereco.CodigoMunicipio));
  Campo(no, tcStr, "#1", "cep", 1, 8, tt, rtl::OnlyNumber(t.Endereco.CEP));
  Campo(no, tcStr, "#1", "ddd_fone_comercial", 1, 3, tt, t.Contato.DDD, "DDD");
  Campo(no, tcStr, "#1", "fone_comercial", 1, 9, tt, t.Contato.Telefone);
  Campo(no, tcStr, "#1", "ddd_fone_residencial", 1, 3, tt, "", "DDD");
  Campo(no, tcStr, "#1", "fone_residencial", 1, 9, tt, "");
  Campo(no, tcStr, "#1", "ddd_fax", 1, 3, tt, "", "DDD");
  Campo(no, tcStr, "#1", "fone_fax", 1, 9, tt, "");
}

void TNFSeW_IPM::GerarItens(TRUViXmlNode& raiz) {
  const TNFSe& n = NFSe();
  TRUViXmlNode& itens = *raiz.AppendChild(CriarElemento("itens"));
  const std::string quebra = Provider().GetConfigGeral().QuebradeLinha;
  for (int k = 0; k < n.Servico.ItemServico.Count(); ++k) {
    const TItemServicoCollectionItem& i = n.Servico.ItemServico.Items(k);
    TRUViXmlNode& l = *itens.AppendChild(CriarElemento("lista"));
    Campo(l, tcStr, "#", "tributa_municipio_prestador", 1, 1, 1,
          Provider().SimNaoToStr(i.TribMunPrestador));
    Campo(l, tcStr, "#", "codigo_local_prestacao_servico", 1, 9, 1, TomIPM(i.CodMunPrestacao));
    Campo(l, tcStr, "#", "unidade_codigo", 1, 9, 0, UnidadeToStr(i.TipoUnidade));
    Campo(l, tcDe10, "#", "unidade_quantidade", 1, 15, 0, i.Quantidade);
    Campo(l, tcDe10, "#", "unidade_valor_unitario", 1, 15, 0, i.ValorUnitario);
    Campo(l, tcStr, "#", "codigo_item_lista_servico", 1, 9, 1, rtl::OnlyNumber(i.ItemListaServico));
    const std::string nbs = rtl::Trim(i.CodigoNBS).empty() ? n.Servico.CodigoNBS : i.CodigoNBS;
    Campo(l, tcStr, "#", "codigo_nbs", 1, 9, 0, rtl::OnlyNumber(nbs));
    Campo(l, tcStr, "#", "codigo_atividade", 1, 9, nrOcorrCodigoAtividade_,
          rtl::OnlyNumber(i.CodigoCnae));
    const std::string descricao = i.Descricao.empty() ? n.Servico.Discriminacao : i.Descricao;
    Campo(l, tcStr, "#", "descritivo", 1, 1000, 1, TrocarIPM(descricao, Opcoes().QuebraLinha, quebra));
    Campo(l, tcDe4, "#", "aliquota_item_lista_servico", 1, 15, 1,
          i.Aliquota != 0 ? i.Aliquota : n.Servico.Valores.Aliquota);
    Campo(l, tcInt, "#", "situacao_tributaria", 1, 4, 1, i.SituacaoTributaria);
    Campo(l, tcDe2, "#", "valor_tributavel", 1, 15, 0, i.ValorTributavel);
    Campo(l, tcDe2, "#", "valor_deducao", 1, 15, 0, i.ValorDeducoes);
    Campo(l, tcDe2, "#", "valor_desconto_incondicional", 1, 15, 0, i.DescontoIncondicionado);
    const bool retido = i.SituacaoTributaria == 3 || i.SituacaoTributaria == 4;
    Campo(l, tcDe2, "#", "valor_issrf", 1, 15, retido ? 1 : 0, i.ValorISSRetido,
          "Valor do Imposto sobre Serviço");
    Campo(l, tcStr, "#", "cno", 1, 15, 0, i.CodCNO);
  }
  // The system takes at most ten items; the alert names the occurrence rule.
  if (n.Servico.ItemServico.Count() > 10)
    ListaDeAlertas().Add("lista: Máximo 10 ocorrências (informadas " +
                         std::to_string(n.Servico.ItemServico.Count()) + ")");
}

void TNFSeW_IPM::GerarGenericos(TRUViXmlNode& raiz) {
  TRUViXmlNode& g = *raiz.AppendChild(CriarElemento("genericos"));
  for (int k = 0; k < NFSe().Genericos.Count(); ++k) {
    const TGenericosCollectionItem& e = NFSe().Genericos.Items(k);
    TRUViXmlNode& l = *g.AppendChild(CriarElemento("linha"));
    Campo(l, tcStr, "#", "titulo", 1, 50, 0, e.Titulo, "Título do campo livre");
    Campo(l, tcStr, "#", "descricao", 1, 200, 0, e.Descricao, "Conteúdo do campo livre.");
  }
}

void TNFSeW_IPM::GerarFormaPagamento(TRUViXmlNode& raiz) {
  const TCondicaoPagamento& c = NFSe().CondicaoPagamento;
  TRUViXmlNode& f = *raiz.AppendChild(CriarElemento("forma_pagamento"));
  Campo(f, tcStr, "#1", "tipo_pagamento", 1, 1, 1, Provider().CondicaoPagToStr(c.Condicao));
  if (c.QtdParcela < 1) return;
  TRUViXmlNode& ps = *f.AppendChild(CriarElemento("parcelas"));
  for (int k = 0; k < c.Parcelas.Count(); ++k) {
    const TParcelasCollectionItem& p = c.Parcelas.Items(k);
    TRUViXmlNode& no = *ps.AppendChild(CriarElemento("parcela"));
    Campo(no, tcStr, "#", "numero", 1, 2, 1, p.Parcela);
    Campo(no, tcDe2, "#", "valor", 1, 15, 1, p.Valor);
    Campo(no, tcDatVcto, "#", "data_vencimento", 10, 10, 1, p.DataVencimento);
  }
}

// ---- Reader --------------------------------------------------------------------------------

bool TNFSeR_IPM::XmlEhNFSe(const std::string& xml) {
  return xml.find("nfse") != std::string::npos;
}

std::string TNFSeR_IPM::NormatizarXml(const std::string& xml) {
  const std::size_t html = xml.find("<codigo_html>");
  return html == std::string::npos ? xml : xml.substr(0, html) + "</retorno>";
}

bool TNFSeR_IPM::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  struct TLiberar {
    dfe::TRUViXmlDocument& d;
    ~TLiberar() { d.Clear(); }
  } liberar{Document()};
  return LerXmlNfse(raiz);
}

bool TNFSeR_IPM::LerXmlNfse(const TRUViXmlNode& no) {
  const TRUViXmlNode* filho = Filho(&no, "nfse");
  const TRUViXmlNode* g = filho != nullptr ? filho : &no;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  bool ok = true;

  if (const TRUViXmlNode* rps = Filho(g, "rps")) {
    n.DataEmissao = DataIPM(Texto(rps, "data_emissao_recibo_provisorio"),
                            Texto(rps, "hora_emissao_recibo_provisorio"));
    n.DataEmissaoRps = n.DataEmissao;
    n.IdentificacaoRps.Numero = Texto(rps, "nro_recibo_provisorio");
    n.IdentificacaoRps.Serie = Texto(rps, "serie_recibo_provisorio");
  }

  if (const TRUViXmlNode* tom = Filho(g, "tomador")) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(tom, "nome_razao_social");
    t.NomeFantasia = Texto(tom, "sobrenome_nome_fantasia");
    t.Endereco.EnderecoInformado = Provider().StrToSimNaoOpc(ok, Texto(tom, "endereco_informado"));
    t.Endereco.Endereco = Texto(tom, "logradouro");
    t.Endereco.Numero = Texto(tom, "numero_residencia");
    t.Endereco.Complemento = Texto(tom, "complemento");
    t.Endereco.PontoReferencia = Texto(tom, "ponto_referencia");
    t.Endereco.Bairro = Texto(tom, "bairro");
    std::string doc = rtl::OnlyNumber(Texto(tom, "cpfcnpj"));
    const std::string tipo = Texto(tom, "tipo");
    if (tipo != "E") {
      t.Endereco.CodigoMunicipio = CodTOMToCodIBGE(Texto(tom, "cidade"));
      t.Endereco.CEP = Texto(tom, "cep");
      std::string uf;
      t.Endereco.xMunicipio =
          ObterNomeMunicipioUF(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0), uf);
      if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
      if (tipo != "J" && tipo != "2") {
        doc = ZerosIPM(doc, 11);
        t.IdentificacaoTomador.Tipo = tpPF;
      } else {
        doc = ZerosIPM(doc, 14);
        t.IdentificacaoTomador.Tipo = t.Endereco.CodigoMunicipio != n.Prestador.Endereco.CodigoMunicipio
                                          ? tpPJforaMunicipio
                                          : tpPJdoMunicipio;
      }
      t.IdentificacaoTomador.InscricaoEstadual = Texto(tom, "ie");
    } else {
      t.IdentificacaoTomador.DocEstrangeiro = Texto(tom, "identificador");
      t.Endereco.UF = Texto(tom, "estado");
      t.Endereco.xPais = Texto(tom, "pais");
      t.Endereco.xMunicipio = Texto(tom, "cidade");
    }
    t.IdentificacaoTomador.CpfCnpj = doc;
    t.Contato.DDD = Texto(tom, "ddd_fone_comercial");
    t.Contato.Telefone = Texto(tom, "fone_comercial");
    t.Contato.Email = Texto(tom, "email");
  }

  if (const TRUViXmlNode* p = Filho(g, "prestador")) {
    n.Prestador.IdentificacaoPrestador.CpfCnpj = ZerosIPM(rtl::OnlyNumber(Texto(p, "cpfcnpj")), 14);
    n.Prestador.Endereco.CodigoMunicipio = CodTOMToCodIBGE(Texto(p, "cidade"));
    std::string uf;
    n.Prestador.Endereco.xMunicipio =
        ObterNomeMunicipioUF(rtl::StrToIntDef(n.Prestador.Endereco.CodigoMunicipio, 0), uf);
    if (n.Prestador.Endereco.UF.empty()) n.Prestador.Endereco.UF = uf;
  }

  if (const TRUViXmlNode* itens = Filho(g, "itens")) {
    v.ValorIssRetido = v.BaseCalculo = v.ValorIss = v.ValorInss = v.Aliquota = 0;
    v.DescontoIncondicionado = 0;
    auto lista = itens->Childrens().FindAllAnyNs("lista");
    if (lista.empty()) lista = itens->Childrens().FindAllAnyNs("item");
    for (const TRUViXmlNode* e : lista) {
      TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
      i.TribMunPrestador = Provider().StrToSimNao(ok, Texto(e, "tributa_municipio_prestador"));
      i.CodMunPrestacao = CodTOMToCodIBGE(Texto(e, "codigo_local_prestacao_servico"));
      i.ItemListaServico = Texto(e, "codigo_item_lista_servico");
      i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
      if (const std::string u = Texto(e, "unidade_codigo"); !u.empty())
        i.TipoUnidade = StrToUnidade(ok, u);
      if (const std::string c = Texto(e, "codigo_atividade"); !c.empty())
        i.CodigoCnae = ZerosIPM(c, 9);
      i.Quantidade = Decimal(e, "unidade_quantidade", tcDe10);
      i.ValorUnitario = Decimal(e, "unidade_valor_unitario", tcDe10);
      i.Descricao = ComQuebras(Texto(e, "descritivo"));
      i.Aliquota = Decimal(e, "aliquota_item_lista_servico");
      i.SituacaoTributaria = Inteiro(e, "situacao_tributaria");
      i.ValorTributavel = Decimal(e, "valor_tributavel");
      i.BaseCalculo = i.ValorTributavel;
      i.ValorDeducoes = Decimal(e, "valor_deducao");
      i.ValorISSRetido = Decimal(e, "valor_issrf");
      i.DescontoIncondicionado = Decimal(e, "valor_desconto_incondicional");
      i.CodCNO = Texto(e, "cno");
      if (i.Quantidade == 0) i.Quantidade = 1;
      if (i.ValorUnitario == 0) i.ValorUnitario = i.ValorTributavel;
      if (i.ValorTotal == 0) i.ValorTotal = i.ValorUnitario * i.Quantidade;
      i.ValorISS = i.Aliquota * i.BaseCalculo / 100;
      v.Aliquota = i.Aliquota;
      v.ValorIssRetido += i.ValorISSRetido;
      v.BaseCalculo += i.BaseCalculo;
      v.ValorIss += i.ValorISS;
      v.DescontoIncondicionado += i.DescontoIncondicionado;
      v.ValorInss += Decimal(e, "valor_inss");
    }
    if (v.ValorIssRetido > 0) v.IssRetido = stRetencao;
    if (n.Servico.ItemServico.Count() > 0) {
      const TItemServicoCollectionItem& primeiro = n.Servico.ItemServico.Items(0);
      n.Servico.CodigoMunicipio = primeiro.CodMunPrestacao;
      if (!n.Servico.CodigoMunicipio.empty()) {
        std::string uf;
        const std::string nome =
            ObterNomeMunicipioUF(rtl::StrToIntDef(n.Servico.CodigoMunicipio, 0), uf);
        n.Servico.MunicipioPrestacaoServico = nome + "/" + uf;
      }
      n.Servico.MunicipioIncidencia =
          rtl::StrToIntDef(primeiro.TribMunPrestador == snNao ? n.Tomador.Endereco.CodigoMunicipio
                                                              : n.Servico.CodigoMunicipio,
                           0);
      if (std::to_string(n.Servico.MunicipioIncidencia) == n.Servico.CodigoMunicipio) {
        n.Servico.xMunicipioIncidencia = n.Servico.MunicipioPrestacaoServico;
      } else if (n.Servico.MunicipioIncidencia > 0) {
        std::string uf;
        const std::string nome = ObterNomeMunicipioUF(n.Servico.MunicipioIncidencia, uf);
        n.Servico.xMunicipioIncidencia = nome + "/" + uf;
      }
    }
  }

  if (const TRUViXmlNode* nf = Filho(g, "nf")) {
    n.Numero = Texto(nf, "numero");
    n.CodigoVerificacao = Texto(nf, "codigo_autenticidade");
    if (rtl::Trim(n.CodigoVerificacao).empty())
      n.CodigoVerificacao = Texto(nf, "cod_verificador_autenticidade");
    n.ChaveAcesso = Texto(nf, "chave_acesso_nfse_nacional");
    n.Link = TrocarIPM(Texto(nf, "link_nfse"), "&amp;", "&");
    n.Competencia = DataIPM(Texto(nf, "data_fato_gerador"));
    if (n.Competencia == 0) n.Competencia = DataIPM(Texto(nf, "data_fato"));
    if (n.Numero.empty()) {
      n.Numero = Texto(nf, "numero_nfse");
      n.SeriePrestacao = Texto(nf, "serie_nfse");
      n.DataEmissao = DataIPM(Texto(nf, "data_nfse"), Texto(nf, "hora_nfse"));
    }
    n.SituacaoNfse = Texto(nf, "situacao") == "C"
                         ? snCancelado
                         : StrToStatusNFSe(ok, Texto(nf, "situacao_codigo_nfse"));
    n.OutrasInformacoes = ComQuebras(Texto(nf, "observacao"));
    v.ValorServicos = Decimal(nf, "valor_total");
    v.ValorIr = Decimal(nf, "valor_ir");
    v.ValorInss = Decimal(nf, "valor_inss");
    v.ValorCsll = Decimal(nf, "valor_contribuicao_social");
    v.ValorPis = Decimal(nf, "valor_pis");
    v.ValorCofins = Decimal(nf, "valor_cofins");
    if (v.DescontoIncondicionado == 0) v.DescontoIncondicionado = Decimal(nf, "valor_desconto");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes +
                                            v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }

  if (const TRUViXmlNode* fp = Filho(g, "forma_pagamento")) {
    TCondicaoPagamento& c = n.CondicaoPagamento;
    c.Condicao = Provider().StrToCondicaoPag(ok, Texto(fp, "tipo_pagamento"));
    if (const TRUViXmlNode* ps = Filho(fp, "parcelas"))
      for (const TRUViXmlNode* e : ps->Childrens().FindAllAnyNs("parcela")) {
        TParcelasCollectionItem& p = c.Parcelas.New();
        p.Parcela = Texto(e, "numero");
        p.Valor = Decimal(e, "valor");
        p.DataVencimento = DataIPM(Texto(e, "data_vencimento"));
      }
    c.QtdParcela = c.Parcelas.Count();
  }
  return true;
}

// ---- Clients -------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceIPM::AjustarRetorno(const std::string& texto) {
  if (const std::size_t html = texto.find("<codigo_html>"); html != std::string::npos)
    return texto.substr(0, html) + "</retorno>";
  if (texto.find('<') != std::string::npos) return texto;
  return "<retorno><mensagem><codigo>999</codigo><Mensagem>" + EscaparValorXml(texto) +
         "</Mensagem></mensagem></retorno>";
}

std::string TRUViNFSeXWebserviceIPM::TratarRetornoIPM(const std::string& aXML) {
  if (aXML.find("%PDF-") != std::string::npos) return aXML;
  std::string t = RemoverDeclaracaoXML(ConverterXMLParaUTF8(aXML));
  const std::size_t chave = t.find("{\"");
  if (chave != std::string::npos && t.find("\":\"") != std::string::npos) {
    const rtl::TJson json = rtl::TJson::Parse(t.substr(chave));
    const rtl::TJson ret = json["retorno"];
    // Without "retorno" (the DANFSE's not-found and error answers) the reader gets the JSON.
    if (ret.IsNull()) return t;
    std::string codigo = rtl::Trim(ret["code"].AsString());
    if (codigo.empty() && ret["code"].IsNumber()) codigo = std::to_string(ret["code"].AsInteger());
    codigo = ZerosIPM(codigo, std::max<std::size_t>(codigo.size(), 5));
    return "<retorno><mensagem><codigo>" + EscaparValorXml(codigo) + "</codigo><Mensagem>" +
           EscaparValorXml(ret["msg"].AsString()) + "</Mensagem><Correcao></Correcao></mensagem>" +
           "</retorno>";
  }
  t = AjustarRetorno(ConteudoDoElementoBody(t));
  if (t.find('<') == std::string::npos || t.find('>') == std::string::npos)
    t = "<retorno><mensagem><codigo></codigo><Mensagem>" + EscaparValorXml(t) +
        "</Mensagem><Correcao></Correcao></mensagem></retorno>";
  return rtl::Trim(RemoverDeclaracaoXML(t));
}

std::string TRUViNFSeXWebserviceIPM::TratarXmlRetornado(const std::string& aXML) {
  return TratarRetornoIPM(aXML);
}

// Every service of both layouts posts the message as it is and takes the answer whole.
#define QV_IPM_SERVICOS(Cliente)                                                            \
  std::string Cliente::Chamar(const std::string& aMSG) {                                    \
    SetMsgOrig(aMSG);                                                                       \
    return Executar("", aMSG, {}, {});                                                      \
  }                                                                                         \
  std::string Cliente::GerarNFSe(const std::string&, const std::string& m) { return Chamar(m); } \
  std::string Cliente::ConsultarLote(const std::string&, const std::string& m) {            \
    return Chamar(m);                                                                       \
  }                                                                                         \
  std::string Cliente::ConsultarNFSePorRps(const std::string&, const std::string& m) {      \
    return Chamar(m);                                                                       \
  }                                                                                         \
  std::string Cliente::ConsultarNFSe(const std::string&, const std::string& m) {            \
    return Chamar(m);                                                                       \
  }                                                                                         \
  std::string Cliente::Cancelar(const std::string&, const std::string& m) { return Chamar(m); } \
  std::string Cliente::ObterDANFSE(const std::string&, const std::string& m) {              \
    return Chamar(m);                                                                       \
  }

QV_IPM_SERVICOS(TRUViNFSeXWebserviceIPM)
QV_IPM_SERVICOS(TRUViNFSeXWebserviceIPM101)
#undef QV_IPM_SERVICOS

std::string TRUViNFSeXWebserviceIPM101::TratarXmlRetornado(const std::string& aXML) {
  return TRUViNFSeXWebserviceIPM::TratarRetornoIPM(aXML);
}

void TRUViNFSeXWebserviceIPM101::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  if (!Owner().Provider()->GetConfigGeral().UseAuthorizationHeader) return;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  headers.AddHeader("Authorization", AutorizacaoBasicIPM(e.WSUser, e.WSSenha));
}

std::string AutorizacaoBasicIPM(const std::string& usuario, const std::string& senha) {
  return "Basic " + rtl::EncodeBase64(rtl::Utf8ToCp1252(usuario + ":" + senha));
}

// ---- Providers -----------------------------------------------------------------------------

void TRUViNFSeProviderIPM::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  TConfigAssinar& a = ConfigAssinar();
  a.RpsGerarNFSe = g.Params.ParamTemValor("Assinar", "AssRpsGerarNfse");
  a.CancelarNFSe = g.Params.ParamTemValor("Assinar", "AssCancelarNfse");
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.FormatoArqEnvioSoap = tfaTxt;
  g.ImprimirOptanteSN = false;
  g.UseCertificateHTTP = a.RpsGerarNFSe || a.CancelarNFSe;
  g.CancPreencherMotivo = true;
  g.Autenticacao.RequerCertificado = a.RpsGerarNFSe || a.CancelarNFSe;
  g.Autenticacao.RequerLogin = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse =
      s.ObterDANFSE = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  DefinirTodosNameSpaces("");
  ConfigMsgDados().XmlRps.InfElemento = "nfse";
  ConfigMsgDados().XmlRps.DocElemento = "nfse";
  ConfigMsgDados().CancelarNFSe.InfElemento = "nfse";
  ConfigMsgDados().CancelarNFSe.DocElemento = "nfse";
  ConfigSchemas().Validar = false;
}

void TRUViNFSeProviderIPM101::DefinirConfiguracao() {
  TRUViNFSeProviderIPM::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderIPM::CriarGravadorXml(TNFSe&) {
  return TNFSeWClass::Criar<TNFSeW_IPM>(*this);
}
std::unique_ptr<TNFSeRClass> TRUViNFSeProviderIPM::CriarLeitorXml(TNFSe&) {
  return TNFSeRClass::Criar<TNFSeR_IPM>(*this);
}
std::unique_ptr<TNFSeWClass> TRUViNFSeProviderIPM101::CriarGravadorXml(TNFSe&) {
  return TNFSeWClass::Criar<TNFSeW_IPM101>(*this);
}
std::unique_ptr<TNFSeRClass> TRUViNFSeProviderIPM101::CriarLeitorXml(TNFSe&) {
  return TNFSeRClass::Criar<TNFSeR_IPM101>(*this);
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderIPM::NovoCliente(TMetodo metodo,
                                                                        const std::string& mime,
                                                                        const std::string& url) {
  return std::make_unique<TRUViNFSeXWebserviceIPM>(Owner(), metodo, url, method_, mime);
}
std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderIPM101::NovoCliente(
    TMetodo metodo, const std::string& mime, const std::string& url) {
  return std::make_unique<TRUViNFSeXWebserviceIPM101>(Owner(), metodo, url, method_, mime);
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderIPM::CriarClienteWebService(
    TMetodo metodo) {
  std::string url = URLObrigatoria(metodo);
  TConfigGeral& g = ConfigGeral();
  std::string mime;
  if (metodo == tmObterDANFSE) {
    mime = "application/json";
    url += path_;
    g.UseCertificateHTTP = true;
    g.FormatoArqEnvioSoap = tfaJson;
    g.UseAuthorizationHeader = false;
  } else {
    g.UseCertificateHTTP = false;
    g.FormatoArqEnvioSoap = tfaXml;
    g.UseAuthorizationHeader = true;
    mime = "text/xml";
    method_ = "POST";
    if (url.find("?pg=rest") == std::string::npos) url += parametro_;
  }
  return NovoCliente(metodo, mime, url);
}

std::string TRUViNFSeProviderIPM::SufixoIPM(const std::string& padrao) {
  const TRUViNFSeXConfigParams& p = ConfigGeral().Params;
  if (p.ParamTemValor("ParametroExtra", "nenhum")) return "";
  if (p.ParamTemValor("ParametroExtra", "eletron=1")) return "?eletron=1";
  return padrao;
}

std::string TRUViNFSeProviderIPM::PrepararRpsParaLote(const std::string& xml) { return xml; }

void TRUViNFSeProviderIPM::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  parametro_ = SufixoIPM("?eletron=1");
  r.ArquivoEnvio = p.Xml;
}

void TRUViNFSeProviderIPM::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return AdicionarErro(r, "X101", "Número do Protocolo não informado.");
  parametro_ = SufixoIPM("?formato_saida=2");
  r.ArquivoEnvio =
      "<nfse><pesquisa>" + ElementoIPM("codigo_autenticidade", r.Protocolo) + "</pesquisa></nfse>";
}

void TRUViNFSeProviderIPM::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) return AdicionarErro(r, "X103", "Série do Rps não informada.");
  parametro_ = SufixoIPM("?formato_saida=2");
  const std::string tom = CodIBGEToCodTOM(Owner().Configuracoes().Geral().CodigoMunicipio());
  const std::string filhos = ElementoIPM("cidade", tom) +
                             ElementoIPM("serie_rps", rtl::OnlyNumber(r.SerieRps)) +
                             ElementoIPM("numero_rps", rtl::OnlyNumber(r.NumeroRps));
  r.ArquivoEnvio = ConfigGeral().Versao == ve101
                       ? "<nfse><pesquisa>" + filhos + "</pesquisa></nfse>"
                       : "<consulta_rps>" + filhos + "</consulta_rps>";
}

void TRUViNFSeProviderIPM101::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  TRUViNFSeProviderIPM::PrepararConsultaNFSeporRps(r);
}

void TRUViNFSeProviderIPM::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& c = r.InfConsultaNFSe;
  parametro_ = SufixoIPM("?formato_saida=2");
  const std::string serie = ConfigGeral().Versao == ve101 ? "serie_nfse" : "serie";
  std::string filhos;
  switch (c.tpConsulta) {
    case tcPorNumero:
      if (c.NumeroIniNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
      if (c.SerieNFSe.empty()) return AdicionarErro(r, "X112", "Série da NFSe não informada.");
      if (c.CadEconomico.empty())
        return AdicionarErro(r, "X121", "Cadastro Econômico não informado.");
      filhos = ElementoIPM("numero", rtl::OnlyNumber(c.NumeroIniNFSe)) +
               ElementoIPM(serie.c_str(), rtl::OnlyNumber(c.SerieNFSe)) +
               ElementoIPM("cadastro", rtl::OnlyNumber(c.CadEconomico));
      break;
    case tcPorPeriodo: {
      if (c.DataInicial == 0) return AdicionarErro(r, "X115", "Data Inicial não informada.");
      if (c.DataFinal == 0) return AdicionarErro(r, "X116", "Data Final não informada.");
      const std::string& cnpj = Owner().Configuracoes().Geral().Emitente().CNPJ;
      if (cnpj.empty()) return AdicionarErro(r, "X130", "Emitente.CNPJ não informado.");
      filhos = ElementoIPM("data_fato_gerador_inicial", rtl::FormatDateTime("dd/mm/yyyy", c.DataInicial)) +
               ElementoIPM("data_fato_gerador_final", rtl::FormatDateTime("dd/mm/yyyy", c.DataFinal)) +
               ElementoIPM("cpfcnpj", cnpj) + ElementoIPM("tipo_servico", "1");
      break;
    }
    case tcPorCodigoVerificacao:
      if (c.CodVerificacao.empty())
        return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
      filhos = ElementoIPM("codigo_autenticidade", c.CodVerificacao);
      break;
    default:
      return;
  }
  r.ArquivoEnvio = "<nfse><pesquisa>" + filhos + "</pesquisa></nfse>";
}

void TRUViNFSeProviderIPM::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe.tpConsulta == tcPorCodigoVerificacao) return;
  TRUViNFSeProviderProprio::AssinarConsultaNFSe(r);
}

void TRUViNFSeProviderIPM::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.SerieNFSe.empty()) return AdicionarErro(r, "X112", "Série da NFSe não informada.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  parametro_ = SufixoIPM("?eletron=1");
  const TGeralConfNFSe& geral = Owner().Configuracoes().Geral();
  std::string cnpj;
  for (const char ch : geral.Emitente().CNPJ)
    if (std::isalnum(static_cast<unsigned char>(ch))) cnpj += ch;
  cnpj = rtl::UpperCase(cnpj);
  const std::string tom = CodIBGEToCodTOM(geral.CodigoMunicipio());
  const std::string prestador =
      "<prestador>" + ElementoIPM("cpfcnpj", cnpj) + ElementoIPM("cidade", tom) + "</prestador>";
  if (ConfigGeral().Params.TemParametro("SolicitarCancelamento")) {
    std::string nota = ElementoIPM("numero", c.NumeroNFSe) + ElementoIPM("serie", c.SerieNFSe) +
                       ElementoIPM("observacao", c.MotCancelamento);
    if (!c.NumeroNFSeSubst.empty())
      nota += "<substituta>" + ElementoIPM("numero", c.NumeroNFSeSubst) +
              ElementoIPM("serie", c.SerieNFSeSubst) + "</substituta>";
    r.ArquivoEnvio = "<solicitacao_cancelamento>" + prestador + "<documentos><nfse>" + nota +
                     "</nfse></documentos></solicitacao_cancelamento>";
    return;
  }
  std::string nf = ElementoIPM("numero", c.NumeroNFSe);
  if (ConfigGeral().Versao == ve101) nf += ElementoIPM("serie_nfse", c.SerieNFSe);
  nf += ElementoIPM("situacao", "C") + ElementoIPM("observacao", c.MotCancelamento);
  const std::string id = ConfigAssinar().CancelarNFSe ? " Id=\"nota\"" : "";
  r.ArquivoEnvio = "<nfse" + id + "><nf>" + nf + "</nf>" + prestador + "</nfse>";
}

void TRUViNFSeProviderIPM::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (r.ChaveNFSe.empty()) return AdicionarErro(r, "X118", "Chave da NFSe não informada.");
  path_ = "/danfse/" + r.ChaveNFSe;
  r.Metodo = tmObterDANFSE;
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

// ---- Conversions ---------------------------------------------------------------------------

std::string TRUViNFSeProviderIPM::SimNaoToStr(TnfseSimNao t) { return t == snSim ? "1" : "0"; }

TnfseSimNao TRUViNFSeProviderIPM::StrToSimNao(bool& ok, const std::string& s) {
  ok = true;
  const std::string u = rtl::UpperCase(rtl::Trim(s));
  return u == "1" || u == "S" ? snSim : snNao;
}

std::string TRUViNFSeProviderIPM::SimNaoOpcToStr(TnfseSimNaoOpc t) {
  return t == snoSim ? "1" : t == snoNao ? "0" : "";
}

TnfseSimNaoOpc TRUViNFSeProviderIPM::StrToSimNaoOpc(bool& ok, const std::string& s) {
  ok = true;
  const std::string u = rtl::UpperCase(rtl::Trim(s));
  if (u.empty()) return snoNenhum;
  return u == "1" || u == "S" ? snoSim : snoNao;
}

namespace {
constexpr TnfseCondicaoPagamento kCondicoesIPM[] = {cpAVista,         cpAPrazo,        cpDeposito,
                                                    cpNaApresentacao, cpCartaoDebito,
                                                    cpCartaoCredito,  cpCheque,        cpPIX};
}

std::string TRUViNFSeProviderIPM::CondicaoPagToStr(TnfseCondicaoPagamento t) {
  for (std::size_t k = 0; k < std::size(kCondicoesIPM); ++k)
    if (kCondicoesIPM[k] == t) return std::to_string(k + 1);
  return "1";
}

TnfseCondicaoPagamento TRUViNFSeProviderIPM::StrToCondicaoPag(bool& ok, const std::string& s) {
  ok = true;
  const int k = rtl::StrToIntDef(rtl::Trim(s), 0);
  return k >= 1 && k <= 8 ? kCondicoesIPM[k - 1] : cpAVista;
}

// ---- Answers -------------------------------------------------------------------------------

void TRUViNFSeProviderIPM::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                               TNFSeWebserviceResponse& r,
                                               const std::string& elementoLista,
                                               const std::string& elementoMensagem) {
  if (raiz == nullptr) return;
  const TRUViXmlNode* grupo = elementoMensagem.empty() ? nullptr
                                                       : FilhoIPM(raiz, elementoMensagem.c_str());
  if (grupo == nullptr) grupo = raiz;
  for (const TRUViXmlNode* m : grupo->Childrens().FindAllAnyNs(elementoLista)) {
    std::string texto = TextoIPM(m, "Mensagem");
    std::string codigo = TextoIPM(m, "codigo");
    if (texto.empty()) {
      texto = codigo;
      if (texto.size() > 5) {
        if (texto.rfind("XSD Error", 0) == 0) {
          codigo = rtl::OnlyNumber(texto.substr(10, 5));
          texto = rtl::Trim(texto.size() > 15 ? texto.substr(15) : "");
        } else {
          codigo = rtl::Trim(texto.substr(0, 5));
          if (!codigo.empty() && rtl::OnlyNumber(codigo) == codigo)
            texto = rtl::Trim(texto.size() > 7 ? texto.substr(7) : "");
          else if (TextoIPM(grupo, "situacao_codigo_nfse") == "1")
            codigo = "00000";
        }
      }
    }
    TNFSeEventoCollectionItem& e =
        codigo == "00000" || codigo == "00001" ? r.Alertas.New() : r.Erros.New();
    e.Codigo = codigo;
    e.Descricao = texto;
    e.Correcao.clear();
  }
}

void TRUViNFSeProviderIPM::LerResumo(const TRUViXmlNode* grupo, TNFSeWebserviceResponse& r) {
  r.NumeroNota = TextoIPM(grupo, "numero_nfse");
  r.SerieNota = TextoIPM(grupo, "serie_nfse");
  r.Data = DataIPM(TextoIPM(grupo, "data_nfse"), TextoIPM(grupo, "hora_nfse"));
  r.Link = TrocarIPM(TextoIPM(grupo, "link_nfse"), "&amp;", "&");
  r.Protocolo = TextoIPM(grupo, "cod_verificador_autenticidade");
  r.Situacao = TextoIPM(grupo, "situacao_codigo_nfse");
  r.DescSituacao = TextoIPM(grupo, "situacao_descricao_nfse");
  TNFSeResumoCollectionItem& s = r.Resumos.New();
  s.NumeroNota = r.NumeroNota;
  s.SerieNota = r.SerieNota;
  s.Data = r.Data;
  s.Link = r.Link;
  s.Protocolo = r.Protocolo;
  s.CodigoVerificacao = r.Protocolo;
  s.Situacao = r.Situacao;
  s.DescSituacao = r.DescSituacao;
}

void TRUViNFSeProviderIPM::GuardarNota(const TRUViXmlNode& nfse, TNFSeWebserviceResponse& r,
                                       bool soPorRps) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const std::string rps = NumeroRpsIPM(nfse);
  TNotaFiscal* nota = rps.empty() ? nullptr : notas.FindByRps(rps);
  if (nota == nullptr && rps.empty() && !soPorRps && !r.NumeroNota.empty())
    nota = notas.FindByNFSe(r.NumeroNota);
  SalvarArquivoNFSe(CarregarNFSeRetornada(nota, nfse.OuterXml()));
}

void TRUViNFSeProviderIPM::AtualizarNota(const TRUViXmlNode* grupo, TNFSeWebserviceResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const std::string rps = grupo == nullptr ? "" : NumeroRpsIPM(*grupo);
  TNotaFiscal* nota = rps.empty() ? (r.NumeroNota.empty() ? nullptr : notas.FindByNFSe(r.NumeroNota))
                                  : notas.FindByRps(rps);
  // Falling back to the first note is only sound when it is the only one sent.
  if (nota == nullptr && notas.Count() == 1) nota = &notas.Items(0);
  if (nota == nullptr) return;
  const std::string fonte = !nota->XmlRps.empty() ? nota->XmlRps : nota->XmlNfse();
  if (fonte.empty()) return;
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(fonte);
  TRUViXmlNode* raiz = doc.Root();
  TRUViXmlNode* nf = raiz == nullptr ? nullptr : raiz->Childrens().FindAnyNs("nf");
  if (nf == nullptr) return;
  const std::string data = r.Data > 0 ? rtl::FormatDateTime("DD/MM/YYYY hh:nn:ss", r.Data) : "";
  const std::pair<const char*, std::string> campos[] = {
      {"cod_verificador_autenticidade", r.Protocolo},
      {"link_nfse", r.Link},
      {"numero_nfse", r.NumeroNota},
      {"serie_nfse", r.SerieNota},
      {"data_nfse", data.substr(0, std::min<std::size_t>(10, data.size()))},
      {"hora_nfse", data.size() > 11 ? data.substr(11) : ""}};
  for (const auto& [nome, valor] : campos) nf->AddChild(nome)->SetContent(valor);
  nota->SetXmlNfse(raiz->OuterXml());
  SalvarArquivoNFSe(*nota);
  if (r.Resumos.Count() > 0) r.Resumos.Items(r.Resumos.Count() - 1).NomeArq = nota->NomeArq;
}

void TRUViNFSeProviderIPM::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarRetornoIPM(r, doc)) return;
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "mensagem", "");
    r.Sucesso = r.Erros.Count() == 0;
    if (r.ArquivoRetorno.find("<nfse>") != std::string::npos) {
      const auto notas = raiz->Childrens().FindAllAnyNs("nfse");
      if (notas.empty() && r.Sucesso)
        return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      for (const TRUViXmlNode* e : notas) {
        LerResumo(FilhoIPM(e, "nf"), r);
        GuardarNota(*e, r, false);
      }
      return;
    }
    LerResumo(raiz, r);
    AtualizarNota(raiz, r);
  } catch (const rtl::Exception& e) {
    ErroConexaoIPM(r, e);
  }
}

void TRUViNFSeProviderIPM::TratarRetornoConsultaComoLote(TNFSeWebserviceResponse& r,
                                                         bool soPorRps) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarRetornoIPM(r, doc)) return;
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "mensagem", "");
    LerMensagensRetorno(raiz, r, "MensagemRetorno", "ListaMensagemRetorno");
    r.Sucesso = r.Erros.Count() == 0;
    if (r.ArquivoRetorno.find("<nfse>") != std::string::npos) {
      LerResumo(FilhoIPM(raiz, "nf"), r);
      GuardarNota(*raiz, r, soPorRps);
      return;
    }
    LerResumo(raiz, r);
    AtualizarNota(raiz, r);
  } catch (const rtl::Exception& e) {
    ErroConexaoIPM(r, e);
  }
}

void TRUViNFSeProviderIPM::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  TratarRetornoConsultaComoLote(r, false);
}

void TRUViNFSeProviderIPM101::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  TratarRetornoConsultaComoLote(r, false);
}

void TRUViNFSeProviderIPM::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarRetornoIPM(r, doc)) return;
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "mensagem", "");
    r.Sucesso = r.Erros.Count() == 0;
    if (r.ArquivoRetorno.find("<nfse>") != std::string::npos) {
      LerResumo(FilhoIPM(raiz, "nf"), r);
      GuardarNota(*raiz, r, true);
      return;
    }
    const TRUViXmlNode* rps = FilhoIPM(raiz, "rps");
    const TRUViXmlNode* g = rps != nullptr ? rps : raiz;
    LerResumo(g, r);
    TNFSeResumoCollectionItem& s = r.Resumos.Items(r.Resumos.Count() - 1);
    if (r.NumeroNota.empty()) r.NumeroNota = s.NumeroNota = TextoIPM(g, "numero_nfe");
    if (r.SerieNota.empty()) r.SerieNota = s.SerieNota = TextoIPM(g, "serie_nfe");
    if (r.Data == 0) {
      const std::string dh = TextoIPM(g, "data_hora_conversao");
      r.Data = s.Data = DataIPM(dh.substr(0, std::min<std::size_t>(10, dh.size())));
    }
    if (r.DescSituacao.empty()) r.DescSituacao = s.DescSituacao = TextoIPM(g, "situacao");
    if (r.Protocolo.empty())
      r.Protocolo = s.Protocolo = s.CodigoVerificacao = TextoIPM(g, "codigo_autenticidade");
    AtualizarNota(raiz, r);
  } catch (const rtl::Exception& e) {
    ErroConexaoIPM(r, e);
  }
}

void TRUViNFSeProviderIPM::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.ArquivoRetorno.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  std::size_t ocorrencias = 0;
  for (std::size_t p = r.ArquivoRetorno.find("<nfse>"); p != std::string::npos;
       p = r.ArquivoRetorno.find("<nfse>", p + 1))
    ++ocorrencias;
  dfe::TRUViXmlDocument doc;
  const auto nota = [&](const TRUViXmlNode& e, const TRUViXmlNode* nf) {
    LerResumo(nf, r);
    r.idNota = TextoIPM(nf, "chave_acesso_nfse_nacional");
    r.Resumos.Items(r.Resumos.Count() - 1).idNota = r.idNota;
    GuardarNota(e, r, true);
  };
  if (ocorrencias < 2) {
    try {
      doc.LoadFromXml(r.ArquivoRetorno);
      const TRUViXmlNode* raiz = doc.Root();
      if (raiz == nullptr) return;
      LerMensagensRetorno(raiz, r, "mensagem", "");
      r.Sucesso = r.Erros.Count() == 0;
      if (ocorrencias == 1) return nota(*raiz, FilhoIPM(raiz, "nf"));
      LerResumo(raiz, r);
      AtualizarNota(raiz, r);
    } catch (const rtl::Exception& e) {
      ErroConexaoIPM(r, e);
    }
    return;
  }
  doc.LoadFromXml("<lista_nfse>" + RemoverDeclaracaoXML(r.ArquivoRetorno) + "</lista_nfse>");
  const auto notas = doc.Root()->Childrens().FindAllAnyNs("nfse");
  if (notas.empty()) AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  for (const TRUViXmlNode* e : notas) {
    LerMensagensRetorno(e, r, "mensagem", "");
    nota(*e, FilhoIPM(e, "nf"));
  }
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderIPM::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  dfe::TRUViXmlDocument doc;
  try {
    if (!CarregarRetornoIPM(r, doc)) return;
    const TRUViXmlNode* raiz = doc.Root();
    const TRUViXmlNode* documentos = FilhoIPM(raiz, "documentos");
    const TRUViXmlNode* g = documentos != nullptr ? documentos : raiz;
    LerMensagensRetorno(g, r, "mensagem", "");
    r.Sucesso = r.Erros.Count() == 0;
    if (r.ArquivoRetorno.find("<nfse>") != std::string::npos) {
      const auto notas = g->Childrens().FindAllAnyNs("nfse");
      if (notas.empty() && r.Sucesso)
        return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      for (const TRUViXmlNode* e : notas) {
        if (const TRUViXmlNode* nf = FilhoIPM(e, "nf")) LerResumo(nf, r);
        GuardarNota(*e, r, false);
      }
      if (!notas.empty()) {
        LerMensagensRetorno(notas.front(), r, "mensagem", "");
        r.Sucesso = r.Erros.Count() == 0;
      }
      return;
    }
    LerResumo(g, r);
    AtualizarNota(g, r);
  } catch (const rtl::Exception& e) {
    ErroConexaoIPM(r, e);
  }
}

void LerRespostaDanfseIPM(TNFSeObterDANFSEResponse& r,
                          const std::function<void(const std::string&)>& salvarPdf) {
  const std::string& a = r.ArquivoRetorno;
  if (a.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  if (a.find("\"title\":\"Not Found\",\"status\":404") != std::string::npos)
    return AdicionarErro(r, "X214",
                         "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.");
  try {
    // Only a PDF is a DANFSE: anything else is kept out of the PDF file.
    if (a.rfind("%PDF-", 0) == 0) {
      try {
        salvarPdf(a);
      } catch (const rtl::Exception& e) {
        return AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
      }
      r.Sucesso = true;
      return;
    }
    const rtl::TJson json = rtl::TJson::Parse(a);
    const auto ler = [&](const rtl::TJson& o, TNFSeEventoCollection& lista) {
      const auto item = [&](const rtl::TJson& x) {
        if (!x.IsObject()) return;
        if (!x.GetString("Codigo").empty()) {
          TNFSeEventoCollectionItem& e = lista.New();
          e.Codigo = x.GetString("Codigo");
          e.Descricao = x.GetString("Descricao");
          e.Correcao = x.GetString("Complemento");
        } else if (!x.GetString("codigo").empty()) {
          TNFSeEventoCollectionItem& e = lista.New();
          e.Codigo = x.GetString("codigo");
          e.Descricao = x.GetString("descricao");
          e.Correcao = x.GetString("complemento");
        }
      };
      if (o.IsArray())
        for (int k = 0; k < o.Count(); ++k) item(o[static_cast<std::size_t>(k)]);
      else
        item(o);
    };
    if (json.IsObject()) {
      for (const char* nome : {"Erros", "erros", "erro"})
        if (json.Has(nome)) ler(json[nome], r.Erros);
      for (const char* nome : {"Alertas", "alertas"})
        if (json.Has(nome)) ler(json[nome], r.Alertas);
    }
    if (r.Erros.Count() == 0)
      AdicionarErro(r, "X999", "A resposta não é um DANFSE em PDF: " + a.substr(0, 500));
    r.Sucesso = false;
  } catch (const rtl::EJsonError&) {
    AdicionarErro(r, "X999", "A resposta não é um DANFSE em PDF: " + a.substr(0, 500));
  }
}

void TRUViNFSeProviderIPM::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  LerRespostaDanfseIPM(r, [&](const std::string& pdf) { SalvarPDFNFSe(r.ChaveNFSe, pdf); });
}

}  // namespace nfse

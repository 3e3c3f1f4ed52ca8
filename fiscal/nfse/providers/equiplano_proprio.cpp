#include "fiscal/nfse/providers/equiplano_proprio.h"

#include <cctype>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

std::string TrocarEQ(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// Left-padded with "0" to `n` characters, or cut to its first `n`.
std::string AjustarEQ(const std::string& s, std::size_t n) {
  return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), '0') + s;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_Equiplano::DividirCodigoServico(const std::string& codigo, int& item, int& subItem) {
  std::string d = rtl::OnlyNumber(codigo);
  d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
  const std::size_t tam = d.size() >= 4 ? 2 : 1;
  item = d.empty() ? 0 : rtl::StrToIntDef(d.substr(0, tam), 0);
  subItem = d.size() > tam ? rtl::StrToIntDef(d.substr(tam, 2), 0) : 0;
  return d.size() > tam;
}

bool TNFSeW_Equiplano::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  TNoXml raiz = CriarElemento("rps");
  raiz->SetNamespace(Provider().GetConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
  Document().SetRoot(std::move(raiz));
  TRUViXmlNode& e = *Document().Root();
  const TValores& v = n.Servico.Valores;

  Campo(e, tcInt, "#1", "nrRps", 1, 15, 1, rtl::OnlyNumber(n.IdentificacaoRps.Numero),
        "Numero do RPS");
  Campo(e, tcStr, "#1", "nrEmissorRps", 1, 1, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
  Campo(e, tcDatHor, "#1", "dtEmissaoRps", 19, 19, 1, n.DataEmissao, "Data e Hora de Emissão");
  Campo(e, tcStr, "#1", "stRps", 1, 1, 1, "1");
  Campo(e, tcStr, "#1", "tpTributacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
  Campo(e, tcStr, "#1", "nrCidadeIbgeServico", 0, 7, 0, n.Servico.CodigoMunicipio);
  Campo(e, tcStr, "#1", "isIssRetido", 1, 1, 1, Provider().SituacaoTributariaToStr(v.IssRetido));
  if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty() && !n.Tomador.RazaoSocial.empty())
    Anexar(e, GerarTomador());
  Anexar(e, GerarListaServicos());
  Campo(e, tcDe2, "#1", "vlTotalRps", 1, 15, 1, v.ValorServicos);
  Campo(e, tcDe2, "#1", "vlLiquidoRps", 1, 15, 1, v.ValorLiquidoNfse);
  Anexar(e, GerarRetencoes());
  if (!rtl::Trim(n.IBSCBS.valores.trib.gIBSCBS.cClassTrib).empty()) Anexar(e, GerarGrupoIbsCbs());
  if (v.DescontoIncondicionado > 0)
    Campo(e, tcDe2, "#1", "vlDesconto", 1, 15, 1, v.DescontoIncondicionado);
  Campo(e, tcStr, "#1", "dsImpostos", 1, 500, 0, v.dsImpostos);
  return true;
}

TNoXml TNFSeW_Equiplano::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  const std::string doc = rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj);
  TNoXml e = CriarElemento("tomador");
  TNoXml d = CriarElemento("documento");
  Campo(*d, tcStr, "#1", "nrDocumento", 1, 14, 1, doc);
  Campo(*d, tcStr, "#1", "tpDocumento", 1, 1, 1,
        !rtl::Trim(t.IdentificacaoTomador.DocEstrangeiro).empty() ? "3"
        : doc.size() == 14                                        ? "2"
                                                                  : "1");
  Campo(*d, tcStr, "#1", "dsDocumentoEstrangeiro", 0, 20, 1, t.IdentificacaoTomador.DocEstrangeiro);
  Anexar(*e, std::move(d));
  Campo(*e, tcStr, "#1", "nmTomador", 1, 80, 1, t.RazaoSocial);
  Campo(*e, tcStr, "#1", "dsEmail", 1, 80, 0, t.Contato.Email);
  Campo(*e, tcStr, "#1", "nrInscricaoEstadual", 1, 20, 0, t.IdentificacaoTomador.InscricaoEstadual);
  Campo(*e, tcStr, "#1", "nrInscricaoMunicipal", 1, 20, 0,
        t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(*e, tcStr, "#1", "dsEndereco", 1, 40, 1, t.Endereco.Endereco);
  Campo(*e, tcStr, "#1", "nrEndereco", 0, 10, 1, t.Endereco.Numero);
  Campo(*e, tcStr, "#1", "dsComplemento", 0, 60, 1, t.Endereco.Complemento);
  Campo(*e, tcStr, "#1", "nmBairro", 0, 25, 1, t.Endereco.Bairro);
  Campo(*e, tcStr, "#1", "nrCidadeIbge", 0, 7, 1, t.Endereco.CodigoMunicipio);
  Campo(*e, tcStr, "#1", "nmUf", 0, 2, 1, t.Endereco.UF);
  Campo(*e, tcStr, "#1", "nmPais", 0, 40, 1, t.Endereco.xPais);
  Campo(*e, tcStr, "#1", "nrCep", 0, 15, 1, rtl::OnlyNumber(t.Endereco.CEP));
  Campo(*e, tcStr, "#1", "nrTelefone", 0, 20, 1, t.Contato.Telefone);
  return e;
}

TNoXml TNFSeW_Equiplano::GerarListaServicos() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  TNoXml e = CriarElemento("listaServicos");
  const int itens = n.Servico.ItemServico.Count();
  if (itens < 2) {
    Anexar(*e, GerarServicoEquiplano(n.Servico.ItemListaServico, v.ValorServicos, v.Aliquota,
                                     v.BaseCalculo, v.ValorIss,
                                     TrocarEQ(n.Servico.Discriminacao, Opcoes().QuebraLinha,
                                              Provider().GetConfigGeral().QuebradeLinha)));
    return e;
  }
  for (int i = 0; i < itens; ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    Anexar(*e, GerarServicoEquiplano(it.CodServ.empty() ? n.Servico.ItemListaServico : it.CodServ,
                                     it.ValorUnitario, it.Aliquota, it.BaseCalculo, it.ValorISS,
                                     it.Descricao));
  }
  return e;
}

TNoXml TNFSeW_Equiplano::GerarServicoEquiplano(const std::string& codigo, double valor,
                                               double aliquota, double base, double iss,
                                               const std::string& discriminacao) {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  int item = 0, subItem = 0;
  if (!DividirCodigoServico(codigo, item, subItem))
    RegistrarAlerta("#1", "nrServicoSubItem", "",
                    "Código de serviço sem subitem, enviado 0 [" + codigo + "]");
  TNoXml e = CriarElemento("servico");
  if (!rtl::Trim(n.Servico.CodigoServicoNacional).empty()) {
    Campo(*e, tcStr, "#", "nrServico", 1, 12, 0, n.Servico.CodigoServicoNacional);
    Campo(*e, tcStr, "#", "cdNbs", 1, 9, 0, n.Servico.CodigoNBS);
  } else {
    Campo(*e, tcInt, "#1", "nrServicoItem", 1, 2, 1, item);
    Campo(*e, tcInt, "#1", "nrServicoSubItem", 1, 2, 1, subItem);
  }
  Campo(*e, tcDe2, "#1", "vlServico", 1, 15, 1, valor);
  Campo(*e, tcDe2, "#1", "vlAliquota", 1, 2, 1, aliquota);
  if (v.ValorDeducoes > 0) {
    TNoXml d = CriarElemento("deducao");
    Campo(*d, tcDe2, "#1", "vlDeducao", 1, 15, 1, v.ValorDeducoes);
    Campo(*d, tcStr, "#1", "dsJustificativaDeducao", 1, 255, 1, v.JustificativaDeducao);
    Anexar(*e, std::move(d));
  }
  Campo(*e, tcDe2, "#1", "vlBaseCalculo", 1, 15, 1, base);
  Campo(*e, tcDe2, "#1", "vlIssServico", 1, 15, 1, iss);
  Campo(*e, tcStr, "#1", "dsDiscriminacaoServico", 1, 1024, 1, discriminacao);
  return e;
}

TNoXml TNFSeW_Equiplano::GerarRetencoes() {
  const TValores& v = NFSe().Servico.Valores;
  TNoXml e = CriarElemento("retencoes");
  Campo(*e, tcDe2, "#1", "vlCofins", 1, 15, 1, v.ValorCofins);
  Campo(*e, tcDe2, "#1", "vlCsll", 1, 15, 1, v.ValorCsll);
  Campo(*e, tcDe2, "#1", "vlInss", 1, 15, 1, v.ValorInss);
  Campo(*e, tcDe2, "#1", "vlIrrf", 1, 15, 1, v.ValorIr);
  Campo(*e, tcDe2, "#1", "vlPis", 1, 15, 1, v.ValorPis);
  Campo(*e, tcDe2, "#1", "vlIss", 1, 15, 1, v.ValorIssRetido);
  Campo(*e, tcDe2, "#1", "vlAliquotaCofins", 1, 2, 1, v.AliquotaCofins);
  Campo(*e, tcDe2, "#1", "vlAliquotaCsll", 1, 2, 1, v.AliquotaCsll);
  Campo(*e, tcDe2, "#1", "vlAliquotaInss", 1, 2, 1, v.AliquotaInss);
  Campo(*e, tcDe2, "#1", "vlAliquotaIrrf", 1, 2, 1, v.AliquotaIr);
  Campo(*e, tcDe2, "#1", "vlAliquotaPis", 1, 2, 1, v.AliquotaPis);
  return e;
}

TNoXml TNFSeW_Equiplano::GerarGrupoIbsCbs() {
  const TIBSCBSDPS& g = NFSe().IBSCBS;
  TNoXml e = CriarElemento("ibsCbs");
  Campo(*e, tcStr, "#1", "finNFSe", 1, 1, 1, finNFSeToStr(g.finNFSe));
  Campo(*e, tcStr, "#1", "indFinal", 1, 1, 1, indFinalToStr(g.indFinal));
  Campo(*e, tcStr, "#1", "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(g.tpOper));
  Campo(*e, tcStr, "#1", "tpEnteGov", 1, 1, 0, dfe::TpEnteGovToStr(g.tpEnteGov));
  Campo(*e, tcStr, "#1", "indDest", 1, 1, NrOcorrindDest, indDestToStr(g.indDest));
  Campo(*e, tcStr, "#1", "cClassTrib", 6, 6, 1, g.valores.trib.gIBSCBS.cClassTrib);
  Campo(*e, tcStr, "#1", "indOp", 6, 6, 1, g.cIndOp);
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Equiplano::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("<nfse") != std::string::npos ? txmlNFSe : txmlRPS;
  const TRUViXmlNode* no =
      Arquivo().find("listaNfs") != std::string::npos ? Filho(&raiz, "nfs") : &raiz;
  if (no == nullptr) throw rtl::Exception("Arquivo xml vazio.");
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(*no) : LerXmlRps(*no);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Equiplano::LerXmlNfse(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  n.SituacaoNfse = snNormal;
  if (const TRUViXmlNode* nf = Filho(&no, "nfse")) {
    n.Numero = Texto(nf, "nrNfse");
    n.CodigoVerificacao = Texto(nf, "cdAutenticacao");
    n.DataEmissao = DataHora(nf, "dtEmissaoNfs", tcDatHor);
    LerXmlRps(*nf);
    LerCancelamento(*nf);
  }
  LerCampoLink();
  return true;
}

void TNFSeR_Equiplano::LerCancelamento(const TRUViXmlNode& no) {
  const TRUViXmlNode* c = Filho(&no, "cancelamento");
  if (c == nullptr) return;
  TNFSe& n = NFSe();
  n.NfseCancelamento.DataHora = DataHora(c, "dtCancelamento", tcDatHor);
  n.MotivoCancelamento = Texto(c, "dsCancelamento");
  n.SituacaoNfse = snCancelado;
}

void TNFSeR_Equiplano::LerEndereco(const TRUViXmlNode& no, TEndereco& e) {
  e.Endereco = Texto(&no, "dsEndereco");
  e.Numero = Texto(&no, "nrEndereco");
  e.Complemento = Texto(&no, "dsComplemento");
  e.Bairro = Texto(&no, "nmBairro");
  e.CodigoMunicipio = Texto(&no, "nrCidadeIbge");
  e.UF = Texto(&no, "nmUf");
  e.xPais = Texto(&no, "nmPais");
  e.CEP = Texto(&no, "nrCep");
  std::string uf;
  e.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf);
  if (e.UF.empty()) e.UF = uf;
}

bool TNFSeR_Equiplano::LerXmlRps(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.IdentificacaoRps.Numero = Texto(&no, "nrRps");
  n.IdentificacaoRps.Serie = Texto(&no, "nrEmissorRps");
  n.DataEmissaoRps = DataHora(&no, "dtEmissaoRps", tcDatHor);
  n.NaturezaOperacao = StrToNaturezaOperacao(Texto(&no, "tpTributacao"));
  bool ok = false;
  v.IssRetido = Provider().StrToSituacaoTributaria(ok, Texto(&no, "isIssRetido"));
  v.ValorServicos = Decimal(&no, "vlTotalRps");
  v.ValorLiquidoNfse = Decimal(&no, "vlLiquidoRps");

  const TRUViXmlNode* t = Filho(&no, "tomador");
  if (t == nullptr) t = Filho(&no, "tomadorServico");
  if (t != nullptr) {
    TDadosTomador& d = n.Tomador;
    d.RazaoSocial = Texto(t, "nmTomador");
    d.Contato.Email = Texto(t, "dsEmail");
    d.Contato.Telefone = Texto(t, "nrTelefone");
    d.IdentificacaoTomador.InscricaoEstadual = Texto(t, "nrInscricaoEstadual");
    d.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "nrInscricaoMunicipal");
    LerEndereco(*t, d.Endereco);
    const TRUViXmlNode* doc = Filho(t, "documento");
    if (doc == nullptr) doc = t;
    d.IdentificacaoTomador.CpfCnpj = Texto(doc, "nrDocumento");
    d.IdentificacaoTomador.DocEstrangeiro = Texto(doc, "dsDocumentoEstrangeiro");
  }
  const TRUViXmlNode* p = Filho(&no, "prestador");
  if (p == nullptr) p = Filho(&no, "prestadorServico");
  if (p != nullptr) {
    TDadosPrestador& d = n.Prestador;
    d.RazaoSocial = Texto(p, "nmPrestador");
    d.IdentificacaoPrestador.CpfCnpj = Texto(p, "nrDocumento");
    d.IdentificacaoPrestador.DocEstrangeiro = Texto(p, "dsDocumentoEstrangeiro");
    d.IdentificacaoPrestador.InscricaoEstadual = Texto(p, "nrInscricaoEstadual");
    d.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "nrInscricaoMunicipal");
    LerEndereco(*p, d.Endereco);
  }
  LerListaServicos(no);
  LerRetencoes(no);
  v.DescontoIncondicionado = Decimal(&no, "vlDesconto");
  v.dsImpostos = Texto(&no, "dsImpostos");
  if (v.ValorLiquidoNfse == 0)
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes -
                         v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

void TNFSeR_Equiplano::LerListaServicos(const TRUViXmlNode& no) {
  const TRUViXmlNode* lista = Filho(&no, "listaServicos");
  if (lista == nullptr) lista = Filho(&no, "servicos");
  if (lista == nullptr) return;
  TNFSe& n = NFSe();
  for (const TRUViXmlNode* s : Filhos(lista, "servico")) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Quantidade = 1;
    it.ItemListaServico = AjustarEQ(Texto(s, "nrServicoItem"), 2) + "." +
                          AjustarEQ(Texto(s, "nrServicoSubItem"), 2);
    const std::string nacional = Texto(s, "nrServico");
    if (it.ItemListaServico == "00.00" && !nacional.empty())
      it.ItemListaServico = AjustarEQ(nacional, 5);
    it.xItemListaServico = ObterDescricaoServico(it.ItemListaServico);
    it.ValorUnitario = Decimal(s, "vlServico");
    it.Aliquota = Decimal(s, "vlAliquota");
    if (const TRUViXmlNode* d = Filho(s, "deducao")) {
      it.ValorDeducoes = Decimal(d, "vlDeducao");
      it.xJustDeducao = Texto(d, "dsJustificativaDeducao");
    }
    it.BaseCalculo = Decimal(s, "vlBaseCalculo");
    it.ValorISS = Decimal(s, "vlIssServico");
    it.Descricao = ComQuebras(Texto(s, "dsDiscriminacaoServico"));
    it.ValorTotal = it.Quantidade * it.ValorUnitario;
  }
  TValores& v = n.Servico.Valores;
  v.ValorServicos = v.Aliquota = v.BaseCalculo = v.ValorIss = 0;
  n.Servico.Discriminacao.clear();
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    if (i == 0) {
      n.Servico.ItemListaServico = it.ItemListaServico;
      n.Servico.xItemListaServico = it.xItemListaServico;
      v.Aliquota = it.Aliquota;
    }
    v.ValorServicos += it.ValorUnitario * it.Quantidade;
    v.BaseCalculo += it.BaseCalculo;
    v.ValorIss += it.ValorISS;
    n.Servico.Discriminacao += it.Descricao;
  }
  n.Servico.Discriminacao = ComQuebras(n.Servico.Discriminacao);
}

void TNFSeR_Equiplano::LerRetencoes(const TRUViXmlNode& no) {
  const TRUViXmlNode* r = Filho(&no, "retencoes");
  if (r == nullptr) return;
  TValores& v = NFSe().Servico.Valores;
  v.ValorCofins = Decimal(r, "vlCofins");
  v.ValorCsll = Decimal(r, "vlCsll");
  v.ValorInss = Decimal(r, "vlInss");
  v.ValorIr = Decimal(r, "vlIrrf");
  v.ValorPis = Decimal(r, "vlPis");
  v.ValorIssRetido = Decimal(r, "vlIss");
  v.AliquotaCofins = Decimal(r, "vlAliquotaCofins");
  v.AliquotaCsll = Decimal(r, "vlAliquotaCsll");
  v.AliquotaInss = Decimal(r, "vlAliquotaInss");
  v.AliquotaIr = Decimal(r, "vlAliquotaIrrf");
  v.AliquotaPis = Decimal(r, "vlAliquotaPis");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceEquiplano::TRUViNFSeXWebserviceEquiplano(TRUViNFSeX& owner, TMetodo metodo,
                                                             const std::string& url,
                                                             std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      ns_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceEquiplano::Chamar(const std::string& operacao,
                                                  const std::string& resposta,
                                                  const std::string& aCabecalho,
                                                  const std::string& aMSG) {
  SetMsgOrig(aMSG);
  // The document is the text of ser:xml: "&" escaped first, then "<" and ">".
  return Executar("urn:" + operacao,
                  "<ser:" + operacao + "><ser:nrVersaoXml>" + EscaparValorXml(aCabecalho) +
                      "</ser:nrVersaoXml><ser:xml>" + EscaparValorXml(aMSG) + "</ser:xml></ser:" +
                      operacao + ">",
                  {"return", resposta}, {"xmlns:ser=\"" + ns_ + "\""});
}

std::string TRUViNFSeXWebserviceEquiplano::Recepcionar(const std::string& c, const std::string& m) {
  return Chamar("esRecepcionarLoteRps", "esEnviarLoteRpsResposta", c, m);
}
std::string TRUViNFSeXWebserviceEquiplano::ConsultarSituacao(const std::string& c,
                                                             const std::string& m) {
  return Chamar("esConsultarSituacaoLoteRps", "esConsultarSituacaoLoteRpsResposta", c, m);
}
std::string TRUViNFSeXWebserviceEquiplano::ConsultarLote(const std::string& c,
                                                         const std::string& m) {
  return Chamar("esConsultarLoteRps", "esConsultarLoteRpsResposta", c, m);
}
std::string TRUViNFSeXWebserviceEquiplano::ConsultarNFSePorRps(const std::string& c,
                                                               const std::string& m) {
  return Chamar("esConsultarNfsePorRps", "esConsultarNfsePorRpsResposta", c, m);
}
std::string TRUViNFSeXWebserviceEquiplano::ConsultarNFSe(const std::string& c,
                                                         const std::string& m) {
  return Chamar("esConsultarNfse", "esConsultarNfseResposta", c, m);
}
std::string TRUViNFSeXWebserviceEquiplano::Cancelar(const std::string& c, const std::string& m) {
  return Chamar("esCancelarNfse", "esCancelarNfseResposta", c, m);
}

std::string TRUViNFSeXWebserviceEquiplano::TratarXmlRetornado(const std::string& aXML) {
  std::string t = dfe::NormalizarQuebrasLinha(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  t = TrocarEQ(DecodificarEntidadesXml(t), "&", "&amp;");
  return dfe::RemoverPrefixosPadrao(dfe::RemoverEspacosEntreTags(RemoverDeclaracaoXML(t)));
}

// ---- Provider -------------------------------------------------------------------------------

std::string TRUViNFSeProviderEquiplano::NameSpaceServico() const {
  const TConfigWebServices& ws =
      const_cast<TRUViNFSeProviderEquiplano*>(this)->ConfigWebServices();
  std::string h = rtl::Trim(Owner().Configuracoes().WebServices().AmbienteCodigo() == 1
                                ? ws.Producao.NameSpace
                                : ws.Homologacao.NameSpace);
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}

void TRUViNFSeProviderEquiplano::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarSituacao = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  codigoCidade_ = g.Params.ValorParametro("CodigoCidade");

  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe =
      a.CancelarNFSe = true;
  DefinirTodosNameSpaces(NameSpaceServico() + "/esnfs");
  TConfigMsgDados& m = ConfigMsgDados();
  m.Prefixo = "es";
  m.DadosCabecalho = "1";
  const auto elementos = [](TDocElement& d, const char* inf, const char* doc) {
    d.InfElemento = inf;
    d.DocElemento = doc;
  };
  elementos(m.LoteRps, "lote", "enviarLoteRpsEnvio");
  elementos(m.ConsultarSituacao, "prestador", "esConsultarSituacaoLoteRpsEnvio");
  elementos(m.ConsultarLote, "prestador", "esConsultarLoteRpsEnvio");
  elementos(m.ConsultarNFSeRps, "rps", "esConsultarNfsePorRpsEnvio");
  elementos(m.ConsultarNFSe, "prestador", "esConsultarNfseEnvio");
  elementos(m.CancelarNFSe, "prestador", "esCancelarNfseEnvio");
  DefinirTodosSchemas("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "esRecepcionarLoteRpsEnvio_v01.xsd";
  s.ConsultarSituacao = "esConsultarSituacaoLoteRpsEnvio_v01.xsd";
  s.ConsultarLote = "esConsultarLoteRpsEnvio_v01.xsd";
  s.ConsultarNFSeRps = "esConsultarNfsePorRpsEnvio_v01.xsd";
  s.ConsultarNFSe = "esConsultarNfseEnvio_v01.xsd";
  s.CancelarNFSe = "esCancelarNfseEnvio_v01.xsd";
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderEquiplano::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Equiplano>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderEquiplano::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Equiplano>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderEquiplano::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const std::string ns = NameSpaceServico();
  // The vendor's namespace is the installer's: nothing goes out under a guessed one.
  if (ns.empty())
    throw ERUViNFSeException(
        std::string("Não informado o ") +
        (Owner().Configuracoes().WebServices().AmbienteCodigo() == 1 ? "ProNameSpace"
                                                                      : "HomNameSpace") +
        " (namespace do serviço) do provedor Equiplano no arquivo de serviços.");
  return std::make_unique<TRUViNFSeXWebserviceEquiplano>(Owner(), metodo, url, ns);
}

std::string TRUViNFSeProviderEquiplano::Cnpj() const {
  std::string s;
  for (const char c : Owner().Configuracoes().Geral().Emitente().CNPJ)
    if (std::isalnum(static_cast<unsigned char>(c))) s += c;
  return rtl::UpperCase(s);
}

std::string TRUViNFSeProviderEquiplano::InscMun() const {
  return rtl::OnlyNumber(Owner().Configuracoes().Geral().Emitente().InscMun);
}

std::string TRUViNFSeProviderEquiplano::Prestador() const {
  return "<prestador><nrInscricaoMunicipal>" + InscMun() + "</nrInscricaoMunicipal><cnpj>" +
         Cnpj() + "</cnpj><idEntidade>" + EscaparValorXml(codigoCidade_) +
         "</idEntidade></prestador>";
}

std::string TRUViNFSeProviderEquiplano::Raiz(const std::string& nome) const {
  return "<es:" + nome + " xmlns:es=\"" +
         const_cast<TRUViNFSeProviderEquiplano*>(this)->ConfigMsgDados().LoteRps.xmlns + "\">";
}

std::string TRUViNFSeProviderEquiplano::PrepararRpsParaLote(const std::string& xml) {
  return "<rps>" + ConteudoDoElemento(xml, "rps") + "</rps>";
}

void TRUViNFSeProviderEquiplano::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                     TNFSeParamsResponse& p) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const std::string simples =
      notas.Count() > 0 ? SimNaoToStr(notas.Items(0).NFSe().OptanteSimplesNacional) : "";
  r.ArquivoEnvio = "<" + p.Prefixo + "enviarLoteRpsEnvio" + p.NameSpace + "><lote><nrLote>" +
                   EscaparValorXml(r.NumeroLote) + "</nrLote><qtRps>" +
                   std::to_string(notas.Count()) +
                   "</qtRps><nrVersaoXml>1</nrVersaoXml><prestador><nrCnpj>" + Cnpj() +
                   "</nrCnpj><nrInscricaoMunicipal>" + InscMun() +
                   "</nrInscricaoMunicipal><isOptanteSimplesNacional>" + simples +
                   "</isOptanteSimplesNacional><idEntidade>" + EscaparValorXml(codigoCidade_) +
                   "</idEntidade></prestador><listaRps>" + p.Xml + "</listaRps></lote></" +
                   p.Prefixo + "enviarLoteRpsEnvio>";
}

void TRUViNFSeProviderEquiplano::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                     TNFSeWebserviceResponse& r,
                                                     const std::string& elementoLista,
                                                     const std::string& elementoMensagem) {
  const TRUViXmlNode* lista = Filho(raiz, elementoLista);
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* m : Filhos(lista, elementoMensagem))
    AdicionarErro(r, Texto(m, "cdMensagem"), Texto(m, "dsMensagem"));
}

namespace {

// The frame of every answer: its mensagemRetorno errors, then `ler`; Sucesso from the errors.
template <class R, class F>
void LerRespostaEQ(TRUViNFSeProviderEquiplano& p, R& r, F&& ler) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    if (const TRUViXmlNode* m = Filho(&raiz, "mensagemRetorno"))
      p.LerMensagensRetorno(m, r, "listaErros", "erro");
    ler(raiz);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace

void TRUViNFSeProviderEquiplano::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaEQ(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* p = Filho(&raiz, "protocolo");
    if (p == nullptr) return;
    r.Data = abrasf::Data(p, "dtRecebimento", tcDatHor);
    r.Protocolo = Texto(p, "nrProtocolo");
  });
}

void TRUViNFSeProviderEquiplano::PrepararConsultaDeLote(TNFSeWebserviceResponse& r,
                                                        const std::string& protocolo,
                                                        const std::string& lote,
                                                        const std::string& raiz) {
  if (protocolo.empty() && lote.empty()) {
    AdicionarErro(r, "X101", "Número do Protocolo não informado.");
    AdicionarErro(r, "X111", "Número do Lote não informado.");
    return;
  }
  r.ArquivoEnvio = Raiz(raiz) + Prestador() +
                   (protocolo.empty()
                        ? "<nrLoteRps>" + EscaparValorXml(lote) + "</nrLoteRps>"
                        : "<nrProtocolo>" + EscaparValorXml(protocolo) + "</nrProtocolo>") +
                   "</es:" + raiz + ">";
}

void TRUViNFSeProviderEquiplano::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  PrepararConsultaDeLote(r, r.Protocolo, r.NumeroLote, "esConsultarSituacaoLoteRpsEnvio");
}

void TRUViNFSeProviderEquiplano::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  LerRespostaEQ(*this, r, [&](TRUViXmlNode& raiz) {
    r.NumeroLote = Texto(&raiz, "nrLoteRps");
    r.Situacao = Texto(&raiz, "stLote");
    bool ok = false;
    const TSituacaoLoteRps s = StrToSituacaoLoteRps(ok, r.Situacao);
    // A code outside the table has no description, rather than that of the first code.
    r.DescSituacao = ok ? SituacaoLoteRpsToDescr(s) : "";
  });
}

void TRUViNFSeProviderEquiplano::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  PrepararConsultaDeLote(r, r.Protocolo, r.NumeroLote, "esConsultarLoteRpsEnvio");
}

std::string TRUViNFSeProviderEquiplano::MontarXmlCompNfse(const std::string& rps,
                                                          const std::string& nfse) const {
  const std::string r = ConteudoDoElemento(rps, "rps");
  std::string n = ConteudoDoElemento(nfse, "nfse");
  for (const char* corte : {"<nrEmissorRps", "<nrRps"}) {
    const std::size_t i = n.find(corte);
    if (i != std::string::npos) n.erase(i);
  }
  return "<compNfse xmlns=\"" +
         const_cast<TRUViNFSeProviderEquiplano*>(this)->ConfigMsgDados().LoteRps.xmlns +
         "\"><nfse>" + n + r + "</nfse></compNfse>";
}

void TRUViNFSeProviderEquiplano::CompletarNota(TNotaFiscal& nota, const std::string& xml) {
  nota.SetXmlNfse(MontarXmlCompNfse(nota.XmlRps.empty() ? nota.XmlNfse() : nota.XmlRps, xml));
  SalvarArquivoNFSe(nota);
}

void TRUViNFSeProviderEquiplano::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRespostaEQ(*this, r, [&](TRUViXmlNode& raiz) {
    TNotasFiscais& notas = Owner().NotasFiscais();
    const auto resumir = [&](const TRUViXmlNode& nf, const std::string& xml) {
      TNFSeResumoCollectionItem& s = r.Resumos.New();
      s.NumeroNota = r.NumeroNota = Texto(&nf, "nrNfse");
      s.CodigoVerificacao = r.CodigoVerificacao = Texto(&nf, "cdAutenticacao");
      s.Data = r.Data = abrasf::Data(&nf, "dtEmissaoNfs", tcDat);
      s.NumeroRps = r.NumeroRps = Texto(&nf, "nrRps");
      for (int i = 0; i < notas.Count(); ++i)
        if (notas.Items(i).NFSe().IdentificacaoRps.Numero == s.NumeroRps)
          CompletarNota(notas.Items(i), xml);
    };
    if (const TRUViXmlNode* nf = Filho(&raiz, "nfse")) return resumir(*nf, raiz.OuterXml());
    const TRUViXmlNode* lista = Filho(&raiz, "listaNfse");
    if (lista == nullptr) return;
    const std::vector<TRUViXmlNode*> nfses = Filhos(lista, "nfse");
    if (nfses.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* nf : nfses) resumir(*nf, nf->OuterXml());
  });
}

void TRUViNFSeProviderEquiplano::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  // The system wants the issuer number "1" whatever the RPS series.
  r.ArquivoEnvio = Raiz("esConsultarNfsePorRpsEnvio") + "<rps><nrRps>" +
                   EscaparValorXml(r.NumeroRps) + "</nrRps><nrEmissorRps>1</nrEmissorRps></rps>" +
                   Prestador() + "</es:esConsultarNfsePorRpsEnvio>";
}

void TRUViNFSeProviderEquiplano::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  LerRespostaEQ(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* nf = Filho(&raiz, "nfse");
    if (nf == nullptr) return;
    r.NumeroNota = Texto(nf, "nrNfse");
    r.CodigoVerificacao = Texto(nf, "cdAutenticacao");
    r.Data = abrasf::Data(nf, "dtEmissaoNfs", tcDatHor);
    r.NumeroRps = Texto(nf, "nrRps");
    if (const TRUViXmlNode* c = Filho(nf, "cancelamento")) {
      r.Cancelamento.DataHora = abrasf::Data(c, "dtCancelamento", tcDatHor);
      r.Cancelamento.Motivo = Texto(c, "dsCancelamento");
    }
    if (TNotaFiscal* nota = Owner().NotasFiscais().FindByRps(r.NumeroRps))
      CompletarNota(*nota, raiz.OuterXml());
  });
}

void TRUViNFSeProviderEquiplano::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.NumeroIniNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = Raiz("esConsultarNfseEnvio") + Prestador() + "<nrNfse>" +
                   EscaparValorXml(i.NumeroIniNFSe) + "</nrNfse></es:esConsultarNfseEnvio>";
}

void TRUViNFSeProviderEquiplano::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  LerRespostaEQ(*this, r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* lista = Filho(&raiz, "listaNfse");
    if (lista == nullptr) return;
    // One nfse per returned NFS-e, as in the lot query's answer.
    const std::vector<TRUViXmlNode*> nfses = Filhos(lista, "nfse");
    if (nfses.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* nf : nfses) {
      const std::string rps = Texto(nf, "nrRps");
      if (rps.empty()) continue;
      if (TNotaFiscal* nota = Owner().NotasFiscais().FindByRps(rps)) {
        CompletarNota(*nota, nf->OuterXml());
      } else {
        TNotaFiscal& nova = CarregarNFSeRetornada(nullptr, "<compNfse xmlns=\"" +
                                                               ConfigMsgDados().LoteRps.xmlns +
                                                               "\">" + nf->OuterXml() +
                                                               "</compNfse>");
        SalvarArquivoNFSe(nova);
      }
    }
  });
}

void TRUViNFSeProviderEquiplano::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = Raiz("esCancelarNfseEnvio") + Prestador() + "<nrNfse>" +
                   EscaparValorXml(c.NumeroNFSe) + "</nrNfse><dsMotivoCancelamento>" +
                   EscaparValorXml(c.MotCancelamento) +
                   "</dsMotivoCancelamento></es:esCancelarNfseEnvio>";
}

void TRUViNFSeProviderEquiplano::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaEQ(*this, r, [&](TRUViXmlNode& raiz) {
    r.RetCancelamento.Situacao = Texto(&raiz, "sucesso");
    r.RetCancelamento.DataHora = abrasf::Data(&raiz, "dtCancelamento", tcDatHor);
  });
}

std::string TRUViNFSeProviderEquiplano::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  switch (t) {
    case sLoteNaoProcessado: return "1";
    case sLoteProcessadoErro: return "2";
    case sLoteProcessadoSucesso: return "3";
    case sLoteProcessadoAviso: return "4";
    default: return "";
  }
}

TSituacaoLoteRps TRUViNFSeProviderEquiplano::StrToSituacaoLoteRps(bool& ok, const std::string& s) {
  constexpr TSituacaoLoteRps valores[] = {sLoteNaoProcessado, sLoteProcessadoErro,
                                          sLoteProcessadoSucesso, sLoteProcessadoAviso};
  for (TSituacaoLoteRps v : valores)
    if (rtl::SameText(SituacaoLoteRpsToStr(v), rtl::Trim(s))) {
      ok = true;
      return v;
    }
  ok = false;
  return sLoteNaoProcessado;
}

std::string TRUViNFSeProviderEquiplano::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  switch (t) {
    case sLoteNaoProcessado: return "Lote Não Processado";
    case sLoteProcessadoErro: return "Lote Processado com Erro";
    case sLoteProcessadoSucesso: return "Lote Processado com Aviso";
    case sLoteProcessadoAviso: return "Lote Processado com Sucesso";
    default: return "";
  }
}

}  // namespace nfse

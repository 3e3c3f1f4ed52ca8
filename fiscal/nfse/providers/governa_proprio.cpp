#include "fiscal/nfse/providers/governa_proprio.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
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

// The .NET default, used when the services INI names no namespace of the municipality's own.
constexpr const char* kNameSpaceGoverna = "http://tempuri.org/";
constexpr int kMaxItensGoverna = 20;

// tsDesOco, or the element's own text when it has none.
std::string DescricaoGoverna(const TRUViXmlNode* e) {
  const std::string d = Texto(e, "tsDesOco");
  return d.empty() && e != nullptr ? rtl::Trim(e->Content()) : d;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_Governa::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Opcoes().DecimalChar = ',';
  Document().Clear();
  TNoXml raiz = CriarElemento("tcRps");
  raiz->SetNamespace(Provider().GetConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
  Document().SetRoot(std::move(raiz));
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;

  TNoXml inf = CriarElemento("tcInfRps");
  TRUViXmlNode& e = *inf;
  Campo(e, tcStr, "#1", "tsNumRps", 1, 10, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
  Campo(e, tcStr, "#1", "tsCodVer", 1, 10, 1, n.CodigoVerificacao);
  Campo(e, tcStr, "#1", "tsVrsImp", 1, 1, 1,
        Provider().GetConfigGeral().Params.ValorParametro("VersaoImpressao"));
  Campo(e, tcStr, "#1", "tsNumDocTmd", 11, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  Campo(e, tcStr, "#1", "tsInsEstTmd", 1, 20, 1, t.IdentificacaoTomador.InscricaoEstadual);
  Campo(e, tcStr, "#1", "tsTlfTmd", 1, 11, 1, t.Contato.Telefone);
  Campo(e, tcStr, "#1", "tsInsMunTmd", 1, 20, 1, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(e, tcStr, "#1", "tsNomTmd", 5, 100, 1, t.RazaoSocial);
  Campo(e, tcStr, "#1", "tsDesEndTmd", 5, 100, 1, t.Endereco.Endereco);
  Campo(e, tcStr, "#1", "tsNomBaiTmd", 1, 60, 1, t.Endereco.Bairro);
  Campo(e, tcStr, "#1", "tsNomCidTmd", 1, 60, 1, t.Endereco.xMunicipio);
  Campo(e, tcStr, "#1", "tsCodEstTmd", 2, 2, 1, t.Endereco.UF);
  Campo(e, tcStr, "#1", "tsCEPTmd", 8, 8, 1, t.Endereco.CEP);
  Campo(e, tcStr, "#1", "tsEmlTmd", 1, 50, 1, t.Contato.Email);
  Campo(e, tcStr, "#1", "tsCodAti", 4, 10, 1, n.Servico.CodigoTributacaoMunicipio);
  Campo(e, tcDe2, "#1", "tsPerAlq", 1, 15, 1, v.Aliquota);

  const std::string regime = RegRecToStr(n.RegRec);
  if (!regime.empty()) {
    Campo(e, tcStr, "#1", "tsRegRec", 1, 2, 1, regime);
    Campo(e, tcStr, "#1", "tsFrmRec", 1, 2, 1, FrmRecToStr(n.FrmRec));
    const std::string emissao =
        rtl::StringReplace(rtl::FormatDateTime("yyyymmdd", n.DataEmissao), "/", "", rtl::rfReplaceAll);
    if (VersaoNFSe == ve101) {
      Campo(e, tcStr, "#1", "tsMesCmp", 1, 4, 1, rtl::FormatDateTime("MM", n.Competencia));
      Campo(e, tcStr, "#1", "tsAnoCmp", 1, 4, 1, rtl::FormatDateTime("YYYY", n.Competencia));
      Campo(e, tcStr, "#1", "tsDatEmsRps", 8, 8, 1, emissao);
    } else if (VersaoNFSe == ve100) {
      int ano = 0, mes = 0, dia = 0;
      rtl::DecodeDate(n.Competencia, ano, mes, dia);
      Campo(e, tcStr, "#1", "tsDatEmsRps", 8, 8, 1, emissao);
      Campo(e, tcStr, "#1", "tsAnoCpt", 1, 4, 1, std::to_string(ano));
      Campo(e, tcStr, "#1", "tsMesCpt", 1, 4, 1, std::to_string(mes));
    }
  } else {
    Campo(e, tcStr, "#1", "tsFrmTrb", 1, 2, 1, "11");
    Campo(e, tcStr, "#1", "tsTipRec", 1, 1, 1, n.TipoRecolhimento);
  }

  Campo(e, tcDe2, "#1", "tsVlrRep", 1, 16, 1, v.ValorRepasse);
  Campo(e, tcDe2, "#1", "tsVlrDed", 1, 16, 1, v.ValorDeducoes);
  Campo(e, tcDe2, "#1", "tsVlrDsc", 1, 16, 1, v.DescontoIncondicionado);
  Campo(e, tcDe2, "#1", "tsVlrPIS", 1, 16, 1, v.ValorPis);
  Campo(e, tcDe2, "#1", "tsVlrCOFINS", 1, 16, 1, v.ValorCofins);
  Campo(e, tcDe2, "#1", "tsVlrINSS", 1, 16, 1, v.ValorInss);
  Campo(e, tcDe2, "#1", "tsVlrIR", 1, 16, 1, v.ValorIr);
  Campo(e, tcDe2, "#1", "tsVlrCSLL", 1, 16, 1, v.ValorCsll);
  Campo(e, tcDe2, "#1", "tsVlrOtrRtn", 1, 16, 1, v.valorOutrasRetencoes);

  if (!regime.empty()) {
    Campo(e, tcStr, "#1", "tsEstServ", 2, 2, 1,
          n.Servico.UFPrestacao.empty() ? t.Endereco.UF : n.Servico.UFPrestacao);
    Campo(e, tcStr, "#1", "tsMunSvc", 1, 7, 1,
          n.Servico.CodigoMunicipio.empty() ? t.Endereco.CodigoMunicipio
                                            : n.Servico.CodigoMunicipio);
    Campo(e, tcStr, "#1", "tsDesOtrRtn", 1, 1000, 1, v.DescricaoOutrasRetencoes);
  }
  Campo(e, tcStr, "#1", "tsObs", 1, 1000, 1, n.OutrasInformacoes);

  TNoXml itens = CriarElemento("tcItensRps");
  const int quantos = n.Servico.ItemServico.Count();
  for (int i = 0; i < quantos; ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    TNoXml item = CriarElemento("tcItemRps");
    Campo(*item, tcInt, "#1", "tsSeqItem", 1, 2, 1, i + 1);
    Campo(*item, tcStr, "#1", "tsDesSvc", 1, 100, 1, it.Descricao);
    Campo(*item, tcDe2, "#1", "tsVlrUnt", 1, 16, 1, it.ValorUnitario);
    Anexar(*itens, std::move(item));
  }
  if (quantos > kMaxItensGoverna)
    RegistrarAlerta("#54", "tcItemRps", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxItensGoverna));
  Anexar(e, std::move(itens));
  Anexar(*Document().Root(), std::move(inf));
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Governa::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("tcRps") != std::string::npos ? txmlRPS : txmlNFSe;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Governa::LerXmlRps(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* rps = Filho(&raiz, "tcRps");
  const TRUViXmlNode* e = Filho(rps != nullptr ? rps : &raiz, "tcInfRps");
  if (e == nullptr) return true;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  TDadosTomador& t = n.Tomador;
  n.IdentificacaoRps.Numero = Texto(e, "tsNumRps");
  n.CodigoVerificacao = Texto(e, "tsCodVer");
  t.IdentificacaoTomador.CpfCnpj = Texto(e, "tsNumDocTmd");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "tsInsEstTmd");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "tsInsMunTmd");
  t.RazaoSocial = Texto(e, "tsNomTmd");
  t.Endereco.Endereco = Texto(e, "tsDesEndTmd");
  t.Endereco.Bairro = Texto(e, "tsNomBaiTmd");
  t.Endereco.xMunicipio = Texto(e, "tsNomCidTmd");
  t.Endereco.UF = Texto(e, "tsCodEstTmd");
  t.Endereco.CEP = Texto(e, "tsCEPTmd");
  t.Contato.Email = Texto(e, "tsEmlTmd");
  n.Servico.CodigoTributacaoMunicipio = Texto(e, "tsCodAti");
  v.Aliquota = Decimal(e, "tsPerAlq");
  v.ValorRepasse = Decimal(e, "tsVlrRep");
  v.ValorDeducoes = Decimal(e, "tsVlrDed");
  v.DescontoIncondicionado = Decimal(e, "tsVlrDsc");
  v.ValorPis = Decimal(e, "tsVlrPIS");
  v.ValorCofins = Decimal(e, "tsVlrCOFINS");
  v.ValorInss = Decimal(e, "tsVlrINSS");
  v.ValorIr = Decimal(e, "tsVlrIR");
  v.ValorCsll = Decimal(e, "tsVlrCSLL");
  v.valorOutrasRetencoes = Decimal(e, "tsVlrOtrRtn");
  v.DescricaoOutrasRetencoes = Texto(e, "tsDesOtrRtn");
  n.Servico.UFPrestacao = Texto(e, "tsEstServ");
  n.Servico.CodigoMunicipio = Texto(e, "tsMunSvc");
  bool ok = false;
  n.RegRec = StrToRegRec(ok, Texto(e, "tsRegRec"));
  n.FrmRec = StrToFrmRec(ok, Texto(e, "tsFrmRec"));
  n.DataEmissao = DataHora(e, "tsDatEmsRps", tcDat);
  n.TipoRecolhimento = Texto(e, "tsTipRec");
  n.OutrasInformacoes = ComQuebras(Texto(e, "tsObs"));
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;

  if (const TRUViXmlNode* itens = Filho(e, "tcItensRps")) {
    long double soma = 0;
    for (const TRUViXmlNode* i : Filhos(itens, "tcItemRps")) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.Descricao = ComQuebras(Texto(i, "tsDesSvc"));
      it.ValorUnitario = Decimal(i, "tsVlrUnt");
      it.Quantidade = 1;
      it.ValorTotal = it.ValorUnitario;
      soma += it.ValorTotal;
    }
    v.ValorServicos = static_cast<double>(soma);
    v.ValorLiquidoNfse = v.ValorServicos;
    v.BaseCalculo = v.ValorServicos - v.DescontoIncondicionado;
    v.ValorIss = v.Aliquota / 100 * v.BaseCalculo;
  }
  if (n.FrmRec == frmRetidoNaFonte) {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = v.ValorIss;
  }
  v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.RetencoesFederais -
                       v.valorOutrasRetencoes - v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoIncondicionado;
  return true;
}

bool TNFSeR_Governa::LerXmlNfse(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* e = Filho(&raiz, "Nfse");
  if (e == nullptr) return true;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.Numero = Texto(e, "NumNot");
  n.CodigoVerificacao = Texto(e, "CodVer");
  n.DataEmissao = DataHora(e, "DtemiNfse", tcDat);
  n.Competencia = n.DataEmissao;
  n.TipoRecolhimento = Texto(e, "TipRec");
  n.OutrasInformacoes = ComQuebras(Texto(e, "Obs"));
  n.IdentificacaoRps.Numero = Texto(e, "NumRps");
  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(e, "RzSocialPr");
  p.IdentificacaoPrestador.CpfCnpj = Texto(e, "CNPJPr");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(e, "IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "CodCadBic");
  p.Endereco.Endereco = Texto(e, "EndLogradouroPr");
  p.Endereco.Numero = Texto(e, "EndNumeroPr");
  p.Endereco.Bairro = Texto(e, "EndBairroPr");
  p.Endereco.Complemento = Texto(e, "EndComplPr");
  p.Endereco.xMunicipio = Texto(e, "EndCidadePr");
  p.Endereco.CEP = Texto(e, "EndCEPPr");
  p.Endereco.UF = Texto(e, "EndUFPr");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(e, "NomTmd");
  t.IdentificacaoTomador.CpfCnpj = Texto(e, "NumDocTmd");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "InscricaoEstadual");
  t.Endereco.Endereco = Texto(e, "DesEndTmd");
  t.Endereco.Bairro = Texto(e, "NomBaiTmd");
  t.Endereco.xMunicipio = Texto(e, "NomCidTmd");
  t.Endereco.CEP = Texto(e, "CEPTmd");
  t.Endereco.UF = Texto(e, "CodEstTmd");
  n.Servico.CodigoCnae = Texto(e, "CodAti");
  n.Servico.Discriminacao = ComQuebras(Texto(e, "DesSvc"));
  n.Servico.Descricao = ComQuebras(Texto(e, "DescricaoServ"));
  v.ValorServicos = Decimal(e, "VlrUnt");
  v.ValorPis = Decimal(e, "VlrPIS");
  v.ValorCofins = Decimal(e, "VlrCofins");
  v.ValorInss = Decimal(e, "VlrINSS");
  v.ValorIr = Decimal(e, "VlrIR");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.ValorLiquidoNfse = 0;
  for (const TRUViXmlNode* i : Filhos(e, "ItemNfse")) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = ComQuebras(Texto(i, "DesSvc"));
    it.Quantidade = Decimal(i, "QdeSvc");
    it.ValorUnitario = Decimal(i, "VlrUnt");
    it.ValorTotal = it.ValorUnitario * it.Quantidade;
    v.ValorLiquidoNfse += it.ValorTotal;
  }
  LerCampoLink();
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceGoverna::TRUViNFSeXWebserviceGoverna(TRUViNFSeX& owner, TMetodo metodo,
                                                         const std::string& url,
                                                         std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      ns_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceGoverna::Chamar(const std::string& operacao,
                                                const std::string& retorno,
                                                const std::string& aMSG) {
  SetMsgOrig(aMSG);
  // The document is the text of pArquivoXML: "&" escaped first, then "<" and ">".
  return Executar(ns_ + operacao,
                  "<tem:" + operacao + "><tem:pArquivoXML>" + EscaparValorXml(aMSG) +
                      "</tem:pArquivoXML></tem:" + operacao + ">",
                  {operacao + "Result", retorno}, {"xmlns:tem=\"" + ns_ + "\""});
}

std::string TRUViNFSeXWebserviceGoverna::Recepcionar(const std::string&, const std::string& m) {
  return Chamar("RecepcionarLoteRps", "tcRetornoLoteRps", m);
}
std::string TRUViNFSeXWebserviceGoverna::ConsultarNFSePorRps(const std::string&,
                                                             const std::string& m) {
  return Chamar("RecepcionarConsultaRPS", "tcRetornoConsultaRPS", m);
}
std::string TRUViNFSeXWebserviceGoverna::Cancelar(const std::string&, const std::string& m) {
  return Chamar("RecepcionarLoteNotasCanceladas", "tcRetornoLoteCancelamento", m);
}

std::string TRUViNFSeXWebserviceGoverna::TratarXmlRetornado(const std::string& aXML) {
  return DecodificarEntidadesXml(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
}

// ---- Provider -------------------------------------------------------------------------------

std::string TRUViNFSeProviderGoverna::NameSpace() const {
  const TConfigWebServices& ws = const_cast<TRUViNFSeProviderGoverna*>(this)->ConfigWebServices();
  const std::string configurado = rtl::Trim(
      Owner().Configuracoes().WebServices().AmbienteCodigo() == 1 ? ws.Producao.NameSpace
                                                                  : ws.Homologacao.NameSpace);
  return configurado.empty() ? kNameSpaceGoverna : configurado;
}

void TRUViNFSeProviderGoverna::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.ElementosSecretos = {"tsChvAcs"};
  versaoArquivo_ = g.Params.ValorParametro("VersaoArquivo");
  DefinirTodosNameSpaces(NameSpace());
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderGoverna::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Governa>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderGoverna::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Governa>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderGoverna::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceGoverna>(Owner(), metodo, URLObrigatoria(metodo),
                                                       NameSpace());
}

std::string TRUViNFSeProviderGoverna::Cabecalho() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<tsCodCadBic>" + rtl::OnlyNumber(e.InscMun) + "</tsCodCadBic><tsVrsArq>" +
         EscaparValorXml(versaoArquivo_) + "</tsVrsArq><tsChvAcs>" +
         EscaparValorXml(e.WSChaveAcesso) + "</tsChvAcs>";
}

std::string TRUViNFSeProviderGoverna::PrepararRpsParaLote(const std::string& xml) {
  return "<tcRps>" + ConteudoDoElemento(xml, "tcRps") + "</tcRps>";
}

void TRUViNFSeProviderGoverna::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                   TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<tcLoteRps>" + Cabecalho() + p.Xml + "</tcLoteRps>";
}

void TRUViNFSeProviderGoverna::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                   TNFSeWebserviceResponse& r,
                                                   const std::string& elementoLista,
                                                   const std::string& elementoMensagem) {
  const TRUViXmlNode* grupo = elementoLista.empty() ? nullptr : Filho(raiz, elementoLista);
  if (grupo == nullptr) grupo = raiz;
  for (const TRUViXmlNode* m : Filhos(grupo, elementoMensagem)) {
    const std::string flag = Texto(m, "tsFlgEtt");
    if (flag == "V") continue;
    AdicionarErro(r, flag, DescricaoGoverna(m));
  }
}

void TRUViNFSeProviderGoverna::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "tcValidaLoteRps");
    const TRUViXmlNode* ret = Filho(&raiz, "tcRetRps");
    if (ret != nullptr) {
      const std::vector<TRUViXmlNode*> lista = Filhos(ret, "tcInfRetRps");
      if (lista.empty()) AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
      for (const TRUViXmlNode* i : lista) {
        const std::string flag = Texto(i, "tsFlgRet");
        if (flag != "V") AdicionarErro(r, flag, DescricaoGoverna(i));
        TNFSeResumoCollectionItem& s = r.Resumos.New();
        s.NumeroRps = r.NumeroRps = Texto(i, "tsNumRps");
        s.NumeroNota = r.NumeroNota = Texto(i, "tsNumNot");
        s.CodigoVerificacao = r.CodigoVerificacao = Texto(i, "tsCodVer");
        s.Situacao = r.Situacao = flag;
        s.DescSituacao = r.DescSituacao = Texto(i, "tsDesOco");
      }
    }
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderGoverna::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.CodigoVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  r.ArquivoEnvio = "<tcConsultaRPS>" + Cabecalho() + "<tcInfConsultaRPS><tsNumRPS>" +
                   EscaparValorXml(r.NumeroRps) + "</tsNumRPS><tsCodVer>" +
                   EscaparValorXml(r.CodigoVerificacao) +
                   "</tsCodVer></tcInfConsultaRPS></tcConsultaRPS>";
}

void TRUViNFSeProviderGoverna::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "tcValidaConsultaRPS");
    const TRUViXmlNode* i = Filho(Filho(&raiz, "tcRetConsultaRPS"), "tcInfRetConsultaRPS");
    if (i == nullptr) return;
    r.NumeroRps = Texto(i, "tsNumRps");
    r.NumeroNota = Texto(i, "tsNumNot");
    r.CodigoVerificacao = Texto(i, "tsCodVer");
    r.Situacao = Texto(i, "tsFlgRet");
    r.DescSituacao = Texto(i, "tsDesOco");
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderGoverna::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.CodVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = "<tcLoteCancelamento>" + Cabecalho() + "<tcNotCan><tcInfNotCan><tsNumNot>" +
                   EscaparValorXml(c.NumeroNFSe) + "</tsNumNot><tsCodVer>" +
                   EscaparValorXml(c.CodVerificacao) + "</tsCodVer><tsDesMotCan>" +
                   EscaparValorXml(c.MotCancelamento) +
                   "</tsDesMotCan></tcInfNotCan></tcNotCan></tcLoteCancelamento>";
}

void TRUViNFSeProviderGoverna::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "tcValidaLoteCancelamento");
    const TRUViXmlNode* ret = Filho(&raiz, "tcRetNotCan");
    if (ret == nullptr) return;
    const std::vector<TRUViXmlNode*> lista = Filhos(ret, "tcInfRetNotCan");
    if (lista.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* i : lista) {
      const std::string flag = Texto(i, "tsFlgRet");
      if (flag != "V") AdicionarErro(r, flag, DescricaoGoverna(i));
      TNFSeResumoCollectionItem& s = r.Resumos.New();
      s.NumeroNota = r.NumeroNota = Texto(i, "tsNumNot");
      s.CodigoVerificacao = r.CodigoVerificacao = Texto(i, "tsCodVer");
      s.Situacao = r.Situacao = flag;
      s.DescSituacao = r.DescSituacao = Texto(i, "tsDesOco");
    }
  });
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace nfse

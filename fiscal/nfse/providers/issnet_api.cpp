#include "fiscal/nfse/providers/issnet_api.h"

#include "fiscal/nfse/providers/issnet_abrasf.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::tcDat;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;

const TRUViXmlNode* FilhoIssnet(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string TextoIssnet(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = FilhoIssnet(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

rtl::TDateTime DataHoraIssnet(const TRUViXmlNode* no, const char* nome) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(TextoIssnet(no, nome), d) ? d : 0;
}

std::string TagCNPJCPF(const std::string& documento) {
  const std::string d = rtl::UpperCase(rtl::OnlyAlphaNum(documento));
  if (d.empty()) return "";
  return d.size() == 14 ? "<CNPJ>" + d + "</CNPJ>" : "<CPF>" + d + "</CPF>";
}

std::string TagIM(const std::string& im) {
  return im.empty() ? "" : "<IM>" + EscaparValorXml(im) + "</IM>";
}

}  // namespace

// ---- Writer and reader ----------------------------------------------------------------------

bool TNFSeW_ISSNetAPIPropria::GerarXml() {
  const TFormatoDiscriminacao formato = FormatoDiscriminacao;
  FormatoDiscriminacao = fdNenhum;
  const bool ok = TNFSeW_PadraoNacional::GerarXml();
  FormatoDiscriminacao = formato;
  return ok;
}

TNoXml TNFSeW_ISSNetAPIPropria::GerarPrestador() {
  const TNFSe& n = NFSe();
  const TIdentificacao& id = n.Prestador.IdentificacaoPrestador;
  TNoXml e = CriarElemento("prest");
  Anexar(*e, EscreverCampoCNPJCPF("#1", "#1", id.CpfCnpj, 1, true));
  Campo(*e, tcStr, "#1", "CAEPF", 1, 14, 0, id.CAEPF);
  Campo(*e, tcStr, "#1", "IM", 1, 15, 0, id.InscricaoMunicipal);
  TNoXml reg = CriarElemento("regTrib");
  Campo(*reg, tcStr, "#1", "opSimpNac", 1, 1, 1, OptanteSNToStr(n.OptanteSN),
        "Indicador do Optante pelo Simples Nacional");
  if (n.OptanteSN == osnOptanteMEEPP)
    Campo(*reg, tcStr, "#1", "regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
  Campo(*reg, tcStr, "#1", "regEspTrib", 1, 1, 1,
        Provider().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  Anexar(*e, std::move(reg));
  return e;
}

TNoXml TNFSeW_ISSNetAPIPropria::GerarCodigoServico() {
  const TDadosServico& s = NFSe().Servico;
  TNoXml e = CriarElemento("cServ");
  Campo(*e, tcStr, "#1", "cTribNac", 6, 6, 1, s.ItemListaServico);
  Campo(*e, tcInt, "#1", "cTribMun", 1, 10, 1,
        rtl::StrToIntDef(rtl::Trim(s.CodigoTributacaoMunicipio), 0));
  Campo(*e, tcStr, "#1", "xDescServ", 1, 2000, 1,
        rtl::StringReplace(s.Discriminacao, Opcoes().QuebraLinha,
                           Provider().GetConfigGeral().QuebradeLinha, rtl::rfReplaceAll));
  Campo(*e, tcStr, "#1", "cNBS", 9, 9, 0, s.CodigoNBS);
  Campo(*e, tcStr, "#1", "cIntContrib", 1, 20, 0, s.CodigoInterContr);
  return e;
}

TNoXml TNFSeW_ISSNetAPIPropria::GerarObra() {
  const TDadosConstrucaoCivil& cc = NFSe().ConstrucaoCivil;
  TNoXml e = CriarElemento("obra");
  Campo(*e, tcStr, "#1", "inscImobFisc", 1, 30, 0, cc.inscImobFisc);
  TNoXml end = CriarElemento("end");
  if (cc.Endereco.CodigoPais < 1) {
    TNoXml nac = CriarElemento("endNac");
    Campo(*nac, tcInt, "#1", "cMun", 7, 7, 1,
          rtl::StrToIntDef(rtl::Trim(cc.Endereco.CodigoMunicipio), 0));
    Campo(*nac, tcStr, "#1", "CEP", 8, 8, 1, cc.Endereco.CEP);
    Anexar(*end, std::move(nac));
  } else {
    TNoXml ext = GerarEnderecoExteriorPessoa(cc.Endereco);
    Anexar(*end, std::move(ext));
  }
  GerarLinhasEndereco(*end, cc.Endereco);
  Anexar(*e, std::move(end));
  return e;
}

TNoXml TNFSeW_ISSNetAPIPropria::GerarAtividadeEvento() {
  const TEvento& v = NFSe().Servico.Evento;
  TNoXml e = CriarElemento("atvEvento");
  Campo(*e, tcStr, "#1", "xNome", 1, 255, 1, v.xNome);
  Campo(*e, tcDat, "#1", "dtIni", 10, 10, 1, v.dtIni);
  Campo(*e, tcDat, "#1", "dtFim", 10, 10, 1, v.dtFim);
  TNoXml end = CriarElemento("end");
  if (!v.Endereco.UF.empty()) {
    Anexar(*end, GerarEnderecoExteriorPessoa(v.Endereco));
  } else {
    TNoXml nac = CriarElemento("endNac");
    Campo(*nac, tcStr, "#1", "cMun", 7, 7, 1, v.Endereco.CodigoMunicipio);
    Campo(*nac, tcStr, "#1", "CEP", 8, 8, 1, v.Endereco.CEP);
    Anexar(*end, std::move(nac));
  }
  GerarLinhasEndereco(*end, v.Endereco);
  Anexar(*e, std::move(end));
  return e;
}

TNoXml TNFSeW_ISSNetAPIPropria::GerarIBSCBSImovel(const TDadosimovel& imovel) {
  const TenderImovel& ender = imovel.ender;
  if (ender.CEP.empty() && ender.endExt.cEndPost.empty()) return nullptr;
  TNoXml e = CriarElemento("imovel");
  Campo(*e, tcStr, "#1", "inscImobFisc", 1, 30, 0, imovel.inscImobFisc,
        "Inscrição imobiliária fiscal");
  TNoXml end = CriarElemento("end");
  Anexar(*end, ender.endExt.cPais < 1 ? GerarIBSCBSEndereco(ender)
                                      : GerarIBSCBSEnderecoExterior(ender.endExt));
  Campo(*end, tcStr, "#1", "xLgr", 1, 255, 1, ender.xLgr, "Logradouro");
  Campo(*end, tcStr, "#1", "nro", 1, 60, 1, ender.nro, "Número");
  Campo(*end, tcStr, "#1", "xCpl", 1, 156, 0, ender.xCpl, "Complemento");
  Campo(*end, tcStr, "#1", "xBairro", 1, 60, 1, ender.xBairro, "Bairro");
  Anexar(*e, std::move(end));
  return e;
}

TNoXml TNFSeW_ISSNetAPIPropria::GerarIBSCBSEndereco(const TenderImovel& ender) {
  TNoXml e = CriarElemento("endNac");
  Campo(*e, tcInt, "#1", "cMun", 7, 7, 1, ender.CodigoMunicipio);
  Campo(*e, tcStr, "#1", "CEP", 8, 8, 1, ender.CEP, "CEP");
  return e;
}

TNoXml TNFSeW_ISSNetAPIPropria::GerarIBSCBSEnderecoExterior(const TendExt& endExt) {
  TNoXml e = CriarElemento("endExt");
  Campo(*e, tcStr, "#1", "cPais", 2, 2, 1, CodigoPaisToSiglaPais(endExt.cPais));
  Campo(*e, tcStr, "#1", "cEndPost", 1, 11, 1, endExt.cEndPost, "Código de endereçamento postal");
  Campo(*e, tcStr, "#1", "xCidade", 1, 60, 1, endExt.xCidade, "Cidade");
  Campo(*e, tcStr, "#1", "xEstProvReg", 1, 60, 1, endExt.xEstProvReg,
        "Estado, província ou região");
  return e;
}

std::string TNFSeR_ISSNetAPIPropria::NormatizarXml(const std::string& xml) {
  std::string t = TNFSeR_PadraoNacional::NormatizarXml(xml);
  for (const char* br : {"<br>", "<br/>", "<BR>", "<BR/>", "<Br>", "<Br/>", "<bR>", "<bR/>"})
    t = rtl::StringReplace(t, br, " ", rtl::rfReplaceAll);
  t = rtl::StringReplace(t, " & ", " &amp; ", rtl::rfReplaceAll);
  t = dfe::RemoverPrefixosPadrao(t);
  t = RemoverDeclaracaoXML(t);
  return dfe::NormalizarQuebrasLinha(t);
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceISSNetAPIPropria::Operacao(const std::string& operacao,
                                                           const std::string& cabecalho,
                                                           const std::string& msg,
                                                           const std::string& resposta) {
  const std::string m = RemoverDeclaracaoXML(msg);
  SetMsgOrig(m);
  return Executar(std::string(NFSeNacionalNamespace) + "/" + operacao,
                  "<nfse:" + operacao + "><nfseCabecMsg>" + cabecalho +
                      "</nfseCabecMsg><nfseDadosMsg>" + m + "</nfseDadosMsg></nfse:" + operacao +
                      ">",
                  {resposta}, {std::string("xmlns:nfse=\"") + NFSeNacionalNamespace + "\""});
}

std::string TRUViNFSeXWebserviceISSNetAPIPropria::Direto(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

#define QV_ISSNET_OPERACAO(Metodo, Operacao_, Resposta)                                    \
  std::string TRUViNFSeXWebserviceISSNetAPIPropria::Metodo(const std::string& h,            \
                                                           const std::string& m) {          \
    return Operacao(Operacao_, h, m, Resposta);                                             \
  }
QV_ISSNET_OPERACAO(Recepcionar, "RecepcionarLoteDps", "EnviarLoteDpsResposta")
QV_ISSNET_OPERACAO(RecepcionarSincrono, "RecepcionarLoteDpsSincrono",
                   "EnviarLoteDpsSincronoResposta")
QV_ISSNET_OPERACAO(GerarNFSe, "GerarNfse", "GerarNfseResposta")
QV_ISSNET_OPERACAO(ConsultarLote, "ConsultarLoteDps", "ConsultarLoteDpsResposta")
QV_ISSNET_OPERACAO(ConsultarNFSePorRps, "ConsultarNfseDps", "ConsultarNfseDpsResposta")
QV_ISSNET_OPERACAO(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaResposta")
QV_ISSNET_OPERACAO(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                   "ConsultarNfseServicoPrestadoResposta")
QV_ISSNET_OPERACAO(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                   "ConsultarNfseServicoTomadoResposta")
QV_ISSNET_OPERACAO(ConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta")
QV_ISSNET_OPERACAO(EnviarEvento, "CancelarNfse", "CancelarNfseResposta")
#undef QV_ISSNET_OPERACAO

#define QV_ISSNET_DIRETO(Metodo)                                                           \
  std::string TRUViNFSeXWebserviceISSNetAPIPropria::Metodo(const std::string&,              \
                                                           const std::string& m) {          \
    return Direto(m);                                                                       \
  }
QV_ISSNET_DIRETO(ConsultarNFSePorChave)
QV_ISSNET_DIRETO(ConsultarEvento)
QV_ISSNET_DIRETO(ConsultarDFe)
QV_ISSNET_DIRETO(ConsultarParam)
QV_ISSNET_DIRETO(ObterDANFSE)
#undef QV_ISSNET_DIRETO

std::string TRUViNFSeXWebserviceISSNetAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  std::string t = aXML;
  if (rtl::StartsStr("\xEF\xBB\xBF", t)) t = t.substr(3);
  if (t.find("%PDF-") != std::string::npos) return t;
  t = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(t);
  if (TRUViNFSeXWebservicePadraoNacional::EhJson(t)) return t;
  t = RemoverDeclaracaoXML(dfe::NormalizarQuebrasLinha(t));
  t = dfe::RemoverPrefixosPadrao(t);
  for (const char* br : {"<br>", "<BR>", "<Br>", "<bR>"}) t = rtl::StringReplace(t, br, " ", rtl::rfReplaceAll);
  return t;
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderISSNetAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.ConsultaLote = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaXml;
  g.ServicosDisponibilizados.EnviarLoteSincrono = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.LoteRpsSincrono.DocElemento = "EnviarLoteDpsSincronoEnvio";
  m.LoteRpsSincrono.InfElemento = "LoteDps";
  m.LoteRps.DocElemento = "EnviarLoteDpsEnvio";
  m.LoteRps.InfElemento = "LoteDps";
  m.ConsultarLote.DocElemento = "ConsultarLoteDpsEnvio";
  m.ConsultarNFSeRps.DocElemento = "ConsultarNfseDpsEnvio";
  m.ConsultarNFSe.DocElemento = "ConsultarNfseEnvio";
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseFaixaEnvio";
  m.ConsultarNFSeServicoPrestado.DocElemento = "ConsultarNfseServicoPrestadoEnvio";
  m.ConsultarNFSeServicoTomado.DocElemento = "ConsultarNfseServicoTomadoEnvio";
  m.CancelarNFSe.InfElemento = "InfPedidoCancelamento";
  m.CancelarNFSe.DocElemento = "Pedido";
  if (m.GerarNFSe.DocElemento.empty()) m.GerarNFSe.DocElemento = "GerarNfseEnvio";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.RpsGerarNFSe = a.EnviarEvento = true;
  DefinirTodosSchemas("schema_v101-ISSNet.xsd");
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSNetAPIPropria::CriarGravadorXml(TNFSe& n) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSNetAPIPropria>(*this);
  w->SetNFSe(n);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSNetAPIPropria::CriarLeitorXml(TNFSe& n) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSNetAPIPropria>(*this);
  r->SetNFSe(n);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSNetAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const bool json = metodo == tmConsultarEvento || metodo == tmConsultarDFe ||
                    metodo == tmConsultarParam || metodo == tmConsultarNFSePorChave ||
                    metodo == tmObterDANFSE;
  if (!json) {
    SetPath("");
    SetMethod("POST");
  }
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  return std::make_unique<TRUViNFSeXWebserviceISSNetAPIPropria>(
      Owner(), metodo, url + Path(), Method(), json ? "application/json" : "text/xml");
}

std::string TRUViNFSeProviderISSNetAPIPropria::PrepararRpsParaLote(const std::string& xml) {
  // The DPS's content under a bare DPS of the version the service reads.
  const std::string semDecl = RemoverDeclaracaoXML(xml);
  std::size_t inicio = std::string::npos;
  for (std::size_t p = semDecl.find('<'); p != std::string::npos; p = semDecl.find('<', p + 1)) {
    std::size_t nome = p + 1;
    const std::size_t fim = semDecl.find_first_of(" >", nome);
    if (fim == std::string::npos) break;
    std::string tag = semDecl.substr(nome, fim - nome);
    if (const std::size_t c = tag.find(':'); c != std::string::npos) tag = tag.substr(c + 1);
    if (rtl::UpperCase(tag) == "DPS") {
      inicio = semDecl.find('>', fim);
      break;
    }
  }
  if (inicio == std::string::npos) return "<DPS versao=\"1.01\">" + semDecl + "</DPS>";
  const std::size_t fechamento = semDecl.rfind("</");
  const std::string conteudo = semDecl.substr(inicio + 1, fechamento == std::string::npos
                                                              ? std::string::npos
                                                              : fechamento - inicio - 1);
  return "<DPS versao=\"1.01\">" + conteudo + "</DPS>";
}

std::string TRUViNFSeProviderISSNetAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                             TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento && metodo != tmRecepcionar &&
      metodo != tmRecepcionarSincrono)
    return msg;
  return rtl::Trim(msg).empty() ? msg : SubstituirQuebraDeLinha(msg, "");
}

void TRUViNFSeProviderISSNetAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  TRUViNFSeProviderProprio::PrepararEmitir(r);
}

void TRUViNFSeProviderISSNetAPIPropria::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                            TNFSeParamsResponse& p) {
  if (r.ModoEnvio == meUnitario) {
    r.ArquivoEnvio = "<" + p.Prefixo + p.TagEnvio + p.NameSpace + ">" + p.Xml + "</" + p.Prefixo +
                     p.TagEnvio + ">";
    return;
  }
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string& P = p.Prefixo;
  const std::string& P2 = p.Prefixo2;
  r.ArquivoEnvio = "<" + P + p.TagEnvio + p.NameSpace + "><" + P + "LoteDps" + p.NameSpace2 +
                   p.IdAttr + p.Versao + "><" + P2 + "NumeroLote>" + EscaparValorXml(r.NumeroLote) +
                   "</" + P2 + "NumeroLote><" + P2 + "Prestador>" + TagCNPJCPF(e.CNPJ) +
                   TagIM(e.InscMun) + "</" + P2 + "Prestador><" + P2 + "QuantidadeDps>" +
                   std::to_string(Owner().NotasFiscais().Count()) + "</" + P2 +
                   "QuantidadeDps><" + P2 + "ListaDps>" + p.Xml + "</" + P2 + "ListaDps></" + P +
                   "LoteDps></" + P + p.TagEnvio + ">";
}

void TRUViNFSeProviderISSNetAPIPropria::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                            TNFSeWebserviceResponse& r,
                                                            const std::string& elementoLista,
                                                            const std::string& elementoMensagem) {
  if (raiz == nullptr) return;
  const TRUViXmlNode* lista = FilhoIssnet(raiz, elementoLista.c_str());
  if (lista == nullptr) lista = FilhoIssnet(FilhoIssnet(raiz, "ValidarXmlResposta"), "ListaMensagemRetorno");
  if (lista == nullptr) lista = FilhoIssnet(raiz, "ListaMensagemRetorno");
  if (lista != nullptr) {
    auto itens = lista->Childrens().FindAllAnyNs(elementoMensagem);
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(lista));
    for (const TRUViXmlNode* m : itens) {
      const std::string codigo = TextoIssnet(m, "Codigo");
      const std::string mensagem = TextoIssnet(m, "Mensagem");
      const std::string correcao = TextoIssnet(m, "Correcao");
      if (codigo.empty() && mensagem.empty()) continue;
      if (mensagem.empty() && correcao.empty()) continue;
      TNFSeEventoCollectionItem& e =
          codigo.find("L000") != std::string::npos ? r.Alertas.New() : r.Erros.New();
      e.Codigo = codigo;
      e.Descricao = mensagem;
      e.Correcao = correcao;
    }
  }
  if (const TRUViXmlNode* a = FilhoIssnet(raiz, "ListaMensagemAlertaRetornoLote")) {
    auto itens = a->Childrens().FindAllAnyNs(elementoMensagem);
    if (itens.empty()) itens.push_back(const_cast<TRUViXmlNode*>(a));
    for (const TRUViXmlNode* m : itens) {
      if (TextoIssnet(m, "Mensagem").empty()) continue;
      TNFSeEventoCollectionItem& e = r.Alertas.New();
      e.Codigo = TextoIssnet(m, "Codigo");
      e.Descricao = TextoIssnet(m, "Mensagem");
      e.Correcao = TextoIssnet(m, "Correcao");
    }
  }
}

void TRUViNFSeProviderISSNetAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    r.Data = DataHoraIssnet(raiz, "DataRecebimento");
    r.Protocolo = TextoIssnet(raiz, "Protocolo");
    r.Situacao = TextoIssnet(raiz, "status");
    if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return;
    const TRUViXmlNode* lista = FilhoIssnet(raiz, "ListaNfse");
    if (lista == nullptr) {
      if (r.Erros.Count() == 0) Erro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
      return;
    }
    LerMensagensRetorno(lista, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    const auto comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* comp : comps) {
      const TRUViXmlNode* nfse = FilhoIssnet(comp, "NFSe");
      const TRUViXmlNode* inf = FilhoIssnet(nfse, "infNFSe");
      if (inf == nullptr) break;
      const TRUViXmlNode* infDps = FilhoIssnet(FilhoIssnet(inf, "DPS"), "infDPS");
      r.NumeroNota = TextoIssnet(inf, "nNFSe");
      r.CodigoVerificacao = TextoIssnet(inf, "nDFSe");
      if (r.CodigoVerificacao.empty()) r.CodigoVerificacao = TextoIssnet(inf, "cVerif");
      r.Data = DataHoraIssnet(inf, "dhProc");
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NumeroNota = r.NumeroNota;
      resumo.CodigoVerificacao = r.CodigoVerificacao;
      resumo.NumeroRps = TextoIssnet(infDps, "nDPS");
      resumo.SerieRps = TextoIssnet(infDps, "serie");
      TNotaFiscal& nota = CarregarNotaRetornada(nfse->OuterXml());
      resumo.NomeArq = nota.NomeArq;
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

std::string TRUViNFSeProviderISSNetAPIPropria::Prestador() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<Prestador>" + TagCNPJCPF(e.CNPJ) + TagIM(e.InscMun) + "</Prestador>";
}

bool TRUViNFSeProviderISSNetAPIPropria::ProcessarCompNfse(const TRUViXmlNode* nfse,
                                                          TNFSeWebserviceResponse& r,
                                                          bool exigirInfDps, bool comCodigo) {
  const TRUViXmlNode* inf = FilhoIssnet(nfse, "infNFSe");
  if (inf == nullptr) return false;
  const TRUViXmlNode* dps = FilhoIssnet(inf, "DPS");
  const TRUViXmlNode* infDps = FilhoIssnet(dps, "infDPS");
  if (exigirInfDps && dps != nullptr && infDps == nullptr) return false;
  r.NumeroNota = TextoIssnet(inf, "nNFSe");
  if (comCodigo) {
    r.CodigoVerificacao = TextoIssnet(inf, "nDFSe");
    if (r.CodigoVerificacao.empty()) r.CodigoVerificacao = TextoIssnet(inf, "cVerif");
  }
  r.Data = DataHoraIssnet(inf, "dhProc");
  r.NumeroRps = TextoIssnet(infDps, "nDPS");
  r.SerieRps = TextoIssnet(infDps, "serie");
  TNFSeResumoCollectionItem& resumo = r.Resumos.New();
  resumo.NumeroNota = r.NumeroNota;
  resumo.CodigoVerificacao = comCodigo ? r.CodigoVerificacao : "";
  resumo.NumeroRps = r.NumeroRps;
  resumo.SerieRps = r.SerieRps;
  TNotasFiscais& notas = Owner().NotasFiscais();
  TNotaFiscal* nota = r.NumeroRps.empty() ? notas.FindByNFSe(r.NumeroNota) : notas.FindByRps(r.NumeroRps);
  TNotaFiscal& carregada = CarregarNFSeRetornada(nota, nfse->OuterXml());
  SalvarArquivoNFSe(carregada);
  resumo.NomeArq = carregada.NomeArq;
  return true;
}

void TRUViNFSeProviderISSNetAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return Erro(r, "X101", "Número do Protocolo não informado.");
  const std::string tag = ConfigMsgDados().ConsultarLote.DocElemento;
  r.ArquivoEnvio = "<" + tag + " xmlns=\"" + ConfigMsgDados().ConsultarLote.xmlns + "\">" +
                   Prestador() + "<Protocolo>" + EscaparValorXml(r.Protocolo) + "</Protocolo>" +
                   (ConfigMsgDados().UsarNumLoteConsLote
                        ? "<NumeroLote>" + EscaparValorXml(r.NumeroLote) + "</NumeroLote>"
                        : "") +
                   "</" + tag + ">";
}

void TRUViNFSeProviderISSNetAPIPropria::TratarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    r.Situacao = "3";
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    r.Situacao = TextoIssnet(raiz, "Situacao");
    const TRUViXmlNode* lista = FilhoIssnet(raiz, "ListaNfse");
    if (lista == nullptr) return Erro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    LerMensagensRetorno(lista, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    const auto comps = lista->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* comp : comps) {
      const TRUViXmlNode* nfse = FilhoIssnet(comp, "NFSe");
      if (nfse == nullptr || !ProcessarCompNfse(nfse, r, false, true))
        return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
      r.Situacao = "4";
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderISSNetAPIPropria::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return Erro(r, "X102", "Número do RPS/DPS não informado.");
  const std::string tag = ConfigMsgDados().ConsultarNFSeRps.DocElemento;
  r.ArquivoEnvio = "<" + tag + " xmlns=\"" + ConfigMsgDados().ConsultarNFSeRps.xmlns +
                   "\"><IdentificacaoDps><NumDPS>" + EscaparValorXml(r.NumeroRps) +
                   "</NumDPS><SerieDPS>" + EscaparValorXml(r.SerieRps) +
                   "</SerieDPS></IdentificacaoDps>" + Prestador() + "</" + tag + ">";
}

void TRUViNFSeProviderISSNetAPIPropria::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    const TRUViXmlNode* lista = FilhoIssnet(raiz, "ListaNfse");
    const TRUViXmlNode* comp = FilhoIssnet(lista != nullptr ? lista : raiz, "CompNfse");
    if (comp == nullptr) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    const TRUViXmlNode* nfse = FilhoIssnet(comp, "NFSe");
    if (nfse == nullptr) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    ProcessarCompNfse(nfse, r, true, false);
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

// The link query: the 2.04 checks, a message of the national names without "Pedido" and
// without a selection by RPS.
void TRUViNFSeProviderISSNetAPIPropria::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  if (!VerificarConsultaLinkISSNet(Owner().Configuracoes().Geral().Emitente(), r)) return;
  const TInfConsultaLinkNFSe& i = r.InfConsultaLinkNFSe;
  const auto data = [](rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); };
  const auto periodo = [&](const char* grupo, rtl::TDateTime inicio, rtl::TDateTime fim) {
    return std::string("<") + grupo + "><DataInicial>" + data(inicio) + "</DataInicial><DataFinal>" +
           data(fim) + "</DataFinal></" + grupo + ">";
  };
  std::string selecao;
  if (!i.NumeroNFSe.empty()) {
    selecao = "<NumeroNfse>" + EscaparValorXml(i.NumeroNFSe) + "</NumeroNfse>";
  } else if (i.DtEmissao > 0) {
    selecao = periodo("PeriodoEmissao", i.DtEmissao, i.DtEmissao);
  } else if (i.Competencia > 0) {
    rtl::TDateTime fim = rtl::EndOfTheMonth(i.Competencia);
    if (fim > rtl::Date()) fim = rtl::Date();
    selecao = periodo("PeriodoCompetencia", rtl::StartOfTheMonth(i.Competencia), fim);
  }
  std::string ns = ConfigMsgDados().ConsultarLinkNFSe.xmlns;
  if (ns.empty()) ns = NFSeNacionalNamespace;
  r.ArquivoEnvio = "<ConsultarUrlNfseEnvio xmlns=\"" + ns + "\">" + Prestador() + selecao +
                   "<Pagina>" + std::to_string(i.Pagina) + "</Pagina></ConsultarUrlNfseEnvio>";
}

void TRUViNFSeProviderISSNetAPIPropria::TratarRetornoConsultaLinkNFSe(
    TNFSeConsultaLinkNFSeResponse& r) {
  LerLinksISSNet(r, {"nDFSe", "IdentificacaoDps", "NumDPS", "SerieDPS"},
                 [&](const dfe::TRUViXmlNode* raiz) {
                   LerMensagensRetorno(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
                 });
}
namespace {

std::string Documento(const std::string& grupo, const std::string& cnpj, const std::string& im) {
  return "<" + grupo + ">" + TagCNPJCPF(cnpj) + TagIM(im) + "</" + grupo + ">";
}

}  // namespace

void TRUViNFSeProviderISSNetAPIPropria::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  const std::string inicial = rtl::OnlyNumber(i.NumeroIniNFSe);
  const std::string final = rtl::OnlyNumber(i.NumeroFinNFSe);
  std::string faixa = "<Faixa><NumeroNfseInicial>" + inicial + "</NumeroNfseInicial>";
  if (inicial != final || ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal)
    faixa += "<NumeroNfseFinal>" + final + "</NumeroNfseFinal>";
  faixa += "</Faixa>";
  const std::string tag = ConfigMsgDados().ConsultarNFSePorFaixa.DocElemento;
  r.ArquivoEnvio = "<" + tag + " xmlns=\"" + ConfigMsgDados().ConsultarNFSePorFaixa.xmlns + "\">" +
                   Prestador() + faixa + "<Pagina>" + std::to_string(i.Pagina) + "</Pagina></" +
                   tag + ">";
}

void TRUViNFSeProviderISSNetAPIPropria::ConsultaServicos(TNFSeConsultaNFSeResponse& r, bool tomado) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  std::string xml;
  if (const std::string numero = rtl::OnlyNumber(i.NumeroIniNFSe); !numero.empty())
    xml += "<NumeroNfse>" + numero + "</NumeroNfse>";
  if (i.DataInicial > 0 && i.DataFinal > 0) {
    const std::string periodo = i.tpPeriodo == tpCompetencia ? "PeriodoCompetencia" : "PeriodoEmissao";
    xml += "<" + periodo + "><DataInicial>" + rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial) +
           "</DataInicial><DataFinal>" + rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal) +
           "</DataFinal></" + periodo + ">";
  }
  if (tomado && !i.CNPJPrestador.empty()) xml += Documento("Prestador", i.CNPJPrestador, i.IMPrestador);
  if (!i.CNPJTomador.empty()) xml += Documento("Tomador", i.CNPJTomador, i.IMTomador);
  if (!i.CNPJInter.empty()) xml += Documento("Intermediario", i.CNPJInter, i.IMInter);
  const TDocElement& d =
      tomado ? ConfigMsgDados().ConsultarNFSeServicoTomado : ConfigMsgDados().ConsultarNFSeServicoPrestado;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<" + d.DocElemento + " xmlns=\"" + d.xmlns + "\">" +
                   Documento(tomado ? "Consulente" : "Prestador", e.CNPJ, e.InscMun) + xml +
                   "<Pagina>" + std::to_string(i.Pagina) + "</Pagina></" + d.DocElemento + ">";
}

void TRUViNFSeProviderISSNetAPIPropria::PrepararConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r) {
  ConsultaServicos(r, false);
}

void TRUViNFSeProviderISSNetAPIPropria::PrepararConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r) {
  ConsultaServicos(r, true);
}

void TRUViNFSeProviderISSNetAPIPropria::LerListaNfse(TNFSeConsultaNFSeResponse& r, bool semLista) {
  Owner().NotasFiscais().Clear();
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    const TRUViXmlNode* lista = FilhoIssnet(raiz, "ListaNfse");
    if (lista == nullptr && !semLista)
      return Erro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    if (lista != nullptr) LerMensagensRetorno(lista, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    const auto comps = (lista != nullptr ? lista : raiz)->Childrens().FindAllAnyNs("CompNfse");
    if (comps.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* comp : comps) {
      const TRUViXmlNode* nfse = FilhoIssnet(comp, "NFSe");
      if (nfse == nullptr) return;
      if (!ProcessarCompNfse(nfse, r, true, true))
        return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderISSNetAPIPropria::TratarRetornoConsultaNFSePorFaixa(
    TNFSeConsultaNFSeResponse& r) {
  LerListaNfse(r, false);
}

void TRUViNFSeProviderISSNetAPIPropria::TratarRetornoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r) {
  LerListaNfse(r, false);
}

void TRUViNFSeProviderISSNetAPIPropria::TratarRetornoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r) {
  LerListaNfse(r, true);
}

void TRUViNFSeProviderISSNetAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  if (r.InfEvento.pedRegEvento.chNFSe.empty())
    return Erro(r, "X004", "Nenhum Evento adicionado ao componente");
  TRUViNFSeProviderPadraoNacional::PrepararEnviarEvento(r);
  if (r.Erros.Count() > 0) return;
  // The request without its own namespace, inside the vendor's cancellation envelope.
  std::string pedido = RemoverDeclaracaoXML(r.ArquivoEnvio);
  pedido = rtl::StringReplace(pedido,
                              std::string(" xmlns=\"") + ConfigMsgDados().EnviarEvento.xmlns + "\"",
                              "", rtl::rfIgnoreCase);
  r.ArquivoEnvio = ConverterXMLParaUTF8("<CancelarNfseEnvio xmlns=\"" +
                                        ConfigMsgDados().EnviarEvento.xmlns + "\">" + pedido +
                                        "</CancelarNfseEnvio>");
}

void TRUViNFSeProviderISSNetAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TRUViXmlNode* raiz = doc.Root();
    LerMensagensRetorno(raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    const TRUViXmlNode* evento = FilhoIssnet(raiz, "Evento");
    if (evento == nullptr) return Erro(r, "X211", "Não foi retornado nenhum Evento.");
    const TRUViXmlNode* inf = FilhoIssnet(evento, "infEvento");
    if (inf == nullptr) return;
    const dfe::TRUViXmlAttribute* id = inf->Attributes().Items("Id");
    r.idEvento = NomeArquivoSeguro(id == nullptr ? "" : rtl::Trim(id->Content()));
    r.DataCanc = DataHoraIssnet(inf, "dhProc");
    r.NumeroNota = TextoIssnet(inf, "nDFe");
    if (r.DataCanc > 0) {
      r.Sucesso = true;
      r.Situacao = "Cancelado";
      r.PathNome = SalvarArquivoCancelamento(r.idEvento + "-procCancNFSe", raiz->OuterXml());
    } else {
      r.Sucesso = false;
      r.Situacao.clear();
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace nfse

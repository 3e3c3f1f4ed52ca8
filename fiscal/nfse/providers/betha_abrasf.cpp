#include "fiscal/nfse/providers/betha_abrasf.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/abrasf/abrasf_internal.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// Betha 1.00: the ABRASF 1 set; the answer element is also the last tag of the list.
constexpr TOperacaoMembro kOperacoesBetha[] = {
    {tmRecepcionar, "", "", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "", "", "ConsultarLoteRpsResposta"},
    {tmConsultarSituacao, "", "", "ConsultarSituacaoLoteRpsResposta"},
    {tmConsultarNFSePorRps, "", "", "ConsultarNfseRpsResposta"},
    {tmConsultarNFSe, "", "", "ConsultarNfseResposta"},
    {tmCancelarNFSe, "", "", "CancelarNfseResposta"},
};

// Betha 2.02: element operation, action, answer element.
constexpr TOperacaoMembro kOperacoesBetha202[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsEnvio", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoEnvio",
     "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfse", "GerarNfseEnvio", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio",
     "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsEnvio",
     "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
     "ConsultarNfseServicoPrestadoEnvio", "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
     "ConsultarNfseServicoTomadoEnvio", "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfse", "CancelarNfseEnvio", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseEnvio", "SubstituirNfseResposta"},
};

struct TCondicaoBetha {
  TnfseCondicaoPagamento condicao;
  const char* texto;
};
constexpr TCondicaoBetha kCondicoesBetha[] = {
    {cpAVista, "A_VISTA"},
    {cpNaApresentacao, "NA_APRESENTACAO"},
    {cpAPrazo, "A_PRAZO"},
    {cpCartaoDebito, "CARTAO_DEBITO"},
    {cpCartaoCredito, "CARTAO_CREDITO"},
};

constexpr int kMaxParcelasBetha = 10;

// "&amp;" as the four characters "\s\n".
std::string TrocarAmpBetha(const std::string& s) {
  return rtl::StringReplace(s, "&amp;", "\\s\\n", rtl::rfReplaceAll);
}

}  // namespace

// ---- 1.00 writer -----------------------------------------------------------------------------

void TNFSeW_Betha::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  FormatoItemListaServico = filsSemFormatacao;
  NrOcorrOutrasInformacoes = 0;
  NrOcorrValorISSRetido_1 = -1;
  NrOcorrValorISSRetido_2 = 0;
  NrOcorrInscEstTomador = 0;
}

bool TNFSeW_Betha::GerarXml() {
  if (NFSe().OptanteSimplesNacional == snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv1::GerarXml();
}

TNoXml TNFSeW_Betha::GerarCondicaoPagamento() {
  const TCondicaoPagamento& c = NFSe().CondicaoPagamento;
  TNoXml e = CriarElemento("CondicaoPagamento");
  if (c.QtdParcela <= 0 || c.Condicao != cpAPrazo) {
    Campo(*e, dfe::tcStr, "#53", "Condicao", 1, 15, 1, std::string("A_VISTA"),
          "Forma de Pagamento");
    return e;
  }
  Campo(*e, dfe::tcStr, "#53", "Condicao", 1, 15, 1, Provider().CondicaoPagToStr(c.Condicao),
        "Forma de Pagamento");
  Campo(*e, dfe::tcInt, "#54", "QtdParcela", 1, 3, 1, c.QtdParcela, "Quantidade de Parcelas");
  Anexar(*e, GerarParcelas());
  return e;
}

TNosXml TNFSeW_Betha::GerarParcelas() {
  const TParcelasCollection& parcelas = NFSe().CondicaoPagamento.Parcelas;
  TNosXml nos;
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = parcelas.Items(i);
    TNoXml e = CriarElemento("Parcelas");
    Campo(*e, dfe::tcStr, "#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela");
    Campo(*e, dfe::tcDatVcto, "#56", "DataVencimento", 10, 10, 1, p.DataVencimento,
          "Data de vencimento");
    Campo(*e, dfe::tcDe2, "#57", "Valor", 1, 18, 1, p.Valor, "Valor da Parcela");
    nos.push_back(std::move(e));
  }
  if (parcelas.Count() > kMaxParcelasBetha)
    RegistrarAlerta("#54", "Parcelas", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxParcelasBetha));
  return nos;
}

// ---- 1.00 reader -----------------------------------------------------------------------------

void TNFSeR_Betha::LerCondicaoPagamento(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* c = abrasf::Filho(no, "CondicaoPagamento");
  if (c == nullptr) return;
  TCondicaoPagamento& cp = NFSe().CondicaoPagamento;
  bool ok = false;
  cp.Condicao = Provider().StrToCondicaoPag(ok, abrasf::Texto(c, "Condicao"));
  cp.QtdParcela = std::get<int>(dfe::LerConteudoNode(abrasf::Filho(c, "QtdParcela"), dfe::tcInt));
  for (const dfe::TRUViXmlNode* p : c->Childrens().FindAllAnyNs("Parcelas")) {
    TParcelasCollectionItem& item = cp.Parcelas.New();
    item.Parcela = abrasf::Texto(p, "Parcela");
    item.DataVencimento =
        std::get<double>(dfe::LerConteudoNode(abrasf::Filho(p, "DataVencimento"), dfe::tcDatVcto));
    item.Valor = std::get<double>(dfe::LerConteudoNode(abrasf::Filho(p, "Valor"), dfe::tcDe2));
  }
}

void TNFSeR_Betha::LerIniCondicaoPagamento(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "CondicaoPagamento");
  if (!s.Existe()) return;
  TCondicaoPagamento& cp = NFSe().CondicaoPagamento;
  bool ok = false;
  cp.QtdParcela = s.I("QtdParcela", 0);
  cp.Condicao = Provider().StrToCondicaoPag(ok, s.S("Condicao", "A_VISTA"));
}

void TNFSeR_Betha::LerIniParcelas(const rtl::TMemIniFile& ini) {
  TParcelasCollection& parcelas = NFSe().CondicaoPagamento.Parcelas;
  for (int i = 1;; ++i) {
    const std::string n = std::to_string(i);
    const ini::TSecao s(ini, "Parcelas" + std::string(n.size() < 2 ? "0" : "") + n);
    const std::string parcela = s.S("Parcela", "FIM");
    if (parcela == "FIM") break;
    TParcelasCollectionItem& item = parcelas.New();
    item.Parcela = parcela;
    const std::string vencimento = s.S("DataVencimento");
    item.DataVencimento = vencimento.empty() ? rtl::Now() : ini::Data(vencimento);
    item.Valor = s.N("Valor", 0);
  }
}

// ---- 1.00 client -----------------------------------------------------------------------------

TRUViNFSeXWebserviceBetha::TRUViNFSeXWebserviceBetha(TRUViNFSeX& owner, TMetodo metodo,
                                                     const std::string& url, int subVersao)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesBetha, 0), subVersao_(subVersao) {}

std::string TRUViNFSeXWebserviceBetha::Pedido(const TOperacaoMembro&, const std::string&,
                                              const std::string& aMSG) {
  return aMSG;
}

std::string TRUViNFSeXWebserviceBetha::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceBetha::Namespaces() { return {}; }

TListaTextos TRUViNFSeXWebserviceBetha::Tags(const TOperacaoMembro& o) {
  const bool comReturn = subVersao_ == 1 && (o.metodo == tmConsultarLote ||
                                             o.metodo == tmConsultarSituacao ||
                                             o.metodo == tmConsultarNFSePorRps);
  if (comReturn) return {"return", o.resposta};
  return {o.resposta};
}

std::string TRUViNFSeXWebserviceBetha::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TrocarAmpBetha(ConteudoDoElementoBody(aXML));
  s = DecodificarEntidadesRespostas(s);
  s = dfe::RemoverPrefixosPadrao(s);
  s = dfe::NormalizarQuebrasLinha(s);
  return rtl::StringReplace(s, "CancelarNfseReposta", "CancelarNfseResposta", rtl::rfReplaceAll);
}

// ---- 1.00 provider ---------------------------------------------------------------------------

void TRUViNFSeProviderBetha::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().DetalharServico = true;
  ConfigGeral().Particularidades.PermiteTagOutrasInformacoes = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  DefinirTodosNameSpaces(NameSpaceDoINI(*this, false));
  ConfigMsgDados().ConsultarNFSeRps.DocElemento = "ConsultarNfsePorRpsEnvio";
  ConfigMsgDados().XmlRps.xmlns.clear();
  if (ObterSubVersao() == 1) {
    DefinirTodosSchemas("nfse_betha_v01.xsd");
  } else {
    DefinirTodosSchemas("***");
    TConfigSchemas& s = ConfigSchemas();
    s.Recepcionar = "servico_enviar_lote_rps_envio_v01.xsd";
    s.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v01.xsd";
    s.ConsultarLote = "servico_consultar_lote_rps_envio_v01.xsd";
    s.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v01.xsd";
    s.ConsultarNFSe = "servico_consultar_nfse_envio_v01.xsd";
    s.CancelarNFSe = "servico_cancelar_nfse_envio_v01.xsd";
  }
}

int TRUViNFSeProviderBetha::ObterSubVersao() const {
  const std::string v =
      rtl::Trim(const_cast<TRUViNFSeProviderBetha*>(this)->ConfigGeral().Params.ValorParametro(
          "SubVersao"));
  return rtl::StrToIntDef(v, 0);
}

std::string TRUViNFSeProviderBetha::CondicaoPagToStr(TnfseCondicaoPagamento t) {
  for (const TCondicaoBetha& c : kCondicoesBetha)
    if (c.condicao == t) return c.texto;
  return "";
}

TnfseCondicaoPagamento TRUViNFSeProviderBetha::StrToCondicaoPag(bool& ok, const std::string& s) {
  const std::string t = rtl::UpperCase(s);
  for (const TCondicaoBetha& c : kCondicoesBetha)
    if (t == c.texto) {
      ok = true;
      return c.condicao;
    }
  ok = false;
  return cpAVista;
}

void TRUViNFSeProviderBetha::Reembrulhar(TNFSeWebserviceResponse& r, const std::string& x,
                                         const std::string& x1, bool cancelamento) {
  const std::string ns = NameSpaceDoINI(*this, false);
  const std::string abre = "<" + x + " xmlns=\"" + ns + "\">";
  const std::string fecha = "</" + x + ">";
  std::string texto;
  const std::size_t i = r.ArquivoEnvio.find(abre);
  if (i != std::string::npos) {
    const std::size_t inicio = i + abre.size();
    const std::size_t f = r.ArquivoEnvio.find(fecha, inicio);
    if (f != std::string::npos) texto = r.ArquivoEnvio.substr(inicio, f - inicio);
  }
  if (ObterSubVersao() == 1) {
    r.ArquivoEnvio = "<" + x1 + " xmlns=\"" + ns + "\">" + texto + "</" + x1 + ">";
    return;
  }
  ConfigMsgDados().Prefixo = "ns3";
  r.ArquivoEnvio = cancelamento ? texto
                                : "<ns3:" + x + " xmlns:ns3=\"" + ns + "\">" + texto + "</ns3:" +
                                      x + ">";
}

#define QV_BETHA_PREPARAR(Passo, Resposta, X, X1, Cancelamento)       \
  void TRUViNFSeProviderBetha::Passo(Resposta& r) {                   \
    ConfigMsgDados().Prefixo.clear();                                 \
    TRUViNFSeProviderABRASFv1::Passo(r);                              \
    if (r.Erros.Count() == 0) Reembrulhar(r, X, X1, Cancelamento);    \
  }
QV_BETHA_PREPARAR(PrepararEmitir, TNFSeEmiteResponse, "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio",
                  false)
QV_BETHA_PREPARAR(PrepararConsultaSituacao, TNFSeConsultaSituacaoResponse,
                  "ConsultarSituacaoLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio", false)
QV_BETHA_PREPARAR(PrepararConsultaLoteRps, TNFSeConsultaLoteRpsResponse, "ConsultarLoteRpsEnvio",
                  "ConsultarLoteRpsEnvio", false)
QV_BETHA_PREPARAR(PrepararConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse,
                  "ConsultarNfsePorRpsEnvio", "ConsultarNfseRpsEnvio", false)
QV_BETHA_PREPARAR(PrepararConsultaNFSe, TNFSeConsultaNFSeResponse, "ConsultarNfseEnvio",
                  "ConsultarNfseEnvio", false)
QV_BETHA_PREPARAR(PrepararCancelaNFSe, TNFSeCancelaNFSeResponse, "CancelarNfseEnvio",
                  "CancelarNfseEnvio", true)
#undef QV_BETHA_PREPARAR

void TRUViNFSeProviderBetha::AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // The Pedido stands bare (no prefix) in the text to sign, whatever Prefixo says.
  const std::string prefixo = ConfigMsgDados().Prefixo;
  ConfigMsgDados().Prefixo.clear();
  TRUViNFSeProviderABRASFv1::AssinarCancelaNFSe(r);
  ConfigMsgDados().Prefixo = prefixo;
  if (r.Erros.Count() != 0 || ObterSubVersao() == 1) return;
  const std::string ns = NameSpaceDoINI(*this, false);
  r.ArquivoEnvio = "<ns3:CancelarNfseEnvio xmlns:ns3=\"" + ns + "\">" + r.ArquivoEnvio +
                   "</ns3:CancelarNfseEnvio>";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderBetha, TNFSeW_Betha, TNFSeR_Betha)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderBetha::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  NameSpaceObrigatorio(*this, false);
  return std::make_unique<TRUViNFSeXWebserviceBetha>(Owner(), metodo, url, ObterSubVersao());
}

// ---- 2.02 ------------------------------------------------------------------------------------

void TNFSeW_Betha202::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoItemListaServico = filsSemFormatacao;
  NrOcorrCodigoPaisServico = -1;
}

void TNFSeW_Betha202::DefinirIDDeclaracao() {
  TNFSe& n = NFSe();
  n.InfID.ID = "rps" + rtl::OnlyNumber(n.IdentificacaoRps.Numero);
}

bool TNFSeW_Betha202::GerarXml() {
  const TNFSe& n = NFSe();
  NrOcorrRespRetencao = n.Servico.Valores.IssRetido == stNormal ? -1 : 0;
  NrOcorrCodigoPaisTomador = n.Tomador.Endereco.CodigoMunicipio == "9999999" ? 1 : -1;
  return TNFSeW_ABRASFv2::GerarXml();
}

TRUViNFSeXWebserviceBetha202::TRUViNFSeXWebserviceBetha202(TRUViNFSeX& owner, TMetodo metodo,
                                                           const std::string& url,
                                                           const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesBetha202, 0),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceBetha202::Pedido(const TOperacaoMembro& o,
                                                 const std::string& aCabecalho,
                                                 const std::string& aMSG) {
  return PedidoCabecalhoDados("tns:" + std::string(o.op), "nfseCabecMsg", "nfseDadosMsg",
                              aCabecalho, aMSG, cgEscapada);
}

std::string TRUViNFSeXWebserviceBetha202::Acao(const TOperacaoMembro& o) { return o.Acao(); }

TListaTextos TRUViNFSeXWebserviceBetha202::Namespaces() {
  return {"xmlns:tns=\"" + nameSpace_ + "\""};
}

TListaTextos TRUViNFSeXWebserviceBetha202::Tags(const TOperacaoMembro& o) {
  return {"return", o.resposta};
}

std::string TRUViNFSeXWebserviceBetha202::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TrocarAmpBetha(ConteudoDoElementoBody(aXML));
  s = dfe::NormalizarQuebrasLinha(s);
  s = DecodificarEntidadesRespostas(s);
  s = RemoverDeclaracaoXML(s);
  return dfe::RemoverEspacosEntreTags(s);
}

void TRUViNFSeProviderBetha202::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "2.02";
  DefinirTodosNameSpaces(NameSpaceDoINI(*this, false));
  ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  DefinirTodosSchemas("nfse_v202.xsd");
}

std::string TRUViNFSeProviderBetha202::MontarIdLote(const std::string& aNumeroLote) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"lote" + aNumeroLote + "\"";
}

QV_NFSE_FABRICAS(TRUViNFSeProviderBetha202, TNFSeW_Betha202, TNFSeR_Betha202)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderBetha202::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceBetha202>(Owner(), metodo, url,
                                                        NameSpaceObrigatorio(*this, false));
}

}  // namespace nfse
